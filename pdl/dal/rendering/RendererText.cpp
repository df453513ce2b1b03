// Text objects, the text state, the text matrices and text showing (TJ).
//
// A string is laid out glyph by glyph along the text matrix. Its glyph matrix
// G = F × S × Tm (F the FontMatrix of a Type 3 font, else the identity; S the
// text-space matrix of size, horizontal scaling and rise) maps glyph space to
// user space, and G × CTM to device pixels, whose largest linear element is
// the em size t in pixels. Glyphs of a font with a face are drawn in one of
// two ways, chosen once per string:
//   - small filled text set along the device's axes (t below 38 pixels,
//     upright, mirrored or at a quarter turn, no skew, equal scales, plain
//     opaque-or-alpha paint) from FreeType's coverage bitmaps, composited
//     through the clip (RendererGlyphs.cpp);
//   - everything else from outlines, collected into the current path and
//     painted at the end of the string like a path, by the rendering mode.
// FreeType is set to the exact em size (in 26.6; at least one pixel), and G
// is divided by the size FreeType took, so that a glyph comes out at its
// size whatever the rounding. Type 3 glyphs run their procedures, each in a
// context of its own. In the clipping modes (4 to 7) the outlines also go
// into the text clip, which ET applies; the procedures of Type 3 glyphs give
// theirs through a monitor that sees each painting operator.
#include <algorithm>
#include <cmath>

#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/GlyphCache.h"
#include "pdl/dal/rendering/RendererLayer.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/dal/rendering/Type3Record.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

using ADP::Content::OperatorType;

namespace {

// Bitmaps only below this em size in device pixels, and from one pixel up
// (FreeType makes no smaller size).
const double kMaxBitmapEm = 38.0;
const double kMinBitmapEm = 1.0;
// Em sizes given to FreeType lie in this range; G takes the rest.
const double kMinEngineEm = 1.0;
const double kMaxEngineEm = 20000.0;
// The most an outline's extent, in its units, times its approximation scale
// may be: some ten thousand steps a curve at most.
const double kMaxGlyphFlattening = 1e8;
// The longest character code of a CMap.
const std::size_t kMaxCodeBytes = 4;
// The Type 3 FontMatrix when the font gives none.
const agg::trans_affine kDefaultType3Matrix(0.001, 0, 0, 0.001, 0, 0);

bool IsTextPattern(const Renderer::ColorSpacePtr& space)
{
    return !space.IsEmpty() && space->Family == ADP::ColorSpace::Type::Pattern;
}

bool LastErrorIs(const CEL::Errors& errors, ErrorCode code)
{
    return !errors.empty() && errors.back().GetCode() == GetErrorCodeString(code);
}

double Largest(const agg::trans_affine& m)
{
    return std::max({std::fabs(m.sx), std::fabs(m.shy), std::fabs(m.shx), std::fabs(m.sy)});
}

// The mode's parts: whether glyphs are painted and whether they clip.
bool PaintsGlyphs(std::int32_t mode)
{
    return mode >= 0 && mode <= 6 && mode != 3;
}

bool ClipsGlyphs(std::int32_t mode)
{
    return mode >= 4 && mode <= 7;
}

// Thrown when text shows a Type 3 font whose glyph procedure runs now: the
// rest of that procedure is left out (one warning per run), so a glyph that
// shows itself costs one step however often it tries.
struct SelfShownType3 {
    const void* font;
};

void RefuseSelfShownType3(const std::vector<const void*>& active, bool& warned,
                          const ADP::Memory::SwapablePtr<ADP::Dictionary_Font>& font)
{
    if (std::find(active.begin(), active.end(), font.GetRef()) == active.end())
        return;
    if (!warned) {
        warned = true;
        COS::ReportWarning(CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ERR_PDF_STRUCTURE)), __PRETTY_FUNCTION__,
                                       __LINE__, font->Name));
    }
    throw SelfShownType3{font.GetRef()};
}

} // namespace

// While a Type 3 glyph procedure runs in a clipping mode: each painting
// operator's path goes into the text clip before it is carried out; in mode
// 7 nothing of the procedure paints.
class Renderer::GlyphClipMonitor : public Renderer::Monitor {
public:
    GlyphClipMonitor(Renderer& renderer, const agg::trans_affine& toTextUser, bool paint)
        : m_Renderer(renderer), m_ToTextUser(toTextUser), m_Paint(paint)
    {
    }
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override
    {
        if (op.IsPathPaintingOperator() && op.Type != OperatorType::n)
            m_Renderer.CollectGlyphClip(op, m_ToTextUser);
        return m_Paint;
    }

private:
    Renderer& m_Renderer;
    agg::trans_affine m_ToTextUser;
    bool m_Paint;
};

