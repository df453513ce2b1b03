// The document core: the page list, the content cache and the callers' lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

#include <boost/weak_ptr.hpp>

#include "CEL/Progress.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// `count` pages under one node (objects 10 and up), each drawing "q Q", as
// plain bytes or through a filter.
std::string ManyPages(int count, bool filtered = false)
{
    PdfText pdf;
    std::string kids;
    for (int i = 0; i < count; ++i)
        kids += std::to_string(10 + 2 * i) + " 0 R ";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>")
        .Obj(3, "<< /Producer (test) >>");
    for (int i = 0; i < count; ++i)
        pdf.Obj(10 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents " +
                                std::to_string(11 + 2 * i) + " 0 R >>")
            .Stream(11 + 2 * i, filtered ? "/Filter /ASCIIHexDecode" : "", filtered ? "712051>" : "q Q");
    pdf.XRef("/Size " + std::to_string(10 + 2 * count) + " /Root 1 0 R /Info 3 0 R");
    return pdf.Text();
}

// Pages under one node, each showing a letter in each font of its list of
// font object numbers (each a Helvetica of its own, numbered 1000 and up).
std::string PagesShowingFonts(const std::vector<std::vector<int> >& pages)
{
    const int count = static_cast<int>(pages.size());
    PdfText pdf;
    std::string kids;
    for (int p = 0; p < count; ++p)
        kids += std::to_string(10 + 2 * p) + " 0 R ";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    int last = 0;
    for (int p = 0; p < count; ++p) {
        std::string names, shows;
        for (const int number : pages[static_cast<std::size_t>(p)]) {
            names += "/F" + std::to_string(number) + " " + std::to_string(number) + " 0 R ";
            shows += "/F" + std::to_string(number) + " 10 Tf (a) Tj ";
            last = std::max(last, number);
        }
        pdf.Obj(10 + 2 * p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 99 99] /Resources << /Font << " + names +
                                ">> >> /Contents " + std::to_string(11 + 2 * p) + " 0 R >>")
            .Stream(11 + 2 * p, "", "BT " + shows + "ET");
    }
    for (int number = 1000; number <= last; ++number)
        pdf.Obj(number, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.XRef("/Size " + std::to_string(last + 1) + " /Root 1 0 R");
    return pdf.Text();
}

// A monitor that never cancels: an open with it walks the whole tree.
struct Patient : CEL::ProgressMonitor {
    bool Show(long long&, long long&) override { return true; }
    void SetProgress(long long) override {}
    void Hide() override {}
    bool Abort() override { return false; }
};

class CoreTest : public DalTest {
protected:
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    Core& Open(const std::string& bytes, std::size_t undoSteps = 0)
    {
        m_Doc = OpenBytes(bytes, undoSteps);
        return *m_Doc->DocCore;
    }
    // The object numbers of the page list.
    std::string PageNumbers()
    {
        std::string numbers;
        for (const Core::PageHandle& page : m_Doc->DocCore->PageList())
            numbers += (numbers.empty() ? "" : " ") + std::to_string(page.GetObjID().objNo);
        return numbers;
    }

    Document::Ptr m_Doc;
};

TEST_F(CoreTest, OneContentPerPage)
{
    Core& core = Open(ManyPages(2));
    const Core::PageHandle page = core.PageList().at(0);
    EXPECT_FALSE(core.ContentExists(page));
    const Content::Ptr content = core.GetContent(page);
    EXPECT_TRUE(core.ContentExists(page));
    EXPECT_EQ(content, core.GetContent(page));
    EXPECT_FALSE(core.ContentExists(core.PageList().at(1)));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { core.GetContent(Core::PageHandle()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { core.ContentExists(Core::PageHandle()); }));
}

TEST_F(CoreTest, TheCacheDropsUnusedUnchangedContentsDownToTen)
{
    Core& core = Open(ManyPages(13), 2);
    Content::Ptr first = core.GetContent(core.PageList()[0]);
    for (std::size_t i = 1; i < 10; ++i)
        core.GetContent(core.PageList()[i]);
    core.ReleaseUnrefContent();
    EXPECT_EQ(10u, core.ContentCache.size());

    core.TakeSnapshot();
    core.GetContent(core.PageList()[10]);
    // Page 3's content holds a recorded change: it stays although unused.
    Content::Ptr changed = core.GetContent(core.PageList()[2]);
    changed->ReplaceOperator(changed->OperatorList.begin(), ParseOne("1 w"));
    changed.reset();
    core.GetContent(core.PageList()[11]);
    core.ReleaseUnrefContent();
    ASSERT_EQ(10u, core.ContentCache.size());
    EXPECT_EQ(first, core.ContentCache[0]);
    EXPECT_TRUE(core.ContentExists(core.PageList()[2]));
    EXPECT_FALSE(core.ContentExists(core.PageList()[1]));
    EXPECT_FALSE(core.ContentExists(core.PageList()[3]));
}

// Drawing a page keeps no content of it: its operators are drawn as they are
// read, so that drawing a long document never holds a page's operators; a
// content that was cached before the drawing stays, and is drawn. The page's
// stream keeps its data as read rather than a decoded copy, and is not built
// to be read.
TEST_F(CoreTest, DrawingPagesHoldsNoContentItRead)
{
    Core& core = Open(ManyPages(12, true));
    const Content::Ptr held = core.GetContent(core.PageList()[3]);
    core.GetContent(core.PageList()[5]);
    std::vector<std::uint8_t> pixels(3 * 3 * 3);
    const PDL::RectAltUS whole(0, 0, 9, 9);
    for (std::uint32_t i = 1; i <= 12; ++i)
        m_Doc->GetPage(i)->Render({pixels.data(), 3, 3, ColorSpace::SRGB, false, -9}, {}, whole, whole,
                                  CEL::RightAnglesDegs(), Rendering::RectAdjustment::None, Rendering::RenderOptions(),
                                  false, nullptr, nullptr);
    EXPECT_EQ(2u, core.ContentCache.size());
    EXPECT_TRUE(core.ContentExists(core.PageList()[3]));
    EXPECT_TRUE(core.ContentExists(core.PageList()[5]));
    EXPECT_FALSE(core.ContentExists(core.PageList()[11]));
    EXPECT_FALSE(core.ContentExists(core.PageList()[10]));
    EXPECT_EQ(ADP::Content::OperatorType::q, held->OperatorList.front()->Type);
    // The streams were read from the file without building them; built, each
    // holds its data as read.
    for (const Core::PageHandle& page : core.PageList()) {
        const Core::PageHandle handle = page;
        EXPECT_FALSE(handle->Contents.GetRef()->m_Object);
        EXPECT_FALSE(handle->Contents->m_Data.IsDecoded());
    }
}

