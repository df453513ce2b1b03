// Start-up and shut-down of the typed-object layer and its document count.
#include "pdl/adp/document/Init.h"

#include <filesystem>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdl/cos/Common.h"
#include "support/ScopedEnv.h"

using namespace Talvorennick;
namespace ADP = PDL::ADP;

using TestSupport::ScopedEnv;

namespace {

// The directory list for the starts that are meant to succeed. Going through a filesystem path
// turns the narrow build macro into the wide string Initialize takes.
const std::vector<std::wstring> kDirs{std::filesystem::path(QVT_TEST_DATA_DIR).wstring()};

// Gives the code itself only for exactly one entry. Any other count becomes a text such as "<0
// entries>" or "<2 entries>", which equals no expected code and shows the count when a comparison
// fails.
std::string OnlyCode(const CEL::Errors& errors)
{
    return errors.size() == 1 ? errors[0].GetCode() : "<" + std::to_string(errors.size()) + " entries>";
}

// A normal return gives "<nothing>", so a call that should have thrown fails the comparison.
// Exceptions of other types pass through to the test framework.
std::string ThrownCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CEL::Errors& e) {
        return OnlyCode(e);
    }
    return "<nothing>";
}

class AdpInit : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The start count outlives a test, so a test that ends at a failed ASSERT would leave its
        // starts to the next one. The break prevents an endless loop when the last stop is
        // refused, as it is while a document is registered.
        while (ADP::IsInitialized())
            if (!ADP::UnInitialize().empty())
                break;
    }
};

} // namespace

TEST_F(AdpInit, CountedStartsAndStops)
{
    EXPECT_EQ(OnlyCode(ADP::UnInitialize()), "PDL::ERR_NOT_INITIALIZED");
    EXPECT_FALSE(ADP::IsInitialized());

    ASSERT_TRUE(ADP::Initialize(kDirs, L"", nullptr, nullptr).empty());
    ASSERT_TRUE(ADP::Initialize(std::vector<std::wstring>{}, L"", nullptr, nullptr).empty()); // only counts
    EXPECT_TRUE(ADP::UnInitialize().empty());
    // Two starts and one stop leave a count of 1, so both layers are still up; the next stop takes
    // it to 0 and ends the low-level layer too.
    EXPECT_TRUE(ADP::IsInitialized());
    EXPECT_TRUE(PDL::COS::IsInitialized());
    EXPECT_TRUE(ADP::UnInitialize().empty());
    EXPECT_FALSE(ADP::IsInitialized());
    EXPECT_FALSE(PDL::COS::IsInitialized());
}

TEST_F(AdpInit, LastStopRefusedWhileDocumentsAreRegistered)
{
    EXPECT_EQ(ThrownCode(ADP::RegisterDocument), "PDL::ERR_NOT_INITIALIZED");
    ASSERT_TRUE(ADP::Initialize(kDirs, L"", nullptr, nullptr).empty());
    ASSERT_TRUE(ADP::Initialize(kDirs, L"", nullptr, nullptr).empty());
    ADP::RegisterDocument();

    EXPECT_TRUE(ADP::UnInitialize().empty()); // 2 -> 1 does not look at documents
    EXPECT_EQ(OnlyCode(ADP::UnInitialize()), "PDL::ERR_OBJECT_BUSY");
    EXPECT_TRUE(ADP::IsInitialized());
    ADP::RegisterDocument(); // still usable

    // One registration came before the refused stop and one after it, so two calls bring the count
    // back to 0 and the third finds nothing.
    ADP::UnregisterDocument();
    ADP::UnregisterDocument();
    EXPECT_EQ(ThrownCode(ADP::UnregisterDocument), "PDL::ERR_OBJECT_NOT_FOUND");
    EXPECT_TRUE(ADP::UnInitialize().empty());
    EXPECT_FALSE(ADP::IsInitialized());
    EXPECT_EQ(ThrownCode(ADP::UnregisterDocument), "PDL::ERR_NOT_INITIALIZED");
}

TEST_F(AdpInit, FailedLowLevelStartIsReturnedAndCanBeRetried)
{
    CEL::Errors errors;
    {
        // The temporary-file area cannot be made below a missing directory.
        ScopedEnv tmp("TMPDIR", "/nonexistent/adp-init-test");
        errors = ADP::Initialize(kDirs, L"", nullptr, nullptr);
    }
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(ADP::IsInitialized());
    EXPECT_FALSE(PDL::COS::IsInitialized());

    // The low-level layer refuses a list without a non-empty directory.
    errors = ADP::Initialize(std::vector<std::wstring>{L""}, L"", nullptr, nullptr);
    EXPECT_EQ(OnlyCode(errors), "PDL::ERR_WRONG_PARAM");
    EXPECT_FALSE(ADP::IsInitialized());

    // Succeeds only if the two failed starts left nothing half started behind.
    ASSERT_TRUE(ADP::Initialize(kDirs, L"", nullptr, nullptr).empty());
    EXPECT_TRUE(ADP::IsInitialized());
}
