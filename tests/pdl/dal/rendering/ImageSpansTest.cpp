// Image samples averaged down, and the span generators of images, masks and
// stencil masks: which sample a device pixel takes, how footprints average,
// how a mask becomes alpha, which samples a stencil paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/rendering/DownSampling.h"
#include "pdl/dal/rendering/ImageMaskSpans.h"
#include "pdl/dal/rendering/ImageSpans.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;
using DAL::Testing::LastCode;

std::vector<int> Reduced(const std::vector<std::uint8_t>& source, int W, int H, int ncomp, int bpc, int fx, int fy,
                         bool indexed = false)
{
    const int w = (W + fx - 1) / fx, h = (H + fy - 1) / fy;
    std::vector<std::uint8_t> out(std::size_t(w) * h * ncomp, 0xEE);
    DownSampling(source.data(), out.data(), W, H, ncomp, bpc, fx, fy, indexed);
    return std::vector<int>(out.begin(), out.end());
}

TEST(DownSampling, BlockAverages)
{
    // 5 x 3 by 2 x 2 gives 3 x 2: the columns split as 1, 2, 2 and the rows
    // as 1, 2, so that each output sample stands for its share of the grid.
    const std::vector<std::uint8_t> grid = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140};
    EXPECT_EQ((std::vector<int>{0, 15, 35, 75, 90, 110}), Reduced(grid, 5, 3, 1, 8, 2, 2));
    // A factor beyond the side makes one block of it.
    EXPECT_EQ((std::vector<int>{70}), Reduced(grid, 5, 3, 1, 8, 9, 3));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> samples;
        int W, H, ncomp, bpc, fx, fy;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        // 1-bit samples 0 and 1: (0 + 255) / 2.
        {"1 bit", {0x40}, 2, 1, 1, 1, 2, 1, {127}},
        {"2 bits", {0x1B}, 4, 1, 1, 2, 2, 1, {42, 212}},
        // A 16-bit sample of 65535 counts as 255.
        {"16 bits", {0xFF, 0xFF, 0x00, 0x00}, 2, 1, 1, 16, 2, 1, {127}},
        // 4-bit RGB rows of 3 pixels (red, green, blue; white, black, white),
        // each padded to a byte boundary.
        {"4-bit RGB", {0xF0, 0x00, 0xF0, 0x00, 0xF0, 0xFF, 0xF0, 0x00, 0xFF, 0xF0}, 3, 2, 3, 4, 2, 2,
         {255, 127, 127, 63, 127, 127}},
        {"CMYK", {10, 20, 30, 40, 30, 40, 50, 60}, 2, 1, 4, 8, 2, 1, {20, 30, 40, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Reduced(c.samples, c.W, c.H, c.ncomp, c.bpc, c.fx, c.fy)) << c.name;
}

TEST(DownSampling, LongBlocksAreExactAverages)
{
    // Gray rows reduced by factors from 1 to beyond 1,100 samples a block:
    // every average is the exact one, for blocks of any length and of
    // samples all 255 (the largest sums) or varied.
    const int W = 2311, H = 3;
    for (const bool full : {true, false}) {
        std::vector<std::uint8_t> grid(std::size_t(W) * H);
        for (std::size_t i = 0; i < grid.size(); ++i)
            grid[i] = full ? 255 : std::uint8_t(i * 2654435761u >> 11);
        for (const int fx : {1, 7, 8, 9, 15, 16, 17, 100, 1023, 1025, 1156, 2311}) {
            const std::vector<int> reduced = Reduced(grid, W, H, 1, 8, fx, H);
            const int count = (W + fx - 1) / fx;
            ASSERT_EQ(std::size_t(count), reduced.size()) << fx;
            for (int i = 0; i < count; ++i) {
                const int x0 = DownSamplingStart(W, fx, i), x1 = DownSamplingStart(W, fx, i + 1);
                std::uint64_t sum = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = x0; x < x1; ++x)
                        sum += grid[std::size_t(y) * W + std::size_t(x)];
                EXPECT_EQ(int(sum / (std::uint64_t(x1 - x0) * H)), reduced[std::size_t(i)]) << fx << ", block " << i;
            }
        }
    }
}

