// Where a field's widget sits and how it is turned, and the field flags.
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The flag index of a public flag value 1 << index (index 0 to 15); -1 for
// any other value.
int FlagIndex(int flag)
{
    // The whole value is compared, so exactly one bit must be set: 4 gives index 2, while 3 (two
    // bits) and 0 match nothing. The shift binds tighter than ==, so the test reads flag == (1 <<
    // index).
    for (int index = 0; index <= static_cast<int>(DAL::FormField::Flag::CommitOnSelChange); ++index)
        if (flag == 1 << index)
            return index;
    // Callers must test for this before casting to Flag, since -1 is the index of no flag.
    return -1;
}

// FlagIndex uses this enumerator as its loop bound. If it moved, the search would stop early or
// run on to other indices, so the build stops instead.
static_assert(static_cast<int>(DAL::FormField::Flag::CommitOnSelChange) == 15, "sixteen public flag values");

// Each public flag value is 1 << the index of the flag of its name.
constexpr int Bit(DAL::FormField::Flag flag)
{
    // It has to be constexpr because the assertions below evaluate it while compiling. The largest
    // result, 1 << 15 = 32768, fits an int.
    return 1 << static_cast<int>(flag);
}

typedef DAL::FormField::Flag Flag;
// QVTFieldGetFlag and QVTFieldSetFlag cast the index straight to Flag without a table. These
// assertions keep that cast right: reordering the enum or renumbering a public constant would
// otherwise make a caller read or set a different flag without any error. A new public flag needs
// its line here and a new bound in FlagIndex.
static_assert(QVT_FIELD_FLAG_READ_ONLY == Bit(Flag::ReadOnly), "QVT_FIELD_FLAG_READ_ONLY");
static_assert(QVT_FIELD_FLAG_REQUIRED == Bit(Flag::Required), "QVT_FIELD_FLAG_REQUIRED");
static_assert(QVT_FIELD_FLAG_NO_EXPORT == Bit(Flag::NoExport), "QVT_FIELD_FLAG_NO_EXPORT");
static_assert(QVT_FIELD_FLAG_NO_TOGGLE_TO_OFF == Bit(Flag::NoToggleToOff), "QVT_FIELD_FLAG_NO_TOGGLE_TO_OFF");
static_assert(QVT_FIELD_FLAG_RADIOS_IN_UNISON == Bit(Flag::RadiosInUnison), "QVT_FIELD_FLAG_RADIOS_IN_UNISON");
static_assert(QVT_FIELD_FLAG_MULTILINE == Bit(Flag::Multiline), "QVT_FIELD_FLAG_MULTILINE");
static_assert(QVT_FIELD_FLAG_PASSWORD == Bit(Flag::Password), "QVT_FIELD_FLAG_PASSWORD");
static_assert(QVT_FIELD_FLAG_FILE_SELECT == Bit(Flag::FileSelect), "QVT_FIELD_FLAG_FILE_SELECT");
static_assert(QVT_FIELD_FLAG_DO_NOT_SPELL_CHECK == Bit(Flag::DoNotSpellCheck), "QVT_FIELD_FLAG_DO_NOT_SPELL_CHECK");
static_assert(QVT_FIELD_FLAG_DO_NOT_SCROLL == Bit(Flag::DoNotScroll), "QVT_FIELD_FLAG_DO_NOT_SCROLL");
static_assert(QVT_FIELD_FLAG_COMB == Bit(Flag::Comb), "QVT_FIELD_FLAG_COMB");
static_assert(QVT_FIELD_FLAG_RICH_TEXT == Bit(Flag::RichText), "QVT_FIELD_FLAG_RICH_TEXT");
static_assert(QVT_FIELD_FLAG_EDIT == Bit(Flag::Edit), "QVT_FIELD_FLAG_EDIT");
static_assert(QVT_FIELD_FLAG_SORT == Bit(Flag::Sort), "QVT_FIELD_FLAG_SORT");
static_assert(QVT_FIELD_FLAG_MULTI_SELECT == Bit(Flag::MultiSelect), "QVT_FIELD_FLAG_MULTI_SELECT");
static_assert(QVT_FIELD_FLAG_COMMIT_ON_SEL_CHANGE == Bit(Flag::CommitOnSelChange),
              "QVT_FIELD_FLAG_COMMIT_ON_SEL_CHANGE");

} // namespace

QVTError QVTFieldGetRect(QVTField field, double* left, double* bottom, double* right, double* top)
{
    // With four pointers to test, the error's four data slots are all used and no argument
    // position is given. The slot that is true shows which pointer was null. The rectangle is
    // converted with the field's own page, and the outputs are written after both calls have
    // succeeded, so a failure leaves all four as they were.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const PDL::RectAltUS rect = held->GetRect();
        const PDL::RectAltUS scaled = QVT::FromUserSpace(*held->GetPage(), rect);
        *left = scaled.x1;
        *bottom = scaled.y1;
        *right = scaled.x2;
        *top = scaled.y2;
    });
}

QVTError QVTFieldSetRect(QVTField field, double x1, double y1, double x2, double y2)
{
    // This is the reverse path of QVTFieldGetRect: the caller's corners go to user space through
    // the same page. Both functions must keep using the field's page, or a rectangle read and
    // written back would change.
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->SetRect(QVT::ToUserSpace(*held->GetPage(), x1, y1, x2, y2));
    });
}

QVTError QVTFieldGetRotation(QVTField field, int* rotation)
{
    // The rotation is held as a right-angle type, and GetValue turns it into the plain int of the
    // interface.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(rotation);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *rotation = held->GetRotation().GetValue();
    });
}

QVTError QVTFieldSetRotation(QVTField field, int rotation)
{
    // The conversion is evaluated before SetRotation is entered, so if it throws, the field keeps
    // its rotation.
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->SetRotation(QVT::ToRightAngles(rotation));
    });
}

QVTError QVTFieldGetFlag(QVTField field, int flag, QVTBool* isSet)
{
    // The condition tests index, which is not a parameter of the C function, so position 2 is
    // given by hand to name flag; it must change if the parameters are reordered. The check has to
    // stand before the cast, because FlagIndex returns -1 for a value such as 3.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(isSet);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const int index = FlagIndex(flag);
        QVT_CHECK_AT(2, index >= 0, flag);
        *isSet = held->GetFlag(static_cast<DAL::FormField::Flag>(index)) ? 1 : 0;
    });
}

QVTError QVTFieldSetFlag(QVTField field, int flag, QVTBool value)
{
    // The same index check guards the cast here. Whatever nonzero number is given as value sets
    // the flag, and 0 clears it; flag 4096 reaches SetFlag as index 12.
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const int index = FlagIndex(flag);
        QVT_CHECK_AT(2, index >= 0, flag);
        held->SetFlag(static_cast<DAL::FormField::Flag>(index), value != 0);
    });
}
