// Watermarks from text and from images: their appearance forms, rotation,
// fixed print and opacity; and a saved text watermark as the peers read and
// draw it. Also the 3D and trap-network kinds made on a page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cmath>
#include <limits>

#include "pdl/adp/Date.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_FixedPrint.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/TrapNet.h"
#include "pdl/dal/annotations/Watermark.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/images/Image.h"
#include "pdl/dal/media/ThreeD.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Drives watermarks through the document layer and checks them at three levels: the annotation
// dictionary with its appearance form, the values the getters give back, and the saved file as
// command-line tools see it. Documents come from Make, which writes a small PDF by hand so that
// incomplete annotations can be read, or from NewDocument, whose first page takes marks through
// AddRootWatermark. The static helpers reach below the getters to the form's matrix and content,
// so a setter can be checked against what it wrote. Tests that look at a file must save it before
// they run a tool on its path.
typedef Annotation::FormHandle FormHandle;
typedef Annotation::ColorRGB ColorRGB;
typedef Watermark::Alignment Alignment;
typedef std::array<double, 6> Six;

::testing::AssertionResult Near(const Six& want, const Six& got, double tolerance = 1e-9)
{
    // The test is written as a negated <= so that a NaN element fails: a comparison with NaN is
    // false, and a plain > would let it pass. Tolerance 0 asks for equal values. The first element
    // that differs ends the loop, and its index follows the whole matrix in the message.
    for (int i = 0; i < 6; ++i)
        if (!(std::fabs(want[i] - got[i]) <= tolerance))
            return ::testing::AssertionFailure() << "[" << got[0] << " " << got[1] << " " << got[2] << " " << got[3]
                                                 << " " << got[4] << " " << got[5] << "] at " << i;
    return ::testing::AssertionSuccess();
}

ColorRGB Rgb(double r, double g, double b)
{
    return ColorRGB({r, g, b});
}

// GoogleTest builds a new fixture for each test, so the file counter starts at 0 again and no
// document is carried from one test to the next.
class WatermarkTest : public DalTest {
protected:
    // A 300 x 300 page whose watermarks (objects 10 on) carry the given
    // entries; form 20 is the unit square drawn 200 x 100, 21 a unit square
    // without resources, 22 one with a graphics state lacking alpha.
    Document::Ptr Make(const std::vector<std::string>& marks)
    {
        PdfText pdf;
        std::string refs;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            // Object numbers and the order in /Annots run together: three marks become objects 10,
            // 11 and 12 and have index 0, 1 and 2 in At. The forms begin at object 20, so at most
            // ten marks fit before two objects share a number.
            refs += std::to_string(10 + i) + " 0 R ";
            // A mark that brings its own /Rect keeps it; otherwise it gets one 200 wide and 100
            // high, the size at which form 20 is drawn. Placing that form in this rectangle
            // therefore needs a shift and no scaling.
            const std::string rect = marks[i].find("/Rect") == std::string::npos ? "/Rect [50 50 250 150] " : "";
            pdf.Obj(10 + i, "<< /Type /Annot /Subtype /Watermark " + rect + marks[i] + " >>");
        }
        // The page object can only be written once the loop is done, as its /Annots array takes
        // the finished list of references. /Size is 24 because the highest object number is 23; a
        // further form has to raise it.
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>")
            .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Matrix [200 0 0 100 0 0]",
                    "0 g 0 0 1 1 re f")
            .Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 g 0 0 1 1 re f")
            .Stream(22,
                    "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /ExtGState << /A << /LW 2 >> >> >>",
                    "/A gs 0 g 0 0 1 1 re f")
            .Stream(23,
                    "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /ExtGState << /A << /CA 0.2 /ca 0.6 "
                    ">> /B << /CA 1 /ca 1 >> >> >>",
                    "/A gs 0 g 0 0 1 1 re f")
            .XRef("/Size 24 /Root 1 0 R");
        // The counter keeps the names apart when one test makes several documents: in0.pdf, then
        // in1.pdf.
        return OpenBytes(pdf.Text(), 0, "in" + std::to_string(m_Made++) + ".pdf");
    }
    int m_Made = 0;

    // The page number counts from 1, the annotation index from 0. An index past the end throws
    // from at(), while an annotation of another class gives a null pointer through the dynamic
    // cast.
    static Watermark::Ptr At(const Document::Ptr& doc, std::size_t index)
    {
        return boost::dynamic_pointer_cast<Watermark>(doc->GetPage(1)->GetRootAnnotations().at(index));
    }
    // The local handle ends with the function, so the reference is good only while something else,
    // here the document under test, still holds the dictionary.
    static ADP::Dictionary_Annotation& Dict(const Annotation& a)
    {
        Annotation::AnnotHandle handle = a.GetAnnotADP();
        return *handle.operator->();
    }
    // Meant for marks that have an /AP entry. For the others the tests ask Dict(...).AP.IsEmpty()
    // instead of reaching through the empty value.
    static ADP::Dictionary_Appearance& AP(const Annotation& a) { return *Dict(a).AP.operator->(); }
    // The matrix is returned by value, so one taken before SetRotation does not change with the
    // form.
    static Six MatrixOf(const FormHandle& form) { return FormHandle(form)->Matrix; }
    static std::string Content(const FormHandle& form) { return Compact(FormHandle(form)->m_Data.Get()); }

    // Adds one more mark to page 1 at each call, with the rectangle, the font and the size 24
    // fixed. The defaults give an unturned, opaque red text with normal line spacing, so a caller
    // names just what it varies.
    static Watermark::Ptr Text(const Document::Ptr& doc, const std::wstring& text, Alignment alignment,
                               double angle = 0, double opacity = 1, ColorRGB color = Rgb(1, 0, 0),
                               double spacing = 1)
    {
        const Font::Ptr font = doc->AddStandardFont(StandardFont::Helvetica);
        return doc->GetPage(1)->AddRootWatermark(PDL::RectAltUS(100, 100, 400, 300), text, font, 24, color,
                                                 alignment, spacing, PDL::AngleDegs(angle), opacity, L"");
    }
};

