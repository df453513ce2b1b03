// A page drawn once is drawn as its content is read, or, while text reads
// follow the drawings and below a length of text, loaded as the core's
// content, to go first, and drawn from there; the same page drawn from
// its operator list (held by the core, as an edit holds it) must give the
// same pixels and the same warnings, in the same order, and the content a
// drawing leaves to the core must be the one the core loads. Content that
// blends is drawn through the list as a page group.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "pdl/dal/Content.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/dal/rendering/RendererTestSupport.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

class ReadDrawing : public RendererTest {
protected:
    struct Drawn {
        RgbImage image;
        std::vector<std::string> warnings;
        // The page's content among the core's after the drawing
        // (ContentState), or "".
        std::string kept;
    };

    // How page 1 is drawn: its content held first as a list, as a drawing
    // loads it while text reads follow (whether or not they do), or as it
    // is read, whatever its length.
    enum class Way { List, Loaded, Read };

    // Page 1 of a document opened anew, drawn the way.
    Drawn Draw(const std::string& pdf, Way way)
    {
        m_Log.m_Warnings.clear();
        m_Doc = OpenBytes(pdf);
        const Core::PageHandle page = TheCore().PageList().at(0);
        Content::Ptr held;
        if (way == Way::List)
            held = TheCore().GetContent(page);
        const DAL::Testing::ReadDrawingFrom from(way == Way::Read ? 0 : Content::kReadDrawingFrom);
        Drawn drawn;
        drawn.image = RenderPageWithAnnotations(*m_Doc->GetPage(1), 72);
        const std::size_t warned = m_Log.m_Warnings.size();
        if (TheCore().ContentExists(page))
            drawn.kept = FuzzTesting::ContentState(m_Doc->DocCore, TheCore().GetContent(page));
        m_Log.m_Warnings.resize(warned);
        for (const CEL::Errors& list : m_Log.m_Warnings) {
            std::string text;
            // The function and line that raised it aside: the two roads
            // read through functions of their own.
            for (const CEL::Error& error : list) {
                const std::wstring printed = error.Print(true);
                text += std::regex_replace(std::string(printed.begin(), printed.end()),
                                           std::regex(", Function: .*?, Line: [0-9]+"), "") +
                        ";";
            }
            drawn.warnings.push_back(text);
        }
        return drawn;
    }

    // Whether page 1 of a document opened anew is drawn as it is read (not
    // left to its list).
    bool DrawnAsRead(const std::string& pdf)
    {
        m_Doc = OpenBytes(pdf);
        const Core::PageHandle page = TheCore().PageList().at(0);
        Target target(100, 100);
        std::unique_ptr<Renderer> renderer(target.Make());
        Renderer::Options options;
        options.m_PageGroup = true;
        ADP::Document& document = TheCore().DocumentADP;
        std::string text;
        Content::PageText(page, text);
        return renderer->RenderRead(
            m_Doc->DocCore, RectAltUS(0, 0, 100, 100), CEL::RightAnglesDegs(), Renderer::RectAdjustment::Outward,
            [&](ADP::Content::Consumer& consumer) { Content::ReadPage(document, page, text, consumer); },
            [&] { return Content::PageResources(page); }, options);
    }
};

