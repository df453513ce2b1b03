// Destinations through the C interface: made on a document, the document's
// named destinations listed, read and set, and the getters of a destination.
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "qvt/include/qvt.h"

namespace QvtTest {
namespace QVT_UNITY_ID {
namespace {

// Stands for a coordinate or zoom that is not given.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Sets LC_CTYPE for one test and puts the previous one back.
class Locale {
public:
    // setlocale with a null name only asks for the current locale. The answer is copied into a
    // string because a later setlocale call may overwrite the buffer it points to.
    explicit Locale(const char* name) : m_Old(std::setlocale(LC_CTYPE, nullptr))
    {
        // An unknown locale name makes setlocale return null and leaves the locale as it was;
        // Set() lets the test notice this.
        m_Set = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    // Runs on every way out of the test, also when an ASSERT returns early, so later tests see the
    // locale they expect.
    ~Locale() { std::setlocale(LC_CTYPE, m_Old.c_str()); }
    bool Set() const { return m_Set; }

private:
    std::string m_Old;
    bool m_Set = false;
};

// What QVTDestGetTarget writes, NaN written as "nan".
struct Target {
    // Tells only whether a page handle came back. The handle itself differs from call to call and
    // could not be compared with a fixed text.
    bool page = false;
    int pageNo = 0;
    int fit = 0;
    double numbers[5] = {0, 0, 0, 0, 0};
};

// NaN is handled apart because printf may spell it with a sign or extra characters. Other values
// use %g, so 700 becomes "700" and 2.5 stays "2.5".
std::string Number(double value)
{
    if (std::isnan(value))
        return "nan";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The numbers follow in the order left, bottom, right, top, zoom. Page 3 with fit 0, top 700 and
// no left or zoom reads "no page 3 fit 0 nan 0 0 700 nan".
std::string Describe(const Target& t)
{
    std::string out = std::string(t.page ? "page" : "no page") + " " + std::to_string(t.pageNo) + " fit " +
                      std::to_string(t.fit);
    for (double n : t.numbers)
        out += " " + Number(n);
    return out;
}

// Gives each test a fresh document of two pages. The helpers turn handles and outputs into short
// texts or numbers, so that a test can state a whole result in one comparison, and they close the
// handles they receive on the way.
class QvtDestinations : public DocTest {
protected:
    void SetUp() override
    {
        // The base class is set up first, since NewDocument already calls the C interface.
        DocTest::SetUp();
        m_Doc = NewDocument();
    }
    void TearDown() override
    {
        // The document handle is closed before the base class is torn down, the reverse of the
        // order in SetUp.
        m_Doc.reset();
        DocTest::TearDown();
    }

    // Two pages; the second has the media box [0 0 200 100], which tells it.
    static Owned NewDocument()
    {
        QVTDocument raw = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        Owned document(raw);
        // Pages are made in ascending position, and each page handle is closed at once; the page
        // stays in the document and is fetched again by number later.
        for (int position : {1, 2}) {
            QVTPage page = nullptr;
            EXPECT_EQ(Failure(QVTDocCreatePage(raw, position, &page)), "");
            if (position == 2) {
                EXPECT_EQ(Failure(QVTPageSetMediaBox(page, 0, 0, 200, 100)), "");
            }
            QVTCloseHandle(page);
        }
        return document;
    }

    // The page number of a page handle of this fixture (1 or 2), which it closes.
    static int PageOf(QVTPage page)
    {
        // Takes the handle over before anything can return, so it is closed on both ways out.
        Owned owned(page);
        double l = 0, b = 0, r = 0, t = 0;
        if (QVTPageGetMediaBox(page, &l, &b, &r, &t))
            return -1;
        // The right edge is the mark: 200 was set by NewDocument on page 2 only. The value is read
        // back unchanged, so exact comparison works.
        return r == 200 ? 2 : 1;
    }

    // A local explicit destination to page `pageNo` of `document`.
    static Owned LocalDest(QVTDocument document, int pageNo, int fit = 1, double top = kNaN)
    {
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(document, pageNo, 1, &page)), "");
        Owned owned(page);
        QVTDestination destination = nullptr;
        // Only the top can be given; left, bottom, right and zoom are passed as not given. With
        // fit 2 and top 700 the target later reads "fit 2 0 0 0 700 1".
        EXPECT_EQ(Failure(QVTPageCreateExplicitDest(page, fit, kNaN, kNaN, kNaN, top, kNaN, &destination)), "");
        // The page handle is closed on return, while the destination made from it goes on being
        // used by the tests.
        return Owned(destination);
    }

