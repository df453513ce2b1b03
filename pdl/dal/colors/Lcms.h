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
#include <string>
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
// The same for a profile made from exactly what `origin` names (its ICC
// bytes, or the parameters it was built from): transforms between profiles
// of known origins are kept for the process, and serve every document whose
// profiles have the same origins.
LcmsProfileRef ShareProfile(LcmsProfile profile, const std::string& origin);
// What a profile was made from; null when not given.
const std::string* ProfileOrigin(const LcmsProfileRef& profile);
// The origin of a profile opened from ICC bytes: their length and digests.
std::string ICCOrigin(const std::string& data);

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
// cache starts again (handles already given out stay valid). Transforms
// between profiles of known origins are also kept for the process, at most
// kSharedLimit of them, so that a document opened later takes them instead
// of making them again (a 16-bit pipeline costs tens of milliseconds); the
// process's transforms are shared by threads and guarded by a lock of their
// own, taken only while this cache's is not held.
class TransformCache {
public:
    static const std::size_t kLimit = 256;
    static const std::size_t kSharedLimit = 64;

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
    // Transforms made by Little CMS in the process, and those the process
    // keeps now (for tests).
    static std::size_t Made();
    static std::size_t SharedSize();
    // Lets the process's transforms go (at the library's shut-down).
    static void ReleaseShared();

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
