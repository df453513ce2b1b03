/*
 * Reads, creates and edits PDF form fields, one object for each pairing of a field with one of its
 * widgets. Field and widget may be a single merged dictionary or a field with the widget in its
 * /Kids, and much of the code keeps those two shapes consistent. Inherited entries such as type,
 * flags, value and /DA are found by walking up /Parent, while writes go to the field's own
 * dictionary or the widget's. A new field needs the page constructor first and then MakeNewField
 * or AddWidget, which set the two handles that Validate demands. Changes are paired with
 * MarkModified on the object that holds the entry.
 */
#include "pdl/dal/forms/FormField.h"

#include <algorithm>
#include <cmath>

#include <boost/make_shared.hpp>
#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/dal/AppearanceDrawing.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/StandardFont.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/forms/FormFieldWalks.h"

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
    // The box starts at the origin whatever the widget's place on the page: a rectangle from (100,
    // 200) to (150, 220) gives {0, 0, 50, 20}.
    form->BBox = {0, 0, rect.x2 - rect.x1, rect.y2 - rect.y1};
    // PDF streams have to be indirect objects, so the form is registered with the document before
    // a dictionary refers to it.
    core.DocumentADP.AddNewObject(form);
    return form;
}

// The widget part of a new widget on the page: /Rect, /P, /F and an empty
// normal appearance; two-state buttons get the "Off" state.
void MakeWidgetPart(Core& core, FormField::FieldHandle& widget, const FormField::PageHandle& page,
                    const PDL::RectAltUS& rect, bool twoStates)
{
    // Validate accepts a widget only with this value here; a field split from its widget must have
    // 0 instead.
    widget->Subtype = 1;
    widget->Rect = rect;
    widget->P = page;
    widget->F = AnnotFlagPrint;
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    // A two-state button keeps one stream per state in a subdictionary, and /AS has to name the
    // state shown. Other kinds have a single normal stream and need no /AS.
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
    // An entry the model lacks stays lacking in the copy, rather than becoming an empty
    // dictionary.
    if (handle.IsEmpty())
        return handle;
    // Goes through the serialized form, so the copy shares no dictionary with the source and a
    // later change to one widget's entry does not reach the other.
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
    // Dictionaries are told apart by reference. With A under B and B under A, the third step meets
    // A again and throws, unless A or B has matched before that.
    std::unordered_set<const void*> visited;
    for (FormField::FieldHandle node = field; !node.IsEmpty();) {
        if (!visited.insert(node.GetRef()).second)
            PDL_THROW(ERR_PDF_STRUCTURE);
        // A second handle holds the dictionary while `node` is overwritten with that same
        // dictionary's /Parent.
        const FormField::FieldHandle current = node;
        if (match(*current.operator->()))
            return current;
        node = current->Parent;
    }
    return FormField::FieldHandle();
}

// Settles three things for check boxes and radio buttons that must agree: the widget is a separate
// kid, its appearance has an "Off" state, and the default appearance uses ZapfDingbats at size 0.
bool IsTwoStateButton(FormField::Type type)
{
    return type == FormField::Type::CheckBox || type == FormField::Type::RadioButton;
}

} // namespace