// Once a text read asks for the page just drawn, a page of a short text
// drawn once leaves its content to the core, as its load would have made
// it, to go first: the text read of it finds that content, which goes when
// the next page is drawn. A content so left that no text read asks for
// turns it off again until the next such read; a page of a long text
// leaves none.
TEST_F(CoreTest, TextReadsOfThePagesJustDrawnFindTheirContents)
{
    std::string paths;
    while (paths.size() < Content::kReadDrawingFrom)
        paths += "1 2 m 3 4 l S\n";
    PdfText pdf;
    std::string kids;
    for (int i = 0; i < 7; ++i)
        kids += std::to_string(10 + 2 * i) + " 0 R ";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count 7 >>");
    for (int i = 0; i < 7; ++i)
        pdf.Obj(10 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents " +
                                std::to_string(11 + 2 * i) + " 0 R >>")
            .Stream(11 + 2 * i, "", i == 6 ? paths : "q Q");
    pdf.XRef("/Size 24 /Root 1 0 R");
    Core& core = Open(pdf.Text());
    std::vector<std::uint8_t> pixels(3 * 3 * 3);
    const PDL::RectAltUS whole(0, 0, 9, 9);
    const auto draw = [&](std::uint32_t n) {
        m_Doc->GetPage(n)->Render({pixels.data(), 3, 3, ColorSpace::SRGB, false, -9}, {}, whole, whole,
                                  CEL::RightAnglesDegs(), Rendering::RectAdjustment::None,
                                  Rendering::RenderOptions(), false, nullptr, nullptr);
    };
    const auto page = [&](std::uint32_t n) { return core.PageList()[n - 1]; };

    draw(1);
    EXPECT_TRUE(core.ContentCache.empty());
    const Content::Ptr first = core.GetTextContent(page(1));
    draw(2);
    ASSERT_TRUE(core.ContentExists(page(2)));
    Content::Ptr left = core.ContentCache.back();
    EXPECT_TRUE(left->IsLetGoFirst());
    EXPECT_EQ(left, core.GetTextContent(page(2)));
    ASSERT_EQ(2u, left->OperatorList.size());
    EXPECT_EQ(ADP::Content::OperatorType::Q, left->OperatorList.back()->Type);
    left.reset();
    draw(3);
    EXPECT_FALSE(core.ContentExists(page(2)));
    ASSERT_TRUE(core.ContentExists(page(3)));
    // Page 3's content goes unasked: the next pages are drawn as read.
    draw(4);
    draw(5);
    EXPECT_FALSE(core.ContentExists(page(3)));
    EXPECT_FALSE(core.ContentExists(page(4)));
    EXPECT_FALSE(core.ContentExists(page(5)));
    core.GetTextContent(page(5));
    draw(6);
    EXPECT_TRUE(core.ContentExists(page(6)));
    core.GetTextContent(page(6));
    draw(7);
    EXPECT_FALSE(core.ContentExists(page(7)));
    // The text contents asked for stay among the last ten.
    EXPECT_EQ(first, core.ContentCache.front());
}

// A content the cache lets go is written back first; a write-back that
// fails keeps it cached, and the document's save reports the failure.
TEST_F(CoreTest, ADroppedContentKeepsItsEdits)
{
    Core& core = Open(ManyPages(12));
    for (std::size_t i = 0; i < 11; ++i) {
        Content::Ptr content = core.GetContent(core.PageList()[i]);
        content->EraseOperator(content->OperatorList.begin());
    }
    Content* const failing = core.ContentCache[0].get();
    failing->OperatorList.Incomplete = true;
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { core.ReleaseUnrefContent(); }));
    ASSERT_EQ(10u, core.ContentCache.size());
    EXPECT_EQ(failing, core.ContentCache[0].get());
    EXPECT_TRUE(failing->IsModified());
    EXPECT_FALSE(core.ContentExists(core.PageList()[1]));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { m_Doc->Save(nullptr); }));

    failing->OperatorList.Incomplete = false;
    m_Doc->Save(nullptr);
    const std::string path = FilePath("in.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    for (const char* page : {"11", "13"})
        EXPECT_EQ("Q", Compact(Qpdf(std::string("--show-object=") + page + " --filtered-stream-data " + path)));
}

// The last pointer to a page lets its cached content go when nothing else
// holds it and it is unchanged, so that a page's decoded content goes with
// the page: not while another pointer to the page or an editor holds it,
// and not an edited content, which waits to be written back.
TEST_F(CoreTest, ThePageLastHeldLetsItsUnchangedContentGo)
{
    Core& core = Open(ManyPages(3));
    Page::Ptr page = m_Doc->GetPage(1);
    page->GetContentEditor()->GetTokens();
    ASSERT_TRUE(core.ContentExists(core.PageList()[0]));
    Page::ReleaseAndUnloadIdle(page);
    EXPECT_FALSE(core.ContentExists(core.PageList()[0]));

    Page::Ptr second = m_Doc->GetPage(2), copy = second;
    ContentEditor::Ptr editor = second->GetContentEditor();
    Page::ReleaseAndUnloadIdle(copy);
    EXPECT_TRUE(core.ContentExists(core.PageList()[1]));
    Page::ReleaseAndUnloadIdle(second);
    EXPECT_TRUE(core.ContentExists(core.PageList()[1]));
    editor.reset();

    Page::Ptr third = m_Doc->GetPage(3);
    Content::Ptr content = core.GetContent(core.PageList()[2]);
    content->EraseOperator(content->OperatorList.begin());
    content.reset();
    Page::ReleaseAndUnloadIdle(third);
    EXPECT_TRUE(core.ContentExists(core.PageList()[2]));
}

