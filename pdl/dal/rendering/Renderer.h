#pragma once
// The renderer: PDF content operators drawn into a pixel buffer that the
// caller owns, in one of six pixel formats (gray, RGB or CMYK, each with or
// without alpha, 8 bits per component). One renderer stands for one target;
// Render runs one operator list into it (a page's content, then its
// annotations, all into the same pixels).
//
// The drawing machinery (Anti-Grain Geometry pixel formats, rasterisers,
// glyph engine) lives in Pipelines (RendererPipelines.h), which only the
// renderer's own files include; the glyphs drawn are kept by the document
// (GlyphCache.h), for every renderer of it. The handlers of the operators are split by
// subject over the RendererXxx.cpp files; text, images, shadings, patterns
// and transparency are entry points whose bodies the later renderer work
// fills in (see the files of those names).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_array.hpp>
#include <boost/shared_ptr.hpp>

#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include "CEL/Geometry.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/ClipRegion.h"
#include "pdl/dal/rendering/RenderOptions.h"
#include "pdl/dal/rendering/RenderTarget.h"

struct FT_FaceRec_;

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
} // namespace CEL
namespace PDL {
namespace COS {
class WarningsHeld;
} // namespace COS
namespace ADP {
class ColorSpace;
class Dictionary_Font;
class Dictionary_Pattern_Type2;
class Dictionary_Resource;
class Dictionary_SoftMask;
class Function;
class Shading;
class Stream_Pattern_Type1;
class Stream_XObject_Form;
class Stream_XObject_Image;
namespace Content {
class Consumer;
class Operator;
class Operators;
} // namespace Content
} // namespace ADP
namespace DAL {

class Core;
struct SampleFormat;
namespace FontKit {
class BasicFont;
}

namespace Rendering {

// Thrown by drawing that a pattern cell being recorded cannot hold.
struct TileNotRecordable {
};

// A path of double vertices with AGG's commands: move-to, line-to and
// end-of-polygon (curves are flattened when they are added).
typedef agg::path_base<agg::vertex_block_storage<double, 8, 256> > PathStorage;
// The anti-aliased rasteriser of every drawing, which applies the clip
// (Rasterizer.h).
class Rasterizer;

struct ImageStore;
struct Pipelines;
struct GlyphBitmap;
struct GlyphOutline;
struct SizedFont;
struct Type3Glyph;
struct Type3Stencil;
struct StencilPlacement;
class GlyphCache;
class Context;
class OptionalContent;
class TargetGuard;
class VertexSource;

class Renderer : private boost::noncopyable {
public:
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesPtr;
    typedef ADP::Memory::SwapablePtr<ADP::ColorSpace> ColorSpacePtr;

    // What a run draws, who is asked before each operator and how the area
    // drawn is rounded (RenderOptions.h).
    typedef RenderOptions Options;
    typedef RenderMonitor Monitor;
    typedef Rendering::RectAdjustment RectAdjustment;

    // The graphics state: a value, copied by q and restored by Q.
    class GraphicsState {
    public:
        GraphicsState();
        GraphicsState(const GraphicsState& other);
        GraphicsState& operator=(const GraphicsState& other);
        GraphicsState(GraphicsState&& other);
        GraphicsState& operator=(GraphicsState&& other);
        ~GraphicsState();
        // Every field back to its initial value.
        void Reset();

        // User space to device pixels, device y upward.
        agg::trans_affine m_CTM;
        // In device pixels; in force only while m_HasClip is set.
        ClipRegion m_Clip;
        bool m_HasClip = false;
        // Changes with every new clip, so that what was made of one clip
        // (its scanlines) can be kept while it is in force.
        std::uint64_t m_ClipVersion = 0;
        ColorSpacePtr m_StrokeColorSpace;
        ColorSpacePtr m_FillColorSpace;
        // Components in the target's colour model, 0 to 1.
        std::vector<double> m_StrokeColor;
        ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1> m_StrokeTilingPattern;
        ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2> m_StrokeShadingPattern;
        std::vector<double> m_FillColor;
        ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1> m_FillTilingPattern;
        ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2> m_FillShadingPattern;
        double m_CharSpacing = 0;
        double m_WordSpacing = 0;
        double m_HorizScaling = 1.0;
        double m_Leading = 0;
        ADP::Memory::SwapablePtr<ADP::Dictionary_Font> m_Font;
        double m_FontSize = 0;
        std::int32_t m_TextRenderingMode = 0;
        double m_TextRise = 0;
        double m_LineWidth = 1.0;
        std::int32_t m_LineCap = 0;
        std::int32_t m_LineJoin = 0;
        double m_MiterLimit = 10.0;
        std::vector<double> m_DashArray;
        double m_DashPhase = 0;
        // 0 AbsoluteColorimetric, 1 RelativeColorimetric, 2 Saturation, 3 Perceptual.
        std::int32_t m_RenderingIntent = 1;
        // 1 Normal, 14 Multiply, 15 Screen, 16 Overlay, 17 Darken, 18 Lighten,
        // 19 ColorDodge, 20 ColorBurn, 21 HardLight, 22 SoftLight,
        // 23 Difference, 24 Exclusion.
        std::int32_t m_BlendMode = 1;
        ADP::Memory::SwapablePtr<ADP::Dictionary_SoftMask> m_SoftMask;
        // One coverage byte per target pixel; shared between copies.
        boost::shared_array<std::uint8_t> m_SoftMaskData;
        // The mask's bytes cover m_SoftMaskSize pixels (width, height) from
        // device pixel m_SoftMaskOrigin, row by row upward; every pixel
        // outside has the value m_SoftMaskOutside.
        std::uint32_t m_SoftMaskSize[2] = {0, 0};
        std::int32_t m_SoftMaskOrigin[2] = {0, 0};
        std::uint8_t m_SoftMaskOutside = 0;
        boost::shared_array<std::uint8_t> m_GroupBuffer;
        double m_StrokeAlpha = 1.0;
        double m_FillAlpha = 1.0;
        bool m_AlphaIsShape = false;
        bool m_StrokeOverprint = false;
        bool m_FillOverprint = false;
        std::uint8_t m_OverprintMode = 0;
        ADP::Memory::SwapablePtr<ADP::Function> m_BlackGeneration;
        ADP::Memory::SwapablePtr<ADP::Function> m_UndercolorRemoval;
        bool m_BlackGenerationDefault = true;
        bool m_UndercolorRemovalDefault = true;
        double m_Flatness = 1.0;
    };

