/*
 * Reads and edits the text value, default, length limit and flags of a field, and keeps the
 * widget's appearance in step with them. Reads walk from the field up its /Parent chain and stop
 * at the first node that holds the entry, while setters write to the field's own dictionary. A
 * setter stores its change first and then calls CreateAppStms with GetText(), because the layout
 * takes font, size, flags and limit from what is stored. Setters compare with the present state
 * first, so a call that changes nothing leaves the document untouched.
 */
#include "pdl/dal/forms/Text.h"

#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FieldFallback.h"
#include "pdl/dal/forms/FieldFlags.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/GeneratedLook.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef FormField::FieldHandle FieldHandle;
typedef ADP::Memory::SwapablePtr<ADP::TextString> TextHandle;


// The /Ff bit of a text flag, 0 for the base's flags.
std::uint32_t TextFlagBit(FormField::Flag flag)
{
    switch (flag) {
    case FormField::Flag::Multiline:
        return FlagMultiline;
    case FormField::Flag::Password:
        return FlagPassword;
    case FormField::Flag::FileSelect:
        return 0x100000;
    case FormField::Flag::DoNotSpellCheck:
        return 0x400000;
    case FormField::Flag::DoNotScroll:
        return 0x800000;
    case FormField::Flag::Comb:
        return 0x1000000;
    case FormField::Flag::RichText:
        return 0x2000000;
    default:
        return 0;
    }
}

TextHandle NewFieldText(const std::u16string& text)
{
    TextHandle string(new ADP::TextString());
    string->m_Value = text;
    return string;
}

// The first text of the field or up its chain that `member` holds, or none.
bool InheritedText(const FieldHandle& field, TextHandle FieldDict::*member, std::u16string& text)
{
    return AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        const TextHandle& held = node.*member;
        // The test is for a missing string object, not for empty text: a node holding "" ends the
        // walk and hides whatever its ancestors hold. When no node matches, `text` keeps what the
        // caller put in it.
        if (held.IsEmpty())
            return false;
        text = held->m_Value;
        return true;
    });
}

} // namespace

Text::Text(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
           const FieldHandle& widget)
    : FormField(Type::Text, core, page, field, widget)
{
}

Text::Text(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
           const PDL::RectAltUS& rect)
    : FormField(Type::Text, core, page)
{
    MakeNewField(name, rect);
    try {
        // The default appearance and the border and background must be in place before
        // CreateAppStms, which lays the look out from them.
        ComposeDA("Helv", 10, RawColor{0, 0, 0});
        SetNewFieldLook(GetWidgetADP());
        // The empty normal appearance the base made is refilled; R and D are new.
        CreateAppStms(std::u16string());
    } catch (...) {
        // A field that cannot show itself is not left in the form.
        Page(core, page).RemoveFormField(GetFieldADP(), GetWidgetADP());
        throw;
    }
}

std::u16string Text::GetText() const
{
    Validate();
    std::u16string text;
    // An empty /V still counts as found, so after SetText with "" the field reads as empty and
    // does not fall back to its default.
    if (InheritedText(GetFieldADP(), &FieldDict::V_String, text))
        return text;
    return GetDefaultText();
}

std::u16string Text::GetDefaultText() const
{
    Validate();
    std::u16string text;
    InheritedText(GetFieldADP(), &FieldDict::DV_String, text);
    return text;
}

std::uint64_t Text::GetMaxLength() const
{
    Validate();
    std::uint64_t length = 0;
    AnyFormFieldAncestor(GetFieldADP(), [&](const FieldDict& node) {
        if (node.MaxLen.IsEmpty())
            return false;
        // A /MaxLen of -1 becomes 18446744073709551615 here, so SetText never cuts. A 0 on a
        // nearer node also ends the walk and lifts a limit set further up.
        length = static_cast<std::uint64_t>(node.MaxLen->m_Value);
        return true;
    });
    return length;
}

void Text::SetMaxLength(std::uint64_t length)
{
    // The comparison is with the inherited limit, so asking for the value an ancestor already
    // gives writes nothing and the field goes on following that ancestor.
    if (length == GetMaxLength())
        return;
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    field->MaxLen = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(length)));
}

