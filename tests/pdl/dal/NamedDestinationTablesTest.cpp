// The named-destination tables: reading the catalog dictionary and the name
// tree, one-name lookups and updates, and the one tree every write leaves.
#include "pdl/dal/NamedDestinationTables.h"

#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TypedDocumentFixture.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/dal/NameTreeWalks.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace ADP = PDL::ADP;
namespace COS = PDL::COS;
using DAL::Testing::Code;
using DAL::Testing::CodeOf;
using DAL::Testing::PdfText;

namespace {

typedef ADP::Dictionary_Name::DestsTree Tree;

class NamedDestinationTablesTest : public DAL::Testing::TypedDocumentTest {
protected:
    DAL::CatalogPtr Catalog() { return Doc().m_Catalog; }

    // A name per page number, the XYZ destination [n /XYZ null n null].
    static DAL::NamedDestTable Table(std::size_t count)
    {
        // Page numbers are one-based here: n0000 holds page 1, and the last of 101 names, n0100,
        // holds page 101.
        DAL::NamedDestTable table;
        for (std::size_t i = 0; i < count; ++i) {
            char name[32];
            // Zero padding to four digits makes the text order of the names equal their numeric
            // order, which the leaf and limit checks rely on.
            std::snprintf(name, sizeof(name), "n%04zu", i);
            ADP::DestinationPtr destination(new ADP::Destination());
            destination->PageNo = static_cast<std::uint32_t>(i + 1);
            table[name].first = destination;
        }
        return table;
    }

    static ADP::DestinationPtr Fit(std::uint32_t pageNo)
    {
        ADP::DestinationPtr destination(new ADP::Destination());
        destination->PageNo = pageNo;
        destination->Type = ADP::Destination::Fit;
        return destination;
    }

    // The selector picks the table: true reads the name tree, false the catalog dictionary. An
    // empty destination is reported and gives 0, which no one-based page number equals, so the
    // caller's comparison fails too instead of following an empty pointer.
    std::uint32_t PageOf(const std::string& name, boost::tribool selector)
    {
        const DAL::NamedDestValue value = DAL::NamesDestsGet(Catalog(), name, selector);
        EXPECT_FALSE(value.first.IsEmpty()) << name;
        return value.first.IsEmpty() ? 0 : value.first->PageNo;
    }
};

// Names in the catalog dictionary only: an explicit destination, a
// destination dictionary, a go-to action and a URI action.
const char* kCatalogDests = "<< /Type /Catalog /Pages 2 0 R /Dests 3 0 R >>";
// Page indexes in these arrays are zero-based while PageNo is one-based, so /a reads back as page
// 1 and /b as page 2.
const char* kDestsDictionary = "<< /a [0 /Fit] /b << /D [1 /FitH 500] >> /c << /S /GoTo /D [2 /Fit] >> "
                               "/u << /S /URI /URI (http://example.org/) >> >>";

TEST_F(NamedDestinationTablesTest, DocumentWithoutTablesGetsADirectOneLeafTree)
{
    Open(PdfText());
    EXPECT_TRUE(DAL::NamesDestsGetNames(Catalog()).empty());
    EXPECT_TRUE(DAL::NamesDestsGet(Catalog()).empty());
    // Reading a whole table that does not exist gives an empty result, but asking for one name is
    // an error under each of the three selectors.
    for (const boost::tribool selector : {boost::tribool(true), boost::tribool(false), boost::tribool()})
        EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "x", selector); }));

    DAL::NamesDestsSet(Doc(), Catalog(), "x", DAL::NamedDestValue(Fit(3), ADP::Dictionary_ActionPtr()));
    const ADP::Dictionary_NamePtr names = Catalog()->Names;
    ASSERT_FALSE(names.IsEmpty());
    EXPECT_TRUE(names.IsDirect());
    const Tree::Ptr root = names->Dests;
    ASSERT_FALSE(root.IsEmpty());
    EXPECT_TRUE(root.IsDirect());
    // Limits holds the smallest and largest name of a node, so a single name appears twice.
    EXPECT_EQ((std::vector<std::string>{"x", "x"}), root->Limits);
    EXPECT_EQ(3u, PageOf("x", true));
    // The write went to the tree alone; the catalog dictionary is not created alongside it.
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "x", false); }));

    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "", true); }));
    // A value may carry a destination or an action, not both.
    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([&] {
                  DAL::NamesDestsSet(Doc(), Catalog(), "y",
                                     DAL::NamedDestValue(Fit(1), ADP::Dictionary_ActionPtr(new ADP::Dictionary_Action())));
              }));
}

