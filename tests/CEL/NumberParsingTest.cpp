/*
 * Checks Str2Int and Str2Double on narrow and wide text, in the form that returns a success flag
 * beside an out value and in the form that returns the number and throws. The fixture starts the
 * common elements before a test and stops them after it, because parsing by C locale rules depends
 * on them; the last test stays outside the fixture to show the refusal when they are stopped. The
 * case tables are written in narrow text and widened, so both overloads are held to the same
 * results. The locale test changes the calling thread's locale and puts it back before freeing the
 * one it opened.
 */
#include "CEL/NumberParsing.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "CEL/Error.h"
#include "CEL/Init.h"
#include "support/Locales.h"

using namespace Talvorennick::CEL;

namespace {

// Turns each char into one wchar_t without decoding, which is right for ASCII only. An inner NUL
// survives because the copy goes by iterators, not by a terminator.
std::wstring Widen(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

class NumberParsingTest : public testing::Test {
protected:
    // An empty result means success. The fatal assertion keeps the test body from running when the
    // start failed.
    void SetUp() override { ASSERT_TRUE(Initialize().empty()); }
    void TearDown() override { EXPECT_TRUE(UnInitialize().empty()); }
};

// Code text of the one entry thrown by f, or "" when nothing is thrown.
template <typename F>
std::string ThrownCode(F f)
{
    try {
        f();
    } catch (const Errors& errors) {
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors.front().GetData(0), L"");
        return errors.front().GetCode();
    }
    return std::string();
}

// A locale with a decimal comma: de_DE.UTF-8 if installed, else compiled once
// into the build tree. Null when neither works.
locale_t OpenDecimalCommaLocale()
{
    return TestLocales::OpenLocale("de_DE", "UTF-8", "de_DE.UTF-8");
}

} // namespace

TEST_F(NumberParsingTest, IntegersNarrowAndWide)
{
    struct Case {
        std::string text;
        // Base 0 takes the base from the prefix, so "017" is octal 15 and "0x10" is 16. Base 1 is
        // refused with the value 0, in the same way as unreadable text.
        int base;
        // False as soon as something is left unread. Leading blanks are accepted (" 12"), trailing
        // ones are not ("12 ").
        bool ok;
        // Expected on failure too: the prefix read before the stop, 12 for "12abc" and 0 for
        // "abc". For saturated input it is the low half of the 64-bit limit: 0x7FFFFFFFFFFFFFFF
        // gives -1 and 0x8000000000000000 gives 0.
        int value;
    } cases[] = {
        {"42", 10, true, 42},
        {"-7", 10, true, -7},
        {"+8", 10, true, 8},
        {" 12", 10, true, 12},
        {"12 ", 10, false, 12},
        {"12abc", 10, false, 12},
        {"abc", 10, false, 0},
        {"1f", 16, true, 31},
        {"0x1f", 16, true, 31},
        {"0x", 16, false, 0},
        {"017", 0, true, 15},
        {"0x10", 0, true, 16},
        {"z", 36, true, 35},
        {"12", 1, false, 0},
        // The low 32 bits are kept, after the parser saturates at 64 bits.
        {"4294967297", 10, true, 1},
        {"2147483648", 10, true, INT_MIN},
        {"99999999999999999999", 10, true, -1},
        {"-99999999999999999999", 10, true, 0},
        // An inner NUL stops the parser.
        {std::string("12\0" "3", 4), 10, false, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " base " + std::to_string(c.base));
        // No row expects 999, so a match below proves that the out value was written even when the
        // call returned false.
        int value = 999;
        EXPECT_EQ(Str2Int(c.text, true, c.base, value), c.ok);
        EXPECT_EQ(value, c.value);
        int wideValue = 999;
        EXPECT_EQ(Str2Int(Widen(c.text), true, c.base, wideValue), c.ok);
        EXPECT_EQ(wideValue, c.value);

        if (c.ok) {
            EXPECT_EQ(Str2Int(c.text, true, c.base), c.value);
            // The wide call passes false on purpose: for integers the current locale must give the
            // same number as the C locale.
            EXPECT_EQ(Str2Int(Widen(c.text), false, c.base), c.value);
        } else {
            EXPECT_EQ(ThrownCode([&] { Str2Int(c.text, true, c.base); }), "CEL::wrongFormat");
            EXPECT_EQ(ThrownCode([&] { Str2Int(Widen(c.text), true, c.base); }), "CEL::wrongFormat");
        }
    }
}

