// Nested runs: form XObjects run in a saved context, so that nothing they do
// leaks into the content around them; nesting and repetition are bounded;
// target fields switched for an offscreen buffer come back on every exit.
#include <gtest/gtest.h>

#include <memory>

#include "pdl/dal/rendering/Context.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;

const std::vector<int> kWhite = {255, 255, 255};
const std::vector<int> kBlack = {0, 0, 0};
const std::vector<int> kRed = {255, 0, 0};
const std::vector<int> kBlue = {0, 0, 255};

std::pair<int, std::string> Form(int number, const std::string& content, const std::string& extra = "",
                                 const std::string& box = "0 0 20 20")
{
    return {number, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [" + box + "] " + extra, content)};
}

class RendererNesting : public RendererTest {
protected:
    Target& Draw(const std::string& content)
    {
        m_Target.reset(new Target(20, 20));
        m_Renderer.reset(m_Target->Make());
        Run(*m_Renderer, content);
        return *m_Target;
    }
    std::vector<int> At(std::uint32_t x, std::uint32_t y) const { return m_Target->PixelValues(x, 19 - y); }

    std::unique_ptr<Target> m_Target;
    std::unique_ptr<Renderer> m_Renderer;
};

TEST_F(RendererNesting, FormsLeaveTheStateAsTheyFoundIt)
{
    OpenPage("", "<< /XObject << /Unbalanced 10 0 R /Pops 11 0 R /OpenPath 12 0 R /Moved 13 0 R >> >>",
             {Form(10, "q q 1 0 0 RG 1 0 0 rg 5 w"), Form(11, "Q Q 0 0 1 rg"), Form(12, "0 0 m 10 10 l"),
              Form(13, "0 0 10 10 re f", "/Matrix [1 0 0 1 10 10]")});
    // Unbalanced q: the colours and the stack depth are as before.
    Draw("q /Unbalanced Do 0 0 5 5 re f Q");
    EXPECT_EQ(kBlack, At(2, 2));
    // Unbalanced Q cannot pop the states of the content around the form.
    Draw("1 0 0 rg q /Pops Do 0 0 5 5 re f Q 5 0 5 5 re f");
    EXPECT_EQ(kRed, At(2, 2));
    EXPECT_EQ(kRed, At(7, 2));
    // A path left open inside the form does not hold the next one.
    Draw("/OpenPath Do 0 0 5 5 re f");
    EXPECT_EQ(kBlack, At(2, 2));
    // The form's matrix applies inside only; its box clips it.
    Draw("/Moved Do 0 0 5 5 re f");
    EXPECT_EQ(kBlack, At(15, 15));
    EXPECT_EQ(kBlack, At(2, 2));
    EXPECT_EQ(kWhite, At(7, 7));
}

TEST_F(RendererNesting, OnlyTheResourcesTheContentNamesAreRead)
{
    // The page and its form name forty XObjects besides the one drawn, each
    // an object that cannot be read: a lookup of any of them reports it.
    std::string unused;
    std::vector<std::pair<int, std::string> > objects;
    for (int i = 0; i < 40; ++i) {
        unused += " /X" + std::to_string(i) + " " + std::to_string(20 + i) + " 0 R";
        objects.push_back({20 + i, "<< /Type /XObject /Subtype /Image /Width [ >>"});
    }
    objects.push_back(Form(10, "/Inner Do", "/Resources << /XObject << /Inner 11 0 R" + unused + " >> >>"));
    objects.push_back(Form(11, "0 0 10 10 re f"));
    OpenPage("/Outer Do", "<< /XObject << /Outer 10 0 R" + unused + " >> >>", objects);
    m_Target.reset(new Target(20, 20));
    m_Renderer.reset(m_Target->Make());
    Run(*m_Renderer);
    EXPECT_EQ(kBlack, At(5, 5));
    EXPECT_EQ(kWhite, At(15, 15));
    EXPECT_TRUE(m_Log.m_Warnings.empty()) << m_Log.m_Warnings.size() << " warnings";
}

TEST_F(RendererNesting, FormsDrawnInsideTextObjects)
{
    OpenPage("BT 0 0 1 rg /Box Do", "<< /XObject << /Box 10 0 R >> >>", {Form(10, "0 0 10 10 re f")});
    m_Target.reset(new Target(20, 20));
    m_Renderer.reset(m_Target->Make());
    Run(*m_Renderer);
    EXPECT_EQ(kBlue, At(5, 5));
    EXPECT_TRUE(m_Renderer->IsInTextObject());
}

TEST_F(RendererNesting, RecursionAndDepthAreBounded)
{
    // A form that draws itself is refused with a warning; the rest draws.
    OpenPage("/Self Do 1 0 0 rg 0 0 5 5 re f", "<< /XObject << /Self 10 0 R >> >>",
             {Form(10, "0 0 1 rg 10 10 5 5 re f /Self Do", "/Resources << /XObject << /Self 10 0 R >> >>")});
    m_Target.reset(new Target(20, 20));
    m_Renderer.reset(m_Target->Make());
    Run(*m_Renderer);
    EXPECT_EQ(kBlue, At(12, 12));
    EXPECT_EQ(kRed, At(2, 2));
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_OBJECT_DAMAGED)}, m_Log.LastCodes());

    // A chain of forms deeper than the bound: the forms within it draw.
    std::vector<std::pair<int, std::string> > chain;
    const int depth = Renderer::kMaxNesting + 8;
    for (int i = 0; i < depth; ++i) {
        const std::string next = i + 1 < depth ? "/F Do" : "";
        chain.push_back(Form(10 + i, std::to_string(i) + " 0 1 1 re f " + next,
                             "/Resources << /XObject << /F " + std::to_string(11 + i) + " 0 R >> >>", "0 0 64 20"));
    }
    m_Log.m_Warnings.clear();
    OpenPage("/F Do", "<< /XObject << /F 10 0 R >> >>", chain);
    m_Target.reset(new Target(64, 20));
    m_Renderer.reset(m_Target->Make());
    Run(*m_Renderer);
    EXPECT_EQ(kBlack, At(0, 0));
    EXPECT_EQ(kBlack, At(Renderer::kMaxNesting - 1, 0));
    EXPECT_EQ(kWhite, At(Renderer::kMaxNesting, 0));
    EXPECT_FALSE(m_Log.m_Warnings.empty());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), m_Log.m_Warnings[0].front().GetCode());
}