    // Takes its numbers in the order of the C function: left, bottom, right, top, zoom. The
    // document is a parameter so that a test can close it while the destination is still open.
    static Owned Remote(int pageNo, int fit, double l, double b, double r, double t, double z, QVTDocument doc)
    {
        QVTDestination destination = nullptr;
        EXPECT_EQ(Failure(QVTDocCreateExplicitRemoteDest(doc, pageNo, fit, l, b, r, t, z, &destination)), "");
        return Owned(destination);
    }

    Owned Named(const wchar_t* name, bool remote = false)
    {
        QVTDestination destination = nullptr;
        // Only the chosen function is called. Both go through the same check, so a refusal fails
        // the test with its description.
        EXPECT_EQ(Failure(remote ? QVTDocCreateNamedRemoteDest(m_Doc.get(), name, &destination)
                                 : QVTDocCreateNamedDest(m_Doc.get(), name, &destination)),
                  "");
        return Owned(destination);
    }

    // QVTDestGetTarget in words, or the error code; the page is told by number.
    static std::string TargetOf(QVTDestination destination)
    {
        Target t;
        QVTPage page = nullptr;
        // The target is filled through pointers to its own fields; the page handle is kept apart
        // because it has to be closed.
        const Outcome outcome = Take(QVTDestGetTarget(destination, &page, &t.pageNo, &t.fit, &t.numbers[0],
                                                      &t.numbers[1], &t.numbers[2], &t.numbers[3], &t.numbers[4]));
        // A page handle left behind by a failed call adds " with page" to the text, so a
        // comparison with plain "error 3006" also proves that no handle came back.
        if (outcome.code)
            return "error " + std::to_string(outcome.code) + (page ? " with page" : "");
        t.page = page != nullptr;
        std::string out = Describe(t);
        // PageOf closes the handle, so it must not be used after this line.
        if (page)
            out += " (page " + std::to_string(PageOf(page)) + ")";
        return out;
    }

    // Returns three digits for explicit, named and remote, in that order: "101" is an explicit
    // remote destination, "010" a named local one.
    static std::string Flags(QVTDestination destination)
    {
        // The start value is neither 0 nor 1, so a getter that succeeds without writing its output
        // shows up as "-1" in the text.
        QVTBool isExplicit = -1, isNamed = -1, isRemote = -1;
        EXPECT_EQ(Failure(QVTDestIsExplicit(destination, &isExplicit)), "");
        EXPECT_EQ(Failure(QVTDestIsNamed(destination, &isNamed)), "");
        EXPECT_EQ(Failure(QVTDestIsRemote(destination, &isRemote)), "");
        return std::to_string(isExplicit) + std::to_string(isNamed) + std::to_string(isRemote);
    }

    static std::wstring NameOf(QVTDestination destination)
    {
        QVTString name = nullptr;
        const Outcome outcome = Take(QVTDestGetName(destination, &name));
        // An error becomes text such as "error 3010", which lets a test compare names and refusals
        // in the same way.
        return outcome.code ? L"error " + std::to_wstring(outcome.code) : TakeText(name);
    }

    std::vector<std::wstring> Names(QVTDocument document)
    {
        // Starts as a non-null dummy, so a successful call that forgets to write the output does
        // not pass for an empty result.
        QVTMemory memory = reinterpret_cast<QVTMemory>(1);
        const std::string failure = Failure(QVTDocGetAllDestsNames(document, &memory));
        EXPECT_EQ(failure, "");
        // After a failure the dummy must not reach TakeNames, so a marker that no test expects is
        // returned instead.
        return failure.empty() ? TakeNames(memory) : std::vector<std::wstring>{L"<failed>"};
    }

