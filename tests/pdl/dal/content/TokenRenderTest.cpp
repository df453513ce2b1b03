// Tokens drawn alone: each against the page render of a content that holds
// only that object, drawn as on its own page; the resources of other
// editors' contents; the failures.
#include <cstdlib>

#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextTestSupport.h"
#include "pdl/dal/content/TokenRenderSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using Rendering::Testing::RenderPage;

// The images here are half this size, 300 x 400 pixels. The MediaBox, the 36 dpi of PageImage, the
// size in Alone and the 800 and the halving in ColorAt all rest on this box, so they have to
// change together.
const PDL::RectAltUS kPageBox(0, 0, 600, 800);

// PageImage and Alone yield images of one size, since 600 x 36 / 72 = 300 and 800 x 36 / 72 = 400,
// and that lets Difference compare them byte by byte.
class TokenRenderTest : public TextTest {
protected:
    // The page at half size, as a token alone draws it.
    RgbImage PageImage() { return RenderPage(CorePtr(), 0, 36); }
    static RgbImage Alone(const Token& token, const Token::ContentEditors& editors = Token::ContentEditors())
    {
        // The qualified name is needed: the member hides the namespace's function of the same
        // name, and takes no size or rectangle.
        return Testing::Alone(token, 300, 400, kPageBox, editors);
    }
    // The colour at a point of user space in an image of the whole page.
    static std::vector<int> ColorAt(const RgbImage& image, double x, double y)
    {
        // Rows run from the top while user space runs upwards, so y is flipped: (350, 550) reads
        // column 175, row (800 - 550) / 2 = 125. Points with x = 600 or y = 0 fall just outside
        // the image.
        const std::uint8_t* p = image.At(int(x / 2), int((800 - y) / 2));
        return {p[0], p[1], p[2]};
    }
};

// The largest difference of one byte, and where.
std::string Difference(const RgbImage& a, const RgbImage& b, int& largest)
{
    // An output only: what the caller had in it is discarded. Equal images leave it 0 and name
    // pixel (0, 0).
    largest = 0;
    std::size_t at = 0;
    // Only the length both images share is compared; a difference in size is not reported.
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const int d = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        if (d > largest) {
            largest = d;
            // Three bytes make a pixel, so byte 1000 of an image 300 wide is pixel 333, reported
            // as (33, 1). The strict comparison keeps the first of several equal maxima.
            at = i / 3;
        }
    }
    return "pixel (" + std::to_string(at % a.width) + ", " + std::to_string(at / a.width) + ")";
}

enum class Kind { Vector, Image, Text, Run };

struct AloneCase {
    const char* name;
    // The page, and which object of it is drawn alone: the n-th of its kind
    // (a run: from the n-th TJ through operator `last`).
    std::string page;
    Kind kind;
    // Counted from 0 among the operators of its kind, whereas `last` is a position in the whole
    // operator list. In the run case n = 1 is (One), and operator 7, counting BT as 0, is (Two).
    std::size_t n;
    // The object alone as a page draws it.
    std::string alone;
    // Read for Kind::Run only, so the other cases leave it out.
    std::size_t last = 0;
};

// The length is explicit because the samples contain zero bytes, at which a plain literal would
// end: 2 x 2 pixels of 3 bytes are 12. It has to stand before kAloneCases, which copies it during
// initialization.
const std::string kImage = "BI /W 2 /H 2 /CS /RGB /BPC 8 ID " + std::string("\xff\0\0\0\xff\0\0\0\xff\x80\x80\x80", 12) +
                           " EI";

