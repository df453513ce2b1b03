// Conversion of single colours of any PDF colour space into a target space.
#include <algorithm>
#include <cmath>

#include <lcms2.h>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/dal/colors/ColorHelpers.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/colors/ProfileCache.h"
#include "pdl/dal/functions/Functions.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Turns one colour of a typed colour space into target components by working down to a space that
// has a profile. Device, calibrated, Lab and ICC colours are scaled or clamped to what their
// profile expects and go through Transform. Indexed, Separation and DeviceN colours, and ICC
// colours without a usable profile, are first rewritten as a colour of their base, alternate or
// device space, and ConvertColorIn calls itself on that one level deeper. The calibrated and ICC
// profiles come from maps in m_Profiles, which are read and changed only under its lock.
typedef ADP::ColorSpace::Type Family;

} // namespace

LcmsProfileRef Colors::CalProfile(const ADP::ColorSpace& space) const
{
    // The family leads the key, so a CalGray, a CalRGB and a Lab space with the same white point
    // never share an entry. Lab's Range is not part of the key; the callers clamp to it before the
    // transform.
    std::vector<double> key(1, static_cast<double>(space.Family));
    key.insert(key.end(), space.WhitePoint.begin(), space.WhitePoint.end());
    if (space.Family == Family::CalGray)
        key.push_back(space.CalGrayParams.Gamma);
    else if (space.Family == Family::CalRGB) {
        key.insert(key.end(), space.CalRGBParams.Gamma.begin(), space.CalRGBParams.Gamma.end());
        key.insert(key.end(), space.CalRGBParams.Matrix.begin(), space.CalRGBParams.Matrix.end());
    }
    {
        std::lock_guard<std::mutex> lock(m_Profiles->lock);
        const auto found = m_Profiles->cal.find(key);
        if (found != m_Profiles->cal.end())
            return found->second;
    }
    // Named by the exact values it is made from.
    const LcmsProfileRef profile =
        ShareProfile(space.Family == Family::CalGray  ? CreateProfile_CalGray(space)
                     : space.Family == Family::CalRGB ? CreateProfile_CalRGB(space)
                                                      : CreateProfile_CalLab(space),
                     "cal " + std::string(reinterpret_cast<const char*>(key.data()), key.size() * sizeof(double)));
    // The profile was made with the lock released, so two threads may both have made one for this
    // key. emplace then keeps the entry that came first, and each caller still returns a profile
    // made from the same values.
    std::lock_guard<std::mutex> lock(m_Profiles->lock);
    // A full map is emptied as a whole. References already handed out hold their own share of the
    // profile, so they outlive the clearing.
    if (m_Profiles->cal.size() >= ProfileCache::kLimit)
        m_Profiles->cal.clear();
    m_Profiles->cal.emplace(key, profile);
    return profile;
}

// Looks in two maps: first by the stream's reference, then by the profile's bytes, so that
// different streams with identical data share one opened profile.
LcmsProfileRef Colors::ICCProfile(const ADP::Stream_ICC_ProfilePtr& stream) const
{
    {
        std::lock_guard<std::mutex> lock(m_Profiles->lock);
        const auto found = m_Profiles->icc.find(stream.GetRef());
        if (found != m_Profiles->icc.end())
            return found->second.profile;
    }
    // `s` and `data` point into the stream until the method ends, so the pin has to stay in scope
    // that long.
    ADP::Memory::AutoLockPtr pin(stream);
    const ADP::Stream_ICC_Profile* s = stream.operator->();
    const std::string& data = s->m_Data.Get();
    LcmsProfileRef profile;
    {
        std::lock_guard<std::mutex> lock(m_Profiles->lock);
        const auto found = m_Profiles->iccData.find(data);
        if (found != m_Profiles->iccData.end())
            profile = found->second;
    }
    // Little CMS takes the length as 32 bits. Longer data would be cut by the cast, so it is left
    // without a profile.
    if (!profile && data.size() <= 0xFFFFFFFFu) {
        profile = ShareProfile(cmsOpenProfileFromMem(data.data(), static_cast<cmsUInt32Number>(data.size())),
                               ICCOrigin(data));
        if (profile) {
            std::lock_guard<std::mutex> lock(m_Profiles->lock);
            if (m_Profiles->iccData.size() >= ProfileCache::kLimit)
                m_Profiles->iccData.clear();
            m_Profiles->iccData.emplace(data, profile);
        }
    }
    // A profile of another channel count than N cannot read the colour.
    if (profile && ProfileChannels(profile.get()) != s->N)
        profile.reset();
    // An empty result is stored as well, so a stream with unusable data is not opened again on
    // every colour. The N check comes before this and after the lookup by bytes, because two
    // streams may hold the same data under different N.
    ProfileCache::ICCEntry entry;
    entry.stream = stream;
    entry.profile = profile;
    std::lock_guard<std::mutex> lock(m_Profiles->lock);
    if (m_Profiles->icc.size() >= ProfileCache::kLimit)
        m_Profiles->icc.clear();
    m_Profiles->icc.emplace(stream.GetRef(), entry);
    return profile;
}

