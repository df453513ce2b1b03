#pragma once
// A text field: its value and default value as UTF-16 text, the maximum
// length, the text flags, reset, and the widget's generated appearances,
// which every change of the look rebuilds or patches in place.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class FieldFallbackFonts;

class Text : public FormField {
public:
    typedef boost::shared_ptr<Text> Ptr;

    // An existing text field, for one of its widgets on `page`.
    Text(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
         const FieldHandle& widget);
    // A new empty field named `name` that is its own widget at `rect`: grey
    // border, white background, Helvetica 10 in black, with normal, rollover
    // and down appearances. A name with ".": "PDL::ERR_WRONG_PARAM". When the
    // appearances cannot be made the field is taken out of /Fields and
    // /Annots again before the error passes on.
    Text(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
         const PDL::RectAltUS& rect);

    // The first /V in text form on the field or up its /Parent chain, else
    // the default text.
    std::u16string GetText() const;
    // Stores `text` cut to the maximum length and rebuilds the appearances;
    // nothing when it equals the present text. A read-only field:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" with its full name.
    void SetText(const std::u16string& text);
    // The first /DV in text form up the chain, else empty.
    std::u16string GetDefaultText() const;
    // Writes /DV (an empty text removes it) and resets the field.
    void SetDefaultText(const std::u16string& text);
    // The inherited /MaxLen in UTF-16 units, 0 for no limit (a negative one
    // reads as a very large limit).
    std::uint64_t GetMaxLength() const;
    // Applies to later SetText calls only.
    void SetMaxLength(std::uint64_t length);

    // /V or /DV in text form on the field or an ancestor.
    bool HasValue() const override;
    // Removes the value from the field and each ancestor that holds one.
    // Unless `all`, an ancestor first hands its value to its other kids that
    // have none of their own. A widget-only kid there: "PDL::ERR_PDF_SYNTAX".
    void Reset(bool all) override;

    // Multiline, Password, FileSelect, DoNotSpellCheck, DoNotScroll, Comb and
    // RichText besides the base's flags.
    bool GetFlag(Flag flag) const override;
    void SetFlag(Flag flag, bool value) override;
    // A size change rebuilds the appearances, a move keeps them.
    void SetRect(const PDL::RectAltUS& rect) override;
    // Font and colour patch the streams in place when they can.
    bool SetFont(const boost::shared_ptr<const Font>& font) override;
    bool SetFontSize(double size) override;
    bool SetFontColor(const Color& color) override;
    bool SetBorderStyle(ADP::Dictionary_BorderStyle::S style) override;
    bool SetBorderWidth(double width) override;
    bool SetBorderDashPattern(const LineDashPattern& pattern) override;
    bool SetBorderColor(const ColorRGBT& color) override;
    bool SetBGColor(const ColorRGBT& color) override;
    // The widget's stream when the value is the default one, else empty.
    FormHandle GetDefaultAppStmADP(Appearance appearance) const override;
    // Draw the generated look of the value (or the default) without storing it.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    bool RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const override;

    // --- Generated appearances (TextAppearance.cpp) ---

    // Rebuilds /N, /R and /D from `value`: a form stream is refilled in
    // place, a state dictionary replaced by one new stream. Every stream is
    // laid out before the first change, so a failure changes nothing.
    void CreateAppStms(const std::u16string& value);
    // A new registered form showing `value`.
    FormHandle CreateAppStm(Appearance appearance, const std::u16string& value) const;
    // Fills `form` with the look of `value`; a failure leaves it untouched.
    void CreateAppStm(Appearance appearance, const std::u16string& value, FormHandle form) const;
    // Patch every stream of /N, /R and /D: the font name of each Tf, or the
    // fill colour before each TJ. False when a stream had nothing to patch
    // (the caller then rebuilds). A colour of another length than 1, 3 or 4:
    // "PDL::ERR_WRONG_PARAM".
    bool UpdateAppStms(const std::string& fontName);
    bool UpdateAppStms(const RawColor& color);
    bool UpdateAppStm(FormHandle form, const std::string& fontName);
    bool UpdateAppStm(FormHandle form, const RawColor& color);

protected:
    Text() : FormField(Type::Text) {}

private:
    // Fills `form` with the look of `value`, taking the fonts for what the
    // field's font cannot encode from `fallbacks`.
    void FillAppStm(const std::u16string& value, FormHandle form, FieldFallbackFonts& fallbacks) const;
    // The value as the look shows it: masked for a password.
    std::wstring ShownValue(const std::u16string& value) const;
    // Rebuilds from the present text when `changed`; returns `changed`.
    bool Rebuilt(bool changed);
    // The look of `value` drawn without storing it.
    void RenderGenerated(Rendering::Renderer& renderer, const std::u16string& value, const PDL::RectAltUS& area,
                         const CEL::RightAnglesDegs& rotation) const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