    // Checks the arguments and clears the target to the background (alpha
    // bytes 0). A stride of 0 stands for −(bytes per pixel × width): packed
    // rows, top row first; a negative stride puts the top row first, a
    // positive one the bottom row. Fails with "PDL::ERR_WRONG_PARAM": a null
    // buffer; a background value outside [0, 1] (the value); a background
    // count other than 0 or the model's (the count); a stride shorter than a
    // row (the stride); an empty rectangle. A colour space outside 1 to 6:
    // "PDL::ERR_INCONSISTENCY". Nothing is written before the checks pass.
    // A target 1 pixel wide or high is cleared and never drawn into.
    Renderer(const RenderTarget& target, std::vector<double> background, const RectAltUS& rect);
    ~Renderer();

    // Runs `operators` into the target: `m_Rect` maps onto the whole target
    // turned clockwise by `rotation`, and only the device image of `area`
    // (rounded by `adjustment`) is drawn. A null core, an empty area or one
    // that does not overlap m_Rect with positive area, or a rotation other
    // than a right angle: "PDL::ERR_WRONG_PARAM". Errors of the run pass on;
    // the saved states are discarded on every exit. With
    // Options::m_PageGroup, content that blends with a mode other than
    // Normal on a target without alpha is drawn into a transparent layer that
    // is then laid on the background.
    void Render(boost::shared_ptr<Core> core, RectAltUS area, const CEL::RightAnglesDegs& rotation,
                RectAdjustment adjustment, const ADP::Content::Operators& operators, ResourcesPtr resources,
                const Options& options, Monitor* monitor, CEL::ProgressMonitor* progress);

    // Render of a content drawn as it is read, without a monitor or progress:
    // `read` runs the content's reader into the consumer it is given, and
    // each operator is drawn as it comes and kept by no one, so that the
    // content's operators never stand all at once. The warnings come as
    // Render's would: those of the read (`read`'s own), of `resources` and
    // the run's start, of the search for blend modes, then of the drawing.
    // False, with no warning given and the target partly drawn, where
    // Render would not draw straight what `read` gives: a run whose checks
    // fail, a target 1 pixel wide or high, or with Options::m_PageGroup
    // content that blends (found at the first operator that does, where the
    // read stops); the caller then draws the content with Render on a new
    // renderer. Other errors of the run pass on, with the warnings before.
    bool RenderRead(boost::shared_ptr<Core> core, RectAltUS area, const CEL::RightAnglesDegs& rotation,
                    RectAdjustment adjustment, const std::function<void(ADP::Content::Consumer&)>& read,
                    const std::function<ResourcesPtr()>& resources, const Options& options);
    // A form's content text at least this long, that only the search for
    // blend modes of such a run would parse, is drawn as it is read too; a
    // shorter one is parsed and kept, as a form drawn often is small.
    static const std::size_t kReadFormFrom = 256 * 1024;

    // The interpreter loop against the current state; re-entered for nested
    // content (forms, pattern cells, glyph procedures, soft masks). Nothing
    // on a target 1 pixel wide or high.
    void ProcessOperators(const Options& options, Core& core, ResourcesPtr resources,
                          const ADP::Content::Operators& operators, Monitor* monitor, CEL::ProgressMonitor* progress);

    // The operators that Options::m_RenderText switches off.
    static bool IsTextOperator(const ADP::Content::Operator& op);

    // --- Read access for callers and tests ---
    const GraphicsState& GetState() const { return m_State; }
    std::size_t GetSavedStatesCount() const { return m_SavedStates.size(); }
    double GetPixelsPerUnitX() const { return m_PixelsPerUnitX; }
    double GetPixelsPerUnitY() const { return m_PixelsPerUnitY; }
    double GetDeviceScale() const { return m_DeviceScale; }
    // xmin, ymin, xmax, ymax of the area drawn by the last run.
    const double* GetDeviceArea() const { return m_DeviceArea; }
    std::size_t GetColorCacheSize() const { return m_ColorCache.size(); }
    std::size_t GetColorConversions() const { return m_ColorConversions; }
    bool IsInTextObject() const { return m_InTextObject; }
    bool IsPathOpen() const { return m_PathOpen; }
    // Points held by the path being built (curves flattened).
    std::size_t GetPathVertexCount() const { return m_Path.total_vertices(); }
    std::uint16_t GetCompatDepth() const { return m_CompatDepth; }

    // Glyphs drawn since the renderer was built, by the way they were drawn.
    struct TextCounts {
        std::size_t bitmaps = 0;
        std::size_t outlines = 0;
        std::size_t type3 = 0;
        // Of those, the glyphs whose procedures ran (the others were drawn
        // from the document's glyph cache).
        std::size_t type3Procedures = 0;
    };
    const TextCounts& GetTextCounts() const { return m_TextCounts; }
    // The document's glyph cache (on by default) changes no pixel; off, the
    // renderer makes every glyph anew. Glyphs this renderer had made so far,
    // for tests of the cache.
    void SetGlyphCacheEnabled(bool enabled);
    std::size_t GetGlyphsMade() const;