// `alone` keeps the state that reaches the object and drops what else is painted. Matrices may be
// folded: the inline image's shift by 5 and its offset of 50 become 55. Earlier text on the line
// stays under 3 Tr, which shows nothing but still advances the position, so (BBB) starts where
// (AAA) ends. An empty string means that nothing may be drawn.
const std::vector<AloneCase> kAloneCases = {
    {"a path under a cm, in the stroke colour set before it",
     "1 0 0 RG 0 1 0 rg 0 0 600 800 re f 2 0 0 2 0 0 cm 20 20 50 50 re f 50 300 m 150 350 l S",
     Kind::Vector, 2, "1 0 0 RG 2 0 0 2 0 0 cm 50 300 m 150 350 l S"},
    {"a clip painted with n draws nothing", "0 0 1 rg 10 10 200 200 re W n 0 0 600 800 re f", Kind::Vector, 0, ""},
    {"a clip painted with f is filled", "0 1 0 rg 10 10 200 200 re W f 300 300 50 50 re f", Kind::Vector, 0,
     "0 1 0 rg 10 10 200 200 re f"},
    {"the line state in effect, from a gs and past a closed level",
     "/Round gs 8 w [12 6] 0 d 0 0 1 RG q 20 w 1 0 0 RG Q 100 100 m 300 100 l 300 400 l S 50 50 m 500 50 l S",
     Kind::Vector, 0, "/Round gs 8 w [12 6] 0 d 0 0 1 RG 100 100 m 300 100 l 300 400 l S"},
    {"an image XObject under its cm, without the page around it",
     "0 0 1 rg 0 0 600 800 re f q 200 0 0 100 300 500 cm /Im1 Do Q 0 0 600 80 re f", Kind::Image, 0,
     "q 200 0 0 100 300 500 cm /Im1 Do Q"},
    {"an inline image", "q 1 0 0 1 5 5 cm 0 0 1 rg 0 0 600 800 re f q 100 0 0 100 50 50 cm " + kImage + " Q Q",
     Kind::Image, 0, "q 100 0 0 100 55 55 cm " + kImage + " Q"},
    {"the second TJ of a line, where the first leaves it",
     "0 0 1 rg 0 0 600 100 re f BT /F1 36 Tf 100 600 Td (AAA) Tj (BBB) Tj 0 -40 Td (CCC) Tj ET", Kind::Text, 1,
     "0 0 1 rg BT /F1 36 Tf 100 600 Td 3 Tr (AAA) Tj 0 Tr (BBB) Tj ET"},
    {"text under a cm with the text state of an earlier text object",
     "1 0 0 RG 0 0 1 rg q 2 0 0 2 10 10 cm BT /GS9 gs 2 Tc 9 Tw 80 Tz 3 Ts 2 Tr ET "
     "BT 1 0.2 0 1 20 300 Tm (A B) Tj ET Q BT /F1 20 Tf 300 100 Td (Other) Tj ET",
     Kind::Text, 0,
     "1 0 0 RG 0 0 1 rg q 2 0 0 2 10 10 cm BT /GS9 gs 2 Tc 9 Tw 80 Tz 3 Ts 2 Tr 1 0.2 0 1 20 300 Tm (A B) Tj ET Q"},
    {"a run of two lines joined by T*, with its leading",
     "BT /F1 30 Tf 40 TL 100 500 Td (Before) Tj (One) Tj T* (Two) Tj T* (After) Tj ET", Kind::Run, 1,
     "BT /F1 30 Tf 40 TL 100 500 Td 3 Tr (Before) Tj 0 Tr (One) Tj T* (Two) Tj ET", 7},
};