TEST_F(NamedDestinationTablesTest, CatalogDictionaryIsReadAndMovedIntoTheTreeOnWrite)
{
    PdfText pdf;
    pdf.Obj(3, kDestsDictionary);
    Open(pdf, kCatalogDests);

    // Listing names does not look at their values: u appears here although looking it up fails
    // further down.
    EXPECT_EQ((std::set<std::string>{"a", "b", "c", "u"}), DAL::NamesDestsGetNames(Catalog()));
    EXPECT_EQ(1u, PageOf("a", false));
    EXPECT_EQ(2u, PageOf("b", false));
    // A go-to action comes back in the second half of the value, as an action, rather than being
    // reduced to its destination.
    EXPECT_FALSE(DAL::NamesDestsGet(Catalog(), "c", false).second.IsEmpty());
    // The name exists, but a URI action leads to no place in the document, so the error is about
    // structure and not about a name that was not found.
    EXPECT_EQ(Code(PDL::ERR_PDF_STRUCTURE), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "u", false); }));
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "a", true); }));
    // The indeterminate selector does not fall back to the catalog dictionary either: with no tree
    // present, a is not found.
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "a", boost::indeterminate); }));

    // Setting a single name moves the whole catalog dictionary into the tree, so afterwards the
    // four old names answer to the selector true.
    DAL::NamesDestsSet(Doc(), Catalog(), "new", DAL::NamedDestValue(Fit(7), ADP::Dictionary_ActionPtr()));
    EXPECT_TRUE(Catalog()->Dests.IsEmpty());
    EXPECT_EQ((std::set<std::string>{"a", "b", "c", "new", "u"}), DAL::NamesDestsGetNames(Catalog()));
    EXPECT_EQ(1u, PageOf("a", true));
    // The destination dictionary comes back as its explicit destination.
    EXPECT_EQ(2u, PageOf("b", true));
    EXPECT_EQ(7u, PageOf("new", true));

    const std::string path = SaveCopy("moved.pdf");
    const ADP::Testing::QpdfView view = QpdfJson(path);
    const COS::ObjectPtr* catalog = nullptr;
    // The catalog is found by its /Type, not by a fixed object number. The pointer refers into
    // view, which has to stay alive while it is used.
    for (const auto& object : view.objects)
        if (object.second.value && object.second.value->type == COS::Object::Dictionary) {
            const COS::ConstObjectPtr type = object.second.value->dictionary.Get("Type");
            if (type && type->text == "Catalog")
                catalog = &object.second.value;
        }
    // Ends the test here when no catalog was found, because the pointer is dereferenced next.
    ASSERT_TRUE(catalog);
    EXPECT_FALSE((*catalog)->dictionary.Get("Dests"));
    const COS::ConstObjectPtr names = (*catalog)->dictionary.Get("Names");
    ASSERT_TRUE(names && names->type == COS::Object::Dictionary);
    const COS::ConstObjectPtr root = names->dictionary.Get("Dests");
    ASSERT_TRUE(root && root->type == COS::Object::Dictionary);
    const COS::ConstObjectPtr limits = root->dictionary.Get("Limits");
    ASSERT_TRUE(limits && limits->type == COS::Object::Array);
    ASSERT_EQ(2u, limits->array.Size());

    // Reopened, every old name still resolves through the tree.
    OpenBytes(COS::Testing::ReadFile(path));
    EXPECT_EQ(1u, PageOf("a", true));
    EXPECT_EQ(2u, PageOf("b", true));
    EXPECT_EQ(7u, PageOf("new", true));
}

