#pragma once
// A list box: a choice field without the Combo flag. Its selection is any
// number of options with the MultiSelect flag, at most one without; /V holds
// their export values and /I their indices. Its generated look lists every
// option as a row from the top of the box, selected rows highlighted.
#include <cstddef>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/forms/ChoiceField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ListBox : public ChoiceField {
public:
    typedef boost::shared_ptr<ListBox> Ptr;
    // Option indices, ascending when read.
    typedef std::vector<std::size_t> Selection;

    // An existing field and widget; nothing is read or written. The errors
    // of the base's wrapping constructor.
    ListBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
            const FieldHandle& widget);
    // A new field named `name` that is its own widget at `rect`: /Ff
    // MultiSelect and CommitOnSelChange, the gray look, streams for no
    // selection. A name with ".": "PDL::ERR_WRONG_PARAM". When the streams
    // cannot be made the field leaves /Fields and /Annots again.
    ListBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
            const PDL::RectAltUS& rect);

    // The values of /V up the chain (see ChoiceField::ChainValues) as
    // indices: the field's own /I when it agrees with them position by
    // position, else every option whose export value equals a value (none
    // at all when one value matches nothing, or when there are more values
    // than options). Without /V the default selection; without options
    // none. Several indices without MultiSelect: "PDL::ERR_PDF_STRUCTURE"
    // with the number of options.
    Selection GetSelection() const;
    // Read-only: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; then the checks of
    // SetDefaultSelection. Nothing happens when the selection reads so
    // already. Otherwise the field's /V becomes the array of the export
    // values and /I the indices (an empty selection removes both), and the
    // streams are rebuilt.
    void SetSelection(Selection selection);
    // /DV the same way, without /I.
    Selection GetDefaultSelection() const;
    // Several entries without MultiSelect:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; then for each position j in
    // turn, an entry not below the number of options: "PDL::ERR_WRONG_PARAM"
    // with j, the entry and the count, and the same entry at a later
    // position k: "PDL::ERR_WRONG_PARAM" with j, k and the entry. /DV on the
    // field, then the value is reset. No read-only test.
    void SetDefaultSelection(Selection selection);

    // Clearing MultiSelect first cuts a value and a default of several
    // options down to their first option, so that the stored state stays
    // readable.
    void SetFlag(Flag flag, bool value) override;

    // --- Generated appearances ---

    // Rebuilds /N, /R and /D for `selection`: a stream is refilled in place,
    // a state subdictionary replaced. All three are laid out first.
    void CreateAppStms(const Selection& selection);
    // Fills `form` with the look of `selection`: the frame of the widget,
    // the rows of the selected options highlighted, and every option's shown
    // text, one row each from the top. A failure leaves `form` as it was.
    void CreateAppStm(Appearance appearance, const Selection& selection, FormHandle form) const;
    // The same into a new registered form.
    FormHandle CreateAppStm(Appearance appearance, const Selection& selection) const;

protected:
    ListBox() : ChoiceField(Type::ListBox) {}

    bool IsValue(const ADP::Memory::SwapablePtr<ADP::TextString>& text, const TextList& array) const override;
    void FillLook(const FormHandle& form, bool byDefault, const ChoiceOptionList& options,
                  FieldFallbackFonts& fallbacks) const override;
    bool ShowsDefault() const override;
    bool IsOptionSelected(const ChoiceOptionList& options, std::size_t index) const override;

private:
    // GetSelection and GetDefaultSelection over the options read already.
    Selection SelectionOf(const ChoiceOptionList& options) const;
    Selection DefaultSelectionOf(const ChoiceOptionList& options) const;
    // CreateAppStm over the options read already: only the rows the box
    // can show are converted.
    void LayOut(const Selection& selection, const ChoiceOptionList& options, FormHandle form,
                FieldFallbackFonts& fallbacks) const;
    // The checks of both setters; `selection` comes back sorted.
    void CheckEntries(Selection& selection, std::size_t optionCount) const;
    // The indices the values choose (GetSelection, without /I); `hits` are
    // the positions of each value's options (ChoiceOptionList::Find).
    Selection Match(const ChoiceOptionList& options, const std::vector<std::vector<std::size_t> >& hits) const;
    // Several indices without MultiSelect fail; sorted.
    Selection Checked(Selection selection, const ChoiceOptionList& options) const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
