// The page list the C interface gives out on files whose page tree is
// damaged (kids of a node kept in an object stream, one of them no page; a
// node without kids of its own): the count after the open is the number of
// pages the tree holds, and the list changes only by the caller's own
// edits, however its pages are then fetched and used.
// Files from ../shared/corpus-faults/hostile (skipped where it is missing).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/Page.h"
#include "qvt/Handles.h"

using namespace QvtTest;

namespace {

namespace Testing = Talvorennick::PDL::COS::Testing;

class PageListFiles : public DocTest {
protected:
    static std::string ObjectNumbers(QVTDocument document)
    {
        const int count = Pages(document);
        std::vector<QVTPage> pages(static_cast<std::size_t>(count > 0 ? count : 0), nullptr);
        if (count <= 0 || Failure(QVTDocGetPages(document, 1, count, pages.data())) != "")
            return "failed";
        std::string numbers;
        for (QVTPage page : pages) {
            Owned owned(page);
            const auto& held = dynamic_cast<Talvorennick::QVT::Page&>(*Talvorennick::QVT::FromHandle(page));
            numbers += (numbers.empty() ? "" : " ") + std::to_string(held.m_Page->GetPageADP().GetObjID().objNo);
        }
        return numbers;
    }

    static std::string PageNumbers(QVTDocument document)
    {
        std::string numbers;
        for (int i = 1; i <= Pages(document); ++i) {
            QVTPage page = nullptr;
            if (Failure(QVTDocGetPages(document, i, 1, &page)) != "")
                return "failed at " + std::to_string(i);
            Owned owned(page);
            const auto& held = dynamic_cast<Talvorennick::QVT::Page&>(*Talvorennick::QVT::FromHandle(page));
            numbers += (numbers.empty() ? "" : " ") + std::to_string(held.m_Page->GetPageNo());
        }
        return numbers;
    }

