#pragma once
// The form fields of one kind on a document or on one page, the bodies of the
// count, range and all functions of every field kind for documents and pages.
// An entry is one widget of a terminal field: a radio group of three buttons is
// three entries, a text field shown on two pages two entries. A document
// handle lists its pages in order from page 1; a page handle its own fields.
// Any other handle is "QVT::ErrorCode::wrongParam" (not std::bad_cast).
//
// The document and page handle classes are parameters: each holds the
// document-layer object in m_Document (GetPagesNum(), GetPage(number from 1))
// or m_Page (GetFormFields()).
//
// A count function writes 0 first, so a handle of another family leaves 0;
// otherwise outputs are written only on success: a page failing part-way
// leaves the 0 rather than a partial sum.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"

namespace Talvorennick {
namespace QVT {

template <class DocumentHandle, class PageHandle>
class FieldLists {
public:
    typedef std::vector<DAL::FormField::Ptr> Fields;

    // *count = the number of matching entries.
    static QVTError GetNumOfFields(QVTHandle handle, int* count, DAL::FormField::Type kind)
    {
        return QVT_CALL({
            QVT_CHECK_AT(1, handle);
            QVT_CHECK_AT(2, count);
            *count = 0;
            std::size_t total = 0;
            if (!Walk(handle, kind, [&](const DAL::FormField::Ptr&) { ++total; }))
                QVT_FAIL(ErrorCode::wrongParam);
            *count = ToInt(total, qvtFunction, __LINE__);
        });
    }

    // handles[i] = a new field handle for matching entry first + i.
    static QVTError GetFields(QVTHandle handle, int first, int count, QVTHandle* handles, DAL::FormField::Type kind)
    {
        return QVT_CALL({
            QVT_CHECK_AT(1, handle);
            QVT_CHECK_AT(2, first >= 0, first);
            QVT_CHECK_AT(3, count >= 1, count);
            QVT_CHECK_AT(4, handles);
            Fields fields;
            if (!Walk(handle, kind, [&](const DAL::FormField::Ptr& field) { fields.push_back(field); }))
                QVT_FAIL(ErrorCode::wrongParam);
            ToHandles<Fields, Field>(std::move(fields), static_cast<std::size_t>(first),
                                     static_cast<std::size_t>(count), handles);
        });
    }

    // *memory = a new memory object listing a new field handle per matching
    // entry, or null when none matches.
    static QVTError GetAllFields(QVTHandle handle, QVTMemory* memory, DAL::FormField::Type kind)
    {
        return QVT_CALL({
            QVT_CHECK_AT(1, handle);
            QVT_CHECK_AT(2, memory);
            Fields fields;
            if (!Walk(handle, kind, [&](const DAL::FormField::Ptr& field) { fields.push_back(field); }))
                QVT_FAIL(ErrorCode::wrongParam);
            ToMemory<Fields, Field>(std::move(fields), memory);
        });
    }

private:
    // Calls `onField` for each matching entry in order; false for a handle
    // that is neither a document nor a page.
    template <class OnField>
    static bool Walk(QVTHandle handle, DAL::FormField::Type kind, OnField&& onField)
    {
        Object* object = FromHandle(handle);
        if (const DocumentHandle* document = dynamic_cast<const DocumentHandle*>(object)) {
            // Page numbers are 32-bit.
            const std::uint64_t pages = std::min<std::uint64_t>(document->m_Document->GetPagesNum(), UINT32_MAX);
            for (std::uint64_t number = 1; number <= pages; ++number)
                WalkPage(*document->m_Document->GetPage(static_cast<std::uint32_t>(number)), kind, onField);
            return true;
        }
        if (const PageHandle* page = dynamic_cast<const PageHandle*>(object)) {
            WalkPage(*page->m_Page, kind, onField);
            return true;
        }
        return false;
    }

    template <class DocumentPage, class OnField>
    static void WalkPage(const DocumentPage& page, DAL::FormField::Type kind, OnField& onField)
    {
        for (const DAL::FormField::Ptr& field : page.GetFormFields())
            if (field->GetType() == kind)
                onField(field);
    }
};

} // namespace QVT
} // namespace Talvorennick

// The seven field kinds by the names of the C functions and their codes.
#define QVT_FIELD_KINDS(X)                                                      \
    X(TextBox, ::Talvorennick::PDL::DAL::FormField::Type::Text)                 \
    X(ComboBox, ::Talvorennick::PDL::DAL::FormField::Type::ComboBox)            \
    X(ListBox, ::Talvorennick::PDL::DAL::FormField::Type::ListBox)              \
    X(CheckBox, ::Talvorennick::PDL::DAL::FormField::Type::CheckBox)            \
    X(RadioButton, ::Talvorennick::PDL::DAL::FormField::Type::RadioButton)      \
    X(PushButton, ::Talvorennick::PDL::DAL::FormField::Type::PushButton)        \
    X(Signature, ::Talvorennick::PDL::DAL::FormField::Type::Signature)

// The count, range and all functions of one kind for a family of C functions
// (QVTDoc..., QVTPage...), over FieldLists<QVT::Document, QVT::Page>.
#define QVT_FIELD_KIND_FUNCTIONS(Family, Name, KindValue)                                                   \
    QVT_API QVTError QVT##Family##GetNumOf##Name##Fields(QVTHandle handle, int* count)                     \
    {                                                                                                       \
        return ::Talvorennick::QVT::FieldLists<::Talvorennick::QVT::Document,                               \
                                               ::Talvorennick::QVT::Page>::GetNumOfFields(handle, count,    \
                                                                                          KindValue);      \
    }                                                                                                       \
    QVT_API QVTError QVT##Family##Get##Name##Fields(QVTHandle handle, int first, int count, QVTField* fields) \
    {                                                                                                       \
        return ::Talvorennick::QVT::FieldLists<::Talvorennick::QVT::Document,                               \
                                               ::Talvorennick::QVT::Page>::GetFields(handle, first, count,  \
                                                                                     fields, KindValue);   \
    }                                                                                                       \
    QVT_API QVTError QVT##Family##GetAll##Name##Fields(QVTHandle handle, QVTMemory* memory)                \
    {                                                                                                       \
        return ::Talvorennick::QVT::FieldLists<::Talvorennick::QVT::Document,                               \
                                               ::Talvorennick::QVT::Page>::GetAllFields(handle, memory,     \
                                                                                        KindValue);        \
    }
