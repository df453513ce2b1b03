#include "pdl/codeckit/JP2Header.h"

#include <cstring>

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

} // namespace

bool ReadSiz(const std::uint8_t* data, size_t size, JP2Siz& siz)
{
    if (size < sizeof kCodestreamStart || std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) != 0) {
        data = FindBox(data, size, "jp2c", size);
        if (!data || size < sizeof kCodestreamStart ||
            std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) != 0)
            return false;
    }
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
