/*
 * Edits and rebuilds the appearances of annotations. The walk goes through /N, /R and /D, hands
 * the single form or the On and Off states of each entry to an update callback, and where that
 * refuses, fills /N by a regenerate callback and empties the others. RecolorForm and
 * UpdateFormOpacity do the work of such an update on one form, through its operators or its
 * graphics states. Given an Annotation, the walk copies a form that other annotations of the page
 * also name before it is updated. New forms have their content saved first and are then added to
 * the document.
 */
#include "pdl/dal/annotations/AppearanceWalk.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include <boost/make_shared.hpp>

#include "CEL/Matrix.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/rendering/RenderRun.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef Annotation::FormHandle FormHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> StateHandle;

// The name joins two places, the key in /ExtGState and the operand of the gs operator, and must be
// the same in both for the state to take effect.
const char* const kOpacityState = "GS0";

// The fill colour operator of `color`; null for no colour.
std::unique_ptr<Operator> NewFillColor(const Annotation::ColorRGB& color)
{
    // The number of components chooses the operator: one gives g, three give rg, and another
    // count, such as four, throws. The null for no components is what makes RecolorOperators take
    // fills away.
    const std::vector<double> c = color.ToArray();
    switch (c.size()) {
    case 0: return nullptr;
    case 1: return std::unique_ptr<Operator>(new Operator_g(c[0]));
    case 3: return std::unique_ptr<Operator>(new Operator_rg(c[0], c[1], c[2]));
    }
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint64_t>(c.size()));
}

bool IsWalkFillColor(OperatorType type)
{
    // Only the nonstroking operators are listed, so the outline keeps its own colour. In a pair of
    // cs and scn both are replaced; an scn left behind would set a colour again after the new one.
    return type == OperatorType::cs || type == OperatorType::sc || type == OperatorType::scn ||
           type == OperatorType::g || type == OperatorType::rg || type == OperatorType::k;
}

// The form's content as operators, read as `version`.
void LoadForm(const FormHandle& form, PDFVersion version, Operators& operators)
{
    const std::string& data = form->m_Data.Get();
    Load(boost::make_shared<IO::ConstStringBuffer>(data), version, false, operators);
}

// Replaces the form's content by `operators`; the form is marked first.
void SaveForm(Core& core, const FormHandle& handle, Operators& operators)
{
    // The form is marked and given its content only after Save has returned, so a failure while
    // saving leaves it as it was.
    std::string text;
    Save(operators, core.DocumentADP.GetFormat().Version, COS::Compression(),
         boost::make_shared<IO::StringBuffer>(text));
    FormHandle form = handle;
    form.MarkModified();
    form->m_Data.Set(text);
}

// The forms of one rewrite: those still running (a form met again among
// them draws itself) and the answers of those done, so that a form drawn
// from many places is rewritten, and walked, once.
struct RewriteWalk {
    std::set<const void*> running;
    std::map<const void*, bool> done;
};

