#pragma once
// The glyph source of the renderer's text drawing: a reduced FreeType font
// engine for Anti-Grain Geometry's glyph cache (font_cache_manager). It opens
// no fonts: it adopts a face that the font services opened, and it produces
// glyphs only as outlines, loaded without embedded bitmaps and transformed by
// its matrix while they are decomposed. The outline is handed to the cache
// in the serialised form of AGG's integer path storage (two 32-bit integers
// per vertex, 26.6 fixed point, the command in the low bits), which AGG's
// serialized_integer_path_adaptor reads back.
//
// The signature that keys the cache's font entries leaves the face out, so
// the caller empties the glyphs cached under it whenever the face changes. It
// is written only when asked for; every change of the fields it shows still
// moves the change stamp at once.
#include <cstdint>
#include <vector>

#include <agg_basics.h>
#include <agg_font_cache_manager.h>
#include <agg_path_storage_integer.h>
#include <agg_scanline_storage_aa.h>
#include <agg_scanline_storage_bin.h>
#include <agg_trans_affine.h>

struct FT_FaceRec_;

namespace Talvorennick {
namespace PDL {
namespace AGG {

class font_engine_freetype_base_pdl {
public:
    typedef agg::serialized_integer_path_adaptor<int, 6> path_adaptor_type;
    typedef agg::serialized_scanlines_adaptor_aa<agg::int8u> gray8_adaptor_type;
    typedef agg::serialized_scanlines_adaptor_bin mono_adaptor_type;
    typedef agg::serialized_scanlines_adaptor_aa<agg::int8u>::embedded_scanline gray8_scanline_type;
    typedef agg::serialized_scanlines_adaptor_bin::embedded_scanline mono_scanline_type;

    font_engine_freetype_base_pdl();
    ~font_engine_freetype_base_pdl();
    font_engine_freetype_base_pdl(const font_engine_freetype_base_pdl&) = delete;
    font_engine_freetype_base_pdl& operator=(const font_engine_freetype_base_pdl&) = delete;

    // Adopts the face (not owned); the same face again changes nothing.
    // Always true.
    bool load_font(FT_FaceRec_* face);
    // Store int(size × 64); with a face, also set FreeType's size in 26.6
    // (at least one pixel) and update the signature. False without a face.
    bool height(double h);
    bool width(double w);
    void flip_y(bool flip);
    void hinting(bool h);
    void transform(const agg::trans_affine& matrix);

    // Loads and decomposes one glyph; false (the previous glyph kept) when
    // FreeType cannot load it.
    bool prepare_glyph(unsigned glyph_index);
    // Copies the serialised outline; nothing for a null buffer.
    void write_glyph_to(agg::int8u* data) const;
    // Never: outlines have no kerning here.
    bool add_kerning(unsigned, unsigned, double*, double*) { return false; }

    int change_stamp() const { return m_change_stamp; }
    // Written when asked for: the renderer sets the engine for every string
    // and never reads it.
    const char* font_signature() const;
    int last_error() const { return m_last_error; }
    unsigned glyph_index() const { return m_glyph_index; }
    unsigned data_size() const { return m_data_size; }
    agg::glyph_data_type data_type() const { return agg::glyph_data_outline; }
    const agg::rect_i& bounds() const { return m_bounds; }
    double advance_x() const { return m_advance_x; }
    double advance_y() const { return m_advance_y; }
    unsigned height26p6() const { return m_height; }
    // The em size FreeType took, in pixels (0 without a face).
    double pixel_width() const;
    double pixel_height() const;
    unsigned width26p6() const { return m_width; }
    FT_FaceRec_* face() const { return m_face; }

private:
    void update_signature();
    void write_signature() const;
    void update_char_size();

    int m_change_stamp;
    int m_last_error;
    unsigned m_char_map;
    char* m_signature;
    // The fields changed since the text was last written.
    mutable bool m_signature_stale;
    unsigned m_height;
    unsigned m_width;
    bool m_hinting;
    bool m_flip_y;
    FT_FaceRec_* m_face;
    int m_resolution;
    unsigned m_glyph_index;
    unsigned m_data_size;
    agg::rect_i m_bounds;
    double m_advance_x;
    double m_advance_y;
    agg::trans_affine m_matrix;
    // The outline of the last glyph, already in serialised form.
    std::vector<agg::int32> m_outline;
};

// The glyph cache of the renderer: 32 font entries over one engine.
typedef agg::font_cache_manager<font_engine_freetype_base_pdl> font_cache_manager_pdl;

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
