#include "pdl/adp/annotations/Dictionary_BorderStyle.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/NumberArrays.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_BorderStyle::S Style;

const Bimap<COS::NameString, Style>& SMap()
{
    static const Bimap<COS::NameString, Style> table = {
        {COS::NameConvert("S"), Style::S}, {COS::NameConvert("D"), Style::D}, {COS::NameConvert("B"), Style::B},
        {COS::NameConvert("I"), Style::I}, {COS::NameConvert("U"), Style::U}};
    return table;
}

bool IsDefaultDash(const Dictionary_BorderStyle& border) { return border.D.size() == 1 && border.D[0] == 3.0; }

} // namespace

PDL_ADP_SCHEMA(Dictionary_BorderStyle)
{
    return Schema<Self>()
        .Type({"Border"})
        .Member("W", &Self::W)
        .OmitDefault()
        .Member("S", &Self::s, SMap())
        .OmitDefault()
        .Custom(
            "D",
            [](Self& border, Document& document, const COS::ConstObjectPtr& value, bool required) {
                std::vector<double> dash;
                if (!GetArrayOfDouble(document, value, dash, required))
                    return false;
                border.D.swap(dash);
                return true;
            },
            [](const Self& border) { return IsDefaultDash(border) ? COS::ObjectPtr() : WriteNumbers(border.D); },
            IsDefaultDash);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
