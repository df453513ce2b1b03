// Snapshots, undo and redo of a document through the C interface.
#include <gtest/gtest.h>

#include "DocTestSupport.h"

using namespace QvtTest;

namespace {

// The helpers check each call through Failure, which closes the error and puts its description
// into the test output. Page counts serve as the visible state: each snapshot in the long test is
// followed by one added page, so the count tells which state came back.
class DocSnapshots : public DocTest {
protected:
    Owned Create(int undoDepth)
    {
        QVTDocument document = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, undoDepth, 0, &document)), "");
        return Owned(document);
    }

    static void AddPage(QVTDocument document)
    {
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocCreatePage(document, 1, &page)), "");
        // Closes only the handle; the page stays in the document.
        QVTCloseHandle(page);
    }

    static int Undos(QVTDocument document)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTDocGetNumOfUndoSteps(document, &count)), "");
        return count;
    }

    static int Redos(QVTDocument document)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTDocGetNumOfRedoSteps(document, &count)), "");
        return count;
    }
};

} // namespace

TEST_F(DocSnapshots, Arguments)
{
    // SetUp has already started the library, so this second start returns an error object. It
    // serves as a live handle that is no document: it gives 4001 where null gives 2.
    Owned notDocument(QVTInitialize());
    int count = -1;
    EXPECT_EQ(Take(QVTDocTakeSnapshot(nullptr)).code, 2);
    EXPECT_EQ(Take(QVTDocUndo(nullptr, 1)).code, 2);
    EXPECT_EQ(Take(QVTDocRedo(nullptr)).code, 2);
    const Outcome both = Take(QVTDocGetNumOfUndoSteps(nullptr, nullptr));
    // With both arguments null, only one error entry is reported.
    EXPECT_EQ(both.entries, 1);
    EXPECT_EQ(both.code, 2);
    Owned document = Create(1);
    EXPECT_EQ(Take(QVTDocGetNumOfUndoSteps(document.get(), nullptr)).code, 2);
    EXPECT_EQ(Take(QVTDocGetNumOfRedoSteps(document.get(), nullptr)).code, 2);
    EXPECT_EQ(Take(QVTDocGetNumOfRedoSteps(notDocument.get(), &count)).code, 4001);
    EXPECT_EQ(Take(QVTDocTakeSnapshot(notDocument.get())).code, 4001);
    EXPECT_EQ(count, -1);
}

TEST_F(DocSnapshots, DepthZeroRecordsNothing)
{
    Owned document = Create(0);
    // At depth 0 taking a snapshot still succeeds; the undo and redo calls are what fail.
    EXPECT_EQ(Failure(QVTDocTakeSnapshot(document.get())), "");
    EXPECT_EQ(Undos(document.get()), 0);
    const Outcome outcome = Take(QVTDocUndo(document.get(), 1));
    EXPECT_EQ(outcome.code, 3005);
    EXPECT_EQ(outcome.data[0], L"<null>");
    EXPECT_EQ(Take(QVTDocRedo(document.get())).code, 3005);
}

TEST_F(DocSnapshots, UndoAndRedoAcrossSnapshots)
{
    Owned document = Create(3);
    QVTDocument doc = document.get();
    // The document starts with one page, so the snapshots hold 1, 2, 3 and 4 pages. Depth 3 keeps
    // those with 2, 3 and 4.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(Failure(QVTDocTakeSnapshot(doc)), "");
        AddPage(doc);
    }
    // The oldest of four was dropped.
    EXPECT_EQ(Undos(doc), 3);
    EXPECT_EQ(Pages(doc), 5);

    ASSERT_EQ(Failure(QVTDocUndo(doc, 1)), "");
    EXPECT_EQ(Pages(doc), 4);
    EXPECT_EQ(Redos(doc), 1);
    // With 0 the state being left, four pages, is not kept for redo, so the redo count stays 1
    // from the step before.
    ASSERT_EQ(Failure(QVTDocUndo(doc, 0)), "");
    EXPECT_EQ(Pages(doc), 3);
    EXPECT_EQ(Redos(doc), 1);
    EXPECT_EQ(Undos(doc), 1);

    // Redo gives back the state the kept undo left: five pages.
    ASSERT_EQ(Failure(QVTDocRedo(doc)), "");
    EXPECT_EQ(Pages(doc), 5);
    EXPECT_EQ(Redos(doc), 0);

    // Undoes the redo and returns to three pages, the count the saved file must show at the end.
    ASSERT_EQ(Failure(QVTDocUndo(doc, 1)), "");
    EXPECT_EQ(Redos(doc), 1);
    // A new snapshot discards the redo step just made.
    ASSERT_EQ(Failure(QVTDocTakeSnapshot(doc)), "");
    EXPECT_EQ(Redos(doc), 0);

    // Every save drops the history; what was undone stays undone in the file.
    const std::string path = SaveCopy(doc, "undone.pdf");
    EXPECT_EQ(Undos(doc), 0);
    EXPECT_EQ(Redos(doc), 0);
    EXPECT_TRUE(QpdfAccepts(path));
    EXPECT_EQ(QpdfPages(path), 3);
}
