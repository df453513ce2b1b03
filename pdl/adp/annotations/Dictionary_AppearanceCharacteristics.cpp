#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_IconFit.h"
#include "pdl/adp/coding/NumberArrays.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_AppearanceCharacteristics MKSelf;

bool ReadRotation(MKSelf& mk, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    std::int64_t degrees = 0;
    if (!GetInteger(document, value, degrees, required) || degrees % 90 != 0)
        return false;
    mk.R = CEL::RightAngles<CEL::RightAnglesDegsCS>(static_cast<std::uint16_t>((degrees % 360 + 360) % 360), false);
    return true;
}

// Gray, RGB or CMYK with components in 0 to 1.
bool ValidColour(const std::vector<double>& colour)
{
    if (colour.size() != 1 && colour.size() != 3 && colour.size() != 4)
        return false;
    for (double component : colour)
        if (!(component >= 0 && component <= 1))
            return false;
    return true;
}

// The schema rows of one colour entry (/BC or /BG).
template <class Schema>
Schema& Colour(Schema& schema, const char* key, bool MKSelf::*present, std::vector<double> MKSelf::*colour)
{
    return schema.Custom(
        key,
        [present, colour](MKSelf& mk, Document& document, const COS::ConstObjectPtr& value, bool required) {
            std::vector<double> read;
            if (!GetArrayOfDouble(document, value, read, required) || !ValidColour(read))
                return false;
            mk.*present = true;
            (mk.*colour).swap(read);
            return true;
        },
        [present, colour](const MKSelf& mk) { return mk.*present ? WriteNumbers(mk.*colour) : COS::ObjectPtr(); });
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_AppearanceCharacteristics)
{
    Schema<MKSelf> schema;
    schema.Custom(
        "R", ReadRotation,
        [](const MKSelf& mk) { return MakeInteger(static_cast<unsigned>((360 - mk.R.GetValue()) % 360)); },
        [](const MKSelf& mk) { return mk.R.GetValue() == 0; });
    Colour(schema, "BC", &MKSelf::BC_Present, &MKSelf::BC);
    Colour(schema, "BG", &MKSelf::BG_Present, &MKSelf::BG);
    return schema.Member("CA", &MKSelf::CA)
        .Member("RC", &MKSelf::RC)
        .Member("AC", &MKSelf::AC)
        .Member("I", &MKSelf::I)
        .Member("RI", &MKSelf::RI)
        .Member("IX", &MKSelf::IX)
        .Member("IF", &MKSelf::IF)
        .Custom(
            "TP",
            [](MKSelf& mk, Document& document, const COS::ConstObjectPtr& value, bool required) {
                std::uint32_t position = 0;
                if (!GetInteger(document, value, position, required) || position > 6)
                    return false;
                mk.TP = position;
                return true;
            },
            [](const MKSelf& mk) { return mk.TP >= 1 && mk.TP <= 6 ? MakeInteger(mk.TP) : COS::ObjectPtr(); });
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
