/*
 * Checks how errors are built, filled and printed. An Error starts from a seed, either a plain
 * code, a system error number or a standard exception, which may already occupy some of its four
 * data slots; the values given with it are turned into wide text by Type2WStr and take the free
 * slots. Errors is the list of such entries that CEL_THROW throws. The expected strings pin down
 * the exact printed layout, in one line or in several.
 */
#include "CEL/Error.h"

#include <cerrno>
#include <cstring>
#include <future>
#include <limits>
#include <new>
#include <regex>
#include <stdexcept>
#include <system_error>

#include <gtest/gtest.h>

using namespace Talvorennick::CEL;
using V = Error::Type2WStr;

TEST(ErrorTest, BareEntryPrintsCodeOnly)
{
    Error e(ErrorInfo("X::y"), nullptr, 0);
    EXPECT_EQ(e.Print(true), L"Code: X::y");
    EXPECT_EQ(e.Print(false), L"Code:     X::y\n");
    EXPECT_EQ(e.GetFunction(), nullptr);
    EXPECT_EQ(e.GetLine(), 0u);
}

TEST(ErrorTest, ValuesCloseUpIntoLowestFreeSlots)
{
    // Empty values do not hold a place: A and B are given second and fourth but land in slots 0
    // and 1. Asking for slot 4, one past the last, gives an empty string.
    Error e(ErrorInfo(wrongParam), "void f()", 12, V(), V(L"A"), V(), V(L"B"));
    EXPECT_EQ(e.GetData(0), L"A");
    EXPECT_EQ(e.GetData(1), L"B");
    EXPECT_EQ(e.GetData(2), L"");
    EXPECT_EQ(e.GetData(4), L"");

    // A system seed fills slot 0; the fourth value has no room and is dropped.
    Error s(CErrorInfo(ENOENT), nullptr, 0, V(1), V(2), V(3), V(4));
    // The slot holds the system's message, whose wording depends on the host, so the check is only
    // that it is there.
    EXPECT_FALSE(s.GetData(0).empty());
    EXPECT_EQ(s.GetData(1), L"1");
    EXPECT_EQ(s.GetData(2), L"2");
    EXPECT_EQ(s.GetData(3), L"3");

    // A standard exception's message fills slot 1; values go to 0 and 2.
    Error c(CPPErrorInfo(std::bad_alloc()), nullptr, 0, V(L"A"), V(L"B"));
    EXPECT_EQ(c.GetData(0), L"A");
    EXPECT_EQ(c.GetData(2), L"B");
}

TEST(ErrorTest, EmptyValuesTakeNoSlot)
{
    // A null text pointer counts as empty text, so of the four values below only "x" takes a slot.
    const char* nullText = nullptr;
    Error e(ErrorInfo("c"), nullptr, 0, V(nullText), V(std::string()), V(L""), V(std::string("x")));
    EXPECT_EQ(e.GetData(0), L"x");
    EXPECT_EQ(e.GetData(1), L"");
}

