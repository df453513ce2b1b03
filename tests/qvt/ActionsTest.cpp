// Actions through the C interface: go-to, remote and embedded go-to, launch,
// URI and named actions made on a document, stored, and read back by the
// getters of their kind.
#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "qvt/include/qvt.h"

namespace QvtTest {
namespace {

// Stands for a coordinate or zoom that is left unset; in a stored destination it appears as null.
// NaN compares unequal to itself, so values read back have to be tested with std::isnan.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Switches LC_CTYPE for the length of a scope and puts the former locale back at its end. Objects
// of this type have to be nested, since each restores what was set when it was made. If the named
// locale is not installed, setlocale changes nothing and Set() is false, so a test must check it
// before relying on the locale.
class Locale {
public:
    // The former name is copied into a string because a later setlocale call may overwrite the
    // text that the returned pointer refers to.
    explicit Locale(const char* name) : m_Old(std::setlocale(LC_CTYPE, nullptr))
    {
        m_Set = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~Locale() { std::setlocale(LC_CTYPE, m_Old.c_str()); }
    bool Set() const { return m_Set; }

private:
    std::string m_Old;
    bool m_Set = false;
};

// Cuts each wide character to one char, which keeps the text intact just for ASCII. The expected
// values it is compared with are ASCII.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Gives each test a new document with one page. Handles are put into Owned holders as soon as the
// call that made them is checked, so a failed assertion later in a test does not leak them.
class QvtActions : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        QVTDocument raw = nullptr;
        ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        m_Doc.reset(raw);
        QVTPage page = nullptr;
        ASSERT_EQ(Failure(QVTDocCreatePage(raw, 1, &page)), "");
        m_Page.reset(page);
    }
    void TearDown() override
    {
        // The page is released before its document, and both before the base fixture shuts down
        // what they rest on.
        m_Page.reset();
        m_Doc.reset();
        DocTest::TearDown();
    }

    // A destination on the fixture's own page, and so not a remote one. The helpers that return a
    // value check with EXPECT, because a gtest ASSERT can be used just in functions returning
    // void.
    Owned Local()
    {
        QVTDestination destination = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateExplicitDest(m_Page.get(), 1, 0, 0, 0, 0, kNaN, &destination)), "");
        return Owned(destination);
    }
    // The page is given by a number counted from 1, not by a handle. The fixture's document has a
    // single page, yet numbers such as 3 are accepted, since the page belongs to some other file.
    Owned RemoteAt(int pageNo, int fit = 1, double top = kNaN)
    {
        QVTDestination destination = nullptr;
        EXPECT_EQ(Failure(QVTDocCreateExplicitRemoteDest(m_Doc.get(), pageNo, fit, kNaN, 0, 0, top, kNaN,
                                                         &destination)),
                  "");
        return Owned(destination);
    }
    // Nothing here defines a destination of that name beforehand; creating one by name succeeds
    // all the same.
    Owned Named(const wchar_t* name, bool remote)
    {
        QVTDestination destination = nullptr;
        EXPECT_EQ(Failure(remote ? QVTDocCreateNamedRemoteDest(m_Doc.get(), name, &destination)
                                 : QVTDocCreateNamedDest(m_Doc.get(), name, &destination)),
                  "");
        return Owned(destination);
    }

    // Stores the action as the open action, saves, and returns the action
    // dictionary as qpdf shows it, with the file's path.
    std::string Stored(QVTAction action, const std::string& name, std::string* path = nullptr)
    {
        EXPECT_EQ(Failure(QVTDocSetOpenAction(m_Doc.get(), nullptr, action)), "");
        const std::string file = SaveCopy(m_Doc.get(), name);
        if (path)
            *path = file;
        EXPECT_TRUE(QpdfAccepts(file));
        // Follows the references from the trailer to the catalog and from there to the open
        // action.
        const std::string catalog = QpdfObject(file, Referenced(QpdfObject(file, "trailer"), "Root"));
        const std::string reference = Referenced(catalog, "OpenAction");
        // An action written directly into the catalog has no reference to follow. The whole
        // catalog is returned then, so a search for the action's entries still finds them.
        return reference.empty() ? catalog : QpdfObject(file, reference);
    }

    Owned m_Doc;
    Owned m_Page;
};

