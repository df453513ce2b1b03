// Viewer preferences: flags, enumerations, the page range and the number
// of copies.
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/catalog/Dictionary_ViewerPreferences.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_ViewerPreferences;

namespace {

class ViewerPreferences : public TypedValuesTest {};

TEST_F(ViewerPreferences, ReadingAndWritingRules)
{
    ExpectRoundTrips<Dictionary_ViewerPreferences>(
        Doc(),
        {
            {"<< >>", "<< >>"},
            // The writing order, whatever the file's; defaults write nothing.
            {"<< /NumCopies 3 /Duplex /Simplex /HideToolbar true /FitWindow false /ViewArea /ArtBox "
             "/Direction /R2L /PrintScaling /None /NonFullScreenPageMode /UseOC /PickTrayByPDFSize false >>",
             "<< /HideToolbar true /NonFullScreenPageMode /UseOC /Direction /R2L /ViewArea /ArtBox "
             "/PrintScaling /None /Duplex /Simplex /PickTrayByPDFSize false /NumCopies 3 >>"},
            {"<< /Direction /L2R /ViewClip /CropBox /PrintScaling /AppDefault /NumCopies 1 >>", "<< >>"},
            // Page ranges: pairs of the leading integers.
            {"<< /PrintPageRange [1 3 5 9] >>", "<< /PrintPageRange [1 3 5 9] >>"},
            {"<< /PrintPageRange [1 3 5] >>", "<< /PrintPageRange [1 3] >>"},
            {"<< /PrintPageRange [1 3 /X 9] >>", "<< /PrintPageRange [1 3] >>"},
            // What the members cannot take is kept as read: an unknown name,
            // a string, a range with a negative page or no pair, copies
            // outside 1 to 5.
            {"<< /Direction /Up /ViewArea (ArtBox) >>", "<< /Direction /Up /ViewArea (ArtBox) >>"},
            {"<< /PrintPageRange [1 3 -5 9] >>", "<< /PrintPageRange [1 3 -5 9] >>"},
            {"<< /PrintPageRange [1] >>", "<< /PrintPageRange [1] >>"},
            {"<< /NumCopies 6 >>", "<< /NumCopies 6 >>"},
            {"<< /NumCopies 300 >>", "<< /NumCopies 300 >>"},
        });

    const Dictionary_ViewerPreferences prefs(Doc(), Obj("<< /PickTrayByPDFSize false /NumCopies 0 /ViewArea /ArtBox >>"));
    EXPECT_EQ(prefs.pickTrayByPDFSize, Dictionary_ViewerPreferences::PickTrayByPDFSize::No);
    EXPECT_EQ(prefs.NumCopies, 1u);
    EXPECT_EQ(prefs.ViewArea, Dictionary_ViewerPreferences::Boundary::ArtBox);
    EXPECT_EQ(LastCode([&] { Dictionary_ViewerPreferences(Doc(), Obj("[1]")); }), "PDL::ERR_PDF_SYNTAX");

    // Values set by a caller outside what the entries take write nothing.
    Dictionary_ViewerPreferences set;
    set.NumCopies = 9;
    set.direction = static_cast<Dictionary_ViewerPreferences::Direction>(4);
    set.PrintPageRange = {2, 4};
    set.pickTrayByPDFSize = Dictionary_ViewerPreferences::PickTrayByPDFSize::Yes;
    EXPECT_EQ(Text(set.SaveSerialize()), Canon("<< /PickTrayByPDFSize true /PrintPageRange [2 4] >>"));
}

} // namespace
