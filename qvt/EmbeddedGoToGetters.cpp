// The getters of embedded go-to actions at the C interface: file, destination,
// window and the chain of targets, one step per index.
#include "qvt/include/qvt.h"

#include <memory>
#include <vector>

#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/actions/EmbeddedGoToAction.h"
#include "qvt/ActionHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;

namespace {

typedef DAL::EmbeddedGoToAction::Target Target;

boost::shared_ptr<DAL::EmbeddedGoToAction> EmbeddedOf(QVTEmbeddedGoToAction action)
{
    return QVT::ActionOf<DAL::EmbeddedGoToAction>(action);
}

// The target at `index` of a fresh copy of the chain; an index not below its
// length: "QVT::ErrorCode::wrongParam" with the index and the length.
Target TargetAt(QVTEmbeddedGoToAction action, int index, const char* function, unsigned line)
{
    const std::vector<Target> targets = EmbeddedOf(action)->GetTargets();
    if (static_cast<std::size_t>(index) >= targets.size())
        QVT::FailArgument(function, line, QVT::ParameterPosition(function, "index"), {index, targets.size()});
    return targets[static_cast<std::size_t>(index)];
}

} // namespace

// The checks of a per-target getter, in parameter order; then the target.
#define QVT_TARGET(action, index, output)                                                                          \
    QVT_CHECK(action);                                                                                             \
    QVT_CHECK(index >= 0, index);                                                                                  \
    QVT_CHECK(output);                                                                                             \
    const Target target = TargetAt(action, index, qvtFunction, __LINE__)

QVTError QVTEmbeddedGoToActionGetFilePath(QVTEmbeddedGoToAction action, QVTString* filePath)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(filePath);
        *filePath = QVT::NewString(EmbeddedOf(action)->GetFilePath());
    });
}

QVTError QVTEmbeddedGoToActionGetDest(QVTEmbeddedGoToAction action, QVTDestination* destination)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(destination);
        *destination = QVT::Release(std::make_unique<QVT::Destination>(EmbeddedOf(action)->GetDestination()));
    });
}

QVTError QVTEmbeddedGoToActionGetDestWindow(QVTEmbeddedGoToAction action, int* window)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(window);
        *window = static_cast<int>(EmbeddedOf(action)->GetDestinationWindow());
    });
}

QVTError QVTEmbeddedGoToActionGetNumOfTargets(QVTEmbeddedGoToAction action, int* numOfTargets)
{
    return QVT_CALL({
        QVT_CHECK(action);
        QVT_CHECK(numOfTargets);
        *numOfTargets = QVT::ToInt(EmbeddedOf(action)->GetTargets().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTEmbeddedGoToActionGetTargetRelationship(QVTEmbeddedGoToAction action, int index, int* relationship)
{
    return QVT_CALL({
        QVT_TARGET(action, index, relationship);
        *relationship = static_cast<int>(target.relationship);
    });
}

QVTError QVTEmbeddedGoToActionGetEmbeddedFileName(QVTEmbeddedGoToAction action, int index, QVTString* fileName)
{
    return QVT_CALL({
        QVT_TARGET(action, index, fileName);
        *fileName = QVT::NewStringOrNullFromNarrow(target.fileName);
    });
}

QVTError QVTEmbeddedGoToActionGetPageNo(QVTEmbeddedGoToAction action, int index, int* pageNo)
{
    return QVT_CALL({
        QVT_TARGET(action, index, pageNo);
        *pageNo = target.destName.empty() ? QVT::ToInt(target.pageNo, qvtFunction, __LINE__) : -1;
    });
}

QVTError QVTEmbeddedGoToActionGetDestName(QVTEmbeddedGoToAction action, int index, QVTString* destName)
{
    return QVT_CALL({
        QVT_TARGET(action, index, destName);
        *destName = QVT::NewStringOrNullFromNarrow(target.destName);
    });
}

QVTError QVTEmbeddedGoToActionGetAnnotNo(QVTEmbeddedGoToAction action, int index, int* annotNo)
{
    return QVT_CALL({
        QVT_TARGET(action, index, annotNo);
        *annotNo = target.annotName.empty() ? QVT::ToInt(target.annotNo, qvtFunction, __LINE__) : -1;
    });
}

QVTError QVTEmbeddedGoToActionGetAnnotName(QVTEmbeddedGoToAction action, int index, QVTString* annotName)
{
    return QVT_CALL({
        QVT_TARGET(action, index, annotName);
        *annotName = QVT::NewStringOrNull(target.annotName);
    });
}
