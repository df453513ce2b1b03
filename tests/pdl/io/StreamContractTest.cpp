// Behaviour every stream kind shares: range checks of reads, and the search.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/Init.h"
#include "IoTestSupport.h"
#include "pdl/io/File.h"
#include "pdl/io/FileSystem.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StreamTools.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/io/TempFile.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;

namespace {

// The values index the name table in KindName, so the order of both must match. A new kind also
// needs a case in Make and an entry in the instantiation at the end.
enum Kind { kFile, kTempFile, kMemBuffer, kConstMemBuffer, kStringBuffer, kConstStringBuffer };

const char* KindName(Kind kind)
{
    static const char* const names[] = {"File", "TempFile", "MemBuffer", "ConstMemBuffer", "StringBuffer",
                                        "ConstStringBuffer"};
    return names[kind];
}

// Runs each test body once per kind. The memory kinds work on m_Text or m_Bytes directly, so
// neither may be reassigned or resized behind a live stream; Make fills both before it builds the
// stream.
class StreamContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CEL::Initialize().empty());
        InitFileSystem(m_Dir.Path().wstring());
    }
    void TearDown() override
    {
        // The stream has to go first, while the file system layer and the library under it are
        // still up. Left to the fixture's destructor, it would be closed after both were shut
        // down.
        m_Stream.reset();
        UnInitFileSystem();
        CEL::UnInitialize();
    }

    // A stream of the test's kind holding `content` (not empty).
    IO::Stream& Make(const std::string& content)
    {
        m_Text = content;
        m_Bytes.assign(content.begin(), content.end());
        switch (GetParam()) {
        case kFile: {
            const std::wstring path = m_Dir.File("stream.bin");
            // The temporary is destroyed at the end of this statement, so the file is closed
            // before the next line opens it again.
            IO::File(path, true, false).PutChars(0, content); // flushed when it closes
            m_Stream.reset(new IO::File(path, false, false));
            break;
        }
        case kTempFile:
            // There is no path to prepare beforehand, so the content goes in through the stream
            // under test.
            m_Stream.reset(new IO::TempFile(L"tst", L"bin"));
            m_Stream->PutChars(0, content);
            break;
        case kMemBuffer: m_Stream.reset(new IO::MemBuffer(m_Bytes.data(), m_Bytes.size())); break;
        case kConstMemBuffer: m_Stream.reset(new IO::ConstMemBuffer(m_Bytes.data(), m_Bytes.size())); break;
        case kStringBuffer: m_Stream.reset(new IO::StringBuffer(m_Text)); break;
        case kConstStringBuffer: m_Stream.reset(new IO::ConstStringBuffer(m_Text)); break;
        }
        return *m_Stream;
    }

    Testing::ScratchDir m_Dir;
    std::string m_Text;
    std::vector<char> m_Bytes;
    IO::Stream::Ptr m_Stream;
};

} // namespace

TEST_P(StreamContract, ReadsStayInsideTheStream)
{
    IO::Stream& s = Make("xabcabc");
    ASSERT_EQ(7, s.GetLength());
    EXPECT_EQ('x', s.GetChar(0));
    EXPECT_EQ('c', s.GetChar(6));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChar(-1); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChar(7); }));

    std::string out;
    s.GetChars(1, 3, out);
    EXPECT_EQ("abc", out);
    char bytes[7] = {};
    s.GetChars(0, 7, bytes);
    EXPECT_EQ("xabcabc", std::string(bytes, 7));

    // count 0, start before 0 or at the end, last byte at the length, and a
    // count so large that position + count wraps.
    const struct {
        std::int64_t position;
        size_t count;
    } refused[] = {{2, 0}, {-1, 2}, {7, 1}, {5, 3}, {1, static_cast<size_t>(-1)}};
    for (const auto& r : refused) {
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChars(r.position, r.count, bytes); })) << r.position;
        // The old text shows that a refused read empties the string instead of leaving it as it
        // was.
        out = "stale";
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChars(r.position, r.count, out); })) << r.position;
        EXPECT_EQ("", out);
    }
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetChars(0, 1, static_cast<char*>(nullptr)); }));
}

TEST_P(StreamContract, BytesAtHandAreTheStreamsBytes)
{
    // Longer than a file's read window, so that copies stop at its end.
    std::string content;
    // 7 and 26 share no factor, so the letters repeat after 26 bytes and not sooner. A copy taken
    // a few bytes off its place therefore shows up as a mismatch.
    for (int i = 0; i < 10000; ++i)
        content.push_back(static_cast<char>('a' + (i * 7) % 26));
    IO::Stream& s = Make(content);
    // The two constant kinds refuse writes, and a MemBuffer can be written but not extended, so
    // just these three kinds can append.
    if (GetParam() == kFile || GetParam() == kTempFile || GetParam() == kStringBuffer) {
        // Bytes appended and not written yet, and a last byte written apart.
        s.PutChars(s.GetLength(), "appended");
        // GetLength already counts the appended bytes, so this replaces the final 'd' of
        // "appended".
        s.PutChar(s.GetLength() - 1, 'Z');
        content += "appendeZ";
    }
    ASSERT_EQ(static_cast<std::int64_t>(content.size()), s.GetLength());
    char out[600];
    for (std::int64_t at = 0; at < s.GetLength();) {
        const size_t count = s.GetCharsAtHand(at, sizeof out, out);
        ASSERT_GE(count, 1u) << at;
        ASSERT_LE(count, sizeof out) << at;
        ASSERT_LE(at + static_cast<std::int64_t>(count), s.GetLength()) << at;
        ASSERT_EQ(content.substr(static_cast<size_t>(at), count), std::string(out, count)) << at;
        // Moves on by about half of what came back, so the next request starts inside the range
        // just read. The added 1 keeps the loop moving when count is 1; a count of 600 advances by
        // 301.
        at += 1 + static_cast<std::int64_t>(count / 2);
    }
    EXPECT_EQ(1u, s.GetCharsAtHand(3, 1, out));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetCharsAtHand(-1, 1, out); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.GetCharsAtHand(s.GetLength(), 1, out); }));
}

