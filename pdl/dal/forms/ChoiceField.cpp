/*
 * Keeps the options, values and flags of combo and list boxes in the field dictionaries, and the
 * widget's generated streams in step with them. A setter lets the base class write the dictionary
 * first, then calls Rebuild, which reads the options once and has FillLook lay out every
 * appearance before PutLooks installs them. Values are looked up along the /Parent chain, the
 * array form before the text form, and the writing and reset methods keep to that order.
 * WriteValues and WriteIndices change dictionaries only, so the look has to be rebuilt after them.
 * The Render methods draw from scratch streams or operator lists and leave the document as it is.
 */
#include "pdl/dal/forms/ChoiceField.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/StateOperators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/forms/FieldAppearancePatch.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/GeneratedLook.h"
#include "pdl/dal/forms/RotateFitMatrix.h"
#include "pdl/dal/fontkit/TypeSetter.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef ADP::Memory::SwapablePtr<ADP::TextString> TextHandle;
typedef ADP::Memory::SwapablePtr<ADP::Array<ADP::Memory::SwapablePtr<ADP::Integer> > > ChoiceIndexList;

// The /Ff bit that makes OptionList and GetOptions present the options in sorted order. It has a
// name of its own because it is tested directly, without going through the table below.
const std::uint32_t FlagSort = 0x80000;

// The flags that only choice fields have; Edit belongs to combo boxes and
// MultiSelect to list boxes.
const struct {
    FormField::Flag flag;
    std::uint32_t bit;
    // Whether the bit has this meaning for combo boxes; the next column says the same for list
    // boxes. Where the column is false the lookup gives 0, and GetFlag and SetFlag hand the flag
    // to the base class.
    bool combo;
    bool list;
} ChoiceFlags[] = {
    {FormField::Flag::DoNotSpellCheck, 0x400000, true, true},
    {FormField::Flag::Edit, 0x40000, true, false},
    {FormField::Flag::Sort, FlagSort, true, true},
    {FormField::Flag::MultiSelect, 0x200000, false, true},
    {FormField::Flag::CommitOnSelChange, 0x4000000, true, true},
};

// The /Ff bit of a choice flag of the kind, 0 for any other flag.
std::uint32_t ChoiceFlagBit(FormField::Flag flag, FormField::Type type)
{
    // The row must match both flag and kind: Edit gives 0x40000 for a combo box but 0 for a list
    // box. Any type other than ComboBox is read by the list column.
    for (const auto& row : ChoiceFlags)
        if (row.flag == flag && (type == FormField::Type::ComboBox ? row.combo : row.list))
            return row.bit;
    return 0;
}

TextHandle NewChoiceText(const std::wstring& text)
{
    TextHandle string(new ADP::TextString());
    string->m_Value = CEL::ToU16(text);
    return string;
}

// The form's shared /DR, or an empty handle when the document has no /AcroForm. Callers that add
// fonts must work on a clone, since this is the dictionary the other fields use too.
ADP::Dictionary_ResourcePtr FormResources(const Core& core)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    return form.IsEmpty() ? ADP::Dictionary_ResourcePtr() : form->DR;
}

// Counts option list reads over all fields of the process, hence atomic. GetOptions and OptionList
// each add one after Validate has passed.
std::atomic<std::uint64_t> g_OptionListReads(0);

// The values as written: each a copy of the first export string of /Opt
// that reads so, in the bytes it is stored in, so that readers that match a
// value with the options byte for byte find its option; new text where none
// reads so. One pass over the options.
std::vector<TextHandle> ValueTexts(const FieldDict& field, const std::vector<std::wstring>& values)
{
    // Keyed by the wanted values, each with an empty handle until an option matches. A value
    // listed twice takes one entry, and both places are served from it.
    std::unordered_map<std::u16string, TextHandle> stored;
    for (const std::wstring& value : values)
        stored.emplace(CEL::ToU16(value), TextHandle());
    const FormField::OptionArrayHandle options = field.Opt;
    if (!options.IsEmpty())
        for (const auto& item : *options.operator->()) {
            TextHandle exported;
            if (!item.ObjectA.IsEmpty()) {
                exported = item.ObjectA;
            } else if (!item.ObjectB.IsEmpty()) {
                // An option is either a plain text, which is its own export value, or a pair of
                // export value and shown text. A pair of any other length matches nothing.
                const FormField::TextArrayHandle pair = item.ObjectB;
                if (pair->size() == 2)
                    exported = (*pair.operator->())[0];
            }
            if (exported.IsEmpty())
                continue;
            const auto found = stored.find(exported->m_Value);
            // The empty check makes the first matching option win, so later options with the same
            // export text do not replace it.
            if (found != stored.end() && found->second.IsEmpty())
                found->second = exported;
        }
    std::vector<TextHandle> texts;
    for (const std::wstring& value : values) {
        // Every value was entered in the map above, so this lookup adds nothing. The text is
        // copied rather than shared, so the value and the /Opt item remain separate objects.
        const TextHandle& source = stored[CEL::ToU16(value)];
        texts.push_back(source.IsEmpty() ? NewChoiceText(value)
                                         : TextHandle(new ADP::TextString(*source.operator->())));
    }
    return texts;
}

