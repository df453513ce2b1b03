#include "pdl/cos/store/TempStore.h"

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
// Room reserved beside a stream's data for its dictionary and keywords.
const std::size_t kStreamTextRoom = 4096;

} // namespace

TempStore::TempStore()
{
    AddFile();
}

TempStore::TempStore(const TempStore& other)
    : m_Space(other.m_Space), m_Files(other.m_Files), m_Buffer(other.m_Buffer), m_BufferFile(other.m_BufferFile),
      m_BufferStart(other.m_BufferStart)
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

bool TempStore::IsBuffered(const Entry& entry) const
{
    return !m_Buffer.empty() && entry.m_FileIndex == m_BufferFile && entry.m_Offset >= m_BufferStart &&
           entry.m_Offset - m_BufferStart < static_cast<std::int64_t>(m_Buffer.size());
}

void TempStore::GetBytes(const Entry& entry, std::string& out) const
{
    out.clear();
    if (entry.m_Length <= 0)
        return;
    const size_t length = static_cast<size_t>(entry.m_Length);
    if (IsBuffered(entry)) {
        const size_t start = static_cast<size_t>(entry.m_Offset - m_BufferStart);
        if (length > m_Buffer.size() - start)
            PDL_THROW(ERR_INCONSISTENCY);
        out.assign(m_Buffer, start, length);
        return;
    }
    if (length <= kBufferLimit && GetBlockBytes(entry, out))
        return;
    m_Files[entry.m_FileIndex]->GetChars(entry.m_Offset, length, out);
}

bool TempStore::GetBlockBytes(const Entry& entry, std::string& out) const
{
    const std::int64_t end = entry.m_Offset + entry.m_Length;
    ReadBlock* block = nullptr;
    for (ReadBlock& kept : m_ReadBlocks)
        if (kept.file == entry.m_FileIndex && kept.start <= entry.m_Offset &&
            end <= kept.start + static_cast<std::int64_t>(kept.size))
            block = &kept;
    // Not held: the block around it is read, one that a file then shorter
    // gave included.
    if (!block) {
        std::int64_t start = 0, stop = 0;
        if (!BlockAround(entry, start, stop))
            return false;
        const size_t length = static_cast<size_t>(stop - start);
        if (m_ReadBlocks.size() < kReadBlocks) {
            m_ReadBlocks.emplace_back();
            block = &m_ReadBlocks.back();
        } else {
            block = &*std::min_element(m_ReadBlocks.begin(), m_ReadBlocks.end(),
                                       [](const ReadBlock& a, const ReadBlock& b) { return a.used < b.used; });
        }
        block->file = entry.m_FileIndex;
        block->start = start;
        block->size = 0;
        if (block->capacity < length) {
            block->data.reset();
            block->capacity = 0;
            block->data.reset(new char[length]);
            block->capacity = length;
        }
        m_Files[entry.m_FileIndex]->GetChars(start, length, block->data.get());
        block->size = length;
    }
    block->used = ++m_ReadClock;
    out.assign(block->data.get() + (entry.m_Offset - block->start), static_cast<size_t>(entry.m_Length));
    return true;
}

bool TempStore::BlockAround(const Entry& entry, std::int64_t& start, std::int64_t& stop) const
{
    start = entry.m_Offset & ~(kReadBlockSize - 1);
    const IO::TempFile& file = *m_Files[entry.m_FileIndex];
    stop = std::min(start + kReadBlockSize, file.GetLength());
    if (entry.m_Offset + entry.m_Length > stop)
        return false;
    // A long entry is read alone, never from a block: the block ends before
    // the first after the entry and starts after the last before it, so
    // that the short entries around a stream's data are read without it.
    const StoreSpace::Entries& entries = m_Space.GetEntries();
    const StoreSpace::Iterator at = entries.find(entry);
    if (at == entries.end() || at->m_Length != entry.m_Length)
        return true;
    const auto longInWindow = [&](const Entry& other) {
        return other.m_FileIndex == entry.m_FileIndex && static_cast<std::uint64_t>(other.m_Length) > kBufferLimit;
    };
    for (StoreSpace::Iterator next = std::next(at); next != entries.end(); ++next) {
        if (next->m_FileIndex != entry.m_FileIndex || next->m_Offset >= stop)
            break;
        if (longInWindow(*next)) {
            stop = next->m_Offset;
            break;
        }
    }
    for (StoreSpace::Iterator previous = at; previous != entries.begin();) {
        --previous;
        if (previous->m_FileIndex != entry.m_FileIndex || previous->m_Offset + previous->m_Length <= start)
            break;
        if (longInWindow(*previous)) {
            start = previous->m_Offset + previous->m_Length;
            break;
        }
    }
    return true;
}

void TempStore::ForgetBlocks()
{
    m_ReadBlocks.clear();
}

