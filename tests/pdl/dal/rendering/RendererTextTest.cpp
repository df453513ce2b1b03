// Text showing checked on pixels: layout and the text state, bitmaps and
// outlines, opacity on every target, Type 3 glyphs, text clips, the monitor
// that draws one text operator, and the glyph cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "pdl/adp/content/AllOperators.h"
#include "pdl/dal/rendering/GlyphCache.h"
#include "pdl/dal/rendering/RendererTestSupport.h"
#include "pdl/dal/rendering/RenderingMonitor.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

using DAL::Testing::Code;
using DAL::Testing::LastCode;

// F1 Helvetica (an installed substitute), T3 a Type 3 font: "a" a d1 square
// that sets red, "d" a d0 square that sets green, "r" a square that shows "a"
// of its own font, "b" without a procedure (every glyph 1000 wide).
const std::string kFonts =
    "<< /Font << /F1 10 0 R /T3 11 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>";
const std::vector<std::pair<int, std::string> > kFontObjects = {
    {10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
    {11, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
         "/CharProcs << /a 12 0 R /d 13 0 R /r 14 0 R >> "
         "/Encoding << /Type /Encoding /Differences [97 /a /b 100 /d 114 /r] >> /FirstChar 97 /LastChar 114 "
         "/Widths [1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000 1000] "
         "/Resources << /Font << /T3 11 0 R >> >> >>"},
    {12, PdfText::StreamBody("", "1000 0 0 0 1000 1000 d1 1 0 0 rg 5 w 0 0 1000 1000 re f")},
    {13, PdfText::StreamBody("", "1000 0 d0 0 1 0 rg 0 0 1000 1000 re f")},
    {14, PdfText::StreamBody("", "1000 0 d0 0 0 1000 500 re f BT /T3 1 Tf (r) Tj (rr) Tj ET 0 500 1000 500 re f")}};

class TextShowing : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        OpenPage("", kFonts, kFontObjects);
    }
    // Renders `content` into a w × h target of `cs` at one pixel per unit.
    Target& Draw(const std::string& content, std::uint32_t w = 60, std::uint32_t h = 40,
                 ColorSpace cs = ColorSpace::Gray18, bool alpha = false,
                 const Renderer::Options& options = Renderer::Options(), Renderer::Monitor* monitor = nullptr)
    {
        m_Target.reset(new Target(w, h, cs, alpha));
        m_Renderer.reset(m_Target->Make());
        Run(*m_Renderer, content, options, monitor);
        return *m_Target;
    }
    std::vector<std::uint8_t> Bytes(const std::string& content, std::uint32_t w = 60, std::uint32_t h = 40)
    {
        return Draw(content, w, h).bytes;
    }
    // The first byte of device pixel (x, y), y counted upward.
    int At(std::uint32_t x, std::uint32_t y) const { return m_Target->Pixel(x, m_Target->height - 1 - y)[0]; }
    // Pixels that are not white (gray targets).
    int Inked() const
    {
        int count = 0;
        for (std::uint8_t b : m_Target->bytes)
            count += b != 255;
        return count;
    }
    int Darkest() const { return *std::min_element(m_Target->bytes.begin(), m_Target->bytes.end()); }

    std::unique_ptr<Target> m_Target;
    std::unique_ptr<Renderer> m_Renderer;
};

TEST_F(TextShowing, LayoutAndTextState)
{
    // Outside BT ... ET nothing is shown.
    EXPECT_EQ(Bytes(""), Bytes("/F1 20 Tf (H) Tj"));
    // A Tf of a name not among the fonts keeps the font and takes the size.
    EXPECT_EQ(Bytes("BT /F1 30 Tf 2 5 Td (Hg) Tj ET"), Bytes("BT /F1 10 Tf /Nope 30 Tf 2 5 Td (Hg) Tj ET"));
    // An adjustment of -1000 moves the next glyph one font size on, as Tc does.
    EXPECT_EQ(Bytes("BT /F1 10 Tf 10 Tc (A) Tj 0 Tc (B) Tj ET"), Bytes("BT /F1 10 Tf [(A) -1000 (B)] TJ ET"));
    // Word spacing follows the one-byte code 32 only.
    EXPECT_EQ(Bytes("BT /F1 10 Tf (A) Tj 7 Tc ( ) Tj 0 Tc (B) Tj ET"), Bytes("BT /F1 10 Tf 7 Tw (A B) Tj ET"));
    EXPECT_EQ(Bytes("BT /F1 10 Tf (AB) Tj ET"), Bytes("BT /F1 10 Tf 7 Tw (AB) Tj ET"));
    // Tz 50 halves advances and glyph widths, as a matrix would.
    EXPECT_EQ(Bytes("q 0.5 0 0 1 0 0 cm BT /F1 40 Tf 2 5 Td (AB) Tj ET Q"),
              Bytes("BT 50 Tz /F1 40 Tf 1 5 Td (AB) Tj ET"));
    // The text matrix of T*, ' and " moves by the leading.
    EXPECT_EQ(Bytes("BT /F1 10 Tf 12 TL 2 30 Td T* (A) Tj ET"), Bytes("BT /F1 10 Tf 12 TL 2 30 Td (A) ' ET"));
}

