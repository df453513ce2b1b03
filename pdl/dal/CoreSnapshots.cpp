// Undo and redo of the whole document: the page list, the typed document and
// every cached content move together, with the document's undo depth. The
// core's and the typed document's counts are equal; a content never holds
// more steps than the typed document (one cached later holds fewer).
#include "pdl/dal/Core.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::size_t Core::TakeSnapshot()
{
    if (Options.UndoSteps == 0)
        return 0;
    RedoPageLists.clear();
    if (UndoPageLists.size() >= Options.UndoSteps)
        UndoPageLists.pop_front();
    UndoPageLists.push_back(PageList());
    const std::size_t steps = DocumentADP.TakeSnapshot();
    if (steps == 0)
        PDL_THROW(ERR_INCONSISTENCY);
    for (const Content::Ptr& content : ContentCache) {
        const std::size_t own = content->TakeSnapshot();
        if (own == 0 || own > steps)
            PDL_THROW(ERR_INCONSISTENCY, steps, own);
    }
    return steps;
}

std::size_t Core::Undo(bool keepForRedo)
{
    if (UndoPageLists.empty())
        PDL_THROW(ERR_INCONSISTENCY);
    if (keepForRedo)
        RedoPageLists.push_back(PageList());
    PageList().swap(UndoPageLists.back());
    UndoPageLists.pop_back();
    PageListChanged();
    DropStreamPages();
    DropNamedDests();
    m_AnnotAnswers.reset();
    Glyphs.reset();
    const std::size_t steps = DocumentADP.Undo(keepForRedo);
    for (const Content::Ptr& content : ContentCache) {
        const std::size_t own = content->Undo(keepForRedo);
        if (own > steps)
            PDL_THROW(ERR_INCONSISTENCY, steps, own);
    }
    return steps;
}

std::size_t Core::Redo()
{
    if (RedoPageLists.empty())
        PDL_THROW(ERR_INCONSISTENCY);
    UndoPageLists.push_back(PageList());
    PageList().swap(RedoPageLists.back());
    RedoPageLists.pop_back();
    PageListChanged();
    DropStreamPages();
    DropNamedDests();
    m_AnnotAnswers.reset();
    Glyphs.reset();
    const std::size_t steps = DocumentADP.Redo();
    for (const Content::Ptr& content : ContentCache) {
        const std::size_t own = content->Redo();
        if (own > steps)
            PDL_THROW(ERR_INCONSISTENCY, steps, own);
    }
    return steps;
}

std::size_t Core::GetUndoSteps() const
{
    const std::size_t steps = DocumentADP.GetUndoSteps();
    if (UndoPageLists.size() != steps)
        PDL_THROW(ERR_INCONSISTENCY, UndoPageLists.size(), steps);
    return steps;
}

std::size_t Core::GetRedoSteps() const
{
    const std::size_t steps = DocumentADP.GetRedoSteps();
    if (RedoPageLists.size() != steps)
        PDL_THROW(ERR_INCONSISTENCY, RedoPageLists.size(), steps);
    return steps;
}

void Core::OnStateChange()
{
    RedoPageLists.clear();
    DocumentADP.ClearRedoStack();
    for (const Content::Ptr& content : ContentCache)
        content->ClearRedoStack();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
