#pragma once
// Walks of a name tree whose items hold one of three value kinds (the
// named-destination tree): read it whole, look one key up, update one item in
// place, build a new tree from a map, and delete the indirect nodes below a
// root. Keys are byte strings compared as std::string compares them.
//
// A file can make /Kids loop back or share a node: every walk remembers the
// nodes it entered and stops at a node met twice, or at a depth no real tree
// reaches, with "PDL::ERR_PDF_OBJECT_DAMAGED".
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

template <class Node>
using TreeMap3 =
    std::map<std::string, std::tuple<typename Node::ValueA, typename Node::ValueB, typename Node::ValueC> >;

namespace Detail {

// Far beyond any tree a writer makes (two or three levels), low enough that
// the recursion stays cheap.
const std::size_t kMaxNameTreeDepth = 64;

class TreeVisit {
public:
    void Enter(const ADP::Memory::SwapablePtrBase& node, std::size_t depth)
    {
        if (depth > kMaxNameTreeDepth || !m_Entered.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }

private:
    std::set<const void*> m_Entered;
};

// The kid whose /Limits hold the key, the first such in /Kids order; a kid
// on the way without two limits is damaged. An empty handle when none does.
template <class Node>
ADP::Memory::SwapablePtr<Node> ChooseKid(const Node& node, const std::string& key)
{
    for (const auto& kid : node.Kids) {
        const Node& loaded = *kid.operator->();
        if (loaded.Limits.size() != 2)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        if (key < loaded.Limits[0] || loaded.Limits[1] < key)
            continue;
        return kid;
    }
    return ADP::Memory::SwapablePtr<Node>();
}

template <class Node>
void TreeToMap3(const ADP::Memory::SwapablePtr<Node>& node, TreeMap3<Node>& result, TreeVisit& visit,
                std::size_t depth)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    const Node& loaded = *node.operator->();
    if (loaded.Kids.empty()) {
        for (const auto& item : loaded.Names)
            result[item.Key] = std::make_tuple(item.DataA, item.DataB, item.DataC);
        return;
    }
    for (const auto& kid : loaded.Kids) {
        TreeMap3<Node> below;
        TreeToMap3<Node>(kid, below, visit, depth + 1);
        // The earliest kid holding a key wins.
        result.insert(below.begin(), below.end());
    }
}

template <class Node>
typename Node::Item TreeLookup(const std::string& key, const ADP::Memory::SwapablePtr<Node>& node, TreeVisit& visit,
                               std::size_t depth)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    const Node& loaded = *node.operator->();
    if (loaded.Kids.empty()) {
        for (const auto& item : loaded.Names)
            if (item.Key == key)
                return item;
        return typename Node::Item();
    }
    const ADP::Memory::SwapablePtr<Node> kid = ChooseKid(loaded, key);
    if (kid.IsEmpty())
        return typename Node::Item();
    return TreeLookup<Node>(key, kid, visit, depth + 1);
}

template <class Node>
void TreeUpdate3(const std::string& key, ADP::Memory::SwapablePtr<Node> node, ADP::Memory::SwapablePtr<Node> holder,
                 const typename Node::ValueA& a, const typename Node::ValueB& b, const typename Node::ValueC& c,
                 TreeVisit& visit, std::size_t depth)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    if (node->Kids.empty()) {
        for (auto& item : node->Names) {
            if (item.Key != key)
                continue;
            if (node.IsIndirect())
                node.MarkModified();
            else if (!holder.IsEmpty())
                holder.MarkModified();
            item.DataA = a;
            item.DataB = b;
            item.DataC = c;
            item.m_Kept.reset();
            return;
        }
        return;
    }
    const ADP::Memory::SwapablePtr<Node> kid = ChooseKid(*node.operator->(), key);
    if (kid.IsEmpty())
        return;
    TreeUpdate3<Node>(key, kid, node.IsIndirect() ? node : holder, a, b, c, visit, depth + 1);
}

// Every indirect node below `node`, kids before their parents, each loaded
// and checked on the way: nothing is deleted until the whole tree has read.
template <class Node>
void CollectIndirectKids(const ADP::Memory::SwapablePtr<Node>& node, std::vector<ADP::Memory::SwapablePtr<Node> >& out,
                         TreeVisit& visit, std::size_t depth)
{
    if (node.IsEmpty())
        return;
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    for (const auto& kid : node.operator->()->Kids) {
        // An element that is not a node: the handle access refuses it.
        kid.operator->();
        CollectIndirectKids<Node>(kid, out, visit, depth + 1);
        if (kid.IsIndirect())
            out.push_back(kid);
    }
}

} // namespace Detail

