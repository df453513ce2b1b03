#pragma once
// What the page-list fuzz target does with one input, shared with the test
// that replays its seeds: the input is opened as a document, and its page
// list must be the one a walk finds that reads every kid in full (each
// indirect kid told apart by reading it as a node and as a page, through the
// typed node of every node, in a second document over the same bytes). The
// pages fetched one by one before the count, each walked to as far as it
// needs, are that list's, and so is the whole list; it must stay that one
// while every page is fetched and used as the C interface uses it (its
// number, boxes, rotation, annotations and content, then the objects it
// loaded let go). An open that fails where that walk finds a list fails the
// check too: damage below the root fails no call, the open included.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CEL/Error.h"
#include "CEL/Progress.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/MemBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// A cap on the pages fetched and used, so that one input stays fast.
const std::uint32_t kPageListFuzzPages = 64;

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> PageListNode;

// The object numbers and generations of a list of pages, a direct page as
// "direct".
template <class Pages>
std::string PageListText(const Pages& pages)
{
    std::string text;
    for (const Core::PageHandle& page : pages) {
        if (!page.IsIndirect()) {
            text += "direct\n";
            continue;
        }
        const COS::ObjID id = page.GetObjID();
        text += std::to_string(id.objNo) + " " + std::to_string(id.genNo) + "\n";
    }
    return text;
}

// The kid `item` of a node read in full: an indirect kid is read as a node
// and as a page and may be at most one of them; a direct kid is what the
// typed node parsed. False for a kid that is both; a kid that is neither
// leaves both handles empty.
inline bool ReadKidInFull(ADP::Document& document, const ADP::Dictionary_PageTreeNode::KidsArray::Item& item,
                          PageListNode& node, Core::PageHandle& page)
{
    const ADP::Memory::SwapablePtrBase& held =
        item.ObjectA.IsEmpty() ? static_cast<const ADP::Memory::SwapablePtrBase&>(item.ObjectB)
                               : static_cast<const ADP::Memory::SwapablePtrBase&>(item.ObjectA);
    if (held.IsEmpty())
        return true;
    if (!held.IsIndirect()) {
        node = item.ObjectA;
        page = item.ObjectB;
        return node.IsEmpty() || page.IsEmpty();
    }
    const COS::ObjectPtr reference(new COS::Object());
    reference->MakeReference(held.GetObjID());
    const ADP::PeekOnce once(document, *reference);
    node = ADP::Dictionary_PageTreeNode::Create(document, reference, true);
    page = ADP::Dictionary_Page::Create(document, reference, true);
    return node.IsEmpty() || page.IsEmpty();
}

// The pages under `root` in depth-first /Kids order, each node walked once
// (one met again is left out, as are a node that fails to read and a kid
// that is neither node nor page), every kid read in full. False when a kid
// is both, or the root fails to read.
inline bool WalkEveryKid(ADP::Document& document, const PageListNode& root, std::vector<Core::PageHandle>& pages)
{
    typedef ADP::Dictionary_PageTreeNode::KidsArray KidsArray;
    std::unordered_set<const void*> visited{root.GetRef()};
    std::vector<std::pair<KidsArray, std::size_t> > path;
    try {
        PageListNode held = root;
        path.emplace_back(held->Kids, 0);
        while (!path.empty()) {
            if (path.back().second == path.back().first.size()) {
                path.pop_back();
                continue;
            }
            const KidsArray::Item item = path.back().first[path.back().second++];
            PageListNode node;
            Core::PageHandle page;
            if (!ReadKidInFull(document, item, node, page))
                return false;
            if (!page.IsEmpty()) {
                pages.push_back(page);
            } else if (!node.IsEmpty() && visited.insert(node.GetRef()).second) {
                KidsArray kids;
                try {
                    kids = node->Kids;
                } catch (const CEL::Errors&) {
                    continue;
                }
                path.emplace_back(kids, 0);
            }
        }
    } catch (const CEL::Errors&) {
        return false;
    }
    return true;
}

// The list of a walk of every kid in a second document over the same bytes,
// from the root `opened` names (an empty handle: the catalog's /Pages); ""
// with `walked` false when the walk fails, and `rooted` false as well when
// there is no root or it does not read as a node.
inline std::string FullWalkText(const std::uint8_t* input, size_t size, const PageListNode& opened, bool& rooted,
                                bool& walked)
{
    rooted = walked = false;
    ADP::Document document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                           COS::SecurityHandler::Ptr(), 0, nullptr);
    PageListNode root = document.m_Catalog->Pages;
    if (!opened.IsEmpty() && opened.IsIndirect()) {
        const COS::ObjectPtr reference(new COS::Object());
        reference->MakeReference(opened.GetObjID());
        root = ADP::Dictionary_PageTreeNode::Create(document, reference, false);
    }
    if (root.IsEmpty())
        return "";
    try {
        root.operator->();
    } catch (const CEL::Errors&) {
        return "";
    }
    rooted = true;
    std::vector<Core::PageHandle> pages;
    walked = WalkEveryKid(document, root, pages);
    return walked ? PageListText(pages) : "";
}

