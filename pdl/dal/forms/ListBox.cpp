/*
 * Reads, checks, stores and draws the selection of a list box, kept as option indices. Reading
 * goes from the stored values, helped by /I, to indices through SelectionOf, and falls back to the
 * default selection when there is no value. Selections are held in ascending order, which the
 * equality tests and binary searches here depend on. SetSelection lays out the new looks before it
 * writes values and indices, so a layout failure leaves the field unchanged. All drawing ends in
 * LayOut, which fills a scratch form before the caller's form is touched.
 */
#include "pdl/dal/forms/ListBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/fontkit/TypeSetter.h"
#include "pdl/dal/forms/FieldFlags.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ListBox::Selection ListSelection;

// The multi-select bit of the field flags. Reading a selection of two or more without it is a
// structure error, and setting one is refused.
const std::uint32_t FlagMultiSelect = 0x200000;
// The most indices a stored value may choose: values that repeat an export
// value shared by many options would otherwise multiply.
const std::size_t MaxChosen = 1u << 20;
// A row's highlight reaches below its line box by this share of its height.
const double HighlightDrop = 0.16667;

// Keeps the order of the selection, so value j belongs to index j. The indices must already be
// checked against the options.
std::vector<std::wstring> Exports(const ChoiceOptionList& options, const ListSelection& selection)
{
    std::vector<std::wstring> values;
    values.reserve(selection.size());
    for (std::size_t index : selection)
        values.push_back(options.At(index).Export);
    return values;
}

} // namespace

ListBox::ListBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                 const FieldHandle& widget)
    : ChoiceField(Type::ListBox, core, page, field, widget)
{
}

ListBox::ListBox(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                 const PDL::RectAltUS& rect)
    : ChoiceField(Type::ListBox, core, page, name, rect, FlagMultiSelect | FlagCommitOnSelChange)
{
    // A new field starts with nothing selected, so its first looks are drawn for an empty
    // selection.
    CompleteNewField([this]() { CreateAppStms(ListSelection()); });
}

// Last step of reading a selection. It counts indices, not values, so one value shared by two
// options already needs the multi-select flag.
ListSelection ListBox::Checked(ListSelection selection, const ChoiceOptionList& options) const
{
    if (selection.size() >= 2 && !GetFieldFlag(FlagMultiSelect))
        PDL_THROW(ERR_PDF_STRUCTURE, options.Size());
    std::sort(selection.begin(), selection.end());
    return selection;
}

// Joins the hits of each value in value order; hits {2} and {0, 5} give {2, 0, 5}, which Checked
// then sorts to {0, 2, 5}.
ListSelection ListBox::Match(const ChoiceOptionList& options, const std::vector<std::vector<std::size_t> >& hits) const
{
    ListSelection chosen;
    for (const std::vector<std::size_t>& found : hits) {
        // One value that matches nothing makes the whole value unreadable.
        if (found.empty())
            return ListSelection();
        // Tested before the insert, so the list never grows past the limit.
        if (chosen.size() + found.size() > MaxChosen)
            PDL_THROW(ERR_PDF_STRUCTURE, options.Size());
        chosen.insert(chosen.end(), found.begin(), found.end());
    }
    return chosen;
}

ListSelection ListBox::GetSelection() const { return SelectionOf(OptionList()); }

