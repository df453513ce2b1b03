// The page list the C interface gives out on files whose page tree keeps the
// kids of a node in an object stream, one of them no page: the count after
// the open is the number of pages the tree holds, and the list changes only
// by the caller's own edits, however its pages are then fetched and used.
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

TEST_F(PageListFiles, AKidOfAnotherKindFailsTheOpenNamingItsNode)
{
    const std::string path = Testing::CorpusFaultFile("hostile/pages-in-objstm-kid-junk.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/pages-in-objstm-kid-junk.pdf in the faults folder";
    QVTDocument document = nullptr;
    EXPECT_EQ("3018 9 0", Result(QVTDocOpenFromFile(path.c_str(), 1, 0, 0, nullptr, &document, nullptr, nullptr)));
    EXPECT_EQ(nullptr, document);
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

} // namespace
