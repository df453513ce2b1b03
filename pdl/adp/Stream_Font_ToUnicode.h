#pragma once
// A font's /ToUnicode CMap stream; its decoded data is the CMap program.
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Schema.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream_Font_ToUnicode : public TypedStream<Stream_Font_ToUnicode> {
public:
    Stream_Font_ToUnicode() = default;
    Stream_Font_ToUnicode(Document& document, const COS::ConstObjectPtr& object);
    static const Schema<Stream_Font_ToUnicode>& GetSchema();

    // A further ToUnicode stream whose mappings this one extends.
    Memory::SwapablePtr<Stream_Font_ToUnicode> m_UseCMap;
};

typedef Memory::SwapablePtr<Stream_Font_ToUnicode> Stream_Font_ToUnicodePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
