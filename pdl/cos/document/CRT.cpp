// The cross-reference table of a document and its snapshots, as the document
// offers them: each operation forwards to the component that owns the state.
#include "pdl/cos/document/Document.h"

#include <algorithm>

#include "pdl/cos/xref/HeaderScan.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

const CRTEntry& Document::CRTGetObjEntry(const ObjID& id) const
{
    return m_CRT.GetObjEntry(id);
}

ObjID Document::CRTGetFreeEntry(bool reuse)
{
    if (!m_Opened)
        return m_CRT.GetFreeEntry(reuse && m_Options.ReuseFreeNumbers, m_Snapshots);
    // A number the table of an opened file lacks may still be held by an
    // object of the file (a table cut short or wrong): a new object under
    // it would replace that object for every reader.
    return m_CRT.GetFreeEntry(
        reuse && m_Options.ReuseFreeNumbers, m_Snapshots,
        [](const void* context, ObjNo number) {
            Document& self = *const_cast<Document*>(static_cast<const Document*>(context));
            if (!self.m_NumbersInFileFound) {
                for (const ScannedHeader& header : ScanObjectHeaders(self.m_Stream, nullptr))
                    self.m_NumbersInFile.push_back(header.id.objNo);
                std::sort(self.m_NumbersInFile.begin(), self.m_NumbersInFile.end());
                self.m_NumbersInFileFound = true;
            }
            return std::binary_search(self.m_NumbersInFile.begin(), self.m_NumbersInFile.end(), number);
        },
        this);
}

void Document::CRTGetFreeEntry(const ObjID& id)
{
    m_CRT.GetFreeEntry(id, m_Snapshots);
}

void Document::CRTAddEntry(const CRTEntry& entry, bool replace)
{
    m_CRT.AddEntry(entry, replace);
}

void Document::BackupEntry(const CRTEntry& entry)
{
    m_Snapshots.Record(entry);
}

void Document::CRTFreeEntry(const ObjID& id)
{
    m_CRT.FreeEntry(id, m_Snapshots);
}

CRTEntry& Document::CRTGetEntry(ObjNo objNo)
{
    return m_CRT.GetEntry(objNo);
}

void Document::CRTSetObjPos(const ObjID& id, std::int64_t offset)
{
    m_CRT.SetObjPos(id, offset);
}

void Document::CRTSetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index)
{
    m_CRT.SetObjContainer(id, container, index);
}

std::size_t Document::TakeSnapshot()
{
    return m_Snapshots.Take();
}

std::size_t Document::Undo(bool keepForRedo)
{
    return m_Snapshots.Undo(m_CRT, keepForRedo);
}

std::size_t Document::Redo()
{
    return m_Snapshots.Redo(m_CRT);
}

std::size_t Document::GetUndoSteps() const
{
    return m_Snapshots.GetUndoSteps();
}

std::size_t Document::GetRedoSteps() const
{
    return m_Snapshots.GetRedoSteps();
}

void Document::ClearRedoStack()
{
    m_Snapshots.ClearRedo();
}

bool Document::IsModified() const
{
    return m_Snapshots.IsModified();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
