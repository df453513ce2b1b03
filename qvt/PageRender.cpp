// QVTPageRender: a page drawn into a new bitmap, rows top first.
#include <memory>
#include <vector>

#include "pdl/dal/Page.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/PageUnits.h"
#include "qvt/ProgressMonitor.h"
#include "qvt/RenderBitmap.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

typedef DAL::Rendering::RectAdjustment Adjustment;
// The caller's number is cast straight to this enumeration for Page::Render, so a renumbered
// enumerator has to stop the build instead of silently picking another adjustment.
static_assert(static_cast<int>(Adjustment::None) == QVT_ADJUST_NONE &&
                  static_cast<int>(Adjustment::Inward) == QVT_ADJUST_INWARD &&
                  static_cast<int>(Adjustment::Outward) == QVT_ADJUST_OUTWARD &&
                  static_cast<int>(Adjustment::Nearest) == QVT_ADJUST_NEAREST,
              "the public names of the edge adjustments");

// The target is built before the background is read, because the colour model decides how many
// doubles are taken from the caller's array: one for model 0, three for models 1 and 4. A null
// background leaves the vector empty. The output handle is written only after Render returns, so a
// failure on the way leaves it as the caller had it.
QVTError QVTPageRender(QVTPage page, int width, int height, int colorModel, int colorSpace, const double* background,
                       double shownX1, double shownY1, double shownX2, double shownY2, double drawnX1,
                       double drawnY1, double drawnX2, double drawnY2, int rotation, int adjustment,
                       QVTBool annotations, QVTBitmap* bitmap, QVTMonitor callback, void* userData)
{
    // The size check comes before RenderBitmap, which casts both numbers to unsigned: -1 would
    // turn into 4294967295. The adjustment is compared as unsigned too, so one comparison also
    // refuses negative numbers. A rotation of -90 is reduced to 270, and 450 to 90, before
    // ToRightAngles sees it.
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(width >= 1 && height >= 1, width, height);
        QVT_CHECK(bitmap);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        QVT::RenderBitmap target(width, height, colorModel, colorSpace, qvtFunction);

        std::vector<double> colour;
        if (background)
            colour.assign(background, background + target.BackgroundValues());
        const PDL::RectAltUS shown = QVT::ToUserSpace(*held, shownX1, shownY1, shownX2, shownY2);
        const PDL::RectAltUS drawn = QVT::ToUserSpace(*held, drawnX1, drawnY1, drawnX2, drawnY2);
        const int reduced = ((rotation % 360) + 360) % 360;
        QVT_CHECK(static_cast<unsigned>(adjustment) <= 3, adjustment);

        // Page::Render makes its renderer first, which fills every pixel
        // with the background; a failure before that leaves no bitmap.
        const DAL::Rendering::RenderTarget pixels = target.UnfilledTarget();
        const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
        const CEL::RightAnglesDegs turn = QVT::ToRightAngles(reduced);
        held->Render(pixels, colour, shown, drawn, turn, static_cast<DAL::Rendering::RectAdjustment>(adjustment),
                     DAL::Rendering::RenderOptions(), annotations != 0, nullptr, monitor.get());
        *bitmap = target.Release();
    });
}
