// Do: image XObjects go to the image drawing (RendererImages.cpp), form
// XObjects run their content as a nested run (their /Matrix applied, clipped
// to their /BBox, hidden by their /OC when it is off), PostScript XObjects
// draw nothing. A form
// already running is not entered again, and nested runs are bounded in
// depth and in number per run.
#include <algorithm>
#include <functional>
#include <string>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/OptionalContent.h"
#include "pdl/dal/rendering/RendererPipelines.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

// Parsed form contents kept by a renderer.
const std::size_t kMaxFormCache = 64;

} // namespace

void Renderer::ProcessOperator_Do(const Options& options, Core& core, const ResourcesPtr& resources,
                                  const ADP::Content::Operator& op, bool suppressed, Monitor* monitor)
{
    if (m_PathOpen || m_ClipPending)
        return;
    if (resources.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (suppressed)
        return;
    // Images first, then PostScript XObjects (never drawn), then forms.
    const std::string& name = static_cast<const ADP::Content::Operator_Do&>(op).XObjectName;
    const ADP::Dictionary_Resource::XObjectEntry xobject = resources->FindXObject(name);
    if (!xobject.Image.IsEmpty()) {
        DrawImageXObject(options, core, resources, xobject.Image);
        return;
    }
    if (!xobject.PostScript.IsEmpty())
        return;
    if (xobject.Form.IsEmpty())
        PDL_THROW(ERR_PDF_SYNTAX, name);
    DrawForm(options, core, resources, xobject.Form, name, monitor);
}

void Renderer::DrawForm(const Options& options, Core& core, const ResourcesPtr& resources,
                        const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form, const std::string& name,
                        Monitor* monitor)
{
    if (!m_OptionalContent || !m_OptionalContent->Serves(core))
        m_OptionalContent.reset(new OptionalContent(core));
    if (!m_OptionalContent->IsVisible(form->OCGroup, form->OCMembership))
        return;
    const void* key = form.GetRef();
    if (std::find(m_ActiveForms.begin(), m_ActiveForms.end(), key) != m_ActiveForms.end())
        PDL_THROW(ERR_PDF_STRUCTURE, name);
    if (++m_NestedRuns > kMaxNestedRuns)
        PDL_THROW(ERR_NOT_ENOUGH_RESOURCES, name);
    if (!form->Group.IsEmpty() && DrawTransparencyGroup(options, core, resources, form, name, monitor))
        return;
    // The form the search of a content drawn as it is read left to its
    // drawing: read as it is drawn, once.
    const bool read = m_ReadRun && m_ReadRun->LeftForm == key && !m_ReadRun->LeftFormStarted && !monitor;
    boost::shared_ptr<const ADP::Content::Operators> operators;
    if (read)
        m_ReadRun->LeftFormStarted = true;
    else
        operators = FormOperators(core, form);
    const ActiveEntry active(m_ActiveForms, key);
    const Context context(*this);
    const std::array<double, 6>& m = form->Matrix;
    agg::trans_affine matrix(m[0], m[1], m[2], m[3], m[4], m[5]);
    matrix.multiply(m_State.m_CTM);
    EnterFormSpace(options, matrix, form->BBox);
    const ResourcesPtr own = form->Resources.IsEmpty() ? resources : ResourcesPtr(form->Resources);
    const FormMonitorScope scope(monitor, name);
    if (read) {
        ReadForm(options, core, own, form);
        return;
    }
    ProcessOperators(options, core, own, *operators, monitor, nullptr);
}

boost::shared_ptr<const ADP::Content::Operators> Renderer::ParseContent(Core& core, const std::string& data)
{
    boost::shared_ptr<ADP::Content::Operators> operators(new ADP::Content::Operators);
    try {
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(data), core.DocumentADP.GetFormat().Version, false,
                           *operators, true);
    } catch (CEL::Errors& errors) {
        // The operators before the damage are drawn.
        if (operators->empty())
            throw;
        COS::ReportWarning(errors);
    }
    return operators;
}

bool Renderer::HasFormOperators(const void* form) const
{
    for (const FormEntry& entry : m_Forms)
        if (entry.m_Form.GetRef() == form)
            return true;
    return false;
}

boost::shared_ptr<const ADP::Content::Operators>
Renderer::FormOperators(Core& core, const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form,
                        const std::function<bool(const std::string&, bool)>& leave)
{
    // Content being edited is drawn as it stands.
    if (core.ContentExists(form)) {
        const Content::Ptr content = core.GetContent(form);
        return boost::shared_ptr<const ADP::Content::Operators>(content, &content->OperatorList);
    }
    for (auto entry = m_Forms.begin(); entry != m_Forms.end(); ++entry)
        if (entry->m_Form.GetRef() == form.GetRef())
            return entry->m_Operators;
    boost::shared_ptr<const ADP::Content::Operators> operators;
    {
        const ADP::Memory::AutoLockPtr pin(form);
        std::string unkept;
        const std::string& text = ReadableContent(form->m_Data, form.GetObjID().objNo, unkept);
        if (leave && leave(text, &text == &unkept))
            return nullptr;
        operators = ParseContent(core, text);
    }
    if (m_Forms.size() >= kMaxFormCache)
        m_Forms.pop_front();
    m_Forms.push_back(FormEntry{form, operators});
    return operators;
}

void Renderer::EnterFormSpace(const Options& options, const agg::trans_affine& matrix,
                              const std::array<double, 4>& bbox)
{
    m_State.m_CTM = matrix;
    m_BaseMatrix = matrix;
    if (!options.m_ApplyClipping)
        return;
    PathStorage path;
    path.move_to(bbox[0], bbox[1]);
    path.line_to(bbox[2], bbox[1]);
    path.line_to(bbox[2], bbox[3]);
    path.line_to(bbox[0], bbox[3]);
    path.end_poly(agg::path_flags_close);
    UpdateClippingPath(path, false);
}

void Renderer::ResetGroupState()
{
    m_State.m_StrokeAlpha = 1.0;
    m_State.m_FillAlpha = 1.0;
    m_State.m_AlphaIsShape = false;
    m_State.m_BlendMode = 1;
    ClearSoftMask();
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
