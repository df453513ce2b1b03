// Images of one component read through the palette of their values'
// colours: the palette made once, on the first row asked for; the nearest
// sample's entry; and every footprint the weighted average of its taps'
// entries as the sample-by-sample walk gives it, for each depth, on gray,
// RGB and CMYK pixels, upright, turned and at the grid's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pdl/dal/rendering/ImageIndexSpans.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

std::uint32_t Next(std::uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

// Packed samples of `bits`: runs of one value, noise, and blocks of the
// first and the last value (so that 1-bit footprints are often all 0 or
// all 1, as in scans and glyphs).
std::vector<std::uint8_t> Samples(int width, int height, int bits, std::uint32_t seed)
{
    const int stride = (width * bits + 7) / 8;
    const unsigned top = (1u << bits) - 1;
    std::vector<std::uint8_t> bytes(std::size_t(stride) * height);
    std::vector<unsigned> values(std::size_t(width) * height);
    for (unsigned& v : values)
        v = Next(seed) % 5 == 0 ? Next(seed) & top : 0;
    for (int block = 0; block < 8; ++block) {
        const int x0 = int(Next(seed) % unsigned(width)), y0 = int(Next(seed) % unsigned(height));
        const int x1 = std::min(width, x0 + 1 + int(Next(seed) % 60)), y1 = std::min(height, y0 + 1 + int(Next(seed) % 60));
        const unsigned value = block % 2 ? top : Next(seed) & top;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                values[std::size_t(y) * width + x] = value;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned at = unsigned(x * bits);
            bytes[std::size_t(y) * stride + (at >> 3)] |=
                std::uint8_t(values[std::size_t(y) * width + x] << (8 - bits - (at & 7)));
        }
    return bytes;
}

template <class Color>
void CheckFootprints(int bits)
{
    enum { channels = AGG::color_channels<Color>::count };
    typedef AGG::sample_index_accessor<channels> Accessor;
    typedef AGG::span_image_resample_index<Accessor, Color> Resample;
    // The base's sample-by-sample walk of a footprint, over the entries the
    // accessor gives.
    struct Walk : Resample {
        using Resample::Resample;
        std::vector<int> At(int ix, int iy)
        {
            int sums[channels];
            std::fill(sums, sums + channels, agg::image_filter_scale / 2);
            const agg::int8u* last = nullptr;
            const int total = this->Footprint(ix, iy, [&](const agg::int8u* p, int weight) {
                for (int c = 0; c < channels; ++c)
                    sums[c] += p[c] * weight;
                last = p;
            });
            std::vector<int> v(channels);
            for (int c = 0; c < channels; ++c)
                v[std::size_t(c)] = total > 0 ? std::min(255, std::max(0, sums[c] / total)) : last[c];
            return v;
        }
    };
    const struct {
        const char* what;
        agg::trans_affine toSamples;
        int width, height;
        unsigned len;
    } cases[] = {
        {"upright, 2 samples a pixel", agg::trans_affine(2, 0, 0, 2, -3, -4), 37, 29, 25},
        {"upright, 1.3 by 1.7, flipped", agg::trans_affine(1.3, 0, 0, -1.7, 0.4, 60), 41, 50, 40},
        {"magnified across, reduced down", agg::trans_affine(0.6, 0, 0, 2.2, 0, 0), 37, 29, 25},
        {"turned a little", agg::trans_affine(2.4, 0.3, -0.3, 2.4, 5, -2), 37, 29, 25},
        {"turned a quarter", agg::trans_affine(0, 2.2, 1.9, 0, 0, 0), 37, 29, 25},
        // Footprints of more taps than a two-byte window holds, than the
        // kept taps, and than a 64-bit window holds.
        {"upright, 5.2 by 9.7, wide", agg::trans_affine(5.2, 0, 0, 9.7, 0.7, 0.2), 300, 260, 62},
        {"upright, 9.9 by 4.1, wide", agg::trans_affine(9.9, 0, 0, 4.1, -2.5, 3), 300, 120, 34},
        {"upright, 31 by 18, wide", agg::trans_affine(31, 0, 0, 18, 0, 0), 600, 500, 22},
    };
    const agg::image_filter_lut filter(agg::image_filter_bilinear(), true);
    std::uint32_t seed = 99;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes = Samples(c.width, c.height, bits, seed++);
        const ImagePixelFormat source(bytes.data(), bytes.size(), std::uint32_t(c.width), std::uint32_t(c.height),
                                      std::int32_t((c.width * bits + 7) / 8), 1, std::uint8_t(bits));
        std::vector<std::uint8_t> palette(std::size_t(channels) << bits);
        for (std::uint8_t& b : palette)
            b = std::uint8_t(Next(seed));
        Accessor accessor(source, [&palette] { return palette.data(); });
        AGG::image_interpolator interpolator(c.toSamples), walkInterpolator(c.toSamples);
        Resample resample(accessor, interpolator, filter);
        Walk walk(accessor, walkInterpolator, filter);
        resample.prepare();
        walk.prepare();
        int wrong = 0;
        for (int y = -2; y < 30; y += 3) {
            const int x = y % 2 ? -3 : 1;
            std::vector<Color> out(c.len);
            resample.generate(out.data(), x, y, c.len);
            walkInterpolator.begin(x + 0.5, y + 0.5, c.len);
            for (unsigned i = 0; i < c.len; ++i) {
                int ix, iy;
                walkInterpolator.coordinates(&ix, &iy);
                agg::int8u got[channels];
                AGG::color_channels<Color>::get(out[i], got);
                wrong += std::vector<int>(got, got + channels) != walk.At(ix, iy) || out[i].a != 255;
                ++walkInterpolator;
            }
        }
        EXPECT_EQ(0, wrong) << bits << " bits, " << channels << " channels";
    }
}

