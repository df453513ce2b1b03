#include "CEL/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CEL/Error.h"
#include "tests/CEL/FileTestSupport.h"

using namespace Talvorennick;
using Talvorennick::Test::ErrorsOf;
using Talvorennick::Test::ScratchDir;

namespace {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ExpectCode(const CEL::Errors& errors, const std::string& code)
{
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(code, errors[0].GetCode());
}

} // namespace

TEST(FilesPathText, TakingPathsApart)
{
    struct Row {
        const wchar_t* path;
        const wchar_t* parent;
        const wchar_t* name;
        const wchar_t* stem;
        const wchar_t* ext;
    };
    const Row rows[] = {
        {L"/a/b/c.txt", L"/a/b/", L"c.txt", L"c", L".txt"},
        {L"/a/b/", L"/a/", L"b", L"b", L""},
        {L"/a", L"/", L"a", L"a", L""},
        {L"a", L"", L"a", L"a", L""},
        {L"/", L"", L"", L"", L""},
        {L"/x/arch.tar.gz", L"/x/", L"arch.tar.gz", L"arch.tar", L".gz"},
        {L"/x/.profile", L"/x/", L".profile", L"", L".profile"},
        {L"/x/dir.d/", L"/x/", L"dir.d", L"dir", L".d"},
        {L"/a//b///", L"/a//", L"b", L"b", L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "path " << row.path);
        EXPECT_EQ(row.parent, CEL::GetParentDirPath(row.path));
        EXPECT_EQ(row.name, CEL::GetFileDirName(row.path));
        EXPECT_EQ(row.stem, CEL::GetFileDirStemName(row.path));
        EXPECT_EQ(row.ext, CEL::GetFileDirExt(row.path));
    }

    ExpectCode(ErrorsOf([] { CEL::GetParentDirPath(L""); }), "CEL::wrongParam");
    ExpectCode(ErrorsOf([] { CEL::GetFileDirName(L""); }), "CEL::wrongParam");
    ExpectCode(ErrorsOf([] { CEL::GetFileDirStemName(L""); }), "CEL::wrongParam");
    ExpectCode(ErrorsOf([] { CEL::GetFileDirExt(L""); }), "CEL::wrongParam");
}

TEST(FilesPathText, DelimitersAndDots)
{
    EXPECT_EQ(L"", CEL::DirAddDelimiter(L""));
    EXPECT_EQ(L"/a/", CEL::DirAddDelimiter(L"/a"));
    EXPECT_EQ(L"/a/", CEL::DirAddDelimiter(L"/a/"));
    EXPECT_EQ(L"/a", CEL::DirRemoveDelimiter(L"/a///"));
    EXPECT_EQ(L"", CEL::DirRemoveDelimiter(L"///"));
    EXPECT_EQ(L"", CEL::DirRemoveDelimiter(L""));

    EXPECT_EQ(L"a/b/c", CEL::ToNativeDelimiters(L"a\\b\\c"));
    EXPECT_TRUE(CEL::IsDelimiter(L'/'));
    EXPECT_FALSE(CEL::IsDelimiter(L'\\'));

    EXPECT_EQ(L".pdf", CEL::ExtAddDot(L"pdf"));
    EXPECT_EQ(L".pdf", CEL::ExtAddDot(L".pdf"));
    EXPECT_EQ(L"", CEL::ExtAddDot(L""));
    EXPECT_EQ(L"pdf", CEL::ExtRemoveDot(L".pdf"));
    EXPECT_EQ(L"pdf", CEL::ExtRemoveDot(L"pdf"));
    EXPECT_EQ(L"", CEL::ExtRemoveDot(L""));
}

TEST(FilesFileSystem, ExistenceAndKind)
{
    ScratchDir scratch;
    WriteBytes(scratch.S("file"), "x");
    ASSERT_EQ(0, ::symlink(scratch.S("gone").c_str(), scratch.S("dangling").c_str()));
    ASSERT_EQ(0, ::symlink(scratch.S("file").c_str(), scratch.S("link").c_str()));

    ExpectCode(ErrorsOf([] { CEL::FileDirExists(L""); }), "CEL::wrongParam");
    ExpectCode(ErrorsOf([] { CEL::IsDir(L""); }), "CEL::wrongParam");
    ExpectCode(ErrorsOf([] { CEL::IsFile(L""); }), "CEL::wrongParam");

    EXPECT_TRUE(CEL::FileDirExists(scratch.W("file")));
    EXPECT_TRUE(CEL::FileDirExists(scratch.W()));
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("missing")));
    // A component that is a regular file: not found rather than a failure.
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("file/below")));
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("dangling")));

    EXPECT_TRUE(CEL::IsFile(scratch.W("link")));
    EXPECT_FALSE(CEL::IsFile(scratch.W()));
    EXPECT_TRUE(CEL::IsDir(scratch.W()));
    EXPECT_FALSE(CEL::IsDir(scratch.W("file")));
    EXPECT_FALSE(CEL::IsDir(scratch.W("missing")));
}

