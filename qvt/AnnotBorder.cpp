// The border (corner radii, width, dash pattern, style) and the colour of
// an annotation. Lengths go in divided by the page's user unit and come back
// multiplied by it; the dash pattern goes in multiplied by its reciprocal.
#include "pdl/dal/annotations/Annotation.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Converters.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

// A border length read (multiplied by the user unit) or written (divided).
#define QVT_ANNOT_BORDER_LENGTH(Name)                                                      \
    QVTError QVTAnnotGetBorder##Name(QVTAnnot annot, double* value)                        \
    {                                                                                      \
        return QVT_CALL({                                                                  \
            QVT_CHECK(annot);                                                              \
            QVT_CHECK_AT(2, value);                                                        \
            const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);                         \
            const double unit = QVT::UserUnitOf(*held);                                    \
            *value = held->GetBorder##Name() * unit;                                       \
        });                                                                                \
    }                                                                                      \
    QVTError QVTAnnotSetBorder##Name(QVTAnnot annot, double value)                         \
    {                                                                                      \
        return QVT_CALL({                                                                  \
            QVT_CHECK(annot);                                                              \
            const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);                         \
            held->SetBorder##Name(value / QVT::UserUnitOf(*held));                         \
        });                                                                                \
    }

// Expands to six functions, a getter and a setter for each of the three lengths. With a user unit
// of 2, a stored line width of 3 reads as 6, and setting 6 stores 3, so a value that was read can
// be set again unchanged.
QVT_ANNOT_BORDER_LENGTH(HorizontalCornerRadius)
QVT_ANNOT_BORDER_LENGTH(VerticalCornerRadius)
QVT_ANNOT_BORDER_LENGTH(LineWidth)

#undef QVT_ANNOT_BORDER_LENGTH

QVTError QVTAnnotGetBorderDashPattern(QVTAnnot annot, QVTMemory* pattern)
{
    // The stored pattern goes to ToMemory together with the unit, so the caller gets dashes in the
    // same measure as the line width from QVTAnnotGetBorderLineWidth.
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(pattern);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        const double unit = QVT::UserUnitOf(*held);
        QVT::ToMemory(held->GetBorderDashPattern(), unit, pattern);
    });
}

// Needs at least one element, so an empty pattern cannot be set here. ToLineDashPattern takes a
// factor to multiply by, hence the reciprocal: with a user unit of 2 the factor is 0.5, and a dash
// of 6 is stored as 3.
QVTError QVTAnnotSetBorderDashPattern(QVTAnnot annot, const double* pattern, int count)
{
    // The count is tested before it is cast to std::size_t, because a negative int would turn into
    // a huge length there.
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(pattern && count >= 1, !pattern, count);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        const double factor = 1.0 / QVT::UserUnitOf(*held);
        held->SetBorderDashPattern(QVT::ToLineDashPattern(pattern, static_cast<std::size_t>(count), factor));
    });
}

QVTError QVTAnnotGetBorderStyle(QVTAnnot annot, int* style)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(style);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *style = static_cast<int>(held->GetBorderStyle());
    });
}

QVTError QVTAnnotSetBorderStyle(QVTAnnot annot, int style)
{
    // IsBorderStyle must pass before the cast, which would otherwise make an enumerator that does
    // not exist. A style of 5 or -1 is refused and the border stays as it was.
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT_CHECK(QVT::IsBorderStyle(style), style);
        held->SetBorderStyle(static_cast<DAL::Annotation::BorderStyle>(style));
    });
}

// All four outputs are required, since black and no colour both give 0, 0, 0 and only noColor
// tells them apart. A stored byte of 51 reads as 0.2.
QVTError QVTAnnotGetColor(QVTAnnot annot, double* red, double* green, double* blue, QVTBool* noColor)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(red && green && blue && noColor, !red, !green, !blue, !noColor);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT::FromColorRGB(held->GetColor(), red, green, blue, noColor);
    });
}

QVTError QVTAnnotSetColor(QVTAnnot annot, double red, double green, double blue, QVTBool noColor)
{
    // The components are tested even when noColor is non-zero, so a caller who removes the colour
    // must still pass three numbers from 0 to 1. Colours are not lengths, so the user unit plays
    // no part.
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(QVT::IsColorComponent(red) && QVT::IsColorComponent(green) && QVT::IsColorComponent(blue), red,
                  green, blue);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        held->SetColor(QVT::ToColorRGB(red, green, blue, noColor));
    });
}