// True for a value of any form, name and signature included, where IsValue is asked about text and
// array only. ResetChain uses it so that a kid holding any value of its own is not given the
// ancestor's.
bool OwnValue(const FieldDict& node)
{
    return !node.V.IsEmpty() || !node.V_String.IsEmpty() || !node.V_Array.IsEmpty() || !node.V_Signature.IsEmpty();
}

} // namespace

ChoiceField::ChoiceField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page,
                         const std::u16string& name, const PDL::RectAltUS& rect, std::uint32_t flags)
    : FormField(type, core, page)
{
    // Runs ahead of the guarded part because the clean-up in CompleteNewField needs the field and
    // widget to exist.
    MakeNewField(name, rect);
    CompleteNewField([&]() {
        ComposeDA("Helv", 10, RawColor{0, 0, 0});
        SetNewFieldLook(GetWidgetADP());
        // Sets the flags bit by bit. With flags 0x60000 it sets 0x20000 and 0x40000 and stops at
        // 0x80000, which is above flags. When the top bit is set the shift ends in 0, and the bit
        // != 0 test stops the loop.
        for (std::uint32_t bit = 1; bit != 0 && bit <= flags; bit <<= 1)
            if (flags & bit)
                SetFieldFlag(bit, true);
    });
}

// Runs the rest of a constructor's work on a field already placed in the form. Whatever build
// throws reaches the caller unchanged, after the field and its widget are removed.
void ChoiceField::CompleteNewField(const std::function<void()>& build)
{
    try {
        build();
    } catch (...) {
        // A field that cannot show itself is not left in the form.
        Page(GetCore(), GetPageADP()).RemoveFormField(GetFieldADP(), GetWidgetADP());
        throw;
    }
}

std::vector<FormField::ChoiceOption> ChoiceField::GetOptions() const
{
    Validate();
    ++g_OptionListReads;
    const FieldHandle field = GetFieldADP();
    // A converted copy, so sorting it leaves the stored order in /Opt alone.
    std::vector<ChoiceOption> options = ADPArrayToStdArray(OptionArrayHandle(field->Opt));
    ChoiceOptionList::CountConversions(options.size());
    if (GetFieldFlag(FlagSort))
        Sort(options);
    return options;
}

// Gives the list the /Opt handle and the sort flag instead of a converted vector. Indices passed
// to RenderOption count in the order of this list.
ChoiceOptionList ChoiceField::OptionList() const
{
    Validate();
    ++g_OptionListReads;
    const FieldHandle field = GetFieldADP();
    return ChoiceOptionList(OptionArrayHandle(field->Opt), GetFieldFlag(FlagSort));
}

std::uint64_t ChoiceField::GetOptionListReads() { return g_OptionListReads; }

void ChoiceField::SetOptions(std::vector<ChoiceOption> options)
{
    if (GetFieldFlag(FlagSort))
        Sort(options);
    // Both sides are sorted when the Sort flag is set, so a mere reordering then counts as no
    // change. Returning here also keeps the current value, which a real change of options resets.
    if (options == GetOptions())
        return;
    // An option no available font shows fails before the list changes.
    for (const ChoiceOption& option : options)
        CheckShown(ShownText(option));
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    field->Opt = StdArrayToADPArray(options);
    ResetAndShow();
}

