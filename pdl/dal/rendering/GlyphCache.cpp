#include "pdl/dal/rendering/GlyphCache.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include <agg_conv_curve.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "pdl/dal/Core.h"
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

} // namespace

// A glyph's outline as FreeType loaded it at one size, kept to render its
// bitmaps at every sub-pixel position without loading it again. Its points
// are kept as 32-bit pairs, half of FreeType's size, where every coordinate
// fits (a glyph at any size a page draws); `wide` keeps them as loaded where
// one does not.
struct GlyphCache::Shape {
    std::vector<std::int32_t> coordinates;
    std::vector<FT_Vector> wide;
    std::vector<char> tags;
    std::vector<short> contours;
    int flags = 0;

    std::size_t Bytes() const
    {
        return sizeof(Shape) + coordinates.size() * sizeof(std::int32_t) + wide.size() * sizeof(FT_Vector) +
               tags.size() + contours.size() * sizeof(short);
    }
};

namespace {

bool LoadShape(FT_Face face, unsigned gid, GlyphCache::Shape& out)
{
    if (FT_Load_Glyph(face, gid & ~GlyphCache::kSecondFace, kLoadFlags) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    const FT_Outline& outline = slot->outline;
    if (outline.n_points < 0 || outline.n_contours < 0)
        return false;
    const auto fits = [](FT_Pos value) {
        return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    };
    const bool narrow = std::all_of(outline.points, outline.points + outline.n_points,
                                    [&fits](const FT_Vector& point) { return fits(point.x) && fits(point.y); });
    out.coordinates.clear();
    out.wide.clear();
    if (narrow) {
        out.coordinates.reserve(std::size_t(outline.n_points) * 2);
        for (int i = 0; i < int(outline.n_points); ++i) {
            out.coordinates.push_back(std::int32_t(outline.points[i].x));
            out.coordinates.push_back(std::int32_t(outline.points[i].y));
        }
    } else {
        out.wide.assign(outline.points, outline.points + outline.n_points);
    }
    out.tags.assign(outline.tags, outline.tags + outline.n_points);
    out.contours.assign(outline.contours, outline.contours + outline.n_contours);
    out.flags = outline.flags;
    return true;
}

// The coverage of the shape turned by `turn` (GlyphCache::kUpright or a
// quarter turn) and moved by (dx, dy) in 26.6, as FreeType renders a glyph
// slot: the bitmap spans the moved outline's box in whole pixels. Null when
// FreeType cannot render it.
std::unique_ptr<GlyphBitmap> RenderBitmap(FT_Library library, const GlyphCache::Shape& shape, FT_Pos dx, FT_Pos dy,
                                          int turn)
{
    if (shape.tags.empty())
        return GlyphBitmap::Make(0, 0, 0, 0);
    std::vector<FT_Vector> points = shape.wide;
    if (points.empty()) {
        points.resize(shape.tags.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            points[i].x = shape.coordinates[2 * i];
            points[i].y = shape.coordinates[2 * i + 1];
        }
    }
    if (turn != GlyphCache::kUpright) {
        // Exact in 26.6: x takes ±y and y takes ±x. A mirrored outline
        // winds the other way, which the nonzero and even-odd rules ignore.
        const int signs = turn - GlyphCache::kTurned;
        for (FT_Vector& point : points) {
            const FT_Pos x = point.x, y = point.y;
            point.x = signs & 1 ? -y : y;
            point.y = signs & 2 ? -x : x;
        }
    }
    std::vector<char> tags = shape.tags;
    std::vector<short> contours = shape.contours;
    FT_Outline outline;
    outline.n_points = short(points.size());
    outline.n_contours = short(contours.size());
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = contours.data();
    outline.flags = shape.flags;
    FT_Outline_Translate(&outline, dx, dy);
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const FT_Pos x1 = box.xMin & ~63, y1 = box.yMin & ~63;
    const FT_Pos x2 = (box.xMax + 63) & ~63, y2 = (box.yMax + 63) & ~63;
    const long long width = (x2 - x1) >> 6, rows = (y2 - y1) >> 6;
    if (width <= 0 || rows <= 0 || width * rows > kMaxBitmapPixels)
        return GlyphBitmap::Make(0, 0, 0, 0);
    FT_Outline_Translate(&outline, -x1, -y1);
    std::unique_ptr<GlyphBitmap> out = GlyphBitmap::Make(int(x1 >> 6), int(y2 >> 6), int(width), int(rows));
    FT_Bitmap bitmap;
    std::memset(&bitmap, 0, sizeof bitmap);
    bitmap.rows = unsigned(rows);
    bitmap.width = unsigned(width);
    bitmap.pitch = int(width);
    bitmap.buffer = out->Coverage();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    if (FT_Outline_Get_Bitmap(library, &outline, &bitmap) != 0)
        out.reset();
    return out;
}

bool FlattenOutline(AGG::font_engine_freetype_base_pdl& engine, unsigned gid, double scale, GlyphOutline& out)
{
    if (!engine.prepare_glyph(gid & ~GlyphCache::kSecondFace))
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

std::unique_ptr<GlyphBitmap> GlyphBitmap::Make(int left, int top, int width, int rows)
{
    if (width <= 0 || rows <= 0)
        width = rows = 0;
    const std::size_t pixels = std::size_t(width) * std::size_t(rows);
    void* memory = ::operator new(sizeof(GlyphBitmap) + pixels);
    std::unique_ptr<GlyphBitmap> bitmap(new (memory) GlyphBitmap());
    bitmap->left = left;
    bitmap->top = top;
    bitmap->width = width;
    bitmap->rows = rows;
    std::memset(bitmap->Coverage(), 0, pixels);
    return bitmap;
}

bool GlyphCache::Key::operator==(const Key& other) const
{
    return font == other.font && gid == other.gid && size26 == other.size26 && variant == other.variant;
}

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const
{
    // The variant's bits, with 0 and -0 alike (they compare equal).
    std::uint64_t variant = 0;
    if (key.variant != 0)
        std::memcpy(&variant, &key.variant, sizeof variant);
    // Every bit of each field reaches the low bits, which pick the slot of
    // the table of recent bitmaps (a double's variant sits in its high bits).
    auto mix = [](std::uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    };
    std::uint64_t hash = mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(key.font)));
    hash = mix(hash ^ (std::uint64_t(key.gid) << 32 | std::uint32_t(key.size26)));
    return std::size_t(mix(hash ^ variant));
}

bool GlyphCache::Type3Key::operator==(const Type3Key& other) const
{
    return font == other.font && code == other.code && options == other.options;
}

std::size_t GlyphCache::Type3KeyHash::operator()(const Type3Key& key) const
{
    std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(key.font)) * 0x9E3779B97F4A7C15ull;
    hash = (hash ^ key.code ^ (std::uint64_t(key.options) << 40)) * 0xBF58476D1CE4E5B9ull;
    return std::size_t(hash ^ (hash >> 31));
}

