/*
 * Checks the byte classes, token tests, name conversion, colour space and filter name tests, and
 * PDFDocEncoding tables of the COS layer. Where the input space is small, the tests walk all of it
 * and compare with a rule spelled out independently: all 256 byte values, or the short strings
 * over a number alphabet. Elsewhere, tables pair inputs with expected answers, including near
 * misses such as wrong case or a trailing byte. Scoped traces name the failing input, since one
 * assertion serves many cases. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CEL/CatchErrors.h"
#include "pdl/cos/CharClasses.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

TEST(CharClasses, ByteClassesOverAllBytes)
{
    const std::string delimiters = "%()/<>[]{}";
    // The explicit length is needed because the text starts with a zero byte, which would
    // otherwise end the string at once and leave it empty.
    const std::string white("\0\t\n\f\r ", 6);
    for (int b = 0; b < 256; ++b) {
        // The loop counts in int so that 255 can be passed and the range tests stay unsigned.
        // Where char is signed, bytes from 128 up become negative here, and the class lookups must
        // cope with that.
        const char c = static_cast<char>(b);
        const bool digit = b >= '0' && b <= '9';
        SCOPED_TRACE(b);
        EXPECT_EQ(delimiters.find(c) != std::string::npos, COS::IsDelimiter(c));
        EXPECT_EQ(white.find(c) != std::string::npos, COS::IsWhiteSpace(c));
        EXPECT_EQ(b == '\n' || b == '\r', COS::IsEOL(c));
        EXPECT_EQ(digit, COS::IsDigit(c));
        EXPECT_EQ(b >= '0' && b <= '7', COS::IsOctal(c));
        EXPECT_EQ(digit || (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F'), COS::IsHex(c));
        EXPECT_EQ(COS::IsDelimiter(c) || COS::IsWhiteSpace(c), COS::EndsToken(c));
        // The number class says only that a byte may occur in a number. It covers digits, signs
        // and the point, but not an exponent letter.
        EXPECT_EQ(digit || b == '+' || b == '-' || b == '.', (COS::ByteClassOf(c) & COS::kNumberByte) != 0);
        // Plain name bytes are the printable ones from 0x21 to 0x7E, without the delimiters and
        // without the number sign, which is no delimiter and so needs its own exclusion.
        EXPECT_EQ(b > 0x20 && b < 0x7f && b != '#' && !COS::IsDelimiter(c),
                  (COS::ByteClassOf(c) & COS::kPlainNameByte) != 0);
    }
    EXPECT_TRUE(COS::IsWhiteSpace('\0'));
    EXPECT_FALSE(COS::IsWhiteSpace('\v'));
    EXPECT_FALSE(COS::IsDelimiter('#'));
}

TEST(CharClasses, TokenTests)
{
    struct Case {
        std::string text;
        bool boolean, numeric, unsignedInteger;
    };
    // IsNumeric looks at the bytes and not at their arrangement, so 1-2 and a lone sign pass while
    // 1e5 fails. IsUnsignedInteger wants digits only, with no bound on length: thirty digits pass
    // because no value is computed. Empty text fails all three tests.
    const Case cases[] = {
        {"", false, false, false},
        {"true", true, false, false},
        {"false", true, false, false},
        {"True", false, false, false},
        {"true ", false, false, false},
        {"-", false, true, false},
        {"1-2", false, true, false},
        {"+", false, true, false},
        {"..", false, true, false},
        {"-.5", false, true, false},
        {"+1", false, true, false},
        {"007", false, true, true},
        {"123456789012345678901234567890", false, true, true},
        {"1e5", false, false, false},
        {"12 ", false, false, false},
        {std::string("1\0", 2), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.boolean, COS::IsBoolean(c.text));
        EXPECT_EQ(c.numeric, COS::IsNumeric(c.text));
        EXPECT_EQ(c.unsignedInteger, COS::IsUnsignedInteger(c.text));
    }
}

// A plain number is a well-formed number of at most 15 digits: over every
// text of up to five bytes of the number alphabet and a letter, and at the
// digit bound.
TEST(CharClasses, PlainNumbersAreTheWellFormedOnesOfFifteenDigitsAtMost)
{
    const std::string alphabet = "07.+-e";
    // These seeds sit at the digit bound, which counts digits and not bytes. Fifteen nines are
    // within it and sixteen are not; a sign or a point in front of fifteen ones adds nothing;
    // eight digits on each side of a point make sixteen, one too many.
    std::vector<std::string> texts = {std::string(15, '9'), std::string(16, '9'), "-" + std::string(15, '1'),
                                      "." + std::string(15, '1'), std::string(8, '1') + "." + std::string(8, '1')};
    std::vector<std::string> shorter = {""};
    // Each round appends each of the 6 alphabet characters to each text of the previous round.
    // That gives 6 + 36 + 216 + 1296 + 7776 = 9330 texts.
    for (int length = 1; length <= 5; ++length) {
        std::vector<std::string> longer;
        for (const std::string& text : shorter)
            for (char c : alphabet)
                longer.push_back(text + c);
        texts.insert(texts.end(), longer.begin(), longer.end());
        shorter.swap(longer);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::size_t digits = std::count_if(text.begin(), text.end(), [](char c) { return COS::IsDigit(c); });
        // The expected answer is put together from the general well-formedness test and a separate
        // digit count, so IsPlainNumber has to agree with both for accepted and refused texts
        // alike.
        EXPECT_EQ(COS::IsWellFormedNumber(text) && digits <= COS::kMaxPlainNumberDigits,
                  COS::IsPlainNumber(text.data(), text.size()));
    }
}

TEST(CharClasses, NameConvertRoundTripsBytesWithoutUnescaping)
{
    std::string all;
    // Starts at 1 because a zero byte makes the conversion fail, which the next test covers.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    // The middle text looks like an escaped space but has to remain five characters. The size
    // check would catch it being decoded to three.
    for (const std::string& text : {std::string(), std::string("A#20B"), all}) {
        const COS::NameString name = COS::NameConvert(text);
        EXPECT_EQ(text.size(), name.size());
        EXPECT_EQ(text, COS::NameConvert(name));
    }
    // The last byte must become the value 0xFF. Widening it as a negative char would give a
    // different character.
    EXPECT_EQ(static_cast<COS::NameChar>(0xFF), COS::NameConvert(all).back());
}

TEST(CharClasses, NameConvertRejectsZeroByte)
{
    // Four bytes with the zero in the middle; without the length the text would end after ab and
    // hold nothing to refuse.
    const std::string text("ab\0c", 4);
    CEL::Errors errors = CEL::Testing::CatchErrors([&] { COS::NameConvert(text); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", errors[0].GetCode());
    EXPECT_FALSE(errors[0].GetData(0).empty());
    EXPECT_EQ(COS::NameString(), COS::NameConvert(std::string()));
}

TEST(CharClasses, ColourSpaceNames)
{
    // The tests in the table share this signature. The flag says whether abbreviated names count
    // too.
    typedef bool (*Test)(const std::string&, bool);
    struct Case {
        const char* test;
        Test fn;
        std::set<std::string> full;
        std::set<std::string> abbreviated;
    };
    // Families overlap without being equal: CalCMYK counts as DeviceCMYK, while CalGray and CalRGB
    // belong to their colour families but not to the device group.
    const Case cases[] = {
        {"IsCSName", COS::IsCSName,
         {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB", "CalCMYK", "Lab", "ICCBased", "Indexed",
          "Separation", "DeviceN"},
         {"G", "RGB", "CMYK", "I"}},
        {"DeviceGray", COS::IsCSNameDeviceGray, {"DeviceGray"}, {"G"}},
        {"DeviceRGB", COS::IsCSNameDeviceRGB, {"DeviceRGB"}, {"RGB"}},
        {"DeviceCMYK", COS::IsCSNameDeviceCMYK, {"DeviceCMYK", "CalCMYK"}, {"CMYK"}},
        {"Device", COS::IsCSNameDevice, {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalCMYK"}, {"G", "RGB", "CMYK"}},
        {"Gray", COS::IsCSNameGray, {"DeviceGray", "CalGray"}, {"G"}},
        {"RGB", COS::IsCSNameRGB, {"DeviceRGB", "CalRGB"}, {"RGB"}},
        {"CMYK", COS::IsCSNameCMYK, {"DeviceCMYK", "CalCMYK"}, {"CMYK"}},
        {"Indexed", COS::IsCSNameIndexed, {"Indexed"}, {"I"}},
    };
    // Pattern, the lower-case name, the empty name and the one with a trailing space are in none
    // of the sets, so each test must refuse them with the flag on or off.
    const char* probes[] = {"DeviceGray", "DeviceRGB", "DeviceCMYK", "CalGray", "CalRGB", "CalCMYK", "Lab",
                            "ICCBased", "Indexed", "Separation", "DeviceN", "Pattern", "G", "RGB", "CMYK", "I",
                            "devicegray", "", "DeviceGray "};
    for (const Case& c : cases) {
        for (const char* probe : probes) {
            SCOPED_TRACE(std::string(c.test) + " / " + probe);
            const bool full = c.full.count(probe) != 0;
            EXPECT_EQ(full, c.fn(probe, false));
            // Turning the flag on only widens the answer; full names stay accepted.
            EXPECT_EQ(full || c.abbreviated.count(probe) != 0, c.fn(probe, true));
        }
    }
}

TEST(CharClasses, FilterNames)
{
    struct Case {
        bool (*fn)(const std::string&, bool);
        const char* full;
        const char* abbreviation;
    };
    const Case cases[] = {
        {COS::IsFilterNameASCIIHex, "ASCIIHexDecode", "AHx"}, {COS::IsFilterNameASCII85, "ASCII85Decode", "A85"},
        {COS::IsFilterNameLZW, "LZWDecode", "LZW"},           {COS::IsFilterNameFlate, "FlateDecode", "Fl"},
        {COS::IsFilterNameRunLength, "RunLengthDecode", "RL"}, {COS::IsFilterNameCCITTFax, "CCITTFaxDecode", "CCF"},
        {COS::IsFilterNameDCT, "DCTDecode", "DCT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_TRUE(c.fn(c.full, false));
        EXPECT_TRUE(c.fn(c.full, true));
        EXPECT_FALSE(c.fn(c.abbreviation, false));
        EXPECT_TRUE(c.fn(c.abbreviation, true));
        EXPECT_FALSE(c.fn("JBIG2Decode", true));
        // The added zero byte makes the name one byte longer. A comparison that stopped at the
        // first zero would wrongly accept it.
        EXPECT_FALSE(c.fn(std::string(c.full) + '\0', true));
    }
    // These tests take no abbreviation flag, and the shortened JPX is refused.
    EXPECT_TRUE(COS::IsFilterNameJBIG2("JBIG2Decode"));
    EXPECT_TRUE(COS::IsFilterNameJPX("JPXDecode"));
    EXPECT_TRUE(COS::IsFilterNameCrypt("Crypt"));
    EXPECT_FALSE(COS::IsFilterNameJPX("JPX"));
    EXPECT_FALSE(COS::IsFilterNameCrypt("crypt"));
}

TEST(CharClasses, PDFDocEncodingMap)
{
    struct Case {
        unsigned char byte;
        char16_t code;
    };
    const Case cases[] = {
        {0x00, 0},      {0x08, 0},      {0x09, 0x09},   {0x0B, 0},      {0x0D, 0x0D},   {0x17, 0},
        {0x18, 0x02D8}, {0x1F, 0x02DC}, {0x20, 0x20},   {0x7E, 0x7E},   {0x7F, 0},      {0x80, 0x2022},
        {0x87, 0x2044}, {0x8A, 0x2212}, {0x93, 0xFB01}, {0x9E, 0x017E}, {0x9F, 0},      {0xA0, 0x20AC},
        {0xA1, 0xA1},   {0xAD, 0},      {0xAE, 0xAE},   {0xFF, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        // The starting value matches no expected code, so the check shows that decoding an
        // undefined byte also writes 0 instead of leaving the output alone.
        char16_t code = 0x1234;
        EXPECT_EQ(c.code != 0, COS::PDFDocEncodingDecode(c.byte, code));
        EXPECT_EQ(c.code, code);
    }

    // The 40 entries that differ from the byte value.
    const char16_t special[40] = {
        0x02D8, 0x02C7, 0x02C6, 0x02D9, 0x02DD, 0x02DB, 0x02DA, 0x02DC, // 0x18-0x1F
        0x2022, 0x2020, 0x2021, 0x2026, 0x2014, 0x2013, 0x0192, 0x2044, // 0x80-0x87
        0x2039, 0x203A, 0x2212, 0x2030, 0x201E, 0x201C, 0x201D, 0x2018, // 0x88-0x8F
        0x2019, 0x201A, 0x2122, 0xFB01, 0xFB02, 0x0141, 0x0152, 0x0160, // 0x90-0x97
        0x0178, 0x017D, 0x0131, 0x0142, 0x0153, 0x0161, 0x017E,         // 0x98-0x9E
        0x20AC,                                                         // 0xA0
    };
    int index = 0;
    for (int b = 0; b < 256; ++b) {
        const bool isSpecial = (b >= 0x18 && b <= 0x1F) || (b >= 0x80 && b <= 0x9E) || b == 0xA0;
        const bool undefined = b <= 0x08 || b == 0x0B || b == 0x0C || (b >= 0x0E && b <= 0x17) || b == 0x7F ||
                               b == 0x9F || b == 0xAD;
        // The index moves only on special bytes, so the list above has to stay in ascending byte
        // order: 8 + 31 + 1 = 40 entries.
        const std::uint16_t expected = isSpecial ? special[index++] : (undefined ? 0 : b);
        EXPECT_EQ(expected, COS::l_PDFDocEncoding_Map[b]) << b;
    }

    // Every defined entry is unique and encodes back to its byte.
    std::set<std::uint16_t> seen;
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        const std::uint16_t code = COS::l_PDFDocEncoding_Map[b];
        // Zero marks a byte without a character. Byte 0x00 falls under the same mark and is
        // counted as undefined.
        if (code == 0)
            continue;
        ++defined;
        // Two bytes sharing a code could not both encode back to themselves, so uniqueness is what
        // makes the round trip possible.
        EXPECT_TRUE(seen.insert(code).second) << b;
        unsigned char byte = 0;
        EXPECT_TRUE(COS::PDFDocEncodingEncode(code, byte));
        EXPECT_EQ(b, byte);
    }
    // 0x09, 0x0A, 0x0D, 0x18-0x7E, 0x80-0x9E, 0xA0-0xAC, 0xAE-0xFF.
    EXPECT_EQ(3 + 103 + 31 + 13 + 82, defined);

    // A code missing from the map leaves the output byte at its preset value. Code 0 fails as well
    // but does set the byte to 0, so callers must go by the return value.
    unsigned char byte = 0x55;
    EXPECT_FALSE(COS::PDFDocEncodingEncode(u'\u00AD', byte));
    EXPECT_EQ(0x55, byte);
    EXPECT_FALSE(COS::PDFDocEncodingEncode(u'\u02D7', byte));
    EXPECT_EQ(0x55, byte);
    EXPECT_FALSE(COS::PDFDocEncodingEncode(0, byte));
    EXPECT_EQ(0, byte);
}
