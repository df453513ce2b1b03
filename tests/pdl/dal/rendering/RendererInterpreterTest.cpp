// The interpreter: gating by the options, the monitor's paint permission,
// progress and cancellation, the state stack, the path and text object
// rules, and the recovery from operators that fail.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "CEL/Progress.h"
#include "pdl/adp/content/Operator.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using ADP::Content::OperatorType;
using DAL::Testing::Code;
using DAL::Testing::LastCode;

const std::vector<int> kWhite = {255, 255, 255};
const std::vector<int> kBlack = {0, 0, 0};
const std::vector<int> kRed = {255, 0, 0};

// Answers per operator type and calls a probe before each operator.
class ProbeMonitor : public Renderer::Monitor {
public:
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override
    {
        m_Seen.push_back(op.Type);
        if (m_Probe)
            m_Probe(op);
        for (OperatorType refused : m_Refused)
            if (op.Type == refused)
                return false;
        return true;
    }
    void EnteringXObjectForm(const std::string& name) override { m_Forms.push_back("enter " + name); }
    void ExitingXObjectForm(const std::string& name) override { m_Forms.push_back("exit " + name); }

    std::vector<OperatorType> m_Refused;
    std::vector<OperatorType> m_Seen;
    std::vector<std::string> m_Forms;
    std::function<void(const ADP::Content::Operator&)> m_Probe;
};

class Progress : public CEL::ProgressMonitor {
public:
    bool Show(long long& first, long long& last) override
    {
        m_Shown = true;
        first = 0;
        last = 1000000;
        return true;
    }
    void SetProgress(long long value) override { m_Values.push_back(value); }
    void Hide() override {}
    bool Abort() override { return m_Abort; }

    bool m_Shown = false;
    bool m_Abort = false;
    std::vector<long long> m_Values;
};

class RendererInterpreter : public RendererTest {
protected:
    std::vector<int> PixelAfter(const std::string& content, std::uint32_t x, std::uint32_t y,
                                const Renderer::Options& options = Renderer::Options(),
                                Renderer::Monitor* monitor = nullptr)
    {
        Target target(20, 20);
        std::unique_ptr<Renderer> renderer(target.Make());
        Run(*renderer, content, options, monitor);
        return target.PixelValues(x, 19 - y);
    }
};

TEST_F(RendererInterpreter, OptionsGateOperatorClasses)
{
    Renderer::Options noPaths;
    noPaths.m_RenderPaths = false;
    Target target(20, 20);
    std::unique_ptr<Renderer> renderer(target.Make());
    // Without paths q, Q and cm still act.
    Run(*renderer, "q 0 0 10 10 re f Q 2 0 0 2 0 0 cm", noPaths);
    EXPECT_EQ(kWhite, target.PixelValues(5, 14));
    EXPECT_DOUBLE_EQ(2, renderer->GetState().m_CTM.sx);

    Renderer::Options noText;
    noText.m_RenderText = false;
    Run(*renderer, "BT 3 Tr 5 Tc", noText);
    EXPECT_FALSE(renderer->IsInTextObject());
    EXPECT_EQ(0, renderer->GetState().m_TextRenderingMode);
    Run(*renderer, "BT 3 Tr 5 Tc");
    EXPECT_TRUE(renderer->IsInTextObject());
    EXPECT_EQ(5, renderer->GetState().m_CharSpacing);
}

