#pragma once
// The embedded-file name tree of a document (/Names /EmbeddedFiles): look an
// entry up, list all, insert one in key order, remove one, and bring the
// /Limits of every node below the root up to date. Keys are byte strings
// compared as unsigned bytes, a proper prefix first.
//
// Inserting or removing checks first that the tree is whole (every node
// loads, no /Kids loop, two limits on every node below the root), so a change
// is either made and refreshed completely or refused before it starts.
#include <string>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Catalog;
class Dictionary_FileSpecification;
} // namespace ADP

namespace DAL {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> FileSpecPtr;

// The file specification of the name; empty when the tree has no such entry.
// No tree: "PDL::ERR_OBJECT_NOT_FOUND".
FileSpecPtr NameTreeGetEmbeddedFileADP(const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog,
                                       const std::string& name);

// Both lists refilled with every entry in tree order (empty with no tree). An
// item whose value is not a file specification: "PDL::ERR_PDF_OBJECT_DAMAGED".
void NameTreeGetEmbeddedFilesADP(const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog,
                                 std::vector<std::string>& names, std::vector<FileSpecPtr>& values);

// Inserts the entry, creating the name dictionary and the tree as direct
// objects when missing. A key already there: "PDL::ERR_OBJECT_ALREADY_EXISTS".
void NameTreeAddEmbeddedFileADP(const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog,
                                const std::string& name, const FileSpecPtr& value);

// Removes the entry. No tree, or no such entry: "PDL::ERR_OBJECT_NOT_FOUND".
void NameTreeRemoveEmbeddedFile(const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog,
                                const std::string& name);

// Sets the limits of every node below the root to its first and last key;
// the root's own limits are left as they are.
void NameTreeRefreshEmbeddedFiles(const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>& catalog);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
