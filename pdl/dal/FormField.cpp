#include "pdl/dal/FormField.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>
#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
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
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/io/StringBuffer.h"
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

// The field or its nearest ancestor for which `match` holds, or an empty
// handle. An empty handle: "PDL::ERR_WRONG_PARAM"; a /Parent chain that
// comes back to a dictionary: "PDL::ERR_PDF_STRUCTURE".
template <class Match>
FormField::FieldHandle NearestAncestor(const FormField::FieldHandle& field, Match match)
{
    if (field.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    std::unordered_set<const void*> visited;
    for (FormField::FieldHandle node = field; !node.IsEmpty();) {
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        const FormField::FieldHandle current = node;
        if (match(*current.operator->()))
            return current;
        node = current->Parent;
    }
    return FormField::FieldHandle();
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

FormField::FieldHandle FormField::GetContainerForType(const FieldHandle& field)
{
    const FieldHandle found =
        NearestAncestor(field, [](const FieldDict& node) { return node.FT != FieldDict::FieldType::None; });
    if (found.IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    return found;
}

FormField::FieldHandle FormField::GetContainerForFlags(const FieldHandle& field)
{
    return NearestAncestor(field, [](const FieldDict& node) { return !node.Ff.IsEmpty(); });
}

std::uint32_t FormField::GetInheritedFlags(const FieldHandle& field)
{
    const FieldHandle holder = GetContainerForFlags(field);
    return holder.IsEmpty() ? 0 : static_cast<std::uint32_t>(holder->Ff->m_Value);
}

FormField::Type FormField::GetType(const FieldHandle& field)
{
    const FieldDict::FieldType type = GetContainerForType(field)->FT;
    const std::uint32_t flags = GetInheritedFlags(field);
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
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(type));
    }
}

FormField::Ptr FormField::Create(const boost::shared_ptr<Core>& core, const FieldHandle& field,
                                 const FieldHandle& widget)
{
    if (!core || field.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    switch (GetType(field)) {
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
        form->DA = NewString("/Helv 10 Tf 0 g ");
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
    field->DA = NewString(IsTwoStateButton(type) ? "/ZaDb 0 Tf 0 g " : "/Helv 10 Tf 0 g ");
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

void FormField::Validate() const
{
    if (!m_Core || m_Field.IsEmpty() || m_Widget.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const FieldHandle field = m_Field;
    if (m_Widget.GetRef() == m_Field.GetRef() && !field->Kids.empty() && !field->Kids[0].IsEmpty())
        m_Widget = field->Kids[0];
    const FieldHandle widget = m_Widget;
    if (widget.GetRef() == field.GetRef()) {
        if (field->Subtype != 1)
            PDL_THROW(ERR_INCONSISTENCY);
    } else if (field->Subtype != 0 || widget->Subtype != 1) {
        PDL_THROW(ERR_INCONSISTENCY);
    }
}

bool FormField::operator==(const FormField& other) const
{
    if (m_Core != other.m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (m_Field.IsEmpty() || m_Widget.IsEmpty() || other.m_Field.IsEmpty() || other.m_Widget.IsEmpty())
        return false;
    if (m_Widget.GetRef() != other.m_Widget.GetRef())
        return false;
    if (m_Field.GetRef() != other.m_Field.GetRef())
        PDL_THROW(ERR_INCONSISTENCY);
    return true;
}

namespace {

ADP::Memory::SwapablePtr<ADP::TextString> NewText(const std::wstring& text)
{
    ADP::Memory::SwapablePtr<ADP::TextString> string(new ADP::TextString());
    string->m_Value = CEL::ToU16(text);
    return string;
}

} // namespace

std::vector<std::wstring> FormField::ADPArrayToStdArray(const TextArrayHandle& array)
{
    std::vector<std::wstring> texts;
    const TextArrayHandle read = array;
    for (const auto& element : *read.operator->())
        texts.push_back(element.IsEmpty() ? std::wstring() : CEL::ToWStr(element->m_Value));
    return texts;
}

FormField::TextArrayHandle FormField::StdArrayToADPArray(const std::vector<std::wstring>& texts)
{
    TextArrayHandle array(new ADP::Array<ADP::Memory::SwapablePtr<ADP::TextString> >());
    for (const std::wstring& text : texts)
        array->push_back(NewText(text));
    return array;
}

std::vector<FormField::ChoiceOption> FormField::ADPArrayToStdArray(const OptionArrayHandle& array)
{
    std::vector<ChoiceOption> options;
    if (array.IsEmpty())
        return options;
    const OptionArrayHandle read = array;
    for (const auto& item : *read.operator->()) {
        if (!item.ObjectA.IsEmpty()) {
            options.emplace_back(CEL::ToWStr(item.ObjectA->m_Value));
        } else if (!item.ObjectB.IsEmpty()) {
            const TextArrayHandle handle = item.ObjectB;
            const auto& pair = *handle.operator->();
            if (pair.size() == 2 && !pair[0].IsEmpty() && !pair[1].IsEmpty())
                options.emplace_back(CEL::ToWStr(pair[0]->m_Value), CEL::ToWStr(pair[1]->m_Value));
        }
    }
    return options;
}

FormField::OptionArrayHandle FormField::StdArrayToADPArray(const std::vector<ChoiceOption>& options)
{
    if (options.empty())
        return OptionArrayHandle();
    OptionArrayHandle array(new ADP::Array2<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>());
    for (const ChoiceOption& option : options) {
        TextArrayHandle pair = StdArrayToADPArray({option.Export, option.HasDisplay ? option.Display : option.Export});
        array->push_back(ADP::Array2Item<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>(
            ADP::Memory::SwapablePtr<ADP::TextString>(), pair));
    }
    return array;
}

void FormField::Sort(std::vector<ChoiceOption>& options)
{
    std::sort(options.begin(), options.end(),
              [](const ChoiceOption& a, const ChoiceOption& b) { return a.Export < b.Export; });
}

std::string FormField::GetDA() const
{
    if (m_Field.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    std::string da;
    if (AnyFormFieldAncestor(m_Field, [&](const FieldDict& node) {
            if (node.DA.IsEmpty())
                return false;
            da = node.DA->m_Value;
            return true;
        }))
        return da;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Core->Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    return form.IsEmpty() || form->DA.IsEmpty() ? std::string() : form->DA->m_Value;
}

void FormField::ComposeDA(const std::string& fontName, double fontSize, const RawColor& color)
{
    if (m_Field.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    ADP::Content::Operators operators;
    operators.push_back(new ADP::Content::Operator_Tf(fontName, fontSize));
    operators.push_back(CreateColorOp(false, color, 1.0));
    std::string text;
    ADP::Content::Save(operators, m_Core->DocumentADP.GetFormat().Version, COS::Compression(),
                       boost::make_shared<IO::StringBuffer>(text));
    // Written in one line, each token followed by one space.
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    if (text.empty() || text.back() != ' ')
        text += ' ';
    FieldHandle field = m_Field;
    field.MarkModified();
    field->DA = NewString(text);
}

std::wstring FormField::GetName() const
{
    Validate();
    std::u16string name;
    AnyFormFieldAncestor(m_Field, [&](const FieldDict& node) {
        if (node.T.IsEmpty() || node.T->m_Value.empty())
            return false;
        name = name.empty() ? node.T->m_Value : node.T->m_Value + u"." + name;
        return false;
    });
    return CEL::ToWStr(name);
}

namespace {

std::wstring TextOf(const ADP::Memory::SwapablePtr<ADP::TextString>& text)
{
    return text.IsEmpty() ? std::wstring() : CEL::ToWStr(text->m_Value);
}

} // namespace

std::wstring FormField::GetPartialName() const
{
    Validate();
    const FieldHandle field = m_Field;
    return TextOf(field->T);
}

std::wstring FormField::GetAltName() const
{
    Validate();
    const FieldHandle field = m_Field;
    return TextOf(field->TU);
}

std::wstring FormField::GetMappingName() const
{
    Validate();
    const FieldHandle field = m_Field;
    return field->TM.IsEmpty() ? GetName() : TextOf(field->TM);
}

void FormField::SetPartialName(const std::wstring& name)
{
    Validate();
    if (name.empty() || name.find(L'.') != std::wstring::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    FieldHandle field = m_Field;
    field.MarkModified();
    field->T = NewText(name);
}

void FormField::SetAltName(const std::wstring& name)
{
    Validate();
    FieldHandle field = m_Field;
    field.MarkModified();
    field->TU = NewText(name);
}

void FormField::SetMappingName(const std::wstring& name)
{
    if (name == GetMappingName())
        return;
    FieldHandle field = m_Field;
    field.MarkModified();
    field->TM = NewText(name);
}

CEL::RightAnglesDegs FormField::GetRotation() const
{
    Validate();
    const FieldHandle widget = m_Widget;
    if (widget->MK.IsEmpty())
        return CEL::RightAnglesDegs();
    const ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics> mk = widget->MK;
    return mk->R;
}

void FormField::SetRotation(const CEL::RightAnglesDegs& angle)
{
    Validate();
    FieldHandle widget = m_Widget;
    if (widget->MK.IsEmpty()) {
        widget.MarkModified();
        widget->MK = ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics>(
            new ADP::Dictionary_AppearanceCharacteristics());
    } else if (widget->MK.IsIndirect()) {
        widget->MK.MarkModified();
    } else {
        widget.MarkModified();
    }
    widget->MK->R = angle;
}

FormField::TextQuadding FormField::GetTextQuadding() const
{
    Validate();
    long long q = 0;
    AnyFormFieldAncestor(m_Field, [&](const FieldDict& node) {
        if (node.Q.IsEmpty())
            return false;
        q = node.Q->m_Value;
        return true;
    });
    if (q < 0 || q > 2)
        PDL_THROW(ERR_PDF_SYNTAX, q);
    return static_cast<TextQuadding>(q);
}

void FormField::SetTextQuadding(TextQuadding q)
{
    if (q == GetTextQuadding())
        return;
    const long long value = q == TextQuadding::Left ? 0 : q == TextQuadding::Centered ? 1 : 2;
    FieldHandle field = m_Field;
    field.MarkModified();
    field->Q = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(value));
}

namespace {

// The /Ff bit of a flag the base handles.
std::uint32_t BaseFlagBit(FormField::Flag flag)
{
    switch (flag) {
    case FormField::Flag::ReadOnly:
        return 0x1;
    case FormField::Flag::Required:
        return 0x2;
    case FormField::Flag::NoExport:
        return 0x4;
    default:
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(flag));
    }
}

} // namespace

bool FormField::GetFlag(Flag flag) const
{
    const std::uint32_t bit = BaseFlagBit(flag);
    Validate();
    return (GetInheritedFlags(m_Field) & bit) != 0;
}

void FormField::SetFlag(Flag flag, bool value)
{
    SetFieldFlag(BaseFlagBit(flag), value);
}

void FormField::SetFieldFlag(std::uint32_t bit, bool value)
{
    Validate();
    const std::uint32_t inherited = GetInheritedFlags(m_Field);
    const std::uint32_t flags = value ? (inherited | bit) : (inherited & ~bit);
    FieldHandle field = m_Field;
    if (!field->Ff.IsEmpty() && static_cast<std::uint32_t>(field->Ff->m_Value) == flags)
        return;
    field.MarkModified();
    field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(flags)));
}

namespace {

void CheckWidgetBit(std::uint32_t bit)
{
    switch (bit) {
    case 1: case 2: case 4: case 8: case 16: case 32: case 128: case 256: case 512:
        return;
    default:
        PDL_THROW(ERR_WRONG_PARAM, bit);
    }
}

} // namespace

bool FormField::GetWidgetFlag(std::uint32_t bit) const
{
    CheckWidgetBit(bit);
    Validate();
    const FieldHandle widget = m_Widget;
    return (widget->F & bit) != 0;
}

void FormField::SetWidgetFlag(std::uint32_t bit, bool value)
{
    CheckWidgetBit(bit);
    Validate();
    FieldHandle widget = m_Widget;
    widget.MarkModified();
    widget->F = value ? (widget->F | bit) : (widget->F & ~bit);
}

FormField::FormHandle FormField::GetDefaultAppStmADP(Appearance appearance) const
{
    Validate();
    const FieldHandle widget = m_Widget;
    return AppearanceForm(widget->AP, widget->AS, static_cast<int>(appearance));
}

void FormField::Reset(bool) {}

bool FormField::RenderMissing(Rendering::Renderer&, Appearance, const PDL::RectAltUS&,
                              const CEL::RightAnglesDegs&) const
{
    return true;
}

bool FormField::RenderDefaultMissing(Rendering::Renderer&, Appearance, const PDL::RectAltUS&,
                                     const CEL::RightAnglesDegs&) const
{
    return true;
}

ADP::Content::Operator* FormField::CreateColorOp(bool stroke, RawColor c, double factor)
{
    const std::size_t n = c.size();
    if (n != 1 && n != 3 && n != 4)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(n));
    if (!(factor >= 0) || !std::isfinite(factor))
        PDL_THROW(ERR_WRONG_PARAM, factor);
    for (double v : c)
        if (!std::isfinite(v))
            PDL_THROW(ERR_WRONG_PARAM, v);
    // Gray and RGB are light, CMYK ink: darkening runs the other way.
    const bool ink = n == 4;
    for (double& v : c) {
        if (factor == 0)
            v = ink ? 1 : 0;
        else if (factor < 1)
            v = ink ? 1 - (1 - v) * factor : v * factor;
        else if (factor > 1)
            v = ink ? v / factor : 1 - (1 - v) / factor;
    }
    using namespace ADP::Content;
    if (n == 1)
        return stroke ? static_cast<Operator*>(new Operator_G(c[0])) : new Operator_g(c[0]);
    if (n == 3)
        return stroke ? static_cast<Operator*>(new Operator_RG(c[0], c[1], c[2])) : new Operator_rg(c[0], c[1], c[2]);
    return stroke ? static_cast<Operator*>(new Operator_K(c[0], c[1], c[2], c[3]))
                  : new Operator_k(c[0], c[1], c[2], c[3]);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
