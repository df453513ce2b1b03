#pragma once
// Shared helpers of the tests of the graphics resource classes: a document
// holding the indirect objects that their entries refer to, stream objects
// made from text, and what a class writes back for an object, or the code it
// fails with.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// Objects of the document below, by number.
enum GraphicsObject : COS::ObjNo {
    kFunctionStream = 20, // a calculator function
    kFunctionDict = 21,   // an exponential function
    kImage = 22,          // an image XObject, hex-encoded
    kPostScript = 23,     // a PostScript XObject
    kForm = 24,           // a form XObject
    kGroup = 25,          // an optional content group
    kMembership = 26,     // an optional content membership dictionary
    kOtherDict = 27,      // << /Foo 1 >>
    kCSArray = 28,        // [/Indexed /DeviceRGB 0 <ff0000>]
    kLookupString = 29,   // (abc)
    kCSName = 30,         // /DeviceRGB
    kPatternLike = 31,    // a stream without /Type whose /PatternType is 2
    kXObjectStream = 32,  // a stream with /Type /XObject and no /Subtype
    kICC = 33,            // an ICC profile stream with /N 3
    kShading = 34,        // an axial shading
    kFont = 35,           // a Type1 font
    kCalParameters = 36,  // << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>
    kTiling = 37,         // a tiling pattern
    kBadFlate = 38,       // an image whose Flate data does not decode
    kHalftone = 39,       // a type 1 halftone dictionary
    kFileSpec = 40,       // a file specification dictionary
    kDictNumber = 41,     // 42
    kAbsent = 99          // not in the file
};

inline std::string GraphicsFile()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Producer (test) >>")
        .Stream(kFunctionStream, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{dup}")
        .Obj(kFunctionDict, "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>")
        .Stream(kImage,
                "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8"
                " /Filter /ASCIIHexDecode",
                "ff>")
        .Stream(kPostScript, "/Type /XObject /Subtype /PS", "0 0 moveto")
        .Stream(kForm, "/Subtype /Form /BBox [0 0 10 10]", "0 0 m 10 10 l S")
        .Obj(kGroup, "<< /Type /OCG /Name (Layer) >>")
        .Obj(kMembership, "<< /Type /OCMD /OCGs 25 0 R >>")
        .Obj(kOtherDict, "<< /Foo 1 >>")
        .Obj(kCSArray, "[/Indexed /DeviceRGB 0 <ff0000>]")
        .Obj(kLookupString, "(abc)")
        .Obj(kCSName, "/DeviceRGB")
        .Stream(kPatternLike, "/PatternType 2 /Shading 34 0 R", "")
        .Stream(kXObjectStream, "/Type /XObject", "")
        .Stream(kICC, "/N 3", "profile")
        .Obj(kShading, "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function 21 0 R >>")
        .Obj(kFont, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(kCalParameters, "<< /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>")
        .Stream(kTiling,
                "/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
                "0 0 1 1 re f")
        .Stream(kBadFlate, "/Subtype /Image /Width 1 /Height 1 /Filter /FlateDecode", "not flate")
        .Obj(kHalftone, "<< /HalftoneType 1 /Frequency 60 /Angle 45 /SpotFunction /Round >>")
        .Obj(kFileSpec, "<< /Type /Filespec /F (a.pdf) >>")
        .Obj(kDictNumber, "42")
        .XRef("/Size 42 /Root 1 0 R /Info 4 0 R");
    return pdf.Text();
}

// The typed layer started and a document over GraphicsFile().
class GraphicsTest : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        m_Doc = Open(GraphicsFile());
    }
    void TearDown() override
    {
        m_Doc.reset();
        AdpTest::TearDown();
    }

    Document& Doc() { return *m_Doc; }

    std::unique_ptr<Document> m_Doc;
};

// What C writes back for the object it parses, as compact text, or the code
// of the last error entry thrown.
template <class C>
std::string Written(Document& document, const COS::ConstObjectPtr& object)
{
    std::string text;
    const std::string code = LastCode([&] { text = Text(C(document, object).SaveSerialize()); });
    return code.empty() ? text : code;
}

template <class C>
std::string Written(Document& document, const std::string& object)
{
    return Written<C>(document, Obj(object));
}

// An object as text and what a class writes back for it (compared as
// compact text), or the code it fails with.
struct WrittenCase {
    const char* object;
    const char* written;
};

template <class C>
void CheckWritten(Document& document, std::initializer_list<WrittenCase> cases)
{
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.object);
        const std::string expected = std::string(c.written).compare(0, 5, "PDL::") ? Canon(c.written) : c.written;
        EXPECT_EQ(Written<C>(document, c.object), expected);
    }
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