TEST_F(WatermarkTest, TextWatermarkLayout)
{
    const Document::Ptr doc = NewDocument();
    const Font::Ptr font = doc->AddStandardFont(StandardFont::Helvetica);
    PDL::RectAltTS fontBox;
    font->GetBoundingBox(fontBox);
    // Font measures are in units of the font size. H is the height of the font's box, and L the
    // distance between baselines at spacing 1. If a box ran from -0.2 to 1.0, H would be 1.2 and L
    // 28.8: the first baseline would lie at 28.8 + 4.8 = 33.6, the second at 4.8, and the two
    // lines would fill a height of 57.6.
    const double S = 24, lly = fontBox.y1, H = fontBox.y2 - fontBox.y1, L = S * H;
    const FontKit::BasicFont::Ptr model = doc->GetCore()->Fonts.CacheFont(font->GetFontADP());
    // The expected widths come from the same cached font model as the document's font, so the test
    // holds whichever metrics the library has for Helvetica.
    const double wI = model->GetWidth("I") * S, wWW = 2 * model->GetWidth("W") * S;

    // One character, a line feed and two characters, centred: the wider
    // second line carries no adjustment, the first moves right by half the
    // difference.
    const Watermark::Ptr mark = Text(doc, L"I\nWW", Alignment::Center);
    const FormHandle normal = AP(*mark).N;
    EXPECT_EQ((Six{1, 0, 0, 1, 0, 0}), MatrixOf(normal));
    ADP::Content::Operators operators;
    ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(FormHandle(normal)->m_Data.Get()), 7, false,
                       operators);
    std::vector<ADP::Content::Operator*> ops(operators.begin(), operators.end());
    // The casts below are unchecked and rest on this order: rg, BT, Tf, Td, TJ, Td, TJ, ET. The
    // count is asserted first, so that a shorter stream stops the test before an index runs past
    // the end.
    ASSERT_EQ(8u, ops.size()) << Content(normal);
    // Text needs its namespace here because the fixture's own static Text hides it inside a member
    // function. The 21 characters compared are the colour, the start of the text object and the
    // font choice.
    EXPECT_EQ("1 0 0 rg BT /F0 24 Tf", Compact(DAL::Testing::Text(operators)).substr(0, 21));
    const auto* first = static_cast<const ADP::Content::Operator_Td*>(ops[3]);
    // The first baseline is one line step above the second, and the second is raised by the font's
    // descent (lly is negative for a font with descenders), so the lowest strokes touch y = 0.
    EXPECT_NEAR(L - lly * S, first->OffsetY, 1e-9);
    const auto* line1 = static_cast<const ADP::Content::Operator_TJ*>(ops[4]);
    ASSERT_EQ(2u, line1->Items.size());
    EXPECT_NEAR((wWW - wI) / 2 / S, line1->Items[0].Adjustment, 1e-12);
    EXPECT_EQ("I", line1->Items[1].Str);
    EXPECT_NEAR(-L, static_cast<const ADP::Content::Operator_Td*>(ops[5])->OffsetY, 1e-9);
    const auto* line2 = static_cast<const ADP::Content::Operator_TJ*>(ops[6]);
    ASSERT_EQ(1u, line2->Items.size());
    EXPECT_EQ("WW", line2->Items[0].Str);
    // The box is measured in the form's own space, before any rotation: as wide as the widest line
    // and as high as one line step plus one font box.
    const std::array<double, 4> bbox = FormHandle(normal)->BBox;
    EXPECT_NEAR(0, bbox[0], 1e-9);
    EXPECT_NEAR(0, bbox[1], 1e-9);
    EXPECT_NEAR(wWW, bbox[2], 1e-9);
    EXPECT_NEAR(L + H * S, bbox[3], 1e-9);
    // Full opacity needs no graphics state, which is also why the operators above start with the
    // colour and not with gs. The font is the document's own object, named by reference and not
    // copied.
    EXPECT_TRUE(FormHandle(normal)->Resources->ExtGState().Entries.empty());
    EXPECT_EQ(font->GetFontADP().GetRef(), FormHandle(normal)->Resources->Font().Entries.at("F0").GetRef());

    // Left: no adjustments; a gray colour is one `g`; a trailing line feed
    // is one more, empty line; line spacing 0 keeps one baseline.
    const Watermark::Ptr left = Text(doc, L"AB\n", Alignment::Left, 0, 1, Rgb(128 / 255.0, 128 / 255.0, 128 / 255.0), 0);
    const std::string text = Content(AP(*left).N);
    // 128 / 255 is 0.50196 to five places. Finding it at position 0 shows that the colour comes
    // first and is opaque, with no gs before it.
    EXPECT_EQ(0u, text.find("0.50196")) << text;
    EXPECT_NE(std::string::npos, text.find("[ (AB) ] TJ 0 0 Td [ () ] TJ ET")) << text;

    // Angle 90 turns clockwise; 720 is not quite unturned and is written.
    EXPECT_TRUE(Near({0, -1, 1, 0, 0, 0}, MatrixOf(AP(*Text(doc, L"X", Alignment::Left, 90)).N), 1e-14));
    const Six full = MatrixOf(AP(*Text(doc, L"X", Alignment::Left, 720)).N);
    EXPECT_TRUE(Near({1, 0, 0, 1, 0, 0}, full, 1e-13));
    // The sine of 720 degrees, worked out in double, is a tiny number and not 0. That it is still
    // there shows that the angle is used as given and not first brought down to 0.
    EXPECT_NE(0, full[1]);
}

