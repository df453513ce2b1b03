// Actions of the document layer: the factory, the chain of following actions
// with its loops, and each kind read and written back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/document/Document.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/ActionTestSupport.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/actions/EmbeddedGoToAction.h"
#include "pdl/dal/actions/LaunchAction.h"
#include "pdl/dal/actions/URIAction.h"
#include "pdl/dal/media/RenditionAction.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using ADP::Testing::Text;
// Checks how PDF action dictionaries become action objects and turn back into dictionaries.
// ActionFixture writes a two-page PDF in memory, Load opens it, Read makes the action of object 10
// or of a given number, and Written gives the action's text for comparison with the Canon form of
// an expected dictionary. Several tests walk a table of dictionaries and then construct the same
// kind from plain values, which holds reading and constructing to one written form. Load has to
// come before Read, Dictionary or m_Doc are used, and refusals are checked by the code LastCode
// returns.
typedef Action::Type Type;
typedef EmbeddedGoToAction::Target Target;

// Two pages (3 and 4 0 R) and the given objects from number 10 on.
std::string ActionFixture(const std::vector<std::string>& objects)
{
    // Object 5 is a plain number on purpose: a reference to it resolves, but not to a dictionary.
    // Page 2 is object 4, the number the written destinations show.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(5, "42");
    for (std::size_t i = 0; i < objects.size(); ++i)
        pdf.Obj(10 + i, objects[i]);
    // The objects follow each other from 10, so three of them take 10 to 12 and /Size is 13. With
    // an empty list the file has just its two pages.
    pdf.XRef("/Size " + std::to_string(10 + objects.size()) + " /Root 1 0 R");
    return pdf.Text();
}

class ActionTest : public ActionTestBase {
protected:
    // Opens the fixture; object 10 is the action read.
    void Load(const std::vector<std::string>& objects) { LoadText(ActionFixture(objects)); }
};

