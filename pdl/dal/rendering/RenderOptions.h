#pragma once
// What a caller of the renderer chooses: which content a run draws, who is
// asked before each operator, and how the area drawn is rounded to pixels.
// Kept apart from Renderer.h so that pages and the content editor name them
// without the renderer's drawing machinery.
#include <string>

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operator;
} // namespace Content
} // namespace ADP
namespace DAL {
namespace Rendering {

// What a run draws; the caller fills it in.
struct RenderOptions {
    bool m_RenderText = true;
    bool m_RenderImages = true;
    bool m_RenderForms = true;
    bool m_RenderPaths = true;
    // W, W* and the clipping text modes take effect.
    bool m_ApplyClipping = true;
    // The first operator that fails ends the run. Otherwise a failing
    // operator is skipped with a warning and the run goes on.
    bool m_Strict = false;
    // Approximation scale of glyph outlines.
    double m_GlyphApproximationScale = 2.0;
    // Shading patches subdivided to 0.01 instead of 0.05.
    bool m_FineShading = true;
    // Scaled images resampled instead of sampled nearest-neighbour.
    bool m_ResampleImages = true;
    // Strokes widened to a minimum device width that depends on the scale.
    bool m_MinLineWidth = true;
    // Small upright text drawn from FreeType's anti-aliased bitmaps.
    bool m_GlyphBitmaps = true;
    // Images drawn much smaller than their size averaged down first.
    bool m_DownsampleImages = true;
    // A Tf naming no font of the resources, with no font set before,
    // takes the standard font of that short name.
    bool m_StandardFontFallback = false;
    // The run draws a page's content. A page is a group of its own over the
    // paper: blend modes other than Normal meet only what the page painted,
    // never the paper (Renderer::Render draws such a page into a transparent
    // layer first). Other runs blend with what the target holds.
    bool m_PageGroup = false;
};

// Asked before each operator; implemented by the caller.
class RenderMonitor {
public:
    // True lets the operator paint; false keeps a painting operator from
    // painting while its effect on the state still takes place.
    virtual bool BeforeOperatorProcessing(const ADP::Content::Operator& op) = 0;
    // Around the run of a form XObject drawn by Do, with its resource name.
    virtual void EnteringXObjectForm(const std::string& name) {}
    virtual void ExitingXObjectForm(const std::string& name) {}
    virtual ~RenderMonitor() = default;
};

// How the device rectangle of the area drawn is rounded.
enum class RectAdjustment : int { None = 0, Inward = 1, Outward = 2, Nearest = 3 };

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
