// The placement of a token: reading it as a whole and part by part, and
// changing it through cm operators without moving anything else.
#include "pdl/dal/content/TokenTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Opens short content streams, changes the placement of one token and compares the resulting
// operator text and the matrices read back from the token. Open comes first, then Picture, Vector
// or Plain picks the token, and Now gives the content as it stands after the change. The expected
// strings spell out the whole content, so a cm put in the wrong place, or a neighbour that moved,
// shows up as a difference. The last tests read a placement as scale, rotation, skew and
// translation, and as the bounding box it leads to.
const double kPi = 3.14159265358979323846;

// Compares with a tolerance because the entries come out of matrix products and inversions. EXPECT
// rather than ASSERT reports each entry that differs, not just the first.
void ExpectMatrix(const PDL::MatrixOC2US& m, double a, double b, double c, double d, double e, double f)
{
    EXPECT_NEAR(a, m.a, 1e-9);
    EXPECT_NEAR(b, m.b, 1e-9);
    EXPECT_NEAR(c, m.c, 1e-9);
    EXPECT_NEAR(d, m.d, 1e-9);
    EXPECT_NEAR(e, m.e, 1e-9);
    EXPECT_NEAR(f, m.f, 1e-9);
}

TEST_F(TokenTest, AnImageAloneAtItsLevelHasItsCmRewrittenInPlace)
{
    Open("0 0 m 9 9 l S q 100 0 0 50 300 500 cm /Im1 Do Q 5 5 m S");
    const ImageToken::Ptr image = Picture();
    // Only e and f of the cm change: 300 + 10 = 310 and 500 + 20 = 520.
    image->Translate(PDL::OffsetUS(10, 20));
    EXPECT_EQ("0 0 m 9 9 l S q 100 0 0 50 310 520 cm /Im1 Do Q 5 5 m S", Now());
    EXPECT_EQ(310, image->GetTranslateX());
    ExpectCachesAgree();
    TheCore().Undo(true);
    EXPECT_EQ("0 0 m 9 9 l S q 100 0 0 50 300 500 cm /Im1 Do Q 5 5 m S", Now());
    // The token obtained before the change stays usable across the undo and reads the restored
    // value.
    EXPECT_EQ(300, image->GetTranslateX());
}

TEST_F(TokenTest, APathBetweenTwoOthersGetsItsOwnCmInsideQ)
{
    Open("0 0 m 10 0 l S 20 0 m 30 0 l S 40 0 m 50 0 l S");
    // A path follows this one, so the new cm has to be enclosed in q and Q; without them it would
    // shift the third path as well.
    Vector(1)->Translate(PDL::OffsetUS(5, 6));
    EXPECT_EQ("0 0 m 10 0 l S q 1 0 0 1 5 6 cm 20 0 m 30 0 l S Q 40 0 m 50 0 l S", Now());
    ExpectCachesAgree();
    EXPECT_EQ(0, Vector(2)->GetTranslateX());
}

TEST_F(TokenTest, TheLastThingDrawnGetsABareCm)
{
    Open("0 0 m 10 0 l S 20 0 m 30 0 l S");
    // Nothing is drawn after this path, so the cm can stand without q and Q.
    Vector(1)->Translate(PDL::OffsetUS(5, 6));
    EXPECT_EQ("0 0 m 10 0 l S 1 0 0 1 5 6 cm 20 0 m 30 0 l S", Now());
    ExpectCachesAgree();
}

TEST_F(TokenTest, ACmAtAnEnclosingLevelIsNotRewritten)
{
    // Rewriting the outer cm would move the last path too.
    Open("2 0 0 2 0 0 cm q 10 30 m 100 30 l S Q 10 40 m 100 40 l S");
    // The offset is in the space outside the scale of 2, so the inner cm takes half of it: 5 * 2 =
    // 10 and 10 * 2 = 20.
    Vector(0)->Translate(PDL::OffsetUS(10, 20));
    EXPECT_EQ("2 0 0 2 0 0 cm q 1 0 0 1 5 10 cm 10 30 m 100 30 l S Q 10 40 m 100 40 l S", Now());
    ExpectMatrix(Vector(0)->GetTransMtxF(), 2, 0, 0, 2, 10, 20);
    ExpectMatrix(Vector(1)->GetTransMtxF(), 2, 0, 0, 2, 0, 0);
    ExpectCachesAgree();
}

