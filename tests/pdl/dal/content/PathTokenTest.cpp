// The line and colour state of a path token, read where it is set and
// changed for the token alone.
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TokenTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

const char* const kStates = "<< /ExtGState << /LW4 << /LW 4 >> /Caps << /LC 7 /LJ 2 >> "
                            "/Dash << /D [[3 2] 1] >> /NoD << /D [[3 2]] >> >> >>";

TEST_F(TokenTest, WithNothingSetTheLineStateIsPDFsDefault)
{
    Open("0 0 m 9 9 l S");
    const VectorToken::Ptr path = Vector();
    EXPECT_EQ(1.0, path->GetLineWidth());
    EXPECT_EQ(LineCapStyle::Butt, path->GetLineCap());
    EXPECT_EQ(LineJoinStyle::Miter, path->GetLineJoin());
    EXPECT_EQ(10.0, path->GetMiterLimit());
    EXPECT_TRUE(path->GetLineDashPattern().DashArray.empty());
    EXPECT_EQ(0, path->GetLineDashPattern().DashPhase);
    OpIt found = At(0);
    path->GetLineWidth(found);
    EXPECT_TRUE(found == End());
    found = At(0);
    path->GetLineDashPattern(found);
    EXPECT_TRUE(found == End());
}

TEST_F(TokenTest, GraphicsStateDictionariesSetTheLineState)
{
    Open("/LW4 gs /Caps gs /Dash gs 0 0 m S", kStates);
    const VectorToken::Ptr path = Vector();
    OpIt found;
    EXPECT_EQ(4, path->GetLineWidth(found));
    EXPECT_TRUE(found == At(0));
    EXPECT_EQ(LineCapStyle::Butt, path->GetLineCap());
    EXPECT_EQ(LineJoinStyle::Bevel, path->GetLineJoin());
    const LineDashPattern dash = path->GetLineDashPattern();
    EXPECT_EQ((std::vector<double>{3, 2}), dash.DashArray);
    EXPECT_EQ(1, dash.DashPhase);
    Open("/NoD gs 0 0 m S", kStates);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastError([&] { Vector()->GetLineDashPattern(); }).GetCode());
}

struct WidthEdit {
    const char* before;
    std::size_t token;
    double width;
    const char* after;
};

TEST_F(TokenTest, ANewWidthIsWrittenForTheTokenAlone)
{
    const WidthEdit cases[] = {
        // Nothing set: inserted; restored only when a later path strokes.
        {"0 0 m S", 0, 2, "2 w 0 0 m S"},
        {"0 0 m S 1 1 m S", 0, 2, "2 w 0 0 m S 1 w 1 1 m S"},
        // The setter serves the token alone: rewritten in place.
        {"3 w 0 0 m S", 0, 5, "5 w 0 0 m S"},
        {"3 w 0 0 m S 1 1 m S", 0, 6, "6 w 0 0 m S 3 w 1 1 m S"},
        // Another path draws with the setter: it stays.
        {"3 w 0 0 m S 1 1 m S", 1, 5, "3 w 0 0 m S 5 w 1 1 m S"},
        // A later path in its own level, or one that sets its own width,
        // needs no restoring.
        {"q 0 0 m S Q 1 1 m S", 0, 2, "q 2 w 0 0 m S Q 1 1 m S"},
        {"0 0 m S 4 w 1 1 m S", 0, 2, "2 w 0 0 m S 4 w 1 1 m S"},
        // A setter outside the token's level stays in effect after its Q.
        {"4 w q 0 0 m S Q 1 1 m S", 0, 8, "4 w q 8 w 0 0 m S Q 1 1 m S"},
        // A gs is never rewritten; its value is restored.
        {"/LW4 gs 0 0 m S 1 1 m S", 0, 2, "/LW4 gs 2 w 0 0 m S 4 w 1 1 m S"},
        // The value in effect writes nothing.
        {"/LW4 gs 0 0 m S", 0, 4, "/LW4 gs 0 0 m S"},
        {"0 0 m S", 0, 1, "0 0 m S"},
    };
    for (const WidthEdit& c : cases) {
        Open(c.before, kStates);
        Vector(c.token)->SetLineWidth(c.width);
        EXPECT_EQ(c.after, Now()) << c.before;
        EXPECT_EQ(c.width, Vector(c.token)->GetLineWidth()) << c.before;
        EXPECT_EQ(std::string(c.before) != c.after, Recorded()) << c.before;
    }
}

