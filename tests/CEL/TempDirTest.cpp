/*
 * Checks how TempDirHandle picks its directory, builds file names that do not collide, and cleans
 * up on release. With a given directory the handle works there and puts the prefix into the names;
 * with an empty one it builds a private per-user tree below TMPDIR. A path is made of the process
 * id, an optional name and a running number shared by the calls on one handle, and asking for a
 * path does not create the file. Handles end through CommitSuicide, which removes the files of
 * this process and prefix. Tests work in a ScratchDir and build their expected paths from the
 * current process id.
 */
#include "CEL/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CEL/Error.h"
#include "CEL/Files.h"
#include "tests/CEL/FileTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using Talvorennick::Test::ErrorsOf;
using Talvorennick::Test::ScratchDir;

namespace {

struct HandleDeleter {
    // A handle is given up through CommitSuicide instead of delete, and that call also removes its
    // files, so a HandlePtr cleans the directory when the test ends.
    void operator()(CEL::TempDirHandle* handle) const { handle->CommitSuicide(); }
};
typedef std::unique_ptr<CEL::TempDirHandle, HandleDeleter> HandlePtr;

// The process id as eight hex digits padded with zeros, as in the file names: 4660 becomes
// "00001234".
std::wstring Pid8()
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%08x", static_cast<unsigned>(::getpid()));
    return text;
}

// Cuts each wchar_t down to one char, so it suits paths whose characters fit in a single byte.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

void Touch(const std::wstring& path)
{
    // The temporary stream closes at the end of the statement, so the file is on disk when the
    // function returns.
    std::ofstream(Narrow(path)) << "x";
}

// Looks up the effective user, whose name appears in the per-user directory; empty when the user
// database has no entry.
std::wstring Login()
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? std::wstring(entry->pw_name, entry->pw_name + std::char_traits<char>::length(entry->pw_name))
                 : std::wstring();
}

