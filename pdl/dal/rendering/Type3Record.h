#pragma once
// The record of a Type 3 glyph's run while its drawing is being kept: what
// its stencil masks drew (Type3Glyph), and whether everything it painted
// went there. Included only by the renderer's files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <agg_trans_affine.h>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/rendering/GlyphCache.h"
#include "pdl/dal/rendering/Renderer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

struct Renderer::Type3Record {
    // Passed to the procedure's run: sees every painting operator, and the
    // forms entered.
    struct Watch : RenderMonitor {
        explicit Watch(Type3Record& record) : m_Record(record) {}
        bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override;
        void EnteringXObjectForm(const std::string& name) override;
        Type3Record& m_Record;
    };

    Type3Record() : watch(*this) {}
    Type3Record(const Type3Record&) = delete;
    Type3Record& operator=(const Type3Record&) = delete;

    Watch watch;
    GlyphCache* cache = nullptr;
    GlyphCache::Type3Key key;
    ADP::Dictionary_FontPtr font;
    std::unique_ptr<Type3Glyph> glyph;
    // The device matrix the glyph started with, and the paint.
    agg::trans_affine start;
    std::uint8_t color[5] = {0, 0, 0, 0, 0};
    // The target the glyph started on.
    const std::uint8_t* buffer = nullptr;
    // Names in the procedure are looked up in the font's own resources, so
    // that an XObject it names is the same on every page.
    bool ownResources = false;
    // The cm matrices in force since the start (six values each), and where
    // the chain stood at each q still open.
    std::vector<double> chain;
    std::vector<std::size_t> saves;
    // Every paint so far went into the record.
    bool usable = true;
    // What the run showed may be kept (false when a stencil met the edge of
    // the area drawn, which another position of the glyph may not).
    bool keep = true;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
