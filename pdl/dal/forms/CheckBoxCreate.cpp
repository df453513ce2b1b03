// New check boxes: a field with one widget on a page, and a further widget
// of an existing check box's field.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/StateNames.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;


} // namespace

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                   const PDL::RectAltUS& rect)
    : TwoStateButton(Type::CheckBox, core, page)
{
    CreateField(page, name, rect, 0LL, "Yes");
}

CheckBox::CheckBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const Ptr& existing,
                   const PDL::RectAltUS& rect)
    : TwoStateButton(Type::CheckBox, core, page)
{
    CheckJoin(existing.get());
    FieldHandle field = existing->GetFieldADP();
    const OnStateName r = GetOnStateName(field, existing->GetWidgetADP());
    OnStateName names{r.front()};
    if (r.size() == 2)
        names.push_back(std::to_string(SameNode(field, existing->GetWidgetADP()) ? 1 : field->Kids.size()));

    // The widgets share the state; a widget of an /Opt field has a state
    // of its own that no value names yet.
    const FieldHandle model = existing->GetWidgetADP();
    const NameHandle shown = model->AS;
    FieldHandle widget = JoinField(*existing, rect);
    if (!shown.IsEmpty())
        widget->AS = NewName(names.size() == 2 ? std::string(kOffState) : shown->m_Value);
    if (names.size() == 2) {
        // Every widget exports the same text; each keeps its index as state.
        field->Opt = NewTextOpt(std::vector<std::u16string>(field->Kids.size(), StateNameToText(names.front())));
    }

    AddWidgetToAnnots(widget);
    CreateAppStms(true, widget, false, kOffState);
    CreateAppStms(true, widget, true, names.back());
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
