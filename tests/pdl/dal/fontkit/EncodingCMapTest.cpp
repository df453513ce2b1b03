// Encoding CMaps: the built-in Identity CMaps, the predefined CMap files,
// and loading and lookups of CMap programs.
#include "pdl/dal/fontkit/EncodingCMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"
#include "pdl/dal/fontkit/CMapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using namespace Talvorennick::PDL::DAL::FontKit::CMapTesting;
using CMapTesting::Bytes;
using CMapTesting::Code;
using CMapTesting::LastCode;
using CMapTesting::Text;

namespace {

// Checks encoding CMaps from three sources: the built-in Identity names, files of a resource
// directory and short programs written in the tests. Loaded puts the section text into a complete
// program and loads it from a stream, and ToCID then asks for single codes. The lookups expect the
// first matching entry to win, in the order cidchar, cidrange, notdefrange, and a base CMap to be
// asked only for codes the CMap's own code space does not cover. Failures are compared by error
// code, with the innermost cause first where the whole list matters.
EncodingCMap::Ptr Loaded(const std::string& body)
{
    const EncodingCMap::Ptr cmap(new EncodingCMap);
    cmap->Load(Text(Wrap(body)));
    return cmap;
}

// The length is passed through and not returned, so that a test can still see what a lookup wrote
// there before it threw.
CID ToCID(const EncodingCMap& cmap, const std::string& bytes, std::size_t& length)
{
    CID cid = 0;
    cmap.CharCode2CID(bytes, length, cid);
    return cid;
}

// Runs over the build's resources, where the predefined CMap files are found by name.
class EncodingCMapTest : public CMapTest {};

TEST_F(EncodingCMapTest, IdentityHAndV)
{
    EncodingCMap horizontal;
    horizontal.LoadStandard("Identity-H");
    // Only the first two of the three bytes form the code; the rest belongs to the text after it.
    EXPECT_EQ(2u, horizontal.GetCharCodeSize(Bytes({0x12, 0x34, 0x56})));
    std::size_t length = 0;
    EXPECT_EQ(4660u, ToCID(horizontal, Bytes({0x12, 0x34}), length));
    EXPECT_EQ(2u, length);
    std::string code;
    horizontal.CID2CharCode(4660, code);
    EXPECT_EQ(Bytes({0x12, 0x34}), code);
    // CID 0 has no way back to a code: it is refused as a parameter, although the forward
    // direction may give it.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { horizontal.CID2CharCode(0, code); }));
    EXPECT_TRUE(horizontal.IsHorWriteMode());
    EXPECT_EQ("Adobe", horizontal.m_Registry);
    EXPECT_EQ("Identity", horizontal.m_Ordering);

    // Every code of Identity-H has two bytes.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { horizontal.GetCharCodeSize(Bytes({0x12})); }));
    // The 9 is a marker: when not even the length of the code is known, the failing lookup must
    // leave the variable untouched.
    length = 9;
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { ToCID(horizontal, Bytes({0x12}), length); }));
    EXPECT_EQ(9u, length);

    EncodingCMap vertical;
    vertical.LoadStandard("Identity-V");
    EXPECT_FALSE(vertical.IsHorWriteMode());
    // Identity-V holds no cidrange itself, yet must map in both directions like Identity-H.
    EXPECT_TRUE(vertical.m_CIDRanges.empty());
    EXPECT_EQ(4660u, ToCID(vertical, Bytes({0x12, 0x34}), length));
    vertical.CID2CharCode(4660, code);
    EXPECT_EQ(Bytes({0x12, 0x34}), code);

    // Only the exact names are built in; others are looked up as files.
    for (const char* name : {"identity-h", "Identity-H "})
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { EncodingCMap().LoadStandard(name); })) << name;
}

