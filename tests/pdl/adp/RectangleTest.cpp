// Rectangles (corners put in order, each number keeping its kind) and
// rectangle differences (no negative values).
#include <string>

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/TypedValuesSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {
class Rectangles : public TypedValuesTest {};
} // namespace

TEST_F(Rectangles, CornersAreOrderedAndKeepTheirKinds)
{
    const std::pair<std::string, std::string> cases[] = {
        {"[10 20 0 5]", "[0 5 10 20]"},
        {"[0 0 10 10]", "[0 0 10 10]"},
        {"[3 2 0.5 0]", "[0.5 0 3 2]"},
        {"[0.5 0 3 2]", "[0.5 0 3 2]"},
        // Numbers given by reference read like direct ones.
        {"[0 0 5 0 R 6 0 R]", "[0 0 42 2.5]"},
        {"[6 0 R 0 0 10]", "[0 0 2.5 10]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const ADP::Rectangle rectangle(Doc(), Obj(c.first));
        EXPECT_EQ(Text(rectangle.SaveSerialize()), c.second);
    }
    const ADP::Rectangle swapped(Doc(), Obj("[3 2 0.5 0]"));
    EXPECT_TRUE(swapped.m_LowerLeftX.m_IsReal);
    EXPECT_FALSE(swapped.m_UpperRightX.m_IsReal);

    // Values given by the caller are kept as they are.
    EXPECT_EQ(Text(ADP::Rectangle(10LL, 20LL, 0LL, 5LL).SaveSerialize()), "[10 20 0 5]");
    EXPECT_EQ(Text(ADP::Rectangle(0.5, 1.0, 2.0, 3.0).SaveSerialize()), "[0.5 1 2 3]");
}

TEST_F(Rectangles, DifferencesHaveNoNegativeValues)
{
    const ADP::RectangleDiff diff(Doc(), Obj("[-1 2.5 -0.5 3]"));
    EXPECT_FALSE(diff.m_Left.m_IsReal);
    EXPECT_TRUE(diff.m_Top.m_IsReal);
    EXPECT_FALSE(diff.m_Right.m_IsReal); // a negative real becomes the integer 0
    EXPECT_EQ(Text(diff.SaveSerialize()), "[0 2.5 0 3]");

    EXPECT_EQ(LastCode([] { ADP::RectangleDiff(0LL, 0LL, -1LL, 0LL); }), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(LastCode([] { ADP::RectangleDiff(0.0, -0.1, 0.0, 0.0); }), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(LastCode([] { ADP::RectangleDiff(ADP::Number(1), ADP::Number(-2.0), ADP::Number(1), ADP::Number(1)); }),
              "PDL::ERR_WRONG_PARAM");
    EXPECT_NO_THROW(ADP::RectangleDiff(-0.0, 0.0, 0.0, 0.0));
}

TEST_F(Rectangles, OnlyFourElementArraysAreTaken)
{
    for (const char* text : {"[0 0 1]", "[0 0 1 1 1]", "<< >>", "null"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ADP::Rectangle::Create(Doc(), Obj(text), true).IsEmpty());
        EXPECT_TRUE(ADP::RectangleDiff::Create(Doc(), Obj(text), true).IsEmpty());
    }
    EXPECT_TRUE(ADP::Rectangle::Create(Doc(), Obj("9 0 R"), true).IsEmpty()); // three elements
    EXPECT_FALSE(ADP::Rectangle::Create(Doc(), Obj("9 0 R"), false).IsEmpty());
    EXPECT_EQ(LastCode([&] { ADP::Rectangle(Doc(), Obj("[0 0 1]")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::RectangleDiff(Doc(), Obj("[0 0 1 1 1]")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Rectangle(Doc(), Obj("<< >>")); }), "PDL::ERR_WRONG_PARAM");
    // Create does not look at the elements; the parse does.
    EXPECT_EQ(LastCode([&] { ADP::Rectangle::Create(Doc(), Obj("[0 0 1 /N]"), false); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Rectangle(Doc(), Obj("[0 0 1 99 0 R]")); }), "PDL::ERR_OBJECT_NOT_FOUND");
}