TEST_F(TextShowing, BitmapsBelow38PixelsUprightAndFilled)
{
    struct Case {
        std::string content;
        std::size_t bitmaps;
        std::size_t outlines;
    };
    const Case cases[] = {
        {"BT /F1 37 Tf 2 5 Td (HH) Tj ET", 2, 0},
        {"BT /F1 38 Tf 2 5 Td (HH) Tj ET", 0, 2},
        // Mirrored and quarter turns still qualify; a skew or unequal
        // scales do not.
        {"BT /F1 20 Tf -1 0 0 1 40 5 Tm (HH) Tj ET", 2, 0},
        {"BT /F1 20 Tf 0 1 -1 0 30 5 Tm (HH) Tj ET", 2, 0},
        {"BT /F1 20 Tf 0 -1 -1 0 30 35 Tm (HH) Tj ET", 2, 0},
        {"BT /F1 20 Tf 0.8 0.6 -0.6 0.8 30 5 Tm (HH) Tj ET", 0, 2},
        {"BT /F1 20 Tf 150 Tz 2 5 Td (HH) Tj ET", 0, 2},
        // Other modes, patterns and blend modes take the outlines.
        {"BT /F1 20 Tf 1 Tr 2 5 Td (HH) Tj ET", 0, 2},
        // Below one pixel per em FreeType has no size: outlines.
        {"BT /F1 0.5 Tf 2 5 Td (HH) Tj ET", 0, 2},
    };
    for (const Case& c : cases) {
        Draw(c.content);
        EXPECT_EQ(c.bitmaps, m_Renderer->GetTextCounts().bitmaps) << c.content;
        EXPECT_EQ(c.outlines, m_Renderer->GetTextCounts().outlines) << c.content;
        EXPECT_GT(Inked(), 0) << c.content;
    }
    // A bitmap glyph takes its gray cut, 0.5 giving 127, where a fill rounds.
    Draw("0.5 g BT /F1 30 Tf 2 5 Td (I) Tj ET");
    EXPECT_EQ(127, Darkest());
    Draw("0.5 g BT /F1 50 Tf 2 -5 Td (I) Tj ET", 60, 60);
    EXPECT_EQ(128, Darkest());
    // Glyphs come at their exact size: half a pixel per em inks a quarter of
    // what one pixel per em inks, not as much.
    auto ink = [&](const std::string& size) {
        Draw("BT /F1 " + size + " Tf 2 5 Td (HHHHHHHHHH) Tj ET");
        long long sum = 0;
        for (std::uint8_t b : m_Target->bytes)
            sum += 255 - b;
        return double(sum);
    };
    EXPECT_NEAR(0.25, ink("0.5") / ink("1"), 0.1);
}

TEST_F(TextShowing, OpacityShowsTheSameColourOnEveryTarget)
{
    // Bitmaps (20) and outlines (45) take the fill alpha like any fill.
    for (const std::string size : {"20", "45"}) {
        const std::string content = "/Half gs 0 0 1 rg 0 0 0 1 k BT /F1 " + size + " Tf 2 5 Td (Hm) Tj ET";
        for (ColorSpace cs : {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK}) {
            const Target without = Draw(content, 60, 40, cs, false);
            const Target with = Draw(content, 60, 40, cs, true);
            bool half = false;
            for (std::uint32_t y = 0; y < without.height; ++y)
                for (std::uint32_t x = 0; x < without.width; ++x) {
                    const std::vector<int> a = without.PixelValues(x, y), b = with.PixelValues(x, y);
                    ASSERT_EQ(a, std::vector<int>(b.begin(), b.end() - 1)) << size << " " << int(cs) << " " << x;
                    half = half || (b.back() >= 126 && b.back() <= 128);
                }
            EXPECT_TRUE(half) << size << " " << int(cs);
        }
    }
}

