// Submit-form and reset-form actions at the C interface: made over the
// caller's field handles, and read back value by value.
#include "qvt/include/qvt.h"

#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/document/Document.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/ResetFormAction.h"
#include "pdl/dal/forms/SubmitFormAction.h"
#include "qvt/ActionHandles.h"
#include "qvt/ActionValues.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;

QVTError QVTDocCreateSubmitFormAction(QVTDocument document, const wchar_t* url, int numOfFields,
                                      const QVTField* fields, QVTBool include, QVTBool includeNoValueFields,
                                      int format, int method, QVTBool submitCoordinates, QVTBool includeAppendSaves,
                                      QVTBool includeAnnotations, QVTBool canonicalFormat,
                                      QVTBool excludeNonUserAnnots, QVTBool excludeFKey, QVTBool embedForm,
                                      QVTSubmitFormAction* action)
{
    // The core of the document is passed both to FieldsFor and to the action, so fields and action
    // are tied to the same document. In the unsigned comparison a format of -1 becomes 4294967295
    // and fails the upper bound, so one test covers both ends; PDF and GET must stay the highest
    // enumerators. The constructor takes its many flags by position, and swapping two would still
    // compile, so keep their order in step with it. The URL is copied into a std::wstring before
    // it is passed on.
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(url);
        QVT::CheckListArgument(numOfFields, fields, "numOfFields", "fields", false, qvtFunction, __LINE__);
        QVT_CHECK(action);
        const boost::shared_ptr<DAL::Core> core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const std::vector<DAL::FormField::Ptr> listed =
            QVT::FieldsFor(numOfFields, fields, core, qvtFunction, __LINE__);
        // Compared unsigned, so negative values are refused too.
        QVT_CHECK(static_cast<unsigned>(format) <= static_cast<unsigned>(DAL::SubmitFormAction::Format::PDF), format);
        QVT_CHECK(static_cast<unsigned>(method) <= static_cast<unsigned>(DAL::SubmitFormAction::HTMLSubmitMethod::GET),
                  method);
        DAL::Action::Ptr made(new DAL::SubmitFormAction(
            core, std::wstring(url), listed, include != 0, includeNoValueFields != 0,
            static_cast<DAL::SubmitFormAction::Format>(format),
            static_cast<DAL::SubmitFormAction::HTMLSubmitMethod>(method), submitCoordinates != 0,
            includeAppendSaves != 0, includeAnnotations != 0, canonicalFormat != 0, excludeNonUserAnnots != 0,
            excludeFKey != 0, embedForm != 0));
        *action = QVT::Release(std::make_unique<QVT::Action>(made));
    });
}

QVTError QVTDocCreateResetFormAction(QVTDocument document, int numOfFields, const QVTField* fields, QVTBool include,
                                     QVTResetFormAction* action)
{
    // It follows the steps of the submit action: list check, core, fields, action, handle. Both
    // kinds are wrapped in the same QVT::Action class, so the handle's family alone does not tell
    // a reset action from a submit action; the getters below name the concrete class they need.
    return QVT_CALL({
        QVT_CHECK(document);
        QVT::CheckListArgument(numOfFields, fields, "numOfFields", "fields", false, qvtFunction, __LINE__);
        QVT_CHECK(action);
        const boost::shared_ptr<DAL::Core> core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const std::vector<DAL::FormField::Ptr> listed =
            QVT::FieldsFor(numOfFields, fields, core, qvtFunction, __LINE__);
        DAL::Action::Ptr made(new DAL::ResetFormAction(core, listed, include != 0));
        *action = QVT::Release(std::make_unique<QVT::Action>(made));
    });
}

QVTError QVTSubmitFormActionGetURL(QVTSubmitFormAction action, QVTString* url)
{
    // ActionOf is told the concrete class because the handle holds a general action. It runs
    // inside QVT_CALL, so whatever it throws becomes the returned error and *url is not written.
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(url);
        *url = QVT::NewString(QVT::ActionOf<DAL::SubmitFormAction>(action)->GetURL());
    });
}

