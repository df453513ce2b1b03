#pragma once
// The "DCTDecode" filter: JPEG data through libjpeg, 8-bit samples both ways.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/noncopyable.hpp>

#include "pdl/cos/Compression.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;
class Object;

namespace Filter {

// Replaces `data`, `height` rows of `width` pixels of 8-bit samples without
// padding, by their baseline JPEG coding at the quality's numeric value
// (1..100). `colorSpace` names the samples' family: "DeviceGray", "G" or
// "CalGray" (1 component), "DeviceRGB", "RGB" or "CalRGB" (3, coded as
// YCbCr), "DeviceCMYK", "CMYK" or "CalCMYK" (4, coded unconverted with an
// Adobe marker); no JFIF marker is written. `parms` is left as it is: readers
// decode the coding with the default decode parameters.
//
// Another colour space: "PDL::ERR_INCONSISTENCY". Fewer than width × height ×
// components × bitsPerComponent bits, or fewer than width × height ×
// components bytes: "PDL::ERR_PDF_OBJECT_DAMAGED". A failure inside libjpeg
// (such as a size it cannot code): "PDL::ERR_PDF_STREAM_CORRUPTED"; output
// beyond kMaxDecodedSize: "PDL::ERR_NOT_ENOUGH_MEMORY". On failure `data` is
// unchanged.
void DCTEncode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
               std::uint8_t bitsPerComponent, const std::string& colorSpace,
               Compression::CMImageComprQuality quality);

// Replaces the JPEG data in `data` by its samples: Height rows of Width ×
// components bytes, in libjpeg's default output colour space (1 component
// gray, 3 RGB converted from YCbCr, 4 CMYK as stored, YCCK converted).
// The image keys come from the stream's own dictionary under the full or the
// short names; /ColorTransform in `parms` (null: none) must be a number and
// changes nothing. References are read through `source`, which may be null
// (then such a value throws "PDL::ERR_PDF_SYNTAX").
//
// Width or Height missing or below 1: "PDL::ERR_PDF_OBJECT_DAMAGED"; an image
// key or /ColorTransform of the wrong type: "PDL::ERR_PDF_SYNTAX";
// BitsPerComponent other than 8: "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"; neither
// BitsPerComponent nor ImageMask true, a JPEG whose precision or width differs
// from the dictionary, data libjpeg cannot decode: "PDL::ERR_PDF_STREAM_CORRUPTED";
// samples beyond kMaxDecodedSize: "PDL::ERR_NOT_ENOUGH_MEMORY". Damage that
// libjpeg steps over (such as truncated data) still gives the whole image.
// A frame taller than Height is cut to it, a shorter one continued by
// repeating its last row, with a warning "PDL::ERR_PDF_STREAM_CORRUPTED"
// (the frame's height, Height). On failure `data` is unchanged.
void DCTDecode(std::string& data, const Object& stream, const ConstObjectPtr& parms, const ObjectSource* source);

// The samples DCTDecode gives, read piece by piece, so that a caller can use
// each piece and drop it. `data` (the JPEG data) must outlive the reader.
class DCTReader : private boost::noncopyable {
public:
    // The reader, or null where DCTDecode would fail before its first row
    // or where the frame's height is not the dictionary's (decode such data
    // whole, which reports what is wrong).
    static std::unique_ptr<DCTReader> Open(const std::string& data, const Object& stream,
                                           const ConstObjectPtr& parms, const ObjectSource* source);
    ~DCTReader();

    // The next bytes of samples, up to `size`, into `out`; fewer only at the
    // end of the samples. Data libjpeg cannot decode:
    // "PDL::ERR_PDF_STREAM_CORRUPTED", then on every later call.
    std::size_t Read(std::uint8_t* out, std::size_t size);
    // Ends decoding after the last row read; fails as DCTDecode does when
    // libjpeg's end of decoding fails (rows missing, damage after them).
    void Finish();

private:
    struct State;
    explicit DCTReader(std::unique_ptr<State> state);
    // Up to `rows` whole rows into `out`; the rows read.
    std::size_t ReadRows(std::uint8_t* out, std::size_t rows);

    std::unique_ptr<State> m_State;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
