/*
 * Named destinations can live in two places, the catalog's /Dests dictionary and the name tree
 * under /Names, and this code reads both and writes only the tree. The whole-table read merges the
 * two into one map, with the tree read last. The whole-table write removes both stores and builds
 * a new tree from the map. The one-name write changes an existing tree item in place when it can;
 * otherwise it edits the table and goes through the whole-table write. Objects are marked modified
 * through their nearest indirect holder.
 */
#include "pdl/dal/NamedDestinationTables.h"

#include <vector>

#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/NameTreeWalks.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Tree items and the /Dests dictionary sort their values into the same three kinds: A is a
// destination, B a destination dictionary with a /D, and C an action. EntriesA, EntriesB and
// EntriesC match DataA, DataB and DataC.
typedef ADP::Dictionary_Name::DestsTree Tree;
typedef Tree::Ptr TreePtr;
typedef ADP::Dictionary_Catalog::DestsDictionary DestsDictionary;
typedef ADP::Memory::SwapablePtr<DestsDictionary> DestsDictionaryPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Destination> DestDictPtr;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Name> NamesPtr;
using ADP::DestinationPtr;
using ADP::Dictionary_ActionPtr;
using ADP::Memory::AutoLockPtr;

// The explicit destination in a destination dictionary's /D; false when /D
// is a name, a string or missing.
bool ExplicitD(const DestDictPtr& dictionary, DestinationPtr& destination)
{
    const ADP::Dictionary_Destination& loaded = *dictionary.operator->();
    if (!loaded.D_Name.IsEmpty() || !loaded.D_ByteString.IsEmpty() || loaded.D.IsEmpty())
        return false;
    // Written only on success; on false the caller's handle is left as it was.
    destination = loaded.D;
    return true;
}

bool IsGoTo(const Dictionary_ActionPtr& action)
{
    // Reads through the handle, so callers must make sure that an action is there.
    return action->s == ADP::Dictionary_Action::S::GoTo;
}

NamesPtr NamesOf(const CatalogPtr& catalog)
{
    return catalog->Names;
}

// The root of the name tree, empty when the catalog has no /Names or the
// name dictionary no /Dests.
TreePtr TreeOf(const CatalogPtr& catalog)
{
    const NamesPtr names = NamesOf(catalog);
    return names.IsEmpty() ? TreePtr() : names->Dests;
}

// Marks the name dictionary, or the catalog when the name dictionary lives
// inside it.
void FlagNames(NamesPtr names, CatalogPtr catalog)
{
    if (names.IsIndirect())
        names.MarkModified();
    else
        catalog.MarkModified();
}

// The same rule for the /Dests dictionary: a direct one is written as part of the catalog, so the
// catalog has to carry the mark.
void FlagDests(DestsDictionaryPtr dests, CatalogPtr catalog)
{
    if (dests.IsIndirect())
        dests.MarkModified();
    else
        catalog.MarkModified();
}

} // namespace

std::set<std::string> NamesDestsGetNames(const CatalogPtr& catalog)
{
    // A name held by both the dictionary and the tree is listed once.
    std::set<std::string> names;
    const AutoLockPtr pinCatalog(catalog);
    const DestsDictionaryPtr dests = catalog->Dests;
    if (!dests.IsEmpty()) {
        // The loops hold references into the dictionary's maps, so it stays pinned until the block
        // ends.
        const AutoLockPtr pin(dests);
        for (const auto& entry : dests->EntriesA)
            names.insert(entry.first);
        for (const auto& entry : dests->EntriesB) {
            DestinationPtr destination;
            // This listing is strict: one destination dictionary without an explicit /D fails the
            // whole call. Actions are listed without a look at their type.
            if (!ExplicitD(entry.second, destination))
                PDL_THROW(ERR_PDF_STRUCTURE);
            names.insert(entry.first);
        }
        for (const auto& entry : dests->EntriesC)
            names.insert(entry.first);
    }
    const NamesPtr nameDictionary = NamesOf(catalog);
    const AutoLockPtr pinNames(nameDictionary);
    const TreePtr root = TreeOf(catalog);
    if (!root.IsEmpty()) {
        for (const auto& entry : TreeToMap3<Tree>(root)) {
            DestinationPtr destination;
            if (!std::get<0>(entry.second).IsEmpty() || !std::get<2>(entry.second).IsEmpty())
                names.insert(entry.first);
            else if (!std::get<1>(entry.second).IsEmpty()) {
                if (!ExplicitD(std::get<1>(entry.second), destination))
                    PDL_THROW(ERR_PDF_STRUCTURE);
                names.insert(entry.first);
            } else
                PDL_THROW(ERR_INCONSISTENCY, entry.first);
        }
    }
    return names;
}