QVTError QVTSubmitFormActionGetNumOfFields(QVTSubmitFormAction action, int* count)
{
    // The shared helper returns the QVTError itself, so no QVT_CALL stands here.
    // __PRETTY_FUNCTION__ is taken at this point and passed on, so that an error names this C
    // function rather than the template.
    return QVT::ActionListCount(action, count, &DAL::SubmitFormAction::GetFields, __PRETTY_FUNCTION__);
}

QVTError QVTSubmitFormActionGetFields(QVTSubmitFormAction action, QVTField* fields)
{
    // No array length is passed, so the caller must first ask QVTSubmitFormActionGetNumOfFields
    // and provide room for that many handles. Both functions read the list through the same
    // GetFields, which keeps count and handles in agreement as long as the action is unchanged
    // between the two calls.
    return QVT::ActionListHandles<QVT::Field>(action, fields, &DAL::SubmitFormAction::GetFields,
                                              __PRETTY_FUNCTION__);
}

// The values of a submit-form action, each by its getter.
#define QVT_SUBMIT_FORM_VALUE(Function, Output, Getter)                                                \
    QVTError QVTSubmitFormAction##Function(QVTSubmitFormAction action, Output* value)                  \
    {                                                                                                  \
        return QVT::ActionValue(action, value, &DAL::SubmitFormAction::Getter, __PRETTY_FUNCTION__); \
    }

// The first argument completes the C name and the last picks the getter, and the two may differ:
// UseCanonicalDateFormat defines QVTSubmitFormActionUseCanonicalDateFormat, which reads
// GetCanonicalFormat. The output type must match the public header: int for the two enumerations,
// QVTBool for the yes-or-no values. A mismatched getter of the same type would still compile, so
// check each pair when adding a line.
QVT_SUBMIT_FORM_VALUE(Include, QVTBool, GetInclude)
QVT_SUBMIT_FORM_VALUE(IncludeNoValueFields, QVTBool, GetIncludeNoValueFields)
QVT_SUBMIT_FORM_VALUE(GetFormat, int, GetFormat)
QVT_SUBMIT_FORM_VALUE(GetHTMLSubmitMethod, int, GetHTMLSubmitMethod)
QVT_SUBMIT_FORM_VALUE(HTMLSubmitCoordinates, QVTBool, GetHTMLSubmitCoordinates)
QVT_SUBMIT_FORM_VALUE(FDFIncludeAppendSaves, QVTBool, GetFDFIncludeAppendSaves)
QVT_SUBMIT_FORM_VALUE(FDFIncludeAnnotations, QVTBool, GetFDFIncludeAnnotations)
QVT_SUBMIT_FORM_VALUE(UseCanonicalDateFormat, QVTBool, GetCanonicalFormat)
QVT_SUBMIT_FORM_VALUE(FDFExcludeNonUserAnnots, QVTBool, GetFDFExcludeNonUserAnnots)
QVT_SUBMIT_FORM_VALUE(FDFExcludeFKey, QVTBool, GetFDFExcludeFKey)
QVT_SUBMIT_FORM_VALUE(FDFEmbedForm, QVTBool, GetFDFEmbedForm)

#undef QVT_SUBMIT_FORM_VALUE

QVTError QVTResetFormActionGetNumOfFields(QVTResetFormAction action, int* count)
{
    // The getter pointer names ResetFormAction, which is what sets this apart from the submit
    // version; the helper is shared.
    return QVT::ActionListCount(action, count, &DAL::ResetFormAction::GetFields, __PRETTY_FUNCTION__);
}

QVTError QVTResetFormActionGetFields(QVTResetFormAction action, QVTField* fields)
{
    // As with submit actions, the array must have room for the count reported by
    // QVTResetFormActionGetNumOfFields, because the helper is given no length to stop at.
    return QVT::ActionListHandles<QVT::Field>(action, fields, &DAL::ResetFormAction::GetFields,
                                              __PRETTY_FUNCTION__);
}

QVTError QVTResetFormActionInclude(QVTResetFormAction action, QVTBool* include)
{
    // This is the one plain value read from a reset action, so it calls ActionValue directly
    // instead of going through a macro. It reads back the include argument given to
    // QVTDocCreateResetFormAction, where all nonzero numbers were reduced to true, so a caller who
    // passed 5 should not expect 5 back.
    return QVT::ActionValue(action, include, &DAL::ResetFormAction::GetInclude, __PRETTY_FUNCTION__);
}
