// Hide actions at the C interface: made over the caller's annotation and
// field handles and field names, and read back list by list.
#include "qvt/include/qvt.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/Annotation.h"
#include "pdl/dal/Document.h"
#include "pdl/dal/FormField.h"
#include "pdl/dal/HideAction.h"
#include "qvt/ActionHandles.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;

namespace {

typedef std::vector<DAL::Annotation::Ptr> Annotations;
typedef std::vector<DAL::FormField::Ptr> Fields;
typedef std::vector<std::wstring> Names;

} // namespace

// A list argument: a count not below 0 (data: the count), and a NULL array
// exactly when the count is 0 (data: whether the count is 0, whether the
// array is NULL).
#define QVT_CHECK_LIST(count, array)                                    \
    do {                                                                \
        QVT_CHECK((count) >= 0, (count));                               \
        QVT_CHECK(((count) == 0) == ((array) == nullptr), (count) == 0, (array) == nullptr); \
    } while (0)

QVTError QVTDocCreateHideAction(QVTDocument document, int numOfAnnots, const QVTAnnot* annots, int numOfFields,
                                const QVTField* fields, int numOfFieldNames, const wchar_t** fieldNames,
                                QVTBool hide, QVTHideAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK_LIST(numOfAnnots, annots);
        QVT_CHECK_LIST(numOfFields, fields);
        QVT_CHECK_LIST(numOfFieldNames, fieldNames);
        QVT_CHECK(numOfAnnots > 0 || numOfFields > 0 || numOfFieldNames > 0);
        QVT_CHECK(action);
        const boost::shared_ptr<DAL::Core> core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        // Targets of another document are refused: the action would refer to
        // objects this document does not hold.
        Annotations annotations;
        annotations.reserve(static_cast<std::size_t>(numOfAnnots));
        for (int i = 0; i < numOfAnnots; ++i) {
            QVT_CHECK(annots[i], i);
            annotations.push_back(QVT::Cast<QVT::Annot>(annots[i]).m_Annotation);
            QVT_CHECK(annotations.back()->GetCore() == core, i);
        }
        Fields targets;
        targets.reserve(static_cast<std::size_t>(numOfFields));
        for (int i = 0; i < numOfFields; ++i) {
            QVT_CHECK(fields[i], i);
            targets.push_back(QVT::Cast<QVT::Field>(fields[i]).m_Field);
            QVT_CHECK(targets.back()->GetCore() == core, i);
        }
        Names names;
        names.reserve(static_cast<std::size_t>(numOfFieldNames));
        for (int i = 0; i < numOfFieldNames; ++i) {
            QVT_CHECK(fieldNames[i], i);
            names.emplace_back(fieldNames[i]);
        }
        DAL::Action::Ptr made(new DAL::HideAction(core, annotations, targets, names, hide != 0));
        *action = QVT::Release(std::make_unique<QVT::Action>(made));
    });
}

#undef QVT_CHECK_LIST

namespace {

// The count and get functions of one list, with the C function's signature
// text for the entries they make.
template <class List>
QVTError CountOf(QVTHideAction action, int* count, List (DAL::HideAction::*list)() const, const char* function)
{
    return QVT::Run(function, __LINE__, [&, qvtFunction = function] {
        QVT_CHECK(action);
        QVT_CHECK(count);
        *count = QVT::ToInt((*QVT::ActionOf<DAL::HideAction>(action).*list)().size(), qvtFunction, __LINE__);
    });
}

template <class Handle, class List>
QVTError HandlesOf(QVTHideAction action, QVTHandle* handles, List (DAL::HideAction::*list)() const,
                   const char* function)
{
    return QVT::Run(function, __LINE__, [&, qvtFunction = function] {
        QVT_CHECK(action);
        QVT_CHECK(handles);
        List elements = (*QVT::ActionOf<DAL::HideAction>(action).*list)();
        const std::size_t count = elements.size();
        QVT::ToHandles<List, Handle>(std::move(elements), 0, count, handles);
    });
}

} // namespace

QVTError QVTHideActionGetNumOfAnnots(QVTHideAction action, int* count)
{
    return CountOf(action, count, &DAL::HideAction::GetAnnots, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetAnnots(QVTHideAction action, QVTAnnot* annots)
{
    return HandlesOf<QVT::Annot>(action, annots, &DAL::HideAction::GetAnnots, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetNumOfFields(QVTHideAction action, int* count)
{
    return CountOf(action, count, &DAL::HideAction::GetFields, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetFields(QVTHideAction action, QVTField* fields)
{
    return HandlesOf<QVT::Field>(action, fields, &DAL::HideAction::GetFields, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetNumOfFieldNames(QVTHideAction action, int* count)
{
    return CountOf(action, count, &DAL::HideAction::GetFieldNames, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetFieldNames(QVTHideAction action, QVTString* fieldNames)
{
    return HandlesOf<QVT::String>(action, fieldNames, &DAL::HideAction::GetFieldNames, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionIsHideOperation(QVTHideAction action, QVTBool* isHide)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(isHide);
        *isHide = QVT::ActionOf<DAL::HideAction>(action)->IsHide() ? 1 : 0;
    });
}
