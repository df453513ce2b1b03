// The form fields of one page: its widgets paired with their terminal fields,
// new fields made on the page, and the removal of a field's widget with the
// levels of the field tree that it leaves empty.
#include <unordered_set>

#include "CEL/Error.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/PageCheck.h"
#include "pdl/dal/PageItems.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/FieldTreeRemoval.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/ListBox.h"
#include "pdl/dal/forms/PushButton.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef Page::FieldHandle FieldHandle;

ADP::Dictionary_InteractiveFormPtr FormOf(const Core& core)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    return catalog->AcroForm;
}

// Takes the widget's items off the page's /Annots; an /Annots left empty
// goes.
void TakeWidgetOff(const Page::PageHandle& page, const FieldHandle& widget)
{
    Page::PageHandle held = page;
    std::size_t entries = 0;
    if (!held->Annots.IsEmpty())
        for (const auto& item : *held->Annots.operator->())
            if (!item.ObjectA.IsEmpty() && item.ObjectA.GetRef() == widget.GetRef())
                ++entries;
    for (; entries > 0; --entries)
        PageRemoveAnnot(page, widget);
    if (!held->Annots.IsEmpty() && held->Annots->empty()) {
        held.MarkModified();
        held->Annots = ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray>();
    }
}

// A new field of the kind on the page, after the name tests.
template <class Kind>
boost::shared_ptr<Kind> NewField(const Page& page, const std::u16string& name, const PDL::RectAltUS& rect)
{
    const bool taken = page.FormFieldNameExists(name);
    // Two root fields of one name would be one field to a viewer; a name
    // with the separator of full names is refused before the form changes.
    if (taken || TakenFieldNames(*page.GetCore()).count(name) || name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    return boost::shared_ptr<Kind>(new Kind(page.GetCore(), page.GetPageADP(), name, rect));
}

} // namespace

std::vector<FormField::Ptr> Page::GetFormFields() const
{
    PDL_PAGE_CHECK();
    return FormFieldsSkippingOdd(*this);
}

std::uint32_t Page::GetFormFieldsNum() const
{
    PDL_PAGE_CHECK();
    if (FormOf(*m_Core).IsEmpty())
        return 0;
    return static_cast<std::uint32_t>(m_Core->EnumWidgets(m_PageADP).size());
}

FormField::Ptr Page::GetFormField(std::uint32_t index) const
{
    PDL_PAGE_CHECK();
    if (FormOf(*m_Core).IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const std::vector<FormField::Ptr> fields = FormFieldsSkippingOdd(*this);
    if (index >= fields.size())
        PDL_THROW(ERR_OUT_OF_RANGE, index);
    return fields[index];
}

bool Page::FormFieldNameExists(const std::u16string& name) const
{
    PDL_PAGE_CHECK();
    // A widget that no field of the form owns, or a field whose /Parent chain
    // cannot be walked, has no name to match: one broken item keeps no field
    // off the page.
    CEL::Errors skipped;
    bool taken = false;
    for (const Core::FieldWidgetPair& pair : m_Core->EnumTerminalFormFields(m_PageADP, &skipped)) {
        try {
            taken = FormFieldNameExists(pair.Field, name);
        } catch (const CEL::Errors& failed) {
            skipped.insert(skipped.end(), failed.begin(), failed.end());
        }
        if (taken)
            break;
    }
    COS::ReportWarning(skipped);
    return taken;
}

bool Page::FormFieldNameExists(const FieldHandle& field, const std::u16string& name)
{
    // The nearest partial name decides; a field without one anywhere up
    // its chain has no name to match.
    bool match = false;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        if (node.T.IsEmpty())
            return false;
        match = node.T->m_Value == name;
        return true;
    });
    return match;
}

PushButton::Ptr Page::AddPushButton(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<PushButton>(*this, name, rect);
}

CheckBox::Ptr Page::AddCheckBox(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<CheckBox>(*this, name, rect);
}

