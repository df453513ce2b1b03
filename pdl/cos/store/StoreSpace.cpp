/*
 * Keeps the placed texts ordered by position and, beside them, the free space after each text as
 * holes ordered by size. FindPlace only proposes a position; the space counts as taken once Insert
 * records an entry there, and Erase gives it back. Holes are not linked to their entries but
 * recomputed from neighbouring ones, so both must change in step.
 */
#include "pdl/cos/store/StoreSpace.h"

#include <iterator>
#include <tuple>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Insert refuses negative offsets and lengths, so the unsigned sum cannot wrap.
std::uint64_t EndOf(const StoreSpace::Entry& entry)
{
    return static_cast<std::uint64_t>(entry.m_Offset) + static_cast<std::uint64_t>(entry.m_Length);
}

} // namespace

// Capacity compares first, which lets lower_bound find the tightest fit; ties go to the lowest
// file, then the lowest offset.
bool StoreSpace::Hole::operator<(const Hole& other) const
{
    return std::tie(capacity, fileIndex, offset) < std::tie(other.capacity, other.fileIndex, other.offset);
}

// A text at offset 100 with length 50 and the next at 180 gives a hole of 30 at 150.
StoreSpace::Hole StoreSpace::HoleAfter(const Entry& entry, Iterator next) const
{
    const std::uint64_t end = EndOf(entry);
    Hole hole{0, entry.m_FileIndex, static_cast<std::int64_t>(end)};
    if (next != m_Entries.end() && next->m_FileIndex == entry.m_FileIndex) {
        const std::uint64_t nextOffset = static_cast<std::uint64_t>(next->m_Offset);
        hole.capacity = nextOffset > end ? nextOffset - end : 0;
    } else {
        // Text after the last one of a file must end below the limit.
        const std::uint64_t limit = static_cast<std::uint64_t>(kPlacedEndLimit);
        hole.capacity = end < limit ? limit - 1 - end : 0;
    }
    return hole;
}

void StoreSpace::AddHole(const Hole& hole)
{
    if (hole.capacity > 0)
        m_Holes.insert(hole);
}

void StoreSpace::RemoveHole(const Hole& hole)
{
    if (hole.capacity > 0)
        m_Holes.erase(hole);
}

StoreSpace::Place StoreSpace::FindPlace(std::uint64_t length, std::size_t fileCount) const
{
    // With holes of 10, 40 and 100, a length of 30 gets the one of 40.
    const auto hole = m_Holes.lower_bound(Hole{length, 0, 0});
    if (hole != m_Holes.end())
        return Place{hole->fileIndex, hole->offset};
    // No hole holds the text: offset 0 of a file without texts.
    if (m_FileCounts.empty() || m_FileCounts[0] == 0)
        return Place{0, 0};
    std::size_t lastUsed = 0;
    for (std::size_t f = 0; f < m_FileCounts.size(); ++f)
        if (m_FileCounts[f] > 0)
            lastUsed = f;
    // File 0 is in use here, so this finds the first empty file below the last used one: counts 2,
    // 0, 1 give file 1.
    for (std::size_t f = 1; f < lastUsed; ++f)
        if (m_FileCounts[f] == 0 && m_FileCounts[f - 1] > 0)
            return Place{f, 0};
    return Place{fileCount, 0};
}

StoreSpace::Iterator StoreSpace::Insert(const Entry& entry)
{
    if (entry.m_Length <= 0 || entry.m_Offset < 0)
        PDL_THROW(ERR_INCONSISTENCY);
    // Room for the count first, so that nothing below can fail half-way but
    // the set's own allocation.
    if (m_FileCounts.size() <= entry.m_FileIndex)
        m_FileCounts.resize(static_cast<std::size_t>(entry.m_FileIndex) + 1, 0);

    const Iterator next = m_Entries.lower_bound(entry);
    const bool hasPrevious = next != m_Entries.begin() && std::prev(next)->m_FileIndex == entry.m_FileIndex;
    const Iterator previous = hasPrevious ? std::prev(next) : m_Entries.end();
    if ((hasPrevious && EndOf(*previous) > static_cast<std::uint64_t>(entry.m_Offset)) ||
        (next != m_Entries.end() && next->m_FileIndex == entry.m_FileIndex &&
         EndOf(entry) > static_cast<std::uint64_t>(next->m_Offset)))
        PDL_THROW(ERR_INCONSISTENCY);

    // The new holes go in before the old one comes out, because only insertion can throw.
    const Iterator placed = m_Entries.insert(next, entry);
    try {
        if (hasPrevious) {
            AddHole(HoleAfter(*previous, placed));
        }
        AddHole(HoleAfter(*placed, next));
    } catch (...) {
        // Harmless if that hole was never added.
        if (hasPrevious)
            RemoveHole(HoleAfter(*previous, placed));
        m_Entries.erase(placed);
        throw;
    }
    // The old hole spanned the place now taken; recomputing it from the same neighbours yields the
    // key it was stored under.
    if (hasPrevious)
        RemoveHole(HoleAfter(*previous, next));
    ++m_FileCounts[entry.m_FileIndex];
    return placed;
}

void StoreSpace::Erase(Iterator entry)
{
    const Iterator next = std::next(entry);
    const bool hasPrevious = entry != m_Entries.begin() && std::prev(entry)->m_FileIndex == entry->m_FileIndex;
    // Both holes must be computed while the entry is still in the set, as the previous one is
    // measured up to it.
    RemoveHole(HoleAfter(*entry, next));
    if (hasPrevious) {
        const Iterator previous = std::prev(entry);
        RemoveHole(HoleAfter(*previous, entry));
        // The only allocation: should it fail, the merged space is simply
        // not offered again.
        try {
            AddHole(HoleAfter(*previous, next));
        } catch (...) {
        }
    }
    // Reads the entry, so it has to precede the erase that invalidates the iterator.
    --m_FileCounts[entry->m_FileIndex];
    m_Entries.erase(entry);
}

void StoreSpace::Clear()
{
    m_Entries.clear();
    m_Holes.clear();
    m_FileCounts.clear();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
