// Streams over files: named files and files of the temporary-file area.
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "CEL/Files.h"
#include "CEL/Init.h"
#include "IoTestSupport.h"
#include "pdl/io/File.h"
#include "pdl/io/FileSystem.h"
#include "pdl/io/TempFile.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;

namespace {

const std::int64_t kWindow = 0x40000;

std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Bytes whose value depends on the position, so misplaced reads show.
std::string Pattern(size_t size)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    return s;
}

class FileStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CEL::Initialize().empty());
        InitFileSystem(m_Dir.Path().wstring());
    }
    void TearDown() override
    {
        UnInitFileSystem();
        CEL::UnInitialize();
    }

    // Both writable file kinds over the same content, for behaviour they share.
    std::vector<IO::Stream::Ptr> WritableFiles(const std::string& content)
    {
        WriteWhole(m_Dir.Path() / "named.bin", content);
        IO::Stream::Ptr named(new IO::File(m_Dir.File("named.bin"), false, false));
        IO::Stream::Ptr temp(new IO::TempFile(L"tst", L"bin"));
        temp->PutChars(0, content);
        return {named, temp};
    }

    Testing::ScratchDir m_Dir;
};

} // namespace

TEST_F(FileStreams, OpenModes)
{
    WriteWhole(m_Dir.Path() / "a.bin", "old content");

    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { IO::File(m_Dir.File("a.bin"), true, true); }));
    EXPECT_EQ("old content", ReadWhole(m_Dir.Path() / "a.bin"));

    {
        IO::File readOnly(m_Dir.File("a.bin"), false, true);
        EXPECT_TRUE(readOnly.IsReadOnly());
        EXPECT_EQ(11, readOnly.GetLength());
        EXPECT_EQ(m_Dir.File("a.bin"), readOnly.GetFilePath());
    }
    {
        IO::File created(m_Dir.File("a.bin"), true, false); // empties the existing file
        EXPECT_FALSE(created.IsReadOnly());
        EXPECT_EQ(0, created.GetLength());
        created.PutChars(0, "new");
    }
    EXPECT_EQ("new", ReadWhole(m_Dir.Path() / "a.bin"));

    CEL::Errors caught;
    try {
        IO::File(m_Dir.File("missing.bin"), false, false);
    } catch (const CEL::Errors& errors) {
        caught = errors;
    }
    // One entry naming the path, the system's reason and its code text.
    ASSERT_EQ(1u, caught.size());
    EXPECT_EQ("PDL::ERR_FILE_OPEN", caught[0].GetCode());
    EXPECT_EQ(m_Dir.File("missing.bin"), caught[0].GetData(0));
    EXPECT_EQ(L"No such file or directory", caught[0].GetData(1));
    EXPECT_EQ(L"STD::2:ENOENT", caught[0].GetData(2));

    // Creating a file in a folder that does not exist.
    const std::wstring nowhere = m_Dir.File("no/such/folder.bin");
    for (const std::function<void()>& create :
         {std::function<void()>([&] { IO::File(nowhere, true, false); }),
          std::function<void()>([&] { IO::File::CreateNew(nowhere); })}) {
        try {
            create();
            ADD_FAILURE() << "created";
        } catch (const CEL::Errors& errors) {
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ("PDL::ERR_FILE_SAVE", errors[0].GetCode());
            EXPECT_EQ(nowhere, errors[0].GetData(0));
            EXPECT_EQ(L"STD::2:ENOENT", errors[0].GetData(2));
        }
    }
}

TEST_F(FileStreams, ReadOnlyFileRefusesEveryWrite)
{
    WriteWhole(m_Dir.Path() / "r.bin", "abc");
    IO::File s(m_Dir.File("r.bin"), false, true);
    EXPECT_EQ("PDL::ERR_FILE_READ_ONLY", CodeOf([&] { s.PutChar(0, 'x'); }));
    EXPECT_EQ("PDL::ERR_FILE_READ_ONLY", CodeOf([&] { s.PutChars(0, "x", 1); }));
    EXPECT_EQ("PDL::ERR_FILE_READ_ONLY", CodeOf([&] { s.PutChars(0, nullptr, 0); }));
    EXPECT_EQ("PDL::ERR_FILE_READ_ONLY", CodeOf([&] { s.Resize(3, ' '); }));
    EXPECT_EQ("PDL::ERR_FILE_READ_ONLY", CodeOf([&] { s.Resize(-1, ' '); }));
    EXPECT_EQ("abc", ReadWhole(m_Dir.Path() / "r.bin"));
}

