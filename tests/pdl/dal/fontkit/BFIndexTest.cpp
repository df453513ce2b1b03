// The index of a CMap's bfchar and bfrange entries answers every code as the
// scan of the entries in load order does: first entry wins, bfchars before
// bfranges, a bfchar of the size asked for, ranges as boxes of bytes.
#include "pdl/dal/fontkit/BFIndex.h"

#include <gtest/gtest.h>

#include <random>

#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "pdl/dal/fontkit/ToUnicodeCMap.h"

namespace QVT_UNITY_ID {


using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::CMapTesting;
using CMapTesting::Bytes;
using CMapTesting::Text;

namespace {

// Bytes are read as unsigned char so that codes from 80 up shift to a digit index of 0 to 15; with
// a negative char, c >> 4 would index before the table. The byte 9F gives "9F".
std::string Hex(const std::string& codes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : codes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Codes of three and four bytes near every entry's codes, and some anywhere.
std::vector<std::string> LongProbes(const BFMappings& mappings)
{
    // An empty code among the seeds yields no probe, since the loop over byte positions below does
    // not run for it.
    std::vector<std::string> seeds;
    for (const BFChar& entry : mappings.m_Chars)
        seeds.push_back(entry.m_Code);
    for (const BFRange& range : mappings.m_Ranges) {
        seeds.push_back(range.m_Low);
        seeds.push_back(range.m_High);
    }
    // The fixed seed gives the same probes on each run, so a reported difference can be
    // reproduced.
    std::mt19937 random(117);
    std::vector<std::string> probes;
    // Changing one byte at a time by -1, 0 and 1 lands just outside, on and just inside the edge
    // of a box in that byte. A two-byte seed gives 2 * 3 variants of three probes, 18 in all.
    for (const std::string& seed : seeds)
        for (std::size_t at = 0; at < seed.size(); ++at)
            for (int delta : {-1, 0, 1}) {
                std::string probe = seed;
                // The sum is an int and the cast back wraps it: 00 - 1 becomes FF, and FF + 1
                // becomes 00.
                probe[at] = static_cast<char>(static_cast<unsigned char>(probe[at]) + delta);
                while (probe.size() < 4)
                    probe += static_cast<char>(random() & 0xFF);
                // One variant is asked as three bytes, as four, and with a further byte 41 behind
                // it, which shows whether text after a code disturbs the answer.
                probes.push_back(probe.substr(0, 3));
                probes.push_back(probe);
                probes.push_back(probe + "\x41");
            }
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t value = static_cast<std::uint32_t>(random());
        // High byte first, as codes are written in a CMap: 0x01020304 becomes 01 02 03 04.
        probes.push_back(Bytes({int(value >> 24), int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF)}));
    }
    return probes;
}

class BFIndexTest : public PrivateResourcesTest {};

// Both sides hold the same entries, so the scan serves as the reference and no expected texts are
// written down. In the first case, code 43 has no bfchar and lies in all three ranges; the first
// of them, <40> <45> <0030>, has to give 0033.
TEST_F(BFIndexTest, AnswersAsTheScanInLoadOrder)
{
    const struct {
        const char* name;
        std::string body;
        // What BFIndex::Build has to return for the entries: false when it declines to index them.
        // Lookups have to agree with the scan in either case.
        bool indexed;
    } cases[] = {
        {"one byte, repeated and overlapping",
         "3 beginbfchar <41> <0061> <41> <0062> <45> <0065> endbfchar\n"
         "3 beginbfrange <40> <45> <0030> <43> <50> <0070> <00> <FF> <0100> endbfrange",
         true},
        {"mixed lengths",
         "2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
         "4 beginbfchar <01> <0078> <0102> <0079> <010203> <007A> <01020304> <0041> endbfchar\n"
         "3 beginbfrange <8140> <9FFC> <3000> <0100> <01FF> <0200> <02> <05> <0300> endbfrange\n"
         "1 beginbfchar <0101> <0042> endbfchar",
         true},
        {"bfrange arrays overridden and overriding",
         "3 beginbfrange <0010> <0012> [<0041> <0042> <0043>] <0011> <0011> [<0058>]\n"
         "<0000> <00FF> <0020> endbfrange\n1 beginbfchar <0012> <0059> endbfchar",
         true},
        {"two-byte boxes",
         "4 beginbfrange <1020> <30F0> <4E00> <0000> <FFFF> <0000> <2000> <20FF> <0041>\n"
         "<3000> <3FFF> <0042> endbfrange",
         true},
        {"three and four bytes",
         "4 beginbfrange <000000> <0000FF> <0041> <01000000> <01FF00FF> <0100> <00000000> <FFFFFFFF> <0200>\n"
         "<02030405> <02030409> <0300> endbfrange\n"
         "3 beginbfchar <01020304> <0061> <01020304> <0062> <ABCDEF> <0063> endbfchar",
         true},
        {"damaged entries",
         "4 beginbfrange <20> <2F> [<0041>] <38> <20> [<0080> <0081>] <30> <3F> <> <0100> <02> <0050>\n"
         "<40> <4F> <0070> endbfrange\n"
         "3 beginbfchar <4> <0041> <0100> <> <31> <0078> endbfchar\n"
         "2 beginbfrange <3000> <30FF> [<0041> <0042>] <30> <3F> <0070> endbfrange",
         true},
        {"a box of too many runs is scanned",
         "2 beginbfrange <00000000> <FEFEFEFE> <0041> <80> <90> <0030> endbfrange\n"
         "1 beginbfchar <7F7F7F7F> <0078> endbfchar",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToUnicodeCMap cmap;
        cmap.Load(Text(Wrap(c.body)));
        const BFMappings& indexed = cmap.m_Mappings;
        // Without entries both sides would miss on all probes and the comparison would pass
        // without testing anything.
        ASSERT_FALSE(indexed.m_Chars.empty() && indexed.m_Ranges.empty());
        BFIndex index;
        // This index is built just to check the result of Build; the lookups below go through the
        // CMap's own mappings. In the last case three leading bytes of 00 to FE make 255 * 255 *
        // 255 = 16581375 separate runs of last bytes, and Build has to refuse.
        EXPECT_EQ(c.indexed, index.Build(indexed.m_Chars, indexed.m_Ranges));
        // The same lists unindexed: the scan.
        BFMappings scanned;
        scanned.m_Chars = indexed.m_Chars;
        scanned.m_Ranges = indexed.m_Ranges;

        // The code bytes, and the size handed to Find: 0 leaves the length open, another value
        // asks for a bfchar of that length.
        std::vector<std::pair<std::string, std::size_t>> probes;
        // All two-byte codes are asked with sizes 0 and 2, and all one-byte codes with size 0
        // alone and size 1 before a further byte: 131072 + 512 probes.
        for (int code = 0; code < 0x10000; ++code) {
            probes.push_back({Bytes({code >> 8, code & 0xFF}), 0});
            probes.push_back({Bytes({code >> 8, code & 0xFF}), 2});
            if (code < 0x100) {
                probes.push_back({Bytes({code}), 0});
                probes.push_back({Bytes({code, 0x02}), 1});
            }
        }
        for (const std::string& probe : LongProbes(indexed))
            for (std::size_t size : {0, 1, 3, 4})
                probes.push_back({probe, size});

        int differences = 0;
        for (const auto& probe : probes) {
            // Find takes the wanted size in and gives the matched size back through the same
            // variable, so the two lookups need a copy of their own.
            std::size_t sizeIndexed = probe.second, sizeScanned = probe.second;
            // Both texts start from the same mark, so a miss that clears the text on one side and
            // leaves it on the other counts as a difference.
            std::u16string textIndexed = u"?", textScanned = u"?";
            const bool foundIndexed = indexed.Find(probe.first, sizeIndexed, textIndexed);
            const bool foundScanned = scanned.Find(probe.first, sizeScanned, textScanned);
            const bool same = foundIndexed == foundScanned && sizeIndexed == sizeScanned &&
                              textIndexed == textScanned &&
                              indexed.CodeLength(probe.first) == scanned.CodeLength(probe.first);
            // The counter is raised for all differences, but just the first five are printed; a
            // broken index would otherwise flood the log with thousands of lines.
            if (!same && ++differences <= 5)
                ADD_FAILURE() << Hex(probe.first) << " size " << probe.second << ": found " << foundIndexed
                              << " size " << sizeIndexed << ", the scan found " << foundScanned << " size "
                              << sizeScanned;
        }
        EXPECT_EQ(0, differences);
    }
}

// What the index answers, spelled out, for the cases where the first entry
// is not the nearest one.
TEST_F(BFIndexTest, FirstEntryOfAnyLengthAndBoxes)
{
    ToUnicodeCMap cmap;
    cmap.Load(Text(Wrap("2 beginbfchar <0102> <0079> <01> <0078> endbfchar\n"
                        "3 beginbfrange <8140> <9FFC> <3000> <8100> <81FF> <0041> <02000000> <02FF00FF> <0100> "
                        "endbfrange")));
    std::size_t size = 0;
    std::u16string text;
    // The two-byte bfchar comes first and wins over the one-byte one.
    ASSERT_TRUE(cmap.FindUnicode(Bytes({0x01, 0x02}), size, text));
    EXPECT_EQ(u"y", text);
    EXPECT_EQ(2u, size);
    // Asking for one byte passes over the two-byte entry: the leading 01 matches <01> and the 02
    // behind it is left alone.
    size = 1;
    ASSERT_TRUE(cmap.FindUnicode(Bytes({0x01, 0x02}), size, text));
    EXPECT_EQ(u"x", text);
    // 81 20 lies between 8140 and 9FFC as a number, not in the box: the
    // later range answers.
    size = 0;
    ASSERT_TRUE(cmap.FindUnicode(Bytes({0x81, 0x20}), size, text));
    EXPECT_EQ(std::u16string(1, char16_t(0x0041 + 0x20)), text);
    ASSERT_TRUE(cmap.FindUnicode(Bytes({0x82, 0x41}), size, text));
    // The offset is the difference of the codes as numbers, 8241 - 8140 = 101 hex. Counting the
    // codes inside the box would give BE instead: 189 in row 81, then one more.
    EXPECT_EQ(std::u16string(1, char16_t(0x3000 + 0x101)), text);
    // Four bytes, beyond the direct tables: in the box and beside it.
    ASSERT_TRUE(cmap.FindUnicode(Bytes({0x02, 0x7F, 0x00, 0x05}), size, text));
    EXPECT_EQ(4u, size);
    // The code lies 7F0005 above the low end 02000000, and just the low 16 bits of that show in
    // the text: 0100 + 0005.
    EXPECT_EQ(std::u16string(1, char16_t(0x0105)), text);
    size = 0;
    // The third byte 01 is outside 00 to 00, although the code lies between the two ends as a
    // number. The miss leaves the size at 0.
    EXPECT_FALSE(cmap.FindUnicode(Bytes({0x02, 0x7F, 0x01, 0x05}), size, text));
    EXPECT_EQ(0u, size);
}

} // namespace

} // namespace QVT_UNITY_ID
