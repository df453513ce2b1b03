// The viewer preferences of the catalog, its page layout and its page mode.
// The preferences dictionary is made, directly inside the catalog, by the
// first setter that changes a value.
#include "pdl/ErrorCodes.h"
#include "pdl/dal/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> CatalogPtr;
typedef ADP::Dictionary_ViewerPreferences Prefs;
typedef ADP::Memory::SwapablePtr<Prefs> PrefsPtr;

CatalogPtr PreferencesCatalogOf(const Core& core)
{
    if (core.Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return core.Catalog;
}

// The member's value, or `absent` without a preferences dictionary.
template <class T>
T Get(const Core& core, T Prefs::*member, const T& absent)
{
    CatalogPtr catalog = PreferencesCatalogOf(core);
    if (catalog->ViewerPreferences.IsEmpty())
        return absent;
    PrefsPtr prefs = catalog->ViewerPreferences;
    return prefs.operator->()->*member;
}

// The preferences to change, marked for the next save: an indirect
// dictionary itself, one inside the catalog (or a new one) through the
// catalog.
PrefsPtr ForChange(const Core& core)
{
    CatalogPtr catalog = PreferencesCatalogOf(core);
    PrefsPtr prefs = catalog->ViewerPreferences;
    if (!prefs.IsEmpty() && prefs.IsIndirect()) {
        prefs.MarkModified();
        return prefs;
    }
    catalog.MarkModified();
    if (prefs.IsEmpty()) {
        prefs = PrefsPtr(new Prefs());
        catalog->ViewerPreferences = prefs;
    }
    return prefs;
}

template <class T>
void Set(const Core& core, T Prefs::*member, const T& value, const T& absent)
{
    if (Get(core, member, absent) == value)
        return;
    PrefsPtr prefs = ForChange(core);
    prefs.operator->()->*member = value;
}

template <class T>
void SetInCatalog(const Core& core, T ADP::Dictionary_Catalog::*member, const T& value)
{
    CatalogPtr catalog = PreferencesCatalogOf(core);
    if (catalog.operator->()->*member == value)
        return;
    catalog.MarkModified();
    catalog.operator->()->*member = value;
}

bool FullScreen(const Core& core)
{
    const CatalogPtr catalog = PreferencesCatalogOf(core);
    return catalog->pageMode == ADP::Dictionary_Catalog::PageMode::FullScreen;
}

} // namespace

bool Document::GetHideToolbar() const { return Get(*DocCore, &Prefs::HideToolbar, false); }
void Document::SetHideToolbar(bool value) { Set(*DocCore, &Prefs::HideToolbar, value, false); }
bool Document::GetHideMenubar() const { return Get(*DocCore, &Prefs::HideMenubar, false); }
void Document::SetHideMenubar(bool value) { Set(*DocCore, &Prefs::HideMenubar, value, false); }
bool Document::GetHideWindowUI() const { return Get(*DocCore, &Prefs::HideWindowUI, false); }
void Document::SetHideWindowUI(bool value) { Set(*DocCore, &Prefs::HideWindowUI, value, false); }
bool Document::GetFitWindow() const { return Get(*DocCore, &Prefs::FitWindow, false); }
void Document::SetFitWindow(bool value) { Set(*DocCore, &Prefs::FitWindow, value, false); }
bool Document::GetCenterWindow() const { return Get(*DocCore, &Prefs::CenterWindow, false); }
void Document::SetCenterWindow(bool value) { Set(*DocCore, &Prefs::CenterWindow, value, false); }
bool Document::GetDisplayDocTitle() const { return Get(*DocCore, &Prefs::DisplayDocTitle, false); }
void Document::SetDisplayDocTitle(bool value) { Set(*DocCore, &Prefs::DisplayDocTitle, value, false); }

Prefs::NonFullScreenPageMode Document::GetNonFullScreenPageMode() const
{
    const Prefs::NonFullScreenPageMode mode =
        Get(*DocCore, &Prefs::nonFullScreenPageMode, Prefs::NonFullScreenPageMode::UseNone);
    return FullScreen(*DocCore) ? mode : Prefs::NonFullScreenPageMode::UseNone;
}

void Document::SetNonFullScreenPageMode(Prefs::NonFullScreenPageMode value)
{
    if (!FullScreen(*DocCore))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    Set(*DocCore, &Prefs::nonFullScreenPageMode, value, Prefs::NonFullScreenPageMode::UseNone);
}