// Every cidchar and cidrange line of a predefined CMap file, read here with
// a regular expression, gives the same CIDs through the loaded CMap.
void ExpectTheCIDsOfTheFile(const std::string& name)
{
    SCOPED_TRACE(name);
    EncodingCMap cmap;
    cmap.LoadStandard(name);
    std::ifstream file(std::filesystem::path(QVT_BUILD_DIR) / "res" / "CMaps" / name);
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    // One code before the decimal number is a cidchar line, two are a cidrange line. Code-space
    // pairs have no number after them and so do not match.
    const std::regex line("<([0-9a-fA-F]+)>\\s*(?:<([0-9a-fA-F]+)>\\s*)?(\\d+)\\s*\\n");
    auto hex = [](const std::string& digits) {
        std::string bytes;
        // Two digits make one byte, and a single digit left at the end is dropped.
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
        return bytes;
    };
    std::size_t checked = 0;
    const std::size_t notdef = all.find("endnotdefrange");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), line); it != std::sregex_iterator(); ++it) {
        // Lines up to the end of the notdef section are skipped, because a notdef entry answers
        // only where no cidchar or cidrange does.
        if (notdef != std::string::npos && static_cast<std::size_t>(it->position()) < notdef)
            continue;
        const std::string low = hex((*it)[1]);
        const std::string high = (*it)[2].matched ? hex((*it)[2]) : low;
        const CID first = static_cast<CID>(std::stoul((*it)[3]));
        std::size_t length = 0;
        EXPECT_EQ(first, ToCID(cmap, low, length)) << (*it)[0];
        EXPECT_EQ(low.size(), length);
        // The record works out the CID of the high code from the first CID. For a cidchar line low
        // and high are equal, so the last CID is the first one.
        CIDRange range(low, high, first);
        EXPECT_EQ(range.m_LastCID, ToCID(cmap, high, length)) << (*it)[0];
        ++checked;
    }
    // Without a minimum, a file that could not be read or an expression that matches nothing would
    // pass.
    EXPECT_GT(checked, 100u);
}

TEST_F(EncodingCMapTest, PredefinedCMapsGiveTheCIDsOfTheirFiles)
{
    ExpectTheCIDsOfTheFile("90ms-RKSJ-H");
    ExpectTheCIDsOfTheFile("UniJIS-UCS2-H");

    EncodingCMap rksj;
    rksj.LoadStandard("90ms-RKSJ-H");
    EXPECT_EQ("Japan1", rksj.m_Ordering);
    // 0x41 is a code by itself, while 0x81 starts a code of two bytes.
    EXPECT_EQ(1u, rksj.GetCharCodeSize(Bytes({0x41, 0x81})));
    EXPECT_EQ(2u, rksj.GetCharCodeSize(Bytes({0x81, 0x40})));
    // The notdef range of the control codes counts up from its CID.
    std::size_t length = 0;
    EXPECT_EQ(231u + 5, ToCID(rksj, Bytes({0x05}), length));
}

TEST_F(EncodingCMapTest, LoadingAProgram)
{
    // The uneven pair <8140> <84> ends the code-space section, so <00> <FF> after it is dropped
    // too and only <00> <80> stays. The sections that follow must still load.
    const EncodingCMap::Ptr cmap = Loaded("/CIDSystemInfo 3 dict dup begin /Registry (Adobe) def\n"
                                          "/Ordering (Japan1) def /Supplement 4 def end def\n"
                                          "/WMode 2 def\n"
                                          "2 begincodespacerange <00> <80> <8140> <84> <00> <FF> endcodespacerange\n"
                                          "2 begincidchar <81> 7 <8140> 9 endcidchar\n"
                                          "1 begincidrange <8140> <84FE> 633 endcidrange\n"
                                          "1 beginnotdefrange <00> <1F> 1 endnotdefrange");
    EXPECT_EQ("Adobe", cmap->m_Registry);
    EXPECT_EQ("Japan1", cmap->m_Ordering);
    EXPECT_EQ(4, cmap->m_Supplement);
    EXPECT_FALSE(cmap->IsHorWriteMode());
    // The code-space pair of uneven length ended its section.
    EXPECT_EQ(1u, cmap->m_CodespaceRanges.size());

    std::size_t length = 0;
    // The one-byte cidchar comes first and wins over the longer code.
    EXPECT_EQ(7u, ToCID(*cmap, Bytes({0x81, 0x40}), length));
    EXPECT_EQ(1u, length);
    // No cidchar starts with 0x82, so the range answers: 0x8240 - 0x8140 is 256, and 633 + 256 is
    // 889.
    EXPECT_EQ(889u, ToCID(*cmap, Bytes({0x82, 0x40}), length));
    // 05 is the sixth code of the notdef range that starts at CID 1, hence 1 + 5.
    EXPECT_EQ(6u, ToCID(*cmap, Bytes({0x05}), length));
    // The first byte is 0x84, the last one the range allows, but 0xFF is above its second-byte
    // limit 0xFE.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { ToCID(*cmap, Bytes({0x81 + 3, 0xFF}), length); }));

    // CID to code: a cidchar first; inside a range the whole number counts.
    std::string code;
    // CID 9 also falls among the CIDs 1 to 32 of the notdef range; the cidchar has to give the
    // code.
    cmap->CID2CharCode(9, code);
    EXPECT_EQ(Bytes({0x81, 0x40}), code);
    // 824 - 633 is 191, and 0x8140 + 191 is 0x81FF.
    cmap->CID2CharCode(824, code);
    EXPECT_EQ(Bytes({0x81, 0xFF}), code);
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { cmap->CID2CharCode(5000, code); }));
}

