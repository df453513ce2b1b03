// libFuzzer target for the page list: the list an opened document gives out
// is the one a walk that reads every kid in full finds, and the one an open
// with a monitor gives, and it stays that one while each page is fetched and
// used as the C interface uses it.
#include <cstdint>

#include "tests/fuzz/DalFuzzTarget.h"
#include "tests/fuzz/PageListFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace Talvorennick::PDL::DAL::FuzzTesting;
    return RunFuzzTarget("page list", RunPageListFuzzInput, data, size);
}
