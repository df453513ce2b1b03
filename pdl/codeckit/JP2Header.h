#pragma once
// What a JPEG 2000 input's headers declare, read by the kit itself: the
// image and tile size marker segment (SIZ) before OpenJPEG reads the main
// header (OpenJPEG sets up every tile while it reads it, so a header that
// declares millions of tiles costs seconds before any check of ours could
// run), and the coding styles of the main and tile-part headers before
// OpenJPEG decodes any tile.
#include <cstddef>
#include <cstdint>

#include "pdl/codeckit/JP2.h"
#include "pdl/codeckit/KitMemory.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// Tiles a header may declare: this many, and one per this many pixels (tiles
// of 64 × 64; codecs and profiles use 128 × 128 and larger, or one tile).
const std::uint64_t kTileSlack = 64;
const std::uint64_t kPixelsPerTile = 4096;
// Components of a codestream whose coding style the kit reads (the kit
// decodes no more).
const std::uint64_t kMaxCodedComponents = 256;

struct JP2Siz {
    std::uint64_t width;
    std::uint64_t height;
    std::uint64_t components;
    std::uint64_t tiles;
};

// Finds the SIZ segment of a codestream, or of the codestream box of a JP2
// file; false when there is none where the format puts it, or its values are
// out of range (OpenJPEG then reports the fault).
bool ReadSiz(const std::uint8_t* data, size_t size, JP2Siz& siz);

// What the count of packets needs of a codestream's tiling, as OpenJPEG
// read it from the main header.
struct JP2Tiling {
    std::uint64_t tiles;
    std::uint64_t components;
    // The size of a tile, at most the image's.
    std::uint64_t tileWidth;
    std::uint64_t tileHeight;
};

// Refuses a codestream, or the codestream of a JP2 file, whose tiles declare
// more than `limit` packets (one for each layer, resolution, component and
// precinct of each tile, with or without data: OpenJPEG reads each). A tile
// is coded in the style of the main header as the COD and COC segments of
// its own tile-part headers change it; those are read here, before OpenJPEG
// decodes any tile, since OpenJPEG reads a tile-part header only when it
// comes to that tile. JP2_ERROR_TOO_LARGE past the limit; JP2_ERROR_FORMAT
// when the main header gives no coding style; else 0.
JP2_Error CheckPackets(const std::uint8_t* data, size_t size, const JP2Tiling& tiling, std::uint64_t limit,
                       KitAllocator& allocator);

// True when a JP2 file's header has a palette box, whose colours replace the
// codestream's components.
bool HasPalette(const std::uint8_t* data, size_t size);

// JP2_ERROR_TOO_LARGE when an image of `pixels` pixels declares more than
// its share of tiles, else 0.
JP2_Error CheckTiles(std::uint64_t tiles, std::uint64_t pixels);

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