    // QVTDocGetDest in words: the page a destination leads to, or the type of
    // the action.
    static std::string Lookup(QVTDocument document, const wchar_t* name)
    {
        // Both outputs start as dummies. On success the one that does not apply has to be set to
        // null, and on failure both have to keep this value.
        QVTDestination destination = reinterpret_cast<QVTDestination>(1);
        QVTAction action = reinterpret_cast<QVTAction>(1);
        const Outcome outcome = Take(QVTDocGetDest(document, name, &destination, &action));
        if (outcome.code) {
            // An error that changed either output gets a suffix, so tests expecting the bare
            // "error 3006" also check that nothing was written.
            const bool untouched = destination == reinterpret_cast<QVTDestination>(1) &&
                                   action == reinterpret_cast<QVTAction>(1);
            return "error " + std::to_string(outcome.code) + (untouched ? "" : " (outputs written)");
        }
        // Both handles are owned before the cases are told apart, so each return below closes
        // them. The text is built before the owners go out of scope.
        Owned ownedDestination(destination), ownedAction(action);
        if (destination && !action)
            return TargetOf(destination);
        // Exactly one of the two may be set; both or neither ends in the text at the bottom, which
        // no test expects.
        if (action && !destination) {
            int type = -1;
            EXPECT_EQ(Failure(QVTActionGetType(action, &type)), "");
            return "action " + std::to_string(type);
        }
        return "both or neither";
    }

    // A test may close it early, as the one for remote destinations does; TearDown then resets an
    // empty owner.
    Owned m_Doc;
};

TEST_F(QvtDestinations, ExplicitRemoteDestinationsAndTheirTargets)
{
    const double n = kNaN;
    // One row is one call: the arguments, the expected error code with its first data value, and
    // the expected target when the code is 0.
    const struct {
        int pageNo, fit;
        double l, b, r, t, z;
        int code;
        // The data show which check came first. Page 0 with fit 8 reports the page, and zoom 0 is
        // refused even for fit 1, which has no use for a zoom. A NaN zoom passes, but fit 4 with a
        // NaN side is refused with 3008.
        const char* data;
        // The fit type decides which numbers survive. Fit 0 keeps left, top and zoom, NaN
        // included; fit 4 keeps all four sides; fits 2 and 6 keep the top, fits 3 and 7 the left,
        // fits 1 and 5 none. What is dropped reads 0, and outside fit 0 the zoom reads 1, so a
        // zoom of 3 given with fit 5 comes back as 1.
        const char* target;
    } cases[] = {
        {3, 0, n, 0, 0, 700, n, 0, "", "no page 3 fit 0 nan 0 0 700 nan"},
        {3, 4, 10, 20, 300, 400, n, 0, "", "no page 3 fit 4 10 20 300 400 1"},
        {1, 1, 5, 5, 5, 5, n, 0, "", "no page 1 fit 1 0 0 0 0 1"},
        {2, 5, n, n, n, n, 3, 0, "", "no page 2 fit 5 0 0 0 0 1"},
        {100000, 2, 1, 2, 3, 700, n, 0, "", "no page 100000 fit 2 0 0 0 700 1"},
        {1, 6, n, n, n, 7, n, 0, "", "no page 1 fit 6 0 0 0 7 1"},
        {1, 3, 8, n, n, n, n, 0, "", "no page 1 fit 3 8 0 0 0 1"},
        {1, 7, 9, n, n, n, 2, 0, "", "no page 1 fit 7 9 0 0 0 1"},
        {1, 0, 1, 2, 3, 4, 2.5, 0, "", "no page 1 fit 0 1 0 0 4 2.5"},
        // The page first, then the zoom (for every fit type), then the fit.
        {0, 8, 0, 0, 0, 0, 1, 2, "0", ""},
        {-4, 1, 0, 0, 0, 0, 0, 2, "-4", ""},
        {1, 1, 0, 0, 0, 0, 0, 2, "0", ""},
        {1, 0, 0, 0, 0, 0, -1, 2, "-1", ""},
        {1, 8, 0, 0, 0, 0, 1, 2, "8", ""},
        {1, -1, 0, 0, 0, 0, n, 2, "-1", ""},
        {1, 4, n, 0, 10, 10, n, 3008, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pageNo) + " fit " + std::to_string(c.fit));
        QVTDestination destination = nullptr;
        const Outcome outcome = Take(
            QVTDocCreateExplicitRemoteDest(m_Doc.get(), c.pageNo, c.fit, c.l, c.b, c.r, c.t, c.z, &destination));
        EXPECT_EQ(c.code, outcome.code);
        if (c.code) {
            EXPECT_EQ(nullptr, destination);
            // The digits are plain ASCII and can be widened one by one. A row with empty data
            // compares two empty texts, so the error's data are not checked there.
            EXPECT_EQ(std::wstring(c.data, c.data + std::strlen(c.data)), c.data[0] ? outcome.data[0] : L"");
            continue;
        }
        Owned owned(destination);
        EXPECT_EQ("101", Flags(destination));
        EXPECT_EQ(c.target, TargetOf(destination));
        // An explicit destination has no name, which GetName reports as an error and not as an
        // empty string.
        EXPECT_EQ(L"error 3010", NameOf(destination));
    }
    QVTDestination destination = nullptr;
    EXPECT_EQ(2, Take(QVTDocCreateExplicitRemoteDest(nullptr, 1, 1, 0, 0, 0, 0, 1, &destination)).code);
    EXPECT_EQ(2, Take(QVTDocCreateExplicitRemoteDest(m_Doc.get(), 1, 1, 0, 0, 0, 0, 1, nullptr)).code);

