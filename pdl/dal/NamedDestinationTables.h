#pragma once
// The two tables of named destinations of a document: the catalog's /Dests
// dictionary (PDF names) and the /Names /Dests name tree (byte strings).
// Reading serves both; every write but an in-place update of a name already
// in the tree leaves all names in one tree of at most 100 names per leaf and
// no catalog dictionary. A value is a pair of an explicit destination and an
// action, one of them set; destination dictionaries read as the explicit
// destination of their /D.
//
// These work on the typed catalog and the typed document; the document core
// offers them as its NamesDests operations.
#include <map>
#include <set>
#include <string>
#include <utility>

#include <boost/logic/tribool.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Destination;
class Dictionary_Action;
class Dictionary_Catalog;
class Document;
} // namespace ADP

namespace DAL {

typedef std::pair<ADP::Memory::SwapablePtr<ADP::Destination>, ADP::Memory::SwapablePtr<ADP::Dictionary_Action> >
    NamedDestValue;
typedef std::map<std::string, NamedDestValue> NamedDestTable;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> CatalogPtr;

// Every name of both tables, once each, ascending. A destination dictionary
// without an explicit /D: "PDL::ERR_PDF_STRUCTURE"; a tree item with no value:
// "PDL::ERR_INCONSISTENCY" with the name.
std::set<std::string> NamesDestsGetNames(const CatalogPtr& catalog);

// The value of one name in the table the selector picks: true the name tree,
// false the catalog dictionary, indeterminate neither (never a fall-back). The
// action must be a go-to action. Not there: "PDL::ERR_OBJECT_NOT_FOUND".
NamedDestValue NamesDestsGet(const CatalogPtr& catalog, const std::string& name, boost::tribool selector);

// Both tables merged; for a name in both, the tree's member replaces the
// dictionary's member of the same kind. A damaged entry fails as
// NamesDestsGetNames does, or with `skipDamaged` is left out with a warning.
NamedDestTable NamesDestsGet(const CatalogPtr& catalog, bool skipDamaged = false);

// Sets one name to a destination or an action, or removes it (neither set).
// A name in the tree is updated in place; everything else rewrites the
// whole table as one tree.
void NamesDestsSet(ADP::Document& document, const CatalogPtr& catalog, const std::string& name,
                   const NamedDestValue& value);

// Replaces both tables by one tree holding exactly `table` (none when empty).
// Every entry is checked, and the old tree read whole, before anything changes.
void NamesDestsSet(ADP::Document& document, const CatalogPtr& catalog, const NamedDestTable& table);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
