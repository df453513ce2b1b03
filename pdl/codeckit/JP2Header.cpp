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

// The codestream itself, or the one in a JP2 file's codestream box, up to
// the end of the data (OpenJPEG reads on past the box's end); null when
// there is none.
const std::uint8_t* Codestream(const std::uint8_t* data, size_t& size)
{
    if (size < sizeof kCodestreamStart || std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) != 0) {
        size_t length = 0;
        const std::uint8_t* box = FindBox(data, size, "jp2c", length);
        if (!box)
            return nullptr;
        size -= static_cast<size_t>(box - data);
        data = box;
        if (size < sizeof kCodestreamStart || std::memcmp(data, kCodestreamStart, sizeof kCodestreamStart) != 0)
            return nullptr;
    }
    return data;
}

// One coding style (SPcod or SPcoc) as far as the count of packets needs it:
// resolutions, and for each its precinct size exponents, the width's in the
// low four bits, the height's in the high four.
struct Style {
    std::uint8_t resolutions = 0;
    std::uint8_t precincts[33] = {};
};

// The main header's coding style: layers, and each component's style.
struct Coding {
    std::uint64_t layers = 0;
    Style styles[kMaxCodedComponents];
};

// The style at `style` with `length` bytes, whose precinct sizes are given
// when `explicitPrecincts`.
bool ReadStyle(const std::uint8_t* style, size_t length, bool explicitPrecincts, Style& read)
{
    if (length < 5 || style[0] > 32)
        return false;
    const unsigned resolutions = style[0] + 1u;
    if (explicitPrecincts && length < 5 + resolutions)
        return false;
    read.resolutions = static_cast<std::uint8_t>(resolutions);
    for (unsigned r = 0; r < resolutions; ++r)
        read.precincts[r] = explicitPrecincts ? style[5 + r] : 0xFF;
    return true;
}

// A COD segment's contents: Scod, progression, layers (2 bytes), colour
// transform, SPcod.
bool ReadCod(const std::uint8_t* segment, size_t length, std::uint64_t& layers, Style& style)
{
    if (length < 5)
        return false;
    layers = Big(segment + 2, 2);
    return layers != 0 && ReadStyle(segment + 5, length - 5, (segment[0] & 1) != 0, style);
}

// A COC segment's contents: Ccoc (one byte, two for more than 256
// components), Scoc, SPcoc.
bool ReadCoc(const std::uint8_t* segment, size_t length, std::uint64_t components, size_t& component, Style& style)
{
    const size_t index = components < 257 ? 1 : 2;
    if (length < index + 1)
        return false;
    component = static_cast<size_t>(Big(segment, static_cast<unsigned>(index)));
    return component < components &&
           ReadStyle(segment + index + 1, length - index - 1, (segment[index] & 1) != 0, style);
}

// Precincts of one component of a tile of `tileWidth` × `tileHeight` in the
// style, over every resolution (each counted at the tile's full size, so
// that subsampling never makes it fewer), rounded up in each direction.
std::uint64_t Precincts(const Style& style, std::uint64_t tileWidth, std::uint64_t tileHeight)
{
    std::uint64_t precincts = 0;
    for (unsigned r = 0; r < style.resolutions; ++r) {
        const unsigned level = style.resolutions - 1u - r;
        const std::uint64_t width = (tileWidth + (std::uint64_t(1) << level) - 1) >> level;
        const std::uint64_t height = (tileHeight + (std::uint64_t(1) << level) - 1) >> level;
        const unsigned pw = style.precincts[r] & 0x0F;
        const unsigned ph = style.precincts[r] >> 4;
        precincts += (((width + (std::uint64_t(1) << pw) - 1) >> pw) + 1) *
                     (((height + (std::uint64_t(1) << ph) - 1) >> ph) + 1);
    }
    return precincts;
}

