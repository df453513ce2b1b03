#pragma once
// Nodes of PDF number trees: /Kids (child nodes), /Nums (pairs of a number
// key and a typed value) and /Limits (the least and greatest key), taken as
// they come, like the name tree nodes (NameTree.h): nothing sorted, /Limits
// compared with nothing, /Kids never followed while a node is parsed. Keys
// and limits are held as reals. A value the class does not take keeps its
// place, and an odd last element of /Nums is kept: both are written back as
// read, and so are the node's other entries.
#include <cstddef>
#include <vector>

#include "pdl/adp/Values.h"
#include "pdl/adp/trees/NameTree.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Dictionary_NumberTreeNode : public DictionaryBase {
public:
    typedef Memory::SwapablePtr<Dictionary_NumberTreeNode> Ptr;
    typedef T Value;

    struct Item {
        Number Key;
        T Data;
        // The value as read, while the value class did not take it.
        COS::ConstObjectPtr m_Kept;
    };

    Dictionary_NumberTreeNode() = default;
    // A dictionary (an empty pointer: "PDL::ERR_WRONG_PARAM", another kind:
    // "PDL::ERR_PDF_SYNTAX"). /Kids and /Nums given by reference are read;
    // one that reads as nothing: "PDL::ERR_OBJECT_NOT_FOUND". A /Kids or
    // /Nums that is not an array, a direct key that is not a number and a
    // /Limits that is not two numbers: "PDL::ERR_PDF_SYNTAX". A key given by
    // reference is read strictly; not a number: "PDL::ERR_INCONSISTENCY".
    Dictionary_NumberTreeNode(Document& document, const COS::ConstObjectPtr& object)
        : DictionaryBase(document, object, std::vector<COS::NameString>(), false, ModelledKeys())
    {
        Detail::ReadTreeKids(document, object, Kids);
        if (const COS::ConstObjectPtr nums = Detail::ReadTreeList(document, object->dictionary.Get("Nums"))) {
            const COS::Array& pairs = nums->array;
            Nums.reserve(pairs.Size() / 2);
            for (std::size_t i = 0; i + 1 < pairs.Size(); i += 2) {
                Nums.push_back(Item());
                Item& item = Nums.back();
                item.Key = Number(ReadKey(document, pairs[i]));
                item.Data = CreateElement<T>(document, pairs[i + 1], false);
                if (item.Data.IsEmpty())
                    item.m_Kept = KeepElement(pairs[i + 1]);
            }
            if (pairs.Size() % 2 != 0)
                m_OddElement = KeepElement(pairs[pairs.Size() - 1]);
        }
        if (const COS::ConstObjectPtr limits = object->dictionary.Get("Limits")) {
            std::vector<double> read;
            GetArrayOfDouble(document, limits, read, true);
            if (read.size() != 2)
                PDL_THROW(ERR_PDF_SYNTAX);
            for (const double limit : read)
                Limits.push_back(Number(limit));
        }
    }
    ~Dictionary_NumberTreeNode() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<Dictionary_NumberTreeNode>(document, object, resolve, COS::Object::Dictionary);
    }

    // /Kids, /Nums and /Limits, each only when not empty, then the kept
    // entries. An item with no value and nothing kept, or a Limits of another
    // count than two: "PDL::ERR_INCONSISTENCY".
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr object(new COS::Object());
        object->MakeDictionary();
        Detail::WriteTreeKids(*object, Kids);
        if (!Nums.empty() || m_OddElement) {
            COS::ObjectPtr nums(new COS::Object());
            nums->MakeArray();
            nums->array.Reserve(2 * Nums.size() + 1);
            for (const Item& item : Nums) {
                if (item.Data.IsEmpty() && !item.m_Kept)
                    PDL_THROW(ERR_INCONSISTENCY);
                nums->array.PushBack(item.Key.SaveSerialize());
                nums->array.PushBack(item.Data.IsEmpty() ? WriteKept(item.m_Kept) : Serialize(item.Data));
            }
            if (m_OddElement)
                nums->array.PushBack(WriteKept(m_OddElement));
            object->dictionary.Set("Nums", nums);
        }
        if (!Limits.empty()) {
            if (Limits.size() != 2)
                PDL_THROW(ERR_INCONSISTENCY);
            COS::ObjectPtr limits(new COS::Object());
            limits->MakeArray();
            for (const Number& limit : Limits)
                limits->array.PushBack(limit.SaveSerialize());
            object->dictionary.Set("Limits", limits);
        }
        WriteOtherEntries(object->dictionary);
        return object;
    }

    // Child nodes in the order of /Kids; an element may be an empty handle.
    std::vector<ArrayElement<Ptr> > Kids;
    std::vector<Item> Nums;
    // Empty, or the least and the greatest key.
    std::vector<Number> Limits;
    // An odd last element of /Nums, written back after the pairs.
    COS::ConstObjectPtr m_OddElement;

private:
    static const SortedKeys& ModelledKeys()
    {
        static const SortedKeys keys = {"Kids", "Limits", "Nums"};
        return keys;
    }

    static double ReadKey(Document& document, const COS::ConstObjectPtr& key)
    {
        if (key->type == COS::Object::Reference) {
            const COS::ConstObjectPtr read = ReadObject(document, key, true);
            if (!read)
                PDL_THROW(ERR_OBJECT_NOT_FOUND);
            return read->ToDouble();
        }
        if (key->type != COS::Object::Numeric)
            PDL_THROW(ERR_PDF_SYNTAX);
        return key->ToDouble();
    }
};

// The pairs of a number tree in walk order (WalkTree, NameTree.h): the /Nums
// of every node that has no kids.
template <class T>
std::vector<typename Dictionary_NumberTreeNode<T>::Item> CollectNums(
    const Memory::SwapablePtr<Dictionary_NumberTreeNode<T> >& root)
{
    std::vector<typename Dictionary_NumberTreeNode<T>::Item> items;
    WalkTree(root, [&](const Dictionary_NumberTreeNode<T>& node) {
        if (node.Kids.empty())
            items.insert(items.end(), node.Nums.begin(), node.Nums.end());
    });
    return items;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
