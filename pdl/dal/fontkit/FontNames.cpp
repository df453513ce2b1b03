// Face names as words: a PostScript name is cut where the case changes
// (a run of capitals ends before the capital that starts a lower-case word,
// so "ABCDef" gives "ABC" and "Def"), at punctuation, and after a few
// vendor words; two-letter Chinese family prefixes ("Li") join the word
// after them.
#include "pdl/dal/fontkit/FontCollector.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// Turns a font's PostScript name, or a record's own Name, into the words in Parts that Score later
// looks for inside a requested name. SplitPSNameComponents fills Name and Parts together, taking a
// fixed replacement where one is listed and otherwise the cutting done by SplitPSName.
// IsExactMatch then relies on those Parts to compare a record with a face name word by word, so
// both must be cut before it can match loosely.
struct Replacement {
    const char* psName;
    const char* name;
};
const Replacement kReplacedNames[] = {
    {"JCsmPC", "PCMyungjo"}, {"SIL-Hei-Med-Jian", "Hei"}, {"SIL-Kai-Reg-Jian", "Kai"},
    {"JCfg", "PilGi"},       {"JCHEadA", "HeadLineA"},
};

// Tested after each capital, because a change of case alone would leave "PSMT" as one word.
const char* const kBreakWords[] = {"MT", "MS", "PS", "MV", "UI", "GK", "CY"};
// A digit starts a new word only after these: "Wingdings3" gives "Wingdings" and "3", which join
// to the "Wingdings 3" that GetFontMapping asks for.
const char* const kDigitBreakWords[] = {"Wingdings", "Pinpoint", "Outline"};

std::vector<std::string> SplitAtSpaces(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

template <std::size_t N>
bool IsOneOf(const std::string& word, const char* const (&list)[N])
{
    for (const char* entry : list) {
        if (word == entry)
            return true;
    }
    return false;
}

std::vector<std::string> SplitPSName(const std::string& psName)
{
    enum class State { Start, Upper, Lower, Break };
    std::vector<std::string> parts;
    std::string word;
    State state = State::Start;
    const auto push = [&]() {
        parts.push_back(word);
        word.clear();
    };
    for (char c : psName) {
        // The state is left alone here, so capitals on both sides of a digit stay together and
        // "F2F" remains one word.
        if (c >= '0' && c <= '9') {
            if (IsOneOf(word, kDigitBreakWords))
                push();
            word.push_back(c);
        } else if (c >= 'a' && c <= 'z') {
            // The last capital belongs to the lower-case word that follows. A lone capital, as in
            // "Arial", has nothing before it to cut off.
            if (state == State::Upper && word.size() >= 2) {
                parts.push_back(word.substr(0, word.size() - 1));
                word.erase(0, word.size() - 1);
            }
            word.push_back(c);
            state = State::Lower;
        } else if (c >= 'A' && c <= 'Z') {
            if (state != State::Upper && !word.empty())
                push();
            word.push_back(c);
            state = State::Upper;
            // The whole current word must match: "TimesNewRomanPSMT" ends in "PS" and "MT", each
            // pushed as its second letter arrives.
            if (IsOneOf(word, kBreakWords)) {
                push();
                state = State::Break;
            }
        } else {
            state = State::Break;
            if (!word.empty())
                push();
        }
    }
    if (!word.empty())
        push();

    std::vector<std::string> joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == "Li" && i + 1 < parts.size()) {
            joined.push_back(parts[i] + parts[i + 1]);
            ++i;
        } else {
            joined.push_back(parts[i]);
        }
    }
    return joined;
}

} // namespace

// Parts is appended to and never cleared, so a second call on the same record would double its
// words. The result is false when no word comes out, as for an empty name or one of punctuation
// only.
bool Fonts::FontCollector::SplitPSNameComponents(FontRecord& record, const std::string& psName)
{
    if (!record.Name.empty()) {
        for (std::string& word : SplitAtSpaces(record.Name))
            record.Parts.push_back(std::move(word));
        return !record.Parts.empty();
    }
    for (const Replacement& entry : kReplacedNames) {
        if (psName == entry.psName) {
            record.Name = entry.name;
            record.Parts.push_back(entry.name);
            return true;
        }
    }
    if (psName.empty())
        return false;
    for (std::string& word : SplitPSName(psName))
        record.Parts.push_back(std::move(word));
    for (std::size_t i = 0; i < record.Parts.size(); ++i)
        record.Name += (i ? " " : "") + record.Parts[i];
    return !record.Parts.empty();
}

// Both word lists are walked in order, and extra words in the record pass only if they are
// ignorable. With "PS" and "MT" ignored, "Times New Roman PS MT" matches "Times New Roman".
bool Fonts::FontCollector::IsExactMatch(const FontRecord& record, const std::string& faceName, const char* ignore1,
                                         const char* ignore2, const char* ignore3, const char* ignore4)
{
    if (faceName.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (record.Name == faceName)
        return true;
    const std::vector<std::string> wanted = SplitAtSpaces(faceName);
    // A face name of spaces only yields no words; without this check a record made up of ignorable
    // words would match it.
    if (wanted.empty() || record.Parts.empty())
        return false;
    const char* const ignorable[] = {ignore1, ignore2, ignore3, ignore4};
    std::size_t next = 0;
    for (const std::string& word : record.Parts) {
        // Wanted words are tried before ignorable ones, so an "MT" in the face name itself is
        // still required.
        if (next < wanted.size() && word == wanted[next]) {
            ++next;
            continue;
        }
        bool skip = false;
        for (const char* ignore : ignorable)
            skip = skip || (ignore && word == ignore);
        if (!skip)
            return false;
    }
    // Face name words left over mean the record is too short: "Arial" does not match "Arial Bold".
    return next == wanted.size();
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