// A value found along the field's chain wins over the default even when it ends up choosing
// nothing; only a missing value leads to DefaultSelectionOf.
ListSelection ListBox::SelectionOf(const ChoiceOptionList& options) const
{
    if (!options.Has(0))
        return ListSelection();
    std::vector<std::wstring> values;
    if (!ChainValues(false, values))
        return DefaultSelectionOf(options);
    // More values than options choose nothing.
    if (!options.Has(values.size() - 1))
        return ListSelection();
    std::vector<std::vector<std::size_t> > hits;
    // The field's own /I decides where it names the options the values name.
    // In stored order each entry is checked alone; sorted, against the
    // positions of each value's options, found in one pass.
    const FieldHandle field = GetFieldADP();
    const ADP::Memory::SwapablePtr<ADP::Array<ADP::Memory::SwapablePtr<ADP::Integer> > > stored = field->I;
    // /I is of use only with one entry per value. It settles what values alone cannot: with
    // exports A, B, B and the value B, an /I of 2 chooses just the third option, where matching by
    // value gives options 1 and 2.
    if (!stored.IsEmpty() && stored->size() == values.size()) {
        if (options.Sorted())
            hits = options.Find(values);
        ListSelection indices;
        for (std::size_t j = 0; j < values.size(); ++j) {
            const ADP::Memory::SwapablePtr<ADP::Integer> entry = (*stored.operator->())[j];
            // The sign and size tests come before the cast, which would turn a negative or too
            // large entry into some other index.
            if (entry.IsEmpty() || entry->m_Value < 0 ||
                static_cast<unsigned long long>(entry->m_Value) >= std::numeric_limits<std::size_t>::max() ||
                !options.Has(static_cast<std::size_t>(entry->m_Value)))
                break;
            const std::size_t index = static_cast<std::size_t>(entry->m_Value);
            // Binary search needs each hit list in ascending order.
            if (options.Sorted() ? !std::binary_search(hits[j].begin(), hits[j].end(), index)
                                 : !options.Exports(index, values[j]))
                break;
            indices.push_back(index);
        }
        // A loop that stopped early leaves fewer indices than values; /I is then ignored as a
        // whole and the values decide.
        if (indices.size() == values.size())
            return Checked(indices, options);
    }
    // For sorted options the search may have run above already, and its result is used again.
    if (hits.empty())
        hits = options.Find(values);
    return Checked(Match(options, hits), options);
}

ListSelection ListBox::GetDefaultSelection() const { return DefaultSelectionOf(OptionList()); }

// Follows the rules of SelectionOf but never consults /I, so every option that exports a default
// value is chosen.
ListSelection ListBox::DefaultSelectionOf(const ChoiceOptionList& options) const
{
    std::vector<std::wstring> values;
    // The order of the tests matters: ChainValues fills `values` before its size is used.
    if (!options.Has(0) || !ChainValues(true, values) || !options.Has(values.size() - 1))
        return ListSelection();
    return Checked(Match(options, options.Find(values)), options);
}

// Checks a selection handed in by a caller, as opposed to one read from the document, and leaves
// it sorted.
void ListBox::CheckEntries(ListSelection& selection, std::size_t optionCount) const
{
    if (selection.size() >= 2 && !GetFieldFlag(FlagMultiSelect))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The nearest later position of each entry, found in one pass from the end.
    const std::size_t none = static_cast<std::size_t>(-1);
    // Example: {4, 7, 4} gives next[0] = 2 and `none` for the rest, so with 8 options the error
    // names positions 0 and 2 and the index 4.
    std::vector<std::size_t> next(selection.size(), none);
    std::unordered_map<std::size_t, std::size_t> seen;
    for (std::size_t j = selection.size(); j-- > 0;) {
        const auto found = seen.find(selection[j]);
        if (found != seen.end())
            next[j] = found->second;
        seen[selection[j]] = j;
    }
    for (std::size_t j = 0; j < selection.size(); ++j) {
        if (selection[j] >= optionCount)
            PDL_THROW(ERR_WRONG_PARAM, j, selection[j], optionCount);
        if (next[j] != none)
            PDL_THROW(ERR_WRONG_PARAM, j, next[j], selection[j]);
    }
    // Sorted only now, since the errors above report positions in the caller's order. The callers
    // then compare the result with a stored selection.
    std::sort(selection.begin(), selection.end());
}

