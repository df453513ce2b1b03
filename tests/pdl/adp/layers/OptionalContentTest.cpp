// The optional-content dictionaries: groups and memberships (told apart by
// their /Type), properties, configurations with their intents and their
// two-level /Order, usage and usage applications. Nothing they do not model
// is lost on a rewrite.
#include <string>

#include "pdl/adp/FormObjectsSupport.h"
#include "pdl/adp/layers/Dictionary_OC_Configuration.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/layers/Dictionary_OC_Properties.h"
#include "pdl/adp/layers/Dictionary_OC_Usage.h"
#include "pdl/adp/layers/Dictionary_UsageApplication.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using Group = ADP::Dictionary_OC_Group;
using Membership = ADP::Dictionary_OC_Membership;
using Configuration = ADP::Dictionary_OC_Configuration;

namespace {

// Parses optional-content dictionaries from text, checks where each value landed and compares what
// is saved. ExpectRewrites takes pairs of input and expected output for cases where the text alone
// tells enough, and the other checks look at members, default-made objects and error codes. Values
// equal to a default disappear on saving, while values a member cannot take come back as they were
// read. Lists keep a slot for an entry of the wrong kind, so their size matches the input.
class OptionalContent : public FormObjectsTest {};

} // namespace

TEST_F(OptionalContent, GroupNameIntentAndUsage)
{
    const Group group(Doc(), Obj("<< /Type /OCG /Name (Layer 1) >>"));
    EXPECT_EQ(group.Name.m_Value, u"Layer 1");
    // An absent /Intent leaves the list empty; the default /View is not filled in.
    EXPECT_TRUE(group.Intent.empty());
    EXPECT_TRUE(group.Usage.IsEmpty());
    EXPECT_EQ(Text(group.SaveSerialize()), Canon("<< /Type /OCG /Name (Layer 1) >>"));
    // /Name is written even when empty, together with /Type, so a default-made group can be saved
    // without setting anything.
    EXPECT_EQ(Text(Group().SaveSerialize()), Canon("<< /Type /OCG /Name () >>"));

    // /View is the default intent and is dropped, whether it stands alone or as the sole name of
    // an array. Beside /Design it has to stay, since dropping it would change the meaning of the
    // list. An /Intent of 3 is no name and is kept as read.
    ExpectRewrites<Group>({
        {"<< /Type /OCG /Name (a) /Intent /Design >>", "<< /Type /OCG /Name (a) /Intent /Design >>"},
        {"<< /Type /OCG /Name (a) /Intent /View >>", "<< /Type /OCG /Name (a) >>"},
        {"<< /Type /OCG /Name (a) /Intent [/View] >>", "<< /Type /OCG /Name (a) >>"},
        {"<< /Type /OCG /Name (a) /Intent [/View /Design] >>", "<< /Type /OCG /Name (a) /Intent [/View /Design] >>"},
        {"<< /Type /OCG /Name (a) /Intent 3 >>", "<< /Type /OCG /Name (a) /Intent 3 >>"},
        {"<< /Type /OCG /Name (a) /Intent [/Design 3 /View] >>", "<< /Type /OCG /Name (a) /Intent /Design >>"},
        // A name that cannot be read is kept as read.
        {"<< /Type /OCG /Name 5 >>", "<< /Type /OCG /Name 5 >>"},
        {"<< /Type /OCG /Name (a) /Usage << /Print << /Subtype /Watermark /PrintState /ON >>"
         " /Zoom << /min 0 /max 8 >> /CreatorInfo << /Creator (x) /Subtype /Artwork >> >> >>",
         "<< /Type /OCG /Name (a) /Usage << /CreatorInfo << /Creator (x) /Subtype /Artwork >>"
         " /Zoom << /max 8 /min 0 >> /Print << /PrintState /ON /Subtype /Watermark >> >> >>"},
    });

    Group named;
    // Built whole and moved in: GCC 12 at -O2 wrongly sees an overlapping
    // copy (-Wrestrict) in assigning this literal in place.
    named.Name.m_Value = std::u16string(u"\u4E2D");
    // Text outside the one-byte encoding is saved as big-endian UTF-16 after the byte order mark
    // FE FF, so U+4E2D becomes the bytes 4E 2D.
    EXPECT_EQ(named.SaveSerialize()->dictionary.Get("Name")->text, std::string("\xFE\xFF\x4E\x2D"));

    // Groups and memberships are told apart by /Type, so it is required here: without it the
    // object counts as damaged, and the other kind's /Type is a syntax error.
    EXPECT_EQ(LastCode([&] { Group(Doc(), Obj("<< /Name (a) >>")); }), Code(ERR_PDF_OBJECT_DAMAGED));
    EXPECT_EQ(LastCode([&] { Group(Doc(), Obj("<< /Type /OCMD >>")); }), Code(ERR_PDF_SYNTAX));
    // The same dictionary makes the constructor throw, but Create reports it as an empty pointer,
    // so a caller can try one kind after the other.
    EXPECT_TRUE(Group::Create(Doc(), Obj("<< /Name (a) >>"), false).IsEmpty());
    EXPECT_TRUE(Group::Create(Doc(), Ref(kMembership), true).IsEmpty());
    EXPECT_FALSE(Group::Create(Doc(), Ref(kGroup), true).IsEmpty());
}

