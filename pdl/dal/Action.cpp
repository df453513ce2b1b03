#include "pdl/dal/Action.h"

#include "pdl/adp/Destination.h"
#include "pdl/adp/Dictionary_Action.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Destination.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Action::S Kind;

} // namespace

Action::Ptr Action::Create(DictionaryPtr action, boost::shared_ptr<Core> core)
{
    if (action.IsEmpty() || !core)
        PDL_THROW(ERR_WRONG_PARAM);
    if (action->s == Kind::GoTo)
        return Ptr(new GoToAction(action, core));
    return Ptr(new OtherAction(action, core));
}

Action::Action(std::uint32_t type, DictionaryPtr source, boost::shared_ptr<Core> core)
    : m_Type(type), m_Source(std::move(source)), m_Core(std::move(core))
{
}

Action::~Action() = default;

Action::DictionaryPtr Action::CopySource() const
{
    const COS::ObjectPtr written = m_Source.operator->()->SaveSerialize();
    return DictionaryPtr(new ADP::Dictionary_Action(m_Core->DocumentADP, written));
}

GoToAction::GoToAction(DictionaryPtr action, boost::shared_ptr<Core> core)
    : Action(static_cast<std::uint32_t>(Kind::GoTo), action, core)
{
    const ADP::Dictionary_Action& typed = *action.operator->();
    if (!typed.GoTo_D.IsEmpty())
        m_Destination.reset(new Destination(false, typed.GoTo_D, core));
    else if (!typed.GoTo_D_Name.IsEmpty())
        m_Destination.reset(new Destination(false, typed.GoTo_D_Name, core));
    else if (!typed.GoTo_D_ByteString.IsEmpty())
        m_Destination.reset(new Destination(false, typed.GoTo_D_ByteString, core));
    else
        PDL_THROW(ERR_PDF_STRUCTURE);
}

GoToAction::GoToAction(boost::shared_ptr<Destination> destination)
    : Action(static_cast<std::uint32_t>(Kind::GoTo), DictionaryPtr(), boost::shared_ptr<Core>()),
      m_Destination(std::move(destination))
{
    if (!m_Destination)
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr GoToAction::MakeADPObject() const
{
    if (!m_Source.IsEmpty())
        return CopySource();
    DictionaryPtr typed(new ADP::Dictionary_Action());
    typed->s = Kind::GoTo;
    if (m_Destination->IsExplicit())
        typed->GoTo_D = m_Destination->MakeADPObjectD();
    else if (!m_Destination->GetName().empty())
        typed->GoTo_D_Name = m_Destination->MakeADPObjectN();
    else
        typed->GoTo_D_ByteString = m_Destination->MakeADPObjectS();
    return typed;
}

boost::shared_ptr<Core> GoToAction::GetCore() const
{
    return m_Core ? m_Core : m_Destination->GetCore();
}

OtherAction::OtherAction(DictionaryPtr action, boost::shared_ptr<Core> core)
    : Action(static_cast<std::uint32_t>(action->s), action, core)
{
}

Action::DictionaryPtr OtherAction::MakeADPObject() const { return CopySource(); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