bool Colors::GrayExtremesToSRGB(ColorSpace target, const double* input, std::size_t count, double* output)
{
    if (target != ColorSpace::SRGB)
        return false;
    // All values are checked before the first one is written; this keeps `output` untouched when
    // the answer is false. Input 0, 1 gives 0, 0, 0, 1, 1, 1.
    for (std::size_t i = 0; i < count; ++i)
        if (input[i] != 0.0 && input[i] != 1.0)
            return false;
    for (std::size_t i = 0; i < count; ++i)
        output[3 * i] = output[3 * i + 1] = output[3 * i + 2] = input[i];
    return true;
}

void Colors::Transform(const LcmsProfileRef& source, const double* input, ColorSpace target,
                       std::vector<double>& output) const
{
    const LcmsProfileRef& targetProfile = TargetProfileRef(target);
    output.assign(GetCompNum(target), 0.0);
    GetColors(m_Transforms, 1, source, input, targetProfile, output.data());
    // Little CMS gives CMYK ink as 0 to 100 in floating point, so 45 becomes 0.45; the other
    // models are already on 0 to 1.
    const double divisor = GetColorModel(target) == ColorModel::CMYK ? 100.0 : 1.0;
    for (double& v : output)
        v = ClampTo(v / divisor, 0.0, 1.0);
}

bool Colors::ConvertColor(const ADP::ColorSpacePtr& cs, const std::vector<double>& input, ColorSpace target,
                          std::vector<double>& output, const ADP::FunctionPtr& ucr, const ADP::FunctionPtr& bg) const
{
    // Nesting is counted from 0 here. The result is always true, as failures leave as exceptions.
    ConvertColorIn(cs, input, target, output, 0);
    return true;
}

