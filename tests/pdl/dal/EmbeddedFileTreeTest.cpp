// The embedded-file name tree: lookup, listing, insertion in key order with
// new one-item leaves, removal, the refresh of /Limits, and damaged trees
// refused before they change.
#include "pdl/dal/EmbeddedFileTree.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TypedDocumentFixture.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/trees/NameTree.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace ADP = PDL::ADP;
using DAL::Testing::Code;
using DAL::Testing::CodeOf;
using DAL::Testing::PdfText;

namespace {

typedef ADP::Dictionary_Name::EmbeddedFilesTree Tree;

class EmbeddedFileTreeTest : public DAL::Testing::TypedDocumentTest {
protected:
    // Fetched from the open document on each call, because several tests open one document after
    // another and a kept pointer would belong to an earlier one.
    ADP::Dictionary_CatalogPtr Catalog() { return Doc().m_Catalog; }

    // Sets nothing but F, and does not add the object to the document; that is left to the
    // insertion under test.
    static DAL::FileSpecPtr Spec(const std::string& file)
    {
        DAL::FileSpecPtr spec(new ADP::Dictionary_FileSpecification());
        spec->F = file;
        return spec;
    }

    // Names and values are filled in parallel, so their sizes must agree. An error raised by the
    // listing passes through to the caller.
    std::vector<std::string> Keys()
    {
        std::vector<std::string> names;
        std::vector<DAL::FileSpecPtr> values;
        DAL::NameTreeGetEmbeddedFilesADP(Catalog(), names, values);
        EXPECT_EQ(names.size(), values.size());
        return names;
    }

    // Keys come in stored order, unsorted, so comparing the result also checks where an insertion
    // put its key.
    static std::vector<std::string> LeafKeys(const Tree::Ptr& leaf)
    {
        std::vector<std::string> keys;
        for (const auto& item : leaf->Names)
            keys.push_back(item.Key);
        return keys;
    }

