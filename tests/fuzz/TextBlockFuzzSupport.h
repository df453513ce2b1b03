#pragma once
// What the text-block fuzz target does with one input, shared with the test
// that replays its seeds. The first byte chooses the edits; the rest is the
// content stream of a page whose resources hold a simple font, a composite
// font with two-byte codes, a vertical one and graphics states that set a
// font (one with a /Font entry too short). Every run of TJ operators is
// taken as a text block and walked, read and tidied; the byte's bits then
// add edits: whole text (bit 0), lines (bit 1), characters (bit 2),
// alignment (bit 3) and line spacing (bit 4). Every call must succeed or
// fail with CEL::Errors (or, for the short /Font entry, std::out_of_range);
// tidying must keep the text and reach a fixed point at once.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Error.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/StringBuffer.h"
#include "tests/tools/SimplePdf.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

inline std::string TextBlockFuzzDocument(const std::string& content)
{
    const std::string cid = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500";
    return Tools::SimplePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F3 6 0 R /F4 7 0 R >> "
        "/ExtGState << /GS1 << /Font [5 0 R 9] >> /GS2 << /Font [5 0 R] >> /GS3 << /CA 1 >> >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [8 0 R] >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-V /DescendantFonts [8 0 R] >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans " + cid + " >>",
    });
}

// The operator list as content text. A content that broke off part way
// keeps the operators read before it and is marked so that a save refuses
// it; its text is still what the comparisons read, so the mark is lifted
// for this write alone.
inline std::string FuzzOps(Content& content)
{
    std::string text;
    const bool incomplete = content.OperatorList.Incomplete;
    content.OperatorList.Incomplete = false;
    try {
        ADP::Content::Save(content.OperatorList, 7, COS::Compression(), boost::make_shared<IO::StringBuffer>(text));
    } catch (...) {
        content.OperatorList.Incomplete = incomplete;
        throw;
    }
    content.OperatorList.Incomplete = incomplete;
    return text;
}

// Empty when the input behaved, else what went wrong.
inline std::string RunTextBlockFuzzInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    const std::uint8_t edits = data[0];
    const std::string file =
        TextBlockFuzzDocument(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    Document::Ptr document;
    Content::Ptr content;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstStringBuffer(file)), COS::SecurityHandler::Ptr(),
                                    DocumentOptions(), nullptr));
        content = document->DocCore->GetContent(document->DocCore->PageList().at(0));
    } catch (const CEL::Errors&) {
        return std::string();
    }
    std::vector<TextBlock::Ptr> blocks;
    for (Token::OpIt it = content->OperatorList.begin(); it != content->OperatorList.end() && blocks.size() < 8;
         ++it) {
        if (!*it || (*it)->Type != ADP::Content::OperatorType::TJ)
            continue;
        try {
            blocks.push_back(TextBlock::Ptr(new TextBlock(document->DocCore, content, it)));
            it = blocks.back()->GetTokenLastOpIt();
        } catch (const CEL::Errors&) {
            return "a TJ is not a block's first operator";
        }
    }
    std::string failure;
    const auto guarded = [&failure](const char* what, const std::function<void()>& call) {
        try {
            call();
        } catch (const CEL::Errors&) {
        } catch (const std::out_of_range&) {
        } catch (const std::exception& e) {
            failure = std::string(what) + ": " + e.what();
        }
    };
    for (const TextBlock::Ptr& block : blocks) {
        guarded("read", [&] {
            if (block->IsNull())
                return;
            const std::wstring text = block->GetText();
            const std::size_t lines = block->GetLinesNum();
            if (block->GetLines().size() != lines || block->GetOpIts().first.size() != lines)
                failure = "the line counts disagree";
            for (std::size_t line = 0; line < lines && line < 4; ++line)
                block->GetChars(line);
            block->OptimizeOps();
            if (block->GetText() != text)
                failure = "tidying changed the text";
            const std::string tidy = FuzzOps(*content);
            block->OptimizeOps();
            if (FuzzOps(*content) != tidy)
                failure = "tidying did not reach a fixed point";
        });
        if (!failure.empty())
            return failure;
        if (edits & 1)
            guarded("text", [&] { block->SetText(L"ab\ncd e\r"); });
        if (edits & 2)
            guarded("lines", [&] {
                TextBlock::NewLine line;
                line.chars.push_back(TextObject::NewChar("x", 1));
                line.offset = PDL::OffsetOC(2, -3);
                block->AddLines(1, {line});
                block->SetLineOffset(1, PDL::OffsetOC(1, -5));
                block->RemoveLines(0, 1);
            });
        if (edits & 4)
            guarded("chars", [&] {
                block->AddChars(0, 1, L"q");
                block->OffsetChar(0, 0, 3, edits & 32);
                block->RemoveChars(0, 0, 2);
            });
        if (edits & 8)
            guarded("align", [&] { block->AlignHor(static_cast<TextBlock::AlignmentMethod>((edits >> 6) & 3)); });
        if (edits & 16)
            guarded("spacing", [&] { block->AlignVer(1.5); });
        if (!failure.empty())
            return failure;
    }
    guarded("save", [&] { FuzzOps(*content); });
    return failure;
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
