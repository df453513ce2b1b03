#pragma once
// Objects of a typed document read as low-level skeletons (stream data left
// out, changed objects in their current form), and the test of which objects
// of a set the document still reaches, for deletions that must keep what
// something else still uses.
#include <unordered_set>
#include <vector>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/TextPlace.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Document;
}
namespace DAL {

typedef std::unordered_set<COS::ObjID, COS::ObjID::Hasher> ObjectIDSet;

// Null when the object cannot be read.
COS::ConstObjectPtr ObjectSkeleton(const ADP::Document& document, const COS::ObjID& id);
// A reference as the object it names; any other value as it is.
COS::ConstObjectPtr ResolveSkeleton(const ADP::Document& document, const COS::ConstObjectPtr& value);
// Adds the indirect objects that a page's low-level dictionary names for its
// content: /Contents itself when it is a reference, and each reference of
// the array it is or names. No kind is checked.
void AddContentReferences(const ADP::Document& document, const COS::Object& page, ObjectIDSet& out);
// Removes from `candidates` every object that one walk from `roots` along
// references reaches without passing through an object of `barriers`;
// `barrierPlaces` are where the barriers' own texts were before they were
// deleted (ADP::Document::DropReached).
void DropReachable(const ADP::Document& document, const std::vector<COS::ObjID>& roots, const ObjectIDSet& barriers,
                   ObjectIDSet& candidates, const COS::TextPlaces& barrierPlaces = COS::TextPlaces());

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
