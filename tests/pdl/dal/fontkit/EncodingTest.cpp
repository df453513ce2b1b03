// The built-in glyph-name tables and their two lookups.
#include "pdl/dal/fontkit/Encoding.h"

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Talvorennick::PDL::DAL::FontKit;

namespace {

// Pairs a table with a label, so that a failure inside the loop over the tables can be traced to
// the one that gave it. The table is held by reference and stays owned by the library.
struct Table {
    const char* label;
    const TextEnc& table;
};

// The list that the .notdef test walks. A table that is not entered here is not covered by that
// test.
const Table kTables[] = {
    {"IntEncStandard", g_IntEncStandard},         {"IntEncMacRoman", g_IntEncMacRoman},
    {"IntEncWinAnsi", g_IntEncWinAnsi},           {"IntEncMacExpert", g_IntEncMacExpert},
    {"IntEncSymbol", g_IntEncSymbol},             {"IntEncZapfDingbats", g_IntEncZapfDingbats},
    {"IntEncMacOS", g_IntEncMacOS},               {"IntEncPDF", g_IntEncPDF},
    {"ExtEncZapfDingbats", g_ExtEncZapfDingbats}, {"ExtEncSymbol", g_ExtEncSymbol},
    {"ExtEncASCIIControl", g_ExtEncASCIIControl}, {"UniEncAdobe", g_UniEncAdobe},
    {"UniEncAdditional", g_UniEncAdditional},     {"UniEncZapfDingbats", g_UniEncZapfDingbats},
    {"UniEncLucidaMath", g_UniEncLucidaMath},
};

// The number of codes 0 to 255 that have a name.
int NamedCodes(const TextEnc& table)
{
    // The counter is wider than a byte, so the loop can reach 256 and end. Code 0 counts too, as
    // it answers .notdef.
    int n = 0;
    std::string name;
    for (unsigned code = 0; code < 256; ++code)
        n += table.GetName(static_cast<unsigned short>(code), name) ? 1 : 0;
    return n;
}

TEST(Encoding, EveryTableAnswersNotdefAndRefusesOtherNames)
{
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.label);
        // The value 99 is a marker: finding 0 afterwards proves that the lookup wrote the code and
        // did not leave it as it was.
        unsigned short code = 99;
        EXPECT_TRUE(t.table.GetCode(".notdef", code));
        EXPECT_EQ(0, code);
        // Set again because the lookup before left 0, and a refused lookup must write 0 by itself.
        code = 99;
        EXPECT_FALSE(t.table.GetCode("", code));
        EXPECT_EQ(0, code);
        // The literal is in two pieces because A is a hexadecimal digit: in one piece the escape
        // would run on and take it in. The name starts with a byte beyond ASCII, which must be
        // refused like an unknown name.
        EXPECT_FALSE(t.table.GetCode("\x80" "A", code));
        std::string name;
        EXPECT_TRUE(t.table.GetName(0, name));
        EXPECT_EQ(".notdef", name);
    }
    // A table without names or records refuses even .notdef. The two lookups differ on failure:
    // GetCode sets the code to 0, while GetName leaves the text alone.
    const TextEnc none(nullptr, nullptr);
    unsigned short code = 5;
    std::string name = "kept";
    EXPECT_FALSE(none.GetCode(".notdef", code));
    EXPECT_EQ(0, code);
    EXPECT_FALSE(none.GetName(0, name));
    EXPECT_EQ("kept", name);
}

TEST(Encoding, SingleByteTablesHaveTheirPublishedSize)
{
    // Named codes, .notdef at 0 included.
    const struct {
        const TextEnc& table;
        // Counts codes, not names: a name listed under two codes adds two, and two names sharing
        // one code add one.
        int codes;
    } cases[] = {{g_IntEncStandard, 150}, {g_IntEncMacRoman, 209}, {g_IntEncWinAnsi, 219},
                 {g_IntEncMacExpert, 166}, {g_IntEncSymbol, 190},  {g_IntEncZapfDingbats, 203},
                 {g_IntEncMacOS, 223},     {g_IntEncPDF, 230}};
    for (const auto& c : cases)
        EXPECT_EQ(c.codes, NamedCodes(c.table));
}

