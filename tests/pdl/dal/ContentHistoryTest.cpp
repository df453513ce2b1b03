// Editing a content's operator list and its own undo and redo history.
#include <gtest/gtest.h>

#include <iterator>

#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

using Iterator = ADP::Content::Operators::iterator;

// Counts the notifications a Content sends, so a test can tell recorded changes from unrecorded
// ones.
class Counter : public SnapshotSynchronizer {
public:
    void OnStateChange() override { ++Calls; }
    int Calls = 0;
};

// A content made directly (outside any core) over a page whose content
// stream is `text`.
class ContentHistoryTest : public DalTest {
protected:
    void TearDown() override
    {
        // The content is built over objects of the document, so it goes first.
        m_Content.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }
    // Replaces the content and the document, so a reference or iterator from an earlier call is no
    // longer usable. The old content is dropped before its document is. The depth is the limit on
    // the snapshots kept.
    Content& Make(const std::string& text, std::size_t depth)
    {
        m_Content.reset();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 9 9] /Contents 4 0 R >>")
            .Stream(4, "", text)
            .XRef("/Size 5 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text());
        Core& core = *m_Doc->DocCore;
        m_Content.reset(new Content(core.DocumentADP, core.PageList().at(0), depth));
        return *m_Content;
    }
    // Counts Null placeholders too, so an index can differ from the position in the text that Now
    // returns.
    Iterator At(std::size_t index) { return std::next(m_Content->OperatorList.begin(), index); }
    std::string Now() { return Text(m_Content->OperatorList); }

    Document::Ptr m_Doc;
    std::unique_ptr<Content> m_Content;
};

TEST_F(ContentHistoryTest, WithoutSnapshotsEditsAreNotRecorded)
{
    // Recording is off for two reasons: at depth 0 a snapshot cannot be taken, and at depth 3 none
    // has been.
    for (std::size_t depth : {0, 3}) {
        Content& c = Make("q Q", depth);
        if (depth == 0) {
            EXPECT_EQ(0u, c.TakeSnapshot());
        }
        c.EraseOperator(At(0));
        // Erasing q left a Null at index 0, so index 1 is Q and the new operator goes before it.
        // The list is then Null, 1 w, Q: three entries, two of them visible.
        c.InsertOperator(At(1), ParseOne("1 w"));
        EXPECT_TRUE(c.IsModified());
        EXPECT_EQ(0u, c.GetUndoSteps());
        EXPECT_FALSE(c.HasNonEmptySnapshots());
        EXPECT_EQ("1 w Q", Now());
        EXPECT_EQ(3u, c.OperatorList.size());
    }
}

TEST_F(ContentHistoryTest, TheOldestSnapshotGoesAtTheDepth)
{
    Content& c = Make("q Q", 2);
    // The result is the number of undo steps, which stops at the depth of 2.
    EXPECT_EQ(1u, c.TakeSnapshot());
    EXPECT_EQ(2u, c.TakeSnapshot());
    EXPECT_EQ(2u, c.TakeSnapshot());
}

// Two changes of one position within one snapshot; one undo returns to the
// state before both.
TEST_F(ContentHistoryTest, OneRecordPerPositionAndStep)
{
    // The first case cancels out, so its snapshot stays empty though the list was touched. In the
    // others the record has to keep the original q: if the second change stored its own start,
    // undo would bring back 1 w.
    const struct {
        const char* Name;
        void (*Change)(Content&, Iterator);
        const char* Changed;
        bool Recorded;
    } cases[] = {
        {"insert then erase",
         [](Content& c, Iterator at) { c.EraseOperator(c.InsertOperator(at, ParseOne("1 w"))); }, "q Q", false},
        {"replace twice",
         [](Content& c, Iterator at) {
             c.ReplaceOperator(at, ParseOne("1 w"));
             c.ReplaceOperator(at, ParseOne("2 w"));
         },
         "2 w Q", true},
        {"replace then erase",
         [](Content& c, Iterator at) {
             c.ReplaceOperator(at, ParseOne("1 w"));
             c.EraseOperator(at);
         },
         "Q", true},
    };
    for (const auto& t : cases) {
        Content& c = Make("q Q", 3);
        c.TakeSnapshot();
        t.Change(c, At(0));
        EXPECT_EQ(t.Changed, Now()) << t.Name;
        EXPECT_EQ(t.Recorded, c.HasNonEmptySnapshots()) << t.Name;
        // The result is the number of undo steps left.
        EXPECT_EQ(0u, c.Undo(true)) << t.Name;
        EXPECT_EQ("q Q", Now()) << t.Name;
        EXPECT_FALSE(c.IsModified()) << t.Name;
    }
}

