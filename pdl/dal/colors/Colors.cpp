/*
 * Makes the ICC profiles of the target spaces on first use, and relates target spaces to PDF
 * colour space objects: component counts, initial colours, new spaces, and the test whether a
 * given space equals a target. Profile requests pass from TargetProfileRef to ProfileRef, which
 * fills a member slot under m_ProfileLock and returns a reference into it. CMYK profiles and CMYK
 * ICC streams draw on the bytes of one file, shared by the process. CreateColorSpace and IsEqualCS
 * use the same constants and must be changed together.
 */
#include "pdl/dal/colors/Colors.h"

#include <array>
#include <memory>
#include <string>

#include <mutex>

#include <lcms2.h>

#include "CEL/Files.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/colors/DefaultSpaces.h"
#include "pdl/ErrorCodes.h"
#include "pdl/dal/colors/ProfileCache.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// In this file Family:: names the enum type, while space->Family is the member that holds one of
// its values.
typedef ADP::ColorSpace::Type Family;

const char kCMYKProfileName[] = "ISOcoated_v2_bas.ICC";
// D65 with Y of 1. The columns of each matrix in kNewMatrices add up to nearly this white (sRGB:
// 0.95047, 1.0, 1.08883), so SourceWhite in ColorHelpers.cpp takes the /WhitePoint of a space made
// here as given.
const std::array<double, 3> kNewWhitePoint = {0.9505, 1.0, 1.089};
const std::array<double, 3> kNewBlackPoint = {0, 0, 0};
const double kNewRGBGamma = 2.2;
// The CalRGB matrices of new content for sRGB, Adobe RGB and Apple RGB.
const std::array<double, 9> kNewMatrices[3] = {
    {0.4124564, 0.2126729, 0.0193339, 0.3575761, 0.7151522, 0.119192, 0.1804375, 0.072175, 0.9503041},
    {0.5767309, 0.2973769, 0.0270343, 0.185554, 0.6273491, 0.0706872, 0.1881852, 0.0752741, 0.9911085},
    {0.4497288, 0.2446525, 0.0251848, 0.3162486, 0.6720283, 0.1411824, 0.1844926, 0.0833192, 0.9224628}};

// The bytes of the CMYK profile file, read once per process: every
// document's CMYK profile and every ICC colour space written for CMYK are
// made from them. The lookup runs on each call, so that the resource folders
// of the current start-up hold; the bytes are read again only when it finds
// another file. A failed lookup or open gets "PDL::ERR_MISSING_RESOURCE"
// appended, with the file name when asked.
std::shared_ptr<const std::string> ReadCMYKProfileFile(bool nameAsData)
{
    // The lock guards the two variables below it, which belong together: cached holds the bytes of
    // the file at cachedPath.
    static std::mutex lock;
    static std::wstring cachedPath;
    static std::shared_ptr<const std::string> cached;
    try {
        // sizeof counts the closing NUL, hence the - 1. The characters are widened one by one,
        // which suits a plain ASCII name.
        const std::wstring name = CEL::DirAddDelimiter(L"ICCs") + std::wstring(kCMYKProfileName, kCMYKProfileName + sizeof(kCMYKProfileName) - 1);
        const std::wstring path = COS::GetResourceFullPath(name, false);
        // Held while reading, so that documents opened at once read the file once.
        std::lock_guard<std::mutex> guard(lock);
        // The path alone is the key, so new contents under an unchanged path are not noticed while
        // the process runs.
        if (cached && path == cachedPath)
            return cached;
        IO::File file(path, false, true);
        std::shared_ptr<std::string> bytes = std::make_shared<std::string>();
        file.GetChars(0, static_cast<std::size_t>(file.GetLength()), *bytes);
        // Both are set after the read has succeeded, so a failed read leaves the previous pair in
        // place. Holders of the old bytes keep them through their own shared_ptr.
        cachedPath = path;
        cached = std::move(bytes);
        return cached;
    } catch (CEL::Errors& errors) {
        if (nameAsData)
            PDL_ADD_BACK(errors, PDL::ERR_MISSING_RESOURCE, std::string(kCMYKProfileName));
        else
            PDL_ADD_BACK(errors, PDL::ERR_MISSING_RESOURCE);
        // Rethrows the caught object itself, with the code appended above. Errors raised by the
        // read pass through here too.
        throw;
    }
}