// A text read page by page lets each page's content go with its handles,
// but not at once the models of the fonts its text showed: twelve fonts
// shown four a page in turn, more than the font cache keeps unheld, are
// built once, not again at every turn; after twelve pages of 48 other fonts,
// more than a content holds, they are let go.
TEST_F(CoreTest, FontModelsOfTheLastPagesReadStayBuiltAfterTheirContentsGo)
{
    std::vector<std::vector<int> > pages;
    for (int p = 0; p < 6; ++p) {
        const int turn = 1000 + (4 * p) % 12;
        pages.push_back({turn, turn + 1, turn + 2, turn + 3});
    }
    for (int p = 0; p < 12; ++p) {
        const int own = 1012 + 4 * p;
        pages.push_back({own, own + 1, own + 2, own + 3});
    }
    Core& core = Open(PagesShowingFonts(pages));
    const auto model = [&core](int number) {
        return core.Fonts.CacheFont(core.DocumentADP.GetObjectPtr(COS::ObjID(static_cast<COS::ObjNo>(number), 0)));
    };
    const auto read = [&](std::size_t p) {
        Page::Ptr page = m_Doc->GetPage(static_cast<std::uint32_t>(p + 1));
        for (const ContentEditor::TextTokenPtr& token : page->GetTextContentEditor()->GetTextTokens())
            EXPECT_EQ(L"a", token->GetText()) << p;
        Page::ReleaseAndUnloadIdle(page);
        EXPECT_FALSE(core.ContentExists(core.PageList()[p])) << p;
    };
    for (std::size_t p = 0; p < 3; ++p)
        read(p);
    std::vector<boost::weak_ptr<FontKit::BasicFont> > turns;
    for (int f = 0; f < 12; ++f)
        turns.push_back(model(1000 + f));
    for (std::size_t p = 3; p < 6; ++p)
        read(p);
    for (int f = 0; f < 12; ++f) {
        const FontKit::BasicFont::Ptr kept = turns[static_cast<std::size_t>(f)].lock();
        EXPECT_TRUE(kept && kept == model(1000 + f)) << f;
    }
    for (std::size_t p = 6; p < pages.size(); ++p)
        read(p);
    for (std::size_t f = 0; f < turns.size(); ++f)
        EXPECT_TRUE(turns[f].expired()) << f;
}

TEST_F(CoreTest, AnEditedContentMakesTheDocumentModified)
{
    Core& core = Open(ManyPages(1));
    EXPECT_FALSE(core.IsModified());
    Content::Ptr content = core.GetContent(core.PageList()[0]);
    EXPECT_FALSE(core.IsModified());
    content->EraseOperator(content->OperatorList.begin());
    EXPECT_TRUE(core.IsModified());
    EXPECT_FALSE(core.DocumentADP.IsModified());
}

TEST_F(CoreTest, PagesAreCollectedDepthFirstWhateverCountSays)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 7 0 R] /Count 9 >>")
        .Obj(4, "<< /Type /Pages /Parent 2 0 R /Kids [] /Count 0 >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(6, "<< /Type /Page /Parent 3 0 R >>")
        .Obj(7, "<< /Type /Page /Parent 3 0 R >>")
        .XRef("/Size 8 /Root 1 0 R");
    Open(pdf.Text());
    EXPECT_EQ("6 7 5", PageNumbers());
}

// Each node is walked once: a reference back to a node already walked is
// left out with a warning naming the node whose /Kids holds it.
class PageTreeLoopTest : public CoreTest {
protected:
    class Sink : public COS::WarningHandler {
    public:
        void OnWarnings(const CEL::Errors& warnings) override
        {
            for (const CEL::Error& warning : warnings) {
                const std::wstring number = warning.GetData(0), generation = warning.GetData(1);
                texts.push_back(warning.GetCode() + " " + std::string(number.begin(), number.end()) + " " +
                                std::string(generation.begin(), generation.end()));
            }
        }
        std::vector<std::string> texts;
    };
    COS::WarningHandler* WarningSink() override { return &m_Sink; }
    Sink m_Sink;
};

// A kid of another kind holds no page: the open leaves it out with a warning
// naming its node, the other pages stay, and a save leaves the kid out.
TEST_F(PageTreeLoopTest, AKidOfAnotherKindIsLeftOutNamingTheNode)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 4 0 R] /Count 1 >>")
        .Obj(4, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] >>")
        .Obj(5, "<< /Type /Page /Parent 3 0 R >>")
        .XRef("/Size 6 /Root 1 0 R");
    Open(pdf.Text());
    EXPECT_EQ("5", PageNumbers());
    ASSERT_EQ(1u, m_Sink.texts.size());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE) + " 3 0", m_Sink.texts[0]);
    const std::string path = FilePath("kept.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_EQ("1", RunCommand("qpdf --show-npages " + path + " 2>/dev/null | tr -d '\\n'"));
    // Its check finds no error (warnings allowed).
    EXPECT_NE("2", RunCommand("qpdf --check " + path + " >/dev/null 2>&1; printf %s $?"));
    m_Sink.texts.clear();
    m_Doc = OpenBytes(ReadFile(path), 0, "again.pdf");
    EXPECT_EQ("5", PageNumbers());
    EXPECT_EQ(0u, m_Sink.texts.size()) << "the kid is saved";
}

TEST_F(PageTreeLoopTest, ANodeMetAgainIsLeftOutWithAWarning)
{
    const struct {
        const char* Name;
        const char* Kids2;
        const char* Kids3;
        const char* Pages;
        const char* Holder;
    } cases[] = {
        {"the root among its own kids", "[3 0 R 2 0 R]", "[5 0 R 6 0 R]", "5 6", "2"},
        {"a loop back to the root", "[3 0 R]", "[5 0 R 2 0 R 6 0 R]", "5 6", "3"},
        {"a node that holds itself", "[3 0 R]", "[5 0 R 3 0 R 6 0 R]", "5 6", "3"},
        // Node 4 leads to no page of its own: the root loses it.
        {"a node shared by two parents", "[3 0 R 4 0 R]", "[5 0 R 6 0 R]", "5 6", "4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Sink.texts.clear();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, std::string("<< /Type /Pages /Kids ") + c.Kids2 + " /Count 2 >>")
            .Obj(3, std::string("<< /Type /Pages /Parent 2 0 R /Kids ") + c.Kids3 + " /Count 2 >>")
            .Obj(4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 2 >>")
            .Obj(5, "<< /Type /Page /Parent 3 0 R >>")
            .Obj(6, "<< /Type /Page /Parent 3 0 R >>")
            .XRef("/Size 7 /Root 1 0 R");
        Open(pdf.Text());
        EXPECT_EQ(c.Pages, PageNumbers());
        ASSERT_EQ(1u, m_Sink.texts.size());
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE) + " " + c.Holder + " 0", m_Sink.texts[0]);
    }
}

