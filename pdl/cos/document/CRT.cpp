// The cross-reference table of a document and its snapshots, as the document
// offers them: each operation forwards to the component that owns the state.
#include "pdl/cos/document/Document.h"

#include <algorithm>

#include "CEL/Error.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/document/LoadPart.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/cos/xref/HeaderScan.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

const CRTEntry& Document::CRTGetObjEntry(const ObjID& id) const
{
    return m_CRT->GetObjEntry(id);
}

ObjID Document::CRTGetFreeEntry(bool reuse)
{
    if (!m_Opened)
        return m_CRT->GetFreeEntry(reuse && m_Options.ReuseFreeNumbers, *m_Snapshots);
    if (m_Opening) {
        // While the file opens nothing is read beyond its table: a number a
        // table with gaps lacks may still be held by an object of the file
        // (a table cut short or wrong), found by a scan of the headers. What
        // references name is learnt when a number is next handed out, or
        // when the save writes this one: objects of the file that name it
        // are written anew then, without the reference.
        return m_CRT->GetFreeEntry(
            reuse && m_Options.ReuseFreeNumbers, *m_Snapshots,
            [](const void* context, ObjNo number) {
                const Document& self = *static_cast<const Document*>(context);
                if (number > self.m_CRT->Entries().back().m_ID.objNo)
                    return false;
                const std::vector<ObjNo>& headers = self.m_Load->HeaderNumbers();
                return std::binary_search(headers.begin(), headers.end(), number);
            },
            this);
    }
    // A number the table of an opened file lacks may be named by a
    // reference to nothing, or held by an object of the file (a table cut
    // short or wrong): a new object under it would be what the reference
    // names, or replace that object, for every reader.
    m_Load->FindNumbersInFile();
    return m_CRT->GetFreeEntry(
        reuse && m_Options.ReuseFreeNumbers, *m_Snapshots,
        [](const void* context, ObjNo number) {
            const Document& self = *static_cast<const Document*>(context);
            return self.m_Load->NumberInFile(number) ||
                   self.m_Read->NamedWhileReading(number);
        },
        this);
}

