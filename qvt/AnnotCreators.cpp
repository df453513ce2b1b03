// New root polygons, polylines, ink strokes, stamps, file attachments and
// text markups on a page through the C interface.
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/Underline.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

// A new root annotation through `count` points: the vertices, or the one
// ink stroke (`Wrap` makes the page operation's argument of the points).
#define QVT_PAGE_CREATE_ROOT_POINTS_ANNOT(Name, Adder, Wrap)                                                  \
    QVTError QVTPageCreateRoot##Name##Annot(QVTPage page, const QVTPoint* points, int count, const wchar_t* name, \
                                            QVT##Name##Annot* annot)                                          \
    {                                                                                                         \
        return QVT_CALL({                                                                                     \
            QVT_CHECK(page);                                                                                  \
            QVT_CHECK(points);                                                                                \
            QVT_CHECK(count >= 1);                                                                            \
            QVT_CHECK(annot);                                                                                 \
            const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;                                     \
            const std::vector<PDL::PointUS> converted = QVT::ToUserSpacePoints(*held, points, count);         \
            *annot = QVT::NewAnnotHandle(held->Adder(Wrap(converted), QVT::ToWide(name)));                    \
        });                                                                                                   \
    }

namespace {

// Passes the points through unchanged, so that one macro body serves both the adders that take a
// vertex list and the ink adder, which takes a list of strokes. The result refers to the argument
// and is valid only as long as it lives. In the macro that is the local `converted`, which
// outlives the call to the adder.
const std::vector<PDL::PointUS>& Vertices(const std::vector<PDL::PointUS>& points) { return points; }

// The C interface gives an ink annotation a single stroke.
std::vector<std::vector<PDL::PointUS>> OneStroke(const std::vector<PDL::PointUS>& points) { return {points}; }

} // namespace

// Each of the three functions converts every point before it calls the adder, so a point that is
// not finite throws while the page is still unchanged. The count test has to come first, because
// ToUserSpacePoints casts the count to std::size_t for its reserve. On a page with user unit 2,
// the points (0, 0), (20, 0), (20, 10) become (0, 0), (10, 0), (10, 5). A single point passes the
// check here for all three kinds.
QVT_PAGE_CREATE_ROOT_POINTS_ANNOT(Polygon, AddRootPolygon, Vertices)
QVT_PAGE_CREATE_ROOT_POINTS_ANNOT(PolyLine, AddRootPolyLine, Vertices)
QVT_PAGE_CREATE_ROOT_POINTS_ANNOT(Ink, AddRootInk, OneStroke)

#undef QVT_PAGE_CREATE_ROOT_POINTS_ANNOT

QVTError QVTPageCreateRootStampAnnot(QVTPage page, double x1, double y1, double x2, double y2, const wchar_t* icon,
                                     const wchar_t* name, QVTStampAnnot* annot)
{
    // The corners may come in either order: on a page with user unit 2, (100, 50) and (20, 10)
    // give the rectangle 10, 5, 50, 25. The icon takes the same two conversions as ToIconName in
    // AnnotIcons.cpp, so a name given at creation and one set later are stored alike; change both
    // places together. The handle is written last, so a failure before that leaves the caller's
    // variable as it was.
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(icon);
        QVT_CHECK(annot);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        const PDL::RectAltUS rect = QVT::ToUserSpace(*held, x1, y1, x2, y2);
        const PDL::COS::NameString iconName = PDL::COS::NameConvert(QVT::ToNarrow(icon));
        *annot = QVT::NewAnnotHandle(held->AddRootStamp(rect, iconName, QVT::ToWide(name)));
    });
}

// Only the page, the path and the output are tested for null here. The description and the name go
// straight to QVT::ToWide, as the name does in the other creators.
QVTError QVTPageCreateRootFileAttachmentAnnot(QVTPage page, double x1, double y1, double x2, double y2,
                                              const QVTPathChar* path, const wchar_t* description,
                                              const wchar_t* name, QVTFileAttachmentAnnot* annot)
{
    // The path is read as UTF-8 whatever the locale, through a U8String into the wide text the
    // document layer takes. QVTFileAttachmentAnnotSaveFile decodes its path in the same way, so
    // one path string means the same file name in both. The rectangle and the path are both
    // converted before the page is asked to add anything.
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(path);
        QVT_CHECK(annot);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        const PDL::RectAltUS rect = QVT::ToUserSpace(*held, x1, y1, x2, y2);
        const std::string bytes(path);
        const std::wstring widePath = CEL::ToWStr(CEL::U8String(bytes.begin(), bytes.end()));
        *annot = QVT::NewAnnotHandle(
            held->AddRootFileAttachment(rect, widePath, QVT::ToWide(description), QVT::ToWide(name)));
    });
}

// A new root text markup over `count` quadrilaterals.
#define QVT_PAGE_CREATE_ROOT_MARKUP_ANNOT(Name, Adder)                                                        \
    QVTError QVTPageCreateRoot##Name##Annot(QVTPage page, const QVTQuadrilateral* quads, int count,          \
                                            const wchar_t* name, QVT##Name##Annot* annot)                    \
    {                                                                                                         \
        return QVT_CALL({                                                                                     \
            QVT_CHECK(page);                                                                                  \
            QVT_CHECK(quads);                                                                                 \
            QVT_CHECK(count >= 1, count);                                                                     \
            QVT_CHECK(annot);                                                                                 \
            const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;                                     \
            const DAL::QuadPointsUS converted = QVT::ToUserSpaceQuads(*held, quads, count);                   \
            *annot = QVT::NewAnnotHandle(held->Adder(converted, QVT::ToWide(name)));                          \
        });                                                                                                   \
    }

// The four functions differ only in the adder they call. All quadrilaterals go into one
// annotation, so a count of 2 gives a single markup over two areas, not two markups. They are
// converted together beforehand: if the second of three holds a NaN, the error carries index 1 and
// nothing is added. The count must be at least 1 and is reported when it is not.
QVT_PAGE_CREATE_ROOT_MARKUP_ANNOT(Highlight, AddRootHighlight)
QVT_PAGE_CREATE_ROOT_MARKUP_ANNOT(Underline, AddRootUnderline)
QVT_PAGE_CREATE_ROOT_MARKUP_ANNOT(Squiggly, AddRootSquiggly)
QVT_PAGE_CREATE_ROOT_MARKUP_ANNOT(StrikeOut, AddRootStrikeOut)

#undef QVT_PAGE_CREATE_ROOT_MARKUP_ANNOT
