/*
 * Shrinks images by whole factors, averaging each block of samples into one byte per component, or
 * picking the centre sample where samples are indices. Blocks fixes the block edges for columns
 * and rows; the row functions add up the source rows of one output row and WriteAverages divides
 * the sums. The functions for a whole image pass the full range to those for a band of output
 * rows. The palette variants look each sample up first, so that they average colours and not
 * indices.
 */
#include "pdl/dal/rendering/DownSampling.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Shared by the entry points and run before any division or allocation. A width or height of zero
// passes; the callers return on it before Blocks would divide by a count of zero.
void CheckArguments(const std::uint8_t* source, const std::uint8_t* destination, int W, int H, int ncomp, int bpc,
                    int fx, int fy)
{
    if (!source || !destination)
        PDL_THROW(ERR_WRONG_PARAM);
    if (W < 0)
        PDL_THROW(ERR_WRONG_PARAM, W);
    if (H < 0)
        PDL_THROW(ERR_WRONG_PARAM, H);
    if (ncomp < 1)
        PDL_THROW(ERR_WRONG_PARAM, ncomp);
    // Sixteen bits is also the limit of SampleReader, whose window holds three bytes.
    if (bpc < 1 || bpc > 16)
        PDL_THROW(ERR_WRONG_PARAM, bpc);
    if (fx <= 0)
        PDL_THROW(ERR_WRONG_PARAM, fx);
    if (fy <= 0)
        PDL_THROW(ERR_WRONG_PARAM, fy);
}

// Reads the samples of one packed row in order.
class SampleReader {
public:
    // The start is counted in samples, not pixels or bytes, so callers multiply a column by the
    // component count.
    SampleReader(const std::uint8_t* row, int bpc, std::size_t first = 0) : m_Row(row), m_Bpc(bpc), m_Index(first)
    {
    }
    unsigned Next()
    {
        switch (m_Bpc) {
        case 8:
            return m_Row[m_Index++];
        case 16: {
            // Two-byte samples are stored with the high byte first.
            const unsigned v = (unsigned(m_Row[2 * m_Index]) << 8) | m_Row[2 * m_Index + 1];
            ++m_Index;
            return v;
        }
        default: {
            // Up to 16 bits, most significant first, across at most 3 bytes.
            const std::size_t bit = std::size_t(m_Index++) * unsigned(m_Bpc);
            // With 4 bits and index 3, bit is 12: byte 1, shift 4. The window is then shifted
            // right by 24 - 4 - 4 = 16 and masked with 15, which leaves the low half of byte 1.
            const std::size_t byte = bit >> 3;
            const unsigned shift = unsigned(bit & 7);
            unsigned window = unsigned(m_Row[byte]) << 16;
            // Further bytes are read only when the sample reaches into them, so the last sample of
            // a row does not read past its end.
            if (shift + unsigned(m_Bpc) > 8)
                window |= unsigned(m_Row[byte + 1]) << 8;
            if (shift + unsigned(m_Bpc) > 16)
                window |= m_Row[byte + 2];
            return (window >> (24 - shift - unsigned(m_Bpc))) & ((1u << m_Bpc) - 1);
        }
        }
    }

private:
    const std::uint8_t* m_Row;
    int m_Bpc;
    std::size_t m_Index;
};

std::size_t RowBytes(int W, int ncomp, int bpc)
{
    // Rows are padded to whole bytes: 10 samples of 1 bit take 2 bytes.
    return (std::size_t(W) * unsigned(ncomp) * unsigned(bpc) + 7) / 8;
}

// The n samples of a side split into ceil(n / f) blocks of nearly equal
// length (f or f - 1 samples; the first starts at 0): each block keeps the
// share of the side that its output sample is drawn on, where blocks of f
// with a short last one would stretch the last samples over a whole block.
struct Blocks {
    // The side n must be above zero, as count divides below. For n = 10 and f = 4 there are 3
    // blocks starting at 0, 3 and 6, of lengths 3, 3 and 4.
    Blocks(int n, int f) : count(int((std::int64_t(n) + f - 1) / f)), starts(std::size_t(count) + 1)
    {
        // One entry more than there are blocks: the last is n itself, so that Start(i + 1) ends
        // every block. The product is taken in 64 bits, since i * n can exceed int.
        for (int i = 0; i <= count; ++i)
            starts[std::size_t(i)] = int(std::int64_t(i) * n / count);
    }
    int Start(int i) const { return starts[std::size_t(i)]; }
    // Must stay declared before starts, whose size is computed from it during initialisation.
    int count;
    std::vector<int> starts;
};