TEST_F(ActionTest, TheFactoryMakesTheClassOfEachType)
{
    // Each row pairs a dictionary with the type the action reports and the class the factory
    // should pick. JavaScript and GoTo3DView keep their own type but share the general class.
    const struct {
        const char* dictionary;
        Type type;
        const char* kind;
    } cases[] = {
        {"<< /S /GoTo /D [3 0 R /Fit] >>", Type::GoTo, "goto"},
        {"<< /S /GoToR /F (x.pdf) /D [0 /Fit] >>", Type::GoToR, "remote"},
        {"<< /S /GoToE /F (x.pdf) /D (d) >>", Type::GoToE, "embedded"},
        {"<< /S /Named /N /NextPage >>", Type::Named, "named"},
        {"<< /S /JavaScript /JS (app.alert(1)) >>", Type::JavaScript, "other"},
        {"<< /S /URI /URI (https://example.com/) >>", Type::URI, "uri"},
        {"<< /S /Rendition /OP 0 >>", Type::Rendition, "rendition"},
        {"<< /S /GoTo3DView /V 0 >>", Type::GoTo3DView, "other"},
        {"<< /S /Launch /F (x.exe) >>", Type::Launch, "launch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        Load({c.dictionary});
        const Action::Ptr action = Read();
        EXPECT_EQ(c.type, action->GetType());
        // The casts are tried in turn and the first that succeeds names the class. A null action
        // would fall through to "none".
        const std::string kind = boost::dynamic_pointer_cast<GoToAction>(action)           ? "goto"
                                 : boost::dynamic_pointer_cast<RemoteGoToAction>(action)   ? "remote"
                                 : boost::dynamic_pointer_cast<EmbeddedGoToAction>(action) ? "embedded"
                                 : boost::dynamic_pointer_cast<NamedAction>(action)        ? "named"
                                 : boost::dynamic_pointer_cast<LaunchAction>(action)       ? "launch"
                                 : boost::dynamic_pointer_cast<URIAction>(action)          ? "uri"
                                 : boost::dynamic_pointer_cast<RenditionAction>(action)    ? "rendition"
                                 : boost::dynamic_pointer_cast<OtherAction>(action)        ? "other"
                                                                                           : "none";
        EXPECT_EQ(c.kind, kind);
        // Never equal, not even to itself.
        EXPECT_FALSE(*action == *action);
        EXPECT_TRUE(*action != *action);
    }
    Load({"<< /S /GoToR /F (x.pdf) /D [0 /Fit] >>"});
    // A constructor called directly checks /S itself: a GoToR dictionary is refused by GoToAction.
    // The factory picks the class by type and refuses a null dictionary or core.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { GoToAction(Dictionary(), m_Doc->GetCore()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Action::Create(Action::DictionaryPtr(), m_Doc->GetCore()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Action::Create(Dictionary(), Core::Ptr()); }));
}

TEST_F(ActionTest, FollowingActionsAreWrittenAsOneDictionaryOrAnArray)
{
    const char* const named = "<< /Type /Action /S /Named /N /NextPage >>";
    // Each row gives the /Next of the first action and the text expected for it. A single follower
    // is written as a dictionary even when it was read from an array, and an empty or unusable
    // /Next leaves the entry out.
    const struct {
        const char* next;
        std::string written;
    } cases[] = {
        {"<< /S /Named /N /NextPage >>", std::string(" /Next ") + named},
        {"[<< /S /Named /N /NextPage >>]", std::string(" /Next ") + named},
        // Each dictionary is read once: the second way to 11 0 R is left out.
        {"[11 0 R << /S /Named /N /PrevPage >> 12 0 R]",
         " /Next [<< /Type /Action /S /Named /N /FirstPage >> << /Type /Action /S /Named /N /PrevPage >> << /Type "
         "/Action /S /Named /N /LastPage >>]"},
        {"[12 0 R]", " /Next << /Type /Action /S /Named /Next << /Type /Action /S /Named /N /FirstPage >> /N /LastPage >>"},
        {"[]", ""},
        {"5", ""},
        // Elements that are no dictionary are left out.
        {"[1 5 0 R << /S /Named /N /NextPage >>]", std::string(" /Next ") + named},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        // Object 12 has a /Next of its own that leads to 11. In the row listing both, 11 is met
        // first and 12 is written without it; in the row listing 12 alone, 11 stays nested inside
        // 12.
        Load({std::string("<< /S /Named /N /Print /Next ") + c.next + " >>", "<< /S /Named /N /FirstPage >>",
              "<< /S /Named /N /LastPage /Next 11 0 R >>"});
        EXPECT_EQ(Canon("<< /Type /Action /S /Named" + c.written + " /N /Print >>"), Written(*Read()));
    }
}

TEST_F(ActionTest, ALoopingOrDeepChainEndsWithAWarning)
{
    // Two actions naming each other, and one naming itself among others.
    Load({"<< /S /Named /N /A /Next 11 0 R >>", "<< /S /Named /N /B /Next [10 0 R 12 0 R] >>",
          "<< /S /Named /N /C /Next [12 0 R] >>"});
    const auto start = std::chrono::steady_clock::now();
    // From A the chain goes to B. B names A, which is already being read and is dropped, and C. C
    // names itself and is dropped there as well. That leaves A, B, C nested in one line, with one
    // warning for each of the two dropped references.
    EXPECT_EQ(Canon("<< /Type /Action /S /Named /Next << /Type /Action /S /Named /Next << /Type /Action /S /Named "
                    "/N /C >> /N /B >> /N /A >>"),
              Written(*Read()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_EQ(2u, m_Warnings.count);

    // A chain of 200 indirect actions keeps its first levels only.
    std::vector<std::string> chain;
    // Object 10 + i points to 11 + i, so the 200 steps take objects 10 to 209 and the last one
    // points to 210, the End action.
    for (int i = 0; i < 200; ++i)
        chain.push_back("<< /S /Named /N /Step /Next " + std::to_string(11 + i) + " 0 R >>");
    chain.push_back("<< /S /Named /N /End >>");
    Load(chain);
    // The count still holds the warnings of the first half. Clearing it after Load leaves just
    // those of reading and writing this chain.
    m_Warnings.count = 0;
    const std::string written = Written(*Read());
    // The end of the chain lies beyond the depth limit and is gone, while the first steps are
    // kept. The cut is reported once, not once for each action left out.
    EXPECT_EQ(std::string::npos, written.find("/End"));
    EXPECT_NE(std::string::npos, written.find("/Step"));
    EXPECT_EQ(1u, m_Warnings.count);
}

TEST_F(ActionTest, AnOtherActionIsItsOwnDictionary)
{
    Load({"<< /S /JavaScript /JS (app.alert(1)) /Next [<< /S /Named /N /NextPage >>] /Extra 1 >>"});
    // Two objects are read from one dictionary, so the comparisons below show whether equality
    // goes by the dictionary or by the object.
    const boost::shared_ptr<OtherAction> first = boost::dynamic_pointer_cast<OtherAction>(Read());
    const boost::shared_ptr<OtherAction> second = boost::dynamic_pointer_cast<OtherAction>(Read());
    ASSERT_TRUE(first && second);
    // MakeADPObject hands out the dictionary that was read and does not build a new one. This is
    // how /Extra, which the class does not interpret, gets through to the written text.
    EXPECT_EQ(Dictionary().GetRef(), first->MakeADPObject().GetRef());
    EXPECT_TRUE(*first == *second);
    // The operator is chosen by the static type: seen as OtherAction the two are equal, seen as
    // Action the base operator applies, which holds no two actions equal.
    EXPECT_FALSE(static_cast<const Action&>(*first) == static_cast<const Action&>(*second));
    EXPECT_NE(std::string::npos, Written(*first).find("/Extra 1"));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] {
                  // The new document is loaded inside the lambda, so Dictionary() already gives
                  // the Named action, a kind with its own class that OtherAction refuses.
                  Load({"<< /S /Named /N /NextPage >>"});
                  OtherAction(Dictionary(), m_Doc->GetCore());
              }));
}

