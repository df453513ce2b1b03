#pragma once
// The page a destination of this document leads to: an explicit destination
// names its page, a named one (a name or a string) is looked up in the
// catalog's /Dests and in the /Dests name tree. The tables are read once, on
// the first named lookup. Whatever cannot be resolved (a page not in the page
// list, an unknown name, a damaged table) gives 0, never an error.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Destination;
class Dictionary_Action;
class Dictionary_Outline;
} // namespace ADP
namespace DAL {

class DestinationPages {
public:
    explicit DestinationPages(const Core& core);

    // 1-based page numbers; 0 when the destination does not resolve.
    std::uint32_t PageOf(const ADP::Memory::SwapablePtr<ADP::Destination>& destination) const;
    std::uint32_t PageOfName(const std::string& name) const;
    // The destination of an outline item: its /Dest, or the /D of a GoTo
    // action. Items with any other action, or with neither, give 0.
    std::uint32_t PageOfOutlineItem(const ADP::Memory::SwapablePtr<ADP::Dictionary_Outline>& item) const;

private:
    void LoadNames() const;

    const Core& m_Core;
    std::unordered_map<const void*, std::uint32_t> m_PageNumbers;
    mutable bool m_NamesLoaded = false;
    mutable std::map<std::string, ADP::Memory::SwapablePtr<ADP::Destination> > m_Names;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
