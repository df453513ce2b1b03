// Start-up and shut-down of the whole library through the C interface.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/Init.h"
#include "CEL/TextConversion.h"
#include "QvtTestSupport.h"
#include "pdl/adp/Init.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Init.h"
#include "qvt/Init.h"

using namespace Talvorennick;
using QvtTest::Owned;

namespace {

class QvtInit : public ::testing::Test {
protected:
    void TearDown() override { QVTUninitialize(); }
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name)
    {
        const char* old = std::getenv(name);
        m_Had = old != nullptr;
        if (m_Had)
            m_Old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_Had)
            setenv(m_Name, m_Old.c_str(), 1);
        else
            unsetenv(m_Name);
    }

private:
    const char* m_Name;
    bool m_Had;
    std::string m_Old;
};

} // namespace

TEST_F(QvtInit, StartsEveryLayerAndStopsThemAgain)
{
    ASSERT_EQ(QVTInitialize(), nullptr);
    EXPECT_TRUE(CEL::IsInitialized());
    EXPECT_TRUE(PDL::DAL::IsInitialized());
    EXPECT_TRUE(PDL::ADP::IsInitialized());
    EXPECT_TRUE(PDL::COS::IsInitialized());

    QVTUninitialize();
    EXPECT_FALSE(PDL::DAL::IsInitialized());
    EXPECT_FALSE(PDL::ADP::IsInitialized());
    EXPECT_FALSE(PDL::COS::IsInitialized());
    EXPECT_FALSE(CEL::IsInitialized());
}

TEST_F(QvtInit, SecondStartFailsAndLeavesTheLibraryStarted)
{
    ASSERT_EQ(QVTInitialize(), nullptr);
    Owned second(QVTInitialize());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(QvtTest::Count(second.get()), 1);
    // A code of its own: "not initialized" would tell the caller the opposite.
    EXPECT_EQ(QvtTest::Code(second.get()), QVT_ERR_ALREADY_INITIALIZED);
    EXPECT_EQ(QvtTest::Description(second.get(), true).find(L"the library is already started. #0: Code: "
                                                             L"QVT::ErrorCode::alreadyInitialized"),
              0u);
    EXPECT_NE(QvtTest::Function(second.get()).find(L" QVTInitialize()"), std::wstring::npos);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ(QvtTest::Data(second.get(), 0, slot), L"<null>");
    EXPECT_TRUE(PDL::DAL::IsInitialized());

    // One stop is enough, and a later start works again.
    QVTUninitialize();
    EXPECT_FALSE(PDL::DAL::IsInitialized());
    EXPECT_FALSE(CEL::IsInitialized());
    ASSERT_EQ(QVTInitialize(), nullptr);
    EXPECT_TRUE(PDL::DAL::IsInitialized());
}

TEST_F(QvtInit, StopWhileStoppedDoesNothing)
{
    QVTUninitialize();
    QVTUninitialize();
    EXPECT_FALSE(CEL::IsInitialized());
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(QVTInitialize(), nullptr);
        QVTUninitialize();
        QVTUninitialize();
    }
    EXPECT_FALSE(PDL::DAL::IsInitialized());
}

TEST_F(QvtInit, ResourceDirectoryIsResBesideTheModuleFolder)
{
    // The test program lies in <build>/bin/, so its resources are <build>/res/.
    const std::vector<std::wstring> expected{CEL::ToWStr(std::string(QVT_BUILD_DIR)) + L"/res/"};
    EXPECT_EQ(QVT::GetResourceDirPaths(), expected);

    ASSERT_EQ(QVTInitialize(), nullptr);
    std::vector<std::wstring> used;
    PDL::COS::GetDataDirPaths(used);
    EXPECT_EQ(used, expected);
}

TEST_F(QvtInit, FailedStartLeavesTheLibraryStopped)
{
    Owned error;
    {
        // The temporary-file area cannot be made below a missing directory.
        ScopedEnv tmp("TMPDIR", "/nonexistent/qvt-init-test");
        error.reset(QVTInitialize());
    }
    ASSERT_NE(error, nullptr);
    EXPECT_GE(QvtTest::Count(error.get()), 1);
    EXPECT_NE(QvtTest::Description(error.get(), false), L"");
    EXPECT_FALSE(PDL::DAL::IsInitialized());
    EXPECT_FALSE(PDL::ADP::IsInitialized());
    EXPECT_FALSE(PDL::COS::IsInitialized());

    QVTUninitialize(); // nothing to stop
    error.reset();     // the error object is released while stopped

    ASSERT_EQ(QVTInitialize(), nullptr);
    EXPECT_TRUE(PDL::DAL::IsInitialized());
}

// A document still registered keeps the document layer started; the C layer
// stops regardless and can start again.
TEST_F(QvtInit, StopWithAnOpenDocument)
{
    ASSERT_EQ(QVTInitialize(), nullptr);
    PDL::ADP::RegisterDocument();

    QVTUninitialize();
    EXPECT_TRUE(PDL::DAL::IsInitialized());
    EXPECT_TRUE(PDL::COS::IsInitialized());

    ASSERT_EQ(QVTInitialize(), nullptr);
    QVTUninitialize();
    EXPECT_TRUE(PDL::DAL::IsInitialized());

    // The document closes; the layers it kept alive are then stopped directly.
    PDL::ADP::UnregisterDocument();
    EXPECT_TRUE(PDL::DAL::UnInitialize().empty());
    EXPECT_FALSE(PDL::COS::IsInitialized());
    EXPECT_FALSE(CEL::IsInitialized());
}
