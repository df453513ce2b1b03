/*
 * Brackets that save renderer state on construction and put it back on destruction, including when
 * an exception unwinds the scope. Context pushes the graphics state, raises the floor of the
 * saved-state stack above it and clears the text and path state; its destructor undoes this with a
 * Q. TargetGuard records the drawing target, which Switch or SwitchRegion may then replace. Nested
 * brackets must end in reverse order, since each restores the values it found.
 */
#include "pdl/dal/rendering/Context.h"

#include <algorithm>
#include <cstdlib>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

Context::Context(Renderer& renderer)
    : m_Renderer(renderer), m_BaseMatrix(renderer.m_BaseMatrix), m_TextMatrix(renderer.m_TextMatrix),
      m_TextLineMatrix(renderer.m_TextLineMatrix), m_InTextObject(renderer.m_InTextObject),
      m_PathOpen(renderer.m_PathOpen), m_ClipPending(renderer.m_ClipPending),
      m_SavedFloor(renderer.m_SavedStatesBase), m_IgnoredSaves(renderer.m_IgnoredSaves)
{
    // Refused before the first change: a constructor that throws gets no destructor call, so
    // nothing would undo a partial setup.
    if (renderer.m_Nesting >= Renderer::kMaxNesting)
        PDL_THROW(ERR_PDF_STRUCTURE, renderer.m_Nesting + 1);
    renderer.m_SavedStates.push_back(renderer.m_State);
    renderer.m_ColorCache.clear();
    renderer.m_TextMatrix.reset();
    renderer.m_TextLineMatrix.reset();
    renderer.m_InTextObject = false;
    renderer.m_PathOpen = false;
    renderer.m_ClipPending = false;
    renderer.m_IgnoredSaves = 0;
    // Taken after the push, so the state saved above lies below the floor. The destructor drops
    // everything over the floor and then has exactly that entry left for its Q.
    renderer.m_SavedStatesBase = renderer.m_SavedStates.size();
    ++renderer.m_Nesting;
}

Context::~Context()
{
    Renderer& r = m_Renderer;
    r.m_InTextObject = false;
    r.m_PathOpen = false;
    r.m_ClipPending = false;
    r.m_IgnoredSaves = 0;
    // Drops states that the nested content saved and never restored.
    while (r.m_SavedStates.size() > r.m_SavedStatesBase)
        r.m_SavedStates.pop_back();
    // The outer floor comes back before the Q, which has to take the entry that lay below the
    // nested floor.
    r.m_SavedStatesBase = m_SavedFloor;
    try {
        r.ProcessOperator_Q();
    } catch (...) {
        // Q fails only for a target without colour model, which the
        // renderer never has; the state is restored before it would throw.
    }
    // Put back only after the Q, which ran with these flags cleared.
    r.m_ClipPending = m_ClipPending;
    r.m_PathOpen = m_PathOpen;
    r.m_InTextObject = m_InTextObject;
    r.m_TextMatrix = m_TextMatrix;
    r.m_TextLineMatrix = m_TextLineMatrix;
    r.m_BaseMatrix = m_BaseMatrix;
    r.m_IgnoredSaves = m_IgnoredSaves;
    r.m_ColorCache.clear();
    --r.m_Nesting;
}

TargetGuard::TargetGuard(Renderer& renderer)
    : m_Renderer(renderer), m_Buffer(renderer.m_Buffer), m_Stride(renderer.m_Stride),
      m_ColorSpace(renderer.m_TargetColorSpace), m_Alpha(renderer.m_TargetAlpha), m_Knockout(renderer.m_Knockout)
{
    std::copy(renderer.m_Region, renderer.m_Region + 4, m_Region);
    // Without pipelines the row fields keep their defaults; they are not used then, because both
    // switches refuse to run.
    if (renderer.m_Pipes) {
        m_Rows = renderer.m_Pipes->m_TargetRows.buf();
        m_RowStride = renderer.m_Pipes->m_TargetRows.stride();
    }
}

TargetGuard::~TargetGuard()
{
    Renderer& r = m_Renderer;
    r.m_Buffer = m_Buffer;
    r.m_Stride = m_Stride;
    r.m_TargetColorSpace = m_ColorSpace;
    r.m_TargetAlpha = m_Alpha;
    r.m_Knockout = m_Knockout;
    // The pipelines are reattached only if a switch took place; the plain fields are restored
    // either way.
    if (m_Switched && r.m_Pipes)
        r.m_Pipes->Reattach(m_Rows, m_RowStride, m_Region);
    std::copy(m_Region, m_Region + 4, r.m_Region);
}

void TargetGuard::Switch(std::uint8_t* buffer, std::int32_t stride, ColorSpace colorSpace, bool alpha)
{
    // Called before any field changes, so an error raised for the colour space leaves the target
    // as it was.
    const ColorModel model = GetColorModel(colorSpace);
    const long long channels = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
    Renderer& r = m_Renderer;
    // The stride may be negative, hence its absolute value, taken in 64 bits. RGB with alpha at a
    // width of 100 needs at least 400 bytes.
    if (!buffer || !r.m_Pipes || std::llabs(static_cast<long long>(stride)) < (channels + (alpha ? 1 : 0)) * r.m_Width)
        PDL_THROW(ERR_WRONG_PARAM, stride);
    r.m_Buffer = buffer;
    r.m_Stride = stride;
    r.m_TargetColorSpace = colorSpace;
    r.m_TargetAlpha = alpha;
    r.m_Knockout = nullptr;
    r.m_Pipes->AttachTarget(buffer, stride);
    // The region becomes the whole target, replacing a smaller one an outer SwitchRegion may have
    // set.
    r.m_Region[0] = r.m_Region[1] = 0;
    r.m_Region[2] = std::int32_t(r.m_Width);
    r.m_Region[3] = std::int32_t(r.m_Height);
    m_Switched = true;
}

void TargetGuard::SwitchRegion(std::uint8_t* rows, const std::int32_t region[4], ColorSpace colorSpace, bool alpha)
{
    const ColorModel model = GetColorModel(colorSpace);
    const unsigned bpp = (model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4) + (alpha ? 1 : 0);
    Renderer& r = m_Renderer;
    // The region must be non-empty and lie within the target.
    if (!rows || !r.m_Pipes || region[0] < 0 || region[1] < 0 || region[2] > std::int32_t(r.m_Width) ||
        region[3] > std::int32_t(r.m_Height) || region[0] >= region[2] || region[1] >= region[3])
        PDL_THROW(ERR_WRONG_PARAM);
    // Rows are packed over the region's width alone: columns 10 to 30 in RGB with alpha give 20 x
    // 4 = 80 bytes.
    const std::int32_t rowBytes = (region[2] - region[0]) * std::int32_t(bpp);
    r.m_Buffer = rows;
    r.m_Stride = rowBytes;
    r.m_TargetColorSpace = colorSpace;
    r.m_TargetAlpha = alpha;
    r.m_Knockout = nullptr;
    r.m_Pipes->AttachRegion(rows, rowBytes, bpp, region);
    std::copy(region, region + 4, r.m_Region);
    m_Switched = true;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
