#include "pdl/adp/Dictionary_PageTreeNode.h"

#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_PageTreeNode)
{
    return Schema<Self>().Classify(DictionaryTypeGroup::PageTree, DictionaryType::PageTreeNode);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
