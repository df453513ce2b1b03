// Which installed face shows a font that is not embedded. The twelve
// standard names of Helvetica, Times and Courier take the shipped URW faces
// of their own shapes. Other base names are rewritten by fixed rules
// (Helvetica to Arial, subset and variant names of Symbol and Wingdings,
// style words from the descriptor's flags); ZapfDingbats goes to the face
// shipped for it; otherwise every record (the aliases after the real ones)
// is scored by how many of its words the name holds, and the best one wins.
// When nothing scores, family and then style rules pick a common face. A
// face the resources provide that is missing where the rules lead to it is
// an error naming its file: no face of another shape takes its place.
#include "pdl/dal/fontkit/FontCollector.h"

#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/dal/fontkit/ResourceFiles.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

// Foundry abbreviations that come before or after a family name.
struct PrefixSuffix {
    const char* prefix;
    const char* suffix;
};
const PrefixSuffix s_PrefsSuffs[] = {
    {nullptr, "4F"},    {"AE", "AE"},       {nullptr, "AEF"},   {"AF", nullptr},    {nullptr, "AF"},
    {"AG", nullptr},    {nullptr, "AOE"},   {nullptr, "AR"},    {nullptr, "AS"},    {"AT", "AT"},
    {"AZ", nullptr},    {nullptr, "BB"},    {nullptr, "BE"},    {nullptr, "BQ"},    {nullptr, "BP"},
    {nullptr, "BT"},    {nullptr, "BTN"},   {nullptr, "BV"},    {nullptr, "CC"},    {"CC", nullptr},
    {"CG", "CG"},       {"EF", "EF"},       {"F2F", "F2F"},     {nullptr, "FB"},    {"FF", "FF"},
    {"FG", nullptr},    {"FP", "FP"},       {"FS", "FS"},       {"FTN", "FTN"},     {nullptr, "GD"},
    {"HS", nullptr},    {"HVD", nullptr},   {"ITC", "ITC"},     {nullptr, "JNL"},   {"LP", nullptr},
    {nullptr, "LP"},    {"LT", nullptr},    {nullptr, "LT"},    {"LTC", "LTC"},     {nullptr, "MD"},
    {"MFC", nullptr},   {"MS", "MS"},       {nullptr, "MT"},    {"MVB", "MVB"},     {nullptr, "ND"},
    {nullptr, "NF"},    {nullptr, "OC"},    {"OL", nullptr},    {"P22", "P22"},     {"PF", nullptr},
    {"PTL", "PTL"},     {"RTF", "RTF"},     {nullptr, "SB"},    {nullptr, "SH"},    {"SF", nullptr},
    {nullptr, "SF"},    {nullptr, "SF"},    {nullptr, "TB"},    {nullptr, "TH"},    {nullptr, "TD"},
    {"TC", "TC"},       {"TS", nullptr},    {nullptr, "UPC"},   {"URW", "URW"},     {"WTC", "WTC"},
    {nullptr, nullptr},
};

bool IsPrefix(const std::string& word)
{
    for (const PrefixSuffix* row = s_PrefsSuffs; row->prefix || row->suffix; ++row) {
        if (row->prefix && word == row->prefix)
            return true;
    }
    return false;
}

bool IsSuffix(const std::string& word)
{
    for (const PrefixSuffix* row = s_PrefsSuffs; row->prefix || row->suffix; ++row) {
        if (row->suffix && word == row->suffix)
            return true;
    }
    return false;
}

