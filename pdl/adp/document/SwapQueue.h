#pragma once
// The loaded objects of priority High of one typed document, in the order in
// which its swap pass unloads them: least recently used first, and among
// equal use stamps the first in the document's entry list.
//
// Loading and unloading update the queue; a use only moves the record's
// stamp, and the queue catches up lazily: a record whose stamp moved since it
// was queued is queued anew when the search meets it. Keys only grow, so the
// first record met whose key is current and that no pin holds is the oldest
// unpinned one. Each use moves a record at most once, which keeps the search
// at a logarithm per unload, plus the pinned records at the front.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace Memory {
struct SwapableRef;
}

class SwapQueue {
public:
    // A record that now holds a loaded object of priority High; its entry
    // order must not change while it is queued.
    void Add(Memory::SwapableRef& record);
    // A record whose object is about to be unloaded; one not queued is left.
    void Remove(Memory::SwapableRef& record);
    // Loaded objects of priority High, pinned and parked ones included.
    std::size_t Count() const { return m_Keys.size() + m_Parked.size(); }
    // The unpinned record with the smallest use stamp and entry order; null
    // when every queued record is pinned.
    Memory::SwapableRef* Oldest();
    // Up to `count` unpinned, unchanged records that are no views, least
    // recently used first, found in one walk. With `park`, the changed
    // records the walk meets leave the walks (Oldest's too) until Unpark, so
    // that changes kept loaded are not walked past again at every call.
    std::vector<Memory::SwapableRef*> OldestClean(std::size_t count, bool park = false);
    // The parked records take their place again; call when a changed record
    // may have become clean.
    void Unpark();
    std::size_t ParkedCount() const { return m_Parked.size(); }
    void Clear()
    {
        m_Keys.clear();
        m_Parked.clear();
    }
    // Calls `visit` with each queued record, parked ones included.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const Key& key : m_Keys)
            visit(*key.record);
        for (Memory::SwapableRef* record : m_Parked)
            visit(*record);
    }

private:
    struct Key {
        std::uint64_t stamp;
        std::uint64_t order;
        Memory::SwapableRef* record;
        bool operator<(const Key& other) const;
    };
    typedef std::set<Key> Keys;
    // Queues again the record at `it`, used since it was queued, under its
    // current stamp (which lies behind `it`); the walk goes on at the result.
    Keys::iterator Requeue(Keys::iterator it);

    Keys m_Keys;
    std::set<Memory::SwapableRef*> m_Parked;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
