#include "pdl/cos/TempStore.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/Writer.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/io/TempFile.h"

// Errors of the library pass through; memory exhaustion and anything else
// foreign become one entry of our own.
#define QVT_TEMPSTORE_CATCH_FOREIGN          \
    catch (const CEL::Errors&)               \
    {                                        \
        throw;                               \
    }                                        \
    catch (const std::bad_alloc&)            \
    {                                        \
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);    \
    }                                        \
    catch (...)                              \
    {                                        \
        PDL_THROW(ERR_UNKNOWN);              \
    }

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Stored text is written and read as PDF 1.7.
const PDFVersion kStoreVersion = 7;

// True when text of `length` bytes placed at `end` ends below the limit.
bool FitsBelowLimit(std::uint64_t end, std::uint64_t length)
{
    const std::uint64_t limit = static_cast<std::uint64_t>(TempStore::kPlacedEndLimit);
    return length < limit && end < limit - length;
}

std::uint64_t EndOf(const TempStore::Entry& entry)
{
    return static_cast<std::uint64_t>(entry.m_Offset) + static_cast<std::uint64_t>(entry.m_Length);
}

} // namespace

TempStore::TempStore()
{
    AddFile();
}

TempStore::TempStore(const TempStore& other) : m_Entries(other.m_Entries), m_Files(other.m_Files)
{
}

TempStore::~TempStore()
{
}

void TempStore::AddFile()
{
    // A file beyond the index's range could not be named by an entry.
    if (m_Files.size() >= kMaxFiles)
        PDL_THROW(ERR_NOT_ENOUGH_RESOURCES);
    boost::shared_ptr<IO::TempFile> file(new IO::TempFile(L"swp", L"cos"));
    m_Files.push_back(file);
}

TempStore::EntryList::iterator TempStore::Find(const ObjID& id)
{
    return std::find_if(m_Entries.begin(), m_Entries.end(), [&id](const Entry& e) { return e.m_ID == id; });
}

TempStore::EntryList::const_iterator TempStore::Find(const ObjID& id) const
{
    return std::find_if(m_Entries.begin(), m_Entries.end(), [&id](const Entry& e) { return e.m_ID == id; });
}

bool TempStore::CheckIfIndirectObjectExists(const ObjID& id) const
{
    return Find(id) != m_Entries.end();
}

