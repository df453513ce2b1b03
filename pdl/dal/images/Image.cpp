/*
 * Serves one image from either of two sources, samples held by the object itself or an image
 * XObject, with m_Held choosing between them. The getters report the stored format and derive from
 * it the colour space and depth of the output. Samples does the main work: it prepares the stored
 * data, removes a matte, converts the colours and, if there is a mask, interleaves an opacity
 * byte. The export methods run through it with the space from ExportColorSpace, and ExportRaster
 * has to describe exactly the buffer it returns.
 */
#include "pdl/dal/images/Image.h"

#include <cstring>

#include <boost/optional.hpp>
#include <boost/shared_array.hpp>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/samples/ImagePreparation.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/dal/images/ImageData.h"
#include "pdl/dal/images/MaskBitmap.h"
#include "pdl/dal/images/SampleFormat.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::ColorSpace::Type Family;

bool IsDevice(const ADP::ColorSpace& space)
{
    return space.Family == Family::DeviceGray || space.Family == Family::DeviceRGB ||
           space.Family == Family::DeviceCMYK;
}

bool IsRGB(ColorSpace cs) { return GetColorModel(cs) == ColorModel::RGB; }

} // namespace

// The colour space names another typed object (a profile stream, a base,
// alternate or underlying space, a lookup stream, a tint transform, DeviceN
// attributes).
bool RefersToObjects(const ADP::ColorSpace& space)
{
    return !space.ICCStream.IsEmpty() || !space.Base.IsEmpty() || !space.LookupStream.IsEmpty() ||
           !space.Underlying.IsEmpty() || !space.AlternateSpace.IsEmpty() || !space.TintTransform.IsEmpty() ||
           !space.DeviceNParams.AlternateSpace.IsEmpty() || !space.DeviceNParams.TintTransform.IsEmpty() ||
           !space.DeviceNParams.Attributes.IsEmpty();
}