Prefs::Direction Document::GetDirection() const { return Get(*DocCore, &Prefs::direction, Prefs::Direction::L2R); }
void Document::SetDirection(Prefs::Direction value) { Set(*DocCore, &Prefs::direction, value, Prefs::Direction::L2R); }

Prefs::Boundary Document::GetViewArea() const { return Get(*DocCore, &Prefs::ViewArea, Prefs::Boundary::CropBox); }
void Document::SetViewArea(Prefs::Boundary value) { Set(*DocCore, &Prefs::ViewArea, value, Prefs::Boundary::CropBox); }
Prefs::Boundary Document::GetViewClip() const { return Get(*DocCore, &Prefs::ViewClip, Prefs::Boundary::CropBox); }
void Document::SetViewClip(Prefs::Boundary value) { Set(*DocCore, &Prefs::ViewClip, value, Prefs::Boundary::CropBox); }
Prefs::Boundary Document::GetPrintArea() const { return Get(*DocCore, &Prefs::PrintArea, Prefs::Boundary::CropBox); }
void Document::SetPrintArea(Prefs::Boundary value)
{
    Set(*DocCore, &Prefs::PrintArea, value, Prefs::Boundary::CropBox);
}
Prefs::Boundary Document::GetPrintClip() const { return Get(*DocCore, &Prefs::PrintClip, Prefs::Boundary::CropBox); }
void Document::SetPrintClip(Prefs::Boundary value)
{
    Set(*DocCore, &Prefs::PrintClip, value, Prefs::Boundary::CropBox);
}

Prefs::PrintScaling Document::GetPrintScaling() const
{
    return Get(*DocCore, &Prefs::printScaling, Prefs::PrintScaling::AppDefault);
}
void Document::SetPrintScaling(Prefs::PrintScaling value)
{
    Set(*DocCore, &Prefs::printScaling, value, Prefs::PrintScaling::AppDefault);
}

Prefs::Duplex Document::GetDuplex() const { return Get(*DocCore, &Prefs::duplex, Prefs::Duplex::Unset); }
void Document::SetDuplex(Prefs::Duplex value) { Set(*DocCore, &Prefs::duplex, value, Prefs::Duplex::Unset); }

Prefs::PickTrayByPDFSize Document::GetPickTrayByPDFSize() const
{
    return Get(*DocCore, &Prefs::pickTrayByPDFSize, Prefs::PickTrayByPDFSize::Unset);
}
void Document::SetPickTrayByPDFSize(Prefs::PickTrayByPDFSize value)
{
    Set(*DocCore, &Prefs::pickTrayByPDFSize, value, Prefs::PickTrayByPDFSize::Unset);
}

void Document::GetPrintPageRange(std::vector<std::uint32_t>& range) const
{
    range.clear();
    range = Get(*DocCore, &Prefs::PrintPageRange, std::vector<std::uint32_t>());
}

void Document::SetPrintPageRange(const std::vector<std::uint32_t>& range)
{
    if (range.size() % 2 != 0)
        PDL_THROW(ERR_WRONG_PARAM);
    Set(*DocCore, &Prefs::PrintPageRange, range, std::vector<std::uint32_t>());
}

std::uint32_t Document::GetNumCopies() const { return Get(*DocCore, &Prefs::NumCopies, std::uint8_t(1)); }

void Document::SetNumCopies(std::uint32_t count)
{
    if (count == 0 || count > 5)
        PDL_THROW(ERR_OUT_OF_RANGE, count);
    Set(*DocCore, &Prefs::NumCopies, static_cast<std::uint8_t>(count), std::uint8_t(1));
}

ADP::Dictionary_Catalog::PageLayout Document::GetPageLayout() const
{
    return PreferencesCatalogOf(*DocCore)->pageLayout;
}
void Document::SetPageLayout(ADP::Dictionary_Catalog::PageLayout value)
{
    SetInCatalog(*DocCore, &ADP::Dictionary_Catalog::pageLayout, value);
}
ADP::Dictionary_Catalog::PageMode Document::GetPageMode() const { return PreferencesCatalogOf(*DocCore)->pageMode; }
void Document::SetPageMode(ADP::Dictionary_Catalog::PageMode value)
{
    SetInCatalog(*DocCore, &ADP::Dictionary_Catalog::pageMode, value);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
