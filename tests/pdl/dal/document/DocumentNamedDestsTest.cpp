// The document's named destinations: the values read from both tables, the
// checks of the setters, and what a save leaves for other readers.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/dal/NamedDestinationTables.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace QVT_UNITY_ID {
namespace {

using namespace Testing;
// Reads, sets and replaces the named destinations of a small PDF built as text, in which the names
// are spread over the catalog's /Dests dictionary and the /Names tree. Tests open the text from
// Fixture, go through GetNamedDest and SetNamedDest or their whole-table forms, and compare names,
// page numbers and error data. A value is a pair with the destination first and the action second.
// The last test also compares the names with what pdfinfo reads from the file, before and after a
// save.
typedef ADP::Destination D;

// Three pages (10 to 12). The catalog's /Dests: a and both; the tree: both
// (a go-to action there), t and, unless left out, uri.
std::string Fixture(bool withTables = true, bool withUri = true)
{
    // Objects 10, 11 and 12 are pages 1, 2 and 3. "both" leads to page 3 in the dictionary and to
    // page 1 in the tree, so the page found tells which table won. The names in the tree stand in
    // sorted order, as a name tree requires. Without tables, objects 3 and 4 are still written,
    // but the catalog does not lead to them.
    PdfText pdf;
    pdf.Obj(1, withTables ? "<< /Type /Catalog /Pages 2 0 R /Dests 3 0 R /Names << /Dests 4 0 R >> >>"
                          : "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>")
        .Obj(3, "<< /a [10 0 R /Fit] /both [12 0 R /FitV 30] >>")
        .Obj(4, "<< /Names [(both) << /S /GoTo /D [10 0 R /Fit] >> (t) [11 0 R /XYZ 1 2 0] "
                + std::string(withUri ? "(uri) << /S /URI /URI (http://example.org/) >>" : "") + "] >>");
    for (int n = 10; n <= 12; ++n)
        pdf.Obj(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    // /Size is one more than the highest object number, 12. The numbers 5 to 9 are not used.
    pdf.XRef("/Size 13 /Root 1 0 R");
    return pdf.Text();
}

class DocumentNamedDestsTest : public DalTest {
protected:
    // A destination in this same document, given by page number counted from 1. The core ties it
    // to `doc`.
    Destination::Ptr Fit(const Document::Ptr& doc, std::uint32_t page)
    {
        return Destination::Ptr(new Destination(doc->GetCore(), false, page, false));
    }
    // Records a failure for an empty destination and returns 0, which is no page number, so the
    // caller's comparison fails too instead of a null pointer being followed.
    static std::uint32_t PageOf(const Document::NamedDest& value)
    {
        EXPECT_TRUE(value.first);
        return value.first ? value.first->GetPageNo() : 0;
    }
};

TEST_F(DocumentNamedDestsTest, ADocumentWithoutNamedDestinations)
{
    const Document::Ptr doc = OpenBytes(Fixture(false));
    EXPECT_TRUE(doc->GetNamedDestsNames().empty());
    EXPECT_TRUE(doc->GetNamedDests().empty());
    // An unknown name is an error that carries the name, not an empty pair. An empty name gets
    // another code, since it is a bad argument and not a missing entry.
    const CEL::Error missing = LastError([&] { doc->GetNamedDest("a"); });
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), missing.GetCode());
    EXPECT_EQ(L"a", missing.GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { doc->GetNamedDest(""); }).GetCode());
}

