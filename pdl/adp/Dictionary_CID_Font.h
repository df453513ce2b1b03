#pragma once
// A CIDFont, the descendant of a Type0 font.
#include "pdl/adp/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/Dictionary_FontDescriptor.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_Font : public TypedDictionary<Dictionary_CID_Font> {
public:
    Dictionary_CID_Font() = default;
    Dictionary_CID_Font(Document& document, const COS::ConstObjectPtr& object);
    static const Schema<Dictionary_CID_Font>& GetSchema();

    Dictionary_CID_SystemInfoPtr m_CIDSystemInfo;
    Dictionary_FontDescriptorPtr m_FontDescriptor;
};

typedef Memory::SwapablePtr<Dictionary_CID_Font> Dictionary_CID_FontPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
