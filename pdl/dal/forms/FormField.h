#pragma once
// Form fields: the base of every field kind and the seven kinds. A form-field
// object stands for one widget of a terminal field; its kind is fixed when it
// is made, from the field's inherited field type and flags. It keeps the
// document core alive.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/dal/LineDashPattern.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/forms/FieldLook.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}
namespace PDL {
namespace ADP {
class Dictionary_Font;
class Dictionary_InteractiveForm_Field;
class Dictionary_Page;
class Stream_XObject_Form;
class TextString;
template <class T>
class Array;
template <class A, class B>
class Array2;
namespace Content {
class Operator;
class Operators;
} // namespace Content
} // namespace ADP
namespace DAL {

class Core;
class Page;
class Font;
enum class ColorSpace : int;
namespace FontKit {
class BasicFont;
}
namespace Rendering {
class Renderer;
}

// Colour components as given: 1 gray, 3 RGB, 4 CMYK, none for no colour.
typedef std::vector<double> RawColor;

class FormField {
public:
    typedef boost::shared_ptr<FormField> Ptr;
    typedef boost::shared_ptr<const FormField> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> FieldHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;

    enum class Type : std::int32_t {
        PushButton = 0,  // button field with flag bit 0x10000 (tested first)
        RadioButton = 1, // button field with flag bit 0x8000
        CheckBox = 2,    // any other button field
        Text = 3,
        ComboBox = 4,    // choice field with flag bit 0x20000
        ListBox = 5,     // any other choice field
        Signature = 6
    };
    enum class Appearance : std::int32_t { Normal = 0, Rollover = 1, Down = 2 };
    // Field flags by index; the base handles 0 to 2, the kinds their own.
    enum class Flag : std::int32_t {
        ReadOnly = 0,
        Required = 1,
        NoExport = 2,
        NoToggleToOff = 3,
        RadiosInUnison = 4,
        Multiline = 5,
        Password = 6,
        FileSelect = 7,
        DoNotSpellCheck = 8,
        DoNotScroll = 9,
        Comb = 10,
        RichText = 11,
        Edit = 12,
        Sort = 13,
        MultiSelect = 14,
        CommitOnSelChange = 15
    };
    enum class TextQuadding : std::int32_t { Left = 0, Centered = 1, Right = 2 };
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Array<ADP::Memory::SwapablePtr<ADP::TextString> > > TextArrayHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Array2<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle> >
        OptionArrayHandle;

    // One option of a choice field: its export value and, when set, the text
    // shown for it.
    struct ChoiceOption {
        ChoiceOption() = default;
        explicit ChoiceOption(const std::wstring& exportValue) : Export(exportValue) {}
        ChoiceOption(const std::wstring& exportValue, const std::wstring& display)
            : Export(exportValue), Display(display), HasDisplay(true)
        {
        }
        // The display texts count even where neither option has one.
        bool operator==(const ChoiceOption& other) const
        {
            return Export == other.Export && Display == other.Display && HasDisplay == other.HasDisplay;
        }
        std::wstring Export;
        std::wstring Display;
        bool HasDisplay = false;
    };

    // One text per element, in order.
    static std::vector<std::wstring> ADPArrayToStdArray(const TextArrayHandle& array);
    // A new direct array of text strings.
    static TextArrayHandle StdArrayToADPArray(const std::vector<std::wstring>& texts);
    // The options of /Opt: a text, or a pair of texts; other items are
    // skipped. An empty handle gives none.
    static std::vector<ChoiceOption> ADPArrayToStdArray(const OptionArrayHandle& array);
    // A new /Opt of pairs (export value, display text or export value again);
    // no options give an empty handle, so that /Opt goes.
    static OptionArrayHandle StdArrayToADPArray(const std::vector<ChoiceOption>& options);
    // By export value in code-point order, equal values in stored order.
    static void Sort(std::vector<ChoiceOption>& options);