void Colors::ConvertColorIn(const ADP::ColorSpacePtr& cs, const std::vector<double>& input, ColorSpace target,
                            std::vector<double>& output, unsigned depth) const
{
    // `output` must be another vector than `input`: clearing it first would empty both, and the
    // call would then fail with ERR_WRONG_PARAM.
    output.clear();
    if (cs.IsEmpty() || input.empty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Each step to a base, alternate or device space adds 1 to the depth, so a space that leads
    // back to itself ends here and not in endless recursion.
    if (depth > kMaxColorNesting)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    const std::size_t nIn = GetCompNum(cs);
    const std::size_t nOut = GetCompNum(target);
    if (input.size() != nIn)
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(input.size()));
    const ADP::ColorSpace& space = *cs.operator->();
    switch (space.Family) {
    case Family::DeviceGray:
        if (target == m_DefaultGrayCS) {
            output = input;
        } else {
            // The shortcut writes three values straight into the buffer, so the room must exist
            // beforehand. It only does so for sRGB, where nOut is 3.
            output.assign(nOut, 0.0);
            if (!GrayExtremesToSRGB(target, input.data(), 1, output.data()))
                Transform(DefaultGrayProfile(), input.data(), target, output);
        }
        return;
    case Family::DeviceRGB:
        if (target == m_DefaultRGBCS)
            output = input;
        else
            Transform(DefaultRGBProfile(), input.data(), target, output);
        return;
    case Family::DeviceCMYK: {
        // Ink passes unchanged only when both the target and the document's default are CMYK;
        // otherwise it goes through the profile.
        if (target == ColorSpace::CMYK && m_DefaultCMYKCS == ColorSpace::CMYK) {
            output = input;
            return;
        }
        // The profile reads ink as 0 to 100, so an input of 0.25 is handed over as 25.
        const double ink[4] = {input[0] * 100, input[1] * 100, input[2] * 100, input[3] * 100};
        Transform(DefaultCMYKProfile(), ink, target, output);
        return;
    }
    case Family::CalGray:
    case Family::CalRGB:
        Transform(CalProfile(space), input.data(), target, output);
        return;
    case Family::Lab: {
        // Range holds the least and greatest a*, then the least and greatest b*. With -100 to 100
        // for a*, an input of 120 becomes 100. L* is passed on as given.
        const std::array<double, 4>& r = space.LabParams.Range;
        const double lab[3] = {input[0], ClampTo(input[1], r[0], r[1]), ClampTo(input[2], r[2], r[3])};
        Transform(CalProfile(space), lab, target, output);
        return;
    }
    case Family::ICCBased: {
        const ADP::Stream_ICC_Profile& stream = *space.ICCStream.operator->();
        const std::size_t n = stream.N;
        if (n == 0 || n > 4)
            PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(n));
        const LcmsProfileRef profile = ICCProfile(space.ICCStream);
        if (profile) {
            double values[4];
            for (std::size_t j = 0; j < n; ++j) {
                // A Range of the wrong length (left empty when read) clamps nothing.
                values[j] = stream.Range.size() >= 2 * n ? ClampTo(input[j], stream.Range[2 * j], stream.Range[2 * j + 1])
                                                         : input[j];
                if (n == 4)
                    values[j] *= 100;
            }
            Transform(profile, values, target, output);
            return;
        }
        // Without a usable profile the stream's own alternate is preferred; only when there is
        // none does the component count choose a Device space.
        if (!stream.Alternate.IsEmpty()) {
            ConvertColorIn(stream.Alternate, input, target, output, depth + 1);
            return;
        }
        const Family device = n == 1 ? Family::DeviceGray : n == 3 ? Family::DeviceRGB : Family::DeviceCMYK;
        // No Device space has two components. This check must come before `device` is used, since
        // the choice above yields DeviceCMYK for 2.
        if (n == 2)
            PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(n));
        ConvertColorIn(ADP::ColorSpacePtr(new ADP::ColorSpace(device)), input, target, output, depth + 1);
        return;
    }
    case Family::Indexed: {
        std::vector<double> base;
        // The palette index is replaced by the colour it selects, which is then converted as an
        // ordinary colour of the base space.
        PaletteColors(space, input.data(), 1, base);
        ConvertColorIn(space.Base, base, target, output, depth + 1);
        return;
    }
    case Family::Separation:
    case Family::DeviceN: {
        const TintSpace tints = GetTintSpace(space);
        const std::vector<std::string>& names = tints.names;
        const ADP::ColorSpacePtr& alternate = *tints.alternate;
        const ADP::FunctionPtr& tint = *tints.tint;
        // This case is settled from the tint value alone, before the alternate space or the tint
        // function is looked at.
        if (tints.IsAll()) {
            output.resize(nOut);
            GetTint(target, input.data(), 1, output.data());
            return;
        }
        std::vector<int> positions;
        // When the DeviceN names are all process inks over DeviceCMYK, the tints are used as ink
        // directly and the tint function is not run. Tints 0.2 and 0.7 at positions 1 and 3 give
        // 0, 0.2, 0, 0.7; inks that are not named stay 0.
        if (!tints.separation && !alternate.IsEmpty() && alternate->Family == Family::DeviceCMYK &&
            GetCMYKColorants(names, positions)) {
            std::vector<double> cmyk(4, 0.0);
            for (std::size_t i = 0; i < names.size(); ++i)
                cmyk[positions[i]] = input[i];
            ConvertColorIn(alternate, cmyk, target, output, depth + 1);
            return;
        }
        if (tints.IsNone()) {
            output.assign(nOut, GetNone(target));
            return;
        }
        // The function must take one input per colorant and give one output per component of the
        // alternate. Two colorants over a Lab alternate need 2 in and 3 out.
        const std::size_t m = GetCompNum(alternate);
        if (GetFuncM(tint) != nIn || GetFuncN(tint) != m)
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        std::vector<double> values;
        m_Functions.Execute(tint, input, values);
        ConvertColorIn(alternate, values, target, output, depth + 1);
        return;
    }
    case Family::Pattern:
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    }
    // Every case above returns or throws, so only a family value that no case names gets here.
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(space.Family));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
