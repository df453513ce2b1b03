// Where text stands: text matrices and lines, the pin that keeps the text
// after an object in place, deletion, the placement of text objects and
// their boxes.
#include "pdl/dal/content/TextTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

struct MatrixCase {
    const char* content;
    std::size_t position; // operator index
    double a, d, e, f;    // b = c = 0
};

TEST_F(TextTest, TheTextMatrixReplaysPositioningAndAdvances)
{
    const MatrixCase cases[] = {
        {"BT 14 TL T* /F2 10 Tf (A) Tj ET", 4, 1, 1, 0, -14},
        {"BT 2 0 0 2 100 700 Tm 10 -5 Td /F2 10 Tf (A) Tj ET", 4, 2, 2, 120, 690},
        // 0.6 · 10 + Tc 1; the word spacing only after the one-byte space.
        {"BT /F2 10 Tf 1 Tc (A) Tj (B) Tj ET", 4, 1, 1, 7, 0},
        {"BT /F2 10 Tf 1 Tc 3 Tw ( ) Tj (B) Tj ET", 5, 1, 1, 6.5, 0},
        {"BT /F3 10 Tf 1 Tc 3 Tw <0020> Tj (B) Tj ET", 5, 1, 1, 6, 0},
        // An adjustment of -250 at size 12 and scaling 0.5; along y when vertical.
        {"BT /F2 12 Tf 50 Tz [-250] TJ (B) Tj ET", 4, 1, 1, 1.5, 0},
        {"BT /F4 12 Tf 50 Tz [-250] TJ <0042> Tj ET", 4, 1, 1, 0, 3},
        // A font name the resources lack leaves the font in effect.
        {"BT /F2 10 Tf /Nope 20 Tf (A) Tj (B) Tj ET", 4, 1, 1, 6, 0},
        // At a Tm its own matrix; at a Td the matrix before it.
        {"BT 3 0 0 3 1 2 Tm ET", 1, 3, 3, 1, 2},
        {"BT /F2 10 Tf (A) Tj 0 -5 Td ET", 3, 1, 1, 6, 0},
    };
    for (const MatrixCase& c : cases) {
        OpenText(c.content + std::string(" BT /F1 1 Tf (z) Tj ET"));
        const TextToken::Ptr z = Showing(L"z");
        ExpectMatrix(PDL::MatrixUTS2C(c.a, 0, 0, c.d, c.e, c.f), z->CalcTmRel(At(c.position)), c.content);
    }
    OpenText("BT /F2 10 Tf 14 TL (A) Tj T* (B) Tj ET");
    ExpectMatrix(PDL::MatrixUTS2C(1, 0, 0, 1, 0, -14), Text()->CalcTlmRel(At(6)), "line after T*");
    ExpectMatrix(PDL::MatrixUTS2C(1, 0, 0, 1, 6, -14), Text()->CalcTmRel(At(7)), "text after B");
}

TEST_F(TextTest, LinesStartAtAnyPositioningOperator)
{
    OpenText("BT /F1 12 Tf (a) Tj ET");
    EXPECT_EQ(2u, IndexOf(Text()->GetLineFirstOpIt(At(2))));
    OpenText("BT /F1 12 Tf (a) Tj (b) Tj (c) Tj ET BT (d) Tj 0 0 Td (e) Tj (f) Tj ET");
    EXPECT_EQ(2u, IndexOf(Text()->GetLineFirstOpIt(At(4))));
    EXPECT_EQ(9u, IndexOf(Text()->GetLineFirstOpIt(At(10))));
    // The last TJ of a line: on over other operators to ET, Td, Tm or T*.
    OpenText("BT /F1 12 Tf (a) Tj (b) Tj 2 Tc (c) Tj 0 -14 Td (d) Tj ET");
    EXPECT_EQ(5u, IndexOf(Text()->GetLineLastOpIt(At(2))));
    EXPECT_EQ(7u, IndexOf(Text()->GetLineLastOpIt(At(7))));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastError([&] { Text()->GetLineLastOpIt(End()); }).GetCode());
    // Text without BT reads as if BT came first.
    OpenText("/F1 12 Tf (a) Tj");
    EXPECT_EQ(2u, IndexOf(Text()->GetLineFirstOpIt(At(2))));
    EXPECT_EQ(1u, IndexOf(Text()->GetTmOpRel(At(2))));
    EXPECT_EQ(2u, IndexOf(Text()->GetLineLastOpIt(At(2))));
}

