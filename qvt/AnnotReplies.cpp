// Replies through the C interface: the direct replies of an annotation and
// new replies of thirteen kinds. A reply is made by the page's own creating
// operation on the answered annotation's page, so it takes the same
// arguments, conversions and refusals as its page counterpart; only the
// first argument is the annotation answered.
#include <cstring>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/Underline.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/AnnotLists.h"
#include "qvt/Converters.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace COS = PDL::COS;
namespace DAL = PDL::DAL;

QVTError QVTAnnotGetNumOfReplies(QVTAnnot annot, int* count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(count);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *count = QVT::ToInt(held->GetReplies().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTAnnotGetReplies(QVTAnnot annot, QVTMarkupAnnot* replies)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(replies);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT::WholeListToHandles(held->GetReplies(), replies, qvtFunction, __LINE__);
    });
}

// A reply in the rectangle of two opposite corners.
#define QVT_ANNOT_REPLY_WITH_RECT(Name, Adder)                                                                  \
    QVTError QVTAnnotReplyWith##Name(QVTAnnot annot, double x1, double y1, double x2, double y2,               \
                                     const wchar_t* name, QVT##Name##Annot* reply)                               \
    {                                                                                                           \
        return QVT_CALL({                                                                                       \
            QVT_CHECK(annot);                                                                                   \
            QVT_CHECK(reply);                                                                                   \
            const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);                                              \
            const PDL::RectAltUS rect = QVT::ToUserSpace(*held->GetPage(), x1, y1, x2, y2);                     \
            *reply = QVT::NewAnnotHandle(held->Adder(rect, QVT::ToWide(name)));                                 \
        });                                                                                                     \
    }

QVT_ANNOT_REPLY_WITH_RECT(StickyNote, AddReplyStickyNote)
QVT_ANNOT_REPLY_WITH_RECT(Square, AddReplySquare)
QVT_ANNOT_REPLY_WITH_RECT(Circle, AddReplyCircle)

#undef QVT_ANNOT_REPLY_WITH_RECT

QVTError QVTAnnotReplyWithLine(QVTAnnot annot, double x1, double y1, double x2, double y2, const wchar_t* name,
                               QVTLineAnnot* reply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(reply);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        const PDL::SegmentUS segment = QVT::ToUserSpaceSegment(*held->GetPage(), x1, y1, x2, y2);
        *reply = QVT::NewAnnotHandle(held->AddReplyLine(segment, QVT::ToWide(name)));
    });
}

// A reply through the caller's points, in their order.
#define QVT_ANNOT_REPLY_WITH_POINTS(Name, Adder)                                                             \
    QVTError QVTAnnotReplyWith##Name(QVTAnnot annot, const QVTPoint* points, int count, const wchar_t* name, \
                                     QVT##Name##Annot* reply)                                               \
    {                                                                                                        \
        return QVT_CALL({                                                                                    \
            QVT_CHECK(annot);                                                                                \
            QVT_CHECK(points);                                                                               \
            QVT_CHECK(count >= 1);                                                                           \
            QVT_CHECK(reply);                                                                                \
            const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);                                           \
            const std::vector<PDL::PointUS> converted =                                                      \
                QVT::ToUserSpacePoints(*held->GetPage(), points, count);                                     \
            *reply = QVT::NewAnnotHandle(held->Adder(converted, QVT::ToWide(name)));                         \
        });                                                                                                  \
    }

QVT_ANNOT_REPLY_WITH_POINTS(Polygon, AddReplyPolygon)
QVT_ANNOT_REPLY_WITH_POINTS(PolyLine, AddReplyPolyLine)

#undef QVT_ANNOT_REPLY_WITH_POINTS

QVTError QVTAnnotReplyWithStamp(QVTAnnot annot, double x1, double y1, double x2, double y2, const wchar_t* icon,
                                const wchar_t* name, QVTStampAnnot* reply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(icon);
        QVT_CHECK(reply);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        const PDL::RectAltUS rect = QVT::ToUserSpace(*held->GetPage(), x1, y1, x2, y2);
        const COS::NameString iconName = COS::NameConvert(QVT::ToNarrow(icon));
        *reply = QVT::NewAnnotHandle(held->AddReplyStamp(rect, iconName, QVT::ToWide(name)));
    });
}

QVTError QVTAnnotReplyWithInk(QVTAnnot annot, const QVTPoint* points, int count, const wchar_t* name,
                              QVTInkAnnot* reply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(points);
        QVT_CHECK(count >= 1);
        QVT_CHECK(reply);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        // One stroke through every point.
        const std::vector<std::vector<PDL::PointUS>> paths(1,
                                                           QVT::ToUserSpacePoints(*held->GetPage(), points, count));
        *reply = QVT::NewAnnotHandle(held->AddReplyInk(paths, QVT::ToWide(name)));
    });
}

QVTError QVTAnnotReplyWithFileAttachment(QVTAnnot annot, double x1, double y1, double x2, double y2,
                                         const QVTPathChar* path, const wchar_t* description, const wchar_t* name,
                                         QVTFileAttachmentAnnot* reply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(path);
        QVT_CHECK(reply);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        const PDL::RectAltUS rect = QVT::ToUserSpace(*held->GetPage(), x1, y1, x2, y2);
        // The path is UTF-8; invalid bytes fail with "CEL::wrongFormat".
        const CEL::U8String bytes(reinterpret_cast<const unsigned char*>(path), std::strlen(path));
        const std::wstring file = CEL::ToWStr(bytes);
        *reply = QVT::NewAnnotHandle(
            held->AddReplyFileAttachment(rect, file, QVT::ToWide(description), QVT::ToWide(name)));
    });
}

// A text-markup reply over the caller's quadrilaterals.
#define QVT_ANNOT_REPLY_WITH_QUADS(Name, Adder)                                                                 \
    QVTError QVTAnnotReplyWith##Name(QVTAnnot annot, const QVTQuadrilateral* quads, int count,                 \
                                     const wchar_t* name, QVT##Name##Annot* reply)                             \
    {                                                                                                           \
        return QVT_CALL({                                                                                       \
            QVT_CHECK(annot);                                                                                   \
            QVT_CHECK(quads);                                                                                   \
            QVT_CHECK(count >= 1, count);                                                                       \
            QVT_CHECK(reply);                                                                                   \
            const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);                                              \
            const DAL::QuadPointsUS converted = QVT::Convert(quads, count, held->GetPage()->GetUserUnit());     \
            *reply = QVT::NewAnnotHandle(held->Adder(converted, QVT::ToWide(name)));                            \
        });                                                                                                     \
    }

QVT_ANNOT_REPLY_WITH_QUADS(Highlight, AddReplyHighlight)
QVT_ANNOT_REPLY_WITH_QUADS(Underline, AddReplyUnderline)
QVT_ANNOT_REPLY_WITH_QUADS(Squiggly, AddReplySquiggly)
QVT_ANNOT_REPLY_WITH_QUADS(StrikeOut, AddReplyStrikeOut)

#undef QVT_ANNOT_REPLY_WITH_QUADS
