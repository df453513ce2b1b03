/*
 * Builds a one-page document or opens one from a stream, and keeps all its state in one shared
 * core, to which saving, locking and snapshots are forwarded. What is added here is the first page
 * tree, the default page size and the modification date. Both save paths run check, date, write in
 * that order.
 */
#include "pdl/dal/document/Document.h"

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Document::Document(const DocumentOptions& options) : DocCore(new Core(options))
{
    InitDefPageDimensions();
    ADP::Document& typed = DocCore->DocumentADP;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = DocCore->Catalog;
    catalog.MarkModified();

    ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> node(new ADP::Dictionary_PageTreeNode());
    catalog->Pages = node;
    typed.AddNewObject(node);

    ADP::Memory::SwapablePtr<ADP::Dictionary_Page> page(new ADP::Dictionary_Page());
    page->Parent = node;
    page->Resources = ADP::Memory::SwapablePtr<ADP::Dictionary_Resource>(new ADP::Dictionary_Resource());
    page->MediaBox =
        ADP::Memory::SwapablePtr<ADP::Rectangle>(new ADP::Rectangle(0.0, 0.0, DefPageWidth, DefPageHeight));
    ADP::Memory::SwapablePtr<ADP::Stream> contents(new ADP::Stream());
    typed.AddNewObject(contents);
    page->Contents = contents;
    typed.AddNewObject(page);

    // A kid is a pair of handles, tree node first and page second; the node handle stays empty
    // because this kid is a page.
    node->Kids.push_back(ADP::Dictionary_PageTreeNode::KidsArray::Item(
        ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode>(), page));
    // /Count must equal the pages below the node: one kid, so 1. The core's page list gets the
    // same page next, so that list and tree agree.
    node->Count = 1;
    DocCore->PageList().push_back(page);
    DocCore->PageListChanged();
}

Document::Document(IO::Stream::Ptr stream, COS::SecurityHandler::Ptr handler, const DocumentOptions& options,
                   CEL::ProgressMonitor* monitor)
    : DocCore(new Core(stream, handler, options, monitor))
{
    InitDefPageDimensions();
}

void Document::InitDefPageDimensions()
{
    // In points of 1/72 inch: 612 / 72 = 8.5 and 792 / 72 = 11 inches.
    DefPageWidth = 612;
    DefPageHeight = 792;
}

bool Document::IsModified() const
{
    return DocCore->IsModified();
}

void Document::SetModDate()
{
    // Without this return, the marking below would turn an unchanged document into a modified one
    // on each save.
    if (!DocCore->IsModified())
        return;
    ADP::Memory::SwapablePtr<ADP::Dictionary_DocumentInformation> info = InfoHandle();
    const Date now = Date::GetCurrent();
    info.MarkModified();
    info->ModDate = now;
}

void Document::Save(CEL::ProgressMonitor* monitor)
{
    // Checked first, so that a save that cannot happen leaves the date and
    // the snapshots alone.
    DocCore->CheckSave();
    SetModDate();
    DocCore->Save(monitor);
}

void Document::SaveTo(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor)
{
    // Tests the target, not the document's own stream, so a new document that has none can still
    // be written.
    Core::CheckSaveTo(target);
    SetModDate();
    DocCore->SaveTo(target, monitor);
}

void Document::Lock()
{
    DocCore->Lock();
}

bool Document::TryLock()
{
    return DocCore->TryLock();
}

void Document::Unlock()
{
    DocCore->Unlock();
}

std::size_t Document::TakeSnapshot()
{
    return DocCore->TakeSnapshot();
}

// The snapshots belong to the core, so every object sharing it sees the restored state.
std::size_t Document::Undo(bool keepForRedo)
{
    return DocCore->Undo(keepForRedo);
}

std::size_t Document::GetUndoSteps() const
{
    return DocCore->GetUndoSteps();
}

std::size_t Document::Redo()
{
    return DocCore->Redo();
}

std::size_t Document::GetRedoSteps() const
{
    return DocCore->GetRedoSteps();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
