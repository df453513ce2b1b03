// The band cache of converted image pixels and the accessor that reads it:
// which bands are converted and when, where each pixel is found, clamping at
// the edges, whole-image mode, render buffers read backwards, and the errors
// of conversion.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/dal/rendering/ImageSpans.h"
#include "pdl/dal/rendering/ImageStore.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;
using DAL::Testing::LastCode;
typedef ImageCache<AGG::pixfmt_alpha_blend_gray, ImagePixelFormat> GrayCache;

ADP::Memory::SwapablePtr<ADP::ColorSpace> DeviceGray()
{
    return ADP::Memory::SwapablePtr<ADP::ColorSpace>(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));
}

// Gray samples whose value is the column plus 10 x the row, on a DeviceGray
// source converted into the target's matching gray (unchanged values).
class ImageCacheTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        NewDocumentOnly();
    }
    void MakeSource(std::uint32_t width, std::uint32_t height)
    {
        m_Samples.resize(std::size_t(width) * height);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x)
                m_Samples[std::size_t(y) * width + x] = std::uint8_t((x + 10 * y) & 255);
        m_Source.reset(new ImagePixelFormat(m_Samples.data(), m_Samples.size(), width, height, std::int32_t(width), 1, 8));
    }
    std::unique_ptr<GrayCache> MakeCache(CoordType axis, unsigned long band, bool whole = false,
                                         std::uint8_t bits = 8)
    {
        return std::unique_ptr<GrayCache>(new GrayCache(*m_Source, m_Source->width(), m_Source->height(), bits, 8,
                                                        DeviceGray(), ColorSpace::Gray18, {}, TheCore().Colors, axis,
                                                        band, whole, m_Whole, false, false));
    }
    static int Value(int x, int y) { return (x + 10 * y) & 255; }

    std::vector<std::uint8_t> m_Samples;
    std::unique_ptr<ImagePixelFormat> m_Source;
    std::vector<std::uint8_t> m_Whole;
};

TEST_F(ImageCacheTest, RowBandsForwardAndBackward)
{
    MakeSource(4, 100);
    // One band holds a short image: the priming fill is the only conversion.
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 3000);
    cache->Start(0, 0);
    for (int y = 0; y < 100; y += 7)
        EXPECT_EQ(Value(3, y), *cache->At(3, y));
    EXPECT_EQ(1u, cache->Conversions());
    EXPECT_EQ(GrayCache::RowsForward, cache->direction);
    EXPECT_EQ(99, cache->BandEnd());

    // 7 rows backward in bands of 3: rows 4-6, 1-3, then row 0 alone.
    MakeSource(5, 7);
    cache = MakeCache(CoordType::Y, 3);
    cache->Start(0, 6);
    EXPECT_EQ(GrayCache::RowsBackward, cache->direction);
    EXPECT_EQ(4, cache->BandStart());
    EXPECT_EQ(Value(2, 5), *cache->At(2, 5));
    EXPECT_EQ(Value(2, 3), *cache->At(2, 3));
    EXPECT_EQ(1, cache->BandStart());
    EXPECT_EQ(Value(1, 0), *cache->At(1, 0));
    EXPECT_EQ(0, cache->BandStart());
    EXPECT_EQ(0, cache->BandEnd());
    EXPECT_EQ(3u, cache->Conversions());
    // Rows of the band before come from the previous buffer, unconverted.
    EXPECT_EQ(Value(4, 2), *cache->At(4, 2));
    EXPECT_EQ(3u, cache->Conversions());

    // The first request's nearness to an edge chooses the direction.
    MakeSource(2, 100);
    cache = MakeCache(CoordType::Y, 30);
    cache->Start(0, 50);
    EXPECT_EQ(GrayCache::RowsBackward, cache->direction);
    cache = MakeCache(CoordType::Y, 30);
    cache->Start(0, 49);
    EXPECT_EQ(GrayCache::RowsForward, cache->direction);
    cache = MakeCache(CoordType::Y, 30);
    cache->Start(0, -3);
    EXPECT_EQ(GrayCache::RowsForward, cache->direction);
    EXPECT_EQ(0, cache->BandStart());
}

