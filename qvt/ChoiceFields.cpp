// The options of combo boxes and list boxes through the C interface: the whole
// list (two memory objects of strings out, two parallel arrays in) and single
// options by index. The document layer stores only whole lists, so a single
// option is changed on the list read and the list is stored again. Each
// function is written once for both kinds.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/ListBox.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// An option has an export value and, if HasDisplay is set, a separate text to show. This mirrors
// the PDF format, where an entry of a choice field's /Opt array is either one text string or an
// array of two. Code that reads Display has to look at HasDisplay first.
typedef DAL::FormField::ChoiceOption Option;
// Owning pointers, so that when building a later string throws, those already made are freed and
// no handle is left without an owner.
typedef std::vector<std::unique_ptr<QVT::String>> Strings;

// A memory object of `strings.size()` zeroed handle slots; empty for none.
std::unique_ptr<QVT::Memory> Slots(const Strings& strings)
{
    // One slot for each string, so three options need 24 bytes where a handle takes 8. With no
    // options the size is 0, and the caller still receives a memory object, just an empty one.
    PDL::MemoryObject block;
    block.Realloc(strings.size() * sizeof(QVTHandle), 0);
    // The block is moved into the new object, and the unique_ptr keeps that object owned until
    // Fill turns it into a handle. An error before then frees it.
    return std::unique_ptr<QVT::Memory>(new QVT::Memory(std::move(block)));
}

// The strings leave their owners into the slots of the block.
QVTMemory Fill(std::unique_ptr<QVT::Memory> block, Strings& strings)
{
    // The block must come from Slots called with the same list, because the number of slots is not
    // tested here. Its bytes are treated as an array of handles.
    QVTHandle* slots = reinterpret_cast<QVTHandle*>(block->m_Block.GetBytes());
    // Slot i receives string i, which is what keeps the export values and the display texts
    // parallel. Ownership passes with each handle: afterwards the C caller holds the strings, and
    // the entries of the vector are not to be used again.
    for (std::size_t i = 0; i < strings.size(); ++i)
        slots[i] = QVT::Release(std::move(strings[i]));
    // The block goes last, because the slots are reached through it while it is still owned here.
    // After this move it may no longer be dereferenced. The returned handle covers the memory
    // object, while the strings in its slots are handles of their own.
    return QVT::Release(std::move(block));
}

// Both blocks, also for no options; written only once every handle exists.
void ToBlocks(const std::vector<Option>& options, QVTMemory* exportValues, QVTMemory* displayTexts)
{
    // Two lists of equal length, where the same index means the same option. The options ("1",
    // "One") and plain "Red" give the exports "1", "Red" and the displays "One", "Red".
    Strings exports, displays;
    // Reserving is more than a saving of time. The loop passes a raw new pointer to emplace_back,
    // and if the vector had to grow at that moment and failed, the new string would belong to
    // nobody. With the room set aside beforehand, emplace_back only constructs the owner in place.
    exports.reserve(options.size());
    displays.reserve(options.size());
    for (const Option& option : options) {
        exports.emplace_back(new QVT::String(option.Export));
        // An option of one text shows its export value, so the caller gets a usable string in
        // every slot and need not handle a missing display text. The price is that an option of
        // one text and one whose two texts are equal look the same from outside.
        displays.emplace_back(new QVT::String(option.HasDisplay ? option.Display : option.Export));
    }
    // Both blocks are allocated before either output is touched. If the second allocation throws,
    // the first block and all the strings are freed by their owners, and the caller's two
    // variables keep their old values. Moving this allocation down next to its Fill would lose
    // that, as the first list would already have been handed out.
    std::unique_ptr<QVT::Memory> exportBlock = Slots(exports);
    std::unique_ptr<QVT::Memory> displayBlock = Slots(displays);
    *exportValues = Fill(std::move(exportBlock), exports);
    *displayTexts = Fill(std::move(displayBlock), displays);
}