    // A remote destination holds nothing of its document.
    Owned remote = Remote(4, 1, n, n, n, n, n, m_Doc.get());
    m_Doc.reset();
    EXPECT_EQ("no page 4 fit 1 0 0 0 0 1", TargetOf(remote.get()));
}

TEST_F(QvtDestinations, NamedDestinations)
{
    Owned local = Named(L"chap1");
    Owned remote = Named(L"chap1", true);
    EXPECT_EQ("010", Flags(local.get()));
    EXPECT_EQ("011", Flags(remote.get()));
    EXPECT_EQ(L"chap1", NameOf(local.get()));
    EXPECT_EQ(L"chap1", NameOf(remote.get()));
    // A local name resolves through the document, which does not define it; a
    // remote one has no page here. Either way no page handle is left.
    EXPECT_EQ("error 3006", TargetOf(local.get()));
    EXPECT_EQ("error 3010", TargetOf(remote.get()));
    Owned page2 = LocalDest(m_Doc.get(), 2, 2, 700);
    // Defining the name changes the answer for the local destination from 3006 to 3010, the code
    // the remote one gets. A target is reported in neither case.
    ASSERT_EQ(Failure(QVTDocSetDest(m_Doc.get(), L"chap1", page2.get(), nullptr)), "");
    EXPECT_EQ("error 3010", TargetOf(local.get()));

    QVTDestination destination = nullptr;
    // The calls run while the table is built, in row order and before the loop, so the shared
    // output can only be checked once, after all of them.
    const struct {
        const char* what;
        QVTError error;
        int code;
    } refusals[] = {
        {"null document", QVTDocCreateNamedDest(nullptr, L"a", &destination), 2},
        {"null name", QVTDocCreateNamedDest(m_Doc.get(), nullptr, &destination), 2},
        {"null output", QVTDocCreateNamedRemoteDest(m_Doc.get(), L"a", nullptr), 2},
        {"empty name", QVTDocCreateNamedDest(m_Doc.get(), L"", &destination), 3008},
        {"empty remote name", QVTDocCreateNamedRemoteDest(m_Doc.get(), L"", &destination), 3008},
        {"not a document", QVTDocCreateNamedDest(local.get(), L"a", &destination), 4001},
    };
    // Take is applied to each error exactly once.
    for (const auto& r : refusals)
        EXPECT_EQ(r.code, Take(r.error).code) << r.what;
    EXPECT_EQ(nullptr, destination);

    // UTF-8 whatever the locale: a surrogate is no text.
    Locale c("C");
    // The next check means something only if the locale was really switched.
    ASSERT_TRUE(c.Set());
    // 0xD800 is half of a surrogate pair and has no UTF-8 form of its own.
    EXPECT_EQ(1006, Take(QVTDocCreateNamedDest(m_Doc.get(), L"\xD800", &destination)).code);
    EXPECT_EQ(nullptr, destination);
}

TEST_F(QvtDestinations, GettersCheckTheirArguments)
{
    // The explicit destination is the valid handle for the rows with a null output, and it is also
    // the one without a name. The action below is a live handle of the wrong type.
    Owned remote = Remote(1, 1, kNaN, kNaN, kNaN, kNaN, kNaN, m_Doc.get());
    QVTAction action = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateNamedAction(m_Doc.get(), L"NextPage", &action)), "");
    Owned ownedAction(action);
    // The start values from here on are ones a successful call would not leave behind, so any
    // write by a refused call can be seen at the end.
    QVTBool flag = -1;
    QVTString name = nullptr;
    QVTPage page = nullptr;
    int pageNo = -7, fit = -7;
    double l = -7, b = -7, r = -7, t = -7, z = -7;
    // Code 2 stands for a null argument, 4001 for a handle of another type and 3010 for asking an
    // explicit destination for its name. The calls run while the table is built.
    const struct {
        const char* what;
        QVTError error;
        int code;
    } cases[] = {
        {"IsExplicit null", QVTDestIsExplicit(nullptr, &flag), 2},
        {"IsExplicit output", QVTDestIsExplicit(remote.get(), nullptr), 2},
        {"IsExplicit action", QVTDestIsExplicit(action, &flag), 4001},
        {"IsNamed null", QVTDestIsNamed(nullptr, &flag), 2},
        {"IsNamed output", QVTDestIsNamed(remote.get(), nullptr), 2},
        {"IsNamed action", QVTDestIsNamed(action, &flag), 4001},
        {"IsRemote null", QVTDestIsRemote(nullptr, &flag), 2},
        {"IsRemote output", QVTDestIsRemote(remote.get(), nullptr), 2},
        {"IsRemote action", QVTDestIsRemote(action, &flag), 4001},
        {"GetName null", QVTDestGetName(nullptr, &name), 2},
        {"GetName output", QVTDestGetName(remote.get(), nullptr), 2},
        {"GetName action", QVTDestGetName(action, &name), 4001},
        {"GetName explicit", QVTDestGetName(remote.get(), &name), 3010},
        {"GetTarget null", QVTDestGetTarget(nullptr, &page, &pageNo, &fit, &l, &b, &r, &t, &z), 2},
        {"GetTarget page", QVTDestGetTarget(remote.get(), nullptr, &pageNo, &fit, &l, &b, &r, &t, &z), 2},
        {"GetTarget zoom", QVTDestGetTarget(remote.get(), &page, &pageNo, &fit, &l, &b, &r, &t, nullptr), 2},
        {"GetTarget action", QVTDestGetTarget(action, &page, &pageNo, &fit, &l, &b, &r, &t, &z), 4001},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, Take(c.error).code) << c.what;
    // Nothing written by a refused call, not even the cleared values.
    EXPECT_EQ(-1, flag);
    EXPECT_EQ(nullptr, name);
    // The integers are widened to double, which is exact, so that one loop covers all seven
    // outputs.
    for (double value : {double(pageNo), double(fit), l, b, r, t, z})
        EXPECT_EQ(-7, value);
    EXPECT_EQ(nullptr, page);
}

