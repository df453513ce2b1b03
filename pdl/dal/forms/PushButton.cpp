// Push buttons: creation, the action, the three captions, and keeping the
// widget's three streams in step with every change of the look.
#include "pdl/dal/forms/PushButton.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/forms/ButtonStates.h"
#include "pdl/dal/forms/FieldAppearancePatch.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Builds and edits push buttons so that the stored entries and the drawn streams agree. A change
// is first written to the widget, in the setters mostly through the FormField base, and only then
// drawn, because CreateAppStm reads the rectangle, font, border, colours and caption back from
// there. Caption, font and text colour try a patch of the existing streams first; other changes of
// the look go through Rebuilt to CreateAppStms. CreateAppStms makes /AP when it is absent and
// otherwise hands one slot after the other to RenewAppStm. Handles are marked modified on the
// object that really holds the entry, which may be the widget or an indirect dictionary below it.
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::TextString> TextHandle;
typedef ADP::Dictionary_AppearanceCharacteristicsPtr MKHandle;

// /Ff of a push button.
const std::int64_t PushButtonFlag = 0x10000;

TextHandle NewButtonText(const std::u16string& value)
{
    TextHandle text(new ADP::TextString());
    text->m_Value = value;
    return text;
}

std::wstring ButtonTextOf(const TextHandle& text) { return CEL::ToWStr(TextHandle(text)->m_Value); }

// SetCaption and GetCaption refuse other values with this test; RenewAppStm later uses the value
// as an index into kAppearanceSlots.
bool IsLook(FormField::Appearance appearance)
{
    return appearance == FormField::Appearance::Normal || appearance == FormField::Appearance::Rollover ||
           appearance == FormField::Appearance::Down;
}

} // namespace

PushButton::PushButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                       const FieldHandle& widget)
    : FormField(Type::PushButton, core, page, field, widget)
{
}

PushButton::PushButton(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                       const PDL::RectAltUS& rect)
    : FormField(Type::PushButton, core, page)
{
    // A partial name cannot hold the separator of full names.
    if (name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    // The font name is looked up before the document gets its new object, so a failure here adds
    // nothing to it.
    const std::string font = std::get<2>(GetStdFontSpecByType(StandardFont::Helvetica));
    Core& doc = *core;
    FieldHandle field(new FieldDict());
    doc.DocumentADP.AddNewObject(field);
    // One dictionary plays both roles, so what is set on the field below is also what GetWidgetADP
    // returns.
    SetFieldAndWidget(field, field);

    field->FT = FieldDict::FieldType::Btn;
    field->T = NewButtonText(name);
    field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(PushButtonFlag)));
    ComposeDA(font, 10, RawColor{0, 0, 0});
    MakeButtonWidget(field, FieldHandle(), page, rect);
    field->MK = NewButtonMK({0.6, 0.6, 0.6}, {0.83, 0.83, 0.83});
    field->BS = NewButtonBS(1, ADP::Dictionary_BorderStyle::S::S, {});
    field->VarskAPTemplate = FieldDict::AppearanceTemplate::Gray;

    doc.AddFieldToAcroForm(field);
    AddWidgetToAnnots(field);
    // Comes last because the streams are drawn from the font, rectangle, /MK, /BS and template set
    // above.
    CreateAppStms();
}

boost::shared_ptr<Action> PushButton::GetAction() const
{
    Validate();
    const FieldHandle widget = GetWidgetADP();
    if (widget->A.IsEmpty())
        return boost::shared_ptr<Action>();
    return Action::Create(widget->A, GetCore());
}

void PushButton::SetAction(const boost::shared_ptr<Action>& action)
{
    Validate();
    FieldHandle widget = GetWidgetADP();
    // Removing an action that is not there returns early, so the widget is not marked modified for
    // nothing.
    if (!action) {
        if (widget->A.IsEmpty())
            return;
        widget.MarkModified();
        widget->A = Action::DictionaryPtr();
        return;
    }
    // The dictionary is made before the widget is marked, so a refused action leaves the widget
    // and its old /A untouched.
    const Action::DictionaryPtr made = MakeActionFor(*action, GetCore());
    widget.MarkModified();
    widget->A = made;
}