TEST_F(WatermarkTest, ConstructorsRefuseBadArguments)
{
    const Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    const Font::Ptr font = doc->AddStandardFont(StandardFont::Helvetica);
    const PDL::RectAltUS rect(0, 0, 10, 10);
    // The alignment comes in as an int so that a value outside the enumeration can be passed. Each
    // row below spoils one argument and leaves the rest valid, so the code returned belongs to
    // that argument.
    const auto text = [&](const std::wstring& t, Font::Ptr f, double size, ColorRGB color, int alignment,
                          double opacity) {
        return LastCode([&] {
            page->AddRootWatermark(rect, t, f, size, color, static_cast<Alignment>(alignment), 1, PDL::AngleDegs(0),
                                   opacity, L"");
        });
    };
    const ColorRGB none(std::vector<double>{});
    EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"", font, 10, Rgb(0, 0, 0), 0, 1));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"a", Font::Ptr(), 10, Rgb(0, 0, 0), 0, 1));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"a", font, 0, Rgb(0, 0, 0), 0, 1));
    // NaN compares false with everything, so a check written as size <= 0 would not catch it; it
    // has its own row here, and again among the opacities.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"a", font, std::nan(""), Rgb(0, 0, 0), 0, 1));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"a", font, 10, none, 0, 1));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"a", font, 10, Rgb(0, 0, 0), 3, 1));
    for (double opacity : {0.0, 1.5, std::nan("")})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), text(L"a", font, 10, Rgb(0, 0, 0), 0, opacity));
    const auto image = [&](Image::Ptr i, double w, double opacity) {
        return LastCode([&] { page->AddRootWatermark(rect, i, PDL::SizeUS{w, 10}, PDL::AngleDegs(0), opacity, L""); });
    };
    const std::uint8_t gray[4] = {0, 85, 170, 255};
    // The first three numbers are the width, the bytes per row and the height: two rows of two
    // grey pixels make the four bytes passed. The bitmap itself is valid, so the refusals below
    // come from the size, the opacity or the angle.
    const Image::Ptr bitmap = doc->AddImage(2, 2, 2, ColorSpace::Gray22, 8, gray, 4, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), image(Image::Ptr(), 10, 1));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), image(bitmap, 0, 1));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), image(bitmap, 10, 0));
    // An infinite angle is refused at once.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  page->AddRootWatermark(rect, bitmap, PDL::SizeUS{10, 10},
                                         PDL::AngleDegs(std::numeric_limits<double>::infinity()), 1, L"");
              }));
    // Infinity less 360 is still infinity, so code that brings an angle into range by repeated
    // steps would not come to an end. The time limit is wide enough for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // None of them left an annotation behind.
    EXPECT_TRUE(page->GetRootAnnotations().empty());
}

