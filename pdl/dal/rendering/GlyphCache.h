#pragma once
// The glyphs drawn from a document's fonts, kept for the document's life and
// shared by every render of it: FreeType's coverage bitmaps and flattened
// outlines, keyed by the font dictionary, the glyph index and the em size in
// 26.6 (and, for outlines, the flattening scale; for bitmaps, the sub-pixel
// phase and the quarter turn). Glyphs are always loaded unhinted and without
// embedded bitmaps, so a key names one picture of one glyph: a glyph found
// here is the glyph FreeType would make again. Type 3 glyphs whose procedures paint only
// stencil masks in the text's colour are kept as what they drew (Type3Glyph
// below), keyed by the font, the code and the device matrix.
//
// The cache holds the handle of every font dictionary it has glyphs of: the
// object, whose address is the key, then stays alive, so that no other font
// can take its place. (The document's font cache drops unheld font models
// and their faces; their glyphs here stay right.)
//
// The bytes held are bounded in two generations: new glyphs go into the
// young one, and a glyph found in the old one moves back into it. When the
// young generation reaches half the bound the old one is dropped and the
// young one takes its place, so that the glyphs in use stay and the others
// go. The bound follows the size of the drawing (FitTo): glyphs grow with
// the resolution as the drawing does, so it keeps about as many glyphs at
// every resolution, and a page drawn small holds no more than it needs. A
// document is used by one thread at a time, and so is its cache.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/fonts/Dictionary_Font.h"

struct FT_FaceRec_;

namespace Talvorennick {
namespace PDL {
namespace AGG {
class font_engine_freetype_base_pdl;
}
namespace DAL {
class Core;
namespace Rendering {

// A coverage bitmap: rows top first, `width` bytes each; the top-left pixel
// lies `left` pixels right of the glyph origin and `top` pixels above it.
// The coverage follows the record in one allocation (Make): a text glyph at
// 72 dpi has some 50 bytes of it, which a vector of its own would more than
// double with its record and the heap's chunk.
struct GlyphBitmap {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;

    // A bitmap of width × rows pixels (none where either is 0), uncovered.
    static std::unique_ptr<GlyphBitmap> Make(int left, int top, int width, int rows);
    static void operator delete(void* memory) { ::operator delete(memory); }
    std::uint8_t* Coverage() { return reinterpret_cast<std::uint8_t*>(this + 1); }
    const std::uint8_t* Coverage() const { return reinterpret_cast<const std::uint8_t*>(this + 1); }
    std::size_t Pixels() const { return std::size_t(width) * std::size_t(rows); }
    std::size_t Bytes() const { return sizeof(GlyphBitmap) + Pixels(); }

private:
    GlyphBitmap() = default;
};

// A flattened outline in the engine's pixels, y up: AGG path commands
// (move-to, line-to, closing end-of-polygon) with their points.
struct GlyphOutline {
    std::vector<double> points;
    std::vector<unsigned> commands;

    std::size_t Bytes() const
    {
        return sizeof(GlyphOutline) + points.size() * sizeof(double) + commands.size() * sizeof(unsigned);
    }
};

// What a Type 3 glyph's procedure paints, when that is stencil masks alone
// in the colour of the text: each stencil with the cm matrices that place it
// from the glyph's device matrix (six values each, applied in turn), its
// samples, and the spans it draws at each placement met, as the rasteriser's
// covers and the mask's coverage under each pixel of a row. A stencil placed
// on whole pixels draws the same spans wherever its device matrix differs by
// whole pixels only, so a placement is kept by the linear part of that
// matrix, its spans relative to the device position of its origin. An entry
// that is not `usable` says that the glyph paints otherwise and is drawn by
// its procedure.
struct StencilPlacement {
    struct Span {
        int x;
        int y;
        unsigned length;
        // Where its covers and coverage begin in the two byte arrays.
        std::size_t at;
    };
    double linear[4] = {0, 0, 0, 0};
    // Device box of the outline (x1, y1, x2, y2), relative.
    int box[4] = {0, 0, 0, 0};
    std::vector<Span> spans;
    std::vector<std::uint8_t> covers;
    std::vector<std::uint8_t> coverage;

    std::size_t Bytes() const
    {
        return sizeof(StencilPlacement) + spans.size() * sizeof(Span) + covers.size() + coverage.size();
    }
};

struct Type3Stencil {
    std::vector<double> chain;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool paintOnes = false;
    std::string samples;
    std::vector<StencilPlacement> placements;
};

struct Type3Glyph {
    // Placements kept for one stencil at most (more are drawn, not kept).
    static const std::size_t kMaxPlacements = 32;

