/*
 * Reads and writes the entries of an ICC profile stream, with N deciding how many range values are
 * accepted.
 */
#include "pdl/adp/colors/Stream_ICC_Profile.h"

#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/GraphicsRows.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// The default range of N components, which /Range then replaces.
bool ReadN(Stream_ICC_Profile& profile, Document& document, const COS::ConstObjectPtr& value, bool)
{
    GetInteger(document, value, profile.N, true);
    // Three components give 0 1 0 1 0 1; clearing first keeps older pairs from staying in front.
    profile.Range.clear();
    for (unsigned i = 0; i < profile.N; ++i) {
        profile.Range.push_back(0);
        profile.Range.push_back(1);
    }
    return true;
}

} // namespace

PDL_ADP_SCHEMA(Stream_ICC_Profile)
{
    using namespace Rows;
    // N must stay ahead of Range: ReadN rebuilds that field, and the size test below relies on N.
    return Schema<Self>()
        .Custom("N", ReadN, WriteInteger(&Self::N)).Required(ERR_PDF_STRUCTURE)
        .Member("Alternate", &Self::Alternate)
        .Custom("Range", ReadNumbersIfFit<Self>(&Self::Range, [](const Self& profile, const std::vector<double>& v) {
                    // Two bounds per component, so N = 4 accepts eight numbers.
                    return v.size() == 2u * profile.N;
                }),
                WriteNumbers(&Self::Range))
        .Member("Metadata", &Self::Metadata);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