void Renderer::ProcessOperator_BT()
{
    if (m_PathOpen || m_ClipPending || m_InTextObject)
        return;
    m_InTextObject = true;
    m_TextMatrix.reset();
    m_TextLineMatrix.reset();
    m_TextClipPath.remove_all();
    m_TextClipUsed = false;
}

void Renderer::ProcessOperator_ET(const Options& options)
{
    if (!m_InTextObject)
        return;
    m_InTextObject = false;
    // The glyphs shown in a clipping mode make the clip, whatever the mode
    // is at ET.
    if (m_TextClipUsed && options.m_ApplyClipping)
        UpdateClippingPath(m_TextClipPath, false);
    m_TextClipPath.remove_all();
    m_TextClipUsed = false;
}

// The text state belongs to the graphics state: set inside a path object
// too, as other readers do.
void Renderer::ProcessOperator_TextState(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    switch (op.Type) {
    case OperatorType::Tc:
        m_State.m_CharSpacing = static_cast<const Operator_Tc&>(op).CharSpacing;
        break;
    case OperatorType::Tw:
        m_State.m_WordSpacing = static_cast<const Operator_Tw&>(op).WordSpacing;
        break;
    case OperatorType::Tz:
        m_State.m_HorizScaling = static_cast<const Operator_Tz&>(op).HorizontalScaling;
        break;
    case OperatorType::TL:
        m_State.m_Leading = static_cast<const Operator_TL&>(op).Leading;
        break;
    case OperatorType::Tr:
        m_State.m_TextRenderingMode = static_cast<const Operator_Tr&>(op).RenderingMode;
        break;
    case OperatorType::Ts:
        m_State.m_TextRise = static_cast<const Operator_Ts&>(op).Rise;
        break;
    default:
        break;
    }
}

void Renderer::ProcessOperator_TextPosition(const ADP::Content::Operator& op)
{
    using namespace ADP::Content;
    if (!m_InTextObject)
        return;
    double tx = 0, ty = 0;
    switch (op.Type) {
    case OperatorType::Tm: {
        const auto& m = static_cast<const Operator_Tm&>(op).Matrix;
        m_TextLineMatrix = agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f);
        m_TextMatrix = m_TextLineMatrix;
        return;
    }
    case OperatorType::Td:
        tx = static_cast<const Operator_Td&>(op).OffsetX;
        ty = static_cast<const Operator_Td&>(op).OffsetY;
        break;
    default:
        ty = -m_State.m_Leading;
        break;
    }
    agg::trans_affine moved = agg::trans_affine_translation(tx, ty);
    moved.multiply(m_TextLineMatrix);
    m_TextLineMatrix = moved;
    m_TextMatrix = m_TextLineMatrix;
}

void Renderer::ProcessOperator_Tf(const ResourcesPtr& resources, const ADP::Content::Operator& op, Core& core,
                                  bool standardFontFallback)
{
    const auto& tf = static_cast<const ADP::Content::Operator_Tf&>(op);
    ADP::Memory::SwapablePtr<ADP::Dictionary_Font> font = m_State.m_Font;
    bool found = false;
    if (!resources.IsEmpty()) {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Font> entry = resources->FindFont(tf.FontName);
        if (!entry.IsEmpty()) {
            font = entry;
            found = true;
        }
    }
    if (!found && font.IsEmpty() && standardFontFallback)
        font = core.StandInFontADP(tf.FontName);
    m_State.m_FontSize = tf.FontSize;
    if (font.GetRef() != m_State.m_Font.GetRef()) {
        m_State.m_Font = font;
        OnFontChanged();
    }
}

void Renderer::OnFontChanged()
{
}

void Renderer::SetGlyphCacheEnabled(bool enabled)
{
    if (m_Pipes)
        m_Pipes->m_Glyphs.SetEnabled(enabled);
    m_GlyphCacheOff = !enabled;
}

std::size_t Renderer::GetGlyphsMade() const
{
    return m_GlyphsMade;
}

