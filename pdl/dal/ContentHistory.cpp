// Editing the operator list of a content and the content's own undo and
// redo history. Within one step a list position has at most one record,
// which says how to get from the state at the step's start to the current
// one: Insert (no operator was there), Replace (the saved operator was
// there), Erase (the saved operator was there; a Null operator is there now).
#include "pdl/dal/Content.h"

#include <memory>

#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/adp/content/CTMTracker.h"
#include "pdl/adp/content/Operator.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::DrawingOperator;
using ADP::Content::Operator;
using ADP::Content::OperatorType;
using ADP::Content::TextDrawingOperator;

bool IsPlaceholder(const Operator& op)
{
    return op.Type == OperatorType::Null || op.Type == OperatorType::Undocumented;
}

// The CTM at a new drawing operator put before the element at `at` of a
// list the index fits: the q, Q and cm operators before it, found by their
// types, are all a walk from the list's start follows.
void StampFromIndex(const ContentIndex& index, std::uint32_t at, Operator& op)
{
    ADP::Content::CTMTracker tracker;
    for (std::uint32_t k = 0; k < at; ++k) {
        const std::int32_t type = index.Types[k];
        if (type == static_cast<std::int32_t>(OperatorType::q) || type == static_cast<std::int32_t>(OperatorType::Q) ||
            type == static_cast<std::int32_t>(OperatorType::cm))
            tracker.Follow(**index.Nodes[k]);
    }
    tracker.Stamp(op);
}

} // namespace

void Content::BeforeEdit()
{
    // A list whose read broke off is never written back (a partial page
    // must not replace the whole one), so it is not changed either: the
    // edit fails now rather than the save later.
    if (OperatorList.Incomplete)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED, (PageADP.IsEmpty() ? FormADP.GetObjID() : PageADP.GetObjID()).objNo);
    UnfoldPaths();
}

ADP::Content::Operators::iterator Content::InsertOperator(const ADP::Content::Operators::iterator& position,
                                                          Operator* op)
{
    std::unique_ptr<Operator> owned(op);
    BeforeEdit();
    // An index that fits the list now gives the new operator's CTM without
    // a walk, and is kept through the insertion where it can be.
    std::uint32_t at = 0;
    const bool indexed = Index && Index->Fits(*this) && !Index->Nodes.empty() &&
                         (position == OperatorList.end() ? (at = static_cast<std::uint32_t>(Index->Nodes.size()), true)
                                                         : Index->Find(position, at));
    Modified = true;
    ++Revision;
    if (op)
        op->DropSource();
    const ADP::Content::Operators::iterator inserted = OperatorList.insert(position, owned.get());
    owned.release();
    if (dynamic_cast<DrawingOperator*>(op)) {
        if (indexed)
            StampFromIndex(*Index, at, *op);
        else
            CalcCTMCache(inserted);
    }
    BackupOperator(inserted, ContentOperation::Insert);
    if (indexed)
        Index->Insert(*this, at, inserted);
    return inserted;
}

void Content::BackupOperator(const ADP::Content::Operators::iterator& position, ContentOperation operation)
{
    BeforeEdit();
    // A TJ changed in place changes no answer of the index: it is kept.
    const bool keepIndex = operation == ContentOperation::Replace && Index && Index->Fits(*this) &&
                           position != OperatorList.end() && *position && (*position)->Type == OperatorType::TJ;
    Modified = true;
    ++Revision;
    if (keepIndex)
        Index->Carry(*this);
    if (position == OperatorList.end() || IsPlaceholder(**position))
        PDL_THROW(ERR_WRONG_PARAM);
    // The operator changes in place after this: it is no longer as read.
    // The copy kept for an undo keeps the range, which is right again once
    // the copy is back.
    Operator& live = **position;
    struct DropOnReturn {
        Operator& op;
        ~DropOnReturn() { op.DropSource(); }
    } drop{live};
    if (!IsRecording())
        return;
    if (Synchronizer)
        Synchronizer->OnStateChange();
    else
        RedoStack.clear();
    Snapshot& current = UndoStack.back();
    const Snapshot::RecordList::iterator record = current.Find(position);
    if (record != current.end()) {
        if (record->Operation == ContentOperation::Erase || operation == ContentOperation::Insert)
            PDL_THROW(ERR_INCONSISTENCY);
        if (operation == ContentOperation::Erase) {
            if (record->Operation == ContentOperation::Insert) {
                current.Erase(record);
            } else {
                record->Operation = ContentOperation::Erase;
            }
        }
        return;
    }
    std::unique_ptr<Operator> copy;
    if (operation != ContentOperation::Insert)
        copy.reset((*position)->Clone());
    current.Add(Snapshot::Record{operation, copy.get(), position});
    copy.release();
}

