// Tiling patterns as paint.
//
// A fill or stroke in a tiling pattern goes in two steps. KeepPatternArea
// renders the painted area's anti-aliased coverage (already limited by the
// clip path) into the clip mask, through which every pixel format blends,
// and keeps its pixel bounds. DrawPatternType1 then runs the pattern's cell
// once for every cell position that can reach those bounds, straight into
// the target through the mask. The cells run in one context (the state,
// flags and text matrices come back after them), each from the same start
// state: line width 1, black (or the uncoloured pattern's colour, which the
// cell cannot change), no clip but the cell's BBox; the mask carries the
// area and the clip path. Cell positions are counted in 64 bits and bounded.
//
// A pattern painted inside a cell limits its area by the outer area, keeps
// the outer mask and gives it back afterwards, so that the outer cells that
// follow stay masked by their own area.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>

#include <agg_scanline_p.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Writes the coverage of `rasterizer`'s sweep into `rows` (width × height
// bytes, 0 wherever the sweep covers): what blending full gray at each
// pixel's coverage onto 0 gives, the spans of a sweep never overlapping.
void WriteCoverage(Rasterizer& rasterizer, AGG::row_accessor& rows, int width, int height)
{
    agg::scanline32_p8 scanline;
    if (!rasterizer.rewind_scanlines())
        return;
    scanline.reset(rasterizer.min_x(), rasterizer.max_x());
    while (rasterizer.sweep_scanline(scanline)) {
        const int y = scanline.y();
        if (y < 0 || y >= height)
            continue;
        std::uint8_t* row = rows.row_ptr(y);
        unsigned spans = scanline.num_spans();
        for (auto span = scanline.begin(); spans > 0; --spans, ++span) {
            // A negative length is a run of one coverage.
            const bool run = span->len < 0;
            const int len = run ? -int(span->len) : int(span->len);
            const agg::int8u* covers = span->covers;
            int x1 = span->x, x2 = span->x + len;
            if (x1 < 0) {
                if (!run)
                    covers += -x1;
                x1 = 0;
            }
            x2 = std::min(x2, width);
            if (x1 >= x2)
                continue;
            if (run)
                std::memset(row + x1, *covers, std::size_t(x2 - x1));
            else
                std::memcpy(row + x1, covers, std::size_t(x2 - x1));
        }
    }
}

// Parsed pattern cells kept by a renderer.
const std::size_t kMaxPatternCache = 64;
// Most cell positions of one paint; a paint that would need more draws
// nothing, with a warning.
const double kMaxCells = 1 << 20;
// Most patterns painted inside one another's cells (each keeps a copy of
// the clip mask).
const std::size_t kMaxPatternNesting = 4;
// Cells are recorded only for a paint of this many cells at least, at most
// this many sub-pixel positions a paint, each of at most this many bytes.
const double kMinTiledCells = 4;
const std::size_t kMaxTilePhases = 16;
const std::size_t kMaxTileBytes = 8u << 20;

void Warn(ErrorCode code, double value)
{
    COS::ReportWarning(
        CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(code)), __PRETTY_FUNCTION__, __LINE__, value));
}

