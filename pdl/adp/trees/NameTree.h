#pragma once
// Nodes of PDF name trees: /Kids (child nodes), /Names (pairs of a string
// key and a typed value) and /Limits (the least and greatest key), taken as
// they come: nothing is sorted, /Limits is not compared with the keys, both
// /Kids and /Names may be present. Children and values given by reference
// become unread handles; a subtree is read when it is first reached.
//   Dictionary_NameTreeNode<T>           values of one class (T a handle type);
//   Dictionary_NameTreeNode3<A, B, C>    values of one of three classes, the
//                                        first that takes the value.
// A child or value that no class takes keeps its place (an empty handle) and
// is written back as it was read; the node's other entries are kept too.
//
// WalkTree visits the nodes of a whole tree (name or number tree) once each,
// so that a file whose /Kids loop back ends the walk instead of the stack;
// CollectNames gives the pairs of a name tree in the order of its leaves.
#include <cstddef>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Bases.h"
#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace Detail {

// The array under /Kids, /Names or /Nums, read through a reference; empty
// when the key is absent. One that reads as nothing:
// "PDL::ERR_OBJECT_NOT_FOUND"; not an array: "PDL::ERR_PDF_SYNTAX".
inline COS::ConstObjectPtr ReadTreeList(Document& document, const COS::ConstObjectPtr& value)
{
    if (!value)
        return value;
    const COS::ConstObjectPtr list = ReadObject(document, value, true);
    if (!list)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (list->type != COS::Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX);
    return list;
}

// The children of a node: the node class's Create, resolve off; a child it
// does not take keeps its place and is written back as read.
template <class Node>
void ReadTreeKids(Document& document, const COS::ConstObjectPtr& node,
                  std::vector<ArrayElement<Memory::SwapablePtr<Node> > >& kids)
{
    const COS::ConstObjectPtr list = ReadTreeList(document, node->dictionary.Get("Kids"));
    if (!list)
        return;
    kids.reserve(list->array.Size());
    for (std::size_t i = 0; i < list->array.Size(); ++i) {
        ArrayElement<Memory::SwapablePtr<Node> > kid(Node::Create(document, list->array[i], false));
        if (kid.IsEmpty())
            kid.m_Kept = KeepElement(list->array[i]);
        kids.push_back(kid);
    }
}

template <class Node>
void WriteTreeKids(COS::Object& object, const std::vector<ArrayElement<Memory::SwapablePtr<Node> > >& kids)
{
    if (kids.empty())
        return;
    COS::ObjectPtr list(new COS::Object());
    list->MakeArray();
    list->array.Reserve(kids.size());
    for (const ArrayElement<Memory::SwapablePtr<Node> >& kid : kids)
        list->array.PushBack(kid.IsEmpty() ? WriteKept(kid.m_Kept) : Serialize(kid));
    object.dictionary.Set("Kids", list);
}

} // namespace Detail

// One /Names pair of a node whose values are of one class.
template <class T>
struct NameTreeItem {
    // The value class's Create, resolve off.
    void Make(Document& document, const COS::ConstObjectPtr& value)
    {
        Data = CreateElement<T>(document, value, false);
    }
    bool NoneSet() const { return Data.IsEmpty(); }
    COS::ObjectPtr WriteValue() const { return Serialize(Data); }

    // The bytes of the key string.
    std::string Key;
    T Data;
    // The value as read, while the value class did not take it.
    COS::ConstObjectPtr m_Kept;
};

// One /Names pair of a node whose values are of one of three classes.
template <class A, class B, class C>
struct NameTreeItem3 {
    NameTreeItem3() = default;
    // The key with one alternative set, the other two empty.
    NameTreeItem3(const std::string& key, A value) : Key(key), DataA(value) {}
    NameTreeItem3(const std::string& key, B value) : Key(key), DataB(value) {}
    NameTreeItem3(const std::string& key, C value) : Key(key), DataC(value) {}

