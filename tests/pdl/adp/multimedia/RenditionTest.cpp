// Renditions: a media rendition reads its clip and parameters, a selector
// rendition its list (which must be there and keeps every element in its
// place); the criteria dictionaries of both.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_Media_Criteria.h"
#include "pdl/adp/multimedia/Dictionary_Media_PlayParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/adp/multimedia/Dictionary_Rendition_MH_BE.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Rendition;
using ADP::Dictionary_Rendition_MH_BE;

namespace {

class Renditions : public MultimediaTest {};

TEST_F(Renditions, SubtypeSelectsTheEntries)
{
    Check<Dictionary_Rendition>({
        {"<< /S /MR >>", "<< /Type /Rendition /S /MR >>"},
        {"<< /N (Clip) /SP 45 0 R /P 40 0 R /C 31 0 R /S /MR >>",
         "<< /Type /Rendition /S /MR /C 31 0 R /P 40 0 R /SP 45 0 R /N (Clip) >>"},
        // A selector keeps a clip as read, without reading it.
        {"<< /S /SR /C 31 0 R /R [30 0 R] >>", "<< /Type /Rendition /S /SR /R [30 0 R] /C 31 0 R >>"},
        {"<< /S /MR /R [30 0 R] >>", "<< /Type /Rendition /S /MR /R [30 0 R] >>"},
        // A selector's list must be there; of another kind it is kept.
        {"<< /S /SR >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /SR /R 5 >>", "<< /Type /Rendition /S /SR /R 5 >>"},
        {"<< /S /SR /R [7 0 R 3 << /S /MR >>] >>", "<< /Type /Rendition /S /SR /R [7 0 R 3 << /Type /Rendition /S /MR >>] >>"},
        // A direct rendition that fails fails the list and its selector.
        {"<< /S /SR /R [<< /S /SR >>] >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /S /mr >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /N (x) >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /MediaClip /S /MR >>", "PDL::ERR_PDF_SYNTAX"},
    });

    const Dictionary_Rendition selector(Doc(), Obj("<< /S /SR /R [7 0 R 3 << /S /MR >>] >>"));
    ASSERT_EQ(selector.R->size(), 3u);
    EXPECT_TRUE(selector.R->at(0).IsIndirect());
    EXPECT_TRUE(selector.R->at(1).IsEmpty());
    EXPECT_EQ(selector.R->at(2)->S, Dictionary_Rendition::Subtype::MR);
    EXPECT_TRUE(Dictionary_Rendition(Doc(), Obj("<< /S /SR /R 5 >>")).R.IsEmpty());

    EXPECT_TRUE(Dictionary_Rendition::Create(Doc(), Obj("<< /Type /MediaClip /S /MR >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_Rendition::Create(Doc(), Ref(kClipData), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Rendition::Create(Doc(), Ref(kSelector), true).IsEmpty());

    Dictionary_Rendition made;
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /Rendition /S /MR >>"));
    made.S = Dictionary_Rendition::Subtype::SR;
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /Rendition /S /SR >>"));
}

TEST_F(Renditions, AMediaRenditionReachesItsClipAndParameters)
{
    Dictionary_Rendition rendition(Doc(), Obj("<< /S /MR /C 31 0 R /P 40 0 R /SP 45 0 R /MH 37 0 R >>"));
    EXPECT_EQ(ADP::ASCIIConvert(rendition.C->ClipData.CT), "video/mp4");
    EXPECT_FALSE(rendition.P->MH.IsEmpty());
    EXPECT_FALSE(rendition.SP->MH.IsEmpty());
    EXPECT_EQ(rendition.MH->C->R->m_Value, 28800);
}

TEST_F(Renditions, CriteriaDictionaries)
{
    Check<Dictionary_Rendition_MH_BE>({
        {"<< /C << /R 1 >> >>", "<< /C << /Type /MediaCriteria /R 1 >> >>"},
        {"<< /C 5 >>", "<< /C 5 >>"},
        {"<< >>", "<< >>"},
        // A direct minimum bit depth without /V: kept as read by the criteria.
        {"<< /C << /D << /M 1 >> >> >>", "<< /C << /Type /MediaCriteria /D << /M 1 >> >> >>"},
    });
    EXPECT_TRUE(Dictionary_Rendition_MH_BE(Doc(), Obj("<< /C 5 >>")).C.IsEmpty());
    // ... and reported.
    m_Warnings.codes.clear();
    const Dictionary_Rendition_MH_BE damaged(Doc(), Obj("<< /C << /D << /M 1 >> >> >>"));
    EXPECT_TRUE(damaged.C->D.IsEmpty());
    EXPECT_FALSE(m_Warnings.codes.empty());
}

} // namespace
