// The text entries of a document's information dictionary through the C
// interface. The caller's wide text is UTF-32; the document keeps UTF-16.
#include <memory>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

typedef std::u16string (DAL::Document::*Reader)() const;
typedef void (DAL::Document::*Writer)(const std::u16string&);

// The reader's text as a new string handle, or null for an empty text.
QVTError Get(const char* qvtFunction, QVTDocument document, QVTString* text, Reader reader)
{
    return QVT::Run(qvtFunction, __LINE__, [&]() {
        QVT_CHECK_AT(1, document);
        QVT_CHECK_AT(2, text);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        const std::u16string value = ((*handle.m_Document).*reader)();
        if (value.empty()) {
            *text = nullptr;
            return;
        }
        std::unique_ptr<QVT::String> result(new QVT::String(CEL::ToWStr(value)));
        *text = QVT::Release(std::move(result));
    });
}

// A null text is the empty one, which clears the entry.
QVTError Set(const char* qvtFunction, QVTDocument document, const wchar_t* text, Writer writer)
{
    return QVT::Run(qvtFunction, __LINE__, [&]() {
        QVT_CHECK_AT(1, document);
        QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        const std::u16string value = text ? CEL::ToU16(std::wstring(text)) : std::u16string();
        ((*handle.m_Document).*writer)(value);
    });
}

} // namespace

QVTError QVTDocGetTitle(QVTDocument document, QVTString* title)
{
    return Get(__PRETTY_FUNCTION__, document, title, &DAL::Document::GetTitle);
}

QVTError QVTDocSetTitle(QVTDocument document, const wchar_t* title)
{
    return Set(__PRETTY_FUNCTION__, document, title, &DAL::Document::SetTitle);
}

QVTError QVTDocGetAuthor(QVTDocument document, QVTString* author)
{
    return Get(__PRETTY_FUNCTION__, document, author, &DAL::Document::GetAuthor);
}

QVTError QVTDocSetAuthor(QVTDocument document, const wchar_t* author)
{
    return Set(__PRETTY_FUNCTION__, document, author, &DAL::Document::SetAuthor);
}

QVTError QVTDocGetSubject(QVTDocument document, QVTString* subject)
{
    return Get(__PRETTY_FUNCTION__, document, subject, &DAL::Document::GetSubject);
}

QVTError QVTDocSetSubject(QVTDocument document, const wchar_t* subject)
{
    return Set(__PRETTY_FUNCTION__, document, subject, &DAL::Document::SetSubject);
}

QVTError QVTDocGetKeywords(QVTDocument document, QVTString* keywords)
{
    return Get(__PRETTY_FUNCTION__, document, keywords, &DAL::Document::GetKeywords);
}

QVTError QVTDocSetKeywords(QVTDocument document, const wchar_t* keywords)
{
    return Set(__PRETTY_FUNCTION__, document, keywords, &DAL::Document::SetKeywords);
}

QVTError QVTDocGetCreator(QVTDocument document, QVTString* creator)
{
    return Get(__PRETTY_FUNCTION__, document, creator, &DAL::Document::GetCreator);
}
