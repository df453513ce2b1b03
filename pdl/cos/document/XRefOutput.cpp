#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/xref/CrossRefTable.h"

// The cross-reference section that closes a save. The table is first brought
// into its final shape: objects that were handed a number but never written
// become free, gaps in the numbering become free entries, and the free
// entries are linked into one list headed by entry 0. The section then lists
// either every entry (a new file, a hybrid file, a file rebuilt by scanning)
// or only the entries changed since the last save, in runs of consecutive
// numbers, with /Prev pointing at the section before. It is a classic table
// with a trailer, or a cross-reference stream whose dictionary carries the
// trailer entries; such a stream lists itself and is never encrypted.

#include <algorithm>
#include <cstdio>

#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

typedef CrossRefTable::Runs Runs;

// Largest offset a 10-digit table field holds.
const std::int64_t kMaxTableOffset = 9999999999LL;
const std::size_t kCopyPiece = 512;

ObjectPtr Integer(std::int64_t value)
{
    return ObjectPtr(new Object(static_cast<long long>(value)));
}

// Bytes needed for the value, at least one.
unsigned int FieldWidth(std::uint64_t value)
{
    unsigned int width = 1;
    while (width < 8 && (value >> (8 * width)) != 0)
        ++width;
    return width;
}

std::uint64_t Field2(const CRTEntry& entry)
{
    if (entry.IsInUse() && entry.m_Container != 0)
        return entry.m_Container;
    return static_cast<std::uint64_t>(entry.m_Position);
}

std::uint64_t Field3(const CRTEntry& entry)
{
    if (entry.IsInUse() && entry.m_Container != 0)
        return entry.GetIndex();
    return entry.m_ID.genNo;
}

void PutBigEndian(char* out, std::uint64_t value, unsigned int width)
{
    for (unsigned int i = 0; i < width; ++i)
        out[i] = static_cast<char>((value >> (8 * (width - 1 - i))) & 0xFF);
}

} // namespace

bool Document::SavePart::UseCRTStream() const
{
    // A classic table has no form for an object inside an object stream; a
    // file that holds such objects is read by cross-reference stream readers
    // only, so it keeps that form whatever its version says.
    return (m_Document.m_Format.Version >= kPDF15 && m_Document.m_Format.CRTStream) ||
           m_Document.m_CRT->HasCompressedEntries();
}

ObjectPtr Document::SavePart::CRTBuildTrailer(bool streamForm) const
{
    ObjectPtr trailer(new Object());
    trailer->MakeDictionary();
    Dictionary& entries = trailer->dictionary;
    if (streamForm)
        entries.Set("Type", ObjectPtr(new Object(std::string("XRef"), true)));
    if (!m_Document.m_CRT->GetWriteFull() && m_Document.m_CRT->GetLastOffset() != -1)
        entries.Set("Prev", Integer(m_Document.m_CRT->GetLastOffset()));
    const std::vector<CRTEntry>& table = m_Document.m_CRT->Entries();
    const ObjNo size = table.empty() ? 0 : table.back().m_ID.objNo + 1;
    entries.Set("Size", Integer(static_cast<std::int64_t>(size)));
    entries.Set("Root", ObjectPtr(new Object(m_Document.m_CatalogID)));
    if (m_Document.m_Encryption->IsEncrypted())
        entries.Set("Encrypt", m_Document.m_Encryption->GetDictionary());
    entries.Set("Info", ObjectPtr(new Object(m_Document.m_DocInfoID)));
    if (!m_Document.m_FileID[0].empty()) {
        ObjectPtr ids(new Object());
        ids->MakeArray();
        ids->array.PushBack(ObjectPtr(new Object(m_Document.m_FileID[0], false)));
        ids->array.PushBack(ObjectPtr(new Object(m_Document.m_FileID[1], false)));
        entries.Set("ID", ids);
    }
    return trailer;
}

void Document::SavePart::CRTWriteTable(const Runs& runs)
{
    const ObjectPtr trailer = CRTBuildTrailer(false);
    const std::vector<CRTEntry>& table = m_Document.m_CRT->Entries();
    const std::int64_t offset = m_Document.m_Stream->GetLength();

    std::string text = "xref\r\n";
    for (const std::pair<std::size_t, std::size_t>& run : runs) {
        text += std::to_string(table[run.first].m_ID.objNo) + " " + std::to_string(run.second) + "\r\n";
        for (std::size_t i = run.first; i < run.first + run.second; ++i) {
            const CRTEntry& entry = table[i];
            // UseCRTStream keeps objects inside object streams out of here.
            if (entry.IsInUse() && entry.m_Container != 0)
                PDL_THROW(ERR_INCONSISTENCY);
            if (entry.m_Position < 0 || entry.m_Position > kMaxTableOffset)
                PDL_THROW(ERR_OUT_OF_RANGE, entry.m_ID.objNo, entry.m_Position);
            char line[24];
            std::snprintf(line, sizeof(line), "%010lld %05u %c\r\n", static_cast<long long>(entry.m_Position),
                          static_cast<unsigned int>(entry.m_ID.genNo), entry.IsInUse() ? 'n' : 'f');
            text.append(line, 20);
        }
    }
    text += "trailer\r\n";
    text += ObjectWriter::Serialize(*trailer, m_Document.m_Format.Version);
    m_Document.m_Stream->PutChars(offset, text);
    m_Document.m_CRT->SetLastOffset(offset);
}

