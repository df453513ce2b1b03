// The dictionaries an annotation holds: appearances, border style and
// effect, appearance characteristics and icon fit, fixed print and floating
// window parameters, targets and Windows launch parameters, and the 3D
// dictionaries. Each is read and written back; a value the class cannot
// take stays as read.
#include <string>

#include "pdl/adp/3d/Dictionary_3D_AnnotationsMarkupExternalData.h"
#include "pdl/adp/3d/Dictionary_3D_Background.h"
#include "pdl/adp/3d/Dictionary_3D_Reference.h"
#include "pdl/adp/3d/Dictionary_3D_View.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/annotations/Dictionary_FixedPrint.h"
#include "pdl/adp/multimedia/Dictionary_FloatingWindowParameters.h"
#include "pdl/adp/annotations/Dictionary_IconFit.h"
#include "pdl/adp/3d/Dictionary_Projection.h"
#include "pdl/adp/3d/Dictionary_RenderMode.h"
#include "pdl/adp/actions/Dictionary_Target.h"
#include "pdl/adp/actions/Dictionary_WindowsLaunchParameter.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/Values.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

// Adds one table-driven check to the shared fixture. The expected text itself says whether a case
// is a write-back or an error, so both kinds can stand in one list.
class AnnotationParts : public TypedValuesTest {
protected:
    // Each pair: a dictionary and what the class writes back for it, or the
    // code of the error reading it gives.
    template <class C>
    void ExpectWritten(std::initializer_list<std::pair<const char*, const char*> > cases)
    {
        // An expected text that begins with the five characters PDL:: is an error code, anything
        // else is PDF text; a dictionary begins with <<, so the two cannot be mixed up. In the
        // error case the constructor alone runs and nothing is written.
        for (const auto& c : cases) {
            // All cases share the same two checks, so the trace is what names the failing input.
            SCOPED_TRACE(c.first);
            if (std::string(c.second).compare(0, 5, "PDL::") == 0)
                EXPECT_EQ(LastCode([&] { C(Doc(), Obj(c.first)); }), c.second);
            else
                EXPECT_EQ(Text(C(Doc(), Obj(c.first)).SaveSerialize()), Canon(c.second));
        }
    }
};

} // namespace

TEST_F(AnnotationParts, Appearances)
{
    // Object 14 is a stream without /Type or /Subtype: a form XObject.
    const ADP::Dictionary_Appearance appearance(Doc(), Obj("<< /N 14 0 R /D << /On 14 0 R /Off 14 0 R /X 5 >> >>"));
    // A reference to a stream fills N and leaves N_Dictionary empty; a dictionary of states, as in
    // /D, fills the _Dictionary member instead.
    EXPECT_TRUE(appearance.N.IsIndirect());
    EXPECT_TRUE(appearance.N_Dictionary.IsEmpty());
    // ASSERT, because the next lines dereference the pointer.
    ASSERT_FALSE(appearance.D_Dictionary.IsEmpty());
    EXPECT_EQ(appearance.D_Dictionary->Entries.count(ADP::Dictionary_Appearance::NAME_ON), 1u);
    EXPECT_EQ(appearance.D_Dictionary->Entries.count(ADP::Dictionary_Appearance::NAME_OFF), 1u);
    // The states come back in another order than read (/Off before /On), and /X 5, which is no
    // appearance, is kept behind them. An empty dictionary stays empty: no entry is made up on
    // writing.
    ExpectWritten<ADP::Dictionary_Appearance>({
        {"<< /N 14 0 R /D << /On 14 0 R /Off 14 0 R /X 5 >> >>", "<< /N 14 0 R /D << /Off 14 0 R /On 14 0 R /X 5 >> >>"},
        {"<< /N 10 0 R >>", "<< /N 10 0 R >>"},
        {"<< /R /Name /D 9 0 R >>", "<< /R /Name /D 9 0 R >>"},
        {"<< /N << /Type /XObject /Subtype /Image >> >>", "<< /N << /Type /XObject /Subtype /Image >> >>"},
        {"<< >>", "<< >>"},
    });
}

