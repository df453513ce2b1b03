/*
 * Maps the viewer preferences between dictionary entries and members. The schema at the end joins
 * three kinds of entry: booleans bound directly, names translated through a two-way table, and
 * three entries with a reader and writer pair of their own. Such a reader stores into the
 * preferences only after its checks have passed, and otherwise returns false with the member
 * unchanged. Such a writer returns the empty pointer when there is nothing to write.
 */
#include "pdl/adp/catalog/Dictionary_ViewerPreferences.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_ViewerPreferences Prefs;

const Bimap<COS::NameString, Prefs::NonFullScreenPageMode>& ViewerPageModes()
{
    // Built on the first call and shared by later ones; the language makes that first
    // initialisation thread-safe. The other tables below work the same way.
    static const Bimap<COS::NameString, Prefs::NonFullScreenPageMode> table = {
        {COS::NameConvert("UseNone"), Prefs::NonFullScreenPageMode::UseNone},
        {COS::NameConvert("UseOutlines"), Prefs::NonFullScreenPageMode::UseOutlines},
        {COS::NameConvert("UseThumbs"), Prefs::NonFullScreenPageMode::UseThumbs},
        {COS::NameConvert("UseOC"), Prefs::NonFullScreenPageMode::UseOC}};
    return table;
}

const Bimap<COS::NameString, Prefs::Direction>& Directions()
{
    static const Bimap<COS::NameString, Prefs::Direction> table = {{COS::NameConvert("L2R"), Prefs::Direction::L2R},
                                                                   {COS::NameConvert("R2L"), Prefs::Direction::R2L}};
    return table;
}

const Bimap<COS::NameString, Prefs::Boundary>& Boundaries()
{
    // One table serves four entries, /ViewArea, /ViewClip, /PrintArea and /PrintClip, so a name
    // added here is accepted for all of them.
    static const Bimap<COS::NameString, Prefs::Boundary> table = {
        {COS::NameConvert("MediaBox"), Prefs::Boundary::MediaBox},
        {COS::NameConvert("CropBox"), Prefs::Boundary::CropBox},
        {COS::NameConvert("BleedBox"), Prefs::Boundary::BleedBox},
        {COS::NameConvert("TrimBox"), Prefs::Boundary::TrimBox},
        {COS::NameConvert("ArtBox"), Prefs::Boundary::ArtBox}};
    return table;
}

const Bimap<COS::NameString, Prefs::PrintScaling>& Scalings()
{
    static const Bimap<COS::NameString, Prefs::PrintScaling> table = {
        {COS::NameConvert("None"), Prefs::PrintScaling::None},
        {COS::NameConvert("AppDefault"), Prefs::PrintScaling::AppDefault}};
    return table;
}

const Bimap<COS::NameString, Prefs::Duplex>& Duplexes()
{
    // Unset has no row because no name stands for it: it is the member's default, which the schema
    // omits.
    static const Bimap<COS::NameString, Prefs::Duplex> table = {
        {COS::NameConvert("Simplex"), Prefs::Duplex::Simplex},
        {COS::NameConvert("DuplexFlipShortEdge"), Prefs::Duplex::DuplexFlipShortEdge},
        {COS::NameConvert("DuplexFlipLongEdge"), Prefs::Duplex::DuplexFlipLongEdge}};
    return table;
}

bool ReadPickTray(Prefs& prefs, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    bool pick = false;
    if (!GetBoolean(document, value, pick, required))
        return false;
    // An explicit false becomes No and not Unset, so WritePickTray can write it back.
    prefs.pickTrayByPDFSize = pick ? Prefs::PickTrayByPDFSize::Yes : Prefs::PickTrayByPDFSize::No;
    return true;
}

COS::ObjectPtr WritePickTray(const Prefs& prefs)
{
    switch (prefs.pickTrayByPDFSize) {
    case Prefs::PickTrayByPDFSize::Yes:
        return MakeBoolean(true);
    case Prefs::PickTrayByPDFSize::No:
        return MakeBoolean(false);
    default:
        return COS::ObjectPtr();
    }
}

