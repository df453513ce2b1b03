/*
 * Resolves widgets and annotations to the page that lists them, and widgets to the terminal field
 * that owns them, through two caches. Page lookups all end in PageOf, which fills a map from
 * object identifier to page on its first real query; FindField fills its list of terminal fields
 * when it first meets a bare widget. Neither cache is refreshed, so a finder does not see /Annots
 * entries or terminal fields added after the cache was built.
 */
#include "pdl/dal/forms/ActionTargets.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

TargetFinder::TargetFinder(boost::shared_ptr<Core> core) : m_Core(std::move(core)) {}

TargetFinder::PageHandle TargetFinder::PageOf(const ADP::Memory::SwapablePtrBase& dictionary)
{
    if (!m_Core || dictionary.IsEmpty() || !dictionary.IsIndirect())
        return PageHandle();
    // The flag is set only after the whole pass, so a pass that throws is run again by the next
    // query.
    if (!m_Indexed) {
        // Pages in order, each entry keeping the first page that lists it.
        for (const PageHandle& page : m_Core->PageList()) {
            PageHandle self = page;
            const ADP::Memory::AutoLockPtr pin(self);
            const ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = self->Annots;
            if (annots.IsEmpty())
                continue;
            for (const ADP::Dictionary_Page::AnnotsArray::Item& item : *annots.operator->()) {
                // An item holds one of two handle types; the common base is enough, since only the
                // identifier is read.
                const ADP::Memory::SwapablePtrBase& entry =
                    item.ObjectA.IsEmpty() ? static_cast<const ADP::Memory::SwapablePtrBase&>(item.ObjectB)
                                           : item.ObjectA;
                // An existing key is left alone by emplace: an object listed on pages 2 and 5
                // stays with page 2.
                if (!entry.IsEmpty() && entry.IsIndirect())
                    m_Pages.emplace(entry.GetObjID(), page);
            }
        }
        m_Indexed = true;
    }
    const auto found = m_Pages.find(dictionary.GetObjID());
    return found == m_Pages.end() ? PageHandle() : found->second;
}

TargetFinder::PageHandle TargetFinder::FindPage(const ADP::Memory::SwapablePtrBase& dictionary, bool empty)
{
    if (!m_Core || empty)
        PDL_THROW(ERR_WRONG_PARAM, !m_Core, empty);
    const PageHandle page = PageOf(dictionary);
    if (page.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return page;
}

TargetFinder::PageHandle TargetFinder::FindPage(const AnnotHandle& annotation)
{
    return FindPage(annotation, annotation.IsEmpty());
}

TargetFinder::PageHandle TargetFinder::FindPage(const FieldHandle& widget)
{
    return FindPage(widget, widget.IsEmpty());
}

TargetFinder::FieldHandle TargetFinder::FindField(const FieldHandle& widget)
{
    if (!m_Core || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    switch (GetFormFieldDicType(widget)) {
    case FormFieldDicType::MergedWidget:
        return widget;
    case FormFieldDicType::BareWidget: {
        if (!m_FieldsRead) {
            m_Core->EnumTerminalFormFields(m_Fields);
            m_FieldsRead = true;
        }
        const FieldHandle owner = FindWidgetOwner(m_Fields, widget);
        if (owner.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        return owner;
    }
    case FormFieldDicType::NoWidget:
        PDL_THROW(ERR_PDF_STRUCTURE);
    }
    // Reached only when the kind is none of the three cases above.
    PDL_THROW(ERR_INCONSISTENCY);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