// Glyph bitmaps of strings in turn red, blue, blue at half opacity and red
// at half opacity each take their own string's paint, though the paint is
// made again only when the colour or the opacity changes: each band of the
// drawing holds the bytes of its string drawn alone by a new renderer, and
// its most covered pixel the colour.
TEST_F(TextShowing, EachStringTakesItsOwnPaint)
{
    const char* strings[4] = {"1 0 0 rg (I) Tj", "0 0 1 rg (I) Tj", "/Half gs (I) Tj", "1 0 0 rg (I) Tj"};
    // The state operators of every string, the glyphs of those in `shown`.
    auto content = [&](const std::vector<bool>& shown) {
        std::string text = "BT /F1 20 Tf 2 5 Td ";
        for (int i = 0; i < 4; ++i) {
            std::string op = strings[i];
            if (!shown[std::size_t(i)])
                op = op.substr(0, op.find('(')) + "() Tj";
            text += (i ? " 12 0 Td " : "") + op;
        }
        return text + " ET";
    };
    const Target all = Draw(content({true, true, true, true}), 60, 40, ColorSpace::SRGB);
    ASSERT_EQ(4u, m_Renderer->GetTextCounts().bitmaps);
    std::vector<std::vector<int> > inks;
    for (std::uint32_t band = 0; band < 4; ++band) {
        std::vector<bool> one(4, false);
        one[band] = true;
        const Target alone = Draw(content(one), 60, 40, ColorSpace::SRGB);
        std::vector<int> best = {255, 255, 255};
        for (std::uint32_t y = 0; y < all.height; ++y)
            for (std::uint32_t x = band * 12; x < band * 12 + 12; ++x) {
                const std::vector<int> v = all.PixelValues(x, y);
                ASSERT_EQ(alone.PixelValues(x, y), v) << "string " << band << " at " << x << ", " << y;
                if (v[0] + v[1] + v[2] < best[0] + best[1] + best[2])
                    best = v;
            }
        inks.push_back(best);
    }
    EXPECT_EQ((std::vector<int>{255, 0, 0}), inks[0]);
    EXPECT_EQ((std::vector<int>{0, 0, 255}), inks[1]);
    EXPECT_EQ(inks[2][0], inks[2][1]);
    EXPECT_NEAR(127, inks[2][0], 1);
    EXPECT_EQ(255, inks[2][2]);
    EXPECT_EQ(255, inks[3][0]);
    EXPECT_EQ(inks[3][1], inks[3][2]);
    EXPECT_NEAR(127, inks[3][1], 1);
}

TEST_F(TextShowing, Type3Glyphs)
{
    // d1: the glyph takes the text's colour, whatever its procedure sets,
    // and stays inside the clip; d0 paints in its own colour.
    Draw("0 0 1 rg BT /T3 20 Tf 5 5 Td (a) Tj ET", 60, 40, ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{0, 0, 255}), m_Target->PixelValues(15, 39 - 15));
    Draw("q 0 0 10 40 re W n 0 0 1 rg BT /T3 20 Tf 5 5 Td (a) Tj ET Q", 60, 40, ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{0, 0, 255}), m_Target->PixelValues(7, 39 - 15));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), m_Target->PixelValues(15, 39 - 15));
    Draw("0 0 1 rg BT /T3 20 Tf 5 5 Td (d) Tj ET", 60, 40, ColorSpace::SRGB);
    EXPECT_EQ((std::vector<int>{0, 255, 0}), m_Target->PixelValues(15, 39 - 15));
    // A code without a procedure shows nothing and still advances.
    Draw("BT /T3 10 Tf 5 5 Td (bd) Tj ET");
    EXPECT_EQ(255, At(10, 10));
    EXPECT_LT(At(20, 10), 255);
    EXPECT_TRUE(m_Log.m_Warnings.empty());
    // Invisible text runs no procedure; the state around a glyph is its own.
    Draw("BT /T3 10 Tf 3 Tr 5 5 Td (d) Tj ET");
    EXPECT_EQ(0, Inked());
    Draw("2 w BT /T3 10 Tf 5 5 Td (a) Tj ET 0 30.5 m 60 30.5 l S");
    EXPECT_EQ(0, At(5, 30));
    EXPECT_EQ(255, At(5, 28));
    // A glyph that shows its own font ends there: what its procedure draws
    // before stays, the rest is left out, with one warning for the run
    // however often it tries.
    Draw("BT /T3 10 Tf 5 5 Td (rrrr) Tj ET");
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_STRUCTURE)}, m_Log.LastCodes());
    EXPECT_EQ(0, At(10, 7));
    EXPECT_EQ(0, At(40, 7));
    EXPECT_EQ(255, At(10, 12));
    EXPECT_EQ(0, m_Renderer->GetSavedStatesCount());
}

