// The cross-reference table of a document: handing out and claiming object
// numbers, the loaders' add operation, lookups, and the undo record of
// entry changes.
//
// Outside loading the table is sorted by object number and holds each number
// once, so lookups and the search for the first unused number are binary
// searches. While a loader fills it the table is in file order; lookups then
// scan it, and CRTAddEntry finds duplicates and adjacent ranges through
// hash indexes instead of walking the table and the range list.
#include "pdl/cos/Document.h"

#include <algorithm>
#include <limits>

#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const std::uint16_t kLastGeneration = 65535;

bool LessNumber(const CRTEntry& entry, ObjNo number) { return entry.m_ID.objNo < number; }

} // namespace

void Document::ResetCRTRanges()
{
    m_CRTRanges.assign(1, std::make_pair(ObjNo(0), ObjNo(0)));
    m_CRTAddIndex = CRTAddIndex();
}

bool Document::IsHidden(ObjNo objNo) const
{
    if (m_CRTLoading)
        return std::find(m_HiddenObjects.begin(), m_HiddenObjects.end(), objNo) != m_HiddenObjects.end();
    return std::binary_search(m_HiddenObjects.begin(), m_HiddenObjects.end(), objNo);
}

std::size_t Document::FindObjEntry(const ObjID& id) const
{
    std::vector<CRTEntry>::const_iterator it = m_CRTEntries.begin();
    if (!m_CRTLoading)
        it = std::lower_bound(m_CRTEntries.begin(), m_CRTEntries.end(), id.objNo, LessNumber);
    for (; it != m_CRTEntries.end(); ++it) {
        if (!m_CRTLoading && it->m_ID.objNo != id.objNo)
            break;
        if (it->IsInUse() && it->m_ID == id)
            return static_cast<std::size_t>(it - m_CRTEntries.begin());
    }
    return std::string::npos;
}

const CRTEntry& Document::CRTGetObjEntry(const ObjID& id) const
{
    const std::size_t index = FindObjEntry(id);
    if (index == std::string::npos)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return m_CRTEntries[index];
}

ObjID Document::CRTGetFreeEntry(bool reuse)
{
    // The first number missing from the table: with numbers ascending from 0,
    // entry i holds number i up to the first gap.
    std::size_t low = 0, high = m_CRTEntries.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (m_CRTEntries[mid].m_ID.objNo > mid)
            high = mid;
        else
            low = mid + 1;
    }

    // Missing numbers that the file still uses for hidden objects (a
    // cross-reference stream or an object stream without an entry of its
    // own) are passed over: an object given such a number could not be read.
    ObjNo candidate = low == 0 ? 1 : m_CRTEntries[low - 1].m_ID.objNo + 1;
    for (std::size_t k = low; k <= m_CRTEntries.size(); ++k) {
        const ObjNo limit = k < m_CRTEntries.size() ? m_CRTEntries[k].m_ID.objNo : MaxObjNo + 1;
        while (candidate < limit && IsHidden(candidate))
            ++candidate;
        if (candidate < limit) {
            const ObjID id(candidate, 0);
            m_CRTEntries.insert(m_CRTEntries.begin() + static_cast<std::ptrdiff_t>(k), CRTEntry(id, 0, 0, true, true));
            m_CRTAddIndex.m_Valid = false;
            BackupEntry(CRTEntry(id, 0, 0, false, false));
            return id;
        }
        if (k < m_CRTEntries.size())
            candidate = std::max(candidate, m_CRTEntries[k].m_ID.objNo + 1);
    }

    // Every number has an entry: reuse a free one, if allowed.
    if (reuse && m_Options.ReuseFreeNumbers) {
        for (CRTEntry& entry : m_CRTEntries) {
            if (entry.IsInUse() || entry.m_ID.genNo == kLastGeneration || IsHidden(entry.m_ID.objNo))
                continue;
            BackupEntry(entry);
            entry.SetInUse();
            entry.SetModified();
            entry.m_Container = 0;
            entry.m_Position = 0;
            return entry.m_ID;
        }
    }
    PDL_THROW(ERR_PDF_CRT_TABLE_FULL);
}

void Document::CRTGetFreeEntry(const ObjID& id)
{
    // A hidden number is still used by the file (see above).
    if (!id.IsValid() || IsHidden(id.objNo))
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<CRTEntry>::iterator it;
    if (m_CRTLoading) {
        it = std::find_if(m_CRTEntries.begin(), m_CRTEntries.end(),
                          [&id](const CRTEntry& e) { return e.m_ID.objNo >= id.objNo; });
    } else {
        it = std::lower_bound(m_CRTEntries.begin(), m_CRTEntries.end(), id.objNo, LessNumber);
    }
    const CRTEntry created(id, 0, 0, true, true);
    if (it != m_CRTEntries.end() && it->m_ID.objNo == id.objNo) {
        if (it->IsInUse() || it->m_ID.genNo > id.genNo)
            PDL_THROW(ERR_WRONG_PARAM);
        BackupEntry(*it);
        *it = created;
        return;
    }
    m_CRTEntries.insert(it, created);
    m_CRTAddIndex.m_Valid = false;
    BackupEntry(CRTEntry(id, 0, 0, false, false));
}