TEST_F(DocumentNamedDestsTest, BothTablesAreReadAndADestinationWinsOverAnAction)
{
    const Document::Ptr doc = OpenBytes(Fixture());
    // Listing takes the names alone, so "uri" appears here although its value cannot be converted.
    // "both" is in both tables and is listed once.
    EXPECT_EQ((std::set<std::string>{"a", "both", "t", "uri"}), doc->GetNamedDestsNames());
    EXPECT_EQ(1u, PageOf(doc->GetNamedDest("a")));
    EXPECT_EQ(2u, PageOf(doc->GetNamedDest("t")));
    // Page 3 and FitV come from the dictionary. The go-to action of the tree would give page 1,
    // and its half of the pair stays empty.
    const Document::NamedDest both = doc->GetNamedDest("both");
    EXPECT_EQ(3u, PageOf(both));
    EXPECT_FALSE(both.second);
    EXPECT_EQ(D::FitV, both.first->GetType());
    EXPECT_FALSE(both.first->IsRemote());

    // The URI action fails the calls that convert it, not the listing.
    for (const CEL::Error& error : {LastError([&] { doc->GetNamedDest("uri"); }), LastError([&] { doc->GetNamedDests(); })}) {
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), error.GetCode());
        EXPECT_EQ(L"uri", error.GetData(0));
        EXPECT_EQ(L"5", error.GetData(1));
    }
    // Nor can it be changed by name.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastError([&] { doc->SetNamedDest("uri", Action::Ptr()); }).GetCode());

    // Opened under its own file name because `doc` is still open on the default one. Leaving out
    // the URI entry lets GetNamedDests convert the whole table.
    const Document::Ptr noUri = OpenBytes(Fixture(true, false), 0, "nouri.pdf");
    const std::map<std::string, Document::NamedDest> all = noUri->GetNamedDests();
    // These are a, both and t. Each value is then compared by content with the one a single lookup
    // gives, so the two ways of reading cannot drift apart.
    ASSERT_EQ(3u, all.size());
    for (const auto& entry : all)
        EXPECT_TRUE(*entry.second.first == *noUri->GetNamedDest(entry.first).first) << entry.first;
}

TEST_F(DocumentNamedDestsTest, SettersStoreLocalExplicitDestinationsAndActions)
{
    const Document::Ptr doc = OpenBytes(Fixture(true, false));
    const Core::Ptr core = doc->GetCore();
    // The page list counts from 0, so index 2 is the page reported below as number 3.
    const Page::Ptr third(new Page(core, core->PageList()[2]));
    doc->SetNamedDest("h", Destination::Ptr(new Destination(third, 300.0, true, false)));
    const Document::NamedDest h = doc->GetNamedDest("h");
    EXPECT_EQ(D::FitH, h.first->GetType());
    EXPECT_EQ(3u, h.first->GetPageNo());
    EXPECT_EQ(300, h.first->GetTop());
    EXPECT_TRUE(*doc->GetNamedDests().at("h").first == *h.first);

    // Actions: a go-to action made here, and a URI action read from the tree
    // and stored under a second name.
    doc->SetNamedDest("act", Action::Ptr(new GoToAction(doc->GetCore(), Fit(doc, 2))));
    const Document::NamedDest act = doc->GetNamedDest("act");
    ASSERT_TRUE(act.second);
    EXPECT_FALSE(act.first);
    EXPECT_EQ(Action::Type::GoTo, act.second->GetType());
    EXPECT_EQ(2u, boost::static_pointer_cast<GoToAction>(act.second)->GetDestination()->GetPageNo());
    const Document::Ptr withUri = OpenBytes(Fixture(), 0, "uri.pdf");
    const Core::Ptr uriCore = withUri->GetCore();
    // The entry is read straight from the tables, because GetNamedDest fails for a URI action. The
    // failing lookup of "uri2" below, with the same data item, shows that the action was stored as
    // it was.
    withUri->SetNamedDest("uri2", Action::Create(NamesDestsGet(uriCore->Catalog).at("uri").second, uriCore));
    EXPECT_EQ(L"5", LastError([&] { withUri->GetNamedDest("uri2"); }).GetData(1));
    EXPECT_EQ((std::set<std::string>{"a", "both", "t", "uri", "uri2"}), withUri->GetNamedDestsNames());

    // Refused values change nothing; empty pointers remove.
    const std::set<std::string> before = doc->GetNamedDestsNames();
    // The first value only refers to another name, "t", and the second is a remote one. Neither is
    // an explicit place in this document.
    const Destination::Ptr refused[] = {Destination::Ptr(new Destination(core, false, "t", true)),
                                        Destination::Ptr(new Destination(core, true, 2, false))};
    for (const Destination::Ptr& value : refused) {
        const CEL::Error error = LastError([&] { doc->SetNamedDest("x", value); });
        EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
        EXPECT_EQ(L"x", error.GetData(0));
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { doc->SetNamedDest("", Fit(doc, 1)); }).GetCode());
    EXPECT_EQ(before, doc->GetNamedDestsNames());
    doc->SetNamedDest("h", Destination::Ptr());
    doc->SetNamedDest("act", Action::Ptr());
    // Unlike "h" and "act", "a" came with the file, so removal has to work on entries that were
    // read as well as on those set here.
    doc->SetNamedDest("a", Destination::Ptr());
    EXPECT_EQ((std::set<std::string>{"both", "t"}), doc->GetNamedDestsNames());
}

