// Start-up and shut-down of the whole library through the C interface.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/Files.h"
#include "CEL/Init.h"
#include "CEL/TextConversion.h"
#include "QvtTestSupport.h"
#include "pdl/adp/document/Init.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Init.h"
#include "qvt/Init.h"
#include "support/ScopedEnv.h"

using namespace Talvorennick;
using QvtTest::Owned;

using TestSupport::ScopedEnv;

namespace {

class QvtInit : public ::testing::Test {
protected:
    void TearDown() override { QVTUninitialize(); }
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
    ScopedEnv unset("QVT_RESOURCE_DIR", nullptr);
    const std::vector<std::wstring> expected{CEL::ToWStr(std::string(QVT_BUILD_DIR)) + L"/res/"};
    EXPECT_EQ(QVT::GetResourceDirPaths().dirs, expected);

    ASSERT_EQ(QVTInitialize(), nullptr);
    std::vector<std::wstring> used;
    PDL::COS::GetDataDirPaths(used);
    EXPECT_EQ(used, expected);
    // The distribution's fonts come after the resource folder's own, each
    // face taken by name from its folder.
    const std::vector<CEL::ResourceFolder> fonts = PDL::COS::GetResourceFolders(L"Fonts");
    ASSERT_FALSE(fonts.empty());
    EXPECT_EQ(fonts[0].path, expected[0] + L"Fonts/");
    if (fonts.size() == 1)
        GTEST_SKIP() << "the build recorded no folders of the distribution";
    ASSERT_EQ(fonts.size(), 5u);
    EXPECT_EQ(fonts[1].path, L"/usr/share/fonts/truetype/liberation2/");
    EXPECT_EQ(fonts[1].names.size(), 12u);
    EXPECT_EQ(fonts[2].path, L"/usr/share/fonts/X11/Type1/");
    EXPECT_EQ(fonts[2].Find(L"D050000L.pfb"), L"/usr/share/fonts/X11/Type1/D050000L.pfb");
    EXPECT_EQ(fonts[2].Find(L"C059-Roman.pfb"), L""); // not a face the library takes
    EXPECT_EQ(fonts[3].path, L"/usr/share/fonts/truetype/droid/");
    EXPECT_EQ(fonts[3].Find(L"DroidSansFallbackFull.ttf"), fonts[3].path + L"DroidSansFallbackFull.ttf");
    EXPECT_EQ(fonts[4].path, L"/usr/share/fonts-droid-fallback/truetype/");
    EXPECT_EQ(fonts[4].Find(L"DroidSansFallback.ttf"), fonts[4].path + L"DroidSansFallback.ttf");
    const std::vector<CEL::ResourceFolder> cmaps = PDL::COS::GetResourceFolders(L"CMaps");
    ASSERT_GT(cmaps.size(), 2u);
    EXPECT_EQ(cmaps[1].path, L"/usr/share/poppler/cMap/");
}

TEST(QvtResourceFolders, DistributionFilesAreGroupedByFolder)
{
    const std::vector<CEL::FolderElsewhere> folders = QVT::DistributionFolders(
        "/f/a/One.ttf:/f/b/Two.pfb::/f/a/Three.ttf:nofolder:/f/a/", ":/c/cMap:/c/cMap/Adobe-GB1/");
    ASSERT_EQ(folders.size(), 4u);
    EXPECT_EQ(folders[0].folder, L"Fonts");
    EXPECT_EQ(folders[0].place.path, L"/f/a/");
    EXPECT_EQ(folders[0].place.names, (std::vector<std::wstring>{L"One.ttf", L"Three.ttf"}));
    EXPECT_EQ(folders[1].place.path, L"/f/b/");
    EXPECT_EQ(folders[1].place.names, std::vector<std::wstring>{L"Two.pfb"});
    EXPECT_EQ(folders[2].folder, L"CMaps");
    EXPECT_EQ(folders[2].place.path, L"/c/cMap/");
    EXPECT_TRUE(folders[2].place.names.empty());
    EXPECT_EQ(folders[3].place.path, L"/c/cMap/Adobe-GB1/");
    EXPECT_TRUE(QVT::DistributionFolders("", "").empty());
}

// The choice among the environment variable, the configured folder, the
// installed data folder and res/ beside the library's folder, over a tree
// that has <root>/usr/share/qvt/ and no other data folder.
TEST_F(QvtInit, ResourceFolderIsChosenInOrder)
{
    char pattern[] = "/tmp/qvt-init-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::wstring root = CEL::ToWStr(std::string(pattern));
    CEL::DirCreate(root + L"/usr");
    CEL::DirCreate(root + L"/usr/share");
    CEL::DirCreate(root + L"/usr/share/qvt");
    const std::string variable = std::string(pattern) + "/usr/share/qvt/";
    const std::wstring multiarch = L"lib/x86_64-linux-gnu";
    const std::wstring installed = root + L"/usr/lib/x86_64-linux-gnu/";
    struct Case {
        const char* environment;
        std::wstring configured, moduleDir, libDir, dataDir, expected;
    } const cases[] = {
        // Installed under a multiarch libdir: <prefix>/share/qvt.
        {nullptr, L"", installed, multiarch, L"share/qvt", root + L"/usr/share/qvt/"},
        // Under a plain libdir.
        {nullptr, L"", root + L"/usr/lib/", L"lib", L"share/qvt", root + L"/usr/share/qvt/"},
        // No data folder there: res/ beside the library's folder, as in a
        // build tree or a copied one.
        {nullptr, L"", root + L"/opt/lib/x86_64-linux-gnu/", multiarch, L"share/qvt",
         root + L"/opt/lib/res/"},
        {nullptr, L"", root + L"/build/lib/", multiarch, L"share/qvt", root + L"/build/res/"},
        // A library outside the libdir it was built for.
        {nullptr, L"", installed, L"lib", L"share/qvt", root + L"/usr/lib/res/"},
        {nullptr, L"", installed, L"", L"share/qvt", root + L"/usr/lib/res/"},
        // An absolute data folder stands as it is.
        {nullptr, L"", root + L"/elsewhere/", L"", root + L"/usr/share/qvt", root + L"/usr/share/qvt/"},
        // The configured folder wins, the variable wins over both; an empty
        // variable counts as none.
        {nullptr, L"/etc/qvt", installed, multiarch, L"share/qvt", L"/etc/qvt/"},
        {variable.c_str(), L"/etc/qvt", installed, multiarch, L"share/qvt", root + L"/usr/share/qvt/"},
        {"", L"/etc/qvt", installed, multiarch, L"share/qvt", L"/etc/qvt/"},
    };
    for (const Case& c : cases) {
        QVT::ResourceDirSources sources;
        sources.environment = c.environment;
        sources.configured = c.configured;
        sources.moduleDir = c.moduleDir;
        sources.libDir = c.libDir;
        sources.dataDir = c.dataDir;
        EXPECT_EQ(QVT::ChooseResourceDir(sources), c.expected) << CEL::ToU8Sys(c.moduleDir);
    }
    CEL::DirRemove(root, true);
}

// The variable names the folder of the whole process; a relative one would
// depend on the current folder and is refused, as is one that is no folder.
TEST_F(QvtInit, ResourceFolderFromTheEnvironment)
{
    const std::string folder = std::string(QVT_BUILD_DIR) + "/res";
    {
        ScopedEnv variable("QVT_RESOURCE_DIR", folder.c_str());
        ASSERT_EQ(QVTInitialize(), nullptr);
        std::vector<std::wstring> used;
        PDL::COS::GetDataDirPaths(used);
        EXPECT_EQ(used, std::vector<std::wstring>{CEL::ToWStr(folder) + L"/"});
        QVTUninitialize();
    }
    // A relative path is refused; so is a folder that is not there, or a
    // file, at the start rather than at the first resource a call needs.
    const std::string file = folder + "/Fonts/LiberationSans-Regular.ttf";
    const struct {
        const char* value;
        int code;
    } refused[] = {
        {"res", QVT_ERR_COMMON_WRONG_PARAM},
        {"/nonexistent/qvt-resources", QVT_ERR_PDL_MISSING_RESOURCE},
        {file.c_str(), QVT_ERR_PDL_MISSING_RESOURCE},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.value);
        ScopedEnv variable("QVT_RESOURCE_DIR", r.value);
        Owned error(QVTInitialize());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(QvtTest::Code(error.get()), r.code);
        EXPECT_EQ(QvtTest::Data(error.get(), 0, 0), L"QVT_RESOURCE_DIR");
        EXPECT_EQ(QvtTest::Data(error.get(), 0, 1), CEL::ToWStr(std::string(r.value)));
        EXPECT_FALSE(PDL::DAL::IsInitialized());
        EXPECT_FALSE(CEL::IsInitialized());
    }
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
