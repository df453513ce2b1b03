/*
 * Keeps keys and shared object values in the order they were added, in one array whose first
 * m_Size of m_Capacity slots are in use. Lookups by a single key go through Find, which scans a
 * small array and otherwise builds a hash index on demand, even from a const call, so concurrent
 * readers need a common lock. Appending extends an existing index, while erasing, assigning and
 * clearing drop it. Copying makes new objects; Get hands out the stored ones. A used slot without
 * a value is reported as an inconsistency.
 */
#include "pdl/cos/Dictionary.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Storage grows by this many entries whenever it is full, or by half its
// size once that is more, so that filling a large dictionary entry by entry
// copies each entry a bounded number of times.
const std::size_t GrowthStep = 3;

// Below this size a linear scan is as fast as a hash lookup.
const std::size_t IndexThreshold = 16;

} // namespace

// Maps a key to its slot number. Numbers, unlike pointers, stay right when the array is moved to
// larger storage.
struct Dictionary::KeyIndex {
    std::unordered_map<std::string, std::size_t> positions;
};

Dictionary::Dictionary() : m_Size(0), m_Capacity(0) {}

Dictionary::Dictionary(const Dictionary& source) : m_Size(0), m_Capacity(0)
{
    if (source.m_Size == 0)
        return;
    // The copy gets exactly as many slots as there are entries, so the first new key added to it
    // makes it grow.
    m_Items.reset(new DicItem[source.m_Size]);
    m_Capacity = source.m_Size;
    for (std::size_t i = 0; i < source.m_Size; ++i) {
        const DicItem& item = source.m_Items[i];
        if (!item.value)
            PDL_THROW(ERR_INCONSISTENCY);
        ObjectPtr copy = boost::make_shared<Object>(*item.value);
        m_Items[i].key = item.key;
        m_Items[i].value = copy;
        m_Size = i + 1;
    }
}

// Defined here because the owning pointer to the index can delete it only where KeyIndex is
// complete.
Dictionary::~Dictionary() {}

Dictionary& Dictionary::operator=(const Dictionary& source)
{
    // The source may be reachable only through our own values (a dictionary
    // nested in one of them): keep those alive until the copy is done.
    std::vector<ObjectPtr> previous;
    previous.reserve(m_Size);
    for (std::size_t i = 0; i < m_Size; ++i)
        previous.push_back(m_Items[i].value);

    m_Index.reset();
    const std::size_t size = source.m_Size;
    if (m_Capacity < size) {
        std::unique_ptr<DicItem[]> storage(new DicItem[size]);
        m_Items.swap(storage);
        m_Capacity = size;
    } else {
        // Slots beyond the new size are emptied, or they would keep their objects alive unseen:
        // going from 5 entries to 2 clears slots 2 to 4.
        for (std::size_t i = size; i < m_Size; ++i) {
            m_Items[i].key.clear();
            m_Items[i].value.reset();
        }
    }
    m_Size = size;
    for (std::size_t i = 0; i < size; ++i) {
        const DicItem& item = source.m_Items[i];
        if (!item.value)
            PDL_THROW(ERR_INCONSISTENCY);
        // The copy is finished before the slot is written, so assigning a dictionary to itself
        // works: `item` is then that very slot.
        ObjectPtr copy = boost::make_shared<Object>(*item.value);
        m_Items[i].key = item.key;
        m_Items[i].value = copy;
    }
    return *this;
}

// Returns the slot of the key, or m_Size when it is absent, which callers test for. With 15
// entries it scans; from 16 on it uses the index.
std::size_t Dictionary::Find(const std::string& key) const
{
    if (m_Size < IndexThreshold) {
        for (std::size_t i = 0; i < m_Size; ++i) {
            if (m_Items[i].key == key)
                return i;
        }
        return m_Size;
    }
    if (!m_Index) {
        std::unique_ptr<KeyIndex> index(new KeyIndex);
        index->positions.reserve(m_Size);
        // The first entry of a key wins, as in the linear scan.
        for (std::size_t i = 0; i < m_Size; ++i)
            index->positions.emplace(m_Items[i].key, i);
        // Installed only once complete, so a failed allocation leaves no partial index behind.
        m_Index.swap(index);
    }
    auto found = m_Index->positions.find(key);
    return found == m_Index->positions.end() ? m_Size : found->second;
}

void Dictionary::IndexAppended(std::size_t position)
{
    if (m_Index)
        m_Index->positions.emplace(m_Items[position].key, position);
}

ObjectPtr Dictionary::Get(const std::string& key)
{
    const std::size_t position = Find(key);
    if (position == m_Size)
        return ObjectPtr();
    if (!m_Items[position].value)
        PDL_THROW(ERR_INCONSISTENCY);
    return m_Items[position].value;
}

