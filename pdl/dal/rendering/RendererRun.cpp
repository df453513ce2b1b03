// The start of a run: the device matrix that maps the renderer's rectangle
// onto the whole target under a right-angle rotation, the area drawn, and
// the state every run starts from.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/cos/Common.h"
#include "pdl/adp/document/PeekCache.h"
#include "pdl/dal/ColorSpaceHelpers.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/dal/rendering/GarbageWatch.h"
#include "pdl/dal/rendering/GlyphCache.h"
#include "pdl/dal/rendering/ImageStore.h"
#include "pdl/dal/rendering/OptionalContent.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

double Round(double v, Renderer::RectAdjustment adjustment, bool low)
{
    switch (adjustment) {
    case Renderer::RectAdjustment::Inward:
        return low ? std::ceil(v) : std::floor(v);
    case Renderer::RectAdjustment::Outward:
        return low ? std::floor(v) : std::ceil(v);
    case Renderer::RectAdjustment::Nearest:
        return std::round(v);
    default:
        return v;
    }
}

} // namespace

bool Renderer::RunChecksPass(const Core* core, const RectAltUS& area) const
{
    const double x1 = m_Rect.x1, y1 = m_Rect.y1, x2 = m_Rect.x2, y2 = m_Rect.y2;
    return core && area.x1 < area.x2 && area.y1 < area.y2 && x1 < x2 && y1 < y2 && x2 > area.x1 && area.x2 > x1 &&
           y2 > area.y1 && area.y2 > y1;
}

void Renderer::Render(boost::shared_ptr<Core> core, RectAltUS area, const CEL::RightAnglesDegs& rotation,
                      RectAdjustment adjustment, const ADP::Content::Operators& operators, ResourcesPtr resources,
                      const Options& options, Monitor* monitor, CEL::ProgressMonitor* progress)
{
    if (!RunChecksPass(core.get(), area))
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Pipes)
        return;
    RunFrame(*core, area, rotation, adjustment, resources, [&] {
        std::vector<const void*> reached;
        if (!options.m_PageGroup || m_TargetAlpha || !ContentBlends(*core, resources, operators, reached, 0) ||
            !RunPageGroup(options, *core, resources, operators, monitor, progress))
            ProcessOperators(options, *core, resources, operators, monitor, progress);
    });
}

namespace {

// Hands each operator read to the renderer's step; stops where it answers
// false. What the step throws is kept and the read stopped, so that the
// reader's own failure is told from the drawing's.
class ReadDrawer : public ADP::Content::Consumer {
public:
    explicit ReadDrawer(const std::function<bool(const ADP::Content::Operator&)>& step) : m_Step(step) {}
    bool Consume(const ADP::Content::Operator& op) override
    {
        ++Count;
        try {
            return m_Step(op);
        } catch (...) {
            m_Failure = std::current_exception();
            return false;
        }
    }
    bool Failed() const { return static_cast<bool>(m_Failure); }
    std::size_t Count = 0;
    void RethrowFailure() const
    {
        if (m_Failure)
            std::rethrow_exception(m_Failure);
    }

private:
    const std::function<bool(const ADP::Content::Operator&)>& m_Step;
    std::exception_ptr m_Failure;
};

} // namespace

