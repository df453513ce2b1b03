// The fonts of a document through the C interface: the font list, adding a
// standard font, a font file or font bytes, and deleting an added font.
#include <memory>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/fonts/Font.h"
#include "qvt/Frame.h"

using namespace Talvorennick;

namespace {

typedef std::vector<PDL::DAL::Font::Ptr> FontList;

QVTPDFFont NewFontHandle(PDL::DAL::Font::Ptr font)
{
    return QVT::Release(std::unique_ptr<QVT::PDFFont>(new QVT::PDFFont(std::move(font))));
}

} // namespace

QVTError QVTDocGetNumOfFonts(QVTDocument document, int* count)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(count);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        FontList fonts;
        doc.m_Document->GetDocumentFonts(fonts);
        *count = QVT::ToInt(fonts.size(), qvtFunction, __LINE__);
    });
}

QVTError QVTDocGetPDFFont(QVTDocument document, int index, QVTPDFFont* font)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(font);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        FontList fonts;
        doc.m_Document->GetDocumentFonts(fonts);
        const int size = QVT::ToInt(fonts.size(), qvtFunction, __LINE__);
        QVT_CHECK(index >= 0 && index < size, index, size);
        *font = NewFontHandle(fonts[static_cast<std::size_t>(index)]);
    });
}

QVTError QVTDocAddFontStandard(QVTDocument document, int number, QVTPDFFont* font)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(font);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        QVT_CHECK(number >= 0 && number <= 13, number);
        *font = NewFontHandle(doc.m_Document->AddStandardFont(static_cast<PDL::DAL::StandardFont>(number)));
    });
}

QVTError QVTDocAddFontFromFile(QVTDocument document, const QVTPathChar* path, QVTBool embed, QVTPDFFont* font)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(path);
        QVT_CHECK(font);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        std::wstring widePath;
        CEL::U8SysToWStr(std::string(path), widePath);
        *font = NewFontHandle(doc.m_Document->AddFont(widePath, embed != 0));
    });
}

QVTError QVTDocAddFontFromMemory(QVTDocument document, const unsigned char* data, int size, QVTBool embed,
                                 QVTPDFFont* font)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(data);
        QVT_CHECK(size >= 1, size);
        QVT_CHECK(font);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        *font = NewFontHandle(doc.m_Document->AddFont(data, static_cast<unsigned long>(size), embed != 0));
    });
}

QVTError QVTDocDeletePDFFont(QVTDocument document, QVTPDFFont font)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(font);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const QVT::PDFFont& pdfFont = QVT::Cast<QVT::PDFFont>(font);
        doc.m_Document->DeleteFont(pdfFont.m_Font);
    });
}
