#include "pdl/adp/navigation/Dictionary_Outline.h"

#include <set>
#include <typeinfo>
#include <utility>

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/navigation/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The item behind a link, loaded; null for an empty link, an item met before
// (which is then noted) or one that does not load.
const Dictionary_Outline* Follow(Dictionary_OutlinePtr& link, std::set<const void*>& seen, const char* key)
{
    if (link.IsEmpty() || !seen.insert(link.GetRef()).second)
        return nullptr;
    try {
        return link.operator->();
    } catch (const CEL::Errors& errors) {
        ReportDamagedValue(errors, key);
    } catch (const std::bad_cast&) {
        // In use as another class: no outline item.
    }
    return nullptr;
}

} // namespace

// The string form of /Dest comes first among the alternatives, then the
// name: the first member set is the one written.
PDL_ADP_SCHEMA(Dictionary_Outline)
{
    return Schema<Self>()
        .Member("Type", &Self::Type)
        .Member("First", &Self::First)
        .Member("Last", &Self::Last)
        .Member("Count", &Self::Count)
        .Member("Title", &Self::Title)
        .Member("Parent", &Self::Parent)
        .Member("Prev", &Self::Prev)
        .Member("Next", &Self::Next)
        .Alternatives("Dest", &Self::DestString, &Self::DestName, &Self::Dest)
        .Member("A", &Self::A)
        .Member("C", &Self::C)
        .Member("F", &Self::F)
        .OmitDefault();
}

void WalkOutline(const Dictionary_OutlinePtr& outline,
                 const std::function<void(const Dictionary_OutlinePtr& item, std::size_t depth)>& visit)
{
    if (outline.IsEmpty())
        return;
    std::set<const void*> seen = {outline.GetRef()};
    Dictionary_OutlinePtr root = outline;
    // The links still to follow with the depth of the item they lead to; the
    // top is the next item in reading order.
    std::vector<std::pair<Dictionary_OutlinePtr, std::size_t> > pending;
    pending.emplace_back(root->First, 1);
    while (!pending.empty()) {
        Dictionary_OutlinePtr item = pending.back().first;
        const std::size_t depth = pending.back().second;
        pending.pop_back();
        const Dictionary_Outline* loaded = Follow(item, seen, "Next");
        if (!loaded)
            continue;
        pending.emplace_back(loaded->Next, depth);
        pending.emplace_back(loaded->First, depth + 1);
        visit(item, depth);
    }
}

std::vector<Dictionary_OutlinePtr> OutlineAncestors(const Dictionary_OutlinePtr& item)
{
    std::vector<Dictionary_OutlinePtr> ancestors;
    if (item.IsEmpty())
        return ancestors;
    std::set<const void*> seen = {item.GetRef()};
    Dictionary_OutlinePtr current = item;
    for (;;) {
        Dictionary_OutlinePtr parent = current->Parent;
        if (!Follow(parent, seen, "Parent"))
            return ancestors;
        ancestors.push_back(parent);
        current = parent;
    }
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
