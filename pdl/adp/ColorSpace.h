#pragma once
// The typed model of one PDF colour space: a name, or an array whose first
// element names the family. One class holds the parameters of every family;
// `Family` says which of them are meaningful.
//
// Modelled so far: the device families (read from their full and short
// names, and from an array that begins with one) and Indexed (base, highest
// index, lookup string or stream). The other families keep their place in
// the enumeration; reading or writing one of them fails with
// "PDL::ERR_NOT_IMPLEMENTED" until their members are added here.
#include <cstdint>
#include <string>

#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;
class Stream;

class ColorSpace : public CommonProperties {
public:
    enum class Type : std::int32_t {
        DeviceGray = 0,
        DeviceRGB = 1,
        DeviceCMYK = 2,
        CalGray = 3,
        CalRGB = 4,
        Lab = 5,
        ICCBased = 6,
        Indexed = 7,
        Pattern = 8,
        Separation = 9,
        DeviceN = 10
    };

    // An empty colour space of the family; a value above 10:
    // "PDL::ERR_WRONG_PARAM".
    explicit ColorSpace(Type family);
    // Reads a name or an array. A null object: "PDL::ERR_WRONG_PARAM"; any
    // other kind, an unknown family name and a malformed Indexed array:
    // "PDL::ERR_PDF_SYNTAX"; nested colour spaces given directly are read at
    // once (their errors pass on). An empty array is read as DeviceGray.
    ColorSpace(Document& document, const COS::ConstObjectPtr& object);
    ~ColorSpace() override;

    // A name or an array read as a new direct object; a reference as the
    // document's lazy handle, with `resolve` only when it names a name or an
    // array. Anything else: an empty handle, no error.
    static Memory::SwapablePtr<ColorSpace> Create(Document& document, const COS::ConstObjectPtr& object,
                                                  bool resolve);

    // Device families as their full names; Indexed as [/Indexed base hival
    // lookup], an empty base left out. A family outside the enumeration:
    // "PDL::ERR_INCONSISTENCY".
    COS::ObjectPtr SaveSerialize() const override;

    Type Family;
    // The device family a name stands for, the short names of inline
    // images and "CalCMYK" included; false for any other name.
    static bool DeviceFamily(const std::string& name, Type& family);

    // Indexed: the base space, the highest index and the lookup table, given
    // either as a stream or as the bytes of a string.
    Memory::SwapablePtr<ColorSpace> Base;
    std::uint8_t HiVal = 0;
    Memory::SwapablePtr<Stream> LookupStream;
    std::string LookupString;

private:
    void ReadIndexed(Document& document, const COS::Object& array);
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
