/*
 * Wraps Little CMS profiles and transforms in shared pointers and reuses transforms at two levels.
 * A TransformCache looks in its own map by profile handle and format; on a miss, profiles that
 * both carry an origin are looked up in process-wide tables, and only then is a transform made and
 * stored. GetInteger builds on Get: it compares an integer transform with the double one on probe
 * colours and stores the verdict. The caches and the process tables have separate locks, neither
 * held while a transform is made.
 */
#include "pdl/dal/colors/Lcms.h"

#include <lcms2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/cos/Digest.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

void CloseProfile(void* profile)
{
    if (profile)
        cmsCloseProfile(profile);
}

// Closes a profile of a known origin, which it carries.
struct OriginCloser {
    std::string origin;
    void operator()(void* profile) const { CloseProfile(profile); }
};

std::atomic<std::size_t> l_Made(0);

// A transform between two profiles of known origins in two formats, with
// the kind of verdict (0 for a transform itself).
typedef std::tuple<std::string, std::uint32_t, std::string, std::uint32_t> SharedKey;

// The transforms of the process, and the verdicts of integer transforms.
struct SharedTransforms {
    std::mutex lock;
    std::map<SharedKey, LcmsTransformRef> made;
    // An empty reference is a stored verdict too: the integer transform failed its check. Ask
    // FindShared's result, not the pointer, whether an entry exists.
    std::map<SharedKey, LcmsTransformRef> checked;
};

SharedTransforms& Shared()
{
    // Nothing deletes this object, so it stays usable for static destructors that run at exit; the
    // first call builds it, once even under several threads.
    static SharedTransforms* shared = new SharedTransforms;
    return *shared;
}

// The key of a transform between profiles of known origins; false when one
// has none.
bool SharedKeyOf(const LcmsProfileRef& source, std::uint32_t inFormat, const LcmsProfileRef& target,
                 std::uint32_t outFormat, SharedKey& key)
{
    // Equal origins count as equal profiles whatever their handles, so an origin must stand for
    // the whole profile content.
    const std::string* from = ProfileOrigin(source);
    const std::string* to = ProfileOrigin(target);
    if (!from || !to)
        return false;
    key = SharedKey(*from, inFormat, *to, outFormat);
    return true;
}

// The process's entry of `key` in `table`; false when there is none.
bool FindShared(std::map<SharedKey, LcmsTransformRef> SharedTransforms::*table, const SharedKey& key,
                LcmsTransformRef& out)
{
    SharedTransforms& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.lock);
    const auto found = (shared.*table).find(key);
    if (found == (shared.*table).end())
        return false;
    out = found->second;
    return true;
}

// Keeps `value` for the process, or takes the one another thread kept first.
void KeepShared(std::map<SharedKey, LcmsTransformRef> SharedTransforms::*table, const SharedKey& key,
                LcmsTransformRef& value)
{
    SharedTransforms& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.lock);
    std::map<SharedKey, LcmsTransformRef>& entries = shared.*table;
    const auto found = entries.find(key);
    // Two threads can make the same transform at once; the first one kept wins and the later
    // caller's own is dropped for it.
    if (found != entries.end()) {
        value = found->second;
        return;
    }
    // A full table is emptied whole. Transforms in use survive, since their users hold references.
    if (entries.size() >= TransformCache::kSharedLimit)
        entries.clear();
    entries.emplace(key, value);
}

void DeleteTransform(void* transform)
{
    if (transform)
        cmsDeleteTransform(transform);
}

} // namespace

const std::size_t TransformCache::kSharedLimit;

LcmsProfileRef ShareProfile(LcmsProfile profile)
{
    if (!profile)
        return LcmsProfileRef();
    return LcmsProfileRef(profile, &CloseProfile);
}

// Takes over the handle. The origin travels inside the deleter, where ProfileOrigin finds it for
// as long as the profile lives.
LcmsProfileRef ShareProfile(LcmsProfile profile, const std::string& origin)
{
    if (!profile)
        return LcmsProfileRef();
    try {
        return LcmsProfileRef(profile, OriginCloser{origin});
    } catch (...) {
        CloseProfile(profile);
        throw;
    }
}

std::string ICCOrigin(const std::string& data)
{
    // Two digests, so that bytes made to collide with another profile's in
    // one of them do not pass for it.
    return "icc " + std::to_string(data.size()) + " " + COS::MD5().Add(data).Finalize() +
           COS::SHA1().Add(data).Finalize();
}

// A profile shared without an origin has another deleter type, which gives null here. The pointer
// leads into the deleter, so it is valid only while a reference to the profile is held.
const std::string* ProfileOrigin(const LcmsProfileRef& profile)
{
    const OriginCloser* closer = boost::get_deleter<OriginCloser>(profile);
    return closer ? &closer->origin : nullptr;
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
    // The extra channel is stepped over, not converted: CMYK then takes five doubles a pixel, the
    // fifth being skipped.
    return extraChannel ? format + EXTRA_SH(1) : format;
}