// Works depth first: the forms drawn by this one are rewritten and saved before its own operators
// are. The answer is also true when only a nested form changed, and this form is then saved too.
bool RewriteFormIn(Core& core, const FormHandle& form, const std::function<bool(Operators&)>& rewrite,
                   RewriteWalk& walk)
{
    if (form.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const auto known = walk.done.find(form.GetRef());
    if (known != walk.done.end())
        return known->second;
    // The insert fails when the form is still being rewritten further up the recursion. If A draws
    // B and B draws A, the second meeting with A throws instead of recursing without end. A form
    // drawn twice side by side is no ring; the second time it is answered from `done` above.
    if (!walk.running.insert(form.GetRef()).second)
        PDL_THROW(ERR_PDF_STRUCTURE);
    const ADP::Memory::AutoLockPtr pin(form);
    Operators operators;
    LoadForm(form, core.DocumentADP.GetFormat().Version, operators);
    bool changed = false;
    const ResourcesHandle resources = form->Resources;
    for (const Operator* op : operators) {
        if (!op)
            PDL_THROW(ERR_INCONSISTENCY);
        if (op->Type != OperatorType::Do || resources.IsEmpty())
            continue;
        const ADP::Memory::AutoLockPtr pinResources(resources);
        const auto& forms = resources->XObject().EntriesC;
        const auto nested = forms.find(static_cast<const Operator_Do*>(op)->XObjectName);
        if (nested != forms.end() && !nested->second.IsEmpty())
            changed |= RewriteFormIn(core, nested->second, rewrite, walk);
    }
    walk.running.erase(form.GetRef());
    // The compound assignment evaluates its right side in any case, so the rewrite runs even after
    // a nested form has changed; a short-circuit || would skip it.
    changed |= rewrite(operators);
    if (changed)
        SaveForm(core, form, operators);
    walk.done[form.GetRef()] = changed;
    return changed;
}

// A graphics state that holds both alpha entries.
bool HasAlpha(const StateHandle& state)
{
    return !state.IsEmpty() && !state->CA.IsEmpty() && !state->ca.IsEmpty();
}

ADP::Memory::SwapablePtr<ADP::Number> Real(double value)
{
    ADP::Memory::SwapablePtr<ADP::Number> number(new ADP::Number());
    number->SetValue(value);
    return number;
}

// Marks the first indirect object of the three, outwards.
template <class A, class B, class C>
void MarkNearest(A& inner, B& middle, C& outer)
{
    // A direct object is written as part of its holder, so marking has to reach an indirect one.
    // For a direct state in indirect resources the resources are marked; if both are direct, the
    // outer object is marked without a test of its own.
    if (!inner.IsEmpty() && inner.IsIndirect())
        inner.MarkModified();
    else if (!middle.IsEmpty() && middle.IsIndirect())
        middle.MarkModified();
    else
        outer.MarkModified();
}

bool IsWalkOpacity(double opacity)
{
    // Both ends are allowed. A NaN fails both comparisons and is refused as well.
    return opacity >= 0 && opacity <= 1;
}

// Pointers to members let the same code serve /N, /R and /D: the caller picks the entry, as in
// &AP::R with &AP::R_Dictionary.
typedef FormHandle ADP::Dictionary_Appearance::*FormSlot;
typedef StatesHandle ADP::Dictionary_Appearance::*StatesSlot;

// A direct copy of a direct or indirect typed dictionary.
template <class T>
ADP::Memory::SwapablePtr<T> DirectCopy(Core& core, const ADP::Memory::SwapablePtr<T>& handle)
{
    if (handle.IsEmpty())
        return handle;
    return T::Create(core.DocumentADP, handle->SaveSerialize(), true);
}

// The forms a copy takes along: enough for any appearance, and a bound on
// forms that draw themselves.
const int kCopyDepth = 8;

// A registered copy of `form` with resources of its own: its graphics
// states and the forms it draws are copied too, so that neither a colour
// nor an opacity edit of the copy reaches the original.
FormHandle CopyForm(Core& core, const FormHandle& handle, int depth = 0)
{
    FormHandle form = handle;
    const ADP::Memory::AutoLockPtr pin(form);
    FormHandle copy(new ADP::Stream_XObject_Form());
    copy->m_Data.Set(form->m_Data.Get());
    copy->FormType = form->FormType;
    copy->BBox = form->BBox;
    copy->Matrix = form->Matrix;
    copy->Group = form->Group;
    copy->OCGroup = form->OCGroup;
    copy->OCMembership = form->OCMembership;
    ResourcesHandle resources = DirectCopy(core, form->Resources);
    if (!resources.IsEmpty()) {
        // The copied states are direct, as are the copied resources, so a later opacity edit of
        // the copy marks the copied form itself.
        for (auto& entry : resources->ExtGState().Entries)
            entry.second = DirectCopy(core, entry.second);
        // The first form has depth 0 and copying goes down while depth is below 8, so one line of
        // nested forms gives at most nine copies. A form that draws itself ends there: the ninth
        // copy still names the original.
        if (depth < kCopyDepth)
            for (auto& entry : resources->XObject().EntriesC)
                if (!entry.second.IsEmpty())
                    entry.second = CopyForm(core, entry.second, depth + 1);
    }
    copy->Resources = resources;
    core.DocumentADP.AddNewObject(copy);
    return copy;
}

// The forms that the /AP of the page's other annotations name, gathered at
// the first question. A form among them is copied before an edit in place,
// so that editing one annotation never changes another.
class SharedForms {
public:
    SharedForms(Core& core, const Annotation::AnnotHandle& annotation, const Annotation::PageHandle& page)
        : m_Core(core), m_Annotation(annotation), m_Page(page)
    {
    }

    // `slot`'s form, replaced by a copy first when another annotation names
    // it; `mark` flags the slot's nearest indirect holder.
    template <class Mark>
    const FormHandle& Own(FormHandle& slot, Mark mark)
    {
        // Sharing is decided by object number, so a direct form is never copied here. The page is
        // searched only if the slot holds an indirect form.
        if (!slot.IsEmpty() && slot.IsIndirect() && Others().count(slot.GetObjID())) {
            // The copy is complete before the holder is marked and the slot changed, so an error
            // while copying leaves the annotation with its old form.
            const FormHandle copy = CopyForm(m_Core, slot);
            mark();
            slot = copy;
        }
        return slot;
    }

private:
    typedef std::set<COS::ObjID> Ids;

    const Ids& Others()
    {
        if (m_Gathered)
            return m_Others;
        // Set before the search, so an empty result is remembered too: a page without annotations
        // is not looked at again for the next slot.
        m_Gathered = true;
        if (m_Page.IsEmpty())
            return m_Others;
        Annotation::PageHandle page = m_Page;
        const ADP::Memory::AutoLockPtr pinPage(page);
        ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
        if (annots.IsEmpty())
            return m_Others;
        const ADP::Memory::AutoLockPtr pinAnnots(annots);
        const COS::ObjID self = m_Annotation.GetObjID();
        for (std::size_t i = 0; i < annots->size(); ++i) {
            const Annotation::AnnotHandle item = (*annots.operator->())[i].ObjectB;
            // The edited annotation is left out, or its own forms would count as shared and be
            // copied on each edit. A direct item has no number to compare and is taken as another
            // annotation.
            if (item.IsEmpty() || (item.IsIndirect() && item.GetObjID() == self))
                continue;
            try {
                // The error is caught for each item, so the search goes on with the next one.
                // Numbers added before the error stay in the set.
                Note(item);
            } catch (const CEL::Errors&) {
                // An annotation that cannot be read shares nothing we can see.
            }
        }
        return m_Others;
    }

    void Note(const Annotation::AnnotHandle& item)
    {
        const ADP::Dictionary_AppearancePtr ap = item->AP;
        if (ap.IsEmpty())
            return;
        typedef ADP::Dictionary_Appearance AP;
        for (FormSlot single : {&AP::N, &AP::R, &AP::D})
            Add(ap.operator->()->*single);
        for (StatesSlot states : {&AP::N_Dictionary, &AP::R_Dictionary, &AP::D_Dictionary}) {
            const StatesHandle held = ap.operator->()->*states;
            if (!held.IsEmpty())
                for (const auto& entry : held->Entries)
                    Add(entry.second);
        }
    }

    void Add(const FormHandle& form)
    {
        if (!form.IsEmpty() && form.IsIndirect()) {
            m_Others.insert(form.GetObjID());
        }
    }

    // The core and both handles are kept by reference, so they must outlive this object.
    Core& m_Core;
    const Annotation::AnnotHandle& m_Annotation;
    const Annotation::PageHandle& m_Page;
    bool m_Gathered = false;
    Ids m_Others;
};


// One entry of /AP by the rules of the walk; with `shared`, a form another
// annotation names is copied before it is updated.
void VisitEntry(Annotation::AnnotHandle& annotation, ADP::Dictionary_AppearancePtr& ap, FormSlot single,
                StatesSlot statesSlot, bool normal, const std::function<bool(const FormHandle&)>& update,
                const std::function<FormHandle()>& regenerate, SharedForms* shared)
{
    // A dictionary of states takes precedence: when there is one, the single form of the same
    // entry is neither visited nor changed.
    StatesHandle states = ap.operator->()->*statesSlot;
    if (!states.IsEmpty()) {
        const ADP::Memory::AutoLockPtr pin(states);
        auto& entries = states->Entries;
        const auto markStates = [&]() { MarkNearest(states, ap, annotation); };
        const auto own = [&](FormHandle& slot) -> const FormHandle& {
            return shared ? shared->Own(slot, markStates) : slot;
        };
        const auto on = entries.find(ADP::Dictionary_Appearance::NAME_ON);
        if (on != entries.end()) {
            if (!update(own(on->second))) {
                if (normal) {
                    // The new form is made before anything is marked, so a regenerate that throws
                    // leaves the old On state in place.
                    const FormHandle fresh = regenerate();
                    markStates();
                    entries[ADP::Dictionary_Appearance::NAME_ON] = fresh;
                } else {
                    markStates();
                    entries.erase(ADP::Dictionary_Appearance::NAME_ON);
                }
            }
        } else if (normal) {
            // A missing On state is added to /N only; /R and /D are not given states they did not
            // have.
            const FormHandle fresh = regenerate();
            markStates();
            entries[ADP::Dictionary_Appearance::NAME_ON] = fresh;
        }
        const auto off = entries.find(ADP::Dictionary_Appearance::NAME_OFF);
        if (off != entries.end() && !update(own(off->second))) {
            // Off is never regenerated, not even in /N: a refused Off form is removed, and a
            // missing one stays missing.
            markStates();
            entries.erase(ADP::Dictionary_Appearance::NAME_OFF);
        }
        return;
    }
    FormHandle& slot = ap.operator->()->*single;
    if (!slot.IsEmpty() && shared)
        shared->Own(slot, [&]() { MarkNearest(ap, ap, annotation); });
    // Read after Own, which may have put a copy in the slot; the update must get that copy and not
    // the shared original.
    const FormHandle form = slot;
    if (!form.IsEmpty() && update(form))
        return;
    if (!normal && form.IsEmpty())
        return;
    // Reached by /N when its form is missing or refused, and by /R and /D only when refused. For
    // those two the fresh form is an empty handle, which clears the entry.
    const FormHandle fresh = normal ? regenerate() : FormHandle();
    MarkNearest(ap, ap, annotation);
    ap.operator->()->*single = fresh;
}

// A new direct /AP whose /N is `form`.
void NewAppearance(Annotation::AnnotHandle& annotation, const FormHandle& form)
{
    ADP::Dictionary_AppearancePtr ap(new ADP::Dictionary_Appearance());
    ap->N = form;
    annotation.MarkModified();
    annotation->AP = ap;
}

} // namespace

