/*
 * Reads a choice field's option array lazily, turning an option into wide text only when it is
 * handed out and answering lookups on the stored UTF-16 export values. Callers pass positions,
 * which are stored order or, under Sort, order by export value; the code maps a position to an
 * option number and that to an array item. Scan progress, the sorted order and the positions found
 * by searches are cached in the object by const calls. The array therefore has to stay unchanged
 * while a list is in use, and one list must not be shared between threads without a lock.
 */
#include "pdl/dal/forms/ChoiceOptionList.h"

#include <algorithm>
#include <atomic>
#include <numeric>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Strings.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

std::atomic<std::uint64_t> g_Conversions(0);

// A UTF-16 unit moved so that comparing units orders well-formed text by
// code point: surrogates (characters above U+FFFF) come after U+E000..U+FFFF.
std::uint32_t OrderKey(char16_t unit)
{
    // The two shifted ranges swap places without overlapping: U+E000..U+FFFF become
    // 0xD800..0xF7FF, and the surrogates 0xD800..0xDFFF become 0xF800..0xFFFF.
    if (unit < 0xD800)
        return unit;
    return unit >= 0xE000 ? unit - 0x800u : unit + 0x2000u;
}

// Negative, zero or positive as `a` sorts before, with or after `b` by code
// point, a prefix first: the order of FormField::Sort over wide text.
int Compare(const std::u16string& a, const std::u16string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return OrderKey(a[i]) < OrderKey(b[i]) ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

typedef ADP::Array2Item<ADP::Memory::SwapablePtr<ADP::TextString>, FormField::TextArrayHandle> OptionItem;

bool IsOption(const OptionItem& item)
{
    // A text wins when an item holds both forms, and ExportOf and Convert test in the same order.
    // They dereference both pair entries unchecked, so the test for exactly two non-empty texts
    // below must stay as strict as it is.
    if (!item.ObjectA.IsEmpty())
        return true;
    if (item.ObjectB.IsEmpty())
        return false;
    const auto& pair = *item.ObjectB.operator->();
    return pair.size() == 2 && !pair[0].IsEmpty() && !pair[1].IsEmpty();
}

// Whether `a` comes before `b` under Sort: by export value, then stored.
bool KeyedBefore(const std::pair<const std::u16string*, std::size_t>& a,
                 const std::pair<const std::u16string*, std::size_t>& b)
{
    // The stored index breaks ties, so no two options compare equal and std::sort gives one fixed
    // result: duplicates of an export value keep their stored order.
    const int order = Compare(*a.first, *b.first);
    return order < 0 || (order == 0 && a.second < b.second);
}

} // namespace

ChoiceOptionList::ChoiceOptionList(const FormField::OptionArrayHandle& options, bool sorted)
    : m_Options(options), m_Sorted(sorted)
{
}

// Resumes where the last scan stopped and ends once `count` options are known or the items run
// out; the largest size_t means scan everything. While every item so far is an option, option and
// item numbers agree and m_Items stays unused. With items option, option, invalid, option, the
// third sets m_Items to {0, 1} and the fourth appends 3, so option 2 is item 3.
void ChoiceOptionList::ScanTo(const Items& items, std::size_t count) const
{
    for (; m_Count < count && m_Scanned < items.size(); ++m_Scanned) {
        if (IsOption(items[m_Scanned])) {
            if (m_Skipped)
                m_Items.push_back(m_Scanned);
            ++m_Count;
        } else if (!m_Skipped) {
            // From the first item that is no option on, options and items
            // are counted apart.
            m_Skipped = true;
            m_Items.resize(m_Count);
            std::iota(m_Items.begin(), m_Items.end(), std::size_t(0));
        }
    }
}

std::size_t ChoiceOptionList::Size() const
{
    if (!m_Options.IsEmpty())
        ScanTo(*m_Options.operator->(), static_cast<std::size_t>(-1));
    return m_Count;
}

bool ChoiceOptionList::Has(std::size_t position) const
{
    if (position < m_Count)
        return true;
    // The largest size_t is the "none" of FindFirst; adding 1 to it would wrap to 0, so it is kept
    // out of the scan and is reported as absent.
    if (!m_Options.IsEmpty() && position != static_cast<std::size_t>(-1))
        ScanTo(*m_Options.operator->(), position + 1);
    return position < m_Count;
}

