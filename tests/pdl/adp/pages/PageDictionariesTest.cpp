// The small dictionaries a page carries: box colour information and box
// styles, page pieces and application data, viewports and measures,
// transitions and navigation nodes, separations, article threads and beads.
// Each is read into its members and written back in its fixed order, with
// what it does not model kept.
#include "pdl/adp/Date.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/TypedDocumentSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/colors/Dictionary_Separation.h"
#include "pdl/adp/navigation/Dictionary_Bead.h"
#include "pdl/adp/navigation/Dictionary_NavigationNode.h"
#include "pdl/adp/navigation/Dictionary_Thread.h"
#include "pdl/adp/navigation/Dictionary_Transition.h"
#include "pdl/adp/pages/Dictionary_ApplicationData.h"
#include "pdl/adp/pages/Dictionary_BoxColorInformation.h"
#include "pdl/adp/pages/Dictionary_BoxStyle.h"
#include "pdl/adp/pages/Dictionary_Measure.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PagePiece.h"
#include "pdl/adp/pages/Dictionary_Viewport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using namespace Talvorennick::PDL::ADP;

namespace {

class PageDictionaries : public TypedDocumentTest {
protected:
    void SetUp() override
    {
        TypedDocumentTest::SetUp();
        Load({{2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
              {3, "<< /Type /Page /Parent 2 0 R >>"},
              {4, "<< /Type /Page /Parent 2 0 R >>"},
              {5, "/Cyan"},
              {6, "<< /Title (thread) >>"},
              {7, "[/Separation /Cyan /DeviceCMYK 8 0 R]"},
              {10, "<< /Type /NavNode /Next 10 0 R /Prev 10 0 R /NA << /S /Named /N /NextPage >> /Dur 3 >>"},
              {11, "<< /Type /Bead /T 12 0 R /N 11 0 R /V 11 0 R /P 3 0 R /R [72 600 300 720] >>"},
              {12, "<< /Type /Thread /F 11 0 R >>"}});
    }
};

TEST_F(PageDictionaries, BoxStylesKeepWhatTheyDoNotModel)
{
    const Dictionary_BoxColorInformation info = Parse<Dictionary_BoxColorInformation>(
        "<< /TrimBox 7 /CropBox << /S /D /W 2 /C [1 0 0] /D [3 2] >> >>");
    ASSERT_FALSE(info.CropBox.IsEmpty());
    EXPECT_EQ(info.CropBox->W->GetAsDouble(), 2);
    EXPECT_EQ(info.CropBox->S->m_Value, "D");
    EXPECT_TRUE(info.TrimBox.IsEmpty());
    EXPECT_EQ(Written(info), Canon("<< /CropBox << /W 2 /S /D /C [1 0 0] /D [3 2] >> /TrimBox 7 >>"));
    EXPECT_EQ(Written(Dictionary_BoxStyle()), "<< >>");
    EXPECT_TRUE(Make<Dictionary_BoxStyle>("7 0 R", true).IsEmpty());
}

TEST_F(PageDictionaries, PagePieceHoldsApplicationsInByteOrder)
{
    const Dictionary_PagePiece piece = Parse<Dictionary_PagePiece>(
        "<< /Zeta << /Private (z) /Version 2 >> /alpha << /Private [1 (two) /Three] >> /Alpha 12 0 R /Mid 5 >>");
    ASSERT_EQ(piece.Applications.size(), 3u);
    EXPECT_EQ(piece.Applications.begin()->first, "Alpha");
    EXPECT_TRUE(piece.Applications.at("Alpha").IsIndirect());
    const Dictionary_ApplicationDataPtr zeta = piece.Applications.at("Zeta");
    EXPECT_TRUE(zeta->LastModified.IsEmpty());
    // Upper case before lower case; the number kept after the applications.
    EXPECT_EQ(Written(piece), Canon("<< /Alpha 12 0 R /Zeta << /Private (z) /Version 2 >> "
                                    "/alpha << /Private [1 (two) /Three] >> /Mid 5 >>"));
    const Dictionary_ApplicationData data =
        Parse<Dictionary_ApplicationData>("<< /Private 9 0 R /LastModified (D:20200101120000Z) >>");
    EXPECT_FALSE(data.LastModified.IsEmpty());
    EXPECT_EQ(Written(data), Canon("<< /LastModified (D:20200101120000Z) /Private 9 0 R >>"));
    EXPECT_EQ(Written(Dictionary_PagePiece()), "<< >>");
}

TEST_F(PageDictionaries, ViewportsAndMeasures)
{
    const Dictionary_Viewport viewport =
        Parse<Dictionary_Viewport>("<< /Measure 9 0 R /Name /NotAString /BBox [0 0 10] /Type /Viewport >>");
    EXPECT_EQ(viewport.Type->m_Value, "Viewport");
    EXPECT_TRUE(viewport.Name.IsEmpty());
    EXPECT_TRUE(viewport.BBox.IsEmpty());
    EXPECT_TRUE(viewport.Measure.IsIndirect());
    EXPECT_EQ(Written(viewport), Canon("<< /Type /Viewport /BBox [0 0 10] /Name /NotAString /Measure 9 0 R >>"));

    // The default subtype is not written; what is not modelled is kept.
    const Dictionary_Measure rl = Parse<Dictionary_Measure>("<< /R (1 in = 1 ft) /Subtype /RL /Type /Measure >>");
    EXPECT_EQ(rl.Subtype, COS::NameConvert("RL"));
    EXPECT_EQ(Written(rl), Canon("<< /Type /Measure /R (1 in = 1 ft) >>"));
    EXPECT_EQ(Written(Parse<Dictionary_Measure>("<< /Subtype /GEO >>")), Canon("<< /Type /Measure /Subtype /GEO >>"));
    EXPECT_EQ(Written(Dictionary_Measure()), Canon("<< /Type /Measure >>"));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Parse<Dictionary_Measure>("<< /Type /Viewport >>"); }));
    // Create tests no /Type: the parse's error passes on.
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Make<Dictionary_Measure>("<< /Type /Viewport >>"); }));
}

