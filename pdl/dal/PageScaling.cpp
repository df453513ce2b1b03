// Scaling a page about the origin of its user space. Equal factors that keep
// the user unit at 1 or above change only /UserUnit. Otherwise the unit goes
// back to 1 and the coordinates themselves are scaled by the factors times
// the old unit: the content through a leading cm, the boxes, the rectangles
// of the root annotations with their replies, state replies and popups (each
// once), the geometry those annotations hold (quadrilaterals, vertices, ink
// paths, line ends, callout lines, rectangle differences), and the widget
// rectangles of the page's fields.
//
// Everything that can fail to be read is read, and every new rectangle is
// planned, before the first change, so that a refused page stays as it was.
// Widgets with an empty rectangle (invisible signatures) keep it.
#include <cmath>
#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/PageCheck.h"
#include "pdl/dal/PageItems.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/forms/FormField.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict;
typedef ADP::Memory::SwapablePtr<ADP::Rectangle> RectHandle;
typedef ADP::Memory::SwapablePtr<ADP::RectangleDiff> DiffHandle;

bool Refused(double sx, double sy)
{
    return !(sx > 0) || !(sy > 0) || !std::isfinite(sx) || !std::isfinite(sy);
}

void Scale(PDL::PointUS& point, double sx, double sy)
{
    point.x *= sx;
    point.y *= sy;
}

void Scale(std::vector<PDL::PointUS>& points, double sx, double sy)
{
    for (PDL::PointUS& point : points)
        Scale(point, sx, sy);
}

void Scale(std::vector<Dict::Quadrilateral>& quadrilaterals, double sx, double sy)
{
    for (Dict::Quadrilateral& quadrilateral : quadrilaterals)
        for (PDL::PointUS& point : quadrilateral)
            Scale(point, sx, sy);
}

void Scale(DiffHandle& diff, double sx, double sy)
{
    if (diff.IsEmpty())
        return;
    const DiffHandle old = diff;
    diff = DiffHandle(new ADP::RectangleDiff(old->m_Left.GetAsDouble() * sx, old->m_Top.GetAsDouble() * sy,
                                             old->m_Right.GetAsDouble() * sx, old->m_Bottom.GetAsDouble() * sy));
}

// The geometry an annotation holds besides its rectangle.
void ScaleGeometry(const Annotation& annotation, double sx, double sy)
{
    Annotation::AnnotHandle handle = annotation.GetAnnotADP();
    handle.MarkModified();
    Dict& dict = *handle.operator->();
    Scale(dict.link.QuadPoints, sx, sy);
    Scale(dict.TextMarkup_QuadPoints, sx, sy);
    Scale(dict.polygon.Vertices, sx, sy);
    Scale(dict.polyLine.Vertices, sx, sy);
    for (std::vector<PDL::PointUS>& path : dict.Ink_InkList)
        Scale(path, sx, sy);
    dict.Line_L.Scale(sx, sy);
    Scale(dict.freeText.CL, sx, sy);
    Scale(dict.freeText.RD, sx, sy);
    Scale(dict.Square_RD, sx, sy);
    Scale(dict.Circle_RD, sx, sy);
    Scale(dict.Caret_RD, sx, sy);
}

// The annotation and those that hang on it (replies, state replies, popup,
// each reached once), in the order they are scaled. An explicit stack keeps
// long reply chains off the call stack.
std::vector<Annotation::Ptr> WithHangers(const Annotation::Ptr& first, std::unordered_set<const void*>& seen)
{
    std::vector<Annotation::Ptr> order;
    std::vector<Annotation::Ptr> stack(1, first);
    while (!stack.empty()) {
        const Annotation::Ptr annotation = stack.back();
        stack.pop_back();
        if (!seen.insert(annotation->GetAnnotADP().GetRef()).second)
            continue;
        order.push_back(annotation);
        std::vector<Annotation::Ptr> next;
        const bool root = annotation->IsRoot();
        const bool markup = annotation->IsMarkupAnnotation();
        const bool reply = markup && annotation->IsReply();
        if (root || reply)
            for (const MarkupAnnotation::Ptr& answer : annotation->GetReplies())
                next.push_back(answer);
        if (root || (markup && (reply || annotation->IsStateReply())))
            for (const StickyNote::Ptr& answer : annotation->GetStateReplies())
                next.push_back(answer);
        if (markup)
            if (const Annotation::Ptr popup = annotation->AsMarkupAnnotation().GetMarkupPopup())
                next.push_back(popup);
        stack.insert(stack.end(), next.rbegin(), next.rend());
    }
    return order;
}

struct AnnotPlan {
    Annotation::Ptr Item;
    PDL::RectAltUS Rect;
};

struct FieldPlan {
    FormField::Ptr Item;
    PDL::RectAltUS Rect;
};

void PlanAnnot(const Annotation::Ptr& annotation, double sx, double sy, std::unordered_set<const void*>& seen,
               std::vector<AnnotPlan>& plan)
{
    for (const Annotation::Ptr& item : WithHangers(annotation, seen)) {
        PDL::RectAltUS rect = item->GetRect();
        plan.push_back({item, rect.Scale(sx, sy)});
    }
}