// Uses the page as the C interface does; its failures are the page's own.
inline void UsePage(Core& core, const Page& page)
{
    try {
        page.GetMediaBox();
        page.GetCropBox();
        page.GetRotation();
    } catch (const CEL::Errors&) {
    }
    try {
        page.GetRootAnnotations();
    } catch (const CEL::Errors&) {
    }
    try {
        core.GetContent(page.GetPageADP());
        core.ReleaseUnrefContent();
    } catch (const CEL::Errors&) {
    }
    // What a page handle of the C interface does when it is closed.
    try {
        core.DocumentADP.UnloadIdle();
    } catch (...) {
    }
}

// A monitor that never cancels: an open with it walks the whole tree.
struct PatientMonitor : CEL::ProgressMonitor {
    bool Show(long long&, long long&) override { return true; }
    void SetProgress(long long) override {}
    void Hide() override {}
    bool Abort() override { return false; }
};

// The page list of the input opened with a monitor, which walks the whole
// tree at the open; "failed" when the open fails.
inline std::string MonitoredOpenText(const std::uint8_t* input, size_t size)
{
    PatientMonitor monitor;
    try {
        const Document opened(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                              COS::SecurityHandler::Ptr(), DocumentOptions(), &monitor);
        return PageListText(opened.DocCore->PageList());
    } catch (const CEL::Errors&) {
        return "failed";
    }
}

// "" when every check holds, else what failed.
inline std::string RunPageListFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size == 0)
        return "";
    Document::Ptr document;
    bool rooted = false, walked = false;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                    COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        if (MonitoredOpenText(input, size) != "failed")
            return "the open failed without a monitor, not with one";
        // A root that does not read as a node is put right by the open, or
        // not: the walk has nothing to say about it.
        try {
            FullWalkText(input, size, PageListNode(), rooted, walked);
        } catch (const CEL::Errors&) {
            return "";
        }
        return rooted && walked ? "the open failed where the walk of every kid finds a list" : "";
    }
    Core& core = *document->DocCore;
    std::string expected;
    try {
        expected = FullWalkText(input, size, core.Catalog.IsEmpty() ? PageListNode() : core.Catalog->Pages, rooted,
                                walked);
    } catch (const CEL::Errors&) {
        return "the document opened, the second document did not";
    }
    // Without a page tree that the file holds (the open gives the catalog an
    // empty one of its own), no pages.
    if (core.Catalog.IsEmpty() || core.Catalog->Pages.IsEmpty() || !rooted)
        return core.PageList().empty() ? "" : "pages without a page tree";
    if (!walked)
        return "the document opened where the walk of every kid fails";
    // Before anything needs the whole list: the pages walked to one by one.
    std::string walkedTo, opened;
    std::uint32_t walkedPages = 0, count = 0;
    try {
        while (walkedPages < kPageListFuzzPages && core.HasPages(walkedPages + 1))
            walkedTo += PageListText(std::vector<Core::PageHandle>{core.WalkedPage(walkedPages++)});
        opened = PageListText(core.PageList());
        count = document->GetPagesNum();
    } catch (const CEL::Errors& errors) {
        return "the walk failed after the open, with " + errors.back().GetCode();
    }
    // Fewer than the cap: the walk is done, and these are all the pages.
    if (walkedPages < kPageListFuzzPages ? walkedTo != expected : walkedTo != expected.substr(0, walkedTo.size()))
        return "the pages walked to are not the walk's:\n" + walkedTo + "against\n" + expected;
    if (opened != expected)
        return "the page list after the open is not the walk's:\n" + opened + "against\n" + expected;
    const std::string monitored = MonitoredOpenText(input, size);
    if (monitored != expected)
        return "the open with a monitor gives another list:\n" + monitored + "against\n" + expected;
    for (std::uint32_t n = 1; n <= count && n <= kPageListFuzzPages; ++n) {
        try {
            const Page::Ptr page = document->GetPage(n);
            const std::uint32_t number = page->GetPageNo();
            if (number == 0 || number > n || core.PageList()[number - 1].GetRef() != page->GetPageADP().GetRef())
                return "page " + std::to_string(n) + " says it is page " + std::to_string(number);
            UsePage(core, *page);
        } catch (const CEL::Errors&) {
            return "page " + std::to_string(n) + " of the list could not be fetched";
        }
        if (document->GetPagesNum() != count || PageListText(core.PageList()) != expected)
            return "the page list changed with the use of page " + std::to_string(n);
    }
    std::vector<Core::PageHandle> fetched;
    for (const Page::Ptr& page : document->GetPages())
        fetched.push_back(page->GetPageADP());
    if (PageListText(fetched) != expected)
        return "the pages fetched at once are not the list";
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
