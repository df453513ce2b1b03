// Snapshots of the whole document: the page list, the typed objects and the
// cached contents move together.
#include <gtest/gtest.h>

#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Two pages with a stream each, and a title in object 7, so that page list, typed objects and
// contents can be changed separately.
std::string TwoPages()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents 4 0 R >>")
        .Stream(4, "", "q Q")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents 6 0 R >>")
        .Stream(6, "", "0 0 m")
        .Obj(7, "<< /Title (Before) >>")
        .XRef("/Size 8 /Root 1 0 R /Info 7 0 R");
    return pdf.Text();
}

class SnapshotTest : public DalTest {
protected:
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    // The depth is the number of undo steps the document keeps. A further call replaces m_Doc, so
    // a reference from an earlier call must not be used after it.
    Document& Open(std::size_t depth)
    {
        m_Doc = OpenBytes(TwoPages(), depth);
        return *m_Doc;
    }
    Core& TheCore() { return *m_Doc->DocCore; }
    // Takes a list index from 0, not an object number. Asking for a content also puts it in the
    // cache that State() reads.
    Content::Ptr PageContent(std::size_t i) { return TheCore().GetContent(TheCore().PageList().at(i)); }
    // Pages, title and contents, for comparing whole states.
    std::string State()
    {
        std::string state = std::to_string(TheCore().PageList().size()) + " pages; ";
        const std::u16string title = m_Doc->GetTitle();
        state += std::string(title.begin(), title.end()) + "; ";
        for (const Content::Ptr& content : TheCore().ContentCache)
            state += "[" + Text(content->OperatorList) + "]";
        return state;
    }

    Document::Ptr m_Doc;
};

// With depth 0 a snapshot records nothing, and undo and redo are errors. TakeSnapshot and Undo
// return the undo steps now held, Redo the redo steps left.
TEST_F(SnapshotTest, StepCountsFollowTheDepth)
{
    Document& off = Open(0);
    EXPECT_EQ(0u, off.TakeSnapshot());
    EXPECT_EQ(0u, off.GetUndoSteps());
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { off.Undo(true); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { off.Redo(); }));

    Document& doc = Open(2);
    PageContent(0);
    EXPECT_EQ(1u, doc.TakeSnapshot());
    EXPECT_EQ(2u, doc.TakeSnapshot());
    // A third snapshot at depth 2 leaves the count at 2: the oldest step makes room for it.
    EXPECT_EQ(2u, doc.TakeSnapshot());
    EXPECT_EQ(1u, doc.Undo(true));
    EXPECT_EQ(0u, doc.Undo(true));
    EXPECT_EQ(2u, doc.GetRedoSteps());
    EXPECT_EQ(1u, doc.Redo());
    // Two undos and one redo leave one step each way, and the content opened at the start has
    // moved along with the document.
    EXPECT_EQ(1u, doc.GetUndoSteps());
    EXPECT_EQ(1u, PageContent(0)->GetUndoSteps());
}

// Page list, typed object and content changes in one step, undone and redone
// together.
TEST_F(SnapshotTest, UndoAndRedoRestoreExactStatesAcrossTheLayers)
{
    Document& doc = Open(5);
    // The pointer is kept across every undo and redo below; they change the operators of this same
    // content.
    const Content::Ptr first = PageContent(0);
    const std::string start = State();
    EXPECT_EQ("2 pages; Before; [q Q]", start);
    doc.TakeSnapshot();
    first->EraseOperator(first->OperatorList.begin());
    doc.SetTitle(u"After");
    // Drops the second page from the list, so all three layers differ from the start before the
    // next snapshot.
    TheCore().PageList().pop_back();
    const std::string changed = State();
    EXPECT_EQ("1 pages; After; [Q]", changed);

    doc.TakeSnapshot();
    // No snapshot follows this insert, yet the last redo must arrive at it: the first Undo(true)
    // has to keep the state it leaves.
    first->InsertOperator(first->OperatorList.end(), ParseOne("n"));
    const std::string later = State();

    EXPECT_EQ(1u, doc.Undo(true));
    EXPECT_EQ(changed, State());
    EXPECT_EQ(0u, doc.Undo(true));
    EXPECT_EQ(start, State());
    // The modified flag goes back too: at the start state there is nothing to save.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(1u, doc.Redo());
    EXPECT_EQ(changed, State());
    EXPECT_EQ(0u, doc.Redo());
    EXPECT_EQ(later, State());
    EXPECT_EQ(2u, doc.GetUndoSteps());
    EXPECT_EQ(0u, doc.GetRedoSteps());
}