// /Count is a hint: a missing, negative, huge, malformed or wrong count of a
// node is replaced by the number of pages its /Kids lead to, with a warning
// naming the node, and the repaired count is what a save writes.
TEST_F(PageTreeLoopTest, ACountThatDisagreesWithTheKidsIsReplacedWithAWarning)
{
    const struct {
        const char* Count2;
        const char* Count3;
        const char* Warned;
    } cases[] = {
        {"/Count 9999999999", "/Count 2", "2"}, {"/Count -1", "/Count 2", "2"},  {"/Count /Three", "/Count 2", "2"},
        {"", "/Count 2", "2"},                  {"/Count 7", "/Count 2", "2"},   {"/Count 3", "", "3"},
        {"/Count 3", "/Count 4294967296", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Count2) + ", " + c.Count3);
        m_Sink.texts.clear();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, std::string("<< /Type /Pages /Kids [3 0 R 4 0 R] ") + c.Count2 + " >>")
            .Obj(3, std::string("<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] ") + c.Count3 + " >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
            .Obj(5, "<< /Type /Page /Parent 3 0 R >>")
            .Obj(6, "<< /Type /Page /Parent 3 0 R >>")
            .XRef("/Size 7 /Root 1 0 R");
        Core& core = Open(pdf.Text());
        EXPECT_EQ("5 6 4", PageNumbers());
        ASSERT_EQ(1u, m_Sink.texts.size());
        EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED) + " " + c.Warned + " 0", m_Sink.texts[0]);
        EXPECT_EQ(3u, ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode>(core.Catalog->Pages)->Count);
        const std::string path = FilePath("counted.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        EXPECT_EQ("3", RunCommand("qpdf --show-npages " + path + " | tr -d '\\n'"));
        m_Doc = OpenBytes(ReadFile(path), 0, "again.pdf");
        EXPECT_EQ(3u, m_Doc->GetPagesNum());
        EXPECT_EQ(1u, m_Sink.texts.size()) << "nothing left to repair";
    }
}