TEST_F(ImageCacheTest, ColumnBands)
{
    // 7 columns in bands of 3: columns 3-5 are the second band, whose rows are
    // 3 pixels long; column 2 is then read from the band before.
    MakeSource(7, 4);
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::X, 3);
    cache->Start(0, 0);
    EXPECT_EQ(GrayCache::ColumnsForward, cache->direction);
    EXPECT_EQ(Value(1, 2), *cache->At(1, 2));
    EXPECT_EQ(Value(3, 1), *cache->At(3, 1));
    EXPECT_EQ(Value(5, 3), *cache->At(5, 3));
    EXPECT_EQ(Value(2, 3), *cache->At(2, 3));
    EXPECT_EQ(2u, cache->Conversions());
    // The last band holds the one column left.
    EXPECT_EQ(Value(6, 0), *cache->At(6, 0));
    EXPECT_EQ(6, cache->BandStart());
    EXPECT_EQ(6, cache->BandEnd());
    // Columns have no rows of their own.
    EXPECT_EQ(nullptr, cache->Row(0));
}

// Band buffers handed on from an earlier image, larger than needed and
// holding its bytes, give the pixels of fresh buffers in both directions,
// and go back to the spares when the cache ends; a buffer too large to
// keep is freed.
TEST_F(ImageCacheTest, BandBuffersHandedOnHoldNoOldPixels)
{
    for (CoordType axis : {CoordType::Y, CoordType::X}) {
        MakeSource(9, 11);
        std::vector<std::uint8_t> spare[2] = {std::vector<std::uint8_t>(500, 0xEE),
                                              std::vector<std::uint8_t>(3, 0xEE)};
        {
            std::unique_ptr<GrayCache> cache = MakeCache(axis, 4);
            cache->UseBuffers(spare);
            EXPECT_TRUE(spare[0].empty() && spare[1].empty());
            cache->Start(8, 10);
            for (int y = 10; y >= 0; --y)
                for (int x = 8; x >= 0; --x)
                    ASSERT_EQ(Value(x, y), *cache->At(x, y)) << x << ", " << y;
            EXPECT_GE(cache->Conversions(), 3u);
        }
        EXPECT_EQ(2u, std::size_t(!spare[0].empty()) + std::size_t(!spare[1].empty()));
    }
    MakeSource(3000, 1500);
    std::vector<std::uint8_t> spare[2];
    {
        std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 3000);
        cache->UseBuffers(spare);
        cache->Start(0, 0);
        EXPECT_EQ(Value(2999, 1499), *cache->At(2999, 1499));
    }
    EXPECT_TRUE(spare[0].empty());
    // A cache of a pattern cell's whole image leaves the spares alone.
    spare[0].assign(10, 0xEE);
    {
        std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 3000, true);
        cache->UseBuffers(spare);
        cache->Start(0, 0);
        EXPECT_EQ(Value(5, 7), *cache->At(5, 7));
    }
    EXPECT_EQ(10u, spare[0].size());
}

TEST_F(ImageCacheTest, RequestsFarAwayConvertTheBandAskedFor)
{
    // A request several bands away converts that band, not the next one.
    MakeSource(3, 40);
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 4);
    cache->Start(0, 0);
    EXPECT_EQ(Value(1, 30), *cache->At(1, 30));
    EXPECT_EQ(28, cache->BandStart());
    // The band before the jump is still held.
    EXPECT_EQ(Value(2, 1), *cache->At(2, 1));
    EXPECT_EQ(Value(0, 17), *cache->At(0, 17));
    EXPECT_EQ(16, cache->BandStart());
    EXPECT_EQ(3u, cache->Conversions());
    // A whole row lies in one band.
    const std::uint8_t* row = cache->Row(9);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(Value(2, 9), row[2]);
}

