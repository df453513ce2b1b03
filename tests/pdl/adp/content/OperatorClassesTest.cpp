// The typed operator classes through the factory: what each accepts, what it
// refuses with which error, how shorthands expand and what is written back.
#include <gtest/gtest.h>

#include <cmath>

#include "pdl/adp/content/TypedContentSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using namespace Talvorennick::PDL::ADP::Content;

namespace {

// One row of the table: content text, the settings it is read with and the outcome. Make tokenizes
// the text and gives the factory its first operator only, so a row tests one source operator even
// when that expands into several written ones.
struct ClassCase {
    const char* content;
    // Plain numbers stand for versions here, and a gate opens at its own number: strict gs is
    // refused at 1 and accepted at 2, strict CS is refused at 0 and accepted at 1.
    PDFVersion version;
    bool strict;
    // Both outcomes share this field, and the test compares whichever one occurred. Written
    // content ends in a space after each operator, so a row for accepted content needs that
    // trailing space.
    const char* expected; // written back, or the error code
};

class OperatorClasses : public AdpTest, public ::testing::WithParamInterface<ClassCase> {};

// Making and writing both run inside the lambda, so an error thrown by either step becomes the
// row's result. An empty code means nothing was thrown, and only then is the written text
// compared.
TEST_P(OperatorClasses, ReadAndWriteBack)
{
    const ClassCase& c = GetParam();
    std::string written;
    const std::string code = LastCode([&] { written = Written(Make(c.content, c.version, c.strict)); });
    EXPECT_EQ(code.empty() ? written : code, c.expected);
}

// Rows keep bare pointers, so the error codes are spelled out as literals, which live as long as
// the program. The comparison goes through std::string and therefore checks the characters, not
// the addresses.
const char* const kSyntax = "PDL::ERR_PDF_SYNTAX";
// The gate comes after the operand count but before the operand type. At version 0 in strict mode
// "/A /B gs" is a syntax error because of its two operands, while "(GS1) gs" has one operand of
// the wrong type and still reports the gate.
const char* const kGate = "PDL::ERR_PDF_UNSUPPORTED_FEATURE";

// Enumerated numbers lose their fraction before use, so "1.9 J" is written as 1 and "2.5 Tr" as 2,
// while 3 J and 8 Tr are out of range. TD stores the negated second operand as leading: "10 -12
// TD" gives "12 TL" and then the move. In a TJ array a stray keyword such as R is dropped but a
// name refuses the whole operator, and an empty name before scn is left out.
INSTANTIATE_TEST_SUITE_P(
    Content, OperatorClasses,
    ::testing::Values(
        // Numbers come back as reals of at most ten decimals.
        ClassCase{"2 0 0 2 10 20 cm", 7, false, "2 0 0 2 10 20 cm "},
        ClassCase{"0.5 2.250000000001 l", 7, false, "0.5 2.25 l "},
        // Values that would not read back as they are written are refused.
        ClassCase{"99999999999999999999 w", 7, false, kSyntax}, ClassCase{"-0.00000000001 w", 7, false, "0 w "},
        ClassCase{"0 0 -50 -20 re", 0, true, "0 0 -50 -20 re "}, ClassCase{"-1 w", 7, false, "-1 w "},
        ClassCase{"1 2 3 4 5 c", 7, false, kSyntax}, ClassCase{"1 2 3 /N 5 6 c", 7, false, kSyntax},
        ClassCase{"1 2 3 4 5 6 v", 7, false, kSyntax}, ClassCase{"1 S", 7, false, kSyntax},
        ClassCase{"1 q", 7, false, kSyntax},
        // Enumerations, dashes, intents.
        ClassCase{"1.9 J", 7, false, "1 J "}, ClassCase{"3 J", 7, false, kSyntax}, ClassCase{"-1 j", 7, false, kSyntax},
        ClassCase{"/Round J", 7, false, kSyntax}, ClassCase{"[] 0 d", 0, true, "[ ] 0 d "},
        ClassCase{"[3 2] 1 d", 7, false, "[ 3 2 ] 1 d "}, ClassCase{"[-3 0] 0 d", 7, false, "[ -3 0 ] 0 d "},
        ClassCase{"[/a] 0 d", 7, false, kSyntax}, ClassCase{"3 0 d", 7, false, kSyntax},
        ClassCase{"/Perceptual ri", 0, true, "/Perceptual ri "}, ClassCase{"/perceptual ri", 7, false, kSyntax},
        ClassCase{"(Perceptual) ri", 7, false, kSyntax},
        // Version gates apply in strict mode only, after the count.
        ClassCase{"/GS1 gs", 1, true, kGate}, ClassCase{"/GS1 gs", 2, true, "/GS1 gs "},
        ClassCase{"/GS1 gs", 0, false, "/GS1 gs "}, ClassCase{"/A /B gs", 0, true, kSyntax},
        ClassCase{"(GS1) gs", 0, true, kGate}, ClassCase{"/CS0 CS", 0, true, kGate},
        ClassCase{"/CS0 CS", 1, true, "/CS0 CS "}, ClassCase{"1 sc", 0, true, kGate},
        ClassCase{"1 scn", 1, true, kGate}, ClassCase{"/OC /MC0 BDC", 1, true, kGate},
        ClassCase{"/OC /MC0 BDC", 1, false, "/OC /MC0 BDC "}, ClassCase{"/Sh sh", 0, true, "/Sh sh "},
        // Text.
        ClassCase{"/F1 12 Tf", 7, false, "/F1 12 Tf "}, ClassCase{"12 /F1 Tf", 7, false, kSyntax},
        ClassCase{"/F1 -5 Tf", 7, false, "/F1 -5 Tf "}, ClassCase{"110 Tz", 7, false, "110 Tz "},
        ClassCase{"7 Tr", 7, false, "7 Tr "}, ClassCase{"2.5 Tr", 7, false, "2 Tr "},
        ClassCase{"8 Tr", 7, false, kSyntax}, ClassCase{"(a) Tc", 7, false, kSyntax},
        ClassCase{"1 0 0 1 72 700 Tm", 7, false, "1 0 0 1 72 700 Tm "},
        ClassCase{"1 2 3 4 5 d1", 7, false, kSyntax}, ClassCase{"1 BT", 7, false, kSyntax},
        ClassCase{"[(A) -250 (B) 0.5 () R] TJ", 7, false, "[ (A) -250 (B) 0.5 () ] TJ "},
        // Adjustments are written back as read, not as their text-space value
        // converted back.
        ClassCase{"[4390181 -33.3333333333 .5 -000250 0.1] TJ", 7, false,
                  "[ 4390181 -33.3333333333 .5 -000250 0.1 ] TJ "},
        ClassCase{"[/A] TJ", 7, false, kSyntax}, ClassCase{"(A) TJ", 7, false, kSyntax},
        // Shorthands expand into the operators they stand for.
        ClassCase{"F", 7, false, "f "}, ClassCase{"10 -12 TD", 7, false, "12 TL 10 -12 Td "},
        ClassCase{"(x) Tj", 7, false, "[ (x) ] TJ "}, ClassCase{"() '", 7, false, "T* [ () ] TJ "},
        ClassCase{"1 2 (x) \"", 7, false, "1 Tw 2 Tc T* [ (x) ] TJ "},
        ClassCase{"10 TD", 7, true, kSyntax}, ClassCase{"1 Tj", 7, false, kSyntax},
        ClassCase{"(a) (b) '", 7, false, "T* [ (b) ] TJ "}, ClassCase{"(a) (b) '", 7, true, kSyntax},
        ClassCase{"(s) 1 2 \"", 7, false, kSyntax},
        // Colour.
        ClassCase{"1.7 g", 7, false, "1.7 g "}, ClassCase{"-1 0 0 rg", 7, false, "-1 0 0 rg "},
        ClassCase{"1 (x) 0 RG", 7, false, kSyntax}, ClassCase{"0.1 0.2 SC", 7, false, kSyntax},
        ClassCase{"0.1 0.2 0.3 0.4 sc", 7, false, "0.1 0.2 0.3 0.4 sc "},
        ClassCase{"/P1 scn", 7, false, "/P1 scn "}, ClassCase{"0.5 / scn", 7, false, "0.5 scn "},
        ClassCase{"/P1 0.5 scn", 7, false, kSyntax}, ClassCase{"/P1 /P2 SCN", 7, false, kSyntax},
        // Marked content keeps inline properties in key order.
        ClassCase{"/Span <</Z 1 /A (x)>> BDC", 7, false, "/Span << /A (x) /Z 1 >> BDC "},
        ClassCase{"/Span 3 BDC", 7, false, kSyntax}, ClassCase{"1 EMC", 7, false, kSyntax},
        ClassCase{"/Im1 Do", 7, false, "/Im1 Do "}, ClassCase{"(Im1) Do", 7, false, kSyntax},
        // Unknown keywords are kept with their operands as read.
        ClassCase{"1 (s) [/a 2.50] Xy", 7, true, "1 (s) [ /a 2.50 ] Xy "},
        ClassCase{"tj", 7, false, "tj "}));

TEST_F(AdpTest, TypedMembersHoldTheOperandsAsTheirUsersSeeThem)
{
    // Tz holds a factor rather than the percentage in the content: 50 / 100 = 0.5. The vector Make
    // returns lives until the end of this statement, so the reference As gives is valid just long
    // enough.
    EXPECT_EQ(As<Operator_Tz>(Make("50 Tz")[0]).HorizontalScaling, 0.5);
    EXPECT_EQ(As<Operator_Tr>(Make("7 Tr")[0]).RenderingMode, Operator_Tr::Clip);
    EXPECT_EQ(As<Operator_ri>(Make("/Saturation ri")[0]).Intent, Operator_ri::Saturation);
    // The vector is kept in a variable because it owns the operator that the reference below
    // points to.
    const auto tj = Make("[(A) -250 (B) 120] TJ");
    const Operator_TJ& text = As<Operator_TJ>(tj[0]);
    ASSERT_EQ(text.Items.size(), 4u);
    // Adjustments are held in text space, negated and divided by 1000: -(-250) / 1000 = 0.25.
    EXPECT_EQ(text.Items[1].AsAdjTS(), 0.25);
    EXPECT_EQ(text.Items[2].AsStr(), "B");
    // An item is either a string or an adjustment, and asking for the other kind throws instead of
    // converting.
    EXPECT_EQ(LastCode([&] { text.Items[0].AsAdjTS(); }), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    EXPECT_EQ(LastCode([&] { text.Items[1].AsStr(); }), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    // A changed adjustment is written from its value, the others as read.
    Operator_TJ changed(text);
    // The way back is -(-0.0015) * 1000 = 1.5. Item 3 is not touched, so its original text "120"
    // must survive next to the changed one.
    changed.Items[1].AsAdjTS() = -0.0015;
    COS::Content::Operator written;
    changed.SaveSerialize(written);
    EXPECT_EQ(written.Operands[0]->array[1]->text, "1.5");
    EXPECT_EQ(written.Operands[0]->array[3]->text, "120");
    const auto td = Make("10 -12 TD");
    // TD gives two operators in a fixed order, leading first and then the move, so index 0 is TL
    // and index 1 is Td.
    EXPECT_EQ(As<Operator_TL>(td[0]).Leading, 12);
    EXPECT_EQ(As<Operator_Td>(td[1]).OffsetY, -12);
    const auto sc = Make("1 0.5 0 SC");
    EXPECT_EQ(As<Operator_SC>(sc[0]).ComponentCount, 3);

    // The factory wants an empty output vector. One null entry is enough to make it refuse, and
    // the error's first datum is the size it found, 1.
    std::vector<std::unique_ptr<Operator>> full(1);
    const CEL::Errors errors = CEL::Testing::CatchErrors([&] {
        Operator::Create(COS::Testing::Tokenize("q")[0], 7, false, full);
    });
    EXPECT_EQ(errors.back().GetData(0), L"1");
    // Four components are the most a colour takes, as the four-number sc row shows. Five are
    // refused, with the count in the error data.
    const CEL::Errors five = CEL::Testing::CatchErrors([] { Operator_SC(std::vector<double>(5, 0.1)); });
    EXPECT_EQ(five.back().GetCode(), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(five.back().GetData(0), L"5");
    COS::Content::Operator out;
    // No components at all is allowed and writes the bare keyword without operands.
    Operator_SC(std::vector<double>()).SaveSerialize(out);
    EXPECT_EQ(COS::Testing::Describe(out), "SC:");
    // Values that are not finite are never written.
    EXPECT_EQ(LastCode([] {
        COS::Content::Operator target;
        Operator_w(std::nan("")).SaveSerialize(target);
    }),
              Code(ERR_WRONG_PARAM));
    // A class's checking constructor takes its own keyword only.
    EXPECT_EQ(LastCode([] { Operator_q(COS::Testing::Tokenize("Q")[0], 7, false); }), Code(ERR_WRONG_PARAM));
    // The whole keyword has to match: f* begins with f but is refused by the class for f.
    EXPECT_EQ(LastCode([] { Operator_f(COS::Testing::Tokenize("f*")[0], 7, false); }), Code(ERR_WRONG_PARAM));
}

TEST_F(AdpTest, PredicatesFollowTheTypeCodes)
{
    Operators list;
    // Each of these 18 operators yields exactly one typed operator, Tj becoming one TJ, so the
    // letters collected below line up with the content position by position.
    LoadText("q /GS1 gs 0 0 m 1 1 l W S BT 1 2 Td (x) Tj ET 1 g /CS0 cs /Sh sh /Im Do /T BMC EMC BX EX", list);
    std::string classes;
    for (const Operator* op : list) {
        // The first predicate that answers true decides the letter, and a dash means that none of
        // the eleven did.
        const char* c = op->IsGraphicsStateOperator()      ? "G"
                        : op->IsPathConstructionOperator() ? "P"
                        : op->IsClippingPathOperator()     ? "W"
                        : op->IsPathPaintingOperator()     ? "S"
                        : op->IsTextObjectOperator()       ? "O"
                        : op->IsTextPositioningOperator()  ? "T"
                        : op->IsTextShowingOperator()      ? "J"
                        : op->IsColorOperator()            ? "C"
                        : op->IsImageShowingOperator()     ? "I"
                        : op->IsMarkedContentOperator()    ? "M"
                        : op->IsCompatibilityOperator()    ? "X"
                                                           : "-";
        classes += c;
    }
    // The dashes are gs, cs and sh, which belong to none of the groups asked about. A new operator
    // in the content needs its letter at the same position here.
    EXPECT_EQ(classes, "G-PPWSOTJOC--IMMXX");
    // This predicate is not part of the chain above. Operator_Null is built directly, since the
    // content loaded here yields none.
    EXPECT_FALSE(Operator_Null().IsTextStateOperator());
}

} // namespace

} // namespace QVT_UNITY_ID
