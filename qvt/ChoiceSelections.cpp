// The current and default selections of combo boxes and list boxes through
// the C interface. At the interface "no option" is -1; in the document layer
// it is ComboBox::NoIndex, and the two are mapped onto each other both ways.
// A list-box selection leaves as a block of ints, NULL when empty.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/ListBox.h"
#include "qvt/ActionHandles.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// Kind decides which other member is read below: Index for Option, Text for FreeText. Any other
// kind counts as no selection.
typedef DAL::ComboBox::Selection ComboSelection;

int ToPublicIndex(std::size_t index, const char* function, unsigned line)
{
    // NoIndex is tested first so that it never reaches the conversion to int: it leaves as -1,
    // while option 3 leaves as 3.
    return index == DAL::ComboBox::NoIndex ? -1 : QVT::ToInt(index, function, line);
}

// Callers check index >= -1 beforehand, and the cast relies on it: -2 would wrap to a huge
// std::size_t.
std::size_t FromPublicIndex(int index)
{
    return index == -1 ? DAL::ComboBox::NoIndex : static_cast<std::size_t>(index);
}

// *memory = a new block of the indices as ints, or NULL for none.
void ToMemory(const DAL::ListBox::Selection& selection, QVTMemory* memory, const char* function, unsigned line)
{
    // The getters promise NULL, not a block of length 0, so an empty selection has to leave before
    // the allocation.
    if (selection.empty()) {
        *memory = nullptr;
        return;
    }
    PDL::MemoryObject block;
    // The getters have no count parameter, so the block's length carries the number of indices:
    // three selected options take 3 * 4 = 12 bytes.
    block.Realloc(selection.size() * sizeof(std::int32_t), 0);
    std::int32_t* values = reinterpret_cast<std::int32_t*>(block.GetBytes());
    // The order of the selection is kept. *memory is assigned only after the last index is
    // converted, so a conversion that throws leaves the caller's variable as it was.
    for (std::size_t i = 0; i < selection.size(); ++i)
        values[i] = QVT::ToInt(selection[i], function, line);
    *memory = QVT::Release(std::unique_ptr<QVT::Memory>(new QVT::Memory(std::move(block))));
}

} // namespace

// The two results are read together: option 2 gives index 2 and NULL, free text gives -1 and a new
// string, no selection gives -1 and NULL. In each branch the conversion or string creation comes
// before the first assignment, so if it throws neither output is written.
QVTError QVTComboBoxFieldGetSelection(QVTComboBoxField field, int* index, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(index);
        QVT_CHECK(text);
        const ComboSelection selection = QVT::FieldOf<DAL::ComboBox>(field)->GetSelection();
        if (selection.Kind == ComboSelection::Option) {
            *index = ToPublicIndex(selection.Index, qvtFunction, __LINE__);
            *text = nullptr;
        } else {
            // Free text, the only case with a string, never names an option.
            *text = selection.Kind == ComboSelection::FreeText ? QVT::NewString(selection.Text) : nullptr;
            *index = -1;
        }
    });
}

// Index 2 with NULL sets option 2, -1 with a text sets free text, and -1 with NULL passes on a
// default-constructed ComboSelection. An index together with a text is refused. An empty string is
// not NULL and still takes the FreeText branch.
QVTError QVTComboBoxFieldSetSelection(QVTComboBoxField field, int index, const wchar_t* text)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(index >= -1, index);
        QVT_CHECK(index == -1 || !text, index);
        const DAL::ComboBox::Ptr held = QVT::FieldOf<DAL::ComboBox>(field);
        ComboSelection selection;
        if (index >= 0)
            selection = ComboSelection(ComboSelection::Option, FromPublicIndex(index), std::wstring());
        else if (text)
            selection = ComboSelection(ComboSelection::FreeText, DAL::ComboBox::NoIndex, text);
        held->SetSelection(selection);
    });
}

// The default has no free-text form here: it is one index, or -1 when the field returns NoIndex.
QVTError QVTComboBoxFieldGetDefaultSelection(QVTComboBoxField field, int* index)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(index);
        const std::size_t selected = QVT::FieldOf<DAL::ComboBox>(field)->GetDefaultSelection();
        *index = ToPublicIndex(selected, qvtFunction, __LINE__);
    });
}

// Passing -1 hands NoIndex to the field; the check refuses anything lower, as FromPublicIndex
// requires.
QVTError QVTComboBoxFieldSetDefaultSelection(QVTComboBoxField field, int index)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(index >= -1, index);
        QVT::FieldOf<DAL::ComboBox>(field)->SetDefaultSelection(FromPublicIndex(index));
    });
}

// Current (Selection) and default (DefaultSelection) list-box selections. A
// negative element is reported before a field of another kind.
#define QVT_LIST_BOX_SELECTION(Which)                                                                   \
    QVTError QVTListBoxFieldGet##Which(QVTListBoxField field, QVTMemory* indices)                       \
    {                                                                                                   \
        return QVT_CALL({                                                                               \
            QVT_CHECK(field);                                                                           \
            QVT_CHECK(indices);                                                                         \
            const DAL::ListBox::Selection selection = QVT::FieldOf<DAL::ListBox>(field)->Get##Which();  \
            ToMemory(selection, indices, qvtFunction, __LINE__);                                        \
        });                                                                                             \
    }                                                                                                   \
                                                                                                        \
    QVTError QVTListBoxFieldSet##Which(QVTListBoxField field, const int* indices, int count)            \
    {                                                                                                   \
        return QVT_CALL({                                                                               \
            QVT_CHECK(field);                                                                           \
            QVT_CHECK(count >= 0, count);                                                               \
            QVT_CHECK((indices == nullptr) == (count == 0), indices == nullptr, count);                 \
            const DAL::FormField::Ptr any = QVT::FieldOf(field);                                        \
            DAL::ListBox::Selection selection;                                                          \
            selection.reserve(static_cast<std::size_t>(count));                                         \
            for (int i = 0; i < count; ++i) {                                                           \
                QVT_CHECK(indices[i] >= 0, i, count, indices[i]);                                       \
                selection.push_back(static_cast<std::size_t>(indices[i]));                              \
            }                                                                                           \
            QVT::KindOf<DAL::ListBox>(any)->Set##Which(std::move(selection));                           \
        });                                                                                             \
    }

// Each use defines a getter and a setter. The setter takes NULL exactly when count is 0, which
// sets an empty selection; {0, 2} with count 2 sets those two indices. The whole list is copied
// and checked before the field is changed, so one negative element leaves it untouched. Duplicates
// and order are passed on as given.
QVT_LIST_BOX_SELECTION(Selection)
QVT_LIST_BOX_SELECTION(DefaultSelection)

#undef QVT_LIST_BOX_SELECTION
