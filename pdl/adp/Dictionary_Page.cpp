#include "pdl/adp/Dictionary_Page.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Page)
{
    return Schema<Self>().Classify(DictionaryTypeGroup::PageTree, DictionaryType::Page);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
