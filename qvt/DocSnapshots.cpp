// Snapshots of a document through the C interface: taking one, undoing and
// redoing, and the number of steps each way.
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"

using namespace Talvorennick;

QVTError QVTDocTakeSnapshot(QVTDocument document)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT::Cast<QVT::Document>(document).m_Document->TakeSnapshot();
    });
}

QVTError QVTDocUndo(QVTDocument document, QVTBool keepForRedo)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT::Cast<QVT::Document>(document).m_Document->Undo(keepForRedo != 0);
    });
}

QVTError QVTDocGetNumOfUndoSteps(QVTDocument document, int* count)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(count);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        *count = QVT::ToInt(handle.m_Document->GetUndoSteps(), qvtFunction, __LINE__);
    });
}

QVTError QVTDocRedo(QVTDocument document)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT::Cast<QVT::Document>(document).m_Document->Redo();
    });
}

QVTError QVTDocGetNumOfRedoSteps(QVTDocument document, int* count)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(count);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        *count = QVT::ToInt(handle.m_Document->GetRedoSteps(), qvtFunction, __LINE__);
    });
}