TEST_F(RendererInterpreter, MonitorRefusesPaintNotState)
{
    ProbeMonitor refuseFill;
    refuseFill.m_Refused = {OperatorType::f};
    // The refused fill paints nothing, yet its path is consumed and the
    // colour set before it stays.
    EXPECT_EQ(kWhite, PixelAfter("1 0 0 rg 0 0 10 10 re f 10 0 10 10 re f", 5, 5, Renderer::Options(), &refuseFill));
    // Every operator carried out is put to the monitor.
    EXPECT_EQ((std::vector<OperatorType>{OperatorType::rg, OperatorType::re, OperatorType::f, OperatorType::re,
                                         OperatorType::f}),
              refuseFill.m_Seen);
    refuseFill.m_Refused = {OperatorType::f, OperatorType::re};
    EXPECT_EQ(kRed, PixelAfter("1 0 0 rg 0 0 10 10 re b 10 0 10 10 re f", 5, 5, Renderer::Options(), &refuseFill));

    // Refusing n after W leaves the clip as it was.
    ProbeMonitor refuseClip;
    refuseClip.m_Refused = {OperatorType::n};
    EXPECT_EQ(kBlack, PixelAfter("0 0 5 5 re W n 0 0 20 20 re f", 15, 15, Renderer::Options(), &refuseClip));
    EXPECT_EQ(kWhite, PixelAfter("0 0 5 5 re W n 0 0 20 20 re f", 15, 15));
}

TEST_F(RendererInterpreter, ProgressAndCancellation)
{
    std::string many;
    for (int i = 0; i < 250; ++i)
        many += "0 0 m ";
    Progress progress;
    Target target(10, 10);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer, many, Renderer::Options(), nullptr, &progress);
    ASSERT_EQ(3u, progress.m_Values.size());
    EXPECT_EQ(1000000 * 100 / 250, progress.m_Values[0]);
    EXPECT_EQ(1000000, progress.m_Values[2]);

    Progress idle;
    NewDocumentOnly();
    ADP::Content::Operators none;
    renderer->Render(m_Doc->DocCore, RectAltUS(0, 0, 10, 10), CEL::RightAnglesDegs(), Renderer::RectAdjustment::None,
                     none, Renderer::ResourcesPtr(), Renderer::Options(), nullptr, &idle);
    EXPECT_FALSE(idle.m_Shown);

    // Cancelling ends the run even outside strict mode.
    Progress cancel;
    cancel.m_Abort = true;
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::aborted),
              LastCode([&] { Run(*renderer, many, Renderer::Options(), nullptr, &cancel); }));
    EXPECT_EQ(0u, renderer->GetSavedStatesCount());
}

TEST_F(RendererInterpreter, FailingOperatorIsSkippedWithAWarning)
{
    OpenPage("1 0 0 rg /Missing gs 0 0 10 10 re f", "<< /ExtGState << /Other << /LW 3 >> >> >>");
    Target target(20, 20, ColorSpace::SRGB);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer);
    EXPECT_EQ(kRed, target.PixelValues(5, 15));
    ASSERT_EQ(1u, m_Log.m_Warnings.size());
    const CEL::Errors& warning = m_Log.m_Warnings[0];
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), warning.front().GetCode());
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), warning.back().GetCode());
    EXPECT_EQ(L"gs", warning.back().GetData(0));
    EXPECT_EQ(L"2", warning.back().GetData(1));

    Renderer::Options strict;
    strict.m_Strict = true;
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Run(*renderer, std::string(), strict); }));
    EXPECT_EQ(0u, renderer->GetSavedStatesCount());
}

TEST_F(RendererInterpreter, SaveAndRestore)
{
    Target target(20, 20);
    std::unique_ptr<Renderer> renderer(target.Make());
    ProbeMonitor probe;
    std::vector<std::size_t> depths;
    probe.m_Probe = [&](const ADP::Content::Operator& op) {
        if (op.Type == OperatorType::EX)
            depths.push_back(renderer->GetSavedStatesCount());
    };
    // Q without q changes nothing; q q Q leaves one; q and Q inside a path
    // object act as outside it.
    Run(*renderer, "Q EX q q Q EX Q EX 0 0 m q EX Q n EX", Renderer::Options(), &probe);
    EXPECT_EQ((std::vector<std::size_t>{0, 1, 0, 1, 0}), depths);

    // Inside a text object q and Q act as outside it (the colour comes back).
    EXPECT_EQ(kRed, PixelAfter("1 0 0 rg BT q 0 0 1 rg Q ET 0 0 10 10 re f", 5, 5));
    // A clip set after q is gone after Q.
    EXPECT_EQ(kBlack, PixelAfter("q 0 0 5 5 re W n Q 0 0 20 20 re f", 15, 15));

    // The stack is bounded: q beyond the bound is ignored with a warning, and
    // matched by Q first.
    std::string deep;
    for (std::size_t i = 0; i < Renderer::kMaxSavedStates + 10; ++i)
        deep += "q ";
    deep += "EX ";
    for (int i = 0; i < 10; ++i)
        deep += "Q ";
    deep += "EX Q EX";
    depths.clear();
    Run(*renderer, deep, Renderer::Options(), &probe);
    EXPECT_EQ((std::vector<std::size_t>{Renderer::kMaxSavedStates, Renderer::kMaxSavedStates,
                                        Renderer::kMaxSavedStates - 1}),
              depths);
    EXPECT_EQ(std::vector<std::string>{Code(ERR_NOT_ENOUGH_RESOURCES)}, m_Log.LastCodes());
}