TEST_F(DocumentNamedDestsTest, TheWholeTableIsCheckedBeforeItIsReplaced)
{
    const Document::Ptr doc = OpenBytes(Fixture());
    const std::set<std::string> before = doc->GetNamedDestsNames();
    std::map<std::string, Document::NamedDest> table;
    // Both halves are filled with different pages. After the table is accepted, page 3 and an
    // empty action show that the destination is kept and the action dropped.
    table["a"] = Document::NamedDest(Fit(doc, 3), Action::Ptr(new GoToAction(doc->GetCore(), Fit(doc, 1))));
    table["b"] = Document::NamedDest(Fit(doc, 2), Action::Ptr());
    // An empty pair is refused in a table, while an empty pointer given to SetNamedDest removes a
    // name. "z" sorts last in the map, so a setter that wrote while checking would already have
    // changed "a" and "b".
    table["z"] = Document::NamedDest();
    const CEL::Error error = LastError([&] { doc->SetNamedDests(table); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
    EXPECT_EQ(L"z", error.GetData(0));
    EXPECT_EQ(before, doc->GetNamedDestsNames());
    // Still page 1 from the file, not page 3 from the refused table.
    EXPECT_EQ(1u, PageOf(doc->GetNamedDest("a")));

    table.erase("z");
    // Replaces and does not merge: both, t and uri disappear, the URI entry included, although it
    // could not be changed by name.
    doc->SetNamedDests(table);
    EXPECT_EQ((std::set<std::string>{"a", "b"}), doc->GetNamedDestsNames());
    const Document::NamedDest a = doc->GetNamedDest("a");
    EXPECT_EQ(3u, PageOf(a));
    EXPECT_FALSE(a.second);
    doc->SetNamedDests({});
    EXPECT_TRUE(doc->GetNamedDestsNames().empty());
}

// pdfinfo's "Page  Destination  Name" listing: name and page of each line.
std::map<std::string, std::string> PdfinfoDests(const std::string& path)
{
    bool ok = false;
    const std::string output = RunCommand("pdfinfo -dests '" + path + "' 2>&1", &ok);
    EXPECT_TRUE(ok) << output;
    std::map<std::string, std::string> dests;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, rest;
        // Lines of the listing start with a page number. The heading and any message start with
        // something else and are skipped, as are blank lines.
        if (!(fields >> page) || page.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::getline(fields, rest);
        // The name lies between the first and the last quote of the line, so a quote inside a name
        // does no harm. With quotes at 10 and 12 the length is 12 - 10 - 1 = 1, as for "a".
        const std::size_t quote = rest.find('"');
        if (quote != std::string::npos && rest.size() > quote + 1)
            dests[rest.substr(quote + 1, rest.rfind('"') - quote - 1)] = page;
    }
    return dests;
}

// Lookups read the names once and keep them; every change of the names, undo
// and redo included, is seen by the next lookup.
TEST_F(DocumentNamedDestsTest, LookupsFollowEveryChangeOfTheNames)
{
    const Document::Ptr doc = OpenBytes(Fixture(), 5);
    EXPECT_EQ(2u, PageOf(doc->GetNamedDest("t")));
    // A failed lookup comes before the name is set, to show that the miss is not remembered
    // either.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { doc->GetNamedDest("new"); }).GetCode());
    doc->TakeSnapshot();
    doc->SetNamedDest("new", Fit(doc, 3));
    doc->SetNamedDest("t", Fit(doc, 1));
    EXPECT_EQ(3u, PageOf(doc->GetNamedDest("new")));
    EXPECT_EQ(1u, PageOf(doc->GetNamedDest("t")));
    // One name removed, then all replaced.
    doc->TakeSnapshot();
    // This removal and the replacement below follow the same snapshot, so the first Undo takes
    // back both.
    doc->SetNamedDest("a", Destination::Ptr());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { doc->GetNamedDest("a"); }).GetCode());
    doc->SetNamedDests({{"only", Document::NamedDest(Fit(doc, 2), Action::Ptr())}});
    EXPECT_EQ(2u, PageOf(doc->GetNamedDest("only")));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { doc->GetNamedDest("new"); }).GetCode());

    doc->Undo(true);
    EXPECT_EQ(3u, PageOf(doc->GetNamedDest("new")));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { doc->GetNamedDest("only"); }).GetCode());
    // Back before the first snapshot: "t" has the page from the file again, and "new" is gone.
    doc->Undo(true);
    EXPECT_EQ(2u, PageOf(doc->GetNamedDest("t")));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { doc->GetNamedDest("new"); }).GetCode());
    // One step forward reaches the state between the snapshots: "t" is changed, while "a" is still
    // there because it was removed only after the second one.
    doc->Redo();
    EXPECT_EQ(1u, PageOf(doc->GetNamedDest("t")));
    EXPECT_EQ(1u, PageOf(doc->GetNamedDest("a")));
}

