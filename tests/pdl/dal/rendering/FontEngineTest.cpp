// The glyph engine over an opened face: signature, sizes, outlines, and the
// glyph cache over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "pdl/dal/rendering/FontEngine.h"
#include "pdl/freetype/Face.h"

namespace Talvorennick {
namespace PDL {
namespace AGG {
namespace {

class FontEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Library.reset(new FreeType::Library());
        const std::filesystem::path path = std::filesystem::path(QVT_BUILD_DIR) / "res" / "Fonts" / "LiberationSans-Regular.ttf";
        m_Face.reset(new FreeType::Face(m_Library, path.wstring()));
    }
    FT_Face Face() const { return m_Face->GetHandle(); }
    unsigned GlyphOf(char c) const { return FT_Get_Char_Index(Face(), FT_ULong(c)); }

    FreeType::Library::Ptr m_Library;
    FreeType::Face::Ptr m_Face;
};

TEST_F(FontEngineTest, Signature)
{
    font_engine_freetype_base_pdl engine;
    // Without a face a size is kept, refused, and the signature stays empty.
    EXPECT_FALSE(engine.height(12.0));
    EXPECT_EQ(768u, engine.height26p6());
    EXPECT_STREQ("", engine.font_signature());

    engine.load_font(Face());
    const int stamp = engine.change_stamp();
    engine.load_font(Face());
    EXPECT_EQ(stamp, engine.change_stamp());
    EXPECT_TRUE(engine.width(12.0));
    EXPECT_TRUE(engine.height(12.0));
    EXPECT_STREQ("0,0:768x768,0,0,00000000,000100000000000000000000000100000000000000000000", engine.font_signature());
    engine.transform(agg::trans_affine(-1, 0, 0, 0.5, 0, 0));
    EXPECT_STREQ("0,0:768x768,0,0,00000000,FFFF00000000000000000000000080000000000000000000", engine.font_signature());
    EXPECT_GT(engine.change_stamp(), stamp);

    // 10.75 × 10.75 is taken as it stands, not cut to whole pixels; below
    // one pixel FreeType is given one.
    engine.width(10.75);
    engine.height(10.75);
    EXPECT_NEAR(10.75, engine.pixel_width(), 1e-9);
    EXPECT_NEAR(10.75, engine.pixel_height(), 1e-9);
    engine.height(0.25);
    EXPECT_NEAR(1.0, engine.pixel_height(), 1e-9);
}

TEST_F(FontEngineTest, OutlinesAndCache)
{
    font_engine_freetype_base_pdl engine;
    engine.load_font(Face());
    engine.flip_y(false);
    engine.width(100);
    engine.height(100);
    engine.transform(agg::trans_affine_translation(10, 20));
    ASSERT_TRUE(engine.prepare_glyph(GlyphOf('H')));
    // The outline lies where FreeType puts an 'H' of 100 pixels, moved by the
    // matrix; the advance is moved too.
    const agg::rect_i box = engine.bounds();
    EXPECT_GT(box.x1, 10);
    EXPECT_LT(box.x2, 10 + 100);
    EXPECT_GE(box.y1, 20);
    EXPECT_LT(box.y2, 20 + 100);
    EXPECT_EQ(0u, engine.data_size() % 8);
    EXPECT_NEAR(10 + 72.2, engine.advance_x(), 0.5);
    EXPECT_DOUBLE_EQ(20, engine.advance_y());
    const unsigned size = engine.data_size();

    // A glyph FreeType cannot load keeps the last outline.
    EXPECT_FALSE(engine.prepare_glyph(1000000));
    EXPECT_EQ(size, engine.data_size());

    // The cache stores outlines by signature and reads them back.
    font_cache_manager_pdl cache(engine);
    const agg::glyph_cache* glyph = cache.glyph(GlyphOf('H'));
    ASSERT_NE(nullptr, glyph);
    EXPECT_EQ(agg::glyph_data_outline, glyph->data_type);
    EXPECT_EQ(glyph, cache.glyph(GlyphOf('H')));
    EXPECT_EQ(nullptr, cache.glyph(1000000));
    cache.init_embedded_adaptors(glyph, 0, 0);
    double x, y, minX = 1e9, maxX = -1e9;
    unsigned cmd, vertices = 0;
    while (!agg::is_stop(cmd = cache.path_adaptor().vertex(&x, &y)))
        if (agg::is_vertex(cmd)) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            ++vertices;
        }
    EXPECT_EQ(size / 8, vertices);
    EXPECT_NEAR(box.x1, minX, 1.0);
    EXPECT_NEAR(box.x2, maxX, 1.0);
}

} // namespace
} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