TEST_F(FileStreams, WritesPastTheEndLeaveZeroGaps)
{
    for (const IO::Stream::Ptr& s : WritableFiles("0123456789")) {
        s->PutChar(10 + 10, 'z');
        EXPECT_EQ(21, s->GetLength());
        std::string out;
        s->GetChars(10, 11, out);
        EXPECT_EQ(std::string(10, '\0') + "z", out);

        s->PutChars(30, "tail", 4);
        EXPECT_EQ(34, s->GetLength());
        EXPECT_EQ('\0', s->GetChar(25));
        EXPECT_EQ('l', s->GetChar(33));

        s->PutChars(5, nullptr, 0); // a count of 0 does nothing
        EXPECT_EQ(34, s->GetLength());
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s->PutChar(-1, 'x'); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s->PutChars(-1, "x", 1); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s->PutChars(0, nullptr, 1); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s->PutChars(INT64_MAX, "xy", 2); }));
        EXPECT_EQ(34, s->GetLength());
    }
}

TEST_F(FileStreams, ReadWindowFollowsWrites)
{
    const std::string content = Pattern(static_cast<size_t>(kWindow + 1000));
    for (const IO::Stream::Ptr& s : WritableFiles(content)) {
        // Loads the first window, then the second across the boundary.
        EXPECT_EQ(content[kWindow - 1], s->GetChar(kWindow - 1));
        EXPECT_EQ(content[kWindow], s->GetChar(kWindow));
        EXPECT_EQ(content[10], s->GetChar(10));

        s->PutChar(20, '#'); // inside the loaded window
        EXPECT_EQ('#', s->GetChar(20));
        s->PutChars(kWindow - 2, "%%%%", 4); // touches both windows
        EXPECT_EQ('%', s->GetChar(kWindow - 1));
        EXPECT_EQ('%', s->GetChar(kWindow + 1));
        EXPECT_EQ(content[kWindow + 2], s->GetChar(kWindow + 2));

        std::string out;
        s->GetChars(18, 4, out);
        EXPECT_EQ(content.substr(18, 2) + "#" + content.substr(21, 1), out);
    }
}

// Block reads come from the read window when it holds them or a refill
// can: each one sees every write before it, inside the window, across its
// edge and past the end of the stream, whether it is short or longer than
// any window, and whether a byte read just before loaded the window or not.
TEST_F(FileStreams, BlockReadsSeeEveryWrite)
{
    const std::string content = Pattern(static_cast<size_t>(2 * kWindow));
    for (const IO::Stream::Ptr& s : WritableFiles(content)) {
        std::string model = content;
        std::uint32_t seed = 12345;
        auto next = [&](std::uint32_t bound) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % bound;
        };
        const std::uint32_t counts[] = {300, 5000, 20000, 70000};
        for (int round = 0; round < 800; ++round) {
            const std::int64_t position = next(static_cast<std::uint32_t>(model.size() + 50));
            const size_t count = 1 + next(counts[round % 4]);
            if (round % 3 == 0) {
                const std::string text(count, static_cast<char>('A' + round % 26));
                s->PutChars(position, text);
                if (model.size() < position + count)
                    model.resize(static_cast<size_t>(position) + count, '\0');
                model.replace(static_cast<size_t>(position), count, text);
            } else if (static_cast<size_t>(position) + count <= model.size()) {
                if (round % 2 == 0) {
                    ASSERT_EQ(model[static_cast<size_t>(position)], s->GetChar(position));
                }
                std::string out;
                s->GetChars(position, count, out);
                ASSERT_EQ(model.substr(static_cast<size_t>(position), count), out) << round;
            }
        }
        ASSERT_EQ(static_cast<std::int64_t>(model.size()), s->GetLength());
        std::string all;
        s->GetChars(0, model.size(), all);
        EXPECT_EQ(model, all);
    }
}