    // Every walk along /Parent below fails with "PDL::ERR_PDF_STRUCTURE" when
    // it meets a dictionary a second time.
    // The field or nearest ancestor with /FT. An empty handle:
    // "PDL::ERR_WRONG_PARAM"; none has /FT: "PDL::ERR_PDF_STRUCTURE".
    static FieldHandle GetContainerForType(const FieldHandle& field);
    // The field or nearest ancestor with /Ff, or an empty handle.
    // An empty handle: "PDL::ERR_WRONG_PARAM".
    static FieldHandle GetContainerForFlags(const FieldHandle& field);
    // The /Ff in effect, 0 when none. An empty handle: "PDL::ERR_WRONG_PARAM".
    static std::uint32_t GetInheritedFlags(const FieldHandle& field);
    // The kind of the terminal field from its inherited /FT and /Ff. The
    // errors of GetContainerForType; another /FT: "PDL::ERR_WRONG_PARAM".
    static Type GetType(const FieldHandle& field);
    // A new object of the field's kind for one of its widgets, on `page`. An
    // empty core, field or widget: "PDL::ERR_WRONG_PARAM"; the errors of
    // GetType and of the wrapping constructor.
    static Ptr Create(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                      const FieldHandle& widget);

    // A new fill (or stroke) colour operator for 1, 3 or 4 components,
    // darkened by a factor below 1 or lightened by one above 1; the caller
    // owns it. Another count, a negative or non-finite factor, or a
    // non-finite component: "PDL::ERR_WRONG_PARAM" (the count tested first).
    static ADP::Content::Operator* CreateColorOp(bool stroke, RawColor components, double factor);

    FormField(const FormField&) = delete;
    FormField& operator=(const FormField&) = delete;

    Type GetType() const { return m_Type; }
    // Empty core, page, field or widget: "PDL::ERR_OBJECT_NOT_FOUND". A merged
    // field that has gained kids is re-pointed to its first kid as widget;
    // then a merged dictionary must be a widget, and of a split pair only the
    // widget: else "PDL::ERR_INCONSISTENCY".
    void Validate() const;
    // Same widget and field. Fields of two documents:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; the same widget under another
    // field: "PDL::ERR_INCONSISTENCY".
    bool operator==(const FormField& other) const;
    bool operator!=(const FormField& other) const { return !(*this == other); }
    // A new page object for the page that shows the widget (validated).
    boost::shared_ptr<Page> GetPage() const;
    // Appends `widget` to the page's /Annots. An empty page or widget:
    // "PDL::ERR_WRONG_PARAM".
    void AddWidgetToAnnots(const FieldHandle& widget);
    // Moves the widget entries of `from` to `to`, replacing those of `to`;
    // `from` is left a pure field (no widget switch, /Rect 0 0 0 0, /F 0,
    // /H I). An empty handle: "PDL::ERR_WRONG_PARAM".
    void MoveWidgetEntries(const FieldHandle& from, const FieldHandle& to) const;

    // The /DA in effect: the field's, else the nearest ancestor's, else the
    // form's; empty when none has one.
    std::string GetDA() const;
    // Writes /DA on the field's own dictionary as one Tf and one fill colour
    // operator. The old /DA stays until the new text is complete; a colour
    // of another length than 1, 3 or 4: "PDL::ERR_WRONG_PARAM".
    void ComposeDA(const std::string& fontName, double fontSize, const RawColor& color);

    // The partial names of the field and its ancestors joined with ".",
    // outermost first; empty names add nothing.
    std::wstring GetName() const;
    // /T, /TU and /TM of the field itself, empty when missing; the mapping
    // name falls back on the full name.
    std::wstring GetPartialName() const;
    std::wstring GetAltName() const;
    std::wstring GetMappingName() const;
    // An empty name or one holding ".": "PDL::ERR_WRONG_PARAM".
    void SetPartialName(const std::wstring& name);
    void SetAltName(const std::wstring& name);
    // Writes /TM unless the name equals the present mapping name.
    void SetMappingName(const std::wstring& name);

    // The widget's rotation (/MK /R), 0 without /MK.
    CEL::RightAnglesDegs GetRotation() const;
    // Writes /MK /R, making /MK when missing.
    void SetRotation(const CEL::RightAnglesDegs& angle);
    // The inherited /Q, Left when none; outside 0 to 2: "PDL::ERR_PDF_SYNTAX".
    TextQuadding GetTextQuadding() const;
    // Writes /Q on the field unless it already reads as `q`.
    void SetTextQuadding(TextQuadding q);