// Puts back, on every way out of a pattern paint, what the cells may change
// outside the graphics state: the clip mask (refilled, or the outer
// pattern's), the cell switches, the current path and the text clip.
class PatternPaintScope {
public:
    PatternPaintScope(Renderer& renderer, Pipelines& pipes, bool& inCell, bool& uncoloured, bool& colorLocked,
                      PathStorage& path, PathStorage& textClip, std::vector<std::vector<std::uint8_t> >& outerMasks,
                      std::vector<std::uint8_t>& patternImage, bool giveBackArea)
        : m_Pipes(pipes), m_GiveBackArea(giveBackArea), m_InCell(inCell), m_Uncoloured(uncoloured),
          m_ColorLocked(colorLocked), m_Path(path),
          m_TextClip(textClip), m_OuterMasks(outerMasks), m_PatternImage(patternImage), m_WasInCell(inCell),
          m_WasUncoloured(uncoloured), m_WasColorLocked(colorLocked), m_SavedPath(path), m_SavedTextClip(textClip)
    {
    }
    ~PatternPaintScope()
    {
        if (m_WasInCell && !m_OuterMasks.empty()) {
            std::vector<std::uint8_t>& mask = m_Pipes.ClipMask();
            mask.swap(m_OuterMasks.back());
            m_OuterMasks.pop_back();
            m_Pipes.m_ClipMaskRows.attach(mask.data(), m_Pipes.m_Width, m_Pipes.m_Height, int(m_Pipes.m_Width));
        } else {
            // An area's mask is 0 outside its bounds: the next area clears
            // those alone, anything else fills the mask first.
            if (!m_WasInCell && m_Pipes.m_AreaMask && m_GiveBackArea)
                m_Pipes.GiveBackAreaMask();
            else
                m_Pipes.FillClipMask();
            std::vector<std::uint8_t>().swap(m_PatternImage);
        }
        m_InCell = m_WasInCell;
        m_Uncoloured = m_WasUncoloured;
        m_ColorLocked = m_WasColorLocked;
        m_Path = m_SavedPath;
        m_TextClip = m_SavedTextClip;
    }
    PatternPaintScope(const PatternPaintScope&) = delete;
    PatternPaintScope& operator=(const PatternPaintScope&) = delete;

private:
    Pipelines& m_Pipes;
    bool m_GiveBackArea;
    bool& m_InCell;
    bool& m_Uncoloured;
    bool& m_ColorLocked;
    PathStorage& m_Path;
    PathStorage& m_TextClip;
    std::vector<std::vector<std::uint8_t> >& m_OuterMasks;
    std::vector<std::uint8_t>& m_PatternImage;
    bool m_WasInCell;
    bool m_WasUncoloured;
    bool m_WasColorLocked;
    PathStorage m_SavedPath;
    PathStorage m_SavedTextClip;
};

// Black in a colour model of `channels` components (CMYK black is K).
std::vector<double> Black(std::size_t channels)
{
    std::vector<double> black(channels, 0.0);
    if (channels == 4)
        black[3] = 1.0;
    return black;
}

// A cell recorded once, for the pixel format in use.
struct Tile {
    long long x = 0;
    long long y = 0;
    std::unique_ptr<AGG::span_record<agg::gray8> > gray;
    std::unique_ptr<AGG::span_record<agg::rgba8> > rgba;
    std::unique_ptr<AGG::span_record<AGG::cmyka8> > cmyka;

    template <class PixFmt>
    AGG::span_record<agg::gray8>& Record(AGG::pixfmt_amask_adaptor<PixFmt, AGG::clip_mask>&,
                                         typename std::enable_if<std::is_same<typename PixFmt::color_type,
                                                                              agg::gray8>::value>::type* = nullptr)
    {
        return Get(gray);
    }
    template <class PixFmt>
    AGG::span_record<agg::rgba8>& Record(AGG::pixfmt_amask_adaptor<PixFmt, AGG::clip_mask>&,
                                         typename std::enable_if<std::is_same<typename PixFmt::color_type,
                                                                              agg::rgba8>::value>::type* = nullptr)
    {
        return Get(rgba);
    }
    template <class PixFmt>
    AGG::span_record<AGG::cmyka8>& Record(AGG::pixfmt_amask_adaptor<PixFmt, AGG::clip_mask>&,
                                          typename std::enable_if<std::is_same<typename PixFmt::color_type,
                                                                               AGG::cmyka8>::value>::type* = nullptr)
    {
        return Get(cmyka);
    }

private:
    template <class Color>
    static AGG::span_record<Color>& Get(std::unique_ptr<AGG::span_record<Color> >& record)
    {
        if (!record)
            record.reset(new AGG::span_record<Color>(kMaxTileBytes));
        return *record;
    }
};

typedef std::map<std::pair<int, int>, Tile> TileSet;

// Spans go to the record, and the renderer knows it is recording, for the
// life of the scope.
template <class Masked, class Record>
class RecordingScope {
public:
    RecordingScope(Masked& masked, Record& record, bool& recording) : m_Masked(masked), m_Recording(recording)
    {
        m_Masked.record_into(&record);
        m_Recording = true;
    }
    ~RecordingScope()
    {
        m_Masked.record_into(nullptr);
        m_Recording = false;
    }

private:
    Masked& m_Masked;
    bool& m_Recording;
};

