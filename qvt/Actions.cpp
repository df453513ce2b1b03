// Actions made on a document at the C interface: go-to, remote and embedded
// go-to, launch, URI and named actions. Making one writes nothing into the
// document; it is stored where the caller attaches it.
#include "qvt/include/qvt.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/actions/EmbeddedGoToAction.h"
#include "pdl/dal/actions/LaunchAction.h"
#include "pdl/dal/actions/URIAction.h"
#include "pdl/dal/document/Document.h"
#include "qvt/ActionHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace DAL = Talvorennick::PDL::DAL;
namespace ADP = Talvorennick::PDL::ADP;

namespace {

QVTAction NewAction(DAL::Action* action)
{
    return QVT::Release(std::make_unique<QVT::Action>(DAL::Action::Ptr(action)));
}

} // namespace

QVTError QVTDocCreateGoToAction(QVTDocument document, QVTDestination destination, QVTGoToAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(destination);
        QVT_CHECK(action);
        const DAL::Destination::CorePtr core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const DAL::Destination::Ptr target = QVT::DestinationFor(destination, core);
        *action = NewAction(new DAL::GoToAction(core, target));
    });
}

QVTError QVTDocCreateRemoteGoToAction(QVTDocument document, const wchar_t* filePath, QVTDestination destination,
                                      int window, QVTRemoteGoToAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(filePath);
        QVT_CHECK(destination);
        QVT_CHECK(action);
        const DAL::Destination::CorePtr core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const DAL::Destination::Ptr target = QVT::DestinationFor(destination, core);
        const DAL::DestinationWindow opened = QVT::ToDestinationWindow(window, qvtFunction, __LINE__);
        *action = NewAction(new DAL::RemoteGoToAction(core, filePath, target, opened));
    });
}

QVTError QVTDocCreateEmbeddedGoToAction(QVTDocument document, const wchar_t* filePath, QVTDestination destination,
                                        int window, int numOfTargets, const int* relationships,
                                        const wchar_t** embeddedFileNames, const int* pageNumbers,
                                        const wchar_t** destNames, const int* annotNumbers,
                                        const wchar_t** annotNames, QVTEmbeddedGoToAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(filePath);
        QVT_CHECK(destination);
        QVT_CHECK(numOfTargets >= 1);
        QVT_CHECK(relationships);
        QVT_CHECK(embeddedFileNames);
        QVT_CHECK(pageNumbers);
        QVT_CHECK(destNames);
        QVT_CHECK(annotNumbers);
        QVT_CHECK(annotNames);
        QVT_CHECK(action);
        const DAL::Destination::CorePtr core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const DAL::Destination::Ptr target = QVT::DestinationFor(destination, core);
        const DAL::DestinationWindow opened = QVT::ToDestinationWindow(window, qvtFunction, __LINE__);

        typedef DAL::EmbeddedGoToAction::Target Target;
        std::vector<Target> targets;
        targets.reserve(static_cast<std::size_t>(numOfTargets));
        for (int j = 0; j < numOfTargets; ++j) {
            if (relationships[j] == 0) {
                targets.emplace_back();
                continue;
            }
            QVT_CHECK(relationships[j] == 1, j, relationships[j]);
            if (embeddedFileNames[j]) {
                targets.emplace_back(QVT::ToNarrow(embeddedFileNames[j]));
                continue;
            }
            const bool byIndex = annotNumbers[j] >= 0;
            if (pageNumbers[j] > 0) {
                const std::uint32_t page = static_cast<std::uint32_t>(pageNumbers[j]);
                if (byIndex) {
                    targets.emplace_back(page, static_cast<std::size_t>(annotNumbers[j]));
                } else {
                    QVT_CHECK(annotNames[j], j);
                    targets.emplace_back(page, std::wstring(annotNames[j]));
                }
                continue;
            }
            QVT_CHECK(destNames[j], j);
            const std::string destName = QVT::ToNarrow(destNames[j]);
            if (byIndex) {
                targets.emplace_back(destName, static_cast<std::size_t>(annotNumbers[j]));
            } else {
                QVT_CHECK(annotNames[j], j);
                targets.emplace_back(destName, std::wstring(annotNames[j]));
            }
        }
        *action = NewAction(new DAL::EmbeddedGoToAction(core, filePath, target, opened, targets));
    });
}

QVTError QVTDocCreateLaunchAction(QVTDocument document, const wchar_t* filePath, int window,
                                  const wchar_t* winDefDir, int winOperation, const wchar_t* winAppParams,
                                  QVTLaunchAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(filePath);
        QVT_CHECK(action);
        const DAL::Destination::CorePtr core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const DAL::DestinationWindow opened = QVT::ToDestinationWindow(window, qvtFunction, __LINE__);
        QVT_CHECK(static_cast<unsigned>(winOperation) <= static_cast<unsigned>(DAL::LaunchAction::WinOperation::print),
                  winOperation);
        *action = NewAction(new DAL::LaunchAction(core, filePath, opened, QVT::ToWide(winDefDir),
                                                  static_cast<DAL::LaunchAction::WinOperation>(winOperation),
                                                  QVT::ToWide(winAppParams)));
    });
}

QVTError QVTDocCreateURIAction(QVTDocument document, const wchar_t* uri, QVTBool isMap, QVTURIAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(uri);
        QVT_CHECK(action);
        const DAL::Destination::CorePtr core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        const ADP::ASCIIString ascii = ADP::ASCIIConvert(QVT::ToNarrow(uri));
        *action = NewAction(new DAL::URIAction(core, ascii, isMap != 0));
    });
}

QVTError QVTDocCreateNamedAction(QVTDocument document, const wchar_t* name, QVTNamedAction* action)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(name);
        QVT_CHECK(action);
        const DAL::Destination::CorePtr core = QVT::Cast<QVT::Document>(document).m_Document->GetCore();
        *action = NewAction(new DAL::NamedAction(core, QVT::ToNarrow(name)));
    });
}