std::wstring PushButton::GetCaption(Appearance appearance) const
{
    Validate();
    const FieldHandle widget = GetWidgetADP();
    // This return comes before the appearance test, so without /MK even an appearance that has no
    // caption gives an empty text and no error. SetCaption therefore makes its own test.
    if (widget->MK.IsEmpty())
        return std::wstring();
    if (!IsLook(appearance))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(appearance));
    const MKHandle mk = widget->MK;
    // Presence decides, not content: an /RC that exists but holds no text still hides /CA. With
    // /CA "Send" and no /RC, the rollover caption reads "Send".
    if (appearance == Appearance::Rollover && !mk->RC.IsEmpty())
        return ButtonTextOf(mk->RC);
    if (appearance == Appearance::Down && !mk->AC.IsEmpty())
        return ButtonTextOf(mk->AC);
    return mk->CA.IsEmpty() ? std::wstring() : ButtonTextOf(mk->CA);
}

void PushButton::SetCaption(Appearance appearance, const std::wstring& caption)
{
    Validate();
    // Refused before anything changes, also without /MK.
    if (!IsLook(appearance))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(appearance));
    // Compares with the caption in effect, fallback included. With /CA "OK" and no /RC, setting
    // the rollover caption to "OK" writes nothing; the text is still kept later, because a new
    // normal caption copies "OK" into the missing /RC.
    if (GetCaption(appearance) == caption)
        return;
    FieldHandle widget = GetWidgetADP();
    if (widget->MK.IsEmpty()) {
        widget.MarkModified();
        widget->MK = MKHandle(new ADP::Dictionary_AppearanceCharacteristics());
    } else if (widget->MK.IsIndirect()) {
        // An indirect /MK is an object of its own and is marked itself; a direct one is part of
        // the widget, so there the widget is marked.
        MKHandle(widget->MK).MarkModified();
    } else {
        widget.MarkModified();
    }
    MKHandle mk = widget->MK;
    const std::u16string text = CEL::ToU16(caption);
    switch (appearance) {
    case Appearance::Down:
        mk->AC = NewButtonText(text);
        break;
    case Appearance::Rollover:
        mk->RC = NewButtonText(text);
        break;
    // Only Normal gets here, since the test at the top refused everything but the three looks. The
    // old /CA has to be read before it is overwritten. Example: /CA "OK" alone, new caption "Go":
    // /RC and /AC become "OK", /CA becomes "Go". Without an old /CA they are stored empty, which
    // keeps "Go" from showing through.
    default: {
        // The rollover and down captions in effect stay so.
        const std::u16string old = mk->CA.IsEmpty() ? std::u16string() : TextHandle(mk->CA)->m_Value;
        if (mk->RC.IsEmpty())
            mk->RC = NewButtonText(old);
        if (mk->AC.IsEmpty())
            mk->AC = NewButtonText(old);
        mk->CA = NewButtonText(text);
        break;
    }
    }
    // One stream is enough, even for the normal caption, because the copies above keep the other
    // two captions as they were.
    if (!PatchAppStmsCaption(widget, appearance))
        RenewAppStm(appearance);
}

// Expects a widget with /AP; CreateAppStms makes sure of that before it calls. The appearance's
// number is the position of its slot in kAppearanceSlots.
void PushButton::RenewAppStm(Appearance appearance)
{
    const AppearanceSlot& slot = kAppearanceSlots[static_cast<int>(appearance)];
    FieldHandle widget = GetWidgetADP();
    ADP::Dictionary_AppearancePtr ap = widget->AP;
    // Changed entries belong to /AP when it is an indirect object, otherwise to the widget that
    // contains it.
    const auto markHolder = [&]() {
        if (ap.IsIndirect())
            ap.MarkModified();
        else
            widget.MarkModified();
    };
    ADP::Dictionary_Appearance& entries = *ap.operator->();
    if (!(entries.*slot.states).IsEmpty()) {
        markHolder();
        entries.*slot.states = StatesHandle();
    }
    // Refilling keeps the form object and every reference to it, and CreateAppStm marks an
    // indirect form itself, so the holder needs no mark here.
    if (!(entries.*slot.single).IsEmpty()) {
        CreateAppStm(appearance, entries.*slot.single);
    } else {
        // The form is finished before the entry is set, so a failed layout never leaves a
        // half-made stream in the slot.
        const FormHandle made = CreateAppStm(appearance);
        markHolder();
        entries.*slot.single = made;
    }
}

