#include "CEL/Matrix.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "CEL/CatchErrors.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using CEL::Testing::CatchErrors;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

typedef CEL::SimpleMatrix<PDL::ObjectContextSpace, PDL::UserSpace> SimpleOC2US;
typedef CEL::SimpleMatrix<PDL::ContentSpace, PDL::ContentSpace> SimpleC2C;
typedef CEL::Matrix<PDL::UndefinedSpace, PDL::UndefinedSpace> MatrixU2U;
typedef CEL::Point<PDL::UnscaledTextSpace> PointUTS;

// Composition and inversion carry the spaces along.
static_assert(std::is_same<decltype(PDL::MatrixUTS2C() * PDL::MatrixC2US()),
                           CEL::Matrix<PDL::UnscaledTextSpace, PDL::UserSpace>>::value,
              "A * B maps A's source to B's target");
static_assert(std::is_same<decltype(PDL::MatrixC2US().GetInverted()),
                           CEL::Matrix<PDL::UserSpace, PDL::ContentSpace>>::value,
              "the inverse maps back");
static_assert(std::is_same<decltype(SimpleOC2US().GetInverted()),
                           CEL::SimpleMatrix<PDL::UserSpace, PDL::ObjectContextSpace>>::value,
              "the inverse of a simple matrix is simple");
static_assert(std::is_same<decltype(PDL::DecomposedMatrixC2US().GetD()), PDL::MatrixU2US>::value,
              "the parts map the intermediate space to the target");

template <class M>
void ExpectValues(const M& m, double a, double b, double c, double d, double e, double f)
{
    EXPECT_EQ(a, m.a);
    EXPECT_EQ(b, m.b);
    EXPECT_EQ(c, m.c);
    EXPECT_EQ(d, m.d);
    EXPECT_EQ(e, m.e);
    EXPECT_EQ(f, m.f);
}

void ExpectEntry(const CEL::Errors& errors, const char* code, const char* functionPart, const wchar_t* d0 = L"",
                 const wchar_t* d1 = L"", const wchar_t* d2 = L"", const wchar_t* d3 = L"")
{
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(code, errors[0].GetCode());
    ASSERT_NE(nullptr, errors[0].GetFunction());
    EXPECT_NE(std::string::npos, std::string(errors[0].GetFunction()).find(functionPart))
        << errors[0].GetFunction();
    EXPECT_NE(0u, errors[0].GetLine());
    EXPECT_EQ(d0, errors[0].GetData(0));
    EXPECT_EQ(d1, errors[0].GetData(1));
    EXPECT_EQ(d2, errors[0].GetData(2));
    EXPECT_EQ(d3, errors[0].GetData(3));
}

