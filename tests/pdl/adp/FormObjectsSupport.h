#pragma once
// A document holding the objects that the tests of the form, signature,
// structure and optional-content dictionaries refer to, and a helper that
// reads a dictionary into a typed class and gives the text it writes back.
#include <initializer_list>
#include <memory>
#include <string>

#include "pdl/adp/TypedValuesSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// Objects of the document below, by number.
enum FormObject : COS::ObjNo {
    kPage = 3,
    kTextField = 10,    // << /FT /Tx /T (a) >>
    kWidget = 11,       // << /Parent 10 0 R /Subtype /Widget /Rect [0 0 10 10] >>
    kSignature = 12,    // << /Type /Sig /Filter /Adobe.PPKLite >>
    kMembership = 13,   // << /Type /OCMD /OCGs 14 0 R >>
    kGroup = 14,        // << /Type /OCG /Name (Layer) >>
    kUntyped = 15,      // << /A 1 >>
    kFieldArray = 16,   // [10 0 R 11 0 R]
    kXFAStream = 17,    // stream "<xdp/>"
    kElement = 18,      // << /Type /StructElem /S /P >>
    kMarkedRef = 19,    // << /Type /MCR /Pg 3 0 R /MCID 0 >>
    kInteger = 20,      // 7
    kTreeRoot = 21,     // << /Type /StructTreeRoot /K 18 0 R >>
    kTextStream = 22,   // stream "rich"
    kLinkAnnot = 23,    // << /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>
    kURL = 24,          // (http://ca.example)
    kNothing = 99       // not in the file
};

// The object a handle holds, loaded when it is indirect.
template <class T>
const T& Held(const Memory::SwapablePtr<T>& handle)
{
    return *handle.operator->();
}

inline std::string FormObjectsFile()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(kPage, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Producer (test) >>")
        .Obj(kTextField, "<< /FT /Tx /T (a) >>")
        .Obj(kWidget, "<< /Parent 10 0 R /Subtype /Widget /Rect [0 0 10 10] >>")
        .Obj(kSignature, "<< /Type /Sig /Filter /Adobe.PPKLite >>")
        .Obj(kMembership, "<< /Type /OCMD /OCGs 14 0 R >>")
        .Obj(kGroup, "<< /Type /OCG /Name (Layer) >>")
        .Obj(kUntyped, "<< /A 1 >>")
        .Obj(kFieldArray, "[10 0 R 11 0 R]")
        .Stream(kXFAStream, "", "<xdp/>")
        .Obj(kElement, "<< /Type /StructElem /S /P >>")
        .Obj(kMarkedRef, "<< /Type /MCR /Pg 3 0 R /MCID 0 >>")
        .Obj(kInteger, "7")
        .Obj(kTreeRoot, "<< /Type /StructTreeRoot /K 18 0 R >>")
        .Stream(kTextStream, "", "rich")
        .Obj(kLinkAnnot, "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>")
        .Obj(kURL, "(http://ca.example)")
        .XRef("/Size 25 /Root 1 0 R /Info 4 0 R");
    return pdf.Text();
}

// A dictionary as text, and the text its class writes back.
struct Rewrite {
    const char* input;
    const char* written;
};

class FormObjectsTest : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        m_Doc = Open(FormObjectsFile());
    }
    void TearDown() override
    {
        m_Doc.reset();
        AdpTest::TearDown();
    }

    Document& Doc() { return *m_Doc; }

    // The dictionary read into C and written back, as compact text.
    template <class C>
    std::string Rewritten(const std::string& text)
    {
        return Text(C(Doc(), Obj(text)).SaveSerialize());
    }

    // Each input read into C is written back as expected.
    template <class C>
    void ExpectRewrites(std::initializer_list<Rewrite> cases)
    {
        for (const Rewrite& c : cases) {
            SCOPED_TRACE(c.input);
            EXPECT_EQ(Rewritten<C>(c.input), Canon(c.written));
        }
    }

    std::unique_ptr<Document> m_Doc;
};

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
