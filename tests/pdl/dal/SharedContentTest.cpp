// A page's content written back into a stream that another page draws too
// goes into a new stream of its own; the question which pages draw a stream
// is answered without reading every page again, so pages can be unloaded
// between page edits.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/Streams.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Pages 3 and 5 draw stream 10, page 7 draws stream 11.
std::string SharedPages()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 10 0 R >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 10 0 R >>")
        .Obj(7, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 11 0 R >>")
        .Stream(10, "", "0 0 10 10 re f")
        .Stream(11, "", "0 0 20 20 re S")
        .XRef("/Size 12 /Root 1 0 R");
    return pdf.Text();
}

class SharedContentTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = OpenBytes(SharedPages());
    }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    Core& TheCore() { return *m_Doc->DocCore; }

    // Appends an operator to the page's content and writes it back.
    void Edit(std::size_t index, const std::string& op)
    {
        const Content::Ptr content = TheCore().GetContent(TheCore().PageList().at(index));
        content->InsertOperator(content->OperatorList.end(), ParseOne(op));
        content->Save();
    }
    // The page now draws the stream of page `other`, a change not saved.
    void DrawOthersStream(std::size_t index, std::size_t other)
    {
        Core::PageHandle page = TheCore().PageList().at(index);
        Core::PageHandle from = TheCore().PageList().at(other);
        page.MarkModified();
        page->Contents = from->Contents;
    }
    std::string Save(const std::string& name)
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
    // The number of the one content stream of each page of a saved file, and
    // the text it holds.
    static std::vector<std::pair<std::string, std::string>> Drawn(const std::string& path,
                                                                  const std::vector<std::string>& pages = {"3", "5",
                                                                                                           "7"})
    {
        std::vector<std::pair<std::string, std::string>> drawn;
        for (const std::string& page : pages) {
            const std::string shown = Qpdf("--show-object=" + page + " " + path);
            const std::size_t at = shown.find("/Contents ") + 10;
            const std::string number = shown.substr(at, shown.find(' ', at) - at);
            drawn.emplace_back(number, Compact(Qpdf("--show-object=" + number + " --filtered-stream-data " + path)));
        }
        return drawn;
    }

    Document::Ptr m_Doc;
};

TEST_F(SharedContentTest, ASharedStreamStaysTheOtherPagesAndAnOwnStreamChangesInPlace)
{
    Edit(0, "0 g");
    // Page 5 now draws stream 10 alone.
    Edit(1, "1 g");
    Edit(2, "0 G");
    const auto drawn = Drawn(Save("out.pdf"));
    EXPECT_NE("10", drawn[0].first);
    EXPECT_EQ("0 0 10 10 re f 0 g", drawn[0].second);
    EXPECT_EQ(std::make_pair(std::string("10"), std::string("0 0 10 10 re f 1 g")), drawn[1]);
    EXPECT_EQ(std::make_pair(std::string("11"), std::string("0 0 20 20 re S 0 G")), drawn[2]);
}

// What is known of pages from an earlier question must not hide a page that
// has started to draw the stream since: changed and not saved, or saved.
TEST_F(SharedContentTest, APageThatDrawsTheStreamSinceTheLastQuestionKeepsIt)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved between" : "not saved");
        m_Doc.reset();
        m_Doc = OpenBytes(SharedPages());
        // The first question: page 7 draws stream 11 alone.
        Edit(2, "0 G");
        DrawOthersStream(1, 2);
        if (save)
            Save("between.pdf");
        Edit(2, "1 G");
        const auto drawn = Drawn(Save("out.pdf"));
        EXPECT_EQ(std::make_pair(std::string("11"), std::string("0 0 20 20 re S 0 G")), drawn[1]);
        EXPECT_NE("11", drawn[2].first);
        EXPECT_EQ("0 0 20 20 re S 0 G 1 G", drawn[2].second);
    }
}

