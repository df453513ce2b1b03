#include "pdl/adp/Dictionary_FontDescriptor.h"

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Dictionary_FontDescriptor_CIDFonts_Style.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Stream_FontFile.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_FontDescriptor)
{
    return Schema<Self>()
        .Type({"FontDescriptor"}, NameRule::Listed, NameRule::AbsentOrListed)
        .Member("FontName", &Self::FontName, AsName)
        .Member("FontFamily", &Self::FontFamily)
        .Member("FontStretch", &Self::FontStretch)
        .Member("FontWeight", &Self::FontWeight)
        .Member("Flags", &Self::Flags).Required(ERR_PDF_SYNTAX)
        .Member("FontBBox", &Self::FontBBox)
        .Member("ItalicAngle", &Self::ItalicAngle)
        .Member("Ascent", &Self::Ascent)
        .Member("Descent", &Self::Descent)
        .Member("Leading", &Self::Leading)
        .Member("CapHeight", &Self::CapHeight)
        .Member("XHeight", &Self::XHeight)
        .Member("StemV", &Self::StemV)
        .Member("StemH", &Self::StemH)
        .Member("AvgWidth", &Self::AvgWidth)
        .Member("MaxWidth", &Self::MaxWidth)
        .Member("MissingWidth", &Self::MissingWidth)
        .Member("FontFile", &Self::FontFile)
        .Member("FontFile2", &Self::FontFile2)
        .Member("FontFile3", &Self::FontFile3)
        .Member("CharSet", &Self::CharSet).OmitDefault()
        .Member("Style", &Self::Style)
        .Member("Lang", &Self::Lang)
        .Member("FD", &Self::FD)
        .Member("CIDSet", &Self::CIDSet);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
