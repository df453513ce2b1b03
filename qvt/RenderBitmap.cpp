/*
 * Sizes a pixel buffer, lends it to a renderer and finally moves it into a bitmap handle. The
 * constructor settles the byte counts, the buffer is allocated when first asked for, and Release
 * comes last because it gives the buffer away.
 */
#include "qvt/RenderBitmap.h"

#include <memory>

#include "qvt/Frame.h"

namespace Talvorennick {
namespace QVT {

RenderBitmap::RenderBitmap(int width, int height, int colorModel, int colorSpace, const char* qvtFunction)
    : m_Width(static_cast<std::uint32_t>(width)), m_Height(static_cast<std::uint32_t>(height)),
      m_ColorModel(colorModel), m_ColorSpace(colorSpace)
{
    std::uint32_t pixelBytes = 1;
    if (colorModel == 0) {
        QVT_CHECK(colorSpace == 0 || colorSpace == 1, colorSpace);
    } else if (colorModel == 1 || colorModel == 4) {
        QVT_CHECK(colorSpace >= 2 && colorSpace <= 4, colorSpace);
        pixelBytes = colorModel == 1 ? 3 : 4;
    } else {
        QVT_FAIL_ARG(colorModel, colorModel);
    }
    // Rows are addressed by a signed 32-bit stride and the byte count is held
    // in 32 bits: larger requests are refused, sized in 64 bits.
    m_RowSize = static_cast<std::uint64_t>(pixelBytes) * m_Width;
    // Rows are not padded: 5 RGB pixels take 15 bytes, and 10 such rows 150. A row size that
    // passes the check below, times a 32-bit height, cannot wrap in 64 bits.
    m_Size = m_RowSize * m_Height;
    QVT_CHECK(m_RowSize < (1ull << 31) && m_Size < (1ull << 32), width, height);
}

// Clears only when it allocates: after UnfilledPixels the size already matches, and the buffer
// comes back with its contents untouched.
std::uint8_t* RenderBitmap::Pixels()
{
    if (m_Pixels.GetSize() != m_Size)
        m_Pixels.Realloc(static_cast<std::size_t>(m_Size), 0);
    return m_Pixels.GetBytes();
}

std::uint8_t* RenderBitmap::UnfilledPixels()
{
    if (m_Pixels.GetSize() != m_Size)
        m_Pixels.ReallocUnfilled(static_cast<std::size_t>(m_Size));
    return m_Pixels.GetBytes();
}

PDL::DAL::Rendering::RenderTarget RenderBitmap::UnfilledTarget()
{
    return {UnfilledPixels(), m_Width, m_Height, Space(), Alpha(), Stride()};
}

PDL::DAL::Rendering::RenderTarget RenderBitmap::ClearedTarget()
{
    return {Pixels(), m_Width, m_Height, Space(), Alpha(), Stride()};
}

QVTBitmap RenderBitmap::Release()
{
    // Gives a bitmap that was never drawn a zeroed buffer; a drawn one is kept as it is.
    Pixels();
    std::unique_ptr<Bitmap> result(new Bitmap());
    result->m_Samples = std::move(m_Pixels);
    result->m_Width = static_cast<std::int32_t>(m_Width);
    // Fits because the constructor refused rows of 2^31 bytes or more. The handle stores the
    // stride as positive, whereas the render target takes it negated.
    result->m_Stride = static_cast<std::int32_t>(m_RowSize);
    result->m_Height = static_cast<std::int32_t>(m_Height);
    result->m_ColorModel = m_ColorModel;
    result->m_ColorSpace = m_ColorSpace;
    result->m_BitsPerComponent = 8;
    return QVT::Release(std::move(result));
}

} // namespace QVT
} // namespace Talvorennick