GlyphCache::GlyphCache() = default;
GlyphCache::~GlyphCache() = default;

GlyphCache& GlyphCache::Of(Core& core)
{
    if (!core.Glyphs)
        core.Glyphs.reset(new GlyphCache);
    return *core.Glyphs;
}

void GlyphCacheRelease::operator()(GlyphCache* cache) const
{
    delete cache;
}

void GlyphCache::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    if (!enabled)
        Clear();
}

void GlyphCache::Clear()
{
    m_Young = Generation();
    m_Old = Generation();
    m_Fonts.clear();
    ForgetRecent();
}

void GlyphCache::ForgetRecent()
{
    ++m_Type3Epoch;
    if (m_RecentCount == 0)
        return;
    for (Recent& recent : m_Recent)
        recent.used = false;
    m_RecentCount = 0;
}

SizedFont GlyphCache::Sized(const ADP::Dictionary_FontPtr& font, std::int32_t size26)
{
    return Sized(font.GetRef(), size26);
}

SizedFont GlyphCache::Sized(const void* ref, std::int32_t size26)
{
    std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(ref)) ^
                         std::uint64_t(std::uint32_t(size26)) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 30;
    hash *= 0xBF58476D1CE4E5B9ull;
    hash ^= hash >> 27;
    return SizedFont{ref, size26, hash};
}

std::size_t GlyphCache::RecentSlot(const SizedFont& sized, unsigned gid, int phase)
{
    std::uint64_t hash = (sized.hash ^ (std::uint64_t(gid) << 8 | std::uint64_t(phase & 255))) * 0x94D049BB133111EBull;
    return std::size_t(hash >> 32);
}

GlyphCache::Recent* GlyphCache::FindRecent(const SizedFont& sized, unsigned gid, int phase)
{
    if (m_Recent.empty())
        m_Recent.assign(kRecentSlots, Recent{nullptr, nullptr, 0, 0, 0, false});
    const std::size_t mask = m_Recent.size() - 1;
    for (std::size_t slot = RecentSlot(sized, gid, phase) & mask;; slot = (slot + 1) & mask) {
        Recent& recent = m_Recent[slot];
        if (!recent.used || (recent.gid == gid && recent.phase == phase && recent.size26 == sized.size26 &&
                             recent.font == sized.font))
            return &recent;
    }
}