    // Most saved states; a q beyond is ignored with a warning.
    static const std::size_t kMaxSavedStates = 4096;
    // Most nested runs (forms, pattern cells, glyph procedures, soft masks)
    // inside one another; a deeper one is refused.
    static const unsigned kMaxNesting = 32;
    // Most form runs in one run, so that forms drawing each other many
    // times cannot multiply without end.
    static const std::size_t kMaxNestedRuns = 200000;
    // Entries the colour cache holds before it is emptied.
    static const std::size_t kMaxColorCache = 10000;
    // Most bytes the offscreen buffers of groups, soft masks and paint
    // layers hold at one time; a buffer beyond is refused.
    static const std::size_t kMaxLayerBytes = std::size_t(512) << 20;
    // Most bytes the coverage masks of clips hold at one time (each clip
    // state that is no rectangle holds one over its box); a clip beyond
    // clips everything away, with a warning.
    static const std::size_t kMaxClipMaskBytes = std::size_t(512) << 20;
    // Another bound for the masks, for tests of it.
    void SetClipMaskLimit(std::size_t bytes);
    // Whether tiling patterns' cells take an image's reduction, conversion
    // and spans kept from the cells before, an image drawn again elsewhere
    // takes the pixels converted whole at its earlier drawing, and an area
    // clears only the bounds of the area before (on by default; off, every
    // cell reduces and converts its image again, every drawing converts its
    // bands and every area clears the whole mask, for the checks that both
    // roads give the same pixels).
    void SetPatternShortcuts(bool on) { m_PatternShortcuts = on; }
    // Whether the layer of an image drawn under a blend mode or a soft mask
    // covers only the image's box (on by default; off, the whole area that
    // can be drawn, for the checks that both give the same pixels).
    void SetLayerBounds(bool on) { m_LayerBounds = on; }

private:
    friend class Context;
    friend class TargetGuard;

    // The interpreter loop's step for one operator, the `counter`-th of its
    // content; `hidden` is the loop's depth inside hidden optional content.
    void ProcessOperator(const Options& options, Core& core, const ResourcesPtr& resources,
                         const ADP::Content::Operator& op, Monitor* monitor, long long counter, unsigned& hidden);
    // Render's checks; false where it throws "PDL::ERR_WRONG_PARAM".
    bool RunChecksPass(const Core* core, const RectAltUS& area) const;
    // Render's run around `body`: the device matrix and the area drawn, the
    // state every run starts from, the saved states and images let go at
    // every exit. After the checks, on a target that is drawn into.
    void RunFrame(Core& core, const RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                  RectAdjustment adjustment, const ResourcesPtr& resources, const std::function<void()>& body);

    // A colour conversion already made: the operands, the name under which
    // the space was chosen and, unless the name is a Device family's, the
    // space itself (two contents may give one name to different spaces).
    struct ColorKey {
        std::vector<double> m_Components;
        std::string m_Name;
        ColorSpacePtr m_Space;
        bool operator<(const ColorKey& other) const;
    };

    enum class PixelFormat : int { Gray = 0, GrayA = 1, RGB = 2, RGBA = 3, CMYK = 4, CMYKA = 5 };
    PixelFormat TargetFormat() const;
    // The colour that paints a side: inside an uncoloured tiling pattern's
    // cell the pattern's.
    const std::vector<double>& PaintColor(bool stroke) const
    {
        return m_UncolouredPattern ? (stroke ? m_PatternStrokeColor : m_PatternFillColor)
                                   : (stroke ? m_State.m_StrokeColor : m_State.m_FillColor);
    }
    // The solid colour of a side, as bytes with alpha, for the target's model.
    void PackSolidColor(bool stroke, std::uint8_t out[5]) const;
    // A colour in the target's components and an alpha on 0 to 1, as bytes.
    static void PackColor(const std::vector<double>& color, double alpha, std::uint8_t out[5]);
    void ResetRunState();

    // --- Interpreter (RendererInterpreter.cpp) ---
    void Dispatch(const Options& options, Core& core, const ResourcesPtr& resources, const ADP::Content::Operator& op,
                  bool suppressed, Monitor* monitor);
    // True when the BDC starts optional content that is hidden.
    bool IsHiddenMarkedContent(Core& core, const ResourcesPtr& resources, const ADP::Content::Operator& op);

    // --- Graphics state (RendererState.cpp) ---
    void ProcessOperator_q();
    void ProcessOperator_Q();
    void ProcessOperator_cm(const ADP::Content::Operator& op);
    void ProcessOperator_LineState(const ADP::Content::Operator& op);
    // Colour-space key of a restored space: its Device or Pattern family name.
    static std::string FamilyKey(const ColorSpacePtr& space);

    // --- Graphics state parameter dictionaries (RendererExtGState.cpp) ---
    void ProcessOperator_gs(const Options& options, Core& core, const ResourcesPtr& resources,
                            const ADP::Content::Operator& op);
    // Keeps the path object under way (path, points, flags, clip rule) for
    // the time of a nested run and puts it back.
    class PathObjectScope;

    // --- Paths (RendererPaths.cpp) ---
    void ProcessOperator_m(const ADP::Content::Operator& op);
    void ProcessOperator_l(const ADP::Content::Operator& op);
    void ProcessOperator_c(const ADP::Content::Operator& op);
    void ProcessOperator_re(const ADP::Content::Operator& op);
    void ProcessOperator_h();
    void ProcessOperator_W(bool evenOdd);
    void ProcessOperator_n(const Options& options, bool suppressed);
    // S s f f* B B* b b*: close first, then stroke and/or fill.
    void ProcessOperator_Paint(const Options& options, Core& core, const ResourcesPtr& resources, bool close,
                               bool stroke, bool fill, bool nonZero, bool suppressed);
    void AddCurve(double x1, double y1, double x2, double y2, double x3, double y3);
    // Starts a new subpath at the current point after a closed one.
    void ContinueSubpath();
    void EndSubpath();
    void EndPathObject();