RadioButton::Ptr Page::AddRadioButton(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<RadioButton>(*this, name, rect);
}

Text::Ptr Page::AddText(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<Text>(*this, name, rect);
}

ComboBox::Ptr Page::AddComboBox(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<ComboBox>(*this, name, rect);
}

ListBox::Ptr Page::AddListBox(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<ListBox>(*this, name, rect);
}

Signature::Ptr Page::AddSignature(const std::u16string& name, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return NewField<Signature>(*this, name, rect);
}

CheckBox::Ptr Page::AddCheckBox(const CheckBox::Ptr& field, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return CheckBox::Ptr(new CheckBox(m_Core, m_PageADP, field, rect));
}

RadioButton::Ptr Page::AddRadioButton(const RadioButton::Ptr& field, const PDL::RectAltUS& rect)
{
    PDL_PAGE_CHECK();
    return RadioButton::Ptr(new RadioButton(m_Core, m_PageADP, field, rect));
}

void Page::RemoveFormField(const FieldHandle& field, const FieldHandle& widget)
{
    PDL_PAGE_CHECK();
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Told before the first change: a widget not on this page, or a tree
    // that does not list a node where its parent says, changes nothing.
    if (widget.IsEmpty() || !PageListsWidget(m_PageADP, widget))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    CheckFieldTreeRemovals({{field, widget}});
    // The widget leaves every page that shows it, as its field leaves the
    // form: no page keeps an entry of a deleted object.
    const std::vector<PageHandle> others =
        !widget.IsIndirect() ? std::vector<PageHandle>() : m_Core->OtherPagesListing(widget.GetObjID(), m_PageADP);
    // Taken before anything is deleted.
    const bool signature = SignatureFlagSet(*m_Core) && IsSignatureFormField(field);
    PageRemoveAnnot(m_PageADP, widget);
    TakeWidgetOff(m_PageADP, widget);
    for (const PageHandle& other : others)
        TakeWidgetOff(other, widget);
    RemoveFromFieldTree(*m_Core, field, widget);
    if (signature)
        ClearSignatureFlagWithoutSignatures(*m_Core);
}

void Page::RemoveFormFields(const std::vector<FormField::Ptr>& fields)
{
    // Every handle is told before the first removal; handles that name one
    // widget (one for each page that lists it) are one removal.
    std::vector<FormField::Ptr> removals;
    std::vector<Core::FieldWidgetPair> pairs;
    std::unordered_set<const void*> widgets;
    for (const FormField::Ptr& field : fields) {
        if (!field)
            PDL_THROW(ERR_WRONG_PARAM);
        const Ptr page = field->GetPage();
        const FieldHandle& widget = field->GetWidgetADP();
        if (!widgets.insert(widget.GetRef()).second)
            continue;
        if (!PageListsWidget(page->GetPageADP(), widget))
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        removals.push_back(field);
        pairs.push_back({field->GetFieldADP(), widget});
    }
    CheckFieldTreeRemovals(pairs);
    for (const FormField::Ptr& field : removals)
        field->GetPage()->RemoveFormField(field);
}

void Page::RemoveFormField(std::uint32_t index)
{
    PDL_PAGE_CHECK();
    const std::vector<FormField::Ptr> fields = FormFieldsSkippingOdd(*this);
    if (index >= fields.size())
        PDL_THROW(ERR_OUT_OF_RANGE, index);
    RemoveFormField(fields[index]->GetFieldADP(), fields[index]->GetWidgetADP());
}

void Page::RemoveFormField(const FormField::Ptr& field)
{
    PDL_PAGE_CHECK();
    if (!field)
        PDL_THROW(ERR_WRONG_PARAM);
    if (field->GetFieldADP().IsEmpty() || field->GetWidgetADP().IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    RemoveFormField(field->GetFieldADP(), field->GetWidgetADP());
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
