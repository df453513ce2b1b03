// Evaluation of sampled, exponential and stitching functions, the counts
// and buffers of the three call forms, and files whose functions break the
// rules (short sample tables, self-containing stitching, NaN inputs).
#include "pdl/dal/functions/Functions.h"

#include <cmath>
#include <limits>

#include "pdl/dal/colors/ColorTestSupport.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::ColorTesting::Code;
using Talvorennick::PDL::DAL::ColorTesting::DalTest;
using Talvorennick::PDL::DAL::ColorTesting::LastCode;

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::ColorTesting;
using DAL::Functions;

namespace {

class FunctionEval : public DalTest {
protected:
    std::vector<double> Eval(const ADP::FunctionPtr& f, const std::vector<double>& in)
    {
        std::vector<double> out;
        m_Functions.Execute(f, in, out);
        return out;
    }
    double Eval1(const ADP::FunctionPtr& f, double x) { return m_Functions.Execute(f, std::vector<double>{x}); }

    // One input, samples 0 and 255 at 8 bits.
    ADP::FunctionPtr Ramp() { return FunctionStream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8", std::string("\x00\xff", 2)); }

    Functions m_Functions;
};

} // namespace

TEST_F(FunctionEval, CountsAndBuffers)
{
    const ADP::FunctionPtr rgb = Function("<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >>");
    EXPECT_EQ(1u, DAL::GetFuncM(rgb));
    EXPECT_EQ(3u, DAL::GetFuncN(rgb));
    std::vector<double> in(10, 0.5), out(30, -1);
    // A capacity of 0 asks for the size only.
    EXPECT_EQ(30u, m_Functions.Execute(rgb, in.data(), in.size(), out.data(), 0));
    EXPECT_EQ(-1, out[0]);
    EXPECT_EQ(Code(ERR_SMALL_BUFFER), LastCode([&] { m_Functions.Execute(rgb, in.data(), 10, out.data(), 29); }));
    EXPECT_EQ(L"29", LastData([&] { m_Functions.Execute(rgb, in.data(), 10, out.data(), 29); }));
    EXPECT_EQ(30u, m_Functions.Execute(rgb, in.data(), 10, out.data(), 30));
    EXPECT_EQ(0.5, out[29]);

    const ADP::FunctionPtr two = Calculator("[0 1 0 1]", "[0 1]", "{ add }");
    EXPECT_EQ(2u, DAL::GetFuncM(two));
    EXPECT_EQ(L"3", LastData([&] { m_Functions.Execute(two, in.data(), 3, out.data(), 30); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Functions.Execute(two, in.data(), 3, out.data(), 30); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Functions.Execute(ADP::FunctionPtr(), in.data(), 1, out.data(), 1); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Functions.Execute(rgb, nullptr, 1, out.data(), 3); }));

    // The vector form takes one tuple; the single form one output.
    EXPECT_EQ(Code(ERR_SMALL_BUFFER), LastCode([&] { Eval(rgb, {0.1, 0.2}); }));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { Eval1(rgb, 0.5); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { DAL::GetFuncN(ADP::FunctionPtr()); }));
}

TEST_F(FunctionEval, Sampled)
{
    const ADP::FunctionPtr ramp = Ramp();
    EXPECT_DOUBLE_EQ(0.25, Eval1(ramp, 0.25));
    EXPECT_EQ(1.0, Eval1(ramp, 1.5));
    EXPECT_EQ(0.0, Eval1(ramp, -1));
    // An Encode beyond Size - 1 is still clipped to the table.
    EXPECT_EQ(1.0, Eval1(FunctionStream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Encode [0 5]",
                                        std::string("\x00\xff", 2)),
                         0.9));

    // Two inputs, bilinear over a 2 x 2 grid of 16-bit samples (first input fastest),
    // two outputs with their own Decode.
    const std::string grid("\x00\x00\xff\xff" "\xff\xff\x00\x00" "\xff\xff\x00\x00" "\xff\xff\xff\xff", 16);
    const ADP::FunctionPtr bilinear = FunctionStream(
        "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 10] /Size [2 2] /BitsPerSample 16 /Decode [0 1 0 10]", grid);
    const std::vector<double> out = Eval(bilinear, {0.5, 0.5});
    ASSERT_EQ(2u, out.size());
    EXPECT_DOUBLE_EQ(0.75, out[0]);
    EXPECT_DOUBLE_EQ(5.0, out[1]);
    const std::vector<double> corner = Eval(bilinear, {1, 0});
    EXPECT_EQ(1.0, corner[0]);
    EXPECT_EQ(0.0, corner[1]);

    // 32-bit samples keep their top bit unsigned.
    EXPECT_EQ(1.0, Eval1(FunctionStream("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [1] /BitsPerSample 32",
                                        std::string("\xff\xff\xff\xff", 4)),
                         0));
}

