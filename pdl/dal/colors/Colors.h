#pragma once
// The colour management of one document: the nine Little CMS profiles of the
// target and default colour spaces, the component counts and initial colours
// of typed colour spaces, and the colour spaces new content is written in.
//
// The profiles are made on first use, not when the document opens: most
// documents are opened without converting a colour, and the CMYK profile
// alone is a file of megabytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <mutex>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/colors/Lcms.h"

namespace boost {
template <class T>
class shared_array;
} // namespace boost

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
class Document;
class Function;
class Stream_ICC_Profile;
} // namespace ADP

namespace DAL {

class Functions;

// The CMYK profile file "ISOcoated_v2_bas.ICC" of the resource folder
// "ICCs", opened; the caller closes it. The file's bytes are read once per
// process (and resource path) and kept. Not found or not opened: the error
// with "PDL::ERR_MISSING_RESOURCE" appended; not a profile:
// "PDL::ERR_RESOURCE_DAMAGED".
LcmsProfile CreateProfile_CMYKISOcoated_v2_bas();

class Colors {
public:
    // Owns one profile handle (shared with the transforms made from it);
    // null when empty.
    class Profile {
    public:
        Profile() = default;
        Profile(const Profile&) = delete;
        Profile& operator=(const Profile&) = delete;

        void Close() { m_Ref.reset(); }
        // Closes the handle held, then keeps `handle`, made from `origin`.
        void Set(LcmsProfile handle, const std::string& origin);
        // Lets go of the handle held, then shares `ref`.
        void Share(const LcmsProfileRef& ref) { m_Ref = ref; }
        LcmsProfile Get() const { return m_Ref.get(); }
        const LcmsProfileRef& Ref() const { return m_Ref; }

    private:
        LcmsProfileRef m_Ref;
    };

    // Reads and checks the start-up default spaces; a default outside its
    // model: "PDL::ERR_INCONSISTENCY" (the value). The profiles are made by
    // the first operation that needs them, which then fails when one cannot
    // be made: a gray or RGB profile Little CMS cannot make:
    // "PDL::ERR_UNKNOWN"; the CMYK profile's errors as
    // CreateProfile_CMYKISOcoated_v2_bas.
    Colors(ADP::Document& document, Functions& functions);
    virtual ~Colors();
    Colors(const Colors&) = delete;
    Colors& operator=(const Colors&) = delete;

    // Components of a typed colour space: ICCBased its N, DeviceN its names
    // (low 8 bits). Pattern: "PDL::ERR_WRONG_PARAM"; another family value:
    // "PDL::ERR_INCONSISTENCY".
    static std::uint8_t GetCompNum(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs);
    // 1, 3 or 4; a value outside 1 to 6: "PDL::ERR_INCONSISTENCY".
    static std::uint8_t GetCompNum(ColorSpace cs);
    // The initial colour of a colour space. Empty handle:
    // "PDL::ERR_WRONG_PARAM"; Pattern: "PDL::ERR_NOT_IMPLEMENTED".
    static void GetDefaultColor(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, std::vector<double>& color);
    // A new direct colour space for new content in the target space: the
    // Device space when the start-up flag and default say so, else CalGray,
    // CalRGB, or ICCBased with the CMYK profile (its stream added to the
    // document). A value outside 1 to 6: "PDL::ERR_WRONG_PARAM".
    ADP::Memory::SwapablePtr<ADP::ColorSpace> CreateColorSpace(ColorSpace cs) const;
    // Whether a colour space is the one CreateColorSpace makes for the value.
    static bool IsEqualCS(ColorSpace cs, const ADP::Memory::SwapablePtr<ADP::ColorSpace>& space);

    // One colour of a typed colour space into the target's components (1, 3
    // or 4, on 0 to 1 after a transform; Device colours in their own default
    // space are copied as given). The undercolour-removal and black-generation
    // functions are handed on, never evaluated. Empty handle or input, or an
    // input of another length: "PDL::ERR_WRONG_PARAM"; an Indexed entry
    // beyond the table, a tint transform of the wrong counts, nesting that
    // does not end: "PDL::ERR_PDF_STRUCTURE".
    bool ConvertColor(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, const std::vector<double>& input,
                      ColorSpace target, std::vector<double>& output,
                      const ADP::Memory::SwapablePtr<ADP::Function>& ucr,
                      const ADP::Memory::SwapablePtr<ADP::Function>& bg) const;