// The image's own object is drawn: one image in the saved file.
TEST_F(WatermarkTest, ImageWatermarkSharesTheImageObject)
{
    const Document::Ptr doc = NewDocument();
    // 16 by 8 pixels of three bytes make 384 bytes, with 48 to a row. The values wrap at 256, so
    // neighbouring pixels differ and the image is not one flat colour.
    std::vector<std::uint8_t> rgb(16 * 8 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i * 7);
    const Image::Ptr bitmap =
        doc->AddImage(16, 48, 8, ColorSpace::SRGB, 8, rgb.data(), rgb.size(), 0, 0, 0, 0, nullptr, 0);
    const Watermark::Ptr mark = doc->GetPage(1)->AddRootWatermark(PDL::RectAltUS(100, 100, 300, 200), bitmap,
                                                                  PDL::SizeUS{200, 100}, PDL::AngleDegs(0), 0.5, L"");
    const FormHandle normal = AP(*mark).N;
    EXPECT_EQ("/GS0 gs /Im0 Do", Content(normal));
    // An image is painted into the unit square, so the form's box is 0 0 1 1 and the requested
    // size of 200 x 100 stands in the matrix alone.
    EXPECT_EQ((std::array<double, 4>{0, 0, 1, 1}), FormHandle(normal)->BBox);
    EXPECT_EQ((Six{200, 0, 0, 100, 0, 0}), MatrixOf(normal));
    // Equal object numbers show that the form refers to the image added to the document and holds
    // no copy of it.
    EXPECT_EQ(bitmap->GetImageADP().GetObjID().objNo,
              FormHandle(normal)->Resources->XObject().EntriesA.at("Im0").GetObjID().objNo);
    EXPECT_NEAR(0.5, mark->GetOpacity(), 0);
    EXPECT_NEAR(0, mark->GetRotation().value, 1e-9);
    const PDL::RectAltC box = mark->GetRectC();
    // With an appearance GetRectC gives the form's box before its matrix, not the annotation's
    // /Rect. The rotation test shows the other case, a mark without a usable appearance.
    EXPECT_EQ("0 0 1 1", BoxText(PDL::RectAltUS(box.x1, box.y1, box.x2, box.y2)));

    const std::string path = FilePath("image.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    const std::string list = RunCommand("pdfimages -list '" + path + "' 2>&1");
    // A header of two lines, then one line per image.
    EXPECT_EQ(3, std::count(list.begin(), list.end(), '\n')) << list;
}

TEST_F(WatermarkTest, RotationOfTheAppearance)
{
    // Three cases: a normal and a rollover entry sharing form 20, no appearance at all, and an /N
    // that is a dictionary of states holding just /Off.
    const Document::Ptr doc =
        Make({"/AP << /N 20 0 R /R 20 0 R >>", "", "/AP << /N << /Off 21 0 R >> >>"});
    const Watermark::Ptr mark = At(doc, 0);
    EXPECT_NEAR(0, mark->GetRotation().value, 1e-12);
    const auto placed = mark->GetTransMtxF();
    // The form's matrix makes the unit square 200 x 100 at the origin. The rectangle starts at 50,
    // 50 and has the same size, so placing the form adds only the shift.
    EXPECT_TRUE(Near({200, 0, 0, 100, 50, 50}, {placed.a, placed.b, placed.c, placed.d, placed.e, placed.f}));
    mark->SetRotation(PDL::AngleDegs(0));
    // Setting the angle the mark already has leaves it alone; even the modification date /M is not
    // written.
    EXPECT_TRUE(Dict(*mark).M.IsEmpty());

    // /N and /R name one form: it is turned once.
    mark->SetRotation(PDL::AngleDegs(90));
    // The interface counts clockwise and the entry counts the other way, so 90 is stored as 360 -
    // 90 = 270.
    EXPECT_EQ(270, Dict(*mark).Stamp_Rotate);
    EXPECT_NEAR(90, mark->GetRotation().value, 1e-9);
    // The scaling 200 0 0 100 followed by a clockwise quarter turn gives 0 -200 100 0. A second
    // turn of the shared form would give -200 0 0 -100 instead.
    EXPECT_TRUE(Near({0, -200, 100, 0, 0, 0}, MatrixOf(AP(*mark).N), 1e-12));
    // The rectangle turns about its centre at 150, 100. Its sides of 200 and 100 change places,
    // which gives 100 to 200 across and 0 to 200 up.
    const PDL::RectAltUS r = mark->GetRect();
    EXPECT_NEAR(100, r.x1, 1e-9);
    EXPECT_NEAR(0, r.y1, 1e-9);
    EXPECT_NEAR(200, r.x2, 1e-9);
    EXPECT_NEAR(200, r.y2, 1e-9);

    // Without appearance, or without "On": no rotation, nothing to turn.
    for (std::size_t i : {1, 2}) {
        const Watermark::Ptr bare = At(doc, i);
        EXPECT_EQ(0, bare->GetRotation().value);
        bare->SetRotation(PDL::AngleDegs(90));
        EXPECT_EQ(0, Dict(*bare).Stamp_Rotate);
        const auto t = bare->GetTransMtxF();
        EXPECT_TRUE(Near({1, 0, 0, 1, 0, 0}, {t.a, t.b, t.c, t.d, t.e, t.f}, 0));
        const PDL::RectAltC c = bare->GetRectC();
        // With no form to measure, GetRectC falls back on /Rect. Opacity has no such fallback and
        // reports a structure error.
        EXPECT_EQ("50 50 250 150", BoxText(PDL::RectAltUS(c.x1, c.y1, c.x2, c.y2)));
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { bare->GetOpacity(); }));
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { mark->SetRotation(PDL::AngleDegs(std::numeric_limits<double>::infinity())); }));

    // Saved: /Rotate is a watermark entry too, and 0 is left out.
    const std::string path = FilePath("turned.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    // The mark is looked up by number, which relies on saving to keep the number 10 it had in the
    // input.
    EXPECT_NE(std::string::npos, Qpdf("--show-object=10 " + path).find("/Rotate 270"));
    // SetRotation takes the final angle and not a further turn: 0 after 90 brings the mark back
    // upright, and the entry goes.
    mark->SetRotation(PDL::AngleDegs(0));
    doc->SaveTo(FileStream(FilePath("unturned.pdf"), true), nullptr);
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=10 " + FilePath("unturned.pdf")).find("/Rotate"));
}