// Finds the values in effect, /DV when `defaults` is set and /V otherwise. The whole chain is
// searched for an array before any text is looked at: a field with the text "A" under a parent
// with the array ["B"] answers {"B"}. When nothing is found the result is false and `values` is
// left untouched.
bool ChoiceField::ChainValues(bool defaults, std::vector<std::wstring>& values) const
{
    TextList FieldDict::*const array = defaults ? &FieldDict::DV_Array : &FieldDict::V_Array;
    TextHandle FieldDict::*const text = defaults ? &FieldDict::DV_String : &FieldDict::V_String;
    // An empty array chooses nothing: the walk goes on above it.
    if (AnyFormFieldAncestor(GetFieldADP(), [&](const FieldDict& node) {
            const TextList& held = node.*array;
            if (held.IsEmpty() || held->empty())
                return false;
            values = ADPArrayToStdArray(held);
            return true;
        }))
        return true;
    return AnyFormFieldAncestor(GetFieldADP(), [&](const FieldDict& node) {
        const TextHandle& held = node.*text;
        // Only a missing text is passed over. An empty text counts as found and gives one empty
        // value.
        if (held.IsEmpty())
            return false;
        values.assign(1, CEL::ToWStr(held->m_Value));
        return true;
    });
}

// True when the chain holds a current value or a default one; the default is searched only if no
// current value is found.
bool ChoiceField::HasValue() const
{
    Validate();
    return AnyFormFieldAncestor(GetFieldADP(),
                                [&](const FieldDict& node) { return IsValue(node.V_String, node.V_Array); }) ||
           AnyFormFieldAncestor(GetFieldADP(),
                                [&](const FieldDict& node) { return IsValue(node.DV_String, node.DV_Array); });
}

void ChoiceField::WriteValues(bool defaults, const std::vector<std::wstring>& values, bool asArray)
{
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    FieldDict& dict = *field.operator->();
    TextHandle& text = defaults ? dict.DV_String : dict.V_String;
    TextList& array = defaults ? dict.DV_Array : dict.V_Array;
    // Both forms are cleared before either is written, so the field never holds a text and an
    // array at once. With no values it stops there, and an ancestor's value takes effect again.
    text = TextHandle();
    array = TextList();
    if (values.empty())
        return;
    // An ancestor's array form is found before the field's text.
    const bool arrayAbove = AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        const TextList& held = defaults ? node.DV_Array : node.V_Array;
        return !held.IsEmpty() && !held->empty();
    });
    std::vector<TextHandle> texts = ValueTexts(dict, values);
    // One value is normally stored as text. Under a parent whose /V is ["B"], a field set to "A"
    // gets ["A"] instead, because ChainValues would find the parent's array before the field's
    // text.
    if (asArray || values.size() > 1 || arrayAbove) {
        array = TextList(new ADP::Array<TextHandle>());
        for (TextHandle& value : texts)
            array->push_back(value);
    } else {
        text = texts.front();
    }
}

// Replaces /I with the indices in the order given; an empty list removes the entry instead of
// leaving an empty array. The caller is responsible for order and range, as nothing is checked
// here.
void ChoiceField::WriteIndices(const std::vector<std::size_t>& indices)
{
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    if (indices.empty()) {
        field->I = ChoiceIndexList();
        return;
    }
    ChoiceIndexList list(new ADP::Array<ADP::Memory::SwapablePtr<ADP::Integer> >());
    for (std::size_t index : indices)
        list->push_back(ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(index))));
    field->I = list;
}

// Removes /V and /I from the field and each ancestor that has a value, and tells whether there was
// one. Take a parent with /V "x" and kids F and G, reset from F: with `all` false G receives its
// own "x" before the parent loses it, with `all` true G loses the value too. /DV is not touched.
bool ChoiceField::ResetChain(bool all)
{
    Validate();
    bool removed = false;
    FieldHandle from;
    std::unordered_set<const void*> visited;
    for (FieldHandle node = GetFieldADP(); !node.IsEmpty(); node = FieldHandle(node->Parent)) {
        // A node met twice means the /Parent links form a loop, which would otherwise keep the
        // walk going for ever.
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        if (!IsValue(node->V_String, node->V_Array)) {
            from = node;
            continue;
        }
        if (!all && !from.IsEmpty()) {
            // The value stays with the ancestor's other kids, unless a kid
            // has a value of its own.
            const TextHandle text = node->V_String;
            const TextList array = node->V_Array;
            for (const FieldHandle& kid : node->Kids) {
                // The kid the walk came up from is the branch being reset, so it must not get the
                // value back.
                if (kid.IsEmpty() || kid.GetRef() == from.GetRef())
                    continue;
                // A bare widget is no field that could hold a value. The error comes before this
                // ancestor's own value is removed.
                if (GetFormFieldDicType(kid) == FormFieldDicType::BareWidget)
                    PDL_THROW(ERR_PDF_SYNTAX);
                FieldHandle sibling = kid;
                if (OwnValue(*sibling.operator->()))
                    continue;
                sibling.MarkModified();
                // Each sibling gets new text objects, so a later change to one does not reach
                // another.
                if (!text.IsEmpty())
                    sibling->V_String = NewChoiceText(CEL::ToWStr(text->m_Value));
                if (!array.IsEmpty())
                    sibling->V_Array = StdArrayToADPArray(ADPArrayToStdArray(array));
            }
        }
        node.MarkModified();
        node->V_String = TextHandle();
        node->V_Array = TextList();
        node->I = ChoiceIndexList();
        removed = true;
        // Moves the starting branch up one level, so the next ancestor leaves out this node when
        // it copies to its kids.
        from = node;
    }
    return removed;
}

