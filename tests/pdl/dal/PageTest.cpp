// Page objects: they follow their page dictionary through the page list and
// keep the document alive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include <boost/weak_ptr.hpp>

#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class PageTest : public DalTest {
protected:
    Document::Ptr OpenThreePages()
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R /UserUnit 2.5 >>")
            .Obj(5, "<< /Type /Page /Parent 2 0 R >>")
            .XRef("/Size 6 /Root 1 0 R");
        return OpenBytes(pdf.Text());
    }
};

TEST_F(PageTest, APageFollowsItsDictionaryThroughThePageList)
{
    Document::Ptr doc = OpenThreePages();
    Core::Ptr core = doc->GetCore();
    Page first(core, core->PageList()[0]);
    Page second(core, core->PageList()[1]);
    Page secondAgain(core, core->PageList()[1]);
    EXPECT_EQ(1u, first.GetPageNo());
    EXPECT_EQ(2u, second.GetPageNo());
    EXPECT_TRUE(second == secondAgain);
    EXPECT_TRUE(first != second);
    EXPECT_EQ(1.0, first.GetUserUnit());
    EXPECT_EQ(2.5, second.GetUserUnit());

    std::reverse(core->PageList().begin(), core->PageList().end());
    EXPECT_EQ(3u, first.GetPageNo());
    EXPECT_EQ(2u, second.GetPageNo());

    core->PageList().pop_back();
    try {
        first.GetPageNo();
        ADD_FAILURE() << "a page outside the list has no number";
    } catch (const CEL::Errors& errors) {
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(Code(ERR_INCONSISTENCY), errors.back().GetCode());
        EXPECT_EQ(L"3", errors.back().GetData(0));
        EXPECT_EQ(L"0", errors.back().GetData(1));
    }

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Page(Core::Ptr(), core->PageList()[0]); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Page(core, Core::PageHandle()); }));
}

// The page object holds the core: the document object can go first, and the
// page dictionary is still read from the file afterwards.
TEST_F(PageTest, APageOutlivesItsDocumentObject)
{
    Document::Ptr doc = OpenThreePages();
    Page::Ptr page(new Page(doc->GetCore(), doc->GetCore()->PageList()[1]));
    boost::weak_ptr<Core> core = doc->GetCore();
    doc.reset();
    ASSERT_FALSE(core.expired());
    EXPECT_EQ(2u, page->GetPageNo());
    EXPECT_EQ(2.5, page->GetUserUnit());
    page.reset();
    EXPECT_TRUE(core.expired());
}

// A tree node with a media box, a rotation and a bleed box (which no page
// takes from it), over pages that inherit, reverse or override them.
class PageGeometryTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 /MediaBox [0 0 500 600]"
                    " /Rotate 90 /BleedBox [1 1 2 2] >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [612 792 0 0] /CropBox [10 20 300 400] /Rotate -90"
                    " /TrimBox [20 30 200 300] >>")
            .Obj(5, "<< /Type /Page /Parent 2 0 R /Rotate 450 /UserUnit 2 >>")
            .Obj(6, "<< /Type /Page /Parent 2 0 R /Rotate 45 /UserUnit 0 >>")
            .Obj(7, "<< /Type /Page /Parent 2 0 R /Rotate -45 /UserUnit -3 >>")
            .Obj(8, "<< /Producer (test) >>")
            .XRef("/Size 9 /Root 1 0 R /Info 8 0 R");
        m_Doc = OpenBytes(pdf.Text());
    }

    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }

    Page::Ptr PageOf(std::uint32_t n) const { return m_Doc->GetPage(n); }

    Document::Ptr m_Doc;
};

TEST_F(PageGeometryTest, BoxesAndRotationFollowThePageTreeAndTheirDefaults)
{
    struct Case {
        std::uint32_t page;
        const char *media, *crop, *bleed, *trim, *art;
        int rotation;
        double userUnit;
    };
    const Case cases[] = {
        {1, "0 0 500 600", "0 0 500 600", "0 0 500 600", "0 0 500 600", "0 0 500 600", 90, 1},
        {2, "0 0 612 792", "10 20 300 400", "10 20 300 400", "20 30 200 300", "10 20 300 400", 270, 1},
        {3, "0 0 500 600", "0 0 500 600", "0 0 500 600", "0 0 500 600", "0 0 500 600", 90, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const Page::Ptr page = PageOf(c.page);
        EXPECT_EQ(c.media, BoxText(page->GetMediaBox()));
        EXPECT_EQ(c.crop, BoxText(page->GetCropBox()));
        EXPECT_EQ(c.bleed, BoxText(page->GetBleedBox()));
        EXPECT_EQ(c.trim, BoxText(page->GetTrimBox()));
        EXPECT_EQ(c.art, BoxText(page->GetArtBox()));
        EXPECT_EQ(c.rotation, page->GetRotation().GetValue());
        EXPECT_EQ(c.userUnit, page->GetUserUnit());
    }
    // A stored angle that is no right angle fails with the reduced angle;
    // a user unit that is not above 0 counts as 1.
    for (std::uint32_t n : {4u, 5u}) {
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] { PageOf(n)->GetRotation(); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("CEL::wrongParam", errors[0].GetCode());
        EXPECT_EQ(n == 4 ? L"45" : L"315", errors[0].GetData(0));
        EXPECT_EQ("CEL::wrongParam", LastCode([&] { PageOf(n)->SetRotation(CEL::RightAnglesDegs(0, true)); }));
        EXPECT_EQ(1.0, PageOf(n)->GetUserUnit());
    }
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { PageOf(1)->GetLastModified(); }));
    EXPECT_FALSE(m_Doc->IsModified());
}