// Checks only that the handles are present and indirect. Whether the dictionaries really form a
// field and widget pair is left to Validate, which most accessors call first.
FormField::FormField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page,
                     const FieldHandle& field, const FieldHandle& widget)
    : m_Type(type), m_Core(core), m_Page(page), m_Field(field), m_Widget(widget)
{
    if (!m_Core || m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A field or widget held inside another object has no identity of its own
    // to compare, to list in /Kids or /Annots, or to point /Parent at.
    if (!m_Field.IsIndirect() || !m_Widget.IsIndirect())
        PDL_THROW(ERR_PDF_STRUCTURE);
}

FormField::FieldHandle FormField::GetContainerForType(const FieldHandle& field)
{
    // A type of None counts as missing, so the walk goes on to the parent; a field without a type
    // anywhere up the chain is a broken structure, not a kind of its own.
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
    // The nearest /Ff replaces those above it; flags of several levels are not merged. With 0x2 on
    // the field and 0x1 on its parent the result is 0x2.
    const FieldHandle holder = GetContainerForFlags(field);
    return holder.IsEmpty() ? 0 : static_cast<std::uint32_t>(holder->Ff->m_Value);
}

FormField::Type FormField::GetType(const FieldHandle& field)
{
    const FieldDict::FieldType type = GetContainerForType(field)->FT;
    // Type and flags are looked up separately, since they may sit on different levels: /FT on a
    // parent and /Ff on the field itself is a normal case.
    const std::uint32_t flags = GetInheritedFlags(field);
    switch (type) {
    case FieldDict::FieldType::Btn:
        // The order decides when both button bits are set: 0x18000 gives a push button, not a
        // radio button.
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

bool FormField::HasValue() const
{
    // The value is held in one of four members depending on its PDF type, so all four have to be
    // empty before the walk moves on. A further representation of /V would have to be tested here
    // too.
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
    Validate();
    const FieldHandle widget = m_Widget;
    return widget->Rect;
}

void FormField::SetRect(const PDL::RectAltUS& rect)
{
    Validate();
    // Written as negated comparisons so that equal coordinates fail as well: a rectangle without
    // width or height is refused before the widget is marked.
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    FieldHandle widget = m_Widget;
    widget.MarkModified();
    widget->Rect = rect;
}

namespace {

// A default appearance as one line: the font operator, then the fill colour
// operator, each token followed by one space. A colour of another length than
// 1, 3 or 4: "PDL::ERR_WRONG_PARAM".
std::string DAText(Core& core, const std::string& fontName, double fontSize, const RawColor& color)
{
    ADP::Content::Operators operators;
    // The font operator and the colour operator are built as content operators and then saved, so
    // names and numbers get the same spelling as in a content stream.
    operators.push_back(new ADP::Content::Operator_Tf(fontName, fontSize));
    operators.push_back(FormField::CreateColorOp(false, color, 1.0));
    std::string text;
    ADP::Content::Save(operators, core.DocumentADP.GetFormat().Version, COS::Compression(),
                       boost::make_shared<IO::StringBuffer>(text));
    // Line ends become spaces to keep the text on one line, and a closing space is added only when
    // missing: "X\nY" turns into "X Y ".
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    if (text.empty() || text.back() != ' ')
        text += ' ';
    return text;
}

// The row of a standard font; a row without full name:
// "PDL::ERR_INCONSISTENCY".
StdFontSpec StdFont(StandardFont font)
{
    // Element 1 of the row is the full name, tested here to detect a font without a proper row;
    // element 2 is the short name that callers use as resource key and in /DA.
    const StdFontSpec spec = GetStdFontSpecByType(font);
    if (std::get<1>(spec).empty())
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(font));
    return spec;
}

} // namespace

// Prepares the document only: m_Field and m_Widget stay empty, so Validate throws until
// MakeNewField or AddWidget has run. Repeating the preparation for each new field is harmless
// because only missing entries are added.
FormField::FormField(Type type, const boost::shared_ptr<Core>& core, const PageHandle& page)
    : m_Type(type), m_Core(core), m_Page(page)
{
    if (!m_Core || m_Page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Core& doc = *m_Core;
    // Made (a new indirect object) when missing; marked for the change.
    ADP::Dictionary_InteractiveFormPtr form = doc.AcroFormForChange(true);
    // An existing default appearance is kept, since fields without their own /DA take theirs from
    // it.
    if (form->DA.IsEmpty()) {
        const StdFontSpec helvetica = StdFont(StandardFont::Helvetica);
        form->DA = NewString(DAText(doc, std::get<2>(helvetica), 10, RawColor{0}));
    }
    // A new /DR is a direct part of the form, which is already marked. An indirect one is an
    // object of its own and needs its own mark before fonts are added.
    if (form->DR.IsEmpty()) {
        form->DR = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
        form->DR->ProcSet().clear();
    } else if (form->DR.IsIndirect()) {
        form->DR.MarkModified();
    }
    ADP::Dictionary_ResourcePtr resources = form->DR;
    // These are the two fonts MakeNewField can name in a new field's /DA, so both must be found in
    // the form's resources under their short names.
    for (StandardFont font : {StandardFont::ZapfDingbats, StandardFont::Helvetica}) {
        const std::string name = std::get<2>(StdFont(font));
        auto& named = resources->Font().Entries;
        // An entry of that name stays, whatever it holds.
        if (!named.count(name))
            named[name] = doc.CreateStdFontADP(font, false);
    }
}

void FormField::MakeNewField(const std::u16string& name, const PDL::RectAltUS& rect)
{
    // A partial name cannot hold the separator of full names.
    if (name.find(u'.') != std::u16string::npos)
        PDL_THROW(ERR_WRONG_PARAM);
    // Looked up before any object is added, so a font without a usable row fails while the
    // document is still without the new field.
    const StdFontSpec font = StdFont(IsTwoStateButton(m_Type) ? StandardFont::ZapfDingbats : StandardFont::Helvetica);
    Core& core = *m_Core;

    FieldHandle field(new FieldDict());
    std::int64_t flags = 0;
    switch (m_Type) {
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
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(m_Type));
    }
    field->T = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
    field->T->m_Value = name;
    // /Ff is written only when a bit is set; check boxes, texts, list boxes and signatures start
    // without it and read as 0.
    if (flags)
        field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(flags)));
    // Must come before the dictionary is used as /Parent, in /Fields or in /Annots, all of which
    // refer to it as an indirect object.
    core.DocumentADP.AddNewObject(field);

    // By default field and widget are one dictionary. Check boxes and radio buttons get a separate
    // kid, so that the field can take further widgets without being split.
    FieldHandle widget = field;
    if (IsTwoStateButton(m_Type)) {
        widget = FieldHandle(new FieldDict());
        core.DocumentADP.AddNewObject(widget);
        widget->Parent = field;
        field->Kids.push_back(widget);
    }
    // Set before ComposeDA, which writes to m_Field and throws while it is empty.
    m_Field = field;
    m_Widget = widget;
    // /DA goes on the field, not on the widget kid. Size 0 means automatic, which lets the mark of
    // a two-state button follow its box; other kinds start at 10, in black.
    ComposeDA(std::get<2>(font), IsTwoStateButton(m_Type) ? 0 : 10, RawColor{0});
    MakeWidgetPart(core, widget, m_Page, rect, IsTwoStateButton(m_Type));
    core.AddFieldToAcroForm(field);
    AddWidgetToAnnots(widget);
}