    // A root with two indirect kids holding a, b, c and m, n, p.
    void OpenTwoKids()
    {
        // The limits leave gaps before a, between c and m, and after p. A key such as e falls in
        // no kid, while bb falls in the first.
        PdfText pdf;
        pdf.Obj(3, "<< /Kids [4 0 R 5 0 R] >>")
            .Obj(4, "<< /Names [(a) 6 0 R (b) 6 0 R (c) 6 0 R] /Limits [(a) (c)] >>")
            .Obj(5, "<< /Names [(m) 6 0 R (n) 6 0 R (p) 6 0 R] /Limits [(m) (p)] >>")
            .Obj(6, "<< /Type /Filespec /F (f.txt) >>");
        Open(pdf, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 3 0 R >> >>");
    }
};

TEST_F(EmbeddedFileTreeTest, FirstInsertionCreatesADirectRootLeafInKeyOrder)
{
    Open(PdfText());
    // With no tree at all a lookup raises an error, while the listing is merely empty. Once a tree
    // exists, a missing key such as zz gives an empty pointer instead.
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NameTreeGetEmbeddedFileADP(Catalog(), "a"); }));
    EXPECT_TRUE(Keys().empty());
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NameTreeRemoveEmbeddedFile(Catalog(), "a"); }));

    const DAL::FileSpecPtr b = Spec("b.txt");
    DAL::NameTreeAddEmbeddedFileADP(Catalog(), "b", b);
    DAL::NameTreeAddEmbeddedFileADP(Catalog(), "a", Spec("a.txt"));
    DAL::NameTreeAddEmbeddedFileADP(Catalog(), "c", Spec("c.txt"));
    DAL::NameTreeAddEmbeddedFileADP(Catalog(), "ab", Spec("ab.txt"));
    DAL::NameTreeAddEmbeddedFileADP(Catalog(), "B", Spec("B.txt"));
    DAL::NameTreeAddEmbeddedFileADP(Catalog(), "\xE9t\xE9", Spec("e.txt"));
    // Keys sort by unsigned byte value: B is 0x42, a is 0x61 and the accented key starts with
    // 0xE9. Compared as signed characters, that last key would come first.
    EXPECT_EQ((std::vector<std::string>{"B", "a", "ab", "b", "c", "\xE9t\xE9"}), Keys());

    const Tree::Ptr root = Catalog()->Names->EmbeddedFiles;
    EXPECT_TRUE(Catalog()->Names.IsDirect());
    EXPECT_TRUE(root.IsDirect());
    EXPECT_TRUE(root->Limits.empty());
    EXPECT_EQ(b.GetRef(), DAL::NameTreeGetEmbeddedFileADP(Catalog(), "b").GetRef());
    EXPECT_TRUE(DAL::NameTreeGetEmbeddedFileADP(Catalog(), "zz").IsEmpty());

    EXPECT_EQ(Code(PDL::ERR_OBJECT_ALREADY_EXISTS),
              CodeOf([&] { DAL::NameTreeAddEmbeddedFileADP(Catalog(), "b", Spec("again")); }));
    // The refused duplicate must not have replaced the first value.
    EXPECT_EQ(b.GetRef(), DAL::NameTreeGetEmbeddedFileADP(Catalog(), "b").GetRef());
    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM), CodeOf([&] { DAL::NameTreeAddEmbeddedFileADP(Catalog(), "", b); }));
    EXPECT_EQ(Code(PDL::ERR_WRONG_PARAM),
              CodeOf([&] { DAL::NameTreeAddEmbeddedFileADP(Catalog(), "x", DAL::FileSpecPtr()); }));

    // Keys() returns its own vector, which lives as long as the loop, so the removals cannot
    // disturb the iteration.
    for (const std::string& key : Keys())
        DAL::NameTreeRemoveEmbeddedFile(Catalog(), key);
    EXPECT_TRUE(Keys().empty());
    // Removing the last key leaves an empty tree in place, not a missing one.
    EXPECT_FALSE(Catalog()->Names->EmbeddedFiles.IsEmpty());
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NameTreeRemoveEmbeddedFile(Catalog(), "a"); }));
}