    // A run of colours, packed, into the target's components in `output`
    // (room for `capacity` values; the values behind the result are left
    // as they were). Null pointers, a count that is 0 or not a multiple of
    // the space's components, or too little room: "PDL::ERR_WRONG_PARAM".
    // Tint transforms are evaluated once for the whole run.
    bool ConvertColor(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, const double* input,
                      std::uint32_t count, ColorSpace target, double* output, std::uint32_t capacity,
                      const ADP::Memory::SwapablePtr<ADP::Function>& ucr,
                      const ADP::Memory::SwapablePtr<ADP::Function>& bg) const;

    // A colour given in a target space into the components of a Device,
    // calibrated, Lab or ICCBased space (ICC CMYK ink on 0 to 1, Lab on its
    // own scale). Indexed, Pattern, Separation or DeviceN: "PDL::ERR_WRONG_PARAM"
    // (the family); an input of another length than the source's components:
    // "PDL::ERR_WRONG_PARAM" (its length).
    bool ConvertColor(ColorSpace source, const std::vector<double>& input,
                      const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, std::vector<double>& output,
                      const ADP::Memory::SwapablePtr<ADP::Function>& ucr,
                      const ADP::Memory::SwapablePtr<ADP::Function>& bg) const;

    // The rectangle of `cols` x `rows` pixels at (`x`, `y`) of a `width` x
    // `height` image of packed samples (`bpc` 1, 2, 4, 8 or 16 bits, rows
    // `stride` bytes apart in `samplesSize` bytes, optionally one alpha
    // channel last) into packed pixels of the target (`outBpc` 8 or 16 bits,
    // rows `outStride` bytes apart in `outSize` bytes). `cache` keeps the
    // lookup table of images of few source values for the caller's later
    // calls on the same image. Failures inside rows are collected and thrown
    // after the last row; the rows that converted keep their pixels.
    bool ConvertImage(std::uint32_t width, std::uint32_t height, std::uint32_t x, std::uint32_t cols, std::uint32_t y,
                      std::uint32_t rows, const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, bool alpha,
                      const std::vector<double>& decode, std::uint8_t bpc, std::int32_t stride,
                      const std::uint8_t* samples, std::size_t samplesSize, ColorSpace target, bool outAlpha,
                      std::uint8_t outBpc, std::int32_t outStride, std::uint8_t* out, std::size_t outSize,
                      const ADP::Memory::SwapablePtr<ADP::Function>& ucr,
                      const ADP::Memory::SwapablePtr<ADP::Function>& bg,
                      boost::shared_array<std::uint8_t>& cache) const;
    // The whole image.
    bool ConvertImage(std::uint32_t width, std::uint32_t height, const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs,
                      bool alpha, const std::vector<double>& decode, std::uint8_t bpc, std::int32_t stride,
                      const std::uint8_t* samples, std::size_t samplesSize, ColorSpace target, bool outAlpha,
                      std::uint8_t outBpc, std::int32_t outStride, std::uint8_t* out, std::size_t outSize,
                      const ADP::Memory::SwapablePtr<ADP::Function>& ucr,
                      const ADP::Memory::SwapablePtr<ADP::Function>& bg,
                      boost::shared_array<std::uint8_t>& cache) const;
    // One packed row of `cols` pixels at their least row sizes; any `x` but
    // 0 fails with "PDL::ERR_WRONG_PARAM".
    bool ConvertImageRow(std::uint32_t x, std::uint32_t cols, const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs,
                         bool alpha, const std::vector<double>& decode, std::uint8_t bpc, const std::uint8_t* samples,
                         std::size_t samplesSize, ColorSpace target, bool outAlpha, std::uint8_t outBpc,
                         std::uint8_t* out, std::size_t outSize, const ADP::Memory::SwapablePtr<ADP::Function>& ucr,
                         const ADP::Memory::SwapablePtr<ADP::Function>& bg,
                         boost::shared_array<std::uint8_t>& cache) const;

protected:
    ADP::Document& m_Document;
    Functions& m_Functions;
    ColorSpace m_DefaultGrayCS;
    ColorSpace m_DefaultRGBCS;
    ColorSpace m_DefaultCMYKCS;
    // Empty until first used (ProfileRef). The default and the working CMYK
    // profile share one handle: both are the same file, and neither is
    // changed once made.
    mutable Profile m_DefaultGrayProfile;
    mutable Profile m_Gray18Profile;
    mutable Profile m_Gray22Profile;
    mutable Profile m_DefaultRGBProfile;
    mutable Profile m_SRGBProfile;
    mutable Profile m_AdobeRGBProfile;
    mutable Profile m_AppleRGBProfile;
    mutable Profile m_DefaultCMYKProfile;
    mutable Profile m_CMYKProfile;
    // Guards the making of the profiles; a profile once made stays as it is
    // until the destructor.
    mutable std::mutex m_ProfileLock;

