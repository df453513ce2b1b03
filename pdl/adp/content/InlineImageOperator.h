#pragma once
// The typed inline image: the whole BI ... ID ... EI sequence as one painting
// operator. Its dictionary is read under full or abbreviated keys and written
// with abbreviated ones; device colour spaces and Indexed over a device base
// become colour-space objects, any other colour-space name stays a name of
// the resources.
//
// An image read from a content stream remembers how the stream spelled it
// (its dictionary and data before decoding). While the members still
// describe that image, the typed writer writes the spelling read instead of
// encoding the samples anew, so loading and saving never changes an image's
// encoding, let alone degrades a lossless one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/Operator.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Operator_BI_ID_EI : public Operator, public DrawingOperator {
public:
    // The image as a content stream spelled it, and a fingerprint of the
    // members it decoded to.
    struct Spelling {
        COS::ConstObjectPtr Dictionary;
        COS::ConstObjectPtr Data;
        COS::ConstObjectPtr DecodedDictionary;
        std::size_t DecodedSize = 0;
        std::uint64_t DecodedHash = 0;
    };

    Operator_BI_ID_EI();
    // From the object-level "BI ID EI" operator: "PDL::ERR_WRONG_PARAM" for
    // another keyword; "PDL::ERR_PDF_SYNTAX" for operands that are not a
    // dictionary and a string, an entry of the wrong kind or a colour space
    // that is not a name, a device space or Indexed over a device space with
    // a string lookup (data text 1 tells what was found).
    Operator_BI_ID_EI(const COS::Content::Operator& op, PDFVersion version, bool strict);
    // Shares the colour-space object and the spelling.
    Operator_BI_ID_EI(const Operator_BI_ID_EI&) = default;
    // The members with abbreviated keys and the data unencoded. A colour
    // space held indirectly, or one that has no inline form:
    // "PDL::ERR_INCONSISTENCY".
    void SaveSerialize(COS::Content::Operator& target) const override;

    // Records `spelled`, the image as the stream held it, against the
    // current members.
    void KeepSpelling(const COS::Content::Operator& spelled);
    // Whether a spelling is kept and the members still describe it.
    bool HasUnchangedSpelling() const;
    // Writes the kept spelling; only when HasUnchangedSpelling.
    void SaveSpelling(COS::Content::Operator& target) const;

    std::uint8_t BitsPerComponent = 1;
    // A colour space of the resources, by name.
    std::string ColorSpaceName;
    Memory::SwapablePtr<ADP::ColorSpace> ColorSpace;
    std::uint32_t Height = 0;
    std::uint32_t Width = 0;
    std::vector<double> Decode;
    bool ImageMask = false;
    std::string Intent;
    bool Interpolate = false;
    // The samples once loading decoded them.
    std::string Data;

    std::shared_ptr<const Spelling> Spelled;

private:
    void ReadColorSpace(const COS::Object& value);
    // SaveSerialize's dictionary, built into `image`.
    void WriteDictionary(COS::Object& image) const;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