NamedDestValue NamesDestsGet(const CatalogPtr& catalog, const std::string& name, boost::tribool selector)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // True looks in the tree only, false in the /Dests dictionary only; neither falls back on the
    // other. Both flags go into the errors to show where the search went.
    const bool inTree = bool(selector);
    const bool inDictionary = bool(!selector);
    const AutoLockPtr pinCatalog(catalog);

    // The reading rule, with the go-to check of a one-name lookup.
    const auto read = [&](const DestinationPtr& a, const DestDictPtr& b, const Dictionary_ActionPtr& c) {
        // The first set slot decides, in the order A, B, C. The result has one half filled:
        // `first` for a destination, also one taken out of a dictionary's /D, or `second` for an
        // action.
        if (!a.IsEmpty())
            return NamedDestValue(a, Dictionary_ActionPtr());
        if (!b.IsEmpty()) {
            DestinationPtr destination;
            if (!ExplicitD(b, destination))
                PDL_THROW(ERR_PDF_STRUCTURE, name, inTree, inDictionary);
            return NamedDestValue(destination, Dictionary_ActionPtr());
        }
        if (!c.IsEmpty()) {
            if (!IsGoTo(c))
                PDL_THROW(ERR_PDF_STRUCTURE, name, inTree, inDictionary);
            return NamedDestValue(DestinationPtr(), c);
        }
        // A tree lookup without a match hands over a default item with three empty slots, which
        // ends here as not found.
        PDL_THROW(ERR_OBJECT_NOT_FOUND, name, inTree, inDictionary);
    };

    const NamesPtr nameDictionary = NamesOf(catalog);
    const TreePtr root = TreeOf(catalog);
    if (inTree && !root.IsEmpty()) {
        const AutoLockPtr pinNames(nameDictionary);
        const AutoLockPtr pinRoot(root);
        const Tree::Item item = TreeLookup<Tree>(name, root);
        return read(item.DataA, item.DataB, item.DataC);
    }
    const DestsDictionaryPtr dests = catalog->Dests;
    if (inDictionary && !dests.IsEmpty()) {
        const AutoLockPtr pin(dests);
        // Each kind has its own map, so up to three searches are needed, and `read` gets just the
        // slot that matched.
        const auto a = dests->EntriesA.find(name);
        if (a != dests->EntriesA.end())
            return read(a->second, DestDictPtr(), Dictionary_ActionPtr());
        const auto b = dests->EntriesB.find(name);
        if (b != dests->EntriesB.end())
            return read(DestinationPtr(), b->second, Dictionary_ActionPtr());
        const auto c = dests->EntriesC.find(name);
        if (c != dests->EntriesC.end())
            return read(DestinationPtr(), DestDictPtr(), c->second);
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND, name, inTree, inDictionary);
}

NamedDestTable NamesDestsGet(const CatalogPtr& catalog, bool skipDamaged)
{
    NamedDestTable table;
    // Throws for a damaged entry, or warns and leaves it out.
    const auto damaged = [skipDamaged](ErrorCode code, const std::string& name) {
        // With skipDamaged the lambda returns normally, so each caller must store nothing for that
        // name itself.
        if (!skipDamaged)
            PDL_THROW(code, name);
        CEL::Errors warning;
        PDL_ADD_BACK(warning, code, name);
        COS::ReportWarning(warning);
    };
    const AutoLockPtr pinCatalog(catalog);
    const DestsDictionaryPtr dests = catalog->Dests;
    if (!dests.IsEmpty()) {
        const AutoLockPtr pin(dests);
        // Destinations go to `first` and actions to `second`. A name present in both kinds
        // therefore fills both halves of its entry.
        for (const auto& entry : dests->EntriesA)
            table[entry.first].first = entry.second;
        for (const auto& entry : dests->EntriesB) {
            DestinationPtr destination;
            if (!ExplicitD(entry.second, destination))
                damaged(ERR_PDF_STRUCTURE, entry.first);
            else
                table[entry.first].first = destination;
        }
        for (const auto& entry : dests->EntriesC)
            table[entry.first].second = entry.second;
    }
    const NamesPtr nameDictionary = NamesOf(catalog);
    const AutoLockPtr pinNames(nameDictionary);
    const TreePtr root = TreeOf(catalog);
    if (!root.IsEmpty()) {
        // Read after the dictionary, so a tree value replaces a dictionary value in the same half.
        // If both hold a destination for "x", the table ends up with the tree's.
        for (const auto& entry : TreeToMap3<Tree>(root)) {
            if (!std::get<0>(entry.second).IsEmpty())
                table[entry.first].first = std::get<0>(entry.second);
            else if (!std::get<1>(entry.second).IsEmpty()) {
                DestinationPtr destination;
                if (!ExplicitD(std::get<1>(entry.second), destination))
                    damaged(ERR_PDF_STRUCTURE, entry.first);
                else
                    table[entry.first].first = destination;
            } else if (!std::get<2>(entry.second).IsEmpty())
                table[entry.first].second = std::get<2>(entry.second);
            else
                damaged(ERR_INCONSISTENCY, entry.first);
        }
    }
    return table;
}