// Every item below the node: in a leaf a later item replaces an earlier one
// of the same key, across kids the earliest kid wins. Limits are ignored.
// An empty handle: "PDL::ERR_WRONG_PARAM".
template <class Node>
TreeMap3<Node> TreeToMap3(const ADP::Memory::SwapablePtr<Node>& node)
{
    TreeMap3<Node> result;
    Detail::TreeVisit visit;
    Detail::TreeToMap3<Node>(node, result, visit, 0);
    return result;
}

// A copy of the first item of the key, following the first kid whose limits
// hold it (no other kid is tried); a default item when there is none.
template <class Node>
typename Node::Item TreeLookup(const std::string& key, const ADP::Memory::SwapablePtr<Node>& node)
{
    Detail::TreeVisit visit;
    return Detail::TreeLookup<Node>(key, node, visit, 0);
}

// Replaces the three slots of the item that TreeLookup finds; no item, no
// change. `holder` is the nearest indirect node above, or empty; the node
// itself when indirect, else the holder, is marked modified. Exactly one
// slot must be set ("PDL::ERR_WRONG_PARAM" with the three flags).
template <class Node>
void TreeUpdate3(const std::string& key, const ADP::Memory::SwapablePtr<Node>& node,
                 const ADP::Memory::SwapablePtr<Node>& holder, const typename Node::ValueA& a,
                 const typename Node::ValueB& b, const typename Node::ValueC& c)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const bool setA = !a.IsEmpty(), setB = !b.IsEmpty(), setC = !c.IsEmpty();
    if (int(setA) + int(setB) + int(setC) != 1)
        PDL_THROW(ERR_WRONG_PARAM, setA, setB, setC);
    Detail::TreeVisit visit;
    Detail::TreeUpdate3<Node>(key, node, holder, a, b, c, visit, 0);
}

// A new tree of the map: one root leaf (held directly) of up to `maximum`
// items, else a direct root over k = ceil(n / maximum) indirect leaves of
// ceil(n / k) items each. Every node carries /Limits. An empty map gives an
// empty handle.
template <class Node>
ADP::Memory::SwapablePtr<Node> MapToTree3(ADP::Document& document, const TreeMap3<Node>& map, const std::size_t maximum)
{
    ADP::Memory::SwapablePtr<Node> root;
    if (map.empty())
        return root;
    if (maximum == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    root.Reset(new Node());
    Node& node = *root.operator->();
    node.Limits = {map.begin()->first, map.rbegin()->first};
    const std::size_t count = map.size();
    if (count > maximum) {
        const std::size_t kids = static_cast<std::size_t>(std::ceil(double(count) / double(maximum)));
        const std::size_t per = static_cast<std::size_t>(std::ceil(double(count) / double(kids)));
        auto next = map.begin();
        while (next != map.end()) {
            TreeMap3<Node> run;
            for (std::size_t i = 0; i < per && next != map.end(); ++i, ++next)
                run.insert(run.end(), *next);
            node.Kids.push_back(MapToTree3<Node>(document, run, 100));
            document.AddNewObject(node.Kids.back());
        }
        return root;
    }
    node.Names.reserve(count);
    for (const auto& entry : map) {
        if (entry.first.empty())
            PDL_THROW(ERR_WRONG_PARAM);
        if (!std::get<0>(entry.second).IsEmpty())
            node.Names.emplace_back(entry.first, std::get<0>(entry.second));
        else if (!std::get<1>(entry.second).IsEmpty())
            node.Names.emplace_back(entry.first, std::get<1>(entry.second));
        else if (!std::get<2>(entry.second).IsEmpty())
            node.Names.emplace_back(entry.first, std::get<2>(entry.second));
        else
            PDL_THROW(ERR_WRONG_PARAM, entry.first);
    }
    return root;
}

// Deletes from the document every indirect node below `node`, after reading
// the whole tree; the node itself and its /Kids are left as they are.
template <class Node>
void DeepDeleteTree(ADP::Document& document, const ADP::Memory::SwapablePtr<Node>& node)
{
    std::vector<ADP::Memory::SwapablePtr<Node> > doomed;
    Detail::TreeVisit visit;
    Detail::CollectIndirectKids<Node>(node, doomed, visit, 0);
    for (const auto& kid : doomed)
        document.DeleteObject(kid);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
