#include "pdl/adp/document/SwapQueue.h"

#include <iterator>
#include <tuple>
#include <utility>

#include "pdl/adp/Memory/SwapableRef.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

bool SwapQueue::Key::operator<(const Key& other) const
{
    return std::tie(stamp, order) < std::tie(other.stamp, other.order);
}

void SwapQueue::Add(Memory::SwapableRef& record)
{
    m_Keys.insert(Key{record.m_TimeStamp, record.m_Order, &record});
    record.m_QueuedStamp = record.m_TimeStamp;
}

void SwapQueue::Remove(Memory::SwapableRef& record)
{
    const auto found = m_Keys.find(Key{record.m_QueuedStamp, record.m_Order, &record});
    if (found != m_Keys.end() && found->record == &record)
        m_Keys.erase(found);
    else
        m_Parked.erase(&record);
}

SwapQueue::Keys::iterator SwapQueue::Requeue(Keys::iterator it)
{
    // The node is reused, so nothing is allocated.
    Memory::SwapableRef* record = it->record;
    const bool first = it == m_Keys.begin();
    const auto before = first ? m_Keys.end() : std::prev(it);
    auto node = m_Keys.extract(it);
    node.value().stamp = record->m_TimeStamp;
    record->m_QueuedStamp = record->m_TimeStamp;
    m_Keys.insert(std::move(node));
    return first ? m_Keys.begin() : std::next(before);
}

Memory::SwapableRef* SwapQueue::Oldest()
{
    for (auto it = m_Keys.begin(); it != m_Keys.end();) {
        Memory::SwapableRef* record = it->record;
        if (record->m_TimeStamp != it->stamp) {
            it = Requeue(it);
            continue;
        }
        if (record->m_LockCount == 0)
            return record;
        ++it;
    }
    return nullptr;
}

std::vector<Memory::SwapableRef*> SwapQueue::OldestClean(std::size_t count, bool park)
{
    std::vector<Memory::SwapableRef*> found;
    for (auto it = m_Keys.begin(); it != m_Keys.end() && found.size() < count;) {
        Memory::SwapableRef* record = it->record;
        if (record->m_TimeStamp != it->stamp) {
            it = Requeue(it);
            continue;
        }
        if (park && record->m_Modified) {
            m_Parked.insert(record);
            it = m_Keys.erase(it);
            continue;
        }
        if (record->m_LockCount == 0 && !record->m_Modified && !record->m_View)
            found.push_back(record);
        ++it;
    }
    return found;
}

void SwapQueue::Unpark()
{
    for (Memory::SwapableRef* record : m_Parked)
        Add(*record);
    m_Parked.clear();
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
