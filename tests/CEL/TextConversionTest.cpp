/*
 * Checks conversions between UTF-8, UTF-16, UTF-32, wide, narrow, ASCII and U2 text, then the
 * low-level UTF routines themselves. Tables pair well-formed and ill-formed input with the
 * expected output or error. Two families behave differently: conversions between Unicode forms
 * give the same result in any locale, while those to and from narrow text follow the calling
 * thread's locale, which ThreadLocale switches for one test. Failures are thrown as a single-entry
 * CEL::Errors, which CatchOne hands back for checking. Outputs are often filled with "stale"
 * first, so that leftover content shows up.
 */
#include "CEL/TextConversion.h"

#include <locale.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/ConvertUTF.h"
#include "CEL/Error.h"

using namespace Talvorennick::CEL;

namespace {

// Takes the bytes as they are, with no check, so ill-formed sequences can be built. A plain
// literal ends at its first NUL; pass a std::string made with a length to keep one.
U8String B(const std::string& bytes)
{
    return U8String(bytes.begin(), bytes.end());
}

// Runs f, which must throw a one-entry CEL::Errors, and returns that entry.
Error CatchOne(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Errors& errors) {
        EXPECT_EQ(errors.size(), 1u);
        if (!errors.empty())
            return errors.front();
    }
    ADD_FAILURE() << "no CEL::Errors thrown";
    // Reached after the failure was recorded. The placeholder entry lets the caller's comparisons
    // go on and fail by themselves.
    return Error(ErrorInfo("none"), nullptr, 0);
}

// Switches the calling thread to a locale for the lifetime of the object.
class ThreadLocale {
public:
    // newlocale returns null for an unknown name. The thread's locale is then left untouched, and
    // Ok tells the test to skip or fail.
    explicit ThreadLocale(const char* name) : m_Locale(newlocale(LC_ALL_MASK, name, nullptr))
    {
        if (m_Locale)
            m_Previous = uselocale(m_Locale);
    }
    ~ThreadLocale()
    {
        if (m_Locale) {
            // The thread must leave the locale before it is freed.
            uselocale(m_Previous);
            freelocale(m_Locale);
        }
    }
    // A copy would restore and free the same locale a second time.
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;
    bool Ok() const { return m_Locale != nullptr; }

private:
    locale_t m_Locale;
    locale_t m_Previous = nullptr;
};

// Gives the failing rows of the tables a readable word in place of a bare false.
const bool kFails = false;

// Success is kept per target because the two can differ: the bytes ED A0 80 decode to 0xD800,
// which UTF-32 output accepts and UTF-16 output refuses.
struct U8Case {
    const char* name;
    std::string bytes;
    bool u32Ok;
    std::u32string u32;
    bool u16Ok;
    std::u16string u16;
};

} // namespace

