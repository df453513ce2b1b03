#include "pdl/dal/actions/Action.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/dal/actions/EmbeddedGoToAction.h"
#include "pdl/dal/actions/LaunchAction.h"
#include "pdl/dal/actions/URIAction.h"
#include "pdl/dal/forms/HideAction.h"
#include "pdl/dal/forms/ResetFormAction.h"
#include "pdl/dal/forms/SubmitFormAction.h"
#include "pdl/dal/media/RenditionAction.h"

// The factory of the action kinds: the one place that knows every kind, so
// that the action base includes none of them.

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {
typedef Action::Type Kind;
} // namespace

Action::Ptr Action::Create(Action::DictionaryPtr dictionary, boost::shared_ptr<Core> core)
{
    if (dictionary.IsEmpty() || !core)
        PDL_THROW(ERR_WRONG_PARAM);
    const std::uint32_t type = static_cast<std::uint32_t>(dictionary->s);
    if (type > static_cast<std::uint32_t>(Kind::GoTo3DView))
        PDL_THROW(ERR_INCONSISTENCY, type);
    switch (dictionary->s) {
    case Kind::GoTo:
        return Ptr(new GoToAction(dictionary, core));
    case Kind::GoToR:
        return Ptr(new RemoteGoToAction(dictionary, core));
    case Kind::GoToE:
        return Ptr(new EmbeddedGoToAction(dictionary, core));
    case Kind::Named:
        return Ptr(new NamedAction(dictionary, core));
    case Kind::Launch:
        return Ptr(new LaunchAction(dictionary, core));
    case Kind::URI:
        return Ptr(new URIAction(dictionary, core));
    case Kind::Rendition:
        return Ptr(new RenditionAction(dictionary, core));
    case Kind::Hide:
        return Ptr(new HideAction(dictionary, core));
    case Kind::SubmitForm:
        return Ptr(new SubmitFormAction(dictionary, core));
    case Kind::ResetForm:
        return Ptr(new ResetFormAction(dictionary, core));
    default:
        return Ptr(new OtherAction(dictionary, core));
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
