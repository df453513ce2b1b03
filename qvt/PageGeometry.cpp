// The geometry of a page through the C interface: the five boxes and the
// rotation, scaling, redaction, and explicit destinations to the page.
// Coordinates are user space times the page's user unit; scale factors and
// destination coordinates are passed on unconverted.
#include <cmath>
#include <memory>

#include "pdl/adp/navigation/Destination.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/content/ContentEditor.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/PageOf.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
using QVT::PageOf;

// A getter reports which of its outputs are null; a setter takes two
// opposite corners in any order and refuses a box of zero width or height.
#define QVT_PAGE_BOX(Box)                                                                                 \
    QVTError QVTPageGet##Box(QVTPage page, double* left, double* bottom, double* right, double* top)     \
    {                                                                                                      \
        return QVT_CALL({                                                                                  \
            QVT_CHECK(page);                                                                               \
            QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);                       \
            const DAL::Page::Ptr held = PageOf(page);                                                      \
            const PDL::RectAltUS box = QVT::FromUserSpace(*held, held->Get##Box());                        \
            *left = box.x1;                                                                                \
            *bottom = box.y1;                                                                              \
            *right = box.x2;                                                                               \
            *top = box.y2;                                                                                 \
        });                                                                                                \
    }                                                                                                      \
    QVTError QVTPageSet##Box(QVTPage page, double x1, double y1, double x2, double y2)                     \
    {                                                                                                      \
        return QVT_CALL({                                                                                  \
            QVT_CHECK(page);                                                                               \
            const DAL::Page::Ptr held = PageOf(page);                                                      \
            const PDL::RectAltUS box = QVT::ToUserSpace(*held, x1, y1, x2, y2);                            \
            /* A box without area would leave the page nothing to draw. */                                \
            QVT_CHECK(box.x1 < box.x2 && box.y1 < box.y2, x1, y1, x2, y2);                                 \
            held->Set##Box(box);                                                                           \
        });                                                                                                \
    }

QVT_PAGE_BOX(MediaBox)
QVT_PAGE_BOX(CropBox)
QVT_PAGE_BOX(BleedBox)
QVT_PAGE_BOX(TrimBox)
QVT_PAGE_BOX(ArtBox)

#undef QVT_PAGE_BOX

QVTError QVTPageGetRotation(QVTPage page, int* rotation)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(rotation);
        *rotation = PageOf(page)->GetRotation().GetValue();
    });
}

QVTError QVTPageSetRotation(QVTPage page, int rotation)
{
    return QVT_CALL({
        QVT_CHECK(page);
        const DAL::Page::Ptr held = PageOf(page);
        held->SetRotation(QVT::ToRightAngles(rotation));
    });
}

QVTError QVTPageScale(QVTPage page, double sx, double sy)
{
    return QVT_CALL({
        QVT_CHECK(page);
        PageOf(page)->Scale(sx, sy);
    });
}

QVTError QVTPageRedactContent(QVTPage page, double xa, double ya, double xb, double yb)
{
    return QVT_CALL({
        QVT_CHECK(page);
        const DAL::Page::Ptr held = PageOf(page);
        const boost::shared_ptr<DAL::ContentEditor> editor = held->GetContentEditor();
        editor->Redact(QVT::ToUserSpace(*held, xa, ya, xb, yb));
    });
}

QVTError QVTPageCreateExplicitDest(QVTPage page, int fitType, double left, double bottom, double right, double top,
                                   double zoom, QVTDestination* destination)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(!(zoom <= 0), zoom);
        QVT_CHECK(destination);
        const DAL::Page::Ptr held = PageOf(page);
        DAL::Destination::Ptr made;
        switch (fitType) {
        case PDL::ADP::Destination::XYZ:
            // A NaN zoom keeps the viewer's zoom, as an absent one does.
            made.reset(new DAL::Destination(held, left, top, std::isnan(zoom) ? 0 : zoom));
            break;
        case PDL::ADP::Destination::Fit:
            made.reset(new DAL::Destination(held, false));
            break;
        case PDL::ADP::Destination::FitH:
            made.reset(new DAL::Destination(held, top, true, false));
            break;
        case PDL::ADP::Destination::FitV:
            made.reset(new DAL::Destination(held, left, false, false));
            break;
        case PDL::ADP::Destination::FitR:
            made.reset(new DAL::Destination(held, left, bottom, right, top));
            break;
        case PDL::ADP::Destination::FitB:
            made.reset(new DAL::Destination(held, true));
            break;
        case PDL::ADP::Destination::FitBH:
            made.reset(new DAL::Destination(held, top, true, true));
            break;
        case PDL::ADP::Destination::FitBV:
            made.reset(new DAL::Destination(held, left, false, true));
            break;
        default:
            QVT_FAIL_ARG(fitType, fitType);
        }
        *destination = QVT::Release(std::make_unique<QVT::Destination>(made));
    });
}