TEST(TextConversionTest, DecodesUTF8)
{
    // A worked row: E2 82 AC carries the bits 0x2, 0x02 and 0x2C, which join to 0x20AC. C0 80
    // would spell 0 in two bytes and is refused as overlong, and F4 90 80 80 would be 0x110000,
    // one past the highest code point.
    const U8Case cases[] = {
        {"empty", "", true, U"", true, u""},
        {"ASCII with a zero byte and DEL", std::string("a/\0\x7F", 4), true, std::u32string(U"a/\0\x7F", 4), true,
         std::u16string(u"a/\0\x7F", 4)},
        {"mixed lengths", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, U"A\u00E9\u20AC\U0001F600", true,
         u"A\u00E9\u20AC\U0001F600"},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF", true, u"\U0010FFFF"},
        {"lead byte cut short at the end", "ab\xC3", kFails, U"", kFails, u""},
        {"three-byte lead cut short at the end", "ab\xE2\x82", kFails, U"", kFails, u""},
        // 0xFF announces more bytes than remain: still ill-formed, not cut short.
        {"invalid byte near the end", "out\xFF.pdf", kFails, U"", kFails, u""},
        {"lone trailing byte", "\x80", kFails, U"", kFails, u""},
        {"lead without its trailing byte inside the text", "\xC3\x41", kFails, U"", kFails, u""},
        {"three-byte surrogate form", "\xED\xA0\x80", true, std::u32string(1, 0xD800), kFails, u""},
        {"overlong two-byte", "\xC0\x80", kFails, U"", kFails, u""},
        {"overlong three-byte", "\xE0\x80\x80", kFails, U"", kFails, u""},
        {"overlong four-byte", "\xF0\x80\x80\x80", kFails, U"", kFails, u""},
        {"above 0x10FFFF", "\xF4\x90\x80\x80", kFails, U"", kFails, u""},
        {"five-byte form", "\xF8\x88\x80\x80\x80", kFails, U"", kFails, u""},
    };
    for (const U8Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced on success, emptied on failure; "stale" must survive in neither case.
        std::u32string u32 = U"stale";
        std::u16string u16 = u"stale";
        if (c.u32Ok) {
            U8ToU32(B(c.bytes), u32);
            EXPECT_EQ(u32, c.u32);
            EXPECT_EQ(ToU32(B(c.bytes)), c.u32);
            // Relies on a wchar_t wide enough for a whole code point, one element per character.
            EXPECT_EQ(ToWStr(B(c.bytes)), std::wstring(c.u32.begin(), c.u32.end()));
            std::u32string fromSys;
            U8SysToU32(c.bytes, fromSys);
            EXPECT_EQ(fromSys, c.u32);
            std::wstring wide = L"stale";
            U8SysToWStr(c.bytes, wide);
            EXPECT_EQ(wide, std::wstring(c.u32.begin(), c.u32.end()));
        } else {
            const Error e = CatchOne([&] { U8ToU32(B(c.bytes), u32); });
            // Input that breaks off and input that is wrong inside give the same code here; the
            // routines tested further down tell the two apart.
            EXPECT_EQ(e.GetCode(), "CEL::wrongFormat");
            EXPECT_EQ(e.GetData(0), L"");
            EXPECT_TRUE(u32.empty());
            std::wstring wide = L"stale";
            EXPECT_EQ(CatchOne([&] { U8SysToWStr(c.bytes, wide); }).GetCode(), "CEL::wrongFormat");
            EXPECT_TRUE(wide.empty());
        }
        if (c.u16Ok) {
            U8ToU16(B(c.bytes), u16);
            EXPECT_EQ(u16, c.u16);
            std::u16string fromSys;
            U8SysToU16(c.bytes, fromSys);
            EXPECT_EQ(fromSys, c.u16);
        } else {
            EXPECT_EQ(CatchOne([&] { U8ToU16(B(c.bytes), u16); }).GetCode(), "CEL::wrongFormat");
            EXPECT_TRUE(u16.empty());
        }
    }
}

