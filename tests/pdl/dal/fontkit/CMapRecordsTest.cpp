// The CMap range records, their checks and their arithmetic.
#include "pdl/dal/fontkit/CMapRecords.h"

#include <gtest/gtest.h>

#include "pdl/dal/fontkit/CMapTestSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
using CMapTesting::Bytes;
using CMapTesting::Code;
using CMapTesting::LastCode;

namespace {

// Builds range and single-code records straight from byte strings and checks what their
// constructors refuse and what they compute in both directions. LastCode turns a thrown error list
// into the text of its outermost code and gives an empty text when nothing is thrown, so one table
// can hold accepted and refused input. No resource directory is needed, as the records work on
// their own bytes.
TEST(CMapRecords, CodespaceRangeChecksEachPositionOnItsOwn)
{
    // 0080 to 0110 ascends as a number, but its second position would run from 0x80 down to 0x10,
    // which is why it is refused.
    const struct {
        std::string low, high, error;
    } cases[] = {
        {Bytes({0x00, 0x00}), Bytes({0x00, 0xFF}), ""},
        {Bytes({0x10}), Bytes({0x0F}), Code(ERR_PDF_SYNTAX)},
        {Bytes({0x00}), Bytes({0x00, 0xFF}), Code(ERR_WRONG_PARAM)},
        {Bytes({0x00, 0x80}), Bytes({0x01, 0x10}), Code(ERR_PDF_SYNTAX)},
        {"", "", Code(ERR_WRONG_PARAM)},
        // Codes longer than PDF's four bytes are refused, so that no offset
        // or CID computed from them overflows.
        {std::string(5, '\0'), std::string(5, '\xFF'), Code(ERR_PDF_SYNTAX)},
        {std::string(4, '\0'), std::string(4, '\xFF'), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error, LastCode([&] { CSRange(c.low, c.high); })) << c.low.size() << " bytes";
}

// As a number 0x8220 lies between 0x8140 and 0x9FFC, yet its second byte 0x20 is under 0x40. Bytes
// after the range's length are ignored, while an input shorter than it never matches.
TEST(CMapRecords, FallingInARangeIsByteWiseNotNumeric)
{
    const CSRange range(Bytes({0x81, 0x40}), Bytes({0x9F, 0xFC}));
    EXPECT_TRUE(range.Contains(Bytes({0x82, 0x40, 0x00})));
    EXPECT_FALSE(range.Contains(Bytes({0x82, 0x20})));
    EXPECT_FALSE(range.Contains(Bytes({0x82})));
}

TEST(CMapRecords, SingleCodesAndDestinations)
{
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { CSChar(""); }));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([] { CSChar("12345"); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { BFChar("A", ""); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { CIDChar("A", 0); }));
    EXPECT_EQ(1u, CIDChar("A", 1).m_CID);

    EXPECT_EQ(u"A", BFChar("x", Bytes({0x00, 0x41})).m_Destination);
    // A surrogate pair stays two UTF-16 units.
    EXPECT_EQ(std::u16string({0xD83D, 0xDE00}), BFChar("x", Bytes({0xD8, 0x3D, 0xDE, 0x00})).m_Destination);
    // An odd last byte is a unit of its own value.
    EXPECT_EQ(u"AB", BFChar("x", Bytes({0x00, 0x41, 0x42})).m_Destination);

    const CSChar entry(Bytes({0x01}));
    EXPECT_TRUE(entry.CharCodeMatches(Bytes({0x01, 0x02}), 0));
    EXPECT_TRUE(entry.CharCodeMatches(Bytes({0x01, 0x02}), 1));
    EXPECT_FALSE(entry.CharCodeMatches(Bytes({0x01, 0x02}), 2));
}

// The code counts as one big-endian number of fixed length: FFFF + 1 wraps to 0000, and 0x40 + 191
// is 0xFF, so 8140 becomes 81FF without a carry. Nine bytes are refused.
TEST(CMapRecords, AdjustCarriesWithinTheCodeLength)
{
    std::string code = Bytes({0xFF, 0xFF});
    Adjust(code, 1);
    EXPECT_EQ(Bytes({0x00, 0x00}), code);
    code = Bytes({0x00, 0xFF});
    Adjust(code, 1);
    EXPECT_EQ(Bytes({0x01, 0x00}), code);
    code = Bytes({0x81, 0x40});
    Adjust(code, 191);
    EXPECT_EQ(Bytes({0x81, 0xFF}), code);
    code.assign(9, '\0');
    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), LastCode([&] { Adjust(code, 1); }));
}

