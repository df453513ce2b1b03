#pragma once
// Objects kept for reuse by a parser that makes and drops many short-lived
// objects, such as the content tokenizer, whose operands live for one
// operator each: an object given back is reset and handed out again instead
// of being freed and allocated anew.
#include <cstddef>
#include <vector>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectPool {
public:
    // Keeps at most `limit` objects.
    explicit ObjectPool(std::size_t limit = 4096) : m_Limit(limit) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An object in the state of a new one: the empty keyword.
    ObjectPtr Take();
    // The same, for an object to be made an array: one that was an array
    // when there is one, which kept the room of its elements.
    ObjectPtr TakeForArray();
    // Takes the object over and leaves `object` null. An object that no one
    // else holds is kept, and so are the elements of an array that no one
    // else holds; the others, and dictionaries and streams with all they
    // hold, are let go as before.
    void GiveBack(ObjectPtr& object);

private:
    const std::size_t m_Limit;
    std::vector<ObjectPtr> m_Free;
    std::vector<ObjectPtr> m_FreeArrays;
    // The objects still to look at in GiveBack; kept for its storage.
    std::vector<ObjectPtr> m_Pending;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