bool ReadPageRange(Prefs& prefs, Document& document, const COS::ConstObjectPtr& value, bool)
{
    // Reading stops at the first element that is no integer, keeping those
    // before it.
    std::vector<long long> read;
    // The result is not tested, because a false one still leaves the leading elements in the
    // vector: [1 3 5 /X] gives 1, 3, 5.
    GetArrayOfInteger(document, value, read, false);
    if (read.size() < 2)
        return false;
    // Integer division drops an unpaired last value: with five values 5 / 2 * 2 is 4, so 1 3 5 7 9
    // keeps 1 3 5 7.
    read.resize(read.size() / 2 * 2);
    std::vector<std::uint32_t> range;
    for (const long long page : read) {
        // Checked in 64 bits before the cast, which would wrap 4294967296 to page 0. One bad value
        // refuses the whole list, but a dropped odd value is not looked at.
        if (page < 0 || page > UINT32_MAX)
            return false;
        range.push_back(static_cast<std::uint32_t>(page));
    }
    prefs.PrintPageRange.swap(range);
    return true;
}

COS::ObjectPtr WritePageRange(const Prefs& prefs)
{
    return prefs.PrintPageRange.empty() ? COS::ObjectPtr() : MakeArrayOfInteger(prefs.PrintPageRange);
}

// 1 lies outside because it is the default: the reader accepts it separately and the writer omits
// it.
bool CopiesHeld(long long copies) { return copies >= 2 && copies <= 5; }

bool ReadNumCopies(Prefs& prefs, Document& document, const COS::ConstObjectPtr& value, bool)
{
    long long copies = 0;
    // 0 and 6 return false and leave NumCopies as it was; 1 and 3 are stored. What passes is at
    // most 5, so the cast below loses nothing.
    if (!GetInteger(document, value, copies, false) || (copies != 1 && !CopiesHeld(copies)))
        return false;
    prefs.NumCopies = static_cast<std::uint8_t>(copies);
    return true;
}

COS::ObjectPtr WriteNumCopies(const Prefs& prefs)
{
    return CopiesHeld(prefs.NumCopies) ? MakeInteger(prefs.NumCopies) : COS::ObjectPtr();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_ViewerPreferences)
{
    // Each OmitDefault() follows the member it concerns, so a new member needs its own call right
    // after it. The three custom entries have none: their writers decide by returning the empty
    // pointer.
    return Schema<Self>()
        .Member("HideToolbar", &Self::HideToolbar)
        .OmitDefault()
        .Member("HideMenubar", &Self::HideMenubar)
        .OmitDefault()
        .Member("HideWindowUI", &Self::HideWindowUI)
        .OmitDefault()
        .Member("FitWindow", &Self::FitWindow)
        .OmitDefault()
        .Member("CenterWindow", &Self::CenterWindow)
        .OmitDefault()
        .Member("DisplayDocTitle", &Self::DisplayDocTitle)
        .OmitDefault()
        .Member("NonFullScreenPageMode", &Self::nonFullScreenPageMode, ViewerPageModes())
        .OmitDefault()
        .Member("Direction", &Self::direction, Directions())
        .OmitDefault()
        .Member("ViewArea", &Self::ViewArea, Boundaries())
        .OmitDefault()
        .Member("ViewClip", &Self::ViewClip, Boundaries())
        .OmitDefault()
        .Member("PrintArea", &Self::PrintArea, Boundaries())
        .OmitDefault()
        .Member("PrintClip", &Self::PrintClip, Boundaries())
        .OmitDefault()
        .Member("PrintScaling", &Self::printScaling, Scalings())
        .OmitDefault()
        .Member("Duplex", &Self::duplex, Duplexes())
        .OmitDefault()
        .Custom("PickTrayByPDFSize", &ReadPickTray, &WritePickTray)
        .Custom("PrintPageRange", &ReadPageRange, &WritePageRange)
        .Custom("NumCopies", &ReadNumCopies, &WriteNumCopies);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