// Whether a cell's content only draws paths and text in colours, so that it
// can be recorded: no graphics state dictionaries, XObjects, shadings,
// inline images or pattern colour spaces.
bool OnlyDraws(const ADP::Content::Operators& operators, const Renderer::ResourcesPtr& resources)
{
    using ADP::Content::OperatorType;
    for (const ADP::Content::Operator* op : operators) {
        if (!op)
            return false;
        std::string space;
        switch (op->Type) {
        case OperatorType::gs:
        case OperatorType::Do:
        case OperatorType::sh:
        case OperatorType::BI_ID_EI:
            return false;
        case OperatorType::CS:
            space = static_cast<const ADP::Content::Operator_CS&>(*op).ColorSpaceName;
            break;
        case OperatorType::cs:
            space = static_cast<const ADP::Content::Operator_cs&>(*op).ColorSpaceName;
            break;
        default:
            continue;
        }
        if (space == "Pattern")
            return false;
        if (!resources.IsEmpty()) {
            const ADP::Memory::SwapablePtr<ADP::ColorSpace> found = resources->FindColorSpace(space);
            if (!found.IsEmpty() && found->Family == ADP::ColorSpace::Type::Pattern)
                return false;
        }
    }
    return true;
}

} // namespace

void Renderer::KeepPatternArea(Rasterizer& rasterizer)
{
    Pipelines& pipes = *m_Pipes;
    if (m_RecordingTile)
        throw TileNotRecordable();
    if (m_InPatternCell && m_OuterMasks.size() >= kMaxPatternNesting)
        PDL_THROW(ERR_NOT_ENOUGH_RESOURCES, static_cast<unsigned long long>(m_OuterMasks.size() + 1));
    // Outside a cell the mask starts at 0 everywhere (only the bounds of the
    // area before are cleared); inside one the outer mask is kept first.
    std::vector<std::uint8_t>& mask = m_InPatternCell ? pipes.ClipMask() : pipes.ZeroedClipMask();
    if (m_InPatternCell) {
        m_OuterMasks.push_back(mask);
        std::memset(mask.data(), 0, mask.size());
    }
    WriteCoverage(rasterizer, pipes.m_ClipMaskRows, int(pipes.m_Width), int(pipes.m_Height));
    pipes.m_MaskInUse = true;
    if (rasterizer.min_x() <= rasterizer.max_x() && rasterizer.min_y() <= rasterizer.max_y()) {
        m_PatternArea[0] = std::max(rasterizer.min_x(), 0);
        m_PatternArea[1] = std::max(rasterizer.min_y(), 0);
        m_PatternArea[2] = std::min(rasterizer.max_x(), int(pipes.m_Width) - 1);
        m_PatternArea[3] = std::min(rasterizer.max_y(), int(pipes.m_Height) - 1);
    } else {
        m_PatternArea[0] = m_PatternArea[1] = 0;
        m_PatternArea[2] = m_PatternArea[3] = -1;
    }
    // The coverage lies within the rasteriser's bounds; outside a cell the
    // mask holds 0 beyond them.
    if (!m_InPatternCell) {
        pipes.m_AreaMask = true;
        std::copy(m_PatternArea, m_PatternArea + 4, pipes.m_AreaBounds);
    }
    // Inside a cell the new area shows only where the outer one does.
    if (m_InPatternCell) {
        const std::vector<std::uint8_t>& outer = m_OuterMasks.back();
        for (std::size_t i = 0; i < mask.size(); ++i)
            mask[i] = std::uint8_t((unsigned(mask[i]) * outer[i] + 255) >> 8);
    }
}

boost::shared_ptr<const ADP::Content::Operators>
Renderer::PatternOperators(Core& core, const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern)
{
    for (const PatternEntry& entry : m_Patterns)
        if (entry.m_Pattern.GetRef() == pattern.GetRef())
            return entry.m_Operators;
    boost::shared_ptr<const ADP::Content::Operators> operators;
    {
        const ADP::Memory::AutoLockPtr pin(pattern);
        std::string unkept;
        operators = ParseContent(core, ReadableContent(pattern->m_Data, pattern.GetObjID().objNo, unkept));
    }
    if (m_Patterns.size() >= kMaxPatternCache)
        m_Patterns.pop_front();
    m_Patterns.push_back(PatternEntry{pattern, operators});
    return operators;
}