TEST_F(TokenTest, EveryLineSetterWritesItsOwnOperator)
{
    Open("0 0 m S 1 1 m S");
    const VectorToken::Ptr path = Vector();
    path->SetLineCap(LineCapStyle::Round);
    path->SetLineJoin(LineJoinStyle::Bevel);
    path->SetMiterLimit(4);
    LineDashPattern dash;
    dash.DashArray = {3, 1};
    dash.DashPhase = 2;
    path->SetLineDashPattern(dash);
    EXPECT_EQ("1 J 2 j 4 M [ 3 1 ] 2 d 0 0 m S [ ] 0 d 10 M 0 j 0 J 1 1 m S", Now());
    EXPECT_EQ(LineCapStyle::Round, path->GetLineCap());
    EXPECT_EQ(LineJoinStyle::Bevel, path->GetLineJoin());
    EXPECT_EQ(4, path->GetMiterLimit());
    EXPECT_EQ(dash.DashArray, path->GetLineDashPattern().DashArray);
    EXPECT_EQ(LineCapStyle::Butt, Vector(1)->GetLineCap());
}

TEST_F(TokenTest, BadLineValuesAreRefusedBeforeAnythingChanges)
{
    Open("0 0 m S");
    const VectorToken::Ptr path = Vector();
    LineDashPattern zero;
    zero.DashArray = {3, 0};
    const CEL::Error cap = LastError([&] { path->SetLineCap(static_cast<LineCapStyle>(3)); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), cap.GetCode());
    EXPECT_EQ(L"3", cap.GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { path->SetLineJoin(static_cast<LineJoinStyle>(-1)); }).GetCode());
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { path->SetLineWidth(-0.5); }).GetCode());
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { path->SetMiterLimit(-1); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { path->SetLineWidth(std::nan("")); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { path->SetLineDashPattern(zero); }).GetCode());
    EXPECT_FALSE(Recorded());
    path->SetLineWidth(0);
    EXPECT_EQ("0 w 0 0 m S", Now());
}

// --- Colours ---

const char* const kSpaces = "<< /ColorSpace << /CS9 [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] "
                            "/P [/Pattern] >> /ExtGState << /U1 << /UCR 9 0 R >> /U2 << /UCR2 /Default >> >> >>";

void Functions(PdfText& pdf) { pdf.Obj(9, "<< /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >>"); }

TEST_F(TokenTest, WithNoColourOperatorsTheColourIsDeviceGrayZero)
{
    Open("0 0 m S");
    const VectorToken::Ptr path = Vector();
    OpIt csOp = At(0), colorOp = At(0);
    std::vector<double> components{5};
    const PathToken::ColorSpacePtr cs = path->GetStrokeColor(csOp, colorOp, components);
    EXPECT_EQ(ADP::ColorSpace::Type::DeviceGray, cs->Family);
    EXPECT_EQ(std::vector<double>{0}, components);
    EXPECT_TRUE(csOp == End());
    EXPECT_TRUE(colorOp == End());
    EXPECT_EQ((std::vector<double>{0, 0, 0}), path->GetStrokeColor(ColorSpace::SRGB));
}

TEST_F(TokenTest, ANamedSpaceWithoutColourGivesItsInitialColour)
{
    Open("/CS9 CS 0 0 m S /Pattern cs 1 1 m f", kSpaces, Functions);
    OpIt csOp, colorOp;
    std::vector<double> components;
    const PathToken::ColorSpacePtr cs = Vector()->GetStrokeColor(csOp, colorOp, components);
    EXPECT_EQ(ADP::ColorSpace::Type::CalRGB, cs->Family);
    EXPECT_EQ((std::vector<double>{0, 0, 0}), components);
    EXPECT_TRUE(csOp == At(0) && colorOp == At(0));
    // A Pattern space cannot be read; recoloured, the path takes the new
    // colour (so that objects added after a pattern fill get theirs).
    EXPECT_EQ(Code(ERR_PDF_UNSUPPORTED_FEATURE),
              LastError([&] { Vector(1)->GetFillColor(ColorSpace::SRGB); }).GetCode());
    Vector(1)->SetFillColor(ColorSpace::SRGB, {1, 0, 0});
    EXPECT_EQ((std::vector<double>{1, 0, 0}), Vector(1)->GetFillColor(ColorSpace::SRGB));
    Open("/Nowhere CS 0 0 m S", kSpaces);
    EXPECT_EQ(Code(ERR_PDF_STREAM_CORRUPTED),
              LastError([&] { Vector()->GetStrokeColor(ColorSpace::SRGB); }).GetCode());
}