// The offset is the code less the low code: 0x7E - 0x20 is 0x5E, and 0x41 + 0x5E gives U+009F.
// Within the unit the sum carries between bytes, as 0x00FF + 1 gives U+0100.
TEST(CMapRecords, BFRangeAddsTheOffsetToTheLastUnitOnly)
{
    const struct {
        std::string low, high, destination, code;
        std::u16string text;
    } cases[] = {
        {Bytes({0x00, 0x00}), Bytes({0xFF, 0xFF}), Bytes({0x00, 0x00}), Bytes({0x4E, 0x2D}), u"\u4E2D"},
        {Bytes({0x20}), Bytes({0x7E}), Bytes({0x00, 0x41}), Bytes({0x7E}), u"\u009F"},
        {Bytes({0x00, 0x00}), Bytes({0x00, 0xFF}), Bytes({0x00, 0xFF}), Bytes({0x00, 0x01}), u"\u0100"},
        {Bytes({0x20}), Bytes({0x7E}), Bytes({0x00, 0x78, 0x00, 0x41}), Bytes({0x22}), u"xC"},
        // The last unit wraps; nothing carries into the unit before.
        {Bytes({0x00}), Bytes({0x02}), Bytes({0x00, 0x61, 0xFF, 0xFF}), Bytes({0x01}), std::u16string({0x61, 0})},
    };
    for (const auto& c : cases) {
        std::u16string text;
        BFRange(c.low, c.high, c.destination).CharCode2Unicode(c.code, text);
        EXPECT_EQ(c.text, text);
    }
}

TEST(CMapRecords, BFRangeReverseCoversOnlyTheLastCodeByte)
{
    const BFRange identity(Bytes({0x00, 0x00}), Bytes({0xFF, 0xFF}), Bytes({0x00, 0x00}));
    std::string code;
    identity.Unicode2CharCode(u"A", code);
    EXPECT_EQ(Bytes({0x00, 0x41}), code);
    EXPECT_FALSE(identity.UnicodeMatches(u"\u4E2D"));

    const BFRange letters(Bytes({0x20}), Bytes({0x7E}), Bytes({0x00, 0x41}));
    // "C" is 0x43, two past the destination 0x41, so the code is 0x20 + 2.
    letters.Unicode2CharCode(u"C", code);
    EXPECT_EQ(Bytes({0x22}), code);

    const BFRange below(Bytes({0x00}), Bytes({0xFF}), Bytes({0x00, 0x41}));
    // "@" is 0x40, one below the first destination. The failed call must also clear the code left
    // from the lookup before.
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastCode([&] { below.Unicode2CharCode(u"@", code); }));
    EXPECT_TRUE(code.empty());
}

// 0x84FE - 0x8140 is 958, so the last CID is 633 + 958 = 1591; 0x8240 lies 256 past the start and
// gives 889. The full four-byte range just fits 32 bits from CID 0, and starting at 1 would
// overflow.
TEST(CMapRecords, CIDRangeSpansTheWholeNumberAndRefusesOverflow)
{
    const CIDRange range(Bytes({0x81, 0x40}), Bytes({0x84, 0xFE}), 633);
    EXPECT_EQ(1591u, range.m_LastCID);
    EXPECT_EQ(889u, range.CharCode2CID(Bytes({0x82, 0x40})));
    EXPECT_EQ(0xFFFFFFFFu, CIDRange(Bytes({0, 0, 0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 0).m_LastCID);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX),
              LastCode([] { CIDRange(Bytes({0, 0, 0, 0}), Bytes({0xFF, 0xFF, 0xFF, 0xFF}), 1); }));
}

} // namespace

} // namespace QVT_UNITY_ID