// Where the cells of a tiling pattern fall on the device.
struct Renderer::CellLattice {
    // Pattern space to device pixels.
    agg::trans_affine toDevice;
    // The magnitudes of the steps: a negative step tiles the same lattice as
    // its magnitude; a step of 0 leaves one cell along its axis.
    double xStep = 0, yStep = 0;
    // The cells whose BBox can reach the area.
    double i0 = 0, i1 = 0, j0 = 0, j1 = 0;
    // The BBox of cell (0, 0) in device pixels, moved for each cell, and its bounds.
    double quad[4][2] = {};
    double qx1 = 1e300, qy1 = 1e300, qx2 = -1e300, qy2 = -1e300;

    double Cells() const { return (i1 - i0 + 1) * (j1 - j0 + 1); }
};

// What every cell of one paint runs, and from where.
struct Renderer::CellJob {
    boost::shared_ptr<const ADP::Content::Operators> operators;
    ResourcesPtr resources;
    // The state every cell starts from.
    GraphicsState start;
    // Saved states below this belong to the content around the pattern.
    std::size_t floor = 0;
};

bool Renderer::LayCells(const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern, CellLattice& lattice) const
{
    const int ax1 = m_PatternArea[0], ay1 = m_PatternArea[1], ax2 = m_PatternArea[2], ay2 = m_PatternArea[3];
    const std::array<double, 6>& m = pattern->Matrix;
    agg::trans_affine& toDevice = lattice.toDevice;
    toDevice = agg::trans_affine(m[0], m[1], m[2], m[3], m[4], m[5]);
    toDevice.multiply(m_BaseMatrix);
    agg::trans_affine toPattern = toDevice;
    const double determinant = toDevice.determinant();
    if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant))
        return false;
    toPattern.invert();
    const std::array<double, 4>& box = pattern->BBox;
    const double bx1 = std::min(box[0], box[2]), bx2 = std::max(box[0], box[2]);
    const double by1 = std::min(box[1], box[3]), by2 = std::max(box[1], box[3]);
    if (!(bx1 < bx2 && by1 < by2))
        return false;
    const double xStep = lattice.xStep = std::fabs(pattern->XStep);
    const double yStep = lattice.yStep = std::fabs(pattern->YStep);

    // The area's corners in pattern space, and the cells whose BBox reaches them.
    double px1 = 1e300, py1 = 1e300, px2 = -1e300, py2 = -1e300;
    const double corners[4][2] = {{double(ax1), double(ay1)},
                                  {double(ax2) + 1, double(ay1)},
                                  {double(ax1), double(ay2) + 1},
                                  {double(ax2) + 1, double(ay2) + 1}};
    for (const auto& corner : corners) {
        double x = corner[0], y = corner[1];
        toPattern.transform(&x, &y);
        px1 = std::min(px1, x);
        py1 = std::min(py1, y);
        px2 = std::max(px2, x);
        py2 = std::max(py2, y);
    }
    lattice.i0 = xStep > 0 ? std::floor((px1 - bx2) / xStep) : 0;
    lattice.i1 = xStep > 0 ? std::ceil((px2 - bx1) / xStep) : 0;
    lattice.j0 = yStep > 0 ? std::floor((py1 - by2) / yStep) : 0;
    lattice.j1 = yStep > 0 ? std::ceil((py2 - by1) / yStep) : 0;
    if (!std::isfinite(lattice.i0) || !std::isfinite(lattice.i1) || !std::isfinite(lattice.j0) ||
        !std::isfinite(lattice.j1) || lattice.i0 > lattice.i1 || lattice.j0 > lattice.j1)
        return false;

    const double quad[4][2] = {{bx1, by1}, {bx2, by1}, {bx2, by2}, {bx1, by2}};
    for (int k = 0; k < 4; ++k) {
        double* corner = lattice.quad[k];
        corner[0] = quad[k][0];
        corner[1] = quad[k][1];
        toDevice.transform(&corner[0], &corner[1]);
        lattice.qx1 = std::min(lattice.qx1, corner[0]);
        lattice.qy1 = std::min(lattice.qy1, corner[1]);
        lattice.qx2 = std::max(lattice.qx2, corner[0]);
        lattice.qy2 = std::max(lattice.qy2, corner[1]);
    }
    return true;
}

