#include "pdl/cos/Array.h"

#include <boost/make_shared.hpp>

#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

Array::Array() {}

Array::Array(const Array& source)
{
    m_Elements.reserve(source.m_Elements.size());
    for (const ObjectPtr& element : source.m_Elements) {
        if (!element)
            PDL_THROW(ERR_INCONSISTENCY);
        m_Elements.push_back(boost::make_shared<Object>(*element));
    }
}

Array::~Array() {}

Array& Array::operator=(const Array& source)
{
    if (this == &source)
        return *this;
    // The source may be reachable only through our own elements (an array
    // nested in one of them): keep those alive until the copy is done.
    std::vector<ObjectPtr> previous;
    previous.swap(m_Elements);
    m_Elements.reserve(source.m_Elements.size());
    for (const ObjectPtr& element : source.m_Elements) {
        if (!element)
            PDL_THROW(ERR_INCONSISTENCY);
        m_Elements.push_back(boost::make_shared<Object>(*element));
    }
    return *this;
}

void Array::Reserve(std::size_t count)
{
    m_Elements.reserve(count);
}

void Array::PushBack(ObjectPtr element)
{
    if (!element || element->type == Object::Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Elements.push_back(element);
}

void Array::Insert(std::size_t index, ObjectPtr element)
{
    if (index > m_Elements.size() || !element || element->type == Object::Stream)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Elements.insert(m_Elements.begin() + static_cast<std::ptrdiff_t>(index), element);
}

void Array::Erase(std::size_t index)
{
    if (index >= m_Elements.size())
        PDL_THROW(ERR_WRONG_PARAM);
    // Released only after the vector is consistent again.
    ObjectPtr removed;
    removed.swap(m_Elements[index]);
    m_Elements.erase(m_Elements.begin() + static_cast<std::ptrdiff_t>(index));
}

void Array::Clear()
{
    std::vector<ObjectPtr> previous;
    previous.swap(m_Elements);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