void Document::SavePart::CRTWriteStream(const ObjID& id, Object& stream, const Runs& runs)
{
    stream.dictionary = CRTBuildTrailer(true)->dictionary;

    const std::vector<CRTEntry>& table = m_Document.m_CRT->Entries();
    std::uint64_t largest2 = 0, largest3 = 0;
    std::size_t selected = 0;
    for (const CRTEntry& entry : table) {
        largest2 = std::max(largest2, Field2(entry));
        largest3 = std::max(largest3, Field3(entry));
    }
    for (const std::pair<std::size_t, std::size_t>& run : runs)
        selected += run.second;
    const unsigned int w2 = FieldWidth(largest2);
    const unsigned int w3 = FieldWidth(largest3);
    const std::size_t recordSize = 1 + w2 + w3;

    ObjectPtr index(new Object());
    index->MakeArray();
    std::string& data = stream.text;
    data.clear();
    data.reserve(selected * recordSize);
    char record[17];
    for (const std::pair<std::size_t, std::size_t>& run : runs) {
        index->array.PushBack(Integer(static_cast<std::int64_t>(table[run.first].m_ID.objNo)));
        index->array.PushBack(Integer(static_cast<std::int64_t>(run.second)));
        for (std::size_t i = run.first; i < run.first + run.second; ++i) {
            const CRTEntry& entry = table[i];
            record[0] = entry.NotInUse() ? 0 : (entry.m_Container != 0 ? 2 : 1);
            PutBigEndian(record + 1, Field2(entry), w2);
            PutBigEndian(record + 1 + w2, Field3(entry), w3);
            data.append(record, recordSize);
        }
    }
    ObjectPtr widths(new Object());
    widths->MakeArray();
    widths->array.PushBack(Integer(1));
    widths->array.PushBack(Integer(w2));
    widths->array.PushBack(Integer(w3));
    stream.dictionary.Set("Index", index);
    stream.dictionary.Set("W", widths);

    if (m_Document.m_Format.Compressed && m_Document.m_Format.Version >= kPDF12)
        EncodeIndirectObjectInternal(stream, Flate, false, 0, 0, 0, std::string(), true);
    m_Document.m_CRT->SetLastOffset(m_Document.m_Stream->GetLength());
    WriteCRTOrObjectStream(id, stream, false);
}

void Document::SavePart::StandInForFreedCompressed()
{
    // An object freed from an object stream of the file is still in that
    // stream, which stays in use for its other objects; readers that meet it
    // there take a free entry of its number as a broken one. A null object of
    // generation 0 in its place means the same as a free entry and reads clean.
    std::vector<ObjNo> freed;
    for (const CRTEntry& entry : m_Document.m_CRT->Entries())
        if (entry.m_Flags & CRTEntry::FreedCompressed)
            freed.push_back(entry.m_ID.objNo);
    for (const ObjNo number : freed) {
        CRTEntry& entry = m_Document.m_CRT->GetEntry(number);
        entry.m_Flags = static_cast<std::uint8_t>(entry.m_Flags & ~CRTEntry::FreedCompressed);
        if (entry.IsInUse())
            continue;
        const std::int64_t offset = m_Document.m_Stream->GetLength();
        m_Document.m_Stream->PutChars(offset, std::to_string(entry.m_ID.objNo) + " 0 obj\r\nnull\r\nendobj\r\n");
        entry.m_ID.genNo = 0;
        entry.m_Container = 0;
        entry.m_Position = offset;
        entry.SetInUse();
        entry.SetModified();
    }
}

void Document::SavePart::CRTSave(CEL::ProgressMonitor* monitor)
{
    CEL::ProgressReporter progress(monitor, 0, 6);
    progress.SetAbortionEnabled(false);

    // 1. Every offset taken below is where its text starts.
    ObjectWriter::AppendLineBreak(*m_Document.m_Stream);
    StandInForFreedCompressed();

    // 2. The cross-reference stream lists its own entry.
    const bool streamForm = UseCRTStream();
    ObjID streamID;
    Object stream;
    if (streamForm) {
        streamID = m_Document.CRTGetFreeEntry(false);
        stream.MakeStream(std::string());
        m_Document.CRTSetObjPos(streamID, m_Document.m_Stream->GetLength());
        m_Document.m_CRT->Hide(streamID.objNo);
    }
    ++progress;

    // 3. A number handed out but never written is freed.
    m_Document.m_CRT->FreeUnwritten();
    ++progress;

    // 4. and 5.
    m_Document.m_CRT->FillNumbering();
    ++progress;
    m_Document.m_CRT->LinkFreeEntries();
    ++progress;

    // 6. Runs of selected entries with consecutive numbers.
    const Runs runs = m_Document.m_CRT->SelectRuns(m_Document.m_CRT->GetWriteFull());
    if (streamForm)
        CRTWriteStream(streamID, stream, runs);
    else
        CRTWriteTable(runs);
    ++progress;

    // 7.
    m_Document.m_CRT->ClearModified();
    m_Document.m_CRT->SetWriteFull(false);
    ++progress;
}

void Document::SavePart::SwitchStream(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor)
{
    if (target == m_Document.m_Stream)
        return;
    if (!target || target->GetLength() != 0 || target->IsReadOnly())
        PDL_THROW(ERR_WRONG_PARAM);

    const std::int64_t length = m_Document.m_Stream->GetLength();
    CEL::ProgressReporter progress(monitor, 0, length);
    progress.SetAbortionEnabled(false);
    char piece[kCopyPiece];
    for (std::int64_t copied = 0; copied < length;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(kCopyPiece, length - copied));
        m_Document.m_Stream->GetChars(copied, count, piece);
        target->PutChars(copied, piece, count);
        copied += static_cast<std::int64_t>(count);
        progress.SetProgress(copied);
    }
    m_Document.m_Stream = target;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
