// The functions of text box fields: text, default text and maximum length.
// Text crosses as wide text and is held as UTF-16, both ways strictly.
#include <cstdint>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/dal/forms/Text.h"
#include "qvt/ActionHandles.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVTError QVTTextBoxFieldGetText(QVTTextBoxField field, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(text);
        const DAL::Text::Ptr held = QVT::FieldOf<DAL::Text>(field);
        *text = QVT::NewString(CEL::ToWStr(held->GetText()));
    });
}

QVTError QVTTextBoxFieldSetText(QVTTextBoxField field, const wchar_t* text)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(text);
        const DAL::Text::Ptr held = QVT::FieldOf<DAL::Text>(field);
        held->SetText(CEL::ToU16(std::wstring(text)));
    });
}

QVTError QVTTextBoxFieldGetDefaultText(QVTTextBoxField field, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(text);
        const DAL::Text::Ptr held = QVT::FieldOf<DAL::Text>(field);
        *text = QVT::NewString(CEL::ToWStr(held->GetDefaultText()));
    });
}

QVTError QVTTextBoxFieldSetDefaultText(QVTTextBoxField field, const wchar_t* text)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(text);
        const DAL::Text::Ptr held = QVT::FieldOf<DAL::Text>(field);
        held->SetDefaultText(CEL::ToU16(std::wstring(text)));
    });
}

QVTError QVTTextBoxFieldGetMaxLen(QVTTextBoxField field, int* maxLen)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(maxLen);
        const DAL::Text::Ptr held = QVT::FieldOf<DAL::Text>(field);
        // A stored length beyond the int range is reported as an error, not cut.
        *maxLen = QVT::ToInt(held->GetMaxLength(), qvtFunction, __LINE__);
    });
}

QVTError QVTTextBoxFieldSetMaxLen(QVTTextBoxField field, int maxLen)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(maxLen >= 0);
        const DAL::Text::Ptr held = QVT::FieldOf<DAL::Text>(field);
        held->SetMaxLength(static_cast<std::uint64_t>(maxLen));
    });
}