    std::vector<Type3Stencil> stencils;
    // The most q operators open at once in the procedure.
    std::size_t depth = 0;
    bool usable = true;

    std::size_t Bytes() const
    {
        std::size_t bytes = sizeof(Type3Glyph);
        for (const Type3Stencil& stencil : stencils) {
            bytes += sizeof(Type3Stencil) + stencil.chain.size() * sizeof(double) + stencil.samples.size();
            for (const StencilPlacement& placement : stencil.placements)
                bytes += placement.Bytes();
        }
        return bytes;
    }
};

// A font at one em size: the part of a glyph's key that the glyphs of a
// string share, with its hash.
struct SizedFont {
    const void* font;
    std::int32_t size26;
    std::uint64_t hash;
};

class GlyphCache {
public:
    // The bytes kept (bitmap bytes, outline points and the records, each
    // entry with what its table and allocations cost besides).
    static const std::size_t kMaxBytes = 8u << 20;
    // The bound for a drawing: so many bytes for each of its pixels (a letter
    // page 7.9 MB at 150 dpi, 1.8 MB at 72 dpi, where a text manual's pages
    // find nearly every glyph made before), never below kMinBytes.
    static constexpr double kBytesPerPixel = 3.75;
    static constexpr std::size_t kMinBytes = 1u << 20;
    static const std::size_t kEntryOverhead = 96;

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The cache of the document, made on first use and released with it.
    static GlyphCache& Of(Core& core);

    // Bitmaps are made at kPhases × kPhases sub-pixel positions.
    static const int kPhases = 4;
    // A bitmap's turn: kUpright as the glyph is loaded; the others put the
    // glyph's x axis on the device's y axis and its y axis on the x axis,
    // kTurned plus 1 where x goes to -y, plus 2 where y goes to -x (the
    // outline turned exactly, so that the glyph is set on whole pixels as an
    // upright one is).
    static const int kUpright = 0;
    static const int kTurned = 1;
    // Set on the index of a glyph of a font's second face
    // (BasicFont::GetFallbackGlyph), which keeps it apart from the glyph of
    // that index in the font's own face; FreeType is given the index without
    // it (glyph indexes of faces stay below 65,536).
    static constexpr unsigned kSecondFace = 0x80000000u;
    struct Shape;

    // The key part of a font at one em size (SizedFont), made once per string.
    static SizedFont Sized(const ADP::Dictionary_FontPtr& font, std::int32_t size26);
    static SizedFont Sized(const void* font, std::int32_t size26);

    // The bitmap of `gid` in `face`, which the engine has set to `size26`
    // (26.6), turned by `turn` (kUpright, or kTurned to kTurned + 3), its
    // origin then moved right by phaseX / kPhases and up by phaseY / kPhases
    // of a pixel (0 to kPhases - 1); null when FreeType cannot load or render
    // the glyph.
    const GlyphBitmap* Bitmap(const ADP::Dictionary_FontPtr& font, FT_FaceRec_* face, unsigned gid,
                              std::int32_t size26, int phaseX = 0, int phaseY = 0, int turn = kUpright);
    // The same, `sized` made of the font and its size.
    const GlyphBitmap* Bitmap(const SizedFont& sized, const ADP::Dictionary_FontPtr& font, FT_FaceRec_* face,
                              unsigned gid, int phaseX, int phaseY, int turn = kUpright);
    // The outline of `gid` from the engine (set to `size26`, identity
    // matrix), its curves flattened at `approximationScale`; null when the
    // engine cannot load the glyph.
    const GlyphOutline* Outline(const ADP::Dictionary_FontPtr& font, AGG::font_engine_freetype_base_pdl& engine,
                                unsigned gid, std::int32_t size26, double approximationScale);

    // A Type 3 glyph: its font and code, with the run's options that decide
    // which of its operators run.
    struct Type3Key {
        const void* font;
        // The code's bytes, with its length above them.
        std::uint64_t code;
        unsigned options;
        bool operator==(const Type3Key& other) const;
    };
    // The glyph kept under the key; null when none is (or the cache is off).
    Type3Glyph* FindType3(const Type3Key& key);
    // Off: Type 3 glyphs are found in the generations' tables alone, without
    // the direct-mapped table of recent ones (which tests compare with them).
    void SetRecentType3(bool on) { m_RecentType3On = on; }
    // Keeps what the glyph paints (nothing while the cache is off).
    void KeepType3(const ADP::Dictionary_FontPtr& font, const Type3Key& key, std::unique_ptr<Type3Glyph> glyph);
    // A placement added to a glyph found: its bytes count now.
    void GrewBy(std::size_t bytes) { Account(bytes); }
    bool Enabled() const { return m_Enabled; }