void FormField::AddWidgetToAnnots(const FieldHandle& widget)
{
    PageAddAnnot(m_Page, widget);
}

// Carries over only what belongs to the annotation. Entries of the field, such as /T, /FT, /Ff, /V
// and /DA, stay on the source, where the widgets inherit them through /Parent.
void FormField::MoveWidgetEntries(const FieldHandle& source, const FieldHandle& target) const
{
    if (source.IsEmpty() || target.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    FieldHandle fromHandle = source, toHandle = target;
    fromHandle.MarkModified();
    toHandle.MarkModified();
    FieldDict& from = *fromHandle.operator->();
    FieldDict& to = *toHandle.operator->();
    // With one dictionary on both sides each handle would be assigned to itself and then reset,
    // which would lose the entry.
    if (&from == &to)
        return;
    to.Subtype = from.Subtype;
    // Together with the value copied to the target, this turns a merged dictionary into the pair
    // Validate expects: 0 on the field and 1 on the widget.
    from.Subtype = 0;
    to.Rect = from.Rect;
    from.Rect = PDL::RectAltUS(0, 0, 0, 0);
    // A handle entry moves: `from` is left without it.
    auto move = [](auto& target, auto& source) {
        target = source;
        source.Reset(nullptr);
    };
    move(to.Contents, from.Contents);
    move(to.P, from.P);
    move(to.NM, from.NM);
    move(to.M, from.M);
    move(to.M_String, from.M_String);
    to.F = from.F;
    from.F = 0;
    move(to.AP, from.AP);
    move(to.AS, from.AS);
    move(to.StructParent, from.StructParent);
    move(to.OC, from.OC);
    move(to.OC_Membership, from.OC_Membership);
    to.H = from.H;
    from.H = FieldDict::HighlightingMode::I;
    move(to.MK, from.MK);
    move(to.A, from.A);
    move(to.BS, from.BS);
    to.VarskAPTemplate = from.VarskAPTemplate;
    from.VarskAPTemplate = FieldDict::AppearanceTemplate::None;
}

boost::shared_ptr<Page> FormField::GetPage() const
{
    Validate();
    return boost::shared_ptr<Page>(new Page(m_Core, m_Page));
}

namespace {

// Makes the first /Annots item of the page that holds `widget` hold
// `replacement`; false when none does.
bool ReplaceWidgetItem(const FormField::PageHandle& held, const FormField::FieldHandle& widget,
                       const FormField::FieldHandle& replacement)
{
    FormField::PageHandle page = held;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> annots = page->Annots;
    if (annots.IsEmpty())
        return false;
    for (std::size_t i = 0; i < annots->size(); ++i) {
        // Compares object identity, not content, since two widgets of a page may have equal
        // entries.
        if ((*annots.operator->())[i].ObjectA.GetRef() != widget.GetRef())
            continue;
        // The mark goes on the object that stores the array: the array itself when indirect,
        // otherwise the page that contains it.
        if (annots.IsIndirect())
            annots.MarkModified();
        else
            page.MarkModified();
        (*page->Annots.operator->())[i].ObjectA = replacement;
        return true;
    }
    return false;
}

} // namespace

// Leaves `existing` and this object as two widgets of one field. Starting from a merged field F
// with no kids, the split makes kid K and the new widget W follows: /Kids becomes [K, W], and the
// /Annots item that named F now names K.
void FormField::AddWidget(FormField* existing, const PDL::RectAltUS& rect)
{
    if (!existing)
        PDL_THROW(ERR_WRONG_PARAM);
    // A widget that names another document's objects could not be saved.
    if (existing->m_Core != m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
    // Also brings `existing` up to date: if another object has already split the field, its widget
    // is re-pointed to the first kid, and the field is not split a second time below.
    existing->Validate();
    Core& core = *m_Core;
    FieldHandle field = existing->m_Field;

    if (field.GetRef() == existing->m_Widget.GetRef()) {
        // A field merged with its widget gets the widget as its first kid.
        FieldHandle kid(new FieldDict());
        core.DocumentADP.AddNewObject(kid);
        // After this the field is no annotation any more, so the kid has to take its place in
        // /Kids, in /Annots and in `existing`.
        MoveWidgetEntries(field, kid);
        kid->Parent = field;
        field.MarkModified();
        // Added before the new widget, so that the old widget comes first. Other objects that
        // still treat the field as merged find it at Kids[0] on their next Validate.
        field->Kids.push_back(kid);
        // Uses the page of `existing`, which may differ from the page of the new widget. When that
        // page does not list the field, nothing is replaced and no item is added.
        ReplaceWidgetItem(existing->m_Page, field, kid);
        existing->m_Widget = kid;
    }

    // Read only after the split, because /MK and /BS may just have moved from the field to the
    // kid.
    const FieldHandle model = existing->m_Widget;
    FieldHandle widget(new FieldDict());
    core.DocumentADP.AddNewObject(widget);
    widget->Parent = field;
    widget->MK = CopyOf(core, model->MK);
    widget->BS = CopyOf(core, model->BS);
    // A widget's own /DA is copied as a new string. Without one nothing is written, and the new
    // widget shares what the field provides.
    if (!model->DA.IsEmpty())
        widget->DA = NewString(model->DA->m_Value);
    // The kind is that of `existing`, whose field is shared. The appearance starts empty and is
    // not copied from the model, whose rectangle may have another size.
    MakeWidgetPart(core, widget, m_Page, rect, IsTwoStateButton(existing->m_Type));
    field.MarkModified();
    field->Kids.push_back(widget);
    m_Field = field;
    m_Widget = widget;
    AddWidgetToAnnots(widget);
}

void FormField::Validate() const
{
    if (!m_Core || m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // A merged field can be split through another object, which leaves this one with the field as
    // its widget. Kids on such a field are the sign of that, and the first kid is where AddWidget
    // put the old widget.
    const FieldHandle field = m_Field;
    if (m_Widget.GetRef() == m_Field.GetRef() && !field->Kids.empty() && !field->Kids[0].IsEmpty())
        m_Widget = field->Kids[0];
    const FieldHandle widget = m_Widget;
    // Tested after the re-pointing, so a field that has just been found split is judged as a pair:
    // the field must have lost its widget subtype and the kid must have it.
    if (widget.GetRef() == field.GetRef()) {
        if (field->Subtype != 1)
            PDL_THROW(ERR_INCONSISTENCY);
    } else if (field->Subtype != 0 || widget->Subtype != 1) {
        PDL_THROW(ERR_INCONSISTENCY);
    }
}

bool FormField::operator==(const FormField& other) const
{
    // Handles of different documents cannot be compared meaningfully, so this is an error and not
    // simply "unequal".
    if (m_Core != other.m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (m_Page.IsEmpty() || m_Field.IsEmpty() || m_Widget.IsEmpty() || other.m_Page.IsEmpty() ||
        other.m_Field.IsEmpty() || other.m_Widget.IsEmpty())
        return false;
    // The widget alone decides equality. Two widgets of the same radio group are unequal although
    // they share the field; page and field are then only checked for agreement.
    if (m_Widget.GetRef() != other.m_Widget.GetRef())
        return false;
    if (m_Page.GetRef() != other.m_Page.GetRef() || m_Field.GetRef() != other.m_Field.GetRef())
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
    // An empty element still gives an empty text, so positions in the result match those in the
    // array.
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
    // Skipped items leave no gap, so an index into the result may be lower than the one in /Opt: a
    // text, an array of three and a pair give two options, the pair at index 1.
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
        // Pairs are written even without a display text. An option with only "A" is stored as
        // ("A", "A") and reads back with HasDisplay set, so it no longer compares equal to the one
        // written.
        TextArrayHandle pair = StdArrayToADPArray({option.Export, option.HasDisplay ? option.Display : option.Export});
        array->push_back(ADP::Array2Item<ADP::Memory::SwapablePtr<ADP::TextString>, TextArrayHandle>(
            ADP::Memory::SwapablePtr<ADP::TextString>(), pair));
    }
    return array;
}

void FormField::Sort(std::vector<ChoiceOption>& options)
{
    // Equal values keep their stored order, as partial reads of the list
    // (ChoiceOptionList) find them.
    std::stable_sort(options.begin(), options.end(),
                     [](const ChoiceOption& a, const ChoiceOption& b) { return a.Export < b.Export; });
}

std::string FormField::GetDA() const
{
    if (m_Field.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    std::string da;
    // Stops at the nearest /DA, even when its text is empty; the form's default is used only when
    // no level has the entry. The walk starts at the field, so a /DA on a separate widget is not
    // consulted.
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
    const std::string text = DAText(*m_Core, fontName, fontSize, color);
    FieldHandle field = m_Field;
    field.MarkModified();
    field->DA = NewString(text);
}

std::wstring FormField::GetName() const
{
    Validate();
    std::u16string name;
    // The callback returns false at each level so that the walk reaches the root, and each name
    // found goes in front. From "zip" through an unnamed parent to "address" the result is
    // "address.zip".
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
    // Only a missing /TM falls back on the full name; an empty one is returned as an empty text.
    return field->TM.IsEmpty() ? GetName() : TextOf(field->TM);
}

void FormField::SetPartialName(const std::wstring& name)
{
    Validate();
    // A separator inside a partial name would make the full name read as one level more, and an
    // empty name would vanish from it.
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
    // Since the getter falls back on the full name, setting that same name on a field without /TM
    // writes nothing, and the mapping name goes on following later renames. The getter also does
    // the validation.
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
    // Three cases decide which object is marked: a new or direct /MK is part of the widget, while
    // an indirect one is saved as its own object.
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
    // The range is checked before the cast, so that a damaged file, say with 3, cannot produce an
    // enum value outside the three known ones.
    if (q < 0 || q > 2)
        PDL_THROW(ERR_PDF_SYNTAX, q);
    return static_cast<TextQuadding>(q);
}

void FormField::SetTextQuadding(TextQuadding q)
{
    // Compares with the inherited value, so a field whose parent already gives the wanted
    // alignment gets no /Q of its own.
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
    // The kind's GetFlag answers first, and refuses an index it does not know.
    if (GetFlag(flag) == value)
        return;
    SetFieldFlag(BaseFlagBit(flag), value);
}

namespace {

// One of the field-flag bits: 0x1, 0x2, 0x4 or one of 0x1000 to 0x4000000.
void CheckFieldBit(std::uint32_t bit)
{
    // A value with one bit set has none in common with itself minus one: 0x1000 & 0xFFF is 0,
    // while 0x3000 & 0x2FFF leaves 0x2000 and is refused.
    const bool single = bit != 0 && (bit & (bit - 1)) == 0;
    if (!single || (bit > 0x4 && bit < 0x1000) || bit > 0x4000000)
        PDL_THROW(ERR_WRONG_PARAM, bit);
}

} // namespace

bool FormField::GetFieldFlag(std::uint32_t bit) const
{
    CheckFieldBit(bit);
    return (GetInheritedFlags(m_Field) & bit) != 0;
}

void FormField::SetFieldFlag(std::uint32_t bit, bool value)
{
    CheckFieldBit(bit);
    const std::uint32_t inherited = GetInheritedFlags(m_Field);
    if (((inherited & bit) != 0) == value)
        return;
    // Starts from the inherited flags because an own /Ff hides the ancestor's completely. With 0x3
    // on the parent, clearing 0x1 writes 0x2 on the field; the parent and its other kids keep 0x3.
    const std::uint32_t flags = value ? (inherited | bit) : (inherited & ~bit);
    FieldHandle field = m_Field;
    field.MarkModified();
    field->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(static_cast<long long>(flags)));
}

namespace {

// A list rather than a test for a single bit, because 64 is one bit too and still has to fail.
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
    // /F is a plain number on the widget and is not inherited, so only this one widget changes and
    // its other bits are kept.
    widget->F = value ? (widget->F | bit) : (widget->F & ~bit);
}

FormField::FormHandle FormField::GetDefaultAppStmADP(Appearance appearance) const
{
    Validate();
    const FieldHandle widget = m_Widget;
    return AppearanceForm(widget->AP, widget->AS, static_cast<int>(appearance));
}

// The base has no value to restore and leaves the field as it is; kinds with a value override
// this.
void FormField::Reset(bool) {}

bool FormField::RenderMissing(Rendering::Renderer&, Appearance, const PDL::RectAltUS&,
                              const CEL::RightAnglesDegs&) const
{
    // Draws nothing, and true keeps the caller from painting the area white.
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
    // The negated comparison also catches NaN, which fails every comparison.
    if (!(factor >= 0) || !std::isfinite(factor))
        PDL_THROW(ERR_WRONG_PARAM, factor);
    for (double v : c)
        if (!std::isfinite(v))
            PDL_THROW(ERR_WRONG_PARAM, v);
    // Gray and RGB are light, CMYK ink: darkening runs the other way.
    const bool ink = n == 4;
    // Below 1 the distance to black shrinks, above 1 the distance to white. Factor 0.5 takes gray
    // 0.8 to 0.4 and ink 0.2 to 0.6; factor 2 takes gray 0.5 to 0.75 and ink 0.5 to 0.25. Factor 1
    // matches no branch and keeps the component exactly.
    for (double& v : c) {
        if (factor == 0)
            v = ink ? 1 : 0;
        else if (factor < 1)
            v = ink ? 1 - (1 - v) * factor : v * factor;
        else if (factor > 1)
            v = ink ? v / factor : 1 - (1 - v) / factor;
    }
    using namespace ADP::Content;
    // PDF uses upper-case operators for strokes and lower-case ones for fills. The cast gives both
    // branches the base pointer type, since two unrelated operator classes have no common type for
    // the conditional.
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
