#pragma once
// The target colour spaces of the document layer and their colour models.
namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
namespace Memory {
template <class T>
class SwapablePtr;
} // namespace Memory
} // namespace ADP

namespace DAL {

enum class ColorSpace : int {
    Gray18 = 1,   // gray, gamma 1.8
    Gray22 = 2,   // gray, gamma 2.2
    SRGB = 3,
    AdobeRGB = 4, // Adobe RGB (1998)
    AppleRGB = 5,
    CMYK = 6      // ISO Coated v2
};

enum class ColorModel : int { Gray = 20, RGB = 30, CMYK = 40 };

// 20 for 1 and 2, 30 for 3 to 5, 40 for 6; any other value:
// "PDL::ERR_INCONSISTENCY" with the value.
ColorModel GetColorModel(ColorSpace cs);

// DeviceGray, DeviceRGB or DeviceCMYK; and Indexed, Pattern, Separation or
// DeviceN. An empty handle: "PDL::ERR_WRONG_PARAM".
bool IsDeviceColorSpace(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs);
bool IsSpecialColorSpace(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs);

// The target space that best shows a typed colour space; true when it is the
// space itself (the Device families). Pattern:
// "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; an empty handle or a family above
// 10: "PDL::ERR_WRONG_PARAM"; so is an Indexed space without its base. The
// match is written only on success.
bool GetBestCSMatch(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, ColorSpace& match);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
