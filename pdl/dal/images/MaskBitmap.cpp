/*
 * Builds the opacity plane in one of three branches (soft mask, explicit mask, colour key), each
 * leaving the same state: size, bits, stride, decode array, and `data` with the count of bytes
 * behind it. Shared steps then run on that state in a fixed order: padded data is copied out, rows
 * are checked, depth and decode converted, explicit masks inverted, size rescaled. A step that
 * makes a new plane moves it into `samples` and points `data` at it again, so the two stay in
 * step.
 */
#include "pdl/dal/images/MaskBitmap.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/samples/ImagePreparation.h"
#include "pdl/dal/samples/Samples.h"
#include "pdl/dal/images/ImageData.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> ImageHandle;

bool ValidDepth(std::uint8_t depth)
{
    return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
}

// An empty array is not identity here; the caller tests for it separately, since it calls for no
// conversion either.
bool IsIdentityDecode(const std::vector<double>& decode)
{
    return decode.size() == 2 && decode[0] == 0 && decode[1] == 1;
}

// The plane's rows must lie within the bytes there are: sizes come from the
// file and are never trusted to match the data.
void CheckRows(std::int32_t stride, std::uint32_t height, std::size_t available)
{
    // Multiplied in 64 bits because a 32-bit product could wrap and pass: a stride of 65536 with
    // 65536 rows would give 0.
    if (static_cast<std::uint64_t>(static_cast<std::uint32_t>(stride)) * height > available)
        PDL_THROW(ERR_SMALL_BUFFER, static_cast<unsigned long long>(available));
}

// A zero-filled buffer for `stride` x `height` bytes.
PDL::MemoryObject NewPlane(std::int32_t stride, std::uint32_t height)
{
    PDL::MemoryObject plane;
    plane.Realloc(static_cast<std::size_t>(static_cast<std::uint64_t>(stride) * height), 0);
    return plane;
}

// The object stays pinned as long as the returned pointer lives. An empty handle gives null, so an
// absent mask needs no case of its own.
std::unique_ptr<ADP::Memory::AutoLockPtr> Pin(const ImageHandle& handle)
{
    if (handle.IsEmpty())
        return nullptr;
    return std::unique_ptr<ADP::Memory::AutoLockPtr>(new ADP::Memory::AutoLockPtr(handle));
}

} // namespace

