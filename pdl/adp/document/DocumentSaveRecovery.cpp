// Failure safety of saving.
//
// The low-level document changes its state while it writes (positions in its
// table, object streams, the section offset), and offers no way back. A save
// therefore notes a save point before it writes: the stream the low-level
// document works on, its length and its first bytes. When the save fails, the
// stream is cut back to that point and the low-level document is replaced by
// one read afresh from it (a new document that never finished a file is built
// anew); the objects created and deleted since the last save, the signing
// request and the compression settings are carried over from the failed one.
// The typed entries keep their changes, because they count as saved only once
// a revision is finished. The fresh low-level document has no undo or redo
// steps, like the typed document after the start of any save.
//
// A finished file replaces a stream that has content only once it is whole;
// the former content is kept in a temporary file until the new one is in
// place, and put back when that fails.
#include "pdl/adp/document/Document.h"

#include <algorithm>
#include <iterator>

#include "pdl/cos/document/Document.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"
#include "pdl/io/TempFile.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Bytes at the start of a file that finishing a save may overwrite (the
// rewritten header).
const std::int64_t kHeadSize = 17;
const std::size_t kCopyPiece = 65536;

// Copies the first `length` bytes of `from` to the start of `to`.
void CopyBytes(const IO::Stream& from, IO::Stream& to, std::int64_t length)
{
    std::string piece;
    for (std::int64_t done = 0; done < length;) {
        const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(kCopyPiece, length - done));
        from.GetChars(done, count, piece);
        to.PutChars(done, piece);
        done += static_cast<std::int64_t>(count);
    }
}

} // namespace

Document::SavePoint Document::TakeSavePoint() const
{
    SavePoint point;
    point.m_Stream = m_WorkStream;
    point.m_Finished = m_WorkStreamFinished;
    point.m_Length = m_WorkStream->GetLength();
    const std::int64_t head = std::min(point.m_Length, kHeadSize);
    try {
        if (head > 0)
            m_WorkStream->GetChars(0, static_cast<std::size_t>(head), point.m_Head);
    } catch (const CEL::Errors&) {
        // Taken after a finished revision, a save point must not fail; without
        // its head only the length is restored.
        point.m_Head.clear();
    }
    return point;
}

void Document::Recover(const SavePoint& point)
{
    try {
        const COS::Document& failed = *m_COSDocument;
        IO::Stream& stream = *point.m_Stream;
        if (stream.GetLength() != point.m_Length)
            stream.Resize(point.m_Length, 0);
        if (!point.m_Head.empty()) {
            std::string head;
            stream.GetChars(0, point.m_Head.size(), head);
            if (head != point.m_Head)
                stream.PutChars(0, point.m_Head);
        }
        IO::FlushIfFile(stream);

        boost::shared_ptr<COS::Document> fresh;
        IO::Stream::Ptr work = point.m_Stream;
        if (point.m_Finished) {
            fresh.reset(new COS::Document(work, false, m_SavedSecurityHandler, m_UndoLimit, LowLevelOptions(),
                                          nullptr));
        } else {
            // A new document's file holds only its header until its first
            // save finishes: the document is made again, with its ids.
            work.reset(new IO::TempFile(L"adp", L"pdf"));
            std::string firstID, secondID;
            failed.GetID(firstID, secondID);
            fresh.reset(new COS::Document(work, false, failed.GetFormat(), m_SavedSecurityHandler,
                                          failed.GetCatalogObjID(), failed.GetDocInfoObjID(), firstID, secondID,
                                          m_UndoLimit, LowLevelOptions()));
        }

        std::vector<COS::ObjID> before, now;
        failed.GetExistingIndirectObjects(before, 0, 0);
        fresh->GetExistingIndirectObjects(now, 0, 0);
        std::sort(before.begin(), before.end());
        std::sort(now.begin(), now.end());
        std::vector<COS::ObjID> deleted, created;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(deleted));
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(created));
        // Deletions first: a number deleted and taken again comes back with a
        // higher generation. Each id on its own: one that cannot be carried
        // over does not keep the others back.
        for (const COS::ObjID& id : deleted) {
            try {
                fresh->DeleteIndirectObject(id);
            } catch (const CEL::Errors&) {
            }
        }
        for (const COS::ObjID& id : created) {
            try {
                fresh->CreateIndirectObject(id);
            } catch (const CEL::Errors&) {
            }
        }

        COS::ObjID signatureID;
        COS::SigCertSel selection;
        failed.GetSignParams(signatureID, selection);
        if (signatureID.objNo != 0)
            fresh->SetSignParams(signatureID, selection);
        COS::Document::SavePart::Of(*fresh).SetCompression(COS::Document::SavePart::Of(failed).GetCompression());

        m_COSDocument = fresh;
        m_WorkStream = work;
        m_WorkStreamFinished = point.m_Finished;
    } catch (...) {
        // The document keeps the low-level document it has; the failure that
        // led here is the one to report.
    }
}

void Document::Publish(COS::Document& document, IO::Stream::Ptr target, CEL::ProgressMonitor* monitor,
                       bool& switched)
{
    switched = false;
    const std::int64_t length = target->GetLength();
    IO::Stream::Ptr former;
    if (length > 0) {
        former.reset(new IO::TempFile(L"adp", L"pdf"));
        CopyBytes(*target, *former, length);
    }
    try {
        target->Resize(0, 0);
        COS::Document::SavePart::Of(document).SwitchStream(target, monitor);
        switched = true;
        IO::FlushIfFile(*target);
    } catch (...) {
        try {
            target->Resize(0, 0);
            if (former)
                CopyBytes(*former, *target, length);
            IO::FlushIfFile(*target);
        } catch (...) {
            // Nothing more can be done for the target; the first failure is
            // the one to report.
        }
        throw;
    }
}

void Document::DropLowLevelSnapshots()
{
    m_COSDocument->ClearRedoStack();
    // A low-level document without changes has only snapshots that record
    // none (any change it recorded would still be there), so undoing them
    // changes nothing but the counts. A save that finishes a revision drops
    // them itself.
    while (m_COSDocument->GetUndoSteps() > 0 && !m_COSDocument->IsModified())
        m_COSDocument->Undo(false);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