TEST_F(WatermarkTest, FixedPrintFollowsTheRectangle)
{
    // The third mark refers to object 30, which the file does not define. PDF takes such a
    // reference as null, and the document has to open and save with it.
    const Document::Ptr doc = Make({"/FixedPrint << /Type /FixedPrint /Matrix [1 0 0 1 10 20] /H 0.1 /V 0.2 >>",
                                    "", "/FixedPrint 30 0 R"});
    const Watermark::Ptr mark = At(doc, 0);
    // The rectangle grows from 200 x 100 to 400 x 200, a factor of 2 each way. The matrix shift
    // 10, 20 becomes 20, 40 and the shares 0.1, 0.2 become 0.2, 0.4. Doubling is exact in binary,
    // so the comparisons allow no tolerance.
    mark->SetRect(PDL::RectAltUS(50, 50, 450, 250));
    const auto m = mark->GetFixedPrintMatrix();
    EXPECT_TRUE(Near({1, 0, 0, 1, 20, 40}, {m.a, m.b, m.c, m.d, m.e, m.f}, 0));
    EXPECT_EQ(std::make_pair(0.2, 0.4), mark->GetFixedPrintTranslation());
    // To a rectangle without width /H follows to 0; from it there is no
    // scale, and the entries stay as they are (not 0 times infinity).
    mark->SetRect(PDL::RectAltUS(50, 50, 50, 250));
    EXPECT_EQ(std::make_pair(0.0, 0.4), mark->GetFixedPrintTranslation());
    mark->SetRect(PDL::RectAltUS(50, 50, 150, 250));
    EXPECT_EQ(std::make_pair(0.0, 0.4), mark->GetFixedPrintTranslation());
    mark->SetFixedPrintTranslation(0, 0);
    // A translation of 0, 0 removes the whole /FixedPrint dictionary, the matrix included, and the
    // getter then answers with the identity.
    EXPECT_TRUE(Dict(*mark).Watermark_FixedPrint.IsEmpty());
    const auto identity = mark->GetFixedPrintMatrix();
    EXPECT_TRUE(Near({1, 0, 0, 1, 0, 0}, {identity.a, identity.b, identity.c, identity.d, identity.e, identity.f}, 0));

    // None yet: the identity creates nothing, a translation creates one.
    const Watermark::Ptr plain = At(doc, 1);
    plain->SetRect(PDL::RectAltUS(0, 0, 10, 10));
    plain->SetFixedPrintMatrix(PDL::MatrixUS2US());
    EXPECT_TRUE(Dict(*plain).Watermark_FixedPrint.IsEmpty());
    plain->SetFixedPrintTranslation(0.1, 0);
    const std::string path = FilePath("fixed.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    const std::string shown = Qpdf("--show-object=11 " + path);
    EXPECT_NE(std::string::npos, shown.find("/H 0.1")) << shown;
    // Entries at their default are left out: V is 0 and the matrix is the identity, so /H stands
    // alone.
    EXPECT_EQ(std::string::npos, shown.find("/V")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/Matrix")) << shown;
    plain->SetFixedPrintTranslation(0, 0);
    EXPECT_TRUE(Dict(*plain).Watermark_FixedPrint.IsEmpty());
}

TEST_F(WatermarkTest, OpacityThroughTheGraphicsStates)
{
    // The first mark pairs a form without resources with one whose graphics state has no alpha.
    // The second pairs a form with two graphics states and one with none.
    const Document::Ptr doc = Make({"/AP << /N 21 0 R /R 22 0 R >>", "/AP << /N 23 0 R /R 20 0 R >>"});
    const Watermark::Ptr mark = At(doc, 0);
    EXPECT_EQ(1, mark->GetOpacity());
    mark->SetOpacity(0.5);
    EXPECT_EQ(0.5, mark->GetOpacity());
    EXPECT_EQ(0u, Content(AP(*mark).N).find("/GS0 gs"));
    // /R had a graphics state without alpha: it got "GS0" too.
    EXPECT_EQ(0.5, FormHandle(AP(*mark).R)->Resources->ExtGState().Entries.at("GS0")->CA->GetAsDouble());
    // Going back to 1 clears the alpha but keeps GS0 and the gs operator that names it. Taking the
    // entry away while the content still calls it would leave a dangling name.
    mark->SetOpacity(1);
    EXPECT_EQ(1, mark->GetOpacity());
    const auto gs0 = FormHandle(AP(*mark).N)->Resources->ExtGState().Entries.at("GS0");
    EXPECT_TRUE(gs0->CA.IsEmpty());
    EXPECT_FALSE(gs0->AIS.IsEmpty());
    EXPECT_EQ(0u, Content(AP(*mark).N).find("/GS0 gs"));
    for (double bad : {-0.1, 1.5})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { mark->SetOpacity(bad); }));

    // The first graphics state tells; opacity 1 then clears both, and a
    // rollover form without graphics states is already opaque: no error,
    // no change, kept.
    const Watermark::Ptr states = At(doc, 1);
    // 0.4 is midway between the /CA of 0.2 and the /ca of 0.6 in state A. State B, with both at 1,
    // has no say although it is in the same resources.
    EXPECT_NEAR(0.4, states->GetOpacity(), 1e-12);
    states->SetOpacity(1);
    EXPECT_EQ(1, states->GetOpacity());
    ASSERT_FALSE(AP(*states).R.IsEmpty());
    EXPECT_EQ("0 g 0 0 1 1 re f", Content(AP(*states).R));
    EXPECT_TRUE(FormHandle(AP(*states).R)->Resources.IsEmpty());
}