    // The first alternative that takes the value (resolve on, so that a
    // referenced value is read to decide).
    void Make(Document& document, const COS::ConstObjectPtr& value)
    {
        DataA = CreateElement<A>(document, value, true);
        if (DataA.IsEmpty())
            DataB = CreateElement<B>(document, value, true);
        if (DataA.IsEmpty() && DataB.IsEmpty())
            DataC = CreateElement<C>(document, value, true);
    }
    bool NoneSet() const { return DataA.IsEmpty() && DataB.IsEmpty() && DataC.IsEmpty(); }
    COS::ObjectPtr WriteValue() const
    {
        if (!DataA.IsEmpty())
            return Serialize(DataA);
        if (!DataB.IsEmpty())
            return Serialize(DataB);
        return Serialize(DataC);
    }

    std::string Key;
    A DataA;
    B DataB;
    C DataC;
    COS::ConstObjectPtr m_Kept;
};

// The body shared by both node templates; Node is the node class itself.
template <class Node, class ItemT>
class NameTreeNodeBase : public DictionaryBase {
public:
    typedef Memory::SwapablePtr<Node> Ptr;
    typedef ItemT Item;

    NameTreeNodeBase() = default;
    // A dictionary (an empty pointer: "PDL::ERR_WRONG_PARAM", another kind:
    // "PDL::ERR_PDF_SYNTAX"). /Kids and /Names given by reference are read;
    // one that reads as nothing: "PDL::ERR_OBJECT_NOT_FOUND". A /Kids or
    // /Names that is not an array, an odd /Names count, a direct key that is
    // not a string, and a /Limits that is not two strings:
    // "PDL::ERR_PDF_SYNTAX". A key given by reference is read and its text
    // taken, whatever its kind.
    NameTreeNodeBase(Document& document, const COS::ConstObjectPtr& object)
        : DictionaryBase(document, object, std::vector<COS::NameString>(), false, ModelledKeys())
    {
        Detail::ReadTreeKids(document, object, Kids);
        if (const COS::ConstObjectPtr names = Detail::ReadTreeList(document, object->dictionary.Get("Names"))) {
            const COS::Array& pairs = names->array;
            if (pairs.Size() % 2 != 0)
                PDL_THROW(ERR_PDF_SYNTAX);
            Names.reserve(pairs.Size() / 2);
            for (std::size_t i = 0; i < pairs.Size(); i += 2) {
                Names.push_back(Item());
                Item& item = Names.back();
                item.Key = ReadKey(document, pairs[i]);
                item.Make(document, pairs[i + 1]);
                if (item.NoneSet())
                    item.m_Kept = KeepElement(pairs[i + 1]);
            }
        }
        if (const COS::ConstObjectPtr limits = object->dictionary.Get("Limits")) {
            GetArrayOfString(document, limits, Limits, true);
            if (Limits.size() != 2)
                PDL_THROW(ERR_PDF_SYNTAX);
        }
    }
    ~NameTreeNodeBase() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<Node>(document, object, resolve, COS::Object::Dictionary);
    }

    // /Kids, /Names and /Limits, each only when not empty, then the kept
    // entries. An item with no value and nothing kept, or a Limits of another
    // count than two, fails with "PDL::ERR_INCONSISTENCY".
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr object(new COS::Object());
        object->MakeDictionary();
        Detail::WriteTreeKids(*object, Kids);
        if (!Names.empty()) {
            COS::ObjectPtr names(new COS::Object());
            names->MakeArray();
            names->array.Reserve(2 * Names.size());
            for (const Item& item : Names) {
                if (item.NoneSet() && !item.m_Kept)
                    PDL_THROW(ERR_INCONSISTENCY);
                names->array.PushBack(MakeString(item.Key));
                names->array.PushBack(item.NoneSet() ? WriteKept(item.m_Kept) : item.WriteValue());
            }
            object->dictionary.Set("Names", names);
        }
        if (!Limits.empty()) {
            if (Limits.size() != 2)
                PDL_THROW(ERR_INCONSISTENCY);
            object->dictionary.Set("Limits", MakeArrayOfString(Limits));
        }
        WriteOtherEntries(object->dictionary);
        return object;
    }

    // Child nodes in the order of /Kids; an element may be an empty handle.
    std::vector<ArrayElement<Ptr> > Kids;
    std::vector<Item> Names;
    // Empty, or the two strings of /Limits as stored.
    std::vector<std::string> Limits;

