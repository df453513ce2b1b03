#pragma once
// qpdf's JSON of a file (`qpdf --json --json-key=qpdf`), parsed, and the
// references of its objects that name what no reference may name: an
// object stream or a cross-reference stream (numbers a writer gives its own
// objects; an object stream's /Extends aside), or, as the page of a destination, an object that is not a page.
// qpdf writes a reference as the string "N G R", a name as "/Name", a PDF
// string as "u:..." or "b:...", so references are told apart by their text.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QvtTest {

// A JSON value: a literal (number, true, false, null) or a string keeps its
// text (escapes but \" and \\ kept as written, which no reference or name
// holds); an array or an object its members, keys empty in an array.
struct JsonValue {
    enum Kind { Literal, String, Array, Object };
    Kind kind = Literal;
    std::string text;
    std::vector<std::pair<std::string, JsonValue>> members;

    const JsonValue* Find(const std::string& key) const
    {
        for (const auto& member : members)
            if (member.first == key)
                return &member.second;
        return nullptr;
    }
    bool IsString(const char* expected) const { return kind == String && text == expected; }
};

class JsonParser {
public:
    explicit JsonParser(const std::string& text) : m_Text(text) {}

    // The whole text as one value; false for text that is not JSON, or
    // that nests deeper than any file qpdf reads.
    bool Parse(JsonValue& value)
    {
        return ParseValue(value, 0) && (Skip(), m_At == m_Text.size());
    }

private:
    void Skip()
    {
        while (m_At < m_Text.size() && (m_Text[m_At] == ' ' || m_Text[m_At] == '\n' || m_Text[m_At] == '\r' ||
                                         m_Text[m_At] == '\t'))
            ++m_At;
    }

    bool ParseString(std::string& out)
    {
        if (m_At >= m_Text.size() || m_Text[m_At] != '"')
            return false;
        for (++m_At; m_At < m_Text.size(); ++m_At) {
            const char c = m_Text[m_At];
            if (c == '"') {
                ++m_At;
                return true;
            }
            if (c == '\\') {
                if (++m_At >= m_Text.size())
                    return false;
                const char escaped = m_Text[m_At];
                if (escaped != '"' && escaped != '\\')
                    out.push_back('\\');
                out.push_back(escaped);
                continue;
            }
            out.push_back(c);
        }
        return false;
    }

    bool ParseValue(JsonValue& value, unsigned depth)
    {
        if (depth > kMaxDepth)
            return false;
        Skip();
        if (m_At >= m_Text.size())
            return false;
        const char c = m_Text[m_At];
        if (c == '"') {
            value.kind = JsonValue::String;
            return ParseString(value.text);
        }
        if (c == '[' || c == '{') {
            const bool object = c == '{';
            value.kind = object ? JsonValue::Object : JsonValue::Array;
            ++m_At;
            Skip();
            if (m_At < m_Text.size() && m_Text[m_At] == (object ? '}' : ']')) {
                ++m_At;
                return true;
            }
            for (;;) {
                value.members.emplace_back();
                if (object) {
                    Skip();
                    if (!ParseString(value.members.back().first))
                        return false;
                    Skip();
                    if (m_At >= m_Text.size() || m_Text[m_At++] != ':')
                        return false;
                }
                if (!ParseValue(value.members.back().second, depth + 1))
                    return false;
                Skip();
                if (m_At >= m_Text.size())
                    return false;
                const char next = m_Text[m_At++];
                if (next == (object ? '}' : ']'))
                    return true;
                if (next != ',')
                    return false;
            }
        }
        const std::size_t start = m_At;
        while (m_At < m_Text.size() && m_Text[m_At] != ',' && m_Text[m_At] != ']' && m_Text[m_At] != '}' &&
               m_Text[m_At] != ' ' && m_Text[m_At] != '\n' && m_Text[m_At] != '\r' && m_Text[m_At] != '\t')
            ++m_At;
        value.text = m_Text.substr(start, m_At - start);
        return m_At > start;
    }

