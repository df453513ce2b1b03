#pragma once
// What the fuzz target of the document layer's shortcuts does with one
// input, shared with the tests that replay its seeds and go over the corpus:
// the input is opened as a document, and the content streams of its pages,
// read from the file without building them, must give the bytes the typed
// streams give.
#include <cstdint>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/MemBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// A cap on the pages looked at, so that one input stays fast.
const std::uint32_t kShortcutPages = 64;

// The bytes of a stream or its failure's last code.
inline std::string ContentOrFailure(const ADP::Memory::SwapablePtr<ADP::Stream>& stream, bool fromFile)
{
    try {
        return "bytes:" + ContentStreamBytes(stream, fromFile);
    } catch (const CEL::Errors& errors) {
        return "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
    }
}

// "" when every check holds, else what failed. `password` null: no
// security handler.
inline std::string RunDalShortcutsInput(const std::uint8_t* input, size_t size, const std::string* password = nullptr)
{
    if (size == 0)
        return "";
    Document::Ptr document;
    try {
        COS::SecurityHandler::Ptr handler;
        if (password)
            handler.reset(new COS::StandardSecurityHandler(*password));
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                    handler, DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        return "";
    }
    std::uint32_t pages = 0;
    try {
        pages = document->GetPagesNum();
    } catch (const CEL::Errors&) {
        return "";
    }
    for (std::uint32_t n = 1; n <= pages && n <= kShortcutPages; ++n) {
        std::vector<ADP::Memory::SwapablePtr<ADP::Stream>> streams;
        try {
            const Page::PageHandle page = document->GetPage(n)->GetPageADP();
            ADP::Memory::AutoLockPtr pin(page);
            if (!page->Contents.IsEmpty())
                streams.push_back(page->Contents);
            if (!page->ContentsArray.IsEmpty())
                for (const auto& element : *page->ContentsArray.operator->())
                    if (!element.IsEmpty())
                        streams.push_back(element);
        } catch (const CEL::Errors&) {
            continue;
        }
        for (const auto& stream : streams) {
            // From the file first: the typed read builds the stream, which
            // is then read as built.
            const std::string fromFile = ContentOrFailure(stream, true);
            if (fromFile != ContentOrFailure(stream, false))
                return "page " + std::to_string(n) + ": a content stream read from the file differs from the typed one";
        }
    }
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
