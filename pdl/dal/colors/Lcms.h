#pragma once
// The Little CMS helpers every colour conversion uses: pixel formats of
// profiles, shared profile and transform handles, and the transform cache.
//
// Transforms are made once per (source profile, source format, target
// profile, target format) and kept by the colour management of a document,
// so that a page of many colour operators does not pay for a transform per
// colour. They are made without Little CMS's one-pixel cache, so one
// transform serves concurrent callers.
#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include <boost/shared_ptr.hpp>
#include <mutex>

namespace Talvorennick {
namespace PDL {
namespace DAL {

typedef void* LcmsProfile;
typedef void* LcmsTransform;
// A profile or transform handle closed when the last share goes.
typedef boost::shared_ptr<void> LcmsProfileRef;
typedef boost::shared_ptr<void> LcmsTransformRef;

// Takes ownership of a profile handle (null gives an empty reference).
LcmsProfileRef ShareProfile(LcmsProfile profile);

// The double-precision pixel format of a profile's colour space (gray, RGB,
// CMYK, Lab), with one extra channel when asked. Null:
// "PDL::ERR_WRONG_PARAM"; another colour space: "PDL::ERR_WRONG_PARAM" with
// its signature.
std::uint32_t GetLCMSFormat(LcmsProfile profile, bool extraChannel);

// The integer pixel format of a gray, RGB or CMYK profile at 8 or 16 bits
// per channel (16-bit values most significant byte first, as PDF packs
// them), with the same scales as the double formats: 0 is black for gray and
// RGB and no ink for CMYK. 0 for any other colour space or depth.
std::uint32_t GetLCMSIntegerFormat(LcmsProfile profile, unsigned bits);

// A 16-bit value rounded to 8 bits.
std::uint8_t Narrow(unsigned value);

// The number of channels of a profile's colour space (gray 1, RGB and Lab
// 3, CMYK 4), 0 for any other.
unsigned ProfileChannels(LcmsProfile profile);

// Transforms made once and kept, at most kLimit of them; when full, the
// cache starts again (handles already given out stay valid).
class TransformCache {
public:
    static const std::size_t kLimit = 256;

    TransformCache() = default;
    TransformCache(const TransformCache&) = delete;
    TransformCache& operator=(const TransformCache&) = delete;

    // Relative colorimetric, no flags but the disabled pixel cache. The
    // profiles are kept with the entry, so their addresses are not reused
    // while it lives. Null profile: "PDL::ERR_WRONG_PARAM"; a transform
    // Little CMS cannot make: "PDL::ERR_WRONG_PARAM".
    LcmsTransformRef Get(const LcmsProfileRef& source, std::uint32_t inFormat, const LcmsProfileRef& target,
                         std::uint32_t outFormat);
    // A transform between integer formats (GetLCMSIntegerFormat) whose
    // results stay within one 8-bit level of the double transform's on a
    // grid of probe colours, checked once and kept; empty when they do not
    // (the caller then takes the double formats). The samples have `inBits`
    // (8: 16-bit values of 8-bit samples, v * 257), the results are kept at
    // `outBits` (8: 16-bit output narrowed by Narrow). Errors as Get.
    LcmsTransformRef GetInteger(const LcmsProfileRef& source, std::uint32_t inFormat, const LcmsProfileRef& target,
                                std::uint32_t outFormat, unsigned inBits, unsigned outBits);
    // The transforms held (for tests and the speed figures).
    std::size_t Size();

private:
    typedef std::tuple<const void*, std::uint32_t, const void*, std::uint32_t> Key;
    struct Entry {
        LcmsProfileRef source, target;
        LcmsTransformRef transform;
    };
    std::mutex m_Lock;
    std::map<Key, Entry> m_Entries;
    // The verdicts of GetInteger: the transform, or none.
    std::map<Key, Entry> m_Checked;
};

// Converts `count` pixels between two profiles through one transform of the
// cache (formats from GetLCMSFormat, no extra channel). Null pointers:
// "PDL::ERR_WRONG_PARAM".
void GetColors(TransformCache& cache, std::uint32_t count, const LcmsProfileRef& source, const double* input,
               const LcmsProfileRef& target, double* output);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