TEST_F(OptionalContent, MembershipGroupsPolicyAndExpression)
{
    // /OCGs takes one group or a list, and each form has its own member. The one not used stays
    // empty.
    const Membership one(Doc(), Obj("<< /Type /OCMD /OCGs 14 0 R >>"));
    EXPECT_TRUE(one.OCGs_Group.IsIndirect());
    EXPECT_TRUE(one.OCGs_Array.IsEmpty());
    // The same group three times gives three entries: duplicates are not merged.
    const Membership list(Doc(), Obj("<< /Type /OCMD /OCGs [14 0 R 14 0 R 14 0 R] >>"));
    EXPECT_TRUE(list.OCGs_Group.IsEmpty());
    ASSERT_EQ(list.OCGs_Array->size(), 3u);
    EXPECT_EQ(Text(Membership().SaveSerialize()), Canon("<< /Type /OCMD >>"));

    // /AnyOn is the default policy and is dropped, but an unknown policy is written back. The /VE
    // expression comes back with its nesting intact, and a null in /OCGs keeps its place.
    ExpectRewrites<Membership>({
        {"<< /Type /OCMD /OCGs 5 >>", "<< /Type /OCMD /OCGs 5 >>"},
        {"<< /Type /OCMD /P /AnyOff >>", "<< /Type /OCMD /P /AnyOff >>"},
        {"<< /Type /OCMD /P /AnyOn >>", "<< /Type /OCMD >>"},
        {"<< /Type /OCMD /P /Whatever >>", "<< /Type /OCMD /P /Whatever >>"},
        {"<< /Type /OCMD /VE [/And 14 0 R [/Not 14 0 R]] /OCGs [14 0 R null] >>",
         "<< /Type /OCMD /OCGs [14 0 R null] /VE [/And 14 0 R [/Not 14 0 R]] >>"},
    });
    // The member falls back to AnyOn for an unknown name, yet the rewrite above still gives
    // /Whatever. A reader of P alone cannot tell this case from a real /AnyOn.
    EXPECT_EQ(Membership(Doc(), Obj("<< /Type /OCMD /P /Whatever >>")).P, Membership::VisibilityPolicy::AnyOn);
    EXPECT_EQ(Membership(Doc(), Obj("<< /Type /OCMD /P /AllOff >>")).P, Membership::VisibilityPolicy::AllOff);
    EXPECT_EQ(LastCode([&] { Membership(Doc(), Obj("<< /Type /OCG >>")); }), Code(ERR_PDF_SYNTAX));
    EXPECT_TRUE(Membership::Create(Doc(), Ref(kGroup), true).IsEmpty());
}

