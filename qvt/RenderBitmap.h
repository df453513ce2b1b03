#pragma once
// The bitmap that a render function of the C interface draws into: 8 bits
// per component, colour model 0 (gray, colour space 0 or 1), 1 (RGB) or 4 (RGB
// with alpha; both colour space 2, 3 or 4), rows stored top row first.
#include <cstdint>

#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/RenderTarget.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

class RenderBitmap {
public:
    // Checks the colours and the size; allocates nothing.
    // "QVT::ErrorCode::wrongParam" with the function text given: a colour
    // space outside its model's (data: the space), another model (data: the
    // model), rows beyond a signed or buffers beyond an unsigned 32-bit size
    // (data: width, height).
    RenderBitmap(int width, int height, int colorModel, int colorSpace, const char* qvtFunction);

    std::uint32_t Width() const { return m_Width; }
    std::uint32_t Height() const { return m_Height; }
    PDL::DAL::ColorSpace Space() const { return static_cast<PDL::DAL::ColorSpace>(m_ColorSpace + 1); }
    bool Alpha() const { return m_ColorModel == 4; }
    // The number of background values the model takes: 1 or 3.
    int BackgroundValues() const { return m_ColorModel == 0 ? 1 : 3; }
    // A negative stride: the first row in memory is the top row.
    std::int32_t Stride() const { return -static_cast<std::int32_t>(m_RowSize); }

    // The zeroed buffer, allocated on the first call.
    std::uint8_t* Pixels();
    // The buffer, allocated on the first call and not cleared: for a drawing
    // that writes every pixel (the page renderer fills the background before
    // anything else), so that the bitmap is not cleared twice.
    std::uint8_t* UnfilledPixels();
    // UnfilledPixels with the size, the colour space, the alpha switch and
    // the stride, as the document layer's renderer takes them.
    PDL::DAL::Rendering::RenderTarget UnfilledTarget();
    // The same over the zeroed buffer (Pixels).
    PDL::DAL::Rendering::RenderTarget ClearedTarget();
    // A new bitmap handle owning the buffer.
    QVTBitmap Release();

private:
    std::uint32_t m_Width, m_Height;
    int m_ColorModel, m_ColorSpace;
    std::uint64_t m_RowSize = 0, m_Size = 0;
    PDL::MemoryObject m_Pixels;
};

} // namespace QVT
} // namespace Talvorennick