void ListBox::SetSelection(ListSelection selection)
{
    Validate();
    if (GetFieldFlag(FlagReadOnly))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const ChoiceOptionList options = OptionList();
    CheckEntries(selection, options.Size());
    // Choosing what is already shown writes nothing and leaves the looks alone.
    if (selection == SelectionOf(options))
        return;
    // Laid out before the value changes: a text no font shows changes nothing.
    Looks looks;
    PrepareLooks([&](const FormHandle& form, FieldFallbackFonts& fallbacks) {
        LayOut(selection, options, form, fallbacks);
    }, looks);
    // Values and indices are written from the same sorted selection, because SelectionOf compares
    // them position by position.
    WriteValues(false, Exports(options, selection), true);
    WriteIndices(selection);
    PutLooks(looks);
}

void ListBox::SetDefaultSelection(ListSelection selection)
{
    const ChoiceOptionList options = OptionList();
    CheckEntries(selection, options.Size());
    // Compared in ascending order on both sides, so the order the caller gave does not count as a
    // change.
    if (selection == DefaultSelectionOf(options))
        return;
    WriteValues(true, Exports(options, selection), true);
    ResetAndShow();
}

// A text that is present counts as a value whatever it holds, while an array counts only with at
// least one element.
bool ListBox::IsValue(const ADP::Memory::SwapablePtr<ADP::TextString>& text, const TextList& array) const
{
    return !text.IsEmpty() || (!array.IsEmpty() && !array->empty());
}

// Clearing a set multi-select flag needs extra work: a value or default with several options would
// make every later read throw. Both are cut to their first option before the flag goes.
void ListBox::SetFlag(Flag flag, bool value)
{
    if (flag != Flag::MultiSelect || value || !GetFlag(flag)) {
        ChoiceField::SetFlag(flag, value);
        return;
    }
    // Read while several options may still be chosen.
    const ChoiceOptionList options = OptionList();
    const ListSelection held = SelectionOf(options);
    const ListSelection byDefault = DefaultSelectionOf(options);
    std::vector<std::wstring> values;
    // `held` may stem from the default; then there is no value to cut, and shortening the default
    // below is enough.
    const bool cutValue = held.size() >= 2 && ChainValues(false, values);
    if (cutValue) {
        // Example: a held {1, 3} leaves the export of option 1 and an /I of 1, which keeps the
        // choice on that option even if another has the same export.
        WriteValues(false, {options.At(held.front()).Export}, false);
        WriteIndices({held.front()});
    }
    if (byDefault.size() >= 2)
        WriteValues(true, {options.At(byDefault.front()).Export}, false);
    SetFieldFlag(FlagMultiSelect, false);
    // With fewer than two options held, the shown selection has not changed and the looks can
    // stay.
    if (held.size() >= 2)
        Rebuild(false);
}

bool ListBox::ShowsDefault() const
{
    const ChoiceOptionList options = OptionList();
    // Plain equality is enough because both selections are in ascending order.
    return DefaultSelectionOf(options) == SelectionOf(options);
}

bool ListBox::IsOptionSelected(const ChoiceOptionList& options, std::size_t index) const
{
    const ListSelection selection = SelectionOf(options);
    return std::binary_search(selection.begin(), selection.end(), index);
}

void ListBox::FillLook(const FormHandle& form, bool byDefault, const ChoiceOptionList& options,
                       FieldFallbackFonts& fallbacks) const
{
    LayOut(byDefault ? DefaultSelectionOf(options) : SelectionOf(options), options, form, fallbacks);
}

// Installs looks for the given selection without reading the stored value; the options are read
// once for all of them.
void ListBox::CreateAppStms(const ListSelection& selection)
{
    const ChoiceOptionList options = OptionList();
    InstallLooks([&](const FormHandle& form, FieldFallbackFonts& fallbacks) {
        LayOut(selection, options, form, fallbacks);
    });
}

// Returns a new form that is already part of the document. Layout comes first, so a failure adds
// neither the form nor fallback fonts.
FormField::FormHandle ListBox::CreateAppStm(Appearance appearance, const ListSelection& selection) const
{
    FormHandle form(new ADP::Stream_XObject_Form());
    FieldFallbackFonts fallbacks;
    LayOut(selection, OptionList(), form, fallbacks);
    GetCore()->DocumentADP.AddNewObject(form);
    fallbacks.AddTo(*GetCore());
    return form;
}

