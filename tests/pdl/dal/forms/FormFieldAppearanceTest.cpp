// A field's appearances: the rotate-fit matrix, the mapping of a stream onto
// the widget, which stream a request finds, drawing into a bitmap beside
// pdftoppm, and text that shows after a font change in pdftoppm and mutool.
#include <cmath>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/forms/FieldDrawingSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/RotateFitMatrix.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/fontkit/TypeSetter.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using Rendering::Testing::RgbImage;
// Checks how a field's appearance stream is chosen, placed on its widget and drawn. The matrix
// tests work on plain numbers. The fixture tests add text fields to a new document and replace
// their streams through AP, then ask the field for its stream, draw it into a bitmap, or save the
// document and let pdftoppm or mutool draw the same widget. Bitmaps are drawn at 72 dpi, so one
// user-space unit is one pixel and the colours at chosen pixels can be worked out by hand.
typedef FormField::FieldHandle FieldHandle;
typedef FormField::Appearance Look;
typedef ADP::Dictionary_Appearance::States States;

// Each name is followed by a space, and missing resources give an empty string, so a caller can
// search the result without testing for null.
std::string FontNames(const ADP::Dictionary_ResourcePtr& resources)
{
    std::string names;
    if (!resources.IsEmpty())
        for (const auto& entry : resources->Font().Entries)
            names += entry.first + " ";
    return names;
}

// Puts the coefficients in the order a, b, c, d, e, f of a PDF /Matrix, so that whole matrices
// compare as arrays.
std::array<double, 6> Values(const CEL::Matrix<PDL::ContentSpace, PDL::ContentSpace>& m)
{
    return {m.a, m.b, m.c, m.d, m.e, m.f};
}

TEST(RotateFitMatrix, TurnsAndFitsTheBox)
{
    // A point (x, y) goes to (a x + c y + e, b x + d y + f). The 90 degree row thus sends it to
    // (y, 20 - x), where 20 is the height of the box; 270 degrees gives (100 - y, x), with the
    // width.
    const struct {
        PDL::RectAltC box;
        std::int32_t angle;
        std::array<double, 6> matrix;
    } cases[] = {
        {{0, 0, 100, 20}, 0, {1, 0, 0, 1, 0, 0}},
        {{0, 0, 100, 20}, 90, {0, -1, 1, 0, 0, 20}},
        {{0, 0, 100, 20}, 180, {-1, 0, 0, -1, 100, 20}},
        {{0, 0, 100, 20}, 270, {0, 1, -1, 0, 100, 0}},
        // Only width and height count.
        {{5, 5, 105, 25}, 90, {0, -1, 1, 0, 0, 20}},
        {{5, 5, 105, 25}, 270, {0, 1, -1, 0, 100, 0}},
    };
    for (const auto& c : cases) {
        const auto m = CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(c.box, 1, 1, c.angle);
        // Compared exactly, without a tolerance: quarter turns must not bring in rounding from
        // sines and cosines.
        EXPECT_EQ(c.matrix, Values(m)) << c.angle;
        // The angle as a plain number and as a right-angle value must give the same matrix.
        EXPECT_EQ(Values(m), Values(CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(
                                 c.box, 1, 1, CEL::RightAnglesDegs(static_cast<std::uint16_t>(c.angle), true))));
    }
    // Under 90 degrees the upright box (0, 0, 20, 100) lands on (0, 0, 100, 20).
    const auto turn =
        CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(PDL::RectAltC(0, 0, 100, 20), 1, 1, 90);
    // Corner (0, 0) goes to (0, 20) and (20, 100) to (100, 0), so the transformed rectangle has to
    // come back with its edges in rising order.
    const PDL::RectAltC landed = turn.Transform(PDL::RectAltC(0, 0, 20, 100));
    EXPECT_EQ(PDL::RectAltC(0, 0, 100, 20), landed);
    // Scales come first.
    EXPECT_EQ((std::array<double, 6>{0, -2, 3, 0, 0, 20}),
              Values(CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(PDL::RectAltC(0, 0, 100, 20),
                                                                                     2, 3, 90)));
    // An angle that is no multiple of 90 is refused, with the angle itself as the error's first
    // data item.
    const CEL::Error failure = LastError(
        [] { CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(PDL::RectAltC(0, 0, 1, 1), 1, 1, 45); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), failure.GetCode());
    EXPECT_EQ(L"45", failure.GetData(0));
}