// The field of kind `Kind` and its options, where `index` (not negative)
// must lie below the number of options plus `past`; else
// "QVT::ErrorCode::wrongParam" with the index and the number.
template <class Kind>
std::pair<boost::shared_ptr<Kind>, std::vector<Option>> OptionsAt(QVTField field, int index, std::size_t past,
                                                                  const char* qvtFunction)
{
    // The field is resolved to its kind first, so a handle of another kind is dealt with before
    // the options are read. The vector starts empty and is filled in the next step.
    std::pair<boost::shared_ptr<Kind>, std::vector<Option>> held(QVT::FieldOf<Kind>(field), {});
    // The vector is the caller's working copy. Changing it does nothing to the field until it is
    // passed to SetOptions, so a single-option call that fails before that point leaves the stored
    // list as it was.
    held.second = held.first->GetOptions();
    // Reading, changing and removing pass 0 for `past`, adding passes 1. With three options the
    // first group accepts 0 to 2, and adding accepts 0 to 3, where 3 appends at the end. On an
    // empty list the first group accepts nothing, and adding accepts only 0. The index is compared
    // as an unsigned number, so the callers refuse negative ones beforehand, with the index in the
    // error. The check macro needs the public function's name, hence the qvtFunction parameter.
    QVT_CHECK(static_cast<std::size_t>(index) < held.second.size() + past, index, held.second.size());
    // Field and list travel together so that the changed list is stored through the same field
    // object it was read from. The single getter needs just the list and takes the second member.
    return held;
}

// Equal texts make an option of one text.
Option MakeOption(const wchar_t* exportValue, const wchar_t* displayText)
{
    // Neither pointer may be null, since building a std::wstring from null is undefined. The
    // caller in the list setter tests each entry first and reports its index and the count.
    const std::wstring value(exportValue), display(displayText);
    // The comparison is exact, including case: "Red" with "Red" becomes an option of one text,
    // while "red" with "Red" keeps both. Two empty texts also count as equal.
    return value == display ? Option(value) : Option(value, display);
}

} // namespace

// The whole list.
#define QVT_CHOICE_OPTION_LIST(Name, Kind)                                                                       \
    QVTError QVT##Name##FieldGetOptions(QVT##Name##Field field, QVTMemory* exportValues, QVTMemory* displayTexts) \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(exportValues);                                                                             \
            QVT_CHECK(displayTexts);                                                                             \
            const DAL::Kind::Ptr held = QVT::FieldOf<DAL::Kind>(field);                                          \
            ToBlocks(held->GetOptions(), exportValues, displayTexts);                                            \
        });                                                                                                      \
    }                                                                                                            \
                                                                                                                 \
    QVTError QVT##Name##FieldSetOptions(QVT##Name##Field field, const wchar_t** exportValues,                    \
                                        const wchar_t** displayTexts, int count)                                 \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK((exportValues == nullptr) == (displayTexts == nullptr), exportValues == nullptr,           \
                      displayTexts == nullptr);                                                                  \
            QVT_CHECK(count >= 0);                                                                               \
            QVT_CHECK((exportValues == nullptr) == (count == 0), exportValues == nullptr, count);                \
            const DAL::FormField::Ptr any = QVT::FieldOf(field);                                                 \
            std::vector<Option> options;                                                                         \
            options.reserve(static_cast<std::size_t>(count));                                                   \
            for (int i = 0; i < count; ++i) {                                                                    \
                QVT_CHECK(exportValues[i], i, count);                                                            \
                QVT_CHECK(displayTexts[i], i, count);                                                            \
                options.push_back(MakeOption(exportValues[i], displayTexts[i]));                                 \
            }                                                                                                    \
            QVT::KindOf<DAL::Kind>(any)->SetOptions(std::move(options));                                         \
        });                                                                                                      \
    }                                                                                                            \
                                                                                                                 \
    QVTError QVT##Name##FieldGetNumOfOptions(QVT##Name##Field field, int* count)                                 \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(count);                                                                                    \
            const DAL::Kind::Ptr held = QVT::FieldOf<DAL::Kind>(field);                                          \
            *count = QVT::ToInt(held->GetOptions().size(), qvtFunction, __LINE__);                               \
        });                                                                                                      \
    }