TEST_F(PageDictionaries, TransitionsAndNavigationNodes)
{
    const Dictionary_Transition numbered = Parse<Dictionary_Transition>("<< /D 2 /Di 90 /S /Fly /Type /Trans >>");
    EXPECT_FALSE(numbered.Di.IsEmpty());
    EXPECT_TRUE(numbered.DiName.IsEmpty());
    EXPECT_EQ(Written(numbered), Canon("<< /Type /Trans /S /Fly /D 2 /Di 90 >>"));
    const Dictionary_Transition named = Parse<Dictionary_Transition>("<< /Di /None /S /Unknown >>");
    EXPECT_TRUE(named.Di.IsEmpty());
    EXPECT_EQ(named.DiName->m_Value, "None");
    EXPECT_EQ(Written(named), Canon("<< /S /Unknown /Di /None >>"));
    // A string is neither form: kept as read.
    EXPECT_EQ(Written(Parse<Dictionary_Transition>("<< /Di (90) >>")), Canon("<< /Di (90) >>"));
    EXPECT_EQ(Written(Dictionary_Transition()), "<< >>");

    // A node that names itself parses without following the link.
    const Dictionary_NavigationNodePtr node = Make<Dictionary_NavigationNode>("10 0 R");
    EXPECT_EQ(node->Next.GetObjID().objNo, 10u);
    EXPECT_EQ(Written(*node.operator->()),
              Canon("<< /Type /NavNode /Next 10 0 R /Prev 10 0 R /Dur 3 /NA << /S /Named /N /NextPage >> >>"));
}

TEST_F(PageDictionaries, SeparationsCarryTheirPagesAndColorant)
{
    const Dictionary_Separation separation =
        Parse<Dictionary_Separation>("<< /ColorSpace 7 0 R /Type /Sep /DeviceColorant /Cyan /Pages [3 0 R 5 4 0 R] >>");
    EXPECT_EQ(separation.Pages->size(), 3u);
    EXPECT_TRUE(separation.Pages->at(1).IsEmpty());
    EXPECT_EQ(separation.DeviceColorantName->m_Value, "Cyan");
    EXPECT_TRUE(separation.DeviceColorantString.IsEmpty());
    EXPECT_EQ(Written(separation),
              Canon("<< /Pages [3 0 R 5 4 0 R] /DeviceColorant /Cyan /ColorSpace 7 0 R /Type /Sep >>"));
    // The colorant as a string, and through a reference to a name.
    EXPECT_EQ(Parse<Dictionary_Separation>("<< /DeviceColorant (Cyan) >>").DeviceColorantString->m_Value, "Cyan");
    const Dictionary_Separation referenced = Parse<Dictionary_Separation>("<< /DeviceColorant 5 0 R /Pages 9 0 R >>");
    EXPECT_FALSE(referenced.DeviceColorantName.IsEmpty());
    EXPECT_EQ(Written(referenced), Canon("<< /Pages 9 0 R /DeviceColorant 5 0 R >>"));
    // Both set: the string.
    Dictionary_Separation both = Parse<Dictionary_Separation>("<< /DeviceColorant /Cyan >>");
    both.DeviceColorantString = Make<String>("(Magenta)");
    EXPECT_EQ(Written(both), Canon("<< /DeviceColorant (Magenta) >>"));
    EXPECT_EQ(Written(Dictionary_Separation()), "<< >>");
}

TEST_F(PageDictionaries, ThreadsAndBeads)
{
    const Dictionary_Thread thread = Parse<Dictionary_Thread>("<< /I 6 0 R /F 9 0 R >>");
    EXPECT_TRUE(thread.I.IsIndirect());
    EXPECT_EQ(Written(thread), Canon("<< /Type /Thread /F 9 0 R /I 6 0 R >>"));
    EXPECT_EQ(Written(Parse<Dictionary_Thread>("<< /Type /Thread /I << /Title (direct) >> >>")),
              Canon("<< /Type /Thread /I << /Title (direct) >> >>"));

    // The chain of beads is not followed while reading.
    const Dictionary_BeadPtr bead = Make<Dictionary_Bead>("11 0 R");
    EXPECT_EQ(bead->R[2], 300);
    EXPECT_EQ(bead->N.GetObjID().objNo, 11u);
    EXPECT_EQ(Written(*bead.operator->()),
              Canon("<< /Type /Bead /T 12 0 R /N 11 0 R /V 11 0 R /P 3 0 R /R [72 600 300 720] >>"));
    // A rectangle of three numbers is kept as read; a new bead writes zeros.
    EXPECT_EQ(Written(Parse<Dictionary_Bead>("<< /R [72 600 300] >>")), Canon("<< /Type /Bead /R [72 600 300] >>"));
    EXPECT_EQ(Written(Dictionary_Bead()), Canon("<< /Type /Bead /R [0 0 0 0] >>"));

    EXPECT_TRUE(Make<Dictionary_Thread>("<< /Type /Page >>").IsEmpty());
    EXPECT_TRUE(Make<Dictionary_Bead>("<< /Type /Page >>").IsEmpty());
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { Parse<Dictionary_Bead>("<< /Type /Page >>"); }));
}

} // namespace
