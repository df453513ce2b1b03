#pragma once
// The body of a fuzz target of the document layer: the layer is started once,
// with the build's resource folder, and a failure that a run of the input
// reports aborts, named after the target.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// Starts the document layer the first time; a layer that cannot start aborts.
inline void StartForFuzzing()
{
    static const bool started =
        DAL::Initialize({CEL::ToWStr(std::string(QVT_FUZZ_RES_DIR))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray18,
                        DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
            .empty();
    if (!started)
        std::abort();
}

// Aborts when `failure` is not empty, printing it after `name`.
inline void AbortOnFailure(const char* name, const std::string& failure)
{
    if (failure.empty())
        return;
    std::fprintf(stderr, "%s: %s\n", name, failure.c_str());
    std::abort();
}

// One input through `run`, which gives "" or what went wrong.
template <class Run>
int RunFuzzTarget(const char* name, Run run, const std::uint8_t* data, std::size_t size)
{
    StartForFuzzing();
    AbortOnFailure(name, run(data, size));
    return 0;
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
