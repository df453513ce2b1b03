#pragma once
// Runs a CMap loader over the decoded data of an embedded CMap stream (a
// /ToUnicode stream or a Type0 font's /Encoding stream). The typed stream
// stays pinned for the whole load, so that the data read in place is not
// unloaded. Data whose filter meets damage part way is read as far as it
// decodes, with a warning, as content is. Data that cannot be decoded at
// all, or an object that is no stream of that class, is a damaged resource:
// its entries followed by "PDL::ERR_PDF_RESOURCE_DAMAGED".
#include <string>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

template <class S, class Load>
void LoadEmbeddedText(const ADP::Memory::SwapablePtr<S>& stream, Load load)
{
    const ADP::Memory::AutoLockPtr pin(stream);
    const std::string* data = nullptr;
    std::string readable;
    try {
        try {
            data = &stream->m_Data.Get();
        } catch (const CEL::Errors&) {
            // Decoded again, as far as it goes; other failures throw again.
            readable = ReadableContent(stream->m_Data, stream.GetObjID().objNo, false);
            data = &readable;
        }
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED);
        throw;
    }
    load(IO::Stream::Ptr(new IO::ConstStringBuffer(*data)));
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
