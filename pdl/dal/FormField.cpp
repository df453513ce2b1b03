#include "pdl/dal/FormField.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/Dictionary_BorderStyle.h"
#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Dictionary_InteractiveForm.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Resource.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/dal/Annotation.h"
#include "pdl/dal/AppearanceDrawing.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FormFieldWalks.h"
#include "pdl/dal/Signature.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;

const std::int64_t FlagRadio = 0x8000;
const std::int64_t FlagPushButton = 0x10000;
const std::int64_t FlagCombo = 0x20000;
// /F of a new widget: printed.
const std::uint32_t AnnotFlagPrint = 4;

// An empty appearance of the rectangle's size, as a new indirect form.
ADP::Stream_XObject_FormPtr NewAppearanceForm(Core& core, const PDL::RectAltUS& rect)
{
    ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
    form->BBox = {0, 0, rect.x2 - rect.x1, rect.y2 - rect.y1};
    core.DocumentADP.AddNewObject(form);
    return form;
}

// The widget part of a new widget on the page: /Rect, /P, /F and an empty
// normal appearance; two-state buttons get the "Off" state.
void MakeWidgetPart(Core& core, FormField::FieldHandle& widget, const FormField::PageHandle& page,
                    const PDL::RectAltUS& rect, bool twoStates)
{
    widget->Subtype = 1;
    widget->Rect = rect;
    widget->P = page;
    widget->F = AnnotFlagPrint;
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    if (twoStates) {
        appearance->N_Dictionary =
            ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States>(new ADP::Dictionary_Appearance::States());
        appearance->N_Dictionary->Entries[ADP::Dictionary_Appearance::NAME_OFF] = NewAppearanceForm(core, rect);
        widget->AS = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name(ADP::Dictionary_Appearance::NAME_OFF));
    } else {
        appearance->N = NewAppearanceForm(core, rect);
    }
    widget->AP = appearance;
}

ADP::Memory::SwapablePtr<ADP::String> NewString(const std::string& bytes)
{
    ADP::Memory::SwapablePtr<ADP::String> string(new ADP::String());
    string->m_Value = bytes;
    return string;
}

// A direct copy of a direct or indirect typed object.
template <class T>
ADP::Memory::SwapablePtr<T> CopyOf(Core& core, const ADP::Memory::SwapablePtr<T>& handle)
{
    if (handle.IsEmpty())
        return handle;
    return T::Create(core.DocumentADP, handle->SaveSerialize(), true);
}

bool IsTwoStateButton(FormField::Type type)
{
    return type == FormField::Type::CheckBox || type == FormField::Type::RadioButton;
}

} // namespace

FormField::FormField(Type type, const boost::shared_ptr<Core>& core, const FieldHandle& field,
                     const FieldHandle& widget)
    : m_Type(type), m_Core(core), m_Field(field), m_Widget(widget)
{
    if (!m_Core || m_Field.IsEmpty() || m_Widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

FormField::Type FormField::KindOf(const FieldHandle& field)
{
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    FieldDict::FieldType type = FieldDict::FieldType::None;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        type = node.FT;
        return type != FieldDict::FieldType::None;
    });
    std::int64_t flags = 0;
    AnyFormFieldAncestor(field, [&](const FieldDict& node) {
        if (node.Ff.IsEmpty())
            return false;
        flags = node.Ff->m_Value;
        return true;
    });
    switch (type) {
    case FieldDict::FieldType::Btn:
        if (flags & FlagPushButton)
            return Type::PushButton;
        return (flags & FlagRadio) ? Type::RadioButton : Type::CheckBox;
    case FieldDict::FieldType::Tx:
        return Type::Text;
    case FieldDict::FieldType::Ch:
        return (flags & FlagCombo) ? Type::ComboBox : Type::ListBox;
    case FieldDict::FieldType::Sig:
        return Type::Signature;
    default:
        PDL_THROW(ERR_WRONG_PARAM);
    }
}