TEST_F(ActionTest, NamedActions)
{
    Load({"<< /S /Named /N /NextPage >>", "<< /S /Named >>"});
    const auto next = boost::dynamic_pointer_cast<NamedAction>(Read());
    ASSERT_TRUE(next);
    EXPECT_EQ("NextPage", next->GetName());
    const auto empty = boost::dynamic_pointer_cast<NamedAction>(Read(11));
    ASSERT_TRUE(empty);
    // Reading is more lenient than constructing: a missing /N reads as an empty name and is
    // written as the empty name "/", but the constructor refuses an empty name.
    EXPECT_EQ("", empty->GetName());
    EXPECT_EQ(Canon("<< /Type /Action /S /Named /N / >>"), Written(*empty));
    EXPECT_EQ(Canon("<< /Type /Action /S /Named /N /Print >>"), Written(NamedAction(m_Doc->GetCore(), "Print")));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { NamedAction(m_Doc->GetCore(), ""); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { NamedAction(Core::Ptr(), "Print"); }));
}

TEST_F(ActionTest, GoToKeepsTheFormOfItsDestination)
{
    // One row for each form a destination can take: an explicit page array, a name and a string.
    // Each has to come back in the same form.
    const struct {
        const char* d;
        const char* read;
    } cases[] = {
        {"[4 0 R /XYZ 10 20 null]", "page 2"},
        {"/chapter", "name chapter"},
        {"(two)", "string two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        Load({std::string("<< /S /GoTo /D ") + c.d + " >>"});
        const auto action = boost::dynamic_pointer_cast<GoToAction>(Read());
        ASSERT_TRUE(action);
        const Destination::Ptr& d = action->GetDestination();
        EXPECT_FALSE(d->IsRemote());
        // The order of the questions matters: an explicit destination is recognised first, then a
        // name, and what is left counts as a string. Object 4 is the second page, and page numbers
        // count from 1.
        EXPECT_EQ(c.read, d->IsExplicit()             ? "page " + std::to_string(d->GetPageNo())
                          : !d->GetName().empty() ? "name " + d->GetName()
                                                  : "string " + d->GetString());
        EXPECT_EQ(Canon(std::string("<< /Type /Action /S /GoTo /D ") + c.d + " >>"), Written(*action));
    }
    // Three actions: object 10 has no destination, 11 has one of the wrong type, and 12 has an
    // empty string. The first two fail on reading, the third not until it is written.
    Load({"<< /S /GoTo >>", "<< /S /GoTo /D 5 >>", "<< /S /GoTo /D () >>"});
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(10); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(11); }));
    // An empty string reads, but cannot be written.
    const Action::Ptr empty = Read(12);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { empty->MakeADPObject(); }));
}

