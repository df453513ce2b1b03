#include "pdl/dal/forms/FormFieldWalks.h"

#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/cos/Common.h"
#include "pdl/adp/DamagedReads.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_FieldPtr FieldPtr;
typedef std::unordered_set<const void*> Visited;

// Deeper trees than this are not forms anyone makes; the bound keeps the
// recursion off the end of the stack.
const std::size_t MaxFieldDepth = 256;

bool SameWalkNode(const FieldPtr& a, const FieldPtr& b) { return a.GetRef() == b.GetRef(); }

// Marks the node as met; a node met before, or a tree deeper than the bound,
// is a broken tree.
void EnterWalk(const FieldPtr& field, Visited& visited, std::size_t depth)
{
    if (depth > MaxFieldDepth || !visited.insert(field.GetRef()).second)
        PDL_THROW(ERR_PDF_STRUCTURE);
}

// The kind of a field reached by a walk; an empty handle is refused.
FormFieldDicType CheckedKind(const FieldPtr& field)
{
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return GetFormFieldDicType(field);
}

// Appends the terminal fields at or below `field`, or with `widgets` their
// widgets.
//
// With `skipped`, a node that cannot be walked (a bare widget where a field
// belongs, a field without kids, a node met before, a tree too deep) is left out with an entry there, and the walk goes on with
// its siblings; what the node had appended is taken back.
void Walk(const FieldPtr& field, FormFieldList& list, bool widgets, Visited& visited, std::size_t depth,
          CEL::Errors* skipped)
{
    const FormFieldDicType kind = CheckedKind(field);
    EnterWalk(field, visited, depth);
    if (kind == FormFieldDicType::MergedWidget) {
        list.emplace_back(field, kind);
        return;
    }
    if (kind == FormFieldDicType::BareWidget)
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<FieldPtr> kids = FormFieldKids(field);
    if (skipped) {
        // A kid met before (the field itself among them) is left out, so
        // that the rest of the field can still be walked.
        std::vector<FieldPtr> fresh;
        for (const FieldPtr& kid : kids) {
            if (visited.count(kid.GetRef()))
                PDL_ADD_BACK(*skipped, ERR_PDF_STRUCTURE, kid.GetObjID().objNo);
            else
                fresh.push_back(kid);
        }
        kids.swap(fresh);
    }
    if (kids.empty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    // Kids in /Kids order: a widget of this field, or a field of its own
    // (a kid with its own /T may sit beside the field's widgets). The
    // field is listed where its first widget is.
    bool listed = false;
    for (const FieldPtr& kid : kids) {
        if (GetFormFieldDicType(kid) == FormFieldDicType::BareWidget) {
            if (widgets) {
                EnterWalk(kid, visited, depth + 1);
                list.emplace_back(kid, FormFieldDicType::BareWidget);
            } else if (!listed) {
                list.emplace_back(field, FormFieldDicType::NoWidget);
            }
            listed = true;
            continue;
        }
        if (!skipped) {
            Walk(kid, list, widgets, visited, depth + 1, nullptr);
            continue;
        }
        const std::size_t before = list.size();
        try {
            Walk(kid, list, widgets, visited, depth + 1, skipped);
        } catch (const CEL::Errors& failed) {
            list.resize(before);
            skipped->insert(skipped->end(), failed.begin(), failed.end());
        }
    }
}

// The form the walks start from. One that cannot be read (its object stream
// damaged, or no dictionary) lists no field: the walks take the document as
// one without a form, with a warning, as other readers do.
ADP::Dictionary_InteractiveFormPtr WalkFormOf(const Core& core)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (form.IsEmpty())
        return form;
    CEL::Errors damage;
    if (ADP::ReadDamaged(form, damage)) {
        COS::ReportWarning(damage);
        return ADP::Dictionary_InteractiveFormPtr();
    }
    return form;
}

} // namespace

FieldPtr FindWidgetOwner(const FormFieldList& fields, const FieldPtr& widget)
{
    for (const auto& entry : fields) {
        if (entry.second != FormFieldDicType::NoWidget)
            continue;
        for (const FieldPtr& kid : FormFieldKids(entry.first))
            if (SameWalkNode(kid, widget))
                return entry.first;
    }
    return FieldPtr();
}

std::vector<FieldPtr> FormFieldKids(const FieldPtr& field)
{
    std::vector<FieldPtr> kids;
    for (const FieldPtr& kid : field->Kids)
        if (!kid.IsEmpty())
            kids.push_back(kid);
    return kids;
}

bool AnyFormFieldAncestor(const FieldPtr& field,
                          const std::function<bool(const ADP::Dictionary_InteractiveForm_Field&)>& visit)
{
    Visited visited;
    for (FieldPtr node = field; !node.IsEmpty();) {
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const FieldPtr current = node;
        if (visit(*current.operator->()))
            return true;
        node = current->Parent;
    }
    return false;
}