TEST_F(RendererInterpreter, PathAndTextObjectRules)
{
    // A cm between m and the painting operator applies: the whole path is
    // painted under the matrix in force at the painting operator.
    EXPECT_EQ(kBlack, PixelAfter("0 0 m 2 0 0 2 0 0 cm 10 0 l 10 10 l h f", 15, 5));
    EXPECT_EQ(kWhite, PixelAfter("0 0 m 2 0 0 2 0 0 cm 10 0 l 10 10 l h f", 5, 15));
    // W without a path does nothing; m after W is ignored.
    EXPECT_EQ(kBlack, PixelAfter("W n 0 0 20 20 re f", 15, 15));
    EXPECT_EQ(kBlack, PixelAfter("0 0 10 10 re W 10 10 m 20 10 l 20 20 l f", 5, 5));
    EXPECT_EQ(kWhite, PixelAfter("0 0 10 10 re W 10 10 m 20 10 l 20 20 l f", 18, 15));
    // re inside a text object is ignored; BT inside a path object is too.
    EXPECT_EQ(kWhite, PixelAfter("BT 0 0 10 10 re f ET", 5, 5));

    Target target(10, 10);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer, "0 0 m BT 3 Td");
    EXPECT_FALSE(renderer->IsInTextObject());
    Run(*renderer, "2 Tc 1 0 0 1 5 5 Td EX EX BX BX EX");
    EXPECT_EQ(2, renderer->GetState().m_CharSpacing);
    EXPECT_EQ(1u, renderer->GetCompatDepth());
    // Unknown operators, d0, d1 and marked content have no effect.
    EXPECT_EQ(kBlack, PixelAfter("/P BMC foo 1 2 bar 0 0 d0 EMC 0 0 10 10 re f", 5, 5));
}

TEST_F(RendererInterpreter, FormsAreNotPutToTheMonitor)
{
    OpenPage("1 0 0 rg /Fm Do", "<< /XObject << /Fm 10 0 R >> >>",
             {{10, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 20 20 re f")}});
    ProbeMonitor monitor;
    monitor.m_Refused = {OperatorType::Do, OperatorType::rg};
    Target target(20, 20);
    std::unique_ptr<Renderer> renderer(target.Make());
    Run(*renderer, std::string(), Renderer::Options(), &monitor);
    // The form ran and was clipped to its box; its fill was put to the monitor.
    EXPECT_EQ(kRed, target.PixelValues(5, 15));
    EXPECT_EQ(kWhite, target.PixelValues(15, 5));
    EXPECT_EQ((std::vector<OperatorType>{OperatorType::rg, OperatorType::re, OperatorType::f}), monitor.m_Seen);
    EXPECT_EQ((std::vector<std::string>{"enter Fm", "exit Fm"}), monitor.m_Forms);

    Renderer::Options noForms;
    noForms.m_RenderForms = false;
    Target blank(20, 20);
    std::unique_ptr<Renderer> second(blank.Make());
    Run(*second, std::string(), noForms);
    EXPECT_EQ(kWhite, blank.PixelValues(5, 15));
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
