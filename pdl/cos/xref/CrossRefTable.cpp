#include "pdl/cos/xref/CrossRefTable.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const std::uint16_t kLastGeneration = 65535;
const std::size_t kNone = std::string::npos;
// Numbers below this, or below twice the table's size, get a slot in the
// dense slot table; larger ones (a damaged file's stray numbers) a map entry.
const std::size_t kDenseSlots = 65536;
// Free entries added for missing numbers at most: the larger of this and
// four times the table. Numbers from a damaged file may leave gaps of
// billions; those stay gaps, which end a run like an unselected entry.
const std::uint64_t kMinGapFill = 1u << 20;
// Entries whose pages a load maps at once at most.
const std::uint64_t kMappedEntries = 1u << 20;

bool LessNumber(const CRTEntry& entry, ObjNo number) { return entry.m_ID.objNo < number; }

// The first entry of the sorted table whose number is not below `number`: in
// a table numbered from 0 without gaps that is the entry at the number's
// place, which is tried before the search.
std::vector<CRTEntry>::const_iterator FirstNotBelow(const std::vector<CRTEntry>& entries, ObjNo number)
{
    if (number < entries.size() && entries[number].m_ID.objNo == number &&
        (number == 0 || entries[number - 1].m_ID.objNo < number))
        return entries.begin() + static_cast<std::ptrdiff_t>(number);
    return std::lower_bound(entries.begin(), entries.end(), number, LessNumber);
}

// Object number and generation read at `position`, when "N G obj" is there.
bool ReadHeader(Reader& reader, std::int64_t position, ObjID& id)
{
    try {
        reader.SetStreamPos(position);
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        const ObjectPtr keyword = reader.Read(false, false);
        if (number->type != Object::Numeric || generation->type != Object::Numeric || keyword->text != "obj")
            return false;
        std::int64_t n = 0;
        std::int64_t g = 0;
        if (!number->TryToInt(n) || !generation->TryToInt(g))
            return false;
        if (n < 1 || static_cast<ObjNo>(n) > CrossRefTable::MaxObjNo || g < 0 || g > 65535)
            return false;
        id = ObjID(static_cast<ObjNo>(n), static_cast<std::uint16_t>(g));
        return true;
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return false;
    }
}

} // namespace

void CrossRefTable::Reserve(std::size_t count)
{
    if (m_Entries.capacity() - m_Entries.size() < count)
        m_Entries.reserve(std::max(m_Entries.size() + count, 2 * m_Entries.capacity()));
}

// --- lookups ---

std::size_t CrossRefTable::FindInUseIndex(const ObjID& id) const
{
    std::vector<CRTEntry>::const_iterator it = m_Entries.begin();
    if (!m_Loading)
        it = FirstNotBelow(m_Entries, id.objNo);
    for (; it != m_Entries.end(); ++it) {
        if (!m_Loading && it->m_ID.objNo != id.objNo)
            break;
        if (it->IsInUse() && it->m_ID == id)
            return static_cast<std::size_t>(it - m_Entries.begin());
    }
    return kNone;
}

std::size_t CrossRefTable::FindNumberIndex(ObjNo objNo) const
{
    if (m_Loading) {
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].m_ID.objNo == objNo)
                return i;
        return kNone;
    }
    const std::vector<CRTEntry>::const_iterator it = FirstNotBelow(m_Entries, objNo);
    if (it == m_Entries.end() || it->m_ID.objNo != objNo)
        return kNone;
    return static_cast<std::size_t>(it - m_Entries.begin());
}

std::size_t CrossRefTable::FindIDIndex(const ObjID& id) const
{
    // Outside loading each number has one entry; while loading, the first
    // entry with the same number and generation counts.
    if (m_Loading) {
        for (std::size_t i = 0; i < m_Entries.size(); ++i)
            if (m_Entries[i].m_ID == id)
                return i;
        return kNone;
    }
    const std::size_t index = FindNumberIndex(id.objNo);
    if (index == kNone || m_Entries[index].m_ID.genNo != id.genNo)
        return kNone;
    return index;
}