TEST_F(ImageCacheTest, WholeImageModeConvertsOnce)
{
    MakeSource(6, 5);
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 2, true);
    cache->Start(0, 4);
    cache->FillBuffer();
    EXPECT_EQ(1u, cache->Conversions());
    EXPECT_EQ(30u, m_Whole.size());
    EXPECT_EQ(Value(5, 4), *cache->At(5, 4));
    // The direction is left alone.
    EXPECT_EQ(GrayCache::RowsForward, cache->direction);
    // A second cache over the filled buffer (the next pattern cell) converts
    // nothing.
    std::unique_ptr<GrayCache> next = MakeCache(CoordType::Y, 2, true);
    next->Start(0, 0);
    EXPECT_EQ(0u, next->Conversions());
    EXPECT_EQ(Value(3, 2), *next->At(3, 2));
}

TEST_F(ImageCacheTest, ConversionErrorsPassOut)
{
    MakeSource(4, 4);
    // 3 bits per component is no depth of PDF images.
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 3000, false, 3);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { cache->Start(0, 0); }));
    // Samples shorter than the rows: the converter's "PDL::ERR_SMALL_BUFFER".
    m_Source.reset(new ImagePixelFormat(m_Samples.data(), 10, 4, 4, 4, 1, 8));
    cache = MakeCache(CoordType::Y, 3000);
    EXPECT_EQ(Code(ERR_SMALL_BUFFER), LastCode([&] { cache->Start(0, 0); }));
    // A failed whole-image conversion leaves the buffer empty, not stale.
    cache = MakeCache(CoordType::Y, 3000, true);
    EXPECT_EQ(Code(ERR_SMALL_BUFFER), LastCode([&] { cache->Start(0, 0); }));
    EXPECT_TRUE(m_Whole.empty());
}

TEST_F(ImageCacheTest, RenderBufferOfAnotherModelReadBackwards)
{
    // A gray+alpha buffer of 3 x 2 pixels with a negative stride (row 0 last
    // in memory) read as RGBA.
    std::vector<std::uint8_t> bytes = {10, 255, 20, 128, 30, 0, 200, 255, 210, 255, 220, 255};
    AGG::row_accessor rows(bytes.data(), 3, 2, -6);
    AGG::pixfmt_alpha_blend_graya buffer(rows);
    std::vector<std::uint8_t> unused;
    ImageCache<AGG::pixfmt_alpha_blend_rgba, AGG::pixfmt_alpha_blend_graya> cache(
        buffer, 3, 2, 8, 8, DeviceGray(), ColorSpace::SRGB, {}, TheCore().Colors, CoordType::Y, 3000, false, unused,
        true, true);
    AGG::image_accessor_converter<AGG::pixfmt_alpha_blend_rgba, AGG::pixfmt_alpha_blend_graya> accessor(buffer, cache);
    // Row 0 is the second row in memory.
    const std::uint8_t* p = accessor.span(0, 0, 1);
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[1], p[2]);
    EXPECT_GT(p[0], 150);
    EXPECT_EQ(255, p[3]);
    p = accessor.span(1, 1, 1);
    EXPECT_LT(p[0], 60);
    EXPECT_EQ(128, p[3]);
}

TEST_F(ImageCacheTest, AccessorClampsTheStartOfEachRun)
{
    MakeSource(5, 4);
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 3000);
    AGG::image_accessor_converter<AGG::pixfmt_alpha_blend_gray, ImagePixelFormat> accessor(*m_Source, *cache);
    EXPECT_EQ(Value(0, 3), *accessor.span(-5, 3, 10));
    EXPECT_EQ(Value(2, 0), *accessor.span(2, -1, 1));
    EXPECT_EQ(Value(1, 3), *accessor.span(1, 4, 1));
    EXPECT_EQ(Value(4, 0), *accessor.span(4, 0, 4));
    // next_x and next_y clamp each position; the run's start stays recorded.
    accessor.span(3, 2, 3);
    EXPECT_EQ(Value(4, 2), *accessor.next_x());
    EXPECT_EQ(Value(4, 2), *accessor.next_x());
    EXPECT_EQ(Value(3, 3), *accessor.next_y());
    EXPECT_EQ(Value(3, 3), *accessor.next_y());
}