TEST_F(TextTest, TheFirstOperatorsOffsetIsTheAdvanceBeforeItOnItsLine)
{
    OpenText("BT /F2 10 Tf 0 -20 Td (A) Tj 2 Tc (B) Tj ET");
    EXPECT_EQ(0, Text(0)->CalcFirstOpOffset().dx);
    const PDL::OffsetUTS offset = Text(1)->CalcFirstOpOffset();
    EXPECT_DOUBLE_EQ(6, offset.dx);
    EXPECT_EQ(0, offset.dy);
}

TEST_F(TextTest, ThePlacementCacheIsFilledOnceAndKept)
{
    OpenText("q 2 0 0 2 10 10 cm BT /F1 12 Tf 72 700 Td (a) Tj 0 -14 Td (b) Tj ET Q");
    const TextObject::Ptr block = Run(0, 7);
    const PDL::MatrixOC2US placement = block->GetTransMtxF();
    EXPECT_TRUE(PDL::MatrixOC2US(2, 0, 0, 2, 154, 1410) == placement);
    // Every TJ of the object holds the first line's value.
    const auto& second = static_cast<const ADP::Content::Operator_TJ&>(**Nth(OperatorType::TJ, 1));
    EXPECT_TRUE(second.TMCTMValid);
    EXPECT_EQ(154, second.TMCTM.tx);
    m_Content->ReplaceOperator(Nth(OperatorType::Td), new ADP::Content::Operator_Td(0, 0));
    EXPECT_TRUE(placement == block->GetTransMtxF());
}

// --- Pins and deletion ---

struct DeleteCase {
    const char* content;
    std::size_t first; // the object's first TJ
    std::size_t last;  // index of its last operator
    const char* expected;
};

TEST_F(TextTest, DeletingKeepsTheTextAfterTheObjectInPlace)
{
    const DeleteCase cases[] = {
        // Nothing follows in the text object.
        {"BT /F2 10 Tf (A) Tj ET", 0, 2, "BT /F2 10 Tf ET"},
        // The rest of the line is pinned by the advance in text space.
        {"BT /F2 10 Tf (AB) Tj (C) Tj ET", 0, 2, "BT /F2 10 Tf 12 0 Td (C) Tj ET"},
        {"BT /F2 1 Tf 10 0 0 10 5 5 Tm (AB) Tj (C) Tj ET", 0, 3,
         "BT /F2 1 Tf 10 0 0 10 5 5 Tm 1.2 0 Td (C) Tj ET"},
        // An object that ends its line: the next line moves from the line matrix.
        {"BT /F2 10 Tf 14 TL (A) Tj T* (C) Tj ET", 0, 3, "BT /F2 10 Tf 14 TL T* (C) Tj ET"},
        // A block of two lines that ends its line: the last line's matrix.
        {"BT /F2 10 Tf 14 TL 0 700 Td (A) Tj T* (B) Tj T* (C) Tj ET", 0, 6,
         "BT /F2 10 Tf 14 TL 0 700 Td 1 0 0 1 0 686 Tm T* (C) Tj ET"},
        // More text on the line, then the next line: its Td or T* compensated.
        {"BT /F2 10 Tf 14 TL (A) Tj (B) Tj 0 -14 Td (C) Tj ET", 0, 3,
         "BT /F2 10 Tf 14 TL 6 0 Td (B) Tj -6 -14 Td (C) Tj ET"},
        {"BT /F2 10 Tf 14 TL (A) Tj (B) Tj T* (C) Tj ET", 0, 3,
         "BT /F2 10 Tf 14 TL 6 0 Td (B) Tj -6 0 Td T* (C) Tj ET"},
    };
    for (const DeleteCase& c : cases) {
        OpenText(c.content);
        // Where the text after the object stands, before and after.
        std::vector<std::pair<std::wstring, PDL::MatrixUTS2C>> places;
        for (const std::wstring s : {L"B", L"C"})
            if (const TextToken::Ptr t = Showing(s))
                places.emplace_back(s, t->CalcTmRel(t->GetTokenFirstOpIt()));
        const TextObject::Ptr object = Run(c.first, c.last);
        object->Delete();
        EXPECT_EQ(Canon(c.expected), Now()) << c.content;
        EXPECT_TRUE(object->IsNull());
        for (const auto& place : places)
            if (const TextToken::Ptr t = Showing(place.first))
                ExpectMatrix(place.second, t->CalcTmRel(t->GetTokenFirstOpIt()), c.content);
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { object->Delete(); }).GetCode());
    }
}