    // --- Painting and clipping (RendererPaint.cpp) ---
    void StrokePath(const Options& options, Core& core, const ResourcesPtr& resources);
    void FillPath(const Options& options, Core& core, const ResourcesPtr& resources, bool nonZero);
    void StrokeAndFillPath(const Options& options, Core& core, const ResourcesPtr& resources, bool nonZero);
    // The device outline of the stroke or the fill area of `path`, clipped,
    // added to `rasterizer` through SetRasterizer.
    void ClipPathS(const Options& options, PathStorage& path, Rasterizer& rasterizer);
    void ClipPathF(const Options& options, PathStorage& path, Rasterizer& rasterizer, bool nonZero);
    // Adds a device-space vertex source to the rasterizer (coordinates made
    // finite and bounded first); a tiling-pattern paint keeps it for the cells.
    void SetRasterizer(Rasterizer& rasterizer, const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& tiling,
                       const ColorSpacePtr& colorSpace, VertexSource& source);
    // Paints the rasterizer with the solid colour of a side.
    void RenderSolid(Rasterizer& rasterizer, bool stroke);
    // Cuts the clip by the area `path` (user space, by the CTM) fills.
    void UpdateClippingPath(PathStorage& path, bool evenOdd);
    // The same for a path in device space (coordinates bounded).
    void CutClip(VertexSource& device, bool evenOdd);
    // Makes `rasterizer` apply the clip in force to a paint whose device
    // outline lies within `box` (x1, y1, x2, y2; null when not known): false
    // when nothing of it can show.
    bool ApplyClip(Rasterizer& rasterizer, const double* box);
    // The user-space width of a stroke under the minimum-width policy.
    double StrokeWidth(const Options& options) const;
    void CheckTargetModel() const;

    // --- Clipped scanline rendering (ClipAndRender.h) ---
    template <class BaseRenderer, class SpanAllocator, class SpanGenerator>
    void ClipAndRender(Rasterizer& area, BaseRenderer& base, SpanAllocator& allocator, SpanGenerator& generator);

    // --- Colours (RendererColors.cpp) ---
    void ProcessOperator_CS(Core& core, const ResourcesPtr& resources, const std::string& name, bool stroke);
    void ProcessOperator_DeviceColor(Core& core, const ResourcesPtr& resources, const ADP::Content::Operator& op);
    void ProcessOperator_SC_Common(Core& core, const ResourcesPtr& resources, const std::vector<double>& components,
                                   const std::string& patternName);
    void ProcessOperator_sc_Common(Core& core, const ResourcesPtr& resources, const std::vector<double>& components,
                                   const std::string& patternName);
    void SetColor(Core& core, const ResourcesPtr& resources, const std::vector<double>& components,
                  const std::string& patternName, bool stroke);