StateHandle NewOpacityState(double opacity)
{
    StateHandle state(new ADP::Dictionary_GraphicsStateParameter());
    state->BM = {ADP::Dictionary_GraphicsStateParameter::BlendMode::normal};
    // CA is the stroking and ca the nonstroking alpha. Both are written because HasAlpha asks for
    // both: UpdateFormOpacity then finds this state again and changes it in place. Each gets a
    // number object of its own.
    state->CA = Real(opacity);
    state->ca = Real(opacity);
    state->AIS = ADP::Memory::SwapablePtr<ADP::Boolean>(new ADP::Boolean(false));
    return state;
}

bool RecolorOperators(Operators& operators, const Annotation::ColorRGB& color)
{
    const std::unique_ptr<Operator> fill = NewFillColor(color);
    bool changed = false;
    auto before = operators.end();
    // `before` trails `it` by one and is end() while there is no previous operator. The loop
    // relies on erase and insert leaving `it` valid. After an erase `before` dangles until the
    // loop header sets it again.
    for (auto it = operators.begin(); it != operators.end(); before = it, ++it) {
        Operator* op = *it;
        if (!op)
            PDL_THROW(ERR_INCONSISTENCY);
        const OperatorType type = op->Type;
        Operator* replacement = nullptr;
        if (fill) {
            if (IsWalkFillColor(type)) {
                *it = fill->Clone();
                delete op;
                continue;
            }
            // Only a path closed by an h directly before the stroke gets a fill: h S becomes B*,
            // and h s becomes b*. An S without that h is an open line and stays a stroke.
            const bool closedBefore = before != operators.end() && *before && (*before)->Type == OperatorType::h;
            if (closedBefore && type == OperatorType::S)
                replacement = new Operator_B_star();
            else if (closedBefore && type == OperatorType::s)
                replacement = new Operator_b_star();
            if (replacement) {
                // The b* operator closes the path itself and B* fills it as if closed, so the h is
                // taken out. The list holds plain pointers, so the operator is deleted before its
                // place is erased.
                delete *before;
                operators.erase(before);
            }
        } else {
            if (type == OperatorType::f || type == OperatorType::f_star || type == OperatorType::B ||
                type == OperatorType::B_star)
                replacement = new Operator_S();
            else if (type == OperatorType::b || type == OperatorType::b_star)
                replacement = new Operator_s();
            // The h keeps the outline closed once the fill is gone, and it is the sign by which a
            // later colour finds the path: f becomes h S here, and h S becomes B* when a colour is
            // set again.
            if (replacement)
                operators.insert(it, new Operator_h());
        }
        if (replacement) {
            *it = replacement;
            delete op;
            changed = true;
        }
    }
    return changed;
}