TEST_F(ReadDrawing, GivesTheListsPixelsAndWarnings)
{
    const std::string gray = "<< /ExtGState << /GS0 << /CA 0.5 /ca 0.5 >> /GS1 << /BM /Multiply >> >> "
                             "/XObject << /Fm0 5 0 R /Fm1 6 0 R /Big 7 0 R /BigBlend 8 0 R /Garbage 10 0 R >> /Properties << /L 9 0 R >> >>";
    const std::string hidden = "/OCProperties << /OCGs [9 0 R] /D << /OFF [9 0 R] >> >>";
    // Forms long enough to be drawn as they are read: many small paths, the
    // second ending with a blend mode.
    std::string paths;
    for (int i = 0; paths.size() < Renderer::kReadFormFrom; ++i)
        paths += std::to_string(i % 90) + " " + std::to_string(i % 83) + " m " + std::to_string(i % 97) +
                 " 50 l 5 " + std::to_string(i % 89) + " l h f\n";
    const auto form = [](const std::string& resources, const std::string& content) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 100 100] " + resources + " /Length " +
               std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
    };
    // Garbage: an operator without its operands and a hundred unknown
    // keywords, after which neither peer draws.
    std::string garbage = "5 l ";
    for (int i = 0; i < 100; ++i)
        garbage += "51c374 ";
    const std::string multiply = "/Resources << /ExtGState << /M << /BM /Multiply >> >> >>";
    const std::vector<std::pair<int, std::string> > forms = {
        {5, form("", "0 0 1 rg 5 5 40 40 re f")},
        {6, form(multiply, "/M gs 1 0 0 rg 0 0 60 60 re f")},
        {7, form("", "0.2 0.6 0.2 rg " + paths)},
        {8, form(multiply, "0.2 0.6 0.2 rg " + paths + "/M gs 1 0 0 rg 0 0 60 60 re f")},
        {9, "<< /Type /OCG /Name (L) >>"},
        {10, form("", "0.2 0.6 0.2 rg " + paths + garbage + "1 0 0 rg 0 0 60 60 re f")}};
    struct Case {
        const char* name;
        std::string content;
        // Read, found to blend, and drawn through the list.
        bool throughList;
    };
    const std::vector<Case> cases = {
        {"paths, a translucent state and a form", "/GS0 gs 1 0 0 rg 10 10 m 90 10 l 50 90 l h f /Fm0 Do\n", false},
        {"an operator that fails and one of no resource", "/Nope gs /Missing Do 0 1 0 rg 20 20 30 30 re f\n", false},
        {"content that ends inside an inline image", "0 0 1 rg 10 10 50 50 re f\nBI /W 4 /H 4 /BPC 8 /CS /G ID \x01\x02",
         false},
        {"a blend mode of its own", "0 1 0 rg 0 0 80 80 re f /GS1 gs 1 0 0 rg 20 20 60 60 re f\n", true},
        {"a blend mode after drawing, in a form", "0 1 0 rg 0 0 80 80 re f /Fm0 Do /Fm1 Do\n", true},
        // Warnings of the reading before and after the blend mode is found
        // (a text outside BT, content that ends inside an inline image) and
        // of the drawing.
        {"a blend mode amid damage", "1 0 0 1 5 5 Tm (x) Tj /GS1 gs 0 0 1 rg 0 0 50 50 re f\nBI /W 4 /H 4 /BPC 8 ID \x01",
         true},
        {"a large form, drawn twice", "/Big Do 0.5 0 0 0.5 0 0 cm /Big Do\n", false},
        {"a large form that blends at its end", "/Fm0 Do /BigBlend Do\n", true},
        // Left to a drawing that does not come: drawn again through the list.
        {"a large form hidden by optional content", "/OC /L BDC /Big Do EMC /Fm0 Do\n", true},
        {"content that runs into garbage", "0 0 1 rg 10 10 50 50 re f " + garbage + "1 0 0 rg 0 0 80 80 re f\n", false},
        {"a large form that runs into garbage", "/Garbage Do 0 0 1 rg 70 70 20 20 re f\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = OnePagePdf(c.content, gray, forms, hidden);
        const Drawn read = Draw(pdf, Way::Read);
        const Drawn loaded = Draw(pdf, Way::Loaded);
        const Drawn list = Draw(pdf, Way::List);
        EXPECT_TRUE(read.image.pixels == list.image.pixels);
        EXPECT_EQ(list.warnings, read.warnings);
        EXPECT_TRUE(loaded.image.pixels == list.image.pixels);
        EXPECT_EQ(list.warnings, loaded.warnings);
        // Read, the page leaves its content to the core where it is drawn
        // through the list.
        EXPECT_EQ(c.throughList ? list.kept : "", read.kept);
        EXPECT_NE("", loaded.kept);
        EXPECT_EQ(list.kept, loaded.kept);
        EXPECT_EQ(!c.throughList, DrawnAsRead(pdf));
    }
    // What follows the garbage is not drawn, read or listed.
    const std::string cut = "0 0 1 rg 10 10 50 50 re f " + garbage;
    EXPECT_TRUE(Draw(OnePagePdf(cut, gray, forms, hidden), Way::List).image.pixels ==
                Draw(OnePagePdf(cases[9].content, gray, forms, hidden), Way::Read).image.pixels);
    EXPECT_TRUE(Draw(OnePagePdf("/Big Do 0 0 1 rg 70 70 20 20 re f\n", gray, forms, hidden), Way::List).image.pixels ==
                Draw(OnePagePdf(cases[10].content, gray, forms, hidden), Way::Read).image.pixels);
    // The damaged cases warn at all: the comparison above is of something.
    EXPECT_FALSE(Draw(OnePagePdf(cases[1].content, gray, forms, hidden), Way::Read).warnings.empty());
    EXPECT_FALSE(Draw(OnePagePdf(cases[2].content, gray, forms, hidden), Way::Read).warnings.empty());
    EXPECT_LE(3u, Draw(OnePagePdf(cases[5].content, gray, forms, hidden), Way::Read).warnings.size());
}

// A content whose reading fails before any operator fails the drawing as
// the list's load does.
TEST_F(ReadDrawing, AContentOfNoOperatorFailsAsTheLoad)
{
    const std::string pdf = OnePagePdf("BI /W 4 /H 4 /BPC 8 /CS /G ID \x01\x02");
    std::string failures[2];
    for (int fromList = 0; fromList < 2; ++fromList) {
        try {
            Draw(pdf, fromList != 0 ? Way::List : Way::Read);
        } catch (const CEL::Errors& errors) {
            failures[fromList] = errors.empty() ? "empty" : errors.back().GetCode();
        }
    }
    EXPECT_NE("", failures[0]);
    EXPECT_EQ(failures[1], failures[0]);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
