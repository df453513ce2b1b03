// The form-field lists of a document: every field, or one kind at a time (the
// kind functions also take a page handle).
#include <memory>

#include "pdl/dal/document/Document.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/FieldLists.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"

using namespace Talvorennick;

namespace {

typedef std::vector<PDL::DAL::FormField::Ptr> Fields;

// Every entry of the document, page by page from page 1; the page count is
// asked again before each page.
template <class OnPage>
void EachPage(const QVT::Document& document, OnPage&& onPage)
{
    for (std::uint64_t number = 1; number <= document.m_Document->GetPagesNum(); ++number)
        onPage(document.m_Document->GetPage(static_cast<std::uint32_t>(number))->GetFormFields());
}

Fields AllFields(QVTDocument handle)
{
    Fields fields;
    EachPage(QVT::Cast<QVT::Document>(handle),
             [&](const Fields& page) { fields.insert(fields.end(), page.begin(), page.end()); });
    return fields;
}

} // namespace

QVT_API QVTError QVTDocGetNumOfFields(QVTDocument document, int* count)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(count);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        *count = 0;
        std::size_t total = 0;
        EachPage(doc, [&](const Fields& page) { total += page.size(); });
        *count = QVT::ToInt(total, qvtFunction, __LINE__);
    });
}

QVT_API QVTError QVTDocGetFields(QVTDocument document, int first, int count, QVTField* fields)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(first >= 0, first);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(fields);
        QVT::ToHandles<Fields, QVT::Field>(AllFields(document), static_cast<std::size_t>(first),
                                           static_cast<std::size_t>(count), fields);
    });
}

QVT_API QVTError QVTDocGetAllFields(QVTDocument document, QVTMemory* memory)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(memory);
        QVT::ToMemory<Fields, QVT::Field>(AllFields(document), memory);
    });
}

#define QVT_DOC_FIELD_KIND(Name, KindValue) QVT_FIELD_KIND_FUNCTIONS(Doc, Name, KindValue)
QVT_FIELD_KINDS(QVT_DOC_FIELD_KIND)
#undef QVT_DOC_FIELD_KIND
