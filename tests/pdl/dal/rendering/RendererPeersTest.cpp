// The renderer beside MuPDF and poppler at 72 and 150 dpi, judged by the
// comparison metric: path cases, a page of text drawn without its text,
// optional content that is off, q and Q inside a text object, operators
// that fail, and an even-odd clip of thousands of crossing segments.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

std::string OnePage(const std::string& content, const std::string& resources = "<< >>",
                    const std::vector<std::pair<int, std::string> >& objects = {}, const std::string& catalog = "")
{
    return OnePagePdf(content, resources, objects, catalog, "0 0 300 300");
}

// Dashes, caps, joins, width 0, fill rules, nested clips, constant alphas.
const std::string kPathCases = OnePage(
    "q 0 0 1 RG 8 w [12 6] 0 d 20 280 m 280 280 l S [0 12] 0 d 1 J 20 262 m 280 262 l S\n"
    "[] 0 d 0 J 20 240 m 90 240 l S 1 J 110 240 m 180 240 l S 2 J 200 240 m 270 240 l S\n"
    "0 J 0 j 20 170 m 45 215 l 70 170 l S 1 j 100 170 m 125 215 l 150 170 l S\n"
    "2 j 180 170 m 205 215 l 230 170 l S Q\n"
    "q 0 w 1 0 0 RG 20 150 m 280 140 l S 20 150 m 20 120 l 60 130 l S Q\n"
    "q 0 0.5 0 rg 20 20 m 120 20 l 120 110 l 20 110 l h 40 40 m 100 40 l 100 90 l 40 90 l h f* Q\n"
    "q 0 0.5 0 rg 140 20 m 240 20 l 240 110 l 140 110 l h 160 40 m 220 40 l 220 90 l 160 90 l h f Q\n"
    "q 250 20 40 40 re W n 260 30 40 40 re W n 0 0 0 rg 240 10 60 60 re f Q\n"
    "q 1 0 0 rg /GS1 gs 245 70 40 40 re f 0 0 1 RG 6 w 240 75 m 290 105 l S Q\n"
    "q /GS2 gs 0 0.6 0 rg 4 w 0 0 0 RG 250 115 30 20 re B Q\n"
    "q 0.7 0 0.7 rg 150 120 m 190 160 l 110 145 l 190 145 l 110 160 l h 160 130 30 25 re W* n 100 115 100 50 re f Q",
    "<< /ExtGState << /GS1 << /ca 0.5 /CA 0.5 >> /GS2 << /ca 0.4 /CA 0.8 >> >> >>");

// Marked content of a group that is off, beside content of one that is on.
const std::string kOptionalContent = OnePage(
    "0 0 1 rg 20 20 100 100 re f /OC /Off BDC 1 0 0 rg 60 60 200 200 re f EMC "
    "/OC /On BDC 0 0.5 0 rg 180 20 100 100 re f EMC",
    "<< /Properties << /On 10 0 R /Off 11 0 R >> >>",
    {{10, "<< /Type /OCG /Name (On) >>"}, {11, "<< /Type /OCG /Name (Off) >>"}},
    "/OCProperties << /OCGs [10 0 R 11 0 R] /D << /OFF [11 0 R] >> >>");

// q and Q inside a text object save and restore as outside it.
const std::string kStateInText =
    OnePage("0 0 1 rg BT q 1 0 0 rg Q ET 20 20 100 100 re f BT q 0 0.6 0 rg ET 150 20 100 100 re f Q");

// A missing ExtGState, a line cap of 3 and an unknown operator leave the
// rest as the peers draw it.
const std::string kFailingOperators = OnePage(
    "1 0 0 rg /Missing gs 20 20 100 100 re f /Caps gs 10 w 0 0 1 RG 150 60 m 250 60 l S "
    "12 frobnicate 0 0.6 0 rg 150 150 100 100 re f",
    "<< /ExtGState << /Caps << /LC 3 >> >> >>");

// A closed path through `points` random points of a 300 × 300 page (a
// fixed seed), clipping by the even-odd rule; the page filled under it and
// two lines stroked over it.
std::string EvenOddClipPage(int points)
{
    std::uint64_t state = 116;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return 10 + 280 * (double(state >> 11) / double(1ULL << 53));
    };
    std::string content = "0.2 0.4 0.8 rg ";
    for (int i = 0; i < points; ++i) {
        const double x = next(), y = next();
        content += std::to_string(x) + " " + std::to_string(y) + (i == 0 ? " m\n" : " l\n");
    }
    content += "h W* n 0 0 300 300 re f 1 0 0 RG 3 w 10 10 m 290 290 l S 10 290 m 290 10 l S";
    return OnePage(content);
}

class RendererPeers : public PeerTest {
protected:
    // Runs `check` on a thread of its own; one that has not finished within
    // `seconds` fails the test program at once (a drawing without a bound
    // would otherwise hold it for hours).
    void WithinSeconds(int seconds, const std::function<void()>& check)
    {
        std::packaged_task<void()> task(check);
        std::future<void> done = task.get_future();
        std::thread worker(std::move(task));
        if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
            ADD_FAILURE() << "not finished within " << seconds << " s";
            std::fflush(stdout);
            std::_Exit(1);
        }
        worker.join();
        done.get();
    }
};

TEST_F(RendererPeers, PathCases)
{
    const std::string path = Write("paths.pdf", kPathCases);
    Check("paths", path, 1, Renderer::Options());
    // On a target with alpha the colour bytes are those of the target without.
    Check("paths with alpha", path, 1, Renderer::Options(), true);
}

TEST_F(RendererPeers, TextPagesWithoutText)
{
    // Ours skips the text operators; the peers draw a copy that our content
    // writer wrote without them.
    const std::string original = std::string(QVT_TEST_DATA_DIR) + "/pdfjs-tracemonkey-p1-p8.pdf";
    const std::string stripped = FilePath("no-text.pdf");
    SaveWithout(original, stripped, [](const ADP::Content::Operator& op, std::size_t) { return Renderer::IsTextOperator(op); });
    Renderer::Options noText;
    noText.m_RenderText = false;
    Check("tracemonkey p1", stripped, 1, noText, false, original);
    Check("tracemonkey p8", stripped, 2, noText, false, original);
}

TEST_F(RendererPeers, EvenOddClipOfThousandsOfCrossingSegments)
{
    // 4,000 segments crossing each other some 1.9 million times: the clip is
    // rasterised by its rule, not intersected as polygons, and the page is
    // drawn as the peers draw it, in a time that follows its segments and
    // pixels.
    const std::string path = Write("evenodd.pdf", EvenOddClipPage(4000));
    WithinSeconds(30, [&] { Check("even-odd clip of 4,000 segments", path, 1, Renderer::Options()); });
}

TEST_F(RendererPeers, StateAndDamage)
{
    Check("optional content off", Write("oc.pdf", kOptionalContent), 1, Renderer::Options());
    Check("q and Q inside BT", Write("bt.pdf", kStateInText), 1, Renderer::Options());
    Check("failing operators", Write("failing.pdf", kFailingOperators), 1, Renderer::Options());
    EXPECT_FALSE(m_Log.m_Warnings.empty());
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
