// The viewer preferences, page layout and page mode of a document.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Checks the viewer preferences, page layout and page mode of a document, both through its getters
// and in the file it writes. Tests start from a document that counts as unmodified, from a new
// one, or from the small PDF that PrefsFixture puts together. SavedCatalog saves the document and
// lets qpdf print the catalog, so what was written is judged by another program than the one that
// wrote it. Some tests then open the saved bytes again to check the reading side.
typedef ADP::Dictionary_ViewerPreferences Prefs;
typedef ADP::Dictionary_Catalog Catalog;

// The entries go into the catalog as they are given, so a preferences dictionary can stand there
// directly or point to object 4. Without extra, object 4 is null, which keeps the number of
// objects in step with /Size 5.
std::string PrefsFixture(const std::string& catalogEntries, const std::string& extra = "")
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R " + catalogEntries + " >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(4, extra.empty() ? "null" : extra)
        .XRef("/Size 5 /Root 1 0 R");
    return pdf.Text();
}

class ViewerPreferencesTest : public DalTest {
protected:
    // A new document, saved and opened again: not modified.
    Document::Ptr Unmodified()
    {
        NewDocument()->SaveTo(FileStream(FilePath("new.pdf"), true), nullptr);
        Document::Ptr doc = OpenBytes(ReadFile(FilePath("new.pdf")), 0, "opened.pdf");
        // The tests for the first change rely on this: if the document already counted as
        // modified, their later checks would prove nothing.
        EXPECT_FALSE(doc->IsModified());
        return doc;
    }

    // The catalog of the document saved into a new file, as qpdf shows it.
    std::string SavedCatalog(Document& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        std::smatch root;
        // The match results point into this string, so it has to be a named variable that outlives
        // them.
        const std::string trailer = Qpdf("--show-object=trailer " + path);
        // The number of the catalog is read from the trailer instead of being assumed. Without a
        // match the trailer itself is returned, so a search for an entry fails with a readable
        // message.
        if (!std::regex_search(trailer, root, std::regex("/Root ([0-9]+) 0 R")))
            return "no root in " + trailer;
        return Qpdf("--show-object=" + root[1].str() + " " + path);
    }
};

TEST_F(ViewerPreferencesTest, WithoutPreferencesGettersGiveDefaultsAndDefaultsChangeNothing)
{
    Document::Ptr doc = Unmodified();
    EXPECT_FALSE(doc->GetHideToolbar() || doc->GetHideMenubar() || doc->GetHideWindowUI() || doc->GetFitWindow() ||
                 doc->GetCenterWindow() || doc->GetDisplayDocTitle());
    EXPECT_EQ(Prefs::NonFullScreenPageMode::UseNone, doc->GetNonFullScreenPageMode());
    EXPECT_EQ(Prefs::Direction::L2R, doc->GetDirection());
    for (const Prefs::Boundary b : {doc->GetViewArea(), doc->GetViewClip(), doc->GetPrintArea(), doc->GetPrintClip()})
        EXPECT_EQ(Prefs::Boundary::CropBox, b);
    EXPECT_EQ(Prefs::PrintScaling::AppDefault, doc->GetPrintScaling());
    EXPECT_EQ(Prefs::Duplex::Unset, doc->GetDuplex());
    EXPECT_EQ(Prefs::PickTrayByPDFSize::Unset, doc->GetPickTrayByPDFSize());
    // The leftover 7 shows that the getter empties the caller's vector and does not just append to
    // it.
    std::vector<std::uint32_t> range{7};
    doc->GetPrintPageRange(range);
    EXPECT_TRUE(range.empty());
    EXPECT_EQ(1u, doc->GetNumCopies());
    EXPECT_EQ(Catalog::PageLayout::SinglePage, doc->GetPageLayout());
    EXPECT_EQ(Catalog::PageMode::UseNone, doc->GetPageMode());

    // Each value equals the default that the getter gave above. Setting it must neither mark the
    // document nor create a preferences dictionary.
    doc->SetViewArea(Prefs::Boundary::CropBox);
    doc->SetNumCopies(1);
    doc->SetPrintPageRange({});
    doc->SetHideToolbar(false);
    doc->SetPageLayout(Catalog::PageLayout::SinglePage);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(doc->GetCore()->Catalog->ViewerPreferences.IsEmpty());
}