    // A first corner not below and left of the second:
    // "PDL::ERR_WRONG_PARAM"; otherwise the widget is marked and /Rect set.
    virtual void SetRect(const PDL::RectAltUS& rect);
    // ReadOnly, Required and NoExport from the inherited /Ff; the kinds add
    // their own flags. Any other index: "PDL::ERR_WRONG_PARAM".
    virtual bool GetFlag(Flag flag) const;
    // Copies the inherited /Ff onto the field, then changes the one bit.
    virtual void SetFlag(Flag flag, bool value);

    // One bit of the inherited /Ff: 0x1, 0x2, 0x4 or one of 0x1000 to
    // 0x4000000; any other value (combinations too) or an empty field:
    // "PDL::ERR_WRONG_PARAM". No validity check.
    bool GetFieldFlag(std::uint32_t bit) const;
    // Unless the bit already reads as `value`, the field gets its own /Ff:
    // the inherited flags with the bit set or cleared.
    void SetFieldFlag(std::uint32_t bit, bool value);

    // One bit of the widget's /F: 1, 2, 4, 8, 16, 32, 128, 256 or 512; any
    // other value (64 and combinations too): "PDL::ERR_WRONG_PARAM".
    bool GetWidgetFlag(std::uint32_t bit) const;
    void SetWidgetFlag(std::uint32_t bit, bool value);

    // Whether the field or one of its ancestors has a value (/V).
    virtual bool HasValue() const;
    virtual ~FormField() = default;
    // The widget's stored appearance stream for `appearance` (the state /AS
    // names when the entry is a subdictionary), or an empty handle.
    virtual FormHandle GetDefaultAppStmADP(Appearance appearance) const;
    // Back to the default value; `regenerate` rebuilds the appearance.
    virtual void Reset(bool regenerate);
    // Reset(false) of the kind.
    void Reset() { Reset(false); }
    // Draws a widget that has no appearance stream; false asks the caller
    // to fill the area white.
    virtual bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                               const CEL::RightAnglesDegs& rotation) const;
    virtual bool RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance,
                                      const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const;
    // The widget's /Rect.
    PDL::RectAltUS GetRect() const;
    // With NoRotate set on the widget and the image turned clockwise by
    // `rotation`, the turn about the rectangle's top-left corner that keeps
    // the widget upright, as viewers draw it; otherwise the identity.
    PDL::MatrixC2C GetUprightTurn(const CEL::RightAnglesDegs& rotation) const;
    // GetRect as GetUprightTurn moves it: what the widget covers.
    PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const;
    // Draws the widget's appearance stream of `appearance` (the state /AS
    // names in a subdictionary; a down request with /H /N the normal one)
    // mapped onto its rectangle, limited to `area`, into the renderer's
    // target. Without a stream the kind's RenderMissing draws.
    virtual void Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const;

    // --- The look of the field: text font, size and colour, border and
    // background (FormFieldLook.cpp), the frame of generated appearances,
    // appearance lookup and drawing (FormFieldAppearance.cpp) ---

    // The text colour in sRGB, each 0 to 1 when read.
    struct Color {
        double Red = 0;
        double Green = 0;
        double Blue = 0;
    };
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Font> FontHandle;