// The content is first opened after two snapshots, so it holds one step where the document holds
// two. The steps must still line up from the newest end.
TEST_F(SnapshotTest, AContentOpenedLaterGoesBackToItsFirstState)
{
    Document& doc = Open(5);
    doc.TakeSnapshot();
    doc.SetTitle(u"One");
    doc.TakeSnapshot();
    const Content::Ptr late = PageContent(1);
    EXPECT_EQ(1u, late->GetUndoSteps());
    late->ReplaceOperator(late->OperatorList.begin(), ParseOne("1 1 m"));
    EXPECT_EQ(1u, doc.Undo(true));
    EXPECT_EQ("0 0 m", Text(late->OperatorList));
    // The document goes back past the point where the content was opened; the content has no older
    // state and stays at its first.
    EXPECT_EQ(0u, doc.Undo(true));
    EXPECT_EQ("0 0 m", Text(late->OperatorList));
    EXPECT_EQ(u"Before", doc.GetTitle());
    EXPECT_EQ(2u, doc.GetRedoSteps());
    EXPECT_EQ(1u, doc.Redo());
    EXPECT_EQ(0u, doc.Redo());
    // The edit was made after the second snapshot, so it returns with the second redo.
    EXPECT_EQ("1 1 m", Text(late->OperatorList));
}

// Any recorded change after an undo ends the redo history of every layer.
TEST_F(SnapshotTest, AChangeAnywhereEndsTheRedoHistory)
{
    // Captureless lambdas convert to plain function pointers, so each change gets the document and
    // content of its own round as arguments.
    const struct {
        const char* Name;
        void (*Change)(Document&, Content&);
    } changes[] = {
        {"a typed object", [](Document& doc, Content&) { doc.SetAuthor(u"a"); }},
        {"a content operator",
         [](Document&, Content& content) { content.EraseOperator(content.OperatorList.begin()); }},
        {"a new snapshot", [](Document& doc, Content&) { doc.TakeSnapshot(); }},
    };
    for (const auto& c : changes) {
        Document& doc = Open(5);
        const Content::Ptr content = PageContent(0);
        doc.TakeSnapshot();
        content->InsertOperator(content->OperatorList.end(), ParseOne("n"));
        doc.TakeSnapshot();
        doc.SetTitle(u"x");
        // Takes back the title only; the inserted operator came before the second snapshot and
        // stays.
        doc.Undo(true);
        // Without a redo step here the zero counts below would prove nothing.
        ASSERT_EQ(1u, doc.GetRedoSteps()) << c.Name;
        c.Change(doc, *content);
        EXPECT_EQ(0u, doc.GetRedoSteps()) << c.Name;
        // The content loses its redo step even when the change was made to the document alone, or
        // the layers would drift apart at the next redo.
        EXPECT_EQ(0u, content->GetRedoSteps()) << c.Name;
        EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { doc.Redo(); })) << c.Name;
    }
}

TEST_F(SnapshotTest, SavingDropsEveryStep)
{
    Document& doc = Open(5);
    const Content::Ptr content = PageContent(0);
    doc.TakeSnapshot();
    content->InsertOperator(content->OperatorList.end(), ParseOne("n"));
    doc.TakeSnapshot();
    // Two snapshots and one undo leave a step in each direction, so saving has both to drop.
    doc.Undo(true);
    doc.Save(nullptr);
    EXPECT_EQ(0u, doc.GetUndoSteps());
    EXPECT_EQ(0u, doc.GetRedoSteps());
    EXPECT_FALSE(content->HasNonEmptySnapshots());
    EXPECT_EQ(0u, content->GetUndoSteps());
    EXPECT_TRUE(QpdfChecks(FilePath("in.pdf")));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