const CRTEntry* CrossRefTable::FindInUse(const ObjID& id) const
{
    const std::size_t index = FindInUseIndex(id);
    return index == kNone ? nullptr : &m_Entries[index];
}

CRTEntry* CrossRefTable::FindNumber(ObjNo objNo)
{
    const std::size_t index = FindNumberIndex(objNo);
    return index == kNone ? nullptr : &m_Entries[index];
}

CRTEntry* CrossRefTable::FindID(const ObjID& id)
{
    const std::size_t index = FindIDIndex(id);
    return index == kNone ? nullptr : &m_Entries[index];
}

const CRTEntry& CrossRefTable::GetObjEntry(const ObjID& id) const
{
    const CRTEntry* entry = FindInUse(id);
    if (!entry)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return *entry;
}

CRTEntry& CrossRefTable::GetEntry(ObjNo objNo)
{
    CRTEntry* entry = FindNumber(objNo);
    if (!entry)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return *entry;
}

bool CrossRefTable::Exists(const ObjID& id) const
{
    return id.IsValid() && FindInUseIndex(id) != kNone && !IsHidden(id.objNo);
}

const CRTEntry* CrossRefTable::FindInUseNumber(ObjNo objNo) const
{
    if (m_Loading) {
        for (const CRTEntry& entry : m_Entries)
            if (entry.m_ID.objNo == objNo && entry.IsInUse())
                return &entry;
        return nullptr;
    }
    for (std::vector<CRTEntry>::const_iterator it = FirstNotBelow(m_Entries, objNo);
         it != m_Entries.end() && it->m_ID.objNo == objNo; ++it)
        if (it->IsInUse())
            return &*it;
    return nullptr;
}

bool CrossRefTable::HasGaps() const
{
    // Sorted from number 0 without gaps, entry i holds number i.
    return !m_Entries.empty() && m_Entries.back().m_ID.objNo + 1 != m_Entries.size();
}

bool CrossRefTable::HasCreatedInUse() const
{
    for (const CRTEntry& entry : m_Entries)
        if (entry.IsInUse() && entry.IsCreated())
            return true;
    return false;
}

bool CrossRefTable::IsHidden(ObjNo objNo) const
{
    if (m_Loading)
        return std::find(m_Hidden.begin(), m_Hidden.end(), objNo) != m_Hidden.end();
    if (!m_HiddenMarks.empty())
        return objNo < m_HiddenMarks.size() && m_HiddenMarks[objNo];
    return std::binary_search(m_Hidden.begin(), m_Hidden.end(), objNo);
}

void CrossRefTable::RebuildHiddenMarks()
{
    std::vector<bool>().swap(m_HiddenMarks);
    // Marks cost a bit for every number up to the largest hidden one: kept
    // only where that is of the order of the entries.
    if (m_Hidden.empty() || m_Hidden.back() >= 4 * static_cast<ObjNo>(m_Entries.size()) + 4096)
        return;
    try {
        m_HiddenMarks.assign(static_cast<std::size_t>(m_Hidden.back()) + 1, false);
    } catch (const std::bad_alloc&) {
        std::vector<bool>().swap(m_HiddenMarks);
        return;
    }
    for (const ObjNo objNo : m_Hidden)
        m_HiddenMarks[static_cast<std::size_t>(objNo)] = true;
}

void CrossRefTable::Hide(ObjNo objNo)
{
    if (m_Loading) {
        if (std::find(m_Hidden.begin(), m_Hidden.end(), objNo) == m_Hidden.end())
            m_Hidden.push_back(objNo);
        return;
    }
    const std::vector<ObjNo>::iterator it = std::lower_bound(m_Hidden.begin(), m_Hidden.end(), objNo);
    if (it == m_Hidden.end() || *it != objNo) {
        m_Hidden.insert(it, objNo);
        if (objNo < m_HiddenMarks.size())
            m_HiddenMarks[static_cast<std::size_t>(objNo)] = true;
        else
            RebuildHiddenMarks();
    }
}