    // --- Text (RendererText.cpp) ---
    void ProcessOperator_BT();
    void ProcessOperator_ET(const Options& options);
    void ProcessOperator_TextState(const ADP::Content::Operator& op);
    void ProcessOperator_TextPosition(const ADP::Content::Operator& op);
    void ProcessOperator_Tf(const ResourcesPtr& resources, const ADP::Content::Operator& op, Core& core,
                            bool standardFontFallback);
    void ProcessOperator_TJ(const Options& options, Core& core, const ResourcesPtr& resources,
                            const ADP::Content::Operator& op, bool suppressed);
    // The graphics state's font changed (Tf, gs, Q). Glyphs stay cached:
    // they are kept by font.
    void OnFontChanged();
    // One string of a TJ: its codes shown and the text matrix advanced.
    // `fontType` and `horizontal` are the model's.
    void ShowString(const Options& options, Core& core, const ResourcesPtr& resources, FontKit::BasicFont& model,
                    int fontType, bool horizontal, const std::string& codes, bool suppressed);
    // The outlines a string appended to the path painted as the text
    // rendering mode says, and kept for the text clip when `clips`.
    void PaintTextPath(const Options& options, Core& core, const ResourcesPtr& resources, std::int32_t mode,
                       bool clips);
    // Glyph space (text space for fonts with a face) to user space:
    // `fontMatrix` × the text-space matrix × the text matrix.
    agg::trans_affine GlyphMatrix(const agg::trans_affine& fontMatrix, bool horizontal) const;
    // The matrix by which the outline of `code`'s glyph, made from a face at
    // the size FreeType took (`emScale` is 1 / that size), is drawn.
    agg::trans_affine FaceGlyphMatrix(FontKit::BasicFont& model, const std::string& code,
                                      const agg::trans_affine& fontMatrix, bool horizontal, double emScale) const;
    void MoveText(double distance, bool horizontal);
    // A Type 3 glyph: its procedure run in a context of its own under `glyph`.
    void DrawType3Glyph(const Options& options, Core& core, const ResourcesPtr& resources,
                        FontKit::BasicFont& model, const std::string& code, const agg::trans_affine& glyph);
    // Type 3 glyphs kept by the document's glyph cache (RendererType3Cache.cpp).
    struct Type3Record;
    // A glyph whose procedure begins with d1, shown under the device matrix
    // `ctm`: true when it was drawn from the cache. Otherwise, when it may
    // be kept, `record` is set up for its run.
    bool DrawKeptType3Glyph(const Options& options, Core& core, const std::string& code,
                            const agg::trans_affine& ctm, Type3Record& record);
    // After a run that completed: what the record saw goes into the cache.
    void KeepType3Glyph(Type3Record& record);
    // The spans of a kept glyph's stencil at a placement on whole pixels
    // (`fitted`, its unit square on the device), as DrawImageMask makes
    // them (RendererImageMasks.cpp); false when the matrix has no inverse.
    bool PlaceStencil(const Options& options, const Type3Stencil& stencil, const agg::trans_affine& fitted,
                      StencilPlacement& out);
    // A stencil met while a glyph is recorded, placed by `fitted`: kept in
    // the record and drawn from it, or the record is given up (the stencil
    // is then drawn as any other).
    void RecordStencil(const Options& options, std::uint32_t width, std::uint32_t height,
                       const std::uint8_t* samples, std::size_t samplesSize, bool paintOnes,
                       const agg::trans_affine& fitted, const std::uint8_t color[5]);
    // Whether a placement is upright or turned by a right angle on whole
    // pixels; `box` receives its device box.
    bool StencilOnWholePixels(const agg::trans_affine& fitted, double box[4]) const;
    // Whether a stencil's device box lies strictly inside the area drawn and
    // on pixels the clip in force covers whole: only then is it drawn from
    // its spans, which know neither.
    bool StrictlyInsideAreaAndClip(const double box[4]) const;
    // The stencil's placement under the linear part of `fitted`, made when
    // missing: kept in the stencil (its bytes added to `added`), or in
    // `scratch` once the stencil keeps kMaxPlacements; null when it cannot
    // be made.
    const StencilPlacement* FindPlacement(const Options& options, Type3Stencil& stencil,
                                          const agg::trans_affine& fitted, StencilPlacement& scratch,
                                          std::size_t& added);
    // A placement's spans with their origin on device pixel (x, y), in `color`.
    void DrawStencilPlacement(const StencilPlacement& placement, long long x, long long y,
                              const std::uint8_t color[5]);
    // A glyph of `face` (set to the size of `sized`) from its coverage bitmap.
    void DrawBitmapGlyph(GlyphCache& cache, const SizedFont& sized, FT_FaceRec_* face, unsigned gid,
                         const agg::trans_affine& glyph);
    // The document's glyph cache, or the renderer's own while it is off.
    GlyphCache& Glyphs(Core& core);
    // A coverage bitmap in the fill colour (and alpha), placed by
    // `glyphMatrix` (engine pixels, y up, to user space), through the clip.
    void DrawGlyph(const GlyphBitmap& glyph, const agg::trans_affine& glyphMatrix);
    // The same for a bitmap made at the glyph's sub-pixel position, whose
    // origin falls on device pixel corner (x, y).
    void DrawGlyphAt(const GlyphBitmap& glyph, int x, int y);
    // Whether the clip is one rectangle that covers the device
    // rectangle (x1, y1)-(x2, y2) whole.
    bool InsideRectangularClip(double x1, double y1, double x2, double y2) const;
    // The clip as one axis-parallel rectangle (left, bottom, right, top);
    // null for any other shape.
    const double* ClipRectangle() const;
    // The colour bytes of glyph bitmaps (components × 255, cut) and the
    // fill alpha byte (last).
    void GlyphPaint(std::uint8_t bytes[5]) const;
    // A flattened outline taken by `glyphMatrix` into m_Path.
    void AppendGlyphOutline(const GlyphOutline& outline, const agg::trans_affine& glyphMatrix);
    // While a Type 3 glyph runs in a clipping mode: what a painting operator
    // of its procedure paints goes into the text clip.
    class GlyphClipMonitor;
    void CollectGlyphClip(const ADP::Content::Operator& op, const agg::trans_affine& toTextUser);

