#pragma once
// Where indirect objects come from: the document implements it, and the syntax
// parser uses it to resolve a stream length given as an indirect reference.
#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource {
public:
    // The current version of the indirect object, with its stream data read in
    // full. Never a null pointer: an object that cannot be had throws
    // CEL::Errors.
    virtual ObjectPtr ReadIndirectObject(const ObjID& id) const = 0;
    // Told when a stream's data was not where its /Length says and was taken
    // up to its "endstream" instead: the source holds damage that was
    // repaired while reading.
    virtual void OnStreamLengthRepaired() const {}
    // Told when bytes that have no place in an object were left out of it
    // (the non-digits of a hexadecimal string): damage repaired while
    // reading, as above, so that a save writes the object anew.
    virtual void OnSyntaxRepaired() const { OnStreamLengthRepaired(); }

protected:
    ~ObjectSource() = default;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