TEST_F(TextShowing, Type3GlyphsKeptByTheDocument)
{
    // T4: "s" a d1 ring of an 8 x 8 stencil mask, "t" the same ring under
    // Decode [1 0] drawn twice, "g" the ring after d0 in its own green, "f"
    // the ring after d1 with a filled bar beside it.
    auto stencil = [](const std::string& decode) {
        return "BI /IM true /W 8 /H 8 /BPC 1 " + decode + "/F /AHx ID 3C7EFFE7E7FF7E3C> EI";
    };
    const std::string ring = stencil("");
    const std::string resources = "<< /Font << /T4 40 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>";
    const std::vector<std::pair<int, std::string> > objects = {
        {40, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
             "/CharProcs << /s 41 0 R /t 42 0 R /g 43 0 R /f 44 0 R >> "
             "/Encoding << /Type /Encoding /Differences [102 /f /g 115 /s /t] >> /FirstChar 102 /LastChar 116 "
             "/Widths [900 900 0 0 0 0 0 0 0 0 0 0 0 900 900] >>"},
        {41, PdfText::StreamBody("", "900 0 0 0 800 800 d1 q 800 0 0 800 0 0 cm " + ring + " Q")},
        {42, PdfText::StreamBody("", "900 0 0 0 800 800 d1 q 400 0 0 400 0 0 cm " + stencil("/D [1 0] ") +
                                         " Q q 400 0 0 400 400 400 cm " + ring + " Q")},
        {43, PdfText::StreamBody("", "900 0 d0 0 1 0 rg q 800 0 0 800 0 0 cm " + ring + " Q")},
        {44, PdfText::StreamBody("", "900 0 0 0 800 800 d1 q 800 0 0 800 0 0 cm " + ring + " Q 850 0 50 800 re f")}};
    // The same glyphs at fractional positions, in two colours, three sizes,
    // half opacity and mirrored, and the last one across the target's edge.
    std::string content = "BT ";
    for (int i = 0; i < 12; ++i) {
        const std::string size = i % 3 == 0 ? "7" : i % 3 == 1 ? "10" : "13.5";
        content += (i % 2 ? "1 0 0 rg " : "0 0 1 rg ") + std::string(i == 5 ? "/Half gs " : "") + "/T4 " + size +
                   " Tf 1 0 0 " + (i == 7 ? "-1 " : "1 ") + std::to_string(2 + 4.37 * i) + " " +
                   std::to_string(4 + 3.61 * i) + " Tm (ssgtfs) Tj ";
    }
    content += "1 0 0 1 -3 20 Tm (s) Tj ET";
    OpenPage(content, resources, objects);
    for (ColorSpace cs : {ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK}) {
        GlyphCache::Of(TheCore()).Clear();
        Target first(130, 70, cs, cs == ColorSpace::CMYK), second(130, 70, cs, cs == ColorSpace::CMYK),
            off(130, 70, cs, cs == ColorSpace::CMYK);
        std::unique_ptr<Renderer> one(first.Make()), two(second.Make()), uncached(off.Make());
        uncached->SetGlyphCacheEnabled(false);
        const RectAltUS page(0, 0, 130, 70);
        for (Renderer* renderer : {one.get(), two.get(), uncached.get()})
            Run(*renderer, "", Renderer::Options(), nullptr, nullptr, &page);
        EXPECT_EQ(off.bytes, first.bytes) << int(cs);
        EXPECT_EQ(off.bytes, second.bytes) << int(cs);
        // Every glyph is shown; on the second page only "g" (d0), "f" (it
        // fills a path) and the glyph across the edge run their procedures.
        EXPECT_EQ(73u, two->GetTextCounts().type3);
        EXPECT_EQ(73u, uncached->GetTextCounts().type3Procedures);
        EXPECT_EQ(25u, two->GetTextCounts().type3Procedures) << int(cs);
        EXPECT_LT(one->GetTextCounts().type3Procedures, 73u);
    }
    // d1 glyphs take the fill colour, also when drawn from the cache; d0
    // keeps its own. The ring at 10 units per em is 8 pixels across.
    auto colours = [&](const std::string& shown) {
        Draw("BT /T4 10 Tf 1 0 0 rg 2 2 Td (s) Tj 0 0 1 rg 10 0 Td (" + shown + ") Tj ET", 30, 12, ColorSpace::SRGB);
        std::set<std::vector<int> > inks[2];
        for (std::uint32_t y = 0; y < 12; ++y)
            for (std::uint32_t x = 0; x < 30; ++x)
                inks[x < 11 ? 0 : 1].insert(m_Target->PixelValues(x, y));
        return std::make_pair(inks[0], inks[1]);
    };
    for (int pass = 0; pass < 2; ++pass) {
        const auto d1 = colours("s");
        EXPECT_EQ(1u, d1.first.count({255, 0, 0}));
        EXPECT_EQ(1u, d1.second.count({0, 0, 255}));
        EXPECT_EQ(0u, d1.second.count({255, 0, 0}));
        const auto d0 = colours("g");
        EXPECT_EQ(1u, d0.second.count({0, 255, 0}));
        EXPECT_EQ(0u, d0.second.count({0, 0, 255}));
    }
    // Within a small bound the glyphs go and come back: the same pixels.
    GlyphCache& cache = GlyphCache::Of(TheCore());
    cache.SetByteLimit(16u << 10);
    Target bounded(130, 70), off(130, 70);
    std::unique_ptr<Renderer> small(bounded.Make()), uncached(off.Make());
    uncached->SetGlyphCacheEnabled(false);
    Run(*small);
    EXPECT_LE(cache.Bytes(), 16u << 10);
    EXPECT_GT(cache.Bytes(), 0u);
    Run(*uncached);
    EXPECT_EQ(off.bytes, bounded.bytes);
}