TEST_F(PageGeometryTest, SettersPinWhatHungOnTheOldBoxAndSkipEqualValues)
{
    const Page::Ptr first = PageOf(1);
    const Page::Ptr second = PageOf(2);
    // Equal to the effective value, wherever it comes from: nothing written.
    first->SetMediaBox(PDL::RectAltUS(0, 0, 500, 600));
    first->SetBleedBox(PDL::RectAltUS(0, 0, 500, 600));
    first->SetRotation(CEL::RightAnglesDegs(90, true));
    first->SetUserUnit(1.0);
    second->SetMediaBox(PDL::RectAltUS(0, 0, 612, 792));
    EXPECT_FALSE(m_Doc->IsModified());

    // The page without a crop box keeps its visible area; the node keeps its
    // media box. The corners are stored in the caller's order.
    PDL::RectAltUS swapped;
    swapped.x1 = 400, swapped.y1 = 300, swapped.x2 = 0, swapped.y2 = 0;
    first->SetMediaBox(swapped);
    EXPECT_EQ("0 0 400 300", BoxText(first->GetMediaBox()));
    EXPECT_EQ("0 0 500 600", BoxText(first->GetCropBox()));
    EXPECT_EQ("0 0 500 600", BoxText(PageOf(3)->GetMediaBox()));

    // Bleed and art box take the old crop box; the page's own trim box stays.
    second->SetCropBox(PDL::RectAltUS(0, 0, 100, 100));
    EXPECT_EQ("10 20 300 400", BoxText(second->GetBleedBox()));
    EXPECT_EQ("20 30 200 300", BoxText(second->GetTrimBox()));
    EXPECT_EQ("10 20 300 400", BoxText(second->GetArtBox()));
    second->SetRotation(CEL::RightAnglesDegs(180, true));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { second->SetUserUnit(0.5); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { second->SetUserUnit(std::nan("")); }));
    first->SetUserUnit(3);
    EXPECT_TRUE(m_Doc->IsModified());

    const std::string path = FilePath("out.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    const std::string page3 = Compact(Qpdf("--show-object=3 " + path));
    EXPECT_NE(std::string::npos, page3.find("/MediaBox [ 400 300 0 0 ]")) << page3;
    EXPECT_NE(std::string::npos, page3.find("/CropBox [ 0 0 500 600 ]")) << page3;
    EXPECT_NE(std::string::npos, page3.find("/UserUnit 3")) << page3;
    EXPECT_EQ(std::string::npos, page3.find("/Rotate")) << page3;
    const std::string page4 = Compact(Qpdf("--show-object=4 " + path));
    EXPECT_NE(std::string::npos, page4.find("/BleedBox [ 10 20 300 400 ]")) << page4;
    EXPECT_NE(std::string::npos, page4.find("/Rotate 180")) << page4;
    EXPECT_NE(std::string::npos, Qpdf("--show-object=2 " + path).find("/MediaBox [ 0 0 500 600 ]"));
}

// A page whose tree holds no media box reads the default and stores nothing;
// a user unit set back to 1 leaves the saved page.
TEST_F(PageTest, DefaultMediaBoxIsNotStoredAndUnitOneIsNotWritten)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /UserUnit 2 >>")
        .XRef("/Size 4 /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text());
    const Page::Ptr page = doc->GetPage(1);
    EXPECT_EQ("0 0 612 792", BoxText(page->GetMediaBox()));
    EXPECT_EQ("0 0 612 792", BoxText(page->GetArtBox()));
    page->SetUserUnit(1.0);
    const std::string path = FilePath("out.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    const std::string object = Qpdf("--show-object=3 " + path);
    EXPECT_EQ(std::string::npos, object.find("/UserUnit")) << object;
    EXPECT_EQ(std::string::npos, object.find("/MediaBox")) << object;
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
