/*
 * Binds the entries of a reference dictionary; /F and /Page are each one key over two members, and
 * the kind of value picks the member.
 */
#include "pdl/adp/graphics/Dictionary_Reference.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Reference)
{
    return Schema<Self>()
        .Alternatives("F", &Self::FString, &Self::F)
        .Alternatives("Page", &Self::PageLabel, &Self::Page)
        .Member("ID", &Self::ID);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
