/*
 * Creates, draws and edits caret annotations, whose look depends on whether /Sy is the paragraph
 * symbol. A new caret gets its /N from CreateAppStm, which either instantiates the symbol's
 * template or registers an empty form. Changing the symbol later drops /AP instead of rebuilding
 * it, and from then on RenderMissing draws the template directly or reports that there is nothing
 * to draw.
 */
#include "pdl/dal/annotations/Caret.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/ShapeEntries.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation::Caret::Sy Sy;

const char* const kSymbol = "P";

} // namespace

Caret::Caret(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Caret);
}

Caret::Caret(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
             const PDL::RectAltUS& rect, const bool paragraph, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Caret, rect, 1.0, name)
{
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    if (paragraph)
        dict->Caret_Sy = Sy::P;
    // /AP is attached only once the form exists, so a missing template throws before the
    // dictionary refers to any appearance.
    const FormHandle normal = CreateAppStm(paragraph, GetOpacity(), Appearance::Normal);
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    appearance->N = normal;
    dict->AP = appearance;
}

bool Caret::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                          const CEL::RightAnglesDegs& rotation) const
{
    if (!GetHasParagraphSymbol())
        return false;
    return DrawTemplate(*this, renderer, COS::NameConvert(kSymbol), appearance, area, rotation, false);
}

Annotation::FormHandle Caret::CreateAppStm(bool paragraph, double opacity, Appearance appearance) const
{
    Dict();
    // NaN fails both comparisons.
    if (!(opacity >= 0 && opacity <= 1))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    // The default colour is a mere placeholder: the last argument turns recolouring off, so the
    // template keeps its own colours.
    if (paragraph)
        return NewTemplateForm(*GetCore(), Type::Caret, COS::NameConvert(kSymbol), ColorRGB(), opacity, appearance,
                               false);
    FormHandle form(new ADP::Stream_XObject_Form());
    form->BBox = {0, 0, 1, 1};
    // NewTemplateForm registers its form itself; the empty one has to be added here, so that both
    // branches return a registered form.
    GetCore()->DocumentADP.AddNewObject(form);
    if (opacity != 1)
        UpdateFormOpacity(*GetCore(), form, opacity);
    return form;
}

PDL::RectAltUS Caret::GetInnerRect() const
{
    const ADP::Memory::SwapablePtr<ADP::RectangleDiff> rd = Dict().Caret_RD;
    const PDL::RectAltUS r = GetRect();
    if (rd.IsEmpty())
        return r;
    // /Rect (10, 10, 30, 40) with left 2, top 3, right 4 and bottom 5 gives (12, 15, 26, 37); y
    // grows upwards, so bottom moves y1. Left 10 with right 10 leaves no width, and the full
    // rectangle is returned.
    PDL::RectAltUS inner;
    inner.x1 = r.x1 + rd->m_Left.GetAsDouble();
    inner.y1 = r.y1 + rd->m_Bottom.GetAsDouble();
    inner.x2 = r.x2 - rd->m_Right.GetAsDouble();
    inner.y2 = r.y2 - rd->m_Top.GetAsDouble();
    if (inner.x2 - inner.x1 > 0 && inner.y2 - inner.y1 > 0)
        return inner;
    return r;
}

bool Caret::GetHasParagraphSymbol() const
{
    return Dict().Caret_Sy == Sy::P;
}

void Caret::SetHasParagraphSymbol(bool paragraph)
{
    // Setting the present value again must not cost the caret its appearance or stamp /M.
    if (GetHasParagraphSymbol() == paragraph)
        return;
    DropAppearance(*this);
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Caret_Sy = paragraph ? Sy::P : Sy::None;
    SetModificationDate();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
