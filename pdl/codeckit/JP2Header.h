#pragma once
// What a JPEG 2000 input's image and tile size marker segment (SIZ) declares,
// read by the kit itself before OpenJPEG reads the header: OpenJPEG sets up
// every tile while it reads it, so a header that declares millions of tiles
// costs seconds before any check of ours could run.
#include <cstddef>
#include <cstdint>

#include "pdl/codeckit/JP2.h"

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

// The coding style of a codestream's main header (COD, with COC for single
// components) as far as the count of packets needs it: quality layers, and
// for each component its resolutions and their precinct size exponents.
struct JP2Coding {
    std::uint64_t layers = 0;
    std::uint64_t components = 0;
    std::uint8_t resolutions[kMaxCodedComponents] = {};
    // Width exponent in the low four bits, height exponent in the high four.
    std::uint8_t precincts[kMaxCodedComponents][33] = {};
};

// Reads the coding style of the codestream, or of the codestream box of a
// JP2 file; false when there is no COD segment before the first tile, or a
// segment runs past the data.
bool ReadCoding(const std::uint8_t* data, size_t size, JP2Coding& coding);

// Precincts of one tile of `tileWidth` × `tileHeight`, over every resolution
// of every component (each resolution counted at the tile's full size, so
// that subsampling never makes it fewer), rounded up in each direction.
std::uint64_t PrecinctsPerTile(const JP2Coding& coding, std::uint64_t tileWidth, std::uint64_t tileHeight);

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
