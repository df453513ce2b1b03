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
