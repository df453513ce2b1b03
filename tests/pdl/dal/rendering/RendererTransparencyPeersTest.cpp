// Transparency beside MuPDF and poppler at 72 and 150 dpi, judged by the
// comparison metric: blend modes of fills, groups with blend modes, opacity,
// knockout and soft masks, and a Multiply highlight group over a line, all
// drawn with paths.
#include <gtest/gtest.h>

#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

std::pair<int, std::string> Form(int number, const std::string& content, const std::string& extra,
                                 const std::string& box)
{
    return {number, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [" + box + "] " + extra, content)};
}

// Sixteen blend modes of a fill over colour stripes, each in its own cell.
std::string BlendModesPage()
{
    static const char* const modes[] = {"Normal",    "Multiply",   "Screen",    "Overlay",
                                        "Darken",    "Lighten",    "ColorDodge", "ColorBurn",
                                        "HardLight", "SoftLight",  "Difference", "Exclusion",
                                        "Hue",       "Saturation", "Color",      "Luminosity"};
    std::string states, content =
                            "1 0 0 rg 0 0 100 300 re f 0 0.8 0.2 rg 100 0 100 300 re f 0.2 0.3 0.9 rg "
                            "200 0 100 300 re f 0.5 g 0 140 300 20 re f\n";
    for (int i = 0; i < 16; ++i) {
        const std::string name = "B" + std::to_string(i);
        states += "/" + name + " << /BM /" + modes[i] + " >> ";
        const int x = 10 + (i % 4) * 72, y = 10 + (i / 4) * 72;
        content += "q /" + name + " gs 0.9 0.7 0.1 rg " + std::to_string(x) + " " + std::to_string(y) +
                   " 60 60 re f 0 0 0.6 RG 6 w " + std::to_string(x) + " " + std::to_string(y + 30) + " m " +
                   std::to_string(x + 60) + " " + std::to_string(y + 30) + " l S Q\n";
    }
    return OnePagePdf(content, "<< /ExtGState << " + states + " >> >>", {}, "", "0 0 300 300");
}

// Groups: Multiply at Do over colours, opacity, knockout, a highlight group
// over a line, a soft-masked group and a masked fill.
std::string GroupsPage()
{
    const std::string states = "/ExtGState << /M << /BM /Multiply >> /H << /ca 0.5 /CA 0.5 >> "
                               "/SM << /SMask << /S /Luminosity /G 13 0 R >> >> /No << /SMask /None >> "
                               "/AM << /SMask << /S /Alpha /G 14 0 R >> >> >>";
    const std::string content = "1 0 0 rg 0 0 100 300 re f 0 0.7 0 rg 100 0 100 300 re f 0 0 0 rg 200 0 100 300 re f\n"
                                "q /M gs /G Do Q\n"
                                "q 1 0 0 1 0 110 cm /H gs /G Do Q\n"
                                "q 1 0 0 1 0 220 cm /K Do Q\n"
                                "q 1 1 1 rg 20 160 260 40 re f 0 0 0 rg 30 172 240 8 re f /Hl Do Q\n"
                                "q /SM gs 0 0 1 rg 150 110 140 40 re f /No gs Q\n"
                                "q /AM gs /G Do Q\n";
    const std::string group = "0.5 0.5 0.5 rg 10 10 280 80 re f 0 0 1 RG 4 w 20 50 m 280 50 l S";
    return OnePagePdf(
        content, "<< " + states + " /XObject << /G 10 0 R /K 11 0 R /Hl 12 0 R >> >>",
        {Form(10, group, "/Group << /S /Transparency /I true >>", "0 0 300 100"),
         Form(11, "/M gs 0 0 1 rg 20 10 150 60 re f 1 1 0 rg 120 20 150 60 re f",
              "/Group << /S /Transparency /K true /I true >> "
              "/Resources << /ExtGState << /M << /BM /Multiply /ca 0.7 >> >> >>",
              "0 0 300 80"),
         Form(12, "/M gs 1 1 0 rg 20 165 260 22 re f",
              "/Group << /S /Transparency >> /Resources << /ExtGState << /M << /BM /Multiply >> >> >>",
              "0 0 300 300"),
         Form(13, "1 1 1 rg 150 110 70 40 re f 0.5 g 220 110 70 40 re f",
              "/Group << /S /Transparency /CS /DeviceRGB >>", "0 0 300 300"),
         Form(14, "0 0 0 rg 10 10 140 80 re f", "/Group << /S /Transparency >>", "0 0 300 300")},
        "", "0 0 300 300");
}

class RendererTransparencyPeers : public RendererTest {
protected:
    RendererTransparencyPeers() { m_DefaultGray = ColorSpace::Gray22; }

    void Check(const std::string& name, const std::string& bytes, bool alpha = false)
    {
        const std::string path = FilePath(name + ".pdf");
        DAL::Testing::WriteFile(path, bytes);
        Document::Ptr ours(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(),
                                        DocumentOptions(), nullptr));
        for (double dpi : {72.0, 150.0}) {
            RgbImage mutool, poppler;
            ASSERT_TRUE(MutoolPage(path, 1, dpi, FilePath("peer"), mutool)) << name;
            ASSERT_TRUE(PdftoppmPage(path, 1, dpi, FilePath("peer"), poppler)) << name;
            const RgbImage image = RenderPage(ours->GetCore(), 0, dpi, Renderer::Options(), alpha);
            const MetricResult result = Compare(image, mutool, poppler, dpi);
            EXPECT_TRUE(result.Passes()) << name << " at " << dpi << " dpi: " << result.Describe();
        }
    }
};

TEST_F(RendererTransparencyPeers, BlendModes)
{
    Check("blend-modes", BlendModesPage());
}

TEST_F(RendererTransparencyPeers, GroupsAndSoftMasks)
{
    Check("groups", GroupsPage());
    Check("groups with alpha", GroupsPage(), true);
}

class TransparencyFaultPeers : public PeerTest {};

// A card drawn before a non-isolated knockout group of CMYK groups: the
// first paints orange over all with Color, the second, of no opacity,
// covers the card's white box. The white bar stays white, the gray one
// takes the orange's hue, the box comes back and the paper shows the
// orange: the card's content is not lost. The file is an InDesign card of
// the same make (a gradient instead of the orange).
TEST_F(TransparencyFaultPeers, KnockoutGroupOverACard)
{
    const std::string group = "/Group << /S /Transparency /CS /DeviceCMYK /I false /K false >>";
    const std::string path = Write(
        "knockout-card.pdf",
        OnePagePdf("1 1 1 rg 30 20 140 50 re f 0 0 0 rg 40 30 20 20 re f 1 1 1 rg 30 100 80 12 re f "
                   "0.5 0.5 0.5 rg 120 100 50 12 re f /K Do",
                   "<< /XObject << /K 10 0 R >> >>",
                   {Form(10, "/C gs /F0 Do /Z gs /F1 Do",
                         "/Group << /S /Transparency /CS /DeviceCMYK /I false /K true >> /Resources << /ExtGState "
                         "<< /C << /BM /Color >> /Z << /ca 0 /CA 0 >> >> /XObject << /F0 11 0 R /F1 12 0 R >> >>",
                         "0 0 200 140"),
                    Form(11, "0 0.4 1 0 k 10 10 180 120 re f", group, "0 0 200 140"),
                    Form(12, "0 1 0 0 k 30 20 140 50 re f", group, "0 0 200 140")},
                   "", "0 0 200 140"));
    Check("fixture", path, 1, Renderer::Options());
    CheckFault("pdfjs-issue18032.pdf");
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
