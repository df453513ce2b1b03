// The /Fields lists of the submit-form and reset-form actions, turned into
// form-field objects and back. Reading resolves each element, a field
// dictionary or a full name, to the widgets of every terminal field at or
// below it; writing lists one reference to the terminal field per form-field
// object, so names and parent fields read are written back as their terminal
// fields.
#include "pdl/dal/actions/Action.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/ActionTargets.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/FormFieldWalks.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_FieldPtr FieldPtr;

std::vector<std::u16string> SplitName(const std::u16string& name)
{
    std::vector<std::u16string> parts(1);
    for (const char16_t c : name) {
        if (c == u'.')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

// The field a full name leads to: at each level the first field whose /T
// equals the next part, then its kids; no going back to a later namesake.
// An empty element of a level: "PDL::ERR_MM_GENERAL_FAILURE". A field met
// twice (a tree that leads back into itself) ends the search without a match.
FieldPtr FindFieldByName(const Core& core, const std::u16string& name)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (form.IsEmpty())
        return FieldPtr();
    const std::vector<std::u16string> parts = SplitName(name);
    std::vector<FieldPtr> level(form->Fields.begin(), form->Fields.end());
    std::unordered_set<const void*> met;
    for (std::size_t i = 0;;) {
        FieldPtr match;
        for (const FieldPtr& field : level) {
            if (field.IsEmpty())
                PDL_THROW(ERR_MM_GENERAL_FAILURE);
            const ADP::Memory::SwapablePtr<ADP::TextString> partial = field->T;
            if (!partial.IsEmpty() && partial->m_Value == parts[i]) {
                match = field;
                break;
            }
        }
        if (match.IsEmpty() || !met.insert(match.GetRef()).second)
            return FieldPtr();
        if (++i == parts.size())
            return match;
        level.assign(match->Kids.begin(), match->Kids.end());
    }
}

} // namespace

void Action::FormReadFields(boost::shared_ptr<Core> core, FieldListPtr fields,
                            std::vector<boost::shared_ptr<FormField> >& result) const
{
    result.clear();
    if (fields.IsEmpty())
        return;
    if (!core)
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<std::pair<FieldPtr, FieldPtr> > pairs;
    const ADP::Memory::AutoLockPtr pin(fields);
    const ADP::Dictionary_Action::FieldList& elements = *fields.operator->();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ADP::Dictionary_Action::FieldList::Item& element = elements[i];
        FieldPtr found = element.ObjectA;
        if (found.IsEmpty()) {
            if (element.ObjectB.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE, i);
            const ADP::Memory::SwapablePtr<ADP::TextString> text = element.ObjectB;
            if (!text->m_Value.empty())
                found = FindFieldByName(*core, text->m_Value);
            if (found.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE);
        }
        if (GetFormFieldDicType(found) == FormFieldDicType::BareWidget) {
            // A widget listed on its own stands for itself, as a widget of
            // its field.
            const FieldPtr owner = found->Parent;
            if (owner.IsEmpty())
                PDL_THROW(ERR_PDF_STRUCTURE, i);
            pairs.emplace_back(owner, found);
            continue;
        }
        FormFieldList terminals;
        FormFieldList widgets;
        EnumTerminalFormChildFields(found, terminals);
        EnumTerminalFormChildWidgets(found, widgets);
        for (const auto& widget : widgets) {
            switch (GetFormFieldDicType(widget.first)) {
            case FormFieldDicType::MergedWidget:
                pairs.emplace_back(widget.first, widget.first);
                break;
            case FormFieldDicType::BareWidget: {
                const FieldPtr owner = FindWidgetOwner(terminals, widget.first);
                if (owner.IsEmpty())
                    PDL_THROW(ERR_PDF_STRUCTURE);
                pairs.emplace_back(owner, widget.first);
                break;
            }
            default:
                PDL_THROW(ERR_PDF_STRUCTURE);
            }
        }
    }
    result.reserve(pairs.size());
    TargetFinder finder(core);
    for (const auto& pair : pairs)
        result.push_back(FormField::Create(core, finder.PageOf(pair.second), pair.first, pair.second));
}

void Action::FormWriteFields(const std::vector<boost::shared_ptr<FormField> >& fields, FieldListPtr array) const
{
    if (array.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    for (const boost::shared_ptr<FormField>& field : fields)
        if (!field)
            PDL_THROW(ERR_WRONG_PARAM);
    if (fields.empty())
        return;
    typedef ADP::Dictionary_Action::FieldList::Item Item;
    array.MarkModified();
    for (const boost::shared_ptr<FormField>& field : fields)
        array->push_back(Item(field->GetFieldADP(), ADP::Memory::SwapablePtr<ADP::TextString>()));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
