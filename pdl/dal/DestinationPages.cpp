/*
 * Resolves destinations, names and outline items to page numbers. The constructor indexes the
 * pages by object reference, and the first lookup by name fills a second table from names to
 * destinations. An outline item leads to a destination or a name, a name to a destination, and
 * PageOf makes the number. Neither table is rebuilt, so an object answers for the page list as it
 * was at construction.
 */
#include "pdl/dal/DestinationPages.h"

#include "pdl/adp/Destination.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Dictionary_Action.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_Destination.h"
#include "pdl/adp/Dictionary_Name.h"
#include "pdl/adp/Dictionary_Outline.h"
#include "pdl/adp/NameTree.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

DestinationPages::DestinationPages(const Core& core) : m_Core(core)
{
    // Index 0 becomes page 1, which leaves 0 free for "not resolved". emplace keeps the first
    // entry, so a page object listed twice counts as its earlier page.
    for (std::size_t i = 0; i < core.PageList.size(); ++i)
        m_PageNumbers.emplace(core.PageList[i].GetRef(), static_cast<std::uint32_t>(i + 1));
}

std::uint32_t DestinationPages::PageOf(const ADP::Memory::SwapablePtr<ADP::Destination>& destination) const
{
    if (destination.IsEmpty())
        return 0;
    try {
        ADP::Memory::SwapablePtr<ADP::Destination> held = destination;
        const auto found = m_PageNumbers.find(held->Page.GetRef());
        return held->Page.IsEmpty() || found == m_PageNumbers.end() ? 0 : found->second;
    } catch (const CEL::Errors&) {
        return 0;
    }
}

void DestinationPages::LoadNames() const
{
    if (m_NamesLoaded)
        return;
    // Set before the reading, so a damaged table is not read again at every lookup; the names
    // gathered before the error stay in use.
    m_NamesLoaded = true;
    try {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Core.Catalog;
        if (!catalog->Names.IsEmpty()) {
            ADP::Memory::SwapablePtr<ADP::Dictionary_Name> names = catalog->Names;
            for (const auto& item : ADP::CollectNames(names->Dests)) {
                ADP::Memory::SwapablePtr<ADP::Destination> destination = item.DataA;
                // An item holds its destination directly or in a dictionary under D; the direct
                // one wins when both are there.
                if (destination.IsEmpty() && !item.DataB.IsEmpty()) {
                    ADP::Memory::SwapablePtr<ADP::Dictionary_Destination> dictionary = item.DataB;
                    destination = dictionary->D;
                }
                // The first entry for a name stays, so the name tree wins over the catalog's Dests
                // read after it. An empty destination is stored too and later gives 0.
                m_Names.emplace(item.Key, destination);
            }
        }
        if (!catalog->Dests.IsEmpty()) {
            ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog::DestsDictionary> dests = catalog->Dests;
            for (const auto& entry : dests->EntriesA)
                m_Names.emplace(entry.first, entry.second);
            for (const auto& entry : dests->EntriesB) {
                ADP::Memory::SwapablePtr<ADP::Dictionary_Destination> dictionary = entry.second;
                if (!dictionary.IsEmpty())
                    m_Names.emplace(entry.first, dictionary->D);
            }
        }
    } catch (const CEL::Errors&) {
        // A damaged table resolves what was read before the damage.
    }
}

std::uint32_t DestinationPages::PageOfName(const std::string& name) const
{
    LoadNames();
    const auto found = m_Names.find(name);
    return found == m_Names.end() ? 0 : PageOf(found->second);
}

// The first form that is present decides, in the order explicit destination, name, string, action.
// If it does not resolve the result is 0; the later forms are not tried as a substitute.
std::uint32_t DestinationPages::PageOfOutlineItem(const ADP::Memory::SwapablePtr<ADP::Dictionary_Outline>& item) const
{
    try {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Outline> held = item;
        if (!held->Dest.IsEmpty())
            return PageOf(held->Dest);
        if (!held->DestName.IsEmpty())
            return PageOfName(ADP::Memory::SwapablePtr<ADP::Name>(held->DestName)->m_Value);
        if (!held->DestString.IsEmpty())
            return PageOfName(ADP::Memory::SwapablePtr<ADP::ByteString>(held->DestString)->m_Value);
        if (held->A.IsEmpty())
            return 0;
        ADP::Memory::SwapablePtr<ADP::Dictionary_Action> action = held->A;
        if (action->s != ADP::Dictionary_Action::S::GoTo)
            return 0;
        if (!action->GoTo_D.IsEmpty())
            return PageOf(action->GoTo_D);
        if (!action->GoTo_D_Name.IsEmpty())
            return PageOfName(ADP::Memory::SwapablePtr<ADP::Name>(action->GoTo_D_Name)->m_Value);
        if (!action->GoTo_D_ByteString.IsEmpty())
            return PageOfName(ADP::Memory::SwapablePtr<ADP::ByteString>(action->GoTo_D_ByteString)->m_Value);
    } catch (const CEL::Errors&) {
    }
    // Reached when the GoTo action has no destination, or when reading the item threw.
    return 0;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