TEST_F(ActionTest, GoToFromValuesTakesTargetsOfThisDocumentOnly)
{
    Load({});
    const Core::Ptr core = m_Doc->GetCore();
    // The second document supplies a page that is valid in itself but belongs to another core.
    const Document::Ptr other = NewDocument();
    other->AddPage(1);
    typedef Destination::Ptr D;
    const struct {
        const char* name;
        D destination;
        bool accepted;
    } cases[] = {
        {"local page", D(new Destination(m_Doc->GetPage(2), false)), true},
        {"remote name", D(new Destination(core, true, "chapter", true)), true},
        {"remote page", D(new Destination(core, true, 2, false)), false},
        {"page of another document", D(new Destination(other->GetPage(1), false)), false},
        {"none", D(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // LastCode gives an empty text when nothing was thrown, so the accepted rows expect "". A
        // remote destination passes as a name, which can be looked up in this document as well; as
        // a bare page number it does not.
        EXPECT_EQ(c.accepted ? "" : Code(ERR_WRONG_PARAM), LastCode([&] { GoToAction(core, c.destination); }));
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { GoToAction(Core::Ptr(), cases[0].destination); }));
    // The page is written as a reference to its object, 4 0 R for page 2, and /Fit is the view of
    // a destination made without one.
    EXPECT_EQ(Canon("<< /Type /Action /S /GoTo /D [4 0 R /Fit] >>"), Written(GoToAction(core, cases[0].destination)));
}

TEST_F(ActionTest, RemoteGoToReadsItsFileAndWindow)
{
    // The rows show which path is taken: /UF goes before /F, /Unix serves when neither is there,
    // and a plain string is the path itself. The window has three states, as a missing /NewWindow
    // is told apart from false.
    const struct {
        const char* entries;
        const char* path;
        DestinationWindow window;
    } cases[] = {
        {"/F << /UF (u.pdf) /F (f.pdf) >> /D [2 /Fit]", "u.pdf", DestinationWindow::NotSpecified},
        {"/F << /Unix (../manuals/x.pdf) >> /D /name /NewWindow false", "../manuals/x.pdf", DestinationWindow::Current},
        {"/F (plain.pdf) /D (s) /NewWindow true", "plain.pdf", DestinationWindow::New},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        Load({std::string("<< /S /GoToR ") + c.entries + " >>"});
        const auto action = boost::dynamic_pointer_cast<RemoteGoToAction>(Read());
        ASSERT_TRUE(action);
        EXPECT_EQ(CEL::ToWStr(std::string(c.path)), action->GetFilePath());
        EXPECT_EQ(c.window, action->GetDestinationWindow());
        EXPECT_TRUE(action->GetDestination()->IsRemote());
    }
    // A /DOS path alone does not count as a file, and a remote action without /D has nowhere to
    // go; both are structure errors.
    Load({"<< /S /GoToR /F << /DOS (x.pdf) >> /D [0 /Fit] >>", "<< /S /GoToR /F (x.pdf) >>"});
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(10); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(11); }));
}

