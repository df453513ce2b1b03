#pragma once
// Shared helpers of the typed-value tests: a document holding one object of
// each kind to follow references to, objects written as PDF text, and the
// text of what a typed object writes back.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// Objects of the document below, by number.
enum TargetObject : COS::ObjNo {
    kNumber = 5,         // 42
    kReal = 6,           // 2.5
    kString = 7,         // (text)
    kName = 8,           // /Name
    kArray = 9,          // [1 2 3]
    kDictionary = 10,    // << /Type /Catalog >>
    kBoolean = 11,       // true
    kNull = 12,          // null
    kRefToNumber = 13,   // 5 0 R
    kStream = 14,        // stream "data"
    kDate = 15,          // (D:20050105103015+01'00')
    kLenientDate = 16,   // (Monday, January 5, 2005)
    kMissing = 99        // not in the file
};

// The objects of the list above but kRefToNumber (an object that is only a
// reference, which qpdf does not read), added to a file under construction.
inline PdfText& AddTargetObjects(PdfText& pdf)
{
    return pdf.Obj(kNumber, "42")
        .Obj(kReal, "2.5")
        .Obj(kString, "(text)")
        .Obj(kName, "/Name")
        .Obj(kArray, "[1 2 3]")
        .Obj(kDictionary, "<< /Type /Catalog >>")
        .Obj(kBoolean, "true")
        .Obj(kNull, "null")
        .Stream(kStream, "", "data")
        .Obj(kDate, "(D:20050105103015+01'00')")
        .Obj(kLenientDate, "(Monday, January 5, 2005)");
}

inline std::string TargetFile()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Producer (test) >>");
    AddTargetObjects(pdf).Obj(kRefToNumber, "5 0 R").XRef("/Size 17 /Root 1 0 R /Info 4 0 R");
    return pdf.Text();
}

// The typed layer started and a document over TargetFile().
class TypedValuesTest : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        m_Doc = Open(TargetFile());
    }
    void TearDown() override
    {
        m_Doc.reset();
        AdpTest::TearDown();
    }

    Document& Doc() { return *m_Doc; }

    std::unique_ptr<Document> m_Doc;
};

// One object from PDF text; "5 0 R" is a reference.
inline COS::ConstObjectPtr Obj(const std::string& text) { return COS::Testing::Parse(text); }

// A direct stream with the data given; its dictionary from text, with or
// without the enclosing << >>.
inline COS::ObjectPtr StreamObj(const std::string& entries, const std::string& data)
{
    COS::ObjectPtr stream(new COS::Object());
    stream->MakeStream(data);
    const bool enclosed = entries.compare(0, 2, "<<") == 0;
    stream->dictionary = Obj(enclosed ? entries : "<< " + entries + " >>")->dictionary;
    return stream;
}

// A compact text of an object for comparisons: "[1 (a) /N 5 0 R]",
// "<< /K 1 >>" (entries in their order), strings with bytes outside the
// printable range as \xHH, a stream as its dictionary and "stream(data)".
inline std::string Text(const COS::Object& object)
{
    switch (object.type) {
    case COS::Object::Reference:
        return std::to_string(object.id.objNo) + " " + std::to_string(object.id.genNo) + " R";
    case COS::Object::String: {
        std::string out = "(";
        for (const char c : object.text) {
            const unsigned char byte = static_cast<unsigned char>(c);
            if (byte < 32 || byte > 126 || c == '(' || c == ')' || c == '\\') {
                char hex[8];
                std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
                out += hex;
            } else {
                out += c;
            }
        }
        return out + ")";
    }
    case COS::Object::Name:
        return "/" + object.text;
    case COS::Object::Array: {
        std::string out = "[";
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            out += (i ? " " : "") + Text(*object.array[i]);
        return out + "]";
    }
    case COS::Object::Dictionary:
    case COS::Object::Stream: {
        std::string out = "<<";
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            out += " /" + object.dictionary[i].key + " " + Text(*object.dictionary[i].value);
        out += " >>";
        if (object.type == COS::Object::Stream)
            out += " stream(" + object.text + ")";
        return out;
    }
    case COS::Object::Null:
        return "null";
    default:
        return object.text;
    }
}
inline std::string Text(const COS::ConstObjectPtr& object) { return object ? Text(*object) : "(empty)"; }

// The compact text of an object given as PDF text.
inline std::string Canon(const std::string& text) { return Text(Obj(text)); }

// The full list thrown, or an empty one.
template <class Callable>
CEL::Errors ErrorsOf(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    return CEL::Errors();
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