TEST_F(QvtDestinations, LocalTargetsGiveANewPageHandleEachTime)
{
    Owned fitH = LocalDest(m_Doc.get(), 2, 2, 700);
    EXPECT_EQ("100", Flags(fitH.get()));
    // The page number is 0 for a local destination; the page is told by the handle instead.
    EXPECT_EQ("page 0 fit 2 0 0 0 700 1 (page 2)", TargetOf(fitH.get()));
    QVTPage first = nullptr, second = nullptr;
    int pageNo = 0, fit = 0;
    double l, b, r, t, z;
    ASSERT_EQ(Failure(QVTDestGetTarget(fitH.get(), &first, &pageNo, &fit, &l, &b, &r, &t, &z)), "");
    ASSERT_EQ(Failure(QVTDestGetTarget(fitH.get(), &second, &pageNo, &fit, &l, &b, &r, &t, &z)), "");
    EXPECT_NE(first, second);
    // Closing the first handle must leave the second one usable, which the next line shows by
    // reading the page through it.
    QVTCloseHandle(first);
    EXPECT_EQ(2, PageOf(second));
}

TEST_F(QvtDestinations, SetFindListAndRemoveNamedDestinations)
{
    // Names also checks for an error, so an empty list has to be a success.
    EXPECT_TRUE(Names(m_Doc.get()).empty());
    Owned page2 = LocalDest(m_Doc.get(), 2, 2, 700);
    ASSERT_EQ(Failure(QVTDocSetDest(m_Doc.get(), L"chap1", page2.get(), nullptr)), "");
    QVTAction goTo = nullptr;
    // The temporary destination lives until the end of this statement and is closed before the
    // action is first used.
    ASSERT_EQ(Failure(QVTDocCreateGoToAction(m_Doc.get(), LocalDest(m_Doc.get(), 1).get(), &goTo)), "");
    Owned ownedGoTo(goTo);
    ASSERT_EQ(Failure(QVTDocSetDest(m_Doc.get(), L"Appendix", nullptr, goTo)), "");
    // Ascending by character code: upper case first.
    EXPECT_EQ((std::vector<std::wstring>{L"Appendix", L"chap1"}), Names(m_Doc.get()));
    EXPECT_EQ("page 0 fit 2 0 0 0 700 1 (page 2)", Lookup(m_Doc.get(), L"chap1"));
    // A name that was set with an action gives the action back, not the destination inside it.
    EXPECT_EQ("action 0", Lookup(m_Doc.get(), L"Appendix"));
    // A named destination of this document now resolves to its page.
    EXPECT_EQ("error 3010", TargetOf(Named(L"chap1").get()));

    // Saved, other readers see it and so do we.
    const std::string path = SaveCopy(m_Doc.get(), "named.pdf");
    // The error output is merged in so that a failed check prints the reason with the text.
    const std::string dests = Shell("pdfinfo -dests " + Quote(path) + " 2>&1");
    // Fit 2 with top 700 is written as FitH, on page 2. The leading line break and spaces keep the
    // page number from matching the tail of a longer one such as 12.
    EXPECT_TRUE(std::regex_search(dests, std::regex("\\n +2 \\[ FitH +700 +\\] \"chap1\""))) << dests;
    // pdfinfo follows the action and lists its target, page 1 with Fit.
    EXPECT_TRUE(std::regex_search(dests, std::regex("\\n +1 \\[ Fit +\\] \"Appendix\""))) << dests;
    Owned reopened = Open(path);
    EXPECT_EQ((std::vector<std::wstring>{L"Appendix", L"chap1"}), Names(reopened.get()));
    EXPECT_EQ("page 0 fit 2 0 0 0 700 1 (page 2)", Lookup(reopened.get(), L"chap1"));

    // Neither a destination nor an action removes the name.
    ASSERT_EQ(Failure(QVTDocSetDest(m_Doc.get(), L"chap1", nullptr, nullptr)), "");
    EXPECT_EQ((std::vector<std::wstring>{L"Appendix"}), Names(m_Doc.get()));
    // A removed name gives the same error as one that was never defined.
    EXPECT_EQ("error 3006", Lookup(m_Doc.get(), L"chap1"));
}