    Owned NewDocument()
    {
        QVTDocument raw = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        return Owned(raw);
    }
};

// Node 9 (/Count 3) holds kids 4, 5 and 6 in an object stream; kid 6 is no
// page in each file, and the list is the one the walk of every kid finds.
TEST_F(PageListFiles, TheCountIsTheTreesAndStaysAsEachPageIsUsed)
{
    const struct {
        const char* File;
        const char* Pages;
        // What each page says its number is: a page listed twice gives the
        // first place.
        const char* Numbers;
    } cases[] = {
        {"pages-in-objstm-kid-emptynode.pdf", "4 5", "1 2"},
        {"pages-in-objstm-kid-node2.pdf", "4 5 7 8", "1 2 3 4"},
        {"pages-in-objstm-kid-cycle.pdf", "4 5", "1 2"},
        {"pages-in-objstm-kid-pages0.pdf", "4 5 4", "1 2 1"},
        // A kid that is the number 42 holds no page: left out with a warning.
        {"pages-in-objstm-kid-junk.pdf", "4 5", "1 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = Testing::CorpusFaultFile(std::string("hostile/") + c.File);
        if (path.empty())
            GTEST_SKIP() << "no hostile/" << c.File << " in the faults folder";
        Owned document = Open(path);
        QVTDocument doc = document.get();
        const int count = Pages(doc);
        // Each page fetched alone and asked for its number, then all at once.
        EXPECT_EQ(c.Numbers, PageNumbers(doc));
        EXPECT_EQ(count, Pages(doc));
        EXPECT_EQ(c.Pages, ObjectNumbers(doc));
        QVTPage past = nullptr;
        const std::string n = std::to_string(count);
        EXPECT_EQ("2 " + n + " 1 " + n, Result(QVTDocGetPages(doc, count + 1, 1, &past), 3));

        // A copy of every page by that count copies them all.
        Owned copy = NewDocument();
        const int before = Pages(copy.get());
        EXPECT_EQ("ok", Result(QVTDocCopyPages(doc, 1, count, copy.get(), 1, nullptr, nullptr)));
        EXPECT_EQ(before + count, Pages(copy.get()));
        // Edits at positions from that count.
        QVTPage created = nullptr;
        EXPECT_EQ("ok", Result(QVTDocCreatePage(doc, count + 1, &created)));
        Owned ownedCreated(created);
        EXPECT_EQ(count + 1, Pages(doc));
        EXPECT_EQ("ok", Result(QVTDocMovePages(doc, count + 1, 1, 1)));
        EXPECT_EQ("ok", Result(QVTDocDeletePages(doc, 1, 1, 0)));
        EXPECT_EQ(c.Pages, ObjectNumbers(doc));
    }
}

// Appending at the count + 1, into the document itself and from another.
TEST_F(PageListFiles, ACopyAtTheCountPlusOneAppends)
{
    const std::string path =
        Testing::CorpusFaultFile("hostile/copy-position-past-unconfirmed-pages-heap-overflow.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/copy-position-past-unconfirmed-pages-heap-overflow.pdf in the faults folder";
    Owned document = Open(path);
    QVTDocument doc = document.get();
    Owned other = NewDocument();
    QVTPage page = nullptr;
    ASSERT_EQ("ok", Result(QVTDocCreatePage(other.get(), 1, &page)));
    Owned ownedPage(page);
    const int count = Pages(doc);
    EXPECT_EQ(2, count);
    EXPECT_EQ("ok", Result(QVTDocCopyPages(other.get(), 1, 1, doc, count + 1, nullptr, nullptr)));
    EXPECT_EQ("ok", Result(QVTDocCopyPages(doc, 1, 1, doc, count + 2, nullptr, nullptr)));
    EXPECT_EQ(count + 2, Pages(doc));
    EXPECT_EQ("3008 " + std::to_string(count + 4),
              Result(QVTDocCopyPages(doc, 1, 1, doc, count + 4, nullptr, nullptr), 1));
    const std::string saved = SaveCopy(doc, "appended.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    EXPECT_EQ(count + 2, QpdfPages(saved));
}

// A node that holds no kids of its own (node 12: no /Kids, or /Kids 7) is
// the empty page other readers take it for: the count is theirs from the
// open on, with a callback or without, every call answers, and the save
// writes the node as a page, which every reader then reads clean.
TEST_F(PageListFiles, ANodeWithoutKidsIsAnEmptyPage)
{
    for (const char* file : {"page-tree-node-without-kids-count-3020.pdf", "page-tree-kids-not-array-count-3019.pdf"}) {
        SCOPED_TRACE(file);
        const std::string path = Testing::CorpusFaultFile(std::string("hostile/") + file);
        if (path.empty())
            GTEST_SKIP() << "no hostile/" << file << " in the faults folder";
        int reports = 0;
        const QVTMonitor counting = [](void* calls, int, int) {
            ++*static_cast<int*>(calls);
            return 0;
        };
        QVTDocument monitored = nullptr;
        ASSERT_EQ("ok", Result(QVTDocOpenFromFile(path.c_str(), 1, 0, 0, nullptr, &monitored, counting, &reports)));
        Owned ownedMonitored(monitored);
        EXPECT_LT(0, reports);
        EXPECT_EQ(5, Pages(monitored));

        Owned document = Open(path, nullptr, 0, 2);
        QVTDocument doc = document.get();
        QVTPage pages[2] = {nullptr, nullptr};
        ASSERT_EQ("ok", Result(QVTDocGetPages(doc, 4, 2, pages)));
        Owned fourth(pages[0]), fifth(pages[1]);
        double box[4] = {0, 0, 0, 0};
        EXPECT_EQ("ok", Result(QVTPageGetMediaBox(pages[1], &box[0], &box[1], &box[2], &box[3])));
        EXPECT_EQ(792, box[3]);
        EXPECT_EQ(5, Pages(doc));
        EXPECT_EQ("100 102 104 106 12", ObjectNumbers(doc));
        QVTBool modified = 0;
        EXPECT_EQ("ok", Result(QVTDocIsModified(doc, &modified)));
        EXPECT_TRUE(modified) << "the node is to be written as a page";
        EXPECT_EQ("ok", Result(QVTDocTakeSnapshot(doc)));

        Owned copy = NewDocument();
        EXPECT_EQ("ok", Result(QVTDocCopyPages(doc, 2, 1, copy.get(), 1, nullptr, nullptr)));
        EXPECT_EQ("ok", Result(QVTDocCopyPages(doc, 1, 5, copy.get(), 1, nullptr, nullptr)));
        EXPECT_EQ(7, Pages(copy.get()));

        QVTMemory memory = nullptr;
        ASSERT_EQ("ok", Result(QVTDocSaveToMemory(doc, &memory, nullptr, nullptr)));
        const std::string saved = WriteScratch(std::string(file) + ".saved.pdf", TakeBytes(memory));
        EXPECT_EQ("0\n", Shell("qpdf --check " + Quote(saved) + " >/dev/null 2>&1; echo $?")) << "no warning";
        EXPECT_EQ("5\n", Shell("qpdf --show-pages " + Quote(saved) + " | grep -c '^page'"));
        EXPECT_EQ("0\n", Shell("mutool pages " + Quote(saved) + " 2>&1 | grep -c error"));
        EXPECT_EQ((std::vector<std::string>{"P1", "P2", "P3", "P4", ""}), PageTexts(saved));
        Owned again = Open(saved);
        EXPECT_EQ(5, Pages(again.get()));
        EXPECT_EQ("ok", Result(QVTDocIsModified(again.get(), &modified)));
        EXPECT_FALSE(modified) << "nothing left to repair";

        QVTPage created = nullptr;
        EXPECT_EQ("ok", Result(QVTDocCreatePage(doc, 6, &created)));
        Owned ownedCreated(created);
        EXPECT_EQ("ok", Result(QVTDocDeletePages(doc, 5, 1, 0)));
        EXPECT_EQ(5, Pages(doc));
    }
}

} // namespace
