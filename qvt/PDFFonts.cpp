// A font of a document through the C interface: its format, base name,
// bounding box, the installed font that stands in for it, and whether its
// program is embedded. Nothing here changes the document.
#include <memory>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/dal/fonts/Font.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

DAL::Font::Ptr FontOf(QVTPDFFont font)
{
    return QVT::Cast<QVT::PDFFont>(font).m_Font;
}

// A font name's bytes as text: UTF-8 where they are valid UTF-8, else one
// character per byte (Latin-1), so that every name reads back whatever the
// locale.
std::wstring NameText(const std::string& name)
{
    const CEL::U8String bytes(name.begin(), name.end());
    if (CEL::IsValidU8String(bytes))
        return CEL::ToWStr(bytes);
    std::wstring text;
    text.reserve(name.size());
    for (unsigned char c : name)
        text += static_cast<wchar_t>(c);
    return text;
}

} // namespace

QVTError QVTPDFFontGetFormat(QVTPDFFont font, int* format)
{
    return QVT_CALL({
        QVT_CHECK(font);
        QVT_CHECK(format);
        const DAL::Font::Ptr held = FontOf(font);
        *format = held->GetFontType();
    });
}

QVTError QVTPDFFontGetBaseName(QVTPDFFont font, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(font);
        QVT_CHECK(name);
        const DAL::Font::Ptr held = FontOf(font);
        *name = QVT::Release(std::unique_ptr<QVT::String>(new QVT::String(NameText(held->GetBaseFontName()))));
    });
}

QVTError QVTPDFFontGetBoundingBox(QVTPDFFont font, double* left, double* bottom, double* right, double* top)
{
    return QVT_CALL({
        QVT_CHECK(font);
        QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);
        const DAL::Font::Ptr held = FontOf(font);
        PDL::RectAltTS box;
        held->GetBoundingBox(box);
        *left = box.x1;
        *bottom = box.y1;
        *right = box.x2;
        *top = box.y2;
    });
}

QVTError QVTPDFFontGetSysMatch(QVTPDFFont font, QVTString* name, QVTString* path)
{
    return QVT_CALL({
        QVT_CHECK(font);
        QVT_CHECK(name && path, !name, !path);
        const DAL::Font::Ptr held = FontOf(font);
        std::string matchName;
        std::wstring matchPath;
        held->GetSystemFontMatch(matchName, matchPath);
        std::unique_ptr<QVT::String> nameText(new QVT::String(NameText(matchName)));
        std::unique_ptr<QVT::String> pathText(new QVT::String(std::move(matchPath)));
        *name = QVT::Release(std::move(nameText));
        *path = QVT::Release(std::move(pathText));
    });
}

QVTError QVTPDFFontIsEmbedded(QVTPDFFont font, QVTBool* embedded)
{
    return QVT_CALL({
        QVT_CHECK(font);
        QVT_CHECK(embedded);
        const DAL::Font::Ptr held = FontOf(font);
        *embedded = held->IsEmbedded() ? 1 : 0;
    });
}
