// Predictors: the PNG row filters against an independent encoder, the row
// tags and /Predictor values, the TIFF predictor at every depth, short data,
// parameter checks and bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "pdl/cos/filters/Predictor.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::Testing::Parse;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;
using COS::Filter::PredictorDecode;

namespace {

// Adds nothing to the shared fixture beyond a suite name of its own; the tests below work through
// the free helpers that follow.
class PredictorTest : public FilterTest {};

typedef std::vector<std::uint8_t> Row;

// Taking ints lets a test write values above 127 without narrowing errors, and appending byte by
// byte keeps zeros, where a string literal passed as a C string would stop.
std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

// The order of the comparisons settles ties: a wins over b, and b over c. With a = 10, b = 5, c =
// 10, p is 5 and the distances are 5, 0 and 5, so b is chosen. Encoder and decoder must break ties
// alike or the restored bytes drift apart.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// PNG filtering as the PNG specification defines it, from the raw rows.
std::string PNGEncode(const std::vector<Row>& rows, const std::vector<int>& types, size_t bpp)
{
    std::string out;
    // The row above the first one counts as zeros. This needs at least one row, and rows as long
    // as the first, since prior is indexed with the positions of the current row.
    Row prior(rows[0].size(), 0);
    for (size_t r = 0; r < rows.size(); ++r) {
        const Row& raw = rows[r];
        out += static_cast<char>(types[r]);
        for (size_t i = 0; i < raw.size(); ++i) {
            // The first bpp bytes have no pixel to their left, so a and c are 0 there.
            const int a = i >= bpp ? raw[i - bpp] : 0;
            const int b = prior[i];
            const int c = i >= bpp ? prior[i - bpp] : 0;
            // Indexed by the row tag, so types may only hold 0 to 4. The average is taken in int,
            // which keeps the ninth bit of a + b.
            const int predicted[] = {0, a, b, (a + b) / 2, Paeth(a, b, c)};
            // The cast keeps the difference modulo 256: raw 3 with a prediction of 10 is stored as
            // 249, and adding 10 again wraps back to 3.
            out += static_cast<char>(raw[i] - predicted[types[r]]);
        }
        // Prediction uses the unfiltered row, because that is what a decoder has restored by the
        // time it reaches the next one.
        prior = raw;
    }
    return out;
}

// Gives the rows without tags, which is the form a decoded stream must have.
std::string Join(const std::vector<Row>& rows)
{
    std::string out;
    for (const Row& row : rows)
        out.append(row.begin(), row.end());
    return out;
}

std::vector<Row> RandomRows(size_t count, size_t length, unsigned seed)
{
    std::vector<Row> rows(count, Row(length));
    for (Row& row : rows)
        for (std::uint8_t& byte : row) {
            // The unsigned arithmetic wraps, so a given seed yields the same rows on each run. The
            // top four bits then pick noise in 3 of 16 cases, otherwise a ramp of 7 per column
            // plus 0 to 3.
            seed = seed * 1103515245u + 12345u;
            // Mostly smooth values with jumps, so that every predictor branch is met.
            byte = static_cast<std::uint8_t>((seed >> 28) < 3 ? seed >> 16 : (&byte - row.data()) * 7 + (seed >> 30));
        }
    return rows;
}

// Restores data in place. The null document means that an indirect reference in parms cannot be
// resolved, which BadParametersFail relies on.
void Decode(std::string& data, const std::string& parms)
{
    PredictorDecode(data, Parse(parms), nullptr);
}

TEST_F(PredictorTest, EveryPNGRowTypeRestoresWhatTheSpecificationEncodes)
{
    // bpp is the distance in bytes to the left neighbour, at least 1, and length is the row size
    // rounded up to whole bytes. Three 16-bit colors give bpp 6 and, with 5 columns, length 30;
    // nine 4-bit samples take 36 bits, so bpp 1 and length 5.
    struct Layout {
        int colors, bits, columns;
        size_t bpp, length;
    };
    const Layout layouts[] = {{1, 8, 17, 1, 17}, {3, 8, 11, 3, 33}, {3, 16, 5, 6, 30}, {1, 4, 9, 1, 5},
                              {2, 1, 7, 1, 2},   {4, 8, 1, 4, 4}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.length);
        const std::vector<Row> rows = RandomRows(10, layout.length, layout.length);
        // One tag for each of the ten rows. Going up and then down makes the row types follow
        // different predecessors, and puts two Paeth rows next to each other.
        const std::vector<int> types = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0};
        std::string data = PNGEncode(rows, types, layout.bpp);
        Decode(data, "<< /Predictor 15 /Colors " + std::to_string(layout.colors) + " /BitsPerComponent " +
                         std::to_string(layout.bits) + " /Columns " + std::to_string(layout.columns) + " >>");
        EXPECT_EQ(Join(rows), data);
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(PredictorTest, CrossReferenceRowsAddUpFromZero)
{
    // /W [1 2 1] written with /Predictor 12: every row Up from the one above.
    std::string data = Bytes({2, 1, 0, 16, 0, 2, 0, 1, 0, 0, 2, 0, 0, 32, 1});
    // Four columns match the 1 + 2 + 1 bytes of an entry, with one 8-bit color by default. The
    // third byte adds up as 16, 16 + 0 and 16 + 32 = 48.
    Decode(data, "<< /Predictor 12 /Columns 4 >>");
    EXPECT_EQ(Bytes({1, 0, 16, 0, 1, 1, 16, 0, 1, 1, 48, 1}), data);
}

TEST_F(PredictorTest, RowTagsDecideAndOnlyPredictor15RefusesUnknownTags)
{
    // /Predictor 10 (None) with every row tagged Up still decodes as Up.
    std::string data = Bytes({2, 1, 2, 2, 1, 1});
    Decode(data, "<< /Predictor 10 /Columns 2 >>");
    EXPECT_EQ(Bytes({1, 2, 2, 3}), data);

    // A tag above 4 takes the type /Predictor names: 12 is Up, 11 is Sub.
    data = Bytes({0, 5, 6, 7, 1, 1});
    // Tag 7 falls back to Up, so the second row is 5 + 1 and 6 + 1.
    Decode(data, "<< /Predictor 12 /Columns 2 >>");
    EXPECT_EQ(Bytes({5, 6, 6, 7}), data);
    data = Bytes({0, 5, 6, 9, 1, 1});
    // Tag 9 falls back to Sub, so the second row is 1 and 1 + 1, whatever the row above holds.
    Decode(data, "<< /Predictor 11 /Columns 2 >>");
    EXPECT_EQ(Bytes({5, 6, 1, 2}), data);

    // 15 leaves the choice to the row tags and names no single type, so there is nothing for tag 7
    // to fall back on.
    data = Bytes({0, 5, 6, 7, 1, 1});
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Decode(data, "<< /Predictor 15 /Columns 2 >>"); }));
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(PredictorTest, ShortLastRowsAndEmptyData)
{
    // Two rows of 3 and a last row of 2 bytes restored over its own bytes.
    std::string data = Bytes({0, 1, 2, 3, 2, 1, 1, 1, 2, 10, 10});
    // The Up rows build on restored bytes: 1 2 3 becomes 2 3 4, and the short row adds 10 to the
    // first two of these.
    Decode(data, "<< /Predictor 15 /Columns 3 >>");
    EXPECT_EQ(Bytes({1, 2, 3, 2, 3, 4, 12, 13}), data);

    // A last row of the tag alone adds nothing; one byte less per row.
    data = Bytes({0, 1, 2, 3, 2});
    Decode(data, "<< /Predictor 15 /Columns 3 >>");
    EXPECT_EQ(Bytes({1, 2, 3}), data);

    // A first row shorter than /Columns: the zero row above covers it.
    data = Bytes({2, 9, 9});
    // The row size has to be limited by the data present: a buffer sized from /Columns would ask
    // for about a terabyte to restore two bytes.
    Decode(data, "<< /Predictor 15 /Columns 1000000000000 >>");
    EXPECT_EQ(Bytes({9, 9}), data);

    for (const char* parms : {"<< /Predictor 2 /Columns 3 >>", "<< /Predictor 10 >>", "<< /Predictor 15 /Columns 7 >>"}) {
        std::string empty;
        Decode(empty, parms);
        EXPECT_EQ("", empty);
    }
}

