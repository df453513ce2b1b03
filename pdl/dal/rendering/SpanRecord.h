#pragma once
// The spans a drawing hands to a pixel format, kept instead of blended, and
// blended later at a whole-pixel offset through any base renderer: the same
// colours and covers in the same order, so that the pixels come out as if
// the drawing had been made there. A tiling pattern's cell is drawn once
// this way for each sub-pixel position of its origin and repeated.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <agg_basics.h>

namespace Talvorennick {
namespace PDL {
namespace AGG {

// Thrown by a record that has grown past its bound; the drawing stops there.
struct span_record_full {
};

template <class Color>
class span_record {
public:
    typedef Color color_type;
    typedef agg::int8u cover_type;

    // At most `max_bytes` of colours and covers.
    explicit span_record(std::size_t max_bytes) : m_max_bytes(max_bytes) {}

    void add_pixel(int x, int y, const Color& c, cover_type cover) { add(kind_pixel, x, y, 1, &c, 0, nullptr, cover); }
    void add_hline(int x, int y, unsigned len, const Color& c, cover_type cover)
    {
        add(kind_hline, x, y, len, &c, 0, nullptr, cover);
    }
    void add_solid_hspan(int x, int y, unsigned len, const Color& c, const cover_type* covers)
    {
        add(kind_solid_hspan, x, y, len, &c, 0, covers, 0);
    }
    void add_solid_vspan(int x, int y, unsigned len, const Color& c, const cover_type* covers)
    {
        add(kind_solid_vspan, x, y, len, &c, 0, covers, 0);
    }
    void add_color_hspan(int x, int y, unsigned len, const Color* colors, const cover_type* covers, cover_type cover)
    {
        add(kind_color_hspan, x, y, len, colors, len, covers, cover);
    }

    bool empty() const { return m_spans.empty(); }

    // Blends every span, moved by (dx, dy), through `base` (a renderer_base,
    // which clips to its box).
    template <class BaseRenderer>
    void replay(BaseRenderer& base, int dx, int dy) const
    {
        for (const span& s : m_spans) {
            const int x = s.x + dx, y = s.y + dy;
            const cover_type* covers = s.covers == no_covers ? nullptr : &m_covers[s.covers];
            const Color& c = m_colors[s.color];
            switch (s.kind) {
            case kind_pixel:
                base.blend_pixel(x, y, c, s.cover);
                break;
            case kind_hline:
                base.blend_hline(x, y, x + int(s.len) - 1, c, s.cover);
                break;
            case kind_solid_hspan:
                base.blend_solid_hspan(x, y, int(s.len), c, covers);
                break;
            case kind_solid_vspan:
                base.blend_solid_vspan(x, y, int(s.len), c, covers);
                break;
            default:
                base.blend_color_hspan(x, y, int(s.len), &c, covers, s.cover);
                break;
            }
        }
    }

private:
    enum kind_e { kind_pixel, kind_hline, kind_solid_hspan, kind_solid_vspan, kind_color_hspan };
    static const std::size_t no_covers = ~std::size_t(0);
    struct span {
        kind_e kind;
        int x;
        int y;
        unsigned len;
        std::size_t color;
        std::size_t covers;
        cover_type cover;
    };

    void add(kind_e kind, int x, int y, unsigned len, const Color* colors, unsigned count, const cover_type* covers,
             cover_type cover)
    {
        m_bytes += sizeof(span) + (count ? count : 1) * sizeof(Color) + (covers ? len : 0);
        if (m_bytes > m_max_bytes)
            throw span_record_full();
        const span s = {kind, x, y, len, m_colors.size(), covers ? m_covers.size() : no_covers, cover};
        m_colors.insert(m_colors.end(), colors, colors + (count ? count : 1));
        if (covers)
            m_covers.insert(m_covers.end(), covers, covers + len);
        m_spans.push_back(s);
    }

    std::vector<span> m_spans;
    std::vector<Color> m_colors;
    std::vector<cover_type> m_covers;
    std::size_t m_bytes = 0;
    std::size_t m_max_bytes;
};

} // namespace AGG
} // namespace PDL
} // namespace Talvorennick