TEST_F(NumberParsingTest, RealsNarrowAndWide)
{
    // Overflow counts as success and yields infinity, so "1e999" is an accepted row.
    const double inf = HUGE_VAL;
    struct Case {
        std::string text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5},
        {" -2.5e-3", true, -2.5e-3},
        {"7", true, 7},
        {"0x1p4", true, 16},
        {"1e999", true, inf},
        {"-inf", true, -inf},
        {"1,5", false, 1},
        {"1.5 ", false, 1.5},
        {"x", false, 0},
        {std::string("1.5\0", 4), false, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        double value = 999;
        EXPECT_EQ(Str2Double(c.text, true, value), c.ok);
        EXPECT_EQ(value, c.value);
        double wideValue = 999;
        EXPECT_EQ(Str2Double(Widen(c.text), true, wideValue), c.ok);
        EXPECT_EQ(wideValue, c.value);
        if (c.ok)
            EXPECT_EQ(Str2Double(c.text, true), c.value);
        else
            EXPECT_EQ(ThrownCode([&] { Str2Double(Widen(c.text), true); }), "CEL::wrongFormat");
    }
    // NaN is unequal to itself, so it cannot be a row of a table compared with EXPECT_EQ.
    double nan = 0;
    EXPECT_TRUE(Str2Double("nan", true, nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST_F(NumberParsingTest, EmptyTextIsAWrongParameter)
{
    int i = 0;
    double d = 0;
    // Empty text throws even from the overloads that otherwise report failure by returning false,
    // and with another code than malformed text.
    EXPECT_EQ(ThrownCode([&] { Str2Int(std::string(), true, 10, i); }), "CEL::wrongParam");
    EXPECT_EQ(ThrownCode([&] { Str2Int(std::wstring(), false, 10, i); }), "CEL::wrongParam");
    EXPECT_EQ(ThrownCode([&] { Str2Double(std::string(), true, d); }), "CEL::wrongParam");
    EXPECT_EQ(ThrownCode([&] { Str2Double(std::wstring(), false, d); }), "CEL::wrongParam");
    EXPECT_EQ(ThrownCode([] { Str2Int(std::string(), true, 16); }), "CEL::wrongParam");
    EXPECT_EQ(ThrownCode([] { Str2Double(std::wstring(), true); }), "CEL::wrongParam");
}

TEST_F(NumberParsingTest, FlagChoosesBetweenCAndCurrentLocale)
{
    locale_t comma = OpenDecimalCommaLocale();
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma could be opened or built";
    // uselocale affects the calling thread alone and returns the locale to restore.
    const locale_t previous = uselocale(comma);

    double value = 0;
    EXPECT_TRUE(Str2Double("1.5", true, value));
    EXPECT_EQ(value, 1.5);
    // The flag outranks the thread's locale: parsing stops at the comma although the comma is the
    // current decimal sign.
    EXPECT_FALSE(Str2Double("1,5", true, value));
    EXPECT_TRUE(Str2Double(L"1.5", true, value));
    EXPECT_EQ(value, 1.5);

    EXPECT_TRUE(Str2Double("1,5", false, value));
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(Str2Double("1.5", false, value));
    EXPECT_EQ(Str2Double(L"-0,25", false), -0.25);
    EXPECT_EQ(Str2Int("-12", false, 10), -12);

    // The order matters: a locale must not be freed while a thread still uses it.
    uselocale(previous);
    freelocale(comma);
}

// Uses TEST rather than TEST_F so that the fixture does not start the common elements first.
TEST(NumberParsingStoppedTest, CLocaleNeedsStartedCommonElements)
{
    if (IsInitialized())
        GTEST_SKIP() << "common elements left started by another test";
    int value = 0;
    EXPECT_EQ(ThrownCode([&] { Str2Int("1", true, 10, value); }), "CEL::notInitialized");
    EXPECT_EQ(ThrownCode([] { Str2Double(L"1", true); }), "CEL::notInitialized");
    // The current locale needs nothing started.
    EXPECT_EQ(Str2Int("0x1F", false, 16), 31);
}