TEST_F(RendererNesting, TargetGuardRestoresTheTarget)
{
    Target target(10, 10);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer, "0 0 m");
    std::vector<std::uint8_t> offscreen(10 * 10 * 4, 0);
    ADP::Content::Operators fill;
    LoadOperators("0 0 5 5 re f", fill);
    {
        TargetGuard guard(*renderer);
        guard.Switch(offscreen.data(), -40, ColorSpace::SRGB, true);
        renderer->ProcessOperators(Renderer::Options(), *m_Doc->DocCore, Renderer::ResourcesPtr(), fill, nullptr,
                                   nullptr);
        EXPECT_EQ(Code(ERR_WRONG_PARAM),
                  DAL::Testing::LastCode([&] { guard.Switch(offscreen.data(), 39, ColorSpace::SRGB, true); }));
    }
    // The fill went into the offscreen buffer (bottom-left, rows top first).
    EXPECT_EQ(255, offscreen[(9 * 10 + 0) * 4 + 3]);
    EXPECT_EQ(0, offscreen[(0 * 10 + 9) * 4 + 3]);
    for (std::uint8_t b : target.bytes)
        ASSERT_EQ(255, b);
    // Back on the caller's buffer after the guard.
    Run(*renderer, "0 0 10 10 re f");
    EXPECT_EQ(kBlack, target.PixelValues(5, 5));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