TEST_F(TokenTest, ARewrittenCmAllowsForTheCmsBeforeIt)
{
    Open("2 0 0 2 0 0 cm q 1 0 0 1 5 5 cm 0 0 m 9 9 l S Q");
    const VectorToken::Ptr path = Vector();
    // The argument is the full transform, and the inner cm must be what remains once the outer
    // scale of 2 is taken out: 4 / 2 = 2, 30 / 2 = 15, 40 / 2 = 20.
    path->SetTransMtxF(PDL::MatrixOC2US(4, 0, 0, 4, 30, 40));
    EXPECT_EQ("2 0 0 2 0 0 cm q 2 0 0 2 15 20 cm 0 0 m 9 9 l S Q", Now());
    ExpectMatrix(path->GetTransMtxF(), 4, 0, 0, 4, 30, 40);
    ExpectCachesAgree();
}

TEST_F(TokenTest, RotationsTurnClockwiseAboutTheCentreAndStayBelow360)
{
    Open("q 100 0 0 50 300 500 cm /Im1 Do Q");
    const ImageToken::Ptr image = Picture();
    const PDL::PointUS centre(350, 525);
    // The pivot is the centre in the image's own coordinates, (0.5, 0.5) here. It must be taken
    // before the rotation: computed afterwards, it would map back to the centre whatever the
    // rotation did.
    const CEL::Point<ObjectContextSpace> pivot = image->GetTransMtxF().GetInverted().Transform(centre);
    // A full turn drops out: 370 - 360 = 10.
    image->Rotate(centre, PDL::AngleDegs(370));
    EXPECT_NEAR(10, image->GetRotate().value, 1e-12);
    const PDL::PointUS after = image->GetTransMtxF().Transform(pivot);
    EXPECT_NEAR(350, after.x, 1e-9);
    EXPECT_NEAR(525, after.y, 1e-9);
    // Clockwise: the image's x axis now points below the horizontal.
    EXPECT_LT(image->GetTransMtxF().b, 0);
    // Turns add up and wrap to a non-negative angle: 10 - 40 = -30, read as 330.
    image->Rotate(centre, PDL::AngleDegs(-40));
    EXPECT_NEAR(330, image->GetRotate().value, 1e-12);
    ExpectCachesAgree();
}

TEST_F(TokenTest, NeutralChangesChangeNothingAndRecordNothing)
{
    Open("q 100 0 0 50 300 500 cm /Im1 Do Q");
    const ImageToken::Ptr image = Picture();
    const PDL::PointUS centre(1, 2);
    image->Translate(PDL::OffsetUS(0, 0));
    image->Rotate(centre, PDL::AngleDegs(0));
    image->Scale(centre, 1, 1);
    image->Skew(centre, 0, 0);
    image->Shear(centre, 0, 0);
    // Setting the transform the token already has counts as neutral too.
    image->SetTransMtxF(image->GetTransMtxF());
    EXPECT_FALSE(Recorded());
    EXPECT_EQ("q 100 0 0 50 300 500 cm /Im1 Do Q", Now());
}