cmsHPROFILE GrayProfile(double gamma)
{
    cmsCIExyY white;
    // 6504 K is the D65 white. A null result of this function or of RGBProfile is turned into an
    // error by ProfileRef.
    cmsWhitePointFromTemp(&white, 6504.0);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    if (!curve)
        return nullptr;
    cmsHPROFILE profile = cmsCreateGrayProfile(&white, curve);
    // The profile keeps its own copy of the curve, so ours is freed whether or not the profile was
    // made.
    cmsFreeToneCurve(curve);
    return profile;
}

cmsHPROFILE RGBProfile(const cmsCIExyYTRIPLE& primaries, double gamma)
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504.0);
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    if (!curve)
        return nullptr;
    // One curve serves the three channels, so it is freed once below, not per channel.
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

cmsHPROFILE TargetRGBProfile(ColorSpace cs)
{
    switch (cs) {
    case ColorSpace::SRGB:
        return cmsCreate_sRGBProfile();
    case ColorSpace::AdobeRGB:
        // The primaries are given as x, y, Y; the profile is built from x and y, with the
        // colourants scaled to meet the white point. The gamma 563/256 is 2.19921875, the exact
        // value of Adobe RGB (1998).
        return RGBProfile({{0.64, 0.33, 0.297361}, {0.21, 0.71, 0.627355}, {0.15, 0.06, 0.075285}}, 563.0 / 256.0);
    case ColorSpace::AppleRGB:
        return RGBProfile({{0.625, 0.34, 0.244634}, {0.28, 0.595, 0.672034}, {0.155, 0.07, 0.083332}}, 1.8);
    default:
        return nullptr;
    }
}

// The initial value of a component with the range (lo, hi): the bound
// nearest to 0, or 0 when the range holds it.
double InitialInRange(double lo, double hi)
{
    // For example (-100, 100) gives 0, (10, 50) gives 10 and (-50, -10) gives -10.
    return lo >= 0 ? lo : hi <= 0 ? hi : 0.0;
}

} // namespace

LcmsProfile CreateProfile_CMYKISOcoated_v2_bas()
{
    const std::shared_ptr<const std::string> bytes = ReadCMYKProfileFile(false);
    // Little CMS copies the block it opens, so the profile does not depend on the shared bytes
    // after this call. Whoever receives the handle has to close it.
    cmsHPROFILE profile = cmsOpenProfileFromMem(bytes->data(), static_cast<cmsUInt32Number>(bytes->size()));
    if (!profile)
        PDL_THROW(PDL::ERR_RESOURCE_DAMAGED);
    return profile;
}

void Colors::Profile::Set(LcmsProfile handle, const std::string& origin)
{
    Close();
    m_Ref = ShareProfile(handle, origin);
}

// The default spaces are read once and kept, so a later change of the global defaults does not
// alter which profiles this object makes or which of its new spaces become Device ones.
Colors::Colors(ADP::Document& document, Functions& functions)
    : m_Document(document),
      m_Functions(functions),
      m_DefaultGrayCS(GetDefaultGrayCS()),
      m_DefaultRGBCS(GetDefaultRGBCS()),
      m_DefaultCMYKCS(GetDefaultCMYKCS()),
      m_Profiles(new ProfileCache())
{
    // ProfileRef treats a default gray other than Gray18 as Gray22, so a wrong value has to be
    // stopped here.
    if (m_DefaultGrayCS != ColorSpace::Gray18 && m_DefaultGrayCS != ColorSpace::Gray22)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(m_DefaultGrayCS));
    if (m_DefaultRGBCS != ColorSpace::SRGB && m_DefaultRGBCS != ColorSpace::AdobeRGB &&
        m_DefaultRGBCS != ColorSpace::AppleRGB)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(m_DefaultRGBCS));
    if (m_DefaultCMYKCS != ColorSpace::CMYK)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(m_DefaultCMYKCS));
}