TEST_F(DocumentNamedDestsTest, OtherReadersSeeTheSameNamesBeforeAndAfterASave)
{
    Document::Ptr doc = OpenBytes(Fixture(true, false));
    const std::map<std::string, std::string> expected = {{"a", "1"}, {"both", "3"}, {"t", "2"}};
    std::map<std::string, std::string> ours;
    for (const auto& entry : doc->GetNamedDests())
        ours[entry.first] = std::to_string(entry.second.first->GetPageNo());
    EXPECT_EQ(expected, ours);
    // The file as opened is listed before any change, so a difference after the save comes from
    // the save and not from how the two readers treat "both".
    EXPECT_EQ(expected, PdfinfoDests(FilePath("in.pdf")));

    // pdfinfo lists destinations to page objects only, so "n" names the
    // third page by its dictionary and "num" by number.
    const Core::Ptr core = doc->GetCore();
    doc->SetNamedDest("n", Destination::Ptr(new Destination(Page::Ptr(new Page(core, core->PageList()[2])), 1.0, 2.0, 0.0)));
    // Page 3 is given by number only, without a page object. The file counts pages from 0, so it
    // becomes 2; the left edge that is not set and the zoom of 0 are both written as null.
    doc->SetNamedDest("num", Destination::Ptr(new Destination(core, false, 3, D::NOT_SET, 700.0, 0.0)));
    const std::string saved = FilePath("saved.pdf");
    doc->SaveTo(FileStream(saved, true), nullptr);
    EXPECT_TRUE(QpdfChecks(saved));
    std::map<std::string, std::string> after = expected;
    after["n"] = "3";
    EXPECT_EQ(after, PdfinfoDests(saved));
    std::string json = Qpdf("--json=2 --json-key=qpdf " + saved);
    // All white space goes, so that the array can be searched for as one string however qpdf
    // breaks its lines.
    json.erase(std::remove_if(json.begin(), json.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               json.end());
    EXPECT_NE(std::string::npos, json.find("[2,\"/XYZ\",null,700,null]")) << json;
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
