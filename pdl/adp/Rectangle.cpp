/*
 * Converts between four-element arrays and two value classes. The parsing constructors check the
 * length, read the elements in array order through ReadElement and then repair the values: the one
 * swaps corners, the other raises negatives to 0. The value constructors repair nothing; they
 * store what they get or, for the differences, refuse negatives. Both classes write through
 * MakeQuad, whose argument order must match the reading order.
 */
#include "pdl/adp/Rectangle.h"

#include <utility>

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

bool IsFourElementArray(Document&, const COS::ConstObjectPtr& object)
{
    // Looks at kind and length but not at the elements: four names pass here and are left to the
    // parsing constructor. The pointer must not be empty.
    return object->type == COS::Object::Array && object->array.Size() == 4;
}

// Element `index` as a Number; a number given by reference is followed.
Number ReadElement(Document& document, const COS::Object& array, std::size_t index)
{
    return Number(document, ReadObject(document, array.array[index], true));
}

COS::ObjectPtr MakeQuad(const Number& a, const Number& b, const Number& c, const Number& d)
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    array->array.Reserve(4);
    // Pointers are listed so that the loop does not copy the Numbers.
    for (const Number* value : {&a, &b, &c, &d})
        array->array.PushBack(value->SaveSerialize());
    return array;
}

bool AnyNegative(const Number& a, const Number& b, const Number& c, const Number& d)
{
    // Compares as double whatever kind each Number holds, so integers and reals may be mixed.
    return a.GetAsDouble() < 0 || b.GetAsDouble() < 0 || c.GetAsDouble() < 0 || d.GetAsDouble() < 0;
}

} // namespace

Rectangle::Rectangle() = default;

Rectangle::Rectangle(long long lowerLeftX, long long lowerLeftY, long long upperRightX, long long upperRightY)
    : m_LowerLeftX(lowerLeftX), m_LowerLeftY(lowerLeftY), m_UpperRightX(upperRightX), m_UpperRightY(upperRightY)
{
}

Rectangle::Rectangle(long lowerLeftX, long lowerLeftY, long upperRightX, long upperRightY)
    : m_LowerLeftX(lowerLeftX), m_LowerLeftY(lowerLeftY), m_UpperRightX(upperRightX), m_UpperRightY(upperRightY)
{
}

Rectangle::Rectangle(double lowerLeftX, double lowerLeftY, double upperRightX, double upperRightY)
    : m_LowerLeftX(lowerLeftX), m_LowerLeftY(lowerLeftY), m_UpperRightX(upperRightX), m_UpperRightY(upperRightY)
{
}

Rectangle::Rectangle(const Number& lowerLeftX, const Number& lowerLeftY, const Number& upperRightX,
                     const Number& upperRightY)
    : m_LowerLeftX(lowerLeftX), m_LowerLeftY(lowerLeftY), m_UpperRightX(upperRightX), m_UpperRightY(upperRightY)
{
}

Rectangle::Rectangle(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
{
    // Guarantees that indexes 0 to 3 exist below; five elements are refused just as three are.
    if (object->array.Size() != 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    m_LowerLeftX = ReadElement(document, *object, 0);
    m_LowerLeftY = ReadElement(document, *object, 1);
    m_UpperRightX = ReadElement(document, *object, 2);
    m_UpperRightY = ReadElement(document, *object, 3);
    // The axes are handled apart. From 10 200 110.5 20, the x values stay and the y values swap,
    // giving 10 20 110.5 200. Equal values stay, so a rectangle of no width is kept.
    if (m_UpperRightX.GetAsDouble() < m_LowerLeftX.GetAsDouble())
        std::swap(m_LowerLeftX, m_UpperRightX);
    if (m_UpperRightY.GetAsDouble() < m_LowerLeftY.GetAsDouble())
        std::swap(m_LowerLeftY, m_UpperRightY);
}

Memory::SwapablePtr<Rectangle> Rectangle::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Rectangle>(document, object, resolve, IsFourElementArray);
}

COS::ObjectPtr Rectangle::SaveSerialize() const
{
    return MakeQuad(m_LowerLeftX, m_LowerLeftY, m_UpperRightX, m_UpperRightY);
}

RectangleDiff::RectangleDiff() = default;

RectangleDiff::RectangleDiff(long long left, long long top, long long right, long long bottom)
{
    // All four are tested before the first SetValue.
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Left.SetValue(left);
    m_Top.SetValue(top);
    m_Right.SetValue(right);
    m_Bottom.SetValue(bottom);
}

// Delegates so that the test for negatives is shared with the long long constructor.
RectangleDiff::RectangleDiff(long left, long top, long right, long bottom)
    : RectangleDiff(static_cast<long long>(left), static_cast<long long>(top), static_cast<long long>(right),
                    static_cast<long long>(bottom))
{
}

RectangleDiff::RectangleDiff(double left, double top, double right, double bottom)
{
    // -0.0 and NaN are not below 0 and pass.
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Left.SetValue(left);
    m_Top.SetValue(top);
    m_Right.SetValue(right);
    m_Bottom.SetValue(bottom);
}

RectangleDiff::RectangleDiff(const Number& left, const Number& top, const Number& right, const Number& bottom)
{
    if (AnyNegative(left, top, right, bottom))
        PDL_THROW(ERR_WRONG_PARAM);
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

RectangleDiff::RectangleDiff(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
{
    if (object->array.Size() != 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    // The order here ties array index to member and must agree with SaveSerialize.
    Number* members[] = {&m_Left, &m_Top, &m_Right, &m_Bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        *members[i] = ReadElement(document, *object, i);
        // A negative read from a document is corrected, whereas the value constructors throw for
        // it: 1.5 -2 0 3 becomes 1.5 0 0 3.
        if (members[i]->GetAsDouble() < 0)
            members[i]->SetValue(0);
    }
}

Memory::SwapablePtr<RectangleDiff> RectangleDiff::Create(Document& document, const COS::ConstObjectPtr& object,
                                                         bool resolve)
{
    return CreateHandle<RectangleDiff>(document, object, resolve, IsFourElementArray);
}

COS::ObjectPtr RectangleDiff::SaveSerialize() const { return MakeQuad(m_Left, m_Top, m_Right, m_Bottom); }

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