TEST_F(ImageCacheTest, AccessorStartsTheCacheNearItsFirstRequest)
{
    MakeSource(2, 10);
    std::unique_ptr<GrayCache> cache = MakeCache(CoordType::Y, 4);
    AGG::image_accessor_converter<AGG::pixfmt_alpha_blend_gray, ImagePixelFormat> accessor(*m_Source, *cache);
    EXPECT_EQ(Value(1, 9), *accessor.span(1, 9, 1));
    EXPECT_EQ(GrayCache::RowsBackward, cache->direction);
    EXPECT_EQ(6, cache->BandStart());
    EXPECT_EQ(1u, cache->Conversions());
    // In whole-image mode the first request converts, whatever its place.
    std::unique_ptr<GrayCache> whole = MakeCache(CoordType::Y, 4, true);
    AGG::image_accessor_converter<AGG::pixfmt_alpha_blend_gray, ImagePixelFormat> reader(*m_Source, *whole);
    EXPECT_EQ(Value(0, 5), *reader.span(0, 5, 1));
    EXPECT_EQ(1u, whole->Conversions());
    EXPECT_EQ(GrayCache::RowsForward, whole->direction);
}

// Pattern cells convert their images once: each image keeps a buffer of its
// own (a cell that draws two images shows both), found again by its samples.
TEST(ImageStorePatternImages, EachImageOfACellHasItsOwnBuffer)
{
    const std::vector<std::uint8_t> samples(16, 3);
    ImageStore store;
    ImageStore::PatternKey first;
    first.m_Hash = 1;
    first.m_Samples = samples.data();
    first.m_Size = samples.size();
    first.m_Width = first.m_Height = 4;
    first.m_Bits = 8;
    ImageStore::PatternKey second = first;
    second.m_Hash = 2;
    ImageStore::PatternKey decoded = first;
    decoded.m_Decode = {1, 0};

    std::vector<std::uint8_t>* a = store.PatternImage(first, 16);
    ASSERT_NE(nullptr, a);
    a->assign(16, 7);
    std::vector<std::uint8_t>* b = store.PatternImage(second, 16);
    std::vector<std::uint8_t>* c = store.PatternImage(decoded, 16);
    ASSERT_NE(nullptr, b);
    ASSERT_NE(nullptr, c);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(b->empty());
    // The next cell finds the first image converted, from a copy of the
    // samples of its own.
    const std::vector<std::uint8_t> again = samples;
    first.m_Samples = again.data();
    EXPECT_EQ(std::vector<std::uint8_t>(16, 7), *store.PatternImage(first, 16));
    // Beyond the bound nothing is kept; an image drawn elsewhere ends them.
    EXPECT_EQ(nullptr, store.PatternImage(second, ImageStore::kMaxPatternBytes + 1));
    store.ClearPatternImages();
    EXPECT_TRUE(store.PatternImage(first, 16)->empty());
}

// A hash only finds: samples or masks whose hashes agree (as crafted ones
// may) but whose bytes differ are other images and other masks, never
// another cell's colours.
TEST(ImageStorePatternImages, AgreeingHashesOfOtherBytesAreOtherImages)
{
    const std::vector<std::uint8_t> one(16, 1), other(16, 2);
    ImageStore store;
    ImageStore::PatternKey key;
    key.m_Hash = 42;
    key.m_Samples = one.data();
    key.m_Size = one.size();
    key.m_Width = key.m_Height = 4;
    key.m_Bits = 8;
    std::vector<std::uint8_t>* first = store.PatternImage(key, 16);
    ASSERT_NE(nullptr, first);
    first->assign(16, 9);
    key.m_Samples = other.data();
    std::vector<std::uint8_t>* second = store.PatternImage(key, 16);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->empty());

    const std::uint64_t a = store.MaskNumber(7, one.data(), one.size());
    const std::uint64_t b = store.MaskNumber(7, other.data(), other.size());
    EXPECT_NE(0u, a);
    EXPECT_NE(a, b);
    const std::vector<std::uint8_t> oneAgain = one;
    EXPECT_EQ(a, store.MaskNumber(7, oneAgain.data(), oneAgain.size()));
    // A number is never given again to other bytes, even once the masks went.
    store.ClearPatternImages();
    const std::uint64_t c = store.MaskNumber(7, other.data(), other.size());
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