bool CompareNoCaseASCII(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool Has(const std::string& name, const char* text) { return name.find(text) != std::string::npos; }

// 0 also for a descriptor that does not read: the font model leaves it out.
std::uint32_t DescriptorFlags(const ADP::Dictionary_FontPtr& font)
{
    const ADP::Memory::AutoLockPtr pin(font);
    const ADP::Dictionary_FontDescriptorPtr descriptor = font->FontDescriptor;
    if (descriptor.IsEmpty())
        return 0;
    try {
        const ADP::Memory::AutoLockPtr descriptorPin(descriptor);
        return descriptor->Flags;
    } catch (const CEL::Errors&) {
        return 0;
    }
}

// The match values of one query, kept apart from the shared records so that
// queries on several threads do not meet.
struct MappingMatch {
    std::uint64_t score = 0;
    std::uint64_t penalty = 0;
    bool matched = false;
};

MappingMatch Score(const std::string& requested, const Fonts::FontRecord& record)
{
    MappingMatch m;
    if (requested.empty() || record.Parts.empty())
        return m;
    if (Has(requested, "NewCenturySchlbk"))
        return m;
    std::size_t skip = 0;
    if (CompareNoCaseASCII(record.Parts[0], "MS") || CompareNoCaseASCII(record.Parts[0], "MT") ||
        CompareNoCaseASCII(record.Parts[0], "MV")) {
        skip = 1;
        if (record.Parts.size() > 1 && CompareNoCaseASCII(record.Parts[1], "UI"))
            skip = 2;
    }
    // A record of vendor words only has no main word to look for.
    if (skip >= record.Parts.size())
        return m;
    const std::string& main = record.Parts[skip];
    if (requested.size() < main.size() || !Has(requested, main.c_str()))
        return m;
    if ((main == "Italic" && !Has(requested, " Italic")) || (main == "RomanC" && Has(requested, "RomanCondensed")) ||
        (main == "Berlin" && Has(requested, "Berling")) ||
        (main == "New" && Has(requested, "News") && !Has(record.Name, "News")))
        return m;
    m.score = (skip == 0 && IsPrefix(main)) ? 1 : 3;
    m.matched = true;
    for (std::size_t i = skip + 1; i < record.Parts.size(); ++i) {
        const std::string& part = record.Parts[i];
        const std::uint64_t weight = (i + 1 == record.Parts.size() && IsSuffix(part)) ? 1 : 3;
        if (Has(requested, part.c_str()))
            m.score += weight;
        else
            m.penalty += weight;
    }
    return m;
}

void Replace(std::string& name, const char* text, const char* with)
{
    const std::size_t at = name.find(text);
    if (at != std::string::npos)
        name.replace(at, std::char_traits<char>::length(text), with);
}

// The shipped Liberation file of a common face of the style rules.
std::string CommonFontFile(Fonts::FontCollector::CommonFont key)
{
    typedef Fonts::FontCollector F;
    static const char* const kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
    if (key >= F::CourierNew)
        return std::string("LiberationMono-") + kStyles[key - F::CourierNew] + ".ttf";
    if (key >= F::TimesNewRoman)
        return std::string("LiberationSerif-") + kStyles[key - F::TimesNewRoman] + ".ttf";
    return std::string("LiberationSans-") + kStyles[key <= F::ArialBoldItalic ? key : 0] + ".ttf";
}

// The name and path of the record's face; a shipped face that no resource
// place holds is said as missing, as it is where no index is made.
void Give(const Fonts::FontRecord& record, std::string& faceName, std::wstring& path)
{
    if (!record.MissingFile.empty())
        FONTKIT_THROW_MISSING(L"Fonts", record.MissingFile);
    faceName = record.Name;
    path = record.FilePath;
}

} // namespace

void Fonts::FontCollector::Compare(const std::string& requested, FontRecord& record)
{
    const MappingMatch m = Score(requested, record);
    record.Score = m.score;
    record.Penalty = m.penalty;
    record.Matched = m.matched;
}

bool Fonts::FontCollector::FamilyRules(const std::string& name, std::string& faceName, std::wstring& path) const
{
    const auto giveCommon = [&](CommonFont key) {
        const FontRecord* record = GetCommonFont(key);
        if (record)
            Give(*record, faceName, path);
        return record != nullptr;
    };
    if (Has(name, "Futura")) {
        if (Has(name, "Condensed") &&
            ((Has(name, "Bold") && giveCommon(ArialBold)) || giveCommon(GillSansCondensed) || giveCommon(ArialNarrow)))
            return true;
        if (giveCommon(ArialBold))
            return true;
    }
    if (Has(name, "MyriadMM") && giveCommon(ArialNarrowBold))
        return true;
    if (Has(name, "Frutiger")) {
        const bool heavy = Has(name, "Bold") || Has(name, "Black");
        if (Has(name, "Light") && giveCommon(ArialNarrow))
            return true;
        if (Has(name, "Italic") && ((heavy && giveCommon(ArialBoldItalic)) || giveCommon(ArialItalic)))
            return true;
        if ((heavy && giveCommon(ArialBold)) || giveCommon(Arial))
            return true;
    }
    return false;
}

