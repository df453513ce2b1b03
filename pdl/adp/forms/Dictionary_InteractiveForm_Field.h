#pragma once
// One node of a form-field tree: a field dictionary, a widget annotation, or
// one dictionary that is both (a terminal field with a single widget). The
// field entries and the widget entries are members of the same object;
// Subtype tells whether the widget part is there, and only then is it read
// and written. Inheritance down the tree is not resolved here.
#include <cstdint>

#include "CEL/Geometry.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/KeptAsRead.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Action;
class Dictionary_AdditionalActions;
class Dictionary_Appearance;
class Dictionary_AppearanceCharacteristics;
class Dictionary_BorderStyle;
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Dictionary_Page;
class Dictionary_Signature;
class Dictionary_SignatureFieldLock;
class Dictionary_SignatureFieldSeedValue;

class Dictionary_InteractiveForm_Field : public TypedDictionary<Dictionary_InteractiveForm_Field> {
public:
    // The frame of PDL_ADP_TYPED, written out: a new node gets the gray
    // appearance template, one read from a file only when its entry says so.
    typedef Memory::SwapablePtr<Dictionary_InteractiveForm_Field> Ptr;
    Dictionary_InteractiveForm_Field();
    // Also throws "PDL::ERR_PDF_SYNTAX" for a dictionary that is neither a
    // field nor a widget, and for a widget whose /Type is not Annot or whose
    // /Subtype is the string "Widget".
    Dictionary_InteractiveForm_Field(Document& document, const COS::ConstObjectPtr& object);
    static const SchemaBase& GetSchema();

private:
    typedef Dictionary_InteractiveForm_Field Self;
    static Schema<Self> MakeSchema();

public:
    // /FT; None: no entry in this dictionary.
    enum class FieldType : std::uint32_t { None = 0, Btn = 1, Tx = 2, Ch = 3, Sig = 4 };
    // /H.
    enum class HighlightingMode : std::uint32_t { N = 0, I = 1, O = 2, P = 3, T = 4 };
    // /VarskAPTemplate, the library's own widget entry: the appearance
    // template of the fields it creates. None: no entry.
    enum class AppearanceTemplate : std::uint32_t { None = 0, Gray = 1, LightGray = 2, DarkGray = 3 };

    typedef Memory::SwapablePtr<Array<Memory::SwapablePtr<TextString> > > TextList;

    // The field part.
    FieldType FT = FieldType::None;
    Memory::SwapablePtr<Dictionary_InteractiveForm_Field> Parent;
    // Child fields and widgets alike; written only when not empty.
    Array<Memory::SwapablePtr<Dictionary_InteractiveForm_Field> > Kids;
    Memory::SwapablePtr<TextString> T;
    Memory::SwapablePtr<TextString> TU;
    Memory::SwapablePtr<TextString> TM;
    Memory::SwapablePtr<Integer> Ff;
    // /V and /DV: a name (button states), a text, a list of texts (chosen
    // options) or a signature; the first set of them is written.
    Memory::SwapablePtr<Name> V;
    Memory::SwapablePtr<TextString> V_String;
    TextList V_Array;
    Memory::SwapablePtr<Dictionary_Signature> V_Signature;
    Memory::SwapablePtr<Name> DV;
    Memory::SwapablePtr<TextString> DV_String;
    TextList DV_Array;
    Memory::SwapablePtr<Dictionary_Signature> DV_Signature;
    // One dictionary for the field's and the widget's triggers.
    Memory::SwapablePtr<Dictionary_AdditionalActions> AA;
    // Raw bytes.
    Memory::SwapablePtr<String> DA;
    Memory::SwapablePtr<Integer> Q;
    Memory::SwapablePtr<TextString> DS;
    Memory::SwapablePtr<TextString> RV;
    Memory::SwapablePtr<TextStream> RV_Stream;
    // Each option a text, or a pair [export value, displayed text].
    Memory::SwapablePtr<Array2<Memory::SwapablePtr<TextString>, TextList> > Opt;
    Memory::SwapablePtr<Integer> MaxLen;
    Memory::SwapablePtr<Integer> TI;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Integer> > > I;
    Memory::SwapablePtr<Dictionary_SignatureFieldLock> Lock;
    Memory::SwapablePtr<Dictionary_SignatureFieldSeedValue> SV;

    // The widget part. Subtype: 0 no widget part, 1 a widget annotation.
    std::uint32_t Subtype = 0;
    // Normalised when read; always written: as read while it holds what was
    // read.
    PDL::RectAltUS Rect;
    KeptAsRead<PDL::RectAltUS> Rect_AsRead;
    Memory::SwapablePtr<TextString> Contents;
    Memory::SwapablePtr<Dictionary_Page> P;
    Memory::SwapablePtr<TextString> NM;
    // /M: a date, or any text; the text is what is written.
    Memory::SwapablePtr<Date> M;
    Memory::SwapablePtr<TextString> M_String;
    // Annotation flags; 0 is not written.
    std::uint32_t F = 0;
    Memory::SwapablePtr<Dictionary_Appearance> AP;
    Memory::SwapablePtr<Name> AS;
    Memory::SwapablePtr<Integer> StructParent;
    // /OC: a group or a membership dictionary.
    Memory::SwapablePtr<Dictionary_OC_Group> OC;
    Memory::SwapablePtr<Dictionary_OC_Membership> OC_Membership;
    // Always written.
    HighlightingMode H = HighlightingMode::I;
    Memory::SwapablePtr<Dictionary_AppearanceCharacteristics> MK;
    Memory::SwapablePtr<Dictionary_Action> A;
    Memory::SwapablePtr<Dictionary_BorderStyle> BS;
    AppearanceTemplate VarskAPTemplate = AppearanceTemplate::None;
};

typedef Dictionary_InteractiveForm_Field::Ptr Dictionary_InteractiveForm_FieldPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
