#include "pdl/dal/rendering/FontEngine.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace Talvorennick {
namespace PDL {
namespace AGG {

namespace {

const std::size_t kSignatureSize = 496;
// Outline coordinates are kept below 2^30 in 26.6 so that the serialised
// form, which shifts them left by one, stays inside 32 bits.
const double kMaxCoordinate26p6 = 1073741823.0;

// int(v) for any double: NaN gives 0, values beyond the int range saturate.
int SaturatedInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

// Pixels to 26.6 as AGG rounds them (+0.5, then toward zero), kept in range.
agg::int32 To26p6(double v)
{
    double scaled = v * 64.0 + 0.5;
    if (!(scaled == scaled))
        scaled = 0;
    if (scaled > kMaxCoordinate26p6)
        scaled = kMaxCoordinate26p6;
    if (scaled < -kMaxCoordinate26p6)
        scaled = -kMaxCoordinate26p6;
    return agg::int32(scaled);
}

enum VertexKind { kMoveTo = 0, kLineTo = 1, kCurve3 = 2, kCurve4 = 3 };

// The decomposition state handed to FreeType's outline walk.
struct Decomposer {
    std::vector<agg::int32>* out;
    const agg::trans_affine* matrix;
    bool flip;

    // The serialised vertex of AGG's vertex_integer<int, 6>, built with
    // unsigned arithmetic (a negative value shifted left is undefined).
    void Add(const FT_Vector* v, VertexKind kind)
    {
        double x = double(v->x) / 64.0;
        double y = double(v->y) / 64.0;
        if (flip)
            y = -y;
        matrix->transform(&x, &y);
        const agg::int32u ix = agg::int32u(To26p6(x));
        const agg::int32u iy = agg::int32u(To26p6(y));
        out->push_back(agg::int32(((ix << 1) & ~1u) | (unsigned(kind) & 1u)));
        out->push_back(agg::int32(((iy << 1) & ~1u) | (unsigned(kind) >> 1)));
    }
};

int MoveTo(const FT_Vector* to, void* user)
{
    static_cast<Decomposer*>(user)->Add(to, kMoveTo);
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    static_cast<Decomposer*>(user)->Add(to, kLineTo);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    Decomposer* d = static_cast<Decomposer*>(user);
    d->Add(control, kCurve3);
    d->Add(to, kCurve3);
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    Decomposer* d = static_cast<Decomposer*>(user);
    d->Add(control1, kCurve4);
    d->Add(control2, kCurve4);
    d->Add(to, kCurve4);
    return 0;
}

// The em size a face was set to, in pixels, along x or y: its scale of
// font units, or its whole pixels for a face without them.
double PixelSize(FT_Face face, bool y)
{
    if (!face || !face->size)
        return 0;
    const FT_Size_Metrics& metrics = face->size->metrics;
    if (face->units_per_EM == 0)
        return y ? metrics.y_ppem : metrics.x_ppem;
    return double(y ? metrics.y_scale : metrics.x_scale) * face->units_per_EM / (65536.0 * 64.0);
}

// The coordinate of a serialised value, in pixels.
double Coordinate(agg::int32 stored)
{
    return double(stored >> 1) / 64.0;
}

} // namespace

font_engine_freetype_base_pdl::font_engine_freetype_base_pdl()
    : m_change_stamp(0), m_last_error(0), m_char_map(0), m_signature(new char[kSignatureSize]),
      m_signature_stale(false), m_height(0),
      m_width(0), m_hinting(false), m_flip_y(false), m_face(nullptr), m_resolution(0), m_glyph_index(0),
      m_data_size(0), m_bounds(1, 1, 0, 0), m_advance_x(0), m_advance_y(0)
{
    m_signature[0] = 0;
}

font_engine_freetype_base_pdl::~font_engine_freetype_base_pdl()
{
    delete[] m_signature;
}

bool font_engine_freetype_base_pdl::load_font(FT_FaceRec_* face)
{
    if (face != m_face) {
        // Without a face the fields may change while the text stays.
        if (!face)
            write_signature();
        m_face = face;
        update_char_size();
        update_signature();
    }
    return true;
}

bool font_engine_freetype_base_pdl::height(double h)
{
    m_height = unsigned(SaturatedInt(h * 64.0));
    if (!m_face)
        return false;
    update_char_size();
    update_signature();
    return true;
}

bool font_engine_freetype_base_pdl::width(double w)
{
    m_width = unsigned(SaturatedInt(w * 64.0));
    if (!m_face)
        return false;
    update_char_size();
    update_signature();
    return true;
}

void font_engine_freetype_base_pdl::flip_y(bool flip)
{
    m_flip_y = flip;
    update_signature();
}

void font_engine_freetype_base_pdl::hinting(bool h)
{
    m_hinting = h;
    update_signature();
}

void font_engine_freetype_base_pdl::transform(const agg::trans_affine& matrix)
{
    m_matrix = matrix;
    update_signature();
}

void font_engine_freetype_base_pdl::update_char_size()
{
    if (!m_face)
        return;
    // The size is kept in 26.6 as asked, not cut to whole pixels, so that
    // glyphs come at their exact size; below one pixel per em FreeType is
    // given one pixel (it refuses less), and pixel_width and pixel_height
    // tell the size it took. A stored value that is negative as an int (a
    // negative size) counts as nothing.
    const FT_F26Dot6 w = int(m_width) < 64 ? 64 : FT_F26Dot6(m_width);
    const FT_F26Dot6 h = int(m_height) < 64 ? 64 : FT_F26Dot6(m_height);
    const FT_UInt resolution = FT_UInt(m_resolution ? m_resolution : 72);
    m_last_error = FT_Set_Char_Size(m_face, w, h, resolution, resolution);
}

double font_engine_freetype_base_pdl::pixel_width() const
{
    return PixelSize(m_face, false);
}

double font_engine_freetype_base_pdl::pixel_height() const
{
    return PixelSize(m_face, true);
}

void font_engine_freetype_base_pdl::update_signature()
{
    if (!m_face)
        return;
    m_signature_stale = true;
    ++m_change_stamp;
}

const char* font_engine_freetype_base_pdl::font_signature() const
{
    write_signature();
    return m_signature;
}

void font_engine_freetype_base_pdl::write_signature() const
{
    if (!m_signature_stale)
        return;
    m_signature_stale = false;
    int written = std::snprintf(m_signature, kSignatureSize, "%u,%d:%dx%d,%d,%d,%08X", m_char_map, m_resolution,
                                int(m_height), int(m_width), int(m_hinting), int(m_flip_y), 0u);
    double values[6];
    m_matrix.store_to(values);
    if (written > 0 && std::size_t(written) < kSignatureSize)
        std::snprintf(m_signature + written, kSignatureSize - std::size_t(written), ",%08X%08X%08X%08X%08X%08X",
                      unsigned(SaturatedInt(values[0] * 65536.0)), unsigned(SaturatedInt(values[1] * 65536.0)),
                      unsigned(SaturatedInt(values[2] * 65536.0)), unsigned(SaturatedInt(values[3] * 65536.0)),
                      unsigned(SaturatedInt(values[4] * 65536.0)), unsigned(SaturatedInt(values[5] * 65536.0)));
}

bool font_engine_freetype_base_pdl::prepare_glyph(unsigned glyph_index)
{
    m_glyph_index = glyph_index;
    if (!m_face)
        return false;
    const FT_Int32 flags = m_hinting ? (FT_LOAD_NO_BITMAP | FT_LOAD_FORCE_AUTOHINT)
                                     : (FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
    m_last_error = FT_Load_Glyph(m_face, glyph_index, flags);
    if (m_last_error != 0)
        return false;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    std::vector<agg::int32> outline;
    Decomposer decomposer = {&outline, &m_matrix, m_flip_y};
    FT_Outline_Funcs funcs;
    funcs.move_to = &MoveTo;
    funcs.line_to = &LineTo;
    funcs.conic_to = &ConicTo;
    funcs.cubic_to = &CubicTo;
    funcs.shift = 0;
    funcs.delta = 0;
    if (slot->outline.n_points > 0 && FT_Outline_Decompose(&slot->outline, &funcs, &decomposer) != 0)
        return false;
    m_outline.swap(outline);
    m_data_size = unsigned(m_outline.size() * sizeof(agg::int32));
    if (m_outline.empty()) {
        m_bounds = agg::rect_i(0, 0, 0, 0);
    } else {
        double x1 = 1e100, y1 = 1e100, x2 = -1e100, y2 = -1e100;
        for (std::size_t i = 0; i + 1 < m_outline.size(); i += 2) {
            const double x = Coordinate(m_outline[i]);
            const double y = Coordinate(m_outline[i + 1]);
            x1 = x < x1 ? x : x1;
            y1 = y < y1 ? y : y1;
            x2 = x > x2 ? x : x2;
            y2 = y > y2 ? y : y2;
        }
        m_bounds = agg::rect_i(int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2)));
    }
    double ax = double(slot->advance.x) / 64.0;
    double ay = double(slot->advance.y) / 64.0;
    m_matrix.transform(&ax, &ay);
    m_advance_x = ax;
    m_advance_y = ay;
    return true;
}

void font_engine_freetype_base_pdl::write_glyph_to(agg::int8u* data) const
{
    if (data && m_data_size)
        std::memcpy(data, m_outline.data(), m_data_size);
}

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
