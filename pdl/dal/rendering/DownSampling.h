#pragma once
// Image samples reduced by whole factors before an image drawn much smaller
// than its grid is converted: the W x H pixels become ceil(W / fx) x
// ceil(H / fy) pixels of 8 bits per component, each the average of a block of
// about fx x fy pixels. The blocks split each side evenly (fx or fx - 1
// pixels), so that every output pixel stands for the share of the grid it is
// drawn on. Source rows are packed, ceil(W x ncomp x bpc / 8) bytes, the
// first at the top; the destination's rows have no padding; the caller
// allocates it and it is written whole.
#include <cstdint>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Block averages of the samples scaled to 0..255 (s x 255 / (2^bpc - 1),
// by whole factors up to 8 bits). Indexed samples are not averaged, which
// would mix colours that have nothing to do with each other: each block
// takes the index of the sample at its centre, unscaled. Fails with
// "PDL::ERR_WRONG_PARAM", writing nothing, for, in order: a null source, a
// null destination, W < 0, H < 0, ncomp < 1, bpc < 1 or above 16 (each with
// the value), fx or fy not positive.
void DownSampling(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int ncomp, int bpc, int fx,
                  int fy, bool indexed);

// Output rows [first, first + count) of DownSampling alone, for samples read
// band by band: `source` holds the source rows from DownSamplingStart(H,
// fy, first) up to DownSamplingStart(H, fy, first + count), `destination`
// the output rows from `first` on. A range outside the output rows fails
// with "PDL::ERR_WRONG_PARAM" after the checks of DownSampling.
void DownSamplingRows(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int ncomp, int bpc,
                      int fx, int fy, bool indexed, int first, int count);
// The first of the n samples of a side in block j of ceil(n / f) (n for
// j = ceil(n / f)); f positive.
int DownSamplingStart(int n, int f, int j);

// Indexed samples reduced through their palette: each block becomes the
// average of the palette entries of its pixels, `baseComps` bytes a pixel
// in the base colour space. An index is the sample through `decode` (empty
// for the default), rounded and limited to the palette's `entries`; a
// palette holds entries x baseComps bytes. The checks of DownSampling, then
// bpc above 8, no palette, entries or baseComps outside 1 to 256 and 1 to
// 32, and a decode array not of 0 or 2 values: "PDL::ERR_WRONG_PARAM".
void DownSamplingPalette(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int bpc, int fx,
                         int fy, const std::vector<double>& decode, const std::uint8_t* palette, int entries,
                         int baseComps);
// Output rows [first, first + count) of DownSamplingPalette alone, as
// DownSamplingRows reads them.
void DownSamplingPaletteRows(const std::uint8_t* source, std::uint8_t* destination, int W, int H, int bpc, int fx,
                             int fy, const std::vector<double>& decode, const std::uint8_t* palette, int entries,
                             int baseComps, int first, int count);

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