TEST_F(ActionTest, RemoteGoToWritesThePathWithItsFolders)
{
    Load({"<< /S /GoToR /F << /F (../manuals/x.pdf) >> /D [2 /Fit] /NewWindow false >>"});
    // The file was read with /F alone but is written with both /F and /UF. The folders in front of
    // the name stay in both.
    EXPECT_EQ(Canon("<< /Type /Action /S /GoToR /F << /Type /Filespec /F (../manuals/x.pdf) /UF "
                    "(../manuals/x.pdf) >> /D [2 /Fit] /NewWindow "
                    "false >>"),
              Written(*Read()));

    const Core::Ptr core = m_Doc->GetCore();
    const Destination::Ptr page3(new Destination(core, true, 3, false));
    // Backslashes become slashes, and a drive turns into the first folder: C:\docs\report.pdf is
    // written as /C/docs/report.pdf. Relative steps such as .. are kept.
    const struct {
        const wchar_t* path;
        const char* f;
    } cases[] = {
        {L"report.pdf", "(report.pdf)"},
        {L"docs/report.pdf", "(docs/report.pdf)"},
        {L"..\\docs\\report.pdf", "(../docs/report.pdf)"},
        {L"C:\\docs\\report.pdf", "(/C/docs/report.pdf)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CEL::ToStr(std::wstring(c.path)));
        const std::string written =
            Written(RemoteGoToAction(core, c.path, page3, DestinationWindow::NotSpecified));
        EXPECT_NE(std::string::npos, written.find(std::string("/F ") + c.f)) << written;
        // Page 3 is written zero-based.
        EXPECT_NE(std::string::npos, written.find("/D [2 /Fit]")) << written;
        // NotSpecified writes no entry at all, so a reader can still tell it from an explicit
        // false.
        EXPECT_EQ(std::string::npos, written.find("/NewWindow")) << written;
    }
    const Destination::Ptr local(new Destination(m_Doc->GetPage(1), false));
    // Four refusals: a path that ends in a folder and so names no file, an empty path, no
    // destination, and a destination inside this document.
    for (const auto& refused : {std::make_pair(std::wstring(L"dir/"), page3), std::make_pair(std::wstring(L""), page3),
                                std::make_pair(std::wstring(L"x.pdf"), Destination::Ptr()),
                                std::make_pair(std::wstring(L"x.pdf"), local)}) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                      RemoteGoToAction(core, refused.first, refused.second, DestinationWindow::New);
                  }));
    }
}

