/*
 * Looks up, lists, adds and removes entries of the catalog's name tree of embedded files, and
 * keeps the limits of its nodes right. A change runs in three passes: CheckWhole tests the tree, a
 * recursive step inserts or erases the item, and Refresh recomputes the limits from the leaves up.
 * Each pass has its own TreeVisit, which bounds the depth and admits a node once. On the way down,
 * the holder record follows the nearest indirect object, so that a change marks the object it will
 * be written in. Nodes are pinned before a reference into them is taken, and stay pinned while the
 * recursion works below them.
 */
#include "pdl/dal/EmbeddedFileTree.h"

#include <cstddef>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/dal/NameTreeWalks.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

typedef ADP::Dictionary_Name::EmbeddedFilesTree EmbeddedFilesTree;
typedef EmbeddedFilesTree::Ptr EmbeddedFilesTreePtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> CatalogHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Name> NamesHandle;

// The nearest indirect object that holds the node being changed: the
// catalog, the name dictionary or a node, exactly one of them set. Direct
// objects are written inside it, so it is the one marked modified.
template <class NodePtr>
struct TreeLastIndirectObject {
    CatalogHandle m_Catalog;
    NamesHandle m_Names;
    NodePtr m_Node;

    // The root when indirect, else the name dictionary when indirect, else
    // the catalog.
    static TreeLastIndirectObject Start(const CatalogHandle& catalog, const NamesHandle& names, const NodePtr& root)
    {
        TreeLastIndirectObject last;
        if (root.IsIndirect())
            last.m_Node = root;
        else if (names.IsIndirect())
            last.m_Names = names;
        else
            last.m_Catalog = catalog;
        return last;
    }

    // A direct node is written inside its holder, so the holder stays as it is. With an indirect
    // root and a direct kid, a change in the kid marks the root; an indirect kid becomes the
    // holder itself.
    void Enter(const NodePtr& node)
    {
        if (!node.IsIndirect())
            return;
        // The other two must be emptied, because SetNew tests the catalog and the name dictionary
        // before the node.
        m_Catalog = CatalogHandle();
        m_Names = NamesHandle();
        m_Node = node;
    }

    // Has to be called for each change to a node, while the record still stands at that node. When
    // the holder is a direct catalog there is nothing to mark.
    void SetNew()
    {
        if (!m_Catalog.IsEmpty())
            MarkIfIndirect(m_Catalog);
        else if (!m_Names.IsEmpty())
            MarkIfIndirect(m_Names);
        else if (!m_Node.IsEmpty())
            MarkIfIndirect(m_Node);
    }

private:
    template <class Handle>
    static void MarkIfIndirect(Handle handle)
    {
        if (handle.IsIndirect())
            handle.MarkModified();
    }
};

