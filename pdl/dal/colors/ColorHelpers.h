#pragma once
// Helpers shared by the colour conversions: profiles of calibrated and Lab
// spaces, the values of no colour and of "All" tints, and the test for
// DeviceN spaces made only of process colourants.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/colors/Lcms.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
class Function;
} // namespace ADP

namespace DAL {

// Base and alternate spaces nest, and a file can make them lead back to
// themselves: conversions refuse deeper nesting ("PDL::ERR_PDF_STRUCTURE").
const unsigned kMaxColorNesting = 8;
// DeviceN spaces have at most this many colourants.
const std::size_t kMaxColorants = 32;

// min(hi, max(lo, v)): NaN becomes lo.
inline double ClampTo(double v, double lo, double hi)
{
    return std::min(hi, std::max(lo, v));
}

// New profiles of a CalGray, CalRGB or Lab space; the caller closes them.
// Little CMS makes none: "PDL::ERR_WRONG_PARAM".
LcmsProfile CreateProfile_CalGray(const ADP::ColorSpace& space);
LcmsProfile CreateProfile_CalRGB(const ADP::ColorSpace& space);
LcmsProfile CreateProfile_CalLab(const ADP::ColorSpace& space);

// One colour from a profile into Lab (L* 0 to 100, a* and b* signed), and
// into an ICC profile's N components (gray and RGB clamped to 0 to 1, CMYK
// ink divided by 100 and clamped, Lab as it comes). Each makes its own
// transform. Null profile or input, N of 0 or other than the ICC profile's
// channel count, no transform: "PDL::ERR_WRONG_PARAM".
void GetLABColor(LcmsProfile source, const double* input, LcmsProfile lab, std::vector<double>& output,
                 std::uint32_t intent);
void GetIccColor(LcmsProfile source, const double* input, LcmsProfile icc, std::vector<double>& output, int n,
                 std::uint32_t intent);

// The component value of no colour: 1 for gray and RGB targets, 0 for CMYK.
// A target outside 1 to 6: "PDL::ERR_INCONSISTENCY".
double GetNone(ColorSpace target);
void GetNone(ColorSpace target, double* output, std::size_t count);
// Each tint t as the target's colour of a Separation "All": 1 - t per gray or
// RGB component, t per CMYK component; no clamping.
void GetTint(ColorSpace target, const double* tints, std::uint32_t count, double* output);
// The colourants, alternate space and tint transform of a Separation or
// DeviceN space (pointers into the space). A DeviceN of no colourants or more
// than kMaxColorants: "PDL::ERR_PDF_STRUCTURE" (the count).
struct TintSpace {
    bool separation;
    std::vector<std::string> names;
    const ADP::Memory::SwapablePtr<ADP::ColorSpace>* alternate;
    const ADP::Memory::SwapablePtr<ADP::Function>* tint;

    bool IsAll() const { return separation && names[0] == "All"; }
    bool IsNone() const
    {
        return std::all_of(names.begin(), names.end(), [](const std::string& name) { return name == "None"; });
    }
};
TintSpace GetTintSpace(const ADP::ColorSpace& space);

// True when every name is Cyan, Magenta, Yellow or Black; the positions give
// each name's CMYK component (emptied when false).
bool GetCMYKColorants(const std::vector<std::string>& names, std::vector<int>& positions);

// The ranges a space's components take from samples and palette bytes: L* 0
// to 100 and the Range of a Lab space, the stream's Range of an ICC-based
// one; none (0 to 1 each) for the others.
std::vector<double> SampleRanges(const ADP::ColorSpace& space);

// The colours in the base space of `count` palette indices of an Indexed
// space, m components each into `base`: each byte of the entry mapped from
// 0..255 onto its component's range. An index is taken whole within [0,
// hival] (NaN reads entry 0); an entry beyond the table:
// "PDL::ERR_PDF_STRUCTURE" (the index).
void PaletteColors(const ADP::ColorSpace& indexed, const double* indices, std::size_t count,
                   std::vector<double>& base);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
