// QVTPageRender: a page drawn into a new bitmap, rows top first.
#include <cstdint>
#include <memory>
#include <vector>

#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/PageUnits.h"
#include "qvt/ProgressMonitor.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

const int ModelGray = 0;
const int ModelRGB = 1;
const int ModelRGBA = 4;

// Bytes per pixel of a colour model that goes with the colour space.
std::uint32_t BytesPerPixel(int colorModel, int colorSpace, const char* qvtFunction)
{
    if (colorModel == ModelGray) {
        if (colorSpace != 0 && colorSpace != 1)
            QVT_FAIL(QVT::ErrorCode::wrongParam, colorSpace);
        return 1;
    }
    if (colorModel == ModelRGB || colorModel == ModelRGBA) {
        if (colorSpace < 2 || colorSpace > 4)
            QVT_FAIL(QVT::ErrorCode::wrongParam, colorSpace);
        return colorModel == ModelRGB ? 3 : 4;
    }
    QVT_FAIL(QVT::ErrorCode::wrongParam, colorModel);
}

} // namespace

QVTError QVTPageRender(QVTPage page, int width, int height, int colorModel, int colorSpace, const double* background,
                       double shownX1, double shownY1, double shownX2, double shownY2, double drawnX1,
                       double drawnY1, double drawnX2, double drawnY2, int rotation, int adjustment,
                       QVTBool annotations, QVTBitmap* bitmap, QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(width >= 1 && height >= 1, width, height);
        QVT_CHECK(bitmap);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        const std::uint32_t pixelBytes = BytesPerPixel(colorModel, colorSpace, qvtFunction);
        // Rows are addressed by a signed 32-bit stride and the buffer is
        // sized in 32 bits further down: larger requests are refused.
        const std::uint64_t rowSize = static_cast<std::uint64_t>(pixelBytes) * static_cast<std::uint32_t>(width);
        const std::uint64_t size = rowSize * static_cast<std::uint32_t>(height);
        QVT_CHECK(rowSize < (1ull << 31) && size < (1ull << 32), width, height);

        std::vector<double> colour;
        if (background)
            colour.assign(background, background + (colorModel == ModelGray ? 1 : 3));
        const bool alpha = colorModel == ModelRGBA;
        const PDL::RectAltUS shown = QVT::ToUserSpace(*held, shownX1, shownY1, shownX2, shownY2);
        const PDL::RectAltUS drawn = QVT::ToUserSpace(*held, drawnX1, drawnY1, drawnX2, drawnY2);
        const int reduced = ((rotation % 360) + 360) % 360;
        QVT_CHECK(static_cast<unsigned>(adjustment) <= 3, adjustment);

        PDL::MemoryObject pixels;
        pixels.Realloc(static_cast<std::size_t>(size), 0);
        const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
        const CEL::RightAnglesDegs turn = QVT::ToRightAngles(reduced);
        // A negative stride: the first row in memory is the top row.
        held->Render(pixels.GetBytes(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                     static_cast<DAL::ColorSpace>(colorSpace + 1), colour, alpha, -static_cast<std::int32_t>(rowSize),
                     shown, drawn, turn, static_cast<DAL::Rendering::Renderer::RectAdjustment>(adjustment),
                     DAL::Rendering::Renderer::Options(), annotations != 0, nullptr, monitor.get());

        std::unique_ptr<QVT::Bitmap> result(new QVT::Bitmap());
        result->m_Samples = std::move(pixels);
        result->m_Width = width;
        result->m_Stride = static_cast<std::int32_t>(rowSize);
        result->m_Height = height;
        result->m_ColorModel = colorModel;
        result->m_ColorSpace = colorSpace;
        result->m_BitsPerComponent = 8;
        *bitmap = QVT::Release(std::move(result));
    });
}
