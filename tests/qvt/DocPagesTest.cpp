// The pages of a document through the C interface: fetching, creating,
// deleting, moving and copying, judged by qpdf and pdftotext.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "pdl/dal/Page.h"
#include "qvt/Handles.h"

using namespace QvtTest;

namespace {

// Tests change a small document cut from the potato file and compare the numbers its pages show.
// These count from 0 while page numbers count from 1, so page 4 of a fresh document shows 3.
class DocPages : public DocTest {
protected:
    // The potato file, writable, with its first `keep` pages (as A B C ...).
    Owned OpenPotatoes(int keep, int undoDepth = 0)
    {
        const std::string path = Scratch("potatoes" + std::to_string(m_Copies++) + ".pdf");
        // Each call works on its own copy, so a test can open several documents and change them
        // without touching the shared file.
        Shell("cp " + Quote(PotatoFile()) + " " + Quote(path));
        Owned document = Open(path, nullptr, 0, undoDepth);
        // The file has 30 pages: keeping 5 deletes 25 from page 6 on. Keeping all 30 skips the
        // call, because a count of 0 is refused.
        if (document && keep < 30) {
            EXPECT_EQ(Failure(QVTDocDeletePages(document.get(), keep + 1, 30 - keep, 0)), "");
        }
        return document;
    }

    // The potato numbers shown by each page, through a saved copy.
    std::vector<int> Shown(QVTDocument document)
    {
        // Judges the document by what a saved copy contains, not by what the library says of
        // itself. The copy must be accepted by qpdf and have as many pages as the library counts.
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTDocSaveToMemory(document, &memory, nullptr, nullptr)), "");
        const std::string path = WriteScratch("shown" + std::to_string(m_Copies++) + ".pdf", TakeBytes(memory));
        EXPECT_TRUE(QpdfAccepts(path));
        EXPECT_EQ(QpdfPages(path), Pages(document));
        std::vector<int> shown;
        // A page reading "Potato 12" gives 12, the digits after the seven characters of the
        // prefix. A page without that prefix, such as a newly created one, gives -1.
        for (const std::string& text : PageTexts(path))
            shown.push_back(text.compare(0, 7, "Potato ") == 0 ? std::atoi(text.c_str() + 7) : -1);
        return shown;
    }

    // Asks the page for its number at the time of the call, so the same handle gives a new answer
    // after a move. A handle that is not a page makes the cast throw.
    static unsigned PageNo(QVTPage page)
    {
        return dynamic_cast<Talvorennick::QVT::Page&>(*Talvorennick::QVT::FromHandle(page)).m_Page->GetPageNo();
    }

    // Shared by the opened and the saved copies, so no two files of a test get the same name.
    int m_Copies = 0;
};

// Progress callback that notes each percentage in the vector passed as user data; returning 0 lets
// the copying go on.
int Record(void* seen, int, int percent)
{
    static_cast<std::vector<int>*>(seen)->push_back(percent);
    return 0;
}

// Notes the percentage too, but its nonzero result asks for the copying to stop.
int CancelAtOnce(void* seen, int, int percent)
{
    static_cast<std::vector<int>*>(seen)->push_back(percent);
    return 1;
}

} // namespace

