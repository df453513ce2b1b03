// The whole text, the font and the font size of a text object through the C
// interface. These work on a text run and on a text block alike; the size is
// the Tf operand in text space, never scaled by the page's user unit.
#include <memory>
#include <string>

#include "pdl/dal/content/TextObject.h"
#include "pdl/dal/fonts/Font.h"
#include "qvt/ContentObjectSupport.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

DAL::TextObject::Ptr TextOf(QVTTextObject object)
{
    return QVT::TokenAs<DAL::TextObject>(QVT::ContentObjectOf(object));
}

} // namespace

QVTError QVTTextObjectGetText(QVTTextObject object, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(text);
        const DAL::TextObject::Ptr token = TextOf(object);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        std::unique_ptr<QVT::String> result(new QVT::String(token->GetText()));
        *text = QVT::Release(std::move(result));
    });
}

QVTError QVTTextObjectSetText(QVTTextObject object, const wchar_t* text)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(text);
        const DAL::TextObject::Ptr token = TextOf(object);
        token->SetText(std::wstring(text));
    });
}

QVTError QVTTextObjectGetPDFFont(QVTTextObject object, QVTPDFFont* font)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(font);
        const DAL::TextObject::Ptr token = TextOf(object);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        std::unique_ptr<QVT::PDFFont> result(new QVT::PDFFont(token->GetFont()));
        *font = QVT::Release(std::move(result));
    });
}

QVTError QVTTextObjectSetPDFFont(QVTTextObject object, QVTPDFFont font)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(font);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const DAL::Font::Ptr newFont = QVT::Cast<QVT::PDFFont>(font).m_Font;
        const DAL::TextObject::Ptr token = QVT::TokenAs<DAL::TextObject>(held);
        token->SetFont(newFont);
    });
}

QVTError QVTTextObjectGetFontSize(QVTTextObject object, double* size)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(size);
        const DAL::TextObject::Ptr token = TextOf(object);
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        *size = token->GetFontSize();
    });
}

QVTError QVTTextObjectSetFontSize(QVTTextObject object, double size)
{
    return QVT_CALL({
        QVT_CHECK(object);
        // A size that is not a number could not be written; 0 and below are
        // the text object's to refuse.
        QVT_CHECK(QVT::AllFinite({size}), size);
        const DAL::TextObject::Ptr token = TextOf(object);
        token->SetFontSize(size);
    });
}