Renderer::GraphicsState Renderer::PatternCellStart(const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern,
                                                   const ColorSpacePtr& colorSpace, bool stroke)
{
    const ColorModel model = GetColorModel(m_TargetColorSpace);
    const std::size_t channels = model == ColorModel::Gray ? 1 : model == ColorModel::RGB ? 3 : 4;
    const bool uncoloured = pattern->PaintType == ADP::Stream_Pattern_Type1::Painting::uncolored;
    std::vector<double> paint = stroke ? m_State.m_StrokeColor : m_State.m_FillColor;
    if (paint.size() != channels)
        paint = Black(channels);
    ColorSpacePtr cellSpace = uncoloured && !colorSpace.IsEmpty() ? colorSpace->Underlying : ColorSpacePtr();
    if (cellSpace.IsEmpty())
        cellSpace = ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));

    GraphicsState start = m_State;
    start.m_LineWidth = 1.0;
    start.m_FillColorSpace = start.m_StrokeColorSpace = cellSpace;
    start.m_FillTilingPattern = start.m_StrokeTilingPattern = ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>();
    start.m_FillShadingPattern = start.m_StrokeShadingPattern =
        ADP::Memory::SwapablePtr<ADP::Dictionary_Pattern_Type2>();
    if (uncoloured) {
        // The cell paints in the colour given with the pattern, whatever it sets.
        m_UncolouredPattern = true;
        m_ColorOpsIgnored = true;
        m_PatternFillColor = m_PatternStrokeColor = paint;
        start.m_FillColor = start.m_StrokeColor = paint;
    } else {
        start.m_FillColor = start.m_StrokeColor = Black(channels);
    }
    m_FillColorKey = m_StrokeColorKey = FamilyKey(cellSpace);
    start.m_Clip.SetRectangle(0, 0, m_Pipes->m_Width, m_Pipes->m_Height);
    return start;
}

void Renderer::RunPatternCell(const Options& options, Core& core, const CellJob& job, const CellLattice& lattice,
                              double i, double j, double dx, double dy)
{
    while (m_SavedStates.size() > job.floor)
        m_SavedStates.pop_back();
    m_State = job.start;
    m_State.m_CTM = agg::trans_affine_translation(i * lattice.xStep, j * lattice.yStep);
    m_State.m_CTM.multiply(lattice.toDevice);
    // Patterns used inside the cell are placed in its space.
    m_BaseMatrix = m_State.m_CTM;
    // The cell's BBox is the clip (the area and the clip outside the
    // pattern are in the clip mask).
    PathStorage box;
    box.move_to(lattice.quad[0][0] + dx, lattice.quad[0][1] + dy);
    for (int k = 1; k < 4; ++k)
        box.line_to(lattice.quad[k][0] + dx, lattice.quad[k][1] + dy);
    box.end_poly(agg::path_flags_close);
    ClampedVertexSource<PathStorage> device(box);
    CutClip(device, false);
    m_InTextObject = m_PathOpen = m_ClipPending = false;
    ProcessOperators(options, core, job.resources, *job.operators, nullptr, nullptr);
}