TEST(AppearanceMatrix, MapsTheTurnedBoxOntoTheRectangle)
{
    const PDL::RectAltUS rect(50, 50, 150, 70);
    // In the second row the matrix turns the 100 x 20 box into x from -20 to 0 and y from 0 to
    // 100. Fitting that onto the 100 x 20 rectangle scales x by 5 and y by 0.2 and then moves by
    // (150, 50), which gives 0.2 for b and -5 for c.
    const struct {
        std::array<double, 6> matrix;
        std::array<double, 6> expected;
    } cases[] = {
        {{1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 50, 50}},
        {{0, 1, -1, 0, 0, 0}, {0, 0.2, -5, 0, 150, 50}},
    };
    for (const auto& c : cases) {
        const PDL::MatrixC2US m = FormField::GetAppearanceMatrix({0, 0, 100, 20}, c.matrix, rect);
        const std::array<double, 6> got = {m.a, m.b, m.c, m.d, m.e, m.f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(c.expected[i], got[i], 1e-12) << i;
    }
    // A box of zero width cannot be scaled to the rectangle, so the call fails and gives no matrix
    // with infinite entries.
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::operationNotAvailable), LastCode([&] {
                  FormField::GetAppearanceMatrix({0, 0, 0, 10}, {1, 0, 0, 1, 0, 0}, rect);
              }));
}

class FormFieldAppearanceTest : public DalTest {
protected:
    // Every test starts with a fresh document and its first page.
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
        m_Page = m_Doc->GetPage(1);
    }
    void TearDown() override
    {
        // The page goes before its document, and both go before the base class tears down.
        m_Page.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }
    // Makes a form XObject with the given box and matrix and adds it to the document as an object,
    // so that tests can tell streams apart by reference. The identity matrix is the default.
    ADP::Stream_XObject_FormPtr Stream(const std::string& content, std::array<double, 4> box,
                                       std::array<double, 6> matrix = {1, 0, 0, 1, 0, 0})
    {
        ADP::Stream_XObject_FormPtr form(new ADP::Stream_XObject_Form());
        form->BBox = box;
        form->Matrix = matrix;
        form->m_Data.Set(content);
        m_Doc->GetCore()->DocumentADP.AddNewObject(form);
        return form;
    }
    // A state dictionary with a single entry, for the N_Dictionary or D_Dictionary member of an
    // appearance.
    static ADP::Memory::SwapablePtr<States> StatesOf(const std::string& name, const ADP::Stream_XObject_FormPtr& form)
    {
        ADP::Memory::SwapablePtr<States> states(new States());
        states->Entries[name] = form;
        return states;
    }
    FormField::Ptr Field(const std::u16string& name, const PDL::RectAltUS& rect)
    {
        return m_Page->AddText(name, rect);
    }
    static ADP::Dictionary_Appearance& AP(const FormField::Ptr& field)
    {
        FieldHandle widget = field->GetWidgetADP();
        // The widget is marked as modified before a plain reference is handed out, because later
        // writes through that reference do not pass through the handle. The widget must already
        // have an /AP, as the text fields made by Field do.
        widget.MarkModified();
        return *widget->AP.operator->();
    }
    static RgbImage Draw(const FormField::Ptr& field, Look look) { return DrawField(*field, look); }
    static int Dark(const RgbImage& image)
    {
        // Counts pixels by their red channel alone, which is enough for black text on the white
        // background.
        int dark = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 3)
            dark += image.pixels[i] < 128;
        return dark;
    }
    // Writes the document as it is at the moment of the call, so a test can save several stages
    // under different names.
    std::string Saved(const std::string& name)
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }

    Document::Ptr m_Doc;
    Page::Ptr m_Page;
};

