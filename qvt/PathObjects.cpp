// The line and colour state of shape and text objects through the C
// interface. Widths, limits and dash patterns cross in the content's units.
#include <vector>

#include "pdl/dal/content/Token.h"
#include "qvt/ContentObjectSupport.h"
#include "qvt/Converters.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

// The public fill modes, caps and joins are the document layer's values.
static_assert(static_cast<int>(DAL::FillMode::None) == 0 && static_cast<int>(DAL::FillMode::NonZero) == 1 &&
                  static_cast<int>(DAL::FillMode::EvenOdd) == 2,
              "public fill modes");
// The line cap setter accepts 0 to 2 and casts the number directly, and the getter casts it back.
// If the enumeration were renumbered, callers' numbers would change meaning without any error at
// run time.
static_assert(static_cast<int>(DAL::LineCapStyle::Butt) == 0 &&
                  static_cast<int>(DAL::LineCapStyle::ProjectingSquare) == 2,
              "public line caps");
// Joins cross by the same direct casts as caps, so their numbering is pinned at both ends of the
// accepted range.
static_assert(static_cast<int>(DAL::LineJoinStyle::Miter) == 0 && static_cast<int>(DAL::LineJoinStyle::Bevel) == 2,
              "public line joins");

namespace {

// Resolves the handle to its content object first and then asks for that object's token as a path
// token. The functions here call it after checking their other arguments, so a wrong argument is
// reported before the kind of object is looked at. The enumerated setters do these two steps
// themselves, because their value check belongs between them.
DAL::PathToken::Ptr PathOf(QVTPathObject object)
{
    return QVT::TokenAs<DAL::PathToken>(QVT::ContentObjectOf(object));
}

// Both ends are allowed, so 0 and 1 pass while -0.1, 1.5 and infinity do not. A value that is not
// a number fails both comparisons, so the colour setters need no separate test for finite values.
bool IsComponent(double value)
{
    return value >= 0 && value <= 1;
}

} // namespace

// A getter of one value: null handle, null output, the object, the value.
#define QVT_PATH_GETTER(Name, Type, Expression)                          \
    QVTError QVTPathObjectGet##Name(QVTPathObject object, Type* value)   \
    {                                                                    \
        return QVT_CALL({                                                \
            QVT_CHECK(object);                                           \
            QVT_CHECK_AT(2, value);                                      \
            const DAL::PathToken::Ptr token = PathOf(object);            \
            *value = (Expression);                                       \
        });                                                              \
    }

// A setter of an enumerated value, checked between the two handle casts.
#define QVT_PATH_ENUM_SETTER(Name, Valid, Call)                          \
    QVTError QVTPathObjectSet##Name(QVTPathObject object, int value)     \
    {                                                                    \
        return QVT_CALL({                                                \
            QVT_CHECK(object);                                           \
            QVT::ContentObject& held = QVT::ContentObjectOf(object);     \
            QVT_CHECK_AT(2, Valid, value);                               \
            const DAL::PathToken::Ptr token = QVT::TokenAs<DAL::PathToken>(held); \
            Call;                                                        \
        });                                                              \
    }

// The stroke mode is inverted at the interface: public 0 stands for the token's true and 1 for its
// false. Setting 1 passes false to SetStrokeMode, and the getter turns false back into 1, so the
// getter and the setter must be changed together. The setters for fill mode, cap and join compare
// the value as unsigned, so -1 becomes a very large number and fails the same test that refuses 3.
// Each enumerated setter checks its value after resolving the object but before asking for a path
// token, so a bad value on an object of another kind is reported as a bad value.
QVT_PATH_GETTER(StrokeMode, int, token->GetStrokeMode() ? 0 : 1)
QVT_PATH_ENUM_SETTER(StrokeMode, value == 0 || value == 1, token->SetStrokeMode(value == 0))
QVT_PATH_GETTER(FillMode, int, static_cast<int>(token->GetFillMode()))
QVT_PATH_ENUM_SETTER(FillMode, static_cast<unsigned>(value) <= 2, token->SetFillMode(static_cast<DAL::FillMode>(value)))
QVT_PATH_GETTER(LineWidth, double, token->GetLineWidth())
QVT_PATH_GETTER(LineCap, int, static_cast<int>(token->GetLineCap()))
QVT_PATH_ENUM_SETTER(LineCap, static_cast<unsigned>(value) <= 2,
                     token->SetLineCap(static_cast<DAL::LineCapStyle>(value)))
