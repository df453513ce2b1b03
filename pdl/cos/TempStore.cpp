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

} // namespace

TempStore::TempStore()
{
    AddFile();
}

TempStore::TempStore(const TempStore& other) : m_Space(other.m_Space), m_Files(other.m_Files)
{
    m_Index.reserve(m_Space.Size());
    const StoreSpace::Entries& entries = m_Space.GetEntries();
    for (StoreSpace::Iterator it = entries.begin(); it != entries.end(); ++it)
        m_Index.emplace(it->m_ID, it);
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

const TempStore::Entry* TempStore::Find(const ObjID& id) const
{
    const Index::const_iterator found = m_Index.find(id);
    return found == m_Index.end() ? nullptr : &*found->second;
}

void TempStore::Drop(const ObjID& id)
{
    const Index::iterator found = m_Index.find(id);
    m_Space.Erase(found->second);
    m_Index.erase(found);
}

bool TempStore::CheckIfIndirectObjectExists(const ObjID& id) const
{
    return Find(id) != nullptr;
}

void TempStore::GetExistingIndirectObjects(std::vector<ObjID>& out, size_t firstIndex, size_t maxCount) const
{
    try {
        out.clear();
        const StoreSpace::Entries& entries = m_Space.GetEntries();
        const size_t count = entries.size();
        if (firstIndex >= count)
            return;
        // The caller's count only bounds the result; room is reserved for what
        // the store can actually give.
        const size_t remaining = count - firstIndex;
        const size_t limit = (maxCount == 0 || maxCount > remaining) ? remaining : maxCount;
        out.reserve(limit);
        StoreSpace::Iterator it = entries.begin();
        std::advance(it, firstIndex);
        for (; it != entries.end() && out.size() < limit; ++it)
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
        const Entry* entry = Find(id);
        if (!entry)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        ObjectPtr object = ReadEntry(*entry, false);
        if (removeEntry)
            Drop(id);
        return object;
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

ObjectPtr TempStore::ReadIndirectObjectSkeleton(const ObjID& id) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        const Entry* entry = Find(id);
        if (!entry)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        return ReadEntry(*entry, true);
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
        StoreBytes(id, text);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

void TempStore::DeleteIndirectObject(const ObjID& id)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        if (!Find(id))
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        Drop(id);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

void TempStore::TransferObject(TempStore& sourceStore, const ObjID& id, bool removeFromSource)
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    const Entry* source = sourceStore.Find(id);
    if (!source)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);

    std::string bytes;
    if (source->m_Length > 0)
        sourceStore.m_Files[source->m_FileIndex]->GetChars(source->m_Offset, static_cast<size_t>(source->m_Length),
                                                           bytes);

    // Within one store the source entry is the entry being replaced, which
    // StoreBytes drops itself once the copy is written.
    StoreBytes(id, bytes);
    if (removeFromSource && &sourceStore != this)
        sourceStore.Drop(id);
}

void TempStore::Clear()
{
    m_Index.clear();
    m_Space.Clear();
}

void TempStore::StoreBytes(const ObjID& id, const std::string& bytes)
{
    const StoreSpace::Place place = m_Space.FindPlace(bytes.size(), m_Files.size());
    if (place.fileIndex >= m_Files.size())
        AddFile();
    if (place.fileIndex >= m_Files.size() || place.fileIndex >= kMaxFiles)
        PDL_THROW(ERR_INCONSISTENCY);

    m_Files[place.fileIndex]->PutChars(place.offset, bytes);

    const Entry entry = {id, static_cast<std::uint8_t>(place.fileIndex), place.offset,
                         static_cast<std::int64_t>(bytes.size())};
    const StoreSpace::Iterator placed = m_Space.Insert(entry);
    const Index::iterator found = m_Index.find(id);
    if (found != m_Index.end()) {
        m_Space.Erase(found->second);
        found->second = placed;
        return;
    }
    try {
        m_Index.emplace(id, placed);
    } catch (...) {
        m_Space.Erase(placed);
        throw;
    }
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
