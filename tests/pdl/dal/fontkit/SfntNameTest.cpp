// The PostScript name of a TrueType file read from its 'name' table: where
// it answers, the name FreeType gives, for every real file at hand and for
// variants of one whose name records were edited; no answer for anything
// not plain, so that FreeType is asked.
#include "pdl/dal/fontkit/SfntName.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "pdl/freetype/Face.h"

namespace fs = std::filesystem;

namespace {

namespace FreeType = Talvorennick::PDL::FreeType;
namespace CMapTesting = Talvorennick::PDL::DAL::FontKit::CMapTesting;
using Talvorennick::PDL::DAL::FontKit::SfntPostScriptName;
using Talvorennick::PDL::DAL::FontKit::SfntPostScriptNameOf;

std::uint32_t Number(const std::string& bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// FreeType's name of the face in the bytes; empty when it opens none.
std::string FreeTypeName(const FreeType::Library::Ptr& library, const std::string& bytes)
{
    try {
        const FreeType::Face face(library, bytes.data(), bytes.size());
        return face.GetPostScriptName();
    } catch (const Talvorennick::CEL::Errors&) {
        return std::string();
    }
}

// Where the strings of the PostScript name records of `platform` lie in the file.
std::vector<std::pair<std::size_t, std::size_t>> NameStrings(const std::string& bytes, std::uint32_t platform)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const std::uint32_t tables = Number(bytes, 4, 2);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::size_t record = 12 + std::size_t(i) * 16;
        if (bytes.compare(record, 4, "name") != 0)
            continue;
        const std::size_t table = Number(bytes, record + 8, 4);
        const std::uint32_t count = Number(bytes, table + 2, 2), storage = Number(bytes, table + 4, 2);
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::size_t at = table + 6 + std::size_t(n) * 12;
            if (Number(bytes, at, 2) == platform && Number(bytes, at + 6, 2) == 6)
                found.emplace_back(table + storage + Number(bytes, at + 10, 2), Number(bytes, at + 8, 2));
        }
    }
    return found;
}

TEST(SfntName, EveryRealFileGivesTheNameOfItsFaceOrNone)
{
    const FreeType::Library::Ptr library(new FreeType::Library);
    int files = 0, answered = 0;
    for (const fs::path& folder : {fs::path(CMapTesting::BuildResources()) / "Fonts", fs::path("/usr/share/fonts")}) {
        std::error_code ec;
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string extension = it->path().extension().string();
            if (extension != ".ttf" && extension != ".otf" && extension != ".ttc")
                continue;
            SCOPED_TRACE(it->path().string());
            const std::string direct = SfntPostScriptName(it->path().wstring());
            ++files;
            if (direct.empty())
                continue;
            ++answered;
            EXPECT_EQ(FreeTypeName(library, CMapTesting::ReadFileBytes(it->path())), direct);
        }
    }
    // The shipped Liberation faces at least.
    EXPECT_GE(answered, 12);
    EXPECT_GE(files, answered);
    EXPECT_EQ("", SfntPostScriptName(L"/nonexistent/face.ttf"));
    EXPECT_EQ("", SfntPostScriptName((fs::path(CMapTesting::BuildResources()) / "Fonts" / "NimbusSans-Regular.pfb").wstring()));
}

TEST(SfntName, EditedNameRecordsGiveFreeTypesNameOrNone)
{
    const FreeType::Library::Ptr library(new FreeType::Library);
    const std::string sans = CMapTesting::ReadFileBytes(fs::path(CMapTesting::BuildResources()) / "Fonts" / "LiberationSans-Regular.ttf");
    ASSERT_EQ("LiberationSans", SfntPostScriptNameOf(sans));
    const auto windows = NameStrings(sans, 3), macintosh = NameStrings(sans, 1);
    ASSERT_FALSE(windows.empty());
    ASSERT_FALSE(macintosh.empty());
    // Each edit: the byte at an offset into the first Windows or Macintosh
    // string, and its new value.
    const struct {
        bool windows;
        std::size_t at;
        char value;
        const char* expected; // null: no answer
    } cases[] = {
        {true, 1, 'X', "XiberationSans"},     // a plain name
        {true, 1, '(', "LiberationSans"},     // a delimiter: FreeType takes the Macintosh name
        {true, 0, '\1', "LiberationSans"},    // beyond ASCII: the same
        {false, 0, 'Y', "LiberationSans"},    // the platforms disagree: Windows first, as FreeType
        {false, 0, '/', "LiberationSans"},    // a Macintosh name passed over
    };
    for (const auto& c : cases) {
        std::string edited = sans;
        const auto& where = (c.windows ? windows : macintosh).front();
        ASSERT_LT(c.at, where.second);
        edited[where.first + c.at] = c.value;
        SCOPED_TRACE(std::string(c.windows ? "windows " : "macintosh ") + std::to_string(c.at));
        const std::string direct = SfntPostScriptNameOf(edited);
        EXPECT_EQ(c.expected ? c.expected : "", direct);
        if (!direct.empty()) {
            EXPECT_EQ(FreeTypeName(library, edited), direct);
        }
    }
    // Both names unreadable, a cut file, a name table beyond the file: no answer.
    std::string both = sans;
    both[windows.front().first + 1] = '(';
    both[macintosh.front().first] = '(';
    EXPECT_EQ("", SfntPostScriptNameOf(both));
    EXPECT_EQ("", SfntPostScriptNameOf(sans.substr(0, sans.size() / 2)));
    EXPECT_EQ("", SfntPostScriptNameOf(sans.substr(0, 200)));
}

} // namespace
