#pragma once
// Four-number arrays: rectangles, read with their corners in order (lower
// left first), and rectangle differences (how far an inner rectangle lies
// inside on each side), read without negative values. Each member keeps its
// own kind, integer or real, as read or as set.
#include <cstdint>

#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Rectangle : public ArrayBase {
public:
    Rectangle();
    // The values as given: no check, no reordering. Integers come as long
    // long or as std::int64_t (long on this platform), reals as double.
    Rectangle(long long lowerLeftX, long long lowerLeftY, long long upperRightX, long long upperRightY);
    Rectangle(long lowerLeftX, long lowerLeftY, long upperRightX, long upperRightY);
    Rectangle(double lowerLeftX, double lowerLeftY, double upperRightX, double upperRightY);
    Rectangle(const Number& lowerLeftX, const Number& lowerLeftY, const Number& upperRightX,
              const Number& upperRightY);
    // An array of exactly four direct numbers: another length fails with
    // "PDL::ERR_PDF_SYNTAX", another kind of element with the error of Number.
    // Numbers given by reference are followed (one level). Where an upper
    // value is less than the lower one the two swap, each with its kind.
    Rectangle(Document& document, const COS::ConstObjectPtr& object);
    ~Rectangle() override = default;

    // An array of another length gives an empty handle.
    static Memory::SwapablePtr<Rectangle> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    Number m_LowerLeftX;
    Number m_LowerLeftY;
    Number m_UpperRightX;
    Number m_UpperRightY;
};

class RectangleDiff : public ArrayBase {
public:
    RectangleDiff();
    // A value below 0: "PDL::ERR_WRONG_PARAM", nothing stored.
    RectangleDiff(long long left, long long top, long long right, long long bottom);
    RectangleDiff(long left, long top, long right, long bottom);
    RectangleDiff(double left, double top, double right, double bottom);
    RectangleDiff(const Number& left, const Number& top, const Number& right, const Number& bottom);
    // As Rectangle's; a negative value becomes the integer 0.
    RectangleDiff(Document& document, const COS::ConstObjectPtr& object);
    ~RectangleDiff() override = default;

    static Memory::SwapablePtr<RectangleDiff> Create(Document& document, const COS::ConstObjectPtr& object,
                                                     bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    Number m_Left;
    Number m_Top;
    Number m_Right;
    Number m_Bottom;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