    // The font resource name ("Helv" without Tf), the size (0 automatic) and
    // the fill colour of the DA in effect.
    std::string GetFontName() const;
    double GetFontSizeRaw() const;
    // As the raw size, 10 for automatic.
    virtual double GetFontSize() const;
    RawColor GetFontColorRaw() const;
    // A colour of another length than 1, 3 or 4: "PDL::ERR_INCONSISTENCY".
    Color GetFontColor() const;
    // The font of the form's /DR under `name`, else of the first /DR that
    // the widget, its field or a field above it holds (a widget copied into
    // another document carries it), else the standard font of that short
    // name (no dictionary); none: "PDL::ERR_OBJECT_NOT_FOUND".
    std::pair<FontHandle, StandardFont> GetFontADPStd(const std::string& name) const;
    // The same, false where none holds the name. A /DR or a font of one
    // that cannot be read (damaged) is passed over as one that lacks the
    // name; its errors, naming the object, go to `damage` where given.
    bool FindFontADPStd(const std::string& name, std::pair<FontHandle, StandardFont>& font) const;
    bool FindFontADPStd(const std::string& name, std::pair<FontHandle, StandardFont>& font,
                        CEL::Errors& damage) const;
    // Whether the form's /DR holds a font under `name` that reads.
    bool FormResourcesHold(const std::string& name) const;
    // The font under `name` of the first /DR of the widget, its field or a
    // field above it; empty when none holds one. A /DR that cannot be read
    // is passed over with a warning.
    FontHandle OwnResourceFont(const std::string& name) const;
    // Puts the DA's font into the /Font of `form`'s resources (made when it
    // has none) where the form's /DR lacks it and a /DR of the widget or of
    // its fields holds it, so that a generated look finds the font it names;
    // true when it did.
    bool AddOwnResourceFont(FormHandle form) const;
    // The font name a generated look shows its text in: the DA's, or where
    // GetFontADPStd finds no font of that name, Helvetica's short name. With
    // `look` given, that fallback is reported as a warning and, unless /DR
    // holds the name, the standard font goes into the look's own resources.
    std::string GetLookFontName(const FormHandle& look = FormHandle()) const;
    // Whether the font's codes have texts that are guesses
    // (FontKit::BasicFont::GuessesTextOfCodes); an empty handle or a font
    // whose model cannot be made: false.
    bool GuessesText(const FontHandle& font) const;
    boost::shared_ptr<Font> GetFont() const;
    // The font model, a standard font's made from a direct dictionary.
    boost::shared_ptr<FontKit::BasicFont> GetBasicFont(const std::string& name) const;
    // The same for drawing `shown`: a character whose code in a simple font
    // has the width 0 in /Widths while the font program draws a glyph for it
    // takes that glyph's width, added to the font's /Widths first.
    boost::shared_ptr<FontKit::BasicFont> GetBasicFont(const std::string& name, const std::wstring& shown) const;
    // Names the font in the field's own DA: a standard font (by value, or
    // the document's own dictionary of it) by its short name, any other by
    // the first free "F1", "F2", ... The font goes into /DR and into the
    // /Font of every appearance stream of the widget under that name; other
    // fonts there stay. Null: "PDL::ERR_WRONG_PARAM"; a direct dictionary:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". Always true.
    virtual bool SetFont(const boost::shared_ptr<const Font>& font);
    // False when the DA already has the size. Not above 0 or not finite:
    // "PDL::ERR_WRONG_PARAM".
    virtual bool SetFontSize(double size);
    // Rewrites the DA colour as rg unless it already reads as `color`. A
    // value that is not finite: "PDL::ERR_WRONG_PARAM".
    virtual bool SetFontColor(const Color& color);

    // /BS: style (solid without /BS), width (1) and dash array ([3]; the
    // phase is always 0).
    ADP::Dictionary_BorderStyle::S GetBorderStyle() const;
    double GetBorderWidth() const;
    LineDashPattern GetBorderDashPattern() const;
    // Each false when nothing changed (no /BS is made for a default). A
    // width that is not finite, a dash value that is not finite or
    // negative, or an array of zeros: "PDL::ERR_WRONG_PARAM"; a phase other
    // than 0: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    virtual bool SetBorderStyle(ADP::Dictionary_BorderStyle::S style);
    virtual bool SetBorderWidth(double width);
    virtual bool SetBorderDashPattern(const LineDashPattern& pattern);
    // /MK /BC and /BG as stored (none for no colour), and in sRGB.
    RawColorT GetBorderColorRaw() const;
    ColorRGBT GetBorderColor() const;
    RawColorT GetBGColorRaw() const;
    ColorRGBT GetBGColor() const;
    // False when the colour already reads so; no colour stores an empty
    // array. A value that is not finite: "PDL::ERR_WRONG_PARAM".
    virtual bool SetBorderColor(const ColorRGBT& color);
    virtual bool SetBGColor(const ColorRGBT& color);