TEST_F(TokenTest, UndercolourRemovalComesFromTheNearestStateThatNamesIt)
{
    Open("/U1 gs /Gone gs /U2 gs 0 0 m S", kSpaces, Functions);
    OpIt found;
    EXPECT_TRUE(Vector()->GetUCR(found).IsEmpty());
    EXPECT_TRUE(found == At(2));
    Open("/U1 gs /Gone gs 0 0 m S", kSpaces, Functions);
    EXPECT_FALSE(Vector()->GetUCR(found).IsEmpty());
    EXPECT_TRUE(found == At(0));
    EXPECT_TRUE(Vector()->GetBG(found).IsEmpty());
    EXPECT_TRUE(found == End());
}

struct ColorEdit {
    const char* before;
    std::size_t token;
    bool stroke;
    ColorSpace target;
    std::vector<double> color;
    const char* after;
};

TEST_F(TokenTest, ANewColourIsWrittenForTheTokenAlone)
{
    const ColorEdit cases[] = {
        // The setter serves the token alone: rewritten in place.
        {"0 1 0 RG 0 0 m S", 0, true, ColorSpace::SRGB, {1, 0, 0}, "1 0 0 RG 0 0 m S"},
        {"0 0 1 rg 0 0 m f", 0, false, ColorSpace::SRGB, {1, 0, 0}, "1 0 0 rg 0 0 m f"},
        // ...and restored for a later path that strokes with it.
        {"0 1 0 RG 0 0 m S 1 1 m S", 0, true, ColorSpace::SRGB, {1, 0, 0}, "1 0 0 RG 0 0 m S 0 1 0 RG 1 1 m S"},
        // Another path strokes with the setter: the colour alone goes before.
        {"0 1 0 RG 0 0 m S 1 1 m S", 1, true, ColorSpace::SRGB, {1, 0, 0}, "0 1 0 RG 0 0 m S 1 0 0 SC 1 1 m S"},
        // Nothing set: inserted, and DeviceGray 0 restored after.
        {"0 0 m S 1 1 m S", 0, true, ColorSpace::SRGB, {1, 0, 0}, "1 0 0 RG 0 0 m S 0 G 1 1 m S"},
        // A space and colour pair serving the token alone becomes one operator.
        {"/DeviceRGB CS 0 1 0 SC 0 0 m S", 0, true, ColorSpace::SRGB, {1, 0, 0}, "1 0 0 RG 0 0 m S"},
        // A setter outside the token's level is not rewritten.
        {"0 1 0 RG q 0 0 m S Q 1 1 m S", 0, true, ColorSpace::SRGB, {1, 0, 0},
         "0 1 0 RG q 1 0 0 RG 0 0 m S Q 1 1 m S"},
        // The colour in effect writes nothing.
        {"1 0 0 RG 0 0 m S", 0, true, ColorSpace::SRGB, {1, 0, 0}, "1 0 0 RG 0 0 m S"},
        // A space that is no default: a colour-space resource and SC.
        {"0 0 m S", 0, true, ColorSpace::Gray22, {0.5}, nullptr},
    };
    for (const ColorEdit& c : cases) {
        Open(c.before, kSpaces, Functions);
        const VectorToken::Ptr path = Vector(c.token);
        if (c.stroke)
            path->SetStrokeColor(c.target, c.color);
        else
            path->SetFillColor(c.target, c.color);
        if (c.after) {
            EXPECT_EQ(c.after, Now()) << c.before;
        }
        const std::vector<double> now = c.stroke ? path->GetStrokeColor(c.target) : path->GetFillColor(c.target);
        ASSERT_EQ(c.color.size(), now.size()) << c.before;
        for (std::size_t i = 0; i < now.size(); ++i)
            EXPECT_NEAR(c.color[i], now[i], 1e-6) << c.before;
    }
}

