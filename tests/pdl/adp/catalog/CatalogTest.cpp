// The catalog: what it accepts, its fixed write order, the five forms of
// /OpenAction, the /Dests dictionary and the /URI dictionary, and damaged
// entries that leave the catalog readable.
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/colors/Dictionary_PDF_X_OutputIntent.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/actions/Dictionary_URI.h"
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Catalog;

namespace {

class Catalog : public TypedValuesTest {};

TEST_F(Catalog, CreateTakesACatalogByItsTypeOrItsPages)
{
    EXPECT_FALSE(Dictionary_Catalog::Create(Doc(), Obj("<< /Type /Catalog /Pages 2 0 R >>"), true).IsEmpty());
    // Without /Type, as peers open it, the page tree tells.
    EXPECT_FALSE(Dictionary_Catalog::Create(Doc(), Obj("<< /Pages 2 0 R >>"), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Catalog::Create(Doc(), Obj("<< /Lang (en) >>"), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Catalog::Create(Doc(), Obj("<< /Type /Pages /Pages 2 0 R >>"), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Catalog::Create(Doc(), Obj("[1 2]"), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Catalog::Create(Doc(), Obj("5 0 R"), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Catalog::Create(Doc(), Obj("1 0 R"), true).IsEmpty());

    // The parser: a wrong /Type fails, a missing one or a missing /Pages
    // does not (a new document's catalog has no page tree yet).
    EXPECT_EQ(LastCode([&] { Dictionary_Catalog(Doc(), Obj("<< /Type /Pages /Pages 2 0 R >>")); }),
              "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { Dictionary_Catalog(Doc(), Obj("[1]")); }), "PDL::ERR_PDF_SYNTAX");
    const Dictionary_Catalog bare(Doc(), Obj("<< /Type /Catalog /Pages null >>"));
    EXPECT_TRUE(bare.Pages.IsEmpty());
    const Dictionary_Catalog untyped(Doc(), Obj("<< /Pages 2 0 R >>"));
    EXPECT_EQ(untyped.Pages.GetObjID(), Ref(2)->id);
    EXPECT_EQ(Text(untyped.SaveSerialize()), Canon("<< /Type /Catalog /Pages 2 0 R >>"));
}

TEST_F(Catalog, EntriesAreWrittenInTheirFixedOrderWithUnmodelledOnesLast)
{
    ExpectRoundTrips<Dictionary_Catalog>(
        Doc(),
        {
            // Modelled keys in table order whatever the file's order; an
            // extensions dictionary the class does not model is kept, last.
            {"<< /Extensions << /ADBE << /BaseVersion /1.7 >> >> /Lang (en) /Outlines 9 0 R /Pages 2 0 R "
             "/Type /Catalog /Version /1.7 /AcroForm 10 0 R /Names 10 0 R /PageMode /UseOutlines >>",
             "<< /Type /Catalog /Version /1.7 /Pages 2 0 R /Names 10 0 R /PageMode /UseOutlines /Outlines 9 0 R "
             "/AcroForm 10 0 R /Lang (en) /Extensions << /ADBE << /BaseVersion /1.7 >> >> >>"},
            // Layouts and modes: a listed name is written back; the default,
            // an unknown name or a string reads as the default and is kept
            // as read.
            {"<< /Pages 2 0 R /PageLayout /TwoPageRight /PageMode /UseAttachments >>",
             "<< /Type /Catalog /Pages 2 0 R /PageLayout /TwoPageRight /PageMode /UseAttachments >>"},
            {"<< /Pages 2 0 R /PageLayout /SinglePage /PageMode /UseNone >>",
             "<< /Type /Catalog /Pages 2 0 R /PageLayout /SinglePage /PageMode /UseNone >>"},
            {"<< /Pages 2 0 R /PageLayout (TwoPageLeft) /PageMode /Other >>",
             "<< /Type /Catalog /Pages 2 0 R /PageLayout (TwoPageLeft) /PageMode /Other >>"},
            // The three arrays keep every position.
            {"<< /Pages 2 0 R /OutputIntents [10 0 R 7] /Threads [] >>",
             "<< /Type /Catalog /Pages 2 0 R /Threads [] /OutputIntents [10 0 R 7] >>"},
            {"<< /Pages 2 0 R /URI << /Base (http://a/) /Type /URI >> /NeedsRendering true >>",
             "<< /Type /Catalog /Pages 2 0 R /URI << /Base (http://a/) /Type /URI >> /NeedsRendering true >>"},
        });

    const Dictionary_Catalog catalog(
        Doc(), Obj("<< /Pages 2 0 R /PageLayout /TwoPageRight /PageMode /UseOC /DefaultRGB /DeviceRGB >>"));
    EXPECT_EQ(catalog.pageLayout, Dictionary_Catalog::PageLayout::TwoPageRight);
    EXPECT_EQ(catalog.pageMode, Dictionary_Catalog::PageMode::UseOC);
    EXPECT_FALSE(catalog.DefaultRGB.IsEmpty());
    Dictionary_Catalog defaults(Doc(), Obj("<< /Pages 2 0 R /PageLayout /SinglePage /PageMode /UseNone >>"));
    EXPECT_EQ(defaults.pageLayout, Dictionary_Catalog::PageLayout::SinglePage);
    EXPECT_EQ(defaults.pageMode, Dictionary_Catalog::PageMode::UseNone);
    // A value set by a caller replaces the kept entry; the default or a value
    // outside the list writes nothing.
    Dictionary_Catalog set(Doc(), Obj("<< /Pages 2 0 R >>"));
    set.pageLayout = Dictionary_Catalog::PageLayout::TwoColumnLeft;
    set.pageMode = static_cast<Dictionary_Catalog::PageMode>(9);
    EXPECT_EQ(Text(set.SaveSerialize()), Canon("<< /Type /Catalog /Pages 2 0 R /PageLayout /TwoColumnLeft >>"));

    // A new catalog, filled by a caller.
    Dictionary_Catalog made;
    made.Pages = Dictionary_Catalog::Create(Doc(), Obj("1 0 R"), false)->Pages;
    made.pageLayout = Dictionary_Catalog::PageLayout::OneColumn;
    made.Lang = ADP::TextString::Create(Doc(), Obj("(de)"), false);
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /Catalog /Pages 2 0 R /PageLayout /OneColumn /Lang (de) >>"));
}

TEST_F(Catalog, TheFiveFormsOfTheOpenAction)
{
    struct Case {
        const char* value;
        bool dest, name, string, destDictionary, action;
        const char* written;
    };
    // Object 4 is a dictionary without /S: a destination dictionary and,
    // having no /Type, an action as well.
    const Case cases[] = {
        {"[3 0 R /Fit]", true, false, false, false, false, "[3 0 R /Fit]"},
        {"/Chapter", false, true, false, false, false, "/Chapter"},
        {"(Chapter)", false, false, true, false, false, "(Chapter)"},
        {"<< /Type /Action /S /GoTo /D [3 0 R /Fit] >>", false, false, false, false, true,
         "<< /Type /Action /S /GoTo /D [3 0 R /Fit] >>"},
        {"4 0 R", false, false, false, true, true, "4 0 R"},
        {"9 0 R", true, false, false, false, false, "9 0 R"},
        {"5", false, false, false, false, false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const Dictionary_Catalog catalog(Doc(), Obj(std::string("<< /Pages 2 0 R /OpenAction ") + c.value + " >>"));
        EXPECT_EQ(!catalog.OpenAction.Dest.IsEmpty(), c.dest);
        EXPECT_EQ(!catalog.OpenAction.DestName.IsEmpty(), c.name);
        EXPECT_EQ(!catalog.OpenAction.DestString.IsEmpty(), c.string);
        EXPECT_EQ(!catalog.OpenAction.DestDictionary.IsEmpty(), c.destDictionary);
        EXPECT_EQ(!catalog.OpenAction.Action.IsEmpty(), c.action);
        EXPECT_EQ(Text(catalog.SaveSerialize()),
                  Canon(std::string("<< /Type /Catalog /Pages 2 0 R /OpenAction ") + c.written + " >>"));
    }

    // Whoever sets one form empties the others; the one set is written.
    Dictionary_Catalog catalog(Doc(), Obj("<< /Pages 2 0 R /OpenAction [3 0 R /Fit] >>"));
    catalog.OpenAction = {};
    catalog.OpenAction.DestName = ADP::Name::Create(Doc(), Obj("/Intro"), false);
    EXPECT_EQ(Text(catalog.SaveSerialize()), Canon("<< /Type /Catalog /Pages 2 0 R /OpenAction /Intro >>"));
}

TEST_F(Catalog, TheDestsDictionarySortsItsValuesIntoThreeMaps)
{
    const Dictionary_Catalog catalog(
        Doc(), Obj("<< /Pages 2 0 R /Dests << /b [3 0 R /Fit] /a << /D [3 0 R /XYZ 0 0 0] >> "
                   "/c << /Type /Action /S /URI /URI (x) >> /d 4 0 R >> >>"));
    ASSERT_FALSE(catalog.Dests.IsEmpty());
    EXPECT_EQ(catalog.Dests->EntriesA.count("b"), 1u);
    EXPECT_EQ(catalog.Dests->EntriesB.count("a"), 1u);
    EXPECT_EQ(catalog.Dests->EntriesB.count("d"), 1u);
    EXPECT_EQ(catalog.Dests->EntriesC.count("c"), 1u);
    // Explicit destinations, then destination dictionaries, then actions.
    EXPECT_EQ(Text(catalog.Dests->SaveSerialize()),
              Canon("<< /b [3 0 R /Fit] /a << /D [3 0 R /XYZ 0 0 null] >> /d 4 0 R /c << /Type /Action /S /URI /URI (x) >> >>"));
}

TEST_F(Catalog, TheURIDictionary)
{
    ExpectRoundTrips<ADP::Dictionary_URI>(Doc(), {
                                                     {"<< /Base (abc) >>", "<< /Base (abc) >>"},
                                                     {"<< >>", "<< >>"},
                                                     // Not 7-bit, or not a string: kept as read.
                                                     {"<< /Base <E9> >>", "<< /Base <E9> >>"},
                                                     {"<< /Base 5 >>", "<< /Base 5 >>"},
                                                 });
    const ADP::Dictionary_URI uri(Doc(), Obj("<< /Base (http://example.org/) >>"));
    EXPECT_EQ(ADP::ASCIIConvert(uri.Base), "http://example.org/");
    EXPECT_TRUE(ADP::Dictionary_URI::Create(Doc(), Obj("(http://x/)"), false).IsEmpty());
}

TEST_F(Catalog, ADamagedDirectEntryIsKeptAsReadAndTheCatalogStillReads)
{
    // Each of these fails the strict reading of its member: the member stays
    // empty, a warning names the entry, and the value is written back as read.
    const char* const damaged[] = {
        "/PageLabels << /Nums 5 >>",
        "/Names << /Dests << /Names [(a)] >> >>",
        "/Outlines << /Count 2 /C [1 /Red 0] >>",
        "/ViewerPreferences [1 2]",
        "/Dests << /a [3 0 R /Fit] >> /Metadata << /Type /Metadata >>",
    };
    for (const char* entry : damaged) {
        SCOPED_TRACE(entry);
        m_Warnings.codes.clear();
        const std::string text = std::string("<< /Type /Catalog /Pages 2 0 R ") + entry + " >>";
        std::string written;
        EXPECT_EQ(LastCode([&] { written = Text(Dictionary_Catalog(Doc(), Obj(text)).SaveSerialize()); }), "");
        // Keys in the catalog's order, which is the order of the cases.
        EXPECT_EQ(written, Canon(text));
    }
    // Names: the damaged tree is kept inside the name dictionary, which reads.
    const Dictionary_Catalog names(Doc(), Obj("<< /Pages 2 0 R /Names << /Dests << /Names [(a)] >> >> >>"));
    EXPECT_FALSE(names.Names.IsEmpty());
    EXPECT_FALSE(m_Warnings.codes.empty());
}

} // namespace
