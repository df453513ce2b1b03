// Start-up and shut-down of the document layer.
#include "pdl/dal/Init.h"

#include <filesystem>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdl/adp/document/Init.h"
#include "pdl/cos/Common.h"
#include "support/ScopedEnv.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace ADP = PDL::ADP;

using TestSupport::ScopedEnv;

namespace {

// Start passes this one-element list unless a test supplies its own.
const std::vector<std::wstring> kDirs{std::filesystem::path(QVT_TEST_DATA_DIR).wstring()};

// Gray18, SRGB and the final true differ from what the colour settings test passes to its own
// first start, so that test can tell which of two starts took effect.
CEL::Errors Start(const std::vector<std::wstring>& dirs = kDirs)
{
    return DAL::Initialize(dirs, L"", nullptr, nullptr, DAL::ColorSpace::Gray18, DAL::ColorSpace::SRGB,
                           DAL::ColorSpace::CMYK, true);
}

// A list that does not hold exactly one entry becomes text such as "<0 entries>", so a failed
// comparison shows the count instead of reading a first entry that may not exist.
std::string OnlyCode(const CEL::Errors& errors)
{
    return errors.size() == 1 ? errors[0].GetCode() : "<" + std::to_string(errors.size()) + " entries>";
}

class DalInit : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Starts are counted, so a test that ends early can leave several open. The loop takes
        // them back one by one, and the break keeps it from running forever when a stop is
        // refused, as it is while a document is registered.
        while (DAL::IsInitialized())
            if (!DAL::UnInitialize().empty())
                break;
    }
};

} // namespace

TEST_F(DalInit, CountedStartsReachTheLayersBelow)
{
    EXPECT_EQ(OnlyCode(DAL::UnInitialize()), "PDL::ERR_NOT_INITIALIZED");
    EXPECT_FALSE(DAL::IsInitialized());

    ASSERT_TRUE(Start().empty());
    ASSERT_TRUE(Start(std::vector<std::wstring>{}).empty()); // only counts
    EXPECT_TRUE(ADP::IsInitialized());
    EXPECT_TRUE(PDL::COS::IsInitialized());

    // The count goes from 2 to 1 here, so the layers stay up; the stop refused at the top of the
    // test did not lower it.
    EXPECT_TRUE(DAL::UnInitialize().empty());
    EXPECT_TRUE(DAL::IsInitialized());
    EXPECT_TRUE(DAL::UnInitialize().empty());
    EXPECT_FALSE(DAL::IsInitialized());
    EXPECT_FALSE(ADP::IsInitialized());
    EXPECT_FALSE(PDL::COS::IsInitialized());
}

TEST_F(DalInit, LastStopWithAnOpenDocumentKeepsTheLayerStarted)
{
    ASSERT_TRUE(Start().empty());
    ADP::RegisterDocument();
    EXPECT_EQ(OnlyCode(DAL::UnInitialize()), "PDL::ERR_OBJECT_BUSY");
    EXPECT_TRUE(DAL::IsInitialized());
    EXPECT_TRUE(ADP::IsInitialized());

    // The refused stop did not use up the start, so one more stop is enough.
    ADP::UnregisterDocument();
    EXPECT_TRUE(DAL::UnInitialize().empty());
    EXPECT_FALSE(DAL::IsInitialized());
}

TEST_F(DalInit, FailedStartLeavesTheLayerStoppedAndCanBeRetried)
{
    // Declared outside the block so that the checks and the retry run after tmp has gone out of
    // scope.
    CEL::Errors errors;
    {
        // The temporary-file area cannot be made below a missing directory.
        ScopedEnv tmp("TMPDIR", "/nonexistent/dal-init-test");
        errors = Start();
    }
    EXPECT_FALSE(errors.empty());
    EXPECT_FALSE(DAL::IsInitialized());
    EXPECT_FALSE(ADP::IsInitialized());

    ASSERT_TRUE(Start().empty());
    EXPECT_TRUE(DAL::IsInitialized());
}

TEST_F(DalInit, TheFirstStartSetsTheColourSettingsAndTheLastStopKeepsThem)
{
    const std::vector<std::wstring> dirs = kDirs;
    ASSERT_TRUE(DAL::Initialize(dirs, L"", nullptr, nullptr, DAL::ColorSpace::Gray22, DAL::ColorSpace::AdobeRGB,
                                DAL::ColorSpace::CMYK, false)
                    .empty());
    ASSERT_TRUE(Start().empty());
    EXPECT_EQ(DAL::ColorSpace::Gray22, DAL::GetDefaultGrayCS());
    EXPECT_EQ(DAL::ColorSpace::AdobeRGB, DAL::GetDefaultRGBCS());
    EXPECT_EQ(DAL::ColorSpace::CMYK, DAL::GetDefaultCMYKCS());
    EXPECT_FALSE(DAL::MatchNewCSToDeviceCS());
    EXPECT_TRUE(DAL::UnInitialize().empty());
    EXPECT_TRUE(DAL::UnInitialize().empty());
    // The getter still answers after the last stop; the start on the next line runs from the
    // stopped state and so replaces the settings.
    EXPECT_EQ(DAL::ColorSpace::AdobeRGB, DAL::GetDefaultRGBCS());
    ASSERT_TRUE(Start().empty());
    EXPECT_EQ(DAL::ColorSpace::SRGB, DAL::GetDefaultRGBCS());
    EXPECT_TRUE(DAL::MatchNewCSToDeviceCS());
}