// Writes the averages of one row of blocks: sums over `rows` rows each. The
// quotients are exact; blocks of one size share a reciprocal, which spares a
// division per sample.
void WriteAverages(const std::uint64_t* sums, const Blocks& columns, int rows, int ncomp, std::uint8_t* out)
{
    std::uint64_t count = 0;
    double inverse = 0;
    for (int i = 0; i < columns.count; ++i) {
        const std::uint64_t n = std::uint64_t(columns.Start(i + 1) - columns.Start(i)) * unsigned(rows);
        // The zero start value forces the first reciprocal, as a block always holds at least one
        // sample. Block widths differ by at most one, so few changes follow.
        if (n != count) {
            count = n;
            inverse = 1.0 / double(n);
        }
        for (int c = 0; c < ncomp; ++c) {
            const std::uint64_t sum = sums[c];
            // The rounded reciprocal can put the estimate off by one, and the integer tests
            // correct it. For sum 765 over 3 samples, a product just under 255 truncates to 254;
            // since 255 x 3 <= 765, it is raised to 255.
            std::uint64_t q = std::uint64_t(double(sum) * inverse);
            if (q * count > sum)
                --q;
            else if ((q + 1) * count <= sum)
                ++q;
            // Fits a byte, because no addend exceeds 255 and the average is rounded down.
            out[c] = std::uint8_t(q);
        }
        sums += ncomp;
        out += ncomp;
    }
}

// The sum of n bytes, eight at a time: the bytes at even and at odd places
// of each word are added in four 16-bit lanes, which cannot overflow within
// 128 words (2 x 255 x 128 < 65536). Plain loops over bytes are not
// vectorised at -O2, where images reduced by large factors spend their time.
std::uint64_t SumBytes(const std::uint8_t* p, int n)
{
    const std::uint64_t evenBytes = 0x00ff00ff00ff00ffULL, evenHalves = 0x0000ffff0000ffffULL;
    std::uint64_t total = 0;
    int k = 0;
    while (n - k >= 8) {
        // At most 128 words go into the lanes before they are emptied into total; a longer run
        // takes further rounds.
        const int words = std::min((n - k) / 8, 128);
        std::uint64_t lanes = 0;
        for (int w = 0; w < words; ++w, k += 8) {
            std::uint64_t word;
            // Copied through memcpy because p may have any alignment. Byte order does not matter
            // to a sum.
            std::memcpy(&word, p + k, sizeof word);
            lanes += (word & evenBytes) + ((word >> 8) & evenBytes);
        }
        // Folds the four 16-bit lanes into two of 32 bits, which the next line adds. Adding the
        // 16-bit lanes directly could carry from one into its neighbour.
        lanes = (lanes & evenHalves) + ((lanes >> 16) & evenHalves);
        total += (lanes & 0xffffffffu) + (lanes >> 32);
    }
    // The last bytes, fewer than eight.
    for (; k < n; ++k)
        total += p[k];
    return total;
}

// Adds one row of 8-bit samples to the running sums without clearing them. N fixes the component
// count at compile time; N = 0 takes it from ncomp.
template <int N>
void AddRow8(const std::uint8_t* row, const Blocks& columns, int ncomp, std::uint64_t* sums)
{
    const int n = N ? N : ncomp;
    const std::uint8_t* p = row;
    for (int i = 0; i < columns.count; ++i, sums += n) {
        const int length = columns.Start(i + 1) - columns.Start(i);
        if (N == 1) {
            sums[0] += SumBytes(p, length);
            p += length;
            continue;
        }
        if (N) {
            // One pass over the block's pixels, all components at once.
            std::uint32_t block[N ? N : 1] = {};
            // The block's totals stay in a small local array and reach the 64-bit sums once per
            // block.
            for (int k = 0; k < length; ++k, p += N)
                for (int c = 0; c < N; ++c)
                    block[c] += p[c];
            for (int c = 0; c < N; ++c)
                sums[c] += block[c];
            continue;
        }
        // For other component counts each component is summed by itself, stepping n bytes from
        // pixel to pixel.
        for (int c = 0; c < n; ++c) {
            std::uint64_t sum = 0;
            const std::uint8_t* q = p + c;
            for (int k = 0; k < length; ++k, q += n)
                sum += *q;
            sums[c] += sum;
        }
        p += std::size_t(length) * unsigned(n);
    }
}