// "DRAFT" at 45 degrees, half opaque: its text as the peers extract it, and
// its drawing by the three renderers. In Helvetica each renderer draws its
// own substitute, whose heavier or lighter strokes put one tile past its
// allowance and shift blocks by a pixel or more at this size, so the ink and
// placement criteria are asked of the same face embedded.
TEST_F(WatermarkTest, TextWatermarkAsThePeersReadAndDrawIt)
{
    const std::string embedded = (std::filesystem::path(QVT_BUILD_DIR) / "res/Fonts/LiberationSans-Regular.ttf").string();
    for (int pass = 0; pass < 2; ++pass) {
        const Document::Ptr doc = NewDocument();
        const Page::Ptr page = doc->GetPage(1);
        const PDL::RectAltUS media = page->GetMediaBox();
        // The first pass leaves Helvetica to each renderer. The second embeds one font file, so
        // all three draw the same outlines.
        const Font::Ptr font = pass == 0 ? doc->AddStandardFont(StandardFont::Helvetica)
                                         : doc->AddFont(std::wstring(embedded.begin(), embedded.end()), true);
        const Watermark::Ptr mark = page->AddRootWatermark(
            PDL::RectAltUS(media.x1 + 100, media.y1 + 300, media.x1 + 400, media.y1 + 600), L"DRAFT", font, 60,
            Rgb(1, 0, 0), Alignment::Left, 1, PDL::AngleDegs(45), 0.5, L"");
        const FormHandle normal = AP(*mark).N;
        // At 45 degrees sine and cosine are both 0.7071. The minus sign in the second element
        // marks the clockwise turn.
        EXPECT_TRUE(Near({0.7071067811865476, -0.7071067811865476, 0.7071067811865476, 0.7071067811865476, 0, 0},
                         MatrixOf(normal), 1e-12));
        EXPECT_EQ(0.5, mark->GetOpacity());
        EXPECT_NEAR(45, mark->GetRotation().value, 1e-9);

        const std::string path = FilePath("draft" + std::to_string(pass) + ".pdf");
        doc->SaveTo(FileStream(path, true), nullptr);
        ASSERT_TRUE(QpdfChecks(path));
        // pdftotext gives turned text a letter a line.
        std::string extracted = RunCommand("pdftotext -raw '" + path + "' - 2>&1");
        // Taking out all white space joins the letters again, so the word is found however the
        // lines were split.
        extracted.erase(std::remove_if(extracted.begin(), extracted.end(), ::isspace), extracted.end());
        EXPECT_NE(std::string::npos, extracted.find("DRAFT")) << extracted;
        EXPECT_NE(std::string::npos, RunCommand("mutool draw -q -F txt -o - '" + path + "' 2>&1").find("DRAFT"));

        Rendering::Testing::RgbImage mutool, poppler;
        ASSERT_TRUE(Rendering::Testing::MutoolPage(path, 1, 72, FilePath("peer"), mutool));
        ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("peer"), poppler));
        const Rendering::Testing::RgbImage ours = Rendering::Testing::RenderPageWithAnnotations(*page, 72);
        ASSERT_EQ(mutool.width, ours.width);
        const Rendering::Testing::MetricResult result = Rendering::Testing::Compare(ours, mutool, poppler, 72);
        // pass1 is a criterion of the metric and has nothing to do with the loop counter. It is
        // asked in both passes, the full set of criteria only with the embedded font.
        EXPECT_TRUE(result.pass1 && (pass == 0 || result.Passes())) << pass << ": " << result.Describe();
        // Red at half strength over white, nowhere full red.
        for (const Rendering::Testing::RgbImage* image :
             std::vector<const Rendering::Testing::RgbImage*>{&ours, &mutool, &poppler}) {
            int inked = 0, dark = 0;
            for (int i = 0; i < image->width * image->height; ++i) {
                const std::uint8_t* p = &image->pixels[std::size_t(i) * 3];
                // p[1] is the green byte. Red at half strength over white gives about 255, 128,
                // 128, so a covered pixel falls below 160 and stays above 100. Opaque red has
                // green 0 and would count as dark, as would overlapping strokes painted twice.
                inked += p[1] < 160;
                dark += p[1] < 100;
            }
            EXPECT_GT(inked, 500);
            EXPECT_EQ(0, dark);
        }
    }
}

