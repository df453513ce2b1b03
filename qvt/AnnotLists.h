#pragma once
// The replies, state replies and group members of an annotation go to the
// caller whole: a count function, then a get function that writes every
// element into an array without a size parameter, which the caller sizes by
// the count function just before.
#include <cstddef>
#include <utility>

#include "qvt/Frame.h"
#include "qvt/HandleLists.h"

namespace Talvorennick {
namespace QVT {

// One new handle per element, from index 0, all or none. An empty list:
// "QVT::ErrorCode::operationNotAvailable" for `function` at `line`, nothing
// written.
template <class List>
void WholeListToHandles(List&& list, QVTHandle* handles, const char* function, unsigned line)
{
    if (list.empty())
        throw CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ErrorCode::operationNotAvailable)), function, line);
    const std::size_t size = list.size();
    ToHandles<List, Annot>(std::move(list), 0, size, handles);
}

} // namespace QVT
} // namespace Talvorennick
