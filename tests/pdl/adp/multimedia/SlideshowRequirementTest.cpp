// Slideshows, requirements and requirement handlers: names of any value
// held as read, handler lists that keep every element in their place, and
// what the classes leave aside kept.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Requirement.h"
#include "pdl/adp/catalog/Dictionary_RequirementHandler.h"
#include "pdl/adp/multimedia/Dictionary_Slideshow.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Requirement;
using ADP::Dictionary_RequirementHandler;
using ADP::Dictionary_Slideshow;

namespace {

// Reads slideshow, requirement and requirement handler dictionaries through their typed classes
// and checks the text they write back. Each Check table pairs a dictionary as read with the text
// expected after the round trip. The lines after a table look at single members, at
// default-constructed objects, and at what Create gives for a reference to an array.
class SlideshowsAndRequirements : public MultimediaTest {};

TEST_F(SlideshowsAndRequirements, Slideshows)
{
    // The first pair lists its keys out of order on purpose: the class writes Type, Subtype,
    // StartResource, Resources whatever order it read. In the second, neither value has the
    // expected kind, and both must still come back.
    Check<Dictionary_Slideshow>({
        // The resources name tree is kept as read.
        {"<< /Resources << /Names [(a) 14 0 R] >> /StartResource (a) /Subtype /Embedded /Type /SlideShow >>",
         "<< /Type /SlideShow /Subtype /Embedded /StartResource (a) /Resources << /Names [(a) 14 0 R] >> >>"},
        {"<< /Type 5 /StartResource 7 0 R >>", "<< /Type 5 /StartResource 7 0 R >>"},
        {"<< >>", "<< >>"},
    });
    const Dictionary_Slideshow show(Doc(), Obj("<< /Type /SlideShow /StartResource (a) >>"));
    EXPECT_EQ(show.Type->m_Value, "SlideShow");
    EXPECT_EQ(show.StartResource->m_Value, "a");
    EXPECT_TRUE(show.Subtype.IsEmpty());
    EXPECT_EQ(Text(Dictionary_Slideshow().SaveSerialize()), Canon("<< >>"));
    // The last argument decides when a mismatch shows. With true the array behind the reference is
    // noticed at once and the pointer is empty; with false the pointer is not empty.
    EXPECT_TRUE(Dictionary_Slideshow::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_FALSE(Dictionary_Slideshow::Create(Doc(), Ref(kArray), false).IsEmpty());
}

TEST_F(SlideshowsAndRequirements, RequirementsAndHandlers)
{
    Check<Dictionary_Requirement>({
        {"<< /RH [63 0 R << /S /JS /Script (x) >>] /S /EnableJavaScripts /Type /Requirement >>",
         "<< /Type /Requirement /S /EnableJavaScripts /RH [63 0 R << /S /JS /Script (x) >>] >>"},
        // A single handler is no list: kept as read.
        {"<< /RH << /S /JS >> >>", "<< /RH << /S /JS >> >>"},
        {"<< /RH [63 0 R 5 63 0 R] /V /1.7 >>", "<< /RH [63 0 R 5 63 0 R] /V /1.7 >>"},
        {"<< /Type /Any /S /Other >>", "<< /Type /Any /S /Other >>"},
    });
    const Dictionary_Requirement requirement(Doc(), Obj("<< /RH [63 0 R 5 << /S /JS >>] >>"));
    // The 5 is no handler, yet it keeps its slot as an empty pointer, so the JS handler stays at
    // index 2. The size is asserted first because the lines below index up to 2.
    ASSERT_EQ(requirement.RH->size(), 3u);
    EXPECT_TRUE(requirement.RH->at(0).IsIndirect());
    EXPECT_TRUE(requirement.RH->at(1).IsEmpty());
    EXPECT_EQ(requirement.RH->at(2)->S->m_Value, "JS");
    // The typed member stays empty for a lone handler, although the table above shows the same
    // value written back.
    EXPECT_TRUE(Dictionary_Requirement(Doc(), Obj("<< /RH << /S /JS >> >>")).RH.IsEmpty());

    Check<Dictionary_RequirementHandler>({
        {"<< /Script 7 0 R /S /JS /Type /ReqHandler >>", "<< /Type /ReqHandler /S /JS /Script 7 0 R >>"},
        {"<< /Script (check) >>", "<< /Script (check) >>"},
    });
    // A script given by reference stays a reference after reading, so it can be written as 7 0 R
    // again.
    EXPECT_TRUE(Dictionary_RequirementHandler(Doc(), Obj("<< /Script 7 0 R >>")).Script.IsIndirect());
    EXPECT_EQ(Text(Dictionary_Requirement().SaveSerialize()), Canon("<< >>"));
    EXPECT_TRUE(Dictionary_Requirement::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_TRUE(Dictionary_RequirementHandler::Create(Doc(), Ref(kArray), true).IsEmpty());
    EXPECT_FALSE(Dictionary_RequirementHandler::Create(Doc(), Ref(kArray), false).IsEmpty());
}

} // namespace