TEST(Encoding, NamesAndValues)
{
    // Lookups from name to code. A row that is not found expects 0, the value a refused lookup
    // writes. Rows with the same name show how tables differ: "Euro" is 0xA0 in g_IntEncSymbol but
    // 0xF0A0 in g_ExtEncSymbol, which is the same code plus 0xF000.
    const struct {
        const TextEnc& table;
        const char* name;
        bool found;
        unsigned short code;
    } codes[] = {
        {g_IntEncStandard, "A", true, 0x41},
        {g_IntEncStandard, "a", true, 0x61},
        {g_IntEncStandard, "Aacute", false, 0},
        {g_IntEncWinAnsi, "space", true, 0x20},
        {g_IntEncWinAnsi, "nbspace", true, 0xA0},
        {g_IntEncWinAnsi, "softhyphen", true, 0xAD},
        {g_IntEncWinAnsi, "hyphen", true, 0x2D},
        {g_IntEncMacRoman, "currency", true, 0xDB},
        {g_IntEncMacRoman, "nbspace", true, 0xCA},
        {g_IntEncMacOS, "Delta", true, 0xC6},
        {g_IntEncMacOS, "Euro", true, 0xDB},
        {g_IntEncMacOS, "currency", false, 0},
        {g_IntEncPDF, "breve", true, 0x18},
        {g_IntEncPDF, "bullet", true, 0x80},
        {g_IntEncPDF, "Euro", true, 0xA0},
        {g_IntEncSymbol, "Euro", true, 0xA0},
        {g_ExtEncSymbol, "Euro", true, 0xF0A0},
        {g_IntEncZapfDingbats, "a101", true, 0xA1},
        {g_ExtEncZapfDingbats, "a101", true, 0x00C0},
        {g_ExtEncZapfDingbats, "a123", true, 0xAF},
        {g_ExtEncZapfDingbats, "a1", true, 0x21},
        {g_ExtEncASCIIControl, "CAN", true, 0x18},
        {g_UniEncAdobe, "Delta", true, 0x0394},
        {g_UniEncAdobe, "space", true, 0x0020},
        {g_UniEncAdobe, "lamedholam", true, 0x05DC},
        {g_UniEncAdobe, "Tcommaaccent", true, 0x021A},
        {g_UniEncAdobe, "rightanglene", true, 0x2510},
        {g_UniEncZapfDingbats, "a1", true, 0x2701},
        {g_UniEncZapfDingbats, "a89", true, 0xF8D7},
        {g_UniEncLucidaMath, "uni23A7.turned", true, 0xE03D},
        {g_UniEncLucidaMath, "uni2215", false, 0},
        {g_UniEncAdditional, "behisolated", true, 0xFE8F},
        {g_UniEncAdditional, "slashBig", true, 0x2215},
        {g_UniEncAdditional, "ceilingleftbig", true, 0x2308},
        {g_UniEncAdditional, "unionsqdisplay", true, 0x2294},
        {g_UniEncAdditional, "intersectiontext", true, 0x22C2},
        {g_UniEncAdditional, "numero", true, 0x2116},
    };
    for (const auto& c : codes) {
        // Set anew for each row, so that a code left by the row before cannot pass for an answer.
        unsigned short code = 99;
        EXPECT_EQ(c.found, c.table.GetCode(c.name, code)) << c.name;
        EXPECT_EQ(c.code, code) << c.name;
    }

    // Lookups from code to name. The two directions need not be inverse: in g_UniEncAdobe the code
    // 0x2206 gives "Delta", yet "Delta" gives 0x0394 in the rows above, because two codes share
    // the name and the name lookup answers with one of them.
    const struct {
        const TextEnc& table;
        unsigned short code;
        const char* name;
    } names[] = {
        {g_UniEncAdobe, 0x2206, "Delta"},       {g_UniEncAdobe, 0x00A0, "nbspace"},
        {g_UniEncAdobe, 0x0410, "Acyrillic"},   {g_UniEncAdobe, 0x0162, "Tcedilla"},
        {g_ExtEncASCIIControl, 0x1F, "IS1"},    {g_ExtEncASCIIControl, 0x1C, "FS"},
        {g_IntEncWinAnsi, 0xA0, "nbspace"},     {g_IntEncWinAnsi, 0xAD, "softhyphen"},
        {g_IntEncWinAnsi, 0x95, "bullet"},      {g_IntEncMacRoman, 0xCA, "nbspace"},
    };
    for (const auto& c : names) {
        std::string name;
        EXPECT_TRUE(c.table.GetName(c.code, name)) << c.name;
        EXPECT_EQ(c.name, name);
    }

    // Codes without a name leave the text as it was.
    for (unsigned short code : {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        // A fresh text for each code, so that one lookup that writes does not spoil the check of
        // the next.
        std::string name = "kept";
        EXPECT_FALSE(g_IntEncWinAnsi.GetName(code, name)) << code;
        EXPECT_EQ("kept", name);
    }
    std::string name = "kept";
    EXPECT_FALSE(g_IntEncStandard.GetName(0x80, name));
    EXPECT_FALSE(g_ExtEncASCIIControl.GetName(0x7F, name));
    EXPECT_EQ("kept", name);
}

} // namespace

