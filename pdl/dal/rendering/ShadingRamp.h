#pragma once
// The colour ramp of axial and radial shadings: 1024 ready-made target
// colours, filled once per drawing. The shading's function is sampled at
// 1024 parameters in one evaluation (one per function of an array), the
// colours converted into the target colour space in one run, and the bytes
// rounded; then the ramp is reversed where asked and its ends made
// transparent where the shading does not extend.
//
// Entry j stands for the parameter s_j: 0 for the first f entries (the
// leading run, f = ⌊1024 × leadFraction⌋ when the first end extends), then
// (j − f) / (1024 − 1024 × leadFraction). The parameter is mapped onto the
// shading's Domain [t0 t1] before the functions see it.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/PixelFormats.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/ShadingFrame.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;

namespace Rendering {

struct ImageStore;

const unsigned kRampSize = 1024;

// A colour component as a byte: clamped to [0, 1] first (a Device colour
// copied as given may lie outside), then c × 255 + 0.5 truncated.
std::uint8_t ShadingByte(double c);

// A function of one input and at least `outputs` outputs, else
// "PDL::ERR_PDF_SYNTAX": anything else would leave part of the colours unset.
void CheckShadingFunction(const FunctionPtr& function, std::size_t outputs);

// One entry: the target's components (1, 3 or 4 bytes, the rest 0), then
// alpha.
typedef std::uint8_t RampBytes[kRampSize][5];

// The ramp as bytes. `domain` is the shading's Domain (empty for [0 1]);
// `leadFraction` is clamped to [0, 1]. A colour space of no components, a
// function taking other than one input or giving fewer outputs than the
// colour space has components, or an array with fewer functions than
// components: "PDL::ERR_PDF_SYNTAX"; more outputs: "PDL::ERR_SMALL_BUFFER";
// other errors of the functions and of the conversion pass on. An end that
// does not extend is transparent, or `outside` (the target's components and
// alpha) where given: a shading pattern's Background. With a
// store, converted colours are taken from it where the same colours were
// converted before, and kept in it.
void FillRampBytes(Core& core, const Renderer::ColorSpacePtr& colorSpace, ColorSpace target,
                   const ShadingFunction& functions, const std::vector<double>& domain, bool extendFirst,
                   bool extendLast, double leadFraction, bool reverse, RampBytes& ramp,
                   ImageStore* store = nullptr, const std::uint8_t* outside = nullptr);

// Ramps whose colours were converted in this process (for tests).
std::uint64_t ConvertedRamps();

// The ramp in the colour type of the target's pixel format.
template <class Array>
void FillColorArray(Core& core, const Renderer::ColorSpacePtr& colorSpace, ColorSpace target, Array& ramp,
                    const ShadingFunction& functions, const std::vector<double>& domain, bool extendFirst,
                    bool extendLast, double leadFraction, bool reverse, ImageStore* store = nullptr,
                    const std::uint8_t* outside = nullptr)
{
    typedef typename std::remove_reference<decltype(ramp[0])>::type color_type;
    RampBytes bytes;
    FillRampBytes(core, colorSpace, target, functions, domain, extendFirst, extendLast, leadFraction, reverse,
                  bytes, store, outside);
    for (unsigned j = 0; j < kRampSize; ++j)
        ramp[j] = AGG::color_channels<color_type>::make(bytes[j], bytes[j][4]);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
