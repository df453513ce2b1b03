#pragma once
// An outline dictionary: the outline root (the catalog's /Outlines) and every
// item below it, in one class that holds whatever either carries. The links
// between items are handles read without loading, so a tree is reached item
// by item; the class keeps them as read and never checks them.
//
// WalkOutline and OutlineAncestors follow the links with a set of the items
// met, so that a file whose links loop ends the walk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Destination;
class Dictionary_Action;
class Integer;
class Name;
class TextString;

class Dictionary_Outline : public TypedDictionary<Dictionary_Outline> {
    PDL_ADP_TYPED(Dictionary_Outline)

    // Any name the dictionary carries (/Outlines on a root, usually).
    Memory::SwapablePtr<Name> Type;
    Memory::SwapablePtr<Dictionary_Outline> First;
    Memory::SwapablePtr<Dictionary_Outline> Last;
    // Positive: shown open.
    Memory::SwapablePtr<Integer> Count;
    Memory::SwapablePtr<TextString> Title;
    Memory::SwapablePtr<Dictionary_Outline> Parent;
    Memory::SwapablePtr<Dictionary_Outline> Prev;
    Memory::SwapablePtr<Dictionary_Outline> Next;
    // The three forms of /Dest (an array, a name, a string); when more than
    // one is set the string is written, then the name.
    Memory::SwapablePtr<Destination> Dest;
    Memory::SwapablePtr<Name> DestName;
    Memory::SwapablePtr<ByteString> DestString;
    Memory::SwapablePtr<Dictionary_Action> A;
    // The colour, any number of components.
    std::vector<double> C;
    // Style flags: 1 italic, 2 bold.
    std::uint32_t F = 0;
};

typedef Dictionary_Outline::Ptr Dictionary_OutlinePtr;

// Visits the items below `outline` (the root or an item) depth first in
// reading order: the children from /First along /Next, each followed by its
// own children; `visit(item, depth)`, depth 1 for the children of `outline`.
// Each item is visited once: a link to an item met before (a loop through
// /First or /Next) ends its chain, and so does an empty link or one that
// fails to load (its errors reported as a warning). Errors of loading
// `outline` itself pass on.
void WalkOutline(const Dictionary_OutlinePtr& outline,
                 const std::function<void(const Dictionary_OutlinePtr& item, std::size_t depth)>& visit);

// The /Parent chain of an item, nearest first, up to the dictionary without
// /Parent; it ends before an item met again, and at a parent that fails to
// load (reported as a warning).
std::vector<Dictionary_OutlinePtr> OutlineAncestors(const Dictionary_OutlinePtr& item);

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
