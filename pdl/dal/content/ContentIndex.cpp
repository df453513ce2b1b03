#include "pdl/dal/content/ContentIndex.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

ContentIndex::ContentIndex(Content& content)
    : m_Revision(content.GetRevision()), m_Size(content.OperatorList.size()), m_End(content.OperatorList.end())
{
    ADP::Content::Operators& list = content.OperatorList;
    if (m_Size >= Walk)
        return;
    Nodes.reserve(m_Size);
    Types.reserve(m_Size);
    std::size_t slots = 16;
    while (slots < 2 * m_Size)
        slots *= 2;
    m_Slots.assign(slots, 0);
    // One walk over the list, which is what costs: an element without
    // operator found on the way leaves the index empty, as if never made.
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        if (!*it) {
            std::vector<OpIt>().swap(Nodes);
            std::vector<std::int32_t>().swap(Types);
            std::vector<std::uint32_t>().swap(m_Slots);
            return;
        }
        std::size_t slot = SlotOf(&*it);
        while (m_Slots[slot] != 0)
            slot = (slot + 1) & (m_Slots.size() - 1);
        Nodes.push_back(it);
        Types.push_back(static_cast<std::int32_t>((*it)->Type));
        m_Slots[slot] = static_cast<std::uint32_t>(Nodes.size());
    }
}

std::size_t ContentIndex::SlotOf(const void* element) const
{
    // Fibonacci hashing of the address: its high bits pick the slot.
    const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(element));
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (m_Slots.size() - 1);
}

bool ContentIndex::Find(const OpIt& it, std::uint32_t& at) const
{
    if (Nodes.empty() || it == m_End)
        return false;
    const void* element = &*it;
    for (std::size_t slot = SlotOf(element);; slot = (slot + 1) & (m_Slots.size() - 1)) {
        const std::uint32_t entry = m_Slots[slot];
        if (entry == 0)
            return false;
        if (&*Nodes[entry - 1] == element) {
            at = entry - 1;
            return true;
        }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
