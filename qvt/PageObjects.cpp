// The content objects of a page through the C interface: the lists of all
// objects and of each kind, and new text, shape and bitmap objects.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/Content.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/VectorToken.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/images/Image.h"
#include "qvt/ContentObjectSupport.h"
#include "qvt/HandleLists.h"
#include "qvt/PageOf.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
using QVT::PageOf;

namespace {

// One list of the page's content by kind; every call walks the content anew.
struct AllObjects {
    static std::vector<DAL::ContentEditor::TokenPtr> Get(const DAL::Page& page)
    {
        return page.GetContentEditor()->GetTokens();
    }
};
struct ShapeObjects {
    static std::vector<DAL::ContentEditor::VectorTokenPtr> Get(const DAL::Page& page)
    {
        return page.GetContentEditor()->GetVectorTokens();
    }
};
struct BitmapObjects {
    static std::vector<DAL::ContentEditor::ImageTokenPtr> Get(const DAL::Page& page)
    {
        return page.GetContentEditor()->GetImageTokens();
    }
};

// The text list holds blocks or runs by the document's option; both lists
// become the same handles. A page's content read first for its text holds
// its paths folded until something else needs them.
std::size_t TextCount(const DAL::Page& page)
{
    return page.GetTextContentEditor()->GetTextCount();
}

// A window of the list: cut from where the page's last window ended, when
// it starts there or later (a text read a window at a time walks the page
// once); the whole list gives the error of a window past its end.
void TextHandles(const DAL::Page::Ptr& page, std::size_t first, std::size_t count, QVTHandle* handles)
{
    const DAL::ContentEditor::Ptr editor = page->GetTextContentEditor();
    if (count > 0 && handles) {
        std::vector<DAL::ContentEditor::TokenPtr> window = editor->GetTextWindow(first, count);
        if (window.size() == count) {
            QVT::ToHandles<std::vector<DAL::ContentEditor::TokenPtr>, QVT::ContentObject>(page, std::move(window), 0,
                                                                                            count, handles);
            return;
        }
    }
    if (QVT::TextAsBlocks(*page))
        QVT::ToHandles<std::vector<DAL::ContentEditor::TextBlockPtr>, QVT::ContentObject>(
            page, editor->GetTextBlocks(), first, count, handles);
    else
        QVT::ToHandles<std::vector<DAL::ContentEditor::TextTokenPtr>, QVT::ContentObject>(
            page, editor->GetTextTokens(), first, count, handles);
}

void TextMemory(const DAL::Page::Ptr& page, QVTMemory* memory)
{
    const DAL::ContentEditor::Ptr editor = page->GetTextContentEditor();
    if (QVT::TextAsBlocks(*page))
        QVT::ToMemory<std::vector<DAL::ContentEditor::TextBlockPtr>, QVT::ContentObject>(
            page, editor->GetTextBlocks(), memory);
    else
        QVT::ToMemory<std::vector<DAL::ContentEditor::TextTokenPtr>, QVT::ContentObject>(
            page, editor->GetTextTokens(), memory);
}

template <class Kind>
std::size_t KindCount(const DAL::Page& page)
{
    return Kind::Get(page).size();
}

template <class Kind>
void KindHandles(const DAL::Page::Ptr& page, std::size_t first, std::size_t count, QVTHandle* handles)
{
    QVT::ToHandles<decltype(Kind::Get(*page)), QVT::ContentObject>(page, Kind::Get(*page), first, count, handles);
}

template <class Kind>
void KindMemory(const DAL::Page::Ptr& page, QVTMemory* memory)
{
    QVT::ToMemory<decltype(Kind::Get(*page)), QVT::ContentObject>(page, Kind::Get(*page), memory);
}

// The reference object of a creator: null for none.
DAL::Token::Ptr ReferenceOf(QVTContentObject reference)
{
    return reference ? QVT::ContentObjectOf(reference).m_Token : DAL::Token::Ptr();
}

QVTHandle NewObject(const DAL::Page::Ptr& page, DAL::Token::Ptr token)
{
    return QVT::Release(std::make_unique<QVT::ContentObject>(page, std::move(token)));
}

bool SamePoint(const QVTPoint& p, const QVTPoint& q)
{
    return p.x == q.x && p.y == q.y;
}

CEL::Point<PDL::ObjectContextSpace> ToPoint(const QVTPoint& p)
{
    return CEL::Point<PDL::ObjectContextSpace>(p.x, p.y);
}

// The caller's segments as a path: a segment whose start is its end is
// skipped; a start away from the current point (or after a close) begins a
// new subpath; a straight segment back to the subpath's start closes it.
DAL::PathOC ToPath(const QVTSegment* segments, std::size_t count)
{
    DAL::PathOC path;
    bool open = false;
    QVTPoint current = {0, 0}, subpathStart = {0, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const QVTSegment& s = segments[i];
        if (SamePoint(s.start, s.end))
            continue;
        if (!open || !SamePoint(s.start, current)) {
            path.push_back(DAL::PathElementOC(DAL::PathElementType::MoveTo, ToPoint(s.start)));
            subpathStart = s.start;
            open = true;
        }
        const bool straight = SamePoint(s.control1, s.start) && SamePoint(s.control2, s.end);
        if (straight && SamePoint(s.end, subpathStart)) {
            path.push_back(DAL::PathElementOC());
            open = false;
            continue;
        }
        if (straight)
            path.push_back(DAL::PathElementOC(DAL::PathElementType::LineTo, ToPoint(s.end)));
        else
            path.push_back(DAL::PathElementOC(DAL::PathElementType::CurveTo, ToPoint(s.control1),
                                              ToPoint(s.control2), ToPoint(s.end)));
        current = s.end;
    }
    return path;
}

// Every coordinate of the records is finite.
bool SegmentsFinite(const QVTSegment* segments, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const QVTSegment& s = segments[i];
        if (!QVT::AllFinite({s.start.x, s.start.y, s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x,
                        s.end.y}))
            return false;
    }
    return true;
}

} // namespace