TEST_F(FunctionEval, HostileSampledTables)
{
    // A table shorter than its sizes need is refused before any read.
    const ADP::FunctionPtr shortTable = FunctionStream(
        "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Size [1000 1000] /BitsPerSample 8", "abc");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Eval(shortTable, {1, 1}); }));
    // Sizes whose product overflows 64 bits.
    const ADP::FunctionPtr huge = FunctionStream(
        "/FunctionType 0 /Domain [0 1 0 1 0 1] /Range [0 1] /Size [4294967295 4294967295 4294967295] /BitsPerSample 32",
        "abcd");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Eval(huge, {1, 1, 1}); }));
    // NaN inputs and a zero-width domain never become indexes.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(0.0, Eval1(Ramp(), nan));
    const ADP::FunctionPtr flat = FunctionStream("/FunctionType 0 /Domain [0.5 0.5] /Range [0 1] /Size [2] /BitsPerSample 8",
                                                 std::string("\x80\xff", 2));
    EXPECT_NEAR(128 / 255.0, Eval1(flat, 0.5), 1e-12);
}

TEST_F(FunctionEval, Exponential)
{
    const ADP::FunctionPtr half = Function("<< /FunctionType 2 /Domain [-1 1] /C0 [0] /C1 [1] /N 0.5 >>");
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Eval1(half, -0.5); }));
    const ADP::FunctionPtr square = Function("<< /FunctionType 2 /Domain [-1 1] /C0 [2] /C1 [6] /N 2 >>");
    EXPECT_DOUBLE_EQ(3.0, Eval1(square, -0.5));
    const ADP::FunctionPtr inverse = Function("<< /FunctionType 2 /Domain [0 1] /N -1 >>");
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Eval1(inverse, 0); }));
    EXPECT_EQ(1.0, Eval1(Function("<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 0 >>"), 0));
    EXPECT_DOUBLE_EQ(0.125, Eval1(Function("<< /FunctionType 2 /Domain [0 1] /N 3 >>"), 0.5));
    // Range clips; a Range of the wrong pair count is refused.
    EXPECT_EQ(0.5, Eval1(Function("<< /FunctionType 2 /Domain [0 1] /Range [0 0.5] /N 1 >>"), 0.9));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] { Eval1(Function("<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /N 1 >>"), 0.9); }));
}

TEST_F(FunctionEval, Stitching)
{
    // Two halves: 0 to 1 and 10 to 11 (through their Encode).
    const std::string parts = "/Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >> << /FunctionType 2 /Domain [0 1] "
                              "/C0 [10] /C1 [11] /N 1 >>] /Bounds [0.5] /Encode [0 1 0 1]";
    const ADP::FunctionPtr unit = Function("<< /FunctionType 3 /Domain [0 1] " + parts + " >>");
    EXPECT_EQ(10.0, Eval1(unit, 0.5));
    EXPECT_EQ(11.0, Eval1(unit, 1.0));
    EXPECT_NEAR(0.98, Eval1(unit, 0.49), 1e-12);

    // The same with Domain [0 2] and the bound at 1 evaluates like the unit
    // one at half the input: the input is not rescaled by the domain.
    const ADP::FunctionPtr wide = Function(
        "<< /FunctionType 3 /Domain [0 2] /Functions [<< /FunctionType 2 /Domain [0 1] /N 1 >> << /FunctionType 2 "
        "/Domain [0 1] /C0 [10] /C1 [11] /N 1 >>] /Bounds [1] /Encode [0 1 0 1] >>");
    for (double x : {0.0, 0.3, 0.99, 1.0, 1.5, 2.0, 2.5})
        EXPECT_NEAR(Eval1(unit, std::min(x, 2.0) / 2), Eval1(wide, x), 1e-12) << x;
}

TEST_F(FunctionEval, SelfContainingStitchingIsRefused)
{
    // Object 5 is a stitching function whose only part is itself.
    COS::Testing::PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(5, "<< /FunctionType 3 /Domain [0 1] /Functions [5 0 R] /Bounds [] /Encode [0 1] >>");
    const boost::shared_ptr<std::string> data(new std::string(pdf.XRef("/Root 1 0 R").Text()));
    IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
    ADP::Document doc(stream, COS::SecurityHandler::Ptr(), 0, nullptr);
    const ADP::FunctionPtr loop(doc.GetObjectPtr(COS::Testing::Parse("5 0 R")));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { DAL::GetFuncN(loop); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Eval1(loop, 0.5); }));
}

} // namespace QVT_UNITY_ID