TEST_F(TextTest, TheRelativePinIsMeasuredFromTheObjectsLastLine)
{
    OpenText("BT /F2 10 Tf 14 TL 5 700 Td (A) Tj T* (B) Tj /F1 10 Tf (C) Tj ET");
    Run(0, 6)->ExcludeOpFromLinePar(false);
    EXPECT_EQ(Canon("BT /F2 10 Tf 14 TL 5 700 Td (A) Tj T* (B) Tj 6 0 Td /F1 10 Tf (C) Tj ET"), Now());
    // Pinned already: a second pin changes nothing.
    Run(0, 6)->ExcludeOpFromLinePar(false);
    EXPECT_EQ(Canon("BT /F2 10 Tf 14 TL 5 700 Td (A) Tj T* (B) Tj 6 0 Td /F1 10 Tf (C) Tj ET"), Now());
}

TEST_F(TextTest, DeletionRefusesWhatItCannotPinOrErase)
{
    OpenText("BT /F2 10 Tf (A) Tj /F1 10 Tf (B) Tj ET");
    const CEL::Error error = LastError([&] { Run(0, 4)->Delete(); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), error.GetCode());
    EXPECT_EQ(L"74", error.GetData(0));
    EXPECT_FALSE(Recorded());
    OpenText("BT /F2 10 Tf (A) Tj (B) Tj");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastError([&] { Text(1)->Delete(); }).GetCode());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastError([&] { Text(0)->Delete(); }).GetCode());
    EXPECT_FALSE(Recorded());
}

TEST_F(TextTest, APinMovesTheOriginOfTheFollowingObjectsPlacement)
{
    OpenText("BT /F2 10 Tf 100 700 Td (AB) Tj (C) Tj ET");
    const TextToken::Ptr c = Text(1);
    const PDL::RectAltUS before = c->GetBoundingRectF();
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 100, 700) == c->GetTransMtxF());
    Text(0)->Delete();
    const PDL::RectAltUS after = c->GetBoundingRectF();
    EXPECT_DOUBLE_EQ(before.x1, after.x1);
    EXPECT_DOUBLE_EQ(before.x2, after.x2);
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 112, 700) == c->GetTransMtxF());
    TheCore().Undo(true);
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 100, 700) == c->GetTransMtxF());
}

// --- Placement ---

TEST_F(TextTest, NeutralChangesRecordNothing)
{
    OpenText("BT /F1 12 Tf 72 700 Td (a) Tj ET");
    const TextToken::Ptr text = Text();
    text->Translate(PDL::OffsetUS(0, 0));
    text->Rotate(PDL::PointUS(5, 5), PDL::AngleDegs(0));
    text->Scale(PDL::PointUS(5, 5), 1, 1);
    text->Skew(PDL::PointUS(5, 5), 0, 0);
    text->Shear(PDL::PointUS(5, 5), 0, 0);
    text->SetTransMtxF(text->GetTransMtxF());
    EXPECT_FALSE(Recorded());
}

