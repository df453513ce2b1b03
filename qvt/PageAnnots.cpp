// The root annotations of a page through the C interface: the list, its
// deletion, and new sticky notes, lines, squares, circles and popups.
#include <cstddef>
#include <vector>

#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"
#include "qvt/PageOf.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
using QVT::PageOf;

namespace {

typedef std::vector<DAL::Annotation::Ptr> Annots;

} // namespace

QVTError QVTPageGetNumOfAnnots(QVTPage page, int* count)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(count);
        const DAL::Page::Ptr held = PageOf(page);
        *count = QVT::ToInt(held->GetRootAnnotations().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTPageGetAnnots(QVTPage page, int first, int count, QVTAnnot* annots)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(first >= 0, first);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(annots);
        const DAL::Page::Ptr held = PageOf(page);
        QVT::ToHandles<Annots, QVT::Annot>(held->GetRootAnnotations(), static_cast<std::size_t>(first),
                                           static_cast<std::size_t>(count), annots);
    });
}

QVTError QVTPageGetAllAnnots(QVTPage page, QVTMemory* memory)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(memory);
        const DAL::Page::Ptr held = PageOf(page);
        QVT::ToMemory<Annots, QVT::Annot>(held->GetRootAnnotations(), memory);
    });
}

QVTError QVTDeleteAnnots(const QVTAnnot* annots, int count)
{
    return QVT_CALL({
        QVT_CHECK(annots);
        QVT_CHECK(count >= 1, count);
        // Every element is checked before the first deletion, so that a bad
        // element leaves the document as it was.
        Annots held;
        held.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            QVT_CHECK(annots[i], i);
            held.push_back(QVT::AnnotOf(annots[i]));
        }
        for (const DAL::Annotation::Ptr& annotation : held)
            annotation->Delete();
    });
}

// A new root annotation in the rectangle of two opposite corners.
#define QVT_PAGE_CREATE_ROOT_RECT_ANNOT(Name, Adder)                                                          \
    QVTError QVTPageCreateRoot##Name##Annot(QVTPage page, double x1, double y1, double x2, double y2,        \
                                            const wchar_t* name, QVT##Name##Annot* annot)                    \
    {                                                                                                         \
        return QVT_CALL({                                                                                     \
            QVT_CHECK(page);                                                                                  \
            QVT_CHECK(annot);                                                                                 \
            const DAL::Page::Ptr held = PageOf(page);                                                         \
            const PDL::RectAltUS rect = QVT::ToUserSpace(*held, x1, y1, x2, y2);                              \
            *annot = QVT::NewAnnotHandle(held->Adder(rect, QVT::ToWide(name)));     \
        });                                                                                                   \
    }

QVT_PAGE_CREATE_ROOT_RECT_ANNOT(StickyNote, AddRootStickyNote)
QVT_PAGE_CREATE_ROOT_RECT_ANNOT(Square, AddRootSquare)
QVT_PAGE_CREATE_ROOT_RECT_ANNOT(Circle, AddRootCircle)
QVT_PAGE_CREATE_ROOT_RECT_ANNOT(Popup, AddRootPopup)

#undef QVT_PAGE_CREATE_ROOT_RECT_ANNOT

QVTError QVTPageCreateRootLineAnnot(QVTPage page, double x1, double y1, double x2, double y2, const wchar_t* name,
                                    QVTLineAnnot* annot)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(annot);
        const DAL::Page::Ptr held = PageOf(page);
        const PDL::SegmentUS segment = QVT::ToUserSpaceSegment(*held, x1, y1, x2, y2);
        *annot = QVT::NewAnnotHandle(held->AddRootLine(segment, QVT::ToWide(name)));
    });
}