TEST_F(DocPages, ArgumentsAreCheckedInOrderWithTheirValues)
{
    Owned document = OpenPotatoes(5);
    QVTDocument doc = document.get();
    // The library is already started, so a second start returns an error handle. It serves as a
    // handle of the wrong family; were it null, the calls would give 2 instead of 4001.
    Owned notDocument(QVTInitialize());
    QVTPage pages[2] = {nullptr, nullptr};
    int count = -1;
    struct Case {
        const char* what;
        QVTError error;
        int code;
        std::vector<std::wstring> data;
    };
    // Every call runs here, in order, on the same five pages, so the values hold only as long as
    // no case changes the document. A run is reported with its last page: 3 pages from 4 end at 6,
    // and 2 from 2147483647 end at 2147483648, past the range of int. Getting pages reports a
    // first page counted from 0 instead, hence 4 for page 5.
    const std::vector<Case> cases = {
        {"count: null document", QVTDocGetNumOfPages(nullptr, &count), 2, {}},
        {"count: null out", QVTDocGetNumOfPages(doc, nullptr), 2, {}},
        {"count: wrong family", QVTDocGetNumOfPages(notDocument.get(), &count), 4001, {}},
        {"get: first 0", QVTDocGetPages(doc, 0, 1, pages), 2, {L"0"}},
        {"get: count 0", QVTDocGetPages(doc, 1, 0, pages), 2, {L"0"}},
        {"get: null array", QVTDocGetPages(doc, 1, 1, nullptr), 2, {}},
        {"get: past the end", QVTDocGetPages(doc, 5, 2, pages), 2, {L"4", L"2", L"5"}},
        {"all: null out", QVTDocGetAllPages(doc, nullptr), 2, {}},
        {"create: position 0", QVTDocCreatePage(doc, 0, pages), 2, {L"0"}},
        {"create: null out", QVTDocCreatePage(doc, 1, nullptr), 2, {}},
        {"create: past count + 1", QVTDocCreatePage(doc, 7, pages), 3004, {L"7"}},
        {"delete: first 0", QVTDocDeletePages(doc, 0, 1, 0), 2, {L"0"}},
        {"delete: count 0", QVTDocDeletePages(doc, 1, 0, 0), 2, {L"0"}},
        {"delete: past the end", QVTDocDeletePages(doc, 5, 2, 0), 2, {L"5", L"2"}},
        {"delete: every page", QVTDocDeletePages(doc, 1, 5, 0), 2, {L"5"}},
        {"move: target 0", QVTDocMovePages(doc, 1, 1, 0), 2, {L"0"}},
        {"copy: first 0 before target", QVTDocCopyPages(doc, 0, 1, nullptr, 1, nullptr, nullptr), 2, {L"0"}},
        {"copy: null target", QVTDocCopyPages(doc, 1, 1, nullptr, 1, nullptr, nullptr), 2, {}},
        {"copy: position 0", QVTDocCopyPages(doc, 1, 1, doc, 0, nullptr, nullptr), 2, {L"0"}},
        {"copy: wrong family", QVTDocCopyPages(doc, 1, 1, notDocument.get(), 1, nullptr, nullptr), 4001, {}},
        {"copy: run past the source", QVTDocCopyPages(doc, 4, 3, doc, 1, nullptr, nullptr), 3008,
         {L"6", L"4", L"5"}},
        {"copy: int range", QVTDocCopyPages(doc, 2147483647, 2, doc, 1, nullptr, nullptr), 3008,
         {L"2147483648", L"2147483647", L"5"}},
        {"copy: huge count", QVTDocCopyPages(doc, 1, 2147483647, doc, 1, nullptr, nullptr), 3008,
         {L"2147483647", L"1", L"5"}},
        {"copy: position past count + 1", QVTDocCopyPages(doc, 1, 1, doc, 7, nullptr, nullptr), 3008, {L"7"}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Take(c.error);
        EXPECT_EQ(outcome.entries, 1) << c.what;
        EXPECT_EQ(outcome.code, c.code) << c.what;
        // A wrong family's entry carries the exception's own text.
        for (std::size_t i = 0; i < 4 && c.code != 4001; ++i)
            EXPECT_EQ(outcome.data[i], i < c.data.size() ? c.data[i] : L"<null>") << c.what << " data " << i;
    }
    // The refused calls left the outputs and the pages as they were.
    EXPECT_EQ(pages[0], nullptr);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(Shown(doc), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(DocPages, HandlesDenoteTheirPagesAcrossMoves)
{
    Owned document = OpenPotatoes(5);
    QVTPage run[2] = {nullptr, nullptr};
    ASSERT_EQ(Failure(QVTDocGetPages(document.get(), 4, 2, run)), "");
    Owned fourth(run[0]), fifth(run[1]);
    EXPECT_EQ(PageNo(run[0]), 4u);
    EXPECT_EQ(PageNo(run[1]), 5u);

    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTDocGetAllPages(document.get(), &memory)), "");
    Owned all(memory);
    int length = 0;
    const unsigned char* bytes = nullptr;
    QVTMemGetLen(memory, &length);
    QVTMemGetBytes(memory, &bytes);
    // Checked before the bytes are read as an array of handles, one for each of the five pages.
    ASSERT_EQ(length, 5 * static_cast<int>(sizeof(QVTPage)));
    const QVTPage* listed = reinterpret_cast<const QVTPage*>(bytes);
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(PageNo(listed[i]), i + 1);
        // Each handle in the buffer is closed by itself; the Owned above holds the memory handle.
        QVTCloseHandle(listed[i]);
    }

    ASSERT_EQ(Failure(QVTDocMovePages(document.get(), 4, 2, 1)), "");
    EXPECT_EQ(Shown(document.get()), (std::vector<int>{3, 4, 0, 1, 2}));
    // The handles follow their pages: what was page 4 is now page 1, and page 5 is page 2.
    EXPECT_EQ(PageNo(run[0]), 1u);
    EXPECT_EQ(PageNo(run[1]), 2u);
}

