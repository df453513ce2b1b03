#include "pdl/adp/pages/Dictionary_PageTreeNode.h"

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// As the array's Fill, but each kid told apart as ReadKid tells it.
bool ReadKids(Dictionary_PageTreeNode& node, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    COS::ConstObjectPtr elements = value;
    // A reference to one kid where the array belongs (its bracket lost):
    // read as an array of that kid, with a warning.
    if (value && value->type == COS::Object::Reference) {
        const COS::ConstObjectPtr target = PeekObject(document, *value);
        if (target && target->type == COS::Object::Dictionary) {
            const COS::ObjectPtr array(new COS::Object());
            array->MakeArray();
            array->array.PushBack(COS::ObjectPtr(new COS::Object(*value)));
            elements = array;
            CEL::Errors warning;
            PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, std::string("Kids"));
            COS::ReportWarning(warning);
        }
    }
    COS::ConstObjectPtr array = elements;
    if (!Detail::PrepareArray(document, array, required))
        return false;
    Dictionary_PageTreeNode::KidsArray kids;
    std::vector<std::size_t> kidless;
    const COS::Array& items = array->array;
    kids.reserve(items.Size());
    for (std::size_t i = 0; i < items.Size(); ++i) {
        KidRead kid;
        ReadKid(document, items[i], kid);
        if (kid.KidlessNode)
            kidless.push_back(i);
        kids.push_back(kid.Item);
    }
    node.Kids.swap(kids);
    node.KidlessNodes.swap(kidless);
    node.KidsRepaired = elements != value;
    return true;
}

// Written also when empty.
COS::ObjectPtr WriteKids(const Dictionary_PageTreeNode& node) { return node.Kids.SaveSerialize(); }

// /Count is a hint that the page walk checks against the kids: a value that
// is missing, no number or out of range reads as 0, for the walk to replace.
bool ReadCount(Dictionary_PageTreeNode& node, Document& document, const COS::ConstObjectPtr& value, bool)
{
    node.Count = 0;
    if (!value)
        return true;
    try {
        if (!GetInteger(document, value, node.Count, false))
            node.Count = 0;
    } catch (const CEL::Errors&) {
        // A number such as "1-2" that does not parse.
        node.Count = 0;
    }
    return true;
}

// Written also when 0.
COS::ObjectPtr WriteCount(const Dictionary_PageTreeNode& node) { return MakeInteger(node.Count); }

} // namespace

void ReadKid(Document& document, const COS::ConstObjectPtr& element, KidRead& kid)
{
    // A kid that names the catalog holds no page; a page that its bytes show
    // plainly is taken without reading it: the read would find the same,
    // without a word.
    if (TakeCatalogKid(document, element, kid.Item) || TakePlainPageKid(document, element, kid.Item))
        return;
    {
        const PeekOnce once(document, *element);
        kid.Item.ObjectA = CreateElement<Memory::SwapablePtr<Dictionary_PageTreeNode> >(document, element, true);
        if (kid.Item.ObjectA.IsEmpty())
            kid.Item.ObjectB = CreateElement<Memory::SwapablePtr<Dictionary_Page> >(document, element, true);
        const bool byReference = element->type == COS::Object::Reference;
        if (!kid.Item.ObjectA.IsEmpty() && byReference) {
            kid.NodeForm = PeekObject(document, *element);
        } else if (!kid.Item.ObjectB.IsEmpty()) {
            // The page class took it, so its /Type reads.
            const COS::ConstObjectPtr form = byReference ? PeekObject(document, *element) : element;
            kid.KidlessNode = form && form->type == COS::Object::Dictionary && IsKidlessNode(document, form);
        }
    }
    if (kid.Item.NoneSet())
        kid.Item.m_Kept = KeepElement(element);
}

bool TakePlainPageKid(Document& document, const COS::ConstObjectPtr& element,
                      Dictionary_PageTreeNode::KidsArray::Item& item)
{
    if (!element || element->type != COS::Object::Reference || !document.IsPlainPageInFile(element->id))
        return false;
    item.ObjectB = Memory::SwapablePtr<Dictionary_Page>(GetObjectPtr(document, element));
    return true;
}

bool TakeCatalogKid(Document& document, const COS::ConstObjectPtr& element,
                    Dictionary_PageTreeNode::KidsArray::Item& item)
{
    const Memory::SwapablePtr<Dictionary_Catalog>& catalog = document.m_Catalog;
    if (!element || element->type != COS::Object::Reference || catalog.IsEmpty() || !catalog.IsIndirect() ||
        element->id != catalog.GetObjID())
        return false;
    item = Dictionary_PageTreeNode::KidsArray::Item();
    item.m_Kept = KeepElement(element);
    return true;
}

PDL_ADP_SCHEMA(Dictionary_PageTreeNode)
{
    return Schema<Self>()
        .Type({"Pages"}, NameRule::Any, NameRule::Any)
        // A node read without /Type that holds /Contents would read as a
        // page under /Type /Pages.
        .TypeWithheld([](const COS::Dictionary& kept) { return bool(kept.Get("Contents")); })
        .Classify(DictionaryTypeGroup::PageTree, DictionaryType::PageTreeNode, ERR_INCONSISTENCY)
        .Member("Parent", &Self::Parent)
        .Custom("Kids", ReadKids, WriteKids, Need::Required)
        .Custom("Count", ReadCount, WriteCount)
        .Member("Resources", &Self::Resources)
        .Member("MediaBox", &Self::MediaBox)
        .Member("CropBox", &Self::CropBox)
        .Member("Rotate", &Self::Rotate);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