TEST_F(EncodingCMapTest, WritingModeAndSystemInfoNeedTheRightKinds)
{
    // A string as the writing mode and a name as the registry are ignored without an error,
    // leaving the defaults. The ordering beside them has the right kind and is still taken.
    const EncodingCMap::Ptr cmap = Loaded("/WMode (1) def /CIDSystemInfo 3 dict dup begin\n"
                                          "/Registry /Adobe def /Ordering (GB1) def end def");
    EXPECT_TRUE(cmap->IsHorWriteMode());
    EXPECT_EQ("", cmap->m_Registry);
    EXPECT_EQ("GB1", cmap->m_Ordering);
}

TEST_F(EncodingCMapTest, DictionaryFormOfTheSystemInfoLoads)
{
    for (const char* form : {"<< /Registry (Adobe) /Ordering (Korea1) /Supplement 1 >>",
                             "[ << /Registry (Adobe) /Ordering (Korea1) /Supplement 1 >> ]"}) {
        // The range behind the system info shows that the reader comes out of the nested brackets
        // at the right place.
        const EncodingCMap::Ptr cmap = Loaded(std::string("/CIDSystemInfo ") + form +
                                              " def\n1 begincidrange <0000> <FFFF> 0 endcidrange");
        EXPECT_EQ("Adobe", cmap->m_Registry) << form;
        EXPECT_EQ("Korea1", cmap->m_Ordering);
        EXPECT_EQ(1, cmap->m_Supplement);
        EXPECT_EQ(1u, cmap->m_CIDRanges.size());
    }
}

TEST_F(EncodingCMapTest, FailuresEndWithTheDamagedResourceCode)
{
    // Each body fails for a cause of its own, listed first; loading then adds the damaged-resource
    // code as the outermost one, so callers can test for a single code.
    const struct {
        const char* body;
        ErrorCode first;
    } cases[] = {
        {"1 begincidchar <20> 0 endcidchar", ERR_WRONG_PARAM},
        {"1 begincidchar <20> (x) endcidchar", ERR_WRONG_FORMAT},
        {"1 begincodespacerange <20> <10> endcodespacerange", ERR_PDF_SYNTAX},
        {"1 begincidrange <> <> 5 endcidrange", ERR_WRONG_PARAM},
        {"/Nowhere-H usecmap", ERR_OBJECT_NOT_FOUND},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::vector<std::string>({Code(c.first), Code(ERR_PDF_RESOURCE_DAMAGED)}),
                  Codes([&] { Loaded(c.body); }))
            << c.body;
    // The text goes in without Wrap, which would add the endcmap whose absence is the failure
    // here.
    EXPECT_EQ(std::vector<std::string>({Code(ERR_OBJECT_NOT_FOUND), Code(ERR_PDF_RESOURCE_DAMAGED)}),
              Codes([] { EncodingCMap().Load(Text("1 begincidrange <20> <7E> 0 endcidrange")); }));
    // A cidrange may start at CID 0; tokens after endcmap are never read.
    EncodingCMap().Load(Text("1 begincidrange <20> <7E> 0 endcidrange endcmap ) >> ] <zz"));
}