// Returns 0 where no integer format applies, Lab included, instead of throwing as GetLCMSFormat
// does. The _SE formats swap bytes, so a little-endian machine reads 16-bit samples high byte
// first, the order MatchesDoubles writes.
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
    // The key holds bare addresses. The entry below keeps both profiles alive, so an address
    // cannot pass to a new profile while its entry exists.
    const Key key(source.get(), inFormat, target.get(), outFormat);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        const auto found = m_Entries.find(key);
        if (found != m_Entries.end())
            return found->second.transform;
    }
    Entry entry;
    entry.source = source;
    entry.target = target;
    SharedKey shared;
    const bool known = SharedKeyOf(source, inFormat, target, outFormat, shared);
    if (!known || !FindShared(&SharedTransforms::made, shared, entry.transform)) {
        // Integer pipelines are precomputed by Little CMS; the finer grid
        // keeps them closer to the double pipeline.
        const cmsUInt32Number flags = cmsFLAGS_NOCACHE | (T_BYTES(inFormat) != 0 ? cmsFLAGS_HIGHRESPRECALC : 0);
        // The one-pixel cache is off because threads may share the transform. T_BYTES is 0 for
        // doubles, so just the integer formats ask for the finer grid.
        cmsHTRANSFORM transform = cmsCreateTransform(source.get(), inFormat, target.get(), outFormat,
                                                     INTENT_RELATIVE_COLORIMETRIC, flags);
        if (!transform)
            PDL_THROW(PDL::ERR_WRONG_PARAM);
        ++l_Made;
        entry.transform = LcmsTransformRef(transform, &DeleteTransform);
        if (known)
            KeepShared(&SharedTransforms::made, shared, entry.transform);
    }
    // The lock was open while the transform was made, so another thread may have stored this key;
    // its entry then wins and both callers get the same transform.
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Entries.find(key);
    if (found != m_Entries.end())
        return found->second.transform;
    if (m_Entries.size() >= kLimit)
        m_Entries.clear();
    m_Entries.emplace(key, entry);
    return entry.transform;
}

std::size_t TransformCache::Made()
{
    return l_Made.load();
}

std::size_t TransformCache::SharedSize()
{
    SharedTransforms& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.lock);
    return shared.made.size();
}

void TransformCache::ReleaseShared()
{
    SharedTransforms& shared = Shared();
    // The swapped-out entries die at the end of the function, after the lock is released, so
    // deleting many transforms does not hold up other threads. Those still referenced by a cache
    // live on.
    std::map<SharedKey, LcmsTransformRef> made, checked;
    {
        std::lock_guard<std::mutex> lock(shared.lock);
        made.swap(shared.made);
        checked.swap(shared.checked);
    }
}

std::size_t TransformCache::Size()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Entries.size();
}

std::uint8_t Narrow(unsigned value)
{
    // Rounds to the nearest 8-bit level: 128 gives 0, 129 gives 1 and 65535 gives 255.
    return static_cast<std::uint8_t>((value * 255u + 32767u) / 65535u);
}