TEST(FilesFileSystem, CreateAndRemoveDirectories)
{
    ScratchDir scratch;
    CEL::DirCreate(scratch.W("a/b/c/"));
    EXPECT_TRUE(CEL::IsDir(scratch.W("a/b/c")));
    CEL::DirCreate(scratch.W("a/b"));

    WriteBytes(scratch.S("file"), "x");
    const CEL::Errors onFile = ErrorsOf([&] { CEL::DirCreate(scratch.W("file/sub")); });
    ExpectCode(onFile, "std::unknown");
    EXPECT_FALSE(onFile[0].GetData(1).empty());

    CEL::FileRemove(scratch.W("missing"));
    CEL::DirRemove(scratch.W("missing"), true);
    CEL::DirRemove(scratch.W("missing"), false);

    const CEL::Errors notEmpty = ErrorsOf([&] { CEL::DirRemove(scratch.W("a"), false); });
    ExpectCode(notEmpty, "std::unknown");
    EXPECT_FALSE(notEmpty[0].GetData(1).empty());
    EXPECT_NE(std::string::npos, std::string(notEmpty[0].GetFunction()).find("DirRemove"));

    // Recursive removal takes a link away but leaves what it points to.
    ScratchDir outside;
    WriteBytes(outside.S("keep"), "k");
    ASSERT_EQ(0, ::symlink(outside.Path().c_str(), scratch.S("a/b/out").c_str()));
    CEL::DirRemove(scratch.W("a"), true);
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("a")));
    EXPECT_TRUE(CEL::IsFile(outside.W("keep")));

    CEL::FileRemove(scratch.W("file"));
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("file")));
}

TEST(FilesFileSystem, CopyMoveAndSize)
{
    ScratchDir scratch;
    WriteBytes(scratch.S("a"), "alpha");
    WriteBytes(scratch.S("b"), "bee");

    ExpectCode(ErrorsOf([&] { CEL::FileCopy(scratch.W("a"), scratch.W("b")); }), "std::unknown");
    EXPECT_EQ("bee", ReadBytes(scratch.S("b")));
    CEL::FileCopy(scratch.W("a"), scratch.W("c"));
    EXPECT_EQ("alpha", ReadBytes(scratch.S("c")));

    CEL::FileMove(scratch.W("c"), scratch.W("b"));
    EXPECT_EQ("alpha", ReadBytes(scratch.S("b")));
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("c")));

    ExpectCode(ErrorsOf([&] { CEL::FileCopy(L"", scratch.W("x")); }), "CEL::wrongParam");
    ExpectCode(ErrorsOf([&] { CEL::FileMove(scratch.W("a"), L""); }), "CEL::wrongParam");

    EXPECT_EQ(5u, CEL::GetFileSize(scratch.W("a")));
    ExpectCode(ErrorsOf([&] { CEL::GetFileSize(scratch.W("missing")); }), "std::unknown");
    ExpectCode(ErrorsOf([&] { CEL::GetFileSize(scratch.W()); }), "std::unknown");
}

TEST(FilesContent, ReadIntoString)
{
    ScratchDir scratch;
    WriteBytes(scratch.S("empty"), "");
    WriteBytes(scratch.S("data"), std::string("a\0b\xff", 4));

    std::string out = "old";
    CEL::FileReadContent(scratch.W("empty"), out);
    EXPECT_EQ("", out);
    CEL::FileReadContent(scratch.W("data"), out);
    EXPECT_EQ(std::string("a\0b\xff", 4), out);

    const CEL::Errors missing = ErrorsOf([&] { CEL::FileReadContent(scratch.W("missing"), out); });
    ExpectCode(missing, "STD::2:ENOENT");
    EXPECT_FALSE(missing[0].GetData(0).empty());
    EXPECT_EQ(scratch.W("missing"), missing[0].GetData(1));

    ExpectCode(ErrorsOf([&] { CEL::FileReadContent(L"", out); }), "CEL::wrongParam");
}

TEST(FilesContent, ReadIntoBuffer)
{
    ScratchDir scratch;
    WriteBytes(scratch.S("ten"), "0123456789");
    WriteBytes(scratch.S("empty"), "");
    std::uint8_t buffer[16] = {};

    const CEL::Errors small = ErrorsOf([&] { CEL::FileReadContent(scratch.W("ten"), buffer, 9); });
    ExpectCode(small, "CEL::wrongParam");
    EXPECT_EQ(L"9", small[0].GetData(0));
    EXPECT_EQ(0, buffer[0]);

    EXPECT_EQ(10u, CEL::FileReadContent(scratch.W("ten"), buffer, 10));
    EXPECT_EQ("0123456789", std::string(reinterpret_cast<char*>(buffer), 10));
    EXPECT_EQ(0u, CEL::FileReadContent(scratch.W("empty"), buffer, 0));

    ExpectCode(ErrorsOf([&] { CEL::FileReadContent(scratch.W("ten"), nullptr, 10); }), "CEL::wrongParam");
    // The size query comes first, so a missing file fails there.
    ExpectCode(ErrorsOf([&] { CEL::FileReadContent(scratch.W("missing"), buffer, 16); }), "std::unknown");
}