const std::u16string& ChoiceOptionList::ExportOf(const Items& items, std::size_t option) const
{
    const auto& item = items[ItemOf(option)];
    if (!item.ObjectA.IsEmpty())
        return item.ObjectA->m_Value;
    return (*item.ObjectB.operator->())[0]->m_Value;
}

ChoiceOptionList::Option ChoiceOptionList::Convert(const Items& items, std::size_t option) const
{
    ++g_Conversions;
    const auto& item = items[ItemOf(option)];
    if (!item.ObjectA.IsEmpty())
        return Option(CEL::ToWStr(item.ObjectA->m_Value));
    const auto& pair = *item.ObjectB.operator->();
    return Option(CEL::ToWStr(pair[0]->m_Value), CEL::ToWStr(pair[1]->m_Value));
}

// The keys point into the array's own strings, which avoids copying them but ties the result to
// the array's lifetime.
std::vector<ChoiceOptionList::Keyed> ChoiceOptionList::KeyedOptions(const Items& items) const
{
    ScanTo(items, static_cast<std::size_t>(-1));
    std::vector<Keyed> keyed;
    keyed.reserve(m_Count);
    for (std::size_t option = 0; option < m_Count; ++option)
        keyed.emplace_back(&ExportOf(items, option), option);
    return keyed;
}

// The position must already have passed Has, as m_Order is indexed unchecked.
std::size_t ChoiceOptionList::OptionAt(const Items& items, std::size_t position) const
{
    if (!m_Sorted)
        return position;
    // Option 0 is the smallest second member, so this finds the pair for `position` if there is
    // one. A position that came from Find is thus resolved without sorting the whole list.
    const auto known = std::lower_bound(m_Known.begin(), m_Known.end(), std::make_pair(position, std::size_t(0)));
    if (known != m_Known.end() && known->first == position)
        return known->second;
    if (m_Order.empty()) {
        std::vector<Keyed> keyed = KeyedOptions(items);
        std::sort(keyed.begin(), keyed.end(), KeyedBefore);
        m_Order.reserve(keyed.size());
        for (const Keyed& option : keyed)
            m_Order.push_back(option.second);
    }
    return m_Order[position];
}

ChoiceOptionList::Option ChoiceOptionList::At(std::size_t position) const
{
    if (!Has(position))
        PDL_THROW(ERR_WRONG_PARAM, position);
    const Items& items = *m_Options.operator->();
    return Convert(items, OptionAt(items, position));
}

bool ChoiceOptionList::Exports(std::size_t position, const std::wstring& value) const
{
    if (!Has(position))
        PDL_THROW(ERR_WRONG_PARAM, position);
    const Items& items = *m_Options.operator->();
    // The value is converted to UTF-16 rather than the option to wide text, so the conversion
    // count does not rise.
    return ExportOf(items, OptionAt(items, position)) == CEL::ToU16(value);
}

std::vector<ChoiceOptionList::Option> ChoiceOptionList::Leading(std::size_t count) const
{
    std::vector<Option> leading;
    if (m_Options.IsEmpty() || count == 0)
        return leading;
    const Items& items = *m_Options.operator->();
    std::vector<std::size_t> first;
    if (!m_Sorted) {
        // Earlier calls may have scanned beyond `count`, hence the minimum in the loop below.
        ScanTo(items, count);
        for (std::size_t option = 0; option < std::min(count, m_Count); ++option)
            first.push_back(option);
    } else if (!m_Order.empty()) {
        first.assign(m_Order.begin(), m_Order.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_Order.size())));
    } else {
        // The `count` first in order, kept as a heap whose top is the last
        // of them: one pass, no ordering of the rest.
        std::vector<Keyed> heap;
        ScanTo(items, static_cast<std::size_t>(-1));
        // With exports D, B, A, C and a count of 2, the heap starts as D and B with D on top; A
        // replaces D, and C is passed over because it does not precede B. The result is options 2
        // and 1. The early return for a count of 0 guarantees that front() exists here.
        for (std::size_t option = 0; option < m_Count; ++option) {
            const Keyed keyed(&ExportOf(items, option), option);
            if (heap.size() < count) {
                heap.push_back(keyed);
                std::push_heap(heap.begin(), heap.end(), KeyedBefore);
            } else if (KeyedBefore(keyed, heap.front())) {
                std::pop_heap(heap.begin(), heap.end(), KeyedBefore);
                heap.back() = keyed;
                std::push_heap(heap.begin(), heap.end(), KeyedBefore);
            }
        }
        std::sort_heap(heap.begin(), heap.end(), KeyedBefore);
        for (const Keyed& option : heap)
            first.push_back(option.second);
    }
    leading.reserve(first.size());
    for (std::size_t option : first)
        leading.push_back(Convert(items, option));
    return leading;
}

