#pragma once
// What combo boxes and list boxes share: the options of the field's own /Opt,
// the walk that finds /V or /DV up the /Parent chain, the choice flags, the
// reset that hands an ancestor's value down, a new field's entries, the
// rebuild of /N, /R and /D after a change, drawing without a stored stream,
// and the drawing of one option row. A choice field object is a view: every
// call reads the dictionaries afresh.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/forms/ChoiceOptionList.h"
#include "pdl/dal/forms/FieldFallback.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/fontkit/TypeSetter.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ChoiceField : public FormField {
public:
    // The field's own /Opt (never inherited); sorted by export value when
    // the Sort flag is set, so that indices refer to the sorted order.
    std::vector<ChoiceOption> GetOptions() const;
    // How many times GetOptions ran or an OptionList was made, in every
    // document since the library loaded; a drawing reads the list once at
    // most, which checks of its work count here (the options converted are
    // counted by ChoiceOptionList::GetConversions).
    static std::uint64_t GetOptionListReads();
    // Sorted first when Sort is set; nothing happens when the list equals
    // the present options. Otherwise /Opt becomes the list as pairs (none
    // removes /Opt), and the value is reset: Reset(false), or a rebuild
    // when there was no value to remove.
    void SetOptions(std::vector<ChoiceOption> options);

    // DoNotSpellCheck, Sort and CommitOnSelChange, and the kind's own
    // (combo boxes Edit, list boxes MultiSelect), from the inherited /Ff;
    // the others go to the base. Sort changes only its bit: /Opt keeps its
    // order and reads sorted from then on.
    bool GetFlag(Flag flag) const override;
    void SetFlag(Flag flag, bool value) override;
    // A rectangle of negative size: "CEL::wrongParam", before anything is
    // written; a new width or height rebuilds the streams, a move keeps them.
    void SetRect(const PDL::RectAltUS& rect) override;
    // Removes the value from the field and each ancestor that holds one,
    // with /I. Unless `all`, an ancestor first hands its value to its other
    // kids that have none of their own; a widget-only kid there:
    // "PDL::ERR_PDF_SYNTAX". When a value went, the streams show the default.
    void Reset(bool all) override;

    // The font and colour patch the streams in place when they can; the
    // others rebuild. False when nothing changed.
    bool SetFont(const boost::shared_ptr<const Font>& font) override;
    bool SetFontSize(double size) override;
    bool SetFontColor(const Color& color) override;
    bool SetBorderStyle(ADP::Dictionary_BorderStyle::S style) override;
    bool SetBorderWidth(double width) override;
    bool SetBorderDashPattern(const LineDashPattern& pattern) override;
    bool SetBorderColor(const ColorRGBT& color) override;
    bool SetBGColor(const ColorRGBT& color) override;

    // Whether /V, else /DV, makes a value on the field or an ancestor,
    // whether or not it matches an option.
    bool HasValue() const override;
    // The stored stream while the selection is the default one, else empty.
    FormHandle GetDefaultAppStmADP(Appearance appearance) const override;
    // Draw the generated look of the selection (or the default) without
    // storing it; true.
    bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const override;
    bool RenderDefaultMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                              const CEL::RightAnglesDegs& rotation) const override;

    // One option as a row of a list the caller shows itself, in the
    // widget's own space (the area is shifted by the rectangle's lower-left
    // corner): the background, a highlight (0.6 0.85 0.91) when asked for and
    // the option is selected, and the shown text in the DA font, drawn with
    // the form's /DR. No border, no clip. An index not below the number of
    // options: "PDL::ERR_WRONG_PARAM" with the index, before anything is
    // drawn.
    void RenderOption(Rendering::Renderer& renderer, std::size_t index, bool highlight, const PDL::RectAltUS& area,
                      const CEL::RightAnglesDegs& rotation) const;
    // The same into the caller's 8-bit buffer, cleared to the background,
    // with `view` (in page space) mapped onto the whole bitmap.
    void RenderOption(std::size_t index, bool highlight, const Rendering::RenderTarget& target,
                      const std::vector<double>& background, const PDL::RectAltUS& view, const PDL::RectAltUS& area,
                      const CEL::RightAnglesDegs& rotation) const;

