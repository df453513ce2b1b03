// The glyphs of a text object's lines through the C interface: read with
// their text, code and geometry, inserted, removed and moved along the line.
// A text block has numbered lines; a text run has line 0 only. Boxes,
// baselines and offsets are in the object's own space, never scaled by the
// page's user unit; every call enumerates the line's glyphs afresh.
#include <cstddef>
#include <cstring>
#include <string>

#include "pdl/dal/Content.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "qvt/ContentObjectSupport.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The longest glyph text and code that QVTTextObjectGetGlyph hands out; the
// caller's buffers hold one more wide character (the terminating 0) and
// exactly this many bytes.
const std::size_t MaxGlyphText = 4;
const std::size_t MaxGlyphCode = 4;

// The object in its document's text mode: a block, or a run when the line
// is 0 ("QVT::ErrorCode::wrongParam" with the line otherwise, before the
// kind is checked). Exactly one of the two is set. Errors carry the C
// function's text.
struct TextLine {
    DAL::TextBlock::Ptr block;
    DAL::TextToken::Ptr token;
};

TextLine TextLineOf(QVTTextObject handle, int line, const char* qvtFunction)
{
    QVT::ContentObject& held = QVT::ContentObjectOf(handle);
    TextLine text;
    if (QVT::TextAsBlocks(*held.m_Page)) {
        text.block = QVT::TokenAs<DAL::TextBlock>(held);
    } else {
        QVT_CHECK(line == 0, line);
        text.token = QVT::TokenAs<DAL::TextToken>(held);
    }
    return text;
}

DAL::TextObject::OldChars CharsOf(const TextLine& text, int line)
{
    return text.block ? text.block->GetChars(static_cast<std::size_t>(line)) : text.token->GetChars();
}

} // namespace

QVTError QVTTextObjectGetNumOfGlyphs(QVTTextObject object, int line, int* count)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(count);
        const TextLine text = TextLineOf(object, line, qvtFunction);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        *count = QVT::ToInt(CharsOf(text, line).size(), qvtFunction, __LINE__);
    });
}

QVTError QVTTextObjectGetGlyph(QVTTextObject object, int line, int index, wchar_t* glyphText,
                               unsigned char* code, int* codeLength, double* left, double* bottom, double* right,
                               double* top, double* x1, double* x2, double* y1)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK_AT(4, glyphText);
        QVT_CHECK(code);
        QVT_CHECK(codeLength);
        QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);
        QVT_CHECK(x1 && x2 && y1, !x1, !x2, !y1);
        const TextLine text = TextLineOf(object, line, qvtFunction);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        const DAL::TextObject::OldChars chars = CharsOf(text, line);
        QVT_CHECK(static_cast<std::size_t>(index) < chars.size(), index);
        const DAL::TextObject::OldChar& glyph = chars[static_cast<std::size_t>(index)];
        if (glyph.text.size() > MaxGlyphText || glyph.code.size() > MaxGlyphCode)
            QVT_FAIL(QVT::ErrorCode::operationNotAvailable, glyph.text.size(), glyph.code.size());
        std::memcpy(glyphText, glyph.text.c_str(), (glyph.text.size() + 1) * sizeof(wchar_t));
        std::memcpy(code, glyph.code.data(), glyph.code.size());
        *codeLength = static_cast<int>(glyph.code.size());
        *left = glyph.box.x1;
        *bottom = glyph.box.y1;
        *right = glyph.box.x2;
        *top = glyph.box.y2;
        *x1 = glyph.baseline.x1;
        *x2 = glyph.baseline.x2;
        *y1 = glyph.baseline.y1;
    });
}

QVTError QVTTextObjectAddGlyph(QVTTextObject object, int line, int index, const wchar_t* glyphText,
                               const unsigned char* code, int codeLength)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(index >= 0, index);
        const bool byCode = code && codeLength > 0;
        QVT_CHECK_AT(4, byCode || (glyphText && glyphText[0] != 0));
        const TextLine text = TextLineOf(object, line, qvtFunction);
        const std::size_t at = static_cast<std::size_t>(index);
        bool added = false;
        // Code bytes win over the text: they are one glyph as given.
        if (byCode) {
            const DAL::TextObject::NewChars chars{DAL::TextObject::NewChar(
                std::string(reinterpret_cast<const char*>(code), static_cast<std::size_t>(codeLength)), 0)};
            added = text.block ? text.block->AddChars(static_cast<std::size_t>(line), at, chars)
                               : text.token->AddChars(at, chars);
        } else {
            const std::wstring wide(glyphText);
            added = text.block ? text.block->AddChars(static_cast<std::size_t>(line), at, wide)
                               : text.token->AddChars(at, wide);
        }
        // A text the font gives no codes for inserts nothing: not a success.
        if (!added)
            QVT_FAIL_PDL(PDL::ERR_CANNOT_MAP_CHARACTER);
    });
}

QVTError QVTTextObjectRemoveGlyph(QVTTextObject object, int line, int index)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(index >= 0, index);
        const TextLine text = TextLineOf(object, line, qvtFunction);
        const std::size_t at = static_cast<std::size_t>(index);
        if (text.block)
            text.block->RemoveChars(static_cast<std::size_t>(line), at, 1);
        else
            text.token->RemoveChars(at, 1);
    });
}

QVTError QVTTextObjectGetGlyphOffset(QVTTextObject object, int line, int index, double* offset)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(offset);
        const TextLine text = TextLineOf(object, line, qvtFunction);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        const std::size_t at = static_cast<std::size_t>(index);
        *offset = text.block ? text.block->GetCharOffset(static_cast<std::size_t>(line), at)
                             : text.token->GetCharOffset(at);
    });
}

QVTError QVTTextObjectSetGlyphOffset(QVTTextObject object, int line, int index, double offset,
                                     QVTBool moveFollowing)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(index >= 0, index);
        // An offset that is not a number could not be written.
        QVT_CHECK(QVT::AllFinite({offset}), offset);
        const TextLine text = TextLineOf(object, line, qvtFunction);
        const std::size_t at = static_cast<std::size_t>(index);
        if (text.block) {
            text.block->SetCharOffset(static_cast<std::size_t>(line), at, offset, moveFollowing != 0);
        } else if (moveFollowing || at + 1 >= text.token->GetCharsNum()) {
            text.token->SetCharOffset(at, offset, moveFollowing != 0);
        } else {
            // A run moves the rest of its operator with the glyph; the glyphs
            // after it are moved back so that they keep their places, both
            // steps or neither.
            const double delta = offset - text.token->GetCharOffset(at);
            DAL::Content::EditGroup group(*text.token->GetContent());
            text.token->OffsetChar(at, delta, false);
            text.token->OffsetChar(at + 1, -delta, false);
            group.Commit();
        }
    });
}