void CrossRefTable::HideCrossReferenceStream(ObjNo objNo, std::int64_t offset, std::int64_t header)
{
    // An entry that lists the stream itself points at its header, or where
    // the section's offset points.
    const CRTEntry* defined = FindAdded(objNo);
    if (defined && defined->IsInUse() &&
        (defined->m_Container != 0 || defined->m_Position < offset || defined->m_Position > header))
        return;
    Hide(objNo);
}

void CrossRefTable::Unhide(ObjNo objNo)
{
    const std::vector<ObjNo>::iterator it = m_Loading ? std::find(m_Hidden.begin(), m_Hidden.end(), objNo)
                                                      : std::lower_bound(m_Hidden.begin(), m_Hidden.end(), objNo);
    if (it == m_Hidden.end() || *it != objNo)
        return;
    m_Hidden.erase(it);
    if (objNo < m_HiddenMarks.size())
        m_HiddenMarks[static_cast<std::size_t>(objNo)] = false;
}

void CrossRefTable::GetExisting(std::vector<ObjID>& ids, std::size_t first, std::size_t count) const
{
    ids.clear();
    if (first >= m_Entries.size())
        return;
    const std::size_t limit = count == 0 ? m_Entries.size() : count;
    ids.reserve(std::min(limit, m_Entries.size() - first));
    // Once loaded, the entries and the hidden numbers are both in number
    // order: the hidden numbers are walked alongside the entries.
    std::vector<ObjNo>::const_iterator hidden = m_Hidden.begin();
    for (std::size_t i = first; i < m_Entries.size() && ids.size() < limit; ++i) {
        const CRTEntry& entry = m_Entries[i];
        // A damaged file can give an in-use entry generation 65535, which no
        // object may carry: such an id does not exist and is not listed.
        if (!entry.IsInUse() || !entry.m_ID.IsValid())
            continue;
        const ObjNo number = entry.m_ID.objNo;
        bool isHidden = false;
        if (m_Loading) {
            isHidden = IsHidden(number);
        } else {
            while (hidden != m_Hidden.end() && *hidden < number)
                ++hidden;
            isHidden = hidden != m_Hidden.end() && *hidden == number;
        }
        if (!isHidden)
            ids.push_back(entry.m_ID);
    }
}

void CrossRefTable::GroupByContainer(std::vector<ObjID>& ids) const
{
    struct Place {
        ObjNo container;
        std::int64_t position;
        std::size_t order;
    };
    std::vector<Place> places(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const CRTEntry* entry = FindInUse(ids[i]);
        places[i] = entry ? Place{entry->m_Container, entry->m_Position, i} : Place{0, -1, i};
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.container != b.container)
            return a.container < b.container;
        if (a.position != b.position)
            return a.position < b.position;
        return a.order < b.order;
    });
    std::vector<ObjID> grouped;
    grouped.reserve(ids.size());
    for (const Place& place : places)
        grouped.push_back(ids[place.order]);
    ids.swap(grouped);
}

// --- numbers and positions ---

bool CrossRefTable::FirstMissing(std::size_t& k, ObjNo& candidate, ObjNo end, bool (*taken)(const void*, ObjNo),
                                 const void* context) const
{
    // Missing numbers that the file still uses for hidden objects (a
    // cross-reference stream or an object stream without an entry of its
    // own) are passed over: an object given such a number could not be read.
    // `taken` is asked of the numbers missing from the table, past its end
    // too.
    for (; k <= m_Entries.size(); ++k) {
        const ObjNo limit = std::min(k < m_Entries.size() ? m_Entries[k].m_ID.objNo : MaxObjNo + 1, end);
        while (candidate < limit && (IsHidden(candidate) || (taken && taken(context, candidate))))
            ++candidate;
        if (candidate < limit)
            return true;
        if (k == m_Entries.size() || m_Entries[k].m_ID.objNo >= end)
            return false;
        candidate = std::max(candidate, m_Entries[k].m_ID.objNo + 1);
    }
    return false;
}