void ChoiceField::Reset(bool all)
{
    // Without a removed value the choice in effect has not changed, so the streams stay as they
    // are. After a removal the widget shows the default selection.
    if (ResetChain(all))
        Rebuild(true);
}

// Unlike Reset this rebuilds in every case, since the options themselves have changed. The default
// selection is drawn only if a value was removed.
void ChoiceField::ResetAndShow() { Rebuild(ResetChain(false)); }

bool ChoiceField::GetFlag(Flag flag) const
{
    const std::uint32_t bit = ChoiceFlagBit(flag, GetType());
    if (bit == 0)
        return FormField::GetFlag(flag);
    Validate();
    return GetFieldFlag(bit);
}

void ChoiceField::SetFlag(Flag flag, bool value)
{
    // GetFlag also validates the field for choice flags before anything is written. An unchanged
    // flag leaves the dictionary unmodified.
    if (GetFlag(flag) == value)
        return;
    const std::uint32_t bit = ChoiceFlagBit(flag, GetType());
    if (bit == 0)
        FormField::SetFlag(flag, value);
    else
        SetFieldFlag(bit, value);
}

void ChoiceField::SetRect(const PDL::RectAltUS& rect)
{
    const PDL::RectAltUS old = GetRect();
    // A negative width or height fails here, before the base class writes the new rectangle.
    const CEL::Size<PDL::UserSpace> size(rect.x2 - rect.x1, rect.y2 - rect.y1);
    FormField::SetRect(rect);
    // The streams depend on the size and not on the position. Moving (0, 0, 100, 20) to (50, 50,
    // 150, 70) keeps them, while any change of width or height lays the text out again.
    if (old.x2 - old.x1 != size.width || old.y2 - old.y1 != size.height)
        Rebuild(false);
}

bool ChoiceField::SetFont(const boost::shared_ptr<const Font>& font)
{
    const bool changed = FormField::SetFont(font);
    // Patching the existing streams is tried first, and only when it reports failure is the look
    // generated anew. The base setter must run before this, as the patch takes the font name from
    // the updated field.
    if (changed && !PatchAppStmsFont(*GetCore(), GetWidgetADP(), GetFontName()))
        Rebuild(false);
    return changed;
}

bool ChoiceField::SetFontColor(const Color& color)
{
    const bool changed = FormField::SetFontColor(color);
    if (changed && !PatchAppStmsTextColor(*GetCore(), GetWidgetADP(), GetFontColorRaw()))
        Rebuild(false);
    return changed;
}

// The argument is the result of a base setter, so the dictionary already holds the new value when
// Rebuild reads it. The result is passed through for the caller.
bool ChoiceField::RebuildIf(bool changed)
{
    if (changed)
        Rebuild(false);
    return changed;
}

bool ChoiceField::SetFontSize(double size) { return RebuildIf(FormField::SetFontSize(size)); }
bool ChoiceField::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    return RebuildIf(FormField::SetBorderStyle(style));
}
bool ChoiceField::SetBorderWidth(double width) { return RebuildIf(FormField::SetBorderWidth(width)); }
bool ChoiceField::SetBorderDashPattern(const LineDashPattern& pattern)
{
    return RebuildIf(FormField::SetBorderDashPattern(pattern));
}
bool ChoiceField::SetBorderColor(const ColorRGBT& color) { return RebuildIf(FormField::SetBorderColor(color)); }
bool ChoiceField::SetBGColor(const ColorRGBT& color) { return RebuildIf(FormField::SetBGColor(color)); }

