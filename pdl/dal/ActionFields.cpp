// The field lists of the form actions: /Fields read into field objects and
// written back as references, and the fields an action works on in exclude
// mode.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_InteractiveForm.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Strings.h"
#include "pdl/dal/Action.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FormField.h"
#include "pdl/dal/FormFieldWalks.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Core::FieldHandle FieldHandle;
typedef Core::PageHandle PageHandle;
typedef Action::FieldListHandle FieldListHandle;

// The page whose /Annots lists each widget, the first page when several do.
std::unordered_map<const void*, PageHandle> WidgetPages(const Core& core)
{
    std::unordered_map<const void*, PageHandle> pages;
    for (const PageHandle& page : core.PageList) {
        if (page.IsEmpty())
            continue;
        for (const FieldHandle& widget : core.EnumWidgets(page))
            pages.emplace(widget.GetRef(), page);
    }
    return pages;
}

// The field a full name names: its parts matched against /T level by level,
// from the form's top fields down /Kids. None: an empty handle.
FieldHandle FieldByName(const Core& core, const std::u16string& name)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (form.IsEmpty())
        return FieldHandle();
    std::vector<FieldHandle> level(form->Fields.begin(), form->Fields.end());
    // A node met again means /Kids leads back into the tree.
    std::unordered_set<const void*> met;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find(u'.', start);
        const std::u16string part = name.substr(start, dot == std::u16string::npos ? dot : dot - start);
        FieldHandle found;
        for (const FieldHandle& node : level)
            if (!node.IsEmpty() && !node->T.IsEmpty() && node->T->m_Value == part) {
                found = node;
                break;
            }
        if (found.IsEmpty())
            return FieldHandle();
        if (!met.insert(found.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        if (dot == std::u16string::npos)
            return found;
        level = FormFieldKids(found);
        start = dot + 1;
    }
}

} // namespace

void Action::FormReadFields(const boost::shared_ptr<Core>& core, const FieldListHandle& array,
                            std::vector<FormField::Ptr>& fields) const
{
    fields.clear();
    if (!core || array.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const std::unordered_map<const void*, PageHandle> pages = WidgetPages(*core);
    const FieldListHandle list = array;
    std::size_t index = 0;
    for (const ADP::Dictionary_Action::FieldList::Item& item : *list.operator->()) {
        FieldHandle named = item.ObjectA;
        if (named.IsEmpty()) {
            if (item.ObjectB.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE, static_cast<unsigned long long>(index));
            named = FieldByName(*core, item.ObjectB->m_Value);
            if (named.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
        }
        ++index;
        FormFieldList terminals;
        if (GetFormFieldDicType(named) == FormFieldDicType::BareWidget) {
            // A widget stands for itself, as a widget of its field.
            const FieldHandle parent = named->Parent;
            if (parent.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
            const auto page = pages.find(named.GetRef());
            if (page != pages.end())
                fields.push_back(FormField::Create(core, page->second, parent, named));
            continue;
        }
        EnumTerminalFormChildFields(named, terminals);
        for (const auto& terminal : terminals) {
            std::vector<FieldHandle> widgets;
            if (terminal.second == FormFieldDicType::MergedWidget)
                widgets.push_back(terminal.first);
            else
                widgets = FormFieldKids(terminal.first);
            for (const FieldHandle& widget : widgets) {
                // A widget on no page has no field object to stand for it.
                const auto page = pages.find(widget.GetRef());
                if (page == pages.end())
                    continue;
                fields.push_back(FormField::Create(core, page->second, terminal.first, widget));
            }
        }
    }
}

void Action::FormWriteFields(const std::vector<FormField::Ptr>& fields, FieldListHandle& array) const
{
    if (array.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    for (const FormField::Ptr& field : fields)
        array->push_back(ADP::Dictionary_Action::FieldList::Item(field->GetFieldADP(),
                                                                 ADP::Memory::SwapablePtr<ADP::TextString>()));
}

void Action::CheckFormFieldList(const std::vector<FormField::Ptr>& list, bool include)
{
    if (list.empty() && include)
        PDL_THROW(ERR_WRONG_PARAM);
    for (const FormField::Ptr& field : list)
        if (!field)
            PDL_THROW(ERR_WRONG_PARAM);
}

Action::FieldListHandle Action::MakeFormFieldsEntry(const std::vector<FormField::Ptr>& list, bool keepEmpty) const
{
    if (list.empty() && !keepEmpty)
        return FieldListHandle();
    FieldListHandle array(new ADP::Dictionary_Action::FieldList());
    FormWriteFields(list, array);
    return array;
}

std::vector<FormField::Ptr> Action::FormChosenFields(const std::vector<FormField::Ptr>& list, bool include) const
{
    if (include)
        return list;
    std::vector<FormField::Ptr> chosen;
    for (const PageHandle& page : m_Core->PageList) {
        if (page.IsEmpty())
            continue;
        for (const Core::FieldWidgetPair& pair : m_Core->EnumTerminalFormFields(page)) {
            const FormField::Ptr field = FormField::Create(m_Core, page, pair.Field, pair.Widget);
            bool listed = false;
            for (const FormField::Ptr& entry : list)
                if (*field == *entry) {
                    listed = true;
                    break;
                }
            if (!listed)
                chosen.push_back(field);
        }
    }
    return chosen;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