ObjNo CrossRefTable::NumbersEnd() const
{
    const ObjNo entries = m_Entries.empty() ? 0 : m_Entries.back().m_ID.objNo + 1;
    return m_Hidden.empty() ? entries : std::max(entries, m_Hidden.back() + 1);
}

ObjID CrossRefTable::GetFreeEntry(bool reuse, CRTSnapshots& history, bool (*taken)(const void*, ObjNo),
                                  const void* context)
{
    std::size_t k = 0;
    ObjNo candidate = 1;
    bool found = false;
    if (m_HandOutFrom > 1) {
        k = static_cast<std::size_t>(FirstNotBelow(m_Entries, m_HandOutFrom) - m_Entries.begin());
        candidate = m_HandOutFrom;
        found = FirstMissing(k, candidate, MaxReadableObjNo + 1, taken, context);
    }
    if (!found) {
        // The first number missing from the table: with numbers ascending
        // from 0, entry i holds number i up to the first gap.
        std::size_t low = 0, high = m_Entries.size();
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            if (m_Entries[mid].m_ID.objNo > mid)
                high = mid;
            else
                low = mid + 1;
        }
        k = low;
        candidate = low == 0 ? 1 : m_Entries[low - 1].m_ID.objNo + 1;
        found = FirstMissing(k, candidate, MaxObjNo + 1, taken, context);
    }
    if (found) {
        const ObjID id(candidate, 0);
        CRTEntry created(id, 0, 0, true, true);
        created.SetCreated();
        m_HandedOut = true;
        m_Entries.insert(m_Entries.begin() + static_cast<std::ptrdiff_t>(k), created);
        m_SlotsValid = false;
        history.Record(CRTEntry(id, 0, 0, false, false));
        return id;
    }

    // Every number has an entry: reuse a free one, if allowed.
    if (reuse) {
        for (CRTEntry& entry : m_Entries) {
            if (entry.IsInUse() || entry.m_ID.genNo == kLastGeneration || IsHidden(entry.m_ID.objNo))
                continue;
            history.Record(entry);
            entry.SetInUse();
            entry.SetModified();
            entry.SetCreated();
            m_HandedOut = true;
            entry.m_Container = 0;
            entry.m_Position = 0;
            return entry.m_ID;
        }
    }
    PDL_THROW(ERR_PDF_CRT_TABLE_FULL);
}

void CrossRefTable::GetFreeEntry(const ObjID& id, CRTSnapshots& history)
{
    // A hidden number is still used by the file (see above).
    if (!id.IsValid() || IsHidden(id.objNo))
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<CRTEntry>::iterator it;
    if (m_Loading) {
        it = std::find_if(m_Entries.begin(), m_Entries.end(),
                          [&id](const CRTEntry& e) { return e.m_ID.objNo >= id.objNo; });
    } else {
        it = std::lower_bound(m_Entries.begin(), m_Entries.end(), id.objNo, LessNumber);
    }
    const CRTEntry created(id, 0, 0, true, true);
    if (it != m_Entries.end() && it->m_ID.objNo == id.objNo) {
        if (it->IsInUse() || it->m_ID.genNo > id.genNo)
            PDL_THROW(ERR_WRONG_PARAM);
        history.Record(*it);
        *it = created;
        return;
    }
    m_Entries.insert(it, created);
    m_SlotsValid = false;
    history.Record(CRTEntry(id, 0, 0, false, false));
}

