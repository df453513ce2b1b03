/*
 * Checks how DataDirsHandle turns a relative resource path into a full one, using real files in a
 * scratch directory. The search goes through the directories in their given order, then through
 * folders kept elsewhere. If nothing is found, a MissingResourceHandler may supply the file, and
 * the search is repeated after it reports success. Malformed paths are refused before any of this.
 * Failures are collected with ErrorsOf and compared by code and data.
 */
#include "CEL/DataDirs.h"

#include <fstream>
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CEL/Error.h"
#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "tests/CEL/FileTestSupport.h"

using namespace Talvorennick;
using Talvorennick::Test::ErrorsOf;
using Talvorennick::Test::ScratchDir;
using testing::Invoke;

namespace {

// A handle is released through its own CommitSuicide, so a plain unique_ptr with delete would not
// do. unique_ptr does not call the deleter for a null pointer.
struct HandleDeleter {
    void operator()(CEL::DataDirsHandle* handle) const { handle->CommitSuicide(); }
};
typedef std::unique_ptr<CEL::DataDirsHandle, HandleDeleter> HandlePtr;

// The handle is given a bare pointer to the handler. The tests therefore declare the mock before
// the handle, so that it is destroyed after it; its expected call counts are checked at that
// point.
class MockHandler : public CEL::MissingResourceHandler {
public:
    MOCK_METHOD(bool, OnMissingResource, (const std::wstring& relativePath), (override));
};

// The temporary stream closes at the end of the statement, so the file is on disk when the
// function returns. The parent directory must exist already, as a stream does not create it.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

// Two resource directories a/ and b/ in a scratch directory.
class DataDirsFixture : public testing::Test {
protected:
    DataDirsFixture()
    {
        CEL::DirCreate(scratch.W("a"));
        CEL::DirCreate(scratch.W("b"));
    }
    // The caller owns the result and wraps it in a HandlePtr. The order a/ before b/ is what the
    // tests of precedence rely on.
    CEL::DataDirsHandle* Make(CEL::MissingResourceHandler* handler)
    {
        return CEL::DataDirsHandle::Create(handler, {scratch.W("a"), scratch.W("b")});
    }

    ScratchDir scratch;
};

} // namespace

