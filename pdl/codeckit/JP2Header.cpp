#include "pdl/codeckit/JP2Header.h"

#include <cstring>
#include <initializer_list>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

namespace {

const std::uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
// A SIZ segment up to its component count.
const size_t kSizBytes = 40;

std::uint64_t Big(const std::uint8_t* bytes, unsigned count)
{
    std::uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// The contents of the first box of `type` among the boxes that fill `data`;
// null when there is none.
const std::uint8_t* FindBox(const std::uint8_t* data, size_t size, const char* type, size_t& length)
{
    size_t at = 0;
    while (size - at >= 8) {
        std::uint64_t boxLength = Big(data + at, 4);
        size_t header = 8;
        if (boxLength == 1) {
            if (size - at < 16)
                return nullptr;
            boxLength = Big(data + at + 8, 8);
            header = 16;
        } else if (boxLength == 0) {
            boxLength = size - at;
        }
        if (boxLength < header || boxLength > size - at)
            boxLength = size - at;
        if (std::memcmp(data + at + 4, type, 4) == 0) {
            length = static_cast<size_t>(boxLength) - header;
            return data + at + header;
        }
        at += static_cast<size_t>(boxLength);
    }
    return nullptr;
}

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b)
{
    return a / b + (a % b ? 1 : 0);
}

// The codestream itself, or the one in a JP2 file's codestream box; null when
// there is none.
const std::uint8_t* Codestream(const std::uint8_t* data, size_t& size)
{
    if (size < sizeof kCodestreamStart || std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) != 0) {
        data = FindBox(data, size, "jp2c", size);
        if (!data || size < sizeof kCodestreamStart ||
            std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) != 0)
            return nullptr;
    }
    return data;
}

// A coding style's resolutions and precinct sizes (SPcod or SPcoc, at
// `style` with `length` bytes, whose precinct sizes are given when
// `explicitPrecincts`) for one component.
bool ReadStyle(const std::uint8_t* style, size_t length, bool explicitPrecincts, JP2Coding& coding, size_t component)
{
    if (length < 5 || style[0] > 32)
        return false;
    const unsigned resolutions = style[0] + 1u;
    if (explicitPrecincts && length < 5 + resolutions)
        return false;
    coding.resolutions[component] = static_cast<std::uint8_t>(resolutions);
    for (unsigned r = 0; r < resolutions; ++r)
        coding.precincts[component][r] = explicitPrecincts ? style[5 + r] : 0xFF;
    return true;
}

} // namespace

bool ReadCoding(const std::uint8_t* data, size_t size, JP2Coding& coding)
{
    data = Codestream(data, size);
    if (!data || size < 2 + kSizBytes)
        return false;
    coding.components = Big(data + 2 + 38, 2);
    if (coding.components == 0 || coding.components > kMaxCodedComponents)
        return false;
    // The marker segments from SIZ on, each with its length, up to the first
    // tile: COD first, then the COC segments that override it, wherever
    // they stand.
    bool found = false;
    for (const bool components : {false, true}) {
        size_t at = 2;
        while (size - at >= 4) {
            const std::uint64_t marker = Big(data + at, 2);
            const size_t length = static_cast<size_t>(Big(data + at + 2, 2));
            if (marker == 0xFF90)
                break;
            if (length < 2 || length > size - at - 2)
                return false;
            const std::uint8_t* segment = data + at + 4;
            const size_t content = length - 2;
            at += 2 + length;
            if (marker == 0xFF52 && !components) {
                // Scod, progression, layers (2 bytes), colour transform, SPcod.
                if (content < 5)
                    return false;
                coding.layers = Big(segment + 2, 2);
                for (size_t c = 0; c < coding.components; ++c)
                    if (!ReadStyle(segment + 5, content - 5, (segment[0] & 1) != 0, coding, c))
                        return false;
                found = true;
            } else if (marker == 0xFF53 && components) {
                // Ccoc (one byte, two for more than 256 components), Scoc,
                // SPcoc.
                const size_t index = coding.components < 257 ? 1 : 2;
                if (content < index + 1)
                    return false;
                const size_t component = static_cast<size_t>(Big(segment, static_cast<unsigned>(index)));
                if (component < coding.components &&
                    !ReadStyle(segment + index + 1, content - index - 1, (segment[index] & 1) != 0, coding,
                               component))
                    return false;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

std::uint64_t PrecinctsPerTile(const JP2Coding& coding, std::uint64_t tileWidth, std::uint64_t tileHeight)
{
    std::uint64_t precincts = 0;
    for (size_t c = 0; c < coding.components; ++c) {
        const unsigned resolutions = coding.resolutions[c];
        for (unsigned r = 0; r < resolutions; ++r) {
            const unsigned level = resolutions - 1 - r;
            const std::uint64_t width = (tileWidth + (std::uint64_t(1) << level) - 1) >> level;
            const std::uint64_t height = (tileHeight + (std::uint64_t(1) << level) - 1) >> level;
            const unsigned pw = coding.precincts[c][r] & 0x0F;
            const unsigned ph = coding.precincts[c][r] >> 4;
            precincts += (((width + (std::uint64_t(1) << pw) - 1) >> pw) + 1) *
                         (((height + (std::uint64_t(1) << ph) - 1) >> ph) + 1);
        }
    }
    return precincts;
}

bool ReadSiz(const std::uint8_t* data, size_t size, JP2Siz& siz)
{
    data = Codestream(data, size);
    if (!data)
        return false;
    if (size < 2 + kSizBytes)
        return false;
    const std::uint8_t* segment = data + 2;
    const std::uint64_t x1 = Big(segment + 6, 4), y1 = Big(segment + 10, 4);
    const std::uint64_t x0 = Big(segment + 14, 4), y0 = Big(segment + 18, 4);
    const std::uint64_t tileWidth = Big(segment + 22, 4), tileHeight = Big(segment + 26, 4);
    const std::uint64_t tileX0 = Big(segment + 30, 4), tileY0 = Big(segment + 34, 4);
    if (x1 <= x0 || y1 <= y0 || tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0 ||
        tileX0 + tileWidth <= x0 || tileY0 + tileHeight <= y0)
        return false;
    siz.width = x1 - x0;
    siz.height = y1 - y0;
    siz.components = Big(segment + 38, 2);
    siz.tiles = CeilDiv(x1 - tileX0, tileWidth) * CeilDiv(y1 - tileY0, tileHeight);
    return true;
}

bool HasPalette(const std::uint8_t* data, size_t size)
{
    size_t length = 0;
    const std::uint8_t* header = FindBox(data, size, "jp2h", length);
    return header && FindBox(header, length, "pclr", length);
}

JP2_Error CheckTiles(std::uint64_t tiles, std::uint64_t pixels)
{
    return tiles > kTileSlack + pixels / kPixelsPerTile ? JP2_ERROR_TOO_LARGE : 0;
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
