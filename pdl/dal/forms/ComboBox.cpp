/*
 * Turns what the field dictionary stores into one Selection, and a Selection back into stored text
 * and generated streams. SelectionOf and DefaultIndexOf do the reading, matching stored texts
 * against the options' export values. The setters, ShowsDefault, IsOptionSelected and FillLook all
 * go through them, handing on one ChoiceOptionList so that a single list serves the whole
 * operation. LayOut does the drawing for each way of making a look. SetSelection lays out first,
 * then writes the values, then puts the looks in place.
 */
#include "pdl/dal/forms/ComboBox.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/forms/FieldFlags.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/fontkit/TypeSetter.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// A return type stands before the ComboBox:: of its definition, where the nested name is not yet
// in scope.
typedef ComboBox::Selection Selection;

// Bit position 19 of /Ff, that is 1 << 18.
const std::uint32_t FlagEdit = 0x40000;

} // namespace

bool Selection::operator==(const Selection& other) const
{
    // Only the member that belongs to the kind is compared: an Option with index 2 equals another
    // with index 2 whatever their Text. SetSelection relies on this to see that nothing changes.
    if (Kind != other.Kind)
        return false;
    switch (Kind) {
    case None:
        return true;
    case Option:
        return Index == other.Index;
    case FreeText:
        return Text == other.Text;
    default:
        PDL_THROW(ERR_INCONSISTENCY, Kind);
    }
}

ComboBox::ComboBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                   const FieldHandle& widget)
    : ChoiceField(Type::ComboBox, core, page, field, widget)
{
}

ComboBox::ComboBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                   const PDL::RectAltUS& rect)
    : ChoiceField(Type::ComboBox, core, page, name, rect, FlagCommitOnSelChange)
{
    // Virtual calls made while the base constructor runs do not reach ComboBox, so the look is
    // made here, once the base part stands.
    CompleteNewField([this]() { CreateAppStms(Selection()); });
}

Selection ComboBox::GetSelection() const { return SelectionOf(OptionList()); }

Selection ComboBox::SelectionOf(const ChoiceOptionList& options) const
{
    if (!options.Has(0))
        return Selection();
    std::vector<std::wstring> values;
    if (!ChainValues(false, values))
        return DefaultSelectionOf(options);
    // Several values choose no single option.
    if (values.size() >= 2)
        return Selection();
    // The first match wins. With export values A, B, B and /V holding B the index is 1; index 2
    // can never be read back, since /V stores the text and not the position. Under Sort the index
    // counts in sorted order.
    const std::size_t j = options.FindFirst(values.front());
    if (j != NoIndex)
        return Selection(Selection::Option, j, std::wstring());
    // Asked only after the options, so free text that equals an export value reads back as that
    // option and not as FreeText.
    if (GetFieldFlag(FlagEdit))
        return Selection(Selection::FreeText, NoIndex, values.front());
    return Selection();
}

std::size_t ComboBox::GetDefaultSelection() const { return DefaultIndexOf(OptionList()); }

std::size_t ComboBox::DefaultIndexOf(const ChoiceOptionList& options) const
{
    if (!options.Has(0))
        return NoIndex;
    std::vector<std::wstring> values;
    if (!ChainValues(true, values))
        values.assign(1, std::wstring());
    // FindFirst's "not found" is the same value as NoIndex, so it is returned unchanged.
    return values.size() >= 2 ? NoIndex : options.FindFirst(values.front());
}

Selection ComboBox::DefaultSelectionOf(const ChoiceOptionList& options) const
{
    const std::size_t d = DefaultIndexOf(options);
    return d == NoIndex ? Selection() : Selection(Selection::Option, d, std::wstring());
}

void ComboBox::SetSelection(const Selection& selection)
{
    Validate();
    if (GetFieldFlag(FlagReadOnly))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (selection.Kind == Selection::FreeText && !GetFieldFlag(FlagEdit))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const ChoiceOptionList options = OptionList();
    if (selection.Kind == Selection::Option && !options.Has(selection.Index))
        PDL_THROW(ERR_WRONG_PARAM, selection.Index, options.Size());
    // The comparison is with the selection as read, the default included when no /V is found.
    // Choosing the default then writes no /V, and the field goes on following /DV.
    if (selection == SelectionOf(options))
        return;
    // Laid out before the value changes: a text no font shows changes nothing.
    Looks looks;
    PrepareLooks([&](const FormHandle& form, FieldFallbackFonts& fallbacks) {
        LayOut(selection, options, form, fallbacks);
    }, looks);
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    // The array form and /I describe the old choice; left in place they could contradict the /V
    // written below.
    field->V_Array = TextList();
    WriteIndices({});
    switch (selection.Kind) {
    case Selection::None:
        WriteValues(false, {}, false);
        break;
    case Selection::Option:
        WriteValues(false, {options.At(selection.Index).Export}, false);
        break;
    case Selection::FreeText:
        WriteValues(false, {selection.Text}, false);
        break;
    default:
        PDL_THROW(ERR_WRONG_PARAM, selection.Kind);
    }
    PutLooks(looks);
}