GlyphCache& Renderer::Glyphs(Core& core)
{
    // Off, the renderer's own cache makes every glyph anew.
    return m_GlyphCacheOff ? m_Pipes->m_Glyphs : GlyphCache::Of(core);
}

agg::trans_affine Renderer::GlyphMatrix(const agg::trans_affine& fontMatrix, bool horizontal) const
{
    const double size = m_State.m_FontSize;
    const double h = horizontal ? m_State.m_HorizScaling : 1.0;
    agg::trans_affine glyph = fontMatrix;
    glyph.multiply(agg::trans_affine(size * h, 0, 0, size, 0, m_State.m_TextRise));
    glyph.multiply(m_TextMatrix);
    return glyph;
}

agg::trans_affine Renderer::FaceGlyphMatrix(FontKit::BasicFont& model, const std::string& code,
                                            const agg::trans_affine& fontMatrix, bool horizontal,
                                            double emScale) const
{
    // A glyph written vertically hangs from its position vector.
    agg::trans_affine glyph;
    if (!horizontal) {
        double vx, vy;
        model.GetVerticalOrigin(code, vx, vy);
        glyph = agg::trans_affine_translation(-vx, -vy);
    }
    glyph.multiply(GlyphMatrix(fontMatrix, horizontal));
    glyph.sx *= emScale;
    glyph.shy *= emScale;
    glyph.shx *= emScale;
    glyph.sy *= emScale;
    return glyph;
}

void Renderer::MoveText(double distance, bool horizontal)
{
    agg::trans_affine moved = horizontal ? agg::trans_affine_translation(distance * m_State.m_HorizScaling, 0)
                                         : agg::trans_affine_translation(0, distance);
    moved.multiply(m_TextMatrix);
    m_TextMatrix = moved;
}

void Renderer::ProcessOperator_TJ(const Options& options, Core& core, const ResourcesPtr& resources,
                                  const ADP::Content::Operator& op, bool suppressed)
{
    if (!m_InTextObject)
        return;
    // The models of the fonts in use are kept from one TJ to the next.
    if (m_ModelCore != &core) {
        m_Models.clear();
        m_ModelCore = &core;
    }
    auto held = std::find_if(m_Models.rbegin(), m_Models.rend(),
                             [this](const HeldModel& entry) { return entry.font.GetRef() == m_State.m_Font.GetRef(); });
    if (held != m_Models.rend()) {
        held->model->UpdateTimeStamp();
        if (held != m_Models.rbegin()) {
            HeldModel entry = std::move(*held);
            m_Models.erase(std::next(held).base());
            m_Models.push_back(std::move(entry));
        }
    } else {
        // Let go first, so that the font cache may drop the oldest.
        if (m_Models.size() >= kHeldModels)
            m_Models.erase(m_Models.begin());
        const FontKit::BasicFont::Ptr model = core.Fonts.CacheFont(m_State.m_Font);
        m_Models.push_back(HeldModel{m_State.m_Font, model, model->GetFontType(), model->IsHorWriteMode()});
    }
    // Copied: a Type 3 glyph's procedure may show text of other fonts.
    const FontKit::BasicFont::Ptr model = m_Models.back().model;
    const int type = m_Models.back().type;
    const bool horizontal = m_Models.back().horizontal;
    for (const ADP::Content::Operator_TJ::Item& item : static_cast<const ADP::Content::Operator_TJ&>(op).Items) {
        if (item.IsAdjustment)
            MoveText(item.Adjustment * m_State.m_FontSize, horizontal);
        else if (!item.Str.empty())
            ShowString(options, core, resources, *model, type, horizontal, item.Str, suppressed);
    }
}