// The expected texts hold the error code, followed by the offending value where the error carries
// one: "2 3" is code 2 for window 3. Code 4001 answers a handle of the wrong type. Code 3008
// answers a destination of the wrong sort for the action, or an empty path.
TEST_F(QvtActions, GoToCreationChecksItsDestination)
{
    QVTDocument other = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &other)), "");
    // Holders are destroyed in reverse order of declaration, so the foreign destination goes
    // before its page and the page before its document.
    Owned ownedOther(other);
    QVTPage otherPage = nullptr;
    ASSERT_EQ(Failure(QVTDocCreatePage(other, 1, &otherPage)), "");
    Owned ownedOtherPage(otherPage);
    QVTDestination foreignRaw = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateExplicitDest(otherPage, 1, 0, 0, 0, 0, kNaN, &foreignRaw)), "");
    Owned foreign(foreignRaw);
    // A named destination fits both actions, whether it was made as remote or not. An explicit one
    // has to match: a remote one is refused by GoTo, and a local one by GoToR.
    Owned local = Local(), remote = RemoteAt(3), named = Named(L"n", false), namedRemote = Named(L"n", true);
    // One output per call, each closed below.
    QVTAction made[16] = {};
    const struct {
        const char* what;
        QVTError error;
        const char* result;
    } cases[] = {
        {"GoTo local", QVTDocCreateGoToAction(m_Doc.get(), local.get(), &made[0]), "ok"},
        {"GoTo named", QVTDocCreateGoToAction(m_Doc.get(), named.get(), &made[1]), "ok"},
        {"GoTo named remote", QVTDocCreateGoToAction(m_Doc.get(), namedRemote.get(), &made[2]), "ok"},
        {"GoTo remote explicit", QVTDocCreateGoToAction(m_Doc.get(), remote.get(), &made[3]), "3008"},
        {"GoTo another document's", QVTDocCreateGoToAction(m_Doc.get(), foreign.get(), &made[4]), "2"},
        {"GoTo null document", QVTDocCreateGoToAction(nullptr, local.get(), &made[5]), "2"},
        {"GoTo null destination", QVTDocCreateGoToAction(m_Doc.get(), nullptr, &made[6]), "2"},
        {"GoTo null output", QVTDocCreateGoToAction(m_Doc.get(), local.get(), nullptr), "2"},
        {"GoTo not a destination", QVTDocCreateGoToAction(m_Doc.get(), m_Page.get(), &made[7]), "4001"},
        {"GoToR", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x.pdf", remote.get(), 2, &made[8]), "ok"},
        {"GoToR named", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x.pdf", named.get(), 0, &made[9]), "ok"},
        {"GoToR window 3", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x.pdf", remote.get(), 3, &made[10]), "2 3"},
        {"GoToR window -1", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x.pdf", remote.get(), -1, &made[11]), "2 -1"},
        {"GoToR empty path", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"", remote.get(), 1, &made[12]), "3008"},
        {"GoToR local explicit", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x.pdf", local.get(), 1, &made[13]),
         "3008"},
        {"GoToR another document's",
         QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x.pdf", foreign.get(), 1, &made[14]), "2"},
        {"GoToR null path", QVTDocCreateRemoteGoToAction(m_Doc.get(), nullptr, remote.get(), 1, &made[15]), "2"},
        {"GoToR null output", QVTDocCreateRemoteGoToAction(m_Doc.get(), L"x", remote.get(), 1, nullptr), "2"},
    };
    // The calls have all run by now, in the order of the table, as the array was initialised. A
    // wrong answer in one case therefore does not keep the others from being made and checked.
    for (const auto& c : cases)
        EXPECT_EQ(c.result, Result(c.error)) << c.what;
    for (QVTAction each : made)
        QVTCloseHandle(each);
}

TEST_F(QvtActions, RemoteGoToIsWrittenWithAZeroBasedPage)
{
    // Fit 0 is written as /XYZ. Left and zoom are unset and top is 700, which accounts for the
    // "null 700 null" looked for below.
    Owned xyz = RemoteAt(3, 0, 700);
    QVTAction raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateRemoteGoToAction(m_Doc.get(), L"..\\docs\\other.pdf", xyz.get(), 2, &raw)), "");
    Owned action(raw);
    std::string path;
    const std::string stored = Stored(raw, "gotor.pdf", &path);
    // Page 3 of the interface is stored as 2, because the file counts pages from 0. The getter
    // below has to add the 1 back.
    EXPECT_NE(std::string::npos, stored.find("/D [ 2 /XYZ null 700 null ]")) << stored;
    // The path is stored with forward slashes in place of the backslashes given, and it is read
    // back in that form.
    EXPECT_NE(std::string::npos, stored.find("/F (../docs/other.pdf)")) << stored;
    // Window 2 is expressed by leaving /NewWindow out. In the other tests window 0 is stored as
    // true and window 1 as false.
    EXPECT_EQ(std::string::npos, stored.find("/NewWindow")) << stored;

    Owned reopened;
    Owned read = OpenActionOf(path, reopened);
    int type = -1, window = -1;
    ASSERT_EQ(Failure(QVTActionGetType(read.get(), &type)), "");
    EXPECT_EQ(1, type);
    ASSERT_EQ(Failure(QVTRemoteGoToActionGetDestWindow(read.get(), &window)), "");
    EXPECT_EQ(2, window);
    QVTString file = nullptr;
    ASSERT_EQ(Failure(QVTRemoteGoToActionGetFilePath(read.get(), &file)), "");
    EXPECT_EQ(L"../docs/other.pdf", TakeText(file));
    QVTDestination destination = nullptr;
    ASSERT_EQ(Failure(QVTRemoteGoToActionGetDest(read.get(), &destination)), "");
    Owned ownedDestination(destination);
    // A made-up non-null value, so that finding null afterwards shows that the getter wrote the
    // output. A remote destination has no page handle, just a page number.
    QVTPage page = reinterpret_cast<QVTPage>(1);
    int pageNo = 0, fit = -1;
    double l, b, r, t, z;
    ASSERT_EQ(Failure(QVTDestGetTarget(destination, &page, &pageNo, &fit, &l, &b, &r, &t, &z)), "");
    EXPECT_EQ(nullptr, page);
    EXPECT_EQ(3, pageNo);
    EXPECT_EQ(0, fit);
    EXPECT_TRUE(std::isnan(l) && std::isnan(z));
    EXPECT_EQ(700, t);
}

TEST_F(QvtActions, EmbeddedGoToCreation)
{
    Owned remote = Named(L"d", true), local = Named(L"d", false);
    // With a count of 1 just the first entry of each array matters, so the invalid 5 in rel01
    // comes into play in the one case that passes a count of 2. Relationship 0 is the parent and 1
    // a child.
    const int rel01[] = {0, 5}, relChild[] = {1, 1}, pagesNone[] = {0, 0}, pages2[] = {2, 2}, annots0[] = {0, 0},
              annotsByName[] = {-1, -1};
    // Null entries mean that a target does not use that text. That differs from a null array,
    // which is refused as soon as the count is not 0.
    const wchar_t* none[] = {nullptr, nullptr};
    const wchar_t* files[] = {L"inner.pdf", nullptr};
    // One output per call, each closed below.
    QVTAction made[10] = {};
    // A child without a file name needs a page and an annotation. Page 0 means that the page is
    // given by a destination name, and annotation -1 that the annotation is given by its name;
    // with the name missing, the error carries the target's index, as in "2 0". For the
    // relationship it carries index and value, "2 1 5". Unlike GoToR, this action takes an empty
    // path, but it refuses a named destination that was not made as remote.
    const struct {
        const char* what;
        QVTError error;
        const char* result;
    } cases[] = {
        {"parent", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"", remote.get(), 2, 1, rel01, none, pagesNone, none,
                                                  annots0, none, &made[0]),
         "ok"},
        {"child by file", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x.pdf", remote.get(), 0, 1, relChild, files,
                                                         pagesNone, none, annots0, none, &made[1]),
         "ok"},
        {"child by page and index", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x.pdf", remote.get(), 1, 1,
                                                                   relChild, none, pages2, none, annots0, none, &made[2]),
         "ok"},
        {"no targets", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x.pdf", remote.get(), 1, 0, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr, &made[3]),
         "2"},
        {"relationship 5 at 1", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", remote.get(), 1, 2, rel01, none,
                                                               pagesNone, none, annots0, none, &made[4]),
         "2 1 5"},
        {"page 0 without destination name",
         QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", remote.get(), 1, 1, relChild, none, pagesNone, none,
                                        annots0, none, &made[5]),
         "2 0"},
        {"page 2 without annotation name",
         QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", remote.get(), 1, 1, relChild, none, pages2, none,
                                        annotsByName, none, &made[6]),
         "2 0"},
        {"null array", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", remote.get(), 1, 1, relChild, none, pages2,
                                                      nullptr, annots0, none, &made[7]),
         "2"},
        {"window 3", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", remote.get(), 3, 1, rel01, none, pagesNone,
                                                    none, annots0, none, &made[8]),
         "2 3"},
        {"local destination", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", local.get(), 1, 1, rel01, none,
                                                             pagesNone, none, annots0, none, &made[9]),
         "3008"},
        {"null output", QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"x", remote.get(), 1, 1, rel01, none, pagesNone,
                                                       none, annots0, none, nullptr),
         "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, Result(c.error)) << c.what;
    for (QVTAction each : made)
        QVTCloseHandle(each);
}