TEST(MatrixTest, TransformAndComposeInPdfOrder)
{
    const PDL::MatrixC2US m(1, 2, 3, 4, 5, 6);
    const PDL::PointUS p = m.Transform(PDL::PointC(10, 100));
    EXPECT_EQ(1 * 10 + 3 * 100 + 5, p.x);
    EXPECT_EQ(2 * 10 + 4 * 100 + 6, p.y);

    // A * B applies A first: translating then scaling differs from the reverse.
    const PDL::MatrixUS2US translate(1, 0, 0, 1, 10, 0);
    const PDL::MatrixUS2US scale(2, 0, 0, 2, 0, 0);
    EXPECT_EQ(20, (translate * scale).Transform(PDL::PointUS(0, 0)).x);
    EXPECT_EQ(10, (scale * translate).Transform(PDL::PointUS(0, 0)).x);

    const PDL::MatrixUTS2C a(1, 2, -3, 4, 5, -6);
    const PDL::MatrixC2US b(0.5, -1, 2, 3, -7, 8);
    const PDL::PointUS composed = (a * b).Transform(PointUTS(3, -2));
    const PDL::PointUS stepwise = b.Transform(a.Transform(PointUTS(3, -2)));
    EXPECT_EQ(stepwise.x, composed.x);
    EXPECT_EQ(stepwise.y, composed.y);

    ExpectValues(PDL::MatrixUS2US(), 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(PDL::MatrixUS2US(1, 0, 0, 1, 0, 0), PDL::MatrixUS2US());
    EXPECT_NE(PDL::MatrixUS2US(1, 0, 0, 1, 0, kNaN), PDL::MatrixUS2US(1, 0, 0, 1, 0, kNaN));
}

TEST(MatrixTest, Inversion)
{
    const PDL::MatrixC2US m(2, 0, 0, 4, 6, 8);
    const CEL::Matrix<PDL::UserSpace, PDL::ContentSpace> inverse = m.GetInverted();
    ExpectValues(inverse, 0.5, 0, 0, 0.25, -3, -2);
    EXPECT_EQ(PDL::MatrixC2C(), m * inverse);

    const PDL::MatrixC2US general(1, 2, 3, 4, 5, 6);
    const PDL::PointC back = general.GetInverted().Transform(general.Transform(PDL::PointC(7, -9)));
    EXPECT_NEAR(7, back.x, 1e-12);
    EXPECT_NEAR(-9, back.y, 1e-12);

    ExpectEntry(CatchErrors([] { PDL::MatrixC2US(1, 2, 2, 4, 0, 0).GetInverted(); }),
                "CEL::operationNotAvailable", "Matrix");
    ExpectEntry(CatchErrors([] { PDL::MatrixC2US(0, 0, 0, 0, 1, 1).GetInverted(); }),
                "CEL::operationNotAvailable", "Matrix");

    // Only a determinant of exactly 0 fails; NaN gives NaN values.
    const CEL::Matrix<PDL::UserSpace, PDL::ContentSpace> nan = PDL::MatrixC2US(kNaN, 0, 0, 1, 0, 0).GetInverted();
    EXPECT_TRUE(std::isnan(nan.a));
    EXPECT_TRUE(std::isnan(nan.d));
}

TEST(MatrixTest, SimpleMatrixKeepsTheAxes)
{
    EXPECT_NO_THROW(SimpleOC2US(0, 2, -3, 0, 1, 1));
    EXPECT_NO_THROW(SimpleOC2US(0, 0, 0, 0, 0, 0));
    EXPECT_NO_THROW(SimpleOC2US(kNaN, 0, 0, 1, 0, 0));
    ExpectEntry(CatchErrors([] { SimpleOC2US(1, 0.5, 0, 1, 0, 0); }), "CEL::wrongParam", "SimpleMatrix", L"1",
                L"0.5", L"0", L"1");
    // NaN counts as non-zero.
    ExpectEntry(CatchErrors([] { SimpleOC2US(0, kNaN, 0, kNaN, 0, 0); }), "CEL::wrongParam", "SimpleMatrix",
                L"0", L"nan", L"0", L"nan");

    const SimpleOC2US quarterTurn(0, 1, -1, 0, 0, 0);
    EXPECT_EQ(PDL::RectAltUS(-4, 1, -2, 3), quarterTurn.Transform(PDL::RectAltOC(1, 2, 3, 4)));
    const SimpleOC2US mirror(-2, 0, 0, 0.5, 10, 20);
    EXPECT_EQ(PDL::RectAltUS(4, 21, 8, 22), mirror.Transform(PDL::RectAltOC(1, 2, 3, 4)));
    // A simple matrix is still a matrix for points.
    EXPECT_EQ(-2, quarterTurn.Transform(CEL::Point<PDL::ObjectContextSpace>(1, 2)).x);
}

TEST(MatrixTest, SimpleMatrixFailures)
{
    // The values are public: a matrix changed after construction is refused.
    SimpleOC2US changed(2, 0, 0, 3, 0, 0);
    changed.b = 0.25;
    ExpectEntry(CatchErrors([&] { changed.Transform(PDL::RectAltOC(0, 0, 1, 1)); }), "CEL::inconsistency",
                "Transform", L"2", L"0.25", L"0", L"3");

    ExpectEntry(CatchErrors([] { SimpleC2C(0, 0, 0, 0, 5, 5).GetInverted(); }), "CEL::operationNotAvailable",
                "SimpleMatrix");
    ExpectEntry(CatchErrors([] { SimpleC2C(2, 0, 0, 0, 5, 5).GetInverted(); }), "CEL::operationNotAvailable",
                "SimpleMatrix");
    // A NaN determinant gives NaN everywhere, which the constructor refuses.
    ExpectEntry(CatchErrors([] { SimpleC2C(kNaN, 0, 0, 1, 0, 0).GetInverted(); }), "CEL::wrongParam",
                "SimpleMatrix", L"nan", L"nan", L"nan", L"nan");
}

TEST(MatrixTest, SimpleMatrixInversionMapsRectanglesBack)
{
    const SimpleOC2US m(0, 2, -4, 0, 1, 1);
    const CEL::SimpleMatrix<PDL::UserSpace, PDL::ObjectContextSpace> inverse = m.GetInverted();
    ExpectValues(inverse, 0, -0.25, 0.5, 0, -0.5, 0.25);
    const PDL::RectAltOC rect(1, 2, 5, 3);
    EXPECT_EQ(rect, inverse.Transform(m.Transform(rect)));

    // Mapping a box onto another: inverse of the source box, then the target box.
    const SimpleC2C box(4, 0, 0, 2, 10, 20);
    const PDL::MatrixC2C fit = box.GetInverted() * SimpleC2C(8, 0, 0, 6, 1, 1);
    const PDL::PointC corner = fit.Transform(PDL::PointC(14, 22));
    EXPECT_EQ(9, corner.x);
    EXPECT_EQ(7, corner.y);
}

struct DecomposeCase {
    double m[6];
    double r;
    double sx;
    double sy;
};

TEST(MatrixTest, DecomposeAxisKeepingMatrices)
{
    const DecomposeCase cases[] = {
        {{2, 0, 0, 3, 10, 20}, 0, 2, 3},   {{0, 1, -1, 0, 5, 5}, 270, 1, 1},  {{0, -1, 1, 0, 0, 0}, 90, 1, 1},
        {{-1, 0, 0, -1, 0, 0}, 180, 1, 1}, {{0, 2, -3, 0, 1, 2}, 270, 2, 3},  {{0, -2, 3, 0, 0, 0}, 90, 2, 3},
        {{-2, 0, 0, -3, 0, 0}, 180, 2, 3}, {{-2, 0, 0, 3, 0, 0}, 180, 2, -3}, {{2, 0, 0, -3, 0, 0}, 0, 2, -3},
    };
    for (const DecomposeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.m[0] << " " << c.m[1] << " " << c.m[2] << " " << c.m[3] << "]");
        PDL::DecomposedMatrixC2US dm(c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5]);
        dm.Decompose();
        ExpectValues(dm, 1, 0, 0, 1, 0, 0);
        EXPECT_EQ(c.m[4], dm.tx);
        EXPECT_EQ(c.m[5], dm.ty);
        EXPECT_EQ(c.r, dm.r);
        EXPECT_EQ(c.sx, dm.sx);
        EXPECT_EQ(c.sy, dm.sy);
        EXPECT_EQ(0, dm.alpha);
        EXPECT_EQ(0, dm.beta);
        // Quarter turns use exact cosines and sines: the parts give back the matrix.
        ExpectValues(dm.GetD(), c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5]);
        dm.Compose();
        ExpectValues(dm, c.m[0], c.m[1], c.m[2], c.m[3], c.m[4], c.m[5]);
        EXPECT_EQ(0, dm.tx);
        EXPECT_EQ(1, dm.sx);
        EXPECT_EQ(0, dm.r);
    }
}

