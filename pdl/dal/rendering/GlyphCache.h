#pragma once
// The glyphs a renderer has drawn, kept for the rest of its life: FreeType's
// coverage bitmaps and flattened outlines, keyed by the font dictionary, the
// glyph index and the em size in 26.6 (and, for outlines, the flattening
// scale). A key names one picture of one glyph, so a glyph found here is the
// glyph FreeType would make again; nothing is emptied when the font changes.
//
// The cache holds the handle of every font dictionary it has glyphs of: the
// object, whose address is the key, then stays alive, so that no other font
// can take its place. (The document's font cache drops unheld font models
// and their faces; their glyphs here stay right.) Past kMaxBytes the whole
// cache is emptied.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Memory/SwapablePtr.h"

struct FT_FaceRec_;

namespace Talvorennick {
namespace PDL {
namespace AGG {
class font_engine_freetype_base_pdl;
}
namespace DAL {
namespace Rendering {

// A coverage bitmap: rows top first, `width` bytes each; the top-left pixel
// lies `left` pixels right of the glyph origin and `top` pixels above it.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;
};

// A flattened outline in the engine's pixels, y up: AGG path commands
// (move-to, line-to, closing end-of-polygon) with their points.
struct GlyphOutline {
    std::vector<double> points;
    std::vector<unsigned> commands;
};

class GlyphCache {
public:
    // Entries beyond this size (bitmap bytes and outline points) empty the cache.
    static const std::size_t kMaxBytes = 32u << 20;

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Bitmaps are made at kPhases × kPhases sub-pixel positions.
    static const int kPhases = 4;
    struct Shape;

    // The bitmap of `gid` in `face`, which the engine has set to `size26`
    // (26.6), its origin moved right by phaseX / kPhases and up by phaseY /
    // kPhases of a pixel (0 to kPhases - 1); null when FreeType cannot load
    // or render the glyph.
    const GlyphBitmap* Bitmap(const ADP::Dictionary_FontPtr& font, FT_FaceRec_* face, unsigned gid,
                              std::int32_t size26, int phaseX = 0, int phaseY = 0);
    // The outline of `gid` from the engine (set to `size26`, identity
    // matrix), its curves flattened at `approximationScale`; null when the
    // engine cannot load the glyph.
    const GlyphOutline* Outline(const ADP::Dictionary_FontPtr& font, AGG::font_engine_freetype_base_pdl& engine,
                                unsigned gid, std::int32_t size26, double approximationScale);

    // Off: every glyph is made anew (for comparing pixels with and without).
    void SetEnabled(bool enabled);
    void Clear();

    // Glyphs made since the renderer was built (found ones do not count).
    std::size_t Made() const { return m_Made; }

private:
    struct Key {
        const void* font;
        unsigned gid;
        std::int32_t size26;
        // An outline's flattening scale, a bitmap's sub-pixel phase.
        double variant;
        bool operator==(const Key& other) const;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    template <class Glyph>
    using Table = std::unordered_map<Key, std::unique_ptr<Glyph>, KeyHash>;
    void Hold(const ADP::Dictionary_FontPtr& font);
    void Account(std::size_t bytes);
    // A glyph just made (null: none) kept under the key, or in the scratch
    // entry while the cache is off.
    template <class Glyph>
    const Glyph* Keep(Table<Glyph>& entries, const Key& key, std::unique_ptr<Glyph> made,
                      Glyph& scratch, const ADP::Dictionary_FontPtr& font, std::size_t bytes);

    Table<Shape> m_Shapes;
    Table<GlyphBitmap> m_Bitmaps;
    Table<GlyphOutline> m_Outlines;
    std::map<const void*, ADP::Dictionary_FontPtr> m_Fonts;
    // The last glyph made while the cache is off.
    GlyphBitmap m_ScratchBitmap;
    GlyphOutline m_ScratchOutline;
    std::size_t m_Bytes = 0;
    std::size_t m_Made = 0;
    bool m_Enabled = true;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