TEST_F(QvtDestinations, SetAndGetRefusals)
{
    // Supplies a page that is valid in itself but belongs to a different document than the one the
    // name is set on.
    Owned other = NewDocument();
    Owned page1 = LocalDest(m_Doc.get(), 1);
    Owned foreign = LocalDest(other.get(), 1);
    Owned named = Named(L"x");
    Owned remote = Remote(1, 1, kNaN, kNaN, kNaN, kNaN, kNaN, m_Doc.get());
    QVTAction action = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateNamedAction(m_Doc.get(), L"NextPage", &action)), "");
    Owned ownedAction(action);
    // A null `data` means that the error's first data value is not checked, as in the rows with
    // code 4001. For a named or remote destination the error carries the name that was to be set.
    const struct {
        const char* what;
        QVTError error;
        int code;
        const wchar_t* data;
    } cases[] = {
        {"null document", QVTDocSetDest(nullptr, L"a", page1.get(), nullptr), 2, L"<null>"},
        {"null name", QVTDocSetDest(m_Doc.get(), nullptr, page1.get(), nullptr), 2, L"<null>"},
        {"both", QVTDocSetDest(m_Doc.get(), L"a", page1.get(), action), 2, L"<null>"},
        {"another document's page", QVTDocSetDest(m_Doc.get(), L"a", foreign.get(), nullptr), 2, L"<null>"},
        {"named", QVTDocSetDest(m_Doc.get(), L"a", named.get(), nullptr), 3008, L"a"},
        {"remote", QVTDocSetDest(m_Doc.get(), L"b", remote.get(), nullptr), 3008, L"b"},
        {"empty name", QVTDocSetDest(m_Doc.get(), L"", page1.get(), nullptr), 3008, L"<null>"},
        {"action as destination", QVTDocSetDest(m_Doc.get(), L"a", action, nullptr), 4001, nullptr},
        {"destination as action", QVTDocSetDest(m_Doc.get(), L"a", nullptr, page1.get()), 4001, nullptr},
        {"names: null document", QVTDocGetAllDestsNames(nullptr, nullptr), 2, L"<null>"},
        {"names: null output", QVTDocGetAllDestsNames(m_Doc.get(), nullptr), 2, L"<null>"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Take(c.error);
        EXPECT_EQ(c.code, outcome.code) << c.what;
        // Comparing a wide string with a null pointer is undefined, so those rows have to be
        // skipped.
        if (c.data) {
            EXPECT_EQ(c.data, outcome.data[0]) << c.what;
        }
    }
    // None of the refused calls may have defined "a" or "b" on the way.
    EXPECT_TRUE(Names(m_Doc.get()).empty());

    QVTDestination destination = nullptr;
    QVTAction found = nullptr;
    // These calls are written out because Lookup always passes both outputs and could not test a
    // null one.
    EXPECT_EQ(2, Take(QVTDocGetDest(nullptr, L"a", &destination, &found)).code);
    EXPECT_EQ(2, Take(QVTDocGetDest(m_Doc.get(), nullptr, &destination, &found)).code);
    EXPECT_EQ(2, Take(QVTDocGetDest(m_Doc.get(), L"a", nullptr, &found)).code);
    EXPECT_EQ(2, Take(QVTDocGetDest(m_Doc.get(), L"a", &destination, nullptr)).code);
    // An empty name is refused as invalid, while a valid but unknown name is reported as not
    // found.
    EXPECT_EQ("error 3008", Lookup(m_Doc.get(), L""));
    EXPECT_EQ("error 3006", Lookup(m_Doc.get(), L"missing"));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace QvtTest

// Has C linkage and an explicit (void), so the declaration matches a function compiled as C.
extern "C" int QvtActionsHeaderCheckRun(void);

// Every destination and action function is declared for C; each refuses a
// NULL handle.
TEST(QvtHeaderCheck, DestinationAndActionFunctionsCallableFromC)
{
    // There is no fixture here, so the test starts and stops the library itself.
    ASSERT_EQ(QVTInitialize(), nullptr);
    // EXPECT and not ASSERT, so that QVTUninitialize still runs after a failure.
    EXPECT_EQ(QvtActionsHeaderCheckRun(), 0);
    QVTUninitialize();
}
