#pragma once
// A combo box: a choice field with the Combo flag. Its selection is one
// option, free text (only with the Edit flag) or nothing; /V holds the
// option's export value or the free text. Its generated look is the closed
// box with the shown text of the selection on one line, vertically centred.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/forms/ChoiceField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ComboBox : public ChoiceField {
public:
    typedef boost::shared_ptr<ComboBox> Ptr;
    // No option index.
    static const std::size_t NoIndex = static_cast<std::size_t>(-1);

    struct Selection {
        // The kinds.
        static const std::int32_t None = 0;
        static const std::int32_t Option = 1;
        static const std::int32_t FreeText = 2;

        Selection() = default;
        Selection(std::int32_t kind, std::size_t index, const std::wstring& text)
            : Kind(kind), Index(index), Text(text)
        {
        }
        // Kinds first; then the index of an option, the text of free text.
        // Equal kinds other than the three: "PDL::ERR_INCONSISTENCY" with the
        // kind.
        bool operator==(const Selection& other) const;
        bool operator!=(const Selection& other) const { return !(*this == other); }

        std::int32_t Kind = None;
        // The option for Option, else NoIndex.
        std::size_t Index = NoIndex;
        // The free text for FreeText, else empty.
        std::wstring Text;
    };

    // An existing field and widget; nothing is read or written. The errors
    // of the base's wrapping constructor.
    ComboBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
             const FieldHandle& widget);
    // A new field named `name` that is its own widget at `rect`: /Ff
    // Combo and CommitOnSelChange, the gray look, streams for no selection.
    // A name with ".": "PDL::ERR_WRONG_PARAM". When the streams cannot be
    // made the field leaves /Fields and /Annots again.
    ComboBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
             const PDL::RectAltUS& rect);

    // The first value of /V up the chain (see ChoiceField::ChainValues)
    // against the options' export values: the first equal option; free text
    // with Edit; none for no match, for no options and for an array of two
    // or more values. Without /V the default selection.
    Selection GetSelection() const;
    // Read-only, or free text without Edit:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; an option index not below the
    // number of options: "PDL::ERR_WRONG_PARAM" with the index and the
    // count. Nothing happens when the selection reads so already. Otherwise
    // the field's /V becomes the text (none removes it), its array form and
    // /I go, and the streams are rebuilt. Another kind: "PDL::ERR_WRONG_PARAM"
    // with the kind, after the array form and /I went.
    void SetSelection(const Selection& selection);
    // /DV the same way; without /DV anywhere an option whose export value is
    // empty. NoIndex for none.
    std::size_t GetDefaultSelection() const;
    // /DV on the field (NoIndex removes it), then the value is reset. An
    // index not below the number of options: "PDL::ERR_WRONG_PARAM" with the
    // index and the count. No read-only test.
    void SetDefaultSelection(std::size_t index);

    // Turning Edit off while the selection is not an option resets the
    // value: free text goes with the flag that allowed it.
    void SetFlag(Flag flag, bool value) override;

    // --- Generated appearances ---

    // Rebuilds /N, /R and /D for `selection`: a stream is refilled in place,
    // a state subdictionary replaced. All three are laid out first.
    void CreateAppStms(const Selection& selection);
    // Fills `form` with the look of `selection`: the frame of the widget and
    // the shown text centred vertically in it. An option index not below
    // the number of options, or another kind: "PDL::ERR_WRONG_PARAM" with
    // it; a failure leaves `form` as it was.
    void CreateAppStm(Appearance appearance, const Selection& selection, FormHandle form) const;
    // The same into a new registered form.
    FormHandle CreateAppStm(Appearance appearance, const Selection& selection) const;

protected:
    ComboBox() : ChoiceField(Type::ComboBox) {}

    bool IsValue(const ADP::Memory::SwapablePtr<ADP::TextString>& text, const TextList& array) const override;
    void FillLook(const FormHandle& form, bool byDefault, const ChoiceOptionList& options,
                  FieldFallbackFonts& fallbacks) const override;
    bool ShowsDefault() const override;
    bool IsOptionSelected(const ChoiceOptionList& options, std::size_t index) const override;

private:
    // GetSelection and GetDefaultSelection over the options read already.
    Selection SelectionOf(const ChoiceOptionList& options) const;
    std::size_t DefaultIndexOf(const ChoiceOptionList& options) const;
    // The default selection as a selection.
    Selection DefaultSelectionOf(const ChoiceOptionList& options) const;
    // CreateAppStm over the options read already: only the selected
    // option is converted.
    void LayOut(const Selection& selection, const ChoiceOptionList& options, FormHandle form,
                FieldFallbackFonts& fallbacks) const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
