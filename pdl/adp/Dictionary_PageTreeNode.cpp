#include "pdl/adp/Dictionary_PageTreeNode.h"

#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

bool ReadKids(Dictionary_PageTreeNode& node, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    Dictionary_PageTreeNode::KidsArray kids;
    if (!kids.Fill(document, value, required))
        return false;
    node.Kids.swap(kids);
    return true;
}

// Written also when empty.
COS::ObjectPtr WriteKids(const Dictionary_PageTreeNode& node) { return node.Kids.SaveSerialize(); }

} // namespace

PDL_ADP_SCHEMA(Dictionary_PageTreeNode)
{
    return Schema<Self>()
        .Type({"Pages"}, NameRule::Any, NameRule::Any)
        .Classify(DictionaryTypeGroup::PageTree, DictionaryType::PageTreeNode, ERR_INCONSISTENCY)
        .Member("Parent", &Self::Parent)
        .Custom("Kids", ReadKids, WriteKids, Need::Required)
        .Member("Count", &Self::Count).Required()
        .Member("Resources", &Self::Resources)
        .Member("MediaBox", &Self::MediaBox)
        .Member("CropBox", &Self::CropBox)
        .Member("Rotate", &Self::Rotate);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