void GenerateMaskBitmap(ImageHandle image, std::uint8_t depth, bool rescale, std::uint32_t& width,
                        std::uint8_t& bits, std::int32_t& stride, std::uint32_t& height, PDL::MemoryObject& samples,
                        const std::uint8_t*& data)
{
    if (image.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!ValidDepth(depth))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned>(depth));
    const std::unique_ptr<ADP::Memory::AutoLockPtr> pinImage = Pin(image);
    const ADP::Stream_XObject_Image& base = *image.operator->();
    if (base.ImageMask)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const ImageHandle mask = base.Mask;
    const ImageHandle softMask = base.SMask;
    if (mask.IsEmpty() && base.MaskArray.empty() && softMask.IsEmpty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);

    // Kept apart because the branches overwrite the outputs width and height with the mask's size,
    // which the last step compares with these.
    const std::uint32_t imageWidth = base.Width;
    const std::uint32_t imageHeight = base.Height;
    // Both pins last until return, since `data` may point into a mask's stream through all the
    // steps below. After that, a plane handed out in place depends on the caller's pin.
    const std::unique_ptr<ADP::Memory::AutoLockPtr> pinMask = Pin(mask);
    const std::unique_ptr<ADP::Memory::AutoLockPtr> pinSoftMask = Pin(softMask);
    // Reset only after the checks above, so their failures leave the outputs untouched.
    width = 0;
    bits = 0;
    stride = 0;
    height = 0;
    data = nullptr;
    std::vector<double> decode = {0, 1};
    bool invert = false;
    bool interpolate = false;
    // The bytes behind `data`.
    std::size_t available = 0;
    // The mask's data padded to its rows, when it is short.
    std::string padded;

    // A soft mask overrides an explicit mask or a colour key beside it.
    if (!softMask.IsEmpty()) {
        const ADP::Stream_XObject_Image& soft = *softMask.operator->();
        if (soft.ColorSpace.IsEmpty())
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
        const ADP::ColorSpace::Type family = soft.ColorSpace->Family;
        if (family != ADP::ColorSpace::Type::DeviceGray)
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED, static_cast<int>(family));
        width = soft.Width;
        height = soft.Height;
        bits = soft.BitsPerComponent;
        stride = Samples::CalcMinStride(width, 1, bits);
        if (!soft.Decode.empty())
            decode = soft.Decode;
        interpolate = soft.Interpolate;
        const std::string& bytes = ImageData(soft.m_Data.Get(), static_cast<std::uint64_t>(stride) * height, padded);
        // Still valid once `bytes` goes out of scope: it points into the pinned stream's data or
        // into `padded`, which is declared outside the branches.
        data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        available = bytes.size();
    } else if (!mask.IsEmpty()) {
        const ADP::Stream_XObject_Image& explicitMask = *mask.operator->();
        width = explicitMask.Width;
        height = explicitMask.Height;
        // Read as 1 bit per sample, whatever depth the mask's dictionary gives.
        bits = 1;
        stride = Samples::CalcMinStride(width, 1, 1);
        decode = explicitMask.Decode;
        interpolate = explicitMask.Interpolate;
        const std::string& bytes =
            ImageData(explicitMask.m_Data.Get(), static_cast<std::uint64_t>(stride) * height, padded);
        data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        available = bytes.size();
        // In an explicit mask a 1 hides the image and a 0 shows it, the reverse of an opacity
        // plane. With decode [0 1] at depth 8, a sample of 1 becomes 255 and is then inverted to
        // 0; with [1 0] it becomes 0 and ends as 255.
        invert = true;
    } else {
        // The key ranges are tested against the samples as stored, before any decode. The plane
        // comes out at the image's size and 8 bits, and `decode` keeps its identity default, so
        // only another requested depth leads to a conversion.
        const std::uint8_t components = Colors::GetCompNum(base.ColorSpace);
        const std::int32_t sourceStride = Samples::CalcMinStride(imageWidth, components, base.BitsPerComponent);
        // Kept separate from `padded`: these are rows of the image, which the copy step after the
        // branches must not take for rows of the mask.
        std::string paddedSource;
        const std::string& source =
            ImageData(base.m_Data.Get(), static_cast<std::uint64_t>(sourceStride) * imageHeight, paddedSource);
        width = imageWidth;
        height = imageHeight;
        bits = 8;
        stride = Samples::CalcMinStride(imageWidth, 1, 8);
        PDL::MemoryObject plane = NewPlane(stride, height);
        Samples::GenerateColorKeyMask(width, height, components, base.BitsPerComponent, sourceStride,
                                      reinterpret_cast<const std::uint8_t*>(source.data()), source.size(),
                                      base.MaskArray, 8, stride, plane.GetBytes(), plane.GetSize());
        samples = std::move(plane);
        data = samples.GetBytes();
        available = samples.GetSize();
    }
    // Padded rows are handed out from the plane, which outlives this call.
    if (!padded.empty()) {
        // ImageData sized `padded` to exactly stride x height, so it fills the plane.
        PDL::MemoryObject plane = NewPlane(stride, height);
        std::copy(padded.begin(), padded.end(), plane.GetBytes());
        samples = std::move(plane);
        data = samples.GetBytes();
        available = samples.GetSize();
    }
    CheckRows(stride, height, available);

    // A 4-bit soft mask 10 pixels wide, asked for at depth 8, goes from rows of 5 bytes to rows of
    // 10.
    if (bits != depth || (!decode.empty() && !IsIdentityDecode(decode))) {
        const std::int32_t newStride = Samples::CalcMinStride(width, 1, depth);
        PDL::MemoryObject plane = NewPlane(newStride, height);
        Samples::ResampleAndDecodeImage(width, height, 1, decode, bits, stride, data, available, 1, depth, newStride,
                                        plane.GetBytes(), plane.GetSize());
        stride = newStride;
        bits = depth;
        // Moved in only after the conversion, because `data` may have pointed into the old
        // contents of `samples`, which this replaces.
        samples = std::move(plane);
        data = samples.GetBytes();
        available = samples.GetSize();
    }

    if (invert) {
        const std::size_t count = static_cast<std::size_t>(static_cast<std::uint64_t>(stride) * height);
        // `data` still points into the mask's stream when nothing was padded or converted.
        // Inverting there would change the document's own data, so a copy is made first.
        if (data != samples.GetBytes()) {
            PDL::MemoryObject plane = NewPlane(stride, height);
            std::copy(data, data + count, plane.GetBytes());
            samples = std::move(plane);
            data = samples.GetBytes();
            available = samples.GetSize();
        }
        std::uint8_t* bytes = samples.GetBytes();
        // Flipping every bit turns a value v into the maximum minus v at any packed depth, 255 - v
        // at 8 bits. Unused bits at row ends flip too.
        for (std::size_t i = 0; i < count; ++i)
            bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
    }

    // Scaling comes last and so works on final opacity values at the requested depth. A colour-key
    // plane already has the image's size and skips it.
    if (rescale && (width != imageWidth || height != imageHeight)) {
        const std::int32_t newStride = Samples::CalcMinStride(imageWidth, 1, bits);
        PDL::MemoryObject scaled =
            _3rd::FreeImage::Rescale(width, static_cast<std::uint32_t>(stride), height, bits, 1, data, imageWidth,
                                     static_cast<std::uint32_t>(newStride), imageHeight, interpolate);
        width = imageWidth;
        height = imageHeight;
        stride = newStride;
        samples = std::move(scaled);
        data = samples.GetBytes();
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
