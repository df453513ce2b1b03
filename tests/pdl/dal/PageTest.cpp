// Page objects: they follow their page dictionary through the page list and
// keep the document alive.
#include <gtest/gtest.h>

#include <algorithm>

#include <boost/weak_ptr.hpp>

#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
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
    Page first(core, core->PageList[0]);
    Page second(core, core->PageList[1]);
    Page secondAgain(core, core->PageList[1]);
    EXPECT_EQ(1u, first.GetPageNo());
    EXPECT_EQ(2u, second.GetPageNo());
    EXPECT_TRUE(second == secondAgain);
    EXPECT_TRUE(first != second);
    EXPECT_EQ(1.0, first.GetUserUnit());
    EXPECT_EQ(2.5, second.GetUserUnit());

    std::reverse(core->PageList.begin(), core->PageList.end());
    EXPECT_EQ(3u, first.GetPageNo());
    EXPECT_EQ(2u, second.GetPageNo());

    core->PageList.pop_back();
    try {
        first.GetPageNo();
        ADD_FAILURE() << "a page outside the list has no number";
    } catch (const CEL::Errors& errors) {
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(Code(ERR_INCONSISTENCY), errors.back().GetCode());
        EXPECT_EQ(L"3", errors.back().GetData(0));
        EXPECT_EQ(L"0", errors.back().GetData(1));
    }

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Page(Core::Ptr(), core->PageList[0]); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Page(core, Core::PageHandle()); }));
}

// The page object holds the core: the document object can go first, and the
// page dictionary is still read from the file afterwards.
TEST_F(PageTest, APageOutlivesItsDocumentObject)
{
    Document::Ptr doc = OpenThreePages();
    Page::Ptr page(new Page(doc->GetCore(), doc->GetCore()->PageList[1]));
    boost::weak_ptr<Core> core = doc->GetCore();
    doc.reset();
    ASSERT_FALSE(core.expired());
    EXPECT_EQ(2u, page->GetPageNo());
    EXPECT_EQ(2.5, page->GetUserUnit());
    page.reset();
    EXPECT_TRUE(core.expired());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