#define QVT_PAGE_OBJECT_LIST(Name, Count, Handles, Memory)                                                    \
    QVTError QVTPageGetNumOf##Name##Objects(QVTPage page, int* count)                                         \
    {                                                                                                         \
        return QVT_CALL({                                                                                     \
            QVT_CHECK(page);                                                                                  \
            QVT_CHECK(count);                                                                                 \
            const DAL::Page::Ptr held = PageOf(page);                                                         \
            *count = QVT::ToInt(Count(*held), qvtFunction, __LINE__);                                         \
        });                                                                                                   \
    }                                                                                                         \
    QVTError QVTPageGet##Name##Objects(QVTPage page, int first, int count, QVTContentObject* objects)         \
    {                                                                                                         \
        return QVT_CALL({                                                                                     \
            QVT_CHECK(page);                                                                                  \
            QVT_CHECK(first >= 0, first);                                                                     \
            QVT_CHECK(count >= 1, count);                                                                     \
            QVT_CHECK(objects);                                                                               \
            const DAL::Page::Ptr held = PageOf(page);                                                         \
            Handles(held, static_cast<std::size_t>(first), static_cast<std::size_t>(count), objects);         \
        });                                                                                                   \
    }                                                                                                         \
    QVTError QVTPageGetAll##Name##Objects(QVTPage page, QVTMemory* memory)                                    \
    {                                                                                                         \
        return QVT_CALL({                                                                                     \
            QVT_CHECK(page);                                                                                  \
            QVT_CHECK(memory);                                                                                \
            const DAL::Page::Ptr held = PageOf(page);                                                         \
            Memory(held, memory);                                                                             \
        });                                                                                                   \
    }

QVT_PAGE_OBJECT_LIST(Content, KindCount<AllObjects>, KindHandles<AllObjects>, KindMemory<AllObjects>)
QVT_PAGE_OBJECT_LIST(Text, TextCount, TextHandles, TextMemory)
QVT_PAGE_OBJECT_LIST(Shape, KindCount<ShapeObjects>, KindHandles<ShapeObjects>, KindMemory<ShapeObjects>)
QVT_PAGE_OBJECT_LIST(Bitmap, KindCount<BitmapObjects>, KindHandles<BitmapObjects>, KindMemory<BitmapObjects>)

