#pragma once
// A font descriptor.
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_FontDescriptor : public TypedDictionary<Dictionary_FontDescriptor> {
public:
    Dictionary_FontDescriptor() = default;
    Dictionary_FontDescriptor(Document& document, const COS::ConstObjectPtr& object);
    static const Schema<Dictionary_FontDescriptor>& GetSchema();

    Memory::SwapablePtr<Name> m_Lang;
};

typedef Memory::SwapablePtr<Dictionary_FontDescriptor> Dictionary_FontDescriptorPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