void Renderer::ShowString(const Options& options, Core& core, const ResourcesPtr& resources,
                          FontKit::BasicFont& model, int fontType, bool horizontal, const std::string& codes,
                          bool suppressed)
{
    const std::int32_t mode = m_State.m_TextRenderingMode;
    const bool type3 = fontType == 3;
    const bool clips = ClipsGlyphs(mode) && !suppressed;
    const bool draws = (PaintsGlyphs(mode) || clips) && !suppressed;
    if (type3 && draws)
        RefuseSelfShownType3(m_ActiveType3Fonts, m_Type3LoopWarned, m_State.m_Font);

    // Set-up once per string: the engine's size and the way glyphs are drawn.
    agg::trans_affine fontMatrix;
    FT_FaceRec_* face = nullptr;
    bool bitmap = false;
    double emScale = 1.0;  // G is divided by the size FreeType took
    std::int32_t size26 = 0;
    double approximation = 1.0;
    double em = 0;
    AGG::font_engine_freetype_base_pdl& engine = m_Pipes->m_FontEngine;
    // The engine is set anew only when the face or the size changes (its
    // glyphs are always upright and unmirrored); false when FreeType refuses
    // the size.
    const auto setEngine = [&engine, &em](FT_FaceRec_* to) {
        if (engine.face() != to) {
            engine.load_font(to);
            engine.flip_y(false);
            engine.transform(agg::trans_affine());
        }
        if (engine.face() != to || engine.height26p6() != unsigned(em * 64.0) ||
            engine.width26p6() != unsigned(em * 64.0))
            return engine.width(em) && engine.height(em);
        return true;
    };
    if (type3) {
        const std::array<double, 6>& m = m_State.m_Font->FontMatrix;
        fontMatrix = agg::trans_affine(m[0], m[1], m[2], m[3], m[4], m[5]);
        if (m == std::array<double, 6>{{0, 0, 0, 0, 0, 0}})
            fontMatrix = kDefaultType3Matrix;
    } else if (draws) {
        m_Path.remove_all();
        const FreeType::Face::Ptr faceObject = model.GetFace();
        face = faceObject ? faceObject->GetHandle() : nullptr;
        const agg::trans_affine glyph = GlyphMatrix(fontMatrix, horizontal);
        agg::trans_affine device = glyph;
        device.multiply(m_State.m_CTM);
        const double u = Largest(glyph), t = Largest(device);
        // A singular matrix or a font size of 0 draws no glyph; the advances
        // still apply.
        if (!(u > 0 && t > 0 && std::isfinite(u) && std::isfinite(t)))
            face = nullptr;
        if (face) {
            // Along the axes: upright or mirrored, or at a quarter turn.
            const bool alongAxes =
                (device.shx == 0 && device.shy == 0 &&
                 std::fabs(std::fabs(device.sx) - std::fabs(device.sy)) <= 1e-9 * t) ||
                (device.sx == 0 && device.sy == 0 &&
                 std::fabs(std::fabs(device.shx) - std::fabs(device.shy)) <= 1e-9 * t);
            bitmap = options.m_GlyphBitmaps && mode == 0 && !IsTextPattern(m_State.m_FillColorSpace) &&
                     m_State.m_BlendMode == 1 && !m_State.m_SoftMaskData && alongAxes && t >= kMinBitmapEm &&
                     t < kMaxBitmapEm;
            em = std::min(std::max(t, kMinEngineEm), kMaxEngineEm);
            if (!setEngine(face))
                PDL_THROW(ERR_UNKNOWN);
            size26 = std::int32_t(engine.height26p6());
            const double taken = engine.pixel_height();
            if (!(taken > 0))
                face = nullptr;
            else
                emScale = 1.0 / taken;
            approximation = options.m_GlyphApproximationScale * t / u;
            // An outline spans about `em` of its units: flattened no finer
            // than a curve of that extent may be, a glyph scaled far beyond
            // any target (a matrix of 1e20) takes bounded steps instead of
            // AGG's every subdivision.
            if (!(approximation * em <= kMaxGlyphFlattening))
                approximation = kMaxGlyphFlattening / em;
        }
    }

    GlyphCache* cache = face ? &Glyphs(core) : nullptr;
    const std::size_t madeBefore = cache ? cache->Made() : 0;
    const SizedFont sized = GlyphCache::Sized(m_State.m_Font, size26);

    // Codes of simple fonts are one byte; those of a CMap four at most.
    const bool composite = fontType == 4;
    std::size_t position = 0;
    std::string code;
    while (position < codes.size()) {
        std::size_t length = 1;
        if (composite) {
            const std::size_t size = model.GetCharCodeSize(codes.substr(position, kMaxCodeBytes));
            length = std::min(std::max<std::size_t>(size, 1), codes.size() - position);
        }
        code.assign(codes, position, length);
        position += length;
        if (draws) {
            if (type3) {
                DrawType3Glyph(options, core, resources, model, code, GlyphMatrix(fontMatrix, horizontal));
            } else if (face) {
                unsigned gid = model.GetGID(code);
                // No face has so many glyphs: FreeType would load none.
                if (gid & GlyphCache::kSecondFace)
                    gid = 0;
                FT_FaceRec_* glyphFace = face;
                // A glyph the face lacks may come from the font's second
                // face, drawn at the same size and kept apart in the cache.
                FreeType::Face::Ptr second;
                if (gid == 0 && (gid = model.GetFallbackGlyph(code, second)) != 0)
                    glyphFace = second->GetHandle();
                if (gid != 0 && engine.face() != glyphFace &&
                    (!setEngine(glyphFace) || std::int32_t(engine.height26p6()) != size26)) {
                    if (glyphFace == face)
                        PDL_THROW(ERR_UNKNOWN);
                    gid = 0;
                }
                if (gid != 0 && glyphFace != face)
                    gid |= GlyphCache::kSecondFace;
                if (gid != 0) {
                    const agg::trans_affine glyph = FaceGlyphMatrix(model, code, fontMatrix, horizontal, emScale);
                    if (bitmap) {
                        DrawBitmapGlyph(*cache, sized, glyphFace, gid, glyph);
                    } else if (const GlyphOutline* outline =
                                   cache->Outline(m_State.m_Font, engine, gid, size26, approximation)) {
                        AppendGlyphOutline(*outline, glyph);
                        ++m_TextCounts.outlines;
                    }
                }
            }
        }
        const double wordSpacing = length == 1 && code[0] == ' ' ? m_State.m_WordSpacing : 0.0;
        MoveText(model.GetWidth(code) * m_State.m_FontSize + m_State.m_CharSpacing + wordSpacing, horizontal);
    }

    if (cache)
        m_GlyphsMade += cache->Made() - madeBefore;
    if (clips)
        m_TextClipUsed = true;
    if (draws && !type3)
        PaintTextPath(options, core, resources, mode, clips);
}