Colors::~Colors()
{
    // This body runs before the members are destroyed, so the slots are closed while m_Profiles
    // still exists.
    m_CMYKProfile.Close();
    m_DefaultCMYKProfile.Close();
    m_AppleRGBProfile.Close();
    m_AdobeRGBProfile.Close();
    m_SRGBProfile.Close();
    m_DefaultRGBProfile.Close();
    m_Gray22Profile.Close();
    m_Gray18Profile.Close();
    m_DefaultGrayProfile.Close();
}

// Returns the slot's profile, making it on the first request. The reference points into this
// object and must not outlive it; a slot that is already filled is left as it is.
const LcmsProfileRef& Colors::ProfileRef(Profile& slot) const
{
    // Held while the profile is made, so that threads asking at once get one profile. The CMYK
    // branch takes the file reader's lock inside this one, so code running under that lock must
    // not ask for a profile.
    std::lock_guard<std::mutex> lock(m_ProfileLock);
    if (slot.Get())
        return slot.Ref();
    if (&slot == &m_DefaultCMYKProfile || &slot == &m_CMYKProfile) {
        const LcmsProfileRef cmyk =
            ShareProfile(CreateProfile_CMYKISOcoated_v2_bas(), ICCOrigin(*ReadCMYKProfileFile(false)));
        // Both CMYK slots get the same profile, whichever was asked for, since CMYK is the one
        // default the constructor accepts. Its origin comes from the file's bytes, not from the
        // number of the target space.
        m_DefaultCMYKProfile.Share(cmyk);
        m_CMYKProfile.Share(cmyk);
        return slot.Ref();
    }
    // Each profile made here is named by the target space it stands for.
    ColorSpace made = ColorSpace::Gray18;
    // A slot is recognised by its address. A new Profile member needs a branch in this chain, or
    // its first use ends in PDL::ERR_UNKNOWN.
    if (&slot == &m_DefaultGrayProfile)
        made = m_DefaultGrayCS == ColorSpace::Gray18 ? ColorSpace::Gray18 : ColorSpace::Gray22;
    else if (&slot == &m_Gray18Profile)
        made = ColorSpace::Gray18;
    else if (&slot == &m_Gray22Profile)
        made = ColorSpace::Gray22;
    else if (&slot == &m_DefaultRGBProfile)
        made = m_DefaultRGBCS;
    else if (&slot == &m_SRGBProfile)
        made = ColorSpace::SRGB;
    else if (&slot == &m_AdobeRGBProfile)
        made = ColorSpace::AdobeRGB;
    else if (&slot == &m_AppleRGBProfile)
        made = ColorSpace::AppleRGB;
    else
        PDL_THROW(PDL::ERR_UNKNOWN);
    cmsHPROFILE handle = made == ColorSpace::Gray18   ? GrayProfile(1.8)
                         : made == ColorSpace::Gray22 ? GrayProfile(2.2)
                                                      : TargetRGBProfile(made);
    if (!handle)
        PDL_THROW(PDL::ERR_UNKNOWN);
    // The origin holds the enum value, "target 3" for sRGB. A default slot and the slot of the
    // same space are filled separately but get the same origin.
    slot.Set(handle, "target " + std::to_string(static_cast<int>(made)));
    return slot.Ref();
}

LcmsProfile Colors::TargetProfile(ColorSpace cs) const
{
    // The handle still belongs to the slot, so the caller must not close it. A value outside the
    // enum gives null.
    return TargetProfileRef(cs).get();
}

const LcmsProfileRef& Colors::TargetProfileRef(ColorSpace cs) const
{
    // An empty reference with static lifetime, so that a value outside the enum can be answered by
    // reference instead of with an error.
    static const LcmsProfileRef none;
    switch (cs) {
    case ColorSpace::Gray18:
        return ProfileRef(m_Gray18Profile);
    case ColorSpace::Gray22:
        return ProfileRef(m_Gray22Profile);
    case ColorSpace::SRGB:
        return ProfileRef(m_SRGBProfile);
    case ColorSpace::AdobeRGB:
        return ProfileRef(m_AdobeRGBProfile);
    case ColorSpace::AppleRGB:
        return ProfileRef(m_AppleRGBProfile);
    case ColorSpace::CMYK:
        return ProfileRef(m_CMYKProfile);
    }
    return none;
}