bool FormFieldEntriesMissing(const FieldPtr& field)
{
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Dictionary_InteractiveForm_Field& f = *field.operator->();
    const bool hasFT = f.FT != ADP::Dictionary_InteractiveForm_Field::FieldType::None;
    if (!hasFT && f.Parent.IsEmpty())
        return true;
    if (hasFT)
        return false;
    const bool any = !f.Kids.empty() || !f.T.IsEmpty() || !f.TU.IsEmpty() || !f.TM.IsEmpty() || !f.Ff.IsEmpty() ||
                     !f.V.IsEmpty() || !f.V_String.IsEmpty() || !f.V_Array.IsEmpty() || !f.V_Signature.IsEmpty() ||
                     !f.DV.IsEmpty() || !f.DV_String.IsEmpty() || !f.DV_Array.IsEmpty() ||
                     !f.DV_Signature.IsEmpty() || !f.DA.IsEmpty() || !f.Q.IsEmpty() || !f.DS.IsEmpty() ||
                     !f.RV.IsEmpty() || !f.RV_Stream.IsEmpty() || !f.Opt.IsEmpty() || !f.MaxLen.IsEmpty() ||
                     !f.TI.IsEmpty() || !f.I.IsEmpty() || !f.Lock.IsEmpty() || !f.SV.IsEmpty();
    return !any;
}

namespace {

// A kid that is no field of its own: one without field entries, or a widget
// with a parent but without a partial name or kids. Producers put /DA, /MK and
// even /FT on the buttons of a group for their look; every reader takes such
// a button as a widget of the group, not as a field of its own.
bool WidgetOfParent(const FieldPtr& kid)
{
    if (FormFieldEntriesMissing(kid))
        return true;
    const ADP::Dictionary_InteractiveForm_Field& f = *kid.operator->();
    return f.Subtype != 0 && !f.Parent.IsEmpty() && f.T.IsEmpty() && f.Kids.empty();
}

} // namespace

FormFieldDicType GetFormFieldDicType(const FieldPtr& field)
{
    const FieldPtr self = field;
    if (self->Subtype == 0)
        return FormFieldDicType::NoWidget;
    if (WidgetOfParent(self))
        return FormFieldDicType::BareWidget;
    const FieldPtr parent = self->Parent;
    // A partial name of its own makes a field of its own, whatever its
    // siblings are.
    if (parent.IsEmpty() || !self->T.IsEmpty())
        return FormFieldDicType::MergedWidget;
    for (const FieldPtr& kid : FormFieldKids(parent))
        if (!SameWalkNode(kid, self) && WidgetOfParent(kid))
            return FormFieldDicType::BareWidget;
    return FormFieldDicType::MergedWidget;
}

void EnumTerminalFormChildFields(const FieldPtr& field, FormFieldList& fields)
{
    Visited visited;
    Walk(field, fields, false, visited, 0, nullptr);
}

void EnumTerminalFormChildWidgets(const FieldPtr& field, FormFieldList& widgets)
{
    Visited visited;
    Walk(field, widgets, true, visited, 0, nullptr);
}

void Core::EnumTerminalFormFields(FormFieldList& fields, CEL::Errors* skipped) const
{
    fields.clear();
    const ADP::Dictionary_InteractiveFormPtr form = WalkFormOf(*this);
    if (form.IsEmpty())
        return;
    CEL::Errors own;
    CEL::Errors& left = skipped ? *skipped : own;
    const std::vector<FieldPtr> roots(form->Fields.begin(), form->Fields.end());
    // One visited set for the whole form: a field listed twice in /Fields,
    // or reached from two parents, is walked once.
    Visited visited;
    for (const FieldPtr& root : roots) {
        if (root.IsEmpty())
            continue;
        const std::size_t before = fields.size();
        try {
            if (visited.count(root.GetRef()))
                PDL_THROW(ERR_PDF_STRUCTURE, root.GetObjID().objNo);
            Walk(root, fields, false, visited, 0, &left);
        } catch (const CEL::Errors& failed) {
            fields.resize(before);
            left.insert(left.end(), failed.begin(), failed.end());
        }
    }
    if (!skipped)
        COS::ReportWarning(own);
}

std::vector<FieldPtr> Core::EnumWidgets(const PageHandle& page) const
{
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::vector<FieldPtr> widgets;
    const PageHandle self = page;
    try {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = self->Annots;
        if (annots.IsEmpty())
            return widgets;
        for (const ADP::Dictionary_Page::AnnotsArray::Item& item : *annots.operator->())
            if (!item.ObjectA.IsEmpty())
                widgets.push_back(item.ObjectA);
    } catch (CEL::Errors& errors) {
        // An /Annots that cannot be read (its object damaged) holds no
        // widget, as other readers find none there: the form's other
        // fields still list.
        if (!ADP::IsDamageOf(errors, page))
            throw;
        COS::ReportWarning(errors);
        widgets.clear();
    }
    return widgets;
}

