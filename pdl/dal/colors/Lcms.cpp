#include "pdl/dal/colors/Lcms.h"

#include <lcms2.h>

#include <boost/thread/lock_guard.hpp>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

void CloseProfile(void* profile)
{
    if (profile)
        cmsCloseProfile(profile);
}

void DeleteTransform(void* transform)
{
    if (transform)
        cmsDeleteTransform(transform);
}

} // namespace

LcmsProfileRef ShareProfile(LcmsProfile profile)
{
    if (!profile)
        return LcmsProfileRef();
    return LcmsProfileRef(profile, &CloseProfile);
}

std::uint32_t GetLCMSFormat(LcmsProfile profile, bool extraChannel)
{
    if (!profile)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile);
    std::uint32_t format = 0;
    switch (space) {
    case cmsSigGrayData:
        format = TYPE_GRAY_DBL;
        break;
    case cmsSigRgbData:
        format = TYPE_RGB_DBL;
        break;
    case cmsSigCmykData:
        format = TYPE_CMYK_DBL;
        break;
    case cmsSigLabData:
        format = TYPE_Lab_DBL;
        break;
    default:
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(space));
    }
    return extraChannel ? format + EXTRA_SH(1) : format;
}

std::uint32_t GetLCMSIntegerFormat(LcmsProfile profile, unsigned bits)
{
    if (!profile || (bits != 8 && bits != 16))
        return 0;
    const bool wide = bits == 16;
    switch (cmsGetColorSpace(profile)) {
    case cmsSigGrayData:
        return wide ? TYPE_GRAY_16_SE : TYPE_GRAY_8;
    case cmsSigRgbData:
        return wide ? TYPE_RGB_16_SE : TYPE_RGB_8;
    case cmsSigCmykData:
        return wide ? TYPE_CMYK_16_SE : TYPE_CMYK_8;
    default:
        return 0;
    }
}

unsigned ProfileChannels(LcmsProfile profile)
{
    if (!profile)
        return 0;
    switch (cmsGetColorSpace(profile)) {
    case cmsSigGrayData:
        return 1;
    case cmsSigRgbData:
    case cmsSigLabData:
        return 3;
    case cmsSigCmykData:
        return 4;
    default:
        return 0;
    }
}

LcmsTransformRef TransformCache::Get(const LcmsProfileRef& source, std::uint32_t inFormat,
                                     const LcmsProfileRef& target, std::uint32_t outFormat)
{
    if (!source || !target)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const Key key(source.get(), inFormat, target.get(), outFormat);
    boost::lock_guard<boost::mutex> lock(m_Lock);
    const auto found = m_Entries.find(key);
    if (found != m_Entries.end())
        return found->second.transform;
    cmsHTRANSFORM transform = cmsCreateTransform(source.get(), inFormat, target.get(), outFormat,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!transform)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    Entry entry;
    entry.source = source;
    entry.target = target;
    entry.transform = LcmsTransformRef(transform, &DeleteTransform);
    if (m_Entries.size() >= kLimit)
        m_Entries.clear();
    m_Entries.emplace(key, entry);
    return entry.transform;
}

void GetColors(TransformCache& cache, std::uint32_t count, const LcmsProfileRef& source, const double* input,
               const LcmsProfileRef& target, double* output)
{
    if (!source || !input || !target || !output)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const LcmsTransformRef transform =
        cache.Get(source, GetLCMSFormat(source.get(), false), target, GetLCMSFormat(target.get(), false));
    if (count > 0)
        cmsDoTransform(transform.get(), input, output, count);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
