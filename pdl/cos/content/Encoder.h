#pragma once
// The inline-image encoding stage of saving: passes every operator on
// untouched, except inline images that name no filter yet, which it replaces
// by a copy whose data is compressed as the document's settings and the
// image's own properties decide (CCITT fax for bilevel gray, DCT for 8-bit
// gray, RGB and CMYK under lossy settings, LZW or Flate otherwise), then
// optionally wrapped in ASCII85. Filters are recorded under the short keys
// "F" and "DP" with the short filter names inline images allow.
#include <cstdint>
#include <string>

#include "pdl/cos/Compression.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

class Encoder : public Consumer {
public:
    enum class FilterType : std::int32_t {
        ASCIIHex = 0,
        ASCII85 = 1,
        LZW = 2,
        Flate = 3,
        RunLength = 4,
        CCITTFax = 5,
        DCT = 6
    };

    // The settings are copied. The target must outlive the encoder.
    Encoder(PDFVersion version, const Compression& settings, Consumer& target);
    virtual ~Encoder() = default;

    // Returns the target's answer; the given operator is never changed. An
    // inline image without a dictionary and a string operand:
    // "PDL::ERR_WRONG_PARAM"; size, mask, bits or colour-space entries that do
    // not describe an image: "PDL::ERR_PDF_OBJECT_DAMAGED"; 16 bits before
    // PDF 1.5: "PDL::ERR_PDF_UNSUPPORTED_FEATURE"; errors of Encode pass on.
    bool Consume(const Operator& op) override;

    // Applies one filter to the data of the inline image `op` in place and
    // puts it in front of the filters its dictionary names, moving full keys
    // to the short ones. `image` says that the data are samples described by
    // the size, bits and colour-space name (needed by the predictor, CCITT
    // and DCT steps). Flate before PDF 1.2: "PDL::ERR_PDF_UNSUPPORTED_FEATURE";
    // CCITT or DCT without `image`: "PDL::ERR_INCONSISTENCY"; filter and
    // parameter entries that do not fit together: "PDL::ERR_PDF_OBJECT_DAMAGED".
    // After a failure `op` may hold encoded data and is not to be used.
    void Encode(Operator& op, FilterType filter, bool image, std::uint32_t width, std::uint32_t height,
                std::uint8_t bitsPerComponent, const std::string& colorSpace) const;

    const PDFVersion Version;
    const Compression Settings;
    Consumer& Target;
};

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
