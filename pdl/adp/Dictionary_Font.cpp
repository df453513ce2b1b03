#include "pdl/adp/Dictionary_Font.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

const char* const l_SubtypeNames[] = {"Type1", "MMType1", "TrueType", "Type3", "Type0"};

bool ReadSubtype(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::string name;
    if (!GetName(document, value, name, false))
        return false;
    for (std::uint32_t i = 0; i < sizeof(l_SubtypeNames) / sizeof(l_SubtypeNames[0]); ++i)
        if (name == l_SubtypeNames[i]) {
            font.m_Subtype = i;
            return true;
        }
    PDL_THROW(ERR_PDF_OBJECT_DAMAGED, name);
}

COS::ObjectPtr WriteSubtype(const Dictionary_Font& font)
{
    return font.m_Subtype < sizeof(l_SubtypeNames) / sizeof(l_SubtypeNames[0])
               ? MakeName(std::string(l_SubtypeNames[font.m_Subtype]))
               : COS::ObjectPtr();
}

// A name, or a CMap stream; anything else (an encoding dictionary) is kept.
bool ReadEncoding(Dictionary_Font& font, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::string name;
    if (GetName(document, value, name, false)) {
        font.m_Encoding = name;
        return true;
    }
    font.m_EncodingCMap = Stream_CMap::Create(document, value, true);
    return !font.m_EncodingCMap.IsEmpty();
}

COS::ObjectPtr WriteEncoding(const Dictionary_Font& font)
{
    if (!font.m_Encoding.empty())
        return MakeName(font.m_Encoding);
    return font.m_EncodingCMap.IsEmpty() ? COS::ObjectPtr() : Serialize(font.m_EncodingCMap);
}

} // namespace

Dictionary_Font::Dictionary_Font(Document& document, const COS::ConstObjectPtr& object)
    : TypedDictionary(document, object)
{
    ReadMembers(document, object);
}

const Schema<Dictionary_Font>& Dictionary_Font::GetSchema()
{
    static const Schema<Dictionary_Font> schema = Schema<Dictionary_Font>()
                                                      .Type({"Font"}, NameRule::Listed, NameRule::AbsentOrListed)
                                                      .Custom("Subtype", ReadSubtype, WriteSubtype)
                                                      .Custom("Encoding", ReadEncoding, WriteEncoding)
                                                      .Member("ToUnicode", &Dictionary_Font::m_ToUnicode)
                                                      .Member("DescendantFonts", &Dictionary_Font::m_DescendantFonts);
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