TEST_F(EmbeddedFileTreeTest, KeysOutsideEveryKidGetOneItemLeavesAndLimitsFollow)
{
    // The leaves expected after key is inserted, one inner list for each kid of the root, in
    // order.
    struct Case {
        const char* key;
        std::vector<std::vector<std::string> > leaves;
    };
    const Case cases[] = {
        {"e", {{"a", "b", "c"}, {"e"}, {"m", "n", "p"}}},
        {"0", {{"0"}, {"a", "b", "c"}, {"m", "n", "p"}}},
        {"z", {{"a", "b", "c"}, {"m", "n", "p"}, {"z"}}},
        {"bb", {{"a", "b", "bb", "c"}, {"m", "n", "p"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Opened anew for each case, so that every insertion starts from the same two kids.
        OpenTwoKids();
        DAL::NameTreeAddEmbeddedFileADP(Catalog(), c.key, Spec("new"));
        const Tree::Ptr root = Catalog()->Names->EmbeddedFiles;
        // Stops the test on a wrong count, since the loop below indexes Kids by the expected
        // number.
        ASSERT_EQ(c.leaves.size(), root->Kids.size());
        for (std::size_t i = 0; i < c.leaves.size(); ++i) {
            const Tree::Ptr kid = root->Kids[i];
            EXPECT_EQ(c.leaves[i], LeafKeys(kid));
            // The limits are the first and last key of the leaf. A new leaf holding just e
            // therefore has e twice, and bb leaves the first kid at a and c.
            EXPECT_EQ((std::vector<std::string>{c.leaves[i].front(), c.leaves[i].back()}), kid->Limits);
        }
        EXPECT_TRUE(root->Limits.empty());
        EXPECT_FALSE(DAL::NameTreeGetEmbeddedFileADP(Catalog(), c.key).IsEmpty());
    }

    // Removing m descends into the second kid; its lower limit becomes n.
    OpenTwoKids();
    DAL::NameTreeRemoveEmbeddedFile(Catalog(), "m");
    const Tree::Ptr second = Catalog()->Names->EmbeddedFiles->Kids[1];
    EXPECT_EQ((std::vector<std::string>{"n", "p"}), second->Limits);
    EXPECT_TRUE(IsMarked(second));
    // The key d lies between the kids' ranges, which counts as not found and not as damage.
    EXPECT_EQ(Code(PDL::ERR_OBJECT_NOT_FOUND), CodeOf([&] { DAL::NameTreeRemoveEmbeddedFile(Catalog(), "d"); }));
}

TEST_F(EmbeddedFileTreeTest, RefreshOfAWellKeptTreeChangesNothing)
{
    OpenTwoKids();
    DAL::NameTreeRefreshEmbeddedFiles(Catalog());
    const Tree::Ptr root = Catalog()->Names->EmbeddedFiles;
    // The marks are checked and not the limits, because writing equal limits again would show only
    // as a mark.
    EXPECT_FALSE(IsMarked(Catalog()));
    EXPECT_FALSE(IsMarked(root));
    EXPECT_FALSE(IsMarked(root->Kids[0]));
    EXPECT_FALSE(IsMarked(root->Kids[1]));
}

TEST_F(EmbeddedFileTreeTest, DamagedTreesFailCleanlyAndStayUnchanged)
{
    PdfText pdf;
    // 3 loops back to itself through 4; 7 holds a kid without limits; 9 lists
    // a value that is not a file specification.
    pdf.Obj(3, "<< /Kids [4 0 R] >>")
        .Obj(4, "<< /Kids [3 0 R] /Limits [(a) (z)] >>")
        .Obj(6, "<< /Type /Filespec /F (f.txt) >>")
        .Obj(7, "<< /Kids [8 0 R] >>")
        .Obj(8, "<< /Names [(m) 6 0 R] >>")
        .Obj(9, "<< /Names [(a) 6 0 R (b) 42] >>");
    const std::string damaged = Code(PDL::ERR_PDF_OBJECT_DAMAGED);
    // The key m lies within the limits a to z of object 4, so the search follows the loop. Under 7
    // the key is really there, but a kid without limits is refused all the same.
    for (const char* root : {"3 0 R", "7 0 R"}) {
        SCOPED_TRACE(root);
        Open(pdf, std::string("<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles ") + root + " >> >>");
        EXPECT_EQ(damaged, CodeOf([&] { DAL::NameTreeGetEmbeddedFileADP(Catalog(), "m"); }));
        EXPECT_EQ(damaged, CodeOf([&] { DAL::NameTreeAddEmbeddedFileADP(Catalog(), "n", Spec("n")); }));
        EXPECT_EQ(damaged, CodeOf([&] { DAL::NameTreeRemoveEmbeddedFile(Catalog(), "m"); }));
        // Checked after the failed insertion and removal, so neither may mark anything before it
        // finds the damage.
        EXPECT_FALSE(IsMarked(Catalog()));
        EXPECT_FALSE(IsMarked(Catalog()->Names->EmbeddedFiles));
    }
    Open(pdf, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 3 0 R >> >>");
    // The listing has no key to guide it and must notice the loop by itself.
    EXPECT_EQ(damaged, CodeOf([&] { Keys(); }));
    Open(pdf, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 9 0 R >> >>");
    std::vector<std::string> names;
    std::vector<DAL::FileSpecPtr> values;
    EXPECT_EQ(damaged, CodeOf([&] { DAL::NameTreeGetEmbeddedFilesADP(Catalog(), names, values); }));
    // Entries read before the bad value stay in the output: a is kept, and b with its value 42
    // raises the error. After a failure the caller may hold a partial list.
    EXPECT_EQ((std::vector<std::string>{"a"}), names);
}

} // namespace

} // namespace QVT_UNITY_ID