TEST_F(FormFieldAppearanceTest, RequestsFindTheirStream)
{
    // The contents are empty because only the identity of the streams matters here.
    const ADP::Stream_XObject_FormPtr n = Stream("", {0, 0, 10, 10}), r = Stream("", {0, 0, 10, 10}),
                                      on = Stream("", {0, 0, 10, 10});
    const FormField::Ptr field = Field(u"f", PDL::RectAltUS(10, 10, 20, 20));
    FieldHandle widget = field->GetWidgetADP();
    // Compares by object reference, so two streams with equal content still count as different.
    const auto found = [&](Look look) { return field->GetAppStmADP(look).GetRef(); };
    // Without the generated rollover and down streams of a text field.
    AP(field).R.Reset(nullptr);
    AP(field).D.Reset(nullptr);

    // A single /N answers every request; /AS does not matter.
    AP(field).N = n;
    // /AS names a state that /N, being a single stream, does not have; it has to be ignored.
    widget->AS = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("Off"));
    for (Look look : {Look::Normal, Look::Rollover, Look::Down})
        EXPECT_EQ(n.GetRef(), found(look));
    // /R answers rollover; /D states without the /AS state fall back on /N.
    AP(field).R = r;
    AP(field).D_Dictionary = StatesOf("On", on);
    // /R is a single stream and answers directly, whatever /AS says. /D holds only "On" while /AS
    // is still "Off", so the down request goes on to /N.
    EXPECT_EQ(r.GetRef(), found(Look::Rollover));
    EXPECT_EQ(n.GetRef(), found(Look::Down));
    // With the matching state the down request stops at /D and no longer reaches /N.
    widget->AS = ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name("On"));
    EXPECT_EQ(on.GetRef(), found(Look::Down));
    // /N states: the /AS state, nothing without /AS.
    AP(field).N.Reset(nullptr);
    // The single /N stream was cleared first, so that only the states are left to answer.
    AP(field).N_Dictionary = StatesOf("On", n);
    EXPECT_EQ(n.GetRef(), found(Look::Normal));
    // Without /AS no state is chosen, not even the only one there is.
    widget->AS.Reset(nullptr);
    EXPECT_TRUE(field->GetAppStmADP(Look::Normal).IsEmpty());
}

