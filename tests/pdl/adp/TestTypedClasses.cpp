#include "pdl/adp/TestTypedClasses.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

namespace {

const Bimap<COS::NameString, Test_MediaOffset::Subtype> s_Subtypes = {
    {COS::NameConvert("T"), Test_MediaOffset::Subtype::T},
    {COS::NameConvert("F"), Test_MediaOffset::Subtype::F},
    {COS::NameConvert("M"), Test_MediaOffset::Subtype::M}};

const Bimap<COS::NameString, Test_MediaOffset::Fit> s_Fits = {{COS::NameConvert("Meet"), Test_MediaOffset::Fit::Meet},
                                                               {COS::NameConvert("Slice"), Test_MediaOffset::Fit::Slice}};

const Bimap<COS::NameString, Test_Grouped::Kind> s_Kinds = {{COS::NameConvert("A"), Test_Grouped::Kind::A},
                                                             {COS::NameConvert("B"), Test_Grouped::Kind::B}};

} // namespace

PDL_ADP_SCHEMA(Test_Annotation)
{
    return Schema<Self>()
        .Type({"Annot"}, true)
        .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::Annotation)
        .Member("Subtype", &Self::m_Subtype, Need::Required)
        .Member("Rect", &Self::m_Rect)
        .Member("Contents", &Self::m_Contents)
        .Member("M", &Self::m_M)
        .Member("F", &Self::m_F)
        .Member("Border", &Self::m_Border)
        .Member("C", &Self::m_C);
}

PDL_ADP_SCHEMA(Test_Field)
{
    return Schema<Self>()
        .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::FormField)
        .Member("T", &Self::m_T)
        .Member("FT", &Self::m_FT)
        .Alternatives("V", &Self::m_TextValue, &Self::m_NameValue)
        .Member("Opt", &Self::m_Opt);
}

PDL_ADP_SCHEMA(Test_FileParams)
{
    return Schema<Self>()
        .Member("Size", &Self::m_Size)
        .Member("CreationDate", &Self::m_CreationDate)
        .Member("ModDate", &Self::m_ModDate)
        .Member("CheckSum", &Self::m_CheckSum);
}

PDL_ADP_SCHEMA(Test_EmbeddedFile)
{
    return Schema<Self>()
        .Type({"EmbeddedFile"})
        .Member("Subtype", &Self::m_Subtype)
        .Member("Params", &Self::m_Params);
}

PDL_ADP_SCHEMA(Test_FileSpec)
{
    return Schema<Self>()
        .Type({"Filespec", "F", "FileSpec"})
        .Member("F", &Self::m_F)
        .Member("UF", &Self::m_UF)
        .Member("Desc", &Self::m_Desc)
        .Member("EF", &Self::m_EF);
}

PDL_ADP_SCHEMA(Test_MediaOffset)
{
    return Schema<Self>()
        .Type({"MediaOffset"}, NameRule::Listed, NameRule::AbsentOrListed)
        .Member("S", &Self::S, s_Subtypes).Required(ERR_PDF_RESOURCE_DAMAGED)
        .Member("BPS", &Self::BitsPerSample).OmitDefault()
        .Member("Scale", &Self::Scale, s_Fits)
        .Member("Desc", &Self::Desc)
        .Member("Rect", &Self::Rect)
        .When("S", {"T"}).Member("T", &Self::T).Required(ERR_PDF_STRUCTURE)
        .When("S", {"F"}).Member("F", &Self::F)
        .When("S", {"M"}).Member("M", &Self::M);
}

PDL_ADP_SCHEMA(Test_Function)
{
    return Schema<Self>()
        .Member("FunctionType", &Self::FunctionType, Need::Required)
        .Member("Domain", &Self::Domain)
        .When("FunctionType", {"2"}).Member("C0", &Self::C0).Member("N", &Self::N).OmitDefault()
        .When("FunctionType", {"3"}).Member("Functions", &Self::Functions)
        .When("FunctionType", {"0"}).Member("Size", &Self::Size);
}

PDL_ADP_SCHEMA(Test_GState)
{
    return Schema<Self>()
        .Alternatives("TR", &Self::TR, &Self::TR_Name)
        .Member("BG", &Self::BG).Resolve()
        .Member("Fns", &Self::Fns)
        .Member("D", &Self::D);
}

PDL_ADP_SCHEMA(Test_Grouped)
{
    return Schema<Self>()
        .Member("Title", In(&Self::group, &Group::Title))
        .Member("Kind", In(&Self::group, &Group::kind), s_Kinds)
        .OmitDefault()
        .Alternatives("Count", In(&Self::group, &Group::Count_Name), In(&Self::group, &Group::Count))
        .Custom(
            "Always",
            [](Self& object, Document& document, const COS::ConstObjectPtr& value, bool required) {
                return GetInteger(document, value, object.Always, required);
            },
            [](const Self& object) { return MakeInteger(object.Always); },
            [](const Self& object) { return object.Always == 0; });
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
