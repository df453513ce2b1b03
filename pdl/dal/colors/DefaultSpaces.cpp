/*
 * Keeps four process-wide colour settings behind one mutex; the setter replaces all four together,
 * and each getter returns a copy of one.
 */
#include "pdl/dal/colors/DefaultSpaces.h"

#include <mutex>

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

std::mutex l_DefaultSpacesLock;
ColorSpace l_DefaultGrayCS = ColorSpace::Gray18;
ColorSpace l_DefaultRGBCS = ColorSpace::SRGB;
ColorSpace l_DefaultCMYKCS = ColorSpace::CMYK;
bool l_MatchNewCSToDeviceCS = true;

} // namespace

ColorSpace GetDefaultGrayCS()
{
    std::lock_guard<std::mutex> lock(l_DefaultSpacesLock);
    return l_DefaultGrayCS;
}

ColorSpace GetDefaultRGBCS()
{
    std::lock_guard<std::mutex> lock(l_DefaultSpacesLock);
    return l_DefaultRGBCS;
}

ColorSpace GetDefaultCMYKCS()
{
    std::lock_guard<std::mutex> lock(l_DefaultSpacesLock);
    return l_DefaultCMYKCS;
}

bool MatchNewCSToDeviceCS()
{
    std::lock_guard<std::mutex> lock(l_DefaultSpacesLock);
    return l_MatchNewCSToDeviceCS;
}

// Holding the lock across all four writes keeps a getter from seeing a value half set. Getters
// lock one call at a time, so values read by several calls around a set can come from two
// settings.
void SetDefaultSpaces(ColorSpace gray, ColorSpace rgb, ColorSpace cmyk, bool matchNewCSToDeviceCS)
{
    std::lock_guard<std::mutex> lock(l_DefaultSpacesLock);
    l_DefaultGrayCS = gray;
    l_DefaultRGBCS = rgb;
    l_DefaultCMYKCS = cmyk;
    l_MatchNewCSToDeviceCS = matchNewCSToDeviceCS;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