// Widgets drawn alone match pdftoppm over the widget; rollover and down
// draw their own streams, and down draws the normal one under /H /N.
TEST_F(FormFieldAppearanceTest, DrawsLikePdftoppm)
{
    // Blue with a red bar and an orange square; rollover green, down yellow.
    const FormField::Ptr three = Field(u"three", PDL::RectAltUS(20, 20, 120, 60));
    // The box has the size of the widget, 100 x 40, so the stream is drawn unscaled and its
    // coordinates are pixels from the lower left corner.
    AP(three).N = Stream("0 0 1 rg 0 0 100 40 re f 1 0 0 rg 10 10 80 5 re f 1 0.5 0 rg 60 20 20 15 re f",
                         {0, 0, 100, 40});
    AP(three).R = Stream("0 1 0 rg 0 0 100 40 re f", {0, 0, 100, 40});
    AP(three).D = Stream("1 1 0 rg 0 0 100 40 re f", {0, 0, 100, 40});
    // Any highlighting mode but N will do here: the down request must draw /D until the mode is
    // changed at the end of the test.
    FieldHandle(three->GetWidgetADP())->H = ADP::Dictionary_InteractiveForm_Field::HighlightingMode::I;
    // A quarter-turned stream drawn upright into a 60 x 80 widget: red left
    // half of the box, green right half, a black bar near its origin.
    const FormField::Ptr one = Field(u"one", PDL::RectAltUS(20, 100, 80, 180));
    // The matrix sends (x, y) to (-y, x), so the 80 x 60 box becomes 60 wide and 80 high, as the
    // widget is, and moving it right by 60 puts it in place. The box origin lands at the widget's
    // lower right.
    AP(one).N = Stream("1 0 0 rg 0 0 40 60 re f 0 0.6 0 rg 40 0 40 60 re f 0 g 0 0 10 30 re f", {0, 0, 80, 60},
                       {0, 1, -1, 0, 0, 0});

    RgbImage page;
    // The page is drawn once by the peer, and each widget is then cut out of that image.
    ASSERT_TRUE(Rendering::Testing::PdftoppmPage(Saved("drawn.pdf"), 1, 72, FilePath("drawn"), page));
    for (const FormField::Ptr& field : {three, one}) {
        const RgbImage ours = Draw(field, Look::Normal);
        // One pixel in a hundred may differ, as edges are smoothed differently: 40 of the 4000
        // pixels of the first widget, 48 of the 4800 of the second.
        EXPECT_LE(Differing(ours, Crop(page, field->GetRect())), 0.01);
    }
    // The turned stream: its origin corner (black) lies at the widget's lower right.
    const RgbImage turned = Draw(one, Look::Normal);
    // The black bar, 10 x 30 in the box, covers x from 30 to 60 and the lowest 10 rows of the
    // widget. Pixel (58, 78), with rows counted from the top, lies inside it; (1, 78) lies in the
    // red half.
    EXPECT_EQ(0, turned.At(58, 78)[0]);
    EXPECT_EQ(255, turned.At(1, 78)[0]);

    // The default look of a field without a value is its stored one.
    RgbImage byDefault(60, 80);
    // The row step of 180 bytes is 60 pixels of 3 channels, negative as in DrawField, so that both
    // buffers have the same layout and can be compared byte by byte.
    one->RenderDefault(Look::Normal, TestTarget(byDefault.pixels.data(), 60, 80, ColorSpace::SRGB, false, -180),
                       {1, 1, 1}, one->GetRect(), one->GetRect(), CEL::RightAnglesDegs());
    EXPECT_EQ(turned.pixels, byDefault.pixels);

    // Full green alone would also fit the white background, so the next check asks for no red.
    EXPECT_EQ(255, Draw(three, Look::Rollover).At(1, 1)[1]);
    EXPECT_EQ(0, Draw(three, Look::Rollover).At(1, 1)[0]);
    // Full red tells the yellow down stream from the blue normal one.
    EXPECT_EQ(255, Draw(three, Look::Down).At(1, 1)[0]);
    FieldHandle widget = three->GetWidgetADP();
    // /D is still there, but under /H /N the down look must come out blue like the normal one.
    widget->H = ADP::Dictionary_InteractiveForm_Field::HighlightingMode::N;
    EXPECT_EQ(255, Draw(three, Look::Down).At(1, 1)[2]);
    EXPECT_EQ(0, Draw(three, Look::Down).At(1, 1)[0]);
}

// A stream whose box has no area cannot be drawn; the page still renders.
TEST_F(FormFieldAppearanceTest, BoxWithoutAreaFailsAloneNotThePage)
{
    const FormField::Ptr flat = Field(u"flat", PDL::RectAltUS(20, 20, 120, 60));
    // The box has a height but no width; the content itself would paint the widget black.
    AP(flat).N = Stream("0 g 0 0 100 40 re f", {0, 0, 0, 10});
    const FormField::Ptr fine = Field(u"fine", PDL::RectAltUS(20, 100, 120, 140));
    AP(fine).N = Stream("0 g 0 0 100 40 re f", {0, 0, 100, 40});

    // Drawing the field alone reports the same error as GetAppearanceMatrix does for such a box.
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::operationNotAvailable), LastCode([&] { Draw(flat, Look::Normal); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  RgbImage image(10, 10);
                  Rendering::Renderer renderer(TestTarget(image.pixels.data(), 10, 10, ColorSpace::SRGB, false, 30),
                                               {1, 1, 1}, flat->GetRect());
                  // A null stream is a wrong parameter, which is a different error from a stream
                  // that cannot be placed.
                  flat->RenderExisting(renderer, FormField::FormHandle(), flat->GetRect(), CEL::RightAnglesDegs());
              }));

    const PDL::RectAltUS shown(0, 0, 200, 200);
    RgbImage image(200, 200);
    // The page holds both fields, and the call must return without an exception although one of
    // them cannot be drawn.
    m_Page->Render({image.pixels.data(), 200, 200, ColorSpace::SRGB, false, -600}, {1, 1, 1}, shown, shown,
                   CEL::RightAnglesDegs(), Rendering::Renderer::RectAdjustment::None, Rendering::Renderer::Options(),
                   true, nullptr, nullptr);
    // Rows count from the top, so y = 120 is row 80, inside the second widget, and is black. At y
    // = 40, inside the first widget, the background stays white.
    EXPECT_EQ(0, image.At(50, 200 - 120)[0]);
    EXPECT_EQ(255, image.At(50, 200 - 40)[0]);
}

