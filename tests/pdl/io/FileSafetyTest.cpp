// What keeps a user's file whole: writes that fail part-way are cut back,
// new files are created exclusively, and a file is replaced only by a
// complete new one put in its place by a rename.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "CEL/Init.h"
#include "IoTestSupport.h"
#include "pdl/io/File.h"
#include "support/FileSizeLimit.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;
namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

mode_t Mode(const fs::path& path)
{
    struct stat info = {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::size_t Entries(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class FileSafety : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CEL::Initialize().empty()); }
    void TearDown() override { CEL::UnInitialize(); }

    Testing::ScratchDir m_Dir;
};

} // namespace

// On a full disk (here: a file-size limit) a write fails after part of it
// reached the file; cutting the stream back must still work and leave the
// file exactly as it was, and writing goes on once there is room.
TEST_F(FileSafety, WritesThatFailPartWayAreCutBackWhole)
{
    const std::string original(3000, 'o');
    const fs::path path = m_Dir.Path() / "doc.bin";
    WriteWhole(path, original);
    const std::wstring wide = m_Dir.File("doc.bin");
    const int failed = TestSupport::RunWithFileSizeLimit(4096, [&] {
        IO::File file(wide, false, false);
        // Appends wait in the append buffer and fail when handed over.
        for (int i = 0; i < 10; ++i)
            file.PutChars(file.GetLength(), std::string(1000, 'a'));
        if (CodeOf([&] { file.Flush(); }).rfind("STD::27", 0) != 0)
            return 1;
        if (!file.Resize(3000, 0) || ReadWhole(path) != original)
            return 2;
        // One write too large for the append buffer goes to the file at once.
        if (CodeOf([&] { file.PutChars(file.GetLength(), std::string(0x50000, 'b')); }).empty())
            return 3;
        if (file.GetLength() != 3000 || ReadWhole(path) != original)
            return 4;
        if (!TestSupport::LiftFileSizeLimit())
            return 5;
        file.PutChars(file.GetLength(), "end");
        file.Flush();
        return ReadWhole(path) == original + "end" ? 0 : 6;
    });
    EXPECT_EQ(0, failed);
}

TEST_F(FileSafety, NewFilesAreCreatedExclusively)
{
    const fs::path taken = m_Dir.Path() / "taken.pdf";
    WriteWhole(taken, "someone's data");
    EXPECT_EQ("STD::17:EEXIST", CodeOf([&] { IO::File::CreateNew(taken.wstring()); }));
    EXPECT_EQ("someone's data", ReadWhole(taken));

    // A link planted at the path is not followed, not even a dangling one.
    const fs::path elsewhere = m_Dir.Path() / "elsewhere.pdf";
    fs::create_symlink(elsewhere, m_Dir.Path() / "link.pdf");
    EXPECT_EQ("STD::17:EEXIST", CodeOf([&] { IO::File::CreateNew(m_Dir.File("link.pdf")); }));
    EXPECT_FALSE(fs::exists(elsewhere));

    const mode_t mask = umask(022);
    umask(mask);
    const boost::shared_ptr<IO::File> created = IO::File::CreateNew(m_Dir.File("new.pdf"));
    created->PutChars(0, "new");
    created->Flush();
    EXPECT_EQ("new", ReadWhole(m_Dir.Path() / "new.pdf"));
    EXPECT_EQ(0666u & ~mask, Mode(m_Dir.Path() / "new.pdf"));

    // Remove takes the file away only while the path still names it.
    fs::rename(m_Dir.Path() / "taken.pdf", m_Dir.Path() / "new.pdf");
    created->Remove();
    EXPECT_EQ("someone's data", ReadWhole(m_Dir.Path() / "new.pdf"));
    const boost::shared_ptr<IO::File> other = IO::File::CreateNew(m_Dir.File("other.pdf"));
    other->Remove();
    EXPECT_FALSE(fs::exists(m_Dir.Path() / "other.pdf"));
}

TEST_F(FileSafety, AReplacementTakesThePlaceOfItsFileOnlyWhenComplete)
{
    const fs::path folder = m_Dir.Path() / "folder";
    fs::create_directory(folder);
    const fs::path path = folder / "doc.pdf";
    WriteWhole(path, "old content");
    fs::permissions(path, fs::perms(0640));
    fs::create_symlink(path, m_Dir.Path() / "link.pdf");

    for (const fs::path& opened : {path, m_Dir.Path() / "link.pdf"}) {
        SCOPED_TRACE(opened.string());
        IO::File original(opened.wstring(), false, false);
        {
            // Dropped before it replaced anything: nothing is left.
            const boost::shared_ptr<IO::File> dropped = original.CreateReplacement();
            dropped->PutChars(0, "half");
            EXPECT_EQ(2u, Entries(folder));
        }
        EXPECT_EQ(1u, Entries(folder));

        const boost::shared_ptr<IO::File> replacement = original.CreateReplacement();
        const fs::path written(replacement->GetFilePath());
        EXPECT_EQ(folder, written.parent_path());
        EXPECT_EQ('.', written.filename().string()[0]);
        EXPECT_EQ(0640u, Mode(written));
        replacement->PutChars(0, "new content");
        EXPECT_EQ("old content", ReadWhole(path));

        replacement->ReplaceOriginal();
        EXPECT_EQ(path.wstring(), replacement->GetFilePath());
        EXPECT_EQ("new content", ReadWhole(opened));
        EXPECT_EQ(0640u, Mode(path));
        EXPECT_EQ(1u, Entries(folder));
        EXPECT_TRUE(fs::is_symlink(m_Dir.Path() / "link.pdf"));
        // Whoever had the old file open still reads it whole.
        std::string old;
        original.GetChars(0, static_cast<size_t>(original.GetLength()), old);
        EXPECT_EQ("old content", old);
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { replacement->ReplaceOriginal(); }));
        WriteWhole(path, "old content");
    }
    IO::File readOnly(path.wstring(), false, true);
    EXPECT_EQ("PDL::ERR_FILE_READ_ONLY", CodeOf([&] { readOnly.CreateReplacement(); }));

    // Another file put at the path meanwhile is neither replaced nor taken
    // as the place of this one.
    IO::File original(path.wstring(), false, false);
    const boost::shared_ptr<IO::File> replacement = original.CreateReplacement();
    WriteWhole(m_Dir.Path() / "other.pdf", "other file");
    fs::rename(m_Dir.Path() / "other.pdf", path);
    EXPECT_EQ("PDL::ERR_FILE_IO", CodeOf([&] { replacement->ReplaceOriginal(); }));
    EXPECT_EQ("PDL::ERR_FILE_IO", CodeOf([&] { original.CreateReplacement(); }));
    EXPECT_EQ("other file", ReadWhole(path));
}