// A file cut short by someone else after it was opened: bytes past its new
// end fail as a block read there fails, never as bytes of an unfilled window.
TEST_F(FileStreams, AFileThatShrankFailsReadsPastItsNewEnd)
{
    const std::string content = Pattern(100000);
    const std::filesystem::path path = m_Dir.Path() / "shrinking.bin";
    WriteWhole(path, content);
    IO::File file(m_Dir.File("shrinking.bin"), false, true);
    std::filesystem::resize_file(path, 1000);

    EXPECT_EQ(content[10], file.GetChar(10)) << "what is still there reads";
    std::string out;
    const std::string blockCode = CodeOf([&] { file.GetChars(50000, 1, out); });
    EXPECT_EQ(0u, blockCode.find("STD::")) << blockCode;
    EXPECT_EQ(blockCode, CodeOf([&] { file.GetChar(50000); })) << "after a refill of the window";
    EXPECT_EQ(content[999], file.GetChar(999));
}

TEST_F(FileStreams, ResizeTruncatesAndFills)
{
    for (const IO::Stream::Ptr& s : WritableFiles("0123456789")) {
        EXPECT_EQ('9', s->GetChar(9)); // loads the window
        EXPECT_FALSE(s->Resize(10, '-'));
        EXPECT_TRUE(s->Resize(4, '-'));
        EXPECT_EQ(4, s->GetLength());
        // The old bytes behind the new end must not come back.
        s->PutChar(8, 'z');
        std::string out;
        s->GetChars(0, 9, out);
        EXPECT_EQ(std::string("0123\0\0\0\0z", 9), out);

        EXPECT_TRUE(s->Resize(0x10000 + 20, '-'));
        EXPECT_EQ(0x10000 + 20, s->GetLength());
        EXPECT_EQ('z', s->GetChar(8));
        EXPECT_EQ('-', s->GetChar(9));
        EXPECT_EQ('-', s->GetChar(0x10000 + 19));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s->Resize(-1, '-'); }));
    }
}

TEST_F(FileStreams, RealDocumentReadsAcrossTheWindow)
{
    const std::filesystem::path source = std::filesystem::path(QVT_TEST_DATA_DIR) / "pdfjs-calrgb.pdf";
    const std::string content = ReadWhole(source);
    ASSERT_GT(content.size(), static_cast<size_t>(kWindow));

    IO::Stream::Ptr s(new IO::File(source.wstring(), false, true));
    ASSERT_EQ(static_cast<std::int64_t>(content.size()), s->GetLength());
    std::string byGetChar(content.size(), '\0');
    for (std::int64_t i = 0; i < s->GetLength(); ++i)
        byGetChar[static_cast<size_t>(i)] = s->GetChar(i);
    EXPECT_TRUE(byGetChar == content);

    const std::int64_t length = s->GetLength();
    EXPECT_EQ(static_cast<std::int64_t>(content.rfind("startxref")),
              s->FindString("startxref", -1, -1, IO::InputStream::Backward));
    EXPECT_EQ(static_cast<std::int64_t>(content.rfind("%%EOF")),
              s->FindString("%%EOF", -1, -1, IO::InputStream::Backward));
    // The first object after the window boundary, and the last one before it.
    EXPECT_EQ(static_cast<std::int64_t>(content.find(" obj", kWindow - 2)),
              s->FindString(" obj", kWindow - 2, length - 1, IO::InputStream::Forward));
    EXPECT_EQ(static_cast<std::int64_t>(content.rfind(" obj", kWindow)),
              s->FindString(" obj", -1, kWindow, IO::InputStream::Backward));
    std::string tail;
    s->GetChars(length - 6, 6, tail);
    EXPECT_EQ(content.substr(content.size() - 6), tail);
}