TEST_F(TextTest, PartsAccumulateAndTheCentreStays)
{
    OpenText("q 1 0 0 1 5 5 cm BT /F1 12 Tf 72 700 Td (a) Tj ET Q");
    const TextToken::Ptr text = Text();
    text->Rotate(PDL::PointUS(0, 0), PDL::AngleDegs(-90));
    EXPECT_EQ(270, text->GetRotate().value);
    for (int i = 0; i < 5; ++i)
        text->Rotate(PDL::PointUS(0, 0), PDL::AngleDegs(90));
    EXPECT_EQ(0, text->GetRotate().value);

    const PDL::PointUS centre(100, 650);
    const std::function<void()> changes[] = {
        [&] { text->Rotate(centre, PDL::AngleDegs(30)); }, [&] { text->Scale(centre, 2, 3); },
        [&] { text->Skew(centre, 0.1, 0.2); },           [&] { text->Shear(centre, 0.5, 0.25); }};
    for (const auto& change : changes) {
        const CEL::Point<ObjectContextSpace> pivot = text->GetTransMtxF().GetInverted().Transform(centre);
        change();
        const PDL::PointUS at = text->GetTransMtxF().Transform(pivot);
        EXPECT_NEAR(centre.x, at.x, 1e-9);
        EXPECT_NEAR(centre.y, at.y, 1e-9);
        ExpectCachesAgree();
    }
    double sx = 0, sy = 0;
    text->GetScale(sx, sy);
    EXPECT_EQ(2, sx);
    EXPECT_EQ(3, sy);
    // The Tm written draws the text where the placement says.
    DecomposedMatrixC2US ctm = text->GetCTMCacheRef();
    ctm.Compose();
    const PDL::MatrixUTS2C tm = text->CalcTmRel(text->GetTokenFirstOpIt());
    const PDL::MatrixOC2US full = text->GetTransMtxF();
    const auto drawn = tm * PDL::MatrixC2US(ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f);
    EXPECT_NEAR(full.e, drawn.e, 1e-9);
    EXPECT_NEAR(full.f, drawn.f, 1e-9);
    EXPECT_NEAR(full.a, drawn.a, 1e-9);

    const PDL::MatrixOC2US before = text->GetTransMtxF();
    text->FlattenTransMtx();
    EXPECT_EQ(0, text->GetRotate().value);
    EXPECT_TRUE(text->GetTransMtxN() == PDL::MatrixOC2U(before.a, before.b, before.c, before.d, before.e, before.f));
    EXPECT_EQ(0, text->GetTranslate().dx);
    EXPECT_NE(std::string::npos, Now().find("q 1 0 0 1 5 5 cm BT")) << Now();
}

TEST_F(TextTest, TheTmIsRewrittenOrInsertedRightBeforeTheObject)
{
    OpenText("BT /F1 12 Tf 1 0 0 1 72 700 Tm (a) Tj ET");
    Text()->Translate(PDL::OffsetUS(10, -10));
    EXPECT_EQ(Canon("BT /F1 12 Tf 1 0 0 1 82 690 Tm (a) Tj ET"), Now());
    OpenText("BT /F1 12 Tf 1 0 0 1 72 700 Tm 0 -14 Td (a) Tj ET");
    Text()->Translate(PDL::OffsetUS(10, 0));
    EXPECT_EQ(Canon("BT /F1 12 Tf 1 0 0 1 72 700 Tm 0 -14 Td 1 0 0 1 82 686 Tm (a) Tj ET"), Now());
    // The identity places the line's origin at the user-space origin,
    // whatever the CTM, which stays as it is.
    OpenText("q 2 0 0 2 10 10 cm BT /F1 12 Tf 72 700 Td (a) Tj ET Q");
    Text()->ResetPropertiesToDefaults();
    EXPECT_EQ(Canon("q 2 0 0 2 10 10 cm BT /F1 12 Tf 72 700 Td 0.5 0 0 0.5 -5 -5 Tm (a) Tj ET Q"), Now());
    EXPECT_TRUE(PDL::MatrixOC2US() == Text()->GetTransMtxF());
}

