#pragma once
// An offscreen buffer over a region of the target: a paint's layer, a
// transparency group's pixels or a soft mask's group. Included only by the
// renderer's transparency files.
#include <cstdint>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// The colour channels of a layer in that colour space: 1, 3 or 4.
unsigned Channels(ColorSpace colorSpace);

// An offscreen buffer over a region of the target.
struct Renderer::Layer {
    std::int32_t m_Region[4] = {0, 0, 0, 0};
    ColorSpace m_ColorSpace = ColorSpace::SRGB;
    // The group's own colour space when it differs in model from the target.
    ColorSpacePtr m_ConvertFrom;
    unsigned m_Channels = 3;
    bool m_Alpha = true;
    // Drawn from transparent: the colour bytes are premultiplied by alpha.
    bool m_Premultiplied = true;
    std::vector<std::uint8_t> m_Pixels;
    // A non-isolated group's backdrop as it was copied.
    std::vector<std::uint8_t> m_Backdrop;

    unsigned Bpp() const { return m_Channels + (m_Alpha ? 1 : 0); }
    std::int32_t Width() const { return m_Region[2] - m_Region[0]; }
    std::int32_t Height() const { return m_Region[3] - m_Region[1]; }
    // The backdrop's pixel at device pixel (x, y); null outside the region
    // or without a backdrop.
    const std::uint8_t* BackdropAt(int x, int y) const
    {
        if (m_Backdrop.empty() || x < m_Region[0] || y < m_Region[1] || x >= m_Region[2] || y >= m_Region[3])
            return nullptr;
        return &m_Backdrop[(std::size_t(y - m_Region[1]) * std::size_t(Width()) + std::size_t(x - m_Region[0])) *
                           Bpp()];
    }
    // Counts `bytes` against the renderer's budget for offscreen buffers
    // until the layer goes; beyond it: "PDL::ERR_NOT_ENOUGH_RESOURCES".
    void Charge(std::size_t& budget, std::size_t bytes)
    {
        if (bytes > Renderer::kMaxLayerBytes - budget)
            PDL_THROW(ERR_NOT_ENOUGH_RESOURCES, static_cast<unsigned long long>(bytes));
        budget += bytes;
        m_Budget = &budget;
        m_Charged += bytes;
    }
    // The bytes of the layer's pixels.
    std::size_t Bytes() const { return std::size_t(Width()) * std::size_t(Height()) * Bpp(); }
    // Whether the pixels fit in what the budget has left.
    bool Fits(std::size_t budget) const { return Bytes() <= Renderer::kMaxLayerBytes - budget; }
    // Transparent pixels, charged to `budget`.
    void Allocate(std::size_t& budget)
    {
        const std::size_t bytes = Bytes();
        Charge(budget, bytes);
        m_Pixels.assign(bytes, 0);
    }
    Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer()
    {
        if (m_Budget)
            *m_Budget -= m_Charged;
    }

private:
    std::size_t* m_Budget = nullptr;
    std::size_t m_Charged = 0;
};

// Sets a flag for the life of the scope.
class FlagScope {
public:
    FlagScope(bool& flag, bool value) : m_Flag(flag), m_Old(flag) { flag = value; }
    ~FlagScope() { m_Flag = m_Old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_Flag;
    bool m_Old;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