TEST_F(AnnotationParts, BorderStyleAndEffect)
{
    // Values equal to the defaults (/W 1, /S /S, /D [3]) are dropped on writing, and /Type is
    // added when it was not read. /W 0 and an empty /D differ from the defaults and stay. A
    // missing /Type is accepted, a wrong one is an error.
    ExpectWritten<ADP::Dictionary_BorderStyle>({
        {"<< /Type /Border /W 1 /S /S /D [3] >>", "<< /Type /Border >>"},
        {"<< /W 0 /S /U /D [] >>", "<< /Type /Border /W 0 /S /U /D [] >>"},
        {"<< /S /X /D 2 >>", "<< /Type /Border /S /X /D 2 >>"},
        {"<< /D [3 (x)] >>", "<< /Type /Border /D [3 (x)] >>"},
        {"<< /Type /Annot >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // Here no /Type is added, so a dictionary of defaults alone (/S /S, /I 0) is written as an
    // empty one.
    ExpectWritten<ADP::Dictionary_BorderEffect>({
        {"<< /S /C /I 2 >>", "<< /S /C /I 2 >>"},
        {"<< /S /S /I 0 >>", "<< >>"},
        {"<< /S /X /I 5 >>", "<< /S /X /I 5 >>"},
    });
    ADP::Dictionary_BorderEffect effect;
    effect.I = 1.5;
    EXPECT_EQ(Text(effect.SaveSerialize()), Canon("<< /I 1.5 >>"));
}

TEST_F(AnnotationParts, AppearanceCharacteristicsAndIconFit)
{
    typedef ADP::Dictionary_AppearanceCharacteristics MK;
    // R holds the opposite turn of the file's /R, within 0 to 359: 90 is held as 270 and -90 as
    // 90. Writing turns it back, so -90 comes out as 270.
    EXPECT_EQ(MK(Doc(), Obj("<< /R 90 >>")).R.GetValue(), 270);
    EXPECT_EQ(MK(Doc(), Obj("<< /R -90 >>")).R.GetValue(), 90);
    const MK colours(Doc(), Obj("<< /BC [1 0 0] /BG [1 0] >>"));
    // Three components are a colour and set the flag; two are not, so BG_Present stays false
    // although /BG is in the dictionary.
    EXPECT_TRUE(colours.BC_Present);
    EXPECT_FALSE(colours.BG_Present);
    // /R is written even when it was not read, as 0, while /TP 0 is left out. A multiple of 90 is
    // brought into range (450 gives 90); 45 is no such multiple and stays. Colours with a wrong
    // count or a component above 1 stay as read too.
    ExpectWritten<MK>({
        {"<< /R 90 >>", "<< /R 90 >>"},
        {"<< /R -90 >>", "<< /R 270 >>"},
        {"<< /R 450 >>", "<< /R 90 >>"},
        {"<< /R 45 >>", "<< /R 45 >>"},
        {"<< /CA (OK) >>", "<< /R 0 /CA (OK) >>"},
        {"<< /BC [1 0 0] /BG [0.5] >>", "<< /R 0 /BC [1 0 0] /BG [0.5] >>"},
        {"<< /BC [1 0] /BG [0 0 1.5] >>", "<< /R 0 /BC [1 0] /BG [0 0 1.5] >>"},
        {"<< /BC [] /BG /Red >>", "<< /R 0 /BC [] /BG /Red >>"},
        {"<< /TP 6 /I 14 0 R /IF << /SW /B >> >>", "<< /R 0 /I 14 0 R /IF << /SW /B >> /TP 6 >>"},
        {"<< /TP 7 >>", "<< /R 0 /TP 7 >>"},
        {"<< /TP 0 >>", "<< /R 0 >>"},
    });
    // The first case gives each key its default and so writes nothing. A position outside 0 to 1,
    // or with one number instead of two, comes back as read.
    ExpectWritten<ADP::Dictionary_IconFit>({
        {"<< /SW /A /S /P /A [0.5 0.5] /FB false >>", "<< >>"},
        {"<< /SW /N /S /A /A [0 1] /FB true >>", "<< /SW /N /S /A /A [0 1] /FB true >>"},
        {"<< /SW /X /A [0.2 1.3] >>", "<< /SW /X /A [0.2 1.3] >>"},
        {"<< /A [0.2] >>", "<< /A [0.2] >>"},
    });
}

TEST_F(AnnotationParts, FixedPrintAndFloatingWindowParameters)
{
    // /V 0 is the default and is dropped. Unlike the border style, this class needs /Type: a
    // missing one and a wrong one give different error codes. A matrix without six numbers is no
    // error and stays as read.
    ExpectWritten<ADP::Dictionary_FixedPrint>({
        {"<< /Type /FixedPrint /Matrix [1 0 0 1 10 20] /H 0.25 /V 0 >>",
         "<< /Type /FixedPrint /Matrix [1 0 0 1 10 20] /H 0.25 >>"},
        {"<< /Type /FixedPrint /Matrix [1 0 0 1] >>", "<< /Type /FixedPrint /Matrix [1 0 0 1] >>"},
        {"<< /Type /FixedPrint /Matrix [1 0 (x) 1 0 0] >>", "<< /Type /FixedPrint /Matrix [1 0 (x) 1 0 0] >>"},
        {"<< /Matrix [1 0 0 1 0 0] >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Type /Print >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // A new object writes the /Type that reading demands, but no /Matrix.
    EXPECT_EQ(Text(ADP::Dictionary_FixedPrint().SaveSerialize()), Canon("<< /Type /FixedPrint >>"));
    // Create does not look at /Type: parsing does.
    EXPECT_EQ(LastCode([&] { ADP::Dictionary_FixedPrint::Create(Doc(), Obj("<< /H 1 >>"), true); }),
              "PDL::ERR_PDF_OBJECT_DAMAGED");

    typedef ADP::Dictionary_FloatingWindowParameters FW;
    ExpectWritten<FW>({
        {"<< /D [200 100] /P 12 /T true /TT [(t) (u)] >>",
         "<< /Type /FWParams /D [200 100] /P 12 /T true /TT [(t) (u)] >>"},
        {"<< /Type /Media >>", "PDL::ERR_PDF_SYNTAX"},
    });
    // For the wrong /Type that makes the constructor throw, Create returns an empty pointer, so
    // callers must test the result.
    EXPECT_TRUE(FW::Create(Doc(), Obj("<< /Type /Media >>"), false).IsEmpty());
}

TEST_F(AnnotationParts, TargetsAndWindowsLaunchParameters)
{
    // /R is written even when it was not read: the first case gains /R /P. Nested targets in /T
    // are written by the same rules, and a relationship that is not known, /X, is kept.
    ExpectWritten<ADP::Dictionary_Target>({
        {"<< /N (a.pdf) >>", "<< /R /P /N (a.pdf) >>"},
        {"<< /R /C /P 3 /A (note) /T << /R /C /P (Chapter1) /A 0 /T << /R /P >> >> >>",
         "<< /R /C /P 3 /A (note) /T << /R /C /P (Chapter1) /A 0 /T << /R /P >> >> >>"},
        {"<< /R /X /P 5 0 R /T 10 0 R >>", "<< /R /X /P 5 0 R /T 10 0 R >>"},
    });
    // References show no type of their own. /P ends in P and /A in A_String; the other member of
    // each pair stays empty, so code must look at both.
    const ADP::Dictionary_Target byReference(Doc(), Obj("<< /P 5 0 R /A 7 0 R >>"));
    EXPECT_TRUE(byReference.P.IsIndirect() && byReference.P_String.IsEmpty());
    EXPECT_TRUE(byReference.A.IsEmpty() && byReference.A_String.IsIndirect());

    // The string (open) is the default operation and is dropped. The match is exact: (PRINT) and
    // the name /print are no known operations and are written as read.
    ExpectWritten<ADP::Dictionary_WindowsLaunchParameter>({
        {"<< /F (app.exe) /D (C:\\\\) /O (print) /P (-x) >>", "<< /F (app.exe) /D (C:\\\\) /O (print) /P (-x) >>"},
        {"<< /O (open) >>", "<< >>"},
        {"<< /O /print /F << /F (a) >> >>", "<< /F << /F (a) >> /O /print >>"},
        {"<< /O (PRINT) >>", "<< /O (PRINT) >>"},
    });
}

TEST_F(AnnotationParts, ThreeDDictionariesCarryTheirEntries)
{
    // An empty view stays empty, without a /Type being added. /C2W is written last, after /NR,
    // wherever it stood when read.
    ExpectWritten<ADP::Dictionary_3D_View>({
        {"<< >>", "<< >>"},
        {"<< /Type /3DView /XN (Front) /MS /M /C2W [1 0 0 0 1 0 0 0 1 0 0 0] /U3DPath [(a)] /P << /Subtype /P /PS /Min >>"
         " /BG 10 0 R /RM << /Subtype /Wireframe /FC [1 0 0] >> /LS << /Subtype /Day >> /NR true >>",
         "<< /Type /3DView /XN (Front) /MS /M /U3DPath [(a)] /P << /Subtype /P /PS /Min >> /BG 10 0 R"
         " /RM << /Subtype /Wireframe /FC [1 0 0] >> /LS << /Subtype /Day >> /NR true"
         " /C2W [1 0 0 0 1 0 0 0 1 0 0 0] >>"},
        {"<< /U3DPath 7 0 R /P 5 >>", "<< /U3DPath 7 0 R /P 5 >>"},
    });
    ExpectWritten<ADP::Dictionary_Projection>({
        {"<< /Subtype /O /PS 5 0 R /OS 2 >>", "<< /Subtype /O /PS 5 0 R /OS 2 >>"},
    });
    // /PS has two members: a reference goes to PS, a name such as /Min to PS_Name.
    EXPECT_FALSE(ADP::Dictionary_Projection(Doc(), Obj("<< /PS 5 0 R >>")).PS.IsEmpty());
    EXPECT_FALSE(ADP::Dictionary_Projection(Doc(), Obj("<< /PS /Min >>")).PS_Name.IsEmpty());
    ExpectWritten<ADP::Dictionary_3D_Background>({
        {"<< /Subtype /SC /CS /DeviceRGB /C [1 1 1] /EA true >>", "<< /Subtype /SC /CS /DeviceRGB /C [1 1 1] /EA true >>"},
        {"<< /CS 5 0 R >>", "<< /CS 5 0 R >>"},
    });
    // CS is empty here, yet the case above writes /CS 5 0 R back. An empty member therefore does
    // not mean that the dictionary lacks the entry.
    EXPECT_TRUE(ADP::Dictionary_3D_Background(Doc(), Obj("<< /CS 5 0 R >>")).CS.IsEmpty());
    ExpectWritten<ADP::Dictionary_3D_AnnotationsMarkupExternalData>({
        {"<< /Type /ExData /Subtype /Markup3D /3DA 7 0 R /3DV << /XN (V) >> /MD5 <00FF> >>",
         "<< /Type /ExData /Subtype /Markup3D /3DA 7 0 R /3DV << /XN (V) >> /MD5 <00FF> >>"},
        {"<< /3DA 10 0 R /3DV 5 >>", "<< /3DA 10 0 R /3DV 5 >>"},
    });
    ExpectWritten<ADP::Dictionary_3D_Reference>({{"<< /Type /3DRef /3DD 14 0 R >>", "<< /Type /3DRef /3DD 14 0 R >>"}});
    // The key /3DD is held as ThreeDD, since a C++ identifier cannot begin with a digit. The
    // stream is kept as a reference.
    EXPECT_TRUE(ADP::Dictionary_3D_Reference(Doc(), Obj("<< /3DD 14 0 R >>")).ThreeDD.IsIndirect());
}