private:
    static const SortedKeys& ModelledKeys()
    {
        static const SortedKeys keys = {"Kids", "Limits", "Names"};
        return keys;
    }

    static std::string ReadKey(Document& document, const COS::ConstObjectPtr& key)
    {
        if (key->type == COS::Object::Reference) {
            const COS::ConstObjectPtr read = ReadObject(document, key, true);
            if (!read)
                PDL_THROW(ERR_OBJECT_NOT_FOUND);
            return read->text;
        }
        if (key->type != COS::Object::String)
            PDL_THROW(ERR_PDF_SYNTAX);
        return key->text;
    }
};

template <class T>
class Dictionary_NameTreeNode : public NameTreeNodeBase<Dictionary_NameTreeNode<T>, NameTreeItem<T> > {
public:
    typedef T Value;

    Dictionary_NameTreeNode() = default;
    Dictionary_NameTreeNode(Document& document, const COS::ConstObjectPtr& object)
        : NameTreeNodeBase<Dictionary_NameTreeNode<T>, NameTreeItem<T> >(document, object)
    {
    }
    ~Dictionary_NameTreeNode() override = default;
};

template <class A, class B, class C>
class Dictionary_NameTreeNode3
    : public NameTreeNodeBase<Dictionary_NameTreeNode3<A, B, C>, NameTreeItem3<A, B, C> > {
public:
    typedef A ValueA;
    typedef B ValueB;
    typedef C ValueC;

    Dictionary_NameTreeNode3() = default;
    Dictionary_NameTreeNode3(Document& document, const COS::ConstObjectPtr& object)
        : NameTreeNodeBase<Dictionary_NameTreeNode3<A, B, C>, NameTreeItem3<A, B, C> >(document, object)
    {
    }
    ~Dictionary_NameTreeNode3() override = default;
};

// Visits every node of the tree below `root` once, depth first in /Kids
// order, each node before its kids: `visit(node)` gets the loaded node. A kid
// met again (a loop through /Kids, or a node listed twice) and an empty kid
// are passed over; a kid that fails to load is reported as a warning and
// passed over. The walk keeps its own stack, so a deep tree costs no
// recursion. Errors of loading the root pass on.
template <class Node, class Visit>
void WalkTree(const Memory::SwapablePtr<Node>& root, Visit&& visit)
{
    if (root.IsEmpty())
        return;
    std::set<const void*> seen;
    std::vector<std::pair<Memory::SwapablePtr<Node>, std::size_t> > stack;
    stack.emplace_back(root, 0);
    seen.insert(root.GetRef());
    visit(*stack.back().first.operator->());
    while (!stack.empty()) {
        Memory::SwapablePtr<Node> node = stack.back().first;
        const std::size_t next = stack.back().second++;
        if (next >= node->Kids.size()) {
            stack.pop_back();
            continue;
        }
        Memory::SwapablePtr<Node> kid = node->Kids[next];
        if (kid.IsEmpty() || !seen.insert(kid.GetRef()).second)
            continue;
        const Node* loaded = nullptr;
        try {
            loaded = kid.operator->();
        } catch (const CEL::Errors& errors) {
            ReportDamagedValue(errors, "Kids");
            continue;
        } catch (const std::bad_cast&) {
            // The object is already in use as another class: not a node.
            continue;
        }
        visit(*loaded);
        stack.emplace_back(kid, 0);
    }
}

// The pairs of a name tree in walk order: the /Names of every node that has
// no kids (a node with kids is an intermediate node; its /Names are not
// searched).
template <class Node>
std::vector<typename Node::Item> CollectNames(const Memory::SwapablePtr<Node>& root)
{
    std::vector<typename Node::Item> items;
    WalkTree(root, [&](const Node& node) {
        if (node.Kids.empty())
            items.insert(items.end(), node.Names.begin(), node.Names.end());
    });
    return items;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