// The stored stream serves as the default look only while the field shows its default; otherwise
// the result is empty.
FormField::FormHandle ChoiceField::GetDefaultAppStmADP(Appearance appearance) const
{
    // Without a stream the selection is not read: the drawing of the
    // default look reads it.
    const FormHandle form = GetAppStmADP(appearance);
    return !form.IsEmpty() && ShowsDefault() ? form : FormHandle();
}

// The half of an installation that can fail without harm: it fills new streams and gathers their
// fallback fonts in one shared set, leaving the widget alone. PutLooks does the writing.
void ChoiceField::PrepareLooks(const LookFill& fill, Looks& looks) const
{
    Validate();
    for (FormHandle& look : looks.Forms) {
        look = FormHandle(new ADP::Stream_XObject_Form());
        fill(look, looks.Fallbacks);
    }
}

void ChoiceField::PutLooks(Looks& looks)
{
    // The fallback fonts gathered by PrepareLooks join the document here, ahead of the streams
    // that were laid out with them.
    looks.Fallbacks.AddTo(*GetCore());
    InstallGeneratedLooks(*GetCore(), GetWidgetADP(), looks.Forms);
}

void ChoiceField::InstallLooks(const LookFill& fill)
{
    // All three laid out before the widget changes.
    Looks looks;
    PrepareLooks(fill, looks);
    PutLooks(looks);
}

// Throws for a text that no available font can show. SetOptions relies on this to refuse a list
// before writing it.
void ChoiceField::CheckShown(const std::wstring& text) const { FieldFallbackFonts::Check(*this, text); }

void ChoiceField::Rebuild(bool byDefault)
{
    // Read once and shared by the fills of all appearances, which would otherwise each read the
    // options again.
    const ChoiceOptionList options = OptionList();
    InstallLooks([&](const FormHandle& form, FieldFallbackFonts& fallbacks) {
        FillLook(form, byDefault, options, fallbacks);
    });
}

bool ChoiceField::RenderMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                                const CEL::RightAnglesDegs& rotation) const
{
    // Never registered, nor its fonts: the document does not change.
    FormHandle form(new ADP::Stream_XObject_Form());
    FieldFallbackFonts fallbacks;
    // The appearance argument is unnamed because the same look is drawn for each of them. False
    // selects the options by the current value.
    FillLook(form, false, OptionList(), fallbacks);
    RenderExisting(renderer, form, area, rotation);
    return true;
}

bool ChoiceField::RenderDefaultMissing(Rendering::Renderer& renderer, Appearance, const PDL::RectAltUS& area,
                                       const CEL::RightAnglesDegs& rotation) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    FieldFallbackFonts fallbacks;
    // True draws the default selection, whatever the field's current value is.
    FillLook(form, true, OptionList(), fallbacks);
    RenderExisting(renderer, form, area, rotation);
    return true;
}

FontKit::TypeSetter::Options ChoiceField::TextOptions(const PDL::RectAltU& box, const std::wstring& text,
                                                      const FormHandle& look) const
{
    FontKit::TypeSetter::Options options;
    options.m_Box = box;
    options.m_FontName = GetLookFontName(look);
    options.m_Font = GetBasicFont(options.m_FontName, text);
    options.m_FontSize = GetFontSize();
    // A DA without a fill colour draws in black.
    const RawColor color = GetFontColorRaw();
    options.m_FontColor = color.empty() ? RawColor{0} : color;
    options.m_Text = text;
    // An option stays on one line, however narrow the box is.
    options.SetTextLineWrapping(false);
    return options;
}

// Writes the operators into the scratch stream and then copies the finished look to `form`. The
// copy comes last, so `form` is not touched if generating the content fails.
void ChoiceField::FinishLook(const FormHandle& form, const FormHandle& scratch, Operators& operators) const
{
    FormHandle filled = scratch;
    filled->m_Data.Set(GeneratedContent(operators, *GetCore()));
    CopyGeneratedLook(filled, form);
}

