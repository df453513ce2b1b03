// How a field's text is placed and drawn: quadding, and the font, size and
// colour of its default appearance. The font size is not scaled by the
// page's user unit.
#include <algorithm>
#include <cmath>
#include <memory>

#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVTError QVTFieldGetTextQuadding(QVTField field, int* quadding)
{
    // The enumerator's number is the public number, so renumbering TextQuadding would change what
    // callers receive.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(quadding);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *quadding = static_cast<int>(held->GetTextQuadding());
    });
}

QVTError QVTFieldSetTextQuadding(QVTField field, int quadding)
{
    // Both bounds are tested because quadding is signed, and Right must remain the highest
    // enumerator for the upper one to hold. The handle is cast first, so a handle of another
    // family is reported ahead of a bad number.
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        QVT_CHECK(quadding >= 0 && quadding <= static_cast<int>(DAL::FormField::TextQuadding::Right), quadding);
        held->SetTextQuadding(static_cast<DAL::FormField::TextQuadding>(quadding));
    });
}

QVTError QVTFieldGetPDFFont(QVTField field, QVTPDFFont* font)
{
    // The font is wrapped in a new handle object that the caller owns afterwards. The unique_ptr
    // holds it until Release, so nothing leaks if making it throws.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(font);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *font = QVT::Release(std::make_unique<QVT::PDFFont>(held->GetFont()));
    });
}

QVTError QVTFieldSetPDFFont(QVTField field, QVTPDFFont font)
{
    // A handle of another family fails in Cast with std::bad_cast. A font whose dictionary is
    // still empty belongs to no document yet and is accepted; the cores are compared only when
    // there is a dictionary.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(font);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const DAL::Font::ConstPtr named = QVT::Cast<QVT::PDFFont>(font).m_Font;
        // A font dictionary of another document would leave this one
        // referring to an object it does not hold.
        QVT_CHECK(named->GetFontADP().IsEmpty() || named->GetCore() == held->GetCore());
        held->SetFont(named);
    });
}

QVTError QVTFieldGetFontSize(QVTField field, double* size)
{
    // The size is returned exactly as the field gives it, without the page conversion that the
    // rectangle functions use.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(size);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *size = held->GetFontSize();
    });
}

QVTError QVTFieldSetFontSize(QVTField field, double size)
{
    // NaN and the infinities are refused here. Every finite size, zero included, goes on to
    // SetFontSize.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(std::isfinite(size), size);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->SetFontSize(size);
    });
}

QVTError QVTFieldGetFontColor(QVTField field, double* red, double* green, double* blue)
{
    // The three components are taken from one GetFontColor result, so they belong to the same
    // colour, and none is written unless that call succeeds.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(red && green && blue, !red, !green, !blue);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const DAL::FormField::Color color = held->GetFontColor();
        *red = color.Red;
        *green = color.Green;
        *blue = color.Blue;
    });
}

QVTError QVTFieldSetFontColor(QVTField field, double red, double green, double blue)
{
    // Comparisons with NaN are false, so std::max and std::min would both return it unchanged.
    // Infinities are refused as well, while finite values out of range are clamped rather than
    // rejected: 1.5 becomes 1 and -0.2 becomes 0. Position 2 + i follows the parameter order, so i
    // = 1 names green as parameter 3.
    return QVT_CALL({
        QVT_CHECK(field);
        // Clamping would let NaN through.
        const double components[] = {red, green, blue};
        for (int i = 0; i < 3; ++i)
            QVT_CHECK_AT(2 + i, std::isfinite(components[i]), i);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        DAL::FormField::Color color;
        color.Red = std::min(std::max(red, 0.0), 1.0);
        color.Green = std::min(std::max(green, 0.0), 1.0);
        color.Blue = std::min(std::max(blue, 0.0), 1.0);
        held->SetFontColor(color);
    });
}
