/*
 * Undoes, in place in the caller's string, the row prediction that PDF stream parameters describe.
 * PredictorDecode has ReadLayout check the parameters and derive the row sizes, then passes the
 * string to TIFFDecode for predictor 2 or to PNGDecode for 10 to 15. PNGDecode removes the tag
 * byte in front of each row and picks a row function by it, so the data shrinks; TIFFDecode keeps
 * the length and runs TIFFRowDecode on each whole row. The row functions work on raw pointers, and
 * their callers must supply the right lengths. No state is kept between calls.
 */
#include "pdl/cos/filters/Predictor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

// Validated parameters and the sizes derived from them.
struct RowLayout {
    // 2 or 10 to 15 once ReadLayout has returned true.
    std::int64_t predictor;
    std::uint64_t colors;
    std::uint64_t bitsPerComponent;
    std::uint64_t columns;
    std::uint64_t rowLength;     // bytes of one row without its PNG tag
    std::uint64_t bytesPerPixel; // distance to the left-hand byte, at least 1
};

std::uint64_t CheckedMultiply(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product;
    if (__builtin_mul_overflow(a, b, &product))
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    return product;
}

std::uint64_t BitsToBytes(std::uint64_t bits)
{
    // Written without bits + 7, which could wrap for a count near the top of the range; 10 bits
    // give 1 + 1 = 2 bytes.
    return bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

// Reads and checks the parameters in the order that decides which failure is
// reported first; false for no predictor.
bool ReadLayout(const Object& parms, const ObjectSource* source, RowLayout& layout)
{
    layout.predictor = GetIntParameter(parms, "Predictor", 1, source);
    // Returns before the other parameters are read, so bad values there do no harm; the rest of
    // the layout stays unset and must not be used.
    if (layout.predictor == 1)
        return false;
    if (layout.predictor != 2 && (layout.predictor < 10 || layout.predictor > 15))
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);

    const std::int64_t colors = GetIntParameter(parms, "Colors", 1, source);
    if (colors < 1)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    const std::int64_t bitsPerComponent = GetIntParameter(parms, "BitsPerComponent", 8, source);
    if (bitsPerComponent != 1 && bitsPerComponent != 2 && bitsPerComponent != 4 && bitsPerComponent != 8 &&
        bitsPerComponent != 16)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    const std::int64_t columns = GetIntParameter(parms, "Columns", 1, source);
    if (columns < 1)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);

    layout.colors = static_cast<std::uint64_t>(colors);
    layout.bitsPerComponent = static_cast<std::uint64_t>(bitsPerComponent);
    layout.columns = static_cast<std::uint64_t>(columns);
    // Three colours of 8 bits in 100 columns give 24 bits per pixel, a row of 300 bytes and a
    // distance of 3. One colour of 1 bit in 10 columns gives a row of 2 bytes and a distance of 1,
    // so PNG filters then work on whole bytes, not pixels.
    const std::uint64_t bitsPerPixel = CheckedMultiply(layout.colors, layout.bitsPerComponent);
    layout.rowLength = BitsToBytes(CheckedMultiply(bitsPerPixel, layout.columns));
    layout.bytesPerPixel = std::max<std::uint64_t>(1, BitsToBytes(bitsPerPixel));
    return true;
}

// Undoes the filter of `type` on the first row, whose row above is taken as
// zeros: Up leaves it as it is, Paeth then always predicts the left-hand
// byte, as Sub does, and Average half of it. No row of zeros is made, which
// a huge /Columns would make as large as the data.
void PNGFirstRowDecode(std::int64_t type, std::uint8_t* row, size_t length, size_t bpp)
{
    switch (type) {
    case 1:
    case 4:
        PNGSubDecode(row, length, bpp);
        break;
    // The first bpp bytes have neither a left-hand byte nor a row above, so they stay as stored.
    case 3:
        for (size_t i = bpp; i < length; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp] / 2);
        break;
    default:
        break;
    }
}