protected:
    typedef ADP::Memory::SwapablePtr<ADP::Array<ADP::Memory::SwapablePtr<ADP::TextString> > > TextList;

    ChoiceField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                const FieldHandle& widget)
        : FormField(type, core, page, field, widget)
    {
    }
    // A new field merged with its widget, with the DA "/Helv 10 Tf 0 0 0 rg",
    // the gray look and the /Ff bits `flags` besides the kind's. The kind
    // then builds its streams through CompleteNewField.
    ChoiceField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                const PDL::RectAltUS& rect, std::uint32_t flags);
    explicit ChoiceField(Type type) : FormField(type) {}

    // Runs `build`; when it fails, the new field leaves /Fields and /Annots
    // again before the error passes on.
    void CompleteNewField(const std::function<void()>& build);

    // The values of /V (`defaults` false) or /DV up the chain: the first
    // level holding a non-empty array (searched over the whole chain first),
    // else the first holding a text. False when no level holds either; an
    // empty array counts as none.
    bool ChainValues(bool defaults, std::vector<std::wstring>& values) const;
    // Whether a level's text and array forms of /V (or /DV) make a value:
    // what HasValue looks for and what Reset removes.
    virtual bool IsValue(const ADP::Memory::SwapablePtr<ADP::TextString>& text, const TextList& array) const = 0;
    // The options as GetOptions reads them, converted only where asked for.
    ChoiceOptionList OptionList() const;
    // Fills `form` with the look of the selection, or of the default, of
    // the field's `options` (OptionList).
    virtual void FillLook(const FormHandle& form, bool byDefault, const ChoiceOptionList& options,
                          FieldFallbackFonts& fallbacks) const = 0;
    // Whether the selection equals the default selection.
    virtual bool ShowsDefault() const = 0;
    // Whether option `index` of the field's `options` is selected, for the
    // row highlight.
    virtual bool IsOptionSelected(const ChoiceOptionList& options, std::size_t index) const = 0;
    // Rebuilds /N, /R and /D with the look of the selection or the default.
    void Rebuild(bool byDefault);
    // Rebuilds for the selection when `changed`; returns `changed`.
    bool RebuildIf(bool changed);
    typedef std::function<void(const FormHandle&, FieldFallbackFonts&)> LookFill;
    // Lays out all three looks by `fill` before the widget changes.
    void InstallLooks(const LookFill& fill);
    // The two halves of InstallLooks, for a change that may be made only
    // once the looks are laid out: three looks sharing their fonts, then
    // those put in place.
    struct Looks {
        FormHandle Forms[3];
        FieldFallbackFonts Fallbacks;
    };
    void PrepareLooks(const LookFill& fill, Looks& looks) const;
    void PutLooks(Looks& looks);
    // Fails as the looks would for a text no available font shows.
    void CheckShown(const std::wstring& text) const;
    // The Reset walk; whether a value went.
    bool ResetChain(bool all);
    // Reset(false), or a rebuild for the selection when no value went (so
    // that a new default or new options show).
    void ResetAndShow();
    // The text an option shows: its display text, else its export value.
    static const std::wstring& ShownText(const ChoiceOption& option)
    {
        return option.HasDisplay ? option.Display : option.Export;
    }
    // Writes /V (or /DV) on the field as one text, or (`asArray`, or when
    // an ancestor holds the array form, which would win over a text) as an
    // array of texts; an empty list removes both forms.
    void WriteValues(bool defaults, const std::vector<std::wstring>& values, bool asArray);
    // Writes the field's own /I; an empty list removes it.
    void WriteIndices(const std::vector<std::size_t>& indices);

    // The layout of `text` in `box` with the DA font (GetLookFontName of
    // `look`), its size and its colour, without wrapping; the caller adds
    // padding and alignment.
    FontKit::TypeSetter::Options TextOptions(const PDL::RectAltU& box, const std::wstring& text,
                                             const FormHandle& look = FormHandle()) const;
    // The content of `operators` written into `scratch`, which then shows
    // in `form`.
    void FinishLook(const FormHandle& form, const FormHandle& scratch, ADP::Content::Operators& operators) const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