void Renderer::PaintTextPath(const Options& options, Core& core, const ResourcesPtr& resources, std::int32_t mode,
                             bool clips)
{
    if (m_Path.total_vertices() == 0)
        return;
    switch (mode) {
    case 0:
    case 4:
        FillPath(options, core, resources, true);
        break;
    case 1:
    case 5:
        StrokePath(options, core, resources);
        break;
    case 2:
    case 6:
        StrokeAndFillPath(options, core, resources, true);
        break;
    default:
        break;
    }
    if (clips) {
        m_Path.rewind(0);
        double x, y;
        unsigned cmd;
        while (!agg::is_stop(cmd = m_Path.vertex(&x, &y)))
            m_TextClipPath.vertices().add_vertex(x, y, cmd);
    }
    m_Path.remove_all();
}

void Renderer::DrawBitmapGlyph(GlyphCache& cache, const SizedFont& sized, FT_FaceRec_* face, unsigned gid,
                               const agg::trans_affine& glyph)
{
    agg::trans_affine device = glyph;
    device.multiply(m_State.m_CTM);
    const double originX = device.tx * GlyphCache::kPhases, originY = device.ty * GlyphCache::kPhases;
    const double limit = kMaxDeviceCoordinate * GlyphCache::kPhases;
    // Upright glyphs, and those at a quarter turn (made turned), are made
    // at their quarter-pixel position and set on whole pixels; mirrored ones
    // are sampled into place.
    const bool turned = device.sx == 0 && device.sy == 0;
    const int turn = turned ? GlyphCache::kTurned + (device.shx < 0 ? 1 : 0) + (device.shy < 0 ? 2 : 0)
                            : GlyphCache::kUpright;
    if ((turned || (device.sx > 0 && device.sy > 0)) && std::fabs(originX) < limit && std::fabs(originY) < limit) {
        const long long qx = std::llround(originX), qy = std::llround(originY);
        const long long px = ((qx % GlyphCache::kPhases) + GlyphCache::kPhases) % GlyphCache::kPhases;
        const long long py = ((qy % GlyphCache::kPhases) + GlyphCache::kPhases) % GlyphCache::kPhases;
        if (const GlyphBitmap* image = cache.Bitmap(sized, m_State.m_Font, face, gid, int(px), int(py), turn)) {
            DrawGlyphAt(*image, int((qx - px) / GlyphCache::kPhases), int((qy - py) / GlyphCache::kPhases));
            ++m_TextCounts.bitmaps;
        }
    } else if (const GlyphBitmap* image = cache.Bitmap(sized, m_State.m_Font, face, gid, 0, 0)) {
        DrawGlyph(*image, glyph);
        ++m_TextCounts.bitmaps;
    }
}