TEST_F(TokenTest, AColourSpaceOfTheTargetIsReusedByNameOrAdded)
{
    Open("0 0 m S 1 1 m S", kSpaces, Functions);
    Vector(0)->SetStrokeColor(ColorSpace::Gray22, {0.5});
    const std::string first = Now();
    EXPECT_EQ(0u, first.find("/CS0 CS ")) << first;
    EXPECT_NE(std::string::npos, first.find(" SC 0 0 m S 0 G 1 1 m S")) << first;
    Vector(1)->SetStrokeColor(ColorSpace::Gray22, {0.25});
    EXPECT_NE(std::string::npos, Now().find("/CS0 CS", 5)) << Now();
    EXPECT_EQ(std::string::npos, Now().find("CS1")) << Now();
    SaveChecked();
}

TEST_F(TokenTest, AColourIsNeverWrittenWhereAnotherObjectDependsOnTheSpace)
{
    // The inner path takes its colour from its own SC but its space from the
    // RG: putting an SC in the RG's place would leave it without its space.
    Open("1 0 0 RG q 0 0 1 SC 0 0 m S Q 1 1 m S", kSpaces);
    Vector(1)->SetStrokeColor(ColorSpace::SRGB, {0, 1, 0});
    EXPECT_EQ("1 0 0 RG q 0 0 1 SC 0 0 m S Q 0 1 0 SC 1 1 m S", Now());
    EXPECT_EQ((std::vector<double>{0, 0, 1}), Vector(0)->GetStrokeColor(ColorSpace::SRGB));
    // Nor a new space where an earlier object draws with the old one.
    Open("/DeviceRGB CS 0 0 m S 0 1 0 SC q 0 0 1 SC 2 2 m S Q 1 1 m S", kSpaces);
    Vector(2)->SetStrokeColor(ColorSpace::CMYK, {0, 0, 0, 1});
    EXPECT_EQ("/DeviceRGB CS 0 0 m S 0 1 0 SC q 0 0 1 SC 2 2 m S Q 0 0 0 1 K 1 1 m S", Now());
    EXPECT_EQ((std::vector<double>{0, 0, 1}), Vector(1)->GetStrokeColor(ColorSpace::SRGB));
}

TEST_F(TokenTest, AWrongComponentCountIsRefusedBeforeAnythingChanges)
{
    Open("0 0 m f");
    const VectorToken::Ptr path = Vector();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { path->SetFillColor(ColorSpace::SRGB, {1, 0}); }).GetCode());
    EXPECT_EQ(Code(ERR_INCONSISTENCY),
              LastError([&] { path->SetFillColor(static_cast<ColorSpace>(7), {1}); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { path->SetFillColor(ColorSpace::SRGB, {1, std::nan(""), 0}); }).GetCode());
    EXPECT_FALSE(Recorded());
}

TEST_F(TokenTest, ResettingAPathRestoresEveryDefault)
{
    Open("2 0 0 2 5 5 cm 1 0 0 RG 0 0 1 rg 3 w 1 J 1 j 4 M [2] 0 d 0 0 m 9 9 l B");
    const VectorToken::Ptr path = Vector();
    path->ResetPropertiesToDefaults();
    EXPECT_EQ("1 0 0 1 0 0 cm 0 0 0 RG 0 0 0 rg 1 w 0 J 0 j 10 M [ ] 0 d 0 0 m 9 9 l B", Now());
    EXPECT_TRUE(path->GetTransMtxF() == PDL::MatrixOC2US());
    // Values already at their defaults are left as they are, the others
    // still reset.
    Open("0 0 1 rg 1 w 2 J 0 0 m 9 9 l B");
    Vector()->ResetPropertiesToDefaults();
    EXPECT_EQ("0 0 0 rg 1 w 0 J 0 0 m 9 9 l B", Now());
}

