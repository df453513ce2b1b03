// A page as a group of its own over the paper.
//
// A page's blend modes meet what the page painted, never the paper: a blend
// mode over paper that nothing painted leaves the paint's own colour. Drawn
// straight onto the background, the paper would take part, so a page whose
// content sets a blend mode other than Normal (in its own content, the
// forms it draws or the tiling patterns it paints with) is drawn into a
// transparent layer, laid on the background at the end. Any other page is
// drawn straight: with Normal alone both ways give the same page, but for
// the rounding of translucent pixels.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/RendererLayer.h"
#include "pdl/dal/rendering/RendererPipelines.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Most forms and patterns the walk looks into; past them the page counts as
// blending (drawn through the layer, which is right either way).
const std::size_t kMaxReached = 1024;

} // namespace

bool Renderer::ContentBlends(Core& core, const ResourcesPtr& resources, const ADP::Content::Operators& operators,
                             std::vector<const void*>& reached, unsigned depth)
{
    if (resources.IsEmpty())
        return false;
    for (const ADP::Content::Operator* op : operators)
        if (op && OperatorBlends(core, resources, *op, reached, depth))
            return true;
    return false;
}

bool Renderer::OperatorBlends(Core& core, const ResourcesPtr& resources, const ADP::Content::Operator& op,
                              std::vector<const void*>& reached, unsigned depth, bool leave)
{
    using ADP::Content::OperatorType;
    if (resources.IsEmpty())
        return false;
    // Content and resources the drawing would read anyway; one that cannot
    // be read is passed over here and reported when it is drawn.
    const auto enter = [&](const void* ref, const ResourcesPtr& own,
                           const std::function<boost::shared_ptr<const ADP::Content::Operators>()>& parse) {
        if (std::find(reached.begin(), reached.end(), ref) != reached.end())
            return false;
        if (depth + 1 >= kMaxNesting || reached.size() >= kMaxReached)
            return true;
        reached.push_back(ref);
        const boost::shared_ptr<const ADP::Content::Operators> content = parse();
        return content && ContentBlends(core, own, *content, reached, depth + 1);
    };
    try {
        switch (op.Type) {
        case OperatorType::gs: {
            const auto gs = resources->FindExtGState(static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName);
            return !gs.IsEmpty() && BlendModeCode(gs->BM) != 1;
        }
        case OperatorType::Do: {
            const auto form = resources->FindXObject(static_cast<const ADP::Content::Operator_Do&>(op).XObjectName).Form;
            if (form.IsEmpty())
                return false;
            const ResourcesPtr own = form->Resources.IsEmpty() ? resources : ResourcesPtr(form->Resources);
            // A large form entered here first, which nothing holds parsed, is
            // left to its drawing, which comes next: its operators are
            // searched as they are drawn, in the order this walk would take.
            const bool mayLeave = leave && m_ReadRun && !m_ReadRun->LeftForm && form->Group.IsEmpty() &&
                                  std::find(reached.begin(), reached.end(), form.GetRef()) == reached.end() &&
                                  depth + 1 < kMaxNesting && reached.size() < kMaxReached &&
                                  !core.ContentExists(form) && !HasFormOperators(form.GetRef());
            if (!mayLeave)
                return enter(form.GetRef(), own, [&] { return FormOperators(core, form); });
            reached.push_back(form.GetRef());
            bool left = false;
            const boost::shared_ptr<const ADP::Content::Operators> content =
                FormOperators(core, form, [&left](const std::string& text, bool damaged) {
                    return left = !damaged && text.size() >= kReadFormFrom;
                });
            if (left) {
                m_ReadRun->LeftForm = form.GetRef();
                return false;
            }
            return content && ContentBlends(core, own, *content, reached, depth + 1);
        }
        case OperatorType::scn:
        case OperatorType::SCN: {
            const std::string& name = op.Type == OperatorType::scn
                                          ? static_cast<const ADP::Content::Operator_scn&>(op).PatternName
                                          : static_cast<const ADP::Content::Operator_SCN&>(op).PatternName;
            if (name.empty())
                return false;
            const auto pattern = resources->FindPattern(name).Tiling;
            return !pattern.IsEmpty() &&
                   enter(pattern.GetRef(), pattern->Resources.IsEmpty() ? resources : ResourcesPtr(pattern->Resources),
                         [&] { return PatternOperators(core, pattern); });
        }
        default:
            return false;
        }
    } catch (const CEL::Errors&) {
    }
    return false;
}

bool Renderer::RunPageGroup(const Options& options, Core& core, const ResourcesPtr& resources,
                            const ADP::Content::Operators& operators, Monitor* monitor, CEL::ProgressMonitor* progress)
{
    Layer layer;
    if (!DrawableRegion(layer.m_Region))
        return false;
    layer.m_ColorSpace = m_TargetColorSpace;
    layer.m_Channels = Channels(m_TargetColorSpace);
    // A page too large for a layer is drawn straight.
    if (!layer.Fits(m_LayerBytes))
        return false;
    layer.Allocate(m_LayerBytes);
    // Source-over of the premultiplied layer onto the background, also for
    // what a failing run drew.
    const auto layOn = [&] {
        const unsigned channels = layer.m_Channels, lbpp = layer.Bpp();
        const std::size_t w = std::size_t(layer.Width());
        for (std::int32_t j = 0; j < layer.Height(); ++j) {
            std::uint8_t* d = m_Pipes->m_TargetRows.row_ptr(layer.m_Region[1] + j) +
                              std::size_t(layer.m_Region[0]) * channels;
            const std::uint8_t* s = &layer.m_Pixels[std::size_t(j) * w * lbpp];
            for (std::size_t i = 0; i < w; ++i, d += channels, s += lbpp) {
                const unsigned a = s[channels];
                if (a == 255)
                    std::memcpy(d, s, channels);
                else if (a != 0)
                    for (unsigned c = 0; c < channels; ++c)
                        d[c] = std::uint8_t(std::min(255u, s[c] + (d[c] * (255u - a) + 127) / 255));
            }
        }
    };
    try {
        TargetGuard guard(*this);
        guard.SwitchRegion(layer.m_Pixels.data(), layer.m_Region, m_TargetColorSpace, true);
        const FlagScope premultiplied(m_Premultiplied, true);
        ProcessOperators(options, core, resources, operators, monitor, progress);
    } catch (...) {
        layOn();
        throw;
    }
    layOn();
    return true;
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
