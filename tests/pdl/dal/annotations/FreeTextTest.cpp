// Free text: its entries, the rectangle with the room of its line ending
// or clouds, and a free text of a real file saved again.
#include <gtest/gtest.h>

#include "pdl/adp/Date.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_BorderEffect.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/FreeText.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Drives free text annotations through the library's own setters and getters, then looks at the
// result from three sides: the raw dictionary entries, the rendered pixels and the saved file as
// qpdf prints it. Documents come from NewDocument, from small hand-written PDFs or from a file of
// the test data. The main thread is that the rectangle a caller sees is the stored /Rect grown by
// a margin, so several tests compare both. Steps within a test build on each other, since width,
// intensity and endings set early still count in later numbers.
typedef ADP::Dictionary_Annotation::FreeText::Q Q;

class FreeTextTest : public DalTest {
protected:
    // Gives the stored entries behind the getters. Tests need it wherever the two differ, as with
    // /Rect, which GetRect reports with the margin added.
    static ADP::Dictionary_Annotation& Dict(const Annotation& a)
    {
        Annotation::AnnotHandle handle = a.GetAnnotADP();
        return *handle.operator->();
    }
};

TEST_F(FreeTextTest, EntriesOfANewFreeText)
{
    const Document::Ptr doc = NewDocument();
    const FreeText::Ptr text = doc->GetPage(1)->AddRootFreeText(PDL::RectAltUS(10, 100, 110, 150), L"ft");
    // The default appearance is there from creation, while /AP is not: a new free text has text
    // settings but no drawn stream.
    EXPECT_EQ("1 0 0 rg /Helv 7.92 Tf", text->GetDefaultAppearance());
    EXPECT_EQ("10 100 110 150", BoxText(text->GetRect()));
    EXPECT_TRUE(Dict(*text).AP.IsEmpty());
    EXPECT_EQ(FreeText::LineEndingStyle::None, text->GetLineEndingStyle());

    // A line ending adds 7 times the border width (1 for width 0) all round;
    // clouds their intensity times that; the larger counts.
    Dict(*text).freeText.LE = FreeText::LineEndingStyle::OpenArrow;
    // The ending is written straight into the dictionary, so only GetRect's own arithmetic is
    // tested here. With border width 1 the margin is 7: 10 - 7 = 3, 100 - 7 = 93, 110 + 7 = 117
    // and 150 + 7 = 157.
    EXPECT_EQ("3 93 117 157", BoxText(text->GetRect()));
    text->SetBorderLineWidth(2);
    text->SetBorderEffect(FreeText::BorderEffect::C);
    text->SetBorderEffectIntensity(1.5);
    // Width 2 gives the line ending 14, and intensity 1.5 gives the clouds 1.5 * 14 = 21. The
    // clouds win and the two are not added: 10 - 21 = -11 and 110 + 21 = 131.
    EXPECT_EQ("-11 79 131 171", BoxText(text->GetRect()));
    // SetRect takes the outer rectangle and stores it shrunk by the same 21, so GetRect afterwards
    // returns what was handed in.
    text->SetRect(PDL::RectAltUS(0, 0, 100, 100));
    EXPECT_EQ("21 21 79 79", BoxText(Dict(*text).Rect));
    EXPECT_EQ("0 0 100 100", BoxText(text->GetRect()));
    // Shrunk past empty: all zeros.
    text->SetRect(PDL::RectAltUS(0, 0, 30, 30));
    // Twice the margin is 42, more than the 30 given, so the stored box would turn inside out
    // without this case.
    EXPECT_EQ("0 0 0 0", BoxText(Dict(*text).Rect));
    // The refused 2.5 must leave the earlier 1.5 in place, because a setter that throws may not
    // have written anything first.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { text->SetBorderEffectIntensity(2.5); }));
    EXPECT_EQ(1.5, text->GetBorderEffectIntensity());

    // The plain "FreeText" is refused as an intent although it is also the subtype's name; the
    // callout intent is taken.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { text->SetIntent(COS::NameConvert("FreeText")); }));
    text->SetIntent(COS::NameConvert("FreeTextCallout"));
    EXPECT_EQ(COS::NameConvert("FreeTextCallout"), text->GetIntent());

    text->SetTextJustification(Q::Centered);
    EXPECT_EQ(Q::Centered, text->GetTextJustification());
    text->SetDefaultStyle(u"font: 12pt Helvetica");
    EXPECT_EQ(u"font: 12pt Helvetica", text->GetDefaultStyle());
    text->SetDefaultAppearance("0 g /Helv 12 Tf");
    EXPECT_EQ("0 g /Helv 12 Tf", text->GetDefaultAppearance());

    // Callout: three points, two, none.
    CalloutCoordinates c;
    // A negative x ends the list of points early. With x3 = -3 two points are stored, and the
    // missing third reads back as -1, not as the -3 that was given. With x1 = -1 no point is left
    // and /CL becomes empty.
    c.x1 = 1; c.y1 = 2; c.x2 = 3; c.y2 = 4; c.x3 = 5; c.y3 = 6;
    text->SetCalloutCoordinates(c);
    EXPECT_EQ(3u, Dict(*text).freeText.CL.size());
    c.x3 = -3;
    text->SetCalloutCoordinates(c);
    CalloutCoordinates back = text->GetCalloutCoordinates();
    EXPECT_EQ(3, back.x2);
    EXPECT_EQ(-1, back.x3);
    EXPECT_EQ(-1, back.y3);
    c.x1 = -1;
    text->SetCalloutCoordinates(c);
    EXPECT_TRUE(Dict(*text).freeText.CL.empty());

    // No appearance: nothing drawn, the bitmap stays blank.
    std::vector<std::uint8_t> pixels(50 * 50 * 3, 7);
    const PDL::RectAltUS area(10, 100, 110, 150);
    text->Render(Annotation::Appearance::Normal, TestTarget(pixels.data(), 50, 50, ColorSpace::SRGB, false, 150), {},
                 area, area, CEL::RightAnglesDegs());
    EXPECT_EQ(std::vector<std::uint8_t>(pixels.size(), 255), pixels);

    const std::string path = FilePath("freetext-new.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    // The object number comes from the annotation in memory and is looked up in the saved file, so
    // the check also relies on saving under the same number.
    const std::string shown = Qpdf("--show-object=" + std::to_string(text->GetAnnotADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, shown.find("/DA (0 g /Helv 12 Tf)")) << shown;
    // /Q 1 is the stored form of Q::Centered set above.
    EXPECT_NE(std::string::npos, shown.find("/Q 1")) << shown;
}

TEST_F(FreeTextTest, InnerIndentAndLineEndingStyle)
{
    PdfText pdf;
    // Object 10 is the limit case: 2 + 4 equals its width 6 and 3 + 5 its height 8. Object 11 has
    // the same /RD but is only 5.9 wide, so it fails. Object 12 shares its /RD through a
    // reference.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R 12 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 6 8] /RD [2 3 4 5] /LE /Butt /M (D:2001) >>")
        .Obj(11, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 5.9 8] /RD [2 3 4 5] >>")
        .Obj(12, "<< /Type /Annot /Subtype /FreeText /Rect [0 0 6 8] /RD 20 0 R >>")
        .Obj(20, "[1 1 1 1]")
        .XRef("/Size 21 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const auto at = [&](std::size_t i) {
        return boost::dynamic_pointer_cast<FreeText>(doc->GetPage(1)->GetRootAnnotations().at(i));
    };
    const InnerIndent read = at(0)->GetInnerIndent();
    // /RD is ordered left, top, right, bottom, so [2 3 4 5] puts 5 at the bottom and 3 at the top.
    EXPECT_EQ(5, read.bottom);
    EXPECT_EQ(3, read.top);
    EXPECT_EQ(2, read.left);
    EXPECT_EQ(4, read.right);
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { at(1)->GetInnerIndent(); }));
    // Too wide: refused, nothing changed; the same values again stamp /M.
    InnerIndent wide = read;
    // 2 + 4.5 = 6.5 exceeds the width 6.
    wide.right = 4.5;
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { at(0)->SetInnerIndent(wide); }));
    EXPECT_EQ(4, at(0)->GetInnerIndent().right);
    // The /M of the fixture is held as plain text in M_String. It is still there after the refused
    // call and gone after the accepted one, which is how the test sees the stamp.
    EXPECT_EQ(u"D:2001", Dict(*at(0)).M_String->m_Value);
    at(0)->SetInnerIndent(read);
    EXPECT_TRUE(Dict(*at(0)).M_String.IsEmpty());
    // An indirect /RD stays as it was; the annotation gets a direct one.
    const ADP::Memory::SwapablePtr<ADP::RectangleDiff> shared = Dict(*at(2)).freeText.RD;
    InnerIndent small;
    small.bottom = small.top = small.left = small.right = 0.5;
    at(2)->SetInnerIndent(small);
    EXPECT_FALSE(Dict(*at(2)).freeText.RD.IsIndirect());
    EXPECT_EQ(1, ADP::Memory::SwapablePtr<ADP::RectangleDiff>(shared)->m_Left.GetAsDouble());
    EXPECT_EQ(0.5, at(2)->GetInnerIndent().left);

    EXPECT_EQ(FreeText::LineEndingStyle::Butt, at(0)->GetLineEndingStyle());
    at(0)->SetLineEndingStyle(FreeText::LineEndingStyle::Slash);
    EXPECT_EQ(FreeText::LineEndingStyle::Slash, at(0)->GetLineEndingStyle());

    const std::string path = FilePath("indent.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    EXPECT_NE(std::string::npos, Qpdf("--show-object=12 " + path).find("/RD [ 0.5 0.5 0.5 0.5 ]"));
}

