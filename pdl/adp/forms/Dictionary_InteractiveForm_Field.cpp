#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/actions/Dictionary_AdditionalActions.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/adp/signatures/Dictionary_SignatureFieldLock.h"
#include "pdl/adp/signatures/Dictionary_SignatureFieldSeedValue.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_InteractiveForm_Field FieldSelf;
typedef FieldSelf::FieldType FieldType;
typedef FieldSelf::HighlightingMode Mode;
typedef FieldSelf::AppearanceTemplate Template;

const Bimap<COS::NameString, FieldType>& FTMap()
{
    static const Bimap<COS::NameString, FieldType> table = {{COS::NameConvert("Btn"), FieldType::Btn},
                                                            {COS::NameConvert("Tx"), FieldType::Tx},
                                                            {COS::NameConvert("Ch"), FieldType::Ch},
                                                            {COS::NameConvert("Sig"), FieldType::Sig}};
    return table;
}

const Bimap<COS::NameString, Mode>& HMap()
{
    static const Bimap<COS::NameString, Mode> table = {{COS::NameConvert("N"), Mode::N},
                                                       {COS::NameConvert("I"), Mode::I},
                                                       {COS::NameConvert("O"), Mode::O},
                                                       {COS::NameConvert("P"), Mode::P},
                                                       {COS::NameConvert("T"), Mode::T}};
    return table;
}

const Bimap<COS::NameString, Template>& TemplateMap()
{
    static const Bimap<COS::NameString, Template> table = {{COS::NameConvert("Gray"), Template::Gray},
                                                           {COS::NameConvert("LightGray"), Template::LightGray},
                                                           {COS::NameConvert("DarkGray"), Template::DarkGray}};
    return table;
}

// Four numbers in any corner order; anything else is kept as read.
bool ReadFieldRect(FieldSelf& field, Document& document, const COS::ConstObjectPtr& value, bool)
{
    double corners[4];
    if (!GetArrayOfDouble(document, value, corners, 4, false))
        return false;
    field.Rect = PDL::RectAltUS(corners[0], corners[1], corners[2], corners[3]);
    field.Rect_AsRead.Keep(value, field.Rect);
    return true;
}

COS::ObjectPtr WriteFieldRect(const FieldSelf& field)
{
    if (field.Rect == PDL::RectAltUS() && field.m_OtherEntries.Get("Rect"))
        return COS::ObjectPtr();
    if (COS::ObjectPtr kept = field.Rect_AsRead.While(field.Rect))
        return kept;
    const double corners[4] = {field.Rect.x1, field.Rect.y1, field.Rect.x2, field.Rect.y2};
    return MakeArrayOfDouble(corners, 4);
}

// A date sets both members; the text is what is written back.
bool ReadM(FieldSelf& field, Document& document, const COS::ConstObjectPtr& value, bool)
{
    field.M = Date::Create(document, value, true);
    field.M_String = TextString::Create(document, value, true);
    return !field.M.IsEmpty() || !field.M_String.IsEmpty();
}

COS::ObjectPtr WriteM(const FieldSelf& field)
{
    if (!field.M_String.IsEmpty())
        return Serialize(field.M_String);
    return field.M.IsEmpty() ? COS::ObjectPtr() : Serialize(field.M);
}

// The entry's presence gives Gray, its name one of the other two shades.
bool ReadTemplate(FieldSelf& field, Document& document, const COS::ConstObjectPtr& value, bool)
{
    field.VarskAPTemplate = Template::Gray;
    COS::NameString name;
    if (GetName(document, value, name, false))
        if (const Template* shade = TemplateMap().Find(name))
            field.VarskAPTemplate = *shade;
    return true;
}

COS::ObjectPtr WriteTemplate(const FieldSelf& field)
{
    const COS::NameString* name = TemplateMap().Find(field.VarskAPTemplate);
    return name ? MakeName(*name) : COS::ObjectPtr();
}

} // namespace

