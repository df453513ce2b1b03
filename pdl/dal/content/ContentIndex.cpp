#include "pdl/dal/content/ContentIndex.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

using ADP::Content::OperatorType;

namespace {

// The most elements an insertion followed by the index may move.
constexpr std::size_t kNearEnd = 64;

// Room for a few more elements than now: the insertions an index is kept
// through come in runs (a new path's operators), and doubling each part of
// an index kept for every content in the cache would double its memory.
template <class Vector>
void MakeRoom(Vector& v)
{
    if (v.size() == v.capacity())
        v.reserve(v.size() + ContentIndex::kRoom);
}

} // namespace

ContentIndex::ContentIndex(Content& content)
    : m_Revision(content.GetRevision()), m_Size(content.OperatorList.size()), m_End(content.OperatorList.end())
{
    ADP::Content::Operators& list = content.OperatorList;
    if (m_Size >= Walk)
        return;
    Nodes.reserve(m_Size + kRoom);
    Types.reserve(m_Size + kRoom);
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
        Nodes.push_back(it);
        Types.push_back(static_cast<std::int32_t>((*it)->Type));
        Place(&*it, static_cast<std::uint32_t>(Nodes.size()));
    }
}

void ContentIndex::Carry(const Content& content)
{
    m_Revision = content.GetRevision();
}

bool ContentIndex::Insert(const Content& content, std::uint32_t at, const OpIt& inserted)
{
    const std::size_t n = Nodes.size();
    // Followed only near the end, where a new path goes mostly: what stands
    // after the new element moves, and a path put in early on a long list
    // would move most of it at every operator instead of making the index
    // once at the next read.
    if (n == 0 || n != m_Size || content.OperatorList.size() != n + 1 || at == 0 || at > n || n - at > kNearEnd ||
        n + 1 >= Walk || !*inserted ||
        !((*inserted)->IsPathConstructionOperator() || (*inserted)->IsPathPaintingOperator()))
        return false;
    // Kept only when the element before sets no line (BT, Tm, TL, Td, T*):
    // the new element then stands at the line matrix in effect after it,
    // which is the one at it.
    if (!LineOf.empty()) {
        const std::int32_t before = Types[at - 1];
        for (OperatorType type : {OperatorType::BT, OperatorType::Tm, OperatorType::TL, OperatorType::Td,
                                  OperatorType::T_star})
            if (before == static_cast<std::int32_t>(type)) {
                LineOf.clear();
                Lines.clear();
            }
    }
    const auto moved = [at](std::uint32_t position) {
        return position != None && position != Walk && position >= at ? position + 1 : position;
    };

    MakeRoom(Nodes);
    Nodes.insert(Nodes.begin() + at, inserted);
    MakeRoom(Types);
    Types.insert(Types.begin() + at, static_cast<std::int32_t>((*inserted)->Type));
    if (2 * Nodes.size() > m_Slots.size()) {
        Rehash();
    } else {
        // From the last element down, so that the entry looked for is never
        // one already moved on.
        for (std::size_t j = Nodes.size() - 1; j > at; --j) {
            std::size_t slot = SlotOf(&*Nodes[j]);
            while (m_Slots[slot] != j)
                slot = (slot + 1) & (m_Slots.size() - 1);
            m_Slots[slot] = static_cast<std::uint32_t>(j + 1);
        }
        Place(&*inserted, at + 1);
    }

    // The new element sets nothing: the answer after it is the one after
    // the element before it, and each stretch from `at` on begins one later.
    // An answer never lies after its stretch's start, nor a gs after its
    // element, so only what stands from `at` on moves.
    for (std::vector<Stretch>& stretches : Params)
        for (auto stretch = stretches.rbegin(); stretch != stretches.rend() && stretch->From >= at; ++stretch) {
            ++stretch->From;
            stretch->Answer = moved(stretch->Answer);
        }
    if (!GSEntries.empty()) {
        MakeRoom(GSEntries);
        GSEntries.insert(GSEntries.begin() + at, 0);
    }
    if (!LastGS.empty()) {
        for (std::size_t j = at; j < LastGS.size(); ++j)
            LastGS[j] = moved(LastGS[j]);
        const std::uint32_t before = LastGS[at - 1];
        MakeRoom(LastGS);
        LastGS.insert(LastGS.begin() + at, before);
    }
    if (!LineOf.empty()) {
        const std::uint32_t line = LineOf[at - 1];
        MakeRoom(LineOf);
        LineOf.insert(LineOf.begin() + at, line);
    }
    m_Size = Nodes.size();
    m_Revision = content.GetRevision();
    return true;
}

void ContentIndex::Rehash()
{
    std::size_t slots = 16;
    while (slots < 2 * Nodes.size())
        slots *= 2;
    m_Slots.assign(slots, 0);
    for (std::size_t k = 0; k < Nodes.size(); ++k)
        Place(&*Nodes[k], static_cast<std::uint32_t>(k + 1));
}

void ContentIndex::Place(const void* element, std::uint32_t entry)
{
    std::size_t slot = SlotOf(element);
    while (m_Slots[slot] != 0)
        slot = (slot + 1) & (m_Slots.size() - 1);
    m_Slots[slot] = entry;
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