std::size_t ChoiceOptionList::FindFirst(const std::wstring& value) const
{
    const std::size_t none = static_cast<std::size_t>(-1);
    if (m_Sorted) {
        // Positions for one value ascend, so the front one is the first match.
        const std::vector<std::size_t> found = Find({value}).front();
        return found.empty() ? none : found.front();
    }
    if (m_Options.IsEmpty())
        return none;
    const Items& items = *m_Options.operator->();
    const std::u16string key = CEL::ToU16(value);
    for (std::size_t option = 0;; ++option) {
        // Scanning one option further per round leaves the items after a match unread.
        ScanTo(items, option + 1);
        if (option >= m_Count)
            return none;
        if (ExportOf(items, option) == key)
            return option;
    }
}

// Returns one list per requested value, in the caller's order, with repeated values getting equal
// lists and unmatched ones empty lists. The numbers are positions, so under Sort they are sorted
// positions.
std::vector<std::vector<std::size_t> > ChoiceOptionList::Find(const std::vector<std::wstring>& values) const
{
    // The distinct values in order; each option is looked up among them.
    std::vector<std::u16string> keys;
    keys.reserve(values.size());
    for (const std::wstring& value : values)
        keys.push_back(CEL::ToU16(value));
    std::vector<std::u16string> distinct = keys;
    const auto less = [](const std::u16string& a, const std::u16string& b) { return Compare(a, b) < 0; };
    std::sort(distinct.begin(), distinct.end(), less);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());

    // Per distinct value: its options in stored order; under Sort also the
    // options below it.
    std::vector<std::vector<std::size_t> > hits(distinct.size());
    // The extra slot takes options greater than every requested value, for which the search below
    // yields k equal to distinct.size().
    std::vector<std::size_t> at(distinct.size() + 1, 0), belowAt(distinct.size() + 1, 0);
    if (!distinct.empty() && !m_Options.IsEmpty()) {
        const Items& items = *m_Options.operator->();
        ScanTo(items, static_cast<std::size_t>(-1));
        for (std::size_t option = 0; option < m_Count; ++option) {
            const std::u16string& exported = ExportOf(items, option);
            const std::size_t k =
                static_cast<std::size_t>(std::lower_bound(distinct.begin(), distinct.end(), exported, less) -
                                         distinct.begin());
            ++at[k];
            if (k < distinct.size() && distinct[k] == exported)
                hits[k].push_back(option);
            else
                ++belowAt[k];
        }
    }
    if (m_Sorted) {
        // The options before value k: all those met at a smaller k, and
        // those at k that are not equal to it. Equal values follow one
        // another from there, in stored order.
        std::size_t before = 0;
        for (std::size_t k = 0; k < distinct.size(); ++k) {
            // For stored exports C, A, B, C and the values A and C, `at` is {1, 3, 0} and
            // `belowAt` is {0, 1, 0}. A starts at 0; C starts at 1 + 1 = 2, after A and B, so its
            // options 0 and 3 get positions 2 and 3.
            const std::size_t first = before + belowAt[k];
            for (std::size_t t = 0; t < hits[k].size(); ++t) {
                m_Known.emplace_back(first + t, hits[k][t]);
                hits[k][t] = first + t;
            }
            before += at[k];
        }
        // OptionAt searches m_Known by bisection, so it must be sorted again after each addition;
        // a repeated search adds the same pairs, which are dropped here.
        std::sort(m_Known.begin(), m_Known.end());
        m_Known.erase(std::unique(m_Known.begin(), m_Known.end()), m_Known.end());
    }
    std::vector<std::vector<std::size_t> > found;
    found.reserve(values.size());
    for (const std::u16string& key : keys)
        found.push_back(hits[static_cast<std::size_t>(
            std::lower_bound(distinct.begin(), distinct.end(), key, less) - distinct.begin())]);
    return found;
}

std::uint64_t ChoiceOptionList::GetConversions() { return g_Conversions; }

// Adds conversions made outside Convert to the same total.
void ChoiceOptionList::CountConversions(std::size_t count) { g_Conversions += count; }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