void Content::ReplaceOperator(const ADP::Content::Operators::iterator& position, Operator* op)
{
    std::unique_ptr<Operator> owned(op);
    BeforeEdit();
    Modified = true;
    ++Revision;
    if (position == OperatorList.end())
        PDL_THROW(ERR_WRONG_PARAM);
    if (op)
        op->DropSource();
    Operator* old = *position;
    const DrawingOperator* oldDrawing = dynamic_cast<const DrawingOperator*>(old);
    const TextDrawingOperator* oldText = dynamic_cast<const TextDrawingOperator*>(old);
    const DecomposedMatrixC2US ctm = oldDrawing ? oldDrawing->CTM : DecomposedMatrixC2US();
    const DecomposedMatrixUTS2US tmctm = oldText ? oldText->TMCTM : DecomposedMatrixUTS2US();
    const bool tmctmValid = oldText && oldText->TMCTMValid;
    BackupOperator(position, ContentOperation::Replace);
    delete old;
    *position = owned.release();
    if (DrawingOperator* drawing = dynamic_cast<DrawingOperator*>(op)) {
        if (oldDrawing)
            drawing->CTM = ctm;
        else
            CalcCTMCache(position);
    }
    if (TextDrawingOperator* text = dynamic_cast<TextDrawingOperator*>(op)) {
        if (oldText) {
            text->TMCTM = tmctm;
            text->TMCTMValid = tmctmValid;
        }
    }
}

void Content::EraseOperator(const ADP::Content::Operators::iterator& position)
{
    BeforeEdit();
    Modified = true;
    ++Revision;
    std::unique_ptr<Operator> null(new ADP::Content::Operator_Null());
    BackupOperator(position, ContentOperation::Erase);
    delete *position;
    *position = null.release();
}

Content::EditGroup::EditGroup(Content& content) : m_Content(content)
{
    m_Content.BeginEdit();
}

Content::EditGroup::~EditGroup()
{
    if (!m_Done)
        m_Content.EndEdit(false);
}

void Content::EditGroup::Commit()
{
    if (m_Done)
        return;
    m_Done = true;
    m_Content.EndEdit(true);
}

void Content::BeginEdit()
{
    BeforeEdit();
    if (EditDepth++ > 0)
        return;
    // The group records into a step of its own, on top of the current one.
    EditOnStep = !UndoStack.empty();
    UndoStack.emplace_back(Modified, Abandoned);
}

void Content::EndEdit(bool keep)
{
    if (EditDepth == 0 || --EditDepth > 0)
        return;
    if (!keep) {
        Undo(false);
        return;
    }
    // The group's records join the step below, as if recorded there: a
    // position keeps one record that leads from the step's start to now.
    Snapshot group(false, false);
    group.SwapRecords(UndoStack.back());
    UndoStack.pop_back();
    if (!EditOnStep)
        return;
    Snapshot& step = UndoStack.back();
    for (Snapshot::Record& record : group) {
        const Snapshot::RecordList::iterator found = step.Find(record.Position);
        if (found == step.end()) {
            step.Add(record);
            record.Saved = nullptr;
            continue;
        }
        Snapshot::Record& earlier = *found;
        if (record.Operation == ContentOperation::Erase) {
            if (earlier.Operation == ContentOperation::Insert) {
                step.Erase(found);
            } else {
                earlier.Operation = ContentOperation::Erase;
            }
        }
        // The earlier record already holds the operator of the step's start.
    }
}

std::size_t Content::TakeSnapshot()
{
    if (MaxUndoSteps == 0)
        return 0;
    RedoStack.clear();
    if (UndoStack.size() >= MaxUndoSteps)
        UndoStack.pop_front();
    UndoStack.emplace_back(Modified, Abandoned);
    return UndoStack.size();
}

std::size_t Content::Undo(bool keepForRedo)
{
    ++Revision;
    if (UndoStack.empty())
        UndoStack.emplace_back(false, false);
    Snapshot* redo = nullptr;
    if (keepForRedo) {
        RedoStack.emplace_back(Modified, Abandoned);
        redo = &RedoStack.back();
    }
    Snapshot& step = UndoStack.back();
    for (Snapshot::Record& record : step) {
        Operator*& slot = *record.Position;
        Operator* present = slot;
        switch (record.Operation) {
        case ContentOperation::Insert:
            slot = new ADP::Content::Operator_Null();
            break;
        case ContentOperation::Replace:
        case ContentOperation::Erase:
            slot = record.Saved;
            record.Saved = nullptr;
            break;
        }
        if (record.Operation == ContentOperation::Erase) {
            delete present;
            if (redo)
                redo->Add(Snapshot::Record{ContentOperation::Erase, nullptr, record.Position});
        } else if (redo) {
            redo->Add(Snapshot::Record{record.Operation, present, record.Position});
        } else {
            delete present;
        }
    }
    Modified = step.Modified;
    Abandoned = step.Abandoned;
    UndoStack.pop_back();
    return UndoStack.size();
}

std::size_t Content::Redo()
{
    ++Revision;
    if (RedoStack.empty())
        RedoStack.emplace_back(Modified, Abandoned);
    UndoStack.emplace_back(Modified, Abandoned);
    Snapshot& undo = UndoStack.back();
    Snapshot& step = RedoStack.back();
    for (Snapshot::Record& record : step) {
        Operator*& slot = *record.Position;
        Operator* present = slot;
        switch (record.Operation) {
        case ContentOperation::Insert:
            slot = record.Saved;
            record.Saved = nullptr;
            delete present;
            undo.Add(Snapshot::Record{ContentOperation::Insert, nullptr, record.Position});
            break;
        case ContentOperation::Replace:
            slot = record.Saved;
            record.Saved = nullptr;
            undo.Add(Snapshot::Record{ContentOperation::Replace, present, record.Position});
            break;
        case ContentOperation::Erase:
            slot = new ADP::Content::Operator_Null();
            undo.Add(Snapshot::Record{ContentOperation::Erase, present, record.Position});
            break;
        }
    }
    Modified = step.Modified;
    Abandoned = step.Abandoned;
    RedoStack.pop_back();
    return RedoStack.size();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