TEST_F(TokenRenderTest, AnObjectAloneLooksAsOnAPageOfItsOwn)
{
    // Both pages of a case get the same resources, so a name such as /F1 or /Round means the same
    // on each and cannot cause a difference.
    const std::string resources = "<< /Font << /F1 20 0 R /F2 21 0 R >> /XObject << /Im1 30 0 R >> "
                                  "/ExtGState << /Round << /LC 1 /LJ 1 >> /GS9 << /Font [21 0 R 30] >> >> >>";
    const auto image = [](PdfText& pdf) {
        pdf.Stream(30, "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                   std::string("\xff\x80\0\0\x80\xff", 6));
    };
    for (const AloneCase& c : kAloneCases) {
        SCOPED_TRACE(c.name);
        Open(c.page, resources, [&](PdfText& pdf) {
            image(pdf);
            pdf.Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                .Obj(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
        });
        Token::Ptr token;
        switch (c.kind) {
        case Kind::Vector:
            token = Vector(c.n);
            break;
        case Kind::Image:
            token = Picture(c.n);
            break;
        case Kind::Text:
            token = Text(c.n);
            break;
        case Kind::Run:
            token = Run(c.n, c.last);
            break;
        }
        // Drawn before the second Open, which replaces the page the token belongs to.
        const RgbImage alone = Alone(*token);
        Open(c.alone, resources, [&](PdfText& pdf) {
            image(pdf);
            pdf.Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                .Obj(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
        });
        const RgbImage page = PageImage();
        int largest = 0;
        const std::string where = Difference(alone, page, largest);
        // A small tolerance per colour byte, out of 255; `where` names the worst pixel when it is
        // exceeded.
        EXPECT_LE(largest, 8) << where;
        // Without this, two blank images would pass as equal. Ink is demanded exactly when the
        // case expects some, so the clip painted with n has to stay blank.
        EXPECT_EQ(c.alone.empty(), !HasInk(alone));
    }
}

// Page 1 draws a square, text and an image, all in colours of its own
// resources; page 2 has other objects under the same names.
class TokenRenderResourcesTest : public TokenRenderTest {
protected:
    void SetUp() override
    {
        TokenRenderTest::SetUp();
        // One-entry palettes: index 0, chosen by `0 sc`, is red on page 1 and blue on page 2. The
        // colour seen thus tells whose /CS0 or /Im1 was used.
        const std::string red = "/ColorSpace << /CS0 [/Indexed /DeviceRGB 0 <FF0000>] >> /XObject << /Im1 10 0 R >>";
        const std::string blue = "/ColorSpace << /CS0 [/Indexed /DeviceRGB 0 <0000FF>] >> /XObject << /Im1 11 0 R >>";
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 5 0 R "
                    "/Resources << /Font << /F1 20 0 R >> " +
                        red + " >> >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 6 0 R /Resources << " + blue +
                        " >> >>")
            .Stream(5, "", "/CS0 cs 0 sc 10 10 100 100 re f BT /F1 72 Tf 200 200 Td (HH) Tj ET "
                           "q 100 0 0 100 300 500 cm /Im1 Do Q")
            .Stream(6, "", "")
            .Stream(10, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                    std::string("\xff\0\0", 3))
            .Stream(11, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                    std::string("\0\0\xff", 3))
            .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .XRef("/Size 21 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 5);
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
        TheCore().TakeSnapshot();
        // Page 2 draws nothing itself; its editor serves only as another source of resources.
        m_Other.push_back(
            ContentEditor::Ptr(new ContentEditor(CorePtr(), TheCore().GetContent(TheCore().PageList().at(1)))));
    }
    void TearDown() override
    {
        // The editors go before the base fixture tears down, in the reverse order of SetUp.
        m_Other.clear();
        TokenRenderTest::TearDown();
    }
    // Whether the object's pixels are red and whether any is blue.
    static std::pair<bool, bool> RedAndBlue(const RgbImage& image)
    {
        // Each flag means at least one such pixel, not all of them. White and edge pixels blended
        // with it, such as (255, 127, 127), count as neither.
        bool red = false, blue = false;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.At(x, y);
                red = red || (p[0] > 200 && p[1] < 50 && p[2] < 50);
                blue = blue || (p[0] < 50 && p[1] < 50 && p[2] > 200);
            }
        return std::make_pair(red, blue);
    }

    Token::ContentEditors m_Other;
};

TEST_F(TokenRenderResourcesTest, PathsAndImagesTakeTheFirstSourceAndTextItsOwn)
{
    const std::pair<bool, bool> red(true, false), blue(false, true);
    // The order matters: the checks below address path, text and image by index.
    const Token::Ptr tokens[] = {Vector(0), Text(0), Picture(0)};
    for (const Token::Ptr& token : tokens)
        EXPECT_EQ(red, RedAndBlue(Alone(*token))) << int(token->GetType());
    // With page 2's editor passed, the path and the image turn blue, while the text keeps the
    // colour of its own page.
    EXPECT_EQ(blue, RedAndBlue(Alone(*tokens[0], m_Other)));
    EXPECT_EQ(red, RedAndBlue(Alone(*tokens[1], m_Other)));
    EXPECT_EQ(blue, RedAndBlue(Alone(*tokens[2], m_Other)));
    // Each draws only itself.
    EXPECT_EQ((std::vector<int>{255, 255, 255}), ColorAt(Alone(*tokens[0]), 350, 550));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), ColorAt(Alone(*tokens[2]), 50, 50));
    EXPECT_EQ((std::vector<int>{255, 0, 0}), ColorAt(Alone(*tokens[2]), 350, 550));
}

TEST_F(TokenRenderResourcesTest, RefusedDrawingsLeaveTheBufferAlone)
{
    const Token::Ptr tokens[] = {Vector(0), Text(0), Picture(0)};
    for (const Token::Ptr& token : tokens) {
        SCOPED_TRACE(int(token->GetType()));
        // The fill of 7 marks the buffer, so a refused call that had already cleared or painted
        // part of it would show up in the comparisons.
        RgbImage image(30, 40, 7);
        const auto draw = [&](const Token::ContentEditors& editors) {
            token->Render(TestTarget(image.pixels.data(), 30, 40, ColorSpace::SRGB, false, -90), {}, kPageBox, kPageBox,
                          CEL::RightAnglesDegs(0, true), editors);
        };
        // A copy, so that m_Other stays usable for the next token. The null follows a valid
        // editor, so finding a usable first source must not be enough to pass.
        Token::ContentEditors withNull = m_Other;
        withNull.push_back(ContentEditor::Ptr());
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { draw(withNull); }).GetCode());
        EXPECT_EQ(RgbImage(30, 40, 7).pixels, image.pixels);
        // Gives the deletion an undo step of its own, which the Undo below takes back so that the
        // same token can draw again.
        TheCore().TakeSnapshot();
        token->Delete();
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { draw({}); }).GetCode());
        EXPECT_EQ(RgbImage(30, 40, 7).pixels, image.pixels);
        TheCore().Undo(true);
        draw({});
        // The counterpart of the checks above: the same call does write once the token is live, so
        // the unchanged buffers were due to the refusals.
        EXPECT_NE(RgbImage(30, 40, 7).pixels, image.pixels);
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