void CrossRefTable::FreeEntry(const ObjID& id, CRTSnapshots& history)
{
    CRTEntry* entry = FindID(id);
    if (!entry)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (entry->NotInUse())
        PDL_THROW(ERR_INCONSISTENCY);
    history.Record(*entry);
    entry->ClearInUse();
    entry->SetModified();
    if (entry->m_Container != 0)
        entry->m_Flags = static_cast<std::uint8_t>(entry->m_Flags | CRTEntry::FreedCompressed);
    ++entry->m_ID.genNo;
    entry->m_Container = 0;
    entry->m_Position = 0;
}

void CrossRefTable::SetObjPos(const ObjID& id, std::int64_t offset)
{
    CRTEntry* entry = FindID(id);
    if (!entry || entry->NotInUse())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    entry->m_Container = 0;
    entry->m_Position = offset;
    entry->SetModified();
}

void CrossRefTable::SetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index)
{
    CRTEntry* entry = FindID(id);
    if (!entry || entry->NotInUse())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    entry->m_Container = container;
    entry->m_Position = static_cast<std::int64_t>(static_cast<std::uint64_t>(index));
    entry->SetModified();
}

// --- loading ---

void CrossRefTable::BeginLoad()
{
    m_Loading = true;
    // Marked again once the load has sorted the hidden numbers.
    std::vector<bool>().swap(m_HiddenMarks);
    RebuildSlots();
}

void CrossRefTable::BeginSection()
{
    if (m_Loading)
        m_SectionStarts.push_back(m_Entries.size());
}

void CrossRefTable::EndLoad()
{
    m_Loading = false;
    std::vector<std::size_t>().swap(m_SectionStarts);
    // The slots serve the loaders only.
    std::vector<std::uint32_t>().swap(m_Slots);
    m_FarSlots.clear();
    m_SlotsValid = false;
}

void CrossRefTable::Clear()
{
    m_Entries.clear();
    m_SectionStarts.clear();
    m_Slots.clear();
    m_FarSlots.clear();
    m_SlotsValid = true;
}

void CrossRefTable::ReserveAnnounced(std::uint64_t announced, std::uint64_t bytesPerEntry, std::int64_t fileLength)
{
    const std::uint64_t backed = (fileLength > 0 ? static_cast<std::uint64_t>(fileLength) : 0) / bytesPerEntry + 1;
    const std::uint64_t cap = std::min<std::uint64_t>(announced, backed);
    Reserve(static_cast<std::size_t>(std::min<std::uint64_t>(cap, m_Entries.max_size() - m_Entries.size())));
    // The entries a load announces first, backed by the file, are mostly
    // written next: a large table's pages are mapped in one request. Only
    // for the first (an empty table holds none of their numbers) and up to
    // a bound, so that numbers a section may not use map little for nothing.
    if (m_Entries.empty()) {
        const std::uint64_t coming =
            std::min<std::uint64_t>({cap, static_cast<std::uint64_t>(m_Entries.capacity()), kMappedEntries});
        MapForWriting(m_Entries.data(), static_cast<std::size_t>(coming) * sizeof(CRTEntry));
    }
}

std::size_t CrossRefTable::AddedSlot(ObjNo objNo) const
{
    if (objNo < m_Slots.size() && m_Slots[objNo] != 0)
        return m_Slots[objNo];
    if (m_FarSlots.empty())
        return 0;
    const std::unordered_map<ObjNo, std::size_t>::const_iterator far = m_FarSlots.find(objNo);
    return far == m_FarSlots.end() ? 0 : far->second;
}

void CrossRefTable::SetAddedSlot(ObjNo objNo, std::size_t slot)
{
    const std::size_t dense = std::max(kDenseSlots, 2 * m_Entries.size());
    if (objNo < dense && slot <= std::numeric_limits<std::uint32_t>::max()) {
        if (objNo >= m_Slots.size())
            m_Slots.resize(static_cast<std::size_t>(std::max<ObjNo>(objNo + 1, 2 * m_Slots.size())), 0);
        m_Slots[objNo] = static_cast<std::uint32_t>(slot);
    } else {
        m_FarSlots[objNo] = slot;
    }
}