TEST_P(StreamContract, FindStringCases)
{
    IO::Stream& s = Make("xabcabc");
    // The text "abc" stands at 1 and 4. Bounds outside the stream, as in -5..100, are accepted and
    // not refused. A last position below the first does not make the range empty either: 4..2
    // backward still finds 4, while from 5 on too few bytes are left for a match.
    const struct {
        std::int64_t first, last;
        IO::InputStream::Direction direction;
        std::int64_t expected;
    } cases[] = {
        {0, 6, IO::InputStream::Forward, 1},   {-1, -1, IO::InputStream::Backward, 4},
        {-1, 3, IO::InputStream::Backward, 1}, {2, 3, IO::InputStream::Forward, -1},
        {5, 2, IO::InputStream::Forward, -1},  {4, 6, IO::InputStream::Forward, 4},
        {4, 2, IO::InputStream::Backward, 4},  {-5, 100, IO::InputStream::Forward, 1},
        {5, -1, IO::InputStream::Forward, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, s.FindString("abc", c.first, c.last, c.direction))
            << c.first << ".." << c.last << " dir " << c.direction;

    EXPECT_EQ(0, s.FindString("xabcabc", -1, -1, IO::InputStream::Backward));
    // A text one byte longer than the stream is simply not found; it is no error.
    EXPECT_EQ(-1, s.FindString("xabcabcd", -1, -1, IO::InputStream::Forward));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { s.FindString("", 0, 6, IO::InputStream::Forward); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] {
                  s.FindString("abc", 0, 6, static_cast<IO::InputStream::Direction>(2));
              }));
}


TEST_P(StreamContract, LongSearchesGiveTheBytewiseAnswer)
{
    // Longer than two search blocks and a file's read window, with matches
    // across the blocks' edges, bytes appended and not written yet and a
    // last byte written apart; each answer is the one of reading a byte at a
    // time.
    std::string content(40000, ' ');
    // The copy at 16384 overwrites all but the first letter of the one at 16383, which leaves
    // "ttrailer": a false start directly before a real match. The copy at 32766 covers 32766 to
    // 32772 and so spans 32768, twice 16384.
    for (std::size_t at : {0u, 4000u, 16383u, 16384u, 24382u, 32766u, 39990u})
        content.replace(at, 7, "trailer");
    IO::Stream& s = Make(content);
    if (GetParam() == kFile || GetParam() == kTempFile || GetParam() == kStringBuffer) {
        s.PutChars(s.GetLength(), " trailer");
        // The length is now 40008, and the text at 40001 becomes "traileR". A search that still
        // saw the earlier last byte would report "trailer" at 40001, where the bytewise answer has
        // none.
        s.PutChar(s.GetLength() - 1, 'R');
    }
    const std::int64_t length = s.GetLength();
    // SearchByChars serves as the reference. The 4 texts, 4 first positions, 4 last positions and
    // 2 directions give 128 comparisons, among them ranges whose last position lies before the
    // first, such as 24382..16383.
    for (const char* text : {"trailer", "trailR", " ", "x"}) {
        for (std::int64_t first : {std::int64_t(-1), std::int64_t(1), std::int64_t(16380), std::int64_t(24382)}) {
            for (std::int64_t last : {std::int64_t(-1), std::int64_t(16383), std::int64_t(32770), length - 3}) {
                for (auto direction : {IO::InputStream::Forward, IO::InputStream::Backward})
                    EXPECT_EQ(IO::StreamTools::SearchByChars(s, text, first, last, direction, length),
                              s.FindString(text, first, last, direction))
                        << text << " " << first << ".." << last << " dir " << direction;
            }
        }
    }
}
TEST_P(StreamContract, ReadOnlyKindsRefuseWrites)
{
    IO::Stream& s = Make("abc");
    const bool constant = GetParam() == kConstMemBuffer || GetParam() == kConstStringBuffer;
    EXPECT_EQ(constant, s.IsReadOnly());
    if (!constant)
        return;
    // Writing 0 bytes and resizing to the present length of 3 would change nothing, yet they are
    // refused too: the kind of the stream decides, not the effect of the call.
    for (auto write : std::vector<std::function<void()>>{
             [&] { s.PutChar(0, 'z'); }, [&] { s.PutChars(0, std::string("z")); },
             [&] { s.PutChars(0, "z", 1); }, [&] { s.PutChars(0, "", 0); }, [&] { s.Resize(3, ' '); }})
        EXPECT_EQ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION", CodeOf(write));
    EXPECT_EQ("abc", m_Text);
    // m_Text is the storage of the string kind alone; reading through the stream covers the
    // ConstMemBuffer, whose bytes are in m_Bytes.
    EXPECT_EQ('a', s.GetChar(0));
}

INSTANTIATE_TEST_SUITE_P(AllKinds, StreamContract,
                         ::testing::Values(kFile, kTempFile, kMemBuffer, kConstMemBuffer, kStringBuffer,
                                           kConstStringBuffer),
                         [](const ::testing::TestParamInfo<Kind>& info) { return KindName(info.param); });
