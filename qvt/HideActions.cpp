// Hide actions at the C interface: made over the caller's annotation and
// field handles and field names, and read back list by list.
#include "qvt/include/qvt.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/HideAction.h"
#include "qvt/ActionHandles.h"
#include "qvt/ActionValues.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;

// Builds a hide action in the core of the given document; the annotation and field handles are
// resolved against that same core. The action needs at least one target across the three lists:
// counts of 0, 0 and 2 names pass, while 0, 0 and 0 fail.
QVTError QVTDocCreateHideAction(QVTDocument document, int numOfAnnots, const QVTAnnot* annots, int numOfFields,
                                const QVTField* fields, int numOfFieldNames, const wchar_t** fieldNames,
                                QVTBool hide, QVTHideAction* action)
{
    // The list checks come first because the counts are later cast to an unsigned size and used as
    // loop bounds. The output is written last, once the action and its handle both exist, so a
    // failure before that leaves the caller's variable as it was.
    return QVT_CALL({
        QVT_CHECK(document);
        QVT::CheckListArgument(numOfAnnots, annots, "numOfAnnots", "annots", true, qvtFunction, __LINE__);
        QVT::CheckListArgument(numOfFields, fields, "numOfFields", "fields", true, qvtFunction, __LINE__);
        QVT::CheckListArgument(numOfFieldNames, fieldNames, "numOfFieldNames", "fieldNames", true,
                               qvtFunction, __LINE__);
        QVT_CHECK(numOfAnnots > 0 || numOfFields > 0 || numOfFieldNames > 0);
        QVT_CHECK(action);
        const boost::shared_ptr<DAL::Core> core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const std::vector<DAL::Annotation::Ptr> annotations =
            QVT::AnnotsFor(numOfAnnots, annots, core, qvtFunction, __LINE__);
        const std::vector<DAL::FormField::Ptr> targets =
            QVT::FieldsFor(numOfFields, fields, core, qvtFunction, __LINE__);
        std::vector<std::wstring> names;
        names.reserve(static_cast<std::size_t>(numOfFieldNames));
        for (int i = 0; i < numOfFieldNames; ++i) {
            // Must precede the copy below: building a std::wstring from a null pointer is
            // undefined. The index goes with the check to tell which entry was null.
            QVT_CHECK(fieldNames[i], i);
            names.emplace_back(fieldNames[i]);
        }
        DAL::Action::Ptr made(new DAL::HideAction(core, annotations, targets, names, hide != 0));
        *action = QVT::Release(std::make_unique<QVT::Action>(made));
    });
}

QVTError QVTHideActionGetNumOfAnnots(QVTHideAction action, int* count)
{
    // Count and list read the same getter, so this count is the size the array for
    // QVTHideActionGetAnnots needs. The function name is passed in because inside the helper the
    // macro would name the helper.
    return QVT::ActionListCount(action, count, &DAL::HideAction::GetAnnots, __PRETTY_FUNCTION__);
}

// No array length is passed, so the array must have room for as many handles as
// QVTHideActionGetNumOfAnnots reports. The caller closes each handle with QVTCloseHandle.
QVTError QVTHideActionGetAnnots(QVTHideAction action, QVTAnnot* annots)
{
    return QVT::ActionListHandles<QVT::Annot>(action, annots, &DAL::HideAction::GetAnnots, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetNumOfFields(QVTHideAction action, int* count)
{
    return QVT::ActionListCount(action, count, &DAL::HideAction::GetFields, __PRETTY_FUNCTION__);
}

// The array must hold the count from QVTHideActionGetNumOfFields; nothing here can detect a
// shorter one.
QVTError QVTHideActionGetFields(QVTHideAction action, QVTField* fields)
{
    return QVT::ActionListHandles<QVT::Field>(action, fields, &DAL::HideAction::GetFields, __PRETTY_FUNCTION__);
}

QVTError QVTHideActionGetNumOfFieldNames(QVTHideAction action, int* count)
{
    return QVT::ActionListCount(action, count, &DAL::HideAction::GetFieldNames, __PRETTY_FUNCTION__);
}

// Names come back as string handles, not as pointers into the action, so each needs its own
// QVTCloseHandle.
QVTError QVTHideActionGetFieldNames(QVTHideAction action, QVTString* fieldNames)
{
    return QVT::ActionListHandles<QVT::String>(action, fieldNames, &DAL::HideAction::GetFieldNames,
                                               __PRETTY_FUNCTION__);
}

// Creation passes on only whether its flag was nonzero, so a 5 given there is not read back as 5.
QVTError QVTHideActionIsHideOperation(QVTHideAction action, QVTBool* isHide)
{
    return QVT::ActionValue(action, isHide, &DAL::HideAction::IsHide, __PRETTY_FUNCTION__);
}

