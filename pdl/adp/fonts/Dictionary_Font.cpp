#include "pdl/adp/fonts/Dictionary_Font.h"

#include <algorithm>

#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_Encoding.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/adp/fonts/Stream_CMap.h"
#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Font::Subtype FontSubtype;

const Bimap<COS::NameString, FontSubtype>& FontSubtypes()
{
    static const Bimap<COS::NameString, FontSubtype> table = {{COS::NameConvert("Type1"), FontSubtype::Type1},
                                                          {COS::NameConvert("MMType1"), FontSubtype::MMType1},
                                                          {COS::NameConvert("TrueType"), FontSubtype::TrueType},
                                                          {COS::NameConvert("Type3"), FontSubtype::Type3},
                                                          {COS::NameConvert("Type0"), FontSubtype::Type0}};
    return table;
}

// The empty name is read as TrueType; another unknown name fails with
// "PDL::ERR_PDF_OBJECT_DAMAGED".
bool ReadSubtype(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    COS::NameString name;
    if (!GetName(document, value, name, required))
        return false;
    if (name.empty()) {
        font.subtype = FontSubtype::TrueType;
        return true;
    }
    const FontSubtype* subtype = FontSubtypes().Find(name);
    if (!subtype)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED, COS::NameConvert(name));
    font.subtype = *subtype;
    return true;
}

COS::ObjectPtr WriteSubtype(const Dictionary_Font& font)
{
    const COS::NameString* name = FontSubtypes().Find(font.subtype);
    return name ? MakeName(*name) : COS::ObjectPtr();
}

// A name, an embedded CMap or an encoding dictionary, each in its member.
bool ReadEncoding(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::string name;
    if (GetName(document, value, name, false)) {
        font.Encoding = name;
        return true;
    }
    font.EncodingCMap = Stream_CMap::Create(document, value, true);
    if (!font.EncodingCMap.IsEmpty())
        return true;
    font.EncodingDictionary = Dictionary_Encoding::Create(document, value, true);
    return !font.EncodingDictionary.IsEmpty();
}

// The CMap before the dictionary before the name.
COS::ObjectPtr WriteEncoding(const Dictionary_Font& font)
{
    if (!font.EncodingCMap.IsEmpty())
        return Serialize(font.EncodingCMap);
    if (!font.EncodingDictionary.IsEmpty())
        return Serialize(font.EncodingDictionary);
    return font.Encoding.empty() ? COS::ObjectPtr() : MakeName(font.Encoding);
}

// FirstChar, LastChar and Widths go together: none while there are no
// widths, modelled or kept as read. A code at its initial value gives way to
// the value kept as read in its place.
bool HasWidths(const Dictionary_Font& font) { return !font.Widths.empty() || font.m_OtherEntries.Get("Widths"); }

COS::ObjectPtr WriteCode(const Dictionary_Font& font, std::uint8_t code, std::uint8_t initial, const char* key)
{
    if (!HasWidths(font) || (code == initial && font.m_OtherEntries.Get(key)))
        return COS::ObjectPtr();
    return MakeInteger(code);
}

COS::ObjectPtr WriteFirstChar(const Dictionary_Font& font) { return WriteCode(font, font.FirstChar, 0, "FirstChar"); }

COS::ObjectPtr WriteLastChar(const Dictionary_Font& font) { return WriteCode(font, font.LastChar, 255, "LastChar"); }

bool ReadFirstChar(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    return GetInteger(document, value, font.FirstChar, false);
}

bool ReadLastChar(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    return GetInteger(document, value, font.LastChar, false);
}

// An array of CIDFonts, one in a well-formed font; more are kept too, so that
// the array is written back as read. An array holding anything else is kept
// as read, unmodelled.
bool ReadDescendants(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    const COS::ConstObjectPtr array = ReadObject(document, value, false);
    if (!array || array->type != COS::Object::Array || array->array.Empty())
        return false;
    std::vector<Dictionary_CID_FontPtr> descendants;
    descendants.reserve(array->array.Size());
    for (std::size_t i = 0; i < array->array.Size(); ++i) {
        descendants.push_back(Dictionary_CID_Font::Create(document, array->array[i], false));
        if (descendants.back().IsEmpty())
            return false;
    }
    font.DescendantFonts = std::move(descendants);
    return true;
}

COS::ObjectPtr WriteDescendants(const Dictionary_Font& font)
{
    if (font.DescendantFonts.empty())
        return COS::ObjectPtr();
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const Dictionary_CID_FontPtr& descendant : font.DescendantFonts)
        array->array.PushBack(Serialize(descendant));
    return array;
}

// Four numbers, the corners ordered.
bool ReadFontBBox(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    double box[4];
    if (!GetArrayOfDouble(document, value, box, 4, false))
        return false;
    font.FontBBox = {{std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                      std::max(box[1], box[3])}};
    return true;
}

// Always written; a box at its initial value gives way to one kept as read.
COS::ObjectPtr WriteFontBBox(const Dictionary_Font& font)
{
    if (font.FontBBox == std::array<double, 4>{{0, 0, 0, 0}} && font.m_OtherEntries.Get("FontBBox"))
        return COS::ObjectPtr();
    return MakeArrayOfDouble(font.FontBBox.data(), 4);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Font)
{
    return Schema<Self>()
        .Type({"Font"}, NameRule::AbsentOrListed, NameRule::Any)
        .Custom("Subtype", ReadSubtype, WriteSubtype, Need::Required)
        .Member("BaseFont", &Self::BaseFont, AsName).OmitDefault()
        .Custom("Encoding", ReadEncoding, WriteEncoding)
        .Member("ToUnicode", &Self::ToUnicode)
        .Member("Name", &Self::Name, AsName).OmitDefault()
        .Custom("FirstChar", ReadFirstChar, WriteFirstChar)
        .Custom("LastChar", ReadLastChar, WriteLastChar)
        .Member("Widths", &Self::Widths)
        .Member("FontDescriptor", &Self::FontDescriptor)
        .Custom("DescendantFonts", ReadDescendants, WriteDescendants)
        .When("Subtype", {"Type3"})
        .Custom("FontBBox", ReadFontBBox, WriteFontBBox)
        .Member("FontMatrix", &Self::FontMatrix)
        .EndWhen()
        .Member("CharProcs", &Self::CharProcs)
        .Member("Resources", &Self::Resources);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
