#include "pdl/cos/ObjectPool.h"

#include <string>
#include <utility>

#include <boost/make_shared.hpp>

#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// A kept object keeps the room of its text and of its elements up to about
// these sizes; larger room is freed, so that the pool stays small.
const std::size_t kKeptTextRoom = 64;
const std::size_t kKeptElementRoom = 256;

ObjectPtr TakeLast(std::vector<ObjectPtr>& from)
{
    ObjectPtr object = std::move(from.back());
    from.pop_back();
    return object;
}

} // namespace

ObjectPtr ObjectPool::Take()
{
    if (!m_Free.empty())
        return TakeLast(m_Free);
    if (!m_FreeArrays.empty())
        return TakeLast(m_FreeArrays);
    return boost::make_shared<Object>();
}

ObjectPtr ObjectPool::TakeForArray()
{
    if (!m_FreeArrays.empty())
        return TakeLast(m_FreeArrays);
    return Take();
}

void ObjectPool::GiveBack(ObjectPtr& object)
{
    if (!object)
        return;
    m_Pending.push_back(std::move(object));
    object.reset();
    while (!m_Pending.empty()) {
        ObjectPtr item = std::move(m_Pending.back());
        m_Pending.pop_back();
        if (item.use_count() != 1 || item->type == Object::Dictionary || item->type == Object::Stream)
            continue;
        Object& kept = *item;
        const bool array = kept.type == Object::Array;
        if (array) {
            for (std::size_t i = 0; i < kept.array.Size(); ++i)
                if (kept.array[i])
                    m_Pending.push_back(std::move(kept.array[i]));
        }
        if (m_Free.size() + m_FreeArrays.size() >= m_Limit)
            continue;
        kept.type = Object::Keyword;
        kept.id = ObjID();
        if (kept.text.capacity() > kKeptTextRoom)
            std::string().swap(kept.text);
        else
            kept.text.clear();
        // Emptied from the back, which keeps the room of the elements.
        if (kept.array.Size() > kKeptElementRoom)
            kept.array.Clear();
        for (std::size_t i = kept.array.Size(); i-- > 0;)
            kept.array.Erase(i);
        (array ? m_FreeArrays : m_Free).push_back(std::move(item));
    }
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
