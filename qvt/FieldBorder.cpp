// The border and background of a field's widget. Widths and dash lengths are
// in page units: read values are multiplied by the page's user unit, written
// ones by its reciprocal.
#include <cmath>
#include <cstddef>

#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/Converters.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The numbers that the style getter and setter exchange with callers are the values of this enum,
// cast without a table, so renumbering it would change the public interface.
typedef PDL::ADP::Dictionary_BorderStyle::S BorderStyle;

// Getters multiply by this value and setters divide by it, so it must not be zero. With a user
// unit of 2, a stored width of 1.5 reads as 3, and setting 3 stores 1.5 again.
double UserUnitOf(const DAL::FormField& field)
{
    return field.GetPage()->GetUserUnit();
}

// Writes all four outputs in either case, so that no colour gives 0, 0, 0 with the flag at 1 and
// the caller is not left with old components. The flag is what tells no colour from black, whose
// components may also be 0.
void Store(const DAL::ColorRGBT& color, double* red, double* green, double* blue, QVTBool* transparent)
{
    *red = color.NoColor ? 0 : color.Red;
    *green = color.NoColor ? 0 : color.Green;
    *blue = color.NoColor ? 0 : color.Blue;
    *transparent = color.NoColor ? 1 : 0;
}

// The reverse of Store. Any nonzero flag means no colour.
DAL::ColorRGBT ColorOf(double red, double green, double blue, QVTBool transparent)
{
    // For no colour the components stay as the constructor left them, so values that the setter
    // did not check are not passed on.
    DAL::ColorRGBT color;
    color.NoColor = transparent != 0;
    if (!color.NoColor) {
        color.Red = red;
        color.Green = green;
        color.Blue = blue;
    }
    return color;
}

} // namespace

QVTError QVTFieldGetBorderStyle(QVTField field, int* style)
{
    // The style is written after the field has been read, so a failure leaves the caller's value
    // alone.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(style);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *style = static_cast<int>(held->GetBorderStyle());
    });
}

QVTError QVTFieldSetBorderStyle(QVTField field, int style)
{
    // The field is taken from its handle before the style is checked, so a handle of another
    // family is reported ahead of a bad style. The upper bound is the enumerator U; a style added
    // behind it would be refused until this test is changed.
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        QVT_CHECK(style >= 0 && style <= static_cast<int>(BorderStyle::U), style);
        held->SetBorderStyle(static_cast<BorderStyle>(style));
    });
}

// Getters and setters of the border (Border) and background (BG) colours.
#define QVT_FIELD_COLOR(Name)                                                                               \
    QVTError QVTFieldGet##Name##Color(QVTField field, double* red, double* green, double* blue,              \
                                      QVTBool* transparent)                                                 \
    {                                                                                                       \
        return QVT_CALL({                                                                                   \
            QVT_CHECK(field);                                                                               \
            QVT_CHECK(red && green && blue && transparent, !red, !green, !blue, !transparent);              \
            const DAL::FormField::Ptr held = QVT::FieldOf(field);                                           \
            Store(held->Get##Name##Color(), red, green, blue, transparent);                                 \
        });                                                                                                 \
    }                                                                                                       \
    QVTError QVTFieldSet##Name##Color(QVTField field, double red, double green, double blue,                \
                                      QVTBool transparent)                                                  \
    {                                                                                                       \
        return QVT_CALL({                                                                                   \
            QVT_CHECK(field);                                                                               \
            /* The components of no colour are ignored. */                                                  \
            if (!transparent) {                                                                             \
                QVT_CHECK(std::isfinite(red), 0);                                                           \
                QVT_CHECK(std::isfinite(green), 1);                                                         \
                QVT_CHECK(std::isfinite(blue), 2);                                                          \
            }                                                                                               \
            const DAL::FormField::Ptr held = QVT::FieldOf(field);                                           \
            held->Set##Name##Color(ColorOf(red, green, blue, transparent));                                 \
        });                                                                                                 \
    }

// Each line defines a getter and a setter: this one QVTFieldGetBorderColor and
// QVTFieldSetBorderColor, the next the same pair for BG. In the getter the colour is fetched
// before Store runs, so a failed read leaves all four outputs untouched. The setter's checks pass
// 0, 1 or 2 to show which component was not finite.
QVT_FIELD_COLOR(Border)
QVT_FIELD_COLOR(BG)

#undef QVT_FIELD_COLOR

QVTError QVTFieldGetBorderWidth(QVTField field, double* width)
{
    // The page's user unit belongs to the field's page, so the same stored width can read
    // differently on two pages.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(width);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const double unit = UserUnitOf(*held);
        *width = unit * held->GetBorderWidth();
    });
}

QVTError QVTFieldSetBorderWidth(QVTField field, double width)
{
    // The finite test refuses NaN and infinity, and a width of 0 is allowed. Dividing by the unit
    // undoes the multiplication in the getter, so a value that was set reads back the same apart
    // from rounding.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(std::isfinite(width) && width >= 0, width);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->SetBorderWidth(width / UserUnitOf(*held));
    });
}

QVTError QVTFieldGetBorderDashPattern(QVTField field, QVTMemory* pattern)
{
    // The unit goes along to ToMemory as the factor for the values, and the caller receives them
    // in a new memory object.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(pattern);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const double unit = UserUnitOf(*held);
        QVT::ToMemory(held->GetBorderDashPattern(), unit, pattern);
    });
}

QVTError QVTFieldSetBorderDashPattern(QVTField field, const double* pattern, int count)
{
    // The caller's array must hold count values, as the loop reads them all. The whole pattern is
    // checked before the field is touched, so a refused one changes nothing. With a user unit of 2
    // the factor is 0.5, and dash lengths 3 and 2 are stored as 1.5 and 1.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(pattern && count >= 1, !pattern, count);
        // The phase first, then the dash lengths: finite, lengths not
        // negative and not all zero (a dash pattern that draws nothing).
        bool allZero = true;
        for (int i = 0; i < count; ++i) {
            // Entry 0 is the phase and may be negative: -1, 3 passes, while 0, -3 fails at index
            // 1.
            QVT_CHECK(std::isfinite(pattern[i]) && (i == 0 || pattern[i] >= 0), i);
            // The phase does not count here: 5, 0, 0 is still all zero and is refused below, while
            // 0, 3, 0 passes. A phase on its own has no lengths to judge, which is why a count of
            // 1 is let through.
            if (i > 0 && pattern[i] != 0)
                allZero = false;
        }
        QVT_CHECK(count == 1 || !allZero, count);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const double factor = 1.0 / UserUnitOf(*held);
        held->SetBorderDashPattern(QVT::ToLineDashPattern(pattern, static_cast<std::size_t>(count), factor));
    });
}