TEST_F(NamedDestinationTablesTest, WrittenTreesHaveLeavesOfAtMostAHundredNames)
{
    struct Case {
        std::size_t names;
        std::vector<std::size_t> leaves; // empty: the root is the leaf
    };
    // The leaf count is the number of names divided by 100, rounded up, and each leaf but the last
    // takes an even share, also rounded up. So 101 names make two leaves of 51 and 50, and 250
    // make three: 250 / 3 gives 84, 84 and the remaining 82.
    const Case cases[] = {{100, {}}, {101, {51, 50}}, {250, {84, 84, 82}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        Open(PdfText());
        const DAL::NamedDestTable table = Table(c.names);
        DAL::NamesDestsSet(Doc(), Catalog(), table);
        const Tree::Ptr root = Catalog()->Names->Dests;
        // The table is ordered by name, so its first and last keys must be the limits of the root.
        EXPECT_EQ((std::vector<std::string>{table.begin()->first, table.rbegin()->first}), root->Limits);
        if (c.leaves.empty()) {
            EXPECT_TRUE(root->Kids.empty());
            EXPECT_EQ(c.names, root->Names.size());
            continue;
        }
        ASSERT_EQ(c.leaves.size(), root->Kids.size());
        // Walks the table in step with the leaves. With 101 names it starts at n0000, moves 50 on
        // to n0050, the upper limit of the first leaf, and one more step reaches n0051, where the
        // second leaf begins.
        auto next = table.begin();
        for (std::size_t i = 0; i < c.leaves.size(); ++i) {
            const Tree::Ptr kid = root->Kids[i];
            // Leaves below a root are indirect objects, whereas the root itself was found to be
            // direct in the first test.
            EXPECT_TRUE(kid.IsIndirect());
            ASSERT_EQ(c.leaves[i], kid->Names.size());
            EXPECT_EQ(next->first, kid->Limits.at(0));
            std::advance(next, c.leaves[i] - 1);
            EXPECT_EQ(next->first, kid->Limits.at(1));
            ++next;
        }
        // What qpdf reads back resolves every name through the limits.
        OpenBytes(COS::Testing::ReadFile(SaveCopy("tree.pdf")));
        EXPECT_EQ(c.names, DAL::NamesDestsGetNames(Catalog()).size());
        // Name number i holds page i + 1, so the page of the last name equals the count.
        EXPECT_EQ(c.names, PageOf(table.rbegin()->first, true));
        // The first name of the second leaf is the one a wrong limit would lose: for 101 names it
        // is n0051 with page 52, which is 51 + 1.
        EXPECT_EQ(c.leaves[0] + 1, PageOf(std::next(table.begin(), c.leaves[0])->first, true));
    }
}

TEST_F(NamedDestinationTablesTest, TreeQuirksOfDuplicatesLimitsAndCycles)
{
    const std::string catalog = "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 3 0 R >> >>";
    {
        // A key twice in a leaf: the whole read keeps the later, a lookup the earlier.
        PdfText pdf;
        pdf.Obj(3, "<< /Names [(k) [0 /Fit] (k) [4 /Fit]] >>");
        Open(pdf, catalog);
        // The whole read stores k twice and the later value stays, index 4 and so page 5; the
        // lookup stops at the first match, index 0 and so page 1.
        EXPECT_EQ(5u, DAL::NamesDestsGet(Catalog()).at("k").first->PageNo);
        EXPECT_EQ(1u, PageOf("k", true));
    }
    {
        // Limits that bracket the key send the lookup into the wrong kid; a kid
        // without limits on the way is damaged.
        PdfText pdf;
        pdf.Obj(3, "<< /Kids [4 0 R 5 0 R] >>")
            .Obj(4, "<< /Names [(a) [0 /Fit]] /Limits [(a) (z)] >>")
            .Obj(5, "<< /Names [(m) [1 /Fit]] /Limits [(m) (m)] >>")
            .Obj(6, "<< /Kids [7 0 R 5 0 R] >>")
            .Obj(7, "<< /Names [(a) [0 /Fit]] >>");
        Open(pdf, catalog);
        // The limits a to z of object 4 include m, so the lookup goes into that leaf, finds only a
        // there and does not go on to object 5.
        EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "m", true); }));
        // The whole read visits both kids whatever their limits say, so it does find m.
        EXPECT_EQ(2u, DAL::NamesDestsGet(Catalog()).at("m").first->PageNo);
        // Same objects, but the root is now object 6, whose first kid, object 7, has no limits to
        // compare with.
        Open(pdf, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 6 0 R >> >>");
        EXPECT_EQ(Code(PDL::ERR_PDF_OBJECT_DAMAGED), CodeOf([&] { DAL::NamesDestsGet(Catalog(), "m", true); }));
    }
    {
        // A /Kids loop fails every walk cleanly, and a whole-table write over
        // it is refused before anything changes.
        PdfText pdf;
        // Object 3 leads to 4 and 4 back to 3. The limits a to z let the lookup of m enter the
        // loop as well.
        pdf.Obj(3, "<< /Kids [4 0 R] >>")
            .Obj(4, "<< /Kids [3 0 R] /Limits [(a) (z)] >>");
        Open(pdf, catalog);
        const std::string damaged = Code(PDL::ERR_PDF_OBJECT_DAMAGED);
        EXPECT_EQ(damaged, CodeOf([&] { DAL::NamesDestsGetNames(Catalog()); }));
        EXPECT_EQ(damaged, CodeOf([&] { DAL::NamesDestsGet(Catalog(), "m", true); }));
        EXPECT_EQ(damaged, CodeOf([&] { DAL::NamesDestsSet(Doc(), Catalog(), Table(2)); }));
        EXPECT_FALSE(Catalog()->Names->Dests.IsEmpty());
        // The old tree has to be walked before it is replaced, and the failure must come before
        // any object is touched: the tree is still attached and neither object is marked.
        EXPECT_FALSE(IsMarked(Catalog()));
        EXPECT_FALSE(IsMarked(Catalog()->Names->Dests));
    }
}