TEST_F(ActionTest, EmbeddedGoToReadsAndWritesItsTargets)
{
    // The list fills objects 10 to 17. Objects 13 and 14 are not actions but targets that name
    // each other, 15 has a negative page, and 16 names its file by /DOS alone.
    Load({"<< /S /GoToE /F << /UF (root.pdf) >> /D [0 /Fit] /T << /R /C /N (inner.pdf) /T << /R /P /N (x) /P 3 >> >> >>",
          "<< /S /GoToE /D (dest) /T << /R /C /P 0 /A 2 /T << /R /C /P (chapter) /A (note) >> >> >>",
          "<< /S /GoToE /D (d) /NewWindow true /T 13 0 R >>", "<< /R /C /N (a.pdf) /T 14 0 R >>",
          "<< /R /C /N (b.pdf) /T 13 0 R >>", "<< /S /GoToE /D (d) /T << /R /C /P -1 /A 0 >> >>",
          "<< /S /GoToE /F << /DOS (x.pdf) >> /D (d) >>", "<< /S /GoToE /F (plain.pdf) /D (d) >>"});
    const auto first = boost::dynamic_pointer_cast<EmbeddedGoToAction>(Read(10));
    ASSERT_TRUE(first);
    EXPECT_EQ(L"root.pdf", first->GetFilePath());
    ASSERT_EQ(2u, first->GetTargets().size());
    EXPECT_EQ(Target::Relationship::Child, first->GetTargets()[0].relationship);
    EXPECT_EQ("inner.pdf", first->GetTargets()[0].fileName);
    // A parent step needs no further data. Its /N and /P in the input are ignored, and the step is
    // written below as /R /P alone.
    EXPECT_EQ(Target::Relationship::Parent, first->GetTargets()[1].relationship);
    EXPECT_EQ(DestinationWindow::NotSpecified, first->GetDestinationWindow());
    EXPECT_EQ(Canon("<< /Type /Action /S /GoToE /F << /Type /Filespec /F (root.pdf) /UF "
                    "(root.pdf) >> /D [0 /Fit] /T << /R /C /N (inner.pdf) /T << /R /P >> >> "
                    ">>"),
              Written(*first));

    // Without /F: a target of this document's own root file.
    const auto second = boost::dynamic_pointer_cast<EmbeddedGoToAction>(Read(11));
    ASSERT_TRUE(second);
    EXPECT_EQ(L"", second->GetFilePath());
    const std::vector<Target> targets = second->GetTargets();
    ASSERT_EQ(2u, targets.size());
    // Page and annotation are counted differently: /P 0 is read as page 1, while /A 2 stays 2.
    // Writing takes the 1 off the page again, so the text below shows /P 0 /A 2.
    EXPECT_EQ(1u, targets[0].pageNo);
    EXPECT_EQ(2u, targets[0].annotNo);
    EXPECT_EQ("chapter", targets[1].destName);
    EXPECT_EQ(L"note", targets[1].annotName);
    EXPECT_EQ(Canon("<< /Type /Action /S /GoToE /D (dest) /T << /R /C /P 0 /A 2 /T << /R /C /P (chapter) /A "
                    "(note) >> >> >>"),
              Written(*second));

    // A /T chain that comes back ends at the repeat.
    const auto looped = boost::dynamic_pointer_cast<EmbeddedGoToAction>(Read(12));
    ASSERT_TRUE(looped);
    // Object 13 leads to 14 and 14 back to 13, so two targets are kept and the return gives the
    // one warning.
    EXPECT_EQ(2u, looped->GetTargets().size());
    EXPECT_EQ(DestinationWindow::New, looped->GetDestinationWindow());
    EXPECT_EQ(1u, m_Warnings.count);

    const CEL::Errors negative = COS::Testing::ErrorsOf([&] { Read(15); });
    // back() on an empty list is undefined, hence the assertion first. The last error carries the
    // offending number as its first data item.
    ASSERT_FALSE(negative.empty());
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), negative.back().GetCode());
    EXPECT_EQ(L"-1", negative.back().GetData(0));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(16); }));
    // /F as a plain string names the file too.
    EXPECT_EQ(L"plain.pdf", boost::dynamic_pointer_cast<EmbeddedGoToAction>(Read(17))->GetFilePath());
}

TEST_F(ActionTest, EmbeddedGoToAndTargetsFromValues)
{
    Load({});
    const Core::Ptr core = m_Doc->GetCore();
    // The last argument chooses the form of a remote destination given as text: false writes the
    // string (d), true would write a name.
    const Destination::Ptr remote(new Destination(core, true, "d", false));
    // One target for each constructor: a file name, a page with an annotation number, a named
    // destination with an annotation name, and the parent. The explicit number types pick the
    // overload. The first target becomes the outermost /T and each later one is nested in it, with
    // page 2 written as /P 1.
    const std::vector<Target> targets = {Target("a.pdf"), Target(2u, std::size_t(1)), Target(std::string("ch"), L"n"),
                                         Target()};
    EXPECT_EQ(Canon("<< /Type /Action /S /GoToE /D (d) /NewWindow false /T << /R /C /N (a.pdf) /T << /R /C /P 1 /A "
                    "1 /T << /R /C /P (ch) /A (n) /T << /R /P >> >> >> >> >>"),
              Written(EmbeddedGoToAction(core, L"", remote, DestinationWindow::Current, targets)));
    const Destination::Ptr local(new Destination(m_Doc->GetPage(1), false));
    // Without a file the targets have to say where to go, so an empty path with an empty list is
    // refused. A destination inside this document is refused even when a file is given.
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { EmbeddedGoToAction(core, L"", remote, DestinationWindow::New, {}); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { EmbeddedGoToAction(core, L"x.pdf", local, DestinationWindow::New, {}); }));
    // Page numbers count from 1, so 0 is refused here, before writing would take 1 off it. Empty
    // names are refused for the destination, the annotation and the file alike.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Target(0u, std::size_t(1)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Target(std::string(), std::size_t(1)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Target(1u, std::wstring()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Target{std::string()}; }));
}