    // The profile of a slot, made on first request (the errors of its
    // recipe; nothing is kept when it fails).
    const LcmsProfileRef& ProfileRef(Profile& slot) const;
    const LcmsProfileRef& DefaultGrayProfile() const { return ProfileRef(m_DefaultGrayProfile); }
    const LcmsProfileRef& DefaultRGBProfile() const { return ProfileRef(m_DefaultRGBProfile); }
    const LcmsProfileRef& DefaultCMYKProfile() const { return ProfileRef(m_DefaultCMYKProfile); }

    // The target profile of a value 1 to 6, made on first request; null for
    // any other value.
    LcmsProfile TargetProfile(ColorSpace cs) const;
    const LcmsProfileRef& TargetProfileRef(ColorSpace cs) const;

    // Profiles of calibrated, Lab and ICC spaces, made once per parameters or
    // per stream object; an ICC stream whose data is no profile (or whose
    // profile does not have N channels) gives an empty reference.
    LcmsProfileRef CalProfile(const ADP::ColorSpace& space) const;
    LcmsProfileRef ICCProfile(const ADP::Memory::SwapablePtr<ADP::Stream_ICC_Profile>& stream) const;

    // DeviceGray's black and white into sRGB. Little CMS maps 0 through the
    // default gray profile (gamma 1.8 or 2.2, D65 white) to 0 and 1 to 1 in
    // every sRGB channel, exactly; so a page of black text, or a 1-bit gray
    // image, is converted without making the profiles and their transform
    // (nor loading Little CMS). True, with the `count` gray values' colours
    // (three values each) in `output`, when the target is sRGB and every
    // value is 0 or 1; false, writing nothing, otherwise.
    static bool GrayExtremesToSRGB(ColorSpace target, const double* input, std::size_t count, double* output);
    void ConvertColorIn(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, const std::vector<double>& input,
                        ColorSpace target, std::vector<double>& output, unsigned depth) const;
    // One colour from a profile into the target profile, clamped (CMYK
    // output divided by 100).
    void Transform(const LcmsProfileRef& source, const double* input, ColorSpace target,
                   std::vector<double>& output) const;

    void ConvertRunIn(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, const double* input,
                      std::uint32_t count, ColorSpace target, double* output, std::uint32_t capacity,
                      unsigned depth) const;
    // `count` values of packed colours from a profile into the target
    // profile, clamped to 0 to 1 (CMYK output divided by 100).
    void GetColorArray(std::uint32_t count, const LcmsProfileRef& source, const double* input, ColorSpace target,
                       double* output) const;

    void ConvertColorInto(ColorSpace source, const std::vector<double>& input,
                          const ADP::Memory::SwapablePtr<ADP::ColorSpace>& cs, std::vector<double>& output,
                          unsigned depth) const;

    struct ImageJob;
    void ConvertImageIn(const ImageJob& job, unsigned depth) const;
    // The colour-transform roads of an image: the lookup table when its
    // source values are few, else a transform row by row.
    void ConvertImageByProfile(const ImageJob& job, const LcmsProfileRef& source, std::uint32_t comps,
                               const std::vector<double>& decode, const std::vector<double>& clip) const;
    // The transform road on whole-byte samples read on the identity scale,
    // without alpha: an 8- or 16-bit transform straight from the samples to
    // the output, whose pipeline Little CMS precomputes. False, doing
    // nothing, when the job needs the double road.
    bool ConvertImageIntegers(const ImageJob& job, const LcmsProfileRef& source, const LcmsProfileRef& target,
                              std::uint32_t comps, const std::vector<double>& decode,
                              const std::vector<double>& clip) const;
    // The transform road of an 8-bit image of several rows without alpha:
    // each distinct colour is converted once (the same way, as one row) and
    // copied to every pixel that has it. False, doing nothing, otherwise.
    bool ConvertImageUnique(const ImageJob& job, const LcmsProfileRef& source, std::uint32_t comps,
                            const std::vector<double>& decode, const std::vector<double>& clip) const;
    void ConvertImageIndexed(const ImageJob& job, const ADP::ColorSpace& space, unsigned depth) const;
    void ConvertImageTints(const ImageJob& job, const ADP::ColorSpace& space, unsigned depth) const;

    mutable TransformCache m_Transforms;
    struct ProfileCache;
    std::unique_ptr<ProfileCache> m_Profiles;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
