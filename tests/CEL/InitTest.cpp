#include "CEL/Init.h"

#include <clocale>
#include <sstream>

#include <gtest/gtest.h>

using namespace Talvorennick::CEL;

// Other test suites in this program keep the library started; this one
// checks the counting relative to whatever count it finds.
TEST(InitTest, CountedStartAndStop)
{
    bool wasStarted = IsInitialized();
    ASSERT_TRUE(Initialize().empty());
    locale_t first = GetStdLocale();
    ASSERT_TRUE(Initialize().empty());
    EXPECT_EQ(GetStdLocale(), first);
    EXPECT_TRUE(UnInitialize().empty());
    EXPECT_TRUE(IsInitialized());
    EXPECT_EQ(GetStdLocale(), first);
    EXPECT_TRUE(UnInitialize().empty());
    EXPECT_EQ(IsInitialized(), wasStarted);

    if (!wasStarted) {
        Errors e = UnInitialize();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_EQ(e[0].GetCode(), "CEL::notInitialized");
        EXPECT_EQ(e[0].GetData(0), L"");
        EXPECT_FALSE(IsInitialized());
        try {
            GetStdLocale();
            FAIL() << "GetStdLocale while stopped must throw";
        } catch (const Errors& err) {
            ASSERT_EQ(err.size(), 1u);
            EXPECT_EQ(err[0].GetCode(), "CEL::notInitialized");
        }
    }
}

TEST(InitTest, StreamLocaleIgnoresHostLocale)
{
    const char* saved = std::setlocale(LC_ALL, nullptr);
    std::string savedName = saved ? saved : "C";
    // A host locale with a decimal comma, where one is installed.
    bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    std::locale::global(std::locale(""));
    std::ostringstream out;
    InitStreamStdLocale(out);
    out << 1234567.5;
    std::wostringstream wout;
    InitStreamStdLocale(wout);
    wout << 0.25;
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, savedName.c_str());
    EXPECT_EQ(out.str(), "1.23457e+06");
    EXPECT_EQ(wout.str(), L"0.25");
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma installed";
}

TEST(InitTest, NameAndVersion)
{
    EXPECT_EQ(GetLibraryNameVersionString(), "Talvorennick Common Elements Library 2.0.6");
    EXPECT_EQ(GetNameVersionString(nullptr, 4, 12, 7), "Talvorennick  4.12.7");
    unsigned a = 0, b = 1, c = 0;
    GetLibraryVersionNums(a, b, c);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 0u);
    EXPECT_EQ(c, 6u);
}
