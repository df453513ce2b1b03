// Outline dictionaries: their entries, and walks over the items that end on
// a looping file.
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Outline;
using ADP::Dictionary_OutlinePtr;

namespace {

// Checks outline dictionaries in two ways: single entries are read and written back, and whole
// outlines are walked in small files built for the purpose. OutlineFile makes a file whose outline
// root is object 10, and Walk turns the items that WalkOutline visits into one string, so a
// visiting order with its depths can be compared at a glance. OutlineAncestors is checked on the
// same kind of file, in the opposite direction along /Parent.
class Outline : public TypedValuesTest {
protected:
    // A file whose outline root is object 10, with the items given (number,
    // dictionary text).
    std::unique_ptr<ADP::Document> OutlineFile(const std::vector<std::pair<COS::ObjNo, std::string> >& items)
    {
        // The catalog entry points at object 10, so the items passed in have to include one with
        // that number.
        return Open(OnePageFile("/Outlines 10 0 R", items));
    }

    // The titles met by WalkOutline, each with its depth ("A1 B2").
    static std::string Walk(ADP::Document& document)
    {
        std::string walked;
        ADP::WalkOutline(document.GetObjectPtr(Ref(10)), [&](const Dictionary_OutlinePtr& item, std::size_t depth) {
            // An item without a title shows up as "?" instead of vanishing from the result, so a
            // visit is never hidden.
            std::string title = "?";
            if (!item->Title.IsEmpty())
                title = std::string(item->Title->m_Value.begin(), item->Title->m_Value.end());
            // The separator goes before each entry but the first. Title A at depth 1 followed by B
            // at depth 2 gives "A1 B2".
            walked += (walked.empty() ? "" : " ") + title + std::to_string(depth);
        });
        return walked;
    }
};

TEST_F(Outline, EntriesAndTheirWriteOrder)
{
    // Keys are written in the class's own order, not the order read. A flag word of 0 is left out,
    // while -1 is kept as read. The octal escape \237 is the byte 9F, so the title (A\237) must
    // come back as the two bytes 41 9F.
    ExpectRoundTrips<Dictionary_Outline>(
        Doc(),
        {
            {"<< /Count 2 /Last 9 0 R /First 9 0 R >>", "<< /First 9 0 R /Last 9 0 R /Count 2 >>"},
            {"<< /Type /Outlines /Count 0 >>", "<< /Type /Outlines /Count 0 >>"},
            {"<< /Type /Other >>", "<< /Type /Other >>"},
            {"<< /Title (A) /Count -5 /F 3 /C [1 0 0] /Parent 9 0 R /Dest [3 0 R /Fit] >>",
             "<< /Count -5 /Title (A) /Parent 9 0 R /Dest [3 0 R /Fit] /C [1 0 0] /F 3 >>"},
            {"<< /F 0 /C [0.5 0.5 0.5 0.5] >>", "<< /C [0.5 0.5 0.5 0.5] >>"},
            // A title is written as read: UTF-16LE, an undefined byte.
            {"<< /Title <FFFE4100> >>", "<< /Title <FFFE4100> >>"},
            {"<< /Title (A\\237) >>", "<< /Title <419F> >>"},
            // Kept as read: a flag word that does not fit, an empty or broken
            // colour, a destination of no form, an entry not modelled.
            {"<< /F -1 /C [] >>", "<< /C [] /F -1 >>"},
            {"<< /C [1 /Red 0] /Dest 5 /SE 9 0 R >>", "<< /Dest 5 /C [1 /Red 0] /SE 9 0 R >>"},
        });

    const Dictionary_Outline name(Doc(), Obj("<< /Dest /Chapter1 >>"));
    // As in destination dictionaries, one key /Dest fills one of three members: DestName,
    // DestString or Dest.
    EXPECT_FALSE(name.DestName.IsEmpty());
    EXPECT_TRUE(name.Dest.IsEmpty() || name.DestString.IsEmpty());
    const Dictionary_Outline string(Doc(), Obj("<< /Dest (Chapter1) /A << /S /GoTo /D [3 0 R /Fit] >> >>"));
    EXPECT_FALSE(string.DestString.IsEmpty());
    EXPECT_TRUE(string.DestName.IsEmpty());
    EXPECT_FALSE(string.A.IsEmpty());
    const Dictionary_Outline array(Doc(), Obj("<< /Dest 9 0 R >>"));
    // A reference is put in Dest without being read, so Dest being filled does not yet prove an
    // array.
    EXPECT_FALSE(array.Dest.IsEmpty());

    // A caller who sets both the name and the string: the string is written.
    Dictionary_Outline item;
    item.DestName = ADP::Name::Create(Doc(), Obj("/N"), false);
    item.DestString = ADP::ByteString::Create(Doc(), Obj("(S)"), false);
    EXPECT_EQ(Text(item.SaveSerialize()), Canon("<< /Dest (S) >>"));

    EXPECT_TRUE(Dictionary_Outline::Create(Doc(), Obj("5 0 R"), true).IsEmpty());
    Dictionary_OutlinePtr lazy = Dictionary_Outline::Create(Doc(), Obj("5 0 R"), false);
    ASSERT_FALSE(lazy.IsEmpty());
    // With false the wrong object is accepted unread; touching Count forces the read and raises
    // the error.
    EXPECT_EQ(LastCode([&] { lazy->Count.IsEmpty(); }), "PDL::ERR_PDF_SYNTAX");
}

TEST_F(Outline, TheWalkFollowsFirstAndNextInReadingOrder)
{
    // The root holds A and C as siblings, and A holds B. The walk goes down through /First before
    // moving on through /Next, so B at depth 2 comes between A and C at depth 1.
    std::unique_ptr<ADP::Document> doc =
        OutlineFile({{10, "<< /Type /Outlines /First 11 0 R /Last 13 0 R /Count 3 >>"},
                     {11, "<< /Title (A) /Parent 10 0 R /Next 13 0 R /First 12 0 R /Last 12 0 R >>"},
                     {12, "<< /Title (B) /Parent 11 0 R >>"},
                     {13, "<< /Title (C) /Parent 10 0 R /Prev 11 0 R >>"}});
    EXPECT_EQ(Walk(*doc), "A1 B2 C1");
    const std::vector<Dictionary_OutlinePtr> ancestors = ADP::OutlineAncestors(doc->GetObjectPtr(Ref(12)));
    // The ancestors of B run from the nearest outwards: A, then the root. B itself is not in the
    // list.
    ASSERT_EQ(ancestors.size(), 2u);
    EXPECT_EQ(ancestors[0].GetObjID(), Ref(11)->id);
    EXPECT_EQ(ancestors[1].GetObjID(), Ref(10)->id);
}

TEST_F(Outline, WalksEndOnLoopsAndBrokenLinks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<COS::ObjNo, std::string> > items;
        const char* walked;
    };
    // An item already met ends that branch, and the root counts as met, so a link back to object
    // 10 adds nothing. Links to the missing object 99 or to the number 5 are passed over without
    // an error, leaving only A.
    const Case cases[] = {
        {"Next back to the first item",
         {{10, "<< /First 11 0 R >>"}, {11, "<< /Title (A) /Next 12 0 R >>"}, {12, "<< /Title (B) /Next 11 0 R >>"}},
         "A1 B1"},
        {"an item's own First", {{10, "<< /First 11 0 R >>"}, {11, "<< /Title (A) /First 11 0 R >>"}}, "A1"},
        {"First back to the root", {{10, "<< /First 11 0 R >>"}, {11, "<< /Title (A) /First 10 0 R >>"}}, "A1"},
        {"Next to a missing object and to a number",
         {{10, "<< /First 11 0 R >>"}, {11, "<< /Title (A) /Next 99 0 R /First 12 0 R >>"}, {12, "5"}},
         "A1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ADP::Document> doc = OutlineFile(c.items);
        EXPECT_EQ(Walk(*doc), c.walked);
    }

    // A /Parent chain that loops ends before the item met again.
    std::unique_ptr<ADP::Document> doc = OutlineFile({{10, "<< /First 11 0 R >>"},
                                                      {11, "<< /Title (A) /Parent 12 0 R >>"},
                                                      {12, "<< /Title (B) /Parent 11 0 R >>"}});
    // From 11 the chain goes to 12 and then back to 11, the start, so 12 is the only ancestor.
    const std::vector<Dictionary_OutlinePtr> ancestors = ADP::OutlineAncestors(doc->GetObjectPtr(Ref(11)));
    ASSERT_EQ(ancestors.size(), 1u);
    EXPECT_EQ(ancestors[0].GetObjID(), Ref(12)->id);
}

} // namespace
