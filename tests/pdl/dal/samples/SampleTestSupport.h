#pragma once
// The error a call throws, as code text and data texts, for the tests of the
// sample converters.
#include <ostream>
#include <string>
#include <utility>

#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace SampleTesting {

struct Thrown {
    // The data left out are empty, as an error gives them.
    Thrown(std::string code_ = {}, std::wstring data0_ = {}, std::wstring data1_ = {}, std::wstring data2_ = {},
           std::wstring data3_ = {})
        : code(std::move(code_)), data0(std::move(data0_)), data1(std::move(data1_)), data2(std::move(data2_)),
          data3(std::move(data3_))
    {
    }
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