// A catalog /Pages that names a node with a /Parent: the walk starts from
// that node, whose /Parent is dropped with a warning, so that nothing above
// it is inherited or counted; edits and saves work on that tree.
TEST_F(PageTreeLoopTest, ACatalogRootWithAParentIsMadeTheRoot)
{
    for (const char* parent : {"8 0 R", "1 0 R", "3 0 R"}) {
        SCOPED_TRACE(parent);
        m_Sink.texts.clear();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 3 0 R >>")
            .Obj(3, std::string("<< /Type /Pages /Parent ") + parent + " /Kids [5 0 R 6 0 R] /Count 2 >>")
            .Obj(5, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>")
            .Obj(6, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>")
            .Obj(7, "<< /Type /Page /Parent 8 0 R /MediaBox [0 0 200 200] >>")
            .Obj(8, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 3 /Rotate 90 >>")
            .XRef("/Size 9 /Root 1 0 R");
        Core& core = Open(pdf.Text());
        EXPECT_EQ("5 6", PageNumbers());
        ASSERT_EQ(1u, m_Sink.texts.size());
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE) + " 3 0", m_Sink.texts[0]);
        EXPECT_TRUE(ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode>(core.Catalog->Pages)->Parent.IsEmpty());
        m_Doc->AddPage(3);
        EXPECT_EQ(3u, m_Doc->GetPagesNum());
        const std::string path = FilePath("rooted.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        EXPECT_EQ("3", RunCommand("qpdf --show-npages " + path + " | tr -d '\\n'"));
        // Page 1 inherits no rotation from the node above the old root.
        EXPECT_EQ(std::string::npos, RunCommand("pdfinfo -f 1 -l 1 " + path + " | grep 'Page    1 rot'").find(" 90"));
    }
}

// A catalog /Pages that names a page: the node its /Parent chain reaches
// first whose /Kids holds it becomes the root, with a warning naming the
// page, and the catalog names that node from then on; a chain that never
// reaches one (a loop, a parent that does not hold it) ends, and the open
// fails as before.
TEST_F(PageTreeLoopTest, ACatalogRootThatIsAPageGivesWayToTheNodeHoldingIt)
{
    const struct {
        const char* Name;
        const char* Page3;
        const char* Node2;
        const char* Node5;
        const char* Pages;
    } cases[] = {
        {"its parent holds it", "/Parent 2 0 R", "/Kids [3 0 R 4 0 R] /Count 2", "/Kids [] /Count 0", "3 4"},
        {"a node above its parent holds it", "/Parent 5 0 R", "/Kids [5 0 R 3 0 R] /Count 2",
         "/Parent 2 0 R /Kids [4 0 R] /Count 1", "4 3"},
        {"its parent does not hold it", "/Parent 2 0 R", "/Kids [4 0 R] /Count 1", "/Kids [] /Count 0", nullptr},
        {"a loop of parents", "/Parent 5 0 R", "/Kids [4 0 R] /Count 1", "/Parent 5 0 R /Kids [] /Count 0",
         nullptr},
        {"no parent", "", "/Kids [4 0 R] /Count 1", "/Kids [] /Count 0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Sink.texts.clear();
        m_Doc.reset();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 3 0 R >>")
            .Obj(2, std::string("<< /Type /Pages ") + c.Node2 + " >>")
            .Obj(3, std::string("<< /Type /Page ") + c.Page3 + " /MediaBox [0 0 200 200] >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>")
            .Obj(5, std::string("<< /Type /Pages ") + c.Node5 + " >>")
            .XRef("/Size 6 /Root 1 0 R");
        if (!c.Pages) {
            EXPECT_NE("", LastCode([&] { Open(pdf.Text()); }));
            continue;
        }
        Core& core = Open(pdf.Text());
        EXPECT_EQ(c.Pages, PageNumbers());
        ASSERT_EQ(1u, m_Sink.texts.size());
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE) + " 3 0", m_Sink.texts[0]);
        EXPECT_EQ(2u, core.Catalog->Pages.GetObjID().objNo);
        const std::string path = FilePath("held.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        EXPECT_EQ("2", RunCommand("qpdf --show-npages " + path + " | tr -d '\\n'"));
        m_Sink.texts.clear();
        m_Doc = OpenBytes(ReadFile(path), 0, "again.pdf");
        EXPECT_EQ(2u, m_Doc->GetPagesNum());
        EXPECT_TRUE(m_Sink.texts.empty()) << "nothing left to repair";
    }
}

// A catalog /Pages that names a node without kids of its own (which reads
// as a page) fails the open, with a monitor or without, as such a root
// always did, unless a node up its /Parent chain holds it, as for a page.
TEST_F(PageTreeLoopTest, ACatalogRootWithoutKidsFailsTheOpenAsBefore)
{
    const struct {
        const char* Root;
        const char* Outcome;
    } cases[] = {
        {"/Count 1", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"/Kids 7 /Count 1", "PDL::ERR_PDF_SYNTAX"},
        {"/Kids 5 0 R /Count 1", "PDL::ERR_PDF_SYNTAX"},
        {"/Parent 4 0 R /Count 1", "pages 3"},
    };
    Patient patient;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Root);
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 3 0 R >>")
            .Obj(3, std::string("<< /Type /Pages ") + c.Root + " >>")
            .Obj(4, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(5, "12")
            .XRef("/Size 6 /Root 1 0 R");
        WriteFile(FilePath("root.pdf"), pdf.Text());
        for (CEL::ProgressMonitor* monitor : {static_cast<CEL::ProgressMonitor*>(nullptr),
                                              static_cast<CEL::ProgressMonitor*>(&patient)}) {
            std::string outcome = LastCode([&] {
                m_Doc.reset(
                    new Document(FileStream(FilePath("root.pdf")), COS::SecurityHandler::Ptr(), DocumentOptions(), monitor));
            });
            if (outcome.empty())
                outcome = "pages " + PageNumbers();
            m_Doc.reset();
            EXPECT_EQ(c.Outcome, outcome);
        }
    }
}

// A node whose /Type names neither a page nor a node (a damaged name, or a
// writer's slip) but that holds kids of its own is the node other readers
// take it for: as the catalog's root (whose failure failed the open) and
// below it. The save writes the pages it lists, which qpdf reads.
TEST_F(PageTreeLoopTest, ANodeOfAnotherTypeThatHoldsKidsIsANode)
{
    const struct {
        const char* Name;
        const char* Root;
        const char* Node5;
        const char* Pages;
    } cases[] = {
        {"the root", "/Type /Pagie /Kids [3 0 R 5 0 R] /Count 2", "/Type /Pages /Parent 2 0 R /Kids [4 0 R] /Count 1",
         "3 4"},
        {"a node below it", "/Type /Pages /Kids [3 0 R 5 0 R] /Count 2",
         "/Type /Pagez /Parent 2 0 R /Kids [4 0 R] /Count 1", "3 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Doc.reset();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, std::string("<< ") + c.Root + " >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
            .Obj(4, "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 100 100] >>")
            .Obj(5, std::string("<< ") + c.Node5 + " >>")
            .XRef("/Size 6 /Root 1 0 R");
        Open(pdf.Text());
        EXPECT_EQ(c.Pages, PageNumbers());
        const std::string path = FilePath("typed.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_EQ("2", RunCommand("qpdf --show-npages " + path + " 2>/dev/null | tr -d '\\n'"));
        m_Doc = OpenBytes(ReadFile(path), 0, "again.pdf");
        EXPECT_EQ(c.Pages, PageNumbers());
    }
}

// A node whose /Kids lost its "[" (a stray "]" after one reference) and a
// page whose /MediaBox lost its "]" before the page's ">>": both read in
// lenient reading, the kid as an array of one, each with a warning, and the
// save writes a file qpdf reads clean with that one page.
TEST_F(PageTreeLoopTest, AKidsThatLostItsBracketAndAnArrayLeftOpenRead)
{
    for (const char* kids : {"/Kids 3 0 R] /Count 1", "/Kids 3 0 R /Count 1"}) {
        SCOPED_TRACE(kids);
        m_Sink.texts.clear();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, std::string("<< /Type /Pages ") + kids + " >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200 /Contents 4 0 R >>")
            .Stream(4, "", "0 0 9 9 re f")
            .XRef("/Size 5 /Root 1 0 R");
        Open(pdf.Text());
        EXPECT_EQ("3", PageNumbers());
        EXPECT_FALSE(m_Sink.texts.empty());
        const std::string path = FilePath("bracketed.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        EXPECT_EQ("1", RunCommand("qpdf --show-npages " + path + " | tr -d '\\n'"));
    }
}

// A catalog whose header says "0 0 obj" where the table puts object 1 (a
// number that names no object): it is read as object 1, with one warning
// however often it is read, and the save writes it under that number.
TEST_F(PageTreeLoopTest, ACatalogNumberedZeroIsReadUnderItsTableNumber)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
        .XRef("/Size 4 /Root 1 0 R");
    std::string text = pdf.Text();
    text.replace(text.find("1 0 obj"), 7, "0 0 obj");
    Open(text);
    EXPECT_EQ("3", PageNumbers());
    ASSERT_EQ(1u, m_Sink.texts.size());
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED) + " 1 0", m_Sink.texts[0]);
    const std::string path = FilePath("zero.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ("1", RunCommand("qpdf --show-npages " + path + " | tr -d '\\n'"));
    EXPECT_EQ(1u, m_Sink.texts.size());
}

// A catalog the file lost (its table entry leads to another object, no
// other catalog anywhere): the document opens without pages, its catalog's
// number is not handed to the new information dictionary, and it saves
// into a file qpdf reads without error (it warns of the catalog's missing
// /Pages, as of the file's own).
TEST_F(PageTreeLoopTest, ADocumentWhoseCatalogIsLostSaves)
{
    PdfText pdf("1.3");
    pdf.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    const std::string body = pdf.Text();
    const std::string table = "xref\n0 4\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(pdf.Offset(2), 0, 'n') +
                              PdfText::TableLine(pdf.Offset(2), 0, 'n') + PdfText::TableLine(pdf.Offset(3), 0, 'n') +
                              "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(body.size()) +
                              "\n%%EOF\n";
    Open(body + table);
    EXPECT_EQ("", PageNumbers());
    const std::string path = FilePath("lost.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    bool read = false;
    const std::string output = Qpdf("--check " + path, &read);
    EXPECT_EQ(std::string::npos, output.find("ERROR")) << output;
    EXPECT_EQ("0", RunCommand("qpdf --show-npages " + path + " | tr -d '\\n'"));
}

// The walk at open builds no typed object of the nodes below the root nor of
// the pages: it reads their file forms; a page is built when it is asked for.
TEST_F(CoreTest, TheWalkAtOpenBuildsNoNodeOrPage)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .ObjStm(10, {{2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 >>"},
                     {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /MediaBox [0 0 50 60] >>"},
                     {4, "<< /Type /Page /Parent 3 0 R >>"},
                     {5, "<< /Type /Page /Parent 3 0 R >>"},
                     {6, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] >>"}})
        .XRefStream(11, "/Size 12 /Root 1 0 R");
    Core& core = Open(pdf.Text());
    EXPECT_EQ("4 5 6", PageNumbers());
    const auto built = [&](COS::ObjNo number) {
        return core.DocumentADP.GetObjectPtr(COS::ObjID(number, 0)).GetRef()->m_Object != nullptr;
    };
    for (const COS::ObjNo number : {3, 4, 5, 6})
        EXPECT_FALSE(built(number)) << number;
    EXPECT_DOUBLE_EQ(60, m_Doc->GetPage(2)->GetMediaBox().y2);
    EXPECT_TRUE(built(5));
}

// Nodes with damaged entries, some read from their file forms and some
// through typed nodes (a /Kids by reference, a direct kid): the pages and
// the warnings in their order, entry by entry, are those the walk through
// typed nodes gives, in a plain file and with the tree in an object stream,
// without a monitor and with one; reading the pages later warns of nothing
// again. No damage below the root fails the open or a later call: a node
// without kids of its own is a page, one that cannot be read is left out.
TEST_F(PageTreeLoopTest, DamagedNodesGiveThePagesAndWarningsOfTypedNodes)
{
    // Direct nodes nested deeper than the typed layer builds them.
    std::string nested = "4 0 R";
    for (int depth = 0; depth < 101; ++depth)
        nested = "<< /Type /Pages /Kids [" + nested + "] /Count 1 >>";
    const struct {
        const char* Name;
        std::string Node3;
        const char* Outcome;
    } cases[] = {
        {"a plain node", "/Kids [5 0 R 6 0 R] /Count 2", "pages 5 6 4"},
        // Read as a page, as other readers read it, and written as one.
        {"no /Kids", "/Count 2", "pages 3 4; PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"/Kids null", "/Kids null /Count 2",
         "pages 3 4; PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"/Kids of another kind", "/Kids 7 /Count 2",
         "pages 3 4; PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"/Kids by reference", "/Kids 8 0 R /Count 2", "pages 5 6 4"},
        // A reference to a missing object reads as null: no /Kids.
        {"/Kids naming a missing object", "/Kids 40 0 R /Count 2",
         "pages 3 4; PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        // A node whose /Kids leads to no kids cannot be read: left out.
        {"/Kids naming a number", "/Kids 7 0 R /Count 2",
         "pages 4; PDL::ERR_PDF_SYNTAX  ; PDL::ERR_PDF_STRUCTURE 2 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"a direct page among the kids", "/Kids [5 0 R << /Type /Page /Parent 3 0 R >>] /Count 2", "pages 5 0 4"},
        {"a direct node without /Kids among the kids", "/Kids [5 0 R << /Type /Pages /Count 1 >>] /Count 2",
         "pages 5 0 4; PDL::ERR_PDF_OBJECT_DAMAGED 3 0"},
        {"direct nodes nested too deep", "/Kids [5 0 R " + nested + "] /Count 2",
         "pages 4; PDL::ERR_PDF_STRUCTURE  ; PDL::ERR_PDF_STRUCTURE 2 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"a null kid", "/Kids [5 0 R null 6 0 R] /Count 2", "pages 5 6 4; PDL::ERR_PDF_STRUCTURE 3 0"},
        {"a kid naming a missing object", "/Kids [5 0 R 40 0 R 6 0 R] /Count 2", "pages 5 6 4; PDL::ERR_PDF_STRUCTURE 3 0"},
        {"a number among the kids", "/Kids [5 0 R 6 0 R 12] /Count 2", "pages 5 6 4; PDL::ERR_PDF_STRUCTURE 3 0"},
        {"a malformed /MediaBox", "/Kids [5 0 R 6 0 R] /Count 2 /MediaBox [0 0 /x 9]", "pages 5 6 4; PDL::ERR_PDF_SYNTAX  ; PDL::ERR_PDF_OBJECT_DAMAGED MediaBox "},
        {"a /MediaBox by a missing reference", "/Kids [5 0 R 6 0 R] /Count 2 /MediaBox 41 0 R", "pages 5 6 4"},
        {"/Rotate of another kind", "/Kids [5 0 R 6 0 R] /Count 2 /Rotate (90)", "pages 5 6 4"},
        {"/Resources of another kind", "/Kids [5 0 R 6 0 R] /Count 2 /Resources 7", "pages 5 6 4"},
        // A /Parent that names no node ends the walk for inherited entries.
        {"a second /Parent, naming a page", "/Parent 5 0 R /Kids [5 0 R 6 0 R] /Count 2", "pages 5 6 4"},
        {"a second /Type, of a page", "/Type /Page /Kids [5 0 R 6 0 R] /Count 2", "pages 5 6 4"},
        {"/Count wrong and /Rotate wrong", "/Kids [5 0 R 6 0 R] /Count 5 /Rotate /R", "pages 5 6 4; PDL::ERR_PDF_OBJECT_DAMAGED 3 0"},
    };
    Patient patient;
    const auto outcome = [&](const std::string& bytes, bool monitored) {
        m_Sink.texts.clear();
        m_Doc.reset();
        std::string text;
        try {
            if (monitored) {
                WriteFile(FilePath("monitored.pdf"), bytes);
                m_Doc.reset(new Document(FileStream(FilePath("monitored.pdf")), COS::SecurityHandler::Ptr(),
                                         DocumentOptions(), &patient));
            } else {
                Open(bytes);
            }
            text = "pages " + PageNumbers();
        } catch (const CEL::Errors& errors) {
            m_Doc.reset();
            text = "failed";
            for (const CEL::Error& error : errors) {
                const std::wstring number = error.GetData(0), generation = error.GetData(1);
                text += " " + error.GetCode() + " " + std::string(number.begin(), number.end()) + " " +
                        std::string(generation.begin(), generation.end());
            }
        }
        for (const std::string& warning : m_Sink.texts)
            text += "; " + warning;
        // Nothing warns again when the pages are read with what they inherit.
        m_Sink.texts.clear();
        if (m_Doc)
            for (std::size_t page = 1; page <= m_Doc->GetPagesNum(); ++page) {
                try {
                    m_Doc->GetPage(page)->GetMediaBox();
                } catch (const CEL::Errors& errors) {
                    text += "; later failed " + errors.back().GetCode();
                }
            }
        for (const std::string& warning : m_Sink.texts)
            text += "; later " + warning;
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string node3 = std::string("<< /Type /Pages /Parent 2 0 R ") + c.Node3 + " >>";
        PdfText plain;
        plain.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>")
            .Obj(3, node3)
            .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
            .Obj(5, "<< /Type /Page /Parent 3 0 R >>")
            .Obj(6, "<< /Type /Page /Parent 3 0 R >>")
            .Obj(7, "12")
            .Obj(8, "[5 0 R 6 0 R]")
            .XRef("/Size 10 /Root 1 0 R");
        const std::string fromPlain = outcome(plain.Text(), false);
        PdfText packed("1.5");
        packed.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .ObjStm(10, {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>"},
                         {3, node3},
                         {4, "<< /Type /Page /Parent 2 0 R >>"},
                         {5, "<< /Type /Page /Parent 3 0 R >>"},
                         {6, "<< /Type /Page /Parent 3 0 R >>"},
                         {7, "12"},
                         {8, "[5 0 R 6 0 R]"}})
            .XRefStream(11, "/Size 12 /Root 1 0 R");
        EXPECT_EQ(c.Outcome, fromPlain);
        EXPECT_EQ(fromPlain, outcome(packed.Text(), false));
        EXPECT_EQ(fromPlain, outcome(plain.Text(), true));
        EXPECT_EQ(fromPlain, outcome(packed.Text(), true));
    }
}

TEST_F(CoreTest, APageTreeInObjectStreamsIsCollectedLikeAPlainOne)
{
    // Nodes and pages sharing object streams; the second time node 3 holds
    // a kid of another kind from the same stream, which is left out.
    const struct {
        const char* Kids3;
        const char* Pages;
    } cases[] = {{"[6 0 R 7 0 R]", "6 7 5"}, {"[6 0 R 8 0 R]", "6 5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kids3);
        PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .ObjStm(10, {{2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 1 >>"},
                         {3, std::string("<< /Type /Pages /Parent 2 0 R /Kids ") + c.Kids3 + " /Count 9 >>"},
                         {5, "<< /Type /Page /Parent 2 0 R >>"},
                         {6, "<< /Type /Page /Parent 3 0 R >>"},
                         {8, "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] >>"}})
            .ObjStm(11, {{4, "<< /Type /Pages /Parent 2 0 R /Kids [] /Count 0 >>"},
                         {7, "<< /Type /Page /Parent 3 0 R >>"}})
            .XRefStream(12, "/Size 13 /Root 1 0 R");
        Open(pdf.Text());
        EXPECT_EQ(c.Pages, PageNumbers());
    }
}

// Kids of a node whose /Count says each kid is one page, kept in object
// streams, are read by the open as any kid is: the list and the warnings
// come from the open's walk, and neither changes as the pages are fetched
// and used; a copy at the count + 1 appends.
TEST_F(PageTreeLoopTest, KidsInObjectStreamsAreReadByTheOpen)
{
    const struct {
        const char* Name;
        const char* Kid5;
        const char* Pages;
        const char* Warnings;
    } cases[] = {
        {"pages", "<< /Type /Page /Parent 3 0 R >>", "4 5 6", ""},
        {"a node of one page", "<< /Type /Pages /Parent 3 0 R /Kids [7 0 R] /Count 1 >>", "4 7 6", ""},
        {"a node of two pages counting one", "<< /Type /Pages /Parent 3 0 R /Kids [7 0 R 8 0 R] /Count 1 >>",
         "4 7 8 6",
         "PDL::ERR_PDF_OBJECT_DAMAGED 5 0; PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"a node without kids", "<< /Type /Pages /Parent 3 0 R /Kids [] /Count 0 >>", "4 6",
         "PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
        {"an annotation", "<< /Type /Annot /Subtype /Text /Rect [0 0 1 1] >>", "4 6",
         "PDL::ERR_PDF_STRUCTURE 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 3 0; PDL::ERR_PDF_OBJECT_DAMAGED 2 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Sink.texts.clear();
        m_Doc.reset();
        PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .ObjStm(20, {{2, "<< /Type /Pages /Kids [3 0 R] /Count 3 >>"},
                         {3, "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R 6 0 R] /Count 3 >>"}})
            .ObjStm(21, {{4, "<< /Type /Page /Parent 3 0 R >>"}, {9, "<< >>"}})
            .ObjStm(22, {{5, c.Kid5}, {7, "<< /Type /Page /Parent 5 0 R >>"}, {8, "<< /Type /Page /Parent 5 0 R >>"}})
            .ObjStm(23, {{6, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 9 9] >>"}, {10, "<< >>"}})
            .XRefStream(24, "/Size 25 /Root 1 0 R");
        auto warnings = [&] {
            std::string all;
            for (const std::string& warning : m_Sink.texts)
                all += (all.empty() ? "" : "; ") + warning;
            return all;
        };
        Open(pdf.Text());
        EXPECT_EQ(c.Pages, PageNumbers());
        EXPECT_EQ(c.Warnings, warnings());
        const std::uint32_t count = m_Doc->GetPagesNum();
        for (std::uint32_t n = 1; n <= count; ++n) {
            const Page::Ptr page = m_Doc->GetPage(n);
            EXPECT_EQ(n, page->GetPageNo());
            EXPECT_EQ(count, m_Doc->GetPagesNum());
        }
        EXPECT_DOUBLE_EQ(9, m_Doc->GetPage(count)->GetMediaBox().y2);
        std::string fetched;
        for (const Page::Ptr& page : m_Doc->GetPages())
            fetched += (fetched.empty() ? "" : " ") + std::to_string(page->GetPageADP().GetObjID().objNo);
        EXPECT_EQ(c.Pages, fetched);
        EXPECT_EQ(c.Warnings, warnings());
        m_Doc->CopyPagesFrom(*m_Doc, {1}, count + 1, nullptr);
        EXPECT_EQ(count + 1, m_Doc->GetPagesNum());
        EXPECT_EQ(c.Pages, PageNumbers().substr(0, std::string(c.Pages).size()));
    }
}

// Without a monitor the open walks the tree only as far as calls need its
// pages: page 1 reads the first node, the count the rest. The list, the
// warnings and the repairs are the whole walk's, only later, and damage
// past the pages given fails no later call.
TEST_F(PageTreeLoopTest, TheTreeIsWalkedAsFarAsACallNeedsItsPages)
{
    // Node 4 lists node 3 a second time and counts wrong; node 5, the root's
    // third kid, may fail to read.
    const auto file = [](const std::string& node5) {
        PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 4 >>")
            .ObjStm(20, {{3, "<< /Type /Pages /Parent 2 0 R /Kids [6 0 R 7 0 R] /Count 2 >>"},
                         {6, "<< /Type /Page /Parent 3 0 R >>"},
                         {7, "<< /Type /Page /Parent 3 0 R >>"}})
            .ObjStm(21, {{4, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R 8 0 R] /Count 5 >>"},
                         {8, "<< /Type /Page /Parent 4 0 R >>"},
                         {5, node5},
                         {9, "<< /Type /Page /Parent 5 0 R >>"}})
            .XRefStream(22, "/Size 23 /Root 1 0 R");
        return pdf.Text();
    };
    const std::string good = file("<< /Type /Pages /Parent 2 0 R /Kids [9 0 R] /Count 1 >>");
    Core& core = Open(good);
    EXPECT_EQ(6u, m_Doc->GetPage(1)->GetPageADP().GetObjID().objNo);
    EXPECT_EQ(2u, m_Doc->GetPage(2)->GetPageNo());
    EXPECT_TRUE(m_Sink.texts.empty());
    EXPECT_TRUE(core.HasPages(3));
    EXPECT_EQ(std::vector<std::string>{"PDL::ERR_PDF_STRUCTURE 4 0"}, m_Sink.texts);
    EXPECT_FALSE(core.HasPages(5));
    EXPECT_EQ(4u, m_Doc->GetPagesNum());
    EXPECT_EQ("6 7 8 9", PageNumbers());
    EXPECT_EQ((std::vector<std::string>{"PDL::ERR_PDF_STRUCTURE 4 0", "PDL::ERR_PDF_OBJECT_DAMAGED 4 0"}),
              m_Sink.texts);
    EXPECT_TRUE(m_Doc->IsModified());

    // A page reached from elsewhere finds its number by walking to it.
    Core& again = Open(good);
    const Core::PageHandle last = again.DocumentADP.GetObjectPtr(COS::ObjID(9, 0));
    EXPECT_EQ(4u, Page(m_Doc->DocCore, last).GetPageNo());

    // Node 5 without /Kids: the page other readers take it for. The pages
    // before it are given first; then the count, the save and an open with a
    // monitor give it too.
    const std::string bad = file("<< /Type /Pages /Parent 2 0 R /Count 1 >>");
    Open(bad);
    EXPECT_EQ(8u, m_Doc->GetPage(3)->GetPageADP().GetObjID().objNo);
    EXPECT_EQ(4u, m_Doc->GetPagesNum());
    EXPECT_EQ(5u, m_Doc->GetPage(4)->GetPageADP().GetObjID().objNo);
    m_Doc->SaveTo(FileStream(FilePath("out.pdf"), true), nullptr);
    EXPECT_TRUE(QpdfChecks(FilePath("out.pdf")));
    m_Doc.reset();
    Patient patient;
    for (const char* name : {"out.pdf", "bad.pdf"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "bad.pdf")
            WriteFile(FilePath(name), bad);
        m_Doc.reset(new Document(FileStream(FilePath(name)), COS::SecurityHandler::Ptr(), DocumentOptions(), &patient));
        EXPECT_EQ("6 7 8 5", PageNumbers());
    }
}

TEST_F(CoreTest, TheLockIsRecursiveAndRefusesOtherThreads)
{
    Core& core = Open(ManyPages(1));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { core.Unlock(); }));
    EXPECT_TRUE(core.TryLock());
    core.Lock();
    EXPECT_FALSE(std::async(std::launch::async, [&] { return core.TryLock(); }).get());
    EXPECT_EQ(Code(ERR_INCONSISTENCY),
              std::async(std::launch::async, [&] { return LastCode([&] { core.Unlock(); }); }).get());
    core.Unlock();
    EXPECT_FALSE(std::async(std::launch::async, [&] { return core.TryLock(); }).get());
    core.Unlock();
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    const bool taken = core.TryLock();
                    if (taken)
                        core.Unlock();
                    return taken;
                }).get());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
