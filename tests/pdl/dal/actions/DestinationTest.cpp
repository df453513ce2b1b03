// Destinations: the constructors and their refusals, the typed objects they
// write, pages by number and by dictionary, and names resolved one level
// through the document's tables.
#include "pdl/dal/actions/Destination.h"

#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Writer.h"
#include "pdl/dal/Page.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
typedef ADP::Destination D;
// Passed for a coordinate to leave it out: it is written as null and reads back as NaN, so a plain
// == cannot test for it.
const double kNotSet = D::NOT_SET;

// PDF syntax of a typed object, by our writer, without the spaces inside
// the brackets and at the end.
std::string Syntax(const ADP::Memory::Swapable& typed)
{
    // The stream writes into bytes, and both stream and writer are temporaries of this statement,
    // so the text is only read after it ends.
    std::string bytes;
    COS::Writer(IO::Stream::Ptr(new IO::StringBuffer(bytes)), 7).Write(*typed.SaveSerialize(), nullptr);
    std::string tidy;
    // Turns "[ 2 /Fit ] " into "[2 /Fit]". A skipped space leaves '[' at the back of tidy, so a
    // whole run of spaces after '[' goes, but only one space goes before ']'. Brackets inside a
    // PDF string are treated the same way, so expected texts should not depend on spaces there.
    for (const char c : bytes) {
        if (c == ' ' && !tidy.empty() && tidy.back() == '[')
            continue;
        if (c == ']' && !tidy.empty() && tidy.back() == ' ')
            tidy.pop_back();
        tidy += c;
    }
    while (!tidy.empty() && tidy.back() == ' ')
        tidy.pop_back();
    return tidy;
}

// Three pages (objects 10 to 12) and a page dictionary outside the tree (13);
// the catalog's /Dests holds names, the name tree strings and actions.
std::string Fixture()
{
    // The numbers here are repeated as literals in the tests: object 11 is page 2, object 12 is
    // page 3. The tree's keys must stay in sorted order (chain, goto, str, uri), as PDF name trees
    // require, so a new key has to go in its sorted place.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Dests 3 0 R /Names << /Dests 4 0 R >> >>")
        .Obj(2, "<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 >>")
        .Obj(3, "<< /old [11 0 R /FitH 500] /both [10 0 R /Fit] >>")
        .Obj(4, "<< /Names [(chain) 20 0 R (goto) 22 0 R (str) [12 0 R /XYZ 10 20 0] (uri) 21 0 R] >>");
    // Object 13 names the page tree as its parent, but /Kids stops at 12 and /Count is 3, which is
    // what keeps it out of the page list.
    for (int n = 10; n <= 13; ++n)
        pdf.Obj(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    // Object 20 points at the string "str" and not at an array, so following it would take a
    // second lookup. Object 22 holds its array directly and resolves in one. /Size is the highest
    // object number plus one, so it must grow with any object added above 22.
    pdf.Obj(20, "<< /S /GoTo /D (str) >>")
        .Obj(21, "<< /S /URI /URI (http://example.org/) >>")
        .Obj(22, "<< /S /GoTo /D [11 0 R /XYZ 1 2 3] >>")
        .XRef("/Size 23 /Root 1 0 R");
    return pdf.Text();
}

class DestinationTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        // Each test opens its own copy of the fixture, so one that changes the name tables does
        // not affect the others.
        m_Doc = OpenBytes(Fixture());
        m_Core = m_Doc->GetCore();
    }
    void TearDown() override
    {
        // Both handles are dropped while the base fixture is still set up, the core before the
        // document it came from.
        m_Core.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }

    // Takes page numbers from 1, while the page list counts from 0: PageOf(2) is entry 1, object
    // 11.
    Page::Ptr PageOf(std::uint32_t number) { return Page::Ptr(new Page(m_Core, m_Core->PageList().at(number - 1))); }
    Page::Ptr Orphan()
    {
        // Fetched by object number, because a page outside the tree cannot be reached through the
        // page list.
        return Page::Ptr(new Page(m_Core, ADP::Memory::SwapablePtr<ADP::Dictionary_Page>(
                                              m_Core->DocumentADP.GetObjectPtr(COS::ObjID(13, 0)))));
    }
    // asName chooses between a PDF name and a PDF string. The text is not looked up here, so a
    // destination for an unknown name can be built and fails only when it is resolved.
    Destination::Ptr Named(const std::string& text, bool asName, bool remote = false)
    {
        return Destination::Ptr(new Destination(m_Core, remote, text, asName));
    }

    Document::Ptr m_Doc;
    Core::Ptr m_Core;
};