    // --- XObjects (RendererXObjects.cpp), images (RendererImages.cpp) and
    // stencil masks (RendererImageMasks.cpp) ---
    void ProcessOperator_Do(const Options& options, Core& core, const ResourcesPtr& resources,
                            const ADP::Content::Operator& op, bool suppressed, Monitor* monitor);
    void DrawForm(const Options& options, Core& core, const ResourcesPtr& resources,
                  const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form, const std::string& name,
                  Monitor* monitor);
    // A form's space entered: `matrix` becomes the CTM and the base matrix,
    // and with clipping on the clip is limited to the form's `bbox`.
    void EnterFormSpace(const Options& options, const agg::trans_affine& matrix, const std::array<double, 4>& bbox);
    // A group's content starts with no blend mode, alpha or soft mask: those
    // apply to the group as a whole.
    void ResetGroupState();
    // A form with a transparency group; false leaves it to DrawForm's plain road.
    // In a knockout group each group is drawn from transparent and laid on
    // the knockout group's initial backdrop with its own blend mode and
    // opacity, replacing, in proportion to its alpha, what the elements
    // before it left; paints are laid on with their blend mode as elsewhere.
    bool DrawTransparencyGroup(const Options& options, Core& core, const ResourcesPtr& resources,
                               const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form,
                               const std::string& name, Monitor* monitor);
    // An image XObject met by Do: nothing when its optional content is off;
    // a stencil mask in the fill colour; else a colour image.
    void DrawImageXObject(const Options& options, Core& core, const ResourcesPtr& resources,
                          const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image);
    // A colour image XObject whose samples are in `format`: its colour space
    // (Device families through the content's defaults), components beyond
    // the colour ones split off (an opacity among them masks the image when
    // it has no mask of its own), the matte of its soft mask removed,
    // reduced before conversion when drawn much smaller than its grid (with
    // Options::m_DownsampleImages), its mask built, then DrawImage.
    void PrepareAndRenderImage(const Options& options, Core& core, const ResourcesPtr& resources,
                               const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image,
                               const SampleFormat& format);
    struct ImagePlan;
    // The samples drawn: split from their extra components, padded to the
    // grid, the matte removed, reduced; false, drawing nothing, where data
    // is missing.
    bool PlanImageSamples(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image, const SampleFormat& format,
                          ImagePlan& plan);
    // The mask drawn through, at its own size and reduced; false, drawing
    // nothing, where its data is missing.
    bool PlanImageMask(const Options& options, const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image,
                       ImagePlan& plan);
    // A plain 8-bit gray soft mask reduced band by band (`made`); false where
    // its data is missing.
    bool PlanReducedSoftMask(const Options& options, const ADP::Stream_XObject_Image& xobject, ImagePlan& plan,
                             bool& made);
    // The plan's mask reduced (kept with the image's entry) when drawn much
    // smaller than its grid.
    void ReduceImageMask(const Options& options, ImagePlan& plan);
    // Packed samples (rows of ceil(width x components x bits / 8) bytes, the
    // first at the top, `samplesSize` bytes) on the unit square of user
    // space, with an optional 8-bit mask of its own size (255 shows) that
    // covers the same square.
    void DrawImage(const Options& options, Core& core, std::uint32_t width, std::uint32_t height,
                   const ColorSpacePtr& colorSpace, std::uint8_t bitsPerComponent, const std::uint8_t* samples,
                   std::size_t samplesSize, const std::vector<double>& decode, const std::uint8_t* mask,
                   int maskWidth, int maskHeight);
    // A one-bit stencil mask on the unit square, painted in the fill colour
    // or the fill pattern. A Decode array that begins neither with 0 1 nor
    // with 1 0: "PDL::ERR_PDF_SYNTAX".
    void DrawImageMask(const Options& options, Core& core, const ResourcesPtr& resources, std::uint32_t width,
                       std::uint32_t height, const std::uint8_t* samples, std::size_t samplesSize,
                       const std::vector<double>& decode);
    void ProcessOperator_BI_ID_EI(const Options& options, Core& core, const ResourcesPtr& resources,
                                  const ADP::Content::Operator& op, bool suppressed);
    ImageStore& Images();
    // DeviceGray, DeviceRGB and DeviceCMYK as the content's defaults.
    ColorSpacePtr DeviceColorSpace(const ColorSpacePtr& colorSpace, const ResourcesPtr& resources, Core& core) const;
    // The whole factors by which a grid drawn under the CTM is reduced
    // before conversion; false when it is not (both must reach 2).
    bool ReductionFactors(std::uint32_t width, std::uint32_t height, int& fx, int& fy) const;
    // Whether the stream the mask of `image` is made from holds enough data
    // (a warning when not).
    bool MaskDataUsable(const ADP::Stream_XObject_Image& image) const;
    // Content stream bytes as operators; past damage, those before it (with
    // a warning), unless there are none.
    static boost::shared_ptr<const ADP::Content::Operators> ParseContent(Core& core, const std::string& data);
    // The parsed content of a form, kept for the renderer's life. With
    // `leave`, asked of the form's text (and whether it stops at damage)
    // before it is parsed: true leaves it unparsed, and null is returned.
    boost::shared_ptr<const ADP::Content::Operators>
    FormOperators(Core& core, const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form,
                  const std::function<bool(const std::string&, bool)>& leave = nullptr);
    // The form's parsed content is among those kept (m_Forms).
    bool HasFormOperators(const void* form) const;
    // The form the search left to its drawing, drawn as it is read with the
    // search over its operators, into the form space DrawForm set up.
    void ReadForm(const Options& options, Core& core, const ResourcesPtr& resources,
                  const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form);

    // --- Shadings (RendererShadings.cpp) and patterns (RendererPatterns.cpp) ---
    void ProcessOperator_sh(const Options& options, Core& core, const ResourcesPtr& resources,
                            const ADP::Content::Operator& op, bool suppressed);
    // Paints a side's tiling pattern through the area SetRasterizer kept.
    void DrawPatternType1(const Options& options, Core& core, const ResourcesPtr& resources,
                          const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern,
                          const ColorSpacePtr& colorSpace);
    struct CellLattice;
    struct CellJob;
    // Lays the pattern's cells over the area SetRasterizer kept; false when
    // no cell can be drawn.
    bool LayCells(const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern, CellLattice& lattice) const;
    // The state every cell starts from: line width 1, black or the
    // uncoloured pattern's colour, no clip; sets the uncoloured switches.
    GraphicsState PatternCellStart(const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern,
                                   const ColorSpacePtr& colorSpace, bool stroke);
    // Runs cell (i, j), whose offset in device pixels is (dx, dy).
    void RunPatternCell(const Options& options, Core& core, const CellJob& job, const CellLattice& lattice, double i,
                        double j, double dx, double dy);
    // Every cell that can reach the area, run or repeated from a recording.
    void DrawPatternCells(const Options& options, Core& core, const CellJob& job, const CellLattice& lattice);
    // Paints a shading pattern through the area in the rasterizer, under the
    // constant alpha of the side (`stroke` or fill).
    void DrawPatternType2(const Options& options, Core& core,
                          const ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>& pattern,
                          Rasterizer& rasterizer, bool stroke);
    // Paints a shading within `area` (device pixels) through `target`, one
    // instance per pixel format. A shading pattern's paint (`pattern`) keeps
    // Device colour spaces as they stand and paints the shading's Background
    // where the shading does not reach; sh maps a Device colour space to the
    // content's Default one and paints no background.
    template <class PixFmt, class BaseRenderer, class ColorType, class SpanGouraud>
    void DrawShading(const Options& options, Core& core, ResourcesPtr resources, const bool pattern,
                     ADP::Memory::SwapablePtr<ADP::Shading> shading, Rasterizer& area, BaseRenderer target);
    void StrokeAndFillPathWithPattern(const Options& options, Core& core, const ResourcesPtr& resources,
                                      bool nonZero);
    // The area a tiling pattern paints (the rasterizer, with the painting
    // rule), rendered into the clip mask for its cells; inside a cell the
    // outer pattern's area is kept and the new one limited by it.
    void KeepPatternArea(Rasterizer& rasterizer);
    // The parsed content of a pattern cell, kept for the renderer's life.
    boost::shared_ptr<const ADP::Content::Operators>
    PatternOperators(Core& core, const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern);

