#pragma once
// An image XObject (also the soft mask or explicit mask of another image).
// Its sample bytes are the stream's data (m_Data), decoded only when read;
// reading the dictionary decodes nothing. JPEG 2000 data tells the depth of
// its samples, and their colour space when the dictionary names none
// (m_Data.DecodedEntry), once decoded.
#include <cstdint>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class ColorSpace;
class Dictionary_AlternateImage;
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Dictionary_OPI_Version;
class Integer;
class Name;
class Stream_Metadata;

class Stream_XObject_Image : public TypedStream<Stream_XObject_Image> {
    PDL_ADP_TYPED(Stream_XObject_Image)

    // /Width or /Height at 0: "PDL::ERR_INCONSISTENCY". Samples decoded from
    // data that told their depth and colour space (JPEG 2000) are written
    // with them.
    COS::ObjectPtr SaveSerialize() const override;

    // Components in each pixel of the decoded samples, counted from their
    // length at `bits` per component; 0 when the length fits no count.
    // Reads the data (decodes it).
    std::uint32_t DecodedComponents(std::uint8_t bits) const;

    // Required ("PDL::ERR_PDF_RESOURCE_DAMAGED" when absent); 0 cannot be
    // written.
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    // Read with resolve.
    Memory::SwapablePtr<ADP::ColorSpace> ColorSpace;
    // Always written.
    std::uint8_t BitsPerComponent = 1;
    Memory::SwapablePtr<ADP::Name> Intent;
    bool ImageMask = false;
    // /Mask as an image (explicit mask), or as colour-key ranges, a minimum
    // and a maximum per component (written when both are set).
    Memory::SwapablePtr<Stream_XObject_Image> Mask;
    std::vector<std::uint16_t> MaskArray;
    std::vector<double> Decode;
    bool Interpolate = false;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_AlternateImage> > > Alternates;
    Memory::SwapablePtr<Stream_XObject_Image> SMask;
    Memory::SwapablePtr<Integer> SMaskInData;
    Memory::SwapablePtr<ADP::Name> Name;
    Memory::SwapablePtr<Integer> StructParent;
    Memory::SwapablePtr<ByteString> ID;
    Memory::SwapablePtr<Dictionary_OPI_Version> OPI;
    Memory::SwapablePtr<Stream_Metadata> Metadata;
    // /OC as a group, or as a membership dictionary (written when both are
    // set).
    Memory::SwapablePtr<Dictionary_OC_Group> OCGroup;
    Memory::SwapablePtr<Dictionary_OC_Membership> OCMembership;
    std::vector<double> Matte;
};

typedef Stream_XObject_Image::Ptr Stream_XObject_ImagePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