const ConstObjectPtr Dictionary::Get(const std::string& key) const
{
    const std::size_t position = Find(key);
    if (position == m_Size)
        return ConstObjectPtr();
    if (!m_Items[position].value)
        PDL_THROW(ERR_INCONSISTENCY);
    return m_Items[position].value;
}

// The order of the entries decides, not that of the names: with W stored before Width, asking for
// Width or W gives W. An empty second or third name is ignored. The static null pointer gives the
// returned reference something to refer to when nothing matches.
const ObjectPtr& Dictionary::FindAny(const std::string& name1, const std::string& name2,
                                     const std::string& name3) const
{
    static const ObjectPtr s_None;
    for (std::size_t i = 0; i < m_Size; ++i) {
        const std::string& key = m_Items[i].key;
        if (key == name1 || (!name2.empty() && key == name2) || (!name3.empty() && key == name3)) {
            if (!m_Items[i].value)
                PDL_THROW(ERR_INCONSISTENCY);
            return m_Items[i].value;
        }
    }
    return s_None;
}

ObjectPtr Dictionary::GetAny(const std::string& name1, const std::string& name2, const std::string& name3)
{
    return FindAny(name1, name2, name3);
}

const ConstObjectPtr Dictionary::GetAny(const std::string& name1, const std::string& name2,
                                        const std::string& name3) const
{
    return FindAny(name1, name2, name3);
}

void Dictionary::Set(const std::string& key, ObjectPtr value)
{
    if (!value) {
        Erase(key);
        return;
    }
    // In PDF a stream must be an indirect object, so it cannot be a direct value here.
    if (!Object::IsValidName(key) || value->type == Object::Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::size_t position = Find(key);
    if (position < m_Size) {
        m_Items[position].value.swap(value); // the old value is released on return
        return;
    }
    DicItem item;
    item.key = key;
    item.value.swap(value);
    if (m_Size == m_Capacity)
        Grow();
    m_Items[m_Size] = std::move(item);
    ++m_Size;
    IndexAppended(m_Size - 1);
}

void Dictionary::Erase(const std::string& key)
{
    const std::size_t position = Find(key);
    if (position == m_Size)
        return;
    m_Index.reset(); // positions shift
    // Released only after the entries are consistent again.
    ObjectPtr removed;
    removed.swap(m_Items[position].value);
    for (std::size_t i = position + 1; i < m_Size; ++i)
        m_Items[i - 1] = std::move(m_Items[i]);
    --m_Size;
    // The last slot was moved from or held the removed entry, so it is emptied before reuse.
    m_Items[m_Size].key.clear();
    m_Items[m_Size].value.reset();
}

void Dictionary::Reserve(std::size_t count)
{
    if (m_Capacity >= count)
        return;
    std::unique_ptr<DicItem[]> storage(new DicItem[count]);
    for (std::size_t i = 0; i < m_Size; ++i)
        storage[i] = std::move(m_Items[i]);
    m_Items.swap(storage);
    m_Capacity = count;
}

void Dictionary::Grow()
{
    // From empty, the capacity goes 0, 3, 6, 9, 13, 19: steps of 3 until half the capacity is
    // more.
    const std::size_t step = std::max(GrowthStep, m_Capacity / 2);
    if (m_Capacity > std::numeric_limits<std::size_t>::max() - step)
        throw std::bad_alloc();
    Reserve(m_Capacity + step);
}

void Dictionary::Clear()
{
    std::unique_ptr<DicItem[]> previous;
    // The old entries are released on return, when the dictionary is already empty and consistent.
    previous.swap(m_Items);
    m_Index.reset();
    m_Size = 0;
    m_Capacity = 0;
}

void Dictionary::Swap(Dictionary& other) noexcept
{
    m_Items.swap(other.m_Items);
    m_Index.swap(other.m_Index);
    std::swap(m_Size, other.m_Size);
    std::swap(m_Capacity, other.m_Capacity);
}

const Dictionary::DicItem& Dictionary::operator[](std::size_t position) const
{
    if (position >= m_Size)
        PDL_THROW(ERR_WRONG_PARAM);
    return m_Items[position];
}

// Adds a missing key with an object made from nullptr. The reference points into the array, so it
// must not be used after a call that adds, erases or clears entries.
ObjectPtr& Dictionary::operator[](const std::string& key)
{
    const std::size_t position = Find(key);
    if (position < m_Size) {
        if (!m_Items[position].value)
            PDL_THROW(ERR_INCONSISTENCY);
        return m_Items[position].value;
    }
    DicItem item;
    item.key = key;
    item.value = boost::make_shared<Object>(nullptr);
    if (m_Size == m_Capacity)
        Grow();
    m_Items[m_Size] = std::move(item);
    // The count rises last, so if the index cannot grow, the new entry is not counted.
    IndexAppended(m_Size);
    return m_Items[m_Size++].value;
}

const ConstObjectPtr Dictionary::operator[](const std::string& key) const
{
    return Get(key);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