const unsigned kSot = 0xFF90, kSod = 0xFF93, kSop = 0xFF91, kSiz = 0xFF51, kCod = 0xFF52, kCoc = 0xFF53;

// Where OpenJPEG's decoder takes a marker segment.
enum Place : unsigned { kAfterSoc = 1, kMainHeader = 2, kTilePartStart = 4, kTilePartHeader = 8 };

// The places of a marker OpenJPEG knows, 0 for one it does not (SOP it knows
// and takes nowhere).
unsigned PlacesOf(unsigned marker)
{
    switch (marker) {
    case kSiz:
        return kAfterSoc;
    case kSot:
        return kMainHeader | kTilePartStart;
    case kCod:
    case kCoc:
    case 0xFF5C: // QCD
    case 0xFF5D: // QCC
    case 0xFF5E: // RGN
    case 0xFF5F: // POC
    case 0xFF64: // COM
    case 0xFF74: // MCT
    case 0xFF75: // MCC
    case 0xFF77: // MCO
        return kMainHeader | kTilePartHeader;
    case 0xFF50: // CAP
    case 0xFF55: // TLM
    case 0xFF57: // PLM
    case 0xFF59: // CPF
    case 0xFF60: // PPM
    case 0xFF63: // CRG
    case 0xFF78: // CBD
        return kMainHeader;
    case 0xFF58: // PLT
    case 0xFF61: // PPT
        return kTilePartHeader;
    default:
        return 0;
    }
}

bool Known(unsigned marker) { return PlacesOf(marker) != 0 || marker == kSop; }

// Whether OpenJPEG takes the marker at the place: one it does not know
// anywhere in a header (it then has no use for it).
bool TakenAt(unsigned marker, Place place)
{
    return Known(marker) ? (PlacesOf(marker) & place) != 0 : (place & (kMainHeader | kTilePartHeader)) != 0;
}

// Reads the main header as OpenJPEG does, the segments in the order they
// stand (a COD sets every component's style, a COC one component's), up to
// the first tile-part, whose start `firstTilePart` gets. False where
// OpenJPEG fails, or when there is no COD.
bool ReadMainHeader(const std::uint8_t* data, size_t size, std::uint64_t components, Coding& coding,
                    size_t& firstTilePart)
{
    Place place = kAfterSoc;
    bool cod = false;
    size_t at = 2;
    for (;;) {
        if (size - at < 2)
            return false;
        unsigned marker = static_cast<unsigned>(Big(data + at, 2));
        if (marker == kSot)
            break;
        if (marker < 0xFF00)
            return false;
        if (!Known(marker)) {
            // OpenJPEG passes over a marker it does not know two bytes at a
            // time, up to the next one it knows.
            do {
                at += 2;
                if (size - at < 2)
                    return false;
                marker = static_cast<unsigned>(Big(data + at, 2));
                if (marker >= 0xFF00 && !TakenAt(marker, place))
                    return false;
            } while (marker < 0xFF00 || !Known(marker));
            if (marker == kSot)
                break;
        }
        if (!TakenAt(marker, place) || size - at < 4)
            return false;
        const size_t length = static_cast<size_t>(Big(data + at + 2, 2));
        if (length < 2 || length - 2 > size - at - 4)
            return false;
        const std::uint8_t* segment = data + at + 4;
        Style style;
        if (marker == kSiz) {
            place = kMainHeader;
        } else if (marker == kCod) {
            if (!ReadCod(segment, length - 2, coding.layers, style))
                return false;
            for (size_t c = 0; c < components; ++c)
                coding.styles[c] = style;
            cod = true;
        } else if (marker == kCoc) {
            size_t component = 0;
            if (!ReadCoc(segment, length - 2, components, component, style))
                return false;
            coding.styles[component] = style;
        }
        at += 2 + length;
    }
    firstTilePart = at;
    return cod && place == kMainHeader;
}