TEST_F(TextTest, MovingALaterObjectOfALineMovesItFromWhereItStands)
{
    OpenText("BT /F2 10 Tf 100 700 Td (AB) Tj (C) Tj (D) Tj ET");
    const TextToken::Ptr c = Text(1);
    const PDL::RectAltUS before = c->GetBoundingRectF();
    const PDL::RectAltUS d = Text(2)->GetBoundingRectF();
    c->Translate(PDL::OffsetUS(5, 20));
    const PDL::RectAltUS after = c->GetBoundingRectF();
    EXPECT_DOUBLE_EQ(before.x1 + 5, after.x1);
    EXPECT_DOUBLE_EQ(before.y1 + 20, after.y1);
    EXPECT_EQ(5, c->GetTranslate().dx - 100);
    EXPECT_EQ(Canon("BT /F2 10 Tf 100 700 Td (AB) Tj 1 0 0 1 117 720 Tm (C) Tj 1 0 0 1 118 700 Tm (D) Tj ET"),
              Now());
    EXPECT_TRUE(d == Text(2)->GetBoundingRectF());
}

TEST_F(TextTest, APlacementThatCannotBeDrawnIsRefused)
{
    OpenText("BT /F1 12 Tf 72 700 Td (a) Tj ET");
    const TextToken::Ptr text = Text();
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->Scale(PDL::PointUS(), 0, 1); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { text->SetTransMtxF(PDL::MatrixOC2US(1, 2, 2, 4, 0, 0)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { text->Rotate(PDL::PointUS(), PDL::AngleDegs(HUGE_VAL)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->Translate(PDL::OffsetUS(HUGE_VAL, 0)); }).GetCode());
    EXPECT_FALSE(Recorded());
}

// --- Boxes ---

TEST_F(TextTest, TheBoxHoldsTheObjectsGlyphsFromTheStartOfItsLine)
{
    OpenText("BT /F2 10 Tf 2 Ts (AB) Tj [(A) -500 (B)] TJ () Tj ET");
    const std::pair<double, double> y = Extent("F2", 10);
    struct Case {
        std::size_t tj;
        double x1, x2;
    };
    // Glyphs 6 wide; the second TJ starts after the first's 12 and holds
    // its adjustment's gap; an empty string is 0.001 wide.
    for (const Case& c : {Case{0, 0, 12}, Case{1, 12, 29}, Case{2, 29, 29.001}}) {
        const PDL::RectAltOC box = Text(c.tj)->GetBoundingRectO();
        EXPECT_DOUBLE_EQ(c.x1, box.x1) << c.tj;
        EXPECT_DOUBLE_EQ(c.x2, box.x2) << c.tj;
        EXPECT_DOUBLE_EQ(y.first + 2, box.y1) << c.tj;
        EXPECT_DOUBLE_EQ(y.second + 2, box.y2) << c.tj;
    }
}

TEST_F(TextTest, EmptyLinesOfAnObjectTakeTheFontsHeight)
{
    OpenText("BT /F2 10 Tf 14 TL () Tj T* (A) Tj 5 0 Td (B) Tj ET");
    const std::pair<double, double> y = Extent("F2", 10);
    const PDL::RectAltOC box = Run(0, 7)->GetBoundingRectO();
    EXPECT_DOUBLE_EQ(0, box.x1);
    EXPECT_DOUBLE_EQ(11, box.x2);
    EXPECT_DOUBLE_EQ(y.first - 14, box.y1);
    EXPECT_DOUBLE_EQ(y.second, box.y2);
    // A negative size measures mirrored text.
    OpenText("BT /F2 -10 Tf (AB) Tj ET");
    const PDL::RectAltOC mirrored = Text()->GetBoundingRectO();
    EXPECT_DOUBLE_EQ(-12, mirrored.x1);
    EXPECT_DOUBLE_EQ(0, mirrored.x2);
    EXPECT_DOUBLE_EQ(-y.second, mirrored.y1);
}

TEST_F(TextTest, TheHitTestUsesTheBoxThroughThePlacement)
{
    OpenText("q 2 0 0 2 0 0 cm BT /F2 10 Tf 50 100 Td (AB) Tj ET Q");
    const TextToken::Ptr text = Text();
    const std::pair<double, double> y = Extent("F2", 10);
    EXPECT_TRUE(text->IsInside(PDL::PointUS(100, 200)));
    EXPECT_TRUE(text->IsInside(PDL::PointUS(124, 200 + 2 * y.second)));
    EXPECT_FALSE(text->IsInside(PDL::PointUS(99.99, 200)));
    EXPECT_FALSE(text->IsInside(PDL::PointUS(std::nan(""), 200)));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
