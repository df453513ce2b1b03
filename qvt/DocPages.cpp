// The pages of a document through the C interface: counting, fetching,
// creating, deleting, moving and copying them. Page numbers are 1-based.
#include <cstdint>
#include <memory>
#include <vector>

#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/ProgressMonitor.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVT::Page::~Page()
{
    // With no call of the library under way on this thread, no pointer into
    // a typed object of the document can be live: objects the page loaded
    // (its dictionary, resources, fonts) may be unloaded, to be read again
    // when next used.
    if (!m_Page || CallDepth() != 0)
        return;
    const boost::shared_ptr<DAL::Core> core = m_Page->GetCore();
    m_Page.reset();
    if (!core)
        return;
    try {
        core->DocumentADP.UnloadIdle();
    } catch (...) {
        // Nothing to report from a release; the objects stay loaded.
    }
}

QVTError QVTDocGetNumOfPages(QVTDocument document, int* count)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(count);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        *count = QVT::ToInt(handle.m_Document->GetPagesNum(), qvtFunction, __LINE__);
    });
}

QVTError QVTDocGetPages(QVTDocument document, int first, int count, QVTPage* pages)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(first >= 1, first);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(pages);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        // Only the pages asked for are made, so that a loop taking one page at
        // a time costs what taking them all at once does.
        const std::size_t from = static_cast<std::size_t>(first - 1);
        const std::size_t wanted = static_cast<std::size_t>(count);
        // The pages past the last one asked for are not walked to; the count
        // is taken only for the error.
        QVT_CHECK(handle.m_Document->HasPages(static_cast<std::uint32_t>(from + wanted)), from, wanted,
                  handle.m_Document->GetPagesNum());
        std::vector<DAL::Page::Ptr> run;
        run.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i)
            run.push_back(handle.m_Document->GetPage(static_cast<std::uint32_t>(from + i + 1)));
        QVT::ToHandles<std::vector<DAL::Page::Ptr>, QVT::Page>(std::move(run), 0, wanted, pages);
    });
}

QVTError QVTDocGetAllPages(QVTDocument document, QVTMemory* memory)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(memory);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        QVT::ToMemory<std::vector<DAL::Page::Ptr>, QVT::Page>(handle.m_Document->GetPages(), memory);
    });
}

QVTError QVTDocCreatePage(QVTDocument document, int position, QVTPage* page)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(position >= 1, position);
        QVT_CHECK(page);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        DAL::Page::Ptr added = handle.m_Document->AddPage(static_cast<std::uint32_t>(position));
        std::unique_ptr<QVT::Page> created(new QVT::Page(std::move(added)));
        *page = QVT::Release(std::move(created));
    });
}

QVTError QVTDocDeletePages(QVTDocument document, int first, int count, QVTBool deep)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(first >= 1, first);
        QVT_CHECK(count >= 1, count);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        const std::int64_t pagesNum = handle.m_Document->GetPagesNum();
        QVT_CHECK(std::int64_t(first) - 1 + count <= pagesNum, first, count);
        // A document keeps at least one page.
        if (count == pagesNum)
            QVT_FAIL_ARG_SAID(L"a document keeps at least one page: deleting all of its pages is refused", count,
                              count);
        handle.m_Document->DeletePages(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(count),
                                       deep != 0);
    });
}

QVTError QVTDocMovePages(QVTDocument document, int first, int count, int target)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(first >= 1, first);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(target >= 1, target);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        // Moving forward, the next page to move is always at `first`; moving
        // back, it follows the one just moved, as does its target.
        const std::uint32_t step = target < first ? 1 : 0;
        std::uint32_t from = static_cast<std::uint32_t>(first);
        std::uint32_t to = static_cast<std::uint32_t>(target);
        for (int i = 0; i < count; ++i, from += step, to += step)
            handle.m_Document->MovePage(from, to);
    });
}

QVTError QVTDocCopyPages(QVTDocument source, int firstPage, int pageCount, QVTDocument target, int position,
                         QVTMonitor monitor, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(source);
        QVT_CHECK(firstPage >= 1, firstPage);
        QVT_CHECK(pageCount >= 1, pageCount);
        QVT_CHECK(target);
        QVT_CHECK(position >= 1, position);
        const QVT::Document& from = QVT::Cast<QVT::Document>(source);
        const QVT::Document& to = QVT::Cast<QVT::Document>(target);
        // Both are positive ints, so the last number fits in 32 bits. A range
        // past the source's last page fails below on its last number alone:
        // its first and last stand for it, so that a count near INT_MAX
        // allocates nothing.
        const std::uint32_t last = static_cast<std::uint32_t>(firstPage) + static_cast<std::uint32_t>(pageCount - 1);
        std::vector<std::uint32_t> pages;
        if (last > from.m_Document->GetPagesNum()) {
            pages = {static_cast<std::uint32_t>(firstPage), last};
        } else {
            pages.reserve(static_cast<std::size_t>(pageCount));
            for (std::uint32_t n = static_cast<std::uint32_t>(firstPage); n <= last; ++n)
                pages.push_back(n);
        }
        const std::unique_ptr<QVT::ProgressMonitor> adapter = QVT::ProgressMonitor::Create(monitor, userData);
        to.m_Document->CopyPagesFrom(*from.m_Document, std::move(pages), static_cast<std::uint32_t>(position),
                                     adapter.get());
    });
}
