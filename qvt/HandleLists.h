#pragma once
// Lists of document objects handed to the caller: ToHandles fills the caller's
// array with new handles for a range of the list, ToMemory returns one memory
// object holding a new handle per element. Both consume the list. The array is
// filled completely or not at all, and no handle is left behind on failure.
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/MemoryObject.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace QVT {

// A memory object of handles holds one native pointer per handle.
static_assert(sizeof(QVTHandle) == 8, "handles are laid out as 8-byte values");

namespace Detail {

// One new handle per element from `first` on, up to `count`, sharing each
// element (and the page, when one is given).
template <class Temp, class From, class... Page>
std::vector<std::unique_ptr<Temp>> MakeHandles(const From& list, std::size_t first, std::size_t count,
                                               const Page&... page)
{
    std::vector<std::unique_ptr<Temp>> made;
    made.reserve(count);
    auto it = list.begin();
    std::advance(it, first);
    for (; made.size() < count; ++it)
        made.emplace_back(new Temp(page..., *it));
    return made;
}

template <class From, class Temp, class... Page>
void ToHandles(From&& list, std::size_t first, std::size_t count, QVTHandle* handles, const Page&... page)
{
    if (count == 0)
        QVT_THROW(ErrorCode::wrongParam, count);
    if (!handles)
        QVT_THROW(ErrorCode::wrongParam);
    if (first > list.size() || count > list.size() - first)
        QVT_THROW(ErrorCode::wrongParam, first, count, list.size());

    std::vector<std::unique_ptr<Temp>> made = MakeHandles<Temp>(list, first, count, page...);
    list.clear();
    for (std::size_t i = 0; i < count; ++i)
        handles[i] = Release(std::move(made[i]));
}

template <class From, class Temp, class... Page>
void ToMemory(From&& list, QVTMemory* memory, const Page&... page)
{
    if (!memory)
        QVT_THROW(ErrorCode::wrongParam);
    if (list.empty()) {
        *memory = nullptr;
        return;
    }

    std::vector<std::unique_ptr<Temp>> made = MakeHandles<Temp>(list, 0, list.size(), page...);
    list.clear();
    if (made.size() > std::numeric_limits<std::size_t>::max() / sizeof(QVTHandle))
        throw std::bad_alloc();
    PDL::MemoryObject block;
    block.Realloc(made.size() * sizeof(QVTHandle), 0);
    std::unique_ptr<Memory> result(new Memory(std::move(block)));
    // Only now that nothing can fail do the handles leave their owners.
    QVTHandle* slots = reinterpret_cast<QVTHandle*>(result->m_Block.GetBytes());
    for (std::size_t i = 0; i < made.size(); ++i)
        slots[i] = Release(std::move(made[i]));
    *memory = Release(std::move(result));
}

} // namespace Detail

// Fills handles[0 .. count) with new handles for elements first .. first+count.
// "QVT::ErrorCode::wrongParam": count 0 (Data1 "0"); a null array; a range
// beyond the list (Data1 first, Data2 count, Data3 the list's length).
template <class From, class Temp>
void ToHandles(From&& list, std::size_t first, std::size_t count, QVTHandle* handles)
{
    Detail::ToHandles<From, Temp>(std::move(list), first, count, handles);
}

// The same for content objects, which also keep their page.
template <class From, class Temp>
void ToHandles(const boost::shared_ptr<DAL::Page>& page, From&& list, std::size_t first, std::size_t count,
               QVTHandle* handles)
{
    Detail::ToHandles<From, Temp>(std::move(list), first, count, handles, page);
}

// *memory = a new memory object whose bytes are the new handles in list order,
// or null for an empty list. A null `memory` is "QVT::ErrorCode::wrongParam".
template <class From, class Temp>
void ToMemory(From&& list, QVTMemory* memory)
{
    Detail::ToMemory<From, Temp>(std::move(list), memory);
}

template <class From, class Temp>
void ToMemory(const boost::shared_ptr<DAL::Page>& page, From&& list, QVTMemory* memory)
{
    Detail::ToMemory<From, Temp>(std::move(list), memory, page);
}

} // namespace QVT
} // namespace Talvorennick