TEST_F(ContentHistoryTest, PlaceholdersCannotBeChanged)
{
    Content& c = Make("q Q", 3);
    c.TakeSnapshot();
    c.EraseOperator(At(0));
    // The erased q is now a Null placeholder, which can be neither erased again nor replaced.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { c.EraseOperator(At(0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { c.ReplaceOperator(At(0), ParseOne("w")); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { c.InsertOperator(At(0), new ADP::Content::Operator_Null()); }));
    // The Null operator stays inserted; nothing more is recorded.
    EXPECT_EQ(3u, c.OperatorList.size());
    // The list is Null, Null, Q at this point, so index 2 is Q. It is now recorded as replaced,
    // and an insert recorded for the same position contradicts that.
    c.ReplaceOperator(At(2), ParseOne("n"));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { c.BackupOperator(At(2), Content::ContentOperation::Insert); }));
}

TEST_F(ContentHistoryTest, UndoLeavesNullOperatorsAndRedoPutsTheInsertedOperatorBack)
{
    Content& c = Make("q Q", 3);
    c.TakeSnapshot();
    const Iterator inserted = c.InsertOperator(At(1), ParseOne("3 w"));
    c.ReplaceOperator(At(2), ParseOne("n"));
    EXPECT_EQ(0u, c.Undo(true));
    EXPECT_EQ(3u, c.OperatorList.size());
    // Undo swaps the inserted operator for a Null and keeps its list entry, so the iterator from
    // before still works and redo has a place to put the operator back.
    EXPECT_EQ(ADP::Content::OperatorType::Null, (*inserted)->Type);
    EXPECT_EQ("q Q", Now());
    EXPECT_EQ(1u, c.GetRedoSteps());
    EXPECT_EQ(0u, c.Redo());
    EXPECT_EQ("q 3 w n", Now());
    EXPECT_TRUE(c.IsModified());
    // After the redo the change can be undone again, this time without a redo step being kept.
    EXPECT_EQ(0u, c.Undo(false));
    EXPECT_EQ("q Q", Now());
}

TEST_F(ContentHistoryTest, UndoWithoutKeepingLeavesTheRedoListAsItWas)
{
    Content& c = Make("q Q", 3);
    c.TakeSnapshot();
    c.ReplaceOperator(At(0), ParseOne("1 w"));
    c.TakeSnapshot();
    c.ReplaceOperator(At(1), ParseOne("n"));
    // Takes back only the second change; one undo step is left and one redo step is kept.
    EXPECT_EQ(1u, c.Undo(true));
    EXPECT_EQ(0u, c.Undo(false));
    EXPECT_EQ("q Q", Now());
    EXPECT_EQ(1u, c.GetRedoSteps());
    // The redo step replays the second change over the first's undone state.
    EXPECT_EQ(0u, c.Redo());
    // The second change touched index 1 alone, so q stays as the first undo left it.
    EXPECT_EQ("q n", Now());
}

TEST_F(ContentHistoryTest, UndoAndRedoWithoutStepsKeepTheContentInStep)
{
    Content& c = Make("q Q", 3);
    c.EraseOperator(At(0));
    c.Abandon();
    // With no snapshot to take back, undo still clears the modified flag and adds a redo step.
    EXPECT_EQ(0u, c.Undo(true));
    EXPECT_FALSE(c.IsModified());
    EXPECT_EQ(1u, c.GetRedoSteps());
    // The redo step remembers the flags from before.
    EXPECT_EQ(0u, c.Redo());
    EXPECT_TRUE(c.IsModified());
    EXPECT_EQ(1u, c.GetUndoSteps());
    // Redo without a redo step still adds an undo step, so the count goes from 1 to 2.
    EXPECT_EQ(0u, c.Redo());
    EXPECT_EQ(2u, c.GetUndoSteps());
}

TEST_F(ContentHistoryTest, EveryRecordedChangeTellsTheSynchronizer)
{
    Content& c = Make("q Q", 3);
    Counter counter;
    c.SetSnapshotSynchronizer(&counter);
    c.ReplaceOperator(At(0), ParseOne("1 w"));
    // No snapshot exists yet, so the change was made but not recorded, and nothing was told.
    EXPECT_EQ(0, counter.Calls);
    c.TakeSnapshot();
    c.ReplaceOperator(At(0), ParseOne("2 w"));
    // A direct backup of a position that already has a record still notifies; with the replace
    // before and the erase after it, that makes 3.
    c.BackupOperator(At(0), Content::ContentOperation::Replace);
    c.EraseOperator(At(1));
    EXPECT_EQ(3, counter.Calls);
    // The counter is a local object and the content outlives it until TearDown, so the pointer has
    // to be cleared here.
    c.SetSnapshotSynchronizer(nullptr);
}

TEST_F(ContentHistoryTest, ARecordedChangeWithoutSynchronizerEndsTheRedoHistory)
{
    Content& c = Make("q Q", 3);
    c.TakeSnapshot();
    c.ReplaceOperator(At(0), ParseOne("1 w"));
    c.TakeSnapshot();
    // The second snapshot is empty, but undoing it still makes a redo step.
    c.Undo(true);
    EXPECT_EQ(1u, c.GetRedoSteps());
    // Recorded in the first snapshot. The redo step belonged to the state before this change, so
    // it is dropped.
    c.ReplaceOperator(At(1), ParseOne("n"));
    EXPECT_EQ(0u, c.GetRedoSteps());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