#undef QVT_PAGE_OBJECT_LIST

QVTError QVTPageCreateTextObject(QVTPage page, QVTContentObject reference, double a, double b, double c, double d,
                                 double e, double f, const wchar_t* text, QVTPDFFont font, double size,
                                 QVTTextObject* object)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(text && text[0] != 0, text == nullptr);
        QVT_CHECK(font);
        QVT_CHECK(object);
        const DAL::Page::Ptr held = PageOf(page);
        const DAL::Token::Ptr before = ReferenceOf(reference);
        const DAL::Font::ConstPtr pdfFont = QVT::Cast<QVT::PDFFont>(font).m_Font;
        QVT_CHECK(QVT::AllFinite({size}), size);
        const PDL::MatrixOC2US matrix = QVT::ToTokenMatrix(held->GetUserUnit(), a, b, c, d, e, f);
        const DAL::ContentEditor::Ptr editor = held->GetContentEditor();
        // The group needs a whole list: an inline image the content leaves
        // open is ended first, as the editor's creators end it.
        editor->GetContent()->EndOpenInlineImage();
        // A text the font cannot show takes the new, empty object back too.
        DAL::Content::EditGroup group(*editor->GetContent());
        DAL::Token::Ptr made;
        if (QVT::TextAsBlocks(*held)) {
            const DAL::ContentEditor::TextBlockPtr block = editor->AddTextBlock(before, pdfFont, size, matrix);
            block->SetText(text);
            made = block;
        } else {
            const DAL::ContentEditor::TextTokenPtr run = editor->AddTextToken(before, pdfFont, size, matrix);
            run->SetText(text);
            made = run;
        }
        group.Commit();
        *object = NewObject(held, made);
    });
}

QVTError QVTPageCreateShapeObject(QVTPage page, QVTContentObject reference, double a, double b, double c, double d,
                                  double e, double f, const QVTSegment* segments, int count, int strokeMode,
                                  int fillMode, QVTShapeObject* object)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(segments && count >= 1, segments == nullptr, count);
        QVT_CHECK(object);
        const DAL::Page::Ptr held = PageOf(page);
        const DAL::Token::Ptr before = ReferenceOf(reference);
        QVT_CHECK_AT(9, SegmentsFinite(segments, static_cast<std::size_t>(count)));
        const DAL::PathOC path = ToPath(segments, static_cast<std::size_t>(count));
        QVT_CHECK(static_cast<unsigned>(fillMode) <= 2, fillMode);
        QVT_CHECK(strokeMode == 0 || strokeMode == 1, strokeMode);
        const PDL::MatrixOC2US matrix = QVT::ToTokenMatrix(held->GetUserUnit(), a, b, c, d, e, f);
        const DAL::ContentEditor::Ptr editor = held->GetContentEditor();
        *object = NewObject(held, editor->AddVectorToken(before, path, static_cast<DAL::FillMode>(fillMode),
                                                         strokeMode == 0, matrix));
    });
}

QVTError QVTPageCreateBitmapObject(QVTPage page, QVTContentObject reference, double a, double b, double c, double d,
                                   double e, double f, QVTPDFBitmap bitmap, QVTBitmapObject* object)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(bitmap);
        QVT_CHECK(object);
        const DAL::Page::Ptr held = PageOf(page);
        const DAL::Token::Ptr before = ReferenceOf(reference);
        const DAL::Image::ConstPtr image = QVT::Cast<QVT::PDFBitmap>(bitmap).m_Image;
        const PDL::MatrixOC2US matrix = QVT::ToTokenMatrix(held->GetUserUnit(), a, b, c, d, e, f);
        const DAL::ContentEditor::Ptr editor = held->GetContentEditor();
        *object = NewObject(held, editor->AddImageToken(before, image, matrix));
    });
}
