#include "pdl/dal/Signature.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_InteractiveForm.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/Dictionary_Signature.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FormFieldWalks.h"
#include "pdl/dal/Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef Signature::FieldHandle FieldHandle;

// /SigFlags of the form.
const std::uint32_t SignaturesExist = 1;
const std::uint32_t AppendOnly = 2;

void SetFormFlag(Core& core, std::uint32_t flag)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (!form.IsEmpty() && (form->SigFlags & flag))
        return;
    core.AcroFormForChange(false)->SigFlags |= flag;
}

// The widget's normal appearance: a form of the rectangle's size, showing
// the signer's image stretched over it when there is one.
void MakeAppearance(Core& core, FieldHandle& widget, const boost::shared_ptr<const Image>& image = {})
{
    ADP::Stream_XObject_FormPtr normal(new ADP::Stream_XObject_Form());
    const PDL::RectAltUS rect = widget->Rect;
    const double width = rect.x2 - rect.x1, height = rect.y2 - rect.y1;
    normal->BBox = {0, 0, width, height};
    if (image) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources(new ADP::Dictionary_Resource());
        resources->XObject.EntriesA["Im0"] = image->GetImageADP();
        normal->Resources = resources;
        normal->m_Data.Set("q " + COS::Object(width).text + " 0 0 " + COS::Object(height).text + " 0 0 cm /Im0 Do Q");
    }
    core.DocumentADP.AddNewObject(normal);
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    appearance->N = normal;
    widget->AP = appearance;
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
    SetFormFlag(*core, SignaturesExist);
}

bool Signature::HasValue() const
{
    return FormField::HasValue();
}

void Signature::Sign(const boost::shared_ptr<const Image>& image, const COS::SigCertSel& certificate)
{
    if (HasValue())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Core& core = *GetCore();
    // Only one signature can wait for a save: refused before anything changes.
    if (core.SignaturePending)
        PDL_THROW(ERR_OBJECT_ALREADY_EXISTS);

    ADP::Dictionary_SignaturePtr value(new ADP::Dictionary_Signature());
    core.DocumentADP.AddNewObject(value);
    FieldHandle field = GetFieldADP();
    field.MarkModified();
    field->V_Signature = value;
    FieldHandle widget = GetWidgetADP();
    widget.MarkModified();
    MakeAppearance(core, widget, image);
    SetFormFlag(core, AppendOnly);
    core.DocumentADP.SetSignParams(value.GetObjID(), certificate);
    core.SignaturePending = true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
