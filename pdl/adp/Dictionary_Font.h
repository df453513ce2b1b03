#pragma once
// A font dictionary of any subtype.
#include <cstdint>
#include <string>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Dictionary_CID_Font.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Stream_CMap.h"
#include "pdl/adp/Stream_Font_ToUnicode.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Font : public TypedDictionary<Dictionary_Font> {
public:
    enum Subtype : std::uint32_t { Type1 = 0, MMType1 = 1, TrueType = 2, Type3 = 3, Type0 = 4 };

    Dictionary_Font() = default;
    // Another /Subtype than the five: "PDL::ERR_PDF_OBJECT_DAMAGED".
    Dictionary_Font(Document& document, const COS::ConstObjectPtr& object);
    static const Schema<Dictionary_Font>& GetSchema();

    std::uint32_t m_Subtype = Type1;
    // /Encoding as a name (empty when absent or not a name), or as a CMap
    // stream.
    std::string m_Encoding;
    Stream_CMapPtr m_EncodingCMap;
    Stream_Font_ToUnicodePtr m_ToUnicode;
    Array<Dictionary_CID_FontPtr> m_DescendantFonts;
};

typedef Memory::SwapablePtr<Dictionary_Font> Dictionary_FontPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
