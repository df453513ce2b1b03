/*
 * Scores a rendering against a reference rendering by three separate tests, with a second peer's
 * distance from the same reference widening what is allowed. Compare first crops its three images
 * to one common size, which lets the helpers index them with shared coordinates and no bounds
 * checks. It then runs the pixel, ink and placement tests in turn; none depends on another's
 * outcome. The image reading, writing and shifting functions stand beside this and share no state
 * with it.
 */
#include "pdl/dal/rendering/RenderMetric.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

namespace {

const int kTolerance = 32;
const int kTile = 16;
const double kTileAllowance = 0.08;
const double kBlockInk = 0.02;
// The search tries 7 × 7 = 49 shifts. Content displaced further is not located; the block then
// gets whichever shift inside this window happens to fit best.
const int kMaxShift = 3;

// The next header token of a PNM file, comments skipped.
bool Token(std::istream& in, std::string& token)
{
    token.clear();
    char c;
    while (in.get(c)) {
        if (c == '#') {
            std::string comment;
            std::getline(in, comment);
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            token += c;
            break;
        }
    }
    // Takes exactly one whitespace byte after the token. After maxval the next byte is already the
    // first sample, which may itself have the value of a space, so skipping more would lose image
    // data.
    while (in.get(c) && !std::isspace(static_cast<unsigned char>(c)))
        token += c;
    return !token.empty();
}

// The mean ink (1 − v/255 over the channels) of a rectangle.
double Ink(const RgbImage& image, int x0, int y0, int w, int h)
{
    // The rectangle must lie inside the image, since At checks nothing. The sum is 64-bit because
    // a large rectangle could overflow an int.
    long long sum = 0;
    for (int y = y0; y < y0 + h; ++y) {
        const std::uint8_t* p = image.At(x0, y);
        for (int i = 0; i < w * 3; ++i)
            sum += 255 - p[i];
    }
    const long long count = static_cast<long long>(w) * h * 3;
    return count ? double(sum) / (255.0 * double(count)) : 0;
}

// Gray values of the common area, for the placement search.
std::vector<int> Gray(const RgbImage& image, int width, int height)
{
    std::vector<int> gray(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            // The weights add up to 256, so white stays exactly 255 after the shift by 8 bits.
            // BestShift relies on that when it takes 255 for places outside the image.
            gray[std::size_t(y) * width + x] = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
        }
    return gray;
}

// The shift of `a` (within ±kMaxShift) that matches `b`'s block best; ties go
// to the smaller shift.
void BestShift(const std::vector<int>& a, const std::vector<int>& b, int width, int height, int x0, int y0, int size,
               int& bestDx, int& bestDy)
{
    long long best = -1;
    bestDx = bestDy = 0;
    // Shifts are tried in square rings outward from (0, 0), and a later one must be strictly
    // better to win. This is what gives ties to the smaller shift, and leaves a blank or uniform
    // block at no shift.
    for (int ring = 0; ring <= kMaxShift; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Skips the inside of the square, which earlier rings have covered.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                long long sad = 0;
                // A sum that has reached the best one can no longer win, so its remaining rows are
                // skipped. After a perfect match (best 0) every later shift ends before its first
                // row.
                for (int y = y0; y < y0 + size && (best < 0 || sad < best); ++y) {
                    const int sy = y + dy;
                    for (int x = x0; x < x0 + size; ++x) {
                        // A positive result means that a's content lies to the right of or below
                        // b's: if a is b moved right by 2, a at x + 2 equals b at x and bestDx is
                        // 2.
                        const int sx = x + dx;
                        const int va = (sx >= 0 && sy >= 0 && sx < width && sy < height)
                                           ? a[std::size_t(sy) * width + sx]
                                           : 255;
                        sad += std::abs(va - b[std::size_t(y) * width + x]);
                    }
                }
                if (best < 0 || sad < best) {
                    best = sad;
                    bestDx = dx;
                    bestDy = dy;
                }
            }
}

// Counts the inked blocks of the reference whose best shift exceeds one pixel on either axis. Only
// whole blocks are taken, so a strip narrower than size at the right or bottom is left out, and an
// image smaller than one block gives 0 of 0.
int OffBlocks(const std::vector<int>& candidate, const std::vector<int>& reference, const RgbImage& mutool, int width,
              int height, int size, int& blocks)
{
    int off = 0;
    blocks = 0;
    for (int y0 = 0; y0 + size <= height; y0 += size)
        for (int x0 = 0; x0 + size <= width; x0 += size) {
            // A nearly blank block has too little in it to tell one shift from another. The choice
            // rests on the reference alone, so every candidate is judged on the same blocks.
            if (Ink(mutool, x0, y0, size, size) < kBlockInk)
                continue;
            ++blocks;
            int dx, dy;
            BestShift(candidate, reference, width, height, x0, y0, size, dx, dy);
            if (std::abs(dx) > 1 || std::abs(dy) > 1)
                ++off;
        }
    return off;
}

// Keeps the top left corner. The size asked for must not exceed the image's own, as rows are
// copied unchecked.
RgbImage Cropped(const RgbImage& image, int width, int height)
{
    if (image.width == width && image.height == height)
        return image;
    RgbImage out(width, height);
    for (int y = 0; y < height; ++y)
        std::copy(image.At(0, y), image.At(0, y) + width * 3, out.At(0, y));
    return out;
}

} // namespace

