// The document's open action: read in each of its forms, set as a
// destination or an action, removed.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Two pages, a named destination "two" in the name tree and the given
// /OpenAction (none when empty).
std::string OpenActionFixture(const std::string& openAction)
{
    // Objects 5 to 9 are possible targets for /OpenAction and are present in each fixture, so a
    // test picks one just by its reference. Object 5 is a URI action, 6 to 8 are dictionaries
    // whose /D is an array, a string and a name, and 9 has neither /S nor /D.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(two) [4 0 R /Fit]] >> >>" +
                   (openAction.empty() ? std::string() : " /OpenAction " + openAction) + " >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(5, "<< /S /URI /URI (https://example.com/) >>")
        .Obj(6, "<< /D [3 0 R /XYZ 0 0 1] >>")
        .Obj(7, "<< /D (two) >>")
        .Obj(8, "<< /D /chapter >>")
        .Obj(9, "<< /Foo 1 >>")
        .XRef("/Size 10 /Root 1 0 R");
    return pdf.Text();
}

// The catalog of a saved file as qpdf shows it.
std::string CatalogText(const std::string& path)
{
    std::smatch root;
    // The trailer text needs a variable of its own, because the match keeps iterators into it and
    // is still used after the search.
    const std::string trailer = Qpdf("--show-object=trailer " + path);
    // The catalog's number is taken from /Root, so the tests do not depend on how a save numbers
    // its objects.
    if (!std::regex_search(trailer, root, std::regex("/Root ([0-9]+) 0 R")))
        return "no root in " + trailer;
    return Qpdf("--show-object=" + root[1].str() + " " + path);
}

// A destination or an action in words.
std::string Describe(const Document::OpenAction& value)
{
    // The first member holds a destination and the second an action. At most one may be set, and
    // no test expects "both", so a value with two would fail the comparison.
    if (value.first && value.second)
        return "both";
    if (const Destination::Ptr& d = value.first) {
        if (d->IsExplicit())
            return "page " + std::to_string(d->GetPageNo());
        // An empty name means that the destination is a string. The page is added for strings
        // alone: "two" resolves through the fixture's name tree to page 2, while the name /chapter
        // has no target there.
        return d->GetName().empty() ? "string " + d->GetString() + " to page " + std::to_string(d->GetPageNo())
                                    : "name " + d->GetName();
    }
    if (const Action::Ptr& a = value.second) {
        Action::DictionaryPtr dictionary = a->MakeADPObject();
        // A go-to action is recognised by its class, a URI action by the /S entry of the
        // dictionary built from it.
        if (const auto goTo = boost::dynamic_pointer_cast<GoToAction>(a))
            return "go-to page " + std::to_string(goTo->GetDestination()->GetPageNo());
        return dictionary->s == ADP::Dictionary_Action::S::URI ? "uri action" : "other action";
    }
    return "none";
}

class OpenActionTest : public DalTest {
protected:
    std::string Save(Document& doc, const std::string& name)
    {
        // The path is returned so that callers can inspect the same file with qpdf or reopen it.
        // Names must differ within a test when an earlier file is still needed.
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }

    // The document opened from its own saved copy: not modified.
    Document::Ptr Reopened(Document& doc, const std::string& name)
    {
        // The tests that expect no change need a document whose modified flag starts out false.
        // The "re-" prefix keeps the reopened copy apart from the file just saved.
        const std::string path = Save(doc, name);
        return OpenBytes(ReadFile(path), 0, "re-" + name);
    }

    // A local destination names its page dictionary; a remote one its number.
    static Destination::Ptr PageDestination(const Document& doc, std::uint32_t pageNo, bool remote = false)
    {
        // The remote form needs just the document's core and a number. The local form fetches the
        // page, so that page must exist; numbers start at 1, and in the fixture page 2 is object
        // 4.
        if (remote)
            return Destination::Ptr(new Destination(doc.GetCore(), true, pageNo, false));
        return Destination::Ptr(new Destination(doc.GetPage(pageNo), false));
    }
};

TEST_F(OpenActionTest, EachFormReadsAsADestinationOrAnAction)
{
    // Each value is put after /OpenAction as it stands, and read is what Describe must make of it.
    // Object 9 shows that a dictionary with neither /S nor /D reads as no open action and not as
    // an error.
    const struct {
        const char* value;
        const char* read;
    } cases[] = {
        {"", "none"},
        {"[4 0 R /Fit]", "page 2"},
        {"/chapter", "name chapter"},
        {"(two)", "string two to page 2"},
        // Destination dictionaries (also read as actions, having no /Type).
        {"6 0 R", "page 1"},
        {"7 0 R", "string two to page 2"},
        {"8 0 R", "name chapter"},
        {"9 0 R", "none"},
        {"5 0 R", "uri action"},
        {"<< /S /GoTo /D [4 0 R /Fit] >>", "go-to page 2"},
        // Direct destination dictionaries read as the indirect ones do.
        {"<< /D [3 0 R /XYZ 0 0 1] >>", "page 1"},
        {"<< /D (two) >>", "string two to page 2"},
        {"<< /D /chapter >>", "name chapter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Document::Ptr doc = OpenBytes(OpenActionFixture(c.value));
        EXPECT_EQ(c.read, Describe(doc->GetOpenAction()));
    }
}

TEST_F(OpenActionTest, DestinationsAreWrittenInTheirOwnForm)
{
    const struct {
        const char* name;
        // The destination is made by a function because it needs the core or a page of the
        // document, which is opened inside the loop.
        std::function<Destination::Ptr(const Document&)> make;
        const char* written;
        const char* read;
    } cases[] = {
        {"explicit", [](const Document& d) { return PageDestination(d, 2); }, "/OpenAction [", "page 2"},
        {"name",
         [](const Document& d) { return Destination::Ptr(new Destination(d.GetCore(), false, "chapter", true)); },
         "/OpenAction /chapter", "name chapter"},
        {"string",
         [](const Document& d) { return Destination::Ptr(new Destination(d.GetCore(), false, "two", false)); },
         "/OpenAction (two)", "string two to page 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture starts with a URI action, so setting the destination must also displace an
        // action that is already there.
        Document::Ptr doc = OpenBytes(OpenActionFixture("5 0 R"), 0, std::string(c.name) + ".pdf");
        doc->SetOpenAction(c.make(*doc));
        EXPECT_EQ(c.read, Describe(doc->GetOpenAction()));
        const std::string path = Save(*doc, std::string(c.name) + "-saved.pdf");
        EXPECT_NE(std::string::npos, CatalogText(path).find(c.written)) << CatalogText(path);
        // The same description is expected in memory and after reopening, which shows that the
        // written form keeps the kind of destination: a name does not turn into a string or an
        // array.
        EXPECT_EQ(c.read, Describe(OpenBytes(ReadFile(path), 0, std::string(c.name) + "-again.pdf")->GetOpenAction()));
    }
}

TEST_F(OpenActionTest, AnActionReplacesADestinationAndTheReverse)
{
    Document::Ptr doc = NewDocument();
    // The destination set next needs a second page to point to.
    doc->AddPage(2);
    doc->SetOpenAction(PageDestination(*doc, 2));
    // A destination wrapped in a go-to action stays an action. It reads as "go-to page 1", while
    // the bare destination set further down reads as "page 1".
    doc->SetOpenAction(Action::Ptr(new GoToAction(doc->GetCore(), PageDestination(*doc, 1))));
    EXPECT_EQ("go-to page 1", Describe(doc->GetOpenAction()));
    const std::string path = Save(*doc, "action.pdf");
    EXPECT_NE(std::string::npos, CatalogText(path).find("/S /GoTo")) << CatalogText(path);
    doc->SetOpenAction(PageDestination(*doc, 1));
    EXPECT_EQ("page 1", Describe(doc->GetOpenAction()));
    // CatalogText shows just the catalog object, and the action was found there before, so its
    // absence now means that the destination took its place.
    EXPECT_EQ(std::string::npos, CatalogText(Save(*doc, "destination.pdf")).find("/S /GoTo"));
}

TEST_F(OpenActionTest, ARemoteDestinationIsRefusedAndChangesNothing)
{
    Document::Ptr doc = Reopened(*OpenBytes(OpenActionFixture("5 0 R")), "remote.pdf");
    ASSERT_FALSE(doc->IsModified());
    // A remote destination carries a page number where a local one names a page dictionary. The
    // call must fail before the old URI action is dropped, which the next two checks confirm.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->SetOpenAction(PageDestination(*doc, 1, true)); }));
    EXPECT_EQ("uri action", Describe(doc->GetOpenAction()));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(OpenActionTest, ANullPointerRemovesTheOpenAction)
{
    Document::Ptr none = Reopened(*OpenBytes(OpenActionFixture(""), 0, "none.pdf"), "none-saved.pdf");
    ASSERT_FALSE(none->IsModified());
    // The typed null pointers select the two overloads. Neither counts as a change when there is
    // no open action to remove.
    none->SetOpenAction(Destination::Ptr());
    none->SetOpenAction(Action::Ptr());
    EXPECT_FALSE(none->IsModified());

    Document::Ptr doc = Reopened(*OpenBytes(OpenActionFixture("6 0 R")), "set.pdf");
    // The null action also removes a destination, here the one in object 6, so the overload need
    // not match the kind being removed.
    doc->SetOpenAction(Action::Ptr());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ("none", Describe(doc->GetOpenAction()));
    EXPECT_EQ(std::string::npos, CatalogText(Save(*doc, "removed.pdf")).find("/OpenAction"));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
