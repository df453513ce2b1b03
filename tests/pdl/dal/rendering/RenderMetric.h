#pragma once
// The renderer comparison metric: a rendering of ours against MuPDF's
// (`mutool draw -r R -c rgb`), with poppler's (`pdftoppm -r R`) as the second
// peer that says how far two good renderers differ on the same page. Three
// criteria, all on RGB images compared over their common area:
//
// 1. Bad pixels: a pixel is bad when no pixel within ±1 px of it in the other
//    image is within 32 on every channel; counted both ways, the larger share
//    counts. Ours against MuPDF may have at most max(2 %, 1.5 × the peers'
//    share).
// 2. Ink: the mean of 1 − v/255 over every 16 × 16 tile. In every tile
//    |ours − MuPDF| ≤ 0.08 + |poppler − MuPDF|.
// 3. Placement: blocks of 32 pt (at least 32 px) where MuPDF's ink is at
//    least 2 %; a block is off when the shift within ±3 px that aligns it
//    best with MuPDF's is more than 1 px. At most max(3, 10 %, poppler's own
//    share + 5 points) of the blocks may be off.
//
// (1) forgives anti-aliasing and one-pixel placement, (2) catches what is
// missing or extra, (3) catches what is drawn in the wrong place.
#include <cstdint>
#include <string>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

// 8-bit RGB, rows top first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    RgbImage() = default;
    RgbImage(int w, int h, std::uint8_t fill = 255) : width(w), height(h), pixels(std::size_t(w) * h * 3, fill) {}
    std::uint8_t* At(int x, int y) { return &pixels[(std::size_t(y) * width + x) * 3]; }
    const std::uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 3]; }
};

// A binary PPM (P6) or PGM (P5, spread to RGB) of maxval 255; false when the
// file is missing or of another kind.
bool ReadPnm(const std::string& path, RgbImage& image);
bool WritePpm(const std::string& path, const RgbImage& image);

// The image moved right by dx and down by dy, white where nothing came in.
RgbImage Shifted(const RgbImage& image, int dx, int dy);

// The pixels in which two images of one size differ at all; -1 for images of
// different sizes.
long long DifferingPixels(const RgbImage& a, const RgbImage& b);

struct MetricResult {
    double badShare = 0;      // (1) ours against MuPDF
    double peerBadShare = 0;  // (1) poppler against MuPDF
    int failingTiles = 0;     // (2) tiles beyond their allowance
    double worstTileExcess = 0;
    int blocks = 0;           // (3) blocks with MuPDF ink of 2 % or more
    int offBlocks = 0;        // ours
    int peerOffBlocks = 0;    // poppler's
    bool pass1 = false;
    bool pass2 = false;
    bool pass3 = false;

    bool Passes() const { return pass1 && pass2 && pass3; }
    std::string Describe() const;
};

// Block size of (3) at `dpi`.
int BlockSize(double dpi);
// The share of pixels of `a` without a match in `b` (criterion 1, one way).
double BadShare(const RgbImage& a, const RgbImage& b);

MetricResult Compare(const RgbImage& ours, const RgbImage& mutool, const RgbImage& pdftoppm, double dpi);

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
