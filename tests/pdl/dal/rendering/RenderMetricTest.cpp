// The comparison metric itself, on renderings by the peers: a third good
// renderer passes; a page shifted by 2 pixels passes the pixel criterion and
// fails placement; a page missing one TJ passes the pixel criterion and fails
// the ink criterion.
#include <gtest/gtest.h>

#include "pdl/adp/content/Operator.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

const std::string kTextPage = std::string(QVT_TEST_DATA_DIR) + "/pdfjs-tracemonkey-p1-p8.pdf";

class RenderMetricTest : public RendererTest {
protected:
    // The peers' renderings of a page.
    void Peers(const std::string& pdf, int page, double dpi)
    {
        ASSERT_TRUE(MutoolPage(pdf, page, dpi, FilePath("peer"), m_Mutool));
        ASSERT_TRUE(PdftoppmPage(pdf, page, dpi, FilePath("peer"), m_Poppler));
    }
    RgbImage m_Mutool;
    RgbImage m_Poppler;
};

TEST_F(RenderMetricTest, ThirdRendererPasses)
{
    for (double dpi : {72.0, 150.0}) {
        Peers(kTextPage, 1, dpi);
        RgbImage ghostscript;
        ASSERT_TRUE(GhostscriptPage(kTextPage, 1, dpi, FilePath("third"), ghostscript));
        const MetricResult result = Compare(ghostscript, m_Mutool, m_Poppler, dpi);
        EXPECT_TRUE(result.Passes()) << dpi << ": " << result.Describe();
    }
}

TEST_F(RenderMetricTest, ShiftedPageFailsPlacement)
{
    // Sixteen small outlined squares spread over a page, one in each of
    // sixteen blocks.
    std::string content = "1 w ";
    for (int i = 0; i < 16; ++i)
        content += std::to_string(10 + (i % 4) * 64) + " " + std::to_string(10 + (i / 4) * 64) + " 10 10 re S ";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 320 320] /Contents 4 0 R >>")
        .Stream(4, "", content)
        .XRef("/Size 5 /Root 1 0 R");
    const std::string path = FilePath("marks.pdf");
    DAL::Testing::WriteFile(path, pdf.Text());
    Peers(path, 1, 72);
    const MetricResult result = Compare(Shifted(m_Mutool, 2, 2), m_Mutool, m_Poppler, 72);
    EXPECT_TRUE(result.pass1) << result.Describe();
    EXPECT_FALSE(result.pass3) << result.Describe();
    EXPECT_EQ(16, result.offBlocks);
    // Shifted by one pixel it passes.
    EXPECT_TRUE(Compare(Shifted(m_Mutool, 1, 0), m_Mutool, m_Poppler, 72).Passes());
}

TEST_F(RenderMetricTest, MissingTextFailsInk)
{
    // The copy lacks the page's third TJ (the first author's name).
    std::size_t shown = 0;
    const std::string copy = FilePath("missing-tj.pdf");
    SaveWithout(kTextPage, copy, [&](const ADP::Content::Operator& op, std::size_t) {
        return op.Type == ADP::Content::OperatorType::TJ && ++shown == 3;
    });
    Peers(kTextPage, 1, 150);
    RgbImage missing;
    ASSERT_TRUE(MutoolPage(copy, 1, 150, FilePath("missing"), missing));
    const MetricResult result = Compare(missing, m_Mutool, m_Poppler, 150);
    EXPECT_TRUE(result.pass1) << result.Describe();
    EXPECT_FALSE(result.pass2) << result.Describe();
    EXPECT_TRUE(Compare(m_Mutool, m_Mutool, m_Poppler, 150).Passes());
}

TEST(RenderMetric, BadShareAndPnm)
{
    RgbImage a(4, 4), b(4, 4);
    // A pixel 40 off in one channel is bad unless a neighbour matches it;
    // counted one way, and both ways by the comparison.
    a.At(1, 1)[0] = 215;
    EXPECT_DOUBLE_EQ(1.0 / 16, BadShare(a, b));
    EXPECT_DOUBLE_EQ(0, BadShare(b, a));
    b.At(2, 2)[0] = 200;
    EXPECT_DOUBLE_EQ(0, BadShare(a, b));
    EXPECT_EQ(32, BlockSize(72));
    EXPECT_EQ(67, BlockSize(150));

    PDL::Testing::ScratchDir dir;
    const std::string path = (dir.Path() / "a.ppm").string();
    ASSERT_TRUE(WritePpm(path, a));
    RgbImage back;
    ASSERT_TRUE(ReadPnm(path, back));
    EXPECT_EQ(a.pixels, back.pixels);
    EXPECT_FALSE(ReadPnm((dir.Path() / "none.ppm").string(), back));
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
