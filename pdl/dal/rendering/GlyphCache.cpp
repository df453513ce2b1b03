#include "pdl/dal/rendering/GlyphCache.h"

#include <cstring>

#include <agg_conv_curve.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "pdl/dal/rendering/FontEngine.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// No hinting and no embedded bitmaps: every glyph is FreeType's rendering of
// its outline at the size asked.
const FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING;
// Bitmaps beyond this many pixels are not made (a glyph of under 38 pixels
// per em has far fewer, unless the font is broken).
const long long kMaxBitmapPixels = 1 << 20;

bool RenderBitmap(FT_Face face, unsigned gid, int phaseX, int phaseY, GlyphBitmap& out)
{
    if (FT_Load_Glyph(face, gid, kLoadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline_Translate(&slot->outline, phaseX * 64 / GlyphCache::kPhases, phaseY * 64 / GlyphCache::kPhases);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = 0;
    out.rows = 0;
    out.coverage.clear();
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer)
        return true;
    if (static_cast<long long>(bitmap.width) * bitmap.rows > kMaxBitmapPixels)
        return true;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    out.coverage.resize(std::size_t(out.width) * out.rows);
    for (int r = 0; r < out.rows; ++r)
        std::memcpy(&out.coverage[std::size_t(r) * out.width], bitmap.buffer + std::ptrdiff_t(r) * bitmap.pitch,
                    std::size_t(out.width));
    return true;
}

bool FlattenOutline(AGG::font_engine_freetype_base_pdl& engine, unsigned gid, double scale, GlyphOutline& out)
{
    if (!engine.prepare_glyph(gid))
        return false;
    std::vector<agg::int8u> data(engine.data_size());
    engine.write_glyph_to(data.empty() ? nullptr : data.data());
    AGG::font_engine_freetype_base_pdl::path_adaptor_type adaptor;
    adaptor.init(data.empty() ? nullptr : data.data(), unsigned(data.size()), 0, 0, 1.0);
    agg::conv_curve<AGG::font_engine_freetype_base_pdl::path_adaptor_type> curves(adaptor);
    curves.approximation_scale(scale);
    out.points.clear();
    out.commands.clear();
    curves.rewind(0);
    double x, y;
    unsigned cmd;
    while (!agg::is_stop(cmd = curves.vertex(&x, &y))) {
        out.commands.push_back(cmd);
        out.points.push_back(x);
        out.points.push_back(y);
    }
    return true;
}

} // namespace

bool GlyphCache::Key::operator<(const Key& other) const
{
    if (font != other.font)
        return font < other.font;
    if (gid != other.gid)
        return gid < other.gid;
    if (size26 != other.size26)
        return size26 < other.size26;
    return variant < other.variant;
}

GlyphCache::GlyphCache() = default;
GlyphCache::~GlyphCache() = default;

void GlyphCache::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (!enabled)
        Clear();
}

void GlyphCache::Clear()
{
    m_Bitmaps.clear();
    m_Outlines.clear();
    m_Fonts.clear();
    m_Bytes = 0;
}

void GlyphCache::Hold(const ADP::Dictionary_FontPtr& font)
{
    m_Fonts.emplace(font.GetRef(), font);
}

void GlyphCache::Account(std::size_t bytes)
{
    if (m_Bytes + bytes > kMaxBytes)
        Clear();
    m_Bytes += bytes;
}

const GlyphBitmap* GlyphCache::Bitmap(const ADP::Dictionary_FontPtr& font, FT_FaceRec_* face, unsigned gid,
                                      std::int32_t size26, int phaseX, int phaseY)
{
    const Key key = {font.GetRef(), gid, size26, double(phaseX * kPhases + phaseY)};
    if (m_Enabled) {
        const auto found = m_Bitmaps.find(key);
        if (found != m_Bitmaps.end())
            return found->second.get();
    }
    ++m_Made;
    std::unique_ptr<GlyphBitmap> made(new GlyphBitmap);
    if (!RenderBitmap(face, gid, phaseX, phaseY, *made))
        made.reset();
    if (!m_Enabled) {
        if (!made)
            return nullptr;
        m_ScratchBitmap = std::move(*made);
        return &m_ScratchBitmap;
    }
    Account(sizeof(GlyphBitmap) + (made ? made->coverage.size() : 0));
    Hold(font);
    return m_Bitmaps.emplace(key, std::move(made)).first->second.get();
}

const GlyphOutline* GlyphCache::Outline(const ADP::Dictionary_FontPtr& font,
                                        AGG::font_engine_freetype_base_pdl& engine, unsigned gid,
                                        std::int32_t size26, double approximationScale)
{
    const Key key = {font.GetRef(), gid, size26, approximationScale};
    if (m_Enabled) {
        const auto found = m_Outlines.find(key);
        if (found != m_Outlines.end())
            return found->second.get();
    }
    ++m_Made;
    std::unique_ptr<GlyphOutline> made(new GlyphOutline);
    if (!FlattenOutline(engine, gid, approximationScale, *made))
        made.reset();
    if (!m_Enabled) {
        if (!made)
            return nullptr;
        m_ScratchOutline = std::move(*made);
        return &m_ScratchOutline;
    }
    Account(sizeof(GlyphOutline) + (made ? made->points.size() * sizeof(double) + made->commands.size() * 4 : 0));
    Hold(font);
    return m_Outlines.emplace(key, std::move(made)).first->second.get();
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
