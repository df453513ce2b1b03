#pragma once
// What the round-trip fuzz target does with one input, shared with the tests
// that replay its seeds and the files of the shared folders: an input that
// opens is saved into memory and opened again, and what was saved must have
// as many pages, each with the text the input's page has. A page whose text
// the input does not give sets no expectation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"
#include "tests/fuzz/PageTextsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// The pages whose text is compared, from the first.
constexpr std::size_t kRoundTripTextPages = 64;

// A document over `size` bytes at `bytes` (which must outlive it), opened
// with `password` when one is given.
inline Document::Ptr OpenRoundTripBytes(const char* bytes, std::size_t size, const std::string* password)
{
    COS::SecurityHandler::Ptr handler;
    if (password)
        handler.reset(new COS::StandardSecurityHandler(*password));
    return Document::Ptr(
        new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(bytes, size)), handler, DocumentOptions(), nullptr));
}

// "" when every check holds, else what failed; `saved`, when given, gets the
// saved file ("" when the input did not open). The text of the first
// `textPages` pages is compared.
inline std::string RunRoundTripFuzzInput(const std::uint8_t* input, std::size_t size, std::string* saved = nullptr,
                                         const std::string* password = nullptr,
                                         std::size_t textPages = kRoundTripTextPages)
{
    std::string bytes;
    if (saved)
        saved->clear();
    if (size == 0)
        return "";
    std::uint32_t pages = 0;
    std::vector<std::string> texts;
    {
        Document::Ptr document;
        try {
            document = OpenRoundTripBytes(reinterpret_cast<const char*>(input), size, password);
        } catch (const CEL::Errors&) {
            return "";
        }
        pages = document->GetPagesNum();
        texts = FuzzPageTexts(*document, textPages);
        try {
            document->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(bytes)), nullptr);
        } catch (const CEL::Errors& errors) {
            return "a document that opened did not save: " + FuzzErrorCode(errors);
        }
    }
    if (saved)
        *saved = bytes;
    Document::Ptr again;
    try {
        again = OpenRoundTripBytes(bytes.data(), bytes.size(), password);
    } catch (const CEL::Errors& errors) {
        return "what was saved does not open: " + FuzzErrorCode(errors);
    }
    if (again->GetPagesNum() != pages)
        return "what was saved opens with " + std::to_string(again->GetPagesNum()) + " pages, not " +
               std::to_string(pages);
    const std::vector<std::string> read = FuzzPageTexts(*again, textPages);
    for (std::size_t i = 0; i < read.size(); ++i)
        if (texts[i] != kUnreadPageText && read[i] != texts[i])
            return "page " + std::to_string(i + 1) + " of what was saved reads \"" + read[i] + "\", not \"" +
                   texts[i] + "\"";
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
