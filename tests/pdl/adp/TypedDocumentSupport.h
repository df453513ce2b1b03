#pragma once
// A document made of the objects a test gives, for the tests of typed
// classes: object 1 is the catalog unless the test gives one; the rest are
// written as given, streams through PdfText::StreamBody.
#include <map>
#include <memory>
#include <string>

#include "pdl/adp/TypedValuesSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

class TypedDocumentTest : public AdpTest {
protected:
    void TearDown() override
    {
        m_Doc.reset();
        AdpTest::TearDown();
    }

    // Objects by number; a body is PDF syntax, a stream's made by
    // PdfText::StreamBody.
    void Load(const std::map<COS::ObjNo, std::string>& objects)
    {
        PdfText pdf;
        COS::ObjNo size = 2;
        if (!objects.count(1))
            pdf.Obj(1, "<< /Type /Catalog >>");
        for (const auto& object : objects) {
            pdf.Obj(object.first, object.second);
            size = std::max<COS::ObjNo>(size, object.first + 1);
        }
        pdf.XRef("/Size " + std::to_string(size) + " /Root 1 0 R");
        m_Doc = Open(pdf.Text());
    }

    Document& Doc() { return *m_Doc; }

    // A typed object parsed from PDF text by its class's parsing constructor.
    template <class C>
    C Parse(const std::string& text)
    {
        return C(Doc(), Obj(text));
    }

    // The handle Create gives for PDF text ("5 0 R" is a reference).
    template <class C>
    Memory::SwapablePtr<C> Make(const std::string& text, bool resolve = false)
    {
        return C::Create(Doc(), Obj(text), resolve);
    }

    // What an object writes, as compact text.
    template <class C>
    static std::string Written(const C& object)
    {
        return Text(object.SaveSerialize());
    }

    std::unique_ptr<Document> m_Doc;
};

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