TEST(DownSampling, IndexedImagesKeepTheirColours)
{
    // Indexes are never averaged: without the palette each block takes the
    // index at its centre (the first of the two middle ones), unscaled.
    const std::vector<std::uint8_t> indexes = {2, 5, 2, 5, 7, 1, 7, 1, 3, 3, 3, 3};
    EXPECT_EQ((std::vector<int>{2, 2, 7, 7, 3, 3}), Reduced(indexes, 4, 3, 1, 8, 2, 1, true));
    EXPECT_EQ((std::vector<int>{2, 2, 7, 7}), Reduced(indexes, 4, 3, 1, 8, 3, 2, true));
    // Through the palette the colours are averaged: red and blue make purple,
    // where averaging indexes 0 and 2 would have made green.
    const std::vector<std::uint8_t> palette = {255, 0, 0, 0, 255, 0, 0, 0, 255};
    const std::vector<std::uint8_t> redBlue = {0x22};  // 4-bit indexes 2 and 2 ...
    const std::vector<std::uint8_t> alternating = {0x02};  // ... and 0 and 2
    std::vector<std::uint8_t> out(3);
    DownSamplingPalette(alternating.data(), out.data(), 2, 1, 4, 2, 1, {}, palette.data(), 3, 3);
    EXPECT_EQ((std::vector<std::uint8_t>{127, 0, 127}), out);
    DownSamplingPalette(redBlue.data(), out.data(), 2, 1, 4, 2, 1, {}, palette.data(), 3, 3);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 255}), out);
    // Through a decode array, and indexes past the palette take its last entry.
    DownSamplingPalette(alternating.data(), out.data(), 2, 1, 4, 2, 1, {15, 0}, palette.data(), 3, 3);
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 255}), out);
}

TEST(DownSampling, ArgumentsAreCheckedFirst)
{
    std::vector<std::uint8_t> buffer(16, 0x55);
    // W or H of 0 writes nothing and fails not.
    DownSampling(buffer.data(), buffer.data() + 8, 0, 3, 1, 8, 2, 2, false);
    DownSampling(buffer.data(), buffer.data() + 8, 3, 0, 1, 8, 2, 2, false);
    EXPECT_EQ(std::vector<std::uint8_t>(16, 0x55), buffer);
    const std::vector<std::pair<const char*, std::function<void()> > > failures = {
        {"no source", [&] { DownSampling(nullptr, buffer.data(), 2, 2, 1, 8, 2, 2, false); }},
        {"no destination", [&] { DownSampling(buffer.data(), nullptr, 2, 2, 1, 8, 2, 2, false); }},
        {"W", [&] { DownSampling(buffer.data(), buffer.data(), -1, 2, 1, 8, 2, 2, false); }},
        {"H", [&] { DownSampling(buffer.data(), buffer.data(), 2, -1, 1, 8, 2, 2, false); }},
        {"ncomp", [&] { DownSampling(buffer.data(), buffer.data(), 2, 2, 0, 8, 2, 2, false); }},
        {"bpc", [&] { DownSampling(buffer.data(), buffer.data(), 2, 2, 1, 0, 2, 2, false); }},
        {"fx", [&] { DownSampling(buffer.data(), buffer.data(), 2, 2, 1, 8, 0, 2, false); }},
        {"negative fy", [&] { DownSampling(buffer.data(), buffer.data(), 2, 2, 1, 8, 2, -2, false); }},
        {"palette of 0 entries",
         [&] { DownSamplingPalette(buffer.data(), buffer.data(), 2, 2, 8, 2, 2, {}, buffer.data(), 0, 3); }},
    };
    for (const auto& failure : failures)
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode(failure.second)) << failure.first;
}

// A source of one pixel per position, recording what was asked.
struct FixedSource {
    explicit FixedSource(std::vector<std::uint8_t> bytes, int channels) : pixel(std::move(bytes)), n(channels) {}
    const agg::int8u* span(int x, int y, unsigned)
    {
        asked.push_back({x, y});
        return pixel.data();
    }
    std::vector<std::uint8_t> pixel;
    int n;
    std::vector<std::pair<int, int> > asked;
};

TEST(ImageSpans, NearestNeighbourTakesThePixelUnderTheCentre)
{
    // A CMYK pixel comes out opaque with its four inks.
    FixedSource cmyk({10, 20, 30, 40}, 4);
    agg::trans_affine identity;
    AGG::image_interpolator interpolator(identity);
    AGG::span_image_filter_cmyk_nn<FixedSource> generator(cmyk, interpolator);
    AGG::cmyka8 out[2];
    generator.generate(out, 3, 7, 2);
    EXPECT_EQ(10, out[1].c);
    EXPECT_EQ(40, out[1].k);
    EXPECT_EQ(255, out[1].a);
    EXPECT_EQ((std::vector<std::pair<int, int> >{{3, 7}, {4, 7}}), cmyk.asked);
    // Positions before the grid floor: x = -0.5 reads column -1, which the
    // accessors clamp to 0.
    FixedSource gray({99}, 1);
    agg::trans_affine shift(1, 0, 0, 1, -1, 0);
    AGG::image_interpolator shifted(shift);
    AGG::span_image_filter_gray_nn<FixedSource> left(gray, shifted);
    agg::gray8 g;
    left.generate(&g, 0, 0, 1);
    EXPECT_EQ(-1, gray.asked[0].first);
}