TEST_F(TokenTest, ANewPathIsDrawnWithTheDefaultsWhateverTheContentLeavesInEffect)
{
    // What the redaction's cover boxes and the creators of shapes rely on:
    // a new path, after everything or before another object, is drawn with
    // the default state, its own matrix and the fill asked for, and the
    // content around it is drawn as before. After everything, a content
    // that leaves a clip or a graphics state dictionary in force is closed
    // in q ... Q first: the clip would cut the path, the dictionary set what
    // the path's own operators do not.
    const std::string clipped = "q 2 0 0 2 5 5 cm 1 0 0 RG 0 0 1 rg 3 w 1 J 1 j 4 M [2] 0 d 0 0 10 10 re W n "
                                "0 0 m 9 9 l B";
    const std::string states = "/U1 gs 0.5 g q /LW4 gs /Dash gs 0 0 m 9 9 l S Q 1 0 0 rg "
                               "BT /F1 12 Tf (a) Tj ET";
    const std::string nested = "q 1 0 0 1 50 50 cm 0 0 5 5 re W n q 0 1 0 RG 2 w 0 0 m 1 1 l S Q";
    struct Case {
        std::string content;
        // The painting operator the new path goes before; -1: after all.
        int before;
        double dx;
        std::vector<double> fill;
        const char* after;
    };
    const Case cases[] = {
        {clipped, -1, 0, {0, 0, 0},
         "q q 2 0 0 2 5 5 cm 1 0 0 RG 0 0 1 rg 3 w 1 J 1 j 4 M [ 2 ] 0 d 0 0 10 10 re W n 0 0 m 9 9 l B Q Q "
         "0 0 m 4 0 l 4 4 l h f"},
        {clipped, 0, 3, {0, 0, 0},
         "q 2 0 0 2 5 5 cm 1 0 0 RG 0 0 1 rg 3 w 1 J 1 j 4 M [ 2 ] 0 d q 0.5 0 0 0.5 -1 -2.5 cm 0 0 0 RG 0 "
         "0 0 rg 1 w 0 J 0 j 10 M [ ] 0 d 0 0 m 4 0 l 4 4 l h f Q 0 0 10 10 re W n 0 0 m 9 9 l B"},
        {states, -1, 0, {1, 0, 0},
         "q /U1 gs 0.5 g q /LW4 gs /Dash gs 0 0 m 9 9 l S Q 1 0 0 rg BT /F1 12 Tf [ (a) ] TJ ET Q 1 0 0 rg "
         "0 0 m 4 0 l 4 4 l h f"},
        {states, 0, 3, {0, 0, 1},
         "/U1 gs 0.5 g q /LW4 gs /Dash gs 0 0 0 rg 1 w [ ] 0 d q 1 0 0 1 3 0 cm 0 0 1 rg 0 0 m 4 0 l 4 4 l "
         "h f Q [ 3 2 ] 1 d 4 w 0 0 m 9 9 l S Q 1 0 0 rg BT /F1 12 Tf [ (a) ] TJ ET"},
        {nested, -1, 3, {0.2, 0.4, 0.6},
         "q q 1 0 0 1 50 50 cm 0 0 5 5 re W n q 0 1 0 RG 2 w 0 0 m 1 1 l S Q Q Q 1 0 0 1 3 0 cm 0.2 0.4 0.6 "
         "rg 0 0 m 4 0 l 4 4 l h f"},
        {nested, 0, 0, {0, 0, 0},
         "q 1 0 0 1 50 50 cm q 1 0 0 1 -50 -50 cm 0 0 m 4 0 l 4 4 l h f Q 0 0 5 5 re W n q 0 1 0 RG 2 w 0 "
         "0 m 1 1 l S Q"},
    };
    PathOC triangle;
    typedef CEL::Point<ObjectContextSpace> P;
    triangle.push_back(PathElementOC(PathElementType::MoveTo, P(0, 0)));
    triangle.push_back(PathElementOC(PathElementType::LineTo, P(4, 0)));
    triangle.push_back(PathElementOC(PathElementType::LineTo, P(4, 4)));
    triangle.push_back(PathElementOC());
    for (const Case& c : cases) {
        Open(c.content, "<< /ExtGState << /LW4 << /LW 4 >> /Dash << /D [[3 2] 1] >> /U1 << /UCR 9 0 R /BG 9 0 R >> "
                        ">> >>",
             Functions);
        const ContentEditor::Ptr editor(new ContentEditor(CorePtr(), m_Content));
        const ContentEditor::TokenPtr reference = c.before < 0 ? ContentEditor::TokenPtr() : Vector(c.before);
        const VectorToken::Ptr added = editor->AddVectorToken(reference, triangle, FillMode::NonZero, false,
                                                              PDL::MatrixOC2US(1, 0, 0, 1, c.dx, 0));
        if (added->GetFillColor(ColorSpace::SRGB) != c.fill)
            added->SetFillColor(ColorSpace::SRGB, c.fill);
        EXPECT_EQ(c.after, Now()) << c.content << " before " << c.before;
        EXPECT_TRUE(added->GetTransMtxF() == PDL::MatrixOC2US(1, 0, 0, 1, c.dx, 0)) << c.content;
        EXPECT_EQ(c.fill, added->GetFillColor(ColorSpace::SRGB)) << c.content;
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