// The appearance fills /Rect as stored, as viewers place it, not the
// rectangle grown by the line ending's margin.
TEST_F(FreeTextTest, AppearanceIsPlacedOnTheStoredRectangle)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /FreeText /Rect [50 50 150 100] /LE /OpenArrow /AP << /N 20 0 R >> >>")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 100 50]", "0 g 0 0 100 50 re f")
        .XRef("/Size 21 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const Annotation::Ptr text = doc->GetPage(1)->GetRootAnnotations().at(0);
    // The ending adds 7 on each side of the stored 50 50 150 100. This is the rectangle the
    // drawing must not fill.
    EXPECT_EQ("43 43 157 107", BoxText(text->GetRect()));
    std::vector<std::uint8_t> pixels(200 * 200 * 3, 255);
    const PDL::RectAltUS page(0, 0, 200, 200);
    // A page of 200 units goes onto 200 pixels, so one pixel is one unit and the ink bounds below
    // can be read as page coordinates.
    text->Render(Annotation::Appearance::Normal, TestTarget(pixels.data(), 200, 200, ColorSpace::SRGB, false, 600), {},
                 page, page, CEL::RightAnglesDegs());
    // Starting values lie outside the bitmap on the wrong side, so a blank rendering leaves 200
    // and -1 and fails the checks.
    int left = 200, right = -1, rows = 0;
    for (int y = 0; y < 200; ++y) {
        bool inked = false;
        for (int x = 0; x < 200; ++x)
            if (pixels[(y * 200 + x) * 3] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                inked = true;
            }
        rows += inked;
    }
    // The stored rectangle covers columns 50 to 149 and 50 rows. Placed on the grown one, the ink
    // would start at column 43 and fill 64 rows.
    EXPECT_EQ(50, left);
    EXPECT_EQ(149, right);
    EXPECT_EQ(50, rows);
}