void Renderer::DrawPatternCells(const Options& options, Core& core, const CellJob& job, const CellLattice& lattice)
{
    Pipelines& pipes = *m_Pipes;
    const int ax1 = m_PatternArea[0], ay1 = m_PatternArea[1], ax2 = m_PatternArea[2], ay2 = m_PatternArea[3];
    // Cells that only draw are drawn once per sub-pixel position of their
    // origin (in 1/256 pixel, as the rasterisers place them) and repeated.
    TileSet tiles;
    bool tiling = lattice.Cells() >= kMinTiledCells && m_State.m_BlendMode == 1 && !m_State.m_SoftMaskData &&
                  OnlyDraws(*job.operators, job.resources);
    const double areaX1 = std::max(0.0, std::ceil(m_DeviceArea[0])) + 1;
    const double areaY1 = std::max(0.0, std::ceil(m_DeviceArea[1])) + 1;
    const double areaX2 = std::min(double(pipes.m_Width), std::floor(m_DeviceArea[2])) - 1;
    const double areaY2 = std::min(double(pipes.m_Height), std::floor(m_DeviceArea[3])) - 1;
    for (double j = lattice.j0; j <= lattice.j1; ++j) {
        for (double i = lattice.i0; i <= lattice.i1; ++i) {
            // The cell's offset in device pixels.
            double dx = i * lattice.xStep, dy = j * lattice.yStep;
            lattice.toDevice.transform_2x2(&dx, &dy);
            if (lattice.qx2 + dx < ax1 || lattice.qx1 + dx > ax2 + 1 || lattice.qy2 + dy < ay1 ||
                lattice.qy1 + dy > ay2 + 1)
                continue;
            if (!tiling) {
                RunPatternCell(options, core, job, lattice, i, j, dx, dy);
                continue;
            }
            double ox = i * lattice.xStep, oy = j * lattice.yStep;
            lattice.toDevice.transform(&ox, &oy);
            const long long qx = std::llround(ox * 256), qy = std::llround(oy * 256);
            const std::pair<int, int> phase(int(qx & 255), int(qy & 255));
            // A cell is recorded, and repeated, only where it lies inside the
            // area drawn: a cell that the area's edge cuts is run, so that
            // its cut leaves the cell's other pixels as they are.
            const bool within = lattice.qx1 + dx >= areaX1 && lattice.qx2 + dx <= areaX2 &&
                                lattice.qy1 + dy >= areaY1 && lattice.qy2 + dy <= areaY2;
            auto tile = within ? tiles.find(phase) : tiles.end();
            if (within && tile == tiles.end() && tiles.size() < kMaxTilePhases) {
                // Recorded at this cell, which lies inside the area drawn.
                Tile made;
                made.x = qx >> 8;
                made.y = qy >> 8;
                try {
                    pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
                        auto& record = made.Record(pipeline.m_Masked);
                        const RecordingScope recording(pipeline.m_Masked, record, m_RecordingTile);
                        RunPatternCell(options, core, job, lattice, i, j, dx, dy);
                    });
                    tile = tiles.emplace(phase, std::move(made)).first;
                } catch (const TileNotRecordable&) {
                    tiling = false;
                } catch (const AGG::span_record_full&) {
                    tiling = false;
                }
            }
            if (tile == tiles.end()) {
                RunPatternCell(options, core, job, lattice, i, j, dx, dy);
                continue;
            }
            const int offsetX = int((qx >> 8) - tile->second.x), offsetY = int((qy >> 8) - tile->second.y);
            pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) {
                tile->second.Record(pipeline.m_Masked).replay(pipeline.m_Base, offsetX, offsetY);
            });
        }
    }
}

void Renderer::DrawPatternType1(const Options& options, Core& core, const ResourcesPtr& resources,
                                const ADP::Memory::SwapablePtr<ADP::Stream_Pattern_Type1>& pattern,
                                const ColorSpacePtr& colorSpace)
{
    const bool stroke = &colorSpace == &m_State.m_StrokeColorSpace;
    const PatternPaintScope scope(*this, *m_Pipes, m_InPatternCell, m_UncolouredPattern, m_ColorOpsIgnored, m_Path,
                                  m_TextClipPath, m_OuterMasks, m_PatternImage, m_PatternShortcuts);
    if (m_PatternArea[0] > m_PatternArea[2] || m_PatternArea[1] > m_PatternArea[3])
        return;
    CellLattice lattice;
    if (!LayCells(pattern, lattice))
        return;
    const double cells = lattice.Cells();
    if (!(cells <= kMaxCells)) {
        Warn(ERR_NOT_ENOUGH_RESOURCES, cells);
        return;
    }

    CellJob job;
    job.operators = PatternOperators(core, pattern);
    job.resources = pattern->Resources.IsEmpty() ? resources : ResourcesPtr(pattern->Resources);
    const Context context(*this);
    m_InPatternCell = true;
    job.start = PatternCellStart(pattern, colorSpace, stroke);
    job.floor = m_SavedStatesBase;
    DrawPatternCells(options, core, job, lattice);
}

void Renderer::StrokeAndFillPathWithPattern(const Options& options, Core& core, const ResourcesPtr& resources,
                                            bool nonZero)
{
    // The fill is painted whole before the stroke, each side with its own
    // paint, solid or pattern.
    FillPath(options, core, resources, nonZero);
    StrokePath(options, core, resources);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
