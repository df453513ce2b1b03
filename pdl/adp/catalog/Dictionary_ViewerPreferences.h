#pragma once
// The viewer preferences (the catalog's /ViewerPreferences): how a viewer
// presents and prints the document. Every entry is a plain value; a member at
// its default writes nothing.
#include <cstdint>
#include <vector>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_ViewerPreferences : public TypedDictionary<Dictionary_ViewerPreferences> {
    PDL_ADP_TYPED(Dictionary_ViewerPreferences)
    enum class NonFullScreenPageMode : std::int32_t { UseNone = 0, UseOutlines = 1, UseThumbs = 2, UseOC = 3 };
    enum class Direction : std::int32_t { L2R = 0, R2L = 1 };
    enum class Boundary : std::int32_t { MediaBox = 0, CropBox = 1, BleedBox = 2, TrimBox = 3, ArtBox = 4 };
    enum class PrintScaling : std::int32_t { None = 0, AppDefault = 1 };
    enum class Duplex : std::int32_t { Unset = 0, Simplex = 1, DuplexFlipShortEdge = 2, DuplexFlipLongEdge = 3 };
    // A boolean entry in three states, so that an explicit false is kept.
    enum class PickTrayByPDFSize : std::int32_t { Unset = 0, Yes = 1, No = 2 };

    bool HideToolbar = false;
    bool HideMenubar = false;
    bool HideWindowUI = false;
    bool FitWindow = false;
    bool CenterWindow = false;
    bool DisplayDocTitle = false;
    NonFullScreenPageMode nonFullScreenPageMode = NonFullScreenPageMode::UseNone;
    Direction direction = Direction::L2R;
    Boundary ViewArea = Boundary::CropBox;
    Boundary ViewClip = Boundary::CropBox;
    Boundary PrintArea = Boundary::CropBox;
    Boundary PrintClip = Boundary::CropBox;
    PrintScaling printScaling = PrintScaling::AppDefault;
    Duplex duplex = Duplex::Unset;
    PickTrayByPDFSize pickTrayByPDFSize = PickTrayByPDFSize::Unset;
    // Pairs of first and last page. Read: the leading integers, an odd last
    // one dropped; a list with a negative value, or with fewer than two
    // values, is kept as read instead.
    std::vector<std::uint32_t> PrintPageRange;
    // 2 to 5 are held and written; any other value is held as 1 and writes
    // nothing (a file's value other than 1 to 5 is kept as read).
    std::uint8_t NumCopies = 1;
};

typedef Dictionary_ViewerPreferences::Ptr Dictionary_ViewerPreferencesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
