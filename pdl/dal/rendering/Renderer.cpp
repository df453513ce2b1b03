/*
 * Sets up the target for drawing and keeps the machinery that the drawing code shares. The
 * Renderer constructor checks the target, paints the background straight into the caller's bytes
 * and only then builds Pipelines. The six pipelines of Pipelines draw through one row accessor,
 * m_TargetRows, so attaching it to another buffer redirects all of them at once. They also share
 * one coverage mask, whose contents are described by m_MaskInUse, m_AreaMask and m_AreaGivenBack;
 * code that fills the mask must keep those flags true to it. ResetRunState brings the state, the
 * mask and the rasterisers back to a known start.
 */
#include "pdl/dal/rendering/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/graphics/Dictionary_SoftMask.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/rendering/ImageStore.h"
#include "pdl/dal/rendering/OptionalContent.h"
#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// A model other than Gray or RGB counts as four channels, so CMYK with alpha takes 5 bytes, the
// largest pixel there is.
unsigned BytesPerPixel(ColorModel model, bool alpha)
{
    const unsigned channels = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
    return channels + (alpha ? 1 : 0);
}

// A colour value on 0 to 1 as a byte, halves rounded up.
std::uint8_t ToByte(double v)
{
    // 0.5 gives 128.0 and so 128; 1.0 gives 255.5, which the upper bound below turns into 255.
    const double scaled = v * 255.0 + 0.5;
    // Written as a negation so that NaN gives 0 as well; converting NaN or a value out of range to
    // a byte would be undefined.
    if (!(scaled > 0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return std::uint8_t(scaled);
}

} // namespace

// --- GraphicsState ---

Renderer::GraphicsState::GraphicsState() = default;
// Copies share the arrays behind m_SoftMaskData and m_GroupBuffer: writing into one in place would
// also change the states saved by q.
Renderer::GraphicsState::GraphicsState(const GraphicsState& other) = default;
Renderer::GraphicsState& Renderer::GraphicsState::operator=(const GraphicsState& other) = default;
Renderer::GraphicsState::GraphicsState(GraphicsState&& other) = default;
Renderer::GraphicsState& Renderer::GraphicsState::operator=(GraphicsState&& other) = default;
Renderer::GraphicsState::~GraphicsState() = default;

// m_ClipVersion goes back to 0 too, so scanlines cached under an earlier version 0 must be dropped
// separately, as ResetRunState does.
void Renderer::GraphicsState::Reset()
{
    *this = GraphicsState();
}

// --- Pipelines ---

Pipelines::Pipelines(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, std::int32_t stride)
    : m_Width(width), m_Height(height), m_TargetRows(buffer, width, height, stride),
      m_ClipMask(m_ClipMaskRows),
      m_Gray(m_TargetRows, m_ClipMask), m_GrayA(m_TargetRows, m_ClipMask), m_RGB(m_TargetRows, m_ClipMask),
      m_RGBA(m_TargetRows, m_ClipMask), m_CMYK(m_TargetRows, m_ClipMask), m_CMYKA(m_TargetRows, m_ClipMask)
{
}

// Made on first use, all 255. A mask given back still holds an area's coverage and is refilled
// whole; otherwise the bytes are returned as they stand, whatever was last drawn into them.
std::vector<std::uint8_t>& Pipelines::ClipMask()
{
    if (m_ClipMaskBuffer.empty()) {
        m_ClipMaskBuffer.assign(std::size_t(m_Width) * m_Height, 255);
        // Attached after the assignment, as the accessor keeps the bare pointer to the vector's
        // storage.
        m_ClipMaskRows.attach(m_ClipMaskBuffer.data(), m_Width, m_Height, int(m_Width));
    } else if (m_AreaGivenBack) {
        std::memset(m_ClipMaskBuffer.data(), 255, m_ClipMaskBuffer.size());
        m_AreaGivenBack = false;
    }
    return m_ClipMaskBuffer;
}

// The mask for a new area, all 0. It clears m_AreaMask, so the caller has to set that flag again
// once the area is drawn.
std::vector<std::uint8_t>& Pipelines::ZeroedClipMask()
{
    if (m_ClipMaskBuffer.empty()) {
        m_ClipMaskBuffer.assign(std::size_t(m_Width) * m_Height, 0);
        m_ClipMaskRows.attach(m_ClipMaskBuffer.data(), m_Width, m_Height, int(m_Width));
    } else if (m_AreaGivenBack) {
        // A mask given back is taken to be 0 outside m_AreaBounds, so only those inclusive bounds
        // are cleared, cut to the mask. With a width of 10, bounds of -3 to 12 become 0 to 9, 10
        // bytes a row; bounds that miss the mask clear nothing.
        const int x0 = std::max(m_AreaBounds[0], 0), y0 = std::max(m_AreaBounds[1], 0);
        const int x1 = std::min(m_AreaBounds[2], int(m_Width) - 1), y1 = std::min(m_AreaBounds[3], int(m_Height) - 1);
        for (int y = y0; x0 <= x1 && y <= y1; ++y)
            std::memset(m_ClipMaskBuffer.data() + std::size_t(y) * m_Width + std::size_t(x0), 0,
                        std::size_t(x1 - x0 + 1));
        m_AreaGivenBack = false;
    } else {
        std::memset(m_ClipMaskBuffer.data(), 0, m_ClipMaskBuffer.size());
    }
    m_AreaMask = false;
    return m_ClipMaskBuffer;
}

// Restores full coverage at once and drops all three flags; a mask never allocated needs no bytes
// written, since ClipMask makes it 255.
void Pipelines::FillClipMask()
{
    if (!m_ClipMaskBuffer.empty())
        std::memset(m_ClipMaskBuffer.data(), 255, m_ClipMaskBuffer.size());
    m_MaskInUse = false;
    m_AreaMask = false;
    m_AreaGivenBack = false;
}

// Leaves the bytes as they are and only notes that they are stale. The next ClipMask or
// ZeroedClipMask does the clearing, which for another area costs no more than the old bounds.
void Pipelines::GiveBackAreaMask()
{
    m_MaskInUse = false;
    m_AreaMask = false;
    m_AreaGivenBack = true;
}

// The size stays m_Width x m_Height, so the new buffer must hold that many rows at `stride`.
void Pipelines::AttachTarget(std::uint8_t* buffer, std::int32_t stride)
{
    m_TargetRows.attach(buffer, m_Width, m_Height, stride);
    m_Gray.Reset();
    m_GrayA.Reset();
    m_RGB.Reset();
    m_RGBA.Reset();
    m_CMYK.Reset();
    m_CMYKA.Reset();
}

void Pipelines::AttachRegion(std::uint8_t* rows, std::int32_t rowBytes, unsigned bpp, const std::int32_t region[4])
{
    // Row y of the accessor starts where pixel (0, y) would lie, so that
    // pixel (x, y) of the region is at its place; the base renderers keep
    // every drawing inside the region.
    const std::ptrdiff_t offset = std::ptrdiff_t(region[1]) * rowBytes + std::ptrdiff_t(region[0]) * bpp;
    // For a region starting at (10, 20) with 400 bytes a row and 4 a pixel, the offset is 8040;
    // pixel (10, 20) then lies at rows - 8040 + 8000 + 40, the first byte of the buffer. Without
    // the clip boxes set next, drawing outside the region would write outside the buffer.
    m_TargetRows.attach(rows - offset, m_Width, m_Height, rowBytes);
    ClipAll(region);
}

void Pipelines::Reattach(std::uint8_t* buf, int stride, const std::int32_t region[4])
{
    m_TargetRows.attach(buf, m_Width, m_Height, stride);
    ClipAll(region);
}

void Pipelines::ClipAll(const std::int32_t region[4])
{
    // Regions are half-open while AGG's clip boxes include their last pixel: 0, 0, 100, 50 becomes
    // 0, 0, 99, 49.
    const int x1 = region[2] - 1, y1 = region[3] - 1;
    auto clip = [&](auto& pipeline) {
        pipeline.m_Base.clip_box(region[0], region[1], x1, y1);
        pipeline.m_PlainBase.clip_box(region[0], region[1], x1, y1);
    };
    clip(m_Gray);
    clip(m_GrayA);
    clip(m_RGB);
    clip(m_RGBA);
    clip(m_CMYK);
    clip(m_CMYKA);
}

// The scanlines are kept under m_ClipVersion alone, so whoever changes m_Clip must also give the
// state a new version. m_HasClip is not looked at here. The reference shows the new clip after a
// later call with another version.
agg::scanline_storage_aa8& Pipelines::ClipScanlines(const Renderer::GraphicsState& state)
{
    if (!m_ClipScanlinesValid || m_ClipScanlinesVersion != state.m_ClipVersion) {
        // Stays false until the rebuild is complete, so an exception halfway cannot leave partial
        // scanlines marked as usable.
        m_ClipScanlinesValid = false;
        m_ClipRasterizer.reset();
        m_ClipRasterizer.filling_rule(agg::fill_non_zero);
        const ClipRegion& clip = state.m_Clip;
        // Empties the storage even when the clip is empty and nothing is rendered below; the
        // scanlines of the clip before would otherwise remain.
        m_ClipScanlines.prepare();
        if (!clip.IsEmpty()) {
            const double* box = clip.Box();
            m_ClipRasterizer.move_to_d(box[0], box[1]);
            m_ClipRasterizer.line_to_d(box[2], box[1]);
            m_ClipRasterizer.line_to_d(box[2], box[3]);
            m_ClipRasterizer.line_to_d(box[0], box[3]);
            m_ClipRasterizer.close_polygon();
            m_ClipRasterizer.SetMask(clip.Mask());
            agg::scanline32_u8 scanline;
            agg::render_scanlines(m_ClipRasterizer, scanline, m_ClipScanlines);
        }
        m_ClipRasterizer.reset();
        m_ClipScanlinesVersion = state.m_ClipVersion;
        m_ClipScanlinesValid = true;
    }
    return m_ClipScanlines;
}

// --- Renderer ---

bool Renderer::ColorKey::operator<(const ColorKey& other) const
{
    if (m_Components != other.m_Components)
        return m_Components < other.m_Components;
    if (m_Name != other.m_Name)
        return m_Name < other.m_Name;
    // Equal names can stand for different spaces in two contents, so the reference decides last.
    return m_Space.GetRef() < other.m_Space.GetRef();
}

Renderer::Renderer(const RenderTarget& target, std::vector<double> background, const RectAltUS& rect)
    : m_Buffer(target.Buffer), m_Width(target.Width), m_Height(target.Height), m_TargetColorSpace(target.Space),
      m_TargetAlpha(target.Alpha), m_Stride(target.Stride), m_Rect(rect),
      m_ClipMasks(std::make_shared<ClipMaskBudget>())
{
    std::uint8_t* const buffer = target.Buffer;
    const std::uint32_t width = target.Width, height = target.Height;
    const std::int32_t stride = target.Stride;
    m_ClipMasks->limit = kMaxClipMaskBytes;
    if (!buffer)
        PDL_THROW(ERR_WRONG_PARAM);
    // The negated test refuses NaN as well.
    for (double v : background)
        if (!(v >= 0 && v <= 1))
            PDL_THROW(ERR_WRONG_PARAM, v);
    const ColorModel model = GetColorModel(target.Space);
    const std::size_t channels = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
    if (!background.empty() && background.size() != channels)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(background.size()));
    // White in every model: no ink for CMYK, full light for gray and RGB.
    if (background.empty())
        background.assign(channels, model == ColorModel::CMYK ? 0.0 : 1.0);
    const unsigned bpp = BytesPerPixel(model, target.Alpha);
    // Computed in 64 bits, as the product can pass 32 bits for a very wide target.
    const long long rowBytes = static_cast<long long>(bpp) * width;
    if (stride == 0) {
        if (rowBytes > 0x7FFFFFFF)
            PDL_THROW(ERR_WRONG_PARAM, stride);
        // 100 pixels of RGBA make 400 bytes and a stride of -400. From here on m_Stride holds the
        // real value, while the local `stride` is still 0.
        m_Stride = -static_cast<std::int32_t>(rowBytes);
    } else if (std::llabs(static_cast<long long>(stride)) < rowBytes) {
        PDL_THROW(ERR_WRONG_PARAM, stride);
    }
    if (!(rect.x1 < rect.x2 && rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    m_Region[2] = std::int32_t(std::min<std::uint32_t>(width, 0x7FFFFFFF));
    m_Region[3] = std::int32_t(std::min<std::uint32_t>(height, 0x7FFFFFFF));

    // Room for CMYK and alpha; the loop fills only the colour channels, which leaves the alpha
    // byte 0.
    std::uint8_t pixel[5] = {0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < channels; ++i)
        pixel[i] = ToByte(background[i]);
    // One row is made, then copied to the others.
    const long long step = std::llabs(static_cast<long long>(m_Stride));
    // The height is tested too, since a target without rows may have no byte to write.
    for (std::uint32_t x = 0; x < width && height > 0; ++x)
        std::memcpy(buffer + std::size_t(x) * bpp, pixel, bpp);
    // The buffer pointer is the lowest address for either sign of the stride, so rows are stepped
    // by its absolute value. Padding bytes between rows are left untouched.
    for (std::uint32_t y = 1; y < height; ++y)
        std::memcpy(buffer + step * y, buffer, std::size_t(width) * bpp);
    // m_Pipes stays null here, so code that uses it has to test it first.
    if (width <= 1 || height <= 1)
        return;
    m_Pipes.reset(new Pipelines(buffer, width, height, m_Stride));
}

Renderer::~Renderer() = default;

Renderer::PixelFormat Renderer::TargetFormat() const
{
    switch (GetColorModel(m_TargetColorSpace)) {
    case ColorModel::Gray:
        return m_TargetAlpha ? PixelFormat::GrayA : PixelFormat::Gray;
    case ColorModel::RGB:
        return m_TargetAlpha ? PixelFormat::RGBA : PixelFormat::RGB;
    default:
        return m_TargetAlpha ? PixelFormat::CMYKA : PixelFormat::CMYK;
    }
}

// TargetFormat would take an unknown model for CMYK; this check throws instead.
void Renderer::CheckTargetModel() const
{
    const int model = static_cast<int>(GetColorModel(m_TargetColorSpace));
    if (model != 20 && model != 30 && model != 40)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(m_TargetColorSpace));
}

// Inside an uncoloured pattern's cell the colour is the pattern's, but the alpha still comes from
// the current state.
void Renderer::PackSolidColor(bool stroke, std::uint8_t out[5]) const
{
    PackColor(PaintColor(stroke), stroke ? m_State.m_StrokeAlpha : m_State.m_FillAlpha, out);
}

// Alpha is in out[4] for every model, unlike in the target, where it follows the last channel:
// gray 0.5 at alpha 1 gives 128, 0, 0, 0, 255. Missing components become 0.
void Renderer::PackColor(const std::vector<double>& color, double alpha, std::uint8_t out[5])
{
    for (int i = 0; i < 4; ++i)
        out[i] = i < int(color.size()) ? ToByte(color[std::size_t(i)]) : 0;
    out[4] = ToByte(alpha);
}

// Parsed forms and patterns, the colour cache and the text counts are left alone and so last from
// run to run.
void Renderer::ResetRunState()
{
    m_SavedStates.clear();
    m_SavedStatesBase = 0;
    m_State.Reset();
    m_PathOpen = false;
    m_ClipPending = false;
    m_InTextObject = false;
    m_ColorOpsIgnored = false;
    m_InPatternCell = false;
    m_UncolouredPattern = false;
    m_CompatDepth = 0;
    m_Nesting = 0;
    m_NestedRuns = 0;
    m_ActiveForms.clear();
    m_ActiveType3Fonts.clear();
    m_Type3LoopWarned = false;
    m_Models.clear();
    // Cleared together with the models, since it is a bare pointer to the document they belong to.
    m_ModelCore = nullptr;
    m_OuterMasks.clear();
    m_IgnoredSaves = 0;
    m_StackWarned = false;
    m_ClipMaskWarned = false;
    m_Path.remove_all();
    m_TextClipPath.remove_all();
    m_Images.reset();
    if (m_Pipes) {
        // In both cases the mask may hold an area's coverage, which would cut the drawing of the
        // next run.
        if (m_Pipes->m_MaskInUse || m_Pipes->m_AreaGivenBack)
            m_Pipes->FillClipMask();
        m_Pipes->m_StrokeRasterizer.reset();
        m_Pipes->m_FillRasterizer.reset();
        m_Pipes->m_ClipRasterizer.reset();
        // The fresh state has clip version 0, which could match scanlines kept from before.
        m_Pipes->m_ClipScanlinesValid = false;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