// A sample of `bpc` bits on 0..255.
unsigned Scale(unsigned s, int bpc)
{
    // For 1, 2, 4 and 8 bits the factor is the whole number 255, 85, 17 or 1, so a 4-bit sample of
    // 9 becomes 153 and 15 becomes 255.
    if (bpc <= 8)
        return s * (255u / ((1u << bpc) - 1));
    // Multiplies before dividing, as 255 divided by the larger maximum would be zero in integers.
    // A 16-bit 32768 gives 127.
    return unsigned(std::uint64_t(s) * 255 / ((1u << bpc) - 1));
}

} // namespace

// Gives the first source sample of block j by the same formula as Blocks, so a caller can place a
// band's source rows; the two must stay in step. For n = 10 and f = 4, j = 2 gives 6, and j = 3,
// the block count, gives 10. n must be above zero.
int DownSamplingStart(int n, int f, int j)
{
    const int count = int((std::int64_t(n) + f - 1) / f);
    return int(std::int64_t(j) * n / count);
}

void DownSampling(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int ncomp, int bpc, int fx,
                  int fy, bool indexed)
{
    CheckArguments(source, destination, W, H, ncomp, bpc, fx, fy);
    if (W == 0 || H == 0)
        return;
    DownSamplingRows(source, destination, W, H, ncomp, bpc, fx, fy, indexed, 0, int((std::int64_t(H) + fy - 1) / fy));
}

void DownSamplingRows(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int ncomp, int bpc,
                      int fx, int fy, bool indexed, int first, int count)
{
    CheckArguments(source, destination, W, H, ncomp, bpc, fx, fy);
    if (W == 0 || H == 0)
        return;
    const Blocks columns(W, fx), rows(H, fy);
    // Compared by subtraction, so that first + count cannot overflow before the test.
    if (first < 0 || count < 0 || first > rows.count - count)
        PDL_THROW(ERR_WRONG_PARAM, first, count);
    const std::size_t rowBytes = RowBytes(W, ncomp, bpc);
    const std::size_t outRow = std::size_t(columns.count) * unsigned(ncomp);
    std::vector<std::uint64_t> sums(outRow);
    // Offsets of the rows held, from the first one.
    const std::size_t base = std::size_t(rows.Start(first));
    // source points at the first source row of block row first, and destination at the first
    // output row of the band, so both are indexed relative to the band.
    for (int j = first; j < first + count; ++j) {
        const int y0 = rows.Start(j), y1 = rows.Start(j + 1);
        std::uint8_t* out = destination + std::size_t(j - first) * outRow;
        // An average of two indices would name an unrelated colour, so one sample stands for the
        // whole block.
        if (indexed) {
            // The sample at the block's centre, unscaled.
            const std::uint8_t* row = source + (std::size_t((std::int64_t(y0) + y1 - 1) / 2) - base) * rowBytes;
            for (int i = 0; i < columns.count; ++i) {
                const int x0 = columns.Start(i), x1 = columns.Start(i + 1);
                // For an even length this is the lower of the two middle samples: a block from 6
                // to 9 has x0 = 6 and x1 = 10, and 15 / 2 gives 7.
                SampleReader reader(row, bpc, std::size_t((std::int64_t(x0) + x1 - 1) / 2) * unsigned(ncomp));
                for (int c = 0; c < ncomp; ++c)
                    out[std::size_t(i) * unsigned(ncomp) + unsigned(c)] = std::uint8_t(std::min(255u, reader.Next()));
            }
            continue;
        }
        // The sums gather all source rows of one output row, so they are cleared per output row
        // and not per source row.
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = source + (std::size_t(y) - base) * rowBytes;
            if (bpc == 8) {
                // The usual component counts get their own instances, where the inner loops have a
                // fixed length.
                if (ncomp == 1)
                    AddRow8<1>(row, columns, ncomp, sums.data());
                else if (ncomp == 3)
                    AddRow8<3>(row, columns, ncomp, sums.data());
                else if (ncomp == 4)
                    AddRow8<4>(row, columns, ncomp, sums.data());
                else
                    AddRow8<0>(row, columns, ncomp, sums.data());
                continue;
            }
            SampleReader reader(row, bpc);
            std::uint64_t* block = sums.data();
            // next is the column where the following block begins. In the last block it equals W,
            // which x never reaches, so the step below does not read past the table.
            int next = columns.Start(1), i = 0;
            for (int x = 0; x < W; ++x) {
                if (x == next) {
                    block += ncomp;
                    next = columns.Start(++i + 1);
                }
                for (int c = 0; c < ncomp; ++c)
                    block[c] += Scale(reader.Next(), bpc);
            }
        }
        WriteAverages(sums.data(), columns, y1 - y0, ncomp, out);
    }
}