TEST(ErrorTest, DataValueTexts)
{
    // Character-sized integers must print as numbers, 200 as "200" and not as a letter. A double
    // shows up to 15 significant digits and a float up to 7, which keeps 0.1 from printing as
    // 0.10000000000000001.
    struct Case {
        V value;
        std::wstring text;
    } cases[] = {
        {V(true), L"1"},
        {V(false), L"0"},
        {V(static_cast<signed char>(-5)), L"-5"},
        {V(static_cast<unsigned char>(200)), L"200"},
        {V(static_cast<short>(-32768)), L"-32768"},
        {V(-1000000000000000001LL), L"-1000000000000000001"},
        {V(1000000000000000005LL), L"1000000000000000005"},
        {V(std::numeric_limits<unsigned long long>::max()), L"18446744073709551615"},
        {V(0.1), L"0.1"},
        {V(1.0 / 3), L"0.333333333333333"},
        {V(1.0f / 3), L"0.3333333"},
        {V(1e20), L"1e+20"},
        {V(5.0), L"5"},
        {V(-2.5f), L"-2.5"},
        {V(std::u16string(u"\u00e9t\u00e9")), L"\u00e9t\u00e9"},
        {V(std::u32string(U"\U0001F600")), L"\U0001F600"},
        {V(U8String(reinterpret_cast<const unsigned char*>("ab"))), L"ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.GetData(), c.text);
}

TEST(ErrorTest, TextThatDoesNotConvertIsDumped)
{
    // Under the "C" locale bytes from 0x80 up do not decode.
    EXPECT_EQ(V(std::string("A\xFF")).GetData(), L"S8(41ff)");
    // Every byte is dumped as two hex digits, including those that would convert, so no part of
    // the text is lost.
    EXPECT_EQ(V(std::string("\x80\x01")).GetData(), L"S8(8001)");
    // 0xC3 opens a two-byte sequence, but 0x28 cannot continue it. The final zero ends the string
    // and does not appear in the dump.
    const unsigned char badU8[] = {0xC3, 0x28, 0};
    EXPECT_EQ(V(U8String(badU8)).GetData(), L"U8(c328)");
    // An unpaired low surrogate is illegal UTF-16.
    EXPECT_EQ(V(std::u16string{char16_t(0xDC00), u'a'}).GetData(), L"U16(dc000061)");
    // UTF-32 to wide text is a plain copy and never fails.
    EXPECT_EQ(V(std::u32string(1, char32_t(0x110000))).GetData(), std::wstring(1, wchar_t(0x110000)));
}

TEST(ErrorTest, SystemErrorSeeds)
{
    CErrorInfo noent(ENOENT);
    // The code joins the number and its symbolic name. Numbers without a name, such as -7 and 0
    // below, give the number alone.
    EXPECT_EQ(noent.code, "STD::2:ENOENT");
    EXPECT_EQ(noent.data[0], V(std::string(std::strerror(ENOENT))).GetData());
    EXPECT_EQ(CErrorInfo(-7).code, "STD::-7");
    EXPECT_EQ(CErrorInfo(0).code, "STD::0");
    // Two names share one number on this platform, so both are reported.
    EXPECT_EQ(CErrorInfo::GetName(EAGAIN), "EAGAIN/EWOULDBLOCK");
    EXPECT_EQ(CErrorInfo::GetName(100000), "");
}

namespace {
// A type of its own below std::runtime_error. It must be reported as std::unknown and not under
// its base's name, while its message is still kept in slot 1.
struct Derived : std::runtime_error {
    Derived() : std::runtime_error("derived") {}
};
} // namespace

TEST(ErrorTest, StandardExceptionSeeds)
{
    CPPErrorInfo alloc{std::bad_alloc()};
    EXPECT_EQ(alloc.code, "std::bad_alloc");
    EXPECT_EQ(alloc.data[0], L"");
    EXPECT_FALSE(alloc.data[1].empty());

    EXPECT_EQ(CPPErrorInfo(Derived()).code, "std::unknown");
    EXPECT_EQ(CPPErrorInfo(Derived()).data[1], L"derived");
    EXPECT_EQ(CPPErrorInfo(std::out_of_range("r")).code, "std::out_of_range");
    EXPECT_EQ(CPPErrorInfo(std::bad_cast()).code, "std::bad_cast");

    std::system_error sys(std::make_error_code(std::errc::invalid_argument), "ctx");
    CPPErrorInfo s(sys);
    EXPECT_EQ(s.code, "std::system_error");
    // Slot 0 starts with the number behind the error code, 22 for invalid_argument on Linux; the
    // text after it is left unchecked.
    EXPECT_EQ(s.data[0].substr(0, 4), L"22: ");

    CPPErrorInfo r{std::regex_error(std::regex_constants::error_paren)};
    EXPECT_EQ(r.code, "std::regex_error");
    // The number is the host's own value of the constant.
    EXPECT_EQ(r.data[0],
              std::to_wstring(static_cast<int>(std::regex_constants::error_paren)) + L":error_paren");
}

TEST(ErrorTest, CodeStrings)
{
    EXPECT_STREQ(GetErrorCodeString(wrongParam), "CEL::wrongParam");
    EXPECT_STREQ(GetErrorCodeString(aborted), "CEL::aborted");
    EXPECT_STREQ(GetErrorCodeString(javaScriptEngineFailure), "CEL::javaScriptEngineFailure");
    // Values that stand for no code give an empty string, not a null pointer.
    EXPECT_STREQ(GetErrorCodeString(static_cast<ErrorCode>(15)), "");
    EXPECT_STREQ(GetErrorCodeString(static_cast<ErrorCode>(-1)), "");
}

TEST(ErrorTest, PrintedForms)
{
    Errors list(ErrorInfo(wrongParam), nullptr, 12, V(-5));
    CEL_ADD_BACK(list, unknown);
    // The macro records this function and its line, which would change with every edit above. A
    // bare entry replaces it, so that the expected text stays fixed.
    list.back() = Error(ErrorInfo(unknown), nullptr, 0);
    // Slots count from 0 in GetData but from 1 in print, so slot 0 appears as Data1. Entries are
    // numbered from #0 and joined by "; " in the one-line form.
    EXPECT_EQ(list.Print(true), L"#0: Code: CEL::wrongParam, Line: 12, Data1: -5; #1: Code: CEL::unknown");
    EXPECT_EQ(list.Print(false),
              L"#0:\nCode:     CEL::wrongParam\nLine:     12\nData1:    -5\n#1:\nCode:     CEL::unknown\n");

    Error full(ErrorInfo("c"), "int f(int)", 3, V(L"a"), V(L"b"), V(L"c"), V(L"d"));
    EXPECT_EQ(full.Print(true),
              L"Code: c, Function: int f(int), Line: 3, Data1: a, Data2: b, Data3: c, Data4: d");
    EXPECT_EQ(full.Print(false),
              L"Code:     c\nFunction: int f(int)\nLine:     3\nData1:    a\nData2:    b\nData3:    c\nData4:    d\n");
    EXPECT_EQ(Errors().Print(true), L"");
    EXPECT_EQ(Errors().Print(false), L"");
}

TEST(ErrorTest, ThrowMacroRecordsFunctionAndLine)
{
    try {
        CEL_THROW(itemNotFound, 7, L"key");
    } catch (const Errors& e) {
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].GetCode(), "CEL::itemNotFound");
        // Function and line are checked only for being present, since their exact values depend on
        // the compiler and on the position in the source.
        EXPECT_NE(e[0].GetFunction(), nullptr);
        EXPECT_GT(e[0].GetLine(), 0u);
        EXPECT_EQ(e[0].GetData(0), L"7");
        EXPECT_EQ(e[0].GetData(1), L"key");
        // Leaves before the FAIL below, which is reached only when the macro does not throw.
        return;
    }
    FAIL() << "nothing thrown";
}
