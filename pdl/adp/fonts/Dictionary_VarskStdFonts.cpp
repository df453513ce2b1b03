#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/fonts/Dictionary_Font.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_VarskStdFonts)
{
    return Schema<Self>()
        .Type({"VarskStdFonts"}, NameRule::Listed, NameRule::Listed)
        .Member("TimesRoman", &Self::TimesRoman)
        .Member("TimesBold", &Self::TimesBold)
        .Member("TimesItalic", &Self::TimesItalic)
        .Member("TimesBoldItalic", &Self::TimesBoldItalic)
        .Member("Helvetica", &Self::Helvetica)
        .Member("HelveticaBold", &Self::HelveticaBold)
        .Member("HelveticaOblique", &Self::HelveticaOblique)
        .Member("HelveticaBoldOblique", &Self::HelveticaBoldOblique)
        .Member("Courier", &Self::Courier)
        .Member("CourierBold", &Self::CourierBold)
        .Member("CourierOblique", &Self::CourierOblique)
        .Member("CourierBoldOblique", &Self::CourierBoldOblique)
        .Member("Symbol", &Self::Symbol)
        .Member("ZapfDingbats", &Self::ZapfDingbats);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