// An 8-bit plane read only pixel by pixel, as the generators read a source
// whose rows they cannot read once.
struct PixelWalk {
    explicit PixelWalk(AGG::gray_accessor_clone& plane) : m_plane(&plane) {}
    const agg::int8u* span(int x, int y, unsigned len) { return m_plane->span(x, y, len); }
    AGG::gray_accessor_clone* m_plane;
};

TEST(ImageSpans, NearestNeighbourRowsAreThePixelWalk)
{
    // Upright spans read their row once; every pixel is the walk's, at the
    // grid's edges too.
    const int W = 23, H = 17;
    std::vector<std::uint8_t> plane(std::size_t(W) * H);
    for (std::size_t i = 0; i < plane.size(); ++i)
        plane[i] = std::uint8_t(i * 2654435761u >> 13);
    AGG::row_accessor rows(plane.data(), W, H, W);
    AGG::gray_accessor_clone source(rows);
    PixelWalk walk(source);
    const agg::trans_affine placements[] = {
        agg::trans_affine(0.45, 0, 0, 0.45, 0, 0), agg::trans_affine(1.7, 0, 0, -1.3, -2.2, 20),
        agg::trans_affine(0.9, 0, 0, 0.8, -3.6, -1.5), agg::trans_affine(0.5, 0.2, -0.2, 0.5, 3, 1)};
    for (const agg::trans_affine& toSamples : placements) {
        AGG::image_interpolator interpolator(toSamples), walkInterpolator(toSamples);
        AGG::span_image_filter_gray_nn<AGG::gray_accessor_clone> rowsRead(source, interpolator);
        AGG::span_image_filter_gray_nn<PixelWalk> walked(walk, walkInterpolator);
        for (int y = -3; y < 45; y += 4) {
            agg::gray8 got[60], expected[60];
            rowsRead.generate(got, -5, y, 60);
            walked.generate(expected, -5, y, 60);
            for (int i = 0; i < 60; ++i)
                ASSERT_EQ(expected[i].v, got[i].v) << "pixel " << i << " of row " << y;
        }
    }
}

TEST(ImageSpans, ResamplingAveragesTheFootprint)
{
    // Stripes of 0 and 255, one sample wide, reduced 2 times: every pixel
    // averages both, where nearest neighbour picks one.
    std::vector<std::uint8_t> stripes(16);
    for (int i = 0; i < 16; ++i)
        stripes[std::size_t(i)] = i % 2 ? 255 : 0;
    AGG::row_accessor rows(stripes.data(), 16, 1, 16);
    AGG::gray_accessor_clone source(rows);
    agg::trans_affine reduce(2, 0, 0, 1, 0, 0);
    AGG::image_interpolator interpolator(reduce);
    const agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    AGG::span_image_resample_gray_affine<AGG::gray_accessor_clone> resample(source, interpolator, filter);
    resample.prepare();
    agg::gray8 out[4];
    resample.generate(out, 2, 0, 4);
    for (const agg::gray8& pixel : out) {
        EXPECT_NEAR(128, pixel.v, 2);
        EXPECT_EQ(255, pixel.a);
    }
    // Magnified on one axis and reduced 3 times on the other: the footprint
    // keeps a scale of at least 1 on the magnified axis.
    agg::trans_affine mixed(0.25, 0, 0, 3, 0, 0);
    AGG::image_interpolator mixedInterpolator(mixed);
    struct Probe : AGG::span_image_resample_gray_affine<AGG::gray_accessor_clone> {
        using AGG::span_image_resample_gray_affine<AGG::gray_accessor_clone>::span_image_resample_affine;
        int rx() const { return m_rx; }
        int ry() const { return m_ry; }
    } probe(source, mixedInterpolator, filter);
    probe.prepare();
    EXPECT_EQ(256, probe.rx());
    EXPECT_EQ(768, probe.ry());
}

