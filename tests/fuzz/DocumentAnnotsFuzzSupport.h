#pragma once
// The document-layer part of the document fuzz target, shared with the test
// that replays its seeds: the input is opened as a document, and the root
// annotations of every page are listed (each wrapped through the annotation
// factory) and read. Any outcome is acceptable except a crash or a hang; an
// entry that cannot be wrapped is left out of the listing, never fails it.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/MemBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// A cap on the pages looked at, so that one input stays fast.
const std::uint32_t kAnnotsFuzzPages = 64;

// "" when every check holds, else what failed.
inline std::string RunDocumentAnnotsFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size == 0)
        return "";
    Document::Ptr document;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                    COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        return "";
    }
    std::uint32_t pages = 0;
    try {
        pages = document->GetPagesNum();
    } catch (const CEL::Errors&) {
        return "";
    }
    for (std::uint32_t n = 1; n <= pages && n <= kAnnotsFuzzPages; ++n) {
        try {
            const Page::Ptr page = document->GetPage(n);
            for (const Annotation::Ptr& annotation : page->GetRootAnnotations()) {
                if (!annotation)
                    return "a listing holds an empty annotation";
                if (!annotation->IsRoot())
                    return "a listed annotation is not a root";
                try {
                    annotation->GetRect();
                    annotation->GetColor();
                    annotation->GetName();
                    annotation->GetBorderDashPattern();
                    Date date;
                    std::wstring text;
                    annotation->GetModificationDate(date, text);
                } catch (const CEL::Errors&) {
                }
                try {
                    annotation->GetReplies();
                    annotation->GetGroupSubordinates();
                    annotation->GetStateMarked();
                    annotation->GetStateReview();
                    if (annotation->IsMarkupAnnotation())
                        annotation->AsMarkupAnnotation().GetMarkupPopup();
                } catch (const CEL::Errors&) {
                }
            }
        } catch (const CEL::Errors&) {
        }
    }
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