bool Renderer::RenderRead(boost::shared_ptr<Core> core, RectAltUS area, const CEL::RightAnglesDegs& rotation,
                          RectAdjustment adjustment, const std::function<void(ADP::Content::Consumer&)>& read,
                          const std::function<ResourcesPtr()>& resources, const Options& options)
{
    const int turn = rotation.GetValue();
    if (!RunChecksPass(core.get(), area) || !m_Pipes || (turn != 0 && turn != 90 && turn != 180 && turn != 270))
        return false;
    ReadRun run;
    COS::WarningsHeld warnings(&run.Phase);
    run.Warnings = &warnings;
    const auto pass = [&warnings] {
        for (const unsigned phase : {ReadRun::Read, ReadRun::Start, ReadRun::Search, ReadRun::Draw})
            warnings.Pass(phase);
    };
    bool& blends = run.Blends;
    struct Running {
        Renderer& renderer;
        ~Running() { renderer.m_ReadRun = nullptr; }
    } running{*this};
    m_ReadRun = &run;
    try {
        const COS::WarningsHeld::Into into(warnings);
        const ResourcesPtr own = resources();
        // The search for blend modes goes with the drawing, an operator
        // ahead, over the same operators: a content that blends is found at
        // its first such operator, before anything of it is drawn straight.
        const bool search = options.m_PageGroup && !m_TargetAlpha && !own.IsEmpty();
        std::vector<const void*> reached;
        run.Reached = &reached;
        long long counter = 0;
        unsigned hidden = 0;
        GarbageWatch garbage;
        const std::function<bool(const ADP::Content::Operator&)> step = [&](const ADP::Content::Operator& op) {
            if (!garbage.Goes(op, counter + 1))
                return false;
            if (search) {
                run.Phase = ReadRun::Search;
                if (OperatorBlends(*core, own, op, reached, 0, true)) {
                    blends = true;
                    return false;
                }
            }
            run.Phase = ReadRun::Draw;
            ProcessOperator(options, *core, own, op, nullptr, ++counter, hidden);
            run.Phase = ReadRun::Read;
            if (blends)
                return false;
            if (run.LeftForm) {
                // A form left to its drawing and not read whole (not drawn,
                // or drawn otherwise) was not searched as the walk would.
                blends = !run.LeftFormRead;
                run.LeftForm = nullptr;
                run.LeftFormStarted = run.LeftFormRead = false;
                return !blends;
            }
            return true;
        };
        RunFrame(*core, area, rotation, adjustment, own, [&] {
            ReadDrawer drawer(step);
            run.Phase = ReadRun::Read;
            read(drawer);
            drawer.RethrowFailure();
        });
    } catch (...) {
        if (!blends)
            pass();
        throw;
    }
    if (blends)
        return false;
    pass();
    return true;
}

void Renderer::ReadForm(const Options& options, Core& core, const ResourcesPtr& resources,
                        const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form)
{
    ReadRun& run = *m_ReadRun;
    // As ParseContent and the search over its list would give them: the
    // form's reading, then the search of its operators, both among the
    // search's warnings; its drawing among the drawing's.
    const auto pass = [&run] {
        run.Warnings->Move(ReadRun::FormRead, ReadRun::Search);
        run.Warnings->Move(ReadRun::FormSearch, ReadRun::Search);
        run.Phase = ReadRun::Draw;
    };
    long long counter = 0;
    unsigned hidden = 0;
    GarbageWatch garbage;
    const std::function<bool(const ADP::Content::Operator&)> step = [&](const ADP::Content::Operator& op) {
        if (!garbage.Goes(op, counter + 1))
            return false;
        run.Phase = ReadRun::FormSearch;
        if (OperatorBlends(core, resources, op, *run.Reached, 1)) {
            run.Blends = true;
            return false;
        }
        run.Phase = ReadRun::Draw;
        ProcessOperator(options, core, resources, op, nullptr, ++counter, hidden);
        run.Phase = ReadRun::FormRead;
        return true;
    };
    ReadDrawer drawer(step);
    try {
        const ADP::Memory::AutoLockPtr pin(form);
        std::string unkept;
        // Kept decoded by the search, which read it first.
        const std::string& text = ReadableContent(form->m_Data, form.GetObjID().objNo, unkept);
        run.Phase = ReadRun::FormRead;
        try {
            ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(text), core.DocumentADP.GetFormat().Version,
                               false, drawer, true);
        } catch (CEL::Errors& errors) {
            // The operators before the damage are drawn.
            if (drawer.Count == 0 || drawer.Failed())
                throw;
            run.Phase = ReadRun::FormRead;
            COS::ReportWarning(errors);
        }
        drawer.RethrowFailure();
    } catch (...) {
        pass();
        throw;
    }
    pass();
    if (!run.Blends)
        run.LeftFormRead = true;
}

