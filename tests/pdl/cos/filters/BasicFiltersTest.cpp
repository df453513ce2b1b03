// ASCIIHex, ASCII85 and RunLength: exact codings, decoding rules and errors,
// round trips through a small scratch buffer, the bound on decoded output,
// and qpdf as an independent reader of what the encoders write.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "tests/fuzz/BasicFiltersFuzz.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/ScratchOutput.h"

namespace QVT_UNITY_ID {
namespace Filter = Talvorennick::PDL::COS::Filter;
using Talvorennick::PDL::Testing::DataFile;
using Talvorennick::PDL::Testing::RunCommand;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;

namespace {

// Three pairs of encoders and decoders that work in place on a string are checked against fixed
// codings, against each other and against qpdf. Small tables of cases give the exact bytes and
// errors, RoundTripInputs feeds the pairs in kPairs, and the last tests use real files and fuzz
// seeds. The codecs share one scratch buffer, kept small here so that ordinary inputs outgrow it.
// Several tests therefore end by checking that the buffer is free again, also after a codec has
// thrown.
class BasicFiltersTest : public FilterTest {};

// A codec replaces the string's content with its result and reports damage by throwing, so plain
// function pointers are enough to put encoders and decoders into tables.
typedef void (*Codec)(std::string&);

struct Pair {
    const char* name; // as after /Filter
    Codec encode;
    Codec decode;
};

const Pair kPairs[] = {
    {"ASCIIHexDecode", Filter::ASCIIHexEncode, Filter::ASCIIHexDecode},
    {"ASCII85Decode", Filter::ASCII85Encode, Filter::ASCII85Decode},
    {"RunLengthDecode", Filter::RunLengthEncode, Filter::RunLengthDecode},
};

// Takes int so that values above 127 can be listed without a narrowing error, and builds the
// string byte by byte so that a zero does not end it.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// The parameter is a copy, so a caller's string, such as an entry in a table of cases, stays
// unchanged.
std::string Applied(Codec codec, std::string data)
{
    codec(data);
    return data;
}

// The last entry of what `codec` throws for `input`; the input must be left
// as it was.
CEL::Error FailureOf(Codec codec, const std::string& input)
{
    std::string data = input;
    try {
        codec(data);
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(input, data) << "input changed by a failed call";
        EXPECT_FALSE(errors.empty());
        if (!errors.empty())
            return errors.back();
    }
    // Reached when nothing was thrown, and also when the thrown list was empty. The placeholder
    // error lets the caller's comparisons go on and fail by themselves.
    ADD_FAILURE() << "no failure";
    return CEL::Error(CEL::ErrorInfo(""), "", 0);
}

// Inputs every pair must round-trip: short strings over the edge bytes, every
// byte value, runs of all lengths around the coding limits, and bulk larger
// than the test's scratch buffer.
std::vector<std::string> RoundTripInputs()
{
    std::vector<std::string> inputs;
    // Initialized from single characters, so there is no closing zero and `sizeof` is the content,
    // 12 bytes.
    const char edge[] = {'\0', '\xff', 'A', '\0', '\xff', '\0', '\0', '\0', '\0', 'z', '~', '>'};
    // Starts are 0, 3, 6 and 9 as far as the length fits: four strings for length 1, two for
    // length 9. Lengths 1 to 9 cover whole ASCII85 groups with 0 to 3 bytes left over.
    for (size_t length = 1; length <= 9; ++length)
        for (size_t start = 0; start + length <= sizeof edge; start += 3)
            inputs.push_back(std::string(edge + start, length));
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    inputs.push_back(all);
    // The "x" of "xy" lengthens the first run by one, so 127 gives a run of 128 x's and 128 gives
    // 129, while the zeros have the listed length exactly. Both sides of the 128-byte limit are
    // thus met.
    for (size_t run : {1, 2, 3, 127, 128, 129, 130, 256, 257})
        inputs.push_back("ab" + std::string(run, 'x') + "xy" + std::string(run, '\0') + "q");
    // In groups of four this is zero, zero, 01 00 00 00, zero. The zero bytes inside the third
    // group must not be taken for a "z", and the group after it must become one again.
    inputs.push_back(std::string(8, '\0') + "\x01" + std::string(7, '\0'));
    inputs.push_back(Noise(5000));
    inputs.push_back(SampleText(4 * kSmallBuffer + 3));
    inputs.push_back(std::string(100000, 'x'));
    return inputs;
}

} // namespace

TEST_F(BasicFiltersTest, EncodersWriteTheExactCodings)
{
    // A run is coded as 257 minus its length: 300 x's are 128 + 128 + 44, hence 129, 129 and 213.
    // A literal is coded as its length minus 1. ASCII85 writes "z" for four zero bytes but "!!"
    // for a single one, since a group of n bytes takes n + 1 characters. Empty input gives nothing
    // in the two text codings, yet RunLength still writes its end mark 128.
    const struct {
        Codec codec;
        std::string input;
        std::string expected;
    } cases[] = {
        {Filter::ASCIIHexEncode, Bytes({0x00, 0xab, 0xff}), "00abff"},
        {Filter::ASCIIHexEncode, "", ""},
        {Filter::ASCII85Encode, std::string(4, '\0'), "z~>"},
        {Filter::ASCII85Encode, std::string(1, '\0'), "!!~>"},
        {Filter::ASCII85Encode, std::string(5, '\0'), "z!!~>"},
        {Filter::ASCII85Encode, std::string(8, '\0'), "zz~>"},
        {Filter::ASCII85Encode, Bytes({0xff, 0xff, 0xff, 0xff}), "s8W-!~>"},
        {Filter::ASCII85Encode, "Man is", "9jqo^Bla~>"},
        {Filter::ASCII85Encode, "", ""},
        {Filter::RunLengthEncode, "", Bytes({128})},
        {Filter::RunLengthEncode, std::string(300, 'x'), Bytes({129, 'x', 129, 'x', 213, 'x', 128})},
        {Filter::RunLengthEncode, "ABCCCD", Bytes({2, 'A', 'B', 'C', 255, 'C', 0, 'D', 128})},
        {Filter::RunLengthEncode, "AB", Bytes({1, 'A', 'B', 128})},
        {Filter::RunLengthEncode, "AAB", Bytes({255, 'A', 0, 'B', 128})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToHex(c.input));
        EXPECT_EQ(ToHex(c.expected), ToHex(Applied(c.codec, c.input)));
    }
    // A literal stops at 128 bytes.
    std::string noRuns;
    // 130 different bytes hold no run, so they must split into a literal of 128, coded 127, and
    // one of 2, coded 1.
    for (int i = 0; i < 130; ++i)
        noRuns += static_cast<char>(i);
    const std::string coded = Applied(Filter::RunLengthEncode, noRuns);
    EXPECT_EQ(ToHex(Bytes({127}) + noRuns.substr(0, 128) + Bytes({1}) + noRuns.substr(128) + Bytes({128})),
              ToHex(coded));
}

TEST_F(BasicFiltersTest, DecodersFollowTheirRules)
{
    // A last odd hex digit counts as if a 0 followed when ">" ends the data, so "4 1\n4>" gives 41
    // 40; without ">" the odd digit in "414" is dropped. In ASCII85 a "~" ends the data whatever
    // comes after it, and data without an end mark is decoded to its last group. RunLength stops
    // at 128 and does not need it.
    const struct {
        Codec codec;
        std::string input;
        std::string expected;
    } cases[] = {
        {Filter::ASCIIHexDecode, "4 1\n4>", Bytes({0x41, 0x40})},
        {Filter::ASCIIHexDecode, "414", Bytes({0x41})},
        {Filter::ASCIIHexDecode, "41>G not read", Bytes({0x41})},
        {Filter::ASCIIHexDecode, std::string("\0\t\n\f\r 6a6B", 10), "jk"},
        {Filter::ASCIIHexDecode, ">", ""},
        {Filter::ASCIIHexDecode, "", ""},
        {Filter::ASCII85Decode, "z~>", std::string(4, '\0')},
        {Filter::ASCII85Decode, "!!~>", std::string(1, '\0')},
        {Filter::ASCII85Decode, "s8W-!", Bytes({0xff, 0xff, 0xff, 0xff})},
        {Filter::ASCII85Decode, "9jqo^\r\n Blb D-~>", "Man is d"},
        {Filter::ASCII85Decode, "9jqo^Bla", "Man is"},
        {Filter::ASCII85Decode, "9jqo^~x!!!!!~", "Man "},
        {Filter::ASCII85Decode, "~~~", ""},
        {Filter::ASCII85Decode, "", ""},
        {Filter::RunLengthDecode, Bytes({128}), ""},
        {Filter::RunLengthDecode, Bytes({0, 'A'}), "A"},
        {Filter::RunLengthDecode, Bytes({255, 'A', 128, 5, 'X'}), "AA"},
        {Filter::RunLengthDecode, Bytes({129, 0}), std::string(128, '\0')},
        {Filter::RunLengthDecode, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(ToHex(c.expected), ToHex(Applied(c.codec, c.input)));
    }
}

TEST_F(BasicFiltersTest, DamagedDataFailsAndLeavesTheInput)
{
    // The hex decoder reports the offending character as a signed decimal: "G" is 71, and 0xe9 is
    // 233 - 256 = -23. "uuuuu" stands for 85^5 - 1 = 4437053124, more than 32 bits can hold, and
    // "uu" overflows the same way once filled up. A tab is refused although line ends and spaces
    // are skipped. A single character left over cannot form a byte, and a RunLength count needs
    // its bytes behind it.
    const struct {
        Codec codec;
        std::string input;
        const char* data; // first data value of the entry
    } cases[] = {
        {Filter::ASCIIHexDecode, "4G", "71"},
        {Filter::ASCIIHexDecode, "41\xe9", "-23"},
        {Filter::ASCII85Decode, "~>", ""},
        {Filter::ASCII85Decode, "z", ""},
        {Filter::ASCII85Decode, "!!!z", ""},
        {Filter::ASCII85Decode, "uuuuu", ""},
        {Filter::ASCII85Decode, "!!!!!\t!!!!!", ""},
        {Filter::ASCII85Decode, "!!!!!v~>", ""},
        {Filter::ASCII85Decode, "!!!!!!~>", ""},
        {Filter::ASCII85Decode, "uu~>", ""},
        {Filter::RunLengthDecode, Bytes({5, 'A', 'B'}), ""},
        {Filter::RunLengthDecode, Bytes({255}), ""},
        {Filter::RunLengthDecode, Bytes({0, 'A', 200}), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const CEL::Error error = FailureOf(c.codec, c.input);
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", error.GetCode());
        // Widens the expected text character by character, which is enough for digits and a minus
        // sign.
        EXPECT_EQ(std::wstring(c.data, c.data + std::string(c.data).size()), error.GetData(0));
        EXPECT_EQ(L"", error.GetData(1));
    }
    // The failed calls above must have given the shared buffer back, or later codecs would find it
    // taken.
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(BasicFiltersTest, EveryPairRoundTrips)
{
    const std::vector<std::string> inputs = RoundTripInputs();
    for (const Pair& pair : kPairs) {
        for (const std::string& input : inputs) {
            SCOPED_TRACE(std::string(pair.name) + " of " + std::to_string(input.size()) + " bytes");
            std::string data = input;
            // Both steps work on the same string, so the decoder gets exactly what the encoder
            // left there.
            pair.encode(data);
            pair.decode(data);
            ASSERT_EQ(ToHex(input), ToHex(data));
        }
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// One "z" is four bytes: 2,000 of them decode to 8,000 bytes, far beyond both
// the input's length and the test's 1,024-byte buffer.
TEST_F(BasicFiltersTest, ZeroGroupsMayOutgrowTheInput)
{
    // The sizes in this test mean something only while the buffer is smaller than the output, so
    // the test stops if that changes.
    ASSERT_EQ(kSmallBuffer, BufferSize());
    std::string data = std::string(2000, 'z') + "~>";
    Filter::ASCII85Decode(data);
    EXPECT_EQ(std::string(8000, '\0'), data);

    // Ten z's give 40 bytes, "!!!!!" is an ordinary group of four zeros, and 500 z's give 2000,
    // together 2044. The 515 characters of input would fit the buffer, but the output does not.
    data = std::string(10, 'z') + "!!!!!" + std::string(500, 'z');
    Filter::ASCII85Decode(data);
    EXPECT_EQ(std::string(2044, '\0'), data);
    EXPECT_TRUE(ScratchBufferIsFree());
}

// An output larger than the scratch buffer is counted, then decoded into a
// string of its size: the buffer keeps its size.
TEST_F(BasicFiltersTest, RunLengthOutputBeyondTheBufferLeavesItAsItWas)
{
    std::string data;
    // 129 repeats the next byte 128 times, so 2000 bytes of input become 128000. The value wraps
    // at 256, and the run with index 5 begins at 5 * 128.
    for (int i = 0; i < 1000; ++i)
        data += Bytes({129, i & 0xff});
    Filter::RunLengthDecode(data);
    ASSERT_EQ(128000u, data.size());
    EXPECT_EQ(std::string(128, '\x05'), data.substr(5 * 128, 128));
    EXPECT_EQ(kSmallBuffer, BufferSize());
}

TEST_F(BasicFiltersTest, OutputBeyondItsBoundFailsAndReleasesTheBuffer)
{
    {
        // The second argument is the bound. Filling it exactly is allowed; one byte more throws
        // and leaves the size as it was. The block ends the object's life, because the buffer is
        // released by its destructor and can be checked only afterwards.
        Filter::ScratchOutput output(0, 3 * kSmallBuffer);
        output.PutRepeated(1, 3 * kSmallBuffer);
        EXPECT_EQ(3 * kSmallBuffer, output.Size());
        EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { output.Put(1); }));
        EXPECT_EQ(3 * kSmallBuffer, output.Size());
    }
    EXPECT_TRUE(ScratchBufferIsFree());
    // Bound below the buffer's size: the buffer's room does not count.
    {
        Filter::ScratchOutput output(0, 10);
        output.Put("0123456789", 10);
        EXPECT_EQ("PDL::ERR_NOT_ENOUGH_MEMORY", CodeOf([&] { output.Put("x", 1); }));
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// qpdf decodes what the encoders write, in a tiny PDF made around it.
TEST_F(BasicFiltersTest, QpdfReadsTheEncodedData)
{
    // The shell prints "yes" only if the program is found; otherwise the output is empty and the
    // test is skipped instead of failing.
    if (!RunCommand("command -v qpdf >/dev/null 2>&1 && echo yes").size())
        GTEST_SKIP() << "qpdf is not installed";
    // 700 zeros are exactly 175 "z" groups and, for RunLength, five full runs and one of 60. "x"
    // is the shortest partial group.
    const std::string inputs[] = {Noise(3000), std::string(700, '\0') + "tail", SampleText(2000), "x"};
    int file = 0;
    for (const Pair& pair : kPairs) {
        for (const std::string& input : inputs) {
            SCOPED_TRACE(std::string(pair.name) + " of " + std::to_string(input.size()) + " bytes");
            const std::string encoded = Applied(pair.encode, input);
            // The place in the array gives the object number, so the stream is object 3, the one
            // qpdf is asked for. /Length counts the encoded bytes without the line end before
            // "endstream".
            const std::string objects[] = {
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [] /Count 0 >>",
                "<< /Length " + std::to_string(encoded.size()) + " /Filter /" + pair.name + " >>\nstream\n" +
                    encoded + "\nendstream",
            };
            std::string pdf = "%PDF-1.4\n";
            std::vector<size_t> offsets;
            // Each position is noted before the object is added, as the table needs the offset of
            // its first digit.
            for (size_t i = 0; i < 3; ++i) {
                offsets.push_back(pdf.size());
                pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
            }
            const size_t xref = pdf.size();
            pdf += "xref\n0 4\n0000000000 65535 f \n";
            for (size_t offset : offsets) {
                char line[32];
                // Ends in a space and a line feed so that an entry has the 20 bytes the PDF format
                // requires.
                std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
                pdf += line;
            }
            pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

            const std::string path = (m_Temp.Path() / ("encoded" + std::to_string(file++) + ".pdf")).string();
            // The temporary stream closes at the end of this statement, so the data is on disk
            // before qpdf opens the file. Binary mode keeps line ends, and with them the offsets,
            // unchanged.
            std::ofstream(path, std::ios::binary) << pdf;
            bool ok = false;
            const std::string decoded =
                RunCommand("qpdf --show-object=3 --filtered-stream-data '" + path + "' 2>/dev/null", &ok);
            EXPECT_TRUE(ok);
            EXPECT_EQ(ToHex(input), ToHex(decoded));
        }
    }
}

// Streams of published files decode as qpdf decodes them.
TEST_F(BasicFiltersTest, StreamsOfRealFilesDecodeAsQpdfDecodesThem)
{
    if (!RunCommand("command -v qpdf >/dev/null 2>&1 && echo yes").size())
        GTEST_SKIP() << "qpdf is not installed";
    const struct {
        const char* file;
        int object;
        Codec decode;
    } cases[] = {
        {"pdfjs-asciihexdecode.pdf", 4, Filter::ASCIIHexDecode},
        // Images and an ICC profile, many of their groups written as "z".
        {"pypdf-imagemagick-ascii85.pdf", 8, Filter::ASCII85Decode},
        {"pypdf-imagemagick-ascii85.pdf", 11, Filter::ASCII85Decode},
        {"pypdf-imagemagick-ascii85.pdf", 13, Filter::ASCII85Decode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " object " + std::to_string(c.object));
        const std::string show = "qpdf --show-object=" + std::to_string(c.object) + " '" + DataFile(c.file) + "' ";
        bool rawOk = false, filteredOk = false;
        // qpdf gives the stored bytes, which are decoded here, and its own decoding of the same
        // object to compare with.
        std::string data = RunCommand(show + "--raw-stream-data", &rawOk);
        const std::string expected = RunCommand(show + "--filtered-stream-data", &filteredOk);
        ASSERT_TRUE(rawOk && filteredOk);
        // Two empty results would agree without having tested anything.
        ASSERT_FALSE(expected.empty());
        c.decode(data);
        EXPECT_EQ(ToHex(expected), ToHex(data));
    }
}

// The seeds of the decoders' fuzz target: each gives bytes or a stream error,
// and whatever decodes survives a round trip.
TEST_F(BasicFiltersTest, FuzzSeedsDecodeOrFail)
{
    const std::vector<std::string> seeds = COS::Testing::ReadBasicFiltersSeeds(std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/basic_filters");
    // A wrong path or an empty directory must fail here, or the loop would pass without running
    // once.
    ASSERT_FALSE(seeds.empty());
    for (const std::string& seed : seeds) {
        SCOPED_TRACE(ToHex(seed.substr(0, 40)));
        // The target's own checks return an empty text when they hold and a description when they
        // do not, which then appears in the failure message.
        EXPECT_EQ("", COS::Testing::RunBasicFiltersInput(reinterpret_cast<const std::uint8_t*>(seed.data()),
                                                           seed.size()));
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

} // namespace QVT_UNITY_ID
