#include "pdl/adp/Dictionary_InteractiveForm_Field.h"

#include "pdl/adp/ArrayReaders.h"
#include "pdl/adp/Bimap.h"
#include "pdl/adp/Dictionary_Action.h"
#include "pdl/adp/Dictionary_AdditionalActions.h"
#include "pdl/adp/Dictionary_Appearance.h"
#include "pdl/adp/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/Dictionary_BorderStyle.h"
#include "pdl/adp/Dictionary_OC_Group.h"
#include "pdl/adp/Dictionary_OC_Membership.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Signature.h"
#include "pdl/adp/Dictionary_SignatureFieldLock.h"
#include "pdl/adp/Dictionary_SignatureFieldSeedValue.h"
#include "pdl/adp/Readers.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/TypeChecks.h"
#include "pdl/adp/Writers.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_InteractiveForm_Field Self;
typedef Self::FieldType FieldType;
typedef Self::HighlightingMode Mode;
typedef Self::AppearanceTemplate Template;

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
bool ReadRect(Self& field, Document& document, const COS::ConstObjectPtr& value, bool)
{
    double corners[4];
    if (!GetArrayOfDouble(document, value, corners, 4, false))
        return false;
    field.Rect = PDL::RectAltUS(corners[0], corners[1], corners[2], corners[3]);
    field.Rect_AsRead.Keep(value, field.Rect);
    return true;
}

COS::ObjectPtr WriteRect(const Self& field)
{
    if (field.Rect == PDL::RectAltUS() && field.m_OtherEntries.Get("Rect"))
        return COS::ObjectPtr();
    if (COS::ObjectPtr kept = field.Rect_AsRead.While(field.Rect))
        return kept;
    const double corners[4] = {field.Rect.x1, field.Rect.y1, field.Rect.x2, field.Rect.y2};
    return MakeArrayOfDouble(corners, 4);
}

// A date sets both members; the text is what is written back.
bool ReadM(Self& field, Document& document, const COS::ConstObjectPtr& value, bool)
{
    field.M = Date::Create(document, value, true);
    field.M_String = TextString::Create(document, value, true);
    return !field.M.IsEmpty() || !field.M_String.IsEmpty();
}

COS::ObjectPtr WriteM(const Self& field)
{
    if (!field.M_String.IsEmpty())
        return Serialize(field.M_String);
    return field.M.IsEmpty() ? COS::ObjectPtr() : Serialize(field.M);
}

// The entry's presence gives Gray, its name one of the other two shades.
bool ReadTemplate(Self& field, Document& document, const COS::ConstObjectPtr& value, bool)
{
    field.VarskAPTemplate = Template::Gray;
    COS::NameString name;
    if (GetName(document, value, name, false))
        if (const Template* shade = TemplateMap().Find(name))
            field.VarskAPTemplate = *shade;
    return true;
}

COS::ObjectPtr WriteTemplate(const Self& field)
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
    return Schema<Self>()
        .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::FormField)
        .Member("FT", &Self::FT, FTMap()).OmitDefault()
        .Member("Parent", &Self::Parent)
        .Member("Kids", &Self::Kids)
        .Member("T", &Self::T)
        .Member("TU", &Self::TU)
        .Member("TM", &Self::TM)
        .Member("Ff", &Self::Ff)
        .Alternatives("V", &Self::V, &Self::V_String, &Self::V_Array, &Self::V_Signature)
        .Alternatives("DV", &Self::DV, &Self::DV_String, &Self::DV_Array, &Self::DV_Signature)
        .Member("AA", &Self::AA)
        .Member("DA", &Self::DA)
        .Member("Q", &Self::Q)
        .Member("DS", &Self::DS)
        .Alternatives("RV", &Self::RV, &Self::RV_Stream)
        .Member("Opt", &Self::Opt).Resolve()
        .Member("MaxLen", &Self::MaxLen)
        .Member("TI", &Self::TI)
        .Member("I", &Self::I)
        .Member("Lock", &Self::Lock)
        .Member("SV", &Self::SV)
        // The widget part. /Type is checked by the constructor and written as
        // Annot with it; in a field without one it is kept as read.
        .Custom(
            "Type", [](Self&, Document&, const COS::ConstObjectPtr&, bool) { return false; },
            [](const Self& field) { return field.Subtype == 1 ? MakeName(std::string("Annot")) : COS::ObjectPtr(); })
        .Custom(
            "Subtype",
            [](Self& field, Document&, const COS::ConstObjectPtr&, bool) {
                // The constructor has let only the name Widget through.
                field.Subtype = 1;
                return true;
            },
            [](const Self& field) {
                return field.Subtype == 1 ? MakeName(std::string("Widget")) : COS::ObjectPtr();
            })
        .When("Subtype", {"Widget"})
        .Custom("Rect", ReadRect, WriteRect)
        .Member("Contents", &Self::Contents)
        .Member("P", &Self::P)
        .Member("NM", &Self::NM)
        .Custom("M", ReadM, WriteM)
        .Member("F", &Self::F).OmitDefault()
        .Member("AP", &Self::AP)
        .Member("AS", &Self::AS)
        .Member("StructParent", &Self::StructParent)
        .Alternatives("OC", &Self::OC, &Self::OC_Membership)
        .Member("H", &Self::H, HMap())
        .Member("MK", &Self::MK)
        .Member("A", &Self::A)
        .Member("BS", &Self::BS)
        .Custom("VarskAPTemplate", ReadTemplate, WriteTemplate);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
