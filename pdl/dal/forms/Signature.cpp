/*
 * Makes an empty signature field, gives it a signature dictionary that a later save completes,
 * checks that signature and takes it away again. The value may sit on the field or on an ancestor,
 * so HasValue, GetStatus and Reset follow the /Parent chain, while Sign writes to the field
 * itself. Core remembers one pending signature: Sign sets it and refuses a second, and GetStatus
 * will not judge it. Signing, removing a value and changing the border or background also rebuild
 * the appearance streams.
 */
#include "pdl/dal/forms/Signature.h"

#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/images/Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef Signature::FieldHandle FieldHandle;

// /SigFlags of the form.
const std::uint32_t SignaturesExist = 1;
const std::uint32_t AppendOnly = 2;
// /F of a new widget: printed and locked.
const std::uint32_t PrintedLocked = 4 | 128;

// Adds one bit and keeps the others: 2 on top of 1 gives 3. The form is read through the catalog
// first, so a bit already set causes no change.
void SetFormFlag(Core& core, std::uint32_t flag)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (!form.IsEmpty() && (form->SigFlags & flag))
        return;
    core.AcroFormForChange(false)->SigFlags |= flag;
}

// Any of the four kinds of value counts, so that Reset does not put a signature on a kid holding
// another kind.
bool HoldsValue(const FieldDict& node)
{
    return !node.V.IsEmpty() || !node.V_String.IsEmpty() || !node.V_Array.IsEmpty() || !node.V_Signature.IsEmpty();
}

// The first signature value of the field or up its chain, or an empty handle.
ADP::Dictionary_SignaturePtr SignatureValue(const FieldHandle& field)
{
    ADP::Dictionary_SignaturePtr value;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        value = node.V_Signature;
        return !value.IsEmpty();
    });
    return value;
}

} // namespace

Signature::Signature(const boost::shared_ptr<Core>& core, const PageHandle& page, const FieldHandle& field,
                     const FieldHandle& widget)
    : FormField(Type::Signature, core, page, field, widget)
{
}

Signature::Signature(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                     const PDL::RectAltUS& rect)
    : FormField(Type::Signature, core, page)
{
    MakeNewField(name, rect);
    try {
        SetFormFlag(*core, SignaturesExist);
        ComposeDA("Helv", 10, RawColor{0, 0, 0});
        FieldHandle widget = GetWidgetADP();
        widget->F = PrintedLocked;
        widget->H = FieldDict::HighlightingMode::N;
        widget->VarskAPTemplate = FieldDict::AppearanceTemplate::Gray;
        widget->MK = ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics>(
            new ADP::Dictionary_AppearanceCharacteristics());
        widget->MK->BC_Present = true;
        widget->MK->BG_Present = true;
        widget->BS = ADP::Memory::SwapablePtr<ADP::Dictionary_BorderStyle>(new ADP::Dictionary_BorderStyle());
        widget->BS->W = 1;
        widget->BS->s = ADP::Dictionary_BorderStyle::S::S;
        widget->BS->D.clear();
        CreateAppStms(boost::shared_ptr<const Image>());
    } catch (...) {
        // The field exists by now, so a failure while dressing it removes it before the error goes
        // on. MakeNewField stands outside the try, as there is no finished field to remove if it
        // throws.
        Page(core, page).RemoveFormField(GetFieldADP(), GetWidgetADP());
        throw;
    }
}

bool Signature::HasValue() const
{
    Validate();
    return !SignatureValue(GetFieldADP()).IsEmpty();
}