void ListBox::CreateAppStm(Appearance, const ListSelection& selection, FormHandle form) const
{
    FieldFallbackFonts fallbacks;
    LayOut(selection, OptionList(), form, fallbacks);
    // Fonts join the document with a look that is in it.
    if (form.IsIndirect())
        fallbacks.AddTo(*GetCore());
}

// Draws the option texts as lines from the top, with a bar behind each selected row.
void ListBox::LayOut(const ListSelection& selection, const ChoiceOptionList& options, FormHandle form,
                     FieldFallbackFonts& fallbacks) const
{
    using namespace ADP::Content;
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Filled apart first: a failure leaves `form` as it was.
    FormHandle scratch(new ADP::Stream_XObject_Form());
    Operators operators;
    const AppearanceFrame frame = CreateAppStmFrame(scratch, operators);

    const double b = frame.LineWidth;
    // One line per option from the top: the options below the last row the
    // box can show are neither converted nor laid out, so a list of any
    // length costs what its visible rows cost.
    std::size_t shown = std::numeric_limits<std::size_t>::max();
    // Example: with a line height of 14, a box 100 high and a border of 1, rows is 98 / 14 + 2 =
    // 9. The 2 makes up for the fraction the cast drops and adds a row to spare. A zero or
    // non-finite line height sets no limit, so all options are laid out.
    const double lineHeight = GetFontSize() * FontKit::TypeSetter::Options::m_LeadingMult;
    if (lineHeight > 0 && std::isfinite(lineHeight)) {
        const double rows = std::max(0.0, frame.Height - 2 * b) / lineHeight + 2;
        // A larger count keeps the unlimited value, which avoids casting a double that may not
        // fit.
        if (rows < static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
            shown = static_cast<std::size_t>(rows);
    }
    std::wstring text;
    const std::vector<ChoiceOption> leading = options.Leading(shown);
    for (std::size_t j = 0; j < leading.size(); ++j) {
        // Breaks stand only between options, so the text of option j starts on line j.
        if (j != 0)
            text += L'\n';
        text += ShownText(leading[j]);
    }
    FontKit::TypeSetter::Options layout = TextOptions(PDL::RectAltU(0, 0, frame.Width, frame.Height), text, scratch);
    // Moves each side inward by the border width, in line with the 2 * b taken from the height
    // above.
    layout.m_Padding = {b, b, -b, -b};
    // Has to come before the setter is built, since that takes its fonts from `layout`.
    fallbacks.Apply(*this, layout, scratch);
    const FontKit::TypeSetter setter(layout);

    // Row j is the line box of option j; the highlights go under the text.
    ListSelection sorted = selection;
    // The public CreateAppStm overloads pass the selection on unchecked, so the order the binary
    // search needs is made here on a copy.
    std::sort(sorted.begin(), sorted.end());
    const std::vector<PDL::RectAltU> rows = setter.GetLineBoxes();
    // Bounded by both counts; a selected option below the laid out rows simply gets no bar.
    for (std::size_t j = 0; j < leading.size() && j < rows.size(); ++j) {
        if (!std::binary_search(sorted.begin(), sorted.end(), j))
            continue;
        const PDL::RectAltU& row = rows[j];
        const double lh = row.y2 - row.y1;
        operators.push_back(CreateColorOp(false, RawColor{0.00392, 0.70588, 0.96078}, 2.5));
        // Example: a row from 50 to 62 has lh = 12, so the bar starts at about 48 and is about 14
        // high, with its top still at 62.
        operators.push_back(
            new Operator_re(row.x1, row.y1 - HighlightDrop * lh, row.x2 - row.x1, lh + HighlightDrop * lh));
        operators.push_back(new Operator_f());
    }
    // Generated after the bars, because later operators paint over earlier ones.
    setter.GenerateOps(operators);
    // The first step that changes the caller's form; everything that can fail in the layout is
    // behind it.
    FinishLook(form, scratch, operators);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
