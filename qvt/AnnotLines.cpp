// The geometry, caption and measure of line annotations. Coordinates,
// leader-line lengths and caption offsets cross in page units: divided by
// the user unit of the annotation's page when written, multiplied when read.
#include <cmath>

#include "pdl/cos/CharClasses.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Line.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace COS = PDL::COS;

static_assert(static_cast<int>(DAL::Line::CaptionPositioning::Inline) == 0 &&
                  static_cast<int>(DAL::Line::CaptionPositioning::Top) == 1,
              "the public caption positions");

QVTError QVTLineAnnotGetCoordinates(QVTLineAnnot annot, double* x1, double* y1, double* x2, double* y2)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(x1 && y1 && x2 && y2, !x1, !y1, !x2, !y2);
        const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);
        PDL::SegmentUS segment = line->GetCoordinates();
        const double unit = QVT::UserUnitOf(*line);
        segment.Scale(unit, unit);
        *x1 = segment.x1;
        *y1 = segment.y1;
        *x2 = segment.x2;
        *y2 = segment.y2;
    });
}

QVTError QVTLineAnnotSetCoordinates(QVTLineAnnot annot, double x1, double y1, double x2, double y2)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);
        // The line drops /AP and keeps /Rect covering it, so that a reader
        // that draws it from its entries does not clip it.
        line->SetCoordinates(QVT::ToUserSpaceSegment(*line->GetPage(), x1, y1, x2, y2));
    });
}

// A leader-line length read (multiplied by the user unit) or written
// (divided; the line refuses a value that is not finite, and a negative
// extension or offset).
#define QVT_LINE_LEADER_LENGTH(Name, Operation)                                           \
    QVTError QVTLineAnnotGet##Name(QVTLineAnnot annot, double* length)                    \
    {                                                                                     \
        return QVT_CALL({                                                                 \
            QVT_CHECK(annot);                                                             \
            QVT_CHECK(length);                                                            \
            const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);                   \
            const double unit = QVT::UserUnitOf(*line);                                   \
            *length = line->Get##Operation() * unit;                                      \
        });                                                                               \
    }                                                                                     \
    QVTError QVTLineAnnotSet##Name(QVTLineAnnot annot, double length)                     \
    {                                                                                     \
        return QVT_CALL({                                                                 \
            QVT_CHECK(annot);                                                             \
            const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);                   \
            line->Set##Operation(length / QVT::UserUnitOf(*line));                        \
        });                                                                               \
    }

QVT_LINE_LEADER_LENGTH(LeaderLineLen, LeaderLineLength)
QVT_LINE_LEADER_LENGTH(LeaderLineExtensionLen, LeaderLineExtensionLength)
QVT_LINE_LEADER_LENGTH(LeaderLineOffsetLen, LeaderLineOffsetLength)

#undef QVT_LINE_LEADER_LENGTH

QVTError QVTLineAnnotGetDisplayCaption(QVTLineAnnot annot, QVTBool* display)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(display);
        *display = QVT::AnnotOf<DAL::Line>(annot)->GetDisplayCaption() ? 1 : 0;
    });
}

QVTError QVTLineAnnotSetDisplayCaption(QVTLineAnnot annot, QVTBool display)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT::AnnotOf<DAL::Line>(annot)->SetDisplayCaption(display != 0);
    });
}

QVTError QVTLineAnnotGetCaptionPos(QVTLineAnnot annot, int* position)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(position);
        *position = static_cast<int>(QVT::AnnotOf<DAL::Line>(annot)->GetCaptionPositioning());
    });
}

QVTError QVTLineAnnotSetCaptionPos(QVTLineAnnot annot, int position)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT::AnnotOf(annot);
        QVT_CHECK(position == 0 || position == 1, position);
        QVT::AnnotOf<DAL::Line>(annot)->SetCaptionPositioning(static_cast<DAL::Line::CaptionPositioning>(position));
    });
}

QVTError QVTLineAnnotGetCaptionOffset(QVTLineAnnot annot, double* horizontal, double* vertical)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(horizontal && vertical, !horizontal, !vertical);
        const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);
        const double unit = QVT::UserUnitOf(*line);
        const double h = line->GetCaptionOffset(true) * unit;
        const double v = line->GetCaptionOffset(false) * unit;
        *horizontal = h;
        *vertical = v;
    });
}

QVTError QVTLineAnnotSetCaptionOffset(QVTLineAnnot annot, double horizontal, double vertical)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);
        const double unit = QVT::UserUnitOf(*line);
        const double h = horizontal / unit, v = vertical / unit;
        // Both tested before the first is stored: the pair changes whole.
        QVT_CHECK(std::isfinite(h) && std::isfinite(v), horizontal, vertical);
        line->SetCaptionOffset(h, true);
        line->SetCaptionOffset(v, false);
    });
}

QVTError QVTLineAnnotGetMeasure(QVTLineAnnot annot, QVTString* measure)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(measure);
        const COS::NameString name = QVT::AnnotOf<DAL::Line>(annot)->GetMeasure();
        *measure = QVT::NewStringFromNarrow(COS::NameConvert(name));
    });
}

QVTError QVTLineAnnotSetMeasure(QVTLineAnnot annot, const wchar_t* measure)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(measure);
        const DAL::Line::Ptr line = QVT::AnnotOf<DAL::Line>(annot);
        line->SetMeasure(COS::NameConvert(QVT::ToNarrow(measure)));
    });
}