// Expects a handle that is not empty; GetDefaultColor tests for that itself, this method does not.
std::uint8_t Colors::GetCompNum(const ADP::ColorSpacePtr& cs)
{
    const ADP::ColorSpace* space = cs.operator->();
    switch (space->Family) {
    case Family::DeviceGray:
    case Family::CalGray:
    // An Indexed colour is a single palette index. PaletteColors asks for the count of the base
    // space separately.
    case Family::Indexed:
    case Family::Separation:
        return 1;
    case Family::DeviceRGB:
    case Family::CalRGB:
    case Family::Lab:
        return 3;
    case Family::DeviceCMYK:
        return 4;
    case Family::ICCBased:
        return space->ICCStream->N;
    case Family::DeviceN:
        // The result type holds up to 255 names, well above the kMaxColorants of 32 that
        // GetTintSpace accepts.
        return static_cast<std::uint8_t>(space->DeviceNParams.Names.size());
    case Family::Pattern:
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    }
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(space->Family));
}

std::uint8_t Colors::GetCompNum(ColorSpace cs)
{
    switch (GetColorModel(cs)) {
    case ColorModel::Gray:
        return 1;
    case ColorModel::RGB:
        return 3;
    case ColorModel::CMYK:
        return 4;
    }
    // Not reached for a bad value, because GetColorModel throws first.
    return 0;
}

void Colors::GetDefaultColor(const ADP::ColorSpacePtr& cs, std::vector<double>& color)
{
    // Cleared before any check, so the caller's vector is empty when an error is thrown.
    color.clear();
    if (cs.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const ADP::ColorSpace* space = cs.operator->();
    switch (space->Family) {
    case Family::DeviceGray:
    case Family::CalGray:
    case Family::Indexed:
        color.assign(1, 0.0);
        return;
    case Family::DeviceRGB:
    case Family::CalRGB:
        color.assign(3, 0.0);
        return;
    case Family::DeviceCMYK:
        // Black in DeviceCMYK is full black ink alone; zeros would be white.
        color = {0, 0, 0, 1.0};
        return;
    case Family::Separation:
        // Tints are subtractive: 1 is the full colourant, for Separation here and for each DeviceN
        // name below.
        color.assign(1, 1.0);
        return;
    case Family::DeviceN:
        color.assign(space->DeviceNParams.Names.size(), 1.0);
        return;
    case Family::Lab: {
        const std::array<double, 4>& range = space->LabParams.Range;
        color = {0, InitialInRange(range[0], range[1]), InitialInRange(range[2], range[3])};
        return;
    }
    case Family::ICCBased: {
        const ADP::Stream_ICC_Profile* stream = space->ICCStream.operator->();
        // A component without its Range pair starts at 0.
        for (std::size_t i = 0; i < stream->N; ++i)
            color.push_back(2 * i + 1 < stream->Range.size() ? InitialInRange(stream->Range[2 * i], stream->Range[2 * i + 1])
                                                               : 0.0);
        return;
    }
    case Family::Pattern:
        PDL_THROW(PDL::ERR_NOT_IMPLEMENTED);
    }
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(space->Family));
}

