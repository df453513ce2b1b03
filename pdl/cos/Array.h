#pragma once
// Elements of a PDF array, held as shared pointers in element order.
//
// Checked operations keep two invariants: no element is null and no element is
// a stream (a stream is reached only through a reference). The non-const
// operator[] hands out the stored pointer itself; code that writes through it
// must keep them. Copies are deep; adding an element shares the pointer given.
#include <cstddef>
#include <vector>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Array {
public:
    Array();
    // Deep copy; a null element in the source throws "PDL::ERR_INCONSISTENCY".
    Array(const Array& source);
    ~Array();
    // Deep copy. On failure the target keeps the elements copied so far.
    Array& operator=(const Array& source);

    std::size_t Size() const { return m_Elements.size(); }
    bool Empty() const { return m_Elements.empty(); }
    void Reserve(std::size_t count);

    // A null pointer or a stream throws "PDL::ERR_WRONG_PARAM".
    void PushBack(ObjectPtr element);
    // Inserts before position index (index == Size() appends); an index above
    // Size(), a null pointer or a stream throws "PDL::ERR_WRONG_PARAM".
    void Insert(std::size_t index, ObjectPtr element);
    // An index not below Size() throws "PDL::ERR_WRONG_PARAM".
    void Erase(std::size_t index);
    void Clear();

    // Unchecked: index must be below Size().
    ObjectPtr& operator[](std::size_t index) { return m_Elements[index]; }
    ConstObjectPtr operator[](std::size_t index) const { return m_Elements[index]; }

private:
    friend class Object;
    void Swap(Array& other) noexcept { m_Elements.swap(other.m_Elements); }

    std::vector<ObjectPtr> m_Elements;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