TEST_F(ViewerPreferencesTest, SettingsAreSavedAndReadBack)
{
    Document::Ptr doc = Unmodified();
    doc->SetHideToolbar(true);
    EXPECT_TRUE(doc->IsModified());
    doc->SetHideMenubar(true);
    doc->SetHideWindowUI(true);
    doc->SetFitWindow(true);
    doc->SetCenterWindow(true);
    doc->SetDisplayDocTitle(true);
    doc->SetDirection(Prefs::Direction::R2L);
    doc->SetViewArea(Prefs::Boundary::MediaBox);
    doc->SetViewClip(Prefs::Boundary::BleedBox);
    doc->SetPrintArea(Prefs::Boundary::TrimBox);
    doc->SetPrintClip(Prefs::Boundary::ArtBox);
    doc->SetPrintScaling(Prefs::PrintScaling::None);
    doc->SetDuplex(Prefs::Duplex::DuplexFlipLongEdge);
    doc->SetPickTrayByPDFSize(Prefs::PickTrayByPDFSize::No);
    // Pairs are taken as given, a descending one too.
    doc->SetPrintPageRange({1, 3, 5, 4});
    doc->SetNumCopies(3);
    doc->SetPageLayout(Catalog::PageLayout::TwoColumnLeft);
    doc->SetPageMode(Catalog::PageMode::FullScreen);
    // This has to come after the page mode is set to FullScreen, since the setter is refused in
    // other modes.
    doc->SetNonFullScreenPageMode(Prefs::NonFullScreenPageMode::UseOC);
    const std::string catalog = SavedCatalog(*doc, "all.pdf");
    for (const char* entry :
         {"/HideToolbar true", "/HideMenubar true", "/HideWindowUI true", "/FitWindow true", "/CenterWindow true",
          "/DisplayDocTitle true", "/Direction /R2L", "/ViewArea /MediaBox", "/ViewClip /BleedBox",
          "/PrintArea /TrimBox", "/PrintClip /ArtBox", "/PrintScaling /None", "/Duplex /DuplexFlipLongEdge",
          "/PickTrayByPDFSize false", "/NumCopies 3", "/PageLayout /TwoColumnLeft", "/PageMode /FullScreen",
          "/NonFullScreenPageMode /UseOC"})
        EXPECT_NE(std::string::npos, catalog.find(entry)) << entry << " in " << catalog;
    // The pattern allows an optional space inside the brackets, so only the numbers and their
    // order matter.
    EXPECT_TRUE(std::regex_search(catalog, std::regex(R"(/PrintPageRange \[ ?1 3 5 4 ?\])"))) << catalog;

    Document::Ptr again = OpenBytes(ReadFile(FilePath("all.pdf")));
    EXPECT_TRUE(again->GetHideToolbar() && again->GetHideMenubar() && again->GetHideWindowUI() &&
                again->GetFitWindow() && again->GetCenterWindow() && again->GetDisplayDocTitle());
    EXPECT_EQ(Prefs::Direction::R2L, again->GetDirection());
    EXPECT_EQ(Prefs::Boundary::ArtBox, again->GetPrintClip());
    EXPECT_EQ(Prefs::Duplex::DuplexFlipLongEdge, again->GetDuplex());
    EXPECT_EQ(Prefs::PickTrayByPDFSize::No, again->GetPickTrayByPDFSize());
    std::vector<std::uint32_t> range;
    again->GetPrintPageRange(range);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 3, 5, 4}), range);
    EXPECT_EQ(3u, again->GetNumCopies());
    EXPECT_EQ(Catalog::PageLayout::TwoColumnLeft, again->GetPageLayout());
    // The getter gives the stored mode only because /PageMode /FullScreen was saved with it.
    EXPECT_EQ(Prefs::NonFullScreenPageMode::UseOC, again->GetNonFullScreenPageMode());

    // Back to the defaults: the entries go, an empty dictionary stays.
    again->SetHideToolbar(false);
    again->SetNumCopies(1);
    // This setting has three states: No is written as false, while Unset removes the entry.
    again->SetPickTrayByPDFSize(Prefs::PickTrayByPDFSize::Unset);
    const std::string reset = SavedCatalog(*again, "reset.pdf");
    for (const char* gone : {"/HideToolbar", "/NumCopies", "/PickTrayByPDFSize"})
        EXPECT_EQ(std::string::npos, reset.find(gone)) << gone << " in " << reset;
    // Removing some entries must leave the others in the dictionary as they were.
    EXPECT_NE(std::string::npos, reset.find("/HideMenubar true")) << reset;
}