namespace {

// A table in the generated form from {name, code} pairs, a null name for a
// separator or the terminator.
struct MadeTable {
    // The names one after another, each with its closing null. For ".notdef", "ab", "a" the
    // offsets are 0, 8 and 11.
    std::string names;
    // Records refer to names by offset and not by pointer, so the string may move in memory while
    // it grows.
    std::vector<TextEnc::GlyphName> records;

    // In the tables made below, a null name with code 1 separates two groups and one with code 0
    // ends the table.
    explicit MadeTable(const std::vector<std::pair<const char*, unsigned short> >& pairs)
    {
        for (const auto& pair : pairs) {
            if (!pair.first) {
                // Nothing is added to the names here, so the offsets of the names that follow are
                // not affected.
                records.push_back({TextEnc::kNoName, pair.second});
                continue;
            }
            // The offset is the size before the name is added, so this must come before the
            // append.
            records.push_back({static_cast<std::uint32_t>(names.size()), pair.second});
            // The extra byte copies the closing null, without which a name would run on into the
            // next one.
            names.append(pair.first, std::strlen(pair.first) + 1);
        }
    }
};

// The sections of the single-byte encodings' data file: name -> codes.
std::map<std::string, std::map<std::string, std::set<unsigned> > > ReadEncodingData()
{
    // If the file can't be opened the result is an empty map, which the test using it reports as a
    // missing section.
    std::ifstream in(std::string(QVT_TEST_DATA_DIR) + "/../../pdl/dal/fontkit/data/encodings.txt");
    std::map<std::string, std::map<std::string, std::set<unsigned> > > sections;
    // Points into the outer map. This stays valid while sections are added, since a std::map does
    // not move its elements.
    std::map<std::string, std::set<unsigned> >* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // Takes the text between the brackets: in "[Symbol]" the closing one is at 7, so 6
            // characters are taken from position 1. A header that comes again continues its
            // section.
            current = &sections[line.substr(1, line.find(']') - 1)];
            continue;
        }
        std::istringstream fields(line);
        unsigned code = 0;
        std::string name;
        // The code comes first and is read as hexadecimal, so "41 A" gives 65 and "A". Anything
        // after the name is ignored.
        fields >> std::hex >> code >> name;
        // Lines before the first header belong to no section and are dropped.
        if (current)
            (*current)[name].insert(code);
    }
    return sections;
}

} // namespace

// The generated tables against the data file they are made from: every name
// of a single-byte encoding gives its code (the lowest of a name listed
// twice), every code one of its names, and no code is named that the file
// does not name.
TEST(Encoding, SingleByteTablesAnswerAsTheirDataFile)
{
    const auto sections = ReadEncodingData();
    const struct {
        const char* section;
        const TextEnc& table;
        // Added to the file's codes, so that one section can check two tables: "Symbol" serves
        // g_IntEncSymbol as it stands and g_ExtEncSymbol shifted by 0xF000.
        unsigned offset;
    } cases[] = {{"Standard", g_IntEncStandard, 0},         {"MacRoman", g_IntEncMacRoman, 0},
                 {"WinAnsi", g_IntEncWinAnsi, 0},           {"MacExpert", g_IntEncMacExpert, 0},
                 {"Symbol", g_IntEncSymbol, 0},             {"ZapfDingbats", g_IntEncZapfDingbats, 0},
                 {"PDFDoc", g_IntEncPDF, 0},                {"Symbol", g_ExtEncSymbol, 0xF000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + (c.offset ? " + F000" : ""));
        // Ends the test here if the section is missing, before the call to at() below would throw.
        ASSERT_TRUE(sections.count(c.section));
        const auto& records = sections.at(c.section);
        // The records turned round, from a code to the names listed for it, for the check by code
        // further down.
        std::map<unsigned, std::set<std::string> > namesOf;
        for (const auto& record : records) {
            unsigned short code = 0;
            EXPECT_TRUE(c.table.GetCode(record.first, code)) << record.first;
            // The codes are in a sorted set, so the first one is the lowest, which is the answer
            // due for a name listed more than once.
            EXPECT_EQ(*record.second.begin() + c.offset, code) << record.first;
            for (unsigned value : record.second)
                namesOf[value + c.offset].insert(record.first);
        }
        for (unsigned code = c.offset; code < c.offset + 256; ++code) {
            std::string name;
            const bool named = c.table.GetName(static_cast<unsigned short>(code), name);
            // Code 0 answers .notdef whatever the file lists, so it is checked apart. The shifted
            // table has no such exception: 0xF000 is compared like its other codes.
            if (code == c.offset && !c.offset) {
                EXPECT_EQ(".notdef", name);
                continue;
            }
            // Works both ways: a code of the file that the table lacks fails, and so does a named
            // code that the file lacks.
            EXPECT_EQ(namesOf.count(code) != 0, named) << code;
            if (named) {
                // Where several names share a code, any of them is accepted; the order of the file
                // is not checked here.
                EXPECT_TRUE(namesOf[code].count(name)) << code << " " << name;
            }
        }
    }
}