TEST_F(OptionalContent, ConfigurationOrderIntentAndGroupLists)
{
    // Fills nearly every list of a configuration at once, including an /ON entry that is no group
    // and an empty inner list in /RBGroups, so the save below shows that none of them disturbs the
    // others.
    const Configuration configuration(
        Doc(), Obj("<< /Order [14 0 R [(Label) 14 0 R 14 0 R] 14 0 R] /Name (Default) /BaseState /Unchanged"
                   " /ON [14 0 R << /Type /Other >>] /Intent [/View /Design] /RBGroups [[14 0 R] []] /Locked []"
                   " /AS [<< /Event /View /OCGs [14 0 R] /Category [/Zoom] >>] /ListMode /VisiblePages >>"));
    ASSERT_EQ(configuration.Order->size(), 3u);
    // On the outer level of /Order, ObjectA is a group and ObjectB a nested list.
    EXPECT_TRUE(Held(configuration.Order)[0].ObjectA.IsIndirect());
    // Inside the nested list the roles change: ObjectA is a label text and ObjectB a group. Code
    // that walks both levels must not treat the two pairs alike.
    const Configuration::OrderSubList& sub = Held(Held(configuration.Order)[1].ObjectB);
    ASSERT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub[0].ObjectA->m_Value, u"Label");
    EXPECT_TRUE(sub[2].ObjectB.IsIndirect());
    // A dictionary of another /Type leaves an empty slot in /ON, so callers have to test each
    // entry before using it. The save still writes that dictionary.
    EXPECT_TRUE(Held(configuration.ON)[1].IsEmpty());
    EXPECT_EQ(configuration.Intent, std::vector<std::string>({"View", "Design"}));
    EXPECT_EQ(Held(configuration.AS)[0]->Event->m_Value, "View");
    // Usage applications keep the groups and categories they drive.
    EXPECT_EQ(Text(configuration.SaveSerialize()),
              Canon("<< /Name (Default) /BaseState /Unchanged /ON [14 0 R << /Type /Other >>]"
                    " /Intent [/View /Design] /AS [<< /Event /View /OCGs [14 0 R] /Category [/Zoom] >>]"
                    " /Order [14 0 R [(Label) 14 0 R 14 0 R] 14 0 R] /ListMode /VisiblePages"
                    " /RBGroups [[14 0 R] []] /Locked [] >>"));

    // As with groups, an intent of just /View is dropped, and here that leaves an empty
    // dictionary. An unknown /BaseState is kept as read.
    ExpectRewrites<Configuration>({
        // Lists nested deeper than two levels are kept as read.
        {"<< /Order [[(A) 14 0 R [(B) 14 0 R [14 0 R]]] (loose) null] >>",
         "<< /Order [[(A) 14 0 R [(B) 14 0 R [14 0 R]]] (loose) null] >>"},
        {"<< /BaseState /Whatever >>", "<< /BaseState /Whatever >>"},
        {"<< /Intent /Design >>", "<< /Intent /Design >>"},
        {"<< /Intent [/View] >>", "<< >>"},
    });
    EXPECT_STREQ(Configuration::INTENT_DESIGN, "Design");
    EXPECT_STREQ(Group::INTENT_VIEW, "View");
}

TEST_F(OptionalContent, PropertiesAndUsageHoldTheirParts)
{
    // None of the three has a required entry, and none gains a /Type on saving.
    for (const char* empty : {"<< >>"}) {
        EXPECT_EQ(Rewritten<ADP::Dictionary_OC_Properties>(empty), "<< >>");
        EXPECT_EQ(Rewritten<ADP::Dictionary_OC_Usage>(empty), "<< >>");
        EXPECT_EQ(Rewritten<ADP::Dictionary_UsageApplication>(empty), "<< >>");
    }
    const ADP::Dictionary_OC_Properties properties(
        Doc(), Obj("<< /D 15 0 R /OCGs [14 0 R] /Configs [<< /Name (Alt) >> null] >>"));
    EXPECT_TRUE(properties.D.IsIndirect());
    // Reading the properties does not load the configuration behind /D. This check has to stand
    // before anything that follows the reference, because that could load the object.
    EXPECT_FALSE(properties.D.GetRef()->m_Object);
    // The null in /Configs is kept, so the list has as many entries after saving as before.
    EXPECT_EQ(Text(properties.SaveSerialize()), Canon("<< /OCGs [14 0 R] /D 15 0 R /Configs [<< /Name (Alt) >> null] >>"));

    const ADP::Dictionary_OC_Usage usage(
        Doc(), Obj("<< /Language << /Lang (en-US) /Preferred /ON >> /User << /Type /Ind /Name [(a) (b)] >>"
                   " /Export << /ExportState /OFF >> /View << /ViewState /ON >> /PageElement << /Subtype /HF >> >>"));
    // /Language holds entries of two kinds, a text and a name, and they are stored in separate
    // maps: one entry lands in each.
    EXPECT_EQ(usage.Language->EntriesA.size(), 1u);
    EXPECT_EQ(usage.Language->EntriesB.size(), 1u);
    EXPECT_EQ(Text(usage.SaveSerialize()),
              Canon("<< /Language << /Lang (en-US) /Preferred /ON >> /Export << /ExportState /OFF >>"
                    " /View << /ViewState /ON >> /User << /Type /Ind /Name [(a) (b)] >>"
                    " /PageElement << /Subtype /HF >> >>"));
}