TEST_F(EncodingCMapTest, OwnCodespaceStopsTheWayToTheBase)
{
    const EncodingCMap::Ptr base = Loaded("1 begincidchar <41> 5 endcidchar");
    const EncodingCMap::Ptr cmap = Loaded("1 begincodespacerange <00> <FF> endcodespacerange");
    cmap->SetBaseCMap(base);
    std::size_t length = 0;
    // 0x41 lies in the CMap's own code space, so its length is known to be 1 and the lookup ends
    // there, though the base maps the code to 5.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { ToCID(*cmap, "A", length); }));
    EXPECT_EQ(1u, length);
    std::string code;
    // The way from CID to code does reach the base.
    cmap->CID2CharCode(5, code);
    EXPECT_EQ("A", code);
}

// Answers for codes of one and two bytes are kept after the first lookup:
// asked again, in any order, each code gives what the first lookup gave, a
// failure fails again, and a new base is asked.
TEST_F(EncodingCMapTest, KeptAnswersAreTheFirstAnswers)
{
    const EncodingCMap::Ptr cmap = Loaded("2 begincodespacerange <00> <7F> <8000> <FFFF> endcodespacerange\n"
                                          "1 begincidchar <41> 7 endcidchar\n"
                                          "1 begincidrange <8140> <81FF> 300 endcidrange");
    struct Case {
        std::string bytes;
        std::size_t size; // 0: unknown, GetCharCodeSize fails
        CID cid;          // 0: CharCode2CID fails
    };
    // "AB" and the three-byte input must answer like their first code alone, since bytes after a
    // code do not count. 81 alone is an unfinished two-byte code, so even its size is unknown;
    // 9000 and "B" have a size from the code space but no CID.
    const Case cases[] = {
        {"A", 1, 7},
        {"AB", 1, 7},
        {Bytes({0x81, 0x41}), 2, 301},
        {Bytes({0x81, 0x41, 0x42}), 2, 301},
        {Bytes({0x81}), 0, 0},
        {Bytes({0x90, 0x00}), 2, 0},
        {"B", 1, 0},
    };
    // In the second round every code has been asked before, with other codes in between.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << c.bytes.size() << " bytes");
            if (c.size == 0)
                EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { cmap->GetCharCodeSize(c.bytes); }));
            else
                EXPECT_EQ(c.size, cmap->GetCharCodeSize(c.bytes));
            std::size_t length = 99;
            if (c.cid == 0) {
                EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { ToCID(*cmap, c.bytes, length); }));
                // A code of known size reports that size even when it has no CID; otherwise the
                // marker 99 stays.
                EXPECT_EQ(c.size == 0 ? 99u : c.size, length);
            } else {
                EXPECT_EQ(c.cid, ToCID(*cmap, c.bytes, length));
                EXPECT_EQ(c.size, length);
            }
        }
    // Codes of three bytes, kept by their value: the answers stay right.
    const EncodingCMap::Ptr longer = Loaded("2 begincodespacerange <00> <7F> <800000> <FFFFFF> endcodespacerange\n"
                                            "1 begincidrange <810000> <81FFFF> 1000 endcidrange");
    for (int round = 0; round < 2; ++round) {
        std::size_t length = 0;
        // 810001 is one past the start of the range, so 1000 + 1.
        EXPECT_EQ(1001u, ToCID(*longer, Bytes({0x81, 0x00, 0x01}), length));
        EXPECT_EQ(3u, length);
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { longer->GetCharCodeSize(Bytes({0x81, 0x00})); }));
    }
    // A base linked after a lookup is asked.
    const EncodingCMap::Ptr own = Loaded("1 begincidchar <41> 5 endcidchar");
    std::size_t length = 0;
    // This failure must not outlive the link made next: "B" is asked again and found in the base.
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastCode([&] { ToCID(*own, "B", length); }));
    own->SetBaseCMap(Loaded("1 begincidchar <42> 6 endcidchar"));
    EXPECT_EQ(6u, ToCID(*own, "B", length));
    EXPECT_EQ(5u, ToCID(*own, "A", length));
}

