// The cross-reference table of a document and its snapshots, as the document
// offers them: each operation forwards to the component that owns the state.
#include "pdl/cos/document/Document.h"

#include <algorithm>

#include "pdl/cos/document/LoadPart.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/CRTSnapshots.h"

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

void Document::CRTGetFreeEntry(const ObjID& id)
{
    m_CRT->GetFreeEntry(id, *m_Snapshots);
}

void Document::CRTHandOutFrom(ObjNo first)
{
    m_CRT->HandOutFrom(first);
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