void CrossRefTable::RebuildSlots()
{
    m_Slots.clear();
    m_FarSlots.clear();
    m_SlotsValid = true;
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        if (AddedSlot(m_Entries[i].m_ID.objNo) == 0)
            SetAddedSlot(m_Entries[i].m_ID.objNo, i + 1);
}

void CrossRefTable::AddEntry(const CRTEntry& entry, bool replace)
{
    if (!m_SlotsValid)
        RebuildSlots();
    const std::size_t slot = AddedSlot(entry.m_ID.objNo);
    if (slot != 0) {
        if (replace) {
            CRTEntry& existing = m_Entries[slot - 1];
            existing.m_ID.genNo = entry.m_ID.genNo;
            existing.m_Position = entry.m_Position;
        }
        return;
    }
    m_Entries.push_back(entry);
    SetAddedSlot(entry.m_ID.objNo, m_Entries.size());
}

void CrossRefTable::AddEntries(const std::vector<CRTEntry>& entries)
{
    if (!m_SlotsValid)
        RebuildSlots();
    Reserve(entries.size());
    // The slot table is grown once for the numbers it will hold; numbers
    // beyond it take the general way.
    const std::size_t dense = std::max(kDenseSlots, 2 * (m_Entries.size() + entries.size()));
    ObjNo top = 0;
    for (const CRTEntry& entry : entries)
        if (entry.m_ID.objNo < dense)
            top = std::max(top, entry.m_ID.objNo);
    // The numbers of a section mostly stay below the count it announced,
    // for which the entries have room: the slots are made for those at once.
    if (!entries.empty() && top >= m_Slots.size())
        m_Slots.resize(static_cast<std::size_t>(std::max<ObjNo>(
                           {top + 1, 2 * m_Slots.size(), std::min<ObjNo>(m_Entries.capacity() + 1, dense)})),
                       0);
    const std::size_t maxDenseSlot = std::numeric_limits<std::uint32_t>::max();
    for (const CRTEntry& entry : entries) {
        const ObjNo number = entry.m_ID.objNo;
        if (number >= m_Slots.size() || m_Entries.size() >= maxDenseSlot) {
            AddEntry(entry, false);
            continue;
        }
        if (m_Slots[number] != 0 || (!m_FarSlots.empty() && m_FarSlots.count(number) != 0))
            continue;
        m_Entries.push_back(entry);
        m_Slots[number] = static_cast<std::uint32_t>(m_Entries.size());
    }
}

CRTEntry* CrossRefTable::FindAdded(ObjNo objNo)
{
    if (!m_SlotsValid)
        RebuildSlots();
    const std::size_t slot = AddedSlot(objNo);
    return slot == 0 ? nullptr : &m_Entries[slot - 1];
}

void CrossRefTable::HideContainers(bool (*isObjectStream)(const void*, const CRTEntry&), const void* context)
{
    // While a chain loads, the entries are those of the sections in the
    // order read, newest first, one entry a number: an entry before the
    // start of a section came from a newer one. Without sections, all the
    // entries are one.
    const bool sections = !m_SectionStarts.empty();
    if (sections && !m_SlotsValid)
        RebuildSlots();
    const std::size_t count = sections ? m_SectionStarts.size() : 1;
    // Within a section, what is decided for a container holds for all its
    // entries: each is decided once, marked while the section is gone
    // through (containers of numbers beyond the marks are decided at each
    // run; the list is made unique below).
    const std::size_t markable = 4 * m_Entries.size() + 4096;
    std::vector<bool> decided;
    std::vector<ObjNo> marked;
    for (std::size_t section = 0; section < count; ++section) {
        const std::size_t begin = sections ? m_SectionStarts[section] : 0;
        const std::size_t end = section + 1 < count ? m_SectionStarts[section + 1] : m_Entries.size();
        for (const ObjNo number : marked)
            decided[static_cast<std::size_t>(number)] = false;
        marked.clear();
        // The entries of one object stream mostly follow each other: each
        // run of them adds its container once.
        ObjNo previous = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const ObjNo container = m_Entries[i].m_Container;
            if (container == 0 || container == previous)
                continue;
            previous = container;
            if (container < markable) {
                if (decided.empty())
                    decided.resize(markable, false);
                if (decided[static_cast<std::size_t>(container)])
                    continue;
                decided[static_cast<std::size_t>(container)] = true;
                marked.push_back(container);
            }
            // The newest section's entries have no newer one.
            if (begin > 0) {
                const std::size_t slot = AddedSlot(container);
                if (slot != 0 && slot - 1 < begin) {
                    // A newer section defined the number anew: the later
                    // object is the number's, unless it is the same object
                    // stream listed again.
                    const CRTEntry& later = m_Entries[slot - 1];
                    if (later.IsInUse() &&
                        (later.m_Container != 0 || !isObjectStream || !isObjectStream(context, later)))
                        continue;
                }
            }
            m_Hidden.push_back(container);
        }
    }
}

