/*
 * Runs qpdf on a corpus file and turns the JSON it prints into COS objects. RunQpdfJson yields the
 * text, and ReadQpdfJson walks it once from front to back with a JsonReader, whose callbacks pick
 * out the wanted members and read past the others. All nested callbacks share that reader's one
 * position, so a callback has to consume exactly the value it was called for. Malformed JSON ends
 * in an exception, not in a partial view.
 */
#pragma once
// qpdf's JSON view of a file (version 2, "qpdf --json"), read into low-level
// objects for comparison with ours: the objects by id and the pages in order.
// A JSON string becomes a reference ("1 0 R"), a name ("/Name", or "n:" with
// #xx escapes), or a string kept with its prefix in the text ("u:" text as
// UTF-8, "b:" bytes in hex), so that a comparison can tell the two apart.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// The value stays null until a "value" or a stream's "dict" member has been read, so a user of the
// view tests it before following it.
struct QpdfObject {
    COS::ObjectPtr value; // a stream's dictionary for a stream
    bool stream = false;
};

struct QpdfView {
    // (struct: the typed tests' support has a function of the name too)
    std::map<COS::ObjID, struct QpdfObject> objects;
    // In page order; a page whose "object" is no reference holds a default ObjID, which keeps the
    // later pages at their index.
    std::vector<COS::ObjID> pages;
    // The trailer's dictionary; null where the JSON gives none.
    COS::ObjectPtr trailer;
};

namespace Detail {

// Recursive descent over one cursor, m_At: each reading method starts at its value and leaves the
// cursor just behind it. Errors are thrown, with the position in the message where the reader
// itself finds them.
class JsonReader {
public:
    // Keeps a reference to the text, not a copy, so the string has to outlive the reader.
    explicit JsonReader(const std::string& text) : m_Text(text) {}

    // One JSON value; objects and arrays through the callbacks of Value.
    COS::ObjectPtr Value()
    {
        Skip();
        const char c = Peek();
        if (c == '{') {
            COS::ObjectPtr object(new COS::Object());
            object->MakeDictionary();
            // Keys go through Name, so they are stored without the slash, as a COS dictionary is
            // asked for them: "/Type" is stored as "Type".
            Members([&](const std::string& key) {
                const COS::ObjectPtr value = Value();
                object->dictionary.Set(Name(key), value);
            });
            return object;
        }
        if (c == '[') {
            COS::ObjectPtr array(new COS::Object());
            array->MakeArray();
            Elements([&] { array->array.PushBack(Value()); });
            return array;
        }
        // Only strings in value position are sorted into references, names and strings; keys take
        // the path through Name above.
        if (c == '"')
            return FromString(String());
        if (m_Text.compare(m_At, 4, "true") == 0 || m_Text.compare(m_At, 5, "false") == 0) {
            const bool value = m_Text[m_At] == 't';
            m_At += value ? 4 : 5;
            return COS::ObjectPtr(new COS::Object(value));
        }
        if (m_Text.compare(m_At, 4, "null") == 0) {
            m_At += 4;
            return COS::ObjectPtr(new COS::Object(nullptr));
        }
        const std::size_t start = m_At;
        while (m_At < m_Text.size() && std::string("+-.0123456789eE").find(m_Text[m_At]) != std::string::npos)
            ++m_At;
        // An empty run means no kind of value starts here. The end of the text also lands here,
        // since Peek gives '\0' and the word comparisons fail.
        if (start == m_At)
            throw std::runtime_error("JSON: unexpected character at " + std::to_string(m_At));
        COS::ObjectPtr number(new COS::Object());
        number->MakeNumeric(std::strtod(m_Text.substr(start, m_At - start).c_str(), nullptr));
        return number;
    }

    // The members of an object: `member(key)` reads the value.
    template <class F>
    void Members(F member)
    {
        Skip();
        Expect('{');
        Skip();
        // An empty object needs its own exit: the loop below starts with a key and would fail on
        // the brace.
        if (Peek() == '}') {
            ++m_At;
            return;
        }
        for (;;) {
            Skip();
            const std::string key = String();
            Skip();
            Expect(':');
            // The callback has to read the value completely, because the next character must be a
            // comma or the closing brace.
            member(key);
            Skip();
            if (Peek() == ',') {
                ++m_At;
                continue;
            }
            Expect('}');
            return;
        }
    }

    // The elements of an array in order. The callback gets no index; a caller that needs one
    // counts for itself, as ReadQpdfJson does for "qpdf".
    template <class F>
    void Elements(F element)
    {
        Skip();
        Expect('[');
        Skip();
        if (Peek() == ']') {
            ++m_At;
            return;
        }
        for (;;) {
            element();
            Skip();
            if (Peek() == ',') {
                ++m_At;
                continue;
            }
            Expect(']');
            return;
        }
    }

    std::string String()
    {
        Skip();
        Expect('"');
        std::string out;
        while (m_At < m_Text.size() && m_Text[m_At] != '"') {
            char c = m_Text[m_At++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // The checked access throws when the text ends right after a backslash.
            c = m_Text.at(m_At++);
            switch (c) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                unsigned code = std::stoul(m_Text.substr(m_At, 4), nullptr, 16);
                m_At += 4;
                if (code >= 0xD800 && code < 0xDC00 && m_Text.compare(m_At, 2, "\\u") == 0) {
                    const unsigned low = std::stoul(m_Text.substr(m_At + 2, 4), nullptr, 16);
                    m_At += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            // A quote, a backslash and a slash stand for themselves after the backslash.
            default: out += c;
            }
        }
        Expect('"');
        return out;
    }

    // Skips any value.
    void SkipValue() { Value(); }

    void Skip()
    {
        // The cast matters for UTF-8 bytes above 127: isspace is undefined for a negative char.
        while (m_At < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_At])))
            ++m_At;
    }