TEST(TextConversionTest, DecodesUTF16)
{
    // The pair D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate as
    // the last unit has nothing after it to contradict it, so it passes as the value 0xD800;
    // followed by a plain unit it fails.
    struct Case {
        const char* name;
        std::u16string u16;
        bool ok;
        std::u32string u32;
        std::string u8;
    } cases[] = {
        {"empty", u"", true, U"", ""},
        {"surrogate pair", u"a\U0001F600", true, U"a\U0001F600", "a\xF0\x9F\x98\x80"},
        {"two-byte", u"\u00E9", true, U"\u00E9", "\xC3\xA9"},
        {"high surrogate at the end passes", std::u16string(1, 0xD800), true, std::u32string(1, 0xD800),
         "\xED\xA0\x80"},
        {"high surrogate before a plain unit", std::u16string{0xD800, 0x41}, kFails, U"", ""},
        {"lone low surrogate", std::u16string(1, 0xDC00), kFails, U"", ""},
        {"low surrogate inside", std::u16string{0x41, 0xDC00, 0x42}, kFails, U"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string u32 = U"stale";
        U8String u8 = B("stale");
        if (c.ok) {
            U16ToU32(c.u16, u32);
            EXPECT_EQ(u32, c.u32);
            U16ToU8(c.u16, u8);
            EXPECT_EQ(u8, B(c.u8));
            EXPECT_EQ(ToU8Sys(c.u16), c.u8);
            EXPECT_EQ(ToWStr(c.u16), std::wstring(c.u32.begin(), c.u32.end()));
            // Validity follows the conversion: whatever converts here counts as valid, including
            // the lone high surrogate at the end.
            EXPECT_TRUE(IsValidU16String(c.u16));
        } else {
            EXPECT_EQ(CatchOne([&] { U16ToU32(c.u16, u32); }).GetCode(), "CEL::wrongFormat");
            EXPECT_EQ(CatchOne([&] { U16ToU8(c.u16, u8); }).GetCode(), "CEL::wrongFormat");
            // A failed conversion leaves nothing behind, not even the part before the bad unit.
            EXPECT_TRUE(u32.empty());
            EXPECT_TRUE(u8.empty());
            EXPECT_FALSE(IsValidU16String(c.u16));
        }
    }
}

TEST(TextConversionTest, EncodesUTF32)
{
    // The surrogate row fails for both targets although U8ToU32 can produce that value, so UTF-8
    // holding ED A0 80 does not survive a round trip through UTF-32.
    struct Case {
        const char* name;
        std::u32string u32;
        bool u16Ok;
        std::u16string u16;
        bool u8Ok;
        std::string u8;
    } cases[] = {
        {"empty", U"", true, u"", true, ""},
        {"one of each length", U"A\u00E9\u20AC\U0001F600", true, u"A\u00E9\u20AC\U0001F600", true,
         "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"highest code point", U"\U0010FFFF", true, u"\U0010FFFF", true, "\xF4\x8F\xBF\xBF"},
        {"surrogate", std::u32string(1, 0xD800), kFails, u"", kFails, ""},
        // Values beyond Unicode never give ill-formed or substituted UTF-8.
        {"just above 0x10FFFF", std::u32string(1, 0x110000), kFails, u"", kFails, ""},
        {"0x200000", std::u32string{0x41, 0x200000}, kFails, u"", kFails, ""},
        {"all bits", std::u32string(1, 0xFFFFFFFF), kFails, u"", kFails, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string u16 = u"stale";
        U8String u8 = B("stale");
        // Carries the values over unchecked, out-of-range ones included, so that the wide
        // overloads see the same text.
        const std::wstring wide(c.u32.begin(), c.u32.end());
        if (c.u16Ok) {
            U32ToU16(c.u32, u16);
            EXPECT_EQ(u16, c.u16);
            EXPECT_EQ(ToU16(wide), c.u16);
        } else {
            EXPECT_EQ(CatchOne([&] { U32ToU16(c.u32, u16); }).GetCode(), "CEL::wrongFormat");
            EXPECT_TRUE(u16.empty());
        }
        if (c.u8Ok) {
            U32ToU8(c.u32, u8);
            EXPECT_EQ(u8, B(c.u8));
            EXPECT_EQ(ToU8(wide), B(c.u8));
            EXPECT_EQ(ToU8Sys(wide), c.u8);
            EXPECT_TRUE(IsValidU32String(c.u32));
        } else {
            EXPECT_EQ(CatchOne([&] { U32ToU8(c.u32, u8); }).GetCode(), "CEL::wrongFormat");
            EXPECT_TRUE(u8.empty());
            EXPECT_FALSE(IsValidU32String(c.u32));
        }
    }
}

TEST(TextConversionTest, FailureNamesTheStepThatFailed)
{
    // A lone trailing byte, converted in a single step, so the entry names that step.
    const Error direct = CatchOne([] { ToU16(B("\x80")); });
    EXPECT_NE(std::string(direct.GetFunction()).find("U8ToU16"), std::string::npos) << direct.GetFunction();
    EXPECT_NE(direct.GetLine(), 0u);

    // Wide text is copied to UTF-32 first; the entry comes from that step.
    const Error routed = CatchOne([] { ToU8(std::wstring(1, wchar_t(0xDC00))); });
    EXPECT_NE(std::string(routed.GetFunction()).find("U32ToU8"), std::string::npos) << routed.GetFunction();
}

TEST(TextConversionTest, BufferGrowsForLongerTargets)
{
    // Each unit needs four UTF-8 bytes: the first buffers are too small.
    const std::u32string wide(1000, U'\U0001F600');
    const U8String u8 = ToU8(wide);
    ASSERT_EQ(u8.size(), 4000u);
    EXPECT_EQ(u8.substr(0, 4), B("\xF0\x9F\x98\x80"));
    EXPECT_EQ(ToU32(u8), wide);

    // Three bytes per unit is the other growth rate: 777 units become 2331 bytes.
    const std::u16string bmp(777, u'\u20AC');
    const U8String three = ToU8(bmp);
    EXPECT_EQ(three.size(), 3 * 777u);
    EXPECT_EQ(ToU16(three), bmp);
    const std::u16string pairs = ToU16(wide);
    EXPECT_EQ(pairs.size(), 2000u);
    EXPECT_EQ(ToU32(pairs), wide);
}

TEST(TextConversionTest, CopyRoutesKeepEveryValue)
{
    // Wide and UTF-32 text are copied element by element with no validity check, so a surrogate
    // and values beyond Unicode come back unchanged; wchar_t(-1) turns into 0xFFFFFFFF.
    const std::wstring wide{L'a', wchar_t(0xD800), wchar_t(-1), wchar_t(0x7FFFFFFF)};
    const std::u32string u32 = ToU32(wide);
    ASSERT_EQ(u32.size(), 4u);
    EXPECT_EQ(u32[2], char32_t(0xFFFFFFFF));
    EXPECT_EQ(ToWStr(u32), wide);

    // The bytes FF 80 are not UTF-8, yet pass both ways: these two functions change the string
    // type and do not look at the content.
    const std::string sys("a\xFF\x80", 3);
    U8String u8 = B("stale");
    U8SysToU8(sys, u8);
    EXPECT_EQ(u8, B(sys));
    std::string back = "stale";
    U8ToU8Sys(u8, back);
    EXPECT_EQ(back, sys);

    // 0xD799 and 0xE000 are the last unit before and the first one after the range that ToU2
    // refuses.
    const U2String u2{U2Char(0x41), U2Char(0xD799), U2Char(0xE000)};
    EXPECT_EQ(ToU16(u2), (std::u16string{0x41, 0xD799, 0xE000}));
    const ASCIIString ascii{ASCIIChar('o'), ASCIIChar('k')};
    EXPECT_EQ(ToStr(ascii), "ok");
}

TEST(TextConversionTest, NarrowTextInUTF8Locale)
{
    // Narrow text is read in the thread's locale, so the literals below are UTF-8 only while this
    // object lives.
    ThreadLocale utf8("C.UTF-8");
    if (!utf8.Ok())
        GTEST_SKIP() << "C.UTF-8 locale not available";

    EXPECT_EQ(ToWStr(std::string("a\xC3\xA9")), L"a\u00E9");
    // The explicit length keeps the NUL inside the text; the conversion must not stop there.
    EXPECT_EQ(ToWStr(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
    EXPECT_EQ(ToWStr(std::string()), L"");
    EXPECT_EQ(ToU8(std::string("\xE2\x82\xAC")), B("\xE2\x82\xAC"));
    EXPECT_EQ(ToU16(std::string("\xF0\x9F\x98\x80")), u"\U0001F600");
    // One undecodable byte gives one replacement character, and decoding goes on with the next
    // byte.
    EXPECT_EQ(ToU32(std::string("x\xFFy"), L'?'), U"x?y");

    EXPECT_EQ(ToStr(std::wstring(L"\u00E9\u20AC")), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(ToStr(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(ToStr(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToStr(B("\xC3\xA9")), "\xC3\xA9");

    // An undecodable byte: replaced, or reported as a signed byte with the
    // characters before it left in the output.
    std::wstring wide = L"stale";
    // The 0 asks for no replacement. The literal is split because the hex escape would otherwise
    // swallow the "c".
    const Error invalid = CatchOne([&] { StrToWStr(std::string("ab\xFF" "c"), wide, 0); });
    EXPECT_EQ(invalid.GetCode(), "CEL::wrongFormat");
    // The byte FF read as a signed char is -1.
    EXPECT_EQ(invalid.GetData(0), L"-1");
    EXPECT_EQ(wide, L"ab");
    EXPECT_EQ(ToWStr(std::string("ab\xFF" "c"), L'?'), L"ab?c");

    // Text ending inside a character fails even with a replacement.
    const Error cut = CatchOne([] { ToWStr(std::string("a\xC3"), L'?'); });
    EXPECT_EQ(cut.GetCode(), "CEL::wrongFormat");
    // C3 is 195, and as a signed byte 195 - 256 = -61.
    EXPECT_EQ(cut.GetData(0), L"-61");

    // A two-step route whose first step fails leaves its output empty.
    U8String u8 = B("stale");
    // Compare the wide case above, which kept "ab": here the failure comes before the step that
    // writes the output.
    EXPECT_EQ(CatchOne([&] { StrToU8(std::string("\xFF"), u8, 0); }).GetCode(), "CEL::wrongFormat");
    EXPECT_TRUE(u8.empty());
}

// The C locale cannot represent characters beyond ASCII, so the replacement and error paths run on
// ordinary letters.
TEST(TextConversionTest, NarrowTextInCLocale)
{
    ThreadLocale c("C");
    ASSERT_TRUE(c.Ok());

    EXPECT_EQ(ToWStr(std::string("plain")), L"plain");
    EXPECT_EQ(ToWStr(std::string("\xC3"), L'_'), L"_");

    const Error wide = CatchOne([] { ToStr(std::wstring(L"\u00E9")); });
    EXPECT_EQ(wide.GetCode(), "CEL::wrongFormat");
    // The character's value in decimal: 0xE9 is 233.
    EXPECT_EQ(wide.GetData(0), L"233");
    EXPECT_EQ(ToStr(std::wstring(L"a\u00E9"), '_'), "a_");

    // The locale step comes second here: what it converted stays.
    std::string narrow = "stale";
    // The UTF-8 decoding succeeds for the whole text, then the locale step stops at the second
    // character. The "a" written before it stays, and the "z" is not reached.
    const Error second = CatchOne([&] { U8ToStr(B("a\xC3\xA9z"), narrow, 0); });
    EXPECT_EQ(second.GetData(0), L"233");
    EXPECT_EQ(narrow, "a");
    EXPECT_EQ(ToStr(std::u32string(U"x\u20AC"), '?'), "x?");
}

// Text a file holds as bytes is UTF-8 in every locale, both ways.
TEST(TextConversionTest, U8BytesWhateverTheLocale)
{
    struct Case {
        const char* name;
        std::wstring wide;
        std::string bytes;
    };
    const Case good[] = {
        {"empty", L"", ""},
        {"ascii with NUL", std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
        {"latin", L"Zo\u00EB", "Zo\xC3\xAB"},
        {"three bytes", L"\u0418\u20AC\uFFFF", "\xD0\x98\xE2\x82\xAC\xEF\xBF\xBF"},
        {"four bytes", L"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
    };
    // The same rows run under both locales and must match, since file bytes must not depend on the
    // user's settings.
    for (const char* locale : {"C", "C.UTF-8"}) {
        ThreadLocale in(locale);
        // Fatal here, so unlike the narrow text test this one fails where C.UTF-8 is missing.
        ASSERT_TRUE(in.Ok()) << locale;
        for (const Case& c : good) {
            SCOPED_TRACE(std::string(locale) + " " + c.name);
            EXPECT_EQ(c.bytes, ToU8Bytes(c.wide));
            EXPECT_EQ(c.wide, U8BytesToWStr(c.bytes));
        }
        // Characters that are no scalar value: replaced, or refused with
        // their value.
        for (const wchar_t bad : {static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0xDFFF),
                                  static_cast<wchar_t>(0x110000)}) {
            EXPECT_EQ("a_", ToU8Bytes(std::wstring(L"a") + bad, '_'));
            const Error e = CatchOne([&] { ToU8Bytes(std::wstring(L"a") + bad); });
            EXPECT_EQ(e.GetCode(), "CEL::wrongFormat");
            // The refused value in decimal, so 0xD800 is reported as 55296.
            EXPECT_EQ(e.GetData(0), std::to_wstring(static_cast<std::int32_t>(bad)));
        }
        // Bytes that are not complete UTF-8: refused with the byte where the
        // sequence starts, never dropped.
        const struct {
            const char* bytes;
            // The lead byte as a signed number: F4 is 244 - 256 = -12, even though the fault shows
            // at the byte after it. ED A0 80 is refused here, while U8ToU32 accepts it.
            const wchar_t* data;
        } bad[] = {{"a\xC3", L"-61"},         {"\x80", L"-128"},         {"\xC0\x80", L"-64"},
                   {"\xED\xA0\x80", L"-19"}, {"\xF4\x90\x80\x80", L"-12"}, {"Zo\xEB", L"-21"},
                   {"\xF8\x88\x80\x80\x80", L"-8"}};
        for (const auto& b : bad) {
            SCOPED_TRACE(testing::PrintToString(std::string(b.bytes)));
            const Error e = CatchOne([&] { U8BytesToWStr(b.bytes); });
            EXPECT_EQ(e.GetCode(), "CEL::wrongFormat");
            EXPECT_EQ(e.GetData(0), b.data);
        }
    }
}

TEST(TextConversionTest, ToASCII)
{
    const ASCIIString plain = ToASCII("Az~\x7F");
    EXPECT_EQ(plain, (ASCIIString{ASCIIChar('A'), ASCIIChar('z'), ASCIIChar('~'), ASCIIChar(0x7F)}));
    EXPECT_EQ(ToASCII(""), ASCIIString());
    // Replacement works per byte, not per character, so the two bytes of one letter give two
    // question marks.
    EXPECT_EQ(ToASCII("\xC3\xA9", ASCIIChar('?')), (ASCIIString{ASCIIChar('?'), ASCIIChar('?')}));

    ThreadLocale c("C");
    const Error e = CatchOne([] { ToASCII("a\xC3"); });
    EXPECT_EQ(e.GetCode(), "CEL::wrongParam");
    EXPECT_EQ(e.GetData(0), L"-61");
    // The second slot shows the whole input in hex: 61 for "a", then c3.
    EXPECT_EQ(e.GetData(1), L"S8(61c3)");
}

TEST(TextConversionTest, ToU2)
{
    // The units on both sides of each border. 0xD79A is refused although it is no surrogate, so
    // the refused range starts below 0xD800.
    const std::u16string source{0x41, 0xD799, 0xD79A, 0xD800, 0xDFFF, 0xE000};
    EXPECT_EQ(ToU16(ToU2(source, U2Char(0xFFFD))), (std::u16string{0x41, 0xD799, 0xFFFD, 0xFFFD, 0xFFFD, 0xE000}));
    EXPECT_EQ(ToU2(u""), U2String());

    const Error e = CatchOne([] { ToU2(std::u16string{0x41, 0xD800}); });
    EXPECT_EQ(e.GetCode(), "CEL::wrongParam");
    // 0xD800 in decimal.
    EXPECT_EQ(e.GetData(0), L"55296");
    // The second slot holds the whole source as wide text, with the surrogate carried over as it
    // is.
    EXPECT_EQ(e.GetData(1), std::wstring(L"A") + wchar_t(0xD800));
}

TEST(TextConversionTest, ValidityTests)
{
    EXPECT_TRUE(IsValidU8String(B("")));
    EXPECT_TRUE(IsValidU8String(B("a\xC3\xA9\xF0\x9F\x98\x80")));
    // Valid, in line with U8ToU32, which decodes the three-byte surrogate form.
    EXPECT_TRUE(IsValidU8String(B("\xED\xA0\x80")));
    EXPECT_FALSE(IsValidU8String(B("\x41\xFF")));
    EXPECT_FALSE(IsValidU8String(B("ab\xC3")));
    EXPECT_FALSE(IsValidU8String(B("\xE0\x80\x80")));

    EXPECT_TRUE(IsValidU16String(u""));
    EXPECT_TRUE(IsValidU32String(U""));

    // 0x7F is the last ASCII value. From 0x80 on a plain char may be negative, so the test must
    // not rest on a simple upper bound.
    EXPECT_TRUE(IsValidASCIIChar('\x7F'));
    EXPECT_FALSE(IsValidASCIIChar('\x80'));
    EXPECT_FALSE(IsValidASCIIChar(ASCIIChar(0xFF)));
    EXPECT_TRUE(IsValidASCIIString(std::string()));
    EXPECT_TRUE(IsValidASCIIString(std::string("abc")));
    EXPECT_FALSE(IsValidASCIIString(std::string("ab\xC3")));
    EXPECT_FALSE(IsValidASCIIString(ASCIIString{ASCIIChar('a'), ASCIIChar(0x80)}));

    // The same borders as in the ToU2 test, checked for raw units and U2Char, alone and in
    // strings.
    struct U2Case {
        char16_t unit;
        bool valid;
    } u2Cases[] = {{0xD799, true}, {0xD79A, false}, {0xD800, false}, {0xDFFF, false}, {0xE000, true}};
    for (const U2Case& c : u2Cases) {
        EXPECT_EQ(IsValidU2Char(c.unit), c.valid) << std::hex << unsigned(c.unit);
        EXPECT_EQ(IsValidU2Char(U2Char(c.unit)), c.valid) << std::hex << unsigned(c.unit);
        EXPECT_EQ(IsValidU2String(std::u16string{u'a', c.unit}), c.valid);
        EXPECT_EQ(IsValidU2String(U2String{U2Char(c.unit)}), c.valid);
    }
    // Empty text is valid in each of the forms tested here.
    EXPECT_TRUE(IsValidU2String(std::u16string()));
}

// The routines themselves: cursors after a stop, and the lenient mode that the
// string functions never use.
TEST(ConvertUTFTest, CursorsStopAtTheUnconvertedElement)
{
    const uint8_t u8[] = {'A', 0xF0, 0x9F, 0x98, 0x80};
    uint16_t u16[2] = {};
    const uint8_t* s = u8;
    uint16_t* t = u16;
    // A pair needs two free units; only one is left after the 'A'.
    EXPECT_EQ(ConvertUTF8toUTF16(&s, u8 + 5, &t, u16 + 2, UTF_CONV_STRICT), UTF_CONV_TARGET_FULL);
    // Source and target cursors stand just after the "A", so a caller can provide more room and go
    // on from there without converting anything twice.
    EXPECT_EQ(s, u8 + 1);
    EXPECT_EQ(t, u16 + 1);

    const uint8_t cut[] = {'x', 0xE2, 0x82};
    s = cut;
    t = u16;
    // A sequence cut off by the end of the input has its own result, so it can be told from a
    // wrong byte. The cursor waits at its lead byte.
    EXPECT_EQ(ConvertUTF8toUTF16(&s, cut + 3, &t, u16 + 2, UTF_CONV_STRICT), UTF_CONV_SOURCE_INCOMPLETE);
    EXPECT_EQ(s, cut + 1);

    const uint16_t bad[] = {'A', 0xDC00, 'B'};
    const uint16_t* s16 = bad;
    uint8_t out[8];
    uint8_t* t8 = out;
    // The cursor stops on the bad unit itself, and the output holds what came before it.
    EXPECT_EQ(ConvertUTF16toUTF8(&s16, bad + 3, &t8, out + 8, UTF_CONV_STRICT), UTF_CONV_SOURCE_ILLEGAL);
    EXPECT_EQ(s16, bad + 1);
    EXPECT_EQ(t8, out + 1);

    // A value above 0x10FFFF is skipped in UTF-16 and reported at the end.
    const uint32_t wide[] = {0x110000, 'A'};
    const uint32_t* s32 = wide;
    t = u16;
    EXPECT_EQ(ConvertUTF32toUTF16(&s32, wide + 2, &t, u16 + 2, UTF_CONV_STRICT), UTF_CONV_SOURCE_ILLEGAL);
    // Contrast with the stops above: both elements were consumed and the "A" was written, so after
    // this result the source cursor does not point at the culprit.
    EXPECT_EQ(s32, wide + 2);
    ASSERT_EQ(t, u16 + 1);
    EXPECT_EQ(u16[0], 'A');
}

TEST(ConvertUTFTest, LenientModePassesSurrogates)
{
    const uint32_t wide[] = {0xD800, 0x110000};
    const uint32_t* s32 = wide;
    uint16_t u16[4] = {};
    uint16_t* t16 = u16;
    // 0xD800 passes through unchanged, while 0x110000 has no UTF-16 form and becomes the
    // replacement character 0xFFFD.
    EXPECT_EQ(ConvertUTF32toUTF16(&s32, wide + 2, &t16, u16 + 4, UTF_CONV_LENIENT), UTF_CONV_OK);
    EXPECT_EQ(std::vector<uint16_t>(u16, t16), (std::vector<uint16_t>{0xD800, 0xFFFD}));

    const uint16_t lone[] = {0xDC00, 0xD800, 'A'};
    const uint16_t* s16 = lone;
    uint32_t u32[4] = {};
    uint32_t* t32 = u32;
    // A low surrogate first, then a high one before a plain unit: no valid pair, so the three
    // units come out as three values.
    EXPECT_EQ(ConvertUTF16toUTF32(&s16, lone + 3, &t32, u32 + 4, UTF_CONV_LENIENT), UTF_CONV_OK);
    EXPECT_EQ(std::vector<uint32_t>(u32, t32), (std::vector<uint32_t>{0xDC00, 0xD800, 'A'}));

    const uint32_t beyond[] = {0xD800, 0x110000, 0x200000};
    s32 = beyond;
    uint8_t u8[16] = {};
    uint8_t* t8 = u8;
    // 0x110000 still fits the four-byte pattern and is written as F4 90 80 80. 0x200000 needs more
    // than its 21 bits and becomes EF BF BD, which is 0xFFFD.
    EXPECT_EQ(ConvertUTF32toUTF8(&s32, beyond + 3, &t8, u8 + 16, UTF_CONV_LENIENT), UTF_CONV_OK);
    EXPECT_EQ(std::vector<uint8_t>(u8, t8),
              (std::vector<uint8_t>{0xED, 0xA0, 0x80, 0xF4, 0x90, 0x80, 0x80, 0xEF, 0xBF, 0xBD}));

    // Illegal UTF-8 stays illegal.
    const uint8_t overlong[] = {0xC0, 0x80};
    const uint8_t* s8 = overlong;
    // Rewound, since the first conversion moved the cursor.
    t16 = u16;
    EXPECT_EQ(ConvertUTF8toUTF16(&s8, overlong + 2, &t16, u16 + 4, UTF_CONV_LENIENT), UTF_CONV_SOURCE_ILLEGAL);
}

TEST(ConvertUTFTest, LegalSequence)
{
    // Rows just below each length's minimum: C1 BF would spell 0x7F, E0 9F BF 0x7FF and F0 8F BF
    // BF 0xFFFF, values that fit a shorter form. The surrogate form ED A0 80 counts as legal.
    struct Case {
        std::string bytes;
        bool legal;
    } cases[] = {
        {"A", true},           {"\xC3\xA9", true},     {"\xED\xA0\x80", true}, {"\xF4\x8F\xBF\xBF", true},
        {"\xC3", false},       {"\x80", false},        {"\xC1\xBF", false},    {"\xE0\x9F\xBF", false},
        {"\xF0\x8F\xBF\xBF", false}, {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false},
        {"\xC3\xC3", false},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
        // The end pointer matters: a lone C3 is refused because its second byte lies outside the
        // range.
        EXPECT_EQ(isLegalUTF8Sequence(p, p + c.bytes.size()) != 0, c.legal) << testing::PrintToString(c.bytes);
    }
    const unsigned char one = 'A';
    // Start equals end, so there is no lead byte to read, and the answer is false although "A"
    // lies at that address.
    EXPECT_FALSE(isLegalUTF8Sequence(&one, &one));
}