TEST(MatrixTest, DecomposeMovesOnlyTheTranslationOtherwise)
{
    const double s = std::sqrt(0.5);
    const double cases[][6] = {
        {s, s, -s, s, 7, 8},  // a 45 degree turn
        {1, 2, 2, 4, 7, 8},   // singular
        {1, 0.5, 0, 1, 7, 8}, // skewed
        {0, 0, 0, 0, 7, 8},
    };
    for (const auto& m : cases) {
        PDL::DecomposedMatrixC2US dm(m[0], m[1], m[2], m[3], m[4], m[5]);
        dm.Decompose();
        ExpectValues(dm, m[0], m[1], m[2], m[3], 0, 0);
        EXPECT_EQ(7, dm.tx);
        EXPECT_EQ(8, dm.ty);
        EXPECT_EQ(1, dm.sx);
        EXPECT_EQ(1, dm.sy);
        EXPECT_EQ(0, dm.r);
        dm.Compose();
        ExpectValues(dm, m[0], m[1], m[2], m[3], m[4], m[5]);
    }

    // Parts that are not neutral: nothing changes.
    PDL::DecomposedMatrixC2US scaled(2, 0, 0, 3, 10, 20);
    scaled.sx = 2;
    scaled.Decompose();
    ExpectValues(scaled, 2, 0, 0, 3, 10, 20);
    EXPECT_EQ(0, scaled.tx);
    EXPECT_EQ(2, scaled.sx);
}