// An RGB grid read the ways the resampling generator reads it: whole rows
// (none when `noRows`, as a cache of column bands gives), single pixels, and
// the sample-by-sample walk of a footprint; `held` rows readable together.
// A grid of N components a sample.
template <int N>
struct GridSourceOf {
    GridSourceOf(int width, int height) : w(width), h(height), bytes(std::size_t(width) * height * N)
    {
        std::uint32_t seed = 7;
        for (std::uint8_t& b : bytes) {
            seed = seed * 1103515245u + 12345u;
            b = std::uint8_t(seed >> 16);
        }
    }
    enum { pix_width = N };
    int column(int x) const { return x < 0 ? 0 : x >= w ? w - 1 : x; }
    int columns() const { return w; }
    int line(int y) const { return y < 0 ? 0 : y >= h ? h - 1 : y; }
    const agg::int8u* row_ptr(int y) const { return noRows ? nullptr : bytes.data() + std::size_t(line(y)) * w * N; }
    const agg::int8u* pixel_ptr(int x, int y) const { return bytes.data() + (std::size_t(line(y)) * w + column(x)) * N; }
    int rows_held() const { return held; }
    const agg::int8u* span(int x, int y, unsigned)
    {
        cx = cx0 = x;
        cy = y;
        return pixel_ptr(cx, cy);
    }
    const agg::int8u* next_x() { return pixel_ptr(++cx, cy); }
    const agg::int8u* next_y()
    {
        cx = cx0;
        return pixel_ptr(cx, ++cy);
    }

    int w, h;
    std::vector<std::uint8_t> bytes;
    bool noRows = false;
    int held = 1 << 20;
    int cx = 0, cx0 = 0, cy = 0;
};

typedef GridSourceOf<3> GridSource;

// Every road of the resampling generator (rows looked up once for an
// upright span, or per pixel; footprints summed tap by tap or in lanes
// through the weights of their place within a sample) gives the
// footprint's weighted average as the sample-by-sample walk of the
// footprint gives it, at the grid's edges too, for RGB and gray grids.
template <int N, class Color>
void ExpectFootprintAverages()
{
    typedef AGG::span_image_resample_affine<GridSourceOf<N>, Color> Resample;
    struct Walk : Resample {
        using Resample::Resample;
        std::vector<int> At(int ix, int iy)
        {
            std::vector<int> sums(N, agg::image_filter_scale / 2);
            const agg::int8u* last = nullptr;
            const int total = this->Footprint(ix, iy, [&](const agg::int8u* p, int weight) {
                for (int c = 0; c < N; ++c)
                    sums[std::size_t(c)] += p[c] * weight;
                last = p;
            });
            std::vector<int> v(N);
            for (int c = 0; c < N; ++c)
                v[std::size_t(c)] = total > 0 ? std::min(255, std::max(0, sums[std::size_t(c)] / total)) : last[c];
            return v;
        }
    };
    const struct {
        const char* what;
        agg::trans_affine toSamples;
        bool noRows;
        int held;
        int width = 37, height = 29;
        unsigned len = 25;
    } cases[] = {
        {"upright, 2.5 samples a pixel", agg::trans_affine(2.5, 0, 0, 2.5, -3, -4), false, 1 << 20},
        {"upright, 3.3 by 1.7, flipped", agg::trans_affine(3.3, 0, 0, -1.7, 0.4, 60), false, 1 << 20},
        {"magnified across, reduced down", agg::trans_affine(0.6, 0, 0, 2.2, 0, 0), false, 1 << 20},
        {"upright, fewer rows held than a footprint", agg::trans_affine(2.5, 0, 0, 2.5, 0, 0), false, 2},
        {"upright, no whole rows", agg::trans_affine(2.5, 0, 0, 2.5, 0, 0), true, 1 << 20},
        {"turned a little", agg::trans_affine(2.4, 0.3, -0.3, 2.4, 5, -2), false, 1 << 20},
        {"turned a quarter", agg::trans_affine(0, 2.2, 1.9, 0, 0, 0), false, 1 << 20},
        // Wide grids, footprints of up to 20 by 20 taps and beyond; places
        // within a sample met once a span, or again and again.
        {"upright, 2 samples a pixel, wide", agg::trans_affine(2, 0, 0, 2, 0, 0), false, 1 << 20, 300, 90, 140},
        {"upright, 1.61 samples a pixel, wide", agg::trans_affine(1.61, 0, 0, 1.3, 0.7, 0.1), false, 1 << 20, 300,
         90, 170},
        {"upright, 2.6 samples a pixel, wide", agg::trans_affine(2.6, 0, 0, 2.6, 0.3, -1), false, 1 << 20, 300, 90, 120},
        {"upright, 5.2 by 9.7, wide", agg::trans_affine(5.2, 0, 0, 9.7, 0.7, 0.2), false, 1 << 20, 300, 260, 62},
        {"upright, 9.9 by 4.1, wide", agg::trans_affine(9.9, 0, 0, 4.1, -2.5, 3), false, 1 << 20, 300, 120, 34},
        {"upright, 31 by 18, wide", agg::trans_affine(31, 0, 0, 18, 0, 0), false, 1 << 20, 600, 500, 22},
        // Magnified across (footprints of two or three taps), reduced down.
        {"magnified across by 2.1, reduced down by 1.18, wide", agg::trans_affine(0.47, 0, 0, 1.18, 0.3, 0.2), false,
         1 << 20, 300, 90, 200},
        {"the same, spans long enough to keep each place's weights", agg::trans_affine(0.47, 0, 0, 1.18, 0.3, 0.2),
         false, 1 << 20, 300, 90, 600},
        {"magnified across by 1.3, reduced down by 3.4, wide", agg::trans_affine(0.77, 0, 0, 3.4, -0.6, 0.5), false,
         1 << 20, 120, 90, 160},
    };
    const agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridSourceOf<N> grid(c.width, c.height);
        grid.noRows = c.noRows;
        grid.held = c.held;
        AGG::image_interpolator interpolator(c.toSamples), walkInterpolator(c.toSamples);
        Resample resample(grid, interpolator, filter);
        Walk walk(grid, walkInterpolator, filter);
        resample.prepare();
        walk.prepare();
        for (int y = -2; y < 24; y += 3) {
            const int x = y % 2 ? -3 : 1;
            const unsigned len = c.len;
            std::vector<Color> out(len);
            resample.generate(out.data(), x, y, len);
            walkInterpolator.begin(x + 0.5, y + 0.5, len);
            for (unsigned i = 0; i < len; ++i) {
                int ix, iy;
                walkInterpolator.coordinates(&ix, &iy);
                const std::vector<int> expected = walk.At(ix, iy);
                agg::int8u got[4];
                AGG::color_channels<Color>::get(out[i], got);
                for (int k = 0; k < N; ++k)
                    ASSERT_EQ(expected[std::size_t(k)], got[k]) << "component " << k << ", pixel " << i << " of row " << y;
                ++walkInterpolator;
            }
        }
    }
}