// The colours live in the normal stream: the line colour in every `RG`,
// the text colour in the first `rg` of the last text object.
TEST_F(FreeTextTest, ColoursInTheNormalStream)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /FreeText /Rect [10 10 110 60] /DA (0 g /Helv 9 Tf) /AP << /N 20 0 R >> >>")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 100 50]",
                "0 0 1 RG 0 0 100 50 re S BT 1 0 0 rg (a) Tj ET 0 0 1 RG BT 0 1 0 rg (b) Tj 1 1 0 rg ET")
        .XRef("/Size 21 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const FreeText::Ptr text = boost::dynamic_pointer_cast<FreeText>(doc->GetPage(1)->GetRootAnnotations().at(0));
    ASSERT_TRUE(text);
    // The first text object's red and the last one's second `rg` are decoys: only 0 1 0, the first
    // `rg` of the last text object, is the text colour.
    EXPECT_EQ((std::vector<double>{0, 0, 1}), text->GetLineColor(ColorSpace::SRGB));
    EXPECT_EQ((std::vector<double>{0, 1, 0}), text->GetTextColor(ColorSpace::SRGB));
    std::vector<double> red = {1, 0, 0};
    text->SetLineColor(ColorSpace::SRGB, red);
    std::vector<double> blue = {0, 0, 1};
    text->SetTextColor(ColorSpace::SRGB, blue);
    Annotation::FormHandle form = Dict(*text).AP->N;
    // Both `RG` turned red, but just one `rg` turned blue. The comparison covers the whole stream,
    // so a change to any other operand would show; text operators come back as `TJ` with an array.
    EXPECT_EQ("1 0 0 RG 0 0 100 50 re S BT 1 0 0 rg [ (a) ] TJ ET 1 0 0 RG BT 0 0 1 rg [ (b) ] TJ 1 1 0 rg ET",
              Compact(form->m_Data.Get()));
    // The text colour is changed in the stream alone; /DA keeps its black.
    EXPECT_EQ("0 g /Helv 9 Tf", text->GetDefaultAppearance());

    // A new free text has no stream: the text colour is not there yet, and
    // setting it makes a stream of one text object.
    const FreeText::Ptr fresh = doc->GetPage(1)->AddRootFreeText(PDL::RectAltUS(10, 100, 110, 150), L"");
    // The two getters fail with different codes when there is no stream, so callers can't treat
    // them alike.
    EXPECT_EQ(Code(ERR_NOT_INITIALIZED), LastCode([&] { fresh->GetTextColor(ColorSpace::SRGB); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { fresh->GetLineColor(ColorSpace::SRGB); }));
    std::vector<double> gray = {0.5};
    fresh->SetTextColor(ColorSpace::Gray22, gray);
    const std::vector<double> back = fresh->GetTextColor(ColorSpace::SRGB);
    ASSERT_EQ(3u, back.size());
    // The gray passes through a colour conversion, so the components are compared with each other
    // within a tolerance and not with 0.5.
    EXPECT_NEAR(back[0], back[1], 1e-9);
    // Position 0 means that nothing comes before the text object.
    EXPECT_EQ(0u, Compact(Annotation::FormHandle(Dict(*fresh).AP->N)->m_Data.Get()).find("BT"));
    const std::string path = FilePath("colours.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
}

// A free text of a real file: wrapped, its /DA read, saved again.
TEST_F(FreeTextTest, FreeTextOfARealFileSurvivesASave)
{
    const std::string data = std::string(QVT_TEST_DATA_DIR) + "/pdfjs-annotation-freetext.pdf";
    Document::Ptr doc(new Document(FileStream(data, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(),
                                   nullptr));
    FreeText::Ptr freeText;
    // Keeps the first free text of the page and passes over annotations of other types, for which
    // the cast gives null.
    for (const Annotation::Ptr& a : doc->GetPage(1)->GetRootAnnotations())
        if (!freeText)
            freeText = boost::dynamic_pointer_cast<FreeText>(a);
    ASSERT_TRUE(freeText);
    ASSERT_FALSE(Dict(*freeText).freeText.DA.IsEmpty());
    EXPECT_NE(std::string::npos, Dict(*freeText).freeText.DA->m_Value.find("Tf"));
    freeText->SetContents(L"changed");
    const std::string path = FilePath("freetext.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    ASSERT_TRUE(QpdfChecks(path));
    // The result is read from a second document opened on the saved file, so the changed contents
    // can't come from the objects still in memory.
    Document::Ptr again(new Document(FileStream(path, false, true), COS::SecurityHandler::Ptr(), DocumentOptions(),
                                     nullptr));
    bool found = false;
    for (const Annotation::Ptr& a : again->GetPage(1)->GetRootAnnotations())
        if (const FreeText::Ptr f = boost::dynamic_pointer_cast<FreeText>(a))
            found |= f->GetContents() == L"changed" && !Dict(*f).freeText.DA.IsEmpty();
    EXPECT_TRUE(found);
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
