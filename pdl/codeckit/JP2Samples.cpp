/*
 * Moves packed rows of samples through callbacks that address a grid of cells, and converts packed
 * bytes to and from one 32-bit value per sample. SampleLayout::Set has to succeed first, because
 * MoveRow divides by the cell and grid row sizes it derives. MoveRow treats the image as one run
 * of bytes and cuts a packed row wherever it crosses into the next grid row. PackSamples and
 * UnpackSamples keep no state between calls, so each call starts on a byte boundary.
 */
#include "pdl/codeckit/JP2Samples.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

bool SampleLayout::Set(std::uint64_t imageWidth, std::uint64_t imageHeight, std::uint64_t imageComponents,
                       unsigned sampleBits)
{
    // With at most 256 components of 16 bits, a cell has at most 4096 bits, so only the
    // multiplication by the width can overflow below.
    if (imageWidth == 0 || imageHeight == 0 || imageComponents == 0 || imageComponents > kMaxComponents ||
        sampleBits == 0 || sampleBits > 16)
        return false;
    std::uint64_t rowBits;
    if (__builtin_mul_overflow(imageWidth, imageComponents * sampleBits, &rowBits))
        return false;
    std::uint64_t total;
    // The total is computed only to prove that every row's start fits 64 bits. Rounding up by
    // quotient and remainder avoids adding 7 to a value near the limit.
    if (__builtin_mul_overflow(rowBits / 8 + (rowBits % 8 ? 1 : 0), imageHeight, &total))
        return false;
    // Fields change only after every check has passed, so a failed call leaves the earlier
    // geometry in place.
    width = imageWidth;
    height = imageHeight;
    components = imageComponents;
    bits = sampleBits;
    // Three components of 5 bits make a 15-bit cell of 2 bytes; at width 10 a packed row takes 19
    // bytes and a grid row 20.
    cellBytes = (imageComponents * sampleBits + 7) / 8;
    rowBytes = rowBits / 8 + (rowBits % 8 ? 1 : 0);
    return true;
}

JP2_Error MoveRow(const SampleLayout& layout, std::uint64_t row, std::uint8_t* bytes, bool toCaller,
                  JP2_Callback_Output callback, std::int64_t userData, std::uint8_t* scratch)
{
    // A grid row holds width × cellBytes bytes, never fewer than a PDF row,
    // so PDF row r, which starts at grid byte r × rowBytes, stays inside the
    // grid's `height` rows.
    const std::uint64_t gridRowBytes = layout.width * layout.cellBytes;
    // With those sizes, packed row 1 starts at byte 19: one byte goes to the end of grid row 0 and
    // 18 to the start of grid row 1.
    std::uint64_t position = row * layout.rowBytes;
    std::uint64_t done = 0;
    while (done < layout.rowBytes) {
        const std::uint64_t gridRow = position / gridRowBytes;
        const std::uint64_t offset = position % gridRowBytes;
        std::uint64_t chunk = gridRowBytes - offset;
        if (chunk > layout.rowBytes - done)
            chunk = layout.rowBytes - done;
        std::uint8_t* chunkBytes = bytes + done;

        if (layout.cellBytes == 1) {
            const JP2_Error result = callback(chunkBytes, 0, gridRow, offset, chunk, userData);
            if (result != 0)
                return result < 0 ? result : JP2_Error(JP2_ERROR_INVALID_PARAMETER);
        } else {
            // One call per byte of the cell, each with every cell of the
            // chunk that has that byte.
            for (std::uint64_t k = 0; k < layout.cellBytes; ++k) {
                // Index in the chunk of the first byte that is byte k of its cell. At offset 19
                // with 2-byte cells, k = 1 gives 0 and k = 0 gives 1, which a one-byte chunk
                // skips.
                const std::uint64_t first = (k + layout.cellBytes - offset % layout.cellBytes) % layout.cellBytes;
                if (first >= chunk)
                    continue;
                // Rounded up, since the last cell may be cut short. A chunk stays within one grid
                // row, so the count never passes the width that scratch has room for.
                const std::uint64_t count = (chunk - first + layout.cellBytes - 1) / layout.cellBytes;
                if (toCaller)
                    for (std::uint64_t j = 0; j < count; ++j)
                        scratch[j] = chunkBytes[first + j * layout.cellBytes];
                const JP2_Error result = callback(scratch, static_cast<std::int16_t>(k), gridRow,
                                                  (offset + first) / layout.cellBytes, count, userData);
                if (result != 0)
                    return result < 0 ? result : JP2_Error(JP2_ERROR_INVALID_PARAMETER);
                if (!toCaller)
                    for (std::uint64_t j = 0; j < count; ++j)
                        chunkBytes[first + j * layout.cellBytes] = scratch[j];
            }
        }
        position += chunk;
        done += chunk;
    }
    return 0;
}

void PackSamples(const std::uint32_t* values, std::uint64_t count, unsigned bits, std::uint8_t* out)
{
    if (bits == 8) {
        for (std::uint64_t i = 0; i < count; ++i)
            out[i] = static_cast<std::uint8_t>(values[i]);
        return;
    }
    if (bits == 16) {
        for (std::uint64_t i = 0; i < count; ++i) {
            out[2 * i] = static_cast<std::uint8_t>(values[i] >> 8);
            out[2 * i + 1] = static_cast<std::uint8_t>(values[i]);
        }
        return;
    }
    std::uint32_t accumulator = 0;
    unsigned held = 0;
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // The mask keeps an oversized value out of its neighbours' bits. At most 7 bits are left
        // over before a sample of up to 15 joins them, so 32 bits suffice. The 5-bit samples 3 and
        // 17 give 0x1C, then 0x40 after padding.
        accumulator = (accumulator << bits) | (values[i] & ((1u << bits) - 1));
        held += bits;
        while (held >= 8) {
            held -= 8;
            out[at++] = static_cast<std::uint8_t>(accumulator >> held);
        }
        accumulator &= (1u << held) - 1;
    }
    if (held > 0)
        out[at] = static_cast<std::uint8_t>(accumulator << (8 - held));
}

void UnpackSamples(const std::uint8_t* bytes, std::uint64_t count, unsigned bits, std::uint32_t* values)
{
    if (bits == 8) {
        for (std::uint64_t i = 0; i < count; ++i)
            values[i] = bytes[i];
        return;
    }
    if (bits == 16) {
        for (std::uint64_t i = 0; i < count; ++i)
            values[i] = (std::uint32_t(bytes[2 * i]) << 8) | bytes[2 * i + 1];
        return;
    }
    std::uint32_t accumulator = 0;
    unsigned held = 0;
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Bytes are fetched only when the next sample needs them, so nothing is read past the last
        // byte that holds sample bits.
        while (held < bits) {
            accumulator = (accumulator << 8) | bytes[at++];
            held += 8;
        }
        held -= bits;
        values[i] = (accumulator >> held) & ((1u << bits) - 1);
        accumulator &= (1u << held) - 1;
    }
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
