// The open action of a document: a destination or an action, read and set.
#include "qvt/include/qvt.h"

#include <memory>

#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;

QVTError QVTDocGetOpenAction(QVTDocument document, QVTDestination* destination, QVTAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(destination);
        QVT_CHECK(action);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const DAL::Document::OpenAction value = doc.m_Document->GetOpenAction();
        *destination = nullptr;
        *action = nullptr;
        if (value.first)
            *destination = QVT::Release(std::make_unique<QVT::Destination>(value.first));
        else if (value.second)
            *action = QVT::Release(std::make_unique<QVT::Action>(value.second));
    });
}

QVTError QVTDocSetOpenAction(QVTDocument document, QVTDestination destination, QVTAction action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(!(destination && action));
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        if (destination)
            doc.m_Document->SetOpenAction(QVT::Cast<QVT::Destination>(destination).m_Destination);
        else if (action)
            doc.m_Document->SetOpenAction(QVT::Cast<QVT::Action>(action).m_Action);
        else
            doc.m_Document->SetOpenAction(boost::shared_ptr<DAL::Destination>());
    });
}