// A CMap of many entries is matched through its index: every code of one
// to five bytes, asked twice, gets the answer of the first entry that
// matches in the order cidchar, cidrange, notdefrange, code space, among
// cidchars of one code and ranges that overlap.
TEST_F(EncodingCMapTest, IndexedLookupsGiveTheFirstMatchingEntry)
{
    // A fixed start value gives the same entries and inputs in each run, so a failure can be
    // repeated. Unsigned arithmetic wraps by definition, and the shift drops the low bits, which
    // repeat soonest in such a generator.
    std::uint32_t seed = 3;
    const auto next = [&seed](unsigned below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    };
    // Bytes drawn from a few values, so that codes meet entries often.
    const auto code = [&](std::size_t length) {
        // Each byte is 0x40, 0x50, 0x60 or 0x70. With so few values, many entries share a code or
        // overlap, which is where the order of the entries decides.
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i)
            bytes += char(0x40 + 0x10 * next(4));
        return bytes;
    };
    const auto hex = [](const std::string& bytes) {
        std::string text = "<";
        for (const char c : bytes) {
            char digits[3];
            // The cast keeps bytes from 0x80 up from being sign-extended into more than two
            // digits, which the buffer of three has no room for.
            std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
            text += digits;
        }
        return text + ">";
    };
    // The first byte alone settles the length: 0x40 means one byte, 0x50 and 0x60 two, 0x70 four.
    std::string body = "3 begincodespacerange <00> <4F> <5000> <6FFF> <70000000> <FFFFFFFF> endcodespacerange\n";
    for (int block = 0; block < 2; ++block) {
        body += "90 begincidchar\n";
        // CIDs start at 1, because a cidchar with CID 0 makes the load fail.
        for (int i = 0; i < 90; ++i)
            body += hex(code(1 + next(4))) + " " + std::to_string(1 + next(5000)) + "\n";
        body += "endcidchar\n";
    }
    for (const char* kind : {"cidrange", "notdefrange"}) {
        body += std::string("60 begin") + kind + "\n";
        for (int i = 0; i < 60; ++i) {
            const std::string low = code(1 + next(4));
            std::string high = low;
            // Each byte of the high code grows by 0, 0x10 or 0x20, so no position falls below the
            // low code and none passes 0x90. The range check therefore accepts every pair.
            for (char& c : high)
                c = char(static_cast<unsigned char>(c) + 0x10 * next(3));
            body += hex(low) + " " + hex(high) + " " + std::to_string(1 + next(5000)) + "\n";
        }
        body += std::string("end") + kind + "\n";
    }
    const EncodingCMap::Ptr cmap = Loaded(body);
    // 300 entries are written. The test stops here if too few were loaded, as the comparison below
    // would then prove little.
    ASSERT_GT(cmap->m_CIDChars.size() + cmap->m_CIDRanges.size() + cmap->m_NotdefRanges.size(), 200u);

    // The entries walked in their order.
    const auto expected = [&](const std::string& bytes, CID& cid, bool& mapped) -> std::size_t {
        // A matching entry also decides the size, before the code space is asked: with a cidchar
        // for 50, the input 50 40 has size 1 although its code space says two bytes. Without a
        // match the code space gives the size, and 0 means that it knows none.
        mapped = true;
        for (const CIDChar& entry : cmap->m_CIDChars)
            if (entry.CharCodeMatches(bytes, 0)) {
                cid = entry.m_CID;
                return entry.m_Code.size();
            }
        for (const std::vector<CIDRange>* ranges : {&cmap->m_CIDRanges, &cmap->m_NotdefRanges})
            for (const CIDRange& range : *ranges)
                if (range.Contains(bytes)) {
                    cid = range.CharCode2CID(bytes);
                    return range.CodeLength();
                }
        mapped = false;
        return cmap->CodespaceLength(bytes);
    };
    int wrong = 0, mappedSeen = 0;
    for (int i = 0; i < 3000; ++i) {
        // Five bytes are longer than any entry, so the last one must be ignored.
        const std::string bytes = code(1 + next(5));
        CID want = 0;
        bool mapped = false;
        const std::size_t size = expected(bytes, want, mapped);
        mappedSeen += mapped;
        // The second round repeats the question at once, so an answer kept from the first must
        // equal the one worked out.
        for (int round = 0; round < 2; ++round) {
            std::size_t gotSize = 0;
            const std::string sizeCode = LastCode([&] { gotSize = cmap->GetCharCodeSize(bytes); });
            // A size of 0 means that the call must fail; otherwise it must succeed with exactly
            // that size.
            wrong += size ? sizeCode != "" || gotSize != size : sizeCode != Code(ERR_OBJECT_NOT_FOUND);
            std::size_t length = 99;
            CID cid = 0;
            const std::string cidCode = LastCode([&] { cid = ToCID(*cmap, bytes, length); });
            if (mapped)
                wrong += cidCode != "" || cid != want || length != size;
            else
                wrong += cidCode != Code(ERR_CANNOT_MAP_CHARACTER) || length != (size ? size : 99u);
        }
    }
    EXPECT_EQ(0, wrong);
    // At least a third of the inputs must meet an entry, or the test would mostly compare
    // failures.
    EXPECT_GT(mappedSeen, 1000);
}

