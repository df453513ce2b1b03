#pragma once
// The bodies of the getters of one action kind: a count of a list, the list
// as new handles, and a value (flag or enumeration) as an int. Each checks
// the handle, then the output, then takes the action as `Kind` (std::bad_cast
// for another family or kind), and reports for `function`, the C function's
// signature text. For files that define such getters only.
#include <cstddef>
#include <utility>

#include "qvt/ActionHandles.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"

namespace Talvorennick {
namespace QVT {

// *count = the length of the list.
template <class Kind, class List>
QVTError ActionListCount(QVTAction action, int* count, List (Kind::*list)() const, const char* function)
{
    return Run(function, __LINE__, [&, qvtFunction = function] {
        QVT_CHECK_AT(1, action);
        QVT_CHECK_AT(2, count);
        *count = ToInt((*ActionOf<Kind>(action).*list)().size(), qvtFunction, __LINE__);
    });
}

// handles[i] = a new `Handle` for element i, for the whole list; an empty
// list is "QVT::ErrorCode::wrongParam" with data "0" (the list conversion).
template <class Handle, class Kind, class List>
QVTError ActionListHandles(QVTAction action, QVTHandle* handles, List (Kind::*list)() const, const char* function)
{
    return Run(function, __LINE__, [&, qvtFunction = function] {
        QVT_CHECK_AT(1, action);
        QVT_CHECK_AT(2, handles);
        List elements = (*ActionOf<Kind>(action).*list)();
        const std::size_t count = elements.size();
        ToHandles<List, Handle>(std::move(elements), 0, count, handles);
    });
}

// *value = the value as an int: 1 or 0 for a flag, the number of an
// enumeration.
template <class Kind, class Value>
QVTError ActionValue(QVTAction action, int* value, Value (Kind::*get)() const, const char* function)
{
    return Run(function, __LINE__, [&, qvtFunction = function] {
        QVT_CHECK_AT(1, action);
        QVT_CHECK_AT(2, value);
        *value = static_cast<int>((*ActionOf<Kind>(action).*get)());
    });
}

} // namespace QVT
} // namespace Talvorennick