TEST(ImageIndexSpans, ResamplingGivesTheFootprintAverageOfTheEntries)
{
    for (const int bits : {1, 2, 4, 8}) {
        CheckFootprints<agg::rgba8>(bits);
        CheckFootprints<agg::gray8>(bits);
        CheckFootprints<AGG::cmyka8>(bits);
    }
}

TEST(ImageIndexSpans, NearestNeighbourTakesTheEntryOfTheSampleUnderTheCentre)
{
    // 2-bit samples 0 1 2 3 | 3 2 1 0 on two rows; entries 10, 20, 30, 40.
    const std::vector<std::uint8_t> bytes = {0x1B, 0xE4};
    const ImagePixelFormat source(bytes.data(), bytes.size(), 4, 2, 1, 1, 2);
    const std::vector<std::uint8_t> palette = {10, 20, 30, 40};
    int made = 0;
    AGG::sample_index_accessor<1> accessor(source, [&] {
        ++made;
        return palette.data();
    });
    EXPECT_EQ(0, made);
    // One device pixel a sample, the grid shifted half a pixel left: the
    // first pixel's centre lies before column 0 and takes its sample.
    const agg::trans_affine shift(1, 0, 0, 1, -1, 0);
    AGG::image_interpolator interpolator(shift);
    AGG::span_image_filter_gray_nn<AGG::sample_index_accessor<1> > generator(accessor, interpolator);
    std::vector<int> values;
    for (const int y : {0, 1, 5}) {
        agg::gray8 out[6];
        generator.generate(out, 0, y, 6);
        for (const agg::gray8& pixel : out)
            values.push_back(pixel.v);
    }
    // Rows past the grid take its last row; columns past it its edge.
    EXPECT_EQ((std::vector<int>{10, 10, 20, 30, 40, 40, 40, 40, 30, 20, 10, 10, 40, 40, 30, 20, 10, 10}), values);
    EXPECT_EQ(1, made);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
