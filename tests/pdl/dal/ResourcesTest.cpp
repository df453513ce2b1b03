// Resources of contents: lookup through the page tree, names in use, unique
// names and new resources added to a page's or form's own copy.
#include <gtest/gtest.h>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Resources.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Page 3: no resources anywhere. Page 4: fonts F0 and F2 and the form Fm,
// whose resources hold GS0 and the form itself. Page 5: inherits Im9 from
// node 6. Page 16: a /Parent chain that loops (not in the tree).
std::string Pages()
{
    // Objects 8 to 15 are resources, 13, 14 and 15 named by no page or form, so the tests can add
    // them as new ones. Node 17 is its own /Parent, which makes the climb from page 16 endless
    // unless the lookup notices the loop.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 6 0 R] /Count 3 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] "
                "/Resources << /Font << /F0 8 0 R /F2 10 0 R >> /XObject << /Fm 11 0 R >> /Extra (kept) >> >>")
        .Obj(5, "<< /Type /Page /Parent 6 0 R /MediaBox [0 0 9 9] >>")
        .Obj(6, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 /Resources << /XObject << /Im9 9 0 R >> >> >>")
        .Obj(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Stream(9, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                "\x7f")
        .Obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>")
        .Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] "
                    "/Resources << /ExtGState << /GS0 12 0 R >> /XObject << /Self 11 0 R >> >>",
                "/GS0 gs")
        .Obj(12, "<< /Type /ExtGState /CA 0.5 >>")
        .Obj(13, "<< /Type /ExtGState /ca 0.5 >>")
        .Obj(14, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")
        .Stream(15, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                "abc")
        .Obj(16, "<< /Type /Page /Parent 17 0 R /MediaBox [0 0 9 9] >>")
        .Obj(17, "<< /Type /Pages /Parent 17 0 R /Kids [] /Count 0 >>")
        .XRef("/Size 18 /Root 1 0 R");
    return pdf.Text();
}

// Opens a fresh document from Pages() for each test, because the tests add resources to it and
// would otherwise see each other's names.
class ResourcesTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = OpenBytes(Pages());
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        m_Doc.reset();
        DalTest::TearDown();
    }
    // Fetches an object by its number alone; the generation is fixed at 0, as in the references
    // Pages() writes. The caller picks T to suit the dictionary of that object.
    template <class T>
    ADP::Memory::SwapablePtr<T> Object(COS::ObjNo number)
    {
        return ADP::Memory::SwapablePtr<T>(m_Doc->DocCore->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    Content::Ptr PageContent(COS::ObjNo number)
    {
        return m_Doc->DocCore->GetContent(Object<ADP::Dictionary_Page>(number));
    }
    // Joins the names with blanks in the order GetNamesList gives them, repeats included, so the
    // expected strings below pin the order of the walk as well as its content.
    static std::string Names(const ResourcesPtr& resources)
    {
        std::list<std::string> names;
        Content::GetNamesList(resources, names);
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : " ") + name;
        return text;
    }

    Document::Ptr m_Doc;
};

// Page 3 and its parent have no /Resources, so the first add has to create the dictionary. Adding
// the same font again finds F0 and leaves that dictionary in place.
TEST_F(ResourcesTest, APageWithoutResourcesGetsItsOwnDictionary)
{
    const Content::Ptr content = PageContent(3);
    EXPECT_TRUE(content->GetResources().IsEmpty());
    const auto font = Object<ADP::Dictionary_Font>(8);
    EXPECT_EQ("F0", content->AddResourceIfNotExists(font));
    const ResourcesPtr own = content->GetResources();
    // The five names after F0 are the PDF procedure sets. The page text names none of them: they
    // come with a newly made dictionary.
    EXPECT_EQ("F0 PDF Text ImageB ImageC ImageI", Names(own));
    EXPECT_EQ("F0", content->AddResourceIfNotExists(font));
    EXPECT_EQ(own.GetRef(), content->GetResources().GetRef());
    // A new resource alone does not count as a change of the content's operators.
    EXPECT_FALSE(content->IsModified());
}

// A free number is searched from 0 for each prefix, and names used inside nested forms count as
// taken although they belong to another dictionary.
TEST_F(ResourcesTest, NewNamesTakeTheFirstFreeNumberAcrossNestedForms)
{
    const Content::Ptr content = PageContent(4);
    // The names of the form's own resources follow Fm directly, before the page's fonts, and each
    // dictionary adds its procedure sets. Self is the form again: its name is listed but its
    // resources are not walked a second time, or the listing would never end.
    EXPECT_EQ("Fm GS0 Self PDF Text ImageB ImageC ImageI F0 F2 PDF Text ImageB ImageC ImageI",
              Names(content->GetResources()));
    // F0 and F2 are taken, so the gap between them is filled with F1, not F3.
    EXPECT_EQ("F1", content->AddResourceIfNotExists(Object<ADP::Dictionary_Font>(14)));
    // GS0 exists only inside the form Fm, yet it is skipped and the page gets GS1.
    EXPECT_EQ("GS1", content->AddResourceIfNotExists(Object<ADP::Dictionary_GraphicsStateParameter>(13)));
    std::string name;
    // The name goes in empty and comes back with the prefix RES and the first free number.
    Content::GenerateUniqueName(content->GetResources(), name);
    EXPECT_EQ("RES0", name);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Content::GenerateUniqueName(ResourcesPtr(), name); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { content->AddResourceIfNotExists(ADP::Memory::SwapablePtr<ADP::ColorSpace>()); }));
}