// WriteCMapFile writes into m_Res, so names are looked up among those files only with this
// fixture.
class NamedCMapFilesTest : public PrivateResourcesTest {};

TEST_F(NamedCMapFilesTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    // Files that exist, outside the folder CMaps or below it.
    WriteCMapFile("Good-H", Wrap("1 begincidrange <00> <FF> 1 endcidrange"));
    WriteCMapFile("../Outside-H", Wrap("1 begincidrange <00> <FF> 1 endcidrange"));
    std::filesystem::create_directories(m_Res.Path() / "CMaps" / "sub");
    std::ofstream(m_Res.Path() / "CMaps" / "sub" / "Inner-H") << Wrap("");
    WriteCMapFile(".Hidden-H", Wrap(""));

    // One plain name has to load, so that the refusals below cannot come from a folder that is not
    // found.
    EncodingCMap().LoadStandard("Good-H");
    // The name with the embedded zero needs its explicit length of 8: cut at the zero it would be
    // Good-H, which exists.
    const std::vector<std::string> unsafe = {"../Outside-H", "sub/Inner-H",           "sub\\Inner-H",
                                             ".Hidden-H",    "..",                    std::string("Good-H\0x", 8),
                                             "/etc/passwd",  "../../etc/passwd"};
    for (const std::string& name : unsafe)
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { EncodingCMap().LoadStandard(name); })) << name;
}

TEST_F(NamedCMapFilesTest, CyclicUseCMapAmongFilesFails)
{
    WriteCMapFile("Loop-A", Wrap("/Loop-B usecmap"));
    WriteCMapFile("Loop-B", Wrap("/Loop-A usecmap"));
    // Each file names the other, so loading has to notice the cycle and stop. The innermost code
    // is the damaged-resource one and not a missing file, as both files exist.
    const std::vector<std::string> codes = Codes([] { EncodingCMap().LoadStandard("Loop-A"); });
    // Taking the front or back of an empty list is undefined, so the test must end here if nothing
    // was thrown.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), codes.front());
    EXPECT_EQ(Code(ERR_PDF_RESOURCE_DAMAGED), codes.back());
}

} // namespace

namespace {

// Every CMap of the resources loads, with every CMap its "usecmap" names:
// the UCS2 collections as CID-to-Unicode CMaps, the others as encodings.
TEST_F(EncodingCMapTest, EveryPredefinedCMapLoads)
{
    std::size_t loaded = 0;
    const std::filesystem::path folder = std::filesystem::path(QVT_BUILD_DIR) / "res" / "CMaps";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        // The size is tested first because size() - 5 is unsigned and would wrap for a shorter
        // name. Both ends count: UniJIS-UCS2-H contains UCS2 but does not end with it, and loads
        // as an encoding.
        if (name.size() > 5 && name.compare(name.size() - 5, 5, "-UCS2") == 0 && name.compare(0, 6, "Adobe-") == 0)
            EXPECT_EQ("", LastCode([&] { CIDToUnicodeCMap().LoadStandard(name); }));
        else
            EXPECT_EQ("", LastCode([&] { EncodingCMap().LoadStandard(name); }));
        ++loaded;
    }
    // An almost empty folder would otherwise pass, since the loop checks only what it finds.
    EXPECT_GT(loaded, 200u);
}

} // namespace

} // namespace QVT_UNITY_ID