TEST_F(PredictorTest, NoPredictorLeavesDataAloneWhateverTheOtherEntries)
{
    // The leading 2 would be taken as an Up tag and dropped if a predictor ran by mistake, so the
    // comparison would notice it.
    const std::string input = Bytes({2, 1, 2, 3});
    // Values that BadParametersFail sees rejected, such as /Colors 0, pass here because no
    // predictor is selected. Parameters that are not a dictionary count as no predictor too.
    for (const char* parms : {"<< >>", "<< /Predictor 1 /Colors 0 /BitsPerComponent 3 /Columns -1 >>",
                              "<< /Colors 0 /Columns (x) >>", "[ /Predictor 12 ]", "null"}) {
        SCOPED_TRACE(parms);
        std::string data = input;
        Decode(data, parms);
        EXPECT_EQ(input, data);
    }
    std::string data = input;
    PredictorDecode(data, COS::ConstObjectPtr(), nullptr);
    EXPECT_EQ(input, data);

    COS::ObjectPtr parms = Parse("<< /Predictor 12 >>");
    // The encoder call must leave both the data and the parameter dictionary as they were; the
    // dictionary is compared by value with a fresh parse.
    COS::Filter::PredictorEncode(data, parms, 10, 10, 8);
    EXPECT_EQ(input, data);
    EXPECT_EQ(*Parse("<< /Predictor 12 >>"), *parms);
}

