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

// The form, flagged for a change: an indirect form itself, a form held in
// the catalog through the catalog.
ADP::Dictionary_InteractiveFormPtr FormForChange(Core& core)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (form.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (form.IsIndirect()) {
        form.MarkModified();
        return form;
    }
    catalog.MarkModified();
    return catalog->AcroForm;
}

void SetFormFlag(Core& core, std::uint32_t flag)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    if (!form.IsEmpty() && (form->SigFlags & flag))
        return;
    FormForChange(core)->SigFlags |= flag;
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

FieldHandle MakeField(const boost::shared_ptr<Core>& core, const Signature::PageHandle& page,
                      const std::u16string& name, const PDL::RectAltUS& rect)
{
    if (!core || page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);

    FieldHandle field(new FieldDict());
    field->FT = FieldDict::FieldType::Sig;
    field->T = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
    field->T->m_Value = name;
    field->Subtype = 1;
    field->Rect = rect;
    field->P = page;
    field->DA = ADP::Memory::SwapablePtr<ADP::String>(new ADP::String());
    field->DA->m_Value = "/Helv 10 Tf 0 g";
    MakeAppearance(*core, field);
    core->DocumentADP.AddNewObject(field);

    core->AddFieldToAcroForm(field);
    SetFormFlag(*core, SignaturesExist);

    Signature::PageHandle target = page;
    target.MarkModified();
    if (target->Annots.IsEmpty())
        target->Annots =
            ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray>(new ADP::Dictionary_Page::AnnotsArray());
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = target->Annots;
    // An array of its own is changed on its own; one held in the page
    // through the page.
    annots.MarkModified();
    ADP::Dictionary_Page::AnnotsArray::Item item;
    item.ObjectA = field;
    annots->push_back(item);
    return field;
}

} // namespace

Signature::Signature(const boost::shared_ptr<Core>& core, const FieldHandle& field, const FieldHandle& widget)
    : FormField(Type::Signature, core, field, widget)
{
}

Signature::Signature(const boost::shared_ptr<Core>& core, const PageHandle& page, const std::u16string& name,
                     const PDL::RectAltUS& rect)
    : Signature(core, MakeField(core, page, name, rect))
{
}

Signature::Signature(const boost::shared_ptr<Core>& core, const FieldHandle& field)
    : Signature(core, field, field)
{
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