// Fills m_NumbersInFile once.
void Document::LoadPart::FindNumbersInFile()
{
    if (m_NumbersInFileFound)
        return;
    struct Found {
        const CrossRefTable& table;
        std::vector<ObjNo> numbers;
        // Where references name numbers handed out already.
        std::vector<std::int64_t> namingCreated;
        ObjNo last = 0;
    } found{*m_Document.m_CRT, {}, {}, 0};
    const NamedNumberSink sink = [](void* context, ObjNo number, std::int64_t position) {
        Found& f = *static_cast<Found*>(context);
        // References to one object often follow each other.
        if (number == f.last)
            return;
        const CRTEntry* entry = f.table.FindInUseNumber(number);
        if (!entry) {
            f.numbers.push_back(number);
            f.last = number;
        } else if (entry->IsCreated()) {
            f.namingCreated.push_back(position);
        } else {
            f.last = number;
        }
    };
    // Headers count only where a table has gaps: a table without gaps
    // lists every object the file holds.
    ScanNamedNumbers(m_Document.m_Stream, m_Document.m_CRT->HasGaps(), sink, &found);
    // Object streams decoded and kept: their objects may not be read yet.
    // One that names a number handed out already has its objects read,
    // which tells which of them name it.
    std::vector<ObjNo> naming;
    const auto scan = [&](ObjNo container, const std::string& data) {
        found.last = 0;
        const std::size_t before = found.namingCreated.size();
        ScanReferencedNumbers(data, sink, &found);
        if (found.namingCreated.size() != before)
            naming.push_back(container);
        found.namingCreated.resize(before);
    };
    m_Document.m_Read->GetCache().ForEachInMemory(scan);
    // Numbers handed out while the file opened (an information dictionary
    // for a file that has none) are in use already: every object stream is
    // looked into, as decoding costs, for the objects that name them.
    if (m_Document.m_CRT->HasCreatedInUse()) {
        std::vector<ObjNo> containers;
        for (const CRTEntry& entry : m_Document.m_CRT->Entries())
            if (entry.IsInUse() && entry.m_Container != 0 &&
                (containers.empty() || containers.back() != entry.m_Container))
                containers.push_back(entry.m_Container);
        std::sort(containers.begin(), containers.end());
        containers.erase(std::unique(containers.begin(), containers.end()), containers.end());
        std::vector<ObjNo> kept;
        m_Document.m_Read->GetCache().ForEachInMemory(
            [&](ObjNo container, const std::string&) { kept.push_back(container); });
        for (const ObjNo container : containers) {
            if (std::find(kept.begin(), kept.end(), container) != kept.end())
                continue;
            try {
                const DecodedObjectStream::Ptr stream = m_Document.m_Read->LoadObjectStream(container);
                if (!stream->GetBytes())
                    continue;
                const std::size_t before = naming.size();
                scan(container, *stream->GetBytes());
                if (naming.size() != before && m_Document.m_Options.CacheObjectStreams)
                    m_Document.m_Read->GetCache().Add(stream);
            } catch (const CEL::Errors& errors) {
                // A stream whose dictionary does not parse (a strict read of
                // a bad hex digit) holds no object any read gives: skipped.
                if (!IsMissingOrDamaged(errors) && !IsUnparsable(errors))
                    throw;
            }
        }
    }
    const std::vector<ObjNo>& headers = ScannedHeaderNumbers();
    found.numbers.insert(found.numbers.end(), headers.begin(), headers.end());
    std::sort(found.numbers.begin(), found.numbers.end());
    found.numbers.erase(std::unique(found.numbers.begin(), found.numbers.end()), found.numbers.end());
    m_NumbersInFile.swap(found.numbers);
    m_NumbersInFileFound = true;

    if (!naming.empty()) {
        std::vector<ObjID> compressed;
        for (const CRTEntry& entry : m_Document.m_CRT->Entries())
            if (entry.IsInUse() && std::find(naming.begin(), naming.end(), entry.m_Container) != naming.end())
                compressed.push_back(entry.m_ID);
        for (const ObjID& id : compressed) {
            try {
                m_Document.ReadIndirectObjectInternal(id, false, true, false);
            } catch (const CEL::Errors& errors) {
                if (!IsMissingOrDamaged(errors))
                    throw;
            }
        }
    }

    // A reference that names a number handed out before the scan (while
    // the file opened) lies in the object stored directly that starts last
    // before it.
    if (found.namingCreated.empty())
        return;
    std::vector<std::pair<std::int64_t, ObjID>> starts;
    for (const CRTEntry& entry : m_Document.m_CRT->Entries())
        if (entry.IsInUse() && entry.m_Container == 0 && m_Document.m_Read->InOpenedBytes(entry))
            starts.push_back(std::make_pair(entry.GetOffset(), entry.m_ID));
    std::sort(starts.begin(), starts.end());
    for (const std::int64_t position : found.namingCreated) {
        const auto after = std::upper_bound(starts.begin(), starts.end(), std::make_pair(position, ObjID(MaxObjNo, 65535)));
        std::vector<ObjID>& naming = m_Document.m_Read->NamingCreated();
        if (after != starts.begin() && naming.size() < ReadPart::kMaxNotedNumbers)
            naming.push_back(std::prev(after)->second);
    }
}

void Document::CRTGetFreeEntry(const ObjID& id)
{
    m_CRT->GetFreeEntry(id, *m_Snapshots);
}

void Document::BackupEntry(const CRTEntry& entry)
{
    m_Snapshots->Record(entry);
}

void Document::CRTFreeEntry(const ObjID& id)
{
    m_CRT->FreeEntry(id, *m_Snapshots);
}

CRTEntry& Document::CRTGetEntry(ObjNo objNo)
{
    return m_CRT->GetEntry(objNo);
}

void Document::CRTSetObjPos(const ObjID& id, std::int64_t offset)
{
    m_CRT->SetObjPos(id, offset);
}

void Document::CRTSetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index)
{
    m_CRT->SetObjContainer(id, container, index);
}

std::size_t Document::TakeSnapshot()
{
    return m_Snapshots->Take();
}

std::size_t Document::Undo(bool keepForRedo)
{
    return m_Snapshots->Undo(*m_CRT, keepForRedo);
}

std::size_t Document::Redo()
{
    return m_Snapshots->Redo(*m_CRT);
}

std::size_t Document::GetUndoSteps() const
{
    return m_Snapshots->GetUndoSteps();
}

std::size_t Document::GetRedoSteps() const
{
    return m_Snapshots->GetRedoSteps();
}

void Document::ClearRedoStack()
{
    m_Snapshots->ClearRedo();
}

bool Document::IsModified() const
{
    return m_Snapshots->IsModified();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