void Document::RebuildCRTAddIndex()
{
    CRTAddIndex index;
    for (std::size_t r = 0; r < m_CRTRanges.size(); ++r) {
        // The first range in list order wins where two share an end.
        index.m_RangeByFirst.emplace(m_CRTRanges[r].first, r);
        index.m_RangeByLast.emplace(m_CRTRanges[r].second, r);
    }
    std::vector<std::pair<ObjNo, ObjNo>> ranges(m_CRTRanges);
    std::sort(ranges.begin(), ranges.end());
    for (std::size_t i = 0; i < m_CRTEntries.size(); ++i) {
        const ObjNo number = m_CRTEntries[i].m_ID.objNo;
        // Only numbers inside a range count as added; ranges do not overlap.
        const std::vector<std::pair<ObjNo, ObjNo>>::const_iterator after = std::upper_bound(
            ranges.begin(), ranges.end(), std::make_pair(number, std::numeric_limits<ObjNo>::max()));
        const bool inside = after != ranges.begin() && (after - 1)->second >= number;
        if (inside)
            index.m_Entries.emplace(number, i);
    }
    index.m_Valid = true;
    std::swap(m_CRTAddIndex, index);
}

void Document::CRTAddEntry(const CRTEntry& entry, bool replace)
{
    if (!m_CRTAddIndex.m_Valid)
        RebuildCRTAddIndex();
    CRTAddIndex& index = m_CRTAddIndex;
    const ObjNo number = entry.m_ID.objNo;

    const std::unordered_map<ObjNo, std::size_t>::const_iterator known = index.m_Entries.find(number);
    if (known != index.m_Entries.end()) {
        if (replace) {
            CRTEntry& existing = m_CRTEntries[known->second];
            existing.m_ID.genNo = entry.m_ID.genNo;
            existing.m_Position = entry.m_Position;
        }
        return;
    }

    // The first range in list order that touches the number grows by it.
    const std::size_t none = std::numeric_limits<std::size_t>::max();
    std::size_t byFirst = none, byLast = none;
    if (number < std::numeric_limits<ObjNo>::max()) {
        const std::unordered_map<ObjNo, std::size_t>::const_iterator f = index.m_RangeByFirst.find(number + 1);
        if (f != index.m_RangeByFirst.end())
            byFirst = f->second;
    }
    if (number > 0) {
        const std::unordered_map<ObjNo, std::size_t>::const_iterator l = index.m_RangeByLast.find(number - 1);
        if (l != index.m_RangeByLast.end())
            byLast = l->second;
    }
    if (byFirst != none && byFirst <= byLast) {
        m_CRTRanges[byFirst].first = number;
        index.m_RangeByFirst.erase(number + 1);
        index.m_RangeByFirst.emplace(number, byFirst);
    } else if (byLast != none) {
        m_CRTRanges[byLast].second = number;
        index.m_RangeByLast.erase(number - 1);
        index.m_RangeByLast.emplace(number, byLast);
    } else {
        m_CRTRanges.push_back(std::make_pair(number, number));
        index.m_RangeByFirst.emplace(number, m_CRTRanges.size() - 1);
        index.m_RangeByLast.emplace(number, m_CRTRanges.size() - 1);
    }

    m_CRTEntries.push_back(entry);
    index.m_Entries.emplace(number, m_CRTEntries.size() - 1);
}

std::size_t Document::CRTReserveCap(std::uint64_t announced, std::uint64_t bytesPerEntry) const
{
    const std::int64_t length = m_Stream->GetLength();
    const std::uint64_t backed = (length > 0 ? static_cast<std::uint64_t>(length) : 0) / bytesPerEntry + 1;
    const std::uint64_t cap = std::min<std::uint64_t>(announced, backed);
    return static_cast<std::size_t>(std::min<std::uint64_t>(cap, m_CRTEntries.max_size() - m_CRTEntries.size()));
}

void Document::BackupEntry(const CRTEntry& entry)
{
    m_Modified = true;
    if (m_UndoSnapshots.empty())
        return;
    m_RedoSnapshots.clear();
    CRTSnapshot& current = m_UndoSnapshots.back();
    for (const CRTEntry& saved : current.m_Entries)
        if (saved.m_ID.objNo == entry.m_ID.objNo)
            return;
    current.m_Entries.push_back(entry);
}

void Document::CRTFreeEntry(const ObjID& id)
{
    std::vector<CRTEntry>::iterator it = m_CRTEntries.begin();
    if (!m_CRTLoading)
        it = std::lower_bound(m_CRTEntries.begin(), m_CRTEntries.end(), id.objNo, LessNumber);
    for (; it != m_CRTEntries.end(); ++it) {
        if (it->m_ID == id)
            break;
        if (!m_CRTLoading && it->m_ID.objNo != id.objNo) {
            it = m_CRTEntries.end();
            break;
        }
    }
    if (it == m_CRTEntries.end())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (it->NotInUse())
        PDL_THROW(ERR_INCONSISTENCY);
    BackupEntry(*it);
    it->ClearInUse();
    it->SetModified();
    ++it->m_ID.genNo;
    it->m_Container = 0;
    it->m_Position = 0;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