// A change is announced before it is made: a page marked for a change when
// a question comes and given another page's stream only after it draws that
// stream at the next question.
TEST_F(SharedContentTest, APageMarkedBeforeAQuestionAndChangedAfterItCountsAtTheNext)
{
    Edit(2, "0 G");
    Core::PageHandle page = TheCore().PageList().at(1);
    page.MarkModified();
    // Stream 10 is still page 5's too.
    Edit(0, "0 g");
    page->Contents = TheCore().PageList().at(2)->Contents;
    Edit(2, "1 G");
    const auto drawn = Drawn(Save("out.pdf"));
    EXPECT_EQ("0 0 10 10 re f 0 g", drawn[0].second);
    EXPECT_EQ(std::make_pair(std::string("11"), std::string("0 0 20 20 re S 0 G")), drawn[1]);
    EXPECT_NE("11", drawn[2].first);
    EXPECT_EQ("0 0 20 20 re S 0 G 1 G", drawn[2].second);
}

// After the first question the page list changes, or an undo puts back what
// a page drew; the next edit of page 7 must keep stream 11 wherever another
// page draws it then.
TEST_F(SharedContentTest, PagesListedOrGivenTheirStreamBackSinceTheLastQuestionCount)
{
    struct Case {
        const char* name;
        // Changes the document; returns the page number of the page that
        // then draws stream 11 beside page 7, and page 7's place in the list.
        std::function<std::pair<std::string, std::size_t>()> change;
    };
    const Case cases[] = {
        {"a page added that draws it",
         [this] {
             m_Doc->AddPage(4);
             DrawOthersStream(3, 2);
             return std::make_pair(std::to_string(TheCore().PageList().at(3).GetObjID().objNo), std::size_t(2));
         }},
        {"a page moved, then given it",
         [this] {
             // The list becomes 5, 7, 3.
             m_Doc->MovePage(1, 3);
             DrawOthersStream(0, 1);
             return std::make_pair(std::string("5"), std::size_t(1));
         }},
        {"an undo gives it back",
         [this] {
             DrawOthersStream(1, 2);
             m_Doc->TakeSnapshot();
             Core::PageHandle page = TheCore().PageList().at(1);
             page.MarkModified();
             page->Contents = TheCore().PageList().at(0)->Contents;
             // Asked while page 5 draws stream 10.
             Edit(0, "0 g");
             m_Doc->Undo(false);
             return std::make_pair(std::string("5"), std::size_t(2));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Doc.reset();
        m_Doc = OpenBytes(SharedPages(), 3);
        // The first question: page 7 draws stream 11 alone.
        Edit(2, "0 G");
        const auto other = c.change();
        Edit(other.second, "1 G");
        const std::string path = Save("out.pdf");
        const auto drawn = Drawn(path, {other.first, "7"});
        EXPECT_EQ(std::make_pair(std::string("11"), std::string("0 0 20 20 re S 0 G")), drawn[0]);
        EXPECT_NE("11", drawn[1].first);
        EXPECT_EQ("0 0 20 20 re S 0 G 1 G", drawn[1].second);
    }
}

// Many pages, each with a stream of its own, edited one after another with
// the idle unloading of a page release between: the pages that are not
// loaded stay unloaded, at the first question too.
TEST_F(SharedContentTest, EditingPageAfterPageReadsNoUnloadedPageAgain)
{
    const std::size_t pages = ADP::Document::kMaxLoadedIdle + 300;
    PdfText pdf;
    std::string kids;
    for (std::size_t i = 0; i < pages; ++i)
        kids += std::to_string(10 + 2 * i) + " 0 R ";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (std::size_t i = 0; i < pages; ++i)
        pdf.Obj(10 + 2 * i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents " +
                                std::to_string(11 + 2 * i) + " 0 R >>")
            .Stream(11 + 2 * i, "", "0 0 1 1 re f");
    pdf.XRef("/Size " + std::to_string(10 + 2 * pages) + " /Root 1 0 R");
    m_Doc.reset();
    m_Doc = OpenBytes(pdf.Text(), 0, "many.pdf");
    const auto loadedPages = [this] {
        std::size_t loaded = 0;
        for (const Core::PageHandle& page : TheCore().PageList())
            loaded += page.GetRef()->m_Object != nullptr;
        return loaded;
    };

    for (std::size_t i = 0; i < 40; ++i) {
        Edit(i, "0 g");
        EXPECT_LE(loadedPages(), ADP::Document::kMaxLoadedIdle + i + 1) << "page " << i;
        TheCore().DocumentADP.UnloadIdle();
    }
    // The changed pages stay loaded, the others beyond the bound went.
    EXPECT_LE(loadedPages(), ADP::Document::kMaxLoadedIdle + 40);
    const std::string path = Save("out.pdf");
    EXPECT_EQ("0 0 1 1 re f 0 g", Compact(Qpdf("--show-object=89 --filtered-stream-data " + path)));
    EXPECT_EQ("0 0 1 1 re f", Compact(Qpdf("--show-object=91 --filtered-stream-data " + path)));
}

// The first question reads the pages that are not loaded from their
// dictionaries: a stream named by /Contents itself, in a direct array or in
// an indirect one counts for each of them.
TEST_F(SharedContentTest, UnloadedPagesCountForTheStreamsTheirContentsNames)
{
    // Pages 10 to 13 lead the list and are the least recently used: 10
    // draws stream 20 alone, 11 names stream 21 itself, 12 in a direct
    // array and 13 through the indirect array 22. The filler pages after
    // them each draw a stream of their own.
    const std::size_t fillers = ADP::Document::kMaxLoadedIdle + 50;
    std::string kids = "10 0 R 11 0 R 12 0 R 13 0 R ";
    for (std::size_t i = 0; i < fillers; ++i)
        kids += std::to_string(100 + 2 * i) + " 0 R ";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(fillers + 4) + " >>");
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents ";
    pdf.Obj(10, page + "20 0 R >>")
        .Obj(11, page + "21 0 R >>")
        .Obj(12, page + "[21 0 R] >>")
        .Obj(13, page + "22 0 R >>")
        .Stream(20, "", "0 0 1 1 re f")
        .Stream(21, "", "0 0 2 2 re f")
        .Obj(22, "[21 0 R]");
    for (std::size_t i = 0; i < fillers; ++i)
        pdf.Obj(100 + 2 * i, page + std::to_string(101 + 2 * i) + " 0 R >>").Stream(101 + 2 * i, "", "0 0 3 3 re f");
    pdf.XRef("/Size " + std::to_string(100 + 2 * fillers) + " /Root 1 0 R");
    m_Doc.reset();
    m_Doc = OpenBytes(pdf.Text(), 0, "unloaded.pdf");
    for (std::size_t i = 4; i < 4 + fillers; ++i)
        TheCore().PageList().at(i)->Contents.IsEmpty();
    TheCore().DocumentADP.UnloadIdle();
    for (std::size_t i = 0; i < 4; ++i)
        ASSERT_EQ(nullptr, TheCore().PageList().at(i).GetRef()->m_Object) << "page " << i;

    // The first question is page 11's; page 10's stream is its own.
    Edit(1, "0 g");
    Edit(0, "1 g");
    const std::string path = Save("out.pdf");
    const auto drawn = Drawn(path, {"10", "11"});
    EXPECT_EQ(std::make_pair(std::string("20"), std::string("0 0 1 1 re f 1 g")), drawn[0]);
    EXPECT_NE("21", drawn[1].first);
    EXPECT_EQ("0 0 2 2 re f 0 g", drawn[1].second);
    for (const char* other : {"12", "13"}) {
        const std::string shown = Qpdf(std::string("--show-object=") + other + " " + path);
        EXPECT_NE(std::string::npos, shown.find(other == std::string("12") ? "[ 21 0 R ]" : "/Contents 22 0 R"))
            << shown;
    }
    EXPECT_EQ("0 0 2 2 re f", Compact(Qpdf("--show-object=21 --filtered-stream-data " + path)));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
