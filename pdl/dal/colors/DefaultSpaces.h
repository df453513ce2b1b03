#pragma once
// The start-up colour settings: the spaces that DeviceGray, DeviceRGB and
// DeviceCMYK stand for, and whether a new colour space equal to its model's
// default is written as the Device space. Set by the layer's start-up; read
// by the colour code, which stays below start-up.
#include "pdl/dal/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// 1, 3, 6 and true before any start.
ColorSpace GetDefaultGrayCS();
ColorSpace GetDefaultRGBCS();
ColorSpace GetDefaultCMYKCS();
bool MatchNewCSToDeviceCS();
void SetDefaultSpaces(ColorSpace gray, ColorSpace rgb, ColorSpace cmyk, bool matchNewCSToDeviceCS);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