void CrossRefTable::FinishLoad(bool (*isObjectStream)(const void*, const CRTEntry&), const void* context)
{
    HideContainers(isObjectStream, context);

    // Strict mode asks for the object-0 entry too; no section reader records
    // that line, so it is added in either mode.
    bool haveZero = false;
    for (const CRTEntry& entry : m_Entries)
        if (entry.NotInUse() && entry.m_ID.objNo == 0 && entry.m_ID.genNo == kLastGeneration) {
            haveZero = true;
            break;
        }
    // A single section lists its numbers in order: the object-0 entry then
    // goes in at its place, after any other entries of number 0, as a
    // stable sort would put it.
    const bool sorted = std::is_sorted(m_Entries.begin(), m_Entries.end(), CRTEntry::Compare);
    if (!haveZero) {
        const CRTEntry zero(ObjID(0, kLastGeneration), 0, 0, false, true);
        if (sorted) {
            const std::vector<CRTEntry>::iterator place =
                std::upper_bound(m_Entries.begin(), m_Entries.end(), zero, CRTEntry::Compare);
            if (place != m_Entries.end())
                m_SlotsValid = false;
            m_Entries.insert(place, zero);
        } else {
            m_Entries.push_back(zero);
        }
    }
    if (!sorted) {
        std::stable_sort(m_Entries.begin(), m_Entries.end(), CRTEntry::Compare);
        m_SlotsValid = false;
    }

    std::sort(m_Hidden.begin(), m_Hidden.end());
    m_Hidden.erase(std::unique(m_Hidden.begin(), m_Hidden.end()), m_Hidden.end());
    RebuildHiddenMarks();
}

// --- sections ---

bool CrossRefTable::HasCompressedEntries() const
{
    for (const CRTEntry& entry : m_Entries)
        if (entry.IsInUse() && entry.m_Container != 0)
            return true;
    return false;
}

void CrossRefTable::FreeUnwritten()
{
    for (CRTEntry& entry : m_Entries) {
        if (entry.IsInUse() && entry.m_Container == 0 && entry.m_Position == 0) {
            entry.ClearInUse();
            if (entry.m_ID.genNo < kLastGeneration)
                ++entry.m_ID.genNo;
            entry.SetModified();
        }
    }
}