void Fonts::FontCollector::GetFontMapping(ADP::Dictionary_FontPtr font, std::string& faceName,
                                          std::wstring& path) const
{
    faceName.clear();
    path.clear();
    if (font.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);

    const auto give = [&](const FontRecord& record) { Give(record, faceName, path); };
    const auto giveCommon = [&](CommonFont key) {
        const FontRecord* record = GetCommonFont(key);
        if (record)
            give(*record);
        return record != nullptr;
    };

    std::string name = BasicFont::GetBaseFontName(font);
    // A standard font's name fixes its face; the flags add nothing to it,
    // and no other face stands in for a missing one.
    const auto standard = m_StandardFaces.find(name);
    if (standard != m_StandardFaces.end()) {
        give(standard->second);
        return;
    }
    const std::string standardFile = StandardFontFile(name);
    if (!standardFile.empty() && name != "Symbol" && name != "ZapfDingbats")
        FONTKIT_THROW_MISSING(L"Fonts", standardFile);
    if (Has(name, "Extra") && !Has(name, "MT"))
        Replace(name, "Extra", "     ");

    if (Has(name, "Helvetica")) {
        if (Has(name, "UltraCompressed") && (giveCommon(GillSansCondensed) || giveCommon(ArialNarrow)))
            return;
        std::string arial = "Arial";
        if (Has(name, "Cond") || Has(name, "Narrow") || Has(name, "Thin") || Has(name, "Compressed"))
            arial += " Narrow";
        if (Has(name, "Bold") || Has(name, "Black"))
            arial += " Bold";
        if (Has(name, "Oblique"))
            arial += " Italic";
        name = arial;
    }
    if (Has(name, "+Symbol"))
        name = "Symbol";
    if (name.compare(0, 6, "Symbol") == 0)
        name = "Symbol";
    if (Has(name, "Wingdings3") || Has(name, "Wingdings.3"))
        name = "Wingdings 3";
    else if (Has(name, "Wingdings2") || Has(name, "Wingdings.2"))
        name = "Wingdings 2";
    else if (Has(name, "Wingdings"))
        name = "Wingdings";

    const std::uint32_t flags = DescriptorFlags(font);
    const bool fixedPitch = (flags & BasicFont::FixedPitch) != 0;
    const bool serif = (flags & BasicFont::Serif) != 0;
    const bool italicFlag = (flags & BasicFont::Italic) != 0;
    const bool forceBold = (flags & BasicFont::ForceBold) != 0;
    if (italicFlag && !Has(name, "Italic"))
        name += " Italic";
    if (Has(name, "Bold")) {
        if (Has(name, "Black"))
            Replace(name, "Bold", "");
    } else if (forceBold && !Has(name, "bold")) {
        name += " Bold";
    }

    if (Has(name, "ZapfDingbats")) {
        faceName = "ZapfDingbats";
        try {
            path = COS::GetResourceFullPath(L"Fonts/D050000L.pfb", false);
        } catch (CEL::Errors& errors) {
            AddMissingResource(errors, __PRETTY_FUNCTION__, __LINE__, L"Fonts", "D050000L.pfb");
            throw;
        }
        return;
    }

    // Real records first, then aliases; ties keep the earlier one.
    const std::size_t total = m_FontRecords.size() + m_Aliases.size();
    std::size_t best = total;
    MappingMatch bestMatch;
    for (std::size_t i = 0; i < total; ++i) {
        const FontRecord& record = i < m_FontRecords.size() ? m_FontRecords[i] : m_Aliases[i - m_FontRecords.size()].Record;
        const MappingMatch m = Score(name, record);
        if (m.score == 0 || !m.matched)
            continue;
        if (best == total || m.score > bestMatch.score) {
            best = i;
            bestMatch = m;
        } else if (m.score == bestMatch.score && m.penalty < bestMatch.penalty) {
            if (Has(record.Name, "Goudy") && Has(record.Name, "Stout") && Has(name, "Goudy") && !Has(name, "Stout"))
                continue;
            best = i;
            bestMatch = m;
        }
    }
    if (best != total) {
        const FontRecord& scored = best < m_FontRecords.size() ? m_FontRecords[best] : m_Aliases[best - m_FontRecords.size()].Record;
        bool old = false;
        for (const std::string& part : scored.Parts)
            old = old || part == "Old";
        if (!(bestMatch.penalty >= 2 && bestMatch.score == 1 && old)) {
            give(Resolve(best));
            return;
        }
    } else {
        // Symbol's face is the shipped Standard Symbols PS (an alias), or an
        // installed face of that name: nothing else shows its glyphs.
        if (name == "Symbol")
            FONTKIT_THROW_MISSING(L"Fonts", StandardFontFile(name));
        if (FamilyRules(name, faceName, path))
            return;
    }


    const bool bold = Has(name, "Bold") || Has(name, "Black") || forceBold;
    const bool italic = Has(name, "Italic") || italicFlag;
    struct StyleRow {
        bool applies;
        CommonFont fixed, serifFace, plain;
    };
    const StyleRow rows[] = {
        {bold && italic, CourierNewBoldItalic, TimesNewRomanBoldItalic, ArialBoldItalic},
        {italic, CourierNewItalic, TimesNewRomanItalic, ArialItalic},
        {bold, CourierNewBold, TimesNewRomanBold, ArialBold},
        {true, CourierNew, TimesNewRoman, Arial},
    };
    const StyleRow* first = nullptr;
    for (const StyleRow& row : rows) {
        if (!row.applies)
            continue;
        first = first ? first : &row;
        if (fixedPitch && giveCommon(row.fixed))
            return;
        if (serif ? giveCommon(row.serifFace) : giveCommon(row.plain))
            return;
    }
    // The common faces are the shipped Liberation faces where nothing
    // installed answers to their names: without them no face is chosen.
    const CommonFont missing = fixedPitch ? first->fixed : serif ? first->serifFace : first->plain;
    FONTKIT_THROW_MISSING(L"Fonts", CommonFontFile(missing));
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
