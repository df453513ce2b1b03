// The page tree node and the page: how kids and pages are told apart, the
// required entries of a node, the entries of a page in their written order,
// the two forms of /Contents, the annotations array, and /UserUnit. The
// page walk over a real tree, and its loops, are in the corpus test.
#include "pdl/adp/PageTreeWalk.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/TypedDocumentSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/navigation/Dictionary_Bead.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Viewport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Page;
using ADP::Dictionary_PageTreeNode;

namespace {

class PageTree : public TypedDocumentTest {
protected:
    void SetUp() override
    {
        TypedDocumentTest::SetUp();
        Load({{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
              {3, "<< /Type /Page /Parent 2 0 R >>"},
              {4, "<< /Type /Pages /Kids [] /Count 0 /Parent 2 0 R >>"},
              {5, PdfText::StreamBody("", "0 0 m")},
              {6, PdfText::StreamBody("", "S")},
              {7, "[5 0 R 6 0 R]"},
              {8, "<< /Type /Annot /Subtype /Widget /FT /Tx >>"},
              {9, "<< /Type /Annot /Subtype /Link >>"},
              {10, "<< /Type /Catalog >>"},
              // A tree with a forged count, a page named twice, a loop and a
              // kid that is neither.
              {20, "<< /Type /Pages /Kids [21 0 R 22 0 R] /Count 3000000000 >>"},
              {21, "<< /Type /Page /Parent 20 0 R >>"},
              {22, "<< /Type /Pages /Kids [23 0 R 21 0 R] /Count 2 /Parent 20 0 R >>"},
              {23, "<< /Type /Page /Parent 22 0 R >>"},
              {24, "<< /Type /Pages /Kids [21 0 R 25 0 R] /Count 2 >>"},
              {25, "<< /Type /Pages /Kids [24 0 R] /Count 1 >>"},
              {26, "<< /Type /Pages /Kids [21 0 R 27 0 R] /Count 2 >>"},
              {27, "<< /Type /Font >>"}});
    }
};

TEST_F(PageTree, KidsAndPagesAreToldApartByTheirKeys)
{
    struct Case {
        const char* dictionary;
        bool node;
        bool page;
        // A page that IsKidlessNode tells.
        bool kidless = false;
    };
    const Case cases[] = {
        {"<< /Type /Pages /Kids [] /Count 0 >>", true, false},
        {"<< /Type /Pages /Kids [3 0 R] /Count 1 /Contents 5 0 R >>", false, true},
        {"<< /Type /Page /Kids [3 0 R] /Count 1 >>", true, false},
        {"<< /Type /Page /Kids [] >>", false, true},
        {"<< /Type /Catalog /Kids [3 0 R] /Count 1 >>", false, false},
        // Another name over kids of its own is a node; without kids, neither.
        {"<< /Type /Pagie /Kids [3 0 R] /Count 1 >>", true, false},
        {"<< /Type /Pagie /Count 1 >>", false, false},
        // Without /Type, as other readers classify them.
        {"<< /Kids [3 0 R] /Count 1 >>", true, false},
        {"<< /MediaBox [0 0 10 10] >>", false, true},
        // A /Kids by reference may lead to the kids (or to one kid whose
        // brackets were lost), and is not followed to tell.
        {"<< /Type /Pages /Kids 7 0 R /Count 2 >>", true, false},
        {"<< /Type /Pages /Kids 3 0 R /Count 1 >>", true, false},
        // A would-be node without kids to hold is a page, as other readers
        // take it.
        {"<< /Type /Pages /Count 1 >>", false, true, true},
        {"<< /Type /Pages /Kids 5 /Count 0 >>", false, true, true},
        {"<< /Kids 5 /Count 1 >>", false, true, true},
        {"<< /Type /Pages /Contents 5 0 R >>", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        EXPECT_EQ(!Make<Dictionary_PageTreeNode>(c.dictionary).IsEmpty(), c.node);
        EXPECT_EQ(!Make<Dictionary_Page>(c.dictionary).IsEmpty(), c.page);
        EXPECT_EQ(c.kidless, ADP::IsKidlessNode(Doc(), Obj(c.dictionary)));
    }
    // A reference is tested only when resolved.
    EXPECT_FALSE(Make<Dictionary_PageTreeNode>("3 0 R").IsEmpty());
    EXPECT_TRUE(Make<Dictionary_PageTreeNode>("3 0 R", true).IsEmpty());
    EXPECT_FALSE(Make<Dictionary_Page>("3 0 R", true).IsEmpty());
    EXPECT_TRUE(Make<Dictionary_Page>("10 0 R", true).IsEmpty());
    EXPECT_TRUE(Make<Dictionary_Page>("99 0 R", true).IsEmpty());
    // The parsing constructors refuse the other kind.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { Parse<Dictionary_PageTreeNode>("<< /Type /Page /Kids [] >>"); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY),
              LastCode([&] { Parse<Dictionary_Page>("<< /Type /Page /Kids [3 0 R] /Count 1 >>"); }));
    // A lazily loaded handle of the wrong kind fails on first use.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { (void)Make<Dictionary_Page>("2 0 R")->Parent; }));
}

TEST_F(PageTree, NodeKidsCountAndInheritableEntries)
{
    const Dictionary_PageTreeNode node = Parse<Dictionary_PageTreeNode>(
        "<< /Thumb 5 0 R /Count 7 /Rotate 45 /Kids [3 0 R 4 0 R 12 << /Type /Page >>] /Type /Pages "
        "/MediaBox [612 792 0 0] >>");
    ASSERT_EQ(node.Kids.size(), 4u);
    EXPECT_TRUE(node.Kids[0].ObjectA.IsEmpty());
    EXPECT_FALSE(node.Kids[0].ObjectB.IsEmpty());
    EXPECT_FALSE(node.Kids[1].ObjectA.IsEmpty());
    EXPECT_TRUE(node.Kids[2].ObjectA.IsEmpty() && node.Kids[2].ObjectB.IsEmpty());
    EXPECT_TRUE(node.Kids[3].ObjectB.IsDirect());
    // The count is held as stored, however many kids there are.
    EXPECT_EQ(node.Count, 7u);
    EXPECT_EQ(node.Rotate->m_Value, 45);
    // Written in the fixed order, the kid that is neither kept in its place,
    // the unmodelled /Thumb after the members.
    EXPECT_EQ(Written(node), Canon("<< /Type /Pages /Kids [3 0 R 4 0 R 12 << /Type /Page >>] /Count 7 "
                                   "/MediaBox [0 0 612 792] /Rotate 45 /Thumb 5 0 R >>"));
    // A new node writes its kids and count even when there are none.
    EXPECT_EQ(Written(Dictionary_PageTreeNode()), Canon("<< /Type /Pages /Kids [] /Count 0 >>"));
    // A node read without /Type gets one, unless it holds /Contents: under
    // /Type /Pages it would read as a page.
    EXPECT_EQ(Written(Parse<Dictionary_PageTreeNode>("<< /Kids [3 0 R] /Count 1 >>")),
              Canon("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"));
    EXPECT_EQ(Written(Parse<Dictionary_PageTreeNode>("<< /Kids [3 0 R] /Count 1 /Contents 5 0 R >>")),
              Canon("<< /Kids [3 0 R] /Count 1 /Contents 5 0 R >>"));
}

TEST_F(PageTree, NodeEntriesThatMustBeThere)
{
    // Without kids to hold it is a page, which the node refuses; a /Kids by
    // reference must lead to them.
    const std::pair<const char*, ErrorCode> cases[] = {
        {"<< /Type /Pages /Count 1 >>", ERR_INCONSISTENCY},
        {"<< /Type /Pages /Kids 5 /Count 0 >>", ERR_INCONSISTENCY},
        {"<< /Type /Pages /Kids 99 0 R /Count 1 >>", ERR_OBJECT_NOT_FOUND},
        {"<< /Type /Pages /Kids 5 0 R /Count 1 >>", ERR_PDF_SYNTAX},
        {"[1 2]", ERR_PDF_SYNTAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(Code(c.second), LastCode([&] { Parse<Dictionary_PageTreeNode>(c.first); }));
    }
    // /Count is a hint the page walk checks: one that is missing, no number
    // or out of range reads as 0, and is written as it now stands.
    for (const char* count : {"", "/Count /Three", "/Count -1", "/Count 4294967296", "/Count 1-2"}) {
        SCOPED_TRACE(count);
        const Dictionary_PageTreeNode node =
            Parse<Dictionary_PageTreeNode>(std::string("<< /Type /Pages /Kids [] ") + count + " >>");
        EXPECT_EQ(0u, node.Count);
        EXPECT_EQ(Written(node), Canon("<< /Type /Pages /Kids [] /Count 0 >>"));
    }
    // The largest count is only a number: nothing is sized by it.
    EXPECT_EQ(Parse<Dictionary_PageTreeNode>("<< /Kids [3 0 R] /Count 4294967295 >>").Count, 4294967295u);
}

TEST_F(PageTree, PageEntriesAreWrittenInTheirOrder)
{
    const Dictionary_Page page = Parse<Dictionary_Page>(
        "<< /VP [<< /Type /Viewport >>] /UserUnit 2.5 /Tabs /S /Hid true /Rotate -90 /Contents 5 0 R "
        "/Annots [8 0 R 9 0 R null] /CropBox [0 0 10 10] /Parent 2 0 R /Type /Page /Private (kept) "
        "/B [3 0 R 4] /Resources << /ProcSet [/PDF] >> /LastModified (D:20200101000000Z) >>");
    EXPECT_FALSE(page.Parent.IsEmpty());
    EXPECT_FALSE(page.Contents.IsEmpty());
    EXPECT_TRUE(page.ContentsArray.IsEmpty());
    EXPECT_EQ(page.Rotate->m_Value, -90);
    EXPECT_EQ(page.UserUnit, 2.5);
    EXPECT_EQ(page.B->size(), 2u);
    EXPECT_TRUE(page.B->at(1).IsEmpty());
    // Widgets and fields apart from other annotations; null is neither.
    const Dictionary_Page::AnnotsArray& annots = *page.Annots.operator->();
    ASSERT_EQ(annots.size(), 3u);
    EXPECT_TRUE(!annots[0].ObjectA.IsEmpty() && annots[0].ObjectB.IsEmpty());
    EXPECT_TRUE(annots[1].ObjectA.IsEmpty() && !annots[1].ObjectB.IsEmpty());
    EXPECT_TRUE(annots[2].ObjectA.IsEmpty() && annots[2].ObjectB.IsEmpty());
    EXPECT_EQ(Written(page),
              Canon("<< /Type /Page /Parent 2 0 R /LastModified (D:20200101000000Z) "
                    "/Resources << /ProcSet [/PDF] >> /CropBox [0 0 10 10] /Contents 5 0 R /Rotate -90 "
                    "/B [3 0 R 4] /Annots [8 0 R 9 0 R null] /Tabs /S /UserUnit 2.5 /VP [<< /Type /Viewport >>] "
                    "/Hid true /Private (kept) >>"));
    EXPECT_EQ(Written(Dictionary_Page()), Canon("<< /Type /Page >>"));
}

TEST_F(PageTree, ContentsIsOneStreamOrAnArrayOfStreams)
{
    struct Case {
        const char* contents;
        bool stream;
        std::size_t streams; // in the array form
    };
    const Case cases[] = {{"5 0 R", true, 0}, {"[5 0 R 6 0 R]", false, 2}, {"7 0 R", false, 2}, {"12", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents);
        const std::string text = std::string("<< /Type /Page /Contents ") + c.contents + " >>";
        const Dictionary_Page page = Parse<Dictionary_Page>(text);
        EXPECT_EQ(!page.Contents.IsEmpty(), c.stream);
        EXPECT_EQ(page.ContentsArray.IsEmpty() ? 0 : page.ContentsArray->size(), c.streams);
        // Any form comes back as it was.
        EXPECT_EQ(Written(page), Canon(text));
    }
    // Both set: one /Contents, the array, after the boxes.
    Dictionary_Page page = Parse<Dictionary_Page>("<< /Contents 5 0 R /BoxColorInfo << >> /Rotate 0 >>");
    page.ContentsArray = Make<ADP::Array<ADP::Memory::SwapablePtr<ADP::Stream> > >("7 0 R", true);
    ASSERT_FALSE(page.ContentsArray.IsEmpty());
    EXPECT_EQ(Written(page), Canon("<< /Type /Page /BoxColorInfo << >> /Contents 7 0 R /Rotate 0 >>"));
}

TEST_F(PageTree, UserUnitIsWrittenOnlyWhenItScales)
{
    struct Case {
        const char* entry;
        double unit;
        double effective;
        const char* written;
    };
    const Case cases[] = {
        {"/UserUnit 2.5", 2.5, 2.5, "/UserUnit 2.5"},
        {"/UserUnit 1", 1, 1, ""},
        {"", 1, 1, ""},
        // Not a number: 1, the value kept as read.
        {"/UserUnit /Big", 1, 1, "/UserUnit /Big"},
        // Kept as read, but never a divisor.
        {"/UserUnit 0", 0, 1, "/UserUnit 0"},
        {"/UserUnit -2", -2, 1, "/UserUnit -2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const Dictionary_Page page = Parse<Dictionary_Page>(std::string("<< /Type /Page ") + c.entry + " >>");
        EXPECT_EQ(page.UserUnit, c.unit);
        EXPECT_EQ(page.EffectiveUserUnit(), c.effective);
        EXPECT_EQ(Written(page), Canon(std::string("<< /Type /Page ") + c.written + " >>"));
    }
}

TEST_F(PageTree, ABoxThatDoesNotFitIsKeptAsRead)
{
    // Three numbers, or four with a name: the box stays empty, the entry is
    // kept, and the broken one is reported.
    for (const char* box : {"[0 0 612]", "[0 0 612 /Tall]"}) {
        SCOPED_TRACE(box);
        const std::string text = std::string("<< /Type /Page /MediaBox ") + box + " >>";
        const Dictionary_Page page = Parse<Dictionary_Page>(text);
        EXPECT_TRUE(page.MediaBox.IsEmpty());
        EXPECT_EQ(Written(page), Canon(text));
    }
    EXPECT_FALSE(m_Warnings.codes.empty());
}

TEST_F(PageTree, WalkEndsOnALoopAndOnAKidThatIsNeither)
{
    // A forged count sizes nothing; a page named twice is two pages.
    const std::vector<ADP::Dictionary_PagePtr> pages = WalkPages(Make<Dictionary_PageTreeNode>("20 0 R"));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].GetObjID().objNo, 23u);
    EXPECT_EQ(pages[2].GetObjID().objNo, 21u);
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { WalkPages(Make<Dictionary_PageTreeNode>("24 0 R")); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { WalkPages(Make<Dictionary_PageTreeNode>("26 0 R")); }));
}

TEST_F(PageTree, KidsInObjectStreamsAreToldApartFromOneRead)
{
    // A node, a page and a kid of another kind sharing one object stream,
    // and a kid in an object stream that cannot be decoded.
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .ObjStm(10, {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 4 0 R] /Count 2 >>"},
                     {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1 >>"},
                     {4, "<< /Type /Page /Parent 2 0 R >>"},
                     {5, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] >>"}})
        .Stream(11, "/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode", "not flate data")
        .Compressed(6, 11, 0)
        .XRefStream(12, "/Size 13 /Root 1 0 R");
    m_Doc = Open(pdf.Text());
    Dictionary_PageTreeNode::Ptr root = Make<Dictionary_PageTreeNode>("2 0 R");
    const Dictionary_PageTreeNode::KidsArray& kids = root->Kids;
    ASSERT_EQ(kids.size(), 5u);
    const std::pair<bool, bool> expected[] = {{true, false}, {false, true}, {false, false}, {false, false},
                                              {false, true}};
    for (std::size_t i = 0; i < kids.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(!kids[i].ObjectA.IsEmpty(), expected[i].first);
        EXPECT_EQ(!kids[i].ObjectB.IsEmpty(), expected[i].second);
    }
    // The broken stream was reported, and the kids that are neither are
    // written back as they were.
    EXPECT_FALSE(m_Warnings.codes.empty());
    EXPECT_EQ(Written(*root.operator->()),
              Canon("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 4 0 R] /Count 2 >>"));
    EXPECT_EQ(kids[4].ObjectB.GetObjID().objNo, 4u);
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { WalkPages(root); }));
}

} // namespace
