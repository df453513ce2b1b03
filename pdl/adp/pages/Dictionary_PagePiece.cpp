/*
 * Reads and writes a dictionary whose keys are application names rather than a fixed set, so it
 * stores entries in a map instead of using a schema.
 */
#include "pdl/adp/pages/Dictionary_PagePiece.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Dictionary_PagePiece::Dictionary_PagePiece(Document& document, const COS::ConstObjectPtr& object)
    : HandleDictionary<Dictionary_PagePiece>(document, object)
{
    // Called in the body, once Applications has been constructed.
    Fill(document, object, true);
}

bool Dictionary_PagePiece::Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value)
{
    return Detail::StoreFirst(key, document, value, false, Applications);
}

void Dictionary_PagePiece::WriteMaps(COS::Object& object) const { Detail::WriteEntries(object, Applications); }

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