TEST_F(DestinationTest, ExplicitDestinationsAreWrittenAsTheirArrays)
{
    // The argument types pick the form, so literals must stay double or bool: three doubles give
    // XYZ, four give FitR, one bool gives Fit or FitB. In a double with two bools, the first bool
    // chooses horizontal over vertical and the second the B variant. Page numbers are written one
    // lower (3 becomes 2), a zoom of 0 becomes null, and a destination built from a page writes a
    // reference instead of an index.
    const struct {
        Destination::Ptr Dest;
        const char* Syntax;
    } cases[] = {
        {Destination::Ptr(new Destination(m_Core, false, 3, kNotSet, 700.0, 0.0)), "[2 /XYZ null 700 null]"},
        {Destination::Ptr(new Destination(m_Core, false, 1, 5.0, kNotSet, 1.5)), "[0 /XYZ 5 null 1.5]"},
        {Destination::Ptr(new Destination(m_Core, false, 2, true)), "[1 /FitB]"},
        {Destination::Ptr(new Destination(m_Core, false, 2, kNotSet, true, false)), "[1 /FitH null]"},
        {Destination::Ptr(new Destination(m_Core, true, 9, 40.0, false, true)), "[8 /FitBV 40]"},
        {Destination::Ptr(new Destination(m_Core, false, 1, 1.0, 2.0, 3.0, 4.0)), "[0 /FitR 1 2 3 4]"},
        {Destination::Ptr(new Destination(PageOf(2), false)), "[11 0 R /Fit]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Syntax, Syntax(*c.Dest->MakeADPObjectD().operator->())) << c.Syntax;
}

TEST_F(DestinationTest, ConstructorsRefuseWhatCannotBeADestination)
{
    const Page::Ptr none;
    // Gives the code of the error that make raises, or an empty string when it raises none, which
    // is how the accepted zoom of 0 is checked below.
    const auto refused = [](const std::function<void()>& make) { return LastError(make).GetCode(); };
    const std::string wrong = Code(ERR_WRONG_PARAM);
    // Page number 0 for every core-based explicit form, a null page for every page-based one.
    EXPECT_EQ(wrong, refused([&] { Destination(m_Core, false, 0, 1.0, 1.0, 1.0); }));
    EXPECT_EQ(wrong, refused([&] { Destination(m_Core, false, 0, false); }));
    EXPECT_EQ(wrong, refused([&] { Destination(m_Core, false, 0, 1.0, true, false); }));
    EXPECT_EQ(wrong, refused([&] { Destination(m_Core, false, 0, 1.0, 2.0, 3.0, 4.0); }));
    EXPECT_EQ(wrong, refused([&] { Destination(none, 1.0, 1.0, 1.0); }));
    EXPECT_EQ(wrong, refused([&] { Destination(none, false); }));
    EXPECT_EQ(wrong, refused([&] { Destination(none, 1.0, true, false); }));
    EXPECT_EQ(wrong, refused([&] { Destination(none, 1.0, 2.0, 3.0, 4.0); }));
    // Every FitR number is needed; only a zoom below 0 is refused.
    EXPECT_EQ(wrong, refused([&] { Destination(m_Core, false, 1, 1.0, kNotSet, 3.0, 4.0); }));
    EXPECT_EQ(wrong, refused([&] { Destination(PageOf(1), 1.0, 2.0, 3.0, kNotSet); }));
    // The whole error is kept here because the rejected value is checked too, as text in its first
    // data field.
    const CEL::Error zoom = LastError([&] { Destination(m_Core, false, 3, 1.0, 1.0, -0.5); });
    EXPECT_EQ(wrong, zoom.GetCode());
    EXPECT_EQ(L"-0.5", zoom.GetData(0));
    EXPECT_EQ(wrong, refused([&] { Destination(PageOf(1), 1.0, 1.0, -0.5); }));
    EXPECT_EQ("", refused([&] { Destination(m_Core, false, 3, 1.0, 1.0, 0.0); }));
    // Empty handles, empty text, and a null core even for a remote destination.
    EXPECT_EQ(wrong, refused([&] { Destination(false, ADP::DestinationPtr(), m_Core); }));
    EXPECT_EQ(wrong, refused([&] { Destination(true, ADP::DestinationPtr(new D()), Core::Ptr()); }));
    EXPECT_EQ(wrong, refused([&] { Destination(false, ADP::Memory::SwapablePtr<ADP::Name>(), m_Core); }));
    EXPECT_EQ(wrong, refused([&] { Destination(false, ADP::Memory::SwapablePtr<ADP::ByteString>(), m_Core); }));
    EXPECT_EQ(wrong, refused([&] { Destination(m_Core, false, "", true); }));
    // A local destination needs the core it resolves pages and names through.
    EXPECT_EQ(wrong, refused([&] { Destination(Core::Ptr(), false, 1, false); }));
    EXPECT_EQ(wrong, refused([&] { Destination(Core::Ptr(), false, "n", true); }));
    EXPECT_EQ(wrong, refused([&] { Destination(false, ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("n")), Core::Ptr()); }));
    // With a page number, a remote destination does without a core, since the number is stored and
    // nothing is looked up. The typed-object form above wants one even then.
    EXPECT_EQ(3u, Destination(Core::Ptr(), true, 3, false).GetPageNo());
}

TEST_F(DestinationTest, QueriesAnswerOnlyForTheirKindAndFitType)
{
    const std::string refused = Code(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const Destination fitBV(m_Core, false, 2, 40.0, false, true);
    EXPECT_EQ(D::FitBV, fitBV.GetType());
    // FitBV carries only a left coordinate, so asking for top or zoom is an error and not an unset
    // value.
    EXPECT_EQ(40, fitBV.GetLeft());
    EXPECT_EQ(refused, LastError([&] { fitBV.GetTop(); }).GetCode());
    EXPECT_EQ(refused, LastError([&] { fitBV.GetZoom(); }).GetCode());
    EXPECT_EQ(refused, LastError([&] { fitBV.GetName(); }).GetCode());
    EXPECT_EQ(refused, LastError([&] { fitBV.MakeADPObjectN(); }).GetCode());
    const Destination xyz(m_Core, false, 1, kNotSet, 7.0, 0.0);
    // An unset coordinate of a fitting type is returned as NaN without an error. NaN is unequal to
    // itself, hence isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(xyz.GetLeft()));
    EXPECT_EQ(7, xyz.GetTop());
    EXPECT_EQ(refused, LastError([&] { xyz.GetRight(); }).GetCode());

    const Destination::Ptr name = Named("n", true);
    EXPECT_EQ("n", name->GetName());
    // Asking a name for its string gives empty text, whereas asking an explicit destination for
    // its name is an error.
    EXPECT_EQ("", name->GetString());
    EXPECT_EQ(refused, LastError([&] { name->GetType(); }).GetCode());
    EXPECT_EQ(refused, LastError([&] { name->MakeADPObjectD(); }).GetCode());
    EXPECT_EQ(refused, LastError([&] { name->MakeADPObjectS(); }).GetCode());
    EXPECT_EQ("/n", Syntax(*name->MakeADPObjectN().operator->()));
    EXPECT_EQ("(s)", Syntax(*Named("s", false)->MakeADPObjectS().operator->()));
}

TEST_F(DestinationTest, PagesByNumberAndByDictionary)
{
    // Page 12 of a three-page document is accepted by the constructor. The range is checked only
    // when the page is asked for, and the error then carries the number and the page count.
    const Destination tooFar(m_Core, false, 12, false);
    EXPECT_EQ(12u, tooFar.GetPageNo());
    const CEL::Error missing = LastError([&] { tooFar.GetPage(); });
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), missing.GetCode());
    EXPECT_EQ(L"12", missing.GetData(0));
    EXPECT_EQ(L"3", missing.GetData(1));

    const Destination third(m_Core, false, 3, false);
    EXPECT_EQ(m_Core->PageList()[2].GetRef(), third.GetPage()->GetPageADP().GetRef());

    const Destination byPage(PageOf(2), 10.0, 20.0, 0.0);
    EXPECT_EQ(2u, byPage.GetPageNo());
    EXPECT_EQ(m_Core, byPage.GetPage()->GetCore());

    // A page dictionary outside the page list has a page but no number.
    const Destination orphan(Orphan(), true);
    EXPECT_EQ(13u, orphan.GetPage()->GetPageADP().GetObjID().objNo);
    // The number comes from finding the page in the page list, so a page missing there raises an
    // inconsistency error that carries its object number, 13.
    const CEL::Error inconsistent = LastError([&] { orphan.GetPageNo(); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), inconsistent.GetCode());
    EXPECT_EQ(L"13", inconsistent.GetData(0));

    // A remote destination keeps the number, never the page.
    ADP::DestinationPtr typed(new D());
    // The two fields disagree on purpose: the dictionary is page 2, the number says 5. The remote
    // destination answers 5 and writes index 4, so the dictionary has no influence.
    typed->Page = m_Core->PageList()[1];
    typed->PageNo = 5;
    const Destination remote(true, typed, m_Core);
    EXPECT_EQ(5u, remote.GetPageNo());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastError([&] { remote.GetPage(); }).GetCode());
    EXPECT_EQ("[4 /XYZ null null null]", Syntax(*remote.MakeADPObjectD().operator->()));
}

