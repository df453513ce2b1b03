#include "pdl/adp/Dictionary_PageLabel.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Readers.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Writers.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_PageLabel::NumberingStyle Style;

// Case matters: /d is no style.
const Bimap<COS::NameString, Style>& Styles()
{
    static const Bimap<COS::NameString, Style> table = {
        {COS::NameConvert("D"), Style::Decimal},    {COS::NameConvert("R"), Style::UpperRoman},
        {COS::NameConvert("r"), Style::LowerRoman}, {COS::NameConvert("A"), Style::UpperAlpha},
        {COS::NameConvert("a"), Style::LowerAlpha}};
    return table;
}

bool ReadStart(Dictionary_PageLabel& label, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::uint32_t start = 0;
    if (!GetInteger(document, value, start, false) || start == 0)
        return false;
    label.St = start;
    return true;
}

COS::ObjectPtr WriteStart(const Dictionary_PageLabel& label)
{
    return label.St > 1 ? MakeInteger(label.St) : COS::ObjectPtr();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_PageLabel)
{
    return Schema<Self>()
        .Type({"PageLabel"})
        .Member("S", &Self::S, Styles())
        .OmitDefault()
        .Member("P", &Self::P)
        .Custom("St", &ReadStart, &WriteStart);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