// When matching to Device spaces is on and cs is this object's default of its kind, the plain
// Device space stands for it; otherwise a calibrated or ICC-based space is built. With sRGB as the
// default, SRGB gives DeviceRGB while AdobeRGB still gives CalRGB.
ADP::ColorSpacePtr Colors::CreateColorSpace(ColorSpace cs) const
{
    const bool matchDevice = MatchNewCSToDeviceCS();
    switch (cs) {
    case ColorSpace::Gray18:
    case ColorSpace::Gray22: {
        if (matchDevice && m_DefaultGrayCS == cs)
            return ADP::ColorSpacePtr(new ADP::ColorSpace(Family::DeviceGray));
        ADP::ColorSpacePtr space(new ADP::ColorSpace(Family::CalGray));
        space->WhitePoint = kNewWhitePoint;
        space->BlackPoint = kNewBlackPoint;
        space->CalGrayParams.Gamma = cs == ColorSpace::Gray18 ? 1.8 : 2.2;
        return space;
    }
    case ColorSpace::SRGB:
    case ColorSpace::AdobeRGB:
    case ColorSpace::AppleRGB: {
        if (matchDevice && m_DefaultRGBCS == cs)
            return ADP::ColorSpacePtr(new ADP::ColorSpace(Family::DeviceRGB));
        ADP::ColorSpacePtr space(new ADP::ColorSpace(Family::CalRGB));
        space->WhitePoint = kNewWhitePoint;
        space->BlackPoint = kNewBlackPoint;
        space->CalRGBParams.Gamma = {kNewRGBGamma, kNewRGBGamma, kNewRGBGamma};
        // The enum values 3, 4 and 5 become indices 0, 1 and 2, so the order of kNewMatrices has
        // to follow that of the enum.
        space->CalRGBParams.Matrix = kNewMatrices[static_cast<int>(cs) - static_cast<int>(ColorSpace::SRGB)];
        return space;
    }
    case ColorSpace::CMYK: {
        if (matchDevice && m_DefaultCMYKCS == ColorSpace::CMYK)
            return ADP::ColorSpacePtr(new ADP::ColorSpace(Family::DeviceCMYK));
        ADP::Stream_ICC_ProfilePtr stream(new ADP::Stream_ICC_Profile());
        // Passing true puts the file name into the error when the profile file is missing.
        stream->m_Data.Set(*ReadCMYKProfileFile(true));
        stream->N = 4;
        stream->Alternate = ADP::ColorSpacePtr(new ADP::ColorSpace(Family::DeviceCMYK));
        stream->Range.clear();
        // The stream becomes an object of the document before the space refers to it. Each call
        // that gets this far adds another one.
        m_Document.AddNewObject(stream);
        ADP::ColorSpacePtr space(new ADP::ColorSpace(Family::ICCBased));
        space->ICCStream = stream;
        return space;
    }
    }
    PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(cs));
}

// The reverse of CreateColorSpace: true when the space has the form that method gives cs. Doubles
// are compared exactly, so a CalGray gamma of 2.21 is not Gray22. The default spaces are the
// global ones at the time of the call.
bool Colors::IsEqualCS(ColorSpace cs, const ADP::ColorSpacePtr& space)
{
    if (space.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const ADP::ColorSpace* s = space.operator->();
    switch (cs) {
    case ColorSpace::Gray18:
    case ColorSpace::Gray22:
        // A Device space carries no gamma or white of its own, so it equals cs just when new
        // spaces of cs would be written as that Device space.
        if (s->Family == Family::DeviceGray)
            return MatchNewCSToDeviceCS() && GetDefaultGrayCS() == cs;
        return s->Family == Family::CalGray && s->CalGrayParams.Gamma == (cs == ColorSpace::Gray18 ? 1.8 : 2.2) &&
               s->WhitePoint == kNewWhitePoint && s->BlackPoint == kNewBlackPoint;
    case ColorSpace::SRGB:
    case ColorSpace::AdobeRGB:
    case ColorSpace::AppleRGB: {
        if (s->Family == Family::DeviceRGB)
            return MatchNewCSToDeviceCS() && GetDefaultRGBCS() == cs;
        const std::array<double, 3> gamma = {kNewRGBGamma, kNewRGBGamma, kNewRGBGamma};
        return s->Family == Family::CalRGB && s->CalRGBParams.Gamma == gamma && s->WhitePoint == kNewWhitePoint &&
               s->BlackPoint == kNewBlackPoint &&
               s->CalRGBParams.Matrix == kNewMatrices[static_cast<int>(cs) - static_cast<int>(ColorSpace::SRGB)];
    }
    case ColorSpace::CMYK: {
        if (s->Family == Family::DeviceCMYK)
            return MatchNewCSToDeviceCS() && GetDefaultCMYKCS() == ColorSpace::CMYK;
        if (s->Family != Family::ICCBased)
            return false;
        const ADP::Stream_ICC_Profile* stream = s->ICCStream.operator->();
        // These are the fields CreateColorSpace sets on its stream; a profile with a Range or
        // another alternate space is not taken for ours.
        if (stream->N != 4 || !stream->Range.empty() || stream->Alternate.IsEmpty() ||
            stream->Alternate->Family != Family::DeviceCMYK)
            return false;
        // The whole profile is compared byte by byte, after the cheaper tests above. The file is
        // needed for this, so a missing resource raises an error here instead of giving false.
        return stream->m_Data.Get() == *ReadCMYKProfileFile(true);
    }
    }
    PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<int>(cs));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
