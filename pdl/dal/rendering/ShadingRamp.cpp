/*
 * Builds the ramp in stages: the sample parameters, the function outputs, the converted colours,
 * the bytes, then the reversal and the ends. Outputs and converted colours lie entry by entry,
 * with one entry's components side by side. The functions run on every call, because their outputs
 * form the key under which the store is searched; a hit saves only the colour conversion.
 */
#include "pdl/dal/rendering/ShadingRamp.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/ImageStore.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Shared by the whole process and atomic, so fills on several threads can count at once. A ramp
// taken from the store adds nothing.
std::atomic<std::uint64_t> l_ConvertedRamps(0);

// Picks the families that the store key describes by family alone, so separate objects of one
// device space share a ramp.
bool IsRampDeviceFamily(ADP::ColorSpace::Type family)
{
    return family == ADP::ColorSpace::Type::DeviceGray || family == ADP::ColorSpace::Type::DeviceRGB ||
           family == ADP::ColorSpace::Type::DeviceCMYK;
}

} // namespace

std::uint64_t ConvertedRamps() { return l_ConvertedRamps.load(); }

void CheckShadingFunction(const FunctionPtr& function, std::size_t outputs)
{
    // The empty test comes first, so the counts are asked only of a function that is there.
    if (function.IsEmpty() || GetFuncM(function) != 1 || GetFuncN(function) < outputs)
        PDL_THROW(ERR_PDF_SYNTAX);
}

std::uint8_t ShadingByte(double c)
{
    // Written as a negation so that NaN also ends as 0.
    if (!(c > 0))
        return 0;
    if (c >= 1)
        return 255;
    // For example, 0.5 gives 128.0 and so 128; just below 1 the sum stays under 256, so the byte
    // cannot overflow.
    return std::uint8_t(c * 255 + 0.5);
}

void FillRampBytes(Core& core, const Renderer::ColorSpacePtr& colorSpace, ColorSpace target,
                   const ShadingFunction& functions, const std::vector<double>& domain, bool extendFirst,
                   bool extendLast, double leadFraction, bool reverse, RampBytes& ramp, ImageStore* store,
                   const std::uint8_t* outside)
{
    const std::size_t n = Colors::GetCompNum(colorSpace);
    const std::size_t m = Colors::GetCompNum(target);
    if (n == 0)
        PDL_THROW(ERR_PDF_SYNTAX);
    // NaN fails this test too and becomes 0.
    if (!(leadFraction > 0))
        leadFraction = 0;
    else if (leadFraction > 1)
        leadFraction = 1;

    unsigned f = 0;
    if (extendFirst && leadFraction != 0)
        f = std::min(kRampSize, static_cast<unsigned>(kRampSize * leadFraction));
    const double t0 = domain.size() == 2 ? domain[0] : 0.0, t1 = domain.size() == 2 ? domain[1] : 1.0;
    std::vector<double> parameters(kRampSize);
    const double span = kRampSize - kRampSize * leadFraction;
    for (unsigned j = 0; j < kRampSize; ++j) {
        // With a lead of 0.25 and the first end extended, f is 256 and span 768: entry 256 has s =
        // 0 and entry 1023 has 767/768, just short of t1. A lead of 1 makes span 0, and the test
        // keeps the division from happening.
        const double s = j < f || span <= 0 ? 0.0 : (j - f) / span;
        parameters[j] = t0 + s * (t1 - t0);
    }

    std::vector<double> outputs(n * kRampSize);
    if (!functions.first.IsEmpty()) {
        CheckShadingFunction(functions.first, n);
        core.Functions.Execute(functions.first, parameters.data(), kRampSize, outputs.data(), outputs.size());
    } else {
        if (functions.second.IsEmpty() || functions.second->size() < n)
            PDL_THROW(ERR_PDF_SYNTAX);
        std::vector<double> component(kRampSize);
        for (std::size_t k = 0; k < n; ++k) {
            const FunctionPtr function = functions.second->at(k);
            CheckShadingFunction(function, 1);
            core.Functions.Execute(function, parameters.data(), kRampSize, component.data(), component.size());
            // With n = 3, component 1 of entry 2 goes to index 7.
            for (unsigned j = 0; j < kRampSize; ++j)
                outputs[j * n + k] = component[j];
        }
    }

    // The same colours in the same space convert to the same values.
    ImageStore::RampKey key;
    const std::vector<double>* kept = nullptr;
    if (store) {
        key.m_Family = static_cast<int>(colorSpace->Family);
        // Other spaces are told apart by object, since two of one family may convert differently.
        key.m_Space = IsRampDeviceFamily(colorSpace->Family) ? nullptr : colorSpace.GetRef();
        key.m_Target = static_cast<int>(target);
        key.m_Colors = outputs;
        kept = store->Ramp(key);
    }
    std::vector<double> converted;
    if (kept) {
        converted = *kept;
    } else {
        converted.resize(m * kRampSize);
        core.Colors.ConvertColor(colorSpace, outputs.data(), static_cast<std::uint32_t>(outputs.size()), target,
                                 converted.data(), static_cast<std::uint32_t>(converted.size()), FunctionPtr(),
                                 FunctionPtr());
        ++l_ConvertedRamps;
        if (store)
            store->KeepRamp(key, converted);
    }
    for (unsigned j = 0; j < kRampSize; ++j) {
        // Clears the component bytes past m, which the loop below leaves alone.
        std::memset(ramp[j], 0, 5);
        for (std::size_t i = 0; i < m; ++i)
            ramp[j][i] = ShadingByte(converted[j * m + i]);
        ramp[j][4] = 255;
    }

    if (reverse) {
        // Entries 0 … f − 1 take the old last entry; entry k from f on the
        // old entry 1023 + f − k.
        RampBytes old;
        // The copy is needed because the loop overwrites entries it has yet to read. With f = 256,
        // entry 256 takes old 1023 and entry 1023 takes old 256, the first after the lead.
        std::memcpy(old, ramp, sizeof(old));
        for (unsigned k = 0; k < kRampSize; ++k)
            std::memcpy(ramp[k], old[k < f ? kRampSize - 1 : kRampSize - 1 + f - k], 5);
    }

    // The transparent entry: white (every component 255) with alpha 0.
    const std::uint8_t transparent[5] = {255, 255, 255, 255, 0};
    const std::uint8_t* end = outside ? outside : transparent;
    if ((leadFraction == 0) != extendFirst)
        std::memcpy(ramp[0], end, 5);
    // Done after the reversal, so extendLast concerns the last entry of the finished ramp.
    if (!extendLast)
        std::memcpy(ramp[kRampSize - 1], end, 5);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
