#pragma once
// The inline-image decoding stage of loading: passes every operator on
// untouched, except inline images with filters, which it replaces by a copy
// whose data has been decoded through all the filters its dictionary names
// and whose filter and decode-parameter entries are gone, handed on as
// expiring (Consumer::ConsumeExpiring): the decoded samples are held once.
#include <string>

#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

// Replaces `data`, an inline image's data, by the data decoded through every
// filter the image dictionary `image` names (its F and DP entries, or their
// long forms); no filter leaves it as it is. Errors as Decoder::Consume.
void DecodeImageData(const Object& image, std::string& data, PDFVersion version, bool strict);

class Decoder : public Consumer {
public:
    // `strict` refuses Flate before PDF 1.2. The target must outlive the decoder.
    Decoder(PDFVersion version, bool strict, Consumer& target);
    virtual ~Decoder() = default;

    // Returns the target's answer. An inline image without a dictionary and
    // a string operand: "PDL::ERR_WRONG_PARAM"; filter and parameter lists
    // of different lengths, a filter that is not a name or has no decoder
    // here (JBIG2, JPEG 2000, Crypt, unknown): "PDL::ERR_PDF_SYNTAX"; Flate
    // refused by the version: "PDL::ERR_PDF_OBJECT_DAMAGED"; errors of the
    // filters pass on. On failure the target has not seen the operator.
    bool Consume(const Operator& op) override;

    const bool Strict;
    const PDFVersion Version;
    Consumer& Target;
};

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