TEST_F(QvtActions, EmbeddedGoToTargetsAreWrittenAsAChainAndReadBack)
{
    Owned remote = RemoteAt(1);
    // These arrays are parallel: entry j of each describes target j. The five targets are the
    // parent, a child by file name, a child by page and annotation number, one by page number and
    // annotation name, and one with both given by name.
    const int relationships[] = {0, 1, 1, 1, 1};
    const wchar_t* files[] = {nullptr, L"inner.pdf", nullptr, nullptr, nullptr};
    const int pages[] = {0, 0, 3, 2, 0};
    const wchar_t* destNames[] = {nullptr, nullptr, nullptr, nullptr, L"chapter"};
    const int annots[] = {0, 0, 0, -1, -1};
    const wchar_t* annotNames[] = {nullptr, nullptr, nullptr, L"att", L"note"};
    QVTAction raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"", remote.get(), 1, 5, relationships, files,
                                                     pages, destNames, annots, annotNames, &raw)),
              "");
    Owned made(raw);
    std::string path;
    const std::string stored = Stored(raw, "gotoe.pdf", &path);
    // Line breaks and indentation in qpdf's output are folded into single spaces, so the nested
    // dictionaries can be compared as one line.
    const std::string flat = std::regex_replace(stored, std::regex("\\s+"), " ");
    // Target 0 is the outermost dictionary and each further target sits under the /T of the one
    // before. Page numbers 3 and 2 are stored as 2 and 1, whereas annotation number 0 stays 0.
    // Where a name was given, a string takes the place of the number.
    EXPECT_NE(std::string::npos,
              flat.find("/T << /R /P /T << /N (inner.pdf) /R /C /T << /A 0 /P 2 /R /C /T << /A (att) /P 1 /R /C /T "
                        "<< /A (note) /P (chapter) /R /C >> >> >> >> >>"))
        << flat;
    EXPECT_NE(std::string::npos, flat.find("/NewWindow false")) << flat;

    Owned reopened;
    Owned action = OpenActionOf(path, reopened);
    int count = -1, window = -1;
    ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetNumOfTargets(action.get(), &count)), "");
    ASSERT_EQ(5, count);
    ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetDestWindow(action.get(), &window)), "");
    EXPECT_EQ(1, window);
    QVTString file = nullptr;
    ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetFilePath(action.get(), &file)), "");
    // An empty path comes back as a real string handle with no characters. The empty Windows texts
    // of a launch action come back as a null handle instead.
    EXPECT_NE(nullptr, file);
    EXPECT_EQ(L"", TakeText(file));
    // Each row holds relationship, file name, page number, destination name, annotation number and
    // annotation name. The last target was created with page 0 but reads back as -1, the value
    // that goes with a destination name. For the parent and the file target, which use no page,
    // the number reads as 0.
    const char* expected[] = {
        "0 <null> 0 <null> 0 <null>",  "1 inner.pdf 0 <null> 0 <null>", "1 <null> 3 <null> 0 <null>",
        "1 <null> 2 <null> -1 att", "1 <null> -1 chapter -1 note",
    };
    for (int j = 0; j < count; ++j) {
        // -9 occurs in none of the expected rows, so an output that a getter failed to set would
        // show up in the comparison.
        int relationship = -9, pageNo = -9, annotNo = -9;
        QVTString fileName = nullptr, destName = nullptr, annotName = nullptr;
        ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetTargetRelationship(action.get(), j, &relationship)), "");
        ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetEmbeddedFileName(action.get(), j, &fileName)), "");
        ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetPageNo(action.get(), j, &pageNo)), "");
        ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetDestName(action.get(), j, &destName)), "");
        ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetAnnotNo(action.get(), j, &annotNo)), "");
        ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetAnnotName(action.get(), j, &annotName)), "");
        EXPECT_EQ(expected[j], std::to_string(relationship) + " " + Narrow(TakeText(fileName)) + " " +
                                   std::to_string(pageNo) + " " + Narrow(TakeText(destName)) + " " +
                                   std::to_string(annotNo) + " " + Narrow(TakeText(annotName)))
            << j;
    }
    // Two handles over the one destination.
    QVTDestination first = nullptr, second = nullptr;
    ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetDest(action.get(), &first)), "");
    ASSERT_EQ(Failure(QVTEmbeddedGoToActionGetDest(action.get(), &second)), "");
    EXPECT_NE(first, second);
    // Closing the first handle must leave the second usable, which the next call checks.
    QVTCloseHandle(first);
    QVTBool isRemote = 0;
    EXPECT_EQ(Failure(QVTDestIsRemote(second, &isRemote)), "");
    EXPECT_EQ(1, isRemote);
    QVTCloseHandle(second);
}