// The stencils of d1 glyphs keep to the clip in force, drawn by their
// procedure or from the cache: runs of glyphs across the edges of a
// rectangle and of a triangle, at the first use (which records them) and at
// the next, beside the drawing without the cache; nothing is inked outside
// the clips.
TEST_F(TextShowing, Type3StencilGlyphsKeepToTheClip)
{
    const std::string resources = "<< /Font << /T5 50 0 R >> >>";
    const std::vector<std::pair<int, std::string> > objects = {
        {50, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
             "/CharProcs << /s 51 0 R >> /Encoding << /Type /Encoding /Differences [115 /s] >> "
             "/FirstChar 115 /LastChar 115 /Widths [1000] >>"},
        {51, PdfText::StreamBody("", "1000 0 0 0 1000 1000 d1 q 1000 0 0 1000 0 0 cm "
                                     "BI /IM true /W 8 /H 8 /BPC 1 /F /AHx ID 00FF00FF00FF00FF> EI Q")}};
    const std::string run = "BT /T5 8 Tf 0 0 1 rg 2 14 Td (ssssssssssssssss) Tj 0 -8 Td (ssssssssssssssss) Tj ET ";
    const std::string content = "q 20 10 60 20 re W n " + run + "Q q 90 2 m 128 2 l 128 38 l h W n " + run + "Q";
    OpenPage(content, resources, objects);
    GlyphCache::Of(TheCore()).Clear();
    Target first(130, 40), second(130, 40), off(130, 40);
    std::unique_ptr<Renderer> one(first.Make()), two(second.Make()), uncached(off.Make());
    uncached->SetGlyphCacheEnabled(false);
    const RectAltUS page(0, 0, 130, 40);
    for (Renderer* renderer : {one.get(), two.get(), uncached.get()})
        Run(*renderer, "", Renderer::Options(), nullptr, nullptr, &page);
    EXPECT_EQ(off.bytes, first.bytes);
    EXPECT_EQ(off.bytes, second.bytes);
    EXPECT_LT(two->GetTextCounts().type3Procedures, two->GetTextCounts().type3);
    // Left of the triangle only the rectangle is inked.
    int outside = 0;
    for (std::uint32_t y = 0; y < 40; ++y)
        for (std::uint32_t x = 0; x < 90; ++x)
            outside += second.Pixel(x, 39 - y)[0] != 255 && !(x >= 20 && x < 80 && y >= 10 && y < 30);
    EXPECT_EQ(0, outside);
}

TEST_F(TextShowing, TextClips)
{
    // Mode 7 clips to the glyphs at ET.
    Draw("BT /T3 10 Tf 7 Tr 5 5 Td (a) Tj ET 0 0 60 40 re f");
    EXPECT_EQ(0, At(10, 10));
    EXPECT_EQ(255, At(30, 10));
    EXPECT_EQ(100, Inked());
    Draw("BT /F1 30 Tf 7 Tr 5 5 Td (I) Tj ET 0 0 60 40 re f");
    const int glyph = Inked();
    EXPECT_GT(glyph, 20);
    EXPECT_LT(glyph, 300);
    // The glyphs shown in a clipping mode clip whatever the mode at ET;
    // a text object that shows none in one leaves the clip as it was, also
    // when a clipping mode is in force at ET.
    Draw("BT /F1 30 Tf 7 Tr 5 5 Td (I) Tj 0 Tr ET 0 0 60 40 re f");
    EXPECT_EQ(glyph, Inked());
    Draw("BT /F1 30 Tf 7 Tr ET 0 0 60 40 re f");
    EXPECT_EQ(2400, Inked());
    Draw("BT /F1 30 Tf 5 5 Td (I) Tj 7 Tr ET 0 0 60 40 re f");
    EXPECT_EQ(2400, Inked());
    // Mode 4 fills and clips; without clipping the clip stays.
    Draw("BT /T3 10 Tf 4 Tr 0 0 0 rg 5 5 Td (a) Tj ET 0.5 g 0 0 60 40 re f");
    EXPECT_EQ(128, At(10, 10));
    EXPECT_EQ(255, At(30, 10));
    Renderer::Options noClip;
    noClip.m_ApplyClipping = false;
    Draw("BT /T3 10 Tf 7 Tr 5 5 Td (a) Tj ET 0 0 60 40 re f", 60, 40, ColorSpace::Gray18, false, noClip);
    EXPECT_EQ(2400, Inked());
}