TEST_F(ActionTest, LaunchReadsItsFileWindowAndWindowsParameters)
{
    typedef LaunchAction::WinOperation Op;
    // Each row is used twice: the entries are read and compared with the values, and the same
    // values then build a new action, whose text is the last column.
    const struct {
        const char* entries;
        const wchar_t* path;
        DestinationWindow window;
        const wchar_t* dir;
        Op operation;
        const wchar_t* params;
        // What the same values made anew give after /Type /Action /S /Launch.
        const char* written;
    } cases[] = {
        {"/F << /UF (u.exe) /F (f.exe) >>", L"u.exe", DestinationWindow::NotSpecified, L"", Op::open, L"",
         "/F << /Type /Filespec /F (u.exe) /UF (u.exe) >>"},
        {"/F (bin/plain.exe) /NewWindow true /Win << /F (C:\\\\x\\\\app.exe) /D (C:\\\\tmp) /O (print) /P (-q) >>",
         L"bin/plain.exe", DestinationWindow::New, L"C:\\tmp", Op::print, L"-q",
         "/F << /Type /Filespec /F (bin/plain.exe) /UF (bin/plain.exe) >> /Win << /F (bin/plain.exe) /D "
         "(C:\\\\tmp) /O (print) /P (-q) >> /NewWindow true"},
        // The path from /Win; "open" is the default and is not written.
        {"/Win << /F (app.exe) /O (open) >> /NewWindow false", L"app.exe", DestinationWindow::Current, L"", Op::open,
         L"", "/F << /Type /Filespec /F (app.exe) /UF (app.exe) >> /NewWindow false"},
        // Mac and Unix launch parameters are read past (and kept as read).
        {"/F (a) /Mac << /F (m) >> /Unix (u)", L"a", DestinationWindow::NotSpecified, L"", Op::open, L"",
         "/F << /Type /Filespec /F (a) /UF (a) >>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        Load({std::string("<< /S /Launch ") + c.entries + " >>"});
        const auto action = boost::dynamic_pointer_cast<LaunchAction>(Read());
        ASSERT_TRUE(action);
        EXPECT_EQ(c.path, action->GetFilePath());
        EXPECT_EQ(c.window, action->GetDestinationWindow());
        EXPECT_EQ(c.dir, action->GetWinDefDir());
        EXPECT_EQ(c.operation, action->GetWinOperation());
        EXPECT_EQ(c.params, action->GetWinAppParams());
        // Written back as read; the same values made anew are written alike.
        EXPECT_EQ(Text(Dictionary()->SaveSerialize()), Written(*action));
        // A new action takes /Win only when a folder, parameters or an operation other than open
        // is given, and then fills its /F from the common path. In the second row that path is
        // bin/plain.exe, although the dictionary read had C:\x\app.exe there.
        EXPECT_EQ(Canon(std::string("<< /Type /Action /S /Launch ") + c.written + " >>"),
                  Written(LaunchAction(m_Doc->GetCore(), c.path, c.window, c.dir, c.operation, c.params)));
    }
    // No path anywhere, or a file specification with /DOS alone.
    Load({"<< /S /Launch /Win << /D (C:\\\\tmp) >> >>", "<< /S /Launch /F << /DOS (X.EXE) >> /Win << /F (x.exe) >> >>",
          "<< /S /Launch >>", "<< /S /URI /URI (x:) >>"});
    // Object 10 has /Win without a file and 12 has neither entry. In 11 the unusable /F decides:
    // the path in /Win is not tried once /F is there.
    for (COS::ObjNo number : {10, 11, 12})
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Read(number); })) << number;
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { LaunchAction(Dictionary(13), m_Doc->GetCore()); }));
}