void ComboBox::SetDefaultSelection(std::size_t index)
{
    const ChoiceOptionList options = OptionList();
    if (index != NoIndex && !options.Has(index))
        PDL_THROW(ERR_WRONG_PARAM, index, options.Size());
    // An early return here also skips the reset: setting the default that already holds leaves a
    // differing current value alone.
    if (index == DefaultIndexOf(options))
        return;
    WriteValues(true,
                index == NoIndex ? std::vector<std::wstring>() : std::vector<std::wstring>{options.At(index).Export},
                false);
    ResetAndShow();
}

bool ComboBox::IsValue(const ADP::Memory::SwapablePtr<ADP::TextString>& text, const TextList& array) const
{
    // An array of several values (or none) holds no single choice.
    return !text.IsEmpty() || (!array.IsEmpty() && array->size() == 1);
}

void ComboBox::SetFlag(Flag flag, bool value)
{
    if (flag != Flag::Edit) {
        ChoiceField::SetFlag(flag, value);
        return;
    }
    if (GetFlag(flag) == value)
        return;
    // Read while the old flag still holds, so free text is seen as such. Both FreeText and None
    // lead to the reset; an option stays, as it needs no Edit. Turning Edit on resets nothing.
    const Selection before = GetSelection();
    SetFieldFlag(FlagEdit, value);
    if (!value && before.Kind != Selection::Option)
        Reset(false);
}

bool ComboBox::ShowsDefault() const
{
    const ChoiceOptionList options = OptionList();
    // Also true when no /V is found, because SelectionOf then falls back to the same default.
    return DefaultSelectionOf(options) == SelectionOf(options);
}

bool ComboBox::IsOptionSelected(const ChoiceOptionList& options, std::size_t index) const
{
    const Selection selection = SelectionOf(options);
    // At most one index qualifies: of several options with the same export value, only the first
    // counts as selected.
    return selection.Kind == Selection::Option && selection.Index == index;
}

void ComboBox::FillLook(const FormHandle& form, bool byDefault, const ChoiceOptionList& options,
                        FieldFallbackFonts& fallbacks) const
{
    LayOut(byDefault ? DefaultSelectionOf(options) : SelectionOf(options), options, form, fallbacks);
}

void ComboBox::CreateAppStms(const Selection& selection)
{
    const ChoiceOptionList options = OptionList();
    InstallLooks([&](const FormHandle& form, FieldFallbackFonts& fallbacks) {
        LayOut(selection, options, form, fallbacks);
    });
}

FormField::FormHandle ComboBox::CreateAppStm(Appearance appearance, const Selection& selection) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    FieldFallbackFonts fallbacks;
    // Only an Option selection looks into the list, so the other kinds get an empty one. The form
    // is registered after the layout, so a selection that cannot be laid out adds no form to the
    // document.
    LayOut(selection,
           selection.Kind == Selection::Option ? OptionList()
                                               : ChoiceOptionList(FormField::OptionArrayHandle(), false),
           form, fallbacks);
    GetCore()->DocumentADP.AddNewObject(form);
    fallbacks.AddTo(*GetCore());
    return form;
}

void ComboBox::CreateAppStm(Appearance, const Selection& selection, FormHandle form) const
{
    // The options are read only for an option's text.
    FieldFallbackFonts fallbacks;
    LayOut(selection,
           selection.Kind == Selection::Option ? OptionList()
                                               : ChoiceOptionList(FormField::OptionArrayHandle(), false),
           form, fallbacks);
    // Fonts join the document with a look that is in it.
    if (form.IsIndirect())
        fallbacks.AddTo(*GetCore());
}

void ComboBox::LayOut(const Selection& selection, const ChoiceOptionList& options, FormHandle form,
                      FieldFallbackFonts& fallbacks) const
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Filled apart first: a failure leaves `form` as it was.
    FormHandle scratch(new ADP::Stream_XObject_Form());
    ADP::Content::Operators operators;
    const AppearanceFrame frame = CreateAppStmFrame(scratch, operators);

    std::wstring text;
    switch (selection.Kind) {
    case Selection::None:
        break;
    case Selection::Option: {
        if (!options.Has(selection.Index))
            PDL_THROW(ERR_WRONG_PARAM, selection.Index);
        text = ShownText(options.At(selection.Index));
        break;
    }
    case Selection::FreeText:
        text = selection.Text;
        break;
    default:
        PDL_THROW(ERR_WRONG_PARAM, selection.Kind);
    }

    const double W = frame.Width, H = frame.Height, b = frame.LineWidth;
    FontKit::TypeSetter::Options layout = TextOptions(PDL::RectAltU(0, 0, W, H), text, scratch);
    // One line in the middle of the box: the font's box height (and one
    // border width) less than the box, shared above and below.
    const double v = GetFieldFlag(FlagMultiline)
                         ? 0
                         : (H - FieldFontBoxHeight(*this, layout.m_FontName, *layout.m_Font) * layout.m_FontSize - b) /
                               2;
    layout.m_Padding = {b, v + b, -b, -(v + b)};
    layout.SetTextVerAlignment(FontKit::TypeSetter::Options::VerAlignment::Middle);
    fallbacks.Apply(*this, layout, scratch);
    // No room inside the border: the frame alone.
    if (W > 2 * b && H > 2 * b)
        FontKit::TypeSetter(layout).GenerateOps(operators);
    FinishLook(form, scratch, operators);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
