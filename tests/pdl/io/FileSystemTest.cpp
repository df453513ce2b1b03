// The temporary-file area and the library's version.
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "CEL/Files.h"
#include "CEL/Init.h"
#include "IoTestSupport.h"
#include "pdl/io/FileSystem.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;

namespace {

// The area is left stopped by SetUp, so each test picks the directory and starts it itself.
// TearDown can stop it whatever state the test ended in, because stopping twice is harmless.
class TempArea : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CEL::Initialize().empty()); }
    void TearDown() override
    {
        // The area goes down while CEL is still up, the reverse of the order in which they were
        // started.
        UnInitFileSystem();
        CEL::UnInitialize();
    }
    Testing::ScratchDir m_Dir;
};

} // namespace

TEST_F(TempArea, NotStartedRefusesPaths)
{
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { GetTempDirPath(); }));
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { GetTempFilePath(L"swp", L"cos"); }));
    UnInitFileSystem(); // stopping a stopped area does nothing
    InitFileSystem(m_Dir.Path().wstring());
    UnInitFileSystem();
    UnInitFileSystem();
    // A start followed by a stop must bring the refusal back, not leave the old directory in use.
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { GetTempFilePath(L"swp", L"cos"); }));
}

TEST_F(TempArea, GivenDirectoryNamesFilesWithPrefix)
{
    InitFileSystem(m_Dir.Path().wstring()); // without the trailing "/"
    const std::wstring dir = m_Dir.Path().wstring() + L"/";
    EXPECT_EQ(dir, GetTempDirPath());

    wchar_t pid[16];
    // Zero-padded to eight hex digits: process 4660 gives 00001234. With the terminator that takes
    // 9 of the 16 places.
    swprintf(pid, 16, L"%08x", static_cast<unsigned>(getpid()));
    const std::wstring first = GetTempFilePath(L"swp", L"cos");
    // The 12 characters cut off are an eight-character part that varies from call to call and the
    // four of ".cos".
    EXPECT_EQ(dir + L"PDL_" + pid + L"_swp_", first.substr(0, first.size() - 12));
    EXPECT_EQ(L".cos", first.substr(first.size() - 4));
    EXPECT_NE(first, GetTempFilePath(L"swp", L"cos"));
}

TEST_F(TempArea, SecondStartIsRefusedAndFirstKeepsWorking)
{
    InitFileSystem(m_Dir.Path().wstring());
    Testing::ScratchDir other;
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { InitFileSystem(other.Path().wstring()); }));
    EXPECT_EQ(m_Dir.Path().wstring() + L"/", GetTempDirPath());
    EXPECT_NO_THROW(GetTempFilePath(L"swp", L"cos"));
}

TEST_F(TempArea, MissingDirectoryLeavesAreaStopped)
{
    CEL::Errors caught;
    try {
        InitFileSystem(m_Dir.File("does-not-exist"));
    } catch (const CEL::Errors& errors) {
        caught = errors;
    }
    ASSERT_FALSE(caught.empty());
    // Only the last entry is checked, so entries before it do not matter here.
    EXPECT_EQ("CEL::wrongParam", caught.back().GetCode());
    EXPECT_EQ(L"Temporary directory does not exist", caught.back().GetData(0));
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { GetTempDirPath(); }));

    // A failed start must not count as a running area, or this one would be refused with
    // ERR_INCONSISTENCY.
    InitFileSystem(m_Dir.Path().wstring());
    EXPECT_NO_THROW(GetTempFilePath(L"swp", L"cos"));
}

TEST_F(TempArea, DefaultAreaIsPerUser)
{
    InitFileSystem(L"");
    const std::wstring dir = GetTempDirPath();
    EXPECT_NE(std::wstring::npos, dir.find(L"/Talvorennick ("));
    // Searching from the end finds the closing bracket even if the text inside the brackets
    // contains one.
    EXPECT_EQ(L")/PDL/3.0/", dir.substr(dir.rfind(L')')));
    EXPECT_TRUE(CEL::IsDir(dir));
    const std::wstring path = GetTempFilePath(L"adp", L"pdf");
    // With a start position of 0, rfind can match only at the front, so this is a prefix test.
    EXPECT_EQ(0u, path.rfind(dir, 0));
}

// The numbers are the project's version of the build (QVT_PROJECT_VERSION,
// "major.minor.patch"), not numbers of the library's own.
TEST(LibraryVersion, NameAndNumbers)
{
    const std::string release = QVT_PROJECT_VERSION;
    EXPECT_EQ("Talvorennick PDF Library " + release, GetLibraryNameVersionString());
    // A number the call fails to set keeps its value from here: for release 2.0.0 an unset minor
    // would give 2.1.0 and fail.
    unsigned major = 0, minor = 1, build = 0;
    GetLibraryVersionNums(major, minor, build);
    EXPECT_EQ(release, std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build));
}