// Text drawn with the DA font shows only when the stream's resources hold
// that font: after SetFont they do, in pdftoppm and in mutool.
TEST_F(FormFieldAppearanceTest, TextShowsAfterAFontChange)
{
    const FormField::Ptr field = Field(u"text", PDL::RectAltUS(20, 20, 220, 60));
    // Rebuilds the normal stream with "Hello" in the font the field's /DA names at that moment, so
    // the /DA has to be set before the call.
    const auto build = [&] {
        ADP::Stream_XObject_FormPtr normal = AP(field).N;
        ADP::Content::Operators ops;
        // The frame comes first: it puts its operators into ops and gives the size of the text
        // box. The typesetter then works on the same list, and the stream gets its content only
        // when both are done.
        const AppearanceFrame frame = field->CreateAppStmFrame(normal, ops);
        FontKit::TypeSetter::Options options;
        options.m_Box = PDL::RectAltU(0, 0, frame.Width, frame.Height);
        // An inset of 2 on each side; the far edges take negative values.
        options.m_Padding = {2, 2, -2, -2};
        // The typesetter is given the font and its name separately. The name is what a viewer has
        // to find in the stream's resources, and having the font at hand here does not put it
        // there.
        options.m_Font = field->GetBasicFont(field->GetFontName());
        options.m_FontName = field->GetFontName();
        options.m_FontSize = 20;
        options.m_FontColor = {0};
        options.m_Text = L"Hello";
        FontKit::TypeSetter(options).GenerateOps(ops);
        // Qualified because plain Text also names the field class in DAL.
        normal->m_Data.Set(Testing::Text(ops));
    };
    const auto darkIn = [&](const std::string& path, bool mutool) {
        RgbImage page;
        const bool drawn = mutool ? Rendering::Testing::MutoolPage(path, 1, 72, path, page)
                                  : Rendering::Testing::PdftoppmPage(path, 1, 72, path, page);
        EXPECT_TRUE(drawn) << path;
        // A peer that fails to draw gives -1, which satisfies neither the check for 0 nor those
        // for more than 50.
        return drawn ? Dark(Crop(page, field->GetRect())) : -1;
    };

    // The fault: the DA names Times-Bold, which the resources lack.
    field->ComposeDA("TiBo", 20, {0});
    // The text is set in TiBo, yet building the stream does not add the font to its resources.
    build();
    EXPECT_EQ(std::string::npos, FontNames(AP(field).N->Resources).find("TiBo"));
    // With no font under that name pdftoppm paints no glyphs, so the widget has not one dark
    // pixel.
    EXPECT_EQ(0, darkIn(Saved("missing.pdf"), false));

    // There is no second build() after this: SetFont alone has to leave a stream whose text shows.
    EXPECT_TRUE(field->SetFont(Font::ConstPtr(new Font(m_Doc->GetCore(), StandardFont::TimesBold))));
    EXPECT_EQ("TiBo", field->GetFontName());
    const std::string path = Saved("shown.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    // A lower bound and not an exact count, since the two peers smooth glyph edges in their own
    // ways.
    EXPECT_GT(darkIn(path, false), 50);
    EXPECT_GT(darkIn(path, true), 50);
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