// Appends wait in memory and reach the file in blocks: every read, write and
// resize sees them where they belong, and the file holds them after Flush or
// once the stream is gone.
TEST_F(FileStreams, AppendedBytesAreSeenBeforeTheyReachTheFile)
{
    const std::filesystem::path path = m_Dir.Path() / "appended.bin";
    std::string expected = "head";
    {
        IO::File file(m_Dir.File("appended.bin"), true, false);
        file.PutChars(0, "head", 4);
        EXPECT_EQ(4u, file.GetPendingSize());
        EXPECT_EQ("", ReadWhole(path));
        EXPECT_EQ('d', file.GetChar(3));
        std::string out;
        file.GetChars(1, 3, out);
        EXPECT_EQ("ead", out);
        EXPECT_EQ(0u, file.GetPendingSize()) << "a block read hands the buffer over first";

        file.PutChars(4, "-tail", 5);
        file.PutChar(0, 'H'); // a write elsewhere goes after the buffer
        expected = "Head-tail";
        EXPECT_EQ('H', file.GetChar(0));
        EXPECT_EQ('l', file.GetChar(8));

        // More than the buffer holds, in pieces and in one write.
        const std::string pieces = Pattern(static_cast<size_t>(kWindow + 100));
        for (size_t at = 0; at < pieces.size(); at += 1000)
            file.PutChars(file.GetLength(), pieces.substr(at, 1000));
        const std::string block = Pattern(static_cast<size_t>(2 * kWindow));
        file.PutChars(file.GetLength(), block);
        // A long run (a stream's data) goes to the file at once, after the
        // bytes that waited.
        file.PutChars(file.GetLength(), "ab", 2);
        const std::string run = Pattern(0x10000);
        file.PutChars(file.GetLength(), run);
        EXPECT_EQ(0u, file.GetPendingSize());
        file.PutChars(file.GetLength(), "end", 3);
        expected += pieces + block + "ab" + run + "end";
        ASSERT_EQ(static_cast<std::int64_t>(expected.size()), file.GetLength());
        EXPECT_EQ('e', file.GetChar(file.GetLength() - 3));
        EXPECT_EQ(expected[9 + 5000], file.GetChar(9 + 5000));

        // A write over the last byte changes what the stream ends with.
        file.Flush();
        EXPECT_EQ(expected, ReadWhole(path));
        file.PutChars(file.GetLength() - 2, "ND", 2);
        expected.replace(expected.size() - 2, 2, "ND");
        EXPECT_EQ('D', file.GetChar(file.GetLength() - 1));

        file.PutChars(file.GetLength(), "cut", 3);
        EXPECT_TRUE(file.Resize(file.GetLength() - 4, ' '));
        expected = expected.substr(0, expected.size() - 1);
        EXPECT_EQ('N', file.GetChar(file.GetLength() - 1));
        file.PutChars(file.GetLength(), "!", 1);
        expected += "!";
    }
    EXPECT_TRUE(ReadWhole(path) == expected) << "the destructor hands the buffer over";
}

TEST_F(FileStreams, TempFileIsPrivateAndGoesWithItsStream)
{
    std::wstring path;
    {
        IO::Stream::Ptr s(new IO::TempFile(L"swp", L"cos"));
        path = static_cast<IO::TempFile&>(*s).GetFilePath();
        EXPECT_EQ(0u, path.rfind(GetTempDirPath(), 0));
        EXPECT_NE(std::wstring::npos, path.find(L"_swp_"));
        EXPECT_EQ(L".cos", path.substr(path.size() - 4));
        EXPECT_FALSE(s->IsReadOnly());
        EXPECT_EQ(0, s->GetLength());

        struct stat info = {};
        ASSERT_EQ(0, lstat(std::filesystem::path(path).c_str(), &info));
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(0600u, info.st_mode & 0777u);

        IO::Stream::Ptr second(new IO::TempFile(L"swp", L"cos"));
        EXPECT_NE(path, static_cast<IO::TempFile&>(*second).GetFilePath());
    }
    EXPECT_FALSE(CEL::FileDirExists(path));
}

TEST_F(FileStreams, TempFileRemovedEvenWhenAlreadyGone)
{
    IO::Stream::Ptr s(new IO::TempFile(L"", L""));
    const std::wstring path = static_cast<IO::TempFile&>(*s).GetFilePath();
    std::filesystem::remove(std::filesystem::path(path));
    s.reset(); // the failed removal is not reported
    EXPECT_FALSE(CEL::FileDirExists(path));
}

TEST_F(FileStreams, TempFileNeedsTheArea)
{
    UnInitFileSystem();
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { IO::TempFile(L"swp", L"cos"); }));
    InitFileSystem(m_Dir.Path().wstring());
}

} // namespace QVT_UNITY_ID