void NamesDestsSet(ADP::Document& document, const CatalogPtr& catalog, const std::string& name,
                   const NamedDestValue& value)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Both handles empty is a request to remove the name; both set is refused.
    const bool giveDestination = !value.first.IsEmpty();
    const bool giveAction = !value.second.IsEmpty();
    if (giveDestination && giveAction)
        PDL_THROW(ERR_WRONG_PARAM);
    const AutoLockPtr pinCatalog(catalog);

    const NamesPtr nameDictionary = NamesOf(catalog);
    const TreePtr root = TreeOf(catalog);
    if (!root.IsEmpty()) {
        const AutoLockPtr pinNames(nameDictionary);
        const AutoLockPtr pinRoot(root);
        const Tree::Item item = TreeLookup<Tree>(name, root);
        if (!item.NoneSet()) {
            DestinationPtr destination;
            // The old value is checked before it is replaced, so an entry that cannot be
            // understood stops the write while the document is still unchanged.
            if (item.DataA.IsEmpty() && !item.DataB.IsEmpty() && !ExplicitD(item.DataB, destination))
                PDL_THROW(ERR_PDF_STRUCTURE, name);
            // Some slot is set at this point, so with A and B empty the action must be there and
            // IsGoTo can read it.
            if (item.DataA.IsEmpty() && item.DataB.IsEmpty() && !IsGoTo(item.DataC))
                PDL_THROW(ERR_PDF_STRUCTURE, name);
            if (giveDestination || giveAction) {
                // A direct root has no indirect object of its own, and TreeUpdate3 then gets no
                // holder to mark. Flagging here covers an item in the root itself or in a direct
                // node below it.
                if (root.IsDirect())
                    FlagNames(nameDictionary, catalog);
                // The middle slot is passed empty, so an item that held a destination dictionary
                // becomes a plain destination or an action. One of the outer two is set, as
                // TreeUpdate3 demands.
                TreeUpdate3<Tree>(name, root, root.IsIndirect() ? root : TreePtr(), value.first, DestDictPtr(),
                                  value.second);
                return;
            }
            // TreeUpdate3 cannot take an item out, so removal rebuilds everything without the
            // name. The table covers both stores, so a dictionary entry of the same name goes too.
            NamedDestTable table = NamesDestsGet(catalog);
            table.erase(name);
            NamesDestsSet(document, catalog, table);
            return;
        }
    }

    const DestsDictionaryPtr dests = catalog->Dests;
    if (!dests.IsEmpty()) {
        const AutoLockPtr pin(dests);
        // A second handle to the same dictionary, through which its maps can be changed.
        DestsDictionaryPtr changed = dests;
        DestsDictionary& dictionary = *changed.operator->();
        const auto a = dictionary.EntriesA.find(name);
        if (a != dictionary.EntriesA.end()) {
            // Marked before the edit, as in the two blocks below. The old kind has to go from its
            // map: if "x" was an action and becomes a destination, a leftover action would fill
            // the other half of its table entry when the table is read again below.
            FlagDests(dests, catalog);
            if (giveDestination)
                a->second = value.first;
            else {
                dictionary.EntriesA.erase(a);
                if (giveAction)
                    dictionary.EntriesC[name] = value.second;
            }
        }
        const auto b = dictionary.EntriesB.find(name);
        if (b != dictionary.EntriesB.end()) {
            DestinationPtr destination;
            // Checked before the entry is erased, because the old value cannot be judged
            // afterwards.
            if (!ExplicitD(b->second, destination))
                PDL_THROW(ERR_PDF_STRUCTURE, name);
            FlagDests(dests, catalog);
            dictionary.EntriesB.erase(b);
            if (giveDestination)
                dictionary.EntriesA[name] = value.first;
            else if (giveAction)
                dictionary.EntriesC[name] = value.second;
        }
        const auto c = dictionary.EntriesC.find(name);
        if (c != dictionary.EntriesC.end()) {
            if (!IsGoTo(c->second))
                PDL_THROW(ERR_PDF_STRUCTURE, name);
            FlagDests(dests, catalog);
            if (giveAction)
                c->second = value.second;
            else {
                dictionary.EntriesC.erase(c);
                if (giveDestination)
                    dictionary.EntriesA[name] = value.first;
            }
        }
    }

    // Reached whenever the tree has no item for the name, whether or not the dictionary had one.
    // The read picks up the dictionary edits made above, and the write then moves every entry of
    // that dictionary into the tree. Removing an unknown name also rewrites the table.
    NamedDestTable table = NamesDestsGet(catalog);
    if (giveDestination)
        table[name].first = value.first;
    if (giveAction)
        table[name].second = value.second;
    NamesDestsSet(document, catalog, table);
}