TEST_F(TextShowing, MonitorDrawsTheChosenTextAlone)
{
    ADP::Content::Operators list;
    LoadOperators("BT /F1 10 Tf 2 5 Td (A) Tj (B) Tj (C) Tj ET 0 0 5 5 re f", list);
    std::vector<const ADP::Content::Operator*> shows;
    for (const ADP::Content::Operator* op : list)
        if (op->Type == ADP::Content::OperatorType::TJ)
            shows.push_back(op);
    ASSERT_EQ(3u, shows.size());
    RenderingMonitor monitor(shows[1]);
    Target target(60, 40, ColorSpace::Gray18);
    std::unique_ptr<Renderer> renderer(target.Make());
    renderer->Render(m_Doc->DocCore, RectAltUS(0, 0, 60, 40), CEL::RightAnglesDegs(), Renderer::RectAdjustment::None,
                     list, PageResources(), Renderer::Options(), &monitor, nullptr);
    EXPECT_TRUE(monitor.Reached());
    // A is placed but invisible; the fill is not drawn.
    const std::vector<std::uint8_t> expected = Bytes("BT /F1 10 Tf 2 5 Td 3 Tr (A) Tj 0 Tr (B) Tj (C) Tj ET");
    EXPECT_EQ(target.bytes, expected);

    // A chosen operator outside the list: no text at all.
    ADP::Content::Operators other;
    LoadOperators("(X) Tj", other);
    RenderingMonitor elsewhere(*other.begin());
    Draw("BT /F1 10 Tf 2 5 Td (A) Tj ET", 60, 40, ColorSpace::Gray18, false, Renderer::Options(), &elsewhere);
    EXPECT_EQ(0, Inked());

    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { RenderingMonitor none(nullptr); }));
    ADP::Content::Operators tf;
    LoadOperators("/F1 10 Tf", tf);
    try {
        RenderingMonitor wrong(*tf.begin());
        ADD_FAILURE() << "a Tf was taken";
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
        EXPECT_EQ(L"74", errors.back().GetData(0));
    }
}

