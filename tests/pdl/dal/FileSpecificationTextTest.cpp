// File names of file specifications, doubled backslashes, and the escapes of
// URL file specifications both ways.
#include "pdl/dal/FileSpecificationText.h"

#include <string>

#include <gtest/gtest.h>

#include "DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;

class FileSpecificationTextTest : public DalTest {};

TEST_F(FileSpecificationTextTest, FileNameIsWhatFollowsTheLastSeparator)
{
    const struct {
        std::wstring in, out;
    } cases[] = {
        {L"C:\\Reports\\2024\\q1.pdf", L"q1.pdf"},
        {L"/tmp/dir/report.txt", L"report.txt"},
        {L"file:///tmp/a%20b.txt", L"a%20b.txt"},
        {L"c:name", L"name"},
        {L"plain.txt", L"plain.txt"},
        {L"", L""},
        {L"/tmp/dir/", L""},
        {L"dir\\", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, URI2FileSpecificationString(c.in)) << std::string(c.in.begin(), c.in.end());
}

TEST_F(FileSpecificationTextTest, DoubledBackslashesGoInPairs)
{
    EXPECT_EQ(L"ab", FileSpecificationString2URI(L"a\\\\\\\\b"));
    EXPECT_EQ(L"a\\b", FileSpecificationString2URI(L"a\\\\\\b"));
    EXPECT_EQ(L"a\\b\\c", FileSpecificationString2URI(L"a\\b\\c"));
    EXPECT_EQ(L"x/y", FileSpecificationString2URI(L"x\\\\/y"));
}

// A URL is stored as given; only what a URL cannot hold is escaped, and the
// stored text reads back unchanged, so that writing it again changes no byte.
TEST_F(FileSpecificationTextTest, UrlEscapes)
{
    const struct {
        std::wstring in;
        std::string out;
    } cases[] = {
        {L"http://Host.example/A/c?x=1&y=$;@_#top", "http://Host.example/A/c?x=1&y=$;@_#top"},
        {L"https://example.org/s?q=a%20b", "https://example.org/s?q=a%20b"},
        {L"https://h/a%2Fb%2520c", "https://h/a%2Fb%2520c"},
        {L"a b", "a%20b"},
        {L"100%", "100%25"},
        {L"5%z", "5%25z"},
        {L"\u00E9", "%c3%a9"},
        {L"\"<>\\^`{|}\x7F", "%22%3c%3e%5c%5e%60%7b%7c%7d%7f"},
        {L"\t\x1F!'()*+,-./:=[]~", "%09%1f!'()*+,-./:=[]~"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, URI2FileSpecificationStringURL(c.in));
        EXPECT_EQ(c.out, URI2FileSpecificationStringURL(FileSpecificationStringURL2URI(c.out))) << c.out;
    }
    // Stored escapes stay; raw UTF-8 is read as such; a NUL ends the text.
    EXPECT_EQ(L"https://h/%C3%A9", FileSpecificationStringURL2URI("https://h/%C3%A9"));
    EXPECT_EQ(L"\u00E9", FileSpecificationStringURL2URI("\xC3\xA9"));
    EXPECT_EQ(L"ab", FileSpecificationStringURL2URI(std::string("ab\0cd", 5)));
}

TEST_F(FileSpecificationTextTest, BadEscapesFail)
{
    for (const std::string text : {"abc%", "abc%4", "%"}) {
        try {
            FileSpecificationStringURL2URI(text);
            ADD_FAILURE() << text;
        } catch (const CEL::Errors& errors) {
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ(Code(ERR_PDF_SYNTAX), errors[0].GetCode());
            EXPECT_EQ(std::wstring(text.begin(), text.end()), errors[0].GetData(0));
            EXPECT_EQ(std::to_wstring(text.find('%')), errors[0].GetData(1));
        }
    }
    // The position is that of the '%' in the text.
    try {
        FileSpecificationStringURL2URI("%41%42%4");
        ADD_FAILURE();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(L"6", errors.back().GetData(1));
    }
    // Two characters that are no hex number, a sign or a space among them.
    for (const std::string text : {"%zz", "%-1", "% a", "%+f"}) {
        try {
            FileSpecificationStringURL2URI(text);
            ADD_FAILURE() << text;
        } catch (const CEL::Errors& errors) {
            ASSERT_EQ(2u, errors.size()) << text;
            EXPECT_EQ("CEL::wrongFormat", errors[0].GetCode());
            EXPECT_EQ(Code(ERR_PDF_SYNTAX), errors[1].GetCode());
            EXPECT_EQ(std::wstring(text.begin() + 1, text.end()), errors[1].GetData(0));
        }
    }
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