TEST_F(TokenTest, SingularAndNonFiniteTransformsLeaveTheContentAsItWas)
{
    Open("q 100 0 0 50 300 500 cm /Im1 Do Q");
    const ImageToken::Ptr image = Picture();
    const PDL::PointUS centre(1, 2);
    const double nan = std::nan("");
    // A scale of 0 on one axis would leave a matrix without an inverse.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { image->Scale(centre, 0, 1); }).GetCode());
    // No entry that matters for scaling is zero here, yet the matrix is singular: 1 * 4 - 2 * 2 =
    // 0.
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { image->SetTransMtxF(PDL::MatrixOC2US(1, 2, 2, 4, 0, 0)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { image->SetTransMtxF(PDL::MatrixOC2US(nan, 0, 0, 1, 0, 0)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { image->Translate(PDL::OffsetUS(nan, 0)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { image->Rotate(centre, PDL::AngleDegs(nan)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { image->Skew(centre, std::numeric_limits<double>::infinity(), 0); }).GetCode());
    EXPECT_FALSE(Recorded());
    EXPECT_EQ("q 100 0 0 50 300 500 cm /Im1 Do Q", Now());
    EXPECT_EQ(300, image->GetTranslateX());
}

TEST_F(TokenTest, ASingularCTMCannotBeChangedOrTurned)
{
    Open("0 0 0 0 5 5 cm /Im1 Do");
    const ImageToken::Ptr image = Picture();
    // The offset itself is valid; the fault lies in the content, whose cm has no inverse, hence a
    // code other than ERR_WRONG_PARAM.
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastError([&] { image->Translate(PDL::OffsetUS(1, 0)); }).GetCode());
    EXPECT_EQ("CEL::operationNotAvailable",
              LastError([&] { image->Rotate(PDL::PointUS(), PDL::AngleDegs(5)); }).GetCode());
    EXPECT_FALSE(Recorded());
}

TEST_F(TokenTest, TextTokensKeepTheirPlacementOutOfTheCms)
{
    Open("BT (a) Tj ET");
    const Token::Ptr text = Plain(Nth(OperatorType::TJ), Token::Type::TextToken);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastError([&] { text->UpdateCTMOps(PDL::MatrixC2US(), PDL::MatrixC2US(2, 0, 0, 2, 0, 0)); })
                  .GetCode());
}

TEST_F(TokenTest, PartsDecomposeAndFlatten)
{
    Open("0 1 -1 0 100 200 cm /Im1 Do");
    const ImageToken::Ptr image = Picture();
    // The start values differ from the expected results, so a getter that wrote nothing would fail
    // the checks on sx, sy and k1.
    double sx = 0, sy = 0, k1 = 1, k2 = 1;
    image->GetScale(sx, sy);
    image->GetSkew(k1, k2);
    // The cm is a quarter turn counterclockwise, and angles count clockwise: 360 - 90 = 270.
    EXPECT_EQ(270, image->GetRotate().value);
    EXPECT_EQ(1, sx);
    EXPECT_EQ(1, sy);
    EXPECT_EQ(0, k1);
    EXPECT_EQ(100, image->GetTranslate().dx);
    EXPECT_EQ(200, image->GetTranslate().dy);
    EXPECT_TRUE(image->GetTransMtxN() == PDL::MatrixOC2U());

    image->ShearX(PDL::PointUS(0, 0), 1);
    // A shear by 1 reads back as an angle, atan(1) = pi / 4.
    EXPECT_DOUBLE_EQ(kPi / 4, image->GetSkewY());
    EXPECT_EQ(0, image->GetSkewX());
    const PDL::MatrixOC2US before = image->GetTransMtxF();
    // Flattening moves the placement from the D matrix into the N matrix: the parts read as
    // neutral afterwards, while the full transform stays the same.
    image->FlattenTransMtx();
    EXPECT_EQ(0, image->GetRotate().value);
    EXPECT_EQ(1, image->GetScaleX());
    EXPECT_EQ(0, image->GetSkewY());
    EXPECT_EQ(0, image->GetTranslateX());
    EXPECT_TRUE(image->GetTransMtxD() == PDL::MatrixU2US());
    ExpectMatrix(image->GetTransMtxF(), before.a, before.b, before.c, before.d, before.e, before.f);
    const PDL::MatrixOC2U n = image->GetTransMtxN();
    // The entries are repacked because ExpectMatrix takes a MatrixOC2US and N has another type.
    ExpectMatrix(PDL::MatrixOC2US(n.a, n.b, n.c, n.d, n.e, n.f), before.a, before.b, before.c, before.d, before.e,
                 before.f);
}

TEST_F(TokenTest, TheBoundingRectangleFollowsTheFullTransform)
{
    Open("0.7071068 0.7071068 -0.7071068 0.7071068 0 0 cm 0 0 m S");
    const PDL::RectAltUS box = Plain(Nth(OperatorType::S))->GetBoundingRectF();
    // These are the bounds of a square from (0, 0) to (10, 10) turned by 45 degrees: (0, 10) lands
    // at x = -7.071068, (10, 0) at x = 7.071068 and (10, 10) at y = 14.142136. The tolerance is
    // wider than in ExpectMatrix because the cm gives its numbers to seven digits.
    EXPECT_NEAR(-7.071068, box.x1, 1e-6);
    EXPECT_NEAR(0, box.y1, 1e-6);
    EXPECT_NEAR(7.071068, box.x2, 1e-6);
    EXPECT_NEAR(14.142136, box.y2, 1e-6);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