// Glyphs at a quarter turn, and turned and mirrored, come from bitmaps of
// the outline turned: on whole pixels, the upright string's pixels turned
// about its origin; between pixels, where the outline filled puts them.
TEST_F(TextShowing, QuarterTurnedGlyphsAreTheUprightOnesTurned)
{
    Draw("BT /F1 12 Tf 1 0 0 1 30 30 Tm (Hg) Tj ET", 60, 60);
    const std::unique_ptr<Target> upright = std::move(m_Target);
    // Tm "0 s2 s1 0": device x = s1 × glyph y, device y = s2 × glyph x.
    const int turns[4][2] = {{-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
    Renderer::Options outlines;
    outlines.m_GlyphBitmaps = false;
    // The ink's weight and centre (x, y) on the target.
    const auto ink = [this](double out[3]) {
        out[0] = out[1] = out[2] = 0;
        for (std::uint32_t y = 0; y < m_Target->height; ++y)
            for (std::uint32_t x = 0; x < m_Target->width; ++x) {
                const double weight = 255 - At(x, y);
                out[0] += weight;
                out[1] += weight * x;
                out[2] += weight * y;
            }
        out[1] /= out[0];
        out[2] /= out[0];
    };
    for (const auto& turn : turns) {
        const int s1 = turn[0], s2 = turn[1];
        const std::string matrix = "0 " + std::to_string(s2) + " " + std::to_string(s1) + " 0 ";
        SCOPED_TRACE(matrix);
        Draw("BT /F1 12 Tf " + matrix + "30 30 Tm (Hg) Tj ET", 60, 60);
        EXPECT_EQ(2u, m_Renderer->GetTextCounts().bitmaps);
        int worst = 0;
        for (int b = -30; b < 30; ++b)
            for (int a = -30; a < 30; ++a) {
                const int x = 30 + (s1 > 0 ? b : -b - 1), y = 30 + (s2 > 0 ? a : -a - 1);
                const int was = upright->Pixel(std::uint32_t(30 + a), std::uint32_t(60 - 1 - (30 + b)))[0];
                worst = std::max(worst, std::abs(At(std::uint32_t(x), std::uint32_t(y)) - was));
            }
        // FreeType sweeps the outline row by row: a turned pixel's coverage
        // may round a level or two apart.
        EXPECT_LE(worst, 2);
        // A quarter and a half pixel off the grid: the bitmaps' ink lies
        // where the outlines' does, to well within a quarter pixel.
        const std::string moved = "BT /F1 12 Tf " + matrix + "30.25 30.5 Tm (Hg) Tj ET";
        double bitmaps[3], filled[3];
        Draw(moved, 60, 60);
        ink(bitmaps);
        Draw(moved, 60, 60, ColorSpace::Gray18, false, outlines);
        EXPECT_EQ(0u, m_Renderer->GetTextCounts().bitmaps);
        ink(filled);
        EXPECT_NEAR(bitmaps[0], filled[0], 0.02 * filled[0]);
        EXPECT_NEAR(bitmaps[1], filled[1], 0.07);
        EXPECT_NEAR(bitmaps[2], filled[2], 0.07);
    }
}

TEST_F(TextShowing, GlyphCacheChangesNoPixel)
{
    // Twelve fonts, more than the document's font cache keeps, each shown
    // twice in turn: with the cache off every glyph is made anew.
    std::string resources = "<< /Font << ";
    std::vector<std::pair<int, std::string> > objects;
    const char* names[] = {"Helvetica", "Times-Roman", "Courier", "Helvetica-Bold", "Times-Bold", "Courier-Bold",
                           "Helvetica-Oblique", "Times-Italic", "Courier-Oblique", "Helvetica", "Times-Roman",
                           "Courier"};
    std::string content = "BT ";
    for (int i = 0; i < 12; ++i) {
        resources += "/F" + std::to_string(i) + " " + std::to_string(20 + i) + " 0 R ";
        objects.push_back({20 + i, "<< /Type /Font /Subtype /Type1 /BaseFont /" + std::string(names[i]) + " >>"});
    }
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 12; ++i)
            content += "/F" + std::to_string(i) + " " + std::to_string(8 + 3 * round) + " Tf 1 0 0 1 " +
                       std::to_string(2 + 30 * round) + " " + std::to_string(3 + 9 * i) + " Tm (Hag) Tj " +
                       (i % 3 == 0 ? "45 Tz" : "100 Tz ");
    content += " ET";
    OpenPage(content, resources + ">> >>", objects);
    Target on(80, 120), off(80, 120);
    std::unique_ptr<Renderer> cached(on.Make()), uncached(off.Make());
    uncached->SetGlyphCacheEnabled(false);
    Run(*cached);
    Run(*cached);
    Run(*uncached);
    Run(*uncached);
    EXPECT_EQ(on.bytes, off.bytes);
    EXPECT_EQ(uncached->GetGlyphsMade(), 2 * cached->GetGlyphsMade());
}

TEST_F(TextShowing, GlyphsAreKeptForTheDocument)
{
    // Two renders of the document, as of two pages: the second makes no
    // glyph the first made, in bitmaps (small) and outlines (large, turned).
    const std::string content = "BT /F1 9 Tf 2 5 Td (Hag Hag) Tj /F1 60 Tf 1 0 0 1 5 40 Tm (Hg) Tj "
                                "0.8 0.6 -0.6 0.8 50 10 Tm /F1 12 Tf (Hg) Tj ET";
    OpenPage(content, kFonts, kFontObjects);
    Target first(100, 100), second(100, 100);
    std::unique_ptr<Renderer> one(first.Make()), two(second.Make());
    Run(*one);
    Run(*two);
    EXPECT_GT(one->GetTextCounts().bitmaps, 0u);
    EXPECT_GT(one->GetTextCounts().outlines, 0u);
    EXPECT_GT(one->GetGlyphsMade(), 0u);
    EXPECT_EQ(0u, two->GetGlyphsMade());
    EXPECT_EQ(first.bytes, second.bytes);
    // The document drops its glyphs with itself: its cache holds the font.
    EXPECT_EQ(1u, GlyphCache::Of(TheCore()).HeldFonts());
}

TEST_F(TextShowing, GlyphCacheKeepsToItsBound)
{
    // Glyphs at 60 sizes fill a small bound many times over; the glyphs in
    // use survive, the bytes stay under it and every pixel stays right.
    std::string content = "BT ";
    for (int size = 4; size < 64; ++size)
        content += "/F1 " + std::to_string(size) + " Tf 1 0 0 1 " + std::to_string(size % 7) + " " +
                   std::to_string(size) + " Tm (Hag) Tj ";
    content += "ET";
    OpenPage(content, kFonts, kFontObjects);
    const std::size_t limit = 64u << 10;
    GlyphCache& cache = GlyphCache::Of(TheCore());
    cache.SetByteLimit(limit);
    Target on(100, 120), again(100, 120), off(100, 120);
    std::unique_ptr<Renderer> cached(on.Make()), repeated(again.Make()), uncached(off.Make());
    uncached->SetGlyphCacheEnabled(false);
    std::size_t most = 0;
    Run(*cached);
    most = std::max(most, cache.Bytes());
    Run(*repeated);
    most = std::max(most, cache.Bytes());
    Run(*uncached);
    EXPECT_LE(most, limit);
    // What went was made again.
    EXPECT_GT(repeated->GetGlyphsMade(), 0u);
    EXPECT_EQ(on.bytes, off.bytes);
    EXPECT_EQ(again.bytes, off.bytes);
    EXPECT_EQ(1u, cache.HeldFonts());
}

TEST_F(TextShowing, GlyphsBeyondTheRecentTableAreFoundAgain)
{
    // 26 letters at 120 sizes and two positions a pixel apart in quarters:
    // some 6,000 bitmaps in the young generation, which the table of recent
    // glyphs, emptied when half full at its largest, cannot all hold. Drawn
    // again, every glyph is found in the tables, none made anew, and every
    // pixel is that of glyphs made each time.
    std::string content = "BT ";
    for (int step = 0; step < 120; ++step)
        content += "/F1 " + std::to_string(4 + step * 0.125) + " Tf 1 0 0 1 " + std::to_string(step % 3 * 0.25) +
                   " " + std::to_string(step % 90) + " Tm (abcdefghijklmnopqrstuvwxyz) Tj 0.25 0 Td (" +
                   "abcdefghijklmnopqrstuvwxyz) Tj ";
    content += "ET";
    OpenPage(content, kFonts, kFontObjects);
    GlyphCache& cache = GlyphCache::Of(TheCore());
    cache.SetByteLimit(GlyphCache::kMaxBytes);
    // A drawing large enough that the bytes' bound keeps them all.
    Target first(1400, 1400, ColorSpace::Gray18), second(1400, 1400, ColorSpace::Gray18),
        off(1400, 1400, ColorSpace::Gray18);
    std::unique_ptr<Renderer> one(first.Make()), two(second.Make()), uncached(off.Make());
    uncached->SetGlyphCacheEnabled(false);
    Run(*one);
    Run(*two);
    Run(*uncached);
    EXPECT_GT(one->GetGlyphsMade(), 4096u);
    EXPECT_EQ(0u, two->GetGlyphsMade());
    EXPECT_EQ(first.bytes, off.bytes);
    EXPECT_EQ(second.bytes, off.bytes);
}

TEST_F(TextShowing, GlyphCacheIsBoundedByTheSizeOfTheDrawing)
{
    // "Hag" at 281 sizes up to 300 pixels: some 4 MB of glyphs.
    std::string content = "BT ";
    for (int size = 20; size <= 300; ++size)
        content += "/F1 " + std::to_string(size) + " Tf 1 0 0 1 0 0 Tm (Hag) Tj ";
    content += "ET";
    OpenPage(content, kFonts, kFontObjects);
    GlyphCache& cache = GlyphCache::Of(TheCore());
    Target small(100, 100, ColorSpace::Gray18), large(1400, 1400, ColorSpace::Gray18);
    std::unique_ptr<Renderer> first(small.Make()), second(large.Make());
    Run(*first);
    EXPECT_LE(cache.Bytes(), GlyphCache::kMinBytes);
    const std::size_t madeSmall = first->GetGlyphsMade();
    // A larger drawing keeps them all: drawn again, none is made anew.
    Run(*second);
    EXPECT_GT(cache.Bytes(), 2 * GlyphCache::kMinBytes);
    EXPECT_LE(cache.Bytes(), std::size_t(1400 * 1400 * GlyphCache::kBytesPerPixel));
    std::unique_ptr<Renderer> third(large.Make());
    Run(*third);
    EXPECT_EQ(0u, third->GetGlyphsMade());
    EXPECT_EQ(843u, madeSmall);
}

TEST_F(TextShowing, GlyphsOutsideTheDrawingOrTheClipShowNothing)
{
    const std::string inside = "BT /F1 20 Tf 20 10 Td (H) Tj ET ";
    // Wholly off each side of the target, and wholly outside a rectangular
    // and a masked clip (a triangle's coverage): the page is as without them.
    const std::string off[] = {
        "BT /F1 20 Tf -30 10 Td (H) Tj 90 0 Td (H) Tj -60 40 Td (H) Tj 0 -80 Td (H) Tj ET",
        "q 0 0 15 40 re W n BT /F1 20 Tf 30 10 Td (H) Tj ET Q",
        "q 0 0 m 15 0 l 0 15 l h W n BT /F1 20 Tf 30 10 Td (H) Tj 0 15 Td (H) Tj ET Q",
    };
    const std::vector<std::uint8_t> alone = Bytes(inside);
    for (const std::string& content : off)
        EXPECT_EQ(alone, Bytes(inside + content)) << content;
    // Partly off the target: the part inside, as the same glyph drawn whole
    // on a wider target shifted by whole pixels.
    Draw("BT /F1 20 Tf -6 10 Td (H) Tj ET");
    const Target cut = *m_Target;
    Draw("1 0 0 1 40 0 cm BT /F1 20 Tf -6 10 Td (H) Tj ET", 100, 40);
    int inked = 0;
    for (std::uint32_t y = 0; y < 40; ++y)
        for (std::uint32_t x = 0; x < 60; ++x) {
            EXPECT_EQ(m_Target->Pixel(x + 40, y)[0], cut.Pixel(x, y)[0]) << x << "," << y;
            inked += cut.Pixel(x, y)[0] != 255;
        }
    EXPECT_GT(inked, 0);
    // Partly outside a clip of whole pixels: the glyph's own pixels up to
    // the clip's edge.
    Draw("BT /F1 20 Tf 20 10 Td (H) Tj ET");
    const Target whole = *m_Target;
    Draw("0 0 26 40 re W n BT /F1 20 Tf 20 10 Td (H) Tj ET");
    for (std::uint32_t y = 0; y < 40; ++y)
        for (std::uint32_t x = 0; x < 60; ++x)
            EXPECT_EQ(x < 26 ? whole.Pixel(x, y)[0] : 255, m_Target->Pixel(x, y)[0]) << x << "," << y;
    // Clipping modes add a glyph to the clip even where it is not painted:
    // one wholly off the page leaves an empty clip, one partly off clips to
    // its part inside.
    Draw("BT /F1 20 Tf 7 Tr -30 10 Td (H) Tj ET 0 0 60 40 re f");
    EXPECT_EQ(0, Inked());
    Draw("BT /F1 20 Tf 4 Tr -30 10 Td (H) Tj ET 0 0 60 40 re f");
    EXPECT_EQ(0, Inked());
    Draw("BT /F1 20 Tf 7 Tr -6 10 Td (H) Tj ET 0 0 60 40 re f");
    EXPECT_GT(Inked(), 10);
    EXPECT_LT(Inked(), 200);
}

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