TEST_F(PredictorTest, BadParametersFail)
{
    // 4294967308 is 2^32 + 12 and would pass as 12 if cut to 32 bits. Likewise 4294967296 squared
    // is 2^64, which wraps to 0 in 64 bits. The two cases with (a) fix the order: a bad /Colors
    // value is reported before the type of /Columns matters.
    const struct {
        const char* parms;
        const char* code;
    } cases[] = {
        {"<< /Predictor 5 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 16 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 4294967308 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 12 /Colors 0 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 2 /BitsPerComponent 3 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 12 /Columns 0 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 12 /Columns -5 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        // Checked in order: /Colors before /BitsPerComponent before /Columns.
        {"<< /Predictor 12 /Colors (a) /BitsPerComponent 3 >>", "PDL::ERR_WRONG_FORMAT"},
        {"<< /Predictor 12 /Colors 0 /Columns (a) >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor /Up >>", "PDL::ERR_WRONG_FORMAT"},
        // Row sizes beyond 64 bits.
        {"<< /Predictor 12 /Colors 4294967296 /Columns 4294967296 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        {"<< /Predictor 2 /Colors 9223372036854775807 /BitsPerComponent 16 >>", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        // A reference with no document to read it through.
        {"<< /Predictor 12 /Columns 4 0 R >>", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parms);
        std::string data = Bytes({2, 1, 2, 3});
        EXPECT_EQ(c.code, CodeOf([&] { Decode(data, c.parms); }));
        // A failed call must not have touched the data, so the parameters have to be checked
        // before any row is restored.
        EXPECT_EQ(Bytes({2, 1, 2, 3}), data);
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

// Horizontal differencing as TIFF defines it, packed like PDF samples.
std::string TIFFEncode(const std::vector<unsigned>& samples, int colors, int bits, int columns)
{
    const size_t perRow = static_cast<size_t>(colors) * columns;
    // Differences wrap within the sample width: at 4 bits the mask is 15, and 1 - 3 is stored as
    // 14.
    const unsigned mask = bits == 16 ? 0xffff : (1u << bits) - 1;
    std::string out;
    for (size_t start = 0; start < samples.size(); start += perRow) {
        std::vector<unsigned> row(samples.begin() + start, samples.begin() + start + perRow);
        // Runs from the right end down to index colors, so that the left neighbour is still the
        // original sample when it is subtracted. The first pixel of the row is kept as it is.
        for (size_t k = perRow; k-- > static_cast<size_t>(colors);)
            row[k] = (row[k] - row[k - colors]) & mask;
        // Each row starts on a byte boundary. Nine 1-bit samples take 2 bytes, and the 7 bits left
        // over stay zero.
        std::string packed((perRow * bits + 7) / 8, '\0');
        for (size_t k = 0; k < perRow; ++k) {
            if (bits == 16) {
                // 16-bit samples are stored with the high byte first.
                packed[2 * k] = static_cast<char>(row[k] >> 8);
                packed[2 * k + 1] = static_cast<char>(row[k]);
            } else {
                const size_t bit = k * bits;
                // The first sample goes into the high bits. At 4 bits, sample 0 is shifted by 4
                // and sample 1 by 0. Depths of 1, 2, 4 and 8 divide a byte evenly, so a sample
                // never crosses into the next one.
                packed[bit / 8] = static_cast<char>(packed[bit / 8] | (row[k] << (8 - bits - bit % 8)));
            }
        }
        out += packed;
    }
    return out;
}

// Builds the expected result of decoding. Its row layout and zero padding must stay the same as in
// TIFFEncode, since the test compares whole bytes, padding included.
std::string Pack(const std::vector<unsigned>& samples, int colors, int bits, int columns)
{
    // Packing without differencing is encoding with one column at a time.
    std::string out;
    const size_t perRow = static_cast<size_t>(colors) * columns;
    for (size_t start = 0; start < samples.size(); start += perRow) {
        std::string row;
        std::vector<unsigned> one(samples.begin() + start, samples.begin() + start + perRow);
        std::string packed((perRow * bits + 7) / 8, '\0');
        for (size_t k = 0; k < perRow; ++k) {
            if (bits == 16) {
                packed[2 * k] = static_cast<char>(one[k] >> 8);
                packed[2 * k + 1] = static_cast<char>(one[k]);
            } else {
                const size_t bit = k * bits;
                packed[bit / 8] = static_cast<char>(packed[bit / 8] | (one[k] << (8 - bits - bit % 8)));
            }
        }
        out += packed;
    }
    return out;
}

TEST_F(PredictorTest, TIFFPredictorAtEveryDepth)
{
    const struct {
        int colors, bits, columns;
    } layouts[] = {{1, 8, 9}, {3, 8, 5}, {3, 16, 4}, {1, 16, 6}, {2, 4, 5}, {1, 2, 7}, {3, 1, 3}, {1, 1, 13}};
    for (const auto& layout : layouts) {
        SCOPED_TRACE(std::to_string(layout.colors) + "x" + std::to_string(layout.bits) + "x" +
                     std::to_string(layout.columns));
        const unsigned mask = layout.bits == 16 ? 0xffff : (1u << layout.bits) - 1;
        // Three whole rows; TIFFEncode and Pack step by full rows and would read past the end of a
        // partial one.
        std::vector<unsigned> samples(3 * layout.colors * layout.columns);
        unsigned state = 99;
        for (unsigned& s : samples) {
            state = state * 1103515245u + 12345u;
            // The lowest bit of such a generator merely alternates, so higher bits are taken; the
            // mask keeps the sample within its depth.
            s = (state >> 9) & mask;
        }
        std::string data = TIFFEncode(samples, layout.colors, layout.bits, layout.columns);
        Decode(data, "<< /Predictor 2 /Colors " + std::to_string(layout.colors) + " /BitsPerComponent " +
                         std::to_string(layout.bits) + " /Columns " + std::to_string(layout.columns) + " >>");
        EXPECT_EQ(Pack(samples, layout.colors, layout.bits, layout.columns), data);
    }
}

TEST_F(PredictorTest, TIFFPredictorLeavesPartialRowsAndSingleColumns)
{
    // 2.5 rows of 4 bytes: two rows restored, the half row stays as stored.
    std::string data = Bytes({1, 1, 1, 1, 5, 1, 1, 1, 9, 9});
    // Sums start afresh in each row: the second begins at its stored 5 and does not continue from
    // 4.
    Decode(data, "<< /Predictor 2 /Columns 4 >>");
    EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 9}), data);

    // Shorter than one row, or one column only: unchanged.
    for (const char* parms : {"<< /Predictor 2 /Columns 11 >>", "<< /Predictor 2 /Colors 2 /Columns 1 >>"}) {
        // Set again for each case because Decode works in place.
        data = Bytes({1, 1, 1, 1, 5, 1, 1, 1, 9, 9});
        Decode(data, parms);
        EXPECT_EQ(Bytes({1, 1, 1, 1, 5, 1, 1, 1, 9, 9}), data);
    }
}

TEST_F(PredictorTest, RowOperationsInPlace)
{
    using namespace COS::Filter;
    std::uint8_t row[] = {10, 20, 35, 40, 41};
    // With a pixel of 2 bytes the left neighbour is two positions back: 35 - 10, 40 - 20 and 41 -
    // 35, each taken from original bytes.
    PNGSubEncode(row, 5, 2);
    EXPECT_EQ(Bytes({10, 20, 25, 20, 6}), std::string(row, row + 5));
    PNGSubDecode(row, 5, 2);
    EXPECT_EQ(Bytes({10, 20, 35, 40, 41}), std::string(row, row + 5));
    PNGSubEncode(row, 2, 2); // no byte has a left neighbour
    EXPECT_EQ(Bytes({10, 20, 35, 40, 41}), std::string(row, row + 5));

    const std::uint8_t prev[] = {200, 100, 0, 255, 1};
    // Differences wrap modulo 256: 10 - 200 is stored as 66, and decoding gets 10 back from 66 +
    // 200 = 266.
    PNGUpEncode(row, prev, 5);
    EXPECT_EQ(Bytes({66, 176, 35, 41, 40}), std::string(row, row + 5));
    PNGUpDecode(row, prev, 5);
    EXPECT_EQ(Bytes({10, 20, 35, 40, 41}), std::string(row, row + 5));

    // Average halves a 9-bit sum: (127 + 255) / 2 = 191, not 126 / 2.
    std::uint8_t average[] = {0, 0};
    const std::uint8_t averagePrev[] = {255, 255};
    PNGAverageDecode(average, averagePrev, 2, 1);
    EXPECT_EQ(Bytes({127, 191}), std::string(average, average + 2));

    // Paeth: the first byte adds the byte above; then a (left) when it is
    // closest to a + b - c, else b (above).
    std::uint8_t paeth[] = {10, 0, 0};
    const std::uint8_t paethPrev[] = {0, 10, 5};
    // The second byte has a = 10, b = 10, c = 0, a tie that goes to a. The third has a = 10, b =
    // 5, c = 10, so the estimate is 5 and b matches it exactly.
    PNGPaethDecode(paeth, paethPrev, 3, 1);
    EXPECT_EQ(Bytes({10, 10, 5}), std::string(paeth, paeth + 3));
}

} // namespace

} // namespace QVT_UNITY_ID
