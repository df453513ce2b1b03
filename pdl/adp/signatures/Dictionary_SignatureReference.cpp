/*
 * Describes one signature reference: its type name, a required transform method held as a plain
 * string, and the transform and digest entries bound directly to members.
 */
#include "pdl/adp/signatures/Dictionary_SignatureReference.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_SignatureReference)
{
    // Required follows the TransformMethod entry and applies to it, so keep the two together. Its
    // writer has no test for an empty string.
    return Schema<Self>()
        .Type({"SigRef"}, NameRule::Any, NameRule::AbsentOrListed)
        .Custom(
            "TransformMethod",
            [](Self& s, Document& d, const COS::ConstObjectPtr& v, bool r) { return GetName(d, v, s.TransformMethod, r); },
            [](const Self& s) { return MakeName(s.TransformMethod); })
        .Required(ERR_PDF_STRUCTURE)
        .Member("TransformParams", &Self::TransformParams)
        .Member("Data", &Self::Data)
        .Member("DigestMethod", &Self::DigestMethod)
        .Member("DigestValue", &Self::DigestValue)
        .Member("DigestLocation", &Self::DigestLocation);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