TEST_F(WatermarkTest, WrongKindsAndTheShells)
{
    const Document::Ptr doc = Make({""});
    const Page::Ptr page = doc->GetPage(1);
    // A real stamp annotation, so that the class check meets a well-formed dictionary whose only
    // fault is its subtype.
    const Annotation::AnnotHandle stampLike = page->AddRootStamp(PDL::RectAltUS(0, 0, 50, 20),
                                                                 COS::NameConvert("Draft"), L"")
                                                  ->GetAnnotADP();
    const std::string wrong = Code(ERR_WRONG_PARAM);
    EXPECT_EQ(wrong, LastCode([&] { Watermark(stampLike, page->GetPageADP(), doc->GetCore()); }));
    const Annotation::AnnotHandle watermark = At(doc, 0)->GetAnnotADP();
    EXPECT_EQ(wrong, LastCode([&] { ThreeD(watermark, page->GetPageADP(), doc->GetCore()); }));
    EXPECT_EQ(wrong, LastCode([&] { TrapNet(watermark, page->GetPageADP(), doc->GetCore()); }));

    const ThreeD::Ptr threeD = page->AddRootThreeD(PDL::RectAltUS(10, 10, 60, 60), L"3d");
    const TrapNet::Ptr trapNet = page->AddRootTrapNet(PDL::RectAltUS(10, 10, 60, 60), L"");
    EXPECT_EQ(Annotation::Type::ThreeD, threeD->GetType());
    EXPECT_EQ(Annotation::Type::TrapNet, trapNet->GetType());
    EXPECT_TRUE(Dict(*threeD).AP.IsEmpty());

    const std::string path = FilePath("kinds.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    // The 3D annotation was made in this run, so its object number is asked of the handle and not
    // written into the test.
    const std::string shown = Qpdf("--show-object=" + std::to_string(threeD->GetAnnotADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, shown.find("/Subtype /3D")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/AP")) << shown;
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
