// The installed-font index: names split into words, the exact-match test,
// and the scan of font folders with its aliases and common faces.
#include "pdl/dal/fontkit/FontCollector.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "pdl/dal/fontkit/FontTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using CMapTesting::Code;
using CMapTesting::LastCode;
typedef Fonts::FontCollector Collector;
typedef Fonts::FontRecord Record;
namespace fs = std::filesystem;

namespace {

// With no system folders given, a collector finds faces through the resource folder and the places
// that stand in for it.
const std::vector<std::wstring> kNoSystemFolders;

// The tests copy real fonts from these two folders. Where a file is not installed the copy throws,
// and the test fails at that point and not in a later comparison.
const fs::path kLiberation = "/usr/share/fonts/truetype/liberation2";
const fs::path kUrwType1 = "/usr/share/fonts/X11/Type1";

std::vector<std::string> Split(const std::string& psName)
{
    // The record starts without a name, which is what makes the split use the PostScript name.
    Record record;
    Collector::SplitPSNameComponents(record, psName);
    return record.Parts;
}

TEST(FontNames, PostScriptNamesSplitIntoWords)
{
    typedef std::vector<std::string> W;
    // A capital after a small letter starts a word, and the last of several capitals goes with the
    // small letters after it: "ABCDef" gives "ABC" and "Def". Some names depart from this: "LiHei"
    // stays whole, "Arial2" keeps its digit though "Wingdings3" does not, and "JCsmPC" gives
    // another name altogether. Hyphens and bytes beyond ASCII separate words and are dropped.
    const std::pair<const char*, W> cases[] = {
        {"ArialMT", W{"Arial", "MT"}},
        {"TimesNewRomanPS-BoldMT", W{"Times", "New", "Roman", "PS", "Bold", "MT"}},
        {"ABCDef", W{"ABC", "Def"}},
        {"Wingdings3", W{"Wingdings", "3"}},
        {"Arial2", W{"Arial2"}},
        {"LiHeiPro", W{"LiHei", "Pro"}},
        {"MSGothic", W{"MS", "Gothic"}},
        {"Li", W{"Li"}},
        {"LiberationSans-BoldItalic", W{"Liberation", "Sans", "Bold", "Italic"}},
        {"JCsmPC", W{"PCMyungjo"}},
        {"a\xC3\xA9z", W{"a", "z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Split(c.first)) << c.first;

    Record record;
    EXPECT_TRUE(Collector::SplitPSNameComponents(record, "TimesNewRomanPS-BoldMT"));
    // A record without a name gets one from the split, the words joined by single spaces.
    EXPECT_EQ("Times New Roman PS Bold MT", record.Name);
    Record empty;
    // A name that yields no words, whether empty or made of hyphens, returns false.
    EXPECT_FALSE(Collector::SplitPSNameComponents(empty, ""));
    EXPECT_FALSE(Collector::SplitPSNameComponents(empty, "--"));

    // With a name the name's words are taken and the PostScript name ignored.
    Record named;
    // Extra spaces make no empty words, and the name itself is not tidied: it keeps its spaces
    // after the call.
    named.Name = "  Courier   New ";
    EXPECT_TRUE(Collector::SplitPSNameComponents(named, "Ignored"));
    EXPECT_EQ((W{"Courier", "New"}), named.Parts);
    EXPECT_EQ("  Courier   New ", named.Name);
}

TEST(FontNames, ExactMatchAllowsOnlyIgnorableExtraWords)
{
    // Makes a record as a scan would need it for matching, with both its words and its name taken
    // from the PostScript name.
    const auto record = [](const char* psName) {
        Record r;
        Collector::SplitPSNameComponents(r, psName);
        return r;
    };
    const struct {
        const char* psName;
        const char* face;
        // The last ignorable word, which varies by row; "PS", "MT" and "MS" are passed in each of
        // them.
        const char* fourth;
        bool match;
    } cases[] = {
        {"TimesNewRomanPS-BoldMT", "Times New Roman Bold", nullptr, true},
        {"TimesNewRomanPS-BoldMT", "Times New Roman", "Regular", false},
        {"Arial-Regular", "Arial", "Regular", true},
        {"Arial-Regular", "Arial", nullptr, false},
        {"ArialMT", "Arial Bold", nullptr, false},
        {"ArialNarrow", "Arial", "Regular", false},
        {"MSArial", "Arial", nullptr, true},
    };
    // The first record has the words Times New Roman PS Bold MT. Against "Times New Roman Bold"
    // just PS and MT are left over, so it matches; against "Times New Roman" the word Bold is left
    // over too, so it does not. A word of the face that the record lacks also refuses, as with
    // "ArialMT" and "Arial Bold".
    for (const auto& c : cases)
        EXPECT_EQ(c.match, Collector::IsExactMatch(record(c.psName), c.face, "PS", "MT", "MS", c.fourth)) << c.psName;
    // This record has a name but was never split, and the match still works. Null ignorable words
    // are allowed.
    Record named;
    named.Name = "Gill Sans Condensed";
    EXPECT_TRUE(Collector::IsExactMatch(named, "Gill Sans Condensed", nullptr, nullptr, nullptr, nullptr));
    // An empty face name is an error and not a plain mismatch.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Collector::IsExactMatch(named, "", "PS", 0, 0, 0); }));
}

// Adds a scratch folder that plays the system's font folder, so that results do not depend on the
// fonts of the machine. Resource faces go under "Fonts" in m_Res, which comes from the base class.
class FontScanTest : public CMapTesting::PrivateResourcesTest {
protected:
    void Copy(const fs::path& from, const fs::path& to)
    {
        // The copy does not create folders itself. It also refuses to overwrite, so a test can use
        // each target once.
        fs::create_directories(to.parent_path());
        fs::copy_file(from, to);
    }
    void Write(const fs::path& to, const std::string& bytes)
    {
        fs::create_directories(to.parent_path());
        // Binary mode keeps the bytes as given. The stream is a temporary and closes at the end of
        // the statement, so the file is complete before a scan reads it.
        std::ofstream(to, std::ios::binary) << bytes;
    }
    // Keeps the order of the records, so a comparison with its result checks the order as well as
    // the choice of files.
    static std::vector<std::wstring> Paths(const Collector& index)
    {
        std::vector<std::wstring> paths;
        for (const Record& r : index.GetRecords())
            paths.push_back(r.FilePath);
        return paths;
    }

    PDL::Testing::ScratchDir m_System;
};

TEST_F(FontScanTest, SystemFoldersThenResourcesSortedAndFiltered)
{
    const fs::path sys = m_System.Path();
    const fs::path res = m_Res.Path() / "Fonts";
    // Copied before "a/mono.tte" but expected after it, which shows that the order comes from the
    // paths. The extension counts in capitals too.
    Copy(kLiberation / "LiberationSerif-Regular.ttf", sys / "b" / "SERIF.TTF");
    Copy(kLiberation / "LiberationMono-Regular.ttf", sys / "a" / "mono.tte");
    Copy(kUrwType1 / "NimbusSans-Regular.pfb", sys / "a" / "sans.pfb"); // not a system extension
    Write(sys / "a" / "broken.ttf", "not a font");                       // skipped quietly
    Copy(kUrwType1 / "URWGothic-Book.pfb", res / "gothic.pfb");         // "Gothic": left out
    Copy(kUrwType1 / "D050000L.pfb", res / "D050000L.pfb");              // reserved for ZapfDingbats
    Copy(kUrwType1 / "D050000L.pfb", res / "zapfding.ttf");              // another name: indexed
    // Subfolders are searched as well.
    Copy(kUrwType1 / "StandardSymbolsPS.pfb", res / "sub" / "symbol.pfb");
    Copy("/usr/share/fonts/opentype/urw-base35/C059-Roman.otf", res / "c059.otf"); // not a resource extension

    // The second folder does not exist and must be passed over without an error.
    const Collector index({sys.wstring(), (sys / "missing").wstring()});
    const std::vector<std::wstring> expected = {
        (sys / "a" / "mono.tte").wstring(), (sys / "b" / "SERIF.TTF").wstring(),
        (res / "sub" / "symbol.pfb").wstring(), (res / "zapfding.ttf").wstring()};
    EXPECT_EQ(expected, Paths(index));
    // Names come from the font data and not from the file: "mono.tte" gives "Liberation Mono", and
    // "zapfding.ttf" gives "D050000L".
    EXPECT_EQ("Liberation Mono", index.GetRecords()[0].Name);
    EXPECT_EQ("D050000L", index.GetRecords()[3].Name);

    // The list starts with an entry of its own to show that the call replaces the content: with
    // the entry kept there would be five and not four.
    Fonts::SystemFontList list = {{"stale", L"stale"}};
    index.GetSystemFonts(list);
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ("Standard Symbols PS", list[2].first);
    EXPECT_EQ(expected[2], list[2].second);
}

TEST_F(FontScanTest, ShippedFacesAnswerAsTheCommonFacesUnderTheirOwnNames)
{
    const fs::path res = m_Res.Path() / "Fonts";
    for (const char* name : {"LiberationSans-Regular.ttf", "LiberationSans-BoldItalic.ttf", "LiberationSerif-Bold.ttf",
                             "LiberationMono-Italic.ttf"})
        Copy(kLiberation / name, res / name);
    for (const char* name : {"NimbusSansNarrow-Regular.pfb", "NimbusSansNarrow-BoldOblique.pfb", "StandardSymbolsPS.pfb"})
        Copy(kUrwType1 / name, res / name);
    // An installed face of the system folder gets no alias.
    Copy(kLiberation / "LiberationSerif-Regular.ttf", m_System.Path() / "serif.ttf");

    const Collector index({m_System.Path().wstring()});
    // Four Liberation and three URW faces in the resource folder, and one in the system folder.
    ASSERT_EQ(8u, index.GetRecords().size());
    std::vector<std::string> aliases;
    for (const Collector::Alias& alias : index.GetAliases()) {
        aliases.push_back(alias.Record.Name);
        // Target is a position in the records. The alias repeats the file of that record under
        // another name.
        EXPECT_EQ(index.GetRecords()[alias.Target].FilePath, alias.Record.FilePath);
    }
    // Seven aliases for eight records, as the system face has none. They follow the order of the
    // resource files, so the alias of "LiberationMono-Italic.ttf" comes first.
    const std::vector<std::string> expected = {"Courier New Italic", "Arial Bold Italic", "Arial",
                                               "Times New Roman Bold", "Arial Narrow Bold Italic", "Arial Narrow",
                                               "Symbol"};
    EXPECT_EQ(expected, aliases);

    const struct {
        Collector::CommonFont key;
        const char* name; // null: absent
    } common[] = {
        {Collector::Arial, "Liberation Sans"},
        {Collector::ArialBoldItalic, "Liberation Sans Bold Italic"},
        {Collector::ArialNarrow, "Nimbus Sans Narrow Regular"},
        {Collector::TimesNewRomanBold, "Liberation Serif Bold"},
        {Collector::CourierNewItalic, "Liberation Mono Italic"},
        {Collector::GillSansCondensed, nullptr},
    };
    for (const auto& c : common) {
        // The answer is the face's own record and not its alias: the key Arial gives "Liberation
        // Sans".
        const Record* record = index.GetCommonFont(c.key);
        if (!c.name) {
            EXPECT_EQ(nullptr, record) << c.key;
            continue;
        }
        ASSERT_NE(nullptr, record) << c.key;
        EXPECT_EQ(c.name, record->Name);
        // Position 0 means that the path begins with the resource folder, so the face was not
        // taken from the system folder.
        EXPECT_EQ(0u, record->FilePath.find(res.wstring())) << c.key;
    }
    // A shipped face that no place holds answers as it would with its file,
    // which it names.
    const struct {
        Collector::CommonFont key;
        const char* file;
    } missing[] = {{Collector::TimesNewRoman, "LiberationSerif-Regular.ttf"},
                   {Collector::ArialNarrowBold, "NimbusSansNarrow-Bold.pfb"}};
    for (const auto& c : missing) {
        // TimesNewRoman counts as missing although the system folder holds the same face as
        // "serif.ttf": a system copy does not stand in for the shipped file.
        const Record* record = index.GetCommonFont(c.key);
        ASSERT_NE(nullptr, record) << c.key;
        EXPECT_EQ(c.file, record->MissingFile);
        // A record that is not null may thus have no file to open. An empty path together with
        // MissingFile tells this case.
        EXPECT_TRUE(record->FilePath.empty());
    }
}

TEST_F(FontScanTest, ADamagedOrEmptyIndexStillBuilds)
{
    // Neither a damaged shipped face nor an empty index stops documents from
    // opening: the damaged face is left out, and an empty index gives no face.
    Write(m_Res.Path() / "Fonts" / "broken.pfb", "%!PS-AdobeFont-1.0: damaged");
    Copy(kLiberation / "LiberationSans-Regular.ttf", m_Res.Path() / "Fonts" / "sans.ttf");
    const Collector damaged(kNoSystemFolders);
    ASSERT_EQ(1u, damaged.GetRecords().size());
    EXPECT_EQ("Liberation Sans", damaged.GetRecords()[0].Name);

    // Removes the folder itself, so the next scan meets a missing resource folder and not just an
    // empty one.
    fs::remove_all(m_Res.Path() / "Fonts");
    const Collector empty(kNoSystemFolders);
    EXPECT_TRUE(empty.GetRecords().empty());
    Fonts::SystemFontList list;
    empty.GetSystemFonts(list);
    EXPECT_TRUE(list.empty());
}

// The distribution's folders, searched after the resource folder, give only
// the faces named for them.
class DistributionFontsTest : public FontScanTest {
protected:
    // Each entry gives a resource folder, the folder to search in its place, and the file names
    // allowed from there. "Fonts" has two entries, one for each distribution folder.
    std::vector<CEL::FolderElsewhere> Elsewhere() const override
    {
        return {{L"Fonts", {kUrwType1.wstring() + L"/", {L"NimbusSans-Regular.pfb", L"D050000L.pfb"}}},
                {L"Fonts", {kLiberation.wstring() + L"/", {L"LiberationSans-Regular.ttf"}}}};
    }
};

TEST_F(DistributionFontsTest, OnlyTheNamedFacesAfterTheResourceFolder)
{
    Copy(kLiberation / "LiberationMono-Regular.ttf", m_Res.Path() / "Fonts" / "LiberationMono-Regular.ttf");
    // Three faces are expected although four files can be reached, since "D050000L.pfb" is
    // reserved and stays out of the index.
    const Collector index(kNoSystemFolders);
    const std::vector<std::wstring> expected = {(m_Res.Path() / "Fonts" / "LiberationMono-Regular.ttf").wstring(),
                                                (kUrwType1 / "NimbusSans-Regular.pfb").wstring(),
                                                (kLiberation / "LiberationSans-Regular.ttf").wstring()};
    EXPECT_EQ(expected, Paths(index));
    // The Dingbats face is found by name, not indexed.
    EXPECT_EQ((kUrwType1 / "D050000L.pfb").wstring(), COS::GetResourceFullPath(L"Fonts/D050000L.pfb", false));
    // This file is not among the names allowed for the folder, so the lookup by path ends in an
    // error.
    EXPECT_EQ("CEL::externalResourceNotFound", LastCode([] { COS::GetResourceFullPath(L"Fonts/C059-Roman.pfb", false); }));
}

} // namespace

} // namespace QVT_UNITY_ID