void Apply(const std::vector<AnnotPlan>& plan, double sx, double sy)
{
    for (const AnnotPlan& step : plan) {
        step.Item->SetRect(step.Rect);
        ScaleGeometry(*step.Item, sx, sy);
    }
}

// Empty widget rectangles stay as they are.
void PlanField(const FormField::Ptr& field, double sx, double sy, std::vector<FieldPlan>& plan)
{
    PDL::RectAltUS rect = field->GetRect();
    if (rect.x1 < rect.x2 && rect.y1 < rect.y2)
        plan.push_back({field, rect.Scale(sx, sy)});
}

PDL::RectAltUS ScaledBy(const RectHandle& stored, double fx, double fy)
{
    RectHandle rect = stored;
    return PDL::RectAltUS(rect->m_LowerLeftX.GetAsDouble() * fx, rect->m_LowerLeftY.GetAsDouble() * fy,
                          rect->m_UpperRightX.GetAsDouble() * fx, rect->m_UpperRightY.GetAsDouble() * fy);
}

RectHandle NewScaledRect(const PDL::RectAltUS& box)
{
    return RectHandle(new ADP::Rectangle(box.x1, box.y1, box.x2, box.y2));
}

} // namespace

void ScaleAnnot(const boost::shared_ptr<Annotation> annotation, const double sx, const double sy)
{
    if (!annotation)
        PDL_THROW(ERR_WRONG_PARAM);
    if (Refused(sx, sy))
        PDL_THROW(ERR_WRONG_PARAM, sx, sy);
    if (sx == 1 && sy == 1)
        return;
    std::unordered_set<const void*> seen;
    std::vector<AnnotPlan> plan;
    PlanAnnot(annotation, sx, sy, seen, plan);
    Apply(plan, sx, sy);
}

void ScaleFormFields(const boost::shared_ptr<FormField> field, const double sx, const double sy)
{
    if (!field)
        PDL_THROW(ERR_WRONG_PARAM);
    if (Refused(sx, sy))
        PDL_THROW(ERR_WRONG_PARAM, sx, sy);
    if (sx == 1 && sy == 1)
        return;
    std::vector<FieldPlan> plan;
    PlanField(field, sx, sy, plan);
    for (const FieldPlan& step : plan)
        step.Item->SetRect(step.Rect);
}

void Page::Scale(double sx, double sy)
{
    PDL_PAGE_CHECK();
    // Not finite would be written as numbers no reader takes.
    if (Refused(sx, sy))
        PDL_THROW(ERR_WRONG_PARAM, sx, sy);
    if (sx == 1 && sy == 1)
        return;
    const double unit = GetUserUnit();
    if (sx == sy && unit * sx >= 1) {
        SetUserUnit(unit * sx);
        return;
    }
    const double fx = sx * unit;
    const double fy = sy * unit;
    if (Refused(fx, fy))
        PDL_THROW(ERR_WRONG_PARAM, sx, sy);

    // Everything read and planned first.
    const ContentEditor::Ptr editor = GetContentEditor();
    PageHandle page = m_PageADP;
    const PDL::RectAltUS media = ScaledBy(GetInheritedElement_MediaBox(m_PageADP), fx, fy);
    const RectHandle crop = GetInheritedElement_CropBox(m_PageADP);
    RectHandle ADP::Dictionary_Page::*const own[] = {&ADP::Dictionary_Page::BleedBox, &ADP::Dictionary_Page::TrimBox,
                                                     &ADP::Dictionary_Page::ArtBox};
    std::vector<std::pair<RectHandle ADP::Dictionary_Page::*, PDL::RectAltUS> > boxes;
    if (!crop.IsEmpty())
        boxes.push_back({&ADP::Dictionary_Page::CropBox, ScaledBy(crop, fx, fy)});
    for (const auto member : own) {
        const RectHandle box = page.operator->()->*member;
        if (!box.IsEmpty())
            boxes.push_back({member, ScaledBy(box, fx, fy)});
    }
    std::unordered_set<const void*> seen;
    std::vector<AnnotPlan> annotations;
    for (const Annotation::Ptr& root : RootAnnotationsSkippingOdd(*this))
        PlanAnnot(root, fx, fy, seen, annotations);
    std::vector<FieldPlan> fields;
    for (const FormField::Ptr& field : FormFieldsSkippingOdd(*this))
        PlanField(field, fx, fy, fields);

    SetUserUnit(1.0);
    editor->Transform(PDL::MatrixUS2US(fx, 0, 0, fy, 0, 0));
    page.MarkModified();
    page->MediaBox = NewScaledRect(media);
    for (const auto& box : boxes)
        page.operator->()->*box.first = NewScaledRect(box.second);
    Apply(annotations, fx, fy);
    for (const FieldPlan& step : fields)
        step.Item->SetRect(step.Rect);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