void PushButton::CreateAppStms()
{
    Validate();
    FieldHandle widget = GetWidgetADP();
    if (widget->AP.IsEmpty()) {
        // The dictionary is filled completely before it is attached: if one of the streams fails,
        // the widget still has no /AP rather than a partial one.
        ADP::Dictionary_AppearancePtr ap(new ADP::Dictionary_Appearance());
        for (const AppearanceSlot& slot : kAppearanceSlots)
            (*ap.operator->()).*slot.single = CreateAppStm(slot.appearance);
        widget.MarkModified();
        widget->AP = ap;
        return;
    }
    for (const AppearanceSlot& slot : kAppearanceSlots)
        RenewAppStm(slot.appearance);
}

bool PushButton::HasValue() const { return false; }

void PushButton::Reset(bool) { Validate(); }

FormField::FormHandle PushButton::GetDefaultAppStmADP(Appearance appearance) const
{
    return GetAppStmADP(appearance);
}

// Callers pass the result of the base setter as the argument, so the new value is already stored
// when the streams are drawn from it.
bool PushButton::Rebuilt(bool changed)
{
    if (changed)
        CreateAppStms();
    return changed;
}

void PushButton::SetRect(const PDL::RectAltUS& rect)
{
    const PDL::RectAltUS current = GetRect();
    // Both sizes are taken before the base stores the rectangle. The old one would be lost
    // afterwards, and a negative new size fails here while nothing has changed.
    const CEL::Size<PDL::UserSpace> before(current.x2 - current.x1, current.y2 - current.y1);
    const CEL::Size<PDL::UserSpace> after(rect.x2 - rect.x1, rect.y2 - rect.y1);
    FormField::SetRect(rect);
    // Content is laid out from width and height alone, so a pure move keeps the streams. From (10,
    // 10, 110, 30) to (50, 50, 150, 70) the size stays 100 by 20 and nothing is rebuilt.
    Rebuilt(before.width != after.width || before.height != after.height);
}

bool PushButton::SetFont(const boost::shared_ptr<const Font>& font)
{
    const bool changed = FormField::SetFont(font);
    // GetFontName is read after the base call and so gives the new font's name. When the patch
    // reports false, all three streams are drawn afresh.
    if (changed && !PatchAppStmsFont(*GetCore(), GetWidgetADP(), GetFontName()))
        CreateAppStms();
    return changed;
}

// Not patched, because the size also shapes the button: the corner radius is a quarter of it, at
// most half the shorter side. Going from 10 to 12 moves the radius from 2.5 to 3, and the caption
// has to be centred again.
bool PushButton::SetFontSize(double size) { return Rebuilt(FormField::SetFontSize(size)); }

bool PushButton::SetFontColor(const Color& color)
{
    const bool changed = FormField::SetFontColor(color);
    if (changed && !PatchAppStmsTextColor(*GetCore(), GetWidgetADP(), RawColor{color.Red, color.Green, color.Blue}))
        CreateAppStms();
    return changed;
}

bool PushButton::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    return Rebuilt(FormField::SetBorderStyle(style));
}

bool PushButton::SetBorderColor(const ColorRGBT& color) { return Rebuilt(FormField::SetBorderColor(color)); }

bool PushButton::SetBorderWidth(double width) { return Rebuilt(FormField::SetBorderWidth(width)); }

bool PushButton::SetBorderDashPattern(const LineDashPattern& pattern)
{
    return Rebuilt(FormField::SetBorderDashPattern(pattern));
}

// All three streams depend on this colour, not only the normal one: the blue rollover and pressed
// tones apply only while border and background both equal the template's, so leaving that gray
// changes them too.
bool PushButton::SetBGColor(const ColorRGBT& color) { return Rebuilt(FormField::SetBGColor(color)); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
