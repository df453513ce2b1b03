#pragma once
// Typed classes made for the tests the way the classes of the typed layer's
// other parts are made: members and their keys declared once in a
// schema, everything else from TypedDictionary and TypedStream.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// An annotation: any /Subtype but Widget.
class Test_Annotation : public TypedDictionary<Test_Annotation> {
public:
    Test_Annotation() = default;
    Test_Annotation(Document& document, const COS::ConstObjectPtr& object) : TypedDictionary(document, object)
    {
        ReadMembers(document, object);
    }
    static const Schema<Test_Annotation>& GetSchema()
    {
        static const Schema<Test_Annotation> schema =
            Schema<Test_Annotation>()
                .Type({"Annot"}, true)
                .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::Annotation)
                .Member("Subtype", &Test_Annotation::m_Subtype, Need::Required)
                .Member("Rect", &Test_Annotation::m_Rect)
                .Member("Contents", &Test_Annotation::m_Contents)
                .Member("M", &Test_Annotation::m_M)
                .Member("F", &Test_Annotation::m_F)
                .Member("Border", &Test_Annotation::m_Border)
                .Member("C", &Test_Annotation::m_C);
        return schema;
    }

    COS::NameString m_Subtype;
    Memory::SwapablePtr<Rectangle> m_Rect;
    Memory::SwapablePtr<TextString> m_Contents;
    Memory::SwapablePtr<Date> m_M;
    std::optional<int> m_F;
    std::vector<double> m_Border;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Number> > > m_C;
};

// A form field: no /Subtype, or /Subtype /Widget. Its value is a text or a
// name.
class Test_Field : public TypedDictionary<Test_Field> {
public:
    Test_Field() = default;
    Test_Field(Document& document, const COS::ConstObjectPtr& object) : TypedDictionary(document, object)
    {
        ReadMembers(document, object);
    }
    static const Schema<Test_Field>& GetSchema()
    {
        static const Schema<Test_Field> schema =
            Schema<Test_Field>()
                .Classify(DictionaryTypeGroup::AnnotationOrField, DictionaryType::FormField)
                .Member("T", &Test_Field::m_T)
                .Member("FT", &Test_Field::m_FT)
                .Alternatives("V", &Test_Field::m_TextValue, &Test_Field::m_NameValue)
                .Member("Opt", &Test_Field::m_Opt);
        return schema;
    }

    Memory::SwapablePtr<TextString> m_T;
    std::optional<COS::NameString> m_FT;
    Memory::SwapablePtr<TextString> m_TextValue;
    Memory::SwapablePtr<Name> m_NameValue;
    // Held by value, as an owner holds /Kids or /Fields.
    Array2<Memory::SwapablePtr<TextString>, Memory::SwapablePtr<Array<Memory::SwapablePtr<TextString> > > > m_Opt;
};

// Parameters of an embedded file.
class Test_FileParams : public TypedDictionary<Test_FileParams> {
public:
    Test_FileParams() = default;
    Test_FileParams(Document& document, const COS::ConstObjectPtr& object) : TypedDictionary(document, object)
    {
        ReadMembers(document, object);
    }
    static const Schema<Test_FileParams>& GetSchema()
    {
        static const Schema<Test_FileParams> schema = Schema<Test_FileParams>()
                                                          .Member("Size", &Test_FileParams::m_Size)
                                                          .Member("CreationDate", &Test_FileParams::m_CreationDate)
                                                          .Member("ModDate", &Test_FileParams::m_ModDate)
                                                          .Member("CheckSum", &Test_FileParams::m_CheckSum);
        return schema;
    }

    std::optional<std::int64_t> m_Size;
    Memory::SwapablePtr<Date> m_CreationDate;
    Memory::SwapablePtr<Date> m_ModDate;
    std::optional<std::string> m_CheckSum;
};

// An embedded file stream.
class Test_EmbeddedFile : public TypedStream<Test_EmbeddedFile> {
public:
    Test_EmbeddedFile() = default;
    Test_EmbeddedFile(Document& document, const COS::ConstObjectPtr& object) : TypedStream(document, object)
    {
        ReadMembers(document, object);
    }
    static const Schema<Test_EmbeddedFile>& GetSchema()
    {
        static const Schema<Test_EmbeddedFile> schema = Schema<Test_EmbeddedFile>()
                                                            .Names("Type", {"EmbeddedFile"}, true)
                                                            .Member("Subtype", &Test_EmbeddedFile::m_Subtype)
                                                            .Member("Params", &Test_EmbeddedFile::m_Params);
        return schema;
    }

    std::optional<COS::NameString> m_Subtype;
    Memory::SwapablePtr<Test_FileParams> m_Params;
};

// A file specification.
class Test_FileSpec : public TypedDictionary<Test_FileSpec> {
public:
    Test_FileSpec() = default;
    Test_FileSpec(Document& document, const COS::ConstObjectPtr& object) : TypedDictionary(document, object)
    {
        ReadMembers(document, object);
    }
    static const Schema<Test_FileSpec>& GetSchema()
    {
        static const Schema<Test_FileSpec> schema = Schema<Test_FileSpec>()
                                                        .Type({"Filespec", "F", "FileSpec"}, true)
                                                        .Member("F", &Test_FileSpec::m_F)
                                                        .Member("UF", &Test_FileSpec::m_UF)
                                                        .Member("Desc", &Test_FileSpec::m_Desc)
                                                        .Member("EF", &Test_FileSpec::m_EF);
        return schema;
    }

    std::optional<std::string> m_F;
    Memory::SwapablePtr<TextString> m_UF;
    Memory::SwapablePtr<TextString> m_Desc;
    Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Test_EmbeddedFile> > > m_EF;
};

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