bool ReadPnm(const std::string& path, RgbImage& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic, w, h, maxval;
    if (!Token(in, magic) || (magic != "P6" && magic != "P5") || !Token(in, w) || !Token(in, h) ||
        !Token(in, maxval) || maxval != "255")
        return false;
    // atoi gives 0 for text that is no number, which the next test rejects along with zero and
    // negative sizes.
    const int width = std::atoi(w.c_str()), height = std::atoi(h.c_str());
    if (width <= 0 || height <= 0 || width > 100000 || height > 100000)
        return false;
    const int channels = magic == "P6" ? 3 : 1;
    std::vector<std::uint8_t> data(std::size_t(width) * height * channels);
    // A file with fewer samples than its header promises fails here, before image is assigned; on
    // every false return the caller's image is unchanged.
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size())))
        return false;
    image = RgbImage(width, height);
    if (channels == 3) {
        image.pixels = data;
    } else {
        for (std::size_t i = 0; i < data.size(); ++i)
            image.pixels[i * 3] = image.pixels[i * 3 + 1] = image.pixels[i * 3 + 2] = data[i];
    }
    return true;
}

bool WritePpm(const std::string& path, const RgbImage& image)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << image.width << " " << image.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
    return bool(out);
}

RgbImage Shifted(const RgbImage& image, int dx, int dy)
{
    RgbImage out(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Walks the destination and looks back at the source: with dx = 2, column 2 takes
            // source column 0, while columns 0 and 1 find no source and keep the constructor's
            // white.
            const int sx = x - dx, sy = y - dy;
            if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height)
                std::copy(image.At(sx, sy), image.At(sx, sy) + 3, out.At(x, y));
        }
    return out;
}

int BlockSize(double dpi)
{
    // At 150 dpi 32 × 150 / 72 = 66.7 rounds to 67; at 36 dpi the 16 is raised to 32.
    return std::max(32, int(std::lround(32.0 * dpi / 72.0)));
}

long long DifferingPixels(const RgbImage& a, const RgbImage& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return -1;
    long long count = 0;
    for (std::size_t i = 0; i + 2 < a.pixels.size(); i += 3)
        count += !std::equal(&a.pixels[i], &a.pixels[i] + 3, &b.pixels[i]);
    return count;
}

double BadShare(const RgbImage& a, const RgbImage& b)
{
    const int width = std::min(a.width, b.width), height = std::min(a.height, b.height);
    if (width <= 0 || height <= 0)
        return 1;
    long long bad = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = a.At(x, y);
            bool matched = false;
            // The neighbourhood is clipped at the borders, so a corner pixel has four candidates
            // instead of nine. One neighbour has to match on all three channels by itself.
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1) && !matched; ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1) && !matched; ++nx) {
                    const std::uint8_t* q = b.At(nx, ny);
                    matched = std::abs(p[0] - q[0]) <= kTolerance && std::abs(p[1] - q[1]) <= kTolerance &&
                              std::abs(p[2] - q[2]) <= kTolerance;
                }
            bad += matched ? 0 : 1;
        }
    return double(bad) / (double(width) * height);
}

