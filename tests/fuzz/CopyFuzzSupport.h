#pragma once
// What the copy fuzz target does with one input, shared with the test that
// replays its seeds. The input is opened; every page is copied into a new
// document, page 1 twice more, and that document into itself; it is saved and
// read again, and must have as many pages as before, each with the text of
// the page it copies. Then the input's document is copied into itself, saved
// and read again the same way. Every copy must end and succeed (but for a
// copy into the input refused by its damaged page tree, which changes
// nothing), and every document a copy made must save.
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/PageTree.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"
#include "tests/fuzz/PageTextsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// Inputs of more pages are left alone: each step copies every page.
constexpr std::uint32_t kCopyFuzzMaxPages = 64;
// The pages whose text is compared, from the first.
constexpr std::size_t kCopyFuzzTextPages = 12;
// A page whose text cannot be read.
const char* const kCopyFuzzUnread = kUnreadPageText;

inline std::string CopyFuzzCode(const CEL::Errors& errors) { return FuzzErrorCode(errors); }

// The text of the first pages, one string a page.
inline std::vector<std::string> CopyFuzzTexts(const Document& document)
{
    return FuzzPageTexts(document, kCopyFuzzTextPages);
}

inline Document::Ptr OpenCopyFuzzBytes(const char* bytes, std::size_t size)
{
    return Document::Ptr(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(bytes, size)),
                                      COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
}

// Saves the document into `bytes`, on which it continues (they must outlive
// it), reads it again and compares its pages with the texts of the pages they
// copy (`origin`: an index into `texts`, or npos for a page without text). ""
// when all holds.
inline std::string CheckCopyFuzzSave(Document& document, const std::vector<std::size_t>& origin,
                                     const std::vector<std::string>& texts, std::string& bytes)
{
    try {
        document.SaveTo(IO::Stream::Ptr(new IO::StringBuffer(bytes)), nullptr);
    } catch (const CEL::Errors& errors) {
        return "a copy did not save: " + CopyFuzzCode(errors);
    }
    Document::Ptr again;
    try {
        again = OpenCopyFuzzBytes(bytes.data(), bytes.size());
    } catch (const CEL::Errors& errors) {
        return "a saved copy does not open: " + CopyFuzzCode(errors);
    }
    if (again->GetPagesNum() != origin.size())
        return "a saved copy opens with " + std::to_string(again->GetPagesNum()) + " pages, not " +
               std::to_string(origin.size());
    const std::vector<std::string> read = CopyFuzzTexts(*again);
    for (std::size_t i = 0; i < read.size(); ++i) {
        // Pages copied from beyond the pages read, or from pages that could
        // not be read, are not compared.
        if (origin[i] != std::string::npos && (origin[i] >= texts.size() || texts[origin[i]] == kCopyFuzzUnread))
            continue;
        const std::string expected = origin[i] == std::string::npos ? std::string() : texts[origin[i]];
        if (read[i] != expected)
            return "page " + std::to_string(i + 1) + " of a saved copy reads \"" + read[i] + "\", not \"" +
                   expected + "\"";
    }
    return "";
}

// "" when every check holds, else what failed; `saves`, when given, gets
// the files the copies saved.
inline std::string RunCopyFuzzInput(const std::uint8_t* input, std::size_t size,
                                    std::vector<std::string>* saves = nullptr)
{
    if (size == 0)
        return "";
    // What the documents are saved into, on which they continue.
    std::string sourceSaved, targetSaved;
    Document::Ptr source;
    std::uint32_t count = 0;
    try {
        source = OpenCopyFuzzBytes(reinterpret_cast<const char*>(input), size);
        count = source->GetPagesNum();
    } catch (const CEL::Errors&) {
        return "";
    }
    if (count == 0 || count > kCopyFuzzMaxPages)
        return "";
    std::vector<std::uint32_t> all(count);
    std::iota(all.begin(), all.end(), 1u);

    // Page i of the new document copies page origin[i] of the input (a
    // 0-based index; npos for the new document's own page).
    Document::Ptr target(new Document(DocumentOptions()));
    std::vector<std::size_t> origin;
    const char* step = "copy every page";
    try {
        target->CopyPagesFrom(*source, all, 1, nullptr);
        for (std::uint32_t page = 0; page < count; ++page)
            origin.push_back(page);
        origin.push_back(std::string::npos);
        step = "copy page 1";
        for (int twice = 0; twice < 2; ++twice) {
            target->CopyPagesFrom(*source, {1}, target->GetPagesNum() + 1, nullptr);
            origin.push_back(0);
        }
        step = "copy the copy into itself";
        const std::uint32_t copies = target->GetPagesNum();
        std::vector<std::uint32_t> every(copies);
        std::iota(every.begin(), every.end(), 1u);
        target->CopyPagesFrom(*target, every, copies + 1, nullptr);
        const std::vector<std::size_t> first = origin;
        origin.insert(origin.end(), first.begin(), first.end());
    } catch (const CEL::Errors& errors) {
        return std::string(step) + " failed: " + CopyFuzzCode(errors);
    }
    if (target->GetPagesNum() != origin.size())
        return "the copies number " + std::to_string(target->GetPagesNum()) + " pages, not " +
               std::to_string(origin.size());
    // Read after the copies, which then met the input's pages unread.
    const std::vector<std::string> texts = CopyFuzzTexts(*source);
    std::string failure = CheckCopyFuzzSave(*target, origin, texts, targetSaved);
    if (saves && !targetSaved.empty())
        saves->push_back(targetSaved);
    if (!failure.empty())
        return failure;

    std::vector<std::size_t> pages(count);
    std::iota(pages.begin(), pages.end(), std::size_t(0));
    try {
        source->CopyPagesFrom(*source, all, count + 1, nullptr);
        const std::vector<std::size_t> first = pages;
        pages.insert(pages.end(), first.begin(), first.end());
    } catch (const CEL::Errors& errors) {
        // A page tree that gives no place after the last page (a page its
        // parent does not list) refuses before anything changes.
        try {
            InsertionPlace(*source->GetCore(), count + 1);
            return "copy the input into itself failed: " + CopyFuzzCode(errors);
        } catch (const CEL::Errors&) {
        }
    }
    failure = CheckCopyFuzzSave(*source, pages, texts, sourceSaved);
    if (saves && !sourceSaved.empty())
        saves->push_back(sourceSaved);
    return failure.empty() ? failure : "the input copied into itself: " + failure;
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