void NamesDestsSet(ADP::Document& document, const CatalogPtr& catalog, const NamedDestTable& table)
{
    // The whole table is checked before the document is touched. MapToTree3 refuses the same
    // entries, but it runs only after the old objects have been deleted.
    for (const auto& entry : table) {
        if (entry.first.empty())
            PDL_THROW(ERR_WRONG_PARAM);
        if (entry.second.first.IsEmpty() && entry.second.second.IsEmpty())
            PDL_THROW(ERR_WRONG_PARAM, entry.first);
    }
    const AutoLockPtr pinCatalog(catalog);
    CatalogPtr changedCatalog = catalog;
    NamesPtr nameDictionary = NamesOf(catalog);
    const AutoLockPtr pinNames(nameDictionary);
    const TreePtr oldRoot = TreeOf(catalog);

    // The old tree is read whole before anything changes, so that a damaged
    // node refuses the write instead of leaving half a tree deleted.
    std::vector<TreePtr> oldNodes;
    if (!oldRoot.IsEmpty()) {
        Detail::TreeVisit visit;
        // Gathers the indirect nodes below the root, not the root itself.
        Detail::CollectIndirectKids<Tree>(oldRoot, oldNodes, visit, 0);
    }

    const DestsDictionaryPtr dests = catalog->Dests;
    if (!dests.IsEmpty()) {
        if (dests.IsIndirect())
            document.DeleteObject(dests);
        // The catalog loses its /Dests entry in either case, so it is marked even when the
        // dictionary was an object of its own.
        changedCatalog.MarkModified();
        changedCatalog->Dests = DestsDictionaryPtr();
    }
    if (!oldRoot.IsEmpty()) {
        for (const TreePtr& node : oldNodes)
            document.DeleteObject(node);
        // A tree root can only have come from a name dictionary, so `nameDictionary` is not empty
        // here.
        FlagNames(nameDictionary, catalog);
        nameDictionary->Dests = TreePtr();
    }
    // An empty table means no named destinations at all: both stores are gone, no new tree is
    // made, and an existing name dictionary stays for its other entries.
    if (table.empty())
        return;

    // Needed again for a name dictionary that had no tree, since the block above did not mark it.
    if (!nameDictionary.IsEmpty())
        FlagNames(nameDictionary, catalog);
    else {
        // The new name dictionary is held directly by the catalog, so the catalog carries the
        // change. The local handle is then taken from there, so the tree set at the end lands in
        // the document.
        changedCatalog.MarkModified();
        changedCatalog->Names.Reset(new ADP::Dictionary_Name());
        nameDictionary = changedCatalog->Names;
    }
    TreeMap3<Tree> map;
    // The middle slot stays empty because the table holds only destinations and actions. For an
    // entry with both halves filled, MapToTree3 stores the destination, the first set slot it
    // meets.
    for (const auto& entry : table)
        map.emplace_hint(map.end(), entry.first, std::make_tuple(entry.second.first, DestDictPtr(), entry.second.second));
    // Up to 100 names fit into a single root leaf. For 250 names it makes ceil(250 / 100) = 3
    // leaves of up to ceil(250 / 3) = 84 items, so 84, 84 and 82. The leaves are registered in the
    // document; the root is not, and is held by the name dictionary.
    const TreePtr root = MapToTree3<Tree>(document, map, 100);
    nameDictionary->Dests = root;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