MetricResult Compare(const RgbImage& oursIn, const RgbImage& mutoolIn, const RgbImage& popplerIn, double dpi)
{
    const int width = std::min({oursIn.width, mutoolIn.width, popplerIn.width});
    const int height = std::min({oursIn.height, mutoolIn.height, popplerIn.height});
    const RgbImage ours = Cropped(oursIn, width, height);
    const RgbImage mutool = Cropped(mutoolIn, width, height);
    const RgbImage poppler = Cropped(popplerIn, width, height);
    MetricResult result;

    // Each direction sees what the other misses: a mark only in ours has no match in the
    // reference, and a mark we lack shows up only when the reference's pixels are looked up in
    // ours.
    result.badShare = std::max(BadShare(ours, mutool), BadShare(mutool, ours));
    result.peerBadShare = std::max(BadShare(poppler, mutool), BadShare(mutool, poppler));
    // With peers 4 % apart the limit is 6 %; with peers in full agreement it is still 2 %.
    result.pass1 = result.badShare <= std::max(0.02, 1.5 * result.peerBadShare);

    for (int y0 = 0; y0 < height; y0 += kTile)
        for (int x0 = 0; x0 < width; x0 += kTile) {
            // Tiles at the right and bottom edges are cut to what remains, so the whole common
            // area is measured.
            const int w = std::min(kTile, width - x0), h = std::min(kTile, height - y0);
            const double reference = Ink(mutool, x0, y0, w, h);
            // With ink of 0.30 in the reference, 0.35 in poppler and 0.45 in ours, the excess is
            // 0.15 − (0.08 + 0.05) = 0.02 and the tile fails.
            const double excess = std::fabs(Ink(ours, x0, y0, w, h) - reference) -
                                  (kTileAllowance + std::fabs(Ink(poppler, x0, y0, w, h) - reference));
            // Starts from 0, so it stays 0 when no tile exceeds its allowance.
            result.worstTileExcess = std::max(result.worstTileExcess, excess);
            if (excess > 0)
                ++result.failingTiles;
        }
    result.pass2 = result.failingTiles == 0;

    const int size = BlockSize(dpi);
    const std::vector<int> grayMutool = Gray(mutool, width, height);
    result.offBlocks = OffBlocks(Gray(ours, width, height), grayMutool, mutool, width, height, size, result.blocks);
    // Writes result.blocks a second time with the same number, as the count depends only on the
    // reference and the block size.
    result.peerOffBlocks = OffBlocks(Gray(poppler, width, height), grayMutool, mutool, width, height, size,
                                     result.blocks);
    const double n = result.blocks;
    const double peerShare = n > 0 ? result.peerOffBlocks / n : 0;
    // With 40 blocks and 8 of poppler's off, the limit is the largest of 3, 4 and (0.20 + 0.05) ×
    // 40 = 10. The fixed 3 keeps a page of few blocks from failing over one or two, and a page
    // without any passes.
    result.pass3 = result.offBlocks <= std::max({3.0, 0.10 * n, (peerShare + 0.05) * n});
    return result;
}

std::string MetricResult::Describe() const
{
    std::ostringstream text;
    text << "bad pixels " << badShare * 100 << " % (peers " << peerBadShare * 100 << " %) "
         << (pass1 ? "pass" : "FAIL") << "; tiles beyond allowance " << failingTiles << " (worst excess "
         << worstTileExcess << ") " << (pass2 ? "pass" : "FAIL") << "; blocks off " << offBlocks << " of " << blocks
         << " (poppler " << peerOffBlocks << ") " << (pass3 ? "pass" : "FAIL");
    return text.str();
}

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
