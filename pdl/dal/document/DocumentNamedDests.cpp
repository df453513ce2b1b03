// The document's named destinations: the document layer's values over the
// core's tables.
#include "pdl/dal/document/Document.h"

#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/NamedDestinationTables.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

Document::NamedDest ToValue(const std::string& name, const NamedDestValue& typed, const Core::Ptr& core)
{
    if (!typed.first.IsEmpty())
        return Document::NamedDest(Destination::Ptr(new Destination(false, typed.first, core)), Action::Ptr());
    const Action::Ptr action = Action::Create(typed.second, core);
    if (action->GetType() != Action::Type::GoTo)
        PDL_THROW(ERR_PDF_STRUCTURE, name, static_cast<std::uint32_t>(action->GetType()));
    return Document::NamedDest(Destination::Ptr(), action);
}

// A stored destination is local and explicit.
ADP::DestinationPtr ToTyped(const std::string& name, const Destination::Ptr& destination)
{
    if (destination->IsNamed())
        PDL_THROW(ERR_WRONG_PARAM, name);
    if (destination->IsRemote())
        PDL_THROW(ERR_WRONG_PARAM, name);
    return destination->MakeADPObjectD();
}

} // namespace

std::set<std::string> Document::GetNamedDestsNames() const
{
    return NamesDestsGetNames(DocCore->Catalog);
}

std::map<std::string, Document::NamedDest> Document::GetNamedDests() const
{
    std::map<std::string, NamedDest> result;
    for (const auto& entry : NamesDestsGet(DocCore->Catalog))
        result.emplace_hint(result.end(), entry.first, ToValue(entry.first, entry.second, DocCore));
    return result;
}

Document::NamedDest Document::GetNamedDest(const std::string& name) const
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const NamedDestTable& table = DocCore->GetNamedDests();
    const auto entry = table.find(name);
    if (entry == table.end())
        PDL_THROW(ERR_OBJECT_NOT_FOUND, name);
    return ToValue(name, entry->second, DocCore);
}

std::set<std::string> Document::GetNamedDestsNamesToPages() const
{
    std::set<std::string> names;
    for (const auto& entry : NamesDestsGet(DocCore->Catalog, true)) {
        try {
            const NamedDest value = ToValue(entry.first, entry.second, DocCore);
            Destination::Ptr target =
                value.first ? value.first : boost::static_pointer_cast<GoToAction>(value.second)->GetDestination();
            if (target->IsNamed() && !target->IsRemote())
                target = target->GetNamedDestination();
            if (!target->IsExplicit() || target->IsRemote())
                continue;
            // A page number is no page of this document: local targets are
            // page objects, and the object must be one of the page list.
            const ADP::DestinationPtr typed = target->MakeADPObjectD();
            if (typed->Page.IsEmpty())
                continue;
            target->GetPageNo();
            names.insert(entry.first);
        } catch (const CEL::Errors& errors) {
            COS::ReportWarning(errors);
        }
    }
    return names;
}

void Document::SetNamedDest(const std::string& name, const Destination::Ptr destination)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    NamedDestValue value;
    if (destination)
        value.first = ToTyped(name, destination);
    DocCore->DropNamedDests();
    NamesDestsSet(DocCore->DocumentADP, DocCore->Catalog, name, value);
}

void Document::SetNamedDest(const std::string& name, const Action::Ptr action)
{
    if (name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    NamedDestValue value;
    if (action)
        value.second = MakeActionFor(*action, DocCore);
    DocCore->DropNamedDests();
    NamesDestsSet(DocCore->DocumentADP, DocCore->Catalog, name, value);
}

void Document::SetNamedDests(const std::map<std::string, NamedDest>& table)
{
    NamedDestTable typed;
    for (const auto& entry : table) {
        if (entry.second.first)
            typed[entry.first].first = ToTyped(entry.first, entry.second.first);
        else if (entry.second.second)
            typed[entry.first].second = MakeActionFor(*entry.second.second, DocCore);
        else
            PDL_THROW(ERR_WRONG_PARAM, entry.first);
    }
    DocCore->DropNamedDests();
    NamesDestsSet(DocCore->DocumentADP, DocCore->Catalog, typed);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