private:
    // Gives '\0' at the end, so callers can compare without a bounds check of their own.
    char Peek() const { return m_At < m_Text.size() ? m_Text[m_At] : '\0'; }
    void Expect(char c)
    {
        if (Peek() != c)
            throw std::runtime_error(std::string("JSON: expected ") + c + " at " + std::to_string(m_At));
        ++m_At;
    }

    static void AppendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // Three bytes, for example U+4E2D: 0xE0 | 4, 0x80 | 0x38 and 0x80 | 0x2D give E4 B8
            // AD.
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A key "/Name" (or "n:/Name#20") as the name's characters.
    static std::string Name(const std::string& text)
    {
        std::string name = text.compare(0, 2, "n:") == 0 ? text.substr(2) : text;
        if (!name.empty() && name[0] == '/')
            name = name.substr(1);
        // Without the "n:" prefix a '#' is an ordinary character and stays as it is.
        if (text.compare(0, 2, "n:") != 0)
            return name;
        std::string out;
        for (std::size_t i = 0; i < name.size(); ++i) {
            // "n:/A#20B" becomes "A B". The bound makes sure that two characters follow the '#';
            // one nearer to the end is copied as it stands.
            if (name[i] == '#' && i + 2 < name.size()) {
                out += static_cast<char>(std::stoi(name.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += name[i];
            }
        }
        return out;
    }

    static COS::ObjectPtr FromString(const std::string& text)
    {
        unsigned long number = 0, generation = 0;
        char tail = 0;
        // The %c conversion and the test of the last character together demand that the text ends
        // in the R: "12 0 R" is a reference, "12 0 Rx" stays a string. Text with a "u:" or "b:"
        // prefix fails at the first number.
        if (std::sscanf(text.c_str(), "%lu %lu %c", &number, &generation, &tail) == 3 && tail == 'R' &&
            text.back() == 'R')
            return COS::ObjectPtr(new COS::Object(COS::ObjID(number, static_cast<std::uint16_t>(generation))));
        COS::ObjectPtr object(new COS::Object());
        if (!text.empty() && (text[0] == '/' || text.compare(0, 2, "n:") == 0)) {
            object->MakeName(Name(text));
            return object;
        }
        object->MakeString(text);
        return object;
    }

    const std::string& m_Text;
    std::size_t m_At = 0;
};

} // namespace Detail

// The "qpdf" objects and the "pages" of `qpdf --json` output.
inline QpdfView ReadQpdfJson(const std::string& json)
{
    QpdfView view;
    Detail::JsonReader reader(json);
    // Members can come in any order, as each one is chosen by its key. An empty text throws at the
    // first brace, so output of a failed qpdf run has to be caught before this call.
    reader.Members([&](const std::string& key) {
        if (key == "pages") {
            reader.Elements([&] {
                reader.Members([&](const std::string& field) {
                    if (field != "object") {
                        reader.SkipValue();
                        return;
                    }
                    const COS::ObjectPtr value = reader.Value();
                    view.pages.push_back(value->type == COS::Object::Reference ? value->id : COS::ObjID());
                });
            });
        } else if (key == "qpdf") {
            std::size_t part = 0;
            reader.Elements([&] {
                // The first element of the "qpdf" array is read past; objects and trailer are
                // taken from those after it.
                if (part++ == 0) {
                    reader.SkipValue();
                    return;
                }
                reader.Members([&](const std::string& id) {
                    if (id == "trailer") {
                        reader.Members([&](const std::string& kind) {
                            if (kind == "value")
                                view.trailer = reader.Value();
                            else
                                reader.SkipValue();
                        });
                        return;
                    }
                    unsigned long number = 0, generation = 0;
                    // A key such as "obj:12 0 R" gives 12 and 0; a key of another form has its
                    // value skipped.
                    if (std::sscanf(id.c_str(), "obj:%lu %lu R", &number, &generation) != 2) {
                        reader.SkipValue();
                        return;
                    }
                    // The entry exists from here on, even if neither "value" nor "stream" follows.
                    struct QpdfObject& object = view.objects[COS::ObjID(number, static_cast<std::uint16_t>(generation))];
                    reader.Members([&](const std::string& kind) {
                        if (kind == "value") {
                            object.value = reader.Value();
                        } else if (kind == "stream") {
                            // Set apart from the dictionary, because in the view a stream and a
                            // plain dictionary both hold a dictionary object and only this flag
                            // separates them.
                            object.stream = true;
                            reader.Members([&](const std::string& field) {
                                if (field == "dict")
                                    object.value = reader.Value();
                                else
                                    reader.SkipValue();
                            });
                        } else {
                            reader.SkipValue();
                        }
                    });
                });
            });
        } else {
            reader.SkipValue();
        }
    });
    return view;
}

// A text quoted for the shell.
inline std::string ShellQuote(const std::string& text)
{
    // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The output of `qpdf --json` with further options (" --json-key=qpdf") for a
// corpus file opened with its password; empty when qpdf writes none.
inline std::string RunQpdfJson(const COS::Testing::CorpusFile& file, const std::string& options)
{
    // The options are appended as they are, so they bring their own leading space and any quoting.
    std::string command = "qpdf --json=2" + options;
    // The flag decides, not the length, so a password that is given but empty is still passed on.
    if (file.password.given)
        command += " --password=" + ShellQuote(file.password.bytes);
    // Messages on stderr are dropped, since mixed into the output they would break the JSON.
    return COS::Testing::RunCommand(command + " " + ShellQuote(file.path) +
                                    " 2>/dev/null");
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