    // qpdf reads no object nested deeper than 500.
    static const unsigned kMaxDepth = 1000;
    const std::string& m_Text;
    std::size_t m_At = 0;
};

// Whether a JSON string of qpdf's is a reference ("N G R").
inline bool IsJsonReference(const JsonValue& value)
{
    const std::string& text = value.text;
    if (value.kind != JsonValue::String || text.size() < 5 || text.compare(text.size() - 2, 2, " R") != 0)
        return false;
    std::size_t spaces = 0;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] == ' ' && i > 0 && text[i - 1] != ' ')
            ++spaces;
        else if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return spaces == 1 && text[0] != ' ';
}

// The references of a file that name an object stream or a cross-reference
// stream, and the destinations whose page names an object that is not a
// page (a missing object, or a null one, is a null page, as readers take
// it); each one line: the object that holds it and what it names.
struct ReferenceFaults {
    bool read = false;
    std::vector<std::string> streams;
    std::vector<std::string> pages;
};

inline ReferenceFaults FindReferenceFaults(const std::string& json)
{
    ReferenceFaults faults;
    JsonValue root;
    if (!JsonParser(json).Parse(root))
        return faults;
    const JsonValue* qpdf = root.Find("qpdf");
    if (!qpdf || qpdf->kind != JsonValue::Array || qpdf->members.size() < 2 ||
        qpdf->members[1].second.kind != JsonValue::Object)
        return faults;
    faults.read = true;
    const JsonValue& objects = qpdf->members[1].second;

    // Each object's dictionary (a stream's own), by its reference.
    struct Held {
        const JsonValue* dictionary = nullptr;
        bool null = false;
    };
    std::unordered_map<std::string, Held> held;
    for (const auto& entry : objects.members) {
        if (entry.first.compare(0, 4, "obj:") != 0)
            continue;
        Held& one = held[entry.first.substr(4)];
        const JsonValue* stream = entry.second.Find("stream");
        const JsonValue* value = stream ? stream->Find("dict") : entry.second.Find("value");
        one.null = !value || (value->kind == JsonValue::Literal && value->text == "null");
        if (value && value->kind == JsonValue::Object)
            one.dictionary = value;
    }
    const auto type = [&](const std::string& reference) -> std::string {
        const auto found = held.find(reference);
        if (found == held.end() || !found->second.dictionary)
            return "";
        const JsonValue* name = found->second.dictionary->Find("/Type");
        return name && name->kind == JsonValue::String ? name->text : "";
    };
    static const char* const kFits[] = {"/XYZ", "/Fit", "/FitH", "/FitV", "/FitR", "/FitB", "/FitBH", "/FitBV"};
    const auto isFit = [](const JsonValue& value) {
        for (const char* fit : kFits)
            if (value.IsString(fit))
                return true;
        return false;
    };

    for (const auto& entry : objects.members) {
        const std::string holder = entry.first.compare(0, 4, "obj:") == 0 ? entry.first.substr(4) : entry.first;
        // An object stream names the one it extends.
        const JsonValue* extends = nullptr;
        if (type(holder) == "/ObjStm")
            extends = held[holder].dictionary->Find("/Extends");
        std::vector<const JsonValue*> pending{&entry.second};
        while (!pending.empty()) {
            const JsonValue& value = *pending.back();
            pending.pop_back();
            if (&value == extends)
                continue;
            if (IsJsonReference(value)) {
                const std::string named = type(value.text);
                if (named == "/ObjStm" || named == "/XRef")
                    faults.streams.push_back(holder + " names " + value.text + ", " + named);
                continue;
            }
            if (value.kind == JsonValue::Array && value.members.size() >= 2 &&
                IsJsonReference(value.members[0].second) && isFit(value.members[1].second)) {
                const std::string& page = value.members[0].second.text;
                const auto found = held.find(page);
                if ((found != held.end() && !found->second.null) && type(page) != "/Page")
                    faults.pages.push_back(holder + ": a destination names " + page + ", not a page");
            }
            for (const auto& member : value.members)
                pending.push_back(&member.second);
        }
    }
    return faults;
}

} // namespace QvtTest