void GlyphCache::EnterRecent(const SizedFont& sized, unsigned gid, int phase, const GlyphBitmap* glyph)
{
    // Looked for again: the table may have been emptied since the glyph was
    // looked for (the young generation grew old while it was made).
    Recent* slot = FindRecent(sized, gid, phase);
    if (slot->used) {
        slot->glyph = glyph;
        return;
    }
    *slot = Recent{sized.font, glyph, sized.size26, gid, std::uint8_t(phase), true};
    if (++m_RecentCount * 2 <= m_Recent.size())
        return;
    if (m_Recent.size() >= kMaxRecentSlots) {
        // Emptied but for this glyph: the others come back as they are found
        // in the young generation's table.
        const Recent entered = *slot;
        for (Recent& recent : m_Recent)
            recent.used = false;
        *FindRecent(sized, gid, phase) = entered;
        m_RecentCount = 1;
        return;
    }
    std::vector<Recent> old(m_Recent.size() * 2, Recent{nullptr, nullptr, 0, 0, 0, false});
    old.swap(m_Recent);
    const std::size_t mask = m_Recent.size() - 1;
    for (const Recent& entry : old) {
        if (!entry.used)
            continue;
        std::size_t at = RecentSlot(Sized(entry.font, entry.size26), entry.gid, entry.phase) & mask;
        while (m_Recent[at].used)
            at = (at + 1) & mask;
        m_Recent[at] = entry;
    }
}

void GlyphCache::SetByteLimit(std::size_t bytes)
{
    m_Ceiling = bytes;
    m_Limit = bytes;
    Clear();
}

void GlyphCache::FitTo(std::uint64_t pixels)
{
    const double bytes = double(pixels) * kBytesPerPixel;
    const std::uint64_t bound =
        bytes >= double(m_Ceiling) ? m_Ceiling : std::max<std::uint64_t>(std::uint64_t(bytes), kMinBytes);
    m_Limit = static_cast<std::size_t>(std::min<std::uint64_t>(bound, m_Ceiling));
}

template <class Map>
typename Map::iterator GlyphCache::Find(Map Generation::*table, const typename Map::key_type& key)
{
    typedef typename Map::mapped_type::element_type Glyph;
    Map& young = m_Young.*table;
    const auto found = young.find(key);
    if (found != young.end())
        return found;
    Map& old = m_Old.*table;
    auto aged = old.find(key);
    if (aged == old.end())
        return young.end();
    // Back into use: the entry moves (its glyph stays where it is) and its
    // bytes count in the young generation.
    const std::size_t bytes = aged->second ? aged->second->Bytes() : sizeof(Glyph);
    auto node = old.extract(aged);
    m_Old.bytes -= std::min(m_Old.bytes, bytes);
    // The font is marked in use before the room is made, which may drop the
    // fonts of the old generation.
    HeldFont& held = m_Fonts.at(key.font);
    held.generation = m_Generation;
    Account(bytes);
    held.generation = m_Generation;
    return (m_Young.*table).insert(std::move(node)).position;
}

void GlyphCache::Hold(const ADP::Dictionary_FontPtr& font)
{
    HeldFont& held = m_Fonts.emplace(font.GetRef(), HeldFont{font, m_Generation}).first->second;
    held.generation = m_Generation;
}

void GlyphCache::Account(std::size_t bytes)
{
    bytes += kEntryOverhead;
    if (m_Young.bytes + bytes > m_Limit / 2 && m_Young.bytes > 0) {
        // The old generation goes, with the fonts that only it used.
        m_Old = std::move(m_Young);
        m_Young = Generation();
        ++m_Generation;
        ForgetRecent();
        for (auto it = m_Fonts.begin(); it != m_Fonts.end();) {
            if (it->second.generation + 1 < m_Generation)
                it = m_Fonts.erase(it);
            else
                ++it;
        }
    }
    m_Young.bytes += bytes;
}

const GlyphBitmap* GlyphCache::Bitmap(const ADP::Dictionary_FontPtr& font, FT_FaceRec_* face, unsigned gid,
                                      std::int32_t size26, int phaseX, int phaseY, int turn)
{
    return Bitmap(Sized(font, size26), font, face, gid, phaseX, phaseY, turn);
}