TEST_F(NamedDestinationTablesTest, SettingANameOfTheTreeUpdatesOnlyItsLeaf)
{
    Open(PdfText());
    DAL::NamesDestsSet(Doc(), Catalog(), Table(150));
    const Tree::Ptr root = Catalog()->Names->Dests;
    const std::vector<std::string> firstLimits = root->Kids[0]->Limits;
    // With 150 names there are two leaves of 75, so entry 100, n0100, lies in the second. The name
    // is copied into a string because the table it comes from is a temporary that ends with this
    // statement.
    const std::string name = std::next(Table(150).begin(), 100)->first;

    DAL::NamesDestsSet(Doc(), Catalog(), name, DAL::NamedDestValue(Fit(42), ADP::Dictionary_ActionPtr()));
    // The name held page 101 before, so 42 can only come from the update.
    EXPECT_EQ(42u, PageOf(name, true));
    EXPECT_EQ(ADP::Destination::Fit, DAL::NamesDestsGet(Catalog(), name, true).first->Type);
    // Same nodes, same limits.
    EXPECT_EQ(root.GetRef(), Catalog()->Names->Dests.GetRef());
    EXPECT_EQ(firstLimits, root->Kids[0]->Limits);
    // Still 75 entries: the value was replaced in place, not added as a second entry of the same
    // name.
    EXPECT_EQ(75u, root->Kids[1]->Names.size());

    // Removing a name rewrites the table; removing the last leaves no tree.
    DAL::NamesDestsSet(Doc(), Catalog(), name, DAL::NamedDestValue());
    // In the one-name form, a value with neither destination nor action removes the name.
    EXPECT_EQ(149u, DAL::NamesDestsGetNames(Catalog()).size());
    DAL::NamesDestsSet(Doc(), Catalog(), DAL::NamedDestTable());
    // Only the tree is dropped; the names dictionary that held it stays in the catalog.
    EXPECT_FALSE(Catalog()->Names.IsEmpty());
    EXPECT_TRUE(Catalog()->Names->Dests.IsEmpty());
}

TEST_F(NamedDestinationTablesTest, RefusedTablesChangeNothing)
{
    PdfText pdf;
    pdf.Obj(3, kDestsDictionary);
    Open(pdf, kCatalogDests);
    DAL::NamedDestTable table = Table(3);
    // Three valid names accompany the bad one, so a write that stored entries before checking them
    // all would leave traces.
    table[""].first = Fit(1);
    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([&] { DAL::NamesDestsSet(Doc(), Catalog(), table); }));
    // Taken out again so that the next refusal is due to the other bad entry alone.
    table.erase("");
    // The subscript creates an entry with neither destination nor action. A whole table refuses
    // such an entry, although the one-name form takes it as a removal.
    table["neither"];
    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([&] { DAL::NamesDestsSet(Doc(), Catalog(), table); }));
    // The old dictionary is still in place, no names dictionary was created and nothing is marked,
    // so the check runs before the move into the tree.
    EXPECT_FALSE(Catalog()->Dests.IsEmpty());
    EXPECT_TRUE(Catalog()->Names.IsEmpty());
    EXPECT_FALSE(IsMarked(Catalog()));
    EXPECT_FALSE(IsMarked(Catalog()->Dests));
}

} // namespace

} // namespace QVT_UNITY_ID
