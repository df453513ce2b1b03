/*
 * Converts a page label between its dictionary and its members. The style passes through a two-way
 * name table, and the first number through its own pair of functions that handle the default of 1.
 */
#include "pdl/adp/pages/Dictionary_PageLabel.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_PageLabel::NumberingStyle LabelStyle;

// Case matters: /d is no style.
const Bimap<COS::NameString, LabelStyle>& Styles()
{
    static const Bimap<COS::NameString, LabelStyle> table = {
        {COS::NameConvert("D"), LabelStyle::Decimal},    {COS::NameConvert("R"), LabelStyle::UpperRoman},
        {COS::NameConvert("r"), LabelStyle::LowerRoman}, {COS::NameConvert("A"), LabelStyle::UpperAlpha},
        {COS::NameConvert("a"), LabelStyle::LowerAlpha}};
    return table;
}

bool ReadStart(Dictionary_PageLabel& label, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::uint32_t start = 0;
    // Reading into a local leaves label.St at its earlier value when the number is refused, as 0
    // is.
    if (!GetInteger(document, value, start, false) || start == 0)
        return false;
    label.St = start;
    return true;
}

COS::ObjectPtr WriteStart(const Dictionary_PageLabel& label)
{
    // A start of 5 is written as 5; 1 gives a null object, as a label without /St already starts
    // at 1.
    return label.St > 1 ? MakeInteger(label.St) : COS::ObjectPtr();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_PageLabel)
{
    // NoNumbering has no row in Styles, so OmitDefault is what lets a label without a style be
    // written.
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