void PNGDecode(std::string& data, const RowLayout& layout)
{
    // A row longer than the data acts as one short row; the cap also keeps rowLength + 1 below
    // from wrapping.
    const size_t rowLength = static_cast<size_t>(std::min<std::uint64_t>(layout.rowLength, data.size()));
    const size_t bpp = static_cast<size_t>(layout.bytesPerPixel);

    std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(&data[0]);
    const size_t size = data.size();
    const std::uint8_t* prev = nullptr;
    size_t in = 0;
    size_t out = 0;
    while (in < size) {
        // The last row may be short: 7 bytes with a row length of 4 are taken as 5 and then 2,
        // tags included. A tag alone at the end gives n = 0 and adds no output.
        const size_t stored = std::min(rowLength + 1, size - in);
        const size_t n = stored - 1;
        // Read before the move, which overwrites it in the first row, where in and out are both 0.
        const std::uint8_t tag = bytes[in];
        // The output trails the input by one byte per row, so a row never
        // lands on bytes still to be read nor on the row above it.
        std::memmove(bytes + out, bytes + in + 1, n);
        std::uint8_t* const row = bytes + out;

        std::int64_t type = tag;
        if (tag > 4) {
            if (layout.predictor == 15)
                PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
            // A tag of 0 to 4 overrides the predictor; only a larger one falls back on it, so
            // predictor 12 then means type 2, Up.
            type = layout.predictor - 10;
        }
        if (!prev) {
            PNGFirstRowDecode(type, row, n, bpp);
        } else {
            switch (type) {
            case 1:
                PNGSubDecode(row, n, bpp);
                break;
            case 2:
                PNGUpDecode(row, prev, n);
                break;
            case 3:
                PNGAverageDecode(row, prev, n, bpp);
                break;
            case 4:
                PNGPaethDecode(row, prev, n, bpp);
                break;
            default:
                break;
            }
        }
        // Later rows predict from decoded bytes, so this is set only after the filter is undone.
        // Only the last row can be shorter, hence prev covers n bytes.
        prev = row;
        out += n;
        in += stored;
    }
    data.resize(out);
}

std::uint16_t GetSample16(const std::uint8_t* row, size_t index)
{
    return static_cast<std::uint16_t>((row[2 * index] << 8) | row[2 * index + 1]);
}

void SetSample16(std::uint8_t* row, size_t index, std::uint16_t value)
{
    row[2 * index] = static_cast<std::uint8_t>(value >> 8);
    row[2 * index + 1] = static_cast<std::uint8_t>(value);
}

// Samples below 8 bits are packed from the most significant bit on.
unsigned GetSampleBits(const std::uint8_t* row, size_t index, unsigned bits)
{
    const size_t bit = index * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    return (row[bit / 8] >> shift) & ((1u << bits) - 1);
}

