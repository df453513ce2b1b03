#pragma once
// The error a call throws, as code text and data texts, for the tests of the
// sample converters.
#include <ostream>
#include <string>

#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace SampleTesting {

struct Thrown {
    std::string code;
    std::wstring data0, data1, data2, data3;
    bool operator==(const Thrown& o) const
    {
        return code == o.code && data0 == o.data0 && data1 == o.data1 && data2 == o.data2 && data3 == o.data3;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Thrown& t)
{
    out << t.code;
    for (const std::wstring* d : {&t.data0, &t.data1, &t.data2, &t.data3})
        out << " [" << std::string(d->begin(), d->end()) << "]";
    return out;
}

// What the call throws; an empty code when it returns.
template <class Callable>
Thrown ThrownBy(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        const CEL::Error& e = errors.back();
        return {e.GetCode(), e.GetData(0), e.GetData(1), e.GetData(2), e.GetData(3)};
    }
    return {};
}

} // namespace SampleTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
