#pragma once
// The save part of the document fuzz target, shared with the test that
// replays its seeds: an input that opens as a document is saved into memory,
// and what was saved opens again with as many pages. A file that opens must
// save, whatever damage it holds.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// "" when every check holds, else what failed; `saved`, when given, gets the
// saved file ("" when the input did not open).
inline std::string RunDocumentSaveFuzzInput(const std::uint8_t* input, size_t size, std::string* saved = nullptr)
{
    std::string bytes;
    if (saved)
        saved->clear();
    if (size == 0)
        return "";
    std::uint32_t pages = 0;
    {
        Document::Ptr document;
        try {
            document.reset(new Document(
                IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
            pages = document->GetPagesNum();
        } catch (const CEL::Errors&) {
            return "";
        }
        try {
            document->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(bytes)), nullptr);
        } catch (const CEL::Errors& errors) {
            return "a document that opened did not save: " + (errors.empty() ? std::string() : errors.back().GetCode());
        }
    }
    if (saved)
        *saved = bytes;
    try {
        const Document again(IO::Stream::Ptr(new IO::ConstMemBuffer(bytes.data(), bytes.size())),
                             COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr);
        if (again.GetPagesNum() != pages)
            return "what was saved opens with another count of pages";
    } catch (const CEL::Errors& errors) {
        return "what was saved does not open: " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