void SetSampleBits(std::uint8_t* row, size_t index, unsigned bits, unsigned value)
{
    // Sample 5 of 2 bits starts at bit 10: byte 1, shift 4, mask 0x30. The mask also cuts a sum
    // down to the sample width, so 3 + 2 = 5 is stored as 1.
    const size_t bit = index * bits;
    const unsigned shift = 8 - bits - static_cast<unsigned>(bit % 8);
    const unsigned mask = ((1u << bits) - 1) << shift;
    row[bit / 8] = static_cast<std::uint8_t>((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

// Undoes horizontal differencing on whole rows. Rows are padded to whole bytes.
void TIFFDecode(std::string& data, const RowLayout& layout)
{
    const size_t rowLength = static_cast<size_t>(layout.rowLength);
    // With one column no sample has a left-hand neighbour.
    if (data.size() < rowLength || layout.columns == 1)
        return;
    // Both fit: colors x columns samples make up at most rowLength bytes.
    const size_t colors = static_cast<size_t>(layout.colors);
    const size_t samples = static_cast<size_t>(layout.colors * layout.columns);
    const unsigned bits = static_cast<unsigned>(layout.bitsPerComponent);
    std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(&data[0]);
    // Bytes after the last whole row stay unchanged: 10 bytes with a row length of 4 are 2 rows
    // and 2 untouched bytes.
    const size_t rows = data.size() / rowLength;
    for (size_t r = 0; r < rows; ++r)
        TIFFRowDecode(bytes + r * rowLength, colors, samples, bits);
}

} // namespace

// Adds to each sample the one `colors` places before it, the same component of the pixel to the
// left. It must run forwards, since that neighbour has to be decoded already; padding bits lie
// past `samples` and are not touched.
void TIFFRowDecode(std::uint8_t* row, size_t colors, size_t samples, unsigned bits)
{
    switch (bits) {
    case 8:
        for (size_t k = colors; k < samples; ++k)
            row[k] = static_cast<std::uint8_t>(row[k] + row[k - colors]);
        break;
    case 16:
        for (size_t k = colors; k < samples; ++k)
            SetSample16(row, k, static_cast<std::uint16_t>(GetSample16(row, k) + GetSample16(row, k - colors)));
        break;
    default:
        for (size_t k = colors; k < samples; ++k)
            SetSampleBits(row, k, bits, GetSampleBits(row, k, bits) + GetSampleBits(row, k - colors, bits));
        break;
    }
}

void PredictorDecode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source)
{
    if (!parms)
        return;
    RowLayout layout;
    if (!ReadLayout(*parms, source, layout))
        return;
    if (layout.predictor == 2)
        TIFFDecode(data, layout);
    else
        PNGDecode(data, layout);
}

void PredictorEncode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
                     std::uint8_t bitsPerComponent)
{
}

void PNGSubEncode(std::uint8_t* row, size_t length, size_t bpp)
{
    // Runs backwards so that the left-hand byte still has its original value when subtracted. A
    // length of 5 with bpp 3 handles bytes 4 and 3; a length up to bpp handles none.
    for (size_t i = length; i-- > bpp;)
        row[i] = static_cast<std::uint8_t>(row[i] - row[i - bpp]);
}

void PNGSubDecode(std::uint8_t* row, size_t length, size_t bpp)
{
    for (size_t i = bpp; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
}

void PNGUpEncode(std::uint8_t* row, const std::uint8_t* prev, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] - prev[i]);
}

void PNGUpDecode(std::uint8_t* row, const std::uint8_t* prev, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
}

void PNGAverageDecode(std::uint8_t* row, const std::uint8_t* prev, size_t length, size_t bpp)
{
    // The first pixel has no left-hand byte, which counts as zero; a short row may end within it.
    const size_t head = std::min(bpp, length);
    for (size_t i = 0; i < head; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + prev[i] / 2);
    // The sum is halved before it is cut to a byte: 200 and 100 predict 150, where an 8-bit sum
    // would give 22.
    for (size_t i = head; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + (unsigned(row[i - bpp]) + unsigned(prev[i])) / 2);
}

void PNGPaethDecode(std::uint8_t* row, const std::uint8_t* prev, size_t length, size_t bpp)
{
    // With left and upper left both zero the prediction is always the byte above.
    const size_t head = std::min(bpp, length);
    for (size_t i = 0; i < head; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + prev[i]);
    for (size_t i = head; i < length; ++i) {
        const int a = row[i - bpp];
        const int b = prev[i];
        const int c = prev[i - bpp];
        const int p = a + b - c;
        const int pa = std::abs(p - a);
        const int pb = std::abs(p - b);
        const int pc = std::abs(p - c);
        // Ties go to left, then above, then upper left; another order would decode other bytes.
        // For a = 100, b = 120, c = 110, p is 110 and the distances are 10, 10 and 0, so c is
        // taken.
        const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
        row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