// Draws a single option over the whole widget box, in coordinates whose origin is the widget's
// lower left corner. Operators are collected in paint order, background, highlight, then text, and
// reach the renderer only at the end, so an error on the way draws nothing.
void ChoiceField::RenderOption(Rendering::Renderer& renderer, std::size_t index, bool highlight,
                               const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    const PDL::RectAltUS rect = GetRect();
    const double w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    Operators operators;
    // A turned widget shows its rows turned as its appearance does.
    PDL::RectAltU box(0, 0, w, h);
    const CEL::RightAnglesDegs turn = GetRotation();
    if (turn.GetValue() != 0) {
        const PDL::RectAltC upright(0, 0, w, h);
        const CEL::SimpleMatrix<PDL::ContentSpace, PDL::ContentSpace> m =
            CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(upright, 1.0, 1.0, turn);
        operators.push_back(new Operator_cm(PDL::MatrixC2C(m.a, m.b, m.c, m.d, m.e, m.f)));
        // The matrix takes the turned box to the upright one, so its inverse gives the box to lay
        // out in. For a widget of 100 by 20 turned by 90 degrees that box is 20 wide and 100 high.
        const PDL::RectAltC turned = m.GetInverted().Transform(upright);
        box = PDL::RectAltU(turned.x1, turned.y1, turned.x2, turned.y2);
    }
    const RawColorT background = GetBGColorRaw();
    if (!background.empty()) {
        operators.push_back(CreateColorOp(false, background, 1.0));
        operators.push_back(new Operator_re(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1));
        operators.push_back(new Operator_f());
    }
    const ChoiceOptionList options = OptionList();
    // The index is checked before At reads the option below.
    if (!options.Has(index))
        PDL_THROW(ERR_WRONG_PARAM, index);
    // `highlight` alone paints nothing: the option must also be selected. The fill covers the
    // background and lies under the text.
    if (highlight && IsOptionSelected(options, index)) {
        operators.push_back(new Operator_rg(0.6, 0.85, 0.91));
        operators.push_back(new Operator_re(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1));
        operators.push_back(new Operator_f());
    }
    FontKit::TypeSetter::Options layout = TextOptions(box, ShownText(options.At(index)));
    if (GetType() == Type::ComboBox)
        layout.SetTextVerAlignment(FontKit::TypeSetter::Options::VerAlignment::Middle);
    // Fonts for what the field's font cannot encode, and the field's font
    // where only its own /DR holds it, join a copy of /DR that lives for
    // this drawing only.
    ADP::Dictionary_ResourcePtr resources = FormResources(*GetCore());
    FieldFallbackFonts fallbacks;
    FormHandle scratch(new ADP::Stream_XObject_Form());
    if (!resources.IsEmpty())
        scratch->Resources = CloneResources(resources);
    // Both this call and Apply may add fonts to the scratch resources. If neither does, the shared
    // /DR is used for drawing as it stands.
    const bool ownFont = AddOwnResourceFont(scratch);
    // Must come before the text is set, because it fills the fallback list in `layout` that the
    // type setter works from.
    fallbacks.Apply(*this, layout, scratch);
    if (ownFont || !layout.m_Fallbacks.empty())
        resources = scratch->Resources;
    FontKit::TypeSetter(layout).GenerateOps(operators);

    // Moves the page area into the widget's own coordinates. With the widget at (100, 200, 300,
    // 220), the area (100, 200, 150, 210) becomes (0, 0, 50, 10).
    const PDL::RectAltUS shifted(area.x1 - rect.x1, area.y1 - rect.y1, area.x2 - rect.x1, area.y2 - rect.y1);
    Rendering::RenderOptions drawing;
    drawing.m_StandardFontFallback = true;
    Rendering::RunOperators(renderer, GetCore(), shifted, rotation, Rendering::RectAdjustment::None, operators,
                            resources, drawing, nullptr, nullptr);
}

void ChoiceField::RenderOption(std::size_t index, bool highlight, const Rendering::RenderTarget& target,
                               const std::vector<double>& background, const PDL::RectAltUS& view,
                               const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const
{
    const PDL::RectAltUS rect = GetRect();
    // The view is shifted here because the renderer is made in widget coordinates. `area` is
    // passed on unshifted, since the other overload shifts it itself.
    const PDL::RectAltUS shown(view.x1 - rect.x1, view.y1 - rect.y1, view.x2 - rect.x1, view.y2 - rect.y1);
    const Rendering::RendererPtr renderer = Rendering::MakeRenderer(target, background, shown);
    RenderOption(*renderer, index, highlight, area, rotation);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
