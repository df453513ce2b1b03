// The own pixel formats and the clip-mask adaptor: one blending rule for all
// six formats, coverage scaled by the mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "pdl/dal/rendering/PixelFormats.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {
namespace {

// One row of pixels of `bpp` bytes over a mask row of the same width.
struct Row {
    Row(unsigned width, unsigned bpp, std::uint8_t pixel, std::uint8_t alpha, std::uint8_t mask)
        : bytes(width * bpp, pixel), maskBytes(width, mask), rows(bytes.data(), width, 1, int(width * bpp)),
          maskRows(maskBytes.data(), width, 1, int(width)), clip(maskRows)
    {
        if (alpha != pixel)
            for (unsigned x = 0; x < width; ++x)
                bytes[x * bpp + bpp - 1] = alpha;
    }
    std::vector<agg::int8u> bytes;
    std::vector<agg::int8u> maskBytes;
    row_accessor rows;
    row_accessor maskRows;
    clip_mask clip;
};

struct BlendCase {
    const char* name;
    std::uint8_t pixel;    // every colour byte before
    std::uint8_t alpha;    // the alpha byte before
    std::uint8_t ink;      // every colour byte of the colour
    std::uint8_t colorAlpha;
    std::uint8_t cover;
    std::uint8_t mask;
    std::uint8_t wantPixel;
    std::uint8_t wantAlpha;
};

// The arithmetic of the formats with their edge cases.
const BlendCase kBlendCases[] = {
    {"alpha 0 leaves the pixel", 90, 40, 200, 0, 255, 255, 90, 40},
    {"full coverage copies", 90, 40, 200, 255, 255, 255, 200, 255},
    {"half coverage rounds down", 0, 0, 255, 255, 128, 255, 127, 128},
    {"half coverage on opaque alpha", 0, 255, 255, 255, 128, 255, 127, 255},
    {"mask and colour alpha", 255, 100, 0, 200, 255, 128, 155, 160},
    {"mask 0 leaves the pixel", 10, 20, 200, 255, 255, 0, 10, 20},
};

template <class PixFmt>
void CheckBlends(unsigned channels, bool hasAlpha)
{
    const unsigned bpp = channels + (hasAlpha ? 1 : 0);
    for (const BlendCase& c : kBlendCases) {
        Row row(4, bpp, c.pixel, hasAlpha ? c.alpha : c.pixel, c.mask);
        PixFmt format(row.rows);
        pixfmt_amask_adaptor<PixFmt> masked(format, row.clip);
        std::uint8_t bytes[5] = {c.ink, c.ink, c.ink, c.ink, c.colorAlpha};
        typedef typename PixFmt::color_type Color;
        Color color = color_channels<Color>::make(bytes, c.colorAlpha);
        const agg::int8u covers[4] = {c.cover, c.cover, c.cover, c.cover};
        masked.blend_solid_hspan(0, 0, 2, color, covers);
        const Color colors[2] = {color, color};
        masked.blend_color_hspan(2, 0, 2, colors, covers, 0);
        for (unsigned x = 0; x < 4; ++x) {
            for (unsigned i = 0; i < channels; ++i)
                EXPECT_EQ(c.wantPixel, row.bytes[x * bpp + i]) << c.name << " x " << x << " channel " << i;
            if (hasAlpha) {
                EXPECT_EQ(c.wantAlpha, row.bytes[x * bpp + channels]) << c.name << " x " << x;
            }
        }
    }
}

TEST(PixelFormats, EveryFormatBlendsAlike)
{
    CheckBlends<pixfmt_alpha_blend_gray>(1, false);
    CheckBlends<pixfmt_alpha_blend_graya>(1, true);
    CheckBlends<pixfmt_alpha_blend_rgb>(3, false);
    CheckBlends<pixfmt_alpha_blend_rgba>(3, true);
    CheckBlends<pixfmt_alpha_blend_cmyk>(4, false);
    CheckBlends<pixfmt_alpha_blend_cmyka>(4, true);
}

// A span of an opaque colour (the glyph and fill road) gives every pixel
// what blending that pixel alone gives, for every cover.
template <class PixFmt>
void CheckOpaqueSpan(unsigned bpp)
{
    typedef typename PixFmt::color_type Color;
    for (const std::uint8_t background : {std::uint8_t(0), std::uint8_t(77), std::uint8_t(255)}) {
        Row span(256, bpp, background, background, 255), single(256, bpp, background, background, 255);
        PixFmt spanFormat(span.rows), singleFormat(single.rows);
        const std::uint8_t bytes[5] = {200, 13, 255, 0, 255};
        const Color color = color_channels<Color>::make(bytes, 255);
        agg::int8u covers[256];
        for (unsigned x = 0; x < 256; ++x) {
            covers[x] = agg::int8u(x);
            singleFormat.blend_pixel(int(x), 0, color, agg::int8u(x));
        }
        spanFormat.blend_solid_hspan(0, 0, 256, color, covers);
        EXPECT_EQ(single.bytes, span.bytes) << "background " << int(background);
    }
}

TEST(PixelFormats, OpaqueSpanBlendsLikeSinglePixels)
{
    CheckOpaqueSpan<pixfmt_alpha_blend_gray>(1);
    CheckOpaqueSpan<pixfmt_alpha_blend_graya>(2);
    CheckOpaqueSpan<pixfmt_alpha_blend_rgb>(3);
    CheckOpaqueSpan<pixfmt_alpha_blend_rgba>(4);
    CheckOpaqueSpan<pixfmt_alpha_blend_cmyka>(5);
}

// The rows of a glyph blended in one loop give what blending each row as a
// span gives: runs of uncovered pixels long and short, full and partial
// covers (every value over a row of eight-pixel groups and a tail), rows
// going down a target stored bottom row first or top row first, on a
// background of every byte value; and glyphs narrower than eight or with a
// tail of one to seven, placed where the target's row holds eight pixels
// from the tail's first and where it does not (the pixels beyond the glyph
// untouched), in one or several rows.
struct RowsCase {
    unsigned width, rows; // of the glyph
    unsigned x;           // its first column
    unsigned room;        // target pixels after its last column
};

template <class PixFmt>
void CheckOpaqueRows(unsigned bpp, const RowsCase& shape)
{
    typedef typename PixFmt::color_type Color;
    const unsigned width = shape.width, rows = shape.rows, columns = shape.x + width + shape.room;
    std::vector<agg::int8u> covers(width * rows);
    // Runs of eleven of no, full and partial cover; in a small glyph each
    // pixel the next of full, partial and no cover.
    const bool small = covers.size() < 100;
    for (unsigned i = 0; i < covers.size(); ++i) {
        const unsigned run = small ? (i + 1) % 3 : (i / 11) % 3;
        covers[i] = run == 0 ? 0 : run == 1 ? agg::int8u(255) : agg::int8u((i * 37) % 256);
    }
    if (covers.size() >= 60)
        std::fill(covers.begin() + 40, covers.begin() + 60, 0);
    if (covers.size() >= 6 * width + 256)
        for (unsigned i = 0; i < 256; ++i)
            covers[6 * width + i] = agg::int8u(i);
    for (const int sign : {1, -1}) {
        // A row above the glyph's; its last row is the target's row 0, last
        // in memory where the stride is negative.
        std::vector<agg::int8u> one(columns * (rows + 1) * bpp), each;
        for (std::size_t i = 0; i < one.size(); ++i)
            one[i] = agg::int8u((i * 101 + i / 7) % 256);
        each = one;
        const int stride = sign * int(columns * bpp);
        row_accessor oneRows(one.data(), columns, rows + 1, stride), eachRows(each.data(), columns, rows + 1, stride);
        PixFmt oneFormat(oneRows), eachFormat(eachRows);
        const std::uint8_t bytes[5] = {200, 13, 255, 0, 255};
        const Color color = color_channels<Color>::make(bytes, 255);
        oneFormat.blend_opaque_rows_down(int(shape.x), int(rows) - 1, width, rows, color, covers.data(), width);
        for (unsigned r = 0; r < rows; ++r)
            eachFormat.blend_solid_hspan(int(shape.x), int(rows - 1 - r), width, color, &covers[r * width]);
        EXPECT_EQ(each, one) << "stride sign " << sign << ", glyph " << width << " by " << rows << " at "
                             << shape.x << ", room " << shape.room;
    }
}

TEST(PixelFormats, OpaqueRowsBlendLikeSpans)
{
    const RowsCase shapes[] = {
        {37, 14, 2, 0},  // eight-pixel groups and a tail of five at the row's end
        {37, 14, 2, 1},  // the same tail, its row holding six exactly
        {37, 14, 2, 2},  // and seven
        {37, 14, 2, 8},  // the same tail with room
        {12, 3, 1, 1},   // a tail of four, a pixel short of six
        {1, 1, 0, 7},    // one pixel, its row holding eight exactly
        {1, 3, 0, 6},    // one column, a pixel short of eight
        {3, 2, 4, 5},    // rows shorter than eight covers together
        {5, 9, 1, 3},    // a text glyph at 72 dpi
        {5, 3, 0, 1},    // five pixels, their row holding six exactly
        {4, 3, 2, 1},    // four, a pixel short of six
        {7, 9, 0, 1},    // seven pixels, the eighth in the row
        {7, 4, 2, 0},    // at the row's end
        {9, 6, 0, 7},    // a group and a tail of one
        {15, 5, 3, 0},   // a group and a tail of seven at the row's end
        {15, 5, 3, 1},   // the same tail, its row holding eight exactly
        {15, 5, 3, 2},   // and nine
        {15, 5, 3, 9},   // and with room
        {6, 12, 0, 40},  // narrow in a wide row
    };
    for (const RowsCase& shape : shapes) {
        CheckOpaqueRows<pixfmt_alpha_blend_gray>(1, shape);
        CheckOpaqueRows<pixfmt_alpha_blend_graya>(2, shape);
        CheckOpaqueRows<pixfmt_alpha_blend_rgb>(3, shape);
        CheckOpaqueRows<pixfmt_alpha_blend_rgba>(4, shape);
        CheckOpaqueRows<pixfmt_alpha_blend_cmyk>(4, shape);
        CheckOpaqueRows<pixfmt_alpha_blend_cmyka>(5, shape);
    }
}

TEST(PixelFormats, AdaptorCoverages)
{
    // A full-coverage line takes the mask alone; a colour span without
    // coverage bytes takes a non-zero constant cover through the mask.
    Row row(3, 2, 0, 0, 128);
    pixfmt_alpha_blend_graya format(row.rows);
    pixfmt_amask_adaptor<pixfmt_alpha_blend_graya> masked(format, row.clip);
    masked.blend_hline(0, 0, 1, agg::gray8(255, 255), 0);
    EXPECT_EQ(128, row.bytes[1]); // alpha = ((128 + 1) * 255) >> 8
    const agg::gray8 colors[2] = {agg::gray8(255, 255), agg::gray8(255, 255)};
    masked.blend_color_hspan(1, 0, 2, colors, nullptr, 64);
    // cover (64 * 128 + 255) >> 8 = 32, alpha (33 * 255) >> 8 = 32.
    EXPECT_EQ(32, row.bytes[3]);
    EXPECT_EQ(32, row.bytes[5]);

    // The span grows to the longest run plus 256 and is then reused.
    std::vector<agg::int8u> covers(1000, 255);
    Row wide(1000, 1, 0, 0, 255);
    pixfmt_alpha_blend_gray gray(wide.rows);
    pixfmt_amask_adaptor<pixfmt_alpha_blend_gray> maskedGray(gray, wide.clip);
    maskedGray.blend_solid_hspan(0, 0, 1000, agg::gray8(7, 255), covers.data());
    EXPECT_EQ(1256u, maskedGray.span_size());
    maskedGray.blend_solid_hspan(0, 0, 10, agg::gray8(7, 255), covers.data());
    EXPECT_EQ(1256u, maskedGray.span_size());
    EXPECT_EQ(7, wide.bytes[999]);
}

// Every pair of cover and mask byte, in a span whose start and length are
// not multiples of eight, combines as AGG's mask combines it.
TEST(PixelFormats, ClipMaskCombinesSpansAsAggDoes)
{
    const int n = 256 * 256 + 5;
    std::vector<agg::int8u> maskBytes(static_cast<std::size_t>(n) + 3), covers(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        covers[std::size_t(i)] = agg::int8u(i & 255);
        maskBytes[std::size_t(i) + 3] = agg::int8u((i >> 8) & 255);
    }
    row_accessor maskRows(maskBytes.data(), unsigned(maskBytes.size()), 1, int(maskBytes.size()));
    const clip_mask ours(maskRows);
    const agg::amask_no_clip_u8<1, 0, agg::one_component_mask_u8> agg(maskRows);
    std::vector<agg::int8u> got = covers, want = covers;
    ours.combine_hspan(3, 0, got.data(), n);
    agg.combine_hspan(3, 0, want.data(), n);
    EXPECT_EQ(want, got);
}

} // namespace
} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