// Points TMPDIR (the first variable asked) at a directory for one test.
class TmpDirVariable {
public:
    // The environment belongs to the whole process, so the old value is kept and put back by the
    // destructor.
    explicit TmpDirVariable(const std::string& value)
    {
        const char* old = std::getenv("TMPDIR");
        m_Had = old != nullptr;
        if (old)
            m_Old = old;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~TmpDirVariable()
    {
        if (m_Had)
            ::setenv("TMPDIR", m_Old.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    // Separates a variable that was unset from one that was set to nothing, which are restored
    // differently.
    bool m_Had = false;
    std::string m_Old;
};

} // namespace

TEST(TempDirHandle, GivenDirectoryMustExist)
{
    ScratchDir scratch;
    const CEL::Errors errors = ErrorsOf([&] { CEL::TempDirHandle::Create(scratch.W("missing"), L"PDL", 3, 0); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("CEL::wrongParam", errors[0].GetCode());
    EXPECT_EQ(L"Temporary directory does not exist", errors[0].GetData(0));
}

TEST(TempDirHandle, NamesInGivenDirectory)
{
    ScratchDir scratch;
    // Drops the trailing slash, so that the next check shows the handle adding one itself.
    const std::wstring base = scratch.W().substr(0, scratch.W().size() - 1);
    HandlePtr handle(CEL::TempDirHandle::Create(base, L"PDL", 3, 0));
    EXPECT_EQ(base + L"/", handle->GetDirPath());

    const std::wstring start = base + L"/PDL_" + Pid8() + L"_";
    // The layout is prefix, process id, name, number, extension. The number goes up with each call
    // whatever the name is, the dot of the extension may be given or left out, and an empty name
    // takes its underscore with it.
    EXPECT_EQ(start + L"n_00000000.x", handle->GetFilePath(L"n", L"x"));
    EXPECT_EQ(start + L"n_00000001.x", handle->GetFilePath(L"n", L".x"));
    EXPECT_EQ(start + L"00000002", handle->GetFilePath(L"", L""));
    // Nothing is created.
    EXPECT_FALSE(CEL::FileDirExists(start + L"n_00000000.x"));
}

TEST(TempDirHandle, TakenNamesAreSkippedForGood)
{
    ScratchDir scratch;
    HandlePtr handle(CEL::TempDirHandle::Create(scratch.W(), L"PDL", 3, 0));
    const std::wstring start = scratch.W() + L"PDL_" + Pid8() + L"_swp_";
    Touch(start + L"00000000.cos");
    // A dangling link holds its name too: a file created there would be refused.
    ASSERT_EQ(0, ::symlink(scratch.S("nowhere").c_str(), Narrow(start + L"00000001.cos").c_str()));

    EXPECT_EQ(start + L"00000002.cos", handle->GetFilePath(L"swp", L"cos"));
    // A number passed over is not tried again: after 00000002 comes 00000003.
    EXPECT_EQ(start + L"00000003.cos", handle->GetFilePath(L"swp", L"cos"));
}

TEST(TempDirHandle, DelimitersRefusedBeforeCounting)
{
    ScratchDir scratch;
    HandlePtr handle(CEL::TempDirHandle::Create(scratch.W(), L"", 3, 0));
    struct Case {
        const wchar_t* name;
        const wchar_t* ext;
        const wchar_t* data;
    };
    const Case cases[] = {
        {L"a/b", L"cos", L"a/b"},
        {L"a\\b", L"cos", L"a\\b"},
        {L"swp", L"../x", L"../x"},
        {L"swp", L"c\\d", L"c\\d"},
    };
    for (const Case& c : cases) {
        const CEL::Errors errors = ErrorsOf([&] { handle->GetFilePath(c.name, c.ext); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("CEL::wrongParam", errors[0].GetCode());
        // The error carries the offending part, be it the name or the extension, not the joined
        // path.
        EXPECT_EQ(c.data, errors[0].GetData(0));
    }
    // Still number 00000000: the four refused calls used none up. With an empty prefix the name
    // starts at the process id.
    EXPECT_EQ(scratch.W() + Pid8() + L"_00000000", handle->GetFilePath(L"", L""));
}

TEST(TempDirHandle, ReleaseRemovesOwnFilesOnly)
{
    ScratchDir scratch;
    // Must differ from the own id, and a test can itself run as process 1, for instance in a
    // container.
    const std::wstring otherPid = ::getpid() == 1 ? L"00000002" : L"00000001";
    const std::wstring other = scratch.W() + L"PDL_" + otherPid + L"_swp_00000000.cos";
    const std::wstring foreign = scratch.W() + L"unrelated.txt";
    // Has the right process id but lacks the prefix, so release must leave it alone. Together with
    // the other process's file it shows that both parts have to match.
    const std::wstring noPrefix = scratch.W() + Pid8() + L"_swp_00000000.cos";
    Touch(other);
    Touch(foreign);
    Touch(noPrefix);

    // A plain pointer, because the release is the step under test; a HandlePtr would release a
    // second time.
    CEL::TempDirHandle* handle = CEL::TempDirHandle::Create(scratch.W(), L"PDL", 3, 0);
    const std::wstring made1 = handle->GetFilePath(L"swp", L"cos");
    const std::wstring made2 = handle->GetFilePath(L"adp", L"pdf");
    Touch(made1);
    Touch(made2);
    // An entry of this process that is a directory goes with its contents.
    const std::wstring ownDir = scratch.W() + L"PDL_" + Pid8() + L"_dir";
    CEL::DirCreate(ownDir + L"/sub");
    Touch(ownDir + L"/sub/f");
    handle->CommitSuicide();

    EXPECT_FALSE(CEL::FileDirExists(made1));
    EXPECT_FALSE(CEL::FileDirExists(made2));
    EXPECT_FALSE(CEL::FileDirExists(ownDir));
    EXPECT_TRUE(CEL::FileDirExists(other));
    EXPECT_TRUE(CEL::FileDirExists(foreign));
    EXPECT_TRUE(CEL::FileDirExists(noPrefix));
    // A directory given by the caller outlives the handle, even though its matching entries are
    // removed.
    EXPECT_TRUE(CEL::IsDir(scratch.W()));
}

TEST(TempDirHandle, ReleaseAfterDirectoryVanished)
{
    ScratchDir scratch;
    CEL::DirCreate(scratch.W("area"));
    CEL::TempDirHandle* handle = CEL::TempDirHandle::Create(scratch.W("area"), L"PDL", 3, 0);
    // Takes the directory away under a living handle, so the release finds nothing to list.
    CEL::DirRemove(scratch.W("area"), true);
    EXPECT_NO_THROW(handle->CommitSuicide());
}

TEST(TempDirHandle, GivenDirectoryCreatedAgainWhenRemoved)
{
    ScratchDir scratch;
    CEL::DirCreate(scratch.W("area"));
    HandlePtr handle(CEL::TempDirHandle::Create(scratch.W("area"), L"PDL", 3, 0));
    CEL::DirRemove(scratch.W("area"), true);
    // The returned path is ignored; what counts is that asking for one makes the directory again,
    // so that a caller can create the file there.
    handle->GetFilePath(L"x", L"");
    EXPECT_TRUE(CEL::IsDir(scratch.W("area")));
}

TEST(TempDirHandle, PerUserDirectoryIsPrivate)
{
    ScratchDir scratch;
    TmpDirVariable tmp(scratch.Path());
    const std::wstring top = scratch.W() + L"Talvorennick (" + Login() + L")/";
    // Prefix and the two version numbers become directory levels here: L"PDL", 3 and 0 give
    // "PDL/3.0/".
    const std::wstring dir = top + L"PDL/3.0/";

    HandlePtr handle(CEL::TempDirHandle::Create(L"", L"PDL", 3, 0));
    EXPECT_EQ(dir, handle->GetDirPath());
    for (const std::wstring& level : {top, top + L"PDL/", dir}) {
        struct stat st;
        // lstat does not follow links, so a link to a directory would fail the check below.
        ASSERT_EQ(0, ::lstat(Narrow(level).c_str(), &st));
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        // The mask 07777 takes in the set-id and sticky bits as well, so the mode has to be
        // exactly 0700 on each of the three levels.
        EXPECT_EQ(static_cast<mode_t>(S_IRWXU), st.st_mode & 07777) << Narrow(level);
    }
    // No prefix in the file name this time, since the directory already carries it.
    EXPECT_EQ(dir + Pid8() + L"_swp_00000000.cos", handle->GetFilePath(L"swp", L"cos"));

    // Removed meanwhile: made again, private again.
    CEL::DirRemove(top, true);
    // The running number belongs to the handle, so it goes on with 1 although the new directory is
    // empty.
    EXPECT_EQ(dir + Pid8() + L"_00000001", handle->GetFilePath(L"", L""));
    EXPECT_TRUE(CEL::IsDir(dir));

    // Group and world access to an own directory are taken away.
    ASSERT_EQ(0, ::chmod(Narrow(top).c_str(), 0777));
    HandlePtr second(CEL::TempDirHandle::Create(L"", L"PDL", 3, 0));
    struct stat st;
    ASSERT_EQ(0, ::stat(Narrow(top).c_str(), &st));
    EXPECT_EQ(static_cast<mode_t>(S_IRWXU), st.st_mode & 07777);
}

TEST(TempDirHandle, PerUserDirectoryRefusedWhenNotOwn)
{
    ScratchDir scratch;
    TmpDirVariable tmp(scratch.Path());
    // Without a trailing slash, because this path has to name the link itself.
    const std::wstring top = scratch.W() + L"Talvorennick (" + Login() + L")";

    // A link planted in the user's place, pointing at a directory elsewhere.
    ScratchDir elsewhere;
    ASSERT_EQ(0, ::symlink(elsewhere.Path().c_str(), Narrow(top).c_str()));
    CEL::Errors errors = ErrorsOf([] { CEL::TempDirHandle::Create(L"", L"PDL", 3, 0); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("CEL::fileSystem", errors[0].GetCode());
    // The refusal has to come before anything is created, or the subdirectory would appear behind
    // the link.
    EXPECT_FALSE(CEL::FileDirExists(elsewhere.W("PDL")));
    // Frees the name for the real directory made in the second half.
    CEL::FileRemove(top);

    if (::geteuid() != 0)
        GTEST_SKIP() << "changing a directory's owner needs root";
    CEL::DirCreate(top);
    // The process runs as user 0 at this point, so the new owner is a different user.
    ASSERT_EQ(0, ::chown(Narrow(top).c_str(), 4242, 4242));
    errors = ErrorsOf([] { CEL::TempDirHandle::Create(L"", L"PDL", 3, 0); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("CEL::fileSystem", errors[0].GetCode());
}

TEST(TempDirHandle, UnusableSystemTemporaryDirectory)
{
    ScratchDir scratch;
    std::ofstream(scratch.S("file")) << "x";
    // TMPDIR names a regular file, so no directory can be made below it.
    TmpDirVariable tmp(scratch.S("file"));
    const CEL::Errors errors = ErrorsOf([] { CEL::TempDirHandle::Create(L"", L"PDL", 3, 0); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("std::unknown", errors[0].GetCode());
    EXPECT_FALSE(errors[0].GetData(1).empty());
}

TEST(TempDirHandle, ConcurrentCallsNeverShareAPath)
{
    ScratchDir scratch;
    HandlePtr handle(CEL::TempDirHandle::Create(scratch.W(), L"PDL", 3, 0));
    std::mutex lock;
    std::set<std::wstring> paths;
    std::vector<std::thread> threads;
    // Four threads with 50 calls each must give 200 different paths; a path handed out twice would
    // collapse in the set. No file is created, so the paths differ by the running number alone.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const std::wstring path = handle->GetFilePath(L"swp", L"cos");
                // Taken after GetFilePath returns: the lock guards the set, while the calls under
                // test stay free to overlap.
                std::lock_guard<std::mutex> guard(lock);
                paths.insert(path);
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(200u, paths.size());
}

} // namespace QVT_UNITY_ID