TEST(DataDirsHandle, CreateKeepsNonEmptyEntriesInOrder)
{
    // An empty list and a list of nothing but empty names are refused alike, with an empty string
    // as the error's data.
    for (const std::vector<std::wstring>& none : {std::vector<std::wstring>(), std::vector<std::wstring>{L"", L""}}) {
        const CEL::Errors errors = ErrorsOf([&] { CEL::DataDirsHandle::Create(nullptr, none); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("CEL::wrongParam", errors[0].GetCode());
        EXPECT_EQ(L"", errors[0].GetData(0));
    }

    // The empty entry is dropped, a missing final slash is added and the repeated "/a" stays, so
    // four entries become three.
    HandlePtr handle(CEL::DataDirsHandle::Create(nullptr, {L"/a", L"", L"/b/", L"/a"}));
    // The old content shows that GetDirPaths replaces the vector instead of adding to it; the
    // second call below must again leave 3 entries, not 6.
    std::vector<std::wstring> dirs{L"stale"};
    handle->GetDirPaths(dirs);
    EXPECT_EQ((std::vector<std::wstring>{L"/a/", L"/b/", L"/a/"}), dirs);
    handle->GetDirPaths(dirs);
    EXPECT_EQ(3u, dirs.size());
}

TEST_F(DataDirsFixture, FirstDirectoryWins)
{
    HandlePtr handle(Make(nullptr));
    Touch(scratch.S("a/res.icc"));
    Touch(scratch.S("b/res.icc"));
    EXPECT_EQ(scratch.W("a/res.icc"), handle->GetResourceFullPath(L"res.icc"));

    // Fonts exists only under b/ at this point, so the search has to go past a/ without failing.
    CEL::DirCreate(scratch.W("b/Fonts"));
    Touch(scratch.S("b/Fonts/x.ttf"));
    EXPECT_EQ(scratch.W("b/Fonts/x.ttf"), handle->GetResourceFullPath(L"Fonts/x.ttf"));
    // Nothing is cached: a copy added to the first directory is found next time.
    CEL::DirCreate(scratch.W("a/Fonts"));
    Touch(scratch.S("a/Fonts/x.ttf"));
    EXPECT_EQ(scratch.W("a/Fonts/x.ttf"), handle->GetResourceFullPath(L"Fonts/x.ttf"));
    // Anything existing counts, a directory included.
    EXPECT_EQ(scratch.W("a/Fonts"), handle->GetResourceFullPath(L"Fonts"));
}

// A folder kept elsewhere answers "<folder>/<name>" after every directory,
// only for the names it takes, and never for deeper paths.
TEST_F(DataDirsFixture, FoldersKeptElsewhereComeLast)
{
    CEL::DirCreate(scratch.W("fonts"));
    CEL::DirCreate(scratch.W("cmaps"));
    CEL::DirCreate(scratch.W("cmaps/sub"));
    for (const char* file : {"fonts/x.ttf", "fonts/y.ttf", "cmaps/GB", "cmaps/sub/KR"})
        Touch(scratch.S(file));
    // Fonts answers for two listed names, and the empty set for CMaps accepts any name. The entry
    // with an empty folder name must have no effect, otherwise a bare "x.ttf" would be found in
    // fonts/.
    const CEL::ResourceDirs dirs({scratch.W("a"), scratch.W("b")},
                                 {{L"Fonts", {scratch.W("fonts"), {L"x.ttf", L"missing.ttf"}}},
                                  {L"CMaps", {scratch.W("cmaps/"), {}}},
                                  {L"", {scratch.W("fonts"), {}}}});
    HandlePtr handle(CEL::DataDirsHandle::Create(nullptr, dirs));

    EXPECT_EQ(scratch.W("fonts/x.ttf"), handle->GetResourceFullPath(L"Fonts/x.ttf"));
    EXPECT_EQ(scratch.W("cmaps/GB"), handle->GetResourceFullPath(L"CMaps/GB"));
    // Once b/ has its own copy, it comes before the folder kept elsewhere.
    CEL::DirCreate(scratch.W("b/Fonts"));
    Touch(scratch.S("b/Fonts/x.ttf"));
    EXPECT_EQ(scratch.W("b/Fonts/x.ttf"), handle->GetResourceFullPath(L"Fonts/x.ttf"));
    // Each path misses for its own reason: y.ttf exists but is not listed, missing.ttf is listed
    // but has no file, sub/KR lies one level too deep, x.ttf and GB name no folder, and no folder
    // is set up for ICCs.
    for (const wchar_t* missing : {L"Fonts/y.ttf", L"Fonts/missing.ttf", L"CMaps/sub/KR", L"x.ttf", L"GB",
                                   L"ICCs/GB"}) {
        const CEL::Errors errors = ErrorsOf([&] { handle->GetResourceFullPath(missing); });
        ASSERT_EQ(1u, errors.size()) << CEL::ToU8Sys(missing);
        EXPECT_EQ("CEL::externalResourceNotFound", errors[0].GetCode());
    }

    // The list follows the search order and holds candidates: a/Fonts was never created in this
    // test but is still there. ICCs, with no folder elsewhere, gives just the two directories.
    const std::vector<CEL::ResourceFolder> fonts = handle->GetFolders(L"Fonts");
    ASSERT_EQ(3u, fonts.size());
    EXPECT_EQ(scratch.W("a/Fonts/"), fonts[0].path);
    EXPECT_EQ(scratch.W("b/Fonts/"), fonts[1].path);
    EXPECT_EQ(scratch.W("fonts/"), fonts[2].path);
    // An empty string means that the folder does not answer for the name. y.ttf is on disk in
    // fonts/, so it is the list of names that excludes it.
    EXPECT_EQ(L"", fonts[2].Find(L"y.ttf"));
    EXPECT_EQ(L"", fonts[2].Find(L"."));
    EXPECT_EQ(3u, handle->GetFolders(L"CMaps").size());
    EXPECT_EQ(2u, handle->GetFolders(L"ICCs").size());
}

TEST_F(DataDirsFixture, PathsThatWouldLeaveTheDirectoriesAreRefused)
{
    MockHandler handler;
    // A refused path must fail before the handler is asked, so that the handler never sees it.
    EXPECT_CALL(handler, OnMissingResource(testing::_)).Times(0);
    HandlePtr handle(Make(&handler));
    // A file the refused paths would reach from a/.
    Touch(scratch.S("secret"));

    // Refusal goes by the form of the path, not by where it leads: "a/../x" would stay inside and
    // is refused too. The last entry needs its length of 5, because without it the string would
    // end at the zero character and be just "..".
    const std::wstring refused[] = {
        L"", L"/x", L"x/", L"..", L"../secret", L"Fonts/../../secret", L"Fonts/..", L"a/../x",
        scratch.W("secret"), std::wstring(L"..\0/x", 5),
    };
    for (const std::wstring& path : refused) {
        const CEL::Errors errors = ErrorsOf([&] { handle->GetResourceFullPath(path); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("CEL::wrongParam", errors[0].GetCode());
        // The error carries the path as it was given, including the characters after an embedded
        // zero.
        EXPECT_EQ(path, errors[0].GetData(0));
    }

    // Dots that are not a ".." component are ordinary names.
    Touch(scratch.S("b/..x"));
    EXPECT_EQ(scratch.W("b/..x"), handle->GetResourceFullPath(L"..x"));
    Touch(scratch.S("a/x.."));
    // A "." component is accepted and stays in the result; the path is joined, not normalised.
    EXPECT_EQ(scratch.W("a/./x.."), handle->GetResourceFullPath(L"./x.."));
}

TEST_F(DataDirsFixture, MissingWithoutHandler)
{
    HandlePtr handle(Make(nullptr));
    const CEL::Errors errors = ErrorsOf([&] { handle->GetResourceFullPath(L"CMap/UniGB-UCS2-H"); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("CEL::externalResourceNotFound", errors[0].GetCode());
    EXPECT_EQ(L"CMap/UniGB-UCS2-H", errors[0].GetData(0));
}

TEST_F(DataDirsFixture, HandlerIsAskedOnce)
{
    // places says whether the handler creates the file, answer what it returns. The middle row
    // separates the two: success is claimed but the file is not there.
    struct Case {
        const char* what;
        bool places;
        bool answer;
    };
    const Case cases[] = {
        {"declines", false, false},
        {"claims success without the file", false, true},
        {"places the file into b", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scratch directory is shared by all rows, so a file placed by one row must not be
        // found by another.
        CEL::FileRemove(scratch.W("b/x.ttf"));
        MockHandler handler;
        // WillOnce also fails the test on a second call, so a handler whose claim proves false is
        // not asked again.
        EXPECT_CALL(handler, OnMissingResource(std::wstring(L"x.ttf"))).WillOnce(Invoke([&](const std::wstring&) {
            if (c.places)
                Touch(scratch.S("b/x.ttf"));
            return c.answer;
        }));
        HandlePtr handle(Make(&handler));
        if (c.places) {
            // The handler returns no path. The result can only come from searching the directories
            // again after its answer.
            EXPECT_EQ(scratch.W("b/x.ttf"), handle->GetResourceFullPath(L"x.ttf"));
        } else {
            const CEL::Errors errors = ErrorsOf([&] { handle->GetResourceFullPath(L"x.ttf"); });
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ("CEL::externalResourceNotFound", errors[0].GetCode());
        }
    }
}

TEST_F(DataDirsFixture, HandlerNotAskedWhenFound)
{
    MockHandler handler;
    EXPECT_CALL(handler, OnMissingResource(testing::_)).Times(0);
    HandlePtr handle(Make(&handler));
    Touch(scratch.S("b/here"));
    EXPECT_EQ(scratch.W("b/here"), handle->GetResourceFullPath(L"here"));
}

TEST_F(DataDirsFixture, HandlerFailurePassesThrough)
{
    MockHandler handler;
    // The lambda needs its return type spelled out, because a body that only throws would be
    // deduced as void and would not match the handler's bool.
    EXPECT_CALL(handler, OnMissingResource(testing::_))
        .WillOnce(Invoke([](const std::wstring&) -> bool { CEL_THROW(CEL::aborted); }));
    HandlePtr handle(Make(&handler));
    const CEL::Errors errors = ErrorsOf([&] { handle->GetResourceFullPath(L"x"); });
    // The handler's own error arrives alone, neither replaced by externalResourceNotFound nor
    // joined by it.
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("CEL::aborted", errors[0].GetCode());
}
