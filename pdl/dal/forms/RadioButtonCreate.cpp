// New radio buttons: a group with its first button on a page, and a further
// button of an existing button's group.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/RadioButton.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;

// /Ff of a new group: a radio group that cannot be switched off.
const std::int64_t NewGroupFlags = 0xC000;

// The first of prefix + "0", prefix + "1", ... that no name in `taken` is.
std::string FirstFree(const std::string& prefix, const std::vector<RadioButton::OnStateName>& taken)
{
    // One of the first taken.size() + 1 candidates is always free.
    for (std::size_t k = 0;; ++k) {
        const std::string candidate = prefix + std::to_string(k);
        bool used = false;
        for (const RadioButton::OnStateName& names : taken)
            used = used || names.front() == candidate;
        if (!used)
            return candidate;
    }
}

} // namespace

RadioButton::RadioButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                         const PDL::RectAltUS& rect)
    : TwoStateButton(Type::RadioButton, core, page)
{
    CreateField(page, name, rect, static_cast<long long>(NewGroupFlags), "0");
}

RadioButton::RadioButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const Ptr& existing,
                         const PDL::RectAltUS& rect)
    : TwoStateButton(Type::RadioButton, core, page)
{
    CheckJoin(existing.get());
    FieldHandle field = existing->GetFieldADP();
    std::vector<FieldHandle> widgets;
    GetAllWidgets(field, widgets);
    std::vector<OnStateName> taken;
    for (const FieldHandle& w : widgets)
        taken.push_back(GetOnStateName(field, w));
    const bool withOpt = taken.front().size() == 2;
    OnStateName names;
    if (withOpt)
        names = {FirstFree("a", taken), std::to_string(widgets.size())};
    else
        names = {FirstFree("", taken)};

    FieldHandle widget = JoinField(*existing, rect);
    widget->AS = NewName(kOffState);
    if (withOpt) {
        std::vector<std::u16string> texts;
        for (const OnStateName& n : taken)
            texts.push_back(StateNameToText(n.front()));
        texts.push_back(StateNameToText(names.front()));
        field->Opt = NewTextOpt(texts);
    }

    AddWidgetToAnnots(widget);
    CreateAppStms(true, widget, false, kOffState);
    CreateAppStms(true, widget, true, names.back());
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
