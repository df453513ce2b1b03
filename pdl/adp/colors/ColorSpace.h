#pragma once
// The typed model of one PDF colour space: a name, or an array whose first
// element names the family. One class holds the parameters of every family;
// `Family` says which of them are meaningful.
//
// What the members do not hold is kept and written back: the entries of a
// CalGray, CalRGB or Lab dictionary that are not modelled or whose value did
// not fit, an array element whose handle stayed empty (a tint transform that
// is no function), and elements after those of the family.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/Dictionary.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CS_DeviceN_Attributes;
class Document;
class Function;
class Stream;
class Stream_ICC_Profile;

class ColorSpace : public CommonProperties {
public:
    typedef Memory::SwapablePtr<ColorSpace> Ptr;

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

    // The parameters of CalGray, CalRGB and Lab; they share one storage area.
    struct TCalGray {
        double Gamma;
    };
    struct TCalRGB {
        // [GR GG GB]
        std::array<double, 3> Gamma;
        // [XA YA ZA XB YB ZB XC YC ZC]
        std::array<double, 9> Matrix;
    };
    struct TLab {
        // [amin amax bmin bmax]
        std::array<double, 4> Range;
    };

    struct DeviceN {
        DeviceN();
        // The colourant names, without slashes, in array order.
        std::vector<std::string> Names;
        Memory::SwapablePtr<ColorSpace> AlternateSpace;
        Memory::SwapablePtr<Function> TintTransform;
        Memory::SwapablePtr<Dictionary_CS_DeviceN_Attributes> Attributes;
    };

    // An empty colour space of the family; CalGray, CalRGB and Lab get a
    // white point of [1 1 1], a black point of [0 0 0] and their default
    // parameters. A value above 10: "PDL::ERR_WRONG_PARAM".
    explicit ColorSpace(Type family);
    // Reads a name or an array. A null object: "PDL::ERR_WRONG_PARAM"; any
    // other kind, an unknown family name and a malformed family array:
    // "PDL::ERR_PDF_SYNTAX"; nested colour spaces, tint transforms and DeviceN
    // attributes given directly are read at once (their errors pass on). A
    // CalRGB white point that breaks Xw > 0, Yw = 1, Zw > 0 is repaired and
    // reported as a warning. An empty array is read as DeviceGray. The family
    // name, a colourant name, the DeviceN names and the highest index may be
    // given by reference (one that cannot be read: "PDL::ERR_PDF_SYNTAX").
    ColorSpace(Document& document, const COS::ConstObjectPtr& object);
    ~ColorSpace() override;

    // A name or an array read as a new direct object; a reference as the
    // document's lazy handle, with `resolve` only when it names a name or an
    // array. Anything else: an empty handle, no error.
    static Memory::SwapablePtr<ColorSpace> Create(Document& document, const COS::ConstObjectPtr& object,
                                                  bool resolve);

    // Device families as their full names, the others as arrays; parameters
    // at their defaults are left out of the Cal and Lab dictionaries. A family
    // outside the enumeration: "PDL::ERR_INCONSISTENCY"; DeviceN without
    // names: "PDL::ERR_WRONG_PARAM".
    COS::ObjectPtr SaveSerialize() const override;

    // The device family a name stands for, the short names of inline images
    // and "CalCMYK" included; false for any other name.
    static bool DeviceFamily(const std::string& name, Type& family);

    Type Family;
    // CalGray, CalRGB, Lab: [Xw Yw Zw] and [Xb Yb Zb].
    std::array<double, 3> WhitePoint;
    std::array<double, 3> BlackPoint;
    // Only the variant of the current family is meaningful.
    union {
        TCalGray CalGrayParams;
        TCalRGB CalRGBParams;
        TLab LabParams;
    };
    // ICCBased.
    Memory::SwapablePtr<Stream_ICC_Profile> ICCStream;
    // Indexed: the base space, the highest index and the lookup table, given
    // either as a stream or as the bytes of a string.
    Memory::SwapablePtr<ColorSpace> Base;
    std::uint8_t HiVal = 0;
    Memory::SwapablePtr<Stream> LookupStream;
    std::string LookupString;
    // Pattern: the space of an uncoloured pattern's colour, empty for none.
    Memory::SwapablePtr<ColorSpace> Underlying;
    // Separation.
    std::string ColorantName;
    Memory::SwapablePtr<ColorSpace> AlternateSpace;
    Memory::SwapablePtr<Function> TintTransform;
    DeviceN DeviceNParams;

    // What the members do not hold, written back while Family is the family
    // read: the array as read (an element in the place of an empty handle,
    // and the elements after the family's own) and the Cal or Lab dictionary
    // entries that were not taken. Clear them to drop that data.
    std::vector<COS::ConstObjectPtr> m_ReadElements;
    COS::Dictionary m_OtherEntries;

private:
    // Element `at` of the array as its checks see it: a reference read
    // through ("PDL::ERR_PDF_SYNTAX" when it cannot be), noted in m_Resolved.
    COS::ConstObjectPtr Checked(Document& document, const COS::Object& array, std::size_t at);
    void Resolve(std::size_t at, const COS::ConstObjectPtr& value);
    void ReadCalOrLab(Document& document, const COS::Object& array);
    void ReadIndexed(Document& document, const COS::Object& array);
    void ReadSeparation(Document& document, const COS::Object& array);
    void ReadDeviceN(Document& document, const COS::Object& array);
    COS::ObjectPtr WriteCalOrLab() const;
    // The array of the family's name and `elements` (an empty pointer for an
    // empty handle), completed from m_ReadElements.
    COS::ObjectPtr WriteArray(const char* name, const std::vector<COS::ObjectPtr>& elements) const;

    // The family m_ReadElements and m_OtherEntries belong to.
    Type m_ReadFamily;
    // By index into m_ReadElements: the value read through a reference
    // there (a names array with its references read through), else null.
    std::vector<COS::ConstObjectPtr> m_Resolved;
};

typedef ColorSpace::Ptr ColorSpacePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