namespace {

// The probe values of one channel of an integer transform, on a 16-bit
// scale: every 8-bit value for one channel; for more, values between the
// nodes of Little CMS's precomputed tables, dense near both ends, where
// steep curves make the tables least exact.
std::vector<unsigned> ProbeValues(unsigned channels, bool wide)
{
    std::vector<unsigned> values;
    // Times 257 spreads 0 to 255 over 0 to 65535 and leaves the 8-bit value in the high byte: 165
    // becomes 42405, whose high byte is 165.
    if (channels == 1) {
        for (unsigned v = 0; v < 256; ++v)
            values.push_back(v * 257);
    } else if (channels == 3) {
        for (unsigned v : {0, 1, 2, 4, 7, 12, 20, 33, 55, 90, 128, 165, 200, 222, 235, 243, 248, 251, 253, 254, 255})
            values.push_back(v * 257);
    } else {
        // Shorter than the list for three channels, because levels are combined over all channels:
        // 13 to the fourth is 28561 colours, 21 cubed is 9261.
        for (unsigned v : {0, 2, 6, 16, 40, 90, 150, 200, 230, 245, 251, 254, 255})
            values.push_back(v * 257);
    }
    // Values that fall between multiples of 257, such as 358 between 257 and 514, which 8-bit
    // samples cannot have.
    if (wide)
        for (unsigned v : {16, 100, 358, 700})
            values.push_back(v);
    return values;
}

// True when the integer transform gives, for every probe colour, what the
// double transform gives within one 8-bit level.
bool MatchesDoubles(cmsHTRANSFORM integer, std::uint32_t inFormat, std::uint32_t outFormat, unsigned inBits,
                    unsigned outBits, cmsHTRANSFORM doubles, bool cmykIn, bool cmykOut)
{
    const unsigned n = T_CHANNELS(inFormat), m = T_CHANNELS(outFormat);
    const bool wideIn = T_BYTES(inFormat) == 2, wideOut = T_BYTES(outFormat) == 2;
    const std::vector<unsigned> levels = ProbeValues(n, inBits == 16);
    std::size_t count = 1;
    for (unsigned c = 0; c < n; ++c)
        count *= levels.size();
    std::vector<std::uint8_t> in(count * n * (wideIn ? 2 : 1)), out(count * m * (wideOut ? 2 : 1));
    std::vector<double> inD(count * n), outD(count * m);
    for (std::size_t i = 0; i < count; ++i) {
        // Reads i as a number whose digits each pick one channel's level: with 21 levels, i = 22
        // gives digits 1, 1, 0 and so the values 257, 257, 0.
        std::size_t rest = i;
        for (unsigned c = 0; c < n; ++c) {
            // 8-bit input takes the high byte, which the levels hold exactly.
            const unsigned v = levels[rest % levels.size()];
            rest /= levels.size();
            const std::size_t at = i * n + c;
            if (wideIn) {
                in[2 * at] = static_cast<std::uint8_t>(v >> 8);
                in[2 * at + 1] = static_cast<std::uint8_t>(v);
                inD[at] = v / 65535.0 * (cmykIn ? 100 : 1);
            } else {
                in[at] = static_cast<std::uint8_t>(v >> 8);
                inD[at] = (v >> 8) / 255.0 * (cmykIn ? 100 : 1);
            }
        }
    }
    cmsDoTransform(integer, in.data(), out.data(), static_cast<cmsUInt32Number>(count));
    cmsDoTransform(doubles, inD.data(), outD.data(), static_cast<cmsUInt32Number>(count));
    const double top = outBits == 16 ? 65535 : 255;
    for (std::size_t j = 0; j < count * m; ++j) {
        const double v = std::min(1.0, std::max(0.0, outD[j] / (cmykOut ? 100 : 1)));
        const double expected = std::floor(v * top + 0.5);
        const unsigned value = wideOut ? (out[2 * j] << 8 | out[2 * j + 1]) : out[j];
        const double actual = outBits == 16 || !wideOut ? value : Narrow(value);
        // 257 is one 8-bit level on the 16-bit scale: with 30000 expected, 30257 passes and 30258
        // fails.
        if (std::fabs(actual - expected) > (outBits == 16 ? 257 : 1))
            return false;
    }
    return true;
}

} // namespace

// Returns an empty reference when the integer transform fails the comparison, so callers must be
// ready to go without it.
LcmsTransformRef TransformCache::GetInteger(const LcmsProfileRef& source, std::uint32_t inFormat,
                                            const LcmsProfileRef& target, std::uint32_t outFormat, unsigned inBits,
                                            unsigned outBits)
{
    if (!source || !target)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // The verdict depends on the bits the samples have and the bits kept.
    const Key key(source.get(), inFormat | (inBits == 8 ? 0x80000000u : 0u), target.get(),
                  outFormat | (outBits == 8 ? 0x80000000u : 0u));
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        const auto found = m_Checked.find(key);
        if (found != m_Checked.end())
            return found->second.transform;
    }
    Entry entry;
    entry.source = source;
    entry.target = target;
    SharedKey shared;
    // Uses the marked formats out of key, so shared verdicts are kept apart by bits as well.
    const bool known = SharedKeyOf(source, std::get<1>(key), target, std::get<3>(key), shared);
    if (!known || !FindShared(&SharedTransforms::checked, shared, entry.transform)) {
        // Get takes the same non-recursive m_Lock, so the lock must be free here. It gets the
        // plain formats, without the mark bits of the key.
        const LcmsTransformRef integer = Get(source, inFormat, target, outFormat);
        const LcmsTransformRef doubles =
            Get(source, GetLCMSFormat(source.get(), false), target, GetLCMSFormat(target.get(), false));
        if (MatchesDoubles(integer.get(), inFormat, outFormat, inBits, outBits, doubles.get(),
                           ProfileChannels(source.get()) == 4, ProfileChannels(target.get()) == 4))
            entry.transform = integer;
        if (known)
            KeepShared(&SharedTransforms::checked, shared, entry.transform);
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Checked.size() >= kLimit)
        m_Checked.clear();
    // A refusal is stored as well, so the probe colours are not run again for this pair while the
    // entry lasts.
    m_Checked.emplace(key, entry);
    return entry.transform;
}

void GetColors(TransformCache& cache, std::uint32_t count, const LcmsProfileRef& source, const double* input,
               const LcmsProfileRef& target, double* output)
{
    if (!source || !input || !target || !output)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const LcmsTransformRef transform =
        cache.Get(source, GetLCMSFormat(source.get(), false), target, GetLCMSFormat(target.get(), false));
    // With a count of 0 the profiles are still checked and the transform made; only the run is
    // skipped. CMYK goes in and out as ink from 0 to 100.
    if (count > 0)
        cmsDoTransform(transform.get(), input, output, count);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