void DownSamplingPalette(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int bpc, int fx,
                         int fy, const std::vector<double>& decode, const std::uint8_t* palette, int entries,
                         int baseComps)
{
    // The count divides by fy before the arguments are checked, hence the test; a factor of zero
    // or less is then refused by the check in the called function.
    DownSamplingPaletteRows(source, destination, W, H, bpc, fx, fy, decode, palette, entries, baseComps, 0,
                            fy > 0 ? int((std::int64_t(H) + fy - 1) / fy) : 0);
}

void DownSamplingPaletteRows(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int bpc, int fx,
                             int fy, const std::vector<double>& decode, const std::uint8_t* palette, int entries,
                             int baseComps, int first, int count)
{
    CheckArguments(source, destination, W, H, 1, bpc, fx, fy);
    // Keeps the lookup table to at most 256 entries.
    if (bpc > 8)
        PDL_THROW(ERR_WRONG_PARAM, bpc);
    if (!palette || entries < 1 || entries > 256 || baseComps < 1 || baseComps > 32)
        PDL_THROW(ERR_WRONG_PARAM);
    // An empty decode means that the sample value is the index itself; otherwise it holds the
    // values for the lowest and the highest sample.
    if (!decode.empty() && decode.size() != 2)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(decode.size()));
    if (W == 0 || H == 0)
        return;
    // The palette entry of every sample value.
    const unsigned levels = 1u << bpc;
    std::vector<std::uint16_t> entryOf(levels);
    for (unsigned s = 0; s < levels; ++s) {
        double index = s;
        // With 4 bits and a decode of 15 to 0, sample 7 gives 15 + 7 x (0 - 15) / 15 = 8.
        if (!decode.empty())
            index = decode[0] + s * (decode[1] - decode[0]) / (levels - 1);
        index = std::floor(index + 0.5);
        // Held to 0 and entries - 1, so no sample can read outside the palette: index 12 with 10
        // entries takes entry 9. A NaN fails both comparisons and takes entry 0.
        entryOf[s] = std::uint16_t(index > entries - 1 ? entries - 1 : index > 0 ? index : 0);
    }
    const Blocks columns(W, fx), rows(H, fy);
    if (first < 0 || count < 0 || first > rows.count - count)
        PDL_THROW(ERR_WRONG_PARAM, first, count);
    const std::size_t rowBytes = RowBytes(W, 1, bpc);
    const std::size_t outRow = std::size_t(columns.count) * unsigned(baseComps);
    std::vector<std::uint64_t> sums(outRow);
    // Offsets of the rows held, from the first one.
    const std::size_t base = std::size_t(rows.Start(first));
    for (int j = first; j < first + count; ++j) {
        const int y0 = rows.Start(j), y1 = rows.Start(j + 1);
        std::fill(sums.begin(), sums.end(), 0);
        for (int y = y0; y < y1; ++y) {
            SampleReader reader(source + (std::size_t(y) - base) * rowBytes, bpc);
            std::uint64_t* block = sums.data();
            int next = columns.Start(1), i = 0;
            for (int x = 0; x < W; ++x) {
                if (x == next) {
                    block += baseComps;
                    next = columns.Start(++i + 1);
                }
                // One index per pixel becomes baseComps colour bytes, and these are summed. A
                // block shared equally by components of 0 and 255 averages to 127.
                const std::uint8_t* colour = palette + std::size_t(entryOf[reader.Next()]) * unsigned(baseComps);
                for (int c = 0; c < baseComps; ++c)
                    block[c] += colour[c];
            }
        }
        // Divides by the rows this block really has, which can vary from one block row to the
        // next.
        WriteAverages(sums.data(), columns, y1 - y0, baseComps, destination + std::size_t(j - first) * outRow);
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
