// The name dictionary with its trees, page labels with their number tree,
// and walks over whole trees that end on a looping file.
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/pages/Dictionary_PageLabel.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/adp/multimedia/Dictionary_Slideshow.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_ContentSet.h"
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/adp/trees/NumberTree.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Strings.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Name;
using ADP::Dictionary_PageLabel;

namespace {

// Reads name dictionaries, their trees and page labels from PDF text, writes them back, and walks
// whole trees to gather their entries. Obj parses the text against the fixture's document Doc(),
// and Text and Canon bring written and expected objects into one comparable form. Round trips pin
// the writing order and what is kept as read. The walks open files of their own through FileWith,
// because a looping tree needs numbered objects that refer to one another.
typedef ADP::Dictionary_NumberTreeNode<ADP::Memory::SwapablePtr<Dictionary_PageLabel> > LabelTree;

class NameDictionary : public TypedValuesTest {
protected:
    // Each pair is an object number and the object's text, so a test can shape references freely,
    // back to a parent or to a number nobody defined. The caller owns the document returned.
    std::unique_ptr<ADP::Document> FileWith(const std::vector<std::pair<COS::ObjNo, std::string> >& objects)
    {
        return Open(OnePageFile("", objects));
    }
};

TEST_F(NameDictionary, RootsInTheirOrderAndWhatIsNotModelledKept)
{
    // A dictionary made from nothing gets no /Type of its own, whereas an empty page label is
    // written with one.
    EXPECT_EQ(Text(Dictionary_Name().SaveSerialize()), "<< >>");
    // Each pair is the text read and the text expected back. /Type is not a member here: it comes
    // out behind the modelled entries, with /Foo, in the order read.
    ExpectRoundTrips<Dictionary_Name>(
        Doc(),
        {
            {"<< /Renditions 9 0 R /EmbeddedFiles 10 0 R /Dests 10 0 R >>",
             "<< /Dests 10 0 R /EmbeddedFiles 10 0 R /Renditions 9 0 R >>"},
            {"<< /Type /Names /Foo 1 /EmbeddedFiles 10 0 R >>", "<< /EmbeddedFiles 10 0 R /Type /Names /Foo 1 >>"},
            // A root of no tree's kind, and a reference to one, as read.
            {"<< /Dests [1 2] /JavaScript 9 0 R >>", "<< /Dests [1 2] /JavaScript 9 0 R >>"},
            // A direct root is written inline.
            {"<< /Templates << /Names [(t) 3 0 R] >> /Pages << >> >>",
             "<< /Pages << >> /Templates << /Names [(t) 3 0 R] >> >>"},
            {"<< /IDS << /Names [(a) 9 0 R] /Limits [(a) (a)] >> >>",
             "<< /IDS << /Names [(a) 9 0 R] /Limits [(a) (a)] >> >>"},
        });
    // An empty dictionary is still a tree root, so /Pages << >> gives a member that is there,
    // while an absent key leaves its member empty.
    const Dictionary_Name names(Doc(), Obj("<< /Pages << >> /URLS << >> >>"));
    EXPECT_FALSE(names.Pages.IsEmpty());
    EXPECT_TRUE(names.Templates.IsEmpty());
    EXPECT_FALSE(names.URLS.IsEmpty());
    EXPECT_TRUE(names.IDS.IsEmpty());
    // An array in place of the dictionary, direct or behind a reference, gives an empty pointer
    // and no exception, with either value of the last argument.
    EXPECT_TRUE(Dictionary_Name::Create(Doc(), Obj("[1]"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Name::Create(Doc(), Obj("9 0 R"), true).IsEmpty());
}

TEST_F(NameDictionary, TheDestinationsTreeTellsItsThreeKindsApart)
{
    // Each value fills the slot of its kind: the array under (a) goes to DataA, the dictionary
    // behind 4 0 R to DataB, the action under (c) to DataC.
    const Dictionary_Name names(
        Doc(), Obj("<< /Dests << /Names [(a) [3 0 R /Fit] (b) 4 0 R (c) << /Type /Action /S /URI /URI (x) >> "
                   "(d) 9 0 R] >> >>"));
    ASSERT_FALSE(names.Dests.IsEmpty());
    const auto& items = names.Dests->Names;
    // Must stop the test on failure, since the lines below index up to items[3].
    ASSERT_EQ(items.size(), 4u);
    EXPECT_FALSE(items[0].DataA.IsEmpty());
    // A referenced dictionary without /S is taken as a destination
    // dictionary, the first class that takes it.
    EXPECT_TRUE(items[1].DataA.IsEmpty());
    EXPECT_FALSE(items[1].DataB.IsEmpty());
    EXPECT_FALSE(items[2].DataC.IsEmpty());
    // Object 9 is an array, so following the reference puts it in the same slot as the direct
    // array under (a).
    EXPECT_FALSE(items[3].DataA.IsEmpty());
    // Telling the kinds apart means looking behind 4 0 R and 9 0 R, yet both are written as
    // references again, not as what they point to.
    EXPECT_EQ(Text(names.SaveSerialize()),
              Canon("<< /Dests << /Names [(a) [3 0 R /Fit] (b) 4 0 R (c) << /Type /Action /S /URI /URI (x) >> "
                    "(d) 9 0 R] >> >>"));
}

TEST_F(NameDictionary, WalksVisitEveryNodeOnceAndEndOnLoops)
{
    typedef Dictionary_Name::EmbeddedFilesTree FileTree;
    // Node 10 leads to 11, 12 and itself; 12 leads to 13, back to 10 and 12, to the missing 99 and
    // to the string 14. The walk takes a and b from 11 and c from 13, and the other kids add
    // nothing and do not stop it.
    std::unique_ptr<ADP::Document> doc =
        FileWith({{10, "<< /Kids [11 0 R 12 0 R 10 0 R] >>"},
                  {11, "<< /Names [(a) 20 0 R (b) 20 0 R] /Limits [(a) (b)] >>"},
                  // Back to the root and to itself, and a kid that is missing.
                  {12, "<< /Kids [13 0 R 10 0 R 12 0 R 99 0 R 14 0 R] /Limits [(c) (d)] >>"},
                  {13, "<< /Names [(c) 20 0 R] /Limits [(c) (c)] >>"},
                  {14, "(not a node)"},
                  {20, "<< /Type /Filespec /F (f.txt) >>"}});
    const std::vector<FileTree::Item> items = ADP::CollectNames(FileTree::Create(*doc, Ref(10), false));
    std::string keys;
    for (const FileTree::Item& item : items)
        keys += item.Key;
    // One string checks order, number and uniqueness together: entering node 11 twice would repeat
    // "ab", and giving up at the missing kid would not be told from a full walk by the count of
    // nodes alone.
    EXPECT_EQ(keys, "abc");
    // Guards the dereference on the next line. Keys (a) and (b) share object 20, and sharing a
    // value does not make the walk drop the second key.
    ASSERT_FALSE(items[0].Data.IsEmpty());
    EXPECT_EQ(items[0].Data->F, "f.txt");

    // A number tree whose kids loop.
    std::unique_ptr<ADP::Document> labels =
        FileWith({{10, "<< /Kids [11 0 R 10 0 R] >>"},
                  {11, "<< /Nums [0 << /S /r >> 3 << /S /D /P (A-) /St 2 >>] /Kids [] >>"}});
    // Leaf 11 holds /Nums beside an empty /Kids, and its two pairs must still be collected.
    const auto pairs = ADP::CollectNums(LabelTree::Create(*labels, Ref(10), false));
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].Key.GetAsDouble(), 3.0);
    // The style name /D is read into the enumeration, and the start of 2 comes from /St.
    EXPECT_EQ(pairs[1].Data->S, Dictionary_PageLabel::NumberingStyle::Decimal);
    EXPECT_EQ(pairs[1].Data->St, 2u);
}

TEST_F(NameDictionary, PageLabels)
{
    // /Type is written even when the input lacks it, and a start of 1 is left out as the default.
    // In the last row the second text is the code expected when reading fails, not an output.
    ExpectRoundTrips<Dictionary_PageLabel>(
        Doc(),
        {
            {"<< >>", "<< /Type /PageLabel >>"},
            {"<< /St 4 /S /R >>", "<< /Type /PageLabel /S /R /St 4 >>"},
            {"<< /Type /PageLabel /S /a /P (A-) /St 1 >>", "<< /Type /PageLabel /S /a /P (A-) >>"},
            {"<< /P 7 0 R /St 2 >>", "<< /Type /PageLabel /P 7 0 R /St 2 >>"},
            // A style in the wrong case and a start below 1 are kept as read.
            {"<< /S /d /St 0 >>", "<< /Type /PageLabel /S /d /St 0 >>"},
            {"<< /St -3 >>", "<< /Type /PageLabel /St -3 >>"},
            {"<< /Type /Page >>", "PDL::ERR_PDF_SYNTAX"},
        });
    // A wrong /Type makes Create give an empty pointer where the constructor throws; a missing
    // /Type is accepted.
    EXPECT_TRUE(Dictionary_PageLabel::Create(Doc(), Obj("<< /Type /Page >>"), false).IsEmpty());
    EXPECT_FALSE(Dictionary_PageLabel::Create(Doc(), Obj("<< /S /D >>"), false).IsEmpty());

    // The tree of the catalog: integer keys written back as whole numbers.
    ExpectRoundTrips<LabelTree>(
        Doc(), {
                   {"<< /Nums [0 << /S /r >> 4 << /S /D >>] >>",
                    "<< /Nums [0 << /Type /PageLabel /S /r >> 4 << /Type /PageLabel /S /D >>] >>"},
                   {"<< /Kids [9 0 R] /Limits [0 10] >>", "<< /Kids [9 0 R] /Limits [0 10] >>"},
               });
}

} // namespace