TEST(MatrixTest, GetDBuildsSkewScaleRotateTranslate)
{
    PDL::DecomposedMatrixUTS2US dm;
    dm.tx = 3;
    dm.ty = -4;
    dm.sx = 2;
    dm.sy = 0.5;
    dm.r = 30;
    dm.alpha = 0.3;
    dm.beta = -0.2;

    // r turns clockwise: the counterclockwise angle is 360 - r.
    const double theta = (360 - 30) * 3.14159265358979 / 180;
    const MatrixU2U k(1, std::tan(0.3), std::tan(-0.2), 1, 0, 0);
    const MatrixU2U scale(2, 0, 0, 0.5, 0, 0);
    const MatrixU2U rotate(std::cos(theta), std::sin(theta), -std::sin(theta), std::cos(theta), 0, 0);
    const PDL::MatrixU2US translate(1, 0, 0, 1, 3, -4);
    const PDL::MatrixU2US expected = k * scale * rotate * translate;
    const PDL::MatrixU2US d = dm.GetD();
    EXPECT_NEAR(expected.a, d.a, 1e-15);
    EXPECT_NEAR(expected.b, d.b, 1e-15);
    EXPECT_NEAR(expected.c, d.c, 1e-15);
    EXPECT_NEAR(expected.d, d.d, 1e-15);
    EXPECT_EQ(3, d.e);
    EXPECT_EQ(-4, d.f);

    // Compose keeps the whole transform and leaves neutral parts.
    dm.a = 1.5;
    dm.b = 0.25;
    dm.e = -2;
    const PointUTS p(5, 7);
    const PDL::PointUS before = dm.GetD().Transform(dm.Transform(p));
    dm.Compose();
    ExpectValues(dm.GetD(), 1, 0, 0, 1, 0, 0);
    EXPECT_EQ(0, dm.alpha);
    EXPECT_EQ(0, dm.beta);
    EXPECT_EQ(1, dm.sy);
    const CEL::Point<PDL::UndefinedSpace> after = dm.Transform(p);
    EXPECT_NEAR(before.x, after.x, 1e-12);
    EXPECT_NEAR(before.y, after.y, 1e-12);
}

TEST(MatrixTest, RotationAngleReduction)
{
    PDL::DecomposedMatrixC2US dm;
    // -90 gives the counterclockwise angle 450, reduced to an exact quarter turn.
    dm.r = -90;
    ExpectValues(dm.GetD(), 0, 1, -1, 0, 0, 0);
    dm.r = -720;
    ExpectValues(dm.GetD(), 1, 0, 0, 1, 0, 0);

    // 450 gives -90, which is not reduced: the general cosine is not exactly 0.
    dm.r = 450;
    const PDL::MatrixU2US d = dm.GetD();
    EXPECT_NE(0, d.a);
    EXPECT_NEAR(0, d.a, 1e-12);
    EXPECT_NEAR(-1, d.b, 1e-12);
    EXPECT_NEAR(1, d.c, 1e-12);

    // Huge and infinite angles end (with NaN for infinity) instead of looping.
    dm.r = -1e300;
    const PDL::MatrixU2US huge = dm.GetD();
    EXPECT_LE(std::fabs(huge.a), 1);
    dm.r = -kInf;
    EXPECT_TRUE(std::isnan(dm.GetD().a));
    dm.r = kNaN;
    EXPECT_TRUE(std::isnan(dm.GetD().a));
}

} // namespace

} // namespace QVT_UNITY_ID