// The average's quotients, read off the total's reciprocal, against the
// integer division: quotients that are whole numbers and those just below
// and above them, for totals up to 2^31 - 1, and sums beyond 255 totals.
TEST(ImageSpans, FootprintAveragesDivideExactly)
{
    int wrong = 0;
    std::srand(10);
    for (int n = 0; n < 200000; ++n) {
        const int bits = 1 + std::rand() % 31;
        const long long top = (1ll << bits) - 1;
        const int total = int(1 + (((long long)std::rand() << 16 ^ std::rand()) % top));
        const long long q = std::rand() % 300;
        const int offsets[] = {0, -1, 1, std::rand() % total};
        for (const int offset : offsets) {
            const long long sum = q * total + offset;
            if (sum < 0 || sum > 0x7FFFFFFF)
                continue;
            const int sums[1] = {int(sum)};
            const agg::int8u last[1] = {7};
            const int expected = int(std::min<long long>(255, sum / total));
            wrong += AGG::footprint_average<agg::gray8>(sums, total, last).v != expected;
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST(ImageSpans, ResamplingRoadsGiveTheFootprintAverage)
{
    ExpectFootprintAverages<3, agg::rgba8>();
    ExpectFootprintAverages<1, agg::gray8>();
}

// One generator prepared again for another drawing: the x taps it keeps
// (footprints of a few taps and of more than twenty) are those of the
// drawing in hand, as the footprint walk gives them.
TEST(ImageSpans, KeptTapsFollowEachPrepare)
{
    typedef AGG::span_image_resample_rgb_affine<GridSource> Resample;
    struct Walk : Resample {
        using Resample::Resample;
        int Red(int ix, int iy)
        {
            int sum = agg::image_filter_scale / 2;
            const agg::int8u* last = nullptr;
            const int total = Footprint(ix, iy, [&](const agg::int8u* p, int weight) {
                sum += p[0] * weight;
                last = p;
            });
            return total > 0 ? std::min(255, std::max(0, sum / total)) : last[0];
        }
    };
    GridSource grid(400, 120);
    agg::trans_affine toSamples;
    AGG::image_interpolator interpolator(toSamples);
    Resample resample(grid, interpolator, AGG::bilinear_filter());
    const agg::trans_affine drawings[] = {agg::trans_affine(2.5, 0, 0, 2.5, -3, -4),
                                          agg::trans_affine(23.5, 0, 0, 3.1, 0.4, 1),
                                          agg::trans_affine(1.7, 0, 0, 2.2, 0.2, 0),
                                          agg::trans_affine(11.2, 0, 0, 11.2, -1, 2),
                                          agg::trans_affine(0.47, 0, 0, 1.2, 0.1, 0),
                                          agg::trans_affine(0.8, 0, 0, 1.6, 0.3, 0)};
    for (const agg::trans_affine& drawing : drawings) {
        toSamples = drawing;
        agg::trans_affine walked = drawing;
        AGG::image_interpolator walkInterpolator(walked);
        Walk walk(grid, walkInterpolator, AGG::bilinear_filter());
        resample.prepare();
        walk.prepare();
        // Spans short and long (those keep each place's weights).
        for (int y = 0; y < 12; y += 5) {
            const int len = y == 5 ? 300 : 16;
            std::vector<agg::rgba8> out(static_cast<std::size_t>(len));
            resample.generate(out.data(), -1, y, unsigned(len));
            walkInterpolator.begin(-1 + 0.5, y + 0.5, unsigned(len));
            for (int i = 0; i < len; ++i, ++walkInterpolator) {
                int ix, iy;
                walkInterpolator.coordinates(&ix, &iy);
                ASSERT_EQ(walk.Red(ix, iy), out[i].r) << "scale " << drawing.sx << ", pixel " << i << " of row " << y;
            }
        }
    }
}

TEST(ImageSpans, MaskValuesBecomeAlpha)
{
    FixedSource image({200, 100, 50}, 3);
    const std::vector<std::uint8_t> maskValues = {0, 128, 255};
    AGG::row_accessor maskRows(const_cast<std::uint8_t*>(maskValues.data()), 3, 1, 3);
    AGG::gray_accessor_clone mask(maskRows);
    agg::trans_affine identity;
    AGG::image_interpolator imageInterpolator(identity), maskInterpolator(identity);
    AGG::span_image_filter_rgb_nn<FixedSource> imageGenerator(image, imageInterpolator);
    AGG::span_image_filter_gray_nn<AGG::gray_accessor_clone> maskGenerator(mask, maskInterpolator);
    agg::span_allocator<agg::gray8> row;
    MaskedImageSpanGenerator<decltype(imageGenerator), decltype(maskGenerator)> masked(imageGenerator, maskGenerator,
                                                                                       row);
    masked.prepare();
    agg::rgba8 out[3];
    masked.generate(out, 0, 0, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(maskValues[std::size_t(i)], out[i].a);
        EXPECT_EQ(200, out[i].r);
        EXPECT_EQ(50, out[i].b);
    }
}

class StencilSpans : public ::testing::Test {
protected:
    // One row of mask bytes, `width` samples wide.
    void Mask(const std::vector<std::uint8_t>& bytes, std::uint32_t width, std::uint32_t height = 1)
    {
        m_Bytes = bytes;
        m_Image.reset(new ImagePixelFormat(m_Bytes.data(), m_Bytes.size(), width, height,
                                           std::int32_t((width + 7) / 8), 1, 1));
        m_Pixf.reset(new AGG::pixfmt_alpha_blend_gray(m_Image->rows));
        m_Source.reset(new AGG::image_mask_accessor<AGG::pixfmt_alpha_blend_gray>(*m_Pixf, *m_Image));
    }
    std::vector<int> Nearest(const agg::trans_affine& matrix, int x, unsigned len, std::uint16_t paintOnes)
    {
        AGG::image_interpolator interpolator(matrix);
        AGG::span_image_mask_filter_gray_nn<AGG::image_mask_accessor<AGG::pixfmt_alpha_blend_gray> > generator(
            *m_Source, interpolator, agg::gray8(77, 255), paintOnes);
        std::vector<agg::gray8> out(len);
        generator.generate(out.data(), x, 0, len);
        std::vector<int> alphas;
        for (const agg::gray8& pixel : out) {
            EXPECT_EQ(77, pixel.v);
            alphas.push_back(pixel.a);
        }
        return alphas;
    }

    std::vector<std::uint8_t> m_Bytes;
    std::unique_ptr<ImagePixelFormat> m_Image;
    std::unique_ptr<AGG::pixfmt_alpha_blend_gray> m_Pixf;
    std::unique_ptr<AGG::image_mask_accessor<AGG::pixfmt_alpha_blend_gray> > m_Source;
};

TEST_F(StencilSpans, NearestNeighbourPaintsTheChosenSamples)
{
    // Samples 1 0 1 1 0 0 0 0 | 1: under Decode [0 1] the 0 samples paint.
    Mask({0xB0, 0x80}, 9);
    const agg::trans_affine identity;
    EXPECT_EQ((std::vector<int>{0, 255, 0, 0, 255, 255, 255, 255, 0}), Nearest(identity, 0, 9, 0));
    EXPECT_EQ((std::vector<int>{255, 0, 255, 255, 0, 0, 0, 0, 255}), Nearest(identity, 0, 9, 255));
    // Position 3.99 takes sample 3; -0.5 floors to -1 and takes sample 0;
    // past the right edge the last sample repeats.
    EXPECT_EQ((std::vector<int>{0}), Nearest(agg::trans_affine(1, 0, 0, 1, 3.49, 0), 0, 1, 0));
    EXPECT_EQ((std::vector<int>{0}), Nearest(agg::trans_affine(1, 0, 0, 1, -1, 0), 0, 1, 0));
    EXPECT_EQ((std::vector<int>{0, 0}), Nearest(identity, 9, 2, 0));
}

TEST_F(StencilSpans, AreaAveragingGivesCoverage)
{
    // Alternate samples painted, reduced twice: about half coverage, whatever
    // the colour's own alpha.
    Mask({0xAA, 0xAA}, 16);
    agg::trans_affine reduce(2, 0, 0, 1, 0, 0);
    AGG::image_interpolator interpolator(reduce);
    const agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    AGG::span_image_mask_resample_cmyk_affine<AGG::image_mask_accessor<AGG::pixfmt_alpha_blend_gray> > generator(
        *m_Source, interpolator, filter, AGG::cmyka8(1, 2, 3, 4, 40), 0);
    generator.prepare();
    AGG::cmyka8 out[3];
    generator.generate(out, 2, 0, 3);
    for (const AGG::cmyka8& pixel : out) {
        EXPECT_NEAR(128, pixel.a, 2);
        EXPECT_EQ(4, pixel.k);
    }
    // One sample of 0 everywhere: full coverage when 0 paints, none otherwise.
    Mask({0x00}, 1);
    AGG::span_image_mask_resample_gray_affine<AGG::image_mask_accessor<AGG::pixfmt_alpha_blend_gray> > zeros(
        *m_Source, interpolator, filter, agg::gray8(0, 255), 0);
    zeros.prepare();
    agg::gray8 g[2];
    zeros.generate(g, 5, 0, 2);
    EXPECT_EQ(255, g[0].a);
    zeros.m_paint_ones = 255;
    zeros.generate(g, 5, 0, 2);
    EXPECT_EQ(0, g[1].a);
}

// The area averages of a stencil as the footprint walk defines them, tap by
// tap, for the span of `len` pixels from (x, y) under `inverse` (device to
// mask samples).
std::vector<int> WalkedAlphas(const std::vector<std::uint8_t>& bytes, int width, int height,
                              const agg::trans_affine& inverse, const agg::image_filter_lut& filter, int x, int y,
                              unsigned len, bool paintOnes)
{
    // The footprint's scales as the generator's preparation sets them: their
    // product held to 200 (the second scaled by the first's new value).
    double sx = std::sqrt(inverse.sx * inverse.sx + inverse.shx * inverse.shx);
    double sy = std::sqrt(inverse.shy * inverse.shy + inverse.sy * inverse.sy);
    if (sx * sy > 200) {
        sx = sx * 200 / (sx * sy);
        sy = sy * 200 / (sx * sy);
    }
    const double scaleX = std::max(1.0, std::min(200.0, sx)), scaleY = std::max(1.0, std::min(200.0, sy));
    const int rx = agg::uround(scaleX * 256), ry = agg::uround(scaleY * 256);
    const int rxInv = agg::uround(256 / scaleX), ryInv = agg::uround(256 / scaleY);
    const int diameter = int(filter.diameter()), filterScale = diameter << 8;
    const agg::int16* weights = filter.weight_array();
    const int stride = (width + 7) / 8;
    AGG::image_interpolator interpolator(inverse);
    interpolator.begin(x + 0.5, y + 0.5, len);
    std::vector<int> alphas;
    for (unsigned i = 0; i < len; ++i, ++interpolator) {
        int ix, iy;
        interpolator.coordinates(&ix, &iy);
        ix += 128 - ((diameter * rx) >> 1);
        iy += 128 - ((diameter * ry) >> 1);
        long fg = 8192;
        int total = 0, sample = 0;
        int row = iy >> 8;
        for (int yHr = ((255 - (iy & 255)) * ryInv) >> 8; yHr < filterScale; yHr += ryInv, ++row) {
            int column = ix >> 8;
            for (int xHr = ((255 - (ix & 255)) * rxInv) >> 8; xHr < filterScale; xHr += rxInv, ++column) {
                const int cx = std::max(0, std::min(width - 1, column)), cy = std::max(0, std::min(height - 1, row));
                sample = (bytes[std::size_t(cy) * stride + cx / 8] >> (7 - cx % 8)) & 1;
                const int weight = (weights[yHr] * weights[xHr] + 8192) >> 14;
                fg += long(sample) * 255 * weight;
                total += weight;
            }
        }
        long a = total > 0 ? fg / total : sample * 255;
        a = std::max(0L, std::min(255L, a));
        alphas.push_back(int(paintOnes ? a : 255 - a));
    }
    return alphas;
}

TEST_F(StencilSpans, AreaAveragingOfUprightMasksIsTheFootprintWalk)
{
    // Glyph-like masks (blocks of painted samples on noise) reduced by
    // factors small and large, at fractional offsets, with spans that start
    // left of the mask and end past it: every pixel is the walk's average.
    const agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    std::uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const struct {
        int width, height;
        double scaleX, scaleY, shiftX, shiftY;
    } cases[] = {
        {1, 1, 3.0, 3.0, 0.0, 0.0},        {9, 5, 1.3, 1.2, 0.25, 0.5},   {37, 41, 2.5, 3.1, 0.37, 0.11},
        {150, 120, 8.333, 8.333, 0.6, 0.9}, {150, 80, 17.2, 5.0, 0.0, 0.4}, {200, 200, 30.0, 30.0, 0.3, 0.7},
        {64, 64, 4.0, 4.0, 0.0, 0.0},      {70, 33, 7.9, 2.2, 0.45, 0.2},
    };
    for (const auto& c : cases) {
        const int stride = (c.width + 7) / 8;
        std::vector<std::uint8_t> bytes(std::size_t(stride) * c.height);
        for (std::uint8_t& byte : bytes)
            byte = std::uint8_t(next() % 7 == 0 ? next() : 0);
        for (int block = 0; block < 6; ++block) {
            const int x0 = int(next() % unsigned(c.width)), y0 = int(next() % unsigned(c.height));
            const int x1 = std::min(c.width, x0 + 1 + int(next() % 40)), y1 = std::min(c.height, y0 + 1 + int(next() % 40));
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx)
                    bytes[std::size_t(yy) * stride + xx / 8] |= std::uint8_t(0x80 >> (xx % 8));
        }
        Mask(bytes, std::uint32_t(c.width), std::uint32_t(c.height));
        const agg::trans_affine inverse(c.scaleX, 0, 0, c.scaleY, c.shiftX, c.shiftY);
        const int columns = int(std::ceil(c.width / c.scaleX)) + 4, rows = int(std::ceil(c.height / c.scaleY)) + 2;
        for (const std::uint16_t paintOnes : {std::uint16_t(0), std::uint16_t(255)}) {
            AGG::image_interpolator interpolator(inverse);
            AGG::span_image_mask_resample_gray_affine<AGG::image_mask_accessor<AGG::pixfmt_alpha_blend_gray> > generator(
                *m_Source, interpolator, filter, agg::gray8(0, 255), paintOnes);
            generator.prepare();
            std::vector<agg::gray8> out(static_cast<std::size_t>(columns));
            int wrong = 0;
            for (int y = -1; y < rows; ++y) {
                generator.generate(out.data(), -3, y, unsigned(columns));
                const std::vector<int> walked =
                    WalkedAlphas(bytes, c.width, c.height, inverse, filter, -3, y, unsigned(columns), paintOnes != 0);
                for (int i = 0; i < columns; ++i)
                    wrong += out[std::size_t(i)].a != walked[std::size_t(i)];
            }
            EXPECT_EQ(0, wrong) << c.width << " x " << c.height << " reduced " << c.scaleX << " x " << c.scaleY;
        }
    }
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
