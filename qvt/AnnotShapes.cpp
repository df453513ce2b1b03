// What the shape annotations share at the C interface: the line endings of
// lines and polylines, the interior colour of lines, squares, circles,
// polygons and polylines, and the border effect of squares, circles and
// polygons. Each family is one macro over the kinds: the members differ only
// in the handle name and the document-layer class.
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Square.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

typedef PDL::ADP::Dictionary_Annotation::LineEndingStyle LineEnding;
typedef PDL::ADP::Dictionary_BorderEffect::S BorderEffect;

static_assert(static_cast<int>(LineEnding::Square) == 0 && static_cast<int>(LineEnding::Circle) == 1 &&
                  static_cast<int>(LineEnding::Diamond) == 2 && static_cast<int>(LineEnding::OpenArrow) == 3 &&
                  static_cast<int>(LineEnding::ClosedArrow) == 4 && static_cast<int>(LineEnding::None) == 5 &&
                  static_cast<int>(LineEnding::Butt) == 6 && static_cast<int>(LineEnding::ROpenArrow) == 7 &&
                  static_cast<int>(LineEnding::RClosedArrow) == 8 && static_cast<int>(LineEnding::Slash) == 9,
              "the public line-ending numbers");
static_assert(static_cast<int>(BorderEffect::S) == 0 && static_cast<int>(BorderEffect::C) == 1,
              "the public border-effect numbers");

// 0 Square to 9 Slash (None is 5).
bool IsLineEnding(int style)
{
    return style >= 0 && style <= static_cast<int>(LineEnding::Slash);
}

// 0 none, 1 cloudy.
bool IsBorderEffect(int style)
{
    return style == 0 || style == 1;
}

} // namespace

// The styles at the start and at the end. The setter tests each style after
// the family cast and before the kind cast.
#define QVT_SHAPE_LINE_ENDING(Kind)                                                              \
    QVTError QVT##Kind##AnnotGetLineEnding(QVT##Kind##Annot annot, int* start, int* end)         \
    {                                                                                            \
        return QVT_CALL({                                                                        \
            QVT_CHECK(annot);                                                                    \
            QVT_CHECK(start);                                                                    \
            QVT_CHECK(end);                                                                      \
            const std::pair<LineEnding, LineEnding> styles =                                     \
                QVT::AnnotOf<DAL::Kind>(annot)->GetLineEnding();                                 \
            *start = static_cast<int>(styles.first);                                             \
            *end = static_cast<int>(styles.second);                                              \
        });                                                                                      \
    }                                                                                            \
    QVTError QVT##Kind##AnnotSetLineEnding(QVT##Kind##Annot annot, int start, int end)           \
    {                                                                                            \
        return QVT_CALL({                                                                        \
            QVT_CHECK(annot);                                                                    \
            QVT::AnnotOf(annot);                                                                 \
            QVT_CHECK(IsLineEnding(start), start);                                               \
            QVT_CHECK(IsLineEnding(end), end);                                                   \
            QVT::AnnotOf<DAL::Kind>(annot)->SetLineEnding(static_cast<LineEnding>(start),        \
                                                          static_cast<LineEnding>(end));         \
        });                                                                                      \
    }

QVT_SHAPE_LINE_ENDING(Line)
QVT_SHAPE_LINE_ENDING(PolyLine)

#undef QVT_SHAPE_LINE_ENDING

// The interior colour as three components from 0 to 1 and a no-colour flag.
// The setter tests the components (NaN is refused) before the handle.
#define QVT_SHAPE_INTERIOR_COLOR(Kind)                                                                      \
    QVTError QVT##Kind##AnnotGetInteriorColor(QVT##Kind##Annot annot, double* red, double* green,           \
                                              double* blue, QVTBool* noColor)                               \
    {                                                                                                       \
        return QVT_CALL({                                                                                   \
            QVT_CHECK(annot);                                                                               \
            QVT_CHECK(red && green && blue && noColor, !red, !green, !blue, !noColor);                      \
            QVT::FromColorRGB(QVT::AnnotOf<DAL::Kind>(annot)->GetInteriorColor(), red, green, blue,         \
                              noColor);                                                                     \
        });                                                                                                 \
    }                                                                                                       \
    QVTError QVT##Kind##AnnotSetInteriorColor(QVT##Kind##Annot annot, double red, double green, double blue, \
                                              QVTBool noColor)                                              \
    {                                                                                                       \
        return QVT_CALL({                                                                                   \
            QVT_CHECK(annot);                                                                               \
            QVT_CHECK(QVT::IsColorComponent(red) && QVT::IsColorComponent(green) &&                         \
                          QVT::IsColorComponent(blue),                                                      \
                      red, green, blue);                                                                    \
            QVT::AnnotOf<DAL::Kind>(annot)->SetInteriorColor(QVT::ToColorRGB(red, green, blue, noColor));   \
        });                                                                                                 \
    }

QVT_SHAPE_INTERIOR_COLOR(Line)
QVT_SHAPE_INTERIOR_COLOR(Square)
QVT_SHAPE_INTERIOR_COLOR(Circle)
QVT_SHAPE_INTERIOR_COLOR(Polygon)
QVT_SHAPE_INTERIOR_COLOR(PolyLine)

#undef QVT_SHAPE_INTERIOR_COLOR

// The border-effect style and intensity. The style is tested after the family
// cast and before the kind cast; the intensity range (0 to 2, NaN refused) is
// the annotation's own test.
#define QVT_SHAPE_BORDER_EFFECT(Kind)                                                                  \
    QVTError QVT##Kind##AnnotGetBorderEffect(QVT##Kind##Annot annot, int* style)                       \
    {                                                                                                  \
        return QVT_CALL({                                                                              \
            QVT_CHECK(annot);                                                                          \
            QVT_CHECK(style);                                                                          \
            *style = static_cast<int>(QVT::AnnotOf<DAL::Kind>(annot)->GetBorderEffect());              \
        });                                                                                            \
    }                                                                                                  \
    QVTError QVT##Kind##AnnotSetBorderEffect(QVT##Kind##Annot annot, int style)                        \
    {                                                                                                  \
        return QVT_CALL({                                                                              \
            QVT_CHECK(annot);                                                                          \
            QVT::AnnotOf(annot);                                                                       \
            QVT_CHECK(IsBorderEffect(style), style);                                                   \
            QVT::AnnotOf<DAL::Kind>(annot)->SetBorderEffect(static_cast<BorderEffect>(style));         \
        });                                                                                            \
    }                                                                                                  \
    QVTError QVT##Kind##AnnotGetBorderEffectIntensity(QVT##Kind##Annot annot, double* intensity)       \
    {                                                                                                  \
        return QVT_CALL({                                                                              \
            QVT_CHECK(annot);                                                                          \
            QVT_CHECK(intensity);                                                                      \
            *intensity = QVT::AnnotOf<DAL::Kind>(annot)->GetBorderEffectIntensity();                   \
        });                                                                                            \
    }                                                                                                  \
    QVTError QVT##Kind##AnnotSetBorderEffectIntensity(QVT##Kind##Annot annot, double intensity)        \
    {                                                                                                  \
        return QVT_CALL({                                                                              \
            QVT_CHECK(annot);                                                                          \
            QVT::AnnotOf<DAL::Kind>(annot)->SetBorderEffectIntensity(intensity);                       \
        });                                                                                            \
    }

QVT_SHAPE_BORDER_EFFECT(Square)
QVT_SHAPE_BORDER_EFFECT(Circle)
QVT_SHAPE_BORDER_EFFECT(Polygon)

#undef QVT_SHAPE_BORDER_EFFECT
