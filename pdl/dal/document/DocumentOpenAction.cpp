// The open action: the catalog's /OpenAction in its five typed forms (an
// explicit destination, a name, a string, a destination dictionary, an
// action dictionary), read as a destination or an action.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> CatalogPtr;
typedef decltype(ADP::Dictionary_Catalog::OpenAction) OpenActionForms;

CatalogPtr CatalogOf(const Core& core)
{
    if (core.Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return core.Catalog;
}

bool AnySet(const OpenActionForms& forms)
{
    return !forms.Dest.IsEmpty() || !forms.DestName.IsEmpty() || !forms.DestString.IsEmpty() ||
           !forms.DestDictionary.IsEmpty() || !forms.Action.IsEmpty();
}

} // namespace

Document::OpenAction Document::GetOpenAction() const
{
    CatalogPtr catalog = CatalogOf(*DocCore);
    const OpenActionForms forms = catalog->OpenAction;
    typedef boost::shared_ptr<Destination> DestinationPtr;
    if (!forms.Dest.IsEmpty())
        return OpenAction(DestinationPtr(new Destination(false, forms.Dest, DocCore)), Action::Ptr());
    if (!forms.DestName.IsEmpty())
        return OpenAction(DestinationPtr(new Destination(false, forms.DestName, DocCore)), Action::Ptr());
    if (!forms.DestString.IsEmpty())
        return OpenAction(DestinationPtr(new Destination(false, forms.DestString, DocCore)), Action::Ptr());
    if (!forms.DestDictionary.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Destination> dictionary = forms.DestDictionary;
        if (!dictionary->D.IsEmpty())
            return OpenAction(DestinationPtr(new Destination(false, dictionary->D, DocCore)), Action::Ptr());
        if (!dictionary->D_Name.IsEmpty())
            return OpenAction(DestinationPtr(new Destination(false, dictionary->D_Name, DocCore)), Action::Ptr());
        if (!dictionary->D_ByteString.IsEmpty())
            return OpenAction(DestinationPtr(new Destination(false, dictionary->D_ByteString, DocCore)),
                              Action::Ptr());
        return OpenAction();
    }
    if (!forms.Action.IsEmpty())
        return OpenAction(DestinationPtr(), Action::Create(forms.Action, DocCore));
    return OpenAction();
}

void Document::SetOpenAction(boost::shared_ptr<Destination> destination)
{
    CatalogPtr catalog = CatalogOf(*DocCore);
    OpenActionForms forms;
    if (destination) {
        if (destination->IsRemote() || destination->GetCore() != DocCore)
            PDL_THROW(ERR_WRONG_PARAM);
        if (destination->IsExplicit())
            forms.Dest = destination->MakeADPObjectD();
        else if (!destination->GetName().empty())
            forms.DestName = destination->MakeADPObjectN();
        else
            forms.DestString = destination->MakeADPObjectS();
    } else if (!AnySet(catalog->OpenAction)) {
        return;
    }
    catalog.MarkModified();
    catalog->OpenAction = forms;
}

void Document::SetOpenAction(boost::shared_ptr<Action> action)
{
    CatalogPtr catalog = CatalogOf(*DocCore);
    OpenActionForms forms;
    if (action)
        forms.Action = MakeActionFor(*action, DocCore);
    else if (!AnySet(catalog->OpenAction))
        return;
    catalog.MarkModified();
    catalog->OpenAction = forms;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
