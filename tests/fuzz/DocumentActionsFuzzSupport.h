/*
 * Opens the input as a document and then runs three stages over it: the open action, the outline
 * tree, and the links of the leading pages. A CEL error while opening or counting pages ends the
 * run as a pass, and elsewhere it skips only the step that threw. The returned string is therefore
 * non-empty only when a read succeeded but gave a value that breaks a rule. Outline findings
 * gather in one shared string, which is checked before the page stage starts.
 */
#pragma once
// The actions part of the document fuzz target, shared with the test that
// replays its seeds: the input is opened as a document, its open action,
// every outline item (with its title, destination, action, colour and
// style) and every link of its first pages are read. Any outcome is
// acceptable except a crash or a hang.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/annotations/Link.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/document/Outline.h"
#include "pdl/io/MemBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// Caps that keep one input fast.
const std::uint32_t kActionsFuzzPages = 64;
const std::size_t kActionsFuzzOutlineItems = 4096;
// Walks run at depths 0 to 32: items listed at depth 31 are still descended into, those at depth
// 32 are read but not expanded. This bounds the recursion when outline items nest deeply or form a
// loop.
const std::size_t kActionsFuzzOutlineDepth = 32;

// "" when every check holds, else what failed.
inline std::string RunDocumentActionsFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size == 0)
        return "";
    Document::Ptr document;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                    COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        return "";
    }
    std::string failure;
    // A null action is accepted and skipped.
    const auto readAction = [&](const Action::Ptr& action) {
        if (action)
            action->MakeADPObject();
    };
    try {
        const Document::OpenAction open = document->GetOpenAction();
        readAction(open.second);
    } catch (const CEL::Errors&) {
    }

    // Shared by all levels of the recursion, so the cap limits the whole tree and not each list of
    // kids.
    std::size_t items = 0;
    // A std::function because the lambda calls itself by name, which an auto variable does not
    // allow in its own initializer.
    std::function<void(const Outline::Ptr&, std::size_t)> walk = [&](const Outline::Ptr& node, std::size_t depth) {
        std::vector<Outline::Ptr> kids;
        try {
            node->GetKids(kids);
        } catch (const CEL::Errors&) {
            return;
        }
        for (const Outline::Ptr& kid : kids) {
            if (!kid) {
                failure = "an outline listing holds an empty item";
                return;
            }
            // The count stays above the cap once passed, so each enclosing level also stops at its
            // next kid.
            if (++items > kActionsFuzzOutlineItems)
                return;
            try {
                kid->GetTitle();
                std::vector<double> color;
                kid->GetColor(color);
                if (color.size() != 3)
                    failure = "an outline colour is not three numbers";
                kid->IsBold();
                kid->IsOpen();
                kid->GetPos();
            } catch (const CEL::Errors&) {
            }
            // Separate from the reads above, so an error in the title or colour does not keep the
            // target from being read. The action is read only when there is no destination.
            try {
                if (const Destination::Ptr destination = kid->GetDestination())
                    destination->GetPageNo();
                else
                    readAction(kid->GetAction());
            } catch (const CEL::Errors&) {
            }
            if (depth < kActionsFuzzOutlineDepth)
                walk(kid, depth + 1);
        }
    };
    try {
        const Core::Ptr core = document->GetCore();
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core->Catalog;
        if (!catalog.IsEmpty() && !catalog->Outlines.IsEmpty())
            walk(Outline::Ptr(new Outline(catalog->Outlines, core)), 0);
    } catch (const CEL::Errors&) {
    }
    // Must come before the page count, whose failure returns an empty string and would hide an
    // outline finding.
    if (!failure.empty())
        return failure;

    std::uint32_t pages = 0;
    try {
        pages = document->GetPagesNum();
    } catch (const CEL::Errors&) {
        return "";
    }
    // Page numbers start at 1; a document of 100 pages has pages 1 to 64 read.
    for (std::uint32_t n = 1; n <= pages && n <= kActionsFuzzPages; ++n) {
        try {
            for (const Annotation::Ptr& annotation : document->GetPage(n)->GetRootAnnotations()) {
                const Link::Ptr link = boost::dynamic_pointer_cast<Link>(annotation);
                if (!link)
                    continue;
                // An error in one link leaves the page's remaining annotations to be read.
                try {
                    if (link->GetQuadPoints().empty())
                        return "a link reads no quadrilateral";
                    // The unsigned cast lets one comparison cover both ends: -1 would become
                    // 4294967295 and fail too.
                    if (static_cast<std::uint32_t>(link->GetHighlightMode()) > 3)
                        return "a link reads a highlighting mode outside 0 to 3";
                    readAction(link->GetAction());
                    link->GetDestination();
                } catch (const CEL::Errors&) {
                }
            }
        } catch (const CEL::Errors&) {
        }
    }
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
