// What a page hands out for drawing and editing: its content editor, its root
// annotations, and (for drawing and scaling) the lists that skip odd items.
#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Annotation.h"
#include "pdl/dal/ContentEditor.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FormField.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/PageCheck.h"
#include "pdl/dal/PageItems.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The root annotations in /Annots order; with `skipped`, an annotation whose
// kind has no object class is reported there and left out.
std::vector<Annotation::Ptr> RootAnnotations(const Core::Ptr& core, const Page::PageHandle& handle,
                                             CEL::Errors* skipped)
{
    std::vector<Annotation::Ptr> roots;
    Page::PageHandle page = handle;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
    if (annots.IsEmpty())
        return roots;
    const ADP::Memory::AutoLockPtr pinPage(page);
    const ADP::Memory::AutoLockPtr pinAnnots(annots);
    for (std::size_t i = 0; i < annots->size(); ++i) {
        const Annotation::AnnotHandle item = (*annots.operator->())[i].ObjectB;
        if (item.IsEmpty() || !AnnotIsRoot(item))
            continue;
        try {
            roots.push_back(Annotation::Create(core, page, item));
        } catch (const CEL::Errors& errors) {
            if (!skipped || errors.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_NOT_IMPLEMENTED))
                throw;
            skipped->insert(skipped->end(), errors.begin(), errors.end());
        }
    }
    return roots;
}

} // namespace

ContentEditor::Ptr Page::GetContentEditor() const
{
    PDL_PAGE_CHECK();
    return ContentEditor::Ptr(new ContentEditor(m_Core, m_Core->GetContent(m_PageADP)));
}

std::vector<Annotation::Ptr> Page::GetRootAnnotations() const
{
    PDL_PAGE_CHECK();
    return RootAnnotations(m_Core, m_PageADP, nullptr);
}

std::vector<Annotation::Ptr> RootAnnotationsSkippingOdd(const Page& page)
{
    CEL::Errors skipped;
    std::vector<Annotation::Ptr> roots = RootAnnotations(page.GetCore(), page.GetPageADP(), &skipped);
    COS::ReportWarning(skipped);
    return roots;
}

std::vector<FormField::Ptr> FormFieldsSkippingOdd(const Page& page)
{
    CEL::Errors skipped;
    const std::vector<Core::FieldWidgetPair> pairs =
        page.GetCore()->EnumTerminalFormFields(page.GetPageADP(), &skipped);
    COS::ReportWarning(skipped);
    std::vector<FormField::Ptr> fields;
    fields.reserve(pairs.size());
    for (const Core::FieldWidgetPair& pair : pairs)
        fields.push_back(FormField::Create(page.GetCore(), pair.Field, pair.Widget));
    return fields;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
