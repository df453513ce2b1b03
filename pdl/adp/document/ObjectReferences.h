#pragma once
// The references an object holds, for the walks of the typed document's
// sources (copying, reachability).
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// Calls `reach` with the id of each reference inside the object, down to the
// depth the copy's walk takes (which refuses deeper objects).
template <class Reach>
void ForEachReference(const COS::Object& object, Reach& reach, unsigned int depth = 0)
{
    if (depth >= COS::MaxNestingDepth)
        return;
    if (object.type == COS::Object::Reference) {
        reach(object.id);
    } else if (object.type == COS::Object::Dictionary || object.type == COS::Object::Stream) {
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            if (object.dictionary[i].value)
                ForEachReference(*object.dictionary[i].value, reach, depth + 1);
    } else if (object.type == COS::Object::Array) {
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            if (object.array[i])
                ForEachReference(*object.array[i], reach, depth + 1);
    }
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