void CrossRefTable::FillNumbering()
{
    ObjNo expected = 0;
    std::uint64_t missing = 0;
    for (const CRTEntry& entry : m_Entries) {
        if (entry.m_ID.objNo < expected)
            PDL_THROW(ERR_INCONSISTENCY);
        missing += entry.m_ID.objNo - expected;
        expected = entry.m_ID.objNo + 1;
    }
    if (missing == 0 || missing > std::max<std::uint64_t>(kMinGapFill, 4 * std::uint64_t(m_Entries.size())))
        return;

    // Filled in place from the back: the table of a file written anew keeps
    // the capacity its numbers had before a delete, so no second table is
    // held beside the first.
    const std::size_t used = m_Entries.size();
    m_Entries.resize(static_cast<std::size_t>(used + missing), CRTEntry(ObjID(0, 0), 0, 0, false, false));
    std::size_t to = m_Entries.size();
    for (std::size_t from = used; from-- > 0;) {
        const ObjNo number = m_Entries[from].m_ID.objNo;
        const ObjNo first = from == 0 ? 0 : m_Entries[from - 1].m_ID.objNo + 1;
        m_Entries[--to] = m_Entries[from];
        for (ObjNo gap = number; gap-- > first;)
            m_Entries[--to] = CRTEntry(ObjID(gap, 0), 0, 0, false, false);
    }
    m_SlotsValid = false;
}

void CrossRefTable::LinkFreeEntries()
{
    std::size_t previous = kNone;
    const auto link = [this](std::size_t index, ObjNo next) {
        CRTEntry& entry = m_Entries[index];
        if (entry.m_Position != static_cast<std::int64_t>(next) || entry.m_Container != 0) {
            entry.m_Position = static_cast<std::int64_t>(next);
            entry.m_Container = 0;
            entry.SetModified();
        }
    };
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        CRTEntry& entry = m_Entries[i];
        if (entry.IsInUse())
            continue;
        if (previous != kNone) {
            entry.SetModified();
            link(previous, entry.m_ID.objNo);
        }
        previous = i;
    }
    if (previous != kNone)
        link(previous, 0);
}

CrossRefTable::Runs CrossRefTable::SelectRuns(bool all) const
{
    Runs runs;
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const CRTEntry& entry = m_Entries[i];
        if (!all && entry.NotModified())
            continue;
        if (!runs.empty()) {
            std::pair<std::size_t, std::size_t>& last = runs.back();
            const std::size_t end = last.first + last.second;
            if (end == i && m_Entries[end - 1].m_ID.objNo + 1 == entry.m_ID.objNo) {
                ++last.second;
                continue;
            }
        }
        runs.push_back(std::make_pair(i, std::size_t(1)));
    }
    return runs;
}

void CrossRefTable::ClearModified()
{
    for (CRTEntry& entry : m_Entries)
        entry.ClearModified();
}

// --- correction of positions ---

bool CrossRefTable::Relocate(const std::vector<ScannedHeader>& headers, const IO::InputStream::ConstPtr& stream,
                             PDFVersion version, CRTSnapshots& history)
{
    m_RelocateOnRead = false;
    std::unordered_map<ObjNo, ScannedHeader> last;
    for (const ScannedHeader& header : headers)
        last[header.id.objNo] = header;

    Reader reader(stream, nullptr, version, false);
    // Entries as read from the file whose header is not at their position
    // move to the last header of the same id; the next section lists them.
    std::unordered_map<ObjNo, std::pair<std::int64_t, std::int64_t>> moved;
    for (CRTEntry& entry : m_Entries) {
        if (entry.NotInUse() || entry.m_Container != 0 || entry.IsModified())
            continue;
        const auto found = last.find(entry.m_ID.objNo);
        if (found == last.end() || found->second.id != entry.m_ID || found->second.offset == entry.m_Position)
            continue;
        ObjID atPosition;
        if (ReadHeader(reader, entry.m_Position, atPosition) && atPosition == entry.m_ID)
            continue;
        moved[entry.m_ID.objNo] = std::make_pair(entry.m_Position, found->second.offset);
        entry.m_Position = found->second.offset;
        entry.SetModified();
    }
    // Snapshots hold former states of entries: the same entries move there.
    history.ForEachSavedEntry([&moved](CRTEntry& entry) {
        const auto it = moved.find(entry.m_ID.objNo);
        if (it != moved.end() && entry.IsInUse() && entry.m_Container == 0 && entry.m_Position == it->second.first)
            entry.m_Position = it->second.second;
    });
    return !moved.empty();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
