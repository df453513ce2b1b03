#pragma once
// The character collection of a CIDFont or CMap (/Registry, /Ordering).
#include <optional>

#include "pdl/adp/ASCIIString.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_SystemInfo : public TypedDictionary<Dictionary_CID_SystemInfo> {
public:
    Dictionary_CID_SystemInfo() = default;
    Dictionary_CID_SystemInfo(Document& document, const COS::ConstObjectPtr& object);
    static const Schema<Dictionary_CID_SystemInfo>& GetSchema();

    ASCIIString m_Registry;
    ASCIIString m_Ordering;
    std::optional<std::int32_t> m_Supplement;
};

typedef Memory::SwapablePtr<Dictionary_CID_SystemInfo> Dictionary_CID_SystemInfoPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
