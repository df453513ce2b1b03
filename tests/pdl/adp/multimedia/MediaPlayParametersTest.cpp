// Play parameters, players and player info, and screen parameters: /Type
// checks of Create and of the parser, settings held as read, player lists
// that keep every element in its place, and the player's /PID that must be
// there.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_FloatingWindowParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayerInfo.h"
#include "pdl/adp/multimedia/Dictionary_Media_Players.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_SoftwareIdentifier.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Media_PlayParameters;
using ADP::Dictionary_Media_PlayParameters_MH_BE;
using ADP::Dictionary_Media_PlayerInfo;
using ADP::Dictionary_Media_Players;
using ADP::Dictionary_Media_ScreenParameters;
using ADP::Dictionary_Media_ScreenParameters_MH_BE;

namespace {

// Checks how nested player and screen dictionaries treat a part they cannot use. Texts are parsed,
// then compared after rewriting or by error code, and members are inspected to see which parts
// were really typed. A direct part is read together with its owner, so a fault in it shows at
// once, while a reference is taken unread and fails on first use. A value of the wrong kind leaves
// its member empty but is still written back.
class MediaPlayParameters : public MultimediaTest {};

TEST_F(MediaPlayParameters, PlayParametersAndTheirSettings)
{
    // Members are written in the class's own order whatever the input order: /BE /MH comes back as
    // /MH /BE, and inside /MH the pair /F /V as /V /F.
    Check<Dictionary_Media_PlayParameters>({
        {"<< /BE << >> /MH << /F 7 /V 500 >> >>", "<< /Type /MediaPlayParams /MH << /V 500 /F 7 >> /BE << >> >>"},
        {"<< /PL 5 /Zz 1 >>", "<< /Type /MediaPlayParams /PL 5 /Zz 1 >>"},
        {"<< /Type /MediaPlayers >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type 5 >>", "PDL::ERR_PDF_SYNTAX"},
        // A direct player info without /PID fails its list; the players keep
        // the list as read.
        {"<< /PL << /MU [<< /Type /MediaPlayerInfo >>] >> >>",
         "<< /Type /MediaPlayParams /PL << /Type /MediaPlayers /MU [<< /Type /MediaPlayerInfo >>] >> >>"},
    });
    // The same player info is a plain error on its own. In the row above, that error stops at the
    // players, which stay typed but hold /MU raw.
    EXPECT_EQ(Outcome<Dictionary_Media_PlayerInfo>("<< /Type /MediaPlayerInfo >>"), "PDL::ERR_PDF_SYNTAX");
    EXPECT_TRUE(Dictionary_Media_PlayParameters::Create(Doc(), Obj("<< /Type /MediaPlayers >>"), false).IsEmpty());
    // Resolving makes Create look at the referred object's /Type, so players are refused here and
    // play parameters accepted.
    EXPECT_TRUE(Dictionary_Media_PlayParameters::Create(Doc(), Ref(kPlayers), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Media_PlayParameters::Create(Doc(), Ref(kPlayParameters), true).IsEmpty());

    // This class has no /Type of its own: /Type /X is one more unknown entry, kept after the
    // members.
    Check<Dictionary_Media_PlayParameters_MH_BE>({
        {"<< /RC 2.5 /A true /D << /S /I >> /F 3 /C false /V 80 >>",
         "<< /V 80 /C false /F 3 /D << /Type /MediaDuration /S /I >> /A true /RC 2.5 >>"},
        {"<< /V 500 /F 7 /Type /X >>", "<< /V 500 /F 7 /Type /X >>"},
        {"<< >>", "<< >>"},
    });
    // Numbers come through with no range applied, 500 included, and /D stays a reference.
    const Dictionary_Media_PlayParameters_MH_BE settings(Doc(), Obj("<< /V 500 /RC 2.5 /D 44 0 R >>"));
    EXPECT_EQ(settings.V->m_Value, 500);
    EXPECT_DOUBLE_EQ(settings.RC->GetAsDouble(), 2.5);
    EXPECT_TRUE(settings.D.IsIndirect());
    EXPECT_EQ(Text(Dictionary_Media_PlayParameters().SaveSerialize()), Canon("<< /Type /MediaPlayParams >>"));
}

TEST_F(MediaPlayParameters, PlayerListsKeepEveryElementInItsPlace)
{
    const Dictionary_Media_Players players(
        Doc(), Obj("<< /MU [43 0 R 3 << /Type /MediaPlayerInfo /PID 52 0 R >>] /NU [] >>"));
    ASSERT_EQ(players.MU->size(), 3u);
    EXPECT_TRUE(players.MU->at(0).IsIndirect());
    // The number 3 cannot be a player info, so its slot is empty. Dropping it would shift the
    // third element to index 1 and lose the 3 on saving; code that walks the list must test each
    // slot.
    EXPECT_TRUE(players.MU->at(1).IsEmpty());
    EXPECT_TRUE(players.MU->at(2)->PID.IsIndirect());
    EXPECT_TRUE(players.A.IsEmpty());
    EXPECT_EQ(Text(players.SaveSerialize()),
              Canon("<< /Type /MediaPlayers /MU [43 0 R 3 << /Type /MediaPlayerInfo /PID 52 0 R >>] /NU [] >>"));
    EXPECT_EQ(Outcome<Dictionary_Media_Players>("<< /Type /MediaPlayParams >>"), "PDL::ERR_PDF_SYNTAX");
    // A list given by reference to something else fails when it is loaded.
    Dictionary_Media_Players byReference(Doc(), Obj("<< /A 5 0 R >>"));
    // Building the players succeeded, since the reference was not followed; asking for the size is
    // what loads it.
    EXPECT_EQ(LastCode([&] { (void)byReference.A->size(); }), "PDL::ERR_WRONG_PARAM");
}

TEST_F(MediaPlayParameters, PlayerInfoNeedsItsIdentifier)
{
    // Three outcomes for /PID: absent is a syntax error, a number is carried along, and a direct
    // identifier that cannot be loaded fails the whole player info with ERR_PDF_STRUCTURE.
    Check<Dictionary_Media_PlayerInfo>({
        {"<< /PID 52 0 R /MH << /V 1 >> /BE 7 0 R >>",
         "<< /Type /MediaPlayerInfo /PID 52 0 R /MH << /V 1 >> /BE 7 0 R >>"},
        {"<< /PID << /U (a) /OS [(UNIX)] >> >>", "<< /Type /MediaPlayerInfo /PID << /U (a) /OS [(UNIX)] >> >>"},
        // A value of another kind is no error and is kept as read.
        {"<< /PID 6 >>", "<< /Type /MediaPlayerInfo /PID 6 >>"},
        {"<< /MH << >> >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /PID << /LI true >> >>", "PDL::ERR_PDF_STRUCTURE"},
    });
    const Dictionary_Media_PlayerInfo info(Doc(), Obj("<< /PID 6 >>"));
    // A loaded player info may therefore still have no usable PID, even though the entry is
    // required.
    EXPECT_TRUE(info.PID.IsEmpty());
    // Writing does not ask for /PID; this text would fail if it were read again.
    EXPECT_EQ(Text(Dictionary_Media_PlayerInfo().SaveSerialize()), Canon("<< /Type /MediaPlayerInfo >>"));
    EXPECT_FALSE(Dictionary_Media_PlayerInfo::Create(Doc(), Ref(kPlayerInfo), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Media_PlayerInfo::Create(Doc(), Ref(kPlayers), true).IsEmpty());
}

TEST_F(MediaPlayParameters, ScreenParameters)
{
    Check<Dictionary_Media_ScreenParameters>({
        {"<< /MH << /O 1.5 /B [1 0] /W 9 >> >>", "<< /Type /MediaScreenParams /MH << /W 9 /B [1 0] /O 1.5 >> >>"},
        {"<< /Type /MediaScreenParams /BE 46 0 R /Zz 1 >>", "<< /Type /MediaScreenParams /BE 46 0 R /Zz 1 >>"},
        {"<< /Type /MediaPlayParams >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // Like the play settings, these have no /Type check. The /F of the second row is a dictionary
    // of another type, so it is written back untouched.
    Check<Dictionary_Media_ScreenParameters_MH_BE>({
        // An element that is no number keeps its place.
        {"<< /B [1 /Red 0] >>", "<< /B [1 /Red 0] >>"},
        {"<< /F << /Type /FixedPrint >> /M 1 >>", "<< /M 1 /F << /Type /FixedPrint >> >>"},
        {"<< /F 47 0 R >>", "<< /F 47 0 R >>"},
        {"<< >>", "<< >>"},
    });
    const Dictionary_Media_ScreenParameters_MH_BE window(Doc(), Obj("<< /B [1 /Red 0] /F << /Type /FixedPrint >> >>"));
    // The size is asserted first because at(1) needs the list to be there and long enough.
    ASSERT_EQ(window.B->size(), 3u);
    EXPECT_TRUE(window.B->at(1).IsEmpty());
    EXPECT_TRUE(window.F.IsEmpty());
    const Dictionary_Media_ScreenParameters_MH_BE referred(Doc(), Obj("<< /F 10 0 R >>"));
    // The direct /F above was examined and left out of the member; a reference fills the member
    // without being examined.
    EXPECT_TRUE(referred.F.IsIndirect());
    EXPECT_EQ(Text(Dictionary_Media_ScreenParameters().SaveSerialize()), Canon("<< /Type /MediaScreenParams >>"));
}

} // namespace