bool RewriteForm(Core& core, const FormHandle& form, const std::function<bool(Operators&)>& rewrite)
{
    // Each call starts with an empty record, so answers never pass from one rewrite to the next.
    RewriteWalk walk;
    return RewriteFormIn(core, form, rewrite, walk);
}

bool RecolorForm(Core& core, const FormHandle& form, const Annotation::ColorRGB& color)
{
    return RewriteForm(core, form, [&](Operators& operators) { return RecolorOperators(operators, color); });
}

bool UpdateFormOpacity(Core& core, const FormHandle& handle, double opacity)
{
    if (handle.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!IsWalkOpacity(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    FormHandle form = handle;
    const ADP::Memory::AutoLockPtr pin(form);
    ResourcesHandle resources = form->Resources;
    const bool hasStates = !resources.IsEmpty() && !resources->ExtGState().Entries.empty();
    if (hasStates) {
        const ADP::Memory::AutoLockPtr pinResources(resources);
        bool found = false;
        for (auto& entry : resources->ExtGState().Entries) {
            StateHandle state = entry.second;
            if (!HasAlpha(state))
                continue;
            found = true;
            MarkNearest(state, resources, form);
            // Full opacity removes both entries instead of writing 1. The state itself stays under
            // its name, so a gs operator in the content still finds it. HasAlpha then no longer
            // accepts it, and a later 0.5 goes on to the code below unless another state still
            // holds both.
            state->CA = opacity == 1 ? ADP::Memory::SwapablePtr<ADP::Number>() : Real(opacity);
            state->ca = opacity == 1 ? ADP::Memory::SwapablePtr<ADP::Number>() : Real(opacity);
        }
        // When a state was found the content needs no change, because the gs operators already
        // there pick up the new values.
        if (found || opacity == 1)
            return found;
    } else if (opacity == 1) {
        // Nothing in the form makes it translucent.
        return true;
    }
    Operators operators;
    LoadForm(form, 7, operators);
    const StateHandle state = NewOpacityState(opacity);
    if (resources.IsEmpty()) {
        form.MarkModified();
        form->Resources = ResourcesHandle(new ADP::Dictionary_Resource());
        resources = form->Resources;
    } else {
        MarkNearest(resources, resources, form);
    }
    resources->ExtGState().Entries[kOpacityState] = state;
    // At the front, the state is in force before the first painting operator of the form.
    operators.push_front(new Operator_gs(kOpacityState));
    SaveForm(core, form, operators);
    return true;
}

namespace {

void Walk(const Annotation::AnnotHandle& handle, const std::function<bool(const FormHandle&)>& update,
          const std::function<FormHandle()>& regenerate, SharedForms* shared)
{
    Annotation::AnnotHandle annotation = handle;
    ADP::Dictionary_AppearancePtr ap = annotation->AP;
    if (ap.IsEmpty()) {
        // Without an /AP only /N is made; the update callback is not called, as there is no form
        // to give it.
        NewAppearance(annotation, regenerate());
        return;
    }
    const ADP::Memory::AutoLockPtr pin(ap);
    typedef ADP::Dictionary_Appearance AP;
    VisitEntry(annotation, ap, &AP::N, &AP::N_Dictionary, true, update, regenerate, shared);
    VisitEntry(annotation, ap, &AP::R, &AP::R_Dictionary, false, update, regenerate, shared);
    VisitEntry(annotation, ap, &AP::D, &AP::D_Dictionary, false, update, regenerate, shared);
}

} // namespace

void WalkAppearances(const Annotation::AnnotHandle& handle, const std::function<bool(const FormHandle&)>& update,
                     const std::function<FormHandle()>& regenerate)
{
    // A bare handle brings no page to search, so without SharedForms each form is updated where it
    // is, even if another annotation names it.
    Walk(handle, update, regenerate, nullptr);
}

void WalkAppearances(const Annotation& annotation, const std::function<bool(const FormHandle&)>& update,
                     const std::function<FormHandle()>& regenerate)
{
    // One object serves the whole walk, so the page is searched at most once for /N, /R and /D
    // together.
    SharedForms shared(*annotation.GetCore(), annotation.GetAnnotADP(), annotation.GetPageADP());
    Walk(annotation.GetAnnotADP(), update, regenerate, &shared);
}

FormHandle NewTemplateForm(Core& core, Annotation::Type kind, const COS::NameString& icon,
                           const Annotation::ColorRGB& color, double opacity, Annotation::Appearance appearance,
                           bool recolor)
{
    if (!IsWalkOpacity(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    FormHandle form(new ADP::Stream_XObject_Form());
    Operators operators;
    PDL::RectAltC box;
    Annotation::GetExtPDFResOps(kind, COS::NameConvert(icon), appearance, operators, box);
    // The box of the template becomes the /BBox, so the content keeps the template's own
    // coordinates and needs no matrix here.
    form->BBox = {box.x1, box.y1, box.x2, box.y2};
    if (recolor)
        RecolorOperators(operators, color);
    return RegisterNewForm(core, form, operators, opacity);
}

FormHandle RegisterNewForm(Core& core, const FormHandle& handle, Operators& operators, double opacity)
{
    FormHandle form = handle;
    // At opacity 1 neither a state nor a gs is added. Otherwise the caller's operator list is
    // changed as well: it has the gs in front afterwards.
    if (opacity != 1) {
        if (form->Resources.IsEmpty())
            form->Resources = ResourcesHandle(new ADP::Dictionary_Resource());
        form->Resources->ExtGState().Entries[kOpacityState] = NewOpacityState(opacity);
        operators.push_front(new Operator_gs(kOpacityState));
    }
    std::string text;
    Save(operators, core.DocumentADP.GetFormat().Version, COS::Compression(),
         boost::make_shared<IO::StringBuffer>(text));
    form->m_Data.Set(text);
    core.DocumentADP.AddNewObject(form);
    return form;
}

void PrependUprightTurn(const Annotation& annotation, const CEL::RightAnglesDegs& rotation, Operators& operators)
{
    const MatrixC2C turn = annotation.GetUprightTurn(rotation);
    // The identity is left out, so an annotation that needs no turn gets no extra cm. In front,
    // the matrix applies to all the operators that follow.
    if (turn.a != 1 || turn.b != 0 || turn.c != 0 || turn.d != 1 || turn.e != 0 || turn.f != 0)
        operators.push_front(new Operator_cm(turn));
}

bool TemplateMissing(const CEL::Errors& errors)
{
    // Only the last error of the list is looked at, and an empty list is not a missing template.
    return !errors.empty() && errors.back().GetCode() == CEL::GetErrorCodeString(CEL::externalResourceNotFound);
}

PDL::RectAltUS AtTopLeft(const PDL::RectAltC& box, const PDL::RectAltUS& rect)
{
    // The corners of `rect` may come in any order, and y grows upwards, so the top is the greater
    // y. A box of 20 by 24 and a rect of (118, 100, 100, 82) give left 100 and top 100, hence
    // (100, 76, 120, 100).
    const double left = std::min(rect.x1, rect.x2), top = std::max(rect.y1, rect.y2);
    return PDL::RectAltUS(left, top - (box.y2 - box.y1), left + (box.x2 - box.x1), top);
}

bool DrawTemplate(const Annotation& annotation, Rendering::Renderer& renderer, const COS::NameString& icon,
                  Annotation::Appearance appearance, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                  bool recolor, bool ownSize)
{
    Operators operators;
    PDL::RectAltC box;
    try {
        Annotation::GetExtPDFResOps(annotation.GetType(), COS::NameConvert(icon), appearance, operators, box);
    } catch (const CEL::Errors& errors) {
        // A missing template is an answer, false with nothing drawn; other errors go on to the
        // caller.
        if (TemplateMissing(errors))
            return false;
        throw;
    }
    if (recolor)
        RecolorOperators(operators, annotation.GetColor());
    const PDL::RectAltUS rect = ownSize ? AtTopLeft(box, annotation.GetRect()) : annotation.GetRect();
    // The inverse takes the box to the unit square and the second matrix takes that to the rect.
    // With a box of (0, 0, 20, 20) and a rect of (100, 80, 140, 120), the point (10, 10) becomes
    // (0.5, 0.5) and then (120, 100). The box needs a width and a height, or there is no inverse.
    const MatrixC2C fit = CEL::SimpleMatrix<ContentSpace, ContentSpace>(box.x2 - box.x1, 0, 0, box.y2 - box.y1, box.x1,
                                                                         box.y1)
                              .GetInverted() *
                          MatrixC2C(rect.x2 - rect.x1, 0, 0, rect.y2 - rect.y1, rect.x1, rect.y1);
    operators.push_front(new Operator_cm(fit * annotation.GetUprightTurn(rotation)));
    Rendering::RunOperators(renderer, annotation.GetCore(), area, rotation, Rendering::RectAdjustment::None, operators,
                            ResourcesHandle(), Rendering::RenderOptions(), nullptr, nullptr);
    return true;
}

void ReplaceIconAppearance(const Annotation::AnnotHandle& handle, const FormHandle& fresh)
{
    Annotation::AnnotHandle annotation = handle;
    ADP::Dictionary_AppearancePtr ap = annotation->AP;
    if (ap.IsEmpty()) {
        NewAppearance(annotation, fresh);
        return;
    }
    const ADP::Memory::AutoLockPtr pin(ap);
    // Nothing counts as updated: /N takes the new form, /R and /D lose what
    // the walk visits.
    const auto drop = [](const FormHandle&) { return false; };
    const auto regenerate = [&]() { return fresh; };
    typedef ADP::Dictionary_Appearance AP;
    // No SharedForms is needed: forms are only exchanged or dropped here, never edited, so other
    // annotations keep theirs. If /N has states, On takes the new form and Off is removed.
    VisitEntry(annotation, ap, &AP::N, &AP::N_Dictionary, true, drop, regenerate, nullptr);
    VisitEntry(annotation, ap, &AP::R, &AP::R_Dictionary, false, drop, regenerate, nullptr);
    VisitEntry(annotation, ap, &AP::D, &AP::D_Dictionary, false, drop, regenerate, nullptr);
}

void LoadFormOperators(Core& core, const FormHandle& form, Operators& operators)
{
    LoadForm(form, core.DocumentADP.GetFormat().Version, operators);
}

void SaveFormOperators(Core& core, const FormHandle& form, Operators& operators)
{
    SaveForm(core, form, operators);
}

ResourcesHandle NewOpacityResources(double opacity)
{
    ResourcesHandle resources(new ADP::Dictionary_Resource());
    // Only the resources are made here; the content that uses them has to select the state with a
    // gs of the same name.
    resources->ExtGState().Entries[kOpacityState] = NewOpacityState(opacity);
    return resources;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