void Renderer::RunFrame(Core& core, const RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                        RectAdjustment adjustment, const ResourcesPtr& resources, const std::function<void()>& body)
{
    const double x1 = m_Rect.x1, y1 = m_Rect.y1, x2 = m_Rect.x2, y2 = m_Rect.y2;
    const double ax1 = std::max(area.x1, x1), ay1 = std::max(area.y1, y1);
    const double ax2 = std::min(area.x2, x2), ay2 = std::min(area.y2, y2);

    ResetRunState();
    if (!m_GlyphCacheOff)
        GlyphCache::Of(core).FitTo(std::uint64_t(m_Width) * m_Height);
    m_OptionalContent.reset(new OptionalContent(core));
    // Drawing changes nothing in the document: every object peeked at to
    // type a resource is read once, however many forms name it.
    const ADP::PeekCache peeks(core.DocumentADP);
    const double W = m_Width, H = m_Height, rw = x2 - x1, rh = y2 - y1;
    m_PixelsPerUnitX = W / rw;
    m_PixelsPerUnitY = H / rh;
    m_DeviceScale = std::max(m_PixelsPerUnitX, m_PixelsPerUnitY);

    double lx, ly, hx, hy;
    agg::trans_affine& ctm = m_State.m_CTM;
    switch (rotation.GetValue()) {
    case 0:
        ctm = agg::trans_affine(W / rw, 0, 0, H / rh, -(W / rw) * x1, -(H / rh) * y1);
        lx = (W / rw) * (ax1 - x1), ly = (H / rh) * (ay1 - y1), hx = (W / rw) * (ax2 - x1), hy = (H / rh) * (ay2 - y1);
        break;
    case 90:
        ctm = agg::trans_affine(0, -H / rw, W / rh, 0, -(W / rh) * y1, H + (H / rw) * x1);
        lx = (W / rh) * (ay1 - y1), ly = (H / rw) * (x2 - ax2), hx = (W / rh) * (ay2 - y1), hy = (H / rw) * (x2 - ax1);
        break;
    case 180:
        ctm = agg::trans_affine(-W / rw, 0, 0, -H / rh, W + (W / rw) * x1, H + (H / rh) * y1);
        lx = (W / rw) * (x2 - ax2), ly = (H / rh) * (y2 - ay2), hx = (W / rw) * (x2 - ax1), hy = (H / rh) * (y2 - ay1);
        break;
    case 270:
        ctm = agg::trans_affine(0, H / rw, -W / rh, 0, W + (W / rh) * y1, -(H / rw) * x1);
        lx = (W / rh) * (y2 - ay2), ly = (H / rw) * (ax1 - x1), hx = (W / rh) * (y2 - ay1), hy = (H / rw) * (ax2 - x1);
        break;
    default:
        PDL_THROW(ERR_WRONG_PARAM);
    }
    lx = Round(lx, adjustment, true);
    ly = Round(ly, adjustment, true);
    hx = Round(hx, adjustment, false);
    hy = Round(hy, adjustment, false);

    // The area drawn bounds every rasteriser; the clip starts as the whole
    // target and is not yet in force.
    m_DeviceArea[0] = std::min(lx, hx);
    m_DeviceArea[1] = std::min(ly, hy);
    m_DeviceArea[2] = std::max(lx, hx);
    m_DeviceArea[3] = std::max(ly, hy);
    for (Rasterizer* rasterizer : {&m_Pipes->m_StrokeRasterizer, &m_Pipes->m_FillRasterizer,
                                   &m_Pipes->m_ClipRasterizer}) {
        rasterizer->reset();
        rasterizer->SetArea(m_DeviceArea[0], m_DeviceArea[1], m_DeviceArea[2], m_DeviceArea[3]);
    }
    m_State.m_Clip.SetRectangle(0, 0, W, H);
    m_State.m_ClipVersion = ++m_ClipVersions;

    try {
        ColorSpacePtr device;
        switch (GetColorModel(m_TargetColorSpace)) {
        case ColorModel::Gray:
            device = GetDeviceGrayCS(resources, core);
            break;
        case ColorModel::RGB:
            device = GetDeviceRGBCS(resources, core);
            break;
        default:
            device = GetDeviceCMYKCS(resources, core);
            break;
        }
        m_State.m_StrokeColorSpace = device;
        m_State.m_FillColorSpace = device;
        std::vector<double> initial;
        Colors::GetDefaultColor(device, initial);
        m_StrokeColorKey.clear();
        m_FillColorKey.clear();
        ProcessOperator_SC_Common(core, resources, initial, std::string());
        ProcessOperator_sc_Common(core, resources, initial, std::string());
        m_BaseMatrix = ctm;

        body();
    } catch (...) {
        m_SavedStates.clear();
        m_SavedStatesBase = 0;
        m_Images.reset();
        throw;
    }
    m_SavedStates.clear();
    m_SavedStatesBase = 0;
    // The images kept for this run are let go (and their objects unpinned).
    m_Images.reset();
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
