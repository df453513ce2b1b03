#pragma once
// What the content-editor fuzz target does with one input, shared with the
// test that replays its seeds. The first byte chooses the mode (bit 0: text
// as blocks) and the rectangle of the redaction (bits 1 to 3); the rest is
// the content stream of a page whose resources hold a simple font, a
// composite one, graphics states that set a font, an image and a form
// XObject. The content is cut by every walk, each token's insertion point is
// asked, and the rectangle is redacted; then a Bates number is added and
// removed. Every call must succeed or fail with CEL::Errors (or, for the
// short /Font entry, std::out_of_range); a failed redaction must leave the
// operator list as it was.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/fonts/Font.h"
#include "tests/fuzz/TextBlockFuzzSupport.h"
#include "tests/tools/SimplePdf.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

inline std::string ContentEditorFuzzDocument(const std::string& content)
{
    const std::string cid = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500";
    return Tools::SimplePdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R /F3 6 0 R >> /XObject << /Im1 8 0 R /Fm1 9 0 R >> "
        "/ExtGState << /GS1 << /Font [5 0 R 9] >> /GS2 << /Font [5 0 R] >> /GS3 << /CA 1 >> >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [7 0 R] >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans " + cid + " >>",
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Length 1 >>\nstream\n\x80\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 50 50] /Resources << /Font << /F1 5 0 R >> "
        "/XObject << /Fm1 9 0 R >> >> /Length 33 >>\nstream\nBT /F1 9 Tf (f) Tj ET /Fm1 Do    \nendstream",
    });
}

// Empty when the input behaved, else what went wrong.
inline std::string RunContentEditorFuzzInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    const std::uint8_t options = data[0];
    const std::string file =
        ContentEditorFuzzDocument(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    DocumentOptions documentOptions;
    documentOptions.TextAsBlocks = (options & 1) != 0;
    Document::Ptr document;
    ContentEditor::Ptr editor;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstStringBuffer(file)), COS::SecurityHandler::Ptr(),
                                    documentOptions, nullptr));
        const Core::Ptr core = document->DocCore;
        editor.reset(new ContentEditor(core, core->GetContent(core->PageList().at(0))));
    } catch (const CEL::Errors&) {
        return std::string();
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
    guarded("cut", [&] {
        const std::vector<ContentEditor::TokenPtr> tokens = editor->GetTokens();
        const std::size_t parts = editor->GetTextTokens().size() + editor->GetTextBlocks().size() +
                                  editor->GetImageTokens().size() + editor->GetVectorTokens().size();
        if (parts != tokens.size())
            failure = "the filtered walks disagree with the whole one";
        for (const ContentEditor::TokenPtr& token : tokens)
            if (editor->GetTokenInsertionPoint(token) == editor->GetContent()->OperatorList.end())
                failure = "a listed token has no insertion point";
    });
    if (!failure.empty())
        return failure;

    const double corners[8][4] = {{0, 0, 200, 200}, {0, 0, 50, 50},   {10, 10, 11, 11}, {-5, -5, 5, 5},
                                  {50, 0, 51, 200}, {0, 90, 200, 91}, {0, 0, 1e300, 1}, {-1e9, -1e9, 1e9, 1e9}};
    const double* c = corners[(options >> 1) & 7];
    const std::string before = FuzzOps(*editor->GetContent());
    try {
        editor->Redact(PDL::RectAltUS(c[0], c[1], c[2], c[3]));
    } catch (const CEL::Errors&) {
        if (FuzzOps(*editor->GetContent()) != before)
            return "a failed redaction changed the content";
    } catch (const std::out_of_range&) {
        if (FuzzOps(*editor->GetContent()) != before)
            return "a failed redaction changed the content";
    } catch (const std::exception& e) {
        return std::string("redact: ") + e.what();
    }

    guarded("bates", [&] {
        const Font::ConstPtr font(new Font(document->DocCore, StandardFont::Helvetica));
        const TextToken::Ptr bates = editor->AddBatesNumberToken(font, 9, PDL::MatrixOC2US(1, 0, 0, 1, 5, 5));
        bates->SetText(L"000123");
        // A Bates sequence the content leaves open holds the new one.
        const TextToken::Ptr found = editor->GetBatesNumberToken();
        if (!found)
            return;
        if (!(*found == *bates))
            failure = "another Bates number is found";
        editor->DeleteBatesNumberToken();
        if (!bates->IsNull())
            failure = "the Bates number stays";
    });
    guarded("transform", [&] { editor->Transform(PDL::MatrixUS2US(0, 1, -1, 0, 200, 0)); });
    guarded("save", [&] { FuzzOps(*editor->GetContent()); });
    return failure;
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