TEST_F(DocPages, MovingRuns)
{
    struct Case {
        int first, count, target;
        std::vector<int> shown;
        int code;
    };
    // Moving towards the end, the target is where the run's last page lands: pages 1 and 2 moved
    // to 5 finish at 4 and 5. In the failing case the moves already made stay in place.
    const Case cases[] = {
        {4, 2, 1, {3, 4, 0, 1, 2}, 0},
        {1, 2, 5, {2, 3, 4, 0, 1}, 0},
        {2, 2, 2, {0, 1, 2, 3, 4}, 0},
        // D and E move to 1 and 2, then the third pass names page 6.
        {4, 3, 1, {3, 4, 0, 1, 2}, 3004},
    };
    for (const Case& c : cases) {
        // A fresh document for each case, since the one before has been reordered.
        Owned document = OpenPotatoes(5);
        const Outcome outcome = Take(QVTDocMovePages(document.get(), c.first, c.count, c.target));
        EXPECT_EQ(outcome.code, c.code) << c.first << " " << c.count << " " << c.target;
        if (c.code) {
            EXPECT_EQ(outcome.data[0], L"6");
        }
        EXPECT_EQ(Shown(document.get()), c.shown) << c.first << " " << c.count << " " << c.target;
    }
}

TEST_F(DocPages, CreatingAndDeleting)
{
    Owned document = OpenPotatoes(5);
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocCreatePage(document.get(), 1, &page)), "");
    Owned first(page);
    EXPECT_EQ(PageNo(page), 1u);
    // Position 7 is count + 1 once the first new page has made it six, so the page is appended.
    ASSERT_EQ(Failure(QVTDocCreatePage(document.get(), 7, &page)), "");
    Owned last(page);
    EXPECT_EQ(Shown(document.get()), (std::vector<int>{-1, 0, 1, 2, 3, 4, -1}));

    // Positions 3 and 4 show 1 and 2 at this point, because the new first page shifted everything
    // by one.
    ASSERT_EQ(Failure(QVTDocDeletePages(document.get(), 3, 2, 1)), "");
    EXPECT_EQ(Shown(document.get()), (std::vector<int>{-1, 0, 3, 4, -1}));

    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
    Owned single(raw);
    // A document must keep at least one page, so deleting the single page is refused and reports
    // the count of 1.
    const Outcome outcome = Take(QVTDocDeletePages(raw, 1, 1, 0));
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(outcome.data[0], L"1");
    EXPECT_EQ(Pages(raw), 1);
}

TEST_F(DocPages, CopyingBetweenAndWithinDocuments)
{
    Owned source = OpenPotatoes(10);
    Owned target = OpenPotatoes(3);
    std::vector<int> seen;
    ASSERT_EQ(Failure(QVTDocCopyPages(source.get(), 2, 3, target.get(), 2, &Record, &seen)), "");
    // The values are sevenths of 100, rounded: 1/7 gives 14, 2/7 gives 29, 6/7 gives 86. The steps
    // do not follow the number of pages, as copying four pages below also starts at 14.
    EXPECT_EQ(seen, (std::vector<int>{14, 29, 43, 57, 71, 86, 100}));
    // Source pages 2 to 4 show 1, 2 and 3 and now stand before the target's old second page.
    EXPECT_EQ(Shown(target.get()), (std::vector<int>{0, 1, 2, 3, 1, 2}));

    // Appending at count + 1, and copies within one document.
    ASSERT_EQ(Failure(QVTDocCopyPages(target.get(), 1, 2, target.get(), 7, nullptr, nullptr)), "");
    EXPECT_EQ(Shown(target.get()), (std::vector<int>{0, 1, 2, 3, 1, 2, 0, 1}));
    // Removes the pages the last two were copied from, which shows that the copies stand on their
    // own.
    ASSERT_EQ(Failure(QVTDocDeletePages(target.get(), 1, 6, 1)), "");
    EXPECT_EQ(Shown(target.get()), (std::vector<int>{0, 1}));
    EXPECT_EQ(Shown(source.get()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A run past the source's end changes nothing.
    EXPECT_EQ(Take(QVTDocCopyPages(source.get(), 9, 3, target.get(), 1, nullptr, nullptr)).data[0], L"11");
    EXPECT_EQ(Pages(target.get()), 2);
}

TEST_F(DocPages, CancellingAtTheFirstStepChangesNothing)
{
    Owned source = OpenPotatoes(4);
    Owned target = OpenPotatoes(2);
    std::vector<int> seen;
    const Outcome outcome = Take(QVTDocCopyPages(source.get(), 1, 4, target.get(), 1, &CancelAtOnce, &seen));
    EXPECT_EQ(outcome.code, 1014);
    // A single value shows that the callback was not called again after it asked to stop.
    EXPECT_EQ(seen, std::vector<int>{14});
    EXPECT_EQ(Shown(target.get()), (std::vector<int>{0, 1}));
}