QVT_PATH_GETTER(LineJoin, int, static_cast<int>(token->GetLineJoin()))
QVT_PATH_ENUM_SETTER(LineJoin, static_cast<unsigned>(value) <= 2,
                     token->SetLineJoin(static_cast<DAL::LineJoinStyle>(value)))
QVT_PATH_GETTER(MiterLimit, double, token->GetMiterLimit())

#undef QVT_PATH_GETTER
#undef QVT_PATH_ENUM_SETTER

#define QVT_PATH_COLOR(Name)                                                                               \
    QVTError QVTPathObjectGet##Name##ColorRGB(QVTPathObject object, double* red, double* green, double* blue) \
    {                                                                                                      \
        return QVT_CALL({                                                                                  \
            QVT_CHECK(object);                                                                             \
            QVT_CHECK(red && green && blue, !red, !green, !blue);                                          \
            const DAL::PathToken::Ptr token = PathOf(object);                                              \
            const std::vector<double> rgb = token->Get##Name##Color(DAL::ColorSpace::SRGB);                \
            if (rgb.size() != 3)                                                                           \
                QVT_FAIL(QVT::ErrorCode::inconsistency, rgb.size());                                       \
            *red = rgb[0];                                                                                 \
            *green = rgb[1];                                                                               \
            *blue = rgb[2];                                                                                \
        });                                                                                                \
    }                                                                                                      \
    QVTError QVTPathObjectSet##Name##ColorRGB(QVTPathObject object, double red, double green, double blue)  \
    {                                                                                                      \
        return QVT_CALL({                                                                                  \
            QVT_CHECK(object);                                                                             \
            QVT_CHECK(IsComponent(red) && IsComponent(green) && IsComponent(blue), red, green, blue);      \
            const DAL::PathToken::Ptr token = PathOf(object);                                              \
            token->Set##Name##Color(DAL::ColorSpace::SRGB, std::vector<double>{red, green, blue});         \
        });                                                                                                \
    }

QVT_PATH_COLOR(Stroke)
QVT_PATH_COLOR(Fill)

#undef QVT_PATH_COLOR

QVTError QVTPathObjectSetLineWidth(QVTPathObject object, double width)
{
    // Zero is an accepted width. The first comparison already refuses negative numbers and values
    // that are not a number; the finite test is there for positive infinity, which would pass it.
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(width >= 0 && QVT::AllFinite({width}), width);
        const DAL::PathToken::Ptr token = PathOf(object);
        token->SetLineWidth(width);
    });
}

// The range test is looser than the one for line width: a limit of -1 passes here and reaches
// SetMiterLimit, while an infinite limit or one that is not a number is refused before the token
// is fetched.
QVTError QVTPathObjectSetMiterLimit(QVTPathObject object, double limit)
{
    return QVT_CALL({
        QVT_CHECK(object);
        // A negative limit is the token's to refuse; one that is not a number
        // could not be written.
        QVT_CHECK(QVT::AllFinite({limit}), limit);
        const DAL::PathToken::Ptr token = PathOf(object);
        token->SetMiterLimit(limit);
    });
}

// The pattern goes out through a memory handle, since its length is not known to the caller
// beforehand. This getter and the setter below both pass 1 to their converters, in keeping with
// dash values crossing in the content's units; a change to one side needs the same change on the
// other.
QVTError QVTPathObjectGetLineDashPattern(QVTPathObject object, QVTMemory* pattern)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(pattern);
        const DAL::PathToken::Ptr token = PathOf(object);
        QVT::ToMemory(token->GetLineDashPattern(), 1, pattern);
    });
}

// At least one value is required, so a null array or a count of 0 is refused here and cannot be
// used to ask for an empty pattern. The test also has to precede the cast to std::size_t, where a
// negative count would become a huge length.
QVTError QVTPathObjectSetLineDashPattern(QVTPathObject object, const double* pattern, int count)
{
    // All values are tested before the token is fetched, so a bad one leaves the object unchanged.
    // For 3, infinity, 2 the loop stops at index 1 and reports that index with the value. Only
    // finiteness is tested here; a negative dash length goes on to the conversion and the token.
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(pattern && count >= 1, pattern == nullptr, count);
        for (int i = 0; i < count; ++i)
            QVT_CHECK(std::isfinite(pattern[i]), i, pattern[i]);
        const DAL::PathToken::Ptr token = PathOf(object);
        token->SetLineDashPattern(QVT::ToLineDashPattern(pattern, static_cast<std::size_t>(count), 1));
    });
}
