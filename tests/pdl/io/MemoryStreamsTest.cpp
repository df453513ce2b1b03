// Streams over a caller's buffer or string.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IoTestSupport.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

using namespace Talvorennick::PDL;
using Talvorennick::PDL::Testing::CodeOf;

// The refusal comes from the constructors themselves, so CodeOf catches it while a temporary is
// being built. A null pointer with a size and a valid pointer with size 0 are refused alike.
TEST(MemoryStreams, BufferStreamsNeedBytes)
{
    char byte = 'a';
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([] { IO::MemBuffer(nullptr, 4); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { IO::MemBuffer(&byte, 0); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([] { IO::ConstMemBuffer(nullptr, 4); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { IO::ConstMemBuffer(&byte, 0); }));
}

TEST(MemoryStreams, EmptyStringStreamExistsButHasNothingToRead)
{
    std::string text;
    IO::StringBuffer s(text);
    // The length is 0, so position 0 is already past the end and a first read throws. A search of
    // the same empty range answers -1 instead.
    EXPECT_EQ(0, s.GetLength());
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChar(0); }));
    std::string out;
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChars(0, 1, out); }));
    EXPECT_EQ(-1, s.FindString("a", -1, -1, IO::InputStream::Forward));
}

TEST(MemoryStreams, MemBufferWritesStayInsideTheBuffer)
{
    std::vector<char> bytes(8, '.');
    IO::MemBuffer s(bytes.data(), bytes.size());
    s.PutChar(0, 'a');
    s.PutChars(6, "yz", 2);
    // Position 8 is the end of the buffer. Writing 0 bytes there is accepted, while one byte at
    // the same position is refused further down.
    s.PutChars(8, "", 0);
    EXPECT_EQ("a.....yz", std::string(bytes.begin(), bytes.end()));

    // A write that does not fit writes nothing at all.
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.PutChars(7, "12", 2); }));
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.PutChars(7, std::string("12")); }));
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.PutChar(8, '1'); }));
    // 1 plus the largest size_t wraps to 0, so a plain check of position + count against 8 would
    // let this pass.
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.PutChars(1, "1", static_cast<size_t>(-1)); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.PutChar(-1, '1'); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.PutChars(-1, "1", 1); }));
    EXPECT_EQ("a.....yz", std::string(bytes.begin(), bytes.end()));

    EXPECT_EQ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION", CodeOf([&] { s.Resize(8, ' '); }));
    EXPECT_FALSE(s.IsReadOnly());
}

TEST(MemoryStreams, StringBufferGrowsWithZeroGaps)
{
    std::string text = "abc";
    IO::StringBuffer s(text);

    s.PutChar(1, 'B');
    s.PutChar(3, 'd');
    // Position 7 lies past the length of 4, so bytes 4 to 6 are filled with zeros and the length
    // becomes 8.
    s.PutChar(4 + 3, 'z');
    // The explicit length is needed because a string built from the literal alone would end at the
    // first zero byte.
    EXPECT_EQ(std::string("aBcd\0\0\0z", 8), text);

    s.PutChars(10, "xy", 2);
    EXPECT_EQ(std::string("aBcd\0\0\0z\0\0xy", 12), text);
    s.PutChars(0, std::string("12"));
    s.PutChars(14, nullptr, 0); // extends only
    EXPECT_EQ(std::string("12cd\0\0\0z\0\0xy\0\0", 14), text);

    // The owner's own changes are seen at once.
    text = "hello";
    EXPECT_EQ(5, s.GetLength());
    EXPECT_EQ(1, s.FindString("ell", -1, -1, IO::InputStream::Forward));

    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.PutChar(-1, 'x'); }));
    // Position plus count does not fit in 64 signed bits; the call must throw before it touches
    // the string.
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.PutChars(INT64_MAX, "ab", 2); }));
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.PutChar(INT64_MAX, 'x'); }));
    EXPECT_EQ("hello", text);
}

TEST(MemoryStreams, StringBufferResize)
{
    std::string text = "abc";
    IO::StringBuffer s(text);
    // The result tells whether the length changed: 3 to 3 gives false, while growing to 5 and
    // cutting to 1 both give true.
    EXPECT_FALSE(s.Resize(3, 'q'));
    EXPECT_TRUE(s.Resize(5, 'q'));
    EXPECT_EQ("abcqq", text);
    EXPECT_TRUE(s.Resize(1, 'q'));
    EXPECT_EQ("a", text);
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.Resize(-1, 'q'); }));
    EXPECT_EQ("PDL::ERR_SMALL_BUFFER", CodeOf([&] { s.Resize(INT64_MAX, 'q'); }));
    EXPECT_EQ("a", text);
}