    // The widget's stream of the appearance: /R or /D (or the state /AS
    // names in them), else the normal one; empty when there is none.
    FormHandle GetAppStmADP(Appearance appearance) const;
    // The matrix that maps a form's content onto the rectangle: its /Matrix,
    // then its box so turned fitted onto `rect`. A turned box without area:
    // "CEL::operationNotAvailable".
    static PDL::MatrixC2US GetAppearanceMatrix(const std::array<double, 4>& box,
                                               const std::array<double, 6>& matrix, const PDL::RectAltUS& rect);
    // Draws one stream mapped onto the widget's rectangle. No widget:
    // "PDL::ERR_OBJECT_NOT_FOUND"; no stream: "PDL::ERR_WRONG_PARAM"; the
    // errors of GetAppearanceMatrix.
    void RenderExisting(Rendering::Renderer& renderer, const FormHandle& form, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const;
    // As Render, with the stream of the default value.
    void RenderDefault(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const;
    // Draws the field into the caller's 8-bit buffer (cleared to the
    // background first), `view` mapped onto the whole bitmap. When the kind
    // draws nothing for a missing stream, the bitmap is white.
    void Render(Appearance appearance, const Rendering::RenderTarget& target, const std::vector<double>& background,
                const PDL::RectAltUS& view, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation) const;
    void RenderDefault(Appearance appearance, const Rendering::RenderTarget& target,
                       const std::vector<double>& background, const PDL::RectAltUS& view, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const;

    // Begins a generated appearance in `form`: /BBox the drawing box, /Resources
    // a copy of the form's /DR (when there is one) with the DA's font of the
    // field's own /DR where the form's lacks it, /Matrix the turn of a
    // rotated widget; then the background, the border by its style and the
    // clip inside the border.
    AppearanceFrame CreateAppStmFrame(const FormHandle& form, ADP::Content::Operators& operators) const;

    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    const PageHandle& GetPageADP() const { return m_Page; }
    const FieldHandle& GetFieldADP() const { return m_Field; }
    const FieldHandle& GetWidgetADP() const { return m_Widget; }

protected:
    // A field object over nothing, for test doubles.
    explicit FormField(Type type) : m_Type(type) {}
    // The start of a new field on `page`: the document gets its form when it
    // has none, the form a default appearance and the fonts "Helv" and
    // "ZaDb" in its resources when missing. The kind then makes the field
    // (MakeNewField or AddWidget). An empty core or page:
    // "PDL::ERR_WRONG_PARAM".
    FormField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page);
    // An existing field and widget on `page`. An empty core, page, field or
    // widget: "PDL::ERR_WRONG_PARAM"; a field or widget held directly in
    // another object: "PDL::ERR_PDF_STRUCTURE".
    FormField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
              const FieldHandle& widget);

    // Makes the new field of the kind named `name` with one widget on the
    // page at `rect`: push buttons, texts, choices and signatures merged with
    // their widget, check boxes and radio groups with the widget as their
    // only kid. The field goes to the end of /Fields, the widget to the end
    // of /Annots. A name holding ".": "PDL::ERR_WRONG_PARAM".
    void MakeNewField(const std::u16string& name, const PDL::RectAltUS& rect);
    // Makes this object a further widget of `existing`'s field on the page,
    // after /Kids and /Annots; a field merged with its widget is split first
    // (the new kid takes the widget's place in /Annots and becomes
    // `existing`'s widget). Null or of another document:
    // "PDL::ERR_WRONG_PARAM"; the errors of existing's Validate.
    void AddWidget(FormField* existing, const PDL::RectAltUS& rect);
    // Sets the field and widget of an object that a kind's constructor made
    // or split.
    void SetFieldAndWidget(const FieldHandle& field, const FieldHandle& widget)
    {
        m_Field = field;
        m_Widget = widget;
    }

private:
    const Type m_Type;
    // Declared first so that the handles go before the core.
    boost::shared_ptr<Core> m_Core;
    PageHandle m_Page;
    FieldHandle m_Field;
    // Validate may re-point it.
    mutable FieldHandle m_Widget;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