TEST(FilesContent, WriteNewFileOnly)
{
    ScratchDir scratch;
    WriteBytes(scratch.S("existing"), "keep");

    ExpectCode(ErrorsOf([&] { CEL::FileWriteContent(scratch.W("existing"), std::string("new")); }),
               "CEL::wrongParam");
    EXPECT_EQ("keep", ReadBytes(scratch.S("existing")));

    CEL::FileWriteContent(scratch.W("empty"), std::string());
    EXPECT_TRUE(CEL::IsFile(scratch.W("empty")));
    EXPECT_EQ(0u, CEL::GetFileSize(scratch.W("empty")));

    const std::uint8_t bytes[] = {1, 0, 2};
    CEL::FileWriteContent(scratch.W("bytes"), bytes, sizeof bytes);
    EXPECT_EQ(std::string("\x01\x00\x02", 3), ReadBytes(scratch.S("bytes")));
    CEL::FileWriteContent(scratch.W("none"), nullptr, 0);
    EXPECT_TRUE(CEL::IsFile(scratch.W("none")));

    // A dangling link is not followed to create a file where it points.
    ASSERT_EQ(0, ::symlink(scratch.S("target").c_str(), scratch.S("dangling").c_str()));
    const CEL::Errors onLink = ErrorsOf([&] { CEL::FileWriteContent(scratch.W("dangling"), std::string("x")); });
    ExpectCode(onLink, "STD::17:EEXIST");
    EXPECT_EQ(scratch.W("dangling"), onLink[0].GetData(1));
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("target")));

    const CEL::Errors noDir = ErrorsOf([&] { CEL::FileWriteContent(scratch.W("no/file"), std::string("x")); });
    ExpectCode(noDir, "STD::2:ENOENT");
}

TEST(FilesContent, Utf8Paths)
{
    ScratchDir scratch;
    const std::wstring path = scratch.W() + L"caf\u00e9 \u4e2d.txt";
    CEL::FileWriteContent(path, std::string("utf"));
    EXPECT_EQ("utf", ReadBytes(scratch.S("caf\xc3\xa9 \xe4\xb8\xad.txt")));
    std::string out;
    CEL::FileReadContent(path, out);
    EXPECT_EQ("utf", out);
}

TEST(FilesContent, CreateExclusive)
{
    ScratchDir scratch;
    FILE* file = CEL::FileCreateExclusive(scratch.W("new"));
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(3u, std::fwrite("abc", 1, 3, file));
    EXPECT_EQ(0, std::fseek(file, 0, SEEK_SET));
    char back[3] = {};
    EXPECT_EQ(3u, std::fread(back, 1, 3, file));
    EXPECT_EQ("abc", std::string(back, 3));
    std::fclose(file);

    struct stat st;
    ASSERT_EQ(0, ::stat(scratch.S("new").c_str(), &st));
    EXPECT_EQ(static_cast<mode_t>(S_IRUSR | S_IWUSR), st.st_mode & 07777);

    errno = 0;
    EXPECT_EQ(nullptr, CEL::FileCreateExclusive(scratch.W("new")));
    EXPECT_EQ(EEXIST, errno);
    EXPECT_EQ("abc", ReadBytes(scratch.S("new")));

    ASSERT_EQ(0, ::symlink(scratch.S("target").c_str(), scratch.S("planted").c_str()));
    EXPECT_EQ(nullptr, CEL::FileCreateExclusive(scratch.W("planted")));
    EXPECT_FALSE(CEL::FileDirExists(scratch.W("target")));

    EXPECT_EQ(nullptr, CEL::FileOpen(scratch.W("missing"), L"rb"));
    ExpectCode(ErrorsOf([] { CEL::FileCreateExclusive(L""); }), "CEL::wrongParam");
}

TEST(FilesLocations, ModuleAndCurrentDirectory)
{
    const std::wstring first = CEL::GetModuleFilePath();
    EXPECT_EQ(first, CEL::GetModuleFilePath());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(L'/', first[0]);

    // The tests link the library statically, so its file is this program.
    char* exe = ::realpath("/proc/self/exe", nullptr);
    ASSERT_NE(nullptr, exe);
    const std::string exeText(exe);
    std::free(exe);
    EXPECT_EQ(std::wstring(exeText.begin(), exeText.end()), first);

    const std::wstring dir = CEL::GetModuleDirPath();
    EXPECT_EQ(L'/', dir.back());
    EXPECT_EQ(0u, first.find(dir));

    const std::wstring current = CEL::GetCurrentDirPath();
    EXPECT_EQ(L'/', current.back());
    EXPECT_TRUE(CEL::IsDir(current));

    EXPECT_EQ(static_cast<int>(::getpid()), CEL::GetProcessID());
}
