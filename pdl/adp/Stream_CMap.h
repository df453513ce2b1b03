#pragma once
// An embedded CMap stream (the /Encoding of a Type0 font); its decoded data
// is the CMap program.
#include <cstdint>
#include <optional>

#include "pdl/adp/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_CMap : public TypedStream<Stream_CMap> {
public:
    Stream_CMap() = default;
    Stream_CMap(Document& document, const COS::ConstObjectPtr& object);
    static const Schema<Stream_CMap>& GetSchema();

    std::optional<COS::NameString> m_CMapName;
    Dictionary_CID_SystemInfoPtr m_CIDSystemInfo;
    std::optional<std::int32_t> m_WMode;
    // /UseCMap: a predefined CMap by name, or another CMap stream.
    Memory::SwapablePtr<Name> m_UseCMapName;
    Memory::SwapablePtr<Stream_CMap> m_UseCMapStream;
};

typedef Memory::SwapablePtr<Stream_CMap> Stream_CMapPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