namespace {

// The field of a widget that /Fields does not lead to (a copied page's): its
// parent, where that is a field whose kids hold the widget; else an empty
// handle.
FieldPtr UnreachedOwner(const FieldPtr& widget)
{
    const FieldPtr parent = widget->Parent;
    if (parent.IsEmpty() || GetFormFieldDicType(parent) != FormFieldDicType::NoWidget)
        return FieldPtr();
    for (const FieldPtr& kid : FormFieldKids(parent))
        if (SameWalkNode(kid, widget))
            return parent;
    return FieldPtr();
}

} // namespace

std::vector<Core::FieldWidgetPair> Core::EnumTerminalFormFields(const PageHandle& page, CEL::Errors* skipped,
                                                                std::vector<FieldHandle>* unreached) const
{
    std::vector<FieldWidgetPair> pairs;
    const bool formless = WalkFormOf(*this).IsEmpty();
    if (formless && !unreached)
        return pairs;
    CEL::Errors own;
    CEL::Errors& left = skipped ? *skipped : own;
    FormFieldList fields;
    if (!formless)
        EnumTerminalFormFields(fields, &left);
    const std::vector<FieldPtr> widgets = EnumWidgets(page);
    pairs.reserve(widgets.size());
    // The merged fields /Fields reaches, made at the first merged widget.
    Visited reached;
    bool reachedMade = false;
    for (const FieldPtr& widget : widgets) {
        try {
            switch (GetFormFieldDicType(widget)) {
            case FormFieldDicType::MergedWidget:
                if (unreached && !reachedMade) {
                    for (const auto& entry : fields)
                        if (entry.second == FormFieldDicType::MergedWidget)
                            reached.insert(entry.first.GetRef());
                    reachedMade = true;
                }
                if (unreached && !reached.count(widget.GetRef()))
                    unreached->push_back(widget);
                pairs.push_back({widget, widget});
                continue;
            case FormFieldDicType::BareWidget: {
                FieldPtr owner = formless ? FieldPtr() : FindWidgetOwner(fields, widget);
                if (owner.IsEmpty() && unreached) {
                    owner = UnreachedOwner(widget);
                    if (!owner.IsEmpty())
                        unreached->push_back(widget);
                }
                if (owner.IsEmpty() && formless)
                    continue;
                if (owner.IsEmpty())
                    break;
                pairs.push_back({owner, widget});
                continue;
            }
            default:
                break;
            }
            if (!formless)
                PDL_ADD_BACK(left, ERR_PDF_STRUCTURE, widget.GetObjID().objNo);
        } catch (const CEL::Errors& failed) {
            // A widget that cannot even be read; without a form it is no
            // field's, and the caller meets it as any other widget.
            if (!formless)
                left.insert(left.end(), failed.begin(), failed.end());
        }
    }
    if (!skipped)
        COS::ReportWarning(own);
    return pairs;
}

std::set<std::u16string> TakenFieldNames(const Core& core)
{
    std::set<std::u16string> names;
    CEL::Errors skipped;
    FormFieldList fields;
    core.EnumTerminalFormFields(fields, &skipped);
    for (const auto& entry : fields) {
        try {
            AnyFormFieldAncestor(entry.first, [&](const ADP::Dictionary_InteractiveForm_Field& node) {
                if (node.T.IsEmpty())
                    return false;
                names.insert(node.T->m_Value);
                return true;
            });
        } catch (const CEL::Errors& failed) {
            // A /Parent chain that leads back into itself gives no name.
            skipped.insert(skipped.end(), failed.begin(), failed.end());
        }
    }
    COS::ReportWarning(skipped);
    const ADP::Dictionary_InteractiveFormPtr form = WalkFormOf(core);
    if (!form.IsEmpty())
        for (const FieldPtr& root : form->Fields)
            if (!root.IsEmpty() && !root->T.IsEmpty())
                names.insert(root->T->m_Value);
    return names;
}

ADP::Dictionary_InteractiveFormPtr Core::AcroFormForChange(bool create)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = Catalog;
    ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (form.IsEmpty()) {
        if (!create)
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        catalog.MarkModified();
        form = ADP::Dictionary_InteractiveFormPtr(new ADP::Dictionary_InteractiveForm());
        DocumentADP.AddNewObject(form);
        catalog->AcroForm = form;
    } else if (form.IsIndirect()) {
        form.MarkModified();
    } else {
        // Held inside the catalog: the catalog carries the change.
        catalog.MarkModified();
        form = catalog->AcroForm;
    }
    return form;
}

void Core::AddFieldToAcroForm(const FieldHandle& field)
{
    AcroFormForChange(true)->Fields.push_back(field);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