// Name forms the public function and handle names, Kind the document class. For the setter, two
// null arrays with a count of 0 empty the list; null arrays with a positive count, or arrays with
// a count of 0, are refused. Since the arrays must be both null or both given, testing one against
// the count covers the other. The whole new list is built before SetOptions is called, so a null
// entry at index 2 of 5 leaves the field's old options in place. The field's kind is settled only
// after the entries have been read.
QVT_CHOICE_OPTION_LIST(ComboBox, ComboBox)
QVT_CHOICE_OPTION_LIST(ListBox, ListBox)

#undef QVT_CHOICE_OPTION_LIST

// One option by index. The arguments are checked before the handle; the
// index against the list (up to n for Add) after it.
#define QVT_CHOICE_SINGLE_OPTION(Name, Kind)                                                                     \
    QVTError QVT##Name##FieldGetOption(QVT##Name##Field field, int index, QVTString* exportValue,                \
                                       QVTString* displayText)                                                   \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(index >= 0, index);                                                                        \
            QVT_CHECK(exportValue);                                                                              \
            QVT_CHECK(displayText);                                                                              \
            const std::vector<Option> options = OptionsAt<DAL::Kind>(field, index, 0, qvtFunction).second;       \
            const Option& option = options[static_cast<std::size_t>(index)];                                     \
            std::unique_ptr<QVT::String> value(new QVT::String(option.Export));                                  \
            std::unique_ptr<QVT::String> display(new QVT::String(option.HasDisplay ? option.Display              \
                                                                                   : option.Export));            \
            *exportValue = QVT::Release(std::move(value));                                                       \
            *displayText = QVT::Release(std::move(display));                                                     \
        });                                                                                                      \
    }                                                                                                            \
                                                                                                                 \
    QVTError QVT##Name##FieldSetOption(QVT##Name##Field field, int index, const wchar_t* exportValue,            \
                                       const wchar_t* displayText)                                               \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(index >= 0, index);                                                                        \
            QVT_CHECK(exportValue);                                                                              \
            QVT_CHECK(displayText);                                                                              \
            auto held = OptionsAt<DAL::Kind>(field, index, 0, qvtFunction);                                      \
            held.second[static_cast<std::size_t>(index)] = Option(exportValue, displayText);                     \
            held.first->SetOptions(std::move(held.second));                                                      \
        });                                                                                                      \
    }                                                                                                            \
                                                                                                                 \
    QVTError QVT##Name##FieldAddOption(QVT##Name##Field field, int index, const wchar_t* exportValue,            \
                                       const wchar_t* displayText)                                               \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(index >= 0, index);                                                                        \
            QVT_CHECK(exportValue);                                                                              \
            QVT_CHECK(displayText);                                                                              \
            auto held = OptionsAt<DAL::Kind>(field, index, 1, qvtFunction);                                      \
            held.second.insert(held.second.begin() + index, Option(exportValue, displayText));                   \
            held.first->SetOptions(std::move(held.second));                                                      \
        });                                                                                                      \
    }                                                                                                            \
                                                                                                                 \
    QVTError QVT##Name##FieldRemoveOption(QVT##Name##Field field, int index)                                     \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(index >= 0, index);                                                                        \
            auto held = OptionsAt<DAL::Kind>(field, index, 0, qvtFunction);                                      \
            held.second.erase(held.second.begin() + index);                                                      \
            held.first->SetOptions(std::move(held.second));                                                      \
        });                                                                                                      \
    }

QVT_CHOICE_SINGLE_OPTION(ComboBox, ComboBox)
QVT_CHOICE_SINGLE_OPTION(ListBox, ListBox)

#undef QVT_CHOICE_SINGLE_OPTION