bool Text::HasValue() const
{
    Validate();
    std::u16string text;
    return InheritedText(GetFieldADP(), &FieldDict::V_String, text) ||
           InheritedText(GetFieldADP(), &FieldDict::DV_String, text);
}

void Text::SetText(const std::u16string& text)
{
    Validate();
    // Tested before the comparison below, so a read-only field throws even for the text it already
    // has.
    if (GetFieldFlag(FlagReadOnly))
        PDL_THROW_SAID(L"the field {1} is read-only: its text cannot be set", ERR_OBJ_NOT_SUPPORTED_OPERATION,
                       GetName());
    if (text == GetText())
        return;
    const std::uint64_t limit = GetMaxLength();
    // With a limit of 3, "abcdef" is stored as "abc"; a limit of 0 skips the cut instead of
    // emptying the text.
    const std::u16string stored = limit != 0 && text.size() > limit ? text.substr(0, limit) : text;
    // A character no available font shows fails before anything changes.
    FieldFallbackFonts::Check(*this, ShownValue(stored));
    // The appearance is laid out from the new value, set first; a layout
    // that fails puts the previous value back.
    FieldHandle field = GetFieldADP();
    // Keeps the handle, not the text: if the field had no /V of its own, the rollback takes the
    // entry away again instead of leaving an empty string. The old string is replaced, never
    // edited, so this handle still holds the old text.
    const TextHandle previous = field->V_String;
    field.MarkModified();
    field->V_String = NewFieldText(stored);
    try {
        CreateAppStms(GetText());
    } catch (...) {
        field->V_String = previous;
        throw;
    }
}

void Text::SetDefaultText(const std::u16string& text)
{
    if (text == GetDefaultText())
        return;
    std::u16string value;
    // Both are read before /DV changes, since GetText() falls back to it. With no /V and a default
    // going from "A" to "B", `shown` is "A" and GetText() later gives "B", so the look is rebuilt
    // below; with a /V, Reset does the rebuilding.
    const bool hadValue = InheritedText(GetFieldADP(), &FieldDict::V_String, value);
    const std::u16string shown = GetText();
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    // An empty handle drops only the field's own /DV, so an ancestor's default shows through
    // again.
    field->DV_String = text.empty() ? TextHandle() : NewFieldText(text);
    Reset(false);
    // Without a value the reset removes nothing, yet the new default shows.
    if (!hadValue && GetText() != shown)
        CreateAppStms(GetText());
}

void Text::Reset(bool all)
{
    Validate();
    bool removed = false;
    FieldHandle from;
    std::unordered_set<const void*> visited;
    // The visited set turns a /Parent chain that loops back on itself into an error instead of an
    // endless walk.
    for (FieldHandle node = GetFieldADP(); !node.IsEmpty(); node = FieldHandle(node->Parent)) {
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        if (!node->V_String.IsEmpty()) {
            // `from` is empty on the field itself, so its own kids are handed nothing. Example: a
            // parent holds "x" and has kids A, B without a value and C with "c". Resetting A gives
            // B its own "x", leaves C alone and clears the parent.
            if (!all && !from.IsEmpty()) {
                const std::u16string value = node->V_String->m_Value;
                for (const FieldHandle& kid : node->Kids) {
                    if (kid.IsEmpty() || kid.GetRef() == from.GetRef())
                        continue;
                    const FormFieldDicType kind = GetFormFieldDicType(kid);
                    if (kind == FormFieldDicType::BareWidget)
                        PDL_THROW(ERR_PDF_SYNTAX);
                    // A kid's own value stays; only those that inherited get one.
                    FieldHandle sibling = kid;
                    // A value in any form counts as the kid's own, not just a text one.
                    if (!sibling->V_String.IsEmpty() || !sibling->V.IsEmpty() || !sibling->V_Array.IsEmpty() ||
                        !sibling->V_Signature.IsEmpty())
                        continue;
                    sibling.MarkModified();
                    sibling->V_String = NewFieldText(value);
                }
            }
            node.MarkModified();
            node->V_String = TextHandle();
            removed = true;
        }
        from = node;
    }
    // One rebuild after the whole walk, when no text value is left on the chain and GetText()
    // gives the default.
    if (removed)
        CreateAppStms(GetText());
}

