/*
 * Converts PDF text strings to and from UTF-16 and PDF dates to and from their numeric parts,
 * mostly by walking tables of inputs and expected results. The decoders answer with a bool and
 * fill reference parameters, so several tests load those with a junk value first and an output
 * left untouched shows up as a mismatch. Both encode tables are also decoded back, which proves
 * that the chosen form loses nothing. The date tables run in a fixture that starts and stops the
 * common elements around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CEL/CatchErrors.h"
#include "CEL/Init.h"
#include "pdl/cos/TextCodecs.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

// Takes ints so that values such as 0xFE and character literals can share one list. The length
// comes from the list, so zero bytes survive: Bytes({0x00, 'a'}) is two bytes long, while a plain
// literal would end at the zero.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

} // namespace

TEST(TextStringDecode, UTF16BigEndian)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // The mark FE FF is dropped and each later byte pair is one unit, so D8 3D DE 00 stays a
    // surrogate pair of two units. In the last row the marker takes eight bytes, 00 1B, four
    // letters and 00 1B, and the text on both sides of it joins to "ab".
    const Case cases[] = {
        {Bytes({0xFE, 0xFF}), u""},
        {Bytes({0xFE, 0xFF, 0x00, 'A', 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}), u"A\u20AC\xD83D\xDE00"},
        {Bytes({0xFE, 0xFF, 0x00, 0x00, 0x00, 'x'}), std::u16string(u"\0x", 2)},
        // Language marker: escape, "en", "US", escape, all skipped.
        {Bytes({0xFE, 0xFF, 0x00, 0x1B, 'e', 'n', 'U', 'S', 0x00, 0x1B}), u""},
        {Bytes({0xFE, 0xFF, 0x00, 'a', 0x00, 0x1B, 'd', 'e', 'D', 'E', 0x00, 0x1B, 0x00, 'b'}), u"ab"},
    };
    for (const Case& c : cases) {
        // Rows that expect an empty text pass only if the decoder clears what the caller had in
        // the string.
        std::u16string text = u"junk";
        EXPECT_TRUE(COS::TextStringDecode(c.bytes, text, true));
        EXPECT_EQ(c.text, text);
    }
}

// PDF 2.0 text strings in UTF-8 after EF BB BF; every ill-formed sequence
// is one replacement character.
TEST(TextStringDecode, UTF8AfterItsByteOrderMark)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // In the row of ill-formed input, E2 82 before 'b' gives one replacement character for two
    // bytes, and the six bytes after 'b' (C0 AF ED A0 80 E2) give four. Decoding goes on after
    // each of them, and the call still returns true.
    const Case cases[] = {
        {Bytes({0xEF, 0xBB, 0xBF}), u""},
        {Bytes({0xEF, 0xBB, 0xBF, 'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}), u"A\u00E9\u20AC\xD83D\xDE00"},
        // A stray continuation, a cut sequence, an overlong form, a surrogate.
        {Bytes({0xEF, 0xBB, 0xBF, 0x80, 'a', 0xE2, 0x82, 'b', 0xC0, 0xAF, 0xED, 0xA0, 0x80, 0xE2}),
         u"\uFFFDa\uFFFDb\uFFFD\uFFFD\uFFFD\uFFFD"},
        // Without the whole mark the bytes are PDFDocEncoding.
        {Bytes({0xEF, 0xBB, 'x'}), u"\u00EF\u00BBx"},
    };
    for (const Case& c : cases) {
        std::u16string text = u"junk";
        EXPECT_TRUE(COS::TextStringDecode(c.bytes, text, true));
        EXPECT_EQ(c.text, text);
    }
}

TEST(TextStringDecode, MalformedUTF16FailsOrReturnsFalse)
{
    const std::string cases[] = {
        Bytes({0xFE, 0xFF, 0x41}),                               // odd length
        Bytes({0xFE, 0xFF, 0x00, 'a', 0x00, 0x1B, 'e', 'n', 'U', 'S'}), // marker cut after 6 bytes
        Bytes({0xFE, 0xFF, 0x00, 0x1B, 'e', 'n'}),                // marker with only 4 bytes
    };
    for (const std::string& bytes : cases) {
        std::u16string text = u"junk";
        EXPECT_FALSE(COS::TextStringDecode(bytes, text, false));
        // The second case has already passed a valid 'a' when the marker breaks off, yet no
        // partial text may come back.
        EXPECT_TRUE(text.empty());

        // The last argument selects how failure is told: false returns false, true throws a list
        // with a single syntax error for the same bytes.
        CEL::Errors errors = CEL::Testing::CatchErrors([&] { COS::TextStringDecode(bytes, text, true); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ("PDL::ERR_PDF_SYNTAX", errors[0].GetCode());
        EXPECT_TRUE(errors[0].GetData(0).empty());
    }
}

TEST(TextStringDecode, PDFDocEncoding)
{
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // Each byte gives exactly one unit here, even an undefined one: 'a', AD, 00, 7F, 'b' becomes
    // 'a', three spaces and 'b'. Such bytes are not an error, so the call returns true even in
    // throwing mode.
    const Case cases[] = {
        {"", u""},
        {"Hello", u"Hello"},
        {"\xFE", u"\u00FE"},                                  // one byte: too short for a prefix
        {Bytes({0xA0, 0x80, 0x93}), u"\u20AC\u2022\uFB01"},
        {Bytes({'a', 0xAD, 0x00, 0x7F, 'b'}), u"a   b"},          // undefined bytes become spaces
        {Bytes({0xFF, 0xFE, 0x41, 0x00}), u"\u00FF\u00FEA "},     // little-endian mark is not recognised
    };
    for (const Case& c : cases) {
        std::u16string text;
        EXPECT_TRUE(COS::TextStringDecode(c.bytes, text, true));
        EXPECT_EQ(c.text, text);
    }
}

TEST(TextStringEncode, ChoosesPDFDocEncodingOnlyWhenEveryUnitMaps)
{
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    // One unit without a PDFDocEncoding byte moves the whole string to UTF-16, so the 'x' before
    // U+4E2D is written as 00 78. U+00AD and U+0000 must take that way too: as single bytes AD and
    // 00 they would decode to spaces and fail the way back.
    const Case cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u20AC", Bytes({0xA0})},
        {u"a\u00ADb", Bytes({0xFE, 0xFF, 0x00, 'a', 0x00, 0xAD, 0x00, 'b'})},
        {std::u16string(u"a\0", 2), Bytes({0xFE, 0xFF, 0x00, 'a', 0x00, 0x00})},
        {u"x\u4E2D", Bytes({0xFE, 0xFF, 0x00, 'x', 0x4E, 0x2D})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.bytes, COS::TextStringEncode(c.text));
        std::u16string back;
        EXPECT_TRUE(COS::TextStringDecode(c.bytes, back, true));
        EXPECT_EQ(c.text, back);
    }
}

// A fatal failure in SetUp keeps the test body from running, but TearDown is still called.
class DateString : public ::testing::Test {
protected:
    // Number parsing reads in the "C" locale of the common elements.
    void SetUp() override { ASSERT_TRUE(CEL::Initialize().empty()); }
    void TearDown() override { EXPECT_TRUE(CEL::UnInitialize().empty()); }
};

TEST_F(DateString, Decode)
{
    struct Case {
        // A std::string can carry the zero byte of the last row, whose length of 8 is given
        // explicitly. That literal is split because \0 directly followed by 1 would be read as a
        // single octal escape.
        std::string text;
        // False only in the rows without a readable four-digit year. Those must still set every
        // output, to midnight of 1 January 1900 with no offset.
        bool ok;
        int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
    };
    // A part that is out of range falls back to its default without stopping the rest: month 13
    // and day 45 both become 1, while 10:20:30 after them is kept. A part that is no number ends
    // the reading, so in 202306AB10 the 10 never becomes the hour. Offsets follow the same
    // pattern: +25'30' gives 0 and 30, +XX'30' gives 0 and 0. The sign belongs to the hours alone,
    // so -05'30' is -5 and 30, and an offset after Z or after a space is ignored.
    const Case cases[] = {
        {"D:2023", true, 2023, 1, 1, 0, 0, 0, 0, 0},
        {"2023", true, 2023, 1, 1, 0, 0, 0, 0, 0},
        {"d:2023", true, 2023, 1, 1, 0, 0, 0, 0, 0},
        {"D:20231345", true, 2023, 1, 1, 0, 0, 0, 0, 0},
        {"D:20231345102030", true, 2023, 1, 1, 10, 20, 30, 0, 0},
        {"D:20230132246060", true, 2023, 1, 1, 0, 0, 0, 0, 0},
        {"D:2023AB", true, 2023, 1, 1, 0, 0, 0, 0, 0},
        {"D:2023061", true, 2023, 6, 1, 0, 0, 0, 0, 0},
        {"D:202306AB10", true, 2023, 6, 1, 0, 0, 0, 0, 0},
        {"D:2023 6 7", true, 2023, 6, 7, 0, 0, 0, 0, 0},
        {"D:ABCD", false, 1900, 1, 1, 0, 0, 0, 0, 0},
        {"D:12", false, 1900, 1, 1, 0, 0, 0, 0, 0},
        {"D:-123", false, 1900, 1, 1, 0, 0, 0, 0, 0},
        {"", false, 1900, 1, 1, 0, 0, 0, 0, 0},
        {"D:", false, 1900, 1, 1, 0, 0, 0, 0, 0},
        {"D:20230102030405-08'00'", true, 2023, 1, 2, 3, 4, 5, -8, 0},
        {"D:20230102030405+05'30", true, 2023, 1, 2, 3, 4, 5, 5, 30},
        {"D:20230102030405-05'30'", true, 2023, 1, 2, 3, 4, 5, -5, 30},
        {"D:20230102030405Z", true, 2023, 1, 2, 3, 4, 5, 0, 0},
        {"D:20230102030405Z05'30'", true, 2023, 1, 2, 3, 4, 5, 0, 0},
        {"D:20230102030405 +05'30'", true, 2023, 1, 2, 3, 4, 5, 0, 0},
        {"D:20230102030405+25'30'", true, 2023, 1, 2, 3, 4, 5, 0, 30},
        {"D:20230102030405+05'75'", true, 2023, 1, 2, 3, 4, 5, 5, 0},
        {"D:20230102030405+05", true, 2023, 1, 2, 3, 4, 5, 5, 0},
        {"D:20230102030405+0", true, 2023, 1, 2, 3, 4, 5, 0, 0},
        {"D:20230102030405+XX'30'", true, 2023, 1, 2, 3, 4, 5, 0, 0},
        {"D:20230102030405+05'-5", true, 2023, 1, 2, 3, 4, 5, 5, 0},
        {"D:20230102030405-05'30'trailing", true, 2023, 1, 2, 3, 4, 5, -5, 30},
        {"D:99991231235959Z", true, 9999, 12, 31, 23, 59, 59, 0, 0},
        {"D:20230231", true, 2023, 2, 31, 0, 0, 0, 0, 0}, // no calendar check
        {std::string("D:2023\0" "1", 8), true, 2023, 1, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No failing row expects 7 anywhere, so a decoder that returns false without writing its
        // outputs is caught.
        std::uint16_t year = 7;
        std::uint8_t month = 7, day = 7, hour = 7, minute = 7, second = 7, offsetMinutes = 7;
        std::int8_t offsetHours = 7;
        EXPECT_EQ(c.ok, COS::DateStringDecode(c.text, year, month, day, hour, minute, second, offsetHours,
                                              offsetMinutes));
        EXPECT_EQ(c.year, year);
        EXPECT_EQ(c.month, month);
        EXPECT_EQ(c.day, day);
        EXPECT_EQ(c.hour, hour);
        EXPECT_EQ(c.minute, minute);
        EXPECT_EQ(c.second, second);
        EXPECT_EQ(c.offsetHours, offsetHours);
        EXPECT_EQ(c.offsetMinutes, offsetMinutes);
    }
}

TEST_F(DateString, EncodeAndDecodeBack)
{
    struct Case {
        int year, month, day, hour, minute, second, offsetHours, offsetMinutes;
        const char* text;
    };
    // Z stands only for an offset whose hours and minutes are both zero; 0 and 30 is written
    // +00'30'. The minutes are unsigned and zero hours carry no sign, so an offset of minus thirty
    // minutes cannot be passed in. Year 987 is padded to 0987 because the decoder wants four
    // digits.
    const Case cases[] = {
        {2007, 3, 9, 14, 5, 0, -5, 30, "D:20070309140500-05'30'"},
        {2007, 3, 9, 14, 5, 0, 0, 0, "D:20070309140500Z"},
        {2023, 1, 2, 3, 4, 5, 0, 30, "D:20230102030405+00'30'"},
        {2023, 1, 2, 3, 4, 5, -3, 0, "D:20230102030405-03'00'"},
        {2023, 12, 31, 23, 59, 59, 14, 0, "D:20231231235959+14'00'"},
        {987, 1, 1, 0, 0, 0, 1, 0, "D:09870101000000+01'00'"},
    };
    for (const Case& c : cases) {
        const std::string text = COS::DateStringEncode(
            std::uint16_t(c.year), std::uint8_t(c.month), std::uint8_t(c.day), std::uint8_t(c.hour),
            std::uint8_t(c.minute), std::uint8_t(c.second), std::int8_t(c.offsetHours), std::uint8_t(c.offsetMinutes));
        EXPECT_EQ(c.text, text);

        std::uint16_t year;
        std::uint8_t month, day, hour, minute, second, offsetMinutes;
        std::int8_t offsetHours;
        // The outputs above start uninitialised, so a failed decode ends the test before they are
        // compared.
        ASSERT_TRUE(COS::DateStringDecode(text, year, month, day, hour, minute, second, offsetHours, offsetMinutes));
        EXPECT_EQ(c.year, year);
        EXPECT_EQ(c.month, month);
        EXPECT_EQ(c.day, day);
        EXPECT_EQ(c.hour, hour);
        EXPECT_EQ(c.minute, minute);
        EXPECT_EQ(c.second, second);
        EXPECT_EQ(c.offsetHours, offsetHours);
        EXPECT_EQ(c.offsetMinutes, offsetMinutes);
    }
}

// The encoder's field widths are minimums: 65535 takes five digits and 255 three, with nothing cut
// or refused, so range checks are up to the caller. The hour offset -128 is the edge case of its
// type, since its magnitude 128 does not fit in an int8_t.
TEST(DateStringEncode, WritesValuesUnvalidatedInFull)
{
    EXPECT_EQ("D:65535255255255255255-128'255'", COS::DateStringEncode(65535, 255, 255, 255, 255, 255, -128, 255));
}

} // namespace QVT_UNITY_ID
