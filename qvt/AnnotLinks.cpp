// Links through the C interface: the creator and what a link does, how it
// is highlighted and where it is active.
#include <vector>

#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/annotations/Link.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Converters.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

typedef DAL::Link::HighlightingMode Mode;

static_assert(static_cast<int>(Mode::N) == 0 && static_cast<int>(Mode::I) == 1 && static_cast<int>(Mode::O) == 2 &&
                  static_cast<int>(Mode::P) == 3,
              "the public highlighting modes");

// The action behind a handle that may be null (no action), for a link of
// the document of `core`; an action of another document would be written
// with references into that document's objects: "QVT::ErrorCode::wrongParam".
DAL::Action::Ptr ActionOrNone(QVTAction action, const boost::shared_ptr<DAL::Core>& core)
{
    if (!action)
        return DAL::Action::Ptr();
    const DAL::Action::Ptr held = QVT::Cast<QVT::Action>(action).m_Action;
    if (held->GetCore() != core)
        QVT_THROW(QVT::ErrorCode::wrongParam);
    return held;
}

DAL::Destination::Ptr DestinationOrNone(QVTDestination destination, const boost::shared_ptr<DAL::Core>& core)
{
    return destination ? QVT::DestinationFor(destination, core) : DAL::Destination::Ptr();
}

} // namespace

QVTError QVTPageCreateRootLinkAnnot(QVTPage page, const QVTQuadrilateral* quads, int count,
                                    QVTDestination destination, QVTAction action, const wchar_t* name,
                                    QVTLinkAnnot* annot)
{
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(quads);
        QVT_CHECK(count >= 1, count);
        QVT_CHECK(!destination != !action, !destination, !action);
        QVT_CHECK(annot);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        const DAL::Destination::Ptr target = DestinationOrNone(destination, held->GetCore());
        const DAL::Action::Ptr run = ActionOrNone(action, held->GetCore());
        const DAL::QuadPointsUS converted = QVT::ToUserSpaceQuads(*held, quads, count);
        *annot = QVT::NewAnnotHandle(held->AddRootLink(converted, run, target, QVT::ToWide(name)));
    });
}

QVTError QVTLinkAnnotGetAction(QVTLinkAnnot link, QVTAction* action)
{
    return QVT_CALL({
        QVT_CHECK(link);
        QVT_CHECK(action);
        const DAL::Action::Ptr found = QVT::AnnotOf<DAL::Link>(link)->GetAction();
        *action = found ? QVT::Release(std::make_unique<QVT::Action>(found)) : nullptr;
    });
}

QVTError QVTLinkAnnotSetAction(QVTLinkAnnot link, QVTAction action)
{
    return QVT_CALL({
        QVT_CHECK(link);
        const DAL::Action::Ptr given = ActionOrNone(action, QVT::AnnotOf(link)->GetCore());
        QVT::AnnotOf<DAL::Link>(link)->SetAction(given);
    });
}

QVTError QVTLinkAnnotGetDestination(QVTLinkAnnot link, QVTDestination* destination)
{
    return QVT_CALL({
        QVT_CHECK(link);
        QVT_CHECK(destination);
        const DAL::Destination::Ptr found = QVT::AnnotOf<DAL::Link>(link)->GetDestination();
        *destination = found ? QVT::Release(std::make_unique<QVT::Destination>(found)) : nullptr;
    });
}

QVTError QVTLinkAnnotSetDestination(QVTLinkAnnot link, QVTDestination destination)
{
    return QVT_CALL({
        QVT_CHECK(link);
        const DAL::Destination::Ptr given = DestinationOrNone(destination, QVT::AnnotOf(link)->GetCore());
        QVT::AnnotOf<DAL::Link>(link)->SetDestination(given);
    });
}

QVTError QVTLinkAnnotGetHighlightMode(QVTLinkAnnot link, int* mode)
{
    return QVT_CALL({
        QVT_CHECK(link);
        QVT_CHECK(mode);
        *mode = static_cast<int>(QVT::AnnotOf<DAL::Link>(link)->GetHighlightMode());
    });
}

QVTError QVTLinkAnnotSetHighlightMode(QVTLinkAnnot link, int mode)
{
    return QVT_CALL({
        QVT_CHECK(link);
        // The mode is tested after the handle's family, before the kind.
        QVT::AnnotOf(link);
        QVT_CHECK(mode >= 0 && mode <= static_cast<int>(Mode::P), mode);
        QVT::AnnotOf<DAL::Link>(link)->SetHighlightMode(static_cast<Mode>(mode));
    });
}

QVTError QVTLinkAnnotGetNumOfQuadrilaterals(QVTLinkAnnot link, int* count)
{
    return QVT_CALL({
        QVT_CHECK(link);
        QVT_CHECK(count);
        *count = QVT::ToInt(QVT::AnnotOf<DAL::Link>(link)->GetQuadPoints().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTLinkAnnotGetQuadrilaterals(QVTLinkAnnot link, QVTQuadrilateral* quads)
{
    return QVT_CALL({
        QVT_CHECK(link);
        QVT_CHECK(quads);
        const DAL::Link::Ptr held = QVT::AnnotOf<DAL::Link>(link);
        const DAL::QuadPointsUS found = held->GetQuadPoints();
        QVT::Convert(found, QVT::UserUnitOf(*held), quads);
    });
}

QVTError QVTLinkAnnotSetQuadrilaterals(QVTLinkAnnot link, const QVTQuadrilateral* quads, int count)
{
    return QVT_CALL({
        QVT_CHECK(link);
        QVT_CHECK(quads);
        QVT_CHECK(count >= 1, count);
        const DAL::Link::Ptr held = QVT::AnnotOf<DAL::Link>(link);
        held->SetQuadPoints(QVT::ToUserSpaceQuads(*held->GetPage(), quads, count));
    });
}