void Signature::Sign(const boost::shared_ptr<const Image>& image, const COS::SigCertSel& certificate)
{
    Validate();
    // An inherited value counts too: a field below a signed ancestor cannot be signed separately.
    if (HasValue())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Core& core = *GetCore();
    // Everything that can refuse is asked before the first change, so that a
    // refused request leaves the field unsigned and signable.
    if (core.SignaturePending)
        PDL_THROW(ERR_OBJECT_ALREADY_EXISTS);
    if (image && (image->GetImageADP().IsEmpty() || image->GetCore() != GetCore()))
        PDL_THROW(ERR_WRONG_PARAM);
    FormHandle look(new ADP::Stream_XObject_Form());
    // A trial drawing into a form that is not attached to the widget: whatever makes drawing throw
    // does so here, before the field has a value. The widget's own streams follow in
    // CreateAppStms.
    CreateAppStm(Appearance::Normal, image, look);

    ADP::Dictionary_SignaturePtr value(new ADP::Dictionary_Signature());
    // The dictionary has to be an object of the document first, because the signing parameters and
    // the pending mark both name it by object ID.
    core.DocumentADP.AddNewObject(value);
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    field->V_Signature = value;
    CreateAppStms(image);
    // A signature covers byte ranges of the file, so later saves must append; rewriting those
    // bytes would invalidate it.
    SetFormFlag(core, AppendOnly);
    core.DocumentADP.SetSignParams(value.GetObjID(), certificate);
    core.SignaturePending = true;
    core.PendingSignatureID = value.GetObjID();
}

COS::SigStatus Signature::GetStatus(CEL::ProgressMonitor* monitor) const
{
    if (!HasValue())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const ADP::Dictionary_SignaturePtr value = SignatureValue(GetFieldADP());
    if (value.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    const Core& core = *GetCore();
    // The pending dictionary holds no signature until the save writes it.
    if (core.SignaturePending && value.IsIndirect() && value.GetObjID() == core.PendingSignatureID)
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    COS::SigStatus status = core.DocumentADP.SigValidate(value, monitor);
    status.fieldName = GetName();
    // Changes still in memory are not covered by a signature in the file, so they override what
    // the validation found.
    if (core.IsModified())
        status.coversWholeFile = false;
    return status;
}

// Climbs from the field to the root and clears each signature value met; `from` is the node just
// left. Say P holds the value for kids A, B and C, C has its own, and A is reset with `all` false:
// B gets a copy, C keeps its own, P is cleared and A ends without one.
void Signature::Reset(bool all)
{
    Validate();
    Core& core = *GetCore();
    bool removed = false;
    FieldHandle from;
    std::unordered_set<const void*> visited;
    for (FieldHandle node = GetFieldADP(); !node.IsEmpty(); node = FieldHandle(node->Parent)) {
        // A /Parent chain that loops would keep the climb going forever; meeting a node twice
        // throws instead.
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        if (!node->V_Signature.IsEmpty()) {
            if (!all && !from.IsEmpty()) {
                const ADP::Dictionary_SignaturePtr value = node->V_Signature;
                for (const FieldHandle& kid : node->Kids) {
                    if (kid.IsEmpty() || kid.GetRef() == from.GetRef())
                        continue;
                    if (GetFormFieldDicType(kid) == FormFieldDicType::BareWidget)
                        PDL_THROW(ERR_PDF_SYNTAX);
                    // A kid's own value stays; only those that inherited get one.
                    FieldHandle sibling = kid;
                    if (HoldsValue(*sibling.operator->()))
                        continue;
                    // The copy is made from the serialized value, giving the sibling a dictionary
                    // of its own instead of a reference to the ancestor's.
                    sibling.MarkModified();
                    sibling->V_Signature =
                        ADP::Dictionary_Signature::Create(core.DocumentADP, value->SaveSerialize(), true);
                }
            }
            node.MarkModified();
            node->V_Signature = ADP::Dictionary_SignaturePtr();
            removed = true;
        }
        from = node;
    }
    if (removed)
        CreateAppStms(boost::shared_ptr<const Image>());
}

// Shared end of the five setters below: the base setter reports whether anything changed, and only
// then are the streams redrawn, without an image. The answer is passed on to the caller.
bool Signature::Rebuilt(bool changed)
{
    if (changed)
        CreateAppStms(boost::shared_ptr<const Image>());
    return changed;
}

bool Signature::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    return Rebuilt(FormField::SetBorderStyle(style));
}
bool Signature::SetBorderWidth(double width) { return Rebuilt(FormField::SetBorderWidth(width)); }
bool Signature::SetBorderDashPattern(const LineDashPattern& pattern)
{
    return Rebuilt(FormField::SetBorderDashPattern(pattern));
}
bool Signature::SetBorderColor(const ColorRGBT& color) { return Rebuilt(FormField::SetBorderColor(color)); }
bool Signature::SetBGColor(const ColorRGBT& color) { return Rebuilt(FormField::SetBGColor(color)); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