TEST_F(ViewerPreferencesTest, ANewDictionaryIsKeptWhenEmptiedAgain)
{
    Document::Ptr doc = NewDocument();
    doc->SetHideToolbar(true);
    doc->SetHideToolbar(false);
    const std::string catalog = SavedCatalog(*doc, "empty.pdf");
    // The first call creates the dictionary and the second removes its only entry, but not the
    // dictionary. That differs from setting a default where none existed, which creates nothing.
    EXPECT_TRUE(std::regex_search(catalog, std::regex(R"(/ViewerPreferences <<\s*>>)"))) << catalog;
}

TEST_F(ViewerPreferencesTest, AnIndirectDictionaryIsChangedWithoutTheCatalog)
{
    // The preferences are object 4, outside the catalog, so a change to them needs only that
    // object written again.
    const std::string original = PrefsFixture("/ViewerPreferences 4 0 R", "<< /NumCopies 3 >>");
    Document::Ptr doc = OpenBytes(original, 0, "indirect.pdf");
    EXPECT_EQ(3u, doc->GetNumCopies());
    doc->SetFitWindow(true);
    doc->Save(nullptr);
    // Save leaves the original bytes in place and adds its changes behind them, so the text past
    // the old length is exactly what this save wrote. Had the catalog been marked as changed too,
    // its /Type /Catalog would show up there.
    const std::string update = ReadFile(FilePath("indirect.pdf")).substr(original.size());
    EXPECT_NE(std::string::npos, update.find("/FitWindow true")) << update;
    EXPECT_EQ(std::string::npos, update.find("/Catalog")) << update;
}

TEST_F(ViewerPreferencesTest, TheNonFullScreenModeAnswersOnlyInFullScreen)
{
    Document::Ptr doc =
        OpenBytes(PrefsFixture("/PageMode /UseOutlines /ViewerPreferences << /NonFullScreenPageMode /UseThumbs >>"));
    // The file holds UseThumbs, but with the page mode UseOutlines the getter answers with the
    // default and the setter refuses.
    EXPECT_EQ(Prefs::NonFullScreenPageMode::UseNone, doc->GetNonFullScreenPageMode());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { doc->SetNonFullScreenPageMode(Prefs::NonFullScreenPageMode::UseOC); }));
    // Switching the page mode is enough to bring the stored UseThumbs back into view; nothing has
    // to set it again.
    doc->SetPageMode(Catalog::PageMode::FullScreen);
    EXPECT_EQ(Prefs::NonFullScreenPageMode::UseThumbs, doc->GetNonFullScreenPageMode());
    doc->SetPageMode(Catalog::PageMode::UseOutlines);
    // The stored mode is kept and saved while the page mode is not full screen.
    EXPECT_NE(std::string::npos, SavedCatalog(*doc, "kept.pdf").find("/NonFullScreenPageMode /UseThumbs"));
}

TEST_F(ViewerPreferencesTest, Refusals)
{
    Document::Ptr doc = Unmodified();
    // The range is a list of first and last pages, so an odd number of values is refused.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->SetPrintPageRange({1, 2, 3}); }));
    for (const std::uint32_t count : {0u, 6u}) {
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] { doc->SetNumCopies(count); });
        // This must stop the test on a mismatch, because back() on an empty list is not allowed.
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(Code(ERR_OUT_OF_RANGE), errors.back().GetCode());
        EXPECT_EQ(std::to_wstring(count), errors.back().GetData(0));
    }
    // Refused calls must leave no trace, so the document still counts as unmodified.
    EXPECT_FALSE(doc->IsModified());
    // A catalog that cannot be reached: the range test still comes first,
    // and the caller's range is emptied before the failure.
    doc->GetCore()->Catalog = ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog>();
    // One value fails the pair test before the catalog is needed. The two values in the next call
    // pass it and then fail on the catalog, which gives the other code.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->SetPrintPageRange({1}); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { doc->SetPrintPageRange({1, 1}); }));
    std::vector<std::uint32_t> range{1, 2};
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { doc->GetPrintPageRange(range); }));
    EXPECT_TRUE(range.empty());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