// The packets of a tile whose tile-part headers have coding styles of their
// own: the most layers of the main header and of any of its COD segments,
// over the precincts of every style any of its components takes, added up.
// That is at least the packets of the style the tile ends with, in
// whatever order its segments come.
struct TileWork {
    std::uint64_t layers;
    std::uint64_t precincts;
};

} // namespace

JP2_Error CheckPackets(const std::uint8_t* data, size_t size, const JP2Tiling& tiling, std::uint64_t limit,
                       KitAllocator& allocator)
{
    data = Codestream(data, size);
    if (!data || tiling.components == 0 || tiling.components > kMaxCodedComponents)
        return JP2_ERROR_FORMAT;
    Coding coding;
    size_t at = 0;
    if (!ReadMainHeader(data, size, tiling.components, coding, at))
        return JP2_ERROR_FORMAT;
    std::uint64_t precincts = 0;
    for (size_t c = 0; c < tiling.components; ++c)
        precincts += Precincts(coding.styles[c], tiling.tileWidth, tiling.tileHeight);
    unsigned __int128 packets = static_cast<unsigned __int128>(precincts) * coding.layers * tiling.tiles;
    if (packets > limit)
        return JP2_ERROR_TOO_LARGE;

    // The tile-parts as OpenJPEG walks them, from SOT to SOT by each part's
    // length (Psot), up to EOC or to where OpenJPEG stops reading; the work
    // of the tiles is made for the first tile with a style of its own.
    KitBuffer own(allocator);
    for (;;) {
        if (size - at < 12 || Big(data + at, 2) != kSot || Big(data + at + 2, 2) != 10)
            return 0;
        const std::uint64_t tile = Big(data + at + 4, 2);
        const std::uint32_t partLength = static_cast<std::uint32_t>(Big(data + at + 6, 4));
        if (tile >= tiling.tiles || (partLength != 0 && partLength < 14 && partLength != 12))
            return 0;
        // The bytes of the part after its header, counted as OpenJPEG counts
        // them, in 32 bits; the last part (Psot 0) reaches the end.
        std::uint32_t rest = partLength - 12;
        at += 12;
        for (;;) {
            if (size - at < 2)
                return 0;
            const unsigned marker = static_cast<unsigned>(Big(data + at, 2));
            if (marker == kSod)
                break;
            if (size - at < 4 || !Known(marker) || !TakenAt(marker, kTilePartHeader))
                return 0;
            const size_t length = static_cast<size_t>(Big(data + at + 2, 2));
            if (length < 2 || length - 2 > size - at - 4)
                return 0;
            rest -= static_cast<std::uint32_t>(length + 2);
            if (marker == kCod || marker == kCoc) {
                const std::uint8_t* segment = data + at + 4;
                std::uint64_t layers = 0;
                size_t component = 0;
                Style style;
                if (marker == kCod ? !ReadCod(segment, length - 2, layers, style)
                                   : !ReadCoc(segment, length - 2, tiling.components, component, style))
                    return 0;
                if (own.Size() == 0 && !own.Resize(tiling.tiles * sizeof(TileWork)))
                    return JP2_ERROR_MEMORY;
                TileWork& work = reinterpret_cast<TileWork*>(own.Data())[tile];
                if (work.layers == 0)
                    work = TileWork{coding.layers, precincts};
                packets -= static_cast<unsigned __int128>(work.layers) * work.precincts;
                const std::uint64_t added = Precincts(style, tiling.tileWidth, tiling.tileHeight);
                work.precincts += marker == kCod ? added * tiling.components : added;
                if (layers > work.layers)
                    work.layers = layers;
                packets += static_cast<unsigned __int128>(work.layers) * work.precincts;
                if (packets > limit)
                    return JP2_ERROR_TOO_LARGE;
            }
            at += 2 + length;
        }
        at += 2;
        if (partLength == 0)
            return 0;
        if (rest >= 2)
            rest -= 2;
        if (rest > size - at)
            return 0;
        at += rest;
    }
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