    // Off: every glyph is made anew (for comparing pixels with and without).
    void SetEnabled(bool enabled);
    void Clear();
    // The highest bound of the bytes kept (kMaxBytes unless set; for tests),
    // which FitTo never passes; the cache is emptied.
    void SetByteLimit(std::size_t bytes);
    // Bounds the bytes kept for a drawing of `pixels` pixels; glyphs kept
    // beyond a lower bound go as new ones come.
    void FitTo(std::uint64_t pixels);

    // Glyphs made since the cache was built (found ones do not count).
    std::size_t Made() const { return m_Made; }
    // Bytes kept now, and the fonts whose handles are held.
    std::size_t Bytes() const { return m_Young.bytes + m_Old.bytes; }
    std::size_t HeldFonts() const { return m_Fonts.size(); }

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
    struct Type3KeyHash {
        std::size_t operator()(const Type3Key& key) const;
    };
    template <class Glyph>
    using Table = std::unordered_map<Key, std::unique_ptr<Glyph>, KeyHash>;
    typedef std::unordered_map<Type3Key, std::unique_ptr<Type3Glyph>, Type3KeyHash> Type3Table;
    struct Generation {
        Table<Shape> shapes;
        Table<GlyphBitmap> bitmaps;
        Table<GlyphOutline> outlines;
        Type3Table type3;
        std::size_t bytes = 0;
    };
    // A font whose handle is held, and the last generation that used it.
    struct HeldFont {
        ADP::Dictionary_FontPtr font;
        std::uint64_t generation;
    };
    // The entry of the key in the young generation, moved there from the
    // old one; end() of the young table when there is none.
    template <class Map>
    typename Map::iterator Find(Map Generation::*table, const typename Map::key_type& key);
    void Hold(const ADP::Dictionary_FontPtr& font);
    // Room for `bytes` more in the young generation.
    void Account(std::size_t bytes);
    // A glyph just made (null: none) kept under the key, or in the scratch
    // entry while the cache is off.
    template <class Glyph>
    const Glyph* Keep(Table<Glyph> Generation::*table, const Key& key, std::unique_ptr<Glyph> made,
                      std::unique_ptr<Glyph>& scratch, const ADP::Dictionary_FontPtr& font, std::size_t bytes);

    // Bitmaps of the young generation found or made, by (font, size, glyph,
    // phase): the glyphs of a page are found here at the first probe or soon
    // after, without a look into the tables. Open addressing with linear
    // probing, at most half full; emptied when the young generation grows
    // old (nothing else leaves it), and when it is half full at
    // kMaxRecentSlots, so that it holds the glyphs of the last pages rather
    // than every glyph of the young generation (a text manual's reach many
    // thousands at 72 dpi: 16,384 slots, 512 KiB).
    struct Recent {
        const void* font;
        const GlyphBitmap* glyph;
        std::int32_t size26;
        unsigned gid;
        // The turn times kPhases² plus the phase (0 to kPhases² - 1): with
        // `used`, within the 32 bytes of a slot.
        std::uint8_t phase;
        bool used;
    };
    static const std::size_t kRecentSlots = 1024;
    static const std::size_t kMaxRecentSlots = 4096;
    // Type 3 glyphs of the young generation found or kept, direct-mapped
    // by key hash; an entry counts while its epoch is m_Type3Epoch, which
    // moves on whenever the young generation loses or replaces an entry.
    struct RecentType3 {
        Type3Key key;
        Type3Glyph* glyph;
        std::uint64_t epoch;
    };
    static const std::size_t kRecentType3Slots = 256;
    std::vector<RecentType3> m_RecentType3;
    bool m_RecentType3On = true;
    std::uint64_t m_Type3Epoch = 1;
    static std::size_t RecentSlot(const SizedFont& sized, unsigned gid, int phase);
    Recent* FindRecent(const SizedFont& sized, unsigned gid, int phase);
    void EnterRecent(const SizedFont& sized, unsigned gid, int phase, const GlyphBitmap* glyph);
    void ForgetRecent();

    Generation m_Young;
    Generation m_Old;
    std::vector<Recent> m_Recent;
    std::size_t m_RecentCount = 0;
    std::uint64_t m_Generation = 0;
    std::map<const void*, HeldFont> m_Fonts;
    // The last glyph made while the cache is off.
    std::unique_ptr<GlyphBitmap> m_ScratchBitmap;
    std::unique_ptr<GlyphOutline> m_ScratchOutline;
    std::unique_ptr<Shape> m_ScratchShape;
    std::size_t m_Ceiling = kMaxBytes;
    std::size_t m_Limit = kMaxBytes;
    std::size_t m_Made = 0;
    bool m_Enabled = true;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
