#pragma once
// A raster image of a document: either an image XObject of the document
// (wrapped), whose properties are read from the XObject when asked, or an
// image whose description and samples the object holds itself (an inline
// image of a content stream, or a copy of one). It decodes into packed
// samples of a target colour space, with alpha from its mask, and exports
// them as an image file.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/BitmapFormat.h"
#include "pdl/dal/MemoryObject.h"
#include "pdl/dal/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;
struct SampleFormat;

// The colour space names another typed object (a profile stream, a base,
// alternate or underlying space, a lookup stream, a tint transform, DeviceN
// attributes).
bool RefersToObjects(const ADP::ColorSpace& space);

class Image {
public:
    typedef boost::shared_ptr<Image> Ptr;
    typedef boost::shared_ptr<const Image> ConstPtr;

    // A copy bound to `core`. Within the source's document it shares the
    // XObject or colour space; into another document only a held image
    // whose colour space is absent or direct and self-contained can go, else
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". A null core: "PDL::ERR_WRONG_PARAM".
    Image(boost::shared_ptr<Core> core, const Image& source);
    // Over an image XObject. A null core or an empty handle: "PDL::ERR_WRONG_PARAM".
    Image(boost::shared_ptr<Core> core, ADP::Stream_XObject_ImagePtr image);
    // A held image. "PDL::ERR_WRONG_PARAM" for a null core, a zero width or
    // height, bits other than 1, 2, 4, 8, 16 (data: the bits), a missing
    // colour space (image masks need none) or a direct one other than a
    // Device space or an Indexed space over a direct Device base with its
    // table held as a string, and empty samples. The filter name is kept
    // and never applied; so is the rendering intent (a name, empty for none).
    Image(boost::shared_ptr<Core> core, std::uint32_t width, std::uint32_t height, ADP::ColorSpace::Ptr colorSpace,
          std::uint8_t bitsPerComponent, const COS::NameString& filter, bool imageMask,
          const std::vector<double>& decode, bool interpolate, const std::string& samples,
          const std::string& intent = std::string());
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    bool IsInline() const { return m_Held; }
    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    // The wrapped XObject; empty for a held image.
    const ADP::Stream_XObject_ImagePtr& GetImageADP() const { return m_ImageADP; }
    // What a held image holds as given: its decode array, samples and
    // rendering intent. Empty for an XObject.
    const std::vector<double>& GetHeldDecode() const { return m_Decode; }
    const std::string& GetHeldSamples() const { return m_Samples; }
    const std::string& GetHeldIntent() const { return m_Intent; }

    // The getters below fail with "PDL::ERR_OBJECT_NOT_FOUND" for an object
    // that is neither held nor wraps an XObject.
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    // The stored depth (1 for an image mask); of an XObject whose JPEG 2000
    // data tells its own, that one (the data is decoded).
    std::uint8_t GetBPCADP() const;
    // The depth of the decoded samples: 8, or 16 for 16-bit images that are
    // neither Indexed nor masked.
    std::uint8_t GetBPC() const;
    // The stored colour space; a new DeviceGray space for an image mask; of
    // an XObject without one whose JPEG 2000 data names one, a new space of
    // that family (the data is decoded).
    ADP::ColorSpace::Ptr GetColorSpaceADP() const;
    // The colour space of the decoded samples: Adobe RGB (1998) for masked
    // and CMYK images, else the best match of the stored space.
    ColorSpace GetColorSpace() const;
    bool Interpolate() const;
    bool IsMask() const;
    // The XObject has a /Mask image, colour-key ranges or an /SMask.
    bool HasMask() const;

    // The decoded samples: height rows, top first, each the packed row of
    // GetColorSpace's components (plus alpha, as 8-bit RGBA, with a mask) at
    // GetBPC bits. Image data shorter than its rows is padded with zero
    // bytes, with a warning (ImageData).
    MemoryObject GetSamples() const;
    // The samples as Export writes them: colour in sRGB instead of Adobe RGB
    // (1998), gray as GetSamples; `colorSpace` receives their space.
    MemoryObject GetExportSamples(ColorSpace& colorSpace) const;

    // An image file of the image at `path` (the format from its extension;
    // an existing path: "PDL::ERR_FILE_SAVE") or in memory. Colour images
    // are written in sRGB, so that what a viewer shows is what the image
    // shows; 16-bit images stay 16-bit where the format allows.
    void Export(const std::wstring& path) const;
    MemoryObject Export(BitmapFormat format) const;

private:
    friend class Document;

    // The decoded samples in `target` (same model as GetColorSpace).
    MemoryObject Samples(ColorSpace target) const;
    // How the XObject's decoded samples are laid out (the XObject pinned).
    SampleFormat XObjectFormat() const;
    ColorSpace ExportColorSpace() const;
    void CheckObject() const;

    bool m_Held = false;
    boost::shared_ptr<Core> m_Core;
    ADP::Stream_XObject_ImagePtr m_ImageADP;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    ADP::ColorSpace::Ptr m_ColorSpace;
    std::uint8_t m_BitsPerComponent = 0;
    COS::NameString m_Filter;
    bool m_ImageMask = false;
    std::vector<double> m_Decode;
    bool m_Interpolate = false;
    std::string m_Samples;
    std::string m_Intent;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