void TempStore::GetExistingIndirectObjects(std::vector<ObjID>& out, size_t firstIndex, size_t maxCount) const
{
    try {
        out.clear();
        const size_t count = m_Entries.size();
        if (firstIndex >= count)
            return;
        // The caller's count only bounds the result; room is reserved for what
        // the store can actually give.
        const size_t remaining = count - firstIndex;
        const size_t limit = (maxCount == 0 || maxCount > remaining) ? remaining : maxCount;
        out.reserve(limit);
        EntryList::const_iterator it = m_Entries.begin();
        std::advance(it, firstIndex);
        for (; it != m_Entries.end() && out.size() < limit; ++it)
            out.push_back(it->m_ID);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

ObjectPtr TempStore::ReadEntry(const Entry& entry, bool skeleton) const
{
    Reader reader(m_Files[entry.m_FileIndex], nullptr, kStoreVersion, false);
    reader.SetStreamPos(entry.m_Offset);
    ObjectPtr object = reader.Read(skeleton, false);
    // A top-level reference comes back from an unfolded read as its object
    // number alone. The entry's text is exactly one object, so more text
    // after a number inside the entry can only be the rest of a reference:
    // read it again folded. Folding is never tried beyond the entry, where
    // free space may hold stale bytes.
    if (object->type == Object::Numeric) {
        const std::int64_t end = entry.m_Offset + entry.m_Length;
        const IO::TempFile& file = *m_Files[entry.m_FileIndex];
        for (std::int64_t p = reader.GetStreamPos(); p < end; ++p) {
            if (!IsWhiteSpace(file.GetChar(p))) {
                reader.SetStreamPos(entry.m_Offset);
                object = reader.Read(skeleton, true);
                break;
            }
        }
    }
    return object;
}

ObjectPtr TempStore::ReadIndirectObject(const ObjID& id, bool removeEntry)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        const EntryList::iterator it = Find(id);
        if (it == m_Entries.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        ObjectPtr object = ReadEntry(*it, false);
        if (removeEntry)
            m_Entries.erase(it);
        return object;
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

ObjectPtr TempStore::ReadIndirectObjectSkeleton(const ObjID& id) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        const EntryList::const_iterator it = Find(id);
        if (it == m_Entries.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        return ReadEntry(*it, true);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

void TempStore::WriteIndirectObject(const ObjID& id, const Object& object)
{
    if (!id.IsValid() || object.type == Object::Keyword)
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        std::string text;
        {
            IO::Stream::Ptr buffer(new IO::StringBuffer(text));
            Writer writer(buffer, kStoreVersion);
            writer.SetStreamPos(0);
            writer.Write(object, nullptr);
        }
        StoreBytes(id, text, Find(id));
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

void TempStore::DeleteIndirectObject(const ObjID& id)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        const EntryList::iterator it = Find(id);
        if (it == m_Entries.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        m_Entries.erase(it);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

void TempStore::TransferObject(TempStore& sourceStore, const ObjID& id, bool removeFromSource)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    const EntryList::iterator source = sourceStore.Find(id);
    if (source == sourceStore.m_Entries.end())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);

    std::string bytes;
    if (source->m_Length > 0)
        sourceStore.m_Files[source->m_FileIndex]->GetChars(source->m_Offset, static_cast<size_t>(source->m_Length),
                                                           bytes);

    // Within one store the source entry is the entry being replaced, which
    // StoreBytes drops itself once the copy is written.
    const EntryList::iterator replaced = Find(id);
    StoreBytes(id, bytes, replaced);
    if (removeFromSource && &sourceStore != this)
        sourceStore.m_Entries.erase(source);
}

void TempStore::Clear()
{
    m_Entries.clear();
}

// Placement, first fit in order of place:
// - no entry, or file 0 holds none: offset 0 of file 0;
// - else for each entry C and its successor N, with E the end of C's text:
//   - N in C's file: the gap between E and N when it is at least the length;
//   - N in a later file: after C when the text still ends below the limit,
//     else offset 0 of the file after C's when that file holds no entry;
//   - C the last entry: after C when the text ends below the limit, else
//     offset 0 of a new file.
// The space in front of the first entry of a file that holds entries is
// never considered.
TempStore::Place TempStore::FindPlace(const EntryList& entries, size_t fileCount, std::uint64_t length)
{
    if (entries.empty())
        return Place{0, 0, entries.end()};
    if (entries.front().m_FileIndex != 0)
        return Place{0, 0, entries.begin()};

    EntryList::const_iterator current = entries.begin();
    for (;;) {
        const EntryList::const_iterator next = std::next(current);
        const std::uint64_t end = EndOf(*current);
        if (next == entries.end()) {
            if (FitsBelowLimit(end, length))
                return Place{current->m_FileIndex, static_cast<std::int64_t>(end), next};
            return Place{fileCount, 0, next};
        }
        if (next->m_FileIndex == current->m_FileIndex) {
            const std::uint64_t nextOffset = static_cast<std::uint64_t>(next->m_Offset);
            if (nextOffset >= end && nextOffset - end >= length)
                return Place{current->m_FileIndex, static_cast<std::int64_t>(end), next};
        } else {
            if (FitsBelowLimit(end, length))
                return Place{current->m_FileIndex, static_cast<std::int64_t>(end), next};
            const size_t following = static_cast<size_t>(current->m_FileIndex) + 1;
            if (next->m_FileIndex != following)
                return Place{following, 0, next};
        }
        current = next;
    }
}

void TempStore::StoreBytes(const ObjID& id, const std::string& bytes, EntryList::iterator replaced)
{
    const Place place = FindPlace(m_Entries, m_Files.size(), bytes.size());
    if (place.fileIndex >= m_Files.size())
        AddFile();
    if (place.fileIndex >= m_Files.size() || place.fileIndex >= kMaxFiles)
        PDL_THROW(ERR_INCONSISTENCY);

    m_Files[place.fileIndex]->PutChars(place.offset, bytes);

    const Entry entry = {id, static_cast<std::uint8_t>(place.fileIndex), place.offset,
                         static_cast<std::int64_t>(bytes.size())};
    m_Entries.insert(place.before, entry);
    if (replaced != m_Entries.end())
        m_Entries.erase(replaced);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