ObjectPtr TempStore::ReadEntry(const Entry& entry, bool skeleton) const
{
    // A buffered entry is read from the run, at its place relative to the
    // run's start. Another entry as short as the run may be is read from the
    // file in one block: the file's read window would read a block around
    // each, and the entries are seldom read in the order they lie.
    IO::InputStream::ConstPtr stream;
    std::int64_t start = entry.m_Offset;
    std::string bytes;
    if (IsBuffered(entry)) {
        stream.reset(new IO::ConstStringBuffer(m_Buffer));
        start -= m_BufferStart;
    } else if (entry.m_Length > 0 && static_cast<std::uint64_t>(entry.m_Length) <= kBufferLimit) {
        GetBytes(entry, bytes);
        stream.reset(new IO::ConstStringBuffer(bytes));
        start = 0;
    } else {
        stream = m_Files[entry.m_FileIndex];
    }
    Reader reader(stream, nullptr, kStoreVersion, false);
    reader.SetStreamPos(start);
    ObjectPtr object = reader.Read(skeleton, false);
    // A top-level reference comes back from an unfolded read as its object
    // number alone. The entry's text is exactly one object, so more text
    // after a number inside the entry can only be the rest of a reference:
    // read it again folded. Folding is never tried beyond the entry, where
    // free space may hold stale bytes.
    if (object->type == Object::Numeric) {
        const std::int64_t end = start + entry.m_Length;
        for (std::int64_t p = reader.GetStreamPos(); p < end; ++p) {
            if (!IsWhiteSpace(stream->GetChar(p))) {
                reader.SetStreamPos(start);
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
    if (!id.IsValid() || (object.type == Object::Keyword && object.text.empty()))
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        std::string text;
        // A stream's text is its data and a little more: sized once, its
        // data is not moved again as the text grows.
        if (object.type == Object::Stream)
            text.reserve(object.text.size() + kStreamTextRoom);
        {
            IO::Stream::Ptr buffer(new IO::StringBuffer(text));
            Writer writer(buffer, kStoreVersion);
            writer.SetStreamPos(0);
            writer.Write(object, nullptr);
        }
        StoreBytes(id, text,
                   object.type == Object::Dictionary || object.type == Object::Array ? Form::Plain : Form::Object);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

void TempStore::WriteIndirectObjectText(const ObjID& id, const std::string& text, Form form)
{
    if (!id.IsValid() || text.empty() || !IsWhiteSpace(text.back()) || form == Form::Object)
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        StoreBytes(id, text, form);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
}

bool TempStore::ReadWrittenText(const ObjID& id, std::string& text, Form& form) const
{
    try {
        const Entry* entry = Find(id);
        if (!entry || entry->m_Form == Form::Object)
            return false;
        GetBytes(*entry, text);
        form = entry->m_Form;
        return true;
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
    sourceStore.GetBytes(*source, bytes);
    const Form form = source->m_Form;

    // Within one store the source entry is the entry being replaced, which
    // StoreBytes drops itself once the copy is written.
    StoreBytes(id, bytes, form);
    if (removeFromSource && &sourceStore != this)
        sourceStore.Drop(id);
}

void TempStore::Clear()
{
    m_Index.clear();
    m_Space.Clear();
    // Every byte is free space now, the run's too: nothing needs writing.
    m_Buffer.clear();
}

void TempStore::Flush()
{
    if (m_Buffer.empty())
        return;
    ForgetBlocks();
    try {
        m_Files[m_BufferFile]->PutChars(m_BufferStart, m_Buffer);
    }
    QVT_TEMPSTORE_CATCH_FOREIGN
    m_Buffer.clear();
}

bool TempStore::PutInBuffer(const StoreSpace::Place& place, const std::string& bytes)
{
    if (m_Buffer.empty() || place.fileIndex != m_BufferFile || place.offset < m_BufferStart)
        return false;
    // The run never exceeds the limit, so `start` is at most the limit.
    const std::int64_t at = place.offset - m_BufferStart;
    if (at > static_cast<std::int64_t>(m_Buffer.size()))
        return false;
    const size_t start = static_cast<size_t>(at);
    if (bytes.size() > kBufferLimit - start)
        return false;
    // Bytes of dropped entries inside the run are free space and may be
    // overwritten; the run grows when the text reaches past its end (the
    // replaced range ends at the run's end then).
    m_Buffer.replace(start, bytes.size(), bytes);
    return true;
}

void TempStore::StoreBytes(const ObjID& id, const std::string& bytes, Form form)
{
    const StoreSpace::Place place = m_Space.FindPlace(bytes.size(), m_Files.size());
    if (place.fileIndex >= m_Files.size())
        AddFile();
    if (place.fileIndex >= m_Files.size() || place.fileIndex >= kMaxFiles)
        PDL_THROW(ERR_INCONSISTENCY);

    if (!PutInBuffer(place, bytes)) {
        IO::TempFile& file = *m_Files[place.fileIndex];
        const std::int64_t end = place.offset + static_cast<std::int64_t>(bytes.size());
        // Bytes beyond what the file holds start a new run; the old one is
        // written first. So is a run that the text would overlap on the disk.
        const bool startsRun = !bytes.empty() && bytes.size() <= kBufferLimit && end > file.GetLength();
        const bool touchesRun = !m_Buffer.empty() && place.fileIndex == m_BufferFile &&
                                place.offset < m_BufferStart + static_cast<std::int64_t>(m_Buffer.size()) &&
                                end > m_BufferStart;
        if (startsRun || touchesRun)
            Flush();
        if (startsRun) {
            m_Buffer = bytes;
            m_BufferFile = place.fileIndex;
            m_BufferStart = place.offset;
        } else {
            ForgetBlocks();
            file.PutChars(place.offset, bytes);
        }
    }

    const Entry entry = {id, static_cast<std::uint8_t>(place.fileIndex), place.offset,
                         static_cast<std::int64_t>(bytes.size()), form};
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