Dictionary_InteractiveForm_Field::Dictionary_InteractiveForm_Field() : VarskAPTemplate(AppearanceTemplate::Gray) {}

Dictionary_InteractiveForm_Field::Dictionary_InteractiveForm_Field(Document& document,
                                                                   const COS::ConstObjectPtr& object)
    : Frame(document, object)
{
    if (GetDictionaryType(document, object, DictionaryTypeGroup::AnnotationOrField) != DictionaryType::FormField)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (object->dictionary.Get("Subtype")) {
        CheckDictionaryType(document, object, "Annot", true, true);
        CheckDictionaryNameValue(document, object, "Subtype", "Widget", true, true);
    }
    ReadMembers(document, object);
}

PDL_ADP_SCHEMA(Dictionary_InteractiveForm_Field)
{
    return Schema<FieldSelf>()
        .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::FormField)
        .Member("FT", &FieldSelf::FT, FTMap())
        .OmitDefault()
        .Member("Parent", &FieldSelf::Parent)
        .Member("Kids", &FieldSelf::Kids)
        .Member("T", &FieldSelf::T)
        .Member("TU", &FieldSelf::TU)
        .Member("TM", &FieldSelf::TM)
        .Member("Ff", &FieldSelf::Ff)
        .Alternatives("V", &FieldSelf::V, &FieldSelf::V_String, &FieldSelf::V_Array, &FieldSelf::V_Signature)
        .Alternatives("DV", &FieldSelf::DV, &FieldSelf::DV_String, &FieldSelf::DV_Array, &FieldSelf::DV_Signature)
        .Member("AA", &FieldSelf::AA)
        .Member("DA", &FieldSelf::DA)
        .Member("Q", &FieldSelf::Q)
        .Member("DS", &FieldSelf::DS)
        .Alternatives("RV", &FieldSelf::RV, &FieldSelf::RV_Stream)
        .Member("Opt", &FieldSelf::Opt)
        .Resolve()
        .Member("MaxLen", &FieldSelf::MaxLen)
        .Member("TI", &FieldSelf::TI)
        .Member("I", &FieldSelf::I)
        .Member("Lock", &FieldSelf::Lock)
        .Member("SV", &FieldSelf::SV)
        // The widget part. /Type is checked by the constructor and written as
        // Annot with it; in a field without one it is kept as read.
        .Custom(
            "Type", [](FieldSelf&, Document&, const COS::ConstObjectPtr&, bool) { return false; },
            [](const FieldSelf& field) {
                return field.Subtype == 1 ? MakeName(std::string("Annot")) : COS::ObjectPtr();
            })
        .Custom(
            "Subtype",
            [](FieldSelf& field, Document&, const COS::ConstObjectPtr&, bool) {
                // The constructor has let only the name Widget through.
                field.Subtype = 1;
                return true;
            },
            [](const FieldSelf& field) {
                return field.Subtype == 1 ? MakeName(std::string("Widget")) : COS::ObjectPtr();
            })
        .When("Subtype", {"Widget"})
        .Custom("Rect", ReadFieldRect, WriteFieldRect)
        .Member("Contents", &FieldSelf::Contents)
        .Member("P", &FieldSelf::P)
        .Member("NM", &FieldSelf::NM)
        .Custom("M", ReadM, WriteM)
        .Member("F", &FieldSelf::F)
        .OmitDefault()
        .Member("AP", &FieldSelf::AP)
        .Member("AS", &FieldSelf::AS)
        .Member("StructParent", &FieldSelf::StructParent)
        .Alternatives("OC", &FieldSelf::OC, &FieldSelf::OC_Membership)
        .Member("H", &FieldSelf::H, HMap())
        .Member("MK", &FieldSelf::MK)
        .Member("A", &FieldSelf::A)
        .Member("BS", &FieldSelf::BS)
        .Custom("VarskAPTemplate", ReadTemplate, WriteTemplate);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
