// A library opened on first use: a file that is missing, or lacks one of the
// functions it must have, fails every use with a missing resource naming it,
// and the functions that release what it made do nothing then.
#include "pdl/RuntimeLibrary.h"

#include <cstring>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pdl/ErrorCodes.h"

using namespace Talvorennick;

namespace {

CEL::Errors ErrorsOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    return CEL::Errors();
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

const char* const kZlibFunctions[] = {"inflate", "deflate", nullptr};
const char* const kZlibAndMore[] = {"inflate", "qvt_no_such_function", nullptr};

// Forwarders over a library that is not there.
PDL::RuntimeLibrary& Missing()
{
    static PDL::RuntimeLibrary library("libqvt-no-such-library.so.1");
    return library;
}

} // namespace

QVT_RUNTIME_FORWARD(Missing(), int, qvt_test_missing_make, (int value), (value))
QVT_RUNTIME_FORWARD_RELEASE(Missing(), int, qvt_test_missing_release, (int value), (value), -1)

TEST(RuntimeLibrary, FilesThatCannotServeFailEveryUse)
{
    struct Case {
        const char* file;
        const char* const* functions;
        const char* named; // in the entry's second value
    };
    const Case cases[] = {{"libqvt-no-such-library.so.1", nullptr, "libqvt-no-such-library.so.1"},
                          {"libz.so.1", kZlibAndMore, "libz.so.1: qvt_no_such_function"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PDL::RuntimeLibrary library(c.file, c.functions);
        for (int use = 0; use < 2; ++use) {
            for (const CEL::Errors& errors :
                 {ErrorsOf([&] { library.Require(); }), ErrorsOf([&] { library.Resolve("inflate"); })}) {
                ASSERT_EQ(1u, errors.size());
                EXPECT_EQ(PDL::GetErrorCodeString(PDL::ERR_MISSING_RESOURCE), errors.back().GetCode());
                EXPECT_EQ(Wide(c.file), errors.back().GetData(0));
                EXPECT_NE(std::wstring::npos, errors.back().GetData(1).find(Wide(c.named)))
                    << errors.back().GetData(1);
            }
            // Nothing is given out of a file that failed, not even what it has.
            EXPECT_EQ(nullptr, library.Find("inflate"));
        }
    }
}

TEST(RuntimeLibrary, FileWithEveryFunctionServesThem)
{
    PDL::RuntimeLibrary library("libz.so.1", kZlibFunctions);
    EXPECT_TRUE(ErrorsOf([&] { library.Require(); }).empty());
    EXPECT_NE(nullptr, library.Resolve("deflate"));
    EXPECT_NE(nullptr, library.Find("inflate"));
    EXPECT_EQ(nullptr, library.Find("qvt_no_such_function"));
    const CEL::Errors errors = ErrorsOf([&] { library.Resolve("qvt_no_such_function"); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(PDL::GetErrorCodeString(PDL::ERR_MISSING_RESOURCE), errors.back().GetCode());
    EXPECT_EQ(L"libz.so.1: qvt_no_such_function", errors.back().GetData(1));
}

TEST(RuntimeLibrary, ForwardersOfAMissingFileFailOrReleaseNothing)
{
    for (int use = 0; use < 2; ++use) {
        const CEL::Errors errors = ErrorsOf([] { qvt_test_missing_make(1); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(PDL::GetErrorCodeString(PDL::ERR_MISSING_RESOURCE), errors.back().GetCode());
        EXPECT_EQ(L"libqvt-no-such-library.so.1", errors.back().GetData(0));
        EXPECT_EQ(-1, qvt_test_missing_release(1));
    }
}