TEST_F(ActionTest, LaunchFromValuesKeepsItsFolders)
{
    typedef LaunchAction::WinOperation Op;
    Load({});
    const Core::Ptr core = m_Doc->GetCore();
    const std::wstring path = L"C:\\apps\\tool.exe";
    // The first row has defaults only and gets no /Win. In the third, the folder and the
    // parameters bring it in, yet /O stays out because the operation is open.
    const struct {
        DestinationWindow window;
        const wchar_t* dir;
        Op operation;
        const wchar_t* params;
        const char* rest;
    } cases[] = {
        {DestinationWindow::NotSpecified, L"", Op::open, L"", ""},
        {DestinationWindow::New, L"", Op::print, L"", " /Win << /F (C:\\\\apps\\\\tool.exe) /O (print) >> /NewWindow true"},
        {DestinationWindow::Current, L"D:\\work", Op::open, L"/s",
         " /Win << /F (C:\\\\apps\\\\tool.exe) /D (D:\\\\work) /P (/s) >> /NewWindow false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        // One path is written in two ways: /F and /UF take the PDF form /C/apps/tool.exe, while
        // /Win keeps the Windows form. Four backslashes in the source are two in the PDF text,
        // where the pair stands for one.
        EXPECT_EQ(Canon(std::string("<< /Type /Action /S /Launch /F << /Type /Filespec /F (/C/apps/tool.exe) /UF "
                                    "(/C/apps/tool.exe) >>") +
                        c.rest + " >>"),
                  Written(LaunchAction(core, path, c.window, c.dir, c.operation, c.params)));
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { LaunchAction(core, L"", DestinationWindow::New, L"", Op::open, L""); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { LaunchAction(Core::Ptr(), L"x", DestinationWindow::New, L"", Op::open, L""); }));
}

TEST_F(ActionTest, URIReadAndWrittenAsStored)
{
    // The URI is kept character by character: the space and the %20 in the first row come back as
    // they were, neither encoded nor decoded. /IsMap false is the default, so a new action leaves
    // it out.
    const struct {
        const char* entries;
        const char* uri;
        bool isMap;
        const char* written;
    } cases[] = {
        {"/URI (https://example.com/a b%20c) /IsMap true", "https://example.com/a b%20c", true,
         "/URI (https://example.com/a b%20c) /IsMap true"},
        {"/URI (mailto:x@example.com) /IsMap false", "mailto:x@example.com", false, "/URI (mailto:x@example.com)"},
        // Missing, or not 7-bit: read as empty (with a warning).
        {"", "", false, "/URI ()"},
        {"/URI <e9>", "", false, "/URI ()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        Load({std::string("<< /S /URI ") + c.entries + " >>"});
        const auto action = boost::dynamic_pointer_cast<URIAction>(Read());
        ASSERT_TRUE(action);
        EXPECT_EQ(c.uri, ADP::ASCIIConvert(action->GetURI()));
        EXPECT_EQ(c.isMap, action->IsMap());
        // Written back as read, 8-bit bytes and all.
        EXPECT_EQ(Text(Dictionary()->SaveSerialize()), Written(*action));
        // A URI that read as empty cannot be built anew, as the constructor refuses an empty one.
        // The rows without a usable URI therefore stop at the check above.
        if (!action->GetURI().empty()) {
            EXPECT_EQ(Canon(std::string("<< /Type /Action /S /URI ") + c.written + " >>"),
                      Written(URIAction(m_Doc->GetCore(), action->GetURI(), action->IsMap())));
        }
    }
    const Core::Ptr core = m_Doc->GetCore();
    EXPECT_EQ(Canon("<< /Type /Action /S /URI /URI (x:y) /IsMap true >>"),
              Written(URIAction(core, ADP::ASCIIConvert("x:y"), true)));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { URIAction(core, ADP::ASCIIString(), false); }));
    Load({"<< /S /Named /N /NextPage >>"});
    // The dictionary and the core are both taken from the document just loaded; the local core
    // belongs to the one before it.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { URIAction(Dictionary(), m_Doc->GetCore()); }));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