TEST(Encoding, ALookupByNameGivesTheFirstRecordOfItsGroup)
{
    // Groups out of order within, a name twice (the first answers), names
    // that are prefixes of others, and a record of another first byte
    // inside a group (found from that record on, up to the separator).
    static const MadeTable made({{".notdef", 0}, {"ab", 1},  {"a", 2},      {"abc", 3},  {"a1", 4},
                                 {"ab", 5},      {"b", 6},   {"a10", 7},    {nullptr, 1}, {"zeta", 8},
                                 {"z", 9},       {"zeta", 10}, {nullptr, 1}, {"quote", 11}, {nullptr, 0}});
    // The table gets raw pointers into the made data, so that data must live as long as the table
    // and stay unchanged. Both are static for this.
    static const TextEnc table(made.names.data(), made.records.data());
    const struct {
        // A std::string and not a pointer, because one row holds a null inside the name: the four
        // bytes "ab\0c" must not be taken for "ab".
        std::string name;
        bool found;
        unsigned short code;
    } cases[] = {{"ab", true, 1},      {"a", true, 2},     {"abc", true, 3},   {"a1", true, 4},
                 {"a10", true, 7},     {"zeta", true, 8},  {"z", true, 9},     {"quote", true, 11},
                 {".notdef", true, 0}, {"abcd", false, 0}, {"a0", false, 0},   {"aa", false, 0},
                 {"zz", false, 0},     {"q", false, 0},    {"b", true, 6},    {std::string("ab\0c", 4), false, 0},
                 {"", false, 0},       {"c", false, 0}};
    // "ab" has codes 1 and 5 and must give 1. "b" stands in the group of "a" and is still found,
    // with 6, while "q" is just the start of "quote" and gives nothing.
    for (const auto& c : cases) {
        unsigned short code = 99;
        EXPECT_EQ(c.found, table.GetCode(c.name, code)) << c.name;
        EXPECT_EQ(c.code, code) << c.name;
    }
}

TEST(Encoding, ALookupByValueGivesTheFirstRecordInTableOrder)
{
    // A value twice in one group and across groups, below 256 and beyond
    // (where the records are read one by one).
    static const MadeTable made({{".notdef", 0}, {"b", 7}, {"a", 7}, {nullptr, 1}, {"c", 300}, {"e", 5},
                                 {"d", 300}, {nullptr, 1}, {"f", 5}, {"g", 255}, {nullptr, 1}, {nullptr, 0}});
    static const TextEnc table(made.names.data(), made.records.data());
    const struct {
        // 255 and 256 stand on the two sides of the limit. 5 is in the second and third groups and
        // gives "e", the earlier one; 300 is twice in one group and gives "c".
        unsigned short code;
        const char* name; // null: none
    } cases[] = {{0, ".notdef"}, {7, "b"}, {5, "e"}, {255, "g"}, {300, "c"}, {6, nullptr}, {256, nullptr},
                 {301, nullptr}};
    for (const auto& c : cases) {
        std::string name = "kept";
        EXPECT_EQ(c.name != nullptr, table.GetName(c.code, name)) << c.code;
        // A code without a record must leave the text at "kept", so that word is expected where
        // the row has no name.
        EXPECT_EQ(c.name ? c.name : "kept", name) << c.code;
    }
}