FormField::Ptr FormField::Create(const boost::shared_ptr<Core>& core, const FieldHandle& field,
                                 const FieldHandle& widget)
{
    switch (KindOf(field)) {
    case Type::PushButton:
        return Ptr(new PushButton(core, field, widget));
    case Type::RadioButton:
        return Ptr(new RadioButton(core, field, widget));
    case Type::CheckBox:
        return Ptr(new CheckBox(core, field, widget));
    case Type::Text:
        return Ptr(new Text(core, field, widget));
    case Type::ComboBox:
        return Ptr(new ComboBox(core, field, widget));
    case Type::ListBox:
        return Ptr(new ListBox(core, field, widget));
    case Type::Signature:
        return Ptr(new Signature(core, field, widget));
    }
    PDL_THROW(ERR_WRONG_PARAM);
}

bool FormField::HasValue() const
{
    return AnyFormFieldAncestor(m_Field, [](const FieldDict& node) {
        return !node.V.IsEmpty() || !node.V_String.IsEmpty() || !node.V_Array.IsEmpty() ||
               !node.V_Signature.IsEmpty();
    });
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick

namespace Talvorennick {
namespace PDL {
namespace DAL {

PDL::RectAltUS FormField::GetRect() const
{
    const FieldHandle widget = m_Widget;
    return widget->Rect;
}

void FormField::SetRect(const PDL::RectAltUS& rect)
{
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    FieldHandle widget = m_Widget;
    widget.MarkModified();
    widget->Rect = rect;
}

void FormField::PrepareForm(Core& core)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    const bool fonts = !form.IsEmpty() && !form->DR.IsEmpty() && form->DR->Font.Entries.count("Helv") &&
                       form->DR->Font.Entries.count("ZaDb");
    if (!form.IsEmpty() && !form->DA.IsEmpty() && fonts)
        return;
    form = core.AcroFormForChange(true);
    if (form->DA.IsEmpty())
        form->DA = NewString("/Helv 0 Tf 0 g");
    if (form->DR.IsEmpty()) {
        form->DR = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
        form->DR->ProcSet.clear();
    }
    ADP::Dictionary_ResourcePtr resources = form->DR;
    if (resources.IsIndirect())
        resources.MarkModified();
    auto& named = resources->Font.Entries;
    if (!named.count("Helv"))
        named["Helv"] = core.CreateStdFontADP(StandardFont::Helvetica, false);
    if (!named.count("ZaDb"))
        named["ZaDb"] = core.CreateStdFontADP(StandardFont::ZapfDingbats, false);
}

FormField::Made FormField::MakeNew(const boost::shared_ptr<Core>& core, const PageHandle& page, Type type,
                                   const std::u16string& name, const PDL::RectAltUS& rect)
{
    if (!core || page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Checked before anything changes: a partial name cannot hold the
    // separator of full names.
    if (name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    PrepareForm(*core);

    FieldHandle field(new FieldDict());
    std::int64_t flags = 0;
    switch (type) {
    case Type::PushButton:
        field->FT = FieldDict::FieldType::Btn;
        flags = FlagPushButton;
        break;
    case Type::RadioButton:
        field->FT = FieldDict::FieldType::Btn;
        flags = FlagRadio;
        break;
    case Type::CheckBox:
        field->FT = FieldDict::FieldType::Btn;
        break;
    case Type::Text:
        field->FT = FieldDict::FieldType::Tx;
        break;
    case Type::ComboBox:
        field->FT = FieldDict::FieldType::Ch;
        flags = FlagCombo;
        break;
    case Type::ListBox:
        field->FT = FieldDict::FieldType::Ch;
        break;
    case Type::Signature:
        field->FT = FieldDict::FieldType::Sig;
        break;
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
    }
    field->T = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
    field->T->m_Value = name;
    if (flags)
        field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(flags)));
    field->DA = NewString(IsTwoStateButton(type) ? "/ZaDb 0 Tf 0 g" : "/Helv 0 Tf 0 g");
    core->DocumentADP.AddNewObject(field);

    FieldHandle widget = field;
    if (IsTwoStateButton(type)) {
        widget = FieldHandle(new FieldDict());
        core->DocumentADP.AddNewObject(widget);
        widget->Parent = field;
        field->Kids.push_back(widget);
    }
    MakeWidgetPart(*core, widget, page, rect, IsTwoStateButton(type));
    core->AddFieldToAcroForm(field);
    PageAddAnnot(page, widget);
    return Made{field, widget};
}

namespace {

// Finds the /Annots item that holds `widget` on its page (/P first, then
// every page) and makes it hold `replacement`; false when no page lists it.
bool ReplaceWidgetItem(Core& core, const FormField::FieldHandle& widget, const FormField::FieldHandle& replacement)
{
    std::vector<FormField::PageHandle> pages;
    FormField::FieldHandle held = widget;
    const FormField::PageHandle own = held->P;
    if (!own.IsEmpty())
        pages.push_back(own);
    pages.insert(pages.end(), core.PageList.begin(), core.PageList.end());
    for (FormField::PageHandle page : pages) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
        if (annots.IsEmpty())
            continue;
        for (std::size_t i = 0; i < annots->size(); ++i) {
            if ((*annots.operator->())[i].ObjectA.GetRef() != widget.GetRef())
                continue;
            if (annots.IsIndirect())
                annots.MarkModified();
            else
                page.MarkModified();
            (*page->Annots.operator->())[i].ObjectA = replacement;
            return true;
        }
    }
    return false;
}

} // namespace

FormField::Made FormField::AddWidget(const boost::shared_ptr<Core>& core, const PageHandle& page, FormField* given,
                                     const PDL::RectAltUS& rect)
{
    if (!given || !core || page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A widget that names another document's objects could not be saved.
    if (given->m_Core != core || given->m_Field.IsEmpty() || given->m_Widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    FieldHandle field = given->m_Field;

    if (field.GetRef() == given->m_Widget.GetRef()) {
        // A field merged with its widget gets the widget as its first kid.
        FieldHandle kid(new FieldDict());
        core->DocumentADP.AddNewObject(kid);
        field.MarkModified();
        FieldDict& from = *field.operator->();
        FieldDict& to = *kid.operator->();
        to.Subtype = from.Subtype;
        to.Rect = from.Rect;
        to.Contents = from.Contents;
        to.P = from.P;
        to.NM = from.NM;
        to.M = from.M;
        to.M_String = from.M_String;
        to.F = from.F;
        to.AP = from.AP;
        to.AS = from.AS;
        to.StructParent = from.StructParent;
        to.OC = from.OC;
        to.OC_Membership = from.OC_Membership;
        to.H = from.H;
        to.MK = from.MK;
        to.A = from.A;
        to.BS = from.BS;
        to.VarskAPTemplate = from.VarskAPTemplate;
        to.Parent = field;
        from.Subtype = 0;
        from.Rect = PDL::RectAltUS();
        from.Contents.Reset(nullptr);
        from.P.Reset(nullptr);
        from.NM.Reset(nullptr);
        from.M.Reset(nullptr);
        from.M_String.Reset(nullptr);
        from.F = 0;
        from.AP.Reset(nullptr);
        from.AS.Reset(nullptr);
        from.StructParent.Reset(nullptr);
        from.OC.Reset(nullptr);
        from.OC_Membership.Reset(nullptr);
        from.H = FieldDict::HighlightingMode::I;
        from.MK.Reset(nullptr);
        from.A.Reset(nullptr);
        from.BS.Reset(nullptr);
        from.VarskAPTemplate = FieldDict::AppearanceTemplate::None;
        from.Kids.push_back(kid);
        ReplaceWidgetItem(*core, field, kid);
        given->m_Widget = kid;
    }

    const FieldHandle model = given->m_Widget;
    FieldHandle widget(new FieldDict());
    core->DocumentADP.AddNewObject(widget);
    widget->Parent = field;
    widget->MK = CopyOf(*core, model->MK);
    widget->BS = CopyOf(*core, model->BS);
    if (!model->DA.IsEmpty())
        widget->DA = NewString(model->DA->m_Value);
    MakeWidgetPart(*core, widget, page, rect, IsTwoStateButton(given->m_Type));
    field.MarkModified();
    field->Kids.push_back(widget);
    PageAddAnnot(page, widget);
    return Made{field, widget};
}

void FormField::Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                       const CEL::RightAnglesDegs& rotation) const
{
    if (!m_Core || m_Field.IsEmpty() || m_Widget.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    Rendering::Renderer::Options options;
    // A field's default appearance may name a standard font its resources lack.
    options.m_StandardFontFallback = true;
    const FieldHandle widget = m_Widget;
    DrawAppearance(renderer, m_Core, widget->AP, widget->AS, static_cast<int>(appearance), widget->Rect, area,
                   rotation, options);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