// Binds a copy of an image to a core, which may be another one. Across cores only an image without
// an XObject can be taken over, and its colour space must be direct and name no other object;
// within the same core nothing more is checked.
Image::Image(boost::shared_ptr<Core> core, const Image& source)
    : m_Held(source.m_Held), m_Core(std::move(core)), m_ImageADP(source.m_ImageADP), m_Width(source.m_Width),
      m_Height(source.m_Height), m_ColorSpace(source.m_ColorSpace), m_BitsPerComponent(source.m_BitsPerComponent),
      m_Filter(source.m_Filter), m_ImageMask(source.m_ImageMask), m_Decode(source.m_Decode),
      m_Interpolate(source.m_Interpolate), m_Samples(source.m_Samples), m_Intent(source.m_Intent)
{
    if (!m_Core)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (m_Core == source.m_Core)
        return;
    if (!m_ImageADP.IsEmpty())
        PDL_THROW(PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (m_ColorSpace.IsEmpty())
        return;
    // The indirect test comes first, so an indirect colour space is refused without being
    // dereferenced.
    if (m_ColorSpace.IsIndirect() || RefersToObjects(*m_ColorSpace.operator->()))
        PDL_THROW(PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION);
}

Image::Image(boost::shared_ptr<Core> core, ADP::Stream_XObject_ImagePtr image)
    : m_Core(std::move(core)), m_ImageADP(std::move(image))
{
    if (!m_Core)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (m_ImageADP.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
}

// Builds a held image. The length of samples is not compared with the dimensions here; the Samples
// method later passes the size it needs to ImageData.
Image::Image(boost::shared_ptr<Core> core, std::uint32_t width, std::uint32_t height, ADP::ColorSpace::Ptr colorSpace,
             std::uint8_t bitsPerComponent, const COS::NameString& filter, bool imageMask,
             const std::vector<double>& decode, bool interpolate, const std::string& samples,
             const std::string& intent)
    : m_Held(true), m_Core(std::move(core)), m_Width(width), m_Height(height), m_ColorSpace(std::move(colorSpace)),
      m_BitsPerComponent(bitsPerComponent), m_Filter(filter), m_ImageMask(imageMask), m_Decode(decode),
      m_Interpolate(interpolate), m_Samples(samples), m_Intent(intent)
{
    if (!m_Core || width == 0 || height == 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (bitsPerComponent != 1 && bitsPerComponent != 2 && bitsPerComponent != 4 && bitsPerComponent != 8 &&
        bitsPerComponent != 16)
        PDL_THROW(PDL::ERR_WRONG_PARAM, bitsPerComponent);
    // A mask needs no colour space, because GetColorSpaceADP reports DeviceGray for it whatever
    // was passed.
    if (!imageMask) {
        if (m_ColorSpace.IsEmpty())
            PDL_THROW(PDL::ERR_WRONG_PARAM);
        // Only a direct space is examined; an indirect one is accepted as given. A direct one must
        // be a device space, or Indexed over a direct device base without a lookup stream, so a
        // direct ICC-based space is refused.
        if (m_ColorSpace.IsDirect() && !IsDevice(*m_ColorSpace.operator->())) {
            const ADP::ColorSpace& space = *m_ColorSpace.operator->();
            const bool indexed = space.Family == Family::Indexed && !space.Base.IsEmpty() &&
                                 space.Base.IsDirect() && IsDevice(*space.Base.operator->()) && space.LookupStream.IsEmpty();
            if (!indexed)
                PDL_THROW(PDL::ERR_WRONG_PARAM);
        }
    }
    if (samples.empty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
}

Image::~Image() = default;

void Image::CheckObject() const
{
    if (!m_Held && m_ImageADP.IsEmpty())
        PDL_THROW(PDL::ERR_OBJECT_NOT_FOUND);
}

std::uint32_t Image::GetWidth() const
{
    CheckObject();
    return m_Held ? m_Width : m_ImageADP->Width;
}

std::uint32_t Image::GetHeight() const
{
    CheckObject();
    return m_Held ? m_Height : m_ImageADP->Height;
}

bool Image::Interpolate() const
{
    CheckObject();
    return m_Held ? m_Interpolate : m_ImageADP->Interpolate;
}

bool Image::IsMask() const
{
    CheckObject();
    return m_Held ? m_ImageMask : m_ImageADP->ImageMask;
}

// Dereferences m_ImageADP, so callers must first make sure that the image is not a held one.
SampleFormat Image::XObjectFormat() const
{
    const ADP::Memory::AutoLockPtr pin(m_ImageADP);
    return GetSampleFormat(*m_ImageADP.operator->());
}

// IsMask comes first and also runs CheckObject, so m_ImageADP is known to be set before
// XObjectFormat uses it. A mask counts as 1 bit whatever depth is stored.
std::uint8_t Image::GetBPCADP() const
{
    if (IsMask())
        return 1;
    return m_Held ? m_BitsPerComponent : XObjectFormat().bits;
}

ADP::ColorSpace::Ptr Image::GetColorSpaceADP() const
{
    if (IsMask())
        return ADP::ColorSpace::Ptr(new ADP::ColorSpace(Family::DeviceGray));
    return m_Held ? m_ColorSpace : XObjectFormat().colorSpace;
}

// A held image has no mask, so a true result also tells callers that m_ImageADP can be
// dereferenced.
bool Image::HasMask() const
{
    CheckObject();
    if (m_Held)
        return false;
    const ADP::Stream_XObject_Image& image = *m_ImageADP.operator->();
    return !image.Mask.IsEmpty() || !image.MaskArray.empty() || !image.SMask.IsEmpty();
}

// Masked images are steered to an RGB space because Samples adds the opacity as a fourth byte. A
// CMYK match is turned into AdobeRGB as well, so CMYK is not returned.
ColorSpace Image::GetColorSpace() const
{
    if (HasMask())
        return ColorSpace::AdobeRGB;
    ColorSpace match = ColorSpace::SRGB;
    GetBestCSMatch(GetColorSpaceADP(), match);
    return match == ColorSpace::CMYK ? ColorSpace::AdobeRGB : match;
}

// Gives the output depth, not the stored one: 1, 2 and 4 become 8, and 16 stays 16 unless the
// image is masked or Indexed. Samples relies on 8 for masked images when it interleaves bytes.
std::uint8_t Image::GetBPC() const
{
    if (HasMask())
        return 8;
    const ADP::ColorSpace::Ptr cs = GetColorSpaceADP();
    if (!cs.IsEmpty() && cs->Family == Family::Indexed)
        return 8;
    const std::uint8_t bits = GetBPCADP();
    return bits < 8 ? 8 : bits;
}

MemoryObject Image::GetSamples() const { return Samples(GetColorSpace()); }

MemoryObject Image::Samples(ColorSpace target) const
{
    CheckObject();
    // The pin covers the whole conversion, as source may point straight into the XObject's data.
    const ADP::Memory::AutoLockPtr pin(m_ImageADP);
    const std::uint32_t width = GetWidth(), height = GetHeight();
    const ADP::ColorSpace::Ptr cs = GetColorSpaceADP();
    const std::uint8_t bits = GetBPCADP();
    const std::uint8_t components = Colors::GetCompNum(cs);
    const std::int32_t stride = Samples::CalcMinStride(width, components, bits);
    const std::uint64_t needed = static_cast<std::uint64_t>(stride) * height;

    std::vector<double> decode = m_Held ? m_Decode : m_ImageADP->Decode;
    // Components after the colour ones (JPEG 2000 data's opacity) are left
    // out.
    std::string colours;
    // The colours string stays empty when format.extra is 0, and the choice below takes that as
    // the sign to use the data as stored.
    if (!m_Held && !IsMask()) {
        const SampleFormat format = XObjectFormat();
        if (format.extra > 0 && !SplitSamples(m_ImageADP->m_Data.Get(), width, height, components, format, colours,
                                              nullptr))
            PDL_THROW(PDL::ERR_PDF_UNSUPPORTED_FEATURE, static_cast<unsigned>(bits));
    }
    std::string padded;
    const std::string& data =
        ImageData(m_Held ? m_Samples : colours.empty() ? m_ImageADP->m_Data.Get() : colours, needed, padded);
    const std::uint8_t* source = reinterpret_cast<const std::uint8_t*>(data.data());

    // Samples pre-blended with the soft mask's matte colour are un-blended
    // first; the result carries the identity decode.
    std::string deblended;
    if (!m_Held && !m_ImageADP->SMask.IsEmpty()) {
        const ADP::Memory::AutoLockPtr maskPin(m_ImageADP->SMask);
        const ADP::Stream_XObject_Image& mask = *m_ImageADP->SMask.operator->();
        if (!mask.Matte.empty()) {
            // Sized before the call, because DecodeAndDeblend writes through a raw pointer. The
            // result keeps the stride and depth of the source, so it can take its place in
            // ConvertImage.
            deblended.assign(needed, '\0');
            std::string paddedMask;
            const std::string& maskData = ImageData(
                mask.m_Data.Get(),
                static_cast<std::uint64_t>(Samples::CalcMinStride(mask.Width, 1, mask.BitsPerComponent)) * mask.Height,
                paddedMask);
            Samples::DecodeAndDeblend(width, height, components, decode, mask.Matte, bits, source, needed,
                                      mask.Width, mask.Height, mask.Decode, mask.BitsPerComponent,
                                      reinterpret_cast<const std::uint8_t*>(maskData.data()), maskData.size(),
                                      reinterpret_cast<std::uint8_t*>(&deblended[0]), deblended.size());
            source = reinterpret_cast<const std::uint8_t*>(deblended.data());
            // Left in place, the array would be applied a second time by ConvertImage.
            decode.clear();
        }
    }

    const std::uint8_t outBits = GetBPC();
    const std::uint8_t outComponents = Colors::GetCompNum(target);
    const std::int32_t outStride = Samples::CalcMinStride(width, outComponents, outBits);
    MemoryObject converted;
    converted.Realloc(static_cast<std::uint64_t>(outStride) * height, 0);
    boost::shared_array<std::uint8_t> cache;
    m_Core->Colors.ConvertImage(width, height, cs, false, decode, bits, stride, source, needed, target, false,
                                outBits, outStride, converted.GetBytes(), converted.GetSize(),
                                ADP::Memory::SwapablePtr<ADP::Function>(),
                                ADP::Memory::SwapablePtr<ADP::Function>(), cache);
    if (!HasMask())
        return converted;

    if (outComponents != 3)
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned>(outComponents));
    // The opacities, scaled to the image's size, become the fourth byte of
    // every pixel. The masks stay pinned: the plane may point into the soft
    // mask's data.
    boost::optional<ADP::Memory::AutoLockPtr> maskPin, softMaskPin;
    // The optionals let a pin be made only for a mask that exists and still outlive its if
    // statement.
    if (!m_ImageADP->Mask.IsEmpty())
        maskPin.emplace(m_ImageADP->Mask);
    if (!m_ImageADP->SMask.IsEmpty())
        softMaskPin.emplace(m_ImageADP->SMask);
    std::uint32_t maskWidth = 0, maskHeight = 0;
    std::uint8_t maskBits = 0;
    std::int32_t maskStride = 0;
    MemoryObject plane;
    const std::uint8_t* opacities = nullptr;
    GenerateMaskBitmap(m_ImageADP, outBits, true, maskWidth, maskBits, maskStride, maskHeight, plane, opacities);
    // The loop below indexes opacities with the image's own width and height, so a plane of
    // another size would be read out of step. The three error values are 1 for what differs and 0
    // for what agrees.
    if (maskWidth != width || maskHeight != height || maskBits != outBits)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<unsigned>(maskWidth != width),
                  static_cast<unsigned>(maskHeight != height), static_cast<unsigned>(maskBits != outBits));
    // The copy moves one byte per opacity. GetBPC already gives 8 for a masked image, so a change
    // there would surface here.
    if (maskBits != 8)
        PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<unsigned>(maskBits));

    const std::int32_t rgbaStride = Samples::CalcMinStride(width, 4, 8);
    MemoryObject rgba;
    rgba.Realloc(static_cast<std::uint64_t>(rgbaStride) * height, 0);
    const std::uint8_t* rgb = converted.GetBytes();
    std::uint8_t* out = rgba.GetBytes();
    for (std::uint32_t j = 0; j < height; ++j) {
        const std::uint8_t* rgbRow = rgb + static_cast<std::uint64_t>(j) * outStride;
        const std::uint8_t* alphaRow = opacities + static_cast<std::uint64_t>(j) * maskStride;
        std::uint8_t* outRow = out + static_cast<std::uint64_t>(j) * rgbaStride;
        for (std::uint32_t k = 0; k < width; ++k) {
            // Pixel 2 takes colour bytes 6 to 8 and opacity byte 2, and fills output bytes 8 to
            // 11.
            std::memcpy(outRow + 4 * static_cast<std::uint64_t>(k), rgbRow + 3 * static_cast<std::uint64_t>(k), 3);
            outRow[4 * static_cast<std::uint64_t>(k) + 3] = alphaRow[k];
        }
    }
    return rgba;
}

// GetColorSpace reports AdobeRGB for masked and CMYK images; RGB results like these are exported
// as SRGB, and other models keep their space.
ColorSpace Image::ExportColorSpace() const
{
    const ColorSpace cs = GetColorSpace();
    return IsRGB(cs) ? ColorSpace::SRGB : cs;
}

// The output parameter is assigned after the conversion, so it keeps its old value if Samples
// throws.
MemoryObject Image::GetExportSamples(ColorSpace& colorSpace) const
{
    const ColorSpace cs = ExportColorSpace();
    MemoryObject samples = Samples(cs);
    colorSpace = cs;
    return samples;
}

namespace {

// What an exported file is written from, but the samples.
struct Raster {
    ColorSpace cs;
    bool alpha;
    std::uint8_t bits;
    std::uint32_t width, stride, height;
};

// Must match the buffer Samples returns for the same cs: a mask adds one component, so a masked
// RGB row of 100 pixels takes 400 bytes. A different stride here would make SaveImage read rows
// from the wrong place.
Raster ExportRaster(const Image& image, ColorSpace cs)
{
    const bool alpha = image.HasMask();
    const std::uint8_t bits = image.GetBPC();
    const std::uint32_t width = image.GetWidth();
    const std::int32_t stride = Samples::CalcMinStride(width, Colors::GetCompNum(cs) + (alpha ? 1 : 0), bits);
    return Raster{cs, alpha, bits, width, static_cast<std::uint32_t>(stride), image.GetHeight()};
}

} // namespace

void Image::Export(const std::wstring& path) const
{
    const Raster r = ExportRaster(*this, ExportColorSpace());
    const MemoryObject samples = Samples(r.cs);
    _3rd::FreeImage::SaveImage(r.width, r.stride, r.height, r.cs, r.alpha, r.bits, samples.GetBytes(), path);
}

MemoryObject Image::Export(BitmapFormat format) const
{
    const Raster r = ExportRaster(*this, ExportColorSpace());
    // Converted to r.cs, the space the raster was computed for, and kept in a local because
    // SaveImage gets only a raw pointer to the bytes.
    const MemoryObject samples = Samples(r.cs);
    return _3rd::FreeImage::SaveImage(r.width, r.stride, r.height, r.cs, r.alpha, r.bits, samples.GetBytes(), format);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
