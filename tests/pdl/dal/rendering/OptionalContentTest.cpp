// Optional content: hidden only by the document's default configuration;
// memberships by /VE, else /P over /OCGs; marked content of a hidden group
// painting nothing to its EMC, its graphics state kept; forms hidden by
// their /OC.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

// Groups 20 (on), 21 (off by /OFF), 22 (by the base state), 23 (listed
// nowhere); memberships 30 to 36.
const std::string kProperties =
    "<< /Properties << /On 20 0 R /Off 21 0 R /Base 22 0 R /Unlisted 23 0 R /AllOn 30 0 R /AnyOn 31 0 R "
    "/AnyOff 32 0 R /AllOff 33 0 R /VeNot 34 0 R /VeAnd 35 0 R /Empty 36 0 R /Other << /X 1 >> >> "
    "/XObject << /HiddenForm 40 0 R >> >>";

std::vector<std::pair<int, std::string> > Objects()
{
    return {{20, "<< /Type /OCG /Name (On) >>"},
            {21, "<< /Type /OCG /Name (Off) >>"},
            {22, "<< /Type /OCG /Name (Base) >>"},
            {23, "<< /Type /OCG /Name (Unlisted) >>"},
            {30, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] /P /AllOn >>"},
            {31, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] >>"},
            {32, "<< /Type /OCMD /OCGs [20 0 R 21 0 R] /P /AnyOff >>"},
            {33, "<< /Type /OCMD /OCGs [21 0 R] /P /AllOff >>"},
            {34, "<< /Type /OCMD /OCGs [21 0 R] /P /AllOn /VE [/Not 21 0 R] >>"},
            {35, "<< /Type /OCMD /OCGs 20 0 R /VE [/And 20 0 R [/Or 21 0 R 22 0 R]] >>"},
            {36, "<< /Type /OCMD >>"},
            {40, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 20 20] /OC 21 0 R", "0 0 20 20 re f")}};
}

class OptionalContentTest : public RendererTest {
protected:
    // Whether "/OC /name BDC" content is drawn, under the base state given.
    bool Drawn(const std::string& name, const std::string& baseState)
    {
        OpenPage("/OC /" + name + " BDC 0 0 10 10 re f EMC", kProperties, Objects(),
                 "/OCProperties << /OCGs [20 0 R 21 0 R 22 0 R] /D << /BaseState /" + baseState +
                     " /ON [20 0 R] /OFF [21 0 R] >> >>");
        Target target(10, 10);
        std::unique_ptr<Renderer> renderer(target.Make());
        Run(*renderer);
        return target.Pixel(5, 5)[0] == 0;
    }
};

TEST_F(OptionalContentTest, GroupsAndMemberships)
{
    const struct {
        const char* name;
        bool drawnBaseOn;
        bool drawnBaseOff;
    } cases[] = {
        {"On", true, true},      {"Off", false, false},    {"Base", true, false},   {"Unlisted", true, true},
        {"AllOn", false, false}, {"AnyOn", true, true},    {"AnyOff", true, true},  {"AllOff", true, true},
        {"VeNot", true, true},   {"VeAnd", true, false},   {"Empty", true, true},   {"Other", true, true},
        {"Missing", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.drawnBaseOn, Drawn(c.name, "ON")) << c.name;
        EXPECT_EQ(c.drawnBaseOff, Drawn(c.name, "OFF")) << c.name;
    }
}

TEST_F(OptionalContentTest, HiddenContentEndsAtItsEMC)
{
    // Nested marked content inside the hidden part is hidden with it; what
    // follows the matching EMC draws, in the colour and with the CTM the
    // hidden part set (as mutool and pdftoppm draw it: hidden content
    // paints nothing, its state stays).
    OpenPage("/OC /Off BDC /Span BMC 0 0 10 10 re f EMC 1 0 0 rg 1 0 0 1 10 0 cm EMC 0 0 10 10 re f /HiddenForm Do",
             kProperties, Objects(), "/OCProperties << /OCGs [20 0 R 21 0 R] /D << /OFF [21 0 R] >> >>");
    Target target(20, 20);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), target.PixelValues(5, 15));
    EXPECT_EQ((std::vector<int>{255, 0, 0}), target.PixelValues(15, 15));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), target.PixelValues(5, 5));

    // Without /OCProperties nothing is hidden.
    OpenPage("/OC /Off BDC 0 0 10 10 re f EMC", kProperties, Objects());
    Target shown(10, 10);
    std::unique_ptr<Renderer> second(shown.Make());
    Run(*second);
    EXPECT_EQ(0, shown.Pixel(5, 5)[0]);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