namespace {

typedef TreeLastIndirectObject<EmbeddedFilesTreePtr> LastIndirect;
using Detail::TreeVisit;

void CheckCatalog(const CatalogHandle& catalog)
{
    if (catalog.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

void CheckNode(const EmbeddedFilesTreePtr& node)
{
    if (node.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

// Entry 0 is the lowest key below the kid and entry 1 the highest. Callers index both without a
// test of their own, so a kid with any other count is refused here.
const EmbeddedFilesTree& KidWithLimits(const EmbeddedFilesTreePtr& kid)
{
    const EmbeddedFilesTree& loaded = *kid.operator->();
    if (loaded.Limits.size() != 2)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    return loaded;
}

// What every change needs of the tree, checked before the change: each node
// loads once, no deeper than the bound, and has two limits below the root.
void CheckWhole(const EmbeddedFilesTreePtr& node, bool root, TreeVisit& visit, std::size_t depth)
{
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    const EmbeddedFilesTree& loaded = *node.operator->();
    // The root is exempt: it may have no limits, and the refresh never writes any for it.
    if (!root && loaded.Limits.size() != 2)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    for (const auto& kid : loaded.Kids)
        CheckWhole(kid, false, visit, depth + 1);
}

void CheckWhole(const EmbeddedFilesTreePtr& root)
{
    TreeVisit visit;
    CheckWhole(root, true, visit, 0);
}

// Goes down into the first kid whose limits enclose the key, and does not come back to try
// another. With kids a..c and f..h, "g" leads to the second and "d" to none. A missing key gives
// an empty handle, not an error.
FileSpecPtr TreeGetRecursive(const std::string& key, const EmbeddedFilesTreePtr& node, TreeVisit& visit,
                             std::size_t depth)
{
    CheckNode(node);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    const EmbeddedFilesTree& loaded = *node.operator->();
    if (loaded.Kids.empty()) {
        // A leaf is searched item by item, so an item is found even if the keys of the leaf are
        // out of order.
        for (const auto& item : loaded.Names)
            if (item.Key == key)
                return item.Data;
        return FileSpecPtr();
    }
    for (const auto& kid : loaded.Kids) {
        const EmbeddedFilesTree& limits = KidWithLimits(kid);
        // Both limits are inclusive: a key equal to either one belongs to this kid.
        if (key < limits.Limits[0] || limits.Limits[1] < key)
            continue;
        return TreeGetRecursive(key, kid, visit, depth + 1);
    }
    return FileSpecPtr();
}

// Appends in tree order, and names[i] always belongs to values[i]. If a damaged node or item
// throws midway, both vectors keep what was gathered before it.
void TreeGatherRecursive(std::vector<std::string>& names, std::vector<FileSpecPtr>& values,
                         const EmbeddedFilesTreePtr& node, TreeVisit& visit, std::size_t depth)
{
    CheckNode(node);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    const EmbeddedFilesTree& loaded = *node.operator->();
    if (!loaded.Kids.empty()) {
        for (const auto& kid : loaded.Kids)
            TreeGatherRecursive(names, values, kid, visit, depth + 1);
        return;
    }
    for (const auto& item : loaded.Names) {
        if (item.Data.IsEmpty())
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        names.push_back(item.Key);
        values.push_back(item.Data);
    }
}

// Both limits are the one key, because the refresh after the insertion demands two limits of every
// node with items below the root.
EmbeddedFilesTreePtr NewLeaf(const std::string& key, const FileSpecPtr& value)
{
    EmbeddedFilesTreePtr leaf;
    leaf.Reset(new EmbeddedFilesTree());
    EmbeddedFilesTree::Item item;
    item.Key = key;
    item.Data = value;
    leaf->Names.push_back(item);
    leaf->Limits = {key, key};
    return leaf;
}

// A key within a kid's limits goes down into that kid; a key in a gap gets a leaf of its own
// instead of widening a neighbour. With kids a..c and f..h, "d" becomes a new leaf between them,
// "z" one at the end, and "g" goes into the second. A root without kids takes the item itself.
void TreeAddRecursive(const std::string& key, LastIndirect& last, EmbeddedFilesTreePtr node, const FileSpecPtr& value,
                      bool root, TreeVisit& visit, std::size_t depth)
{
    CheckNode(node);
    if (value.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    last.Enter(node);
    EmbeddedFilesTree& changed = *node.operator->();
    if (changed.Kids.empty()) {
        // Marked before the items are compared: a refused duplicate still
        // leaves its holder marked.
        last.SetNew();
        auto at = changed.Names.begin();
        // Stops at the first greater key, which is where the item goes to keep the leaf sorted. In
        // a sorted leaf an equal key would have come before that point.
        for (; at != changed.Names.end(); ++at) {
            if (at->Key == key)
                PDL_THROW(ERR_OBJECT_ALREADY_EXISTS);
            if (key < at->Key)
                break;
        }
        EmbeddedFilesTree::Item item;
        item.Key = key;
        item.Data = value;
        changed.Names.insert(at, item);
        return;
    }
    for (std::size_t i = 0; i < changed.Kids.size(); ++i) {
        const EmbeddedFilesTreePtr kid = changed.Kids[i];
        const EmbeddedFilesTree& limits = KidWithLimits(kid);
        // The kids are in key order and the earlier ones end below the key, so the new leaf
        // belongs right before this one.
        if (key < limits.Limits[0]) {
            last.SetNew();
            changed.Kids.insert(changed.Kids.begin() + static_cast<std::ptrdiff_t>(i), NewLeaf(key, value));
            return;
        }
        if (!(limits.Limits[1] < key)) {
            TreeAddRecursive(key, last, kid, value, false, visit, depth + 1);
            return;
        }
    }
    // The key lies above every kid, so its leaf goes last.
    last.SetNew();
    changed.Kids.push_back(NewLeaf(key, value));
}

// Returns whether an item was erased. It follows a single path, as the lookup does, and an emptied
// leaf stays among its parent's kids.
bool TreeRemoveRecursive(const std::string& key, LastIndirect& last, EmbeddedFilesTreePtr node, TreeVisit& visit,
                         std::size_t depth)
{
    CheckNode(node);
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    last.Enter(node);
    EmbeddedFilesTree& changed = *node.operator->();
    if (changed.Kids.empty()) {
        for (auto at = changed.Names.begin(); at != changed.Names.end(); ++at) {
            if (at->Key != key)
                continue;
            // Marked only once the key is found, so a removal that finds nothing leaves the
            // objects unmarked.
            last.SetNew();
            changed.Names.erase(at);
            return true;
        }
        return false;
    }
    // Ends early if the key lies outside this node's own limits. A root without limits skips the
    // test and goes by its kids.
    if (changed.Limits.size() == 2 && (key < changed.Limits[0] || changed.Limits[1] < key))
        return false;
    for (const auto& kid : changed.Kids) {
        const EmbeddedFilesTree& limits = KidWithLimits(kid);
        if (key < limits.Limits[0] || limits.Limits[1] < key)
            continue;
        return TreeRemoveRecursive(key, last, kid, visit, depth + 1);
    }
    return false;
}

// Post-order: the kids first, each with its own copy of the holder. A leaf
// that a removal left without items keeps its old limits.
void TreeRefreshRecursive(LastIndirect last, EmbeddedFilesTreePtr node, bool root, TreeVisit& visit,
                          std::size_t depth)
{
    visit.Enter(node, depth);
    const ADP::Memory::AutoLockPtr pin(node);
    last.Enter(node);
    EmbeddedFilesTree& changed = *node.operator->();
    std::string lower, upper;
    if (!changed.Kids.empty()) {
        for (const auto& kid : changed.Kids)
            TreeRefreshRecursive(last, kid, false, visit, depth + 1);
        // The root returns only after its kids are done: they need the refresh, it does not.
        if (root)
            return;
        // Correct only because the kids were refreshed above. If "a" is removed from a leaf a, b,
        // c, the leaf's limits become b..c, and its parent then takes "b" from it.
        lower = KidWithLimits(changed.Kids.front()).Limits[0];
        upper = KidWithLimits(changed.Kids.back()).Limits[1];
    } else {
        if (root || changed.Names.empty())
            return;
        lower = changed.Names.front().Key;
        upper = changed.Names.back().Key;
    }
    if (changed.Limits.size() != 2)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    // Each limit is written only when it differs, so nodes whose limits still hold are not marked.
    if (changed.Limits[0] != lower) {
        last.SetNew();
        changed.Limits[0] = lower;
    }
    if (changed.Limits[1] != upper) {
        last.SetNew();
        changed.Limits[1] = upper;
    }
}

// Starts from a new holder record, since the one used for the change has moved down the tree, and
// from a new visit, since the old one has already admitted nodes.
void Refresh(const CatalogHandle& catalog, const NamesHandle& names, const EmbeddedFilesTreePtr& root)
{
    TreeVisit visit;
    TreeRefreshRecursive(LastIndirect::Start(catalog, names, root), root, true, visit, 0);
}

} // namespace

// Two kinds of "not there": without a name dictionary or a tree it throws ERR_OBJECT_NOT_FOUND,
// but a tree that lacks the name gives an empty handle, which the caller must test.
FileSpecPtr NameTreeGetEmbeddedFileADP(const CatalogHandle& catalog, const std::string& name)
{
    CheckCatalog(catalog);
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const NamesHandle names = catalog->Names;
    if (names.IsEmpty() || names->EmbeddedFiles.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const ADP::Memory::AutoLockPtr pin(names);
    TreeVisit visit;
    return TreeGetRecursive(name, names->EmbeddedFiles, visit, 0);
}

void NameTreeGetEmbeddedFilesADP(const CatalogHandle& catalog, std::vector<std::string>& names,
                                 std::vector<FileSpecPtr>& values)
{
    // Cleared before the checks, so the caller finds no stale entries even when the catalog is
    // refused. A document without the tree gives two empty lists.
    names.clear();
    values.clear();
    CheckCatalog(catalog);
    const NamesHandle nameDictionary = catalog->Names;
    if (nameDictionary.IsEmpty() || nameDictionary->EmbeddedFiles.IsEmpty())
        return;
    const ADP::Memory::AutoLockPtr pin(nameDictionary);
    TreeVisit visit;
    TreeGatherRecursive(names, values, nameDictionary->EmbeddedFiles, visit, 0);
}

void NameTreeAddEmbeddedFileADP(const CatalogHandle& catalog, const std::string& name, const FileSpecPtr& value)
{
    CheckCatalog(catalog);
    if (name.empty() || value.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A second handle to the same catalog, needed because the parameter is const and cannot be
    // marked through.
    CatalogHandle changedCatalog = catalog;
    const ADP::Memory::AutoLockPtr pinCatalog(catalog);
    if (catalog->Names.IsEmpty()) {
        if (catalog.IsIndirect())
            changedCatalog.MarkModified();
        changedCatalog->Names.Reset(new ADP::Dictionary_Name());
    }
    // Read again after the step above, so that it refers to the dictionary that may just have been
    // made.
    NamesHandle names = catalog->Names;
    const ADP::Memory::AutoLockPtr pinNames(names);
    if (names->EmbeddedFiles.IsEmpty()) {
        // The new tree is written in the name dictionary if that is indirect, otherwise in the
        // catalog around it, and that object is the one to mark.
        if (names.IsIndirect())
            names.MarkModified();
        else if (catalog.IsIndirect())
            changedCatalog.MarkModified();
        names->EmbeddedFiles.Reset(new EmbeddedFilesTree());
    }
    const EmbeddedFilesTreePtr root = names->EmbeddedFiles;
    const ADP::Memory::AutoLockPtr pinRoot(root);
    // A damaged tree throws here, before an item is inserted. A tree made just above is an empty
    // root and passes.
    CheckWhole(root);
    LastIndirect last = LastIndirect::Start(catalog, names, root);
    TreeVisit visit;
    TreeAddRecursive(name, last, root, value, true, visit, 0);
    // Needed even though new leaves bring their limits: a leaf added at the edge of an inner node
    // can change the limits of the nodes above it.
    Refresh(catalog, names, root);
}

void NameTreeRemoveEmbeddedFile(const CatalogHandle& catalog, const std::string& name)
{
    CheckCatalog(catalog);
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const NamesHandle names = catalog->Names;
    if (names.IsEmpty() || names->EmbeddedFiles.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const ADP::Memory::AutoLockPtr pinCatalog(catalog);
    const ADP::Memory::AutoLockPtr pinNames(names);
    const EmbeddedFilesTreePtr root = names->EmbeddedFiles;
    const ADP::Memory::AutoLockPtr pinRoot(root);
    CheckWhole(root);
    LastIndirect last = LastIndirect::Start(catalog, names, root);
    TreeVisit visit;
    // A missing name throws before the refresh, with no item erased.
    if (!TreeRemoveRecursive(name, last, root, visit, 0))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    Refresh(catalog, names, root);
}

// Corrects limits without changing items; no tree means nothing to do. Nodes below the root must
// already have two limits, or CheckWhole throws, so missing limits are not added.
void NameTreeRefreshEmbeddedFiles(const CatalogHandle& catalog)
{
    CheckCatalog(catalog);
    const NamesHandle names = catalog->Names;
    if (names.IsEmpty() || names->EmbeddedFiles.IsEmpty())
        return;
    const ADP::Memory::AutoLockPtr pinCatalog(catalog);
    const ADP::Memory::AutoLockPtr pinNames(names);
    const EmbeddedFilesTreePtr root = names->EmbeddedFiles;
    const ADP::Memory::AutoLockPtr pinRoot(root);
    CheckWhole(root);
    Refresh(catalog, names, root);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