    // --- Transparency (RendererTransparency.cpp, RendererSoftMask.cpp) ---
    // A solid paint under a blend mode other than Normal or a soft mask;
    // false leaves it to plain source-over.
    bool RenderSolidBlended(Rasterizer& rasterizer, bool stroke);
    // A paint other than a solid path (text, images, shadings, patterns)
    // while a blend mode or a soft mask is in force: drawn into a layer of
    // its own that is then composited.
    bool NeedsPaintLayer(const ADP::Content::Operator& op, const ResourcesPtr& resources) const;
    void DispatchInPaintLayer(const Options& options, Core& core, const ResourcesPtr& resources,
                              const ADP::Content::Operator& op, bool suppressed, Monitor* monitor);
    // The device pixels a drawing can reach now: the backed part of the
    // target, the area drawn and the clip path's box, intersected with the
    // device box of `bbox` under `matrix` when given; false when empty.
    bool DrawableRegion(std::int32_t region[4], const double* bbox = nullptr,
                        const agg::trans_affine* matrix = nullptr) const;
    // Renders the soft mask dictionary of the state into its mask bytes.
    void LoadSoftMask(const Options& options, Core& core, const ResourcesPtr& resources);
    void ClearSoftMask();
    // The state's colours, in the components of `from`, into those of `to`
    // (a nested run into a buffer of another colour model, `toTarget`).
    void ConvertStateColors(Core& core, ColorSpace from, const ColorSpacePtr& to, ColorSpace toTarget);
    struct Layer;
    // Composites a finished layer onto the current target; with `knockout`,
    // the knockout group whose buffer the target is, as its groups are laid on.
    void CompositeLayer(Core& core, Layer& layer, unsigned op, std::uint8_t cover, const Layer* knockout = nullptr);
    // The compositing code of the first blend mode in `names` the renderer
    // knows; Normal (1) for none.
    static std::int32_t BlendModeCode(const std::vector<std::string>& names);
    // Whether `operators`, the forms they draw and the tiling patterns they
    // paint with, set a blend mode other than Normal; `reached` holds the
    // forms and patterns looked at (a walk that reaches too many, or too
    // deep, counts as blending).
    bool ContentBlends(Core& core, const ResourcesPtr& resources, const ADP::Content::Operators& operators,
                       std::vector<const void*>& reached, unsigned depth);
    // ContentBlends of one operator of the content. With `leave`, in a
    // content drawn as it is read, a large form that only this search would
    // parse is left to its drawing, which searches its operators as it draws
    // them (ReadRun).
    bool OperatorBlends(Core& core, const ResourcesPtr& resources, const ADP::Content::Operator& op,
                        std::vector<const void*>& reached, unsigned depth, bool leave = false);
    // Runs `operators` as a page group: into a transparent layer over the
    // area drawn, laid on the target with source-over at the end (also when
    // the run fails); for a target without alpha. False, nothing run, when
    // the layer cannot be had.
    bool RunPageGroup(const Options& options, Core& core, const ResourcesPtr& resources,
                      const ADP::Content::Operators& operators, Monitor* monitor, CEL::ProgressMonitor* progress);
    // Runs `draw` into a layer of its own, transparent at first, over the
    // pixels a drawing can reach (within `deviceBox`, x0, y0, x1, y1 on the
    // device, when given: a box that holds all `draw` paints), and composites
    // it with `op` and `cover`; false, nothing run, when no pixel can show.
    bool DrawInLayer(Core& core, unsigned op, std::uint8_t cover, const std::function<void()>& draw,
                     const double* deviceBox = nullptr);
    // A device box that holds every pixel an image or stencil mask drawn
    // now paints (Do, BI ... EI); false when the matrix is not finite.
    bool ImageBox(double box[4]) const;

    // The target.
    std::uint8_t* m_Buffer;
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    ColorSpace m_TargetColorSpace;
    bool m_TargetAlpha;
    // The knockout group whose buffer the current target is, or null; its
    // initial backdrop is what each group drawn in it is laid on.
    const Layer* m_Knockout = nullptr;
    std::int32_t m_Stride;
    RectAltUS m_Rect;
    // The device pixels (x0, y0, x1, y1, half-open) that the current target
    // holds: the whole target, or the part an offscreen layer covers.
    std::int32_t m_Region[4] = {0, 0, 0, 0};
    // The current target was drawn from transparent: its colour bytes are
    // premultiplied by its alpha (an isolated group's or a paint's layer).
    bool m_Premultiplied = false;
    // Bytes the offscreen buffers alive now hold.
    std::size_t m_LayerBytes = 0;

    std::list<GraphicsState> m_SavedStates;
    std::size_t m_SavedStatesBase = 0;
    GraphicsState m_State;
    bool m_PathOpen = false;
    bool m_ClipPending = false;
    bool m_InTextObject = false;
    bool m_ColorOpsIgnored = false;
    std::uint16_t m_CompatDepth = 0;
    agg::trans_affine m_TextMatrix;
    agg::trans_affine m_TextLineMatrix;
    PathStorage m_Path;
    PathStorage m_TextClipPath;
    // Set by text showing when it put glyph outlines into m_TextClipPath
    // in a clipping mode; ET applies the text clip only then.
    bool m_TextClipUsed = false;
    // 0 non-zero (W), 1 even-odd (W*).
    std::int32_t m_PendingClipEvenOdd = 0;
    agg::trans_affine m_BaseMatrix;
    double m_DeviceScale = 1.0;
    double m_TileRange[4] = {0, 0, 0, 0};
    bool m_InPatternCell = false;
    std::vector<std::uint8_t> m_PatternImage;
    bool m_UncolouredPattern = false;
    std::vector<double> m_PatternStrokeColor;
    std::vector<double> m_PatternFillColor;
    double m_DeviceArea[4] = {0, 0, 0, 0};
    double m_PixelsPerUnitX = 1.0;
    double m_PixelsPerUnitY = 1.0;
    std::map<ColorKey, std::vector<double> > m_ColorCache;
    std::string m_StrokeColorKey;
    std::string m_FillColorKey;

