// The lines of a text object through the C interface, and the layout of a
// text block's lines. The document's text mode decides what a text object
// is: a text block of any number of lines, or a text run of one line (line
// 0), which has no line offsets and cannot gain or lose lines. Offsets are
// Td operands and spacing is a factor of the font size: nothing is scaled by
// the page's user unit.
#include <cstddef>
#include <memory>
#include <string>

#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "qvt/ContentObjectSupport.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The handle as a content object of a document that keeps text as blocks;
// line edits and layout need blocks: a document of text runs refuses them
// with "QVT::ErrorCode::operationNotAvailable".
QVT::ContentObject& InBlockMode(QVTTextObject object, const char* qvtFunction)
{
    QVT::ContentObject& held = QVT::ContentObjectOf(object);
    if (!QVT::TextAsBlocks(*held.m_Page))
        QVT_FAIL(QVT::ErrorCode::operationNotAvailable);
    return held;
}

} // namespace

QVTError QVTTextObjectGetNumOfLines(QVTTextObject object, int* count)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(count);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const QVT::ReadingContent reading(held);
        if (QVT::TextAsBlocks(*held.m_Page)) {
            const DAL::TextBlock::Ptr block = QVT::TokenAs<DAL::TextBlock>(held);
            *count = QVT::ToInt(block->GetLinesNum(), qvtFunction, __LINE__);
        } else {
            QVT::TokenAs<DAL::TextToken>(held);
            *count = 1;
        }
    });
}

QVTError QVTTextObjectAddLine(QVTTextObject object, int line)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        const DAL::TextBlock::Ptr block = QVT::TokenAs<DAL::TextBlock>(InBlockMode(object, qvtFunction));
        DAL::TextBlock::NewLine empty;
        empty.offset = PDL::OffsetOC(0, 0);
        block->AddLines(static_cast<std::size_t>(line), DAL::TextBlock::NewLines{empty});
    });
}

QVTError QVTTextObjectRemoveLine(QVTTextObject object, int line)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        const DAL::TextBlock::Ptr block = QVT::TokenAs<DAL::TextBlock>(InBlockMode(object, qvtFunction));
        block->RemoveLines(static_cast<std::size_t>(line), 1);
    });
}

QVTError QVTTextObjectGetLineText(QVTTextObject object, int line, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(text);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const QVT::ReadingContent reading(held);
        std::wstring lineText;
        if (QVT::TextAsBlocks(*held.m_Page)) {
            lineText = QVT::TokenAs<DAL::TextBlock>(held)->GetText(static_cast<std::size_t>(line));
        } else {
            QVT_CHECK(line == 0, line);
            lineText = QVT::TokenAs<DAL::TextToken>(held)->GetText();
        }
        *text = QVT::Release(std::unique_ptr<QVT::String>(new QVT::String(std::move(lineText))));
    });
}

QVTError QVTTextObjectSetLineText(QVTTextObject object, int line, const wchar_t* text)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(text);
        const std::wstring lineText(text);
        QVT_CHECK_AT(3, lineText.find_first_of(L"\r\n") == std::wstring::npos);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        if (QVT::TextAsBlocks(*held.m_Page)) {
            QVT::TokenAs<DAL::TextBlock>(held)->SetText(static_cast<std::size_t>(line), lineText);
        } else {
            QVT_CHECK(line == 0, line);
            QVT::TokenAs<DAL::TextToken>(held)->SetText(lineText);
        }
    });
}

QVTError QVTTextObjectGetLineOffset(QVTTextObject object, int line, double* x, double* y)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        QVT_CHECK(x);
        QVT_CHECK(y);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        if (!QVT::TextAsBlocks(*held.m_Page))
            QVT_FAIL(QVT::ErrorCode::operationNotAvailable, line);
        const QVT::ReadingContent reading(held);
        const PDL::OffsetOC offset =
            QVT::TokenAs<DAL::TextBlock>(held)->GetLineOffset(static_cast<std::size_t>(line));
        *x = offset.dx;
        *y = offset.dy;
    });
}

QVTError QVTTextObjectSetLineOffset(QVTTextObject object, int line, double x, double y)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(line >= 0, line);
        // An offset that is not a number could not be written.
        QVT_CHECK(QVT::AllFinite({x, y}), x, y);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        // Line 0 starts the object: it has no offset to set.
        if (line == 0) {
            QVT_CHECK(x == 0 && y == 0, x, y);
            return;
        }
        if (!QVT::TextAsBlocks(*held.m_Page))
            QVT_FAIL(QVT::ErrorCode::operationNotAvailable, line);
        QVT::TokenAs<DAL::TextBlock>(held)->SetLineOffset(static_cast<std::size_t>(line), PDL::OffsetOC(x, y));
    });
}

QVTError QVTTextObjectAlign(QVTTextObject object, int alignment)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT::ContentObject& held = InBlockMode(object, qvtFunction);
        // The mode is tested before the range.
        QVT_CHECK(static_cast<unsigned>(alignment) < 4, alignment);
        const DAL::TextBlock::Ptr block = QVT::TokenAs<DAL::TextBlock>(held);
        block->AlignHor(static_cast<DAL::TextBlock::AlignmentMethod>(alignment));
    });
}

QVTError QVTTextObjectSetLineSpacing(QVTTextObject object, double spacing)
{
    return QVT_CALL({
        QVT_CHECK(object);
        // A factor that is not a number would give a leading that could not
        // be written.
        QVT_CHECK(QVT::AllFinite({spacing}), spacing);
        const DAL::TextBlock::Ptr block = QVT::TokenAs<DAL::TextBlock>(InBlockMode(object, qvtFunction));
        block->AlignVer(spacing);
    });
}