void Renderer::DrawType3Glyph(const Options& options, Core& core, const ResourcesPtr& resources,
                              FontKit::BasicFont& model, const std::string& code, const agg::trans_affine& glyph)
{
    if (m_RecordingTile)
        throw TileNotRecordable();
    const void* key = m_State.m_Font.GetRef();
    RefuseSelfShownType3(m_ActiveType3Fonts, m_Type3LoopWarned, m_State.m_Font);
    if (++m_NestedRuns > kMaxNestedRuns)
        PDL_THROW(ERR_NOT_ENOUGH_RESOURCES);
    boost::shared_ptr<const ADP::Content::Operators> procedure;
    try {
        procedure = model.GetCharProc(code);
    } catch (CEL::Errors& errors) {
        // A code without a procedure shows nothing.
        if (LastErrorIs(errors, ERR_OBJECT_NOT_FOUND))
            return;
        throw;
    }
    if (!procedure || procedure->empty())
        return;
    const ResourcesPtr own = m_State.m_Font->Resources.IsEmpty() ? resources : ResourcesPtr(m_State.m_Font->Resources);
    const std::int32_t mode = m_State.m_TextRenderingMode;
    agg::trans_affine ctm = glyph;
    ctm.multiply(m_State.m_CTM);
    // A procedure that begins with d1 paints in the colour of the text: its
    // own colour operators do nothing. Such a glyph may be drawn from the
    // document's glyph cache (RendererType3Cache.cpp).
    const ADP::Content::Operator* first = procedure->empty() ? nullptr : *procedure->begin();
    const bool textColour = first && first->Type == OperatorType::d1;
    Type3Record record;
    if (textColour && !ClipsGlyphs(mode) && DrawKeptType3Glyph(options, core, code, ctm, record)) {
        ++m_TextCounts.type3;
        return;
    }
    agg::trans_affine toTextUser = m_State.m_CTM;
    toTextUser.invert();
    const ActiveEntry active(m_ActiveType3Fonts, key);
    const Context context(*this);
    m_State.m_CTM = ctm;
    const FlagScope colorLock(m_ColorOpsIgnored, m_ColorOpsIgnored || textColour);
    GlyphClipMonitor clip(*this, toTextUser, PaintsGlyphs(mode));
    Type3Record* const outer = m_Type3Record;
    m_Type3Record = record.cache ? &record : nullptr;
    struct RecordScope {
        Type3Record*& current;
        Type3Record* outer;
        ~RecordScope() { current = outer; }
    } scope{m_Type3Record, outer};
    Monitor* const monitor =
        ClipsGlyphs(mode) ? static_cast<Monitor*>(&clip) : record.cache ? &record.watch : nullptr;
    ++m_TextCounts.type3;
    ++m_TextCounts.type3Procedures;
    try {
        ProcessOperators(options, core, own, *procedure, monitor, nullptr);
    } catch (const SelfShownType3& shown) {
        if (shown.font != key)
            throw;
        return;
    } catch (CEL::Errors& errors) {
        if (LastErrorIs(errors, ERR_OBJECT_NOT_FOUND))
            return;
        throw;
    }
    KeepType3Glyph(record);
}

void Renderer::CollectGlyphClip(const ADP::Content::Operator& op, const agg::trans_affine& toTextUser)
{
    agg::trans_affine matrix = m_State.m_CTM;
    matrix.multiply(toTextUser);
    m_TextClipUsed = true;
    const bool stroke = op.Type == OperatorType::S || op.Type == OperatorType::s;
    auto append = [this](auto& source) {
        source.rewind(0);
        double x, y;
        unsigned cmd;
        while (!agg::is_stop(cmd = source.vertex(&x, &y)))
            m_TextClipPath.vertices().add_vertex(x, y, cmd);
    };
    if (stroke) {
        agg::conv_stroke<PathStorage> outline(m_Path);
        outline.width(m_State.m_LineWidth);
        agg::conv_transform<agg::conv_stroke<PathStorage> > placed(outline, matrix);
        append(placed);
    } else {
        agg::conv_transform<PathStorage> placed(m_Path, matrix);
        append(placed);
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