const GlyphBitmap* GlyphCache::Bitmap(const SizedFont& sized, const ADP::Dictionary_FontPtr& font, FT_FaceRec_* face,
                                      unsigned gid, int phaseX, int phaseY, int turn)
{
    const std::int32_t size26 = sized.size26;
    const int phase = (turn * kPhases + phaseX) * kPhases + phaseY;
    const Key key = {sized.font, gid, size26, double(phase)};
    if (m_Enabled) {
        const Recent* recent = FindRecent(sized, gid, phase);
        if (recent->used)
            return recent->glyph;
        const auto found = Find(&Generation::bitmaps, key);
        if (found != m_Young.bitmaps.end()) {
            // Found in the young generation (moved there if it was old).
            EnterRecent(sized, gid, phase, found->second.get());
            return found->second.get();
        }
    }
    ++m_Made;
    // The shape is loaded once for all positions.
    const Shape* shape = nullptr;
    if (m_Enabled) {
        const Key shapeKey = {sized.font, gid, size26, 0.0};
        auto found = Find(&Generation::shapes, shapeKey);
        if (found == m_Young.shapes.end()) {
            std::unique_ptr<Shape> loaded(new Shape);
            if (!LoadShape(face, gid, *loaded))
                loaded.reset();
            Account(loaded ? loaded->Bytes() : sizeof(Shape));
            Hold(font);
            found = m_Young.shapes.emplace(shapeKey, std::move(loaded)).first;
        }
        shape = found->second.get();
    } else {
        m_ScratchShape.reset(new Shape);
        if (LoadShape(face, gid, *m_ScratchShape))
            shape = m_ScratchShape.get();
    }
    std::unique_ptr<GlyphBitmap> made;
    if (shape)
        made = RenderBitmap(face->glyph->library, *shape, FT_Pos(phaseX * 64 / kPhases), FT_Pos(phaseY * 64 / kPhases),
                            turn);
    const std::size_t bytes = made ? made->Bytes() : sizeof(GlyphBitmap);
    const GlyphBitmap* kept = Keep(&Generation::bitmaps, key, std::move(made), m_ScratchBitmap, font, bytes);
    // Kept last, so in the young generation.
    if (m_Enabled)
        EnterRecent(sized, gid, phase, kept);
    return kept;
}

const GlyphOutline* GlyphCache::Outline(const ADP::Dictionary_FontPtr& font,
                                        AGG::font_engine_freetype_base_pdl& engine, unsigned gid,
                                        std::int32_t size26, double approximationScale)
{
    const Key key = {font.GetRef(), gid, size26, approximationScale};
    if (m_Enabled) {
        const auto found = Find(&Generation::outlines, key);
        if (found != m_Young.outlines.end())
            return found->second.get();
    }
    ++m_Made;
    std::unique_ptr<GlyphOutline> made(new GlyphOutline);
    if (!FlattenOutline(engine, gid, approximationScale, *made))
        made.reset();
    const std::size_t bytes = made ? made->Bytes() : sizeof(GlyphOutline);
    return Keep(&Generation::outlines, key, std::move(made), m_ScratchOutline, font, bytes);
}

Type3Glyph* GlyphCache::FindType3(const Type3Key& key)
{
    if (!m_Enabled)
        return nullptr;
    if (!m_RecentType3On) {
        const auto found = Find(&Generation::type3, key);
        return found == m_Young.type3.end() ? nullptr : found->second.get();
    }
    if (m_RecentType3.empty())
        m_RecentType3.assign(kRecentType3Slots, RecentType3{Type3Key(), nullptr, 0});
    RecentType3& recent = m_RecentType3[Type3KeyHash()(key) % kRecentType3Slots];
    if (recent.epoch == m_Type3Epoch && recent.key == key)
        return recent.glyph;
    const auto found = Find(&Generation::type3, key);
    if (found == m_Young.type3.end())
        return nullptr;
    // Found in the young generation (moved there if it was old), where it
    // stays until the epoch moves on.
    recent = RecentType3{key, found->second.get(), m_Type3Epoch};
    return recent.glyph;
}

void GlyphCache::KeepType3(const ADP::Dictionary_FontPtr& font, const Type3Key& key,
                           std::unique_ptr<Type3Glyph> glyph)
{
    if (!m_Enabled || !glyph)
        return;
    Account(glyph->Bytes());
    Hold(font);
    // A glyph kept again under its key replaces the one found before.
    ++m_Type3Epoch;
    m_Young.type3[key] = std::move(glyph);
}

template <class Glyph>
const Glyph* GlyphCache::Keep(Table<Glyph> Generation::*table, const Key& key, std::unique_ptr<Glyph> made,
                              std::unique_ptr<Glyph>& scratch, const ADP::Dictionary_FontPtr& font,
                              std::size_t bytes)
{
    if (!m_Enabled) {
        scratch = std::move(made);
        return scratch.get();
    }
    Account(bytes);
    Hold(font);
    return (m_Young.*table).emplace(key, std::move(made)).first->second.get();
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