TEST_F(QvtActions, EmbeddedGoToGettersCheckTheirArguments)
{
    Owned remote = RemoteAt(1);
    const int relationships[] = {0, 1};
    const wchar_t* files[] = {nullptr, L"f.pdf"};
    const int zeros[] = {0, 0};
    const wchar_t* none[] = {nullptr, nullptr};
    QVTAction raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateEmbeddedGoToAction(m_Doc.get(), L"e.pdf", remote.get(), 2, 2, relationships, files,
                                                     zeros, none, zeros, none, &raw)),
              "");
    Owned action(raw);
    QVTAction named = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateNamedAction(m_Doc.get(), L"NextPage", &named)), "");
    Owned ownedNamed(named);
    // These start values have to survive: after the table has run, each of them is compared again,
    // to show that a refused getter leaves its output untouched.
    int value = -9;
    QVTString text = nullptr;
    QVTDestination destination = nullptr;
    // The cases also pin the order of the checks. A null handle is reported before a bad index,
    // and a negative index before the kind of the action, so -1 on a named action gives "2 -1" and
    // not 4001. An index past the end carries the index and the number of targets, both 2 here.
    const struct {
        const char* what;
        QVTError error;
        const char* result;
    } cases[] = {
        {"index 2 of 2", QVTEmbeddedGoToActionGetTargetRelationship(action.get(), 2, &value), "2 2 2"},
        {"index -1", QVTEmbeddedGoToActionGetPageNo(action.get(), -1, &value), "2 -1"},
        {"index -1 on a named action", QVTEmbeddedGoToActionGetAnnotNo(named, -1, &value), "2 -1"},
        {"null handle first", QVTEmbeddedGoToActionGetDestName(nullptr, -1, nullptr), "2"},
        {"null output", QVTEmbeddedGoToActionGetAnnotName(action.get(), 0, nullptr), "2"},
        {"file name of a named action", QVTEmbeddedGoToActionGetEmbeddedFileName(named, 0, &text), "4001"},
        {"file path of a named action", QVTEmbeddedGoToActionGetFilePath(named, &text), "4001"},
        {"destination of a named action", QVTEmbeddedGoToActionGetDest(named, &destination), "4001"},
        {"window of a named action", QVTEmbeddedGoToActionGetDestWindow(named, &value), "4001"},
        {"count of a destination", QVTEmbeddedGoToActionGetNumOfTargets(remote.get(), &value), "4001"},
        {"count null output", QVTEmbeddedGoToActionGetNumOfTargets(action.get(), nullptr), "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, Result(c.error)) << c.what;
    EXPECT_EQ(-9, value);
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(nullptr, destination);
}

TEST_F(QvtActions, LaunchKeepsTheFolderAndTheWholeWindowsPath)
{
    QVTAction raw = nullptr;
    // Window 0 and operation 1, with neither a default folder nor parameters.
    ASSERT_EQ(Failure(QVTDocCreateLaunchAction(m_Doc.get(), L"C:\\apps\\tool.exe", 0, nullptr, 1, nullptr, &raw)),
              "");
    Owned action(raw);
    std::string path;
    const std::string stored = Stored(raw, "launch.pdf", &path);
    const std::string flat = std::regex_replace(stored, std::regex("\\s+"), " ");
    // The path is kept unchanged in the /Win dictionary. qpdf shows each backslash escaped, hence
    // two in the text and four in this literal. Operation 1 is stored as "print".
    EXPECT_NE(std::string::npos, flat.find("/Win << /F (C:\\\\apps\\\\tool.exe) /O (print) >>")) << flat;
    // Beside it stands the portable form, in which the drive "C:" turns into a leading folder
    // "/C". That form is what the file path getter returns below.
    EXPECT_NE(std::string::npos, flat.find("/F (/C/apps/tool.exe)")) << flat;
    EXPECT_NE(std::string::npos, flat.find("/NewWindow true")) << flat;

    Owned reopened;
    Owned read = OpenActionOf(path, reopened);
    int type = -1, window = -1, operation = -1;
    // The two texts start as made-up non-null values, so the null found later must have been
    // written by the getters.
    QVTString file = nullptr, dir = reinterpret_cast<QVTString>(1), params = reinterpret_cast<QVTString>(1);
    ASSERT_EQ(Failure(QVTActionGetType(read.get(), &type)), "");
    EXPECT_EQ(3, type);
    ASSERT_EQ(Failure(QVTLaunchActionGetFilePath(read.get(), &file)), "");
    EXPECT_EQ(L"/C/apps/tool.exe", TakeText(file));
    ASSERT_EQ(Failure(QVTLaunchActionGetDestWindow(read.get(), &window)), "");
    EXPECT_EQ(0, window);
    ASSERT_EQ(Failure(QVTLaunchActionGetWinOperation(read.get(), &operation)), "");
    EXPECT_EQ(1, operation);
    ASSERT_EQ(Failure(QVTLaunchActionGetWinDefDir(read.get(), &dir)), "");
    EXPECT_EQ(nullptr, dir);
    ASSERT_EQ(Failure(QVTLaunchActionGetWinAppParams(read.get(), &params)), "");
    EXPECT_EQ(nullptr, params);
}

TEST_F(QvtActions, LaunchURIAndNamedCreation)
{
    // The test first runs under a UTF-8 locale and then under "C", to show that the conversion of
    // the texts does not depend on the locale. Both must be installed, or the comparison would say
    // nothing.
    Locale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Set());
    QVTAction action = nullptr;
    // One output per call, each closed below.
    QVTAction made[14] = {};
    // The checks run in a fixed order: the type of the handle before the values, so a page passed
    // as document gives 4001 in spite of window 3, and the window before the operation, so two bad
    // values report 3. Neither the existence of the file nor the meaning of an action name is
    // examined: "no/such/file" and "NoSuchViewerAction" are accepted.
    const struct {
        const char* what;
        QVTError error;
        const char* result;
    } cases[] = {
        {"launch", QVTDocCreateLaunchAction(m_Doc.get(), L"no/such/file", 2, L"D:\\", 0, L"-x", &made[0]), "ok"},
        {"launch window -1", QVTDocCreateLaunchAction(m_Doc.get(), L"a", -1, nullptr, 0, nullptr, &made[1]), "2 -1"},
        {"launch window 3", QVTDocCreateLaunchAction(m_Doc.get(), L"a", 3, nullptr, 0, nullptr, &made[2]), "2 3"},
        {"launch operation 2", QVTDocCreateLaunchAction(m_Doc.get(), L"a", 1, nullptr, 2, nullptr, &made[3]), "2 2"},
        {"launch both bad", QVTDocCreateLaunchAction(m_Doc.get(), L"a", 3, nullptr, 2, nullptr, &made[4]), "2 3"},
        {"launch cast first", QVTDocCreateLaunchAction(m_Page.get(), L"a", 3, nullptr, 0, nullptr, &made[5]), "4001"},
        {"launch empty path", QVTDocCreateLaunchAction(m_Doc.get(), L"", 1, nullptr, 0, nullptr, &made[6]), "3008"},
        {"launch null path", QVTDocCreateLaunchAction(m_Doc.get(), nullptr, 1, nullptr, 0, nullptr, &made[7]), "2"},
        {"launch null output", QVTDocCreateLaunchAction(m_Doc.get(), L"a", 1, nullptr, 0, nullptr, nullptr), "2"},
        {"uri", QVTDocCreateURIAction(m_Doc.get(), L"https://example.com/a b%20c", 2, &made[8]), "ok"},
        {"uri empty", QVTDocCreateURIAction(m_Doc.get(), L"", 0, &made[9]), "3008"},
        {"uri null", QVTDocCreateURIAction(m_Doc.get(), nullptr, 0, &made[10]), "2"},
        {"uri null document", QVTDocCreateURIAction(nullptr, L"x:", 0, &made[11]), "2"},
        {"named", QVTDocCreateNamedAction(m_Doc.get(), L"NoSuchViewerAction", &made[12]), "ok"},
        {"named empty", QVTDocCreateNamedAction(m_Doc.get(), L"", &made[13]), "3008"},
        {"named null output", QVTDocCreateNamedAction(m_Doc.get(), L"a", nullptr), "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, Result(c.error)) << c.what;
    for (QVTAction each : made)
        QVTCloseHandle(each);
    // A letter beyond 7 bits: its first UTF-8 byte is the data, in every
    // locale; a name takes it.
    EXPECT_EQ("3008 -61", Result(QVTDocCreateURIAction(m_Doc.get(), L"http://\u00e9", 0, &action)).substr(0, 8));
    // A refused call leaves the output as it was, here null.
    EXPECT_EQ(nullptr, action);
    Locale plain("C");
    ASSERT_TRUE(plain.Set());
    // The letter is C3 A9 in UTF-8. The first byte, 0xC3, is 195, or -61 as a signed char. The
    // text "3008 -61" has 8 characters, so the cut leaves out whatever else the error carries.
    EXPECT_EQ("3008 -61", Result(QVTDocCreateURIAction(m_Doc.get(), L"http://\u00e9", 0, &action)).substr(0, 8));
    EXPECT_EQ(nullptr, action);
    EXPECT_EQ("ok", Result(QVTDocCreateNamedAction(m_Doc.get(), L"\u00e9", &action)));
    // Takes over the handle of the one call on this variable that succeeded.
    Owned named(action);
}

// Every getter on its own kind, and on each other kind.
TEST_F(QvtActions, GettersOfTheNavigationKinds)
{
    Owned local = Local(), remote = RemoteAt(2);
    // One action of each kind. The position in this array is the number that the getter table and
    // the types below go by.
    QVTAction raw[5] = {};
    ASSERT_EQ(Failure(QVTDocCreateGoToAction(m_Doc.get(), local.get(), &raw[0])), "");
    ASSERT_EQ(Failure(QVTDocCreateRemoteGoToAction(m_Doc.get(), L"r.pdf", remote.get(), 1, &raw[1])), "");
    ASSERT_EQ(Failure(QVTDocCreateLaunchAction(m_Doc.get(), L"l.exe", 2, L"C:\\w", 0, L"-p", &raw[2])), "");
    ASSERT_EQ(Failure(QVTDocCreateURIAction(m_Doc.get(), L"https://example.com/a b%20c", 1, &raw[3])), "");
    ASSERT_EQ(Failure(QVTDocCreateNamedAction(m_Doc.get(), L"NextPage", &raw[4])), "");
    std::vector<Owned> actions;
    for (QVTAction a : raw)
        actions.emplace_back(a);
    // The type codes in the order of the actions: go-to, remote go-to, launch, URI and named.
    const int types[] = {0, 1, 3, 5, 9};

    // Each getter in words: the value, or the error code.
    const auto text = [](QVTError error, const QVTString& s) {
        // The handle arrives by reference on purpose. The getter call and the variable it fills
        // are arguments of the same call, and C++ does not fix which is evaluated first; by value,
        // the variable might be copied before the getter has set it. The same holds for the two
        // lambdas below.
        return error ? "error " + std::to_string(Take(error).code) : Narrow(TakeText(s));
    };
    const auto number = [](QVTError error, const int& n) {
        return error ? "error " + std::to_string(Take(error).code) : std::to_string(n);
    };
    const auto destination = [](QVTError error, const QVTDestination& d) {
        if (error)
            return "error " + std::to_string(Take(error).code);
        // A successful call hands out a new handle, which is closed when this scope ends.
        Owned owned(d);
        QVTBool isRemote = -1;
        QVTDestIsRemote(d, &isRemote);
        return std::string(isRemote ? "remote" : "local");
    };
    // Wraps each getter so that all can be called alike and answer with a text, whatever the type
    // of their output.
    typedef std::function<std::string(QVTAction)> Getter;
    // The length of each list tells which kind the getter belongs to, and its last entry is the
    // value expected there. {"", "r.pdf"} has two entries, so the getter fits action 1; the empty
    // texts are placeholders and are not compared.
    const std::vector<std::pair<Getter, std::vector<std::string>>> getters = {
        {[&](QVTAction a) { QVTDestination d = nullptr; return destination(QVTGoToActionGetDestination(a, &d), d); },
         {"local"}},
        {[&](QVTAction a) { QVTString s = nullptr; return text(QVTRemoteGoToActionGetFilePath(a, &s), s); },
         {"", "r.pdf"}},
        {[&](QVTAction a) { QVTDestination d = nullptr; return destination(QVTRemoteGoToActionGetDest(a, &d), d); },
         {"", "remote"}},
        {[&](QVTAction a) { int n = -1; return number(QVTRemoteGoToActionGetDestWindow(a, &n), n); }, {"", "1"}},
        {[&](QVTAction a) { QVTString s = nullptr; return text(QVTLaunchActionGetFilePath(a, &s), s); },
         {"", "", "l.exe"}},
        {[&](QVTAction a) { int n = -1; return number(QVTLaunchActionGetDestWindow(a, &n), n); }, {"", "", "2"}},
        {[&](QVTAction a) { QVTString s = nullptr; return text(QVTLaunchActionGetWinDefDir(a, &s), s); },
         {"", "", "C:\\w"}},
        {[&](QVTAction a) { int n = -1; return number(QVTLaunchActionGetWinOperation(a, &n), n); }, {"", "", "0"}},
        {[&](QVTAction a) { QVTString s = nullptr; return text(QVTLaunchActionGetWinAppParams(a, &s), s); },
         {"", "", "-p"}},
        {[&](QVTAction a) { QVTString s = nullptr; return text(QVTURIActionGetURI(a, &s), s); },
         {"", "", "", "https://example.com/a b%20c"}},
        {[&](QVTAction a) { int n = -1; return number(QVTURIActionIsMap(a, &n), n); }, {"", "", "", "1"}},
        {[&](QVTAction a) { QVTString s = nullptr; return text(QVTNamedActionGetName(a, &s), s); },
         {"", "", "", "", "NextPage"}},
    };
    for (std::size_t g = 0; g < getters.size(); ++g) {
        for (std::size_t k = 0; k < actions.size(); ++k) {
            const std::vector<std::string>& own = getters[g].second;
            // For a list of two entries this holds at k = 1; the other four actions must be
            // refused by type.
            const std::string expected = k + 1 == own.size() ? own.back() : "error 4001";
            EXPECT_EQ(expected, getters[g].first(actions[k].get())) << "getter " << g << " on kind " << types[k];
        }
        // A destination handle is no action.
        EXPECT_EQ("error 4001", getters[g].first(local.get())) << g;
        EXPECT_EQ("error 2", getters[g].first(nullptr)) << g;
    }
    for (std::size_t k = 0; k < actions.size(); ++k) {
        int type = -1;
        ASSERT_EQ(Failure(QVTActionGetType(actions[k].get(), &type)), "");
        EXPECT_EQ(types[k], type);
    }
    int type = -1;
    EXPECT_EQ("2", Result(QVTActionGetType(nullptr, &type)));
    EXPECT_EQ("2", Result(QVTActionGetType(actions[0].get(), nullptr)));
    EXPECT_EQ("4001", Result(QVTActionGetType(local.get(), &type)));
    // Empty Windows texts give a null handle.
    QVTAction bare = nullptr;
    // Null is passed for both Windows texts, as opposed to the launch action above, which sets
    // them.
    ASSERT_EQ(Failure(QVTDocCreateLaunchAction(m_Doc.get(), L"l.exe", 2, nullptr, 0, nullptr, &bare)), "");
    Owned ownedBare(bare);
    QVTString dir = reinterpret_cast<QVTString>(1);
    ASSERT_EQ(Failure(QVTLaunchActionGetWinDefDir(bare, &dir)), "");
    EXPECT_EQ(nullptr, dir);
    // Closing the document leaves an action usable.
    m_Page.reset();
    // The page and the document are given up early, and the name is then read from an action that
    // is still held. TearDown resets both holders again, which by then are empty.
    m_Doc.reset();
    QVTString name = nullptr;
    ASSERT_EQ(Failure(QVTNamedActionGetName(actions[4].get(), &name)), "");
    EXPECT_EQ(L"NextPage", TakeText(name));
}

// The bytes of a string as qpdf shows it, a literal or a hexadecimal string.
std::string StringBytes(const std::string& shown)
{
    std::string bytes;
    // Anything shorter than two characters cannot have a pair of delimiters to strip.
    if (shown.size() < 2)
        return bytes;
    const std::string inner = shown.substr(1, shown.size() - 2);
    if (shown[0] == '<') {
        // Two hexadecimal digits make one byte, so "68" becomes 'h'.
        for (std::size_t i = 0; i + 1 < inner.size(); i += 2)
            bytes.push_back(static_cast<char>(std::stoi(inner.substr(i, 2), nullptr, 16)));
        return bytes;
    }
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // A backslash as the very last character has nothing to escape and is kept as a byte.
        if (inner[i] != '\\' || i + 1 == inner.size()) {
            bytes.push_back(inner[i]);
            continue;
        }
        const char next = inner[++i];
        if (next >= '0' && next <= '7') {
            std::size_t length = 1;
            // An octal escape has one to three digits and ends early at the first character that
            // is not one. "\351" is 233, the byte E9.
            while (length < 3 && i + length < inner.size() && inner[i + length] >= '0' && inner[i + length] <= '7')
                ++length;
            bytes.push_back(static_cast<char>(std::stoi(inner.substr(i, length), nullptr, 8)));
            // The loop's own increment steps over the last digit, so just the ones before it are
            // skipped here.
            i += length - 1;
        } else {
            // The two texts are parallel: a letter's position in the first gives its control
            // character in the second. Any other escaped character, such as a parenthesis or a
            // backslash, stands for itself.
            const std::string from = "nrtbf", to = "\n\r\t\b\f";
            const std::size_t at = from.find(next);
            bytes.push_back(at == std::string::npos ? next : to[at]);
        }
    }
    return bytes;
}

// A /URI of 8-bit bytes reads as UTF-8 when they are well-formed UTF-8, else
// each byte as one Latin-1 character; an action read and stored again keeps
// the bytes.
TEST_F(QvtActions, NonASCIIURIsReadAsUTF8OrLatin1AndKeepTheirBytes)
{
    // The URI as written in the PDF source with its delimiters, the bytes that must be stored
    // after saving, and the text that the getter must return.
    struct Case {
        std::string uri;
        std::string bytes;
        std::wstring text;
    };
    // The first two rows read as the same text from different bytes: C3 A9 is well-formed UTF-8
    // for U+00E9, while a lone E9 is not and is taken as Latin-1. F0 9F 98 80 decodes to the
    // single character U+1F600. C0 AF would decode to 2F, a slash that needs just one byte, so it
    // is read as two Latin-1 characters.
    const Case cases[] = {
        {"(http://example.com/caf\xC3\xA9)", "http://example.com/caf\xC3\xA9", L"http://example.com/caf\u00E9"},
        {"(http://example.com/caf\xE9)", "http://example.com/caf\xE9", L"http://example.com/caf\u00E9"},
        {"<68F09F9880>", "h\xF0\x9F\x98\x80", L"h\U0001F600"},
        // An overlong form is no UTF-8.
        {"<68C0AF>", "h\xC0\xAF", L"h\u00C0\u00AF"},
        {"(http://example.com/)", "http://example.com/", L"http://example.com/"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // A minimal document of four objects, with the URI action as object 4. /Size is the
        // highest object number plus one, hence 5.
        Talvorennick::PDL::COS::Testing::PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /OpenAction 4 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>")
            .Obj(4, "<< /S /URI /URI " + c.uri + " >>")
            .XRef("/Size 5 /Root 1 0 R");
        Owned document = OpenBytes(pdf.Text());
        QVTDestination destination = nullptr;
        QVTAction action = nullptr;
        ASSERT_EQ(Failure(QVTDocGetOpenAction(document.get(), &destination, &action)), "");
        // Both outputs are taken into holders before the next check, so they are closed even if
        // that check ends the test.
        Owned ownedDestination(destination), ownedAction(action);
        ASSERT_NE(nullptr, action);
        QVTString uri = nullptr;
        ASSERT_EQ(Failure(QVTURIActionGetURI(action, &uri)), "");
        EXPECT_EQ(c.text, TakeText(uri));

        // The action just read is set again on the same document, so the save below has to write
        // the URI from what the library holds of it.
        ASSERT_EQ(Failure(QVTDocSetOpenAction(document.get(), nullptr, action)), "");
        // The counter gives each case a file of its own.
        const std::string file = SaveCopy(document.get(), "uri" + std::to_string(n++) + ".pdf");
        ASSERT_TRUE(QpdfAccepts(file));
        const std::string catalog = QpdfObject(file, Referenced(QpdfObject(file, "trailer"), "Root"));
        const std::string reference = Referenced(catalog, "OpenAction");
        // Compares bytes and not text. In the Latin-1 case the lone E9 must come back as it was,
        // and not as the C3 A9 that the same text would have in UTF-8. As in Stored, the catalog
        // itself is searched if it holds the action directly.
        EXPECT_EQ(c.bytes, StringBytes(StringEntry(reference.empty() ? catalog : QpdfObject(file, reference), "URI")));
    }
}

} // namespace
} // namespace QvtTest
