#pragma once
// The options of a choice field's /Opt, read in part. Items are looked at
// only as far as a question needs (the first rows, an index, the count);
// values are matched by comparing the stored texts, with no option
// converted; an option becomes a ChoiceOption only when it is asked for. So
// a drawing converts the rows it shows, and a list box whose /I agrees with
// its value draws without looking at the options below its rows. Under
// Sort, positions are those of the options ordered by export value in
// code-point order (stored order among equal values, as FormField::Sort
// orders them), found in one pass over the list without ordering it, unless
// a position nothing else has found is asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ChoiceOptionList {
public:
    typedef FormField::ChoiceOption Option;

    // `options` is the field's /Opt (an empty handle for none); `sorted`
    // the Sort flag. Items that are neither a text nor a pair of texts are
    // not options, as in FormField::ADPArrayToStdArray.
    ChoiceOptionList(const FormField::OptionArrayHandle& options, bool sorted);

    // The number of options: every item is looked at.
    std::size_t Size() const;
    // Whether there is an option at `position`: the items up to it.
    bool Has(std::size_t position) const;
    bool Sorted() const { return m_Sorted; }
    // The option at `position`; none there: "PDL::ERR_WRONG_PARAM".
    Option At(std::size_t position) const;
    // The first `count` options, fewer when there are fewer.
    std::vector<Option> Leading(std::size_t count) const;
    // For each value, the positions of the options whose export value it is,
    // ascending.
    std::vector<std::vector<std::size_t> > Find(const std::vector<std::wstring>& values) const;
    // The first position whose option exports `value`, else -1; in stored
    // order the items after it are not looked at.
    std::size_t FindFirst(const std::wstring& value) const;
    // Whether the option at `position` exports `value`; none there:
    // "PDL::ERR_WRONG_PARAM".
    bool Exports(std::size_t position, const std::wstring& value) const;

    // How many options became ChoiceOption objects, here and in
    // ChoiceField::GetOptions, since the library loaded; for checks of the
    // work a drawing does.
    static std::uint64_t GetConversions();
    static void CountConversions(std::size_t count);

private:
    typedef ADP::Array2<ADP::Memory::SwapablePtr<ADP::TextString>, FormField::TextArrayHandle> Items;

    // Looks at items until `count` options are known or the items end.
    void ScanTo(const Items& items, std::size_t count) const;
    // The item of /Opt that holds option `option` (in stored order), which
    // the scan has reached.
    std::size_t ItemOf(std::size_t option) const { return m_Skipped ? m_Items[option] : option; }
    const std::u16string& ExportOf(const Items& items, std::size_t option) const;
    Option Convert(const Items& items, std::size_t option) const;
    // Stored option index of `position`.
    std::size_t OptionAt(const Items& items, std::size_t position) const;
    // The stored options with their export values, in order under Sort;
    // the texts stay valid while nothing else of the document is loaded.
    typedef std::pair<const std::u16string*, std::size_t> Keyed;
    std::vector<Keyed> KeyedOptions(const Items& items) const;

    FormField::OptionArrayHandle m_Options;
    bool m_Sorted;
    // The items looked at so far and the options among them.
    mutable std::size_t m_Scanned = 0;
    mutable std::size_t m_Count = 0;
    // Whether an item so far was no option; then m_Items holds the item of
    // each option.
    mutable bool m_Skipped = false;
    mutable std::vector<std::size_t> m_Items;
    // Under Sort: positions whose option Find has met, and the whole order,
    // made at most once when another position is asked for.
    mutable std::vector<std::pair<std::size_t, std::size_t> > m_Known;
    mutable std::vector<std::size_t> m_Order;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