TEST_F(DestinationTest, NamesResolveOneLevelThroughTheTables)
{
    // A name in the catalog dictionary; a string in the tree, directly and
    // through a go-to action.
    const Destination::Ptr old = Named("old", true);
    // /old leads to [11 0 R /FitH 500], and object 11 is the second page. Page and coordinates are
    // passed through from the target, but the type is not: it has to be asked of the resolved
    // destination.
    EXPECT_EQ(2u, old->GetPageNo());
    EXPECT_EQ(500, old->GetTop());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastError([&] { old->GetType(); }).GetCode());
    EXPECT_EQ(D::FitH, old->GetNamedDestination()->GetType());
    const Destination::Ptr str = Named("str", false);
    EXPECT_EQ(3u, str->GetPageNo());
    EXPECT_EQ(m_Core->PageList()[2].GetRef(), str->GetPage()->GetPageADP().GetRef());
    EXPECT_EQ(10, str->GetLeft());
    // The key leads to action 22, whose /D is [11 0 R /XYZ 1 2 3], giving page 2 and zoom 3.
    const Destination::Ptr viaAction = Named("goto", false);
    EXPECT_EQ(2u, viaAction->GetPageNo());
    EXPECT_EQ(3, viaAction->GetZoom());
    EXPECT_TRUE(viaAction->GetNamedDestination()->IsExplicit());

    const struct {
        Destination::Ptr Dest;
        ErrorCode Code;
    } failures[] = {
        {Named("uri", false), ERR_PDF_STRUCTURE},   // not a go-to action
        {Named("chain", false), ERR_PDF_STRUCTURE}, // a go-to action to another name
        {Named("old", false), ERR_OBJECT_NOT_FOUND}, // strings are looked up in the tree only
        {Named("nowhere", true), ERR_OBJECT_NOT_FOUND},
    };
    for (const auto& f : failures) {
        // One of the two is empty for either kind, so joining them gives the looked-up text for
        // the failure message.
        const std::string text = f.Dest->GetName() + f.Dest->GetString();
        EXPECT_EQ(Code(f.Code), LastError([&] { f.Dest->GetPageNo(); }).GetCode()) << text;
        EXPECT_EQ(Code(f.Code), LastError([&] { f.Dest->GetNamedDestination(); }).GetCode()) << text;
    }
    // An explicit destination has no name to resolve, which counts as a wrong parameter and not as
    // an unsupported operation.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Destination(m_Core, false, 1, false).GetNamedDestination(); }).GetCode());

    // Remote names are not resolved; an empty typed name has no page.
    const Destination::Ptr remote = Named("old", true, true);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastError([&] { remote->GetNamedDestination(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastError([&] { remote->GetPageNo(); }).GetCode());
    // The constructor from text refuses an empty name, but a typed one is accepted. It then
    // answers with a null page and number 0, and only the coordinate query raises an error.
    const Destination empty(false, ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("")), m_Core);
    EXPECT_FALSE(empty.GetPage());
    EXPECT_EQ(0u, empty.GetPageNo());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { empty.GetLeft(); }).GetCode());
}