// Page 5 has no resources of its own and uses those of node 6. Changing them in place would give
// every page under that node the new image, so the add must work on a copy that then belongs to
// the page.
TEST_F(ResourcesTest, AnInheritedDictionaryIsCopiedNotChanged)
{
    const Content::Ptr content = PageContent(5);
    const ResourcesPtr inherited = content->GetResources();
    EXPECT_EQ("Im9 PDF Text ImageB ImageC ImageI", Names(inherited));
    // Im9 is found in the inherited dictionary, so nothing is added and no copy is made; the next
    // line checks that it is still the same object.
    EXPECT_EQ("Im9", content->AddResourceIfNotExists(Object<ADP::Stream_XObject_Image>(9)));
    EXPECT_EQ(inherited.GetRef(), content->GetResources().GetRef());
    // Image 15 is new, which forces the copy. Its number is the first free one, 0, not one above
    // the highest, 10.
    EXPECT_EQ("Im0", content->AddResourceIfNotExists(Object<ADP::Stream_XObject_Image>(15)));
    EXPECT_EQ("Im0 Im9 PDF Text ImageB ImageC ImageI", Names(content->GetResources()));
    // The pointer taken before the add still shows the old names, so the shared dictionary was
    // left alone.
    EXPECT_EQ("Im9 PDF Text ImageB ImageC ImageI", Names(inherited));

    const std::string path = FilePath("out.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    // In the saved file page 5 carries both images itself, while node 6 below still lists just
    // Im9.
    EXPECT_NE(std::string::npos, Qpdf("--show-object=5 " + path).find("/XObject << /Im0 15 0 R /Im9 9 0 R >>"));
    EXPECT_NE(std::string::npos, Qpdf("--show-object=6 " + path).find("/XObject << /Im9 9 0 R >>"));
    // The kept entry of page 4 travels with a copy as well.
    const Content::Ptr four = PageContent(4);
    four->AddResourceIfNotExists(Object<ADP::Dictionary_Font>(14));
    // /Extra is the one key beside /Font and /XObject in the resources of page 4, hence a count of
    // 1.
    EXPECT_EQ(1u, four->GetResources()->m_OtherEntries.Size());
}

// An unknown name or object is reported as a corrupted stream, but a null dictionary as a wrong
// parameter, so callers can tell bad content from a bad call.
TEST_F(ResourcesTest, NamesMapToObjectsAndBack)
{
    const ResourcesPtr resources = PageContent(4)->GetResources();
    const auto courier = Object<ADP::Dictionary_Font>(10);
    EXPECT_EQ(courier.GetRef(), MapFontNameToFont(resources, "F2").GetRef());
    EXPECT_EQ("F2", MapFontToFontName(resources, courier));
    EXPECT_EQ(Code(ERR_PDF_STREAM_CORRUPTED), LastCode([&] { MapFontNameToFont(resources, "F9"); }));
    // Font 14 is in the document but not in the resources of page 4, and only those are searched.
    EXPECT_EQ(Code(ERR_PDF_STREAM_CORRUPTED),
              LastCode([&] { MapFontToFontName(resources, Object<ADP::Dictionary_Font>(14)); }));
    // GS0 is in the form's resources, not the page's. The mapping does not descend into forms,
    // unlike the search for a free name.
    EXPECT_EQ(Code(ERR_PDF_STREAM_CORRUPTED), LastCode([&] { MapGSNameToGS(resources, "GS0"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { MapFontNameToFont(ResourcesPtr(), "F2"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { MapGSToGSName(ResourcesPtr(), {}); }));
}

// A null pointer lists no names, while an empty dictionary still lists the procedure sets.
TEST_F(ResourcesTest, EmptyResourcesAndLoopingParents)
{
    EXPECT_EQ("", Names(ResourcesPtr()));
    EXPECT_EQ("PDF Text ImageB ImageC ImageI", Names(ResourcesPtr(new ADP::Dictionary_Resource())));
    // Node 17 names itself as parent; the lookup has to stop there and report no resources.
    EXPECT_TRUE(PageContent(16)->GetResources().IsEmpty());
    // Cloning null gives a different code from the ERR_WRONG_PARAM of the mapping functions.
    EXPECT_EQ(Code(ERR_MM_GENERAL_FAILURE), LastCode([&] { CloneResources(ResourcesPtr()); }));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