    // The drawing machinery; null for a target 1 pixel wide or high.
    std::unique_ptr<Pipelines> m_Pipes;
    // Which optional-content groups are off, read once per run.
    std::unique_ptr<OptionalContent> m_OptionalContent;
    // Nested runs open now.
    unsigned m_Nesting = 0;
    // q operators ignored beyond kMaxSavedStates, matched by Q first.
    std::size_t m_IgnoredSaves = 0;
    bool m_StackWarned = false;
    // Where a new subpath starts after h: the first point of the last one.
    double m_SubpathStart[2] = {0, 0};
    double m_CurrentPoint[2] = {0, 0};
    // Source of GraphicsState::m_ClipVersion.
    std::uint64_t m_ClipVersions = 0;
    // Conversions made through colour management (for tests of the cache).
    std::size_t m_ColorConversions = 0;
    // Image XObjects drawn in this run, kept decoded, and the converted
    // images of pattern cells (RendererImages.cpp).
    std::unique_ptr<ImageStore> m_Images;
    // While RenderRead runs: where the warnings of its search and of its
    // drawing are kept, the forms and patterns its search reached, and the
    // form the search left to its drawing (OperatorBlends), which the step
    // after the drawing finds read whole, or the run is not what Render's
    // would be.
    struct ReadRun {
        // What the run does, for its warnings: read the content, start
        // (the resources and the run's state), search for blend modes,
        // draw; and in a form left to its drawing, read and search it.
        enum Phases : unsigned { Read, Start, Search, Draw, FormRead, FormSearch };
        unsigned Phase = Start;
        COS::WarningsHeld* Warnings = nullptr;
        std::vector<const void*>* Reached = nullptr;
        const void* LeftForm = nullptr;
        bool LeftFormStarted = false;
        bool LeftFormRead = false;
        bool Blends = false;
    };
    ReadRun* m_ReadRun = nullptr;
    // Parsed form contents by form object.
    struct FormEntry;
    std::list<FormEntry> m_Forms;
    // Parsed pattern cells by pattern object.
    struct PatternEntry;
    std::list<PatternEntry> m_Patterns;
    // The pixel bounds (x1, y1, x2, y2, inclusive) of the area KeepPatternArea
    // kept last; x1 > x2 when it covers no pixel.
    int m_PatternArea[4] = {0, 0, -1, -1};
    // The clip masks of the tiling patterns whose cells are being drawn,
    // outermost first (a pattern painted inside a cell restores its outer one).
    std::vector<std::vector<std::uint8_t> > m_OuterMasks;
    // A pattern cell is being recorded (drawn once, repeated): drawing that
    // cannot be repeated so throws TileNotRecordable, and the cell is run.
    bool m_RecordingTile = false;
    bool m_PatternShortcuts = true;
    bool m_LayerBounds = true;
    // The font models of the run's TJ operators, the last used at the back,
    // with their document: held, so that the document's font cache, which
    // keeps ten unheld models, does not build them again while a page that
    // alternates more fonts is drawn. At most kHeldModels.
    // Each with its font type and writing mode, which a model keeps for its
    // life: asked of it once.
    static const std::size_t kHeldModels = 32;
    struct HeldModel {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Font> font;
        boost::shared_ptr<FontKit::BasicFont> model;
        int type;
        bool horizontal;
    };
    std::vector<HeldModel> m_Models;
    const Core* m_ModelCore = nullptr;
    // The Type 3 fonts whose glyph procedures run now: none enters itself.
    std::vector<const void*> m_ActiveType3Fonts;
    // A glyph procedure showing its own font has been reported in this run.
    bool m_Type3LoopWarned = false;
    // The Type 3 glyph whose drawing is being recorded, if any.
    Type3Record* m_Type3Record = nullptr;
    TextCounts m_TextCounts;
    // Glyph coverage scaled by the fill alpha, one row at a time.
    std::vector<std::uint8_t> m_GlyphCovers;
    // What GlyphPaint's bytes are made from, bit for bit: the number of
    // colour components, the first four, the fill alpha.
    struct GlyphPaintSource {
        std::size_t components = 0;
        double values[5] = {};
    };
    // The last bytes GlyphPaint made and their source: the glyphs of a
    // string share one paint.
    struct GlyphPaintMemo {
        bool valid = false;
        GlyphPaintSource source;
        std::uint8_t bytes[5] = {};
    };
    mutable GlyphPaintMemo m_GlyphPaintMemo;
    // The bytes of the clip masks alive, bounded by kMaxClipMaskBytes; a
    // clip beyond has been reported in this run.
    std::shared_ptr<ClipMaskBudget> m_ClipMasks;
    bool m_ClipMaskWarned = false;
    // Glyphs this renderer had made, and whether it draws without the
    // document's glyph cache.
    std::size_t m_GlyphsMade = 0;
    bool m_GlyphCacheOff = false;
    // The forms running now (their records), so that none enters itself.
    std::vector<const void*> m_ActiveForms;
    // Forms run since the run began, bounded by kMaxNestedRuns.
    std::size_t m_NestedRuns = 0;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
