#include "pdl/adp/Dictionary_AppearanceCharacteristics.h"

#include "pdl/adp/Dictionary_IconFit.h"
#include "pdl/adp/NumberArrays.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/adp/Strings.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_AppearanceCharacteristics Self;

bool ReadRotation(Self& mk, Document& document, const COS::ConstObjectPtr& value, bool required)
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
Schema& Colour(Schema& schema, const char* key, bool Self::*present, std::vector<double> Self::*colour)
{
    return schema.Custom(
        key,
        [present, colour](Self& mk, Document& document, const COS::ConstObjectPtr& value, bool required) {
            std::vector<double> read;
            if (!GetArrayOfDouble(document, value, read, required) || !ValidColour(read))
                return false;
            mk.*present = true;
            (mk.*colour).swap(read);
            return true;
        },
        [present, colour](const Self& mk) { return mk.*present ? WriteNumbers(mk.*colour) : COS::ObjectPtr(); });
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_AppearanceCharacteristics)
{
    Schema<Self> schema;
    schema.Custom(
        "R", ReadRotation,
        [](const Self& mk) { return MakeInteger(static_cast<unsigned>((360 - mk.R.GetValue()) % 360)); },
        [](const Self& mk) { return mk.R.GetValue() == 0; });
    Colour(schema, "BC", &Self::BC_Present, &Self::BC);
    Colour(schema, "BG", &Self::BG_Present, &Self::BG);
    return schema.Member("CA", &Self::CA)
        .Member("RC", &Self::RC)
        .Member("AC", &Self::AC)
        .Member("I", &Self::I)
        .Member("RI", &Self::RI)
        .Member("IX", &Self::IX)
        .Member("IF", &Self::IF)
        .Custom(
            "TP",
            [](Self& mk, Document& document, const COS::ConstObjectPtr& value, bool required) {
                std::uint32_t position = 0;
                if (!GetInteger(document, value, position, required) || position > 6)
                    return false;
                mk.TP = position;
                return true;
            },
            [](const Self& mk) { return mk.TP >= 1 && mk.TP <= 6 ? MakeInteger(mk.TP) : COS::ObjectPtr(); });
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
