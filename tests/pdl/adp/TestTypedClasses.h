#pragma once
// Typed classes made for the tests the way the classes of the typed layer's
// other parts are made: members here, their keys declared once in a schema
// (TestTypedClasses.cpp), everything else from the typed bases.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// An annotation: any /Subtype but Widget.
class Test_Annotation : public TypedDictionary<Test_Annotation> {
    PDL_ADP_TYPED(Test_Annotation)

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
    PDL_ADP_TYPED(Test_Field)

    Memory::SwapablePtr<TextString> m_T;
    std::optional<COS::NameString> m_FT;
    Memory::SwapablePtr<TextString> m_TextValue;
    Memory::SwapablePtr<Name> m_NameValue;
    // Held by value, as an owner holds /Kids or /Fields.
    Array2<Memory::SwapablePtr<TextString>, Memory::SwapablePtr<Array<Memory::SwapablePtr<TextString> > > > m_Opt;
};

// Parameters of an embedded file.
class Test_FileParams : public TypedDictionary<Test_FileParams> {
    PDL_ADP_TYPED(Test_FileParams)

    std::optional<std::int64_t> m_Size;
    Memory::SwapablePtr<Date> m_CreationDate;
    Memory::SwapablePtr<Date> m_ModDate;
    std::optional<std::string> m_CheckSum;
};

// An embedded file stream.
class Test_EmbeddedFile : public TypedStream<Test_EmbeddedFile> {
    PDL_ADP_TYPED(Test_EmbeddedFile)

    std::optional<COS::NameString> m_Subtype;
    Memory::SwapablePtr<Test_FileParams> m_Params;
};

// A file specification.
class Test_FileSpec : public TypedDictionary<Test_FileSpec> {
    PDL_ADP_TYPED(Test_FileSpec)

    std::optional<std::string> m_F;
    Memory::SwapablePtr<TextString> m_UF;
    Memory::SwapablePtr<TextString> m_Desc;
    Memory::SwapablePtr<Dictionary<Memory::SwapablePtr<Test_EmbeddedFile> > > m_EF;
};

// A media offset as the classes of later parts look: eight keys, a default,
// enumerations, a required key with its own code and a group per subtype.
class Test_MediaOffset : public TypedDictionary<Test_MediaOffset> {
    PDL_ADP_TYPED(Test_MediaOffset)
    enum class Subtype { T, F, M };
    enum class Fit { Meet, Slice };

    Subtype S = Subtype::T;
    std::uint8_t BitsPerSample = 8;
    std::optional<Fit> Scale;
    Memory::SwapablePtr<TextString> Desc;
    Memory::SwapablePtr<Rectangle> Rect;
    Memory::SwapablePtr<Number> T;
    Memory::SwapablePtr<Integer> F;
    Memory::SwapablePtr<TextString> M;
};

// A function: a dictionary (types 2 and 3) or a stream (type 0).
class Test_Function : public TypedDictionaryOrStream<Test_Function> {
    PDL_ADP_TYPED(Test_Function)

    int FunctionType = 2;
    std::vector<double> Domain;
    std::vector<double> C0;
    double N = 1;
    Array<Memory::SwapablePtr<Test_Function> > Functions;
    std::vector<unsigned> Size;
};

// A graphics state: a transfer function given as a function or a name, and
// containers held by value.
class Test_GState : public TypedDictionary<Test_GState> {
    PDL_ADP_TYPED(Test_GState)

    Memory::SwapablePtr<Test_Function> TR;
    std::optional<COS::NameString> TR_Name;
    Memory::SwapablePtr<Test_Function> BG;
    Dictionary2<Memory::SwapablePtr<Test_Function>, Memory::SwapablePtr<Name> > Fns;
    FixedArray2<Memory::SwapablePtr<Array<Memory::SwapablePtr<Number> > >, Memory::SwapablePtr<Number> > D;
};

// Entries held together in a member structure, text held decoded, and a
// value that a custom row always writes.
class Test_Grouped : public TypedDictionary<Test_Grouped> {
    PDL_ADP_TYPED(Test_Grouped)
    enum class Kind { A, B };
    struct Group {
        TextString Title;
        Kind kind = Kind::A;
        Memory::SwapablePtr<Integer> Count;
        Memory::SwapablePtr<Name> Count_Name;
    };

    Group group;
    int Always = 0;
};

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