// A link by PDF name keeps its target after a write moved the catalog's
// /Dests into the name tree, also across a save.
TEST_F(DestinationTest, NamesOfTheOldDictionaryStillResolveAfterTheTreeTookThem)
{
    // Adding one name is enough to move the old entries: /Dests is empty afterwards, and "old" can
    // only be found if names are looked up in the tree as well.
    m_Doc->SetNamedDest("new", Destination::Ptr(new Destination(m_Core, false, 1, false)));
    EXPECT_TRUE(m_Core->Catalog->Dests.IsEmpty());
    const std::string path = FilePath("saved.pdf");
    m_Doc->SaveTo(FileStream(path, true), nullptr);
    // Runs the same checks on the changed document in memory and on the saved file read back, so a
    // loss in either the move or the save shows up.
    for (const Document::Ptr& doc : {m_Doc, OpenBytes(ReadFile(path), 0, "again.pdf")}) {
        const Destination link(doc->GetCore(), false, "old", true);
        EXPECT_EQ(2u, link.GetPageNo());
        EXPECT_EQ(500, link.GetTop());
        EXPECT_EQ(1u, Destination(doc->GetCore(), false, "new", true).GetPageNo());
    }
}

TEST_F(DestinationTest, EqualityComparesEveryMemberButTheCore)
{
    // The unset left coordinate matters here: NaN compares unequal even to itself, so a == a and a
    // == b hold only if equality treats two unset values as equal.
    const Destination a(m_Core, false, 2, kNotSet, 3.0, 0.0);
    const Destination b(m_Core, false, 2, kNotSet, 3.0, 0.0);
    EXPECT_TRUE(a == a);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != Destination(m_Core, false, 2, 1.0, 3.0, 0.0));
    EXPECT_TRUE(a != Destination(m_Core, true, 2, kNotSet, 3.0, 0.0));
    // Each PageOf call makes a new Page object, so equality must look at the page behind it and
    // not at the pointer. A page given by dictionary still differs from the same page given by
    // number.
    EXPECT_TRUE(Destination(PageOf(1), false) == Destination(PageOf(1), false));
    EXPECT_TRUE(Destination(PageOf(1), false) != Destination(m_Core, false, 1, false));
    EXPECT_TRUE(*Named("x", true) != *Named("x", false));
    EXPECT_TRUE(*Named("x", true) == *Named("x", true, false));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