bool Text::GetFlag(Flag flag) const
{
    const std::uint32_t bit = TextFlagBit(flag);
    if (bit == 0)
        return FormField::GetFlag(flag);
    Validate();
    return GetFieldFlag(bit);
}

void Text::SetFlag(Flag flag, bool value)
{
    if (GetFlag(flag) == value)
        return;
    const std::uint32_t bit = TextFlagBit(flag);
    if (bit == 0) {
        FormField::SetFlag(flag, value);
        return;
    }
    SetFieldFlag(bit, value);
    if (flag == Flag::Multiline) {
        const std::u16string text = GetText();
        if (text.find_first_of(u"\r\n") != std::u16string::npos)
            CreateAppStms(text);
    } else if (flag == Flag::Password) {
        const std::u16string text = GetText();
        // Empty text looks the same masked or plain, so only a non-empty one needs a new look.
        if (!text.empty())
            CreateAppStms(text);
    } else if (flag == Flag::Comb || flag == Flag::RichText) {
        FieldHandle widget = GetWidgetADP();
        if (!widget->AP.IsEmpty()) {
            widget.MarkModified();
            // The stored look is dropped, not rebuilt. SetFont and SetFontColor then add none, as
            // UpdateAppStms returns true for a widget without /AP.
            widget->AP = ADP::Dictionary_AppearancePtr();
        }
    }
}

void Text::SetRect(const PDL::RectAltUS& rect)
{
    const PDL::RectAltUS old = GetRect();
    FormField::SetRect(rect);
    // Only width and height count: moving x from 0..100 to 50..150 keeps the streams.
    if (old.x2 - old.x1 != rect.x2 - rect.x1 || old.y2 - old.y1 != rect.y2 - rect.y1)
        CreateAppStms(GetText());
}

bool Text::Rebuilt(bool changed)
{
    if (changed)
        CreateAppStms(GetText());
    return changed;
}

bool Text::SetFont(const boost::shared_ptr<const Font>& font)
{
    const bool changed = FormField::SetFont(font);
    // Patching may stop after some streams were already changed; the full rebuild then replaces
    // them all, so no mix of old and new fonts remains.
    if (changed && !UpdateAppStms(GetFontName()))
        CreateAppStms(GetText());
    return changed;
}

bool Text::SetFontColor(const Color& color)
{
    const bool changed = FormField::SetFontColor(color);
    if (changed && !UpdateAppStms(GetFontColorRaw()))
        CreateAppStms(GetText());
    return changed;
}

// The base setter runs first, as the argument, so Rebuilt lays out with the new setting. Size and
// border width move the text inside the box, which patching operators could not do.
bool Text::SetFontSize(double size) { return Rebuilt(FormField::SetFontSize(size)); }
bool Text::SetBorderStyle(ADP::Dictionary_BorderStyle::S style) { return Rebuilt(FormField::SetBorderStyle(style)); }
bool Text::SetBorderWidth(double width) { return Rebuilt(FormField::SetBorderWidth(width)); }
bool Text::SetBorderDashPattern(const LineDashPattern& pattern)
{
    return Rebuilt(FormField::SetBorderDashPattern(pattern));
}
bool Text::SetBorderColor(const ColorRGBT& color) { return Rebuilt(FormField::SetBorderColor(color)); }
bool Text::SetBGColor(const ColorRGBT& color) { return Rebuilt(FormField::SetBGColor(color)); }

FormField::FormHandle Text::GetDefaultAppStmADP(Appearance appearance) const
{
    // Compares the texts, not their source: a stored value equal to the default also gives the
    // widget's stream.
    if (GetDefaultText() == GetText())
        return GetAppStmADP(appearance);
    return FormHandle();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
