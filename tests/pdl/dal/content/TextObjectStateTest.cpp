// The text state of text objects: the operators in effect and their values
// at any operator, and font, size, scaling, rise and rendering mode changed
// for one object alone.
#include "pdl/dal/content/TextTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

TEST_F(TextTest, ATextObjectStandsOnATJ)
{
    OpenText("BT /F1 12 Tf (a) Tj ET");
    const CEL::Error error = LastError([&] { TextToken(CorePtr(), m_Content, At(1)); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
    EXPECT_EQ(L"74", error.GetData(0));
    EXPECT_EQ(Token::Type::TextToken, Text()->GetType());
}

struct StateCase {
    const char* content;
    std::size_t tj;
    double tc, tw, th, tl, rise;
    int mode;
    const char* font; // resource name of the font in effect
    double size;
};

TEST_F(TextTest, TheStateInEffectHonoursSaveLevelsTextObjectsAndGraphicsStates)
{
    const StateCase cases[] = {
        // A closed level is passed over; an open one is left through its q.
        {"2 Tc q 5 Tc Q BT /F1 12 Tf (a) Tj ET", 0, 2, 0, 1, 0, 0, 0, "F1", 12},
        {"2 Tc q BT /F1 12 Tf (a) Tj ET Q", 0, 2, 0, 1, 0, 0, 0, "F1", 12},
        // Text state carries across text objects.
        {"BT /F1 12 Tf 3 Tw 50 Tz 14 TL 2 Tr 4 Ts (a) Tj ET BT (b) Tj ET", 1, 0, 3, 0.5, 14, 4, 2, "F1", 12},
        // A gs with /Font sets font and size; one without leaves them.
        {"BT /F1 12 Tf /GS9 gs (a) Tj ET", 0, 0, 0, 1, 0, 0, 0, "F2", 9},
        {"BT /F1 12 Tf /NoFont gs (a) Tj ET", 0, 0, 0, 1, 0, 0, 0, "F1", 12},
    };
    for (const StateCase& c : cases) {
        OpenText(c.content);
        const TextToken::Ptr text = Text(c.tj);
        const OpIt tj = Nth(OperatorType::TJ, c.tj);
        EXPECT_EQ(c.tc, text->GetTc(tj)) << c.content;
        EXPECT_EQ(c.tw, text->GetTw(tj)) << c.content;
        EXPECT_EQ(c.th, text->GetHorScaling()) << c.content;
        EXPECT_EQ(c.tl, text->GetTl(tj)) << c.content;
        EXPECT_EQ(c.rise, text->GetTextRise()) << c.content;
        EXPECT_EQ(c.mode, static_cast<int>(text->GetTmode(tj))) << c.content;
        EXPECT_EQ(FontNamed(c.font).GetRef(), text->GetTf(tj).GetRef()) << c.content;
        EXPECT_EQ(c.size, text->GetFontSize()) << c.content;
    }
}

TEST_F(TextTest, LookupsReportTheirFailures)
{
    // A setting operator answers for itself.
    OpenText("BT /F1 12 Tf 2 Tc (a) Tj 3 Tc (b) Tj ET");
    EXPECT_EQ(3, Text()->GetTc(Nth(OperatorType::Tc, 1)));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastError([&] { Text()->OpItToTc(At(1)); }).GetCode());

    // No font before the object's own TJ; elsewhere the end.
    OpenText("BT (a) Tj ET");
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastError([&] { Text()->GetFontSize(); }).GetCode());
    EXPECT_TRUE(Text()->GetTffsOpIt(At(0)) == End());

    // A gs on a page without resources sets nothing; a Tf needs them to be
    // read.
    OpenText("BT /F1 12 Tf /GS9 gs (a) Tj ET", "");
    EXPECT_EQ(0, Text()->GetTc(Nth(OperatorType::TJ)));
    OpenText("BT /F1 12 Tf (a) Tj ET", "");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastError([&] { Text()->OpItToTfs(At(1)); }).GetCode());

    // A /Font entry without its size.
    OpenText("BT /F1 12 Tf /Half gs (a) Tj ET", "<< /Font << /F1 20 0 R >> /ExtGState << /Half << /Font [20 0 R] >> >> >>");
    EXPECT_THROW(Text()->GetFontSize(), std::out_of_range);

    // Every lookup of a deleted object.
    OpenText("BT /F1 12 Tf (a) Tj ET");
    const TextToken::Ptr text = Text();
    text->Delete();
    const std::vector<std::function<void()>> calls = {
        [&] { text->GetTcOpIt(End()); }, [&] { text->OpItToTc(End()); },  [&] { text->OpItToTffs(End()); },
        [&] { text->GetTl(End()); },     [&] { text->GetFontSize(); },    [&] { text->SetTextRise(1); },
        [&] { text->GetStrokeMode(); },  [&] { text->CalcTmRel(End()); }, [&] { text->GetTransMtxF(); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError(call).GetCode());
}

struct SetCase {
    const char* content;
    std::function<void(TextObject&)> change;
    const char* expected;
};

TEST_F(TextTest, StateIsSetForTheObjectAloneAndRestoredAfterIt)
{
    const SetCase cases[] = {
        // Inserted before the object, restored where later text reads it.
        // A wider object pins the text after it on its line.
        {"BT /F1 12 Tf (a) Tj (b) Tj ET", [](TextObject& t) { t.SetHorScaling(2.0); },
         "BT /F1 12 Tf 200 Tz (a) Tj 100 Tz 6.672 0 Td (b) Tj ET"},
        // Nothing after the object reads it: no restoring operator.
        {"BT /F1 12 Tf (a) Tj ET BT 1 Tz (b) Tj ET", [](TextObject& t) { t.SetHorScaling(2.0); },
         "BT /F1 12 Tf 200 Tz (a) Tj ET BT 1 Tz (b) Tj ET"},
        // The setter just before the object is rewritten in place.
        {"BT /F1 12 Tf 3 Ts (a) Tj ET", [](TextObject& t) { t.SetTextRise(5); }, "BT /F1 12 Tf 5 Ts (a) Tj ET"},
        // Text between the setter and the object reads it: insert instead.
        {"BT /F1 12 Tf 3 Ts (x) Tj (a) Tj ET", [](TextObject& t) { t.SetTextRise(5); },
         "BT /F1 12 Tf 3 Ts (x) Tj 5 Ts (a) Tj ET"},
        {"BT /F1 12 Tf 3 Tr (a) Tj (b) Tj ET", [](TextObject& t) { t.SetFillMode(FillMode::NonZero); },
         "BT /F1 12 Tf 0 Tr (a) Tj 3 Tr (b) Tj ET"},
        {"BT /F1 12 Tf 1 Tr (a) Tj ET", [](TextObject& t) { t.SetClipMode(FillMode::NonZero); },
         "BT /F1 12 Tf 5 Tr (a) Tj ET"},
        {"BT /F1 12 Tf 2 Tc 3 Tw 4 Ts (a) Tj ET", [](TextObject& t) { t.ResetPropertiesToDefaults(); },
         "BT /F1 12 Tf 0 Tc 0 Tw 0 Ts (a) Tj ET"},
    };
    for (const SetCase& c : cases) {
        OpenText(c.content);
        const TextToken::Ptr a = Showing(L"a");
        c.change(*a);
        EXPECT_EQ(Canon(c.expected), Now()) << c.content;
    }
}

TEST_F(TextTest, TheValueInEffectChangesNothing)
{
    OpenText("BT /F1 12 Tf 2 Tr 50 Tz (a) Tj (b) Tj ET");
    const TextToken::Ptr text = Text();
    text->SetHorScaling(0.5);
    text->SetFontSize(12);
    text->SetFont(text->GetFont());
    text->SetStrokeMode(true);
    text->SetFillMode(FillMode::NonZero);
    text->SetTextRise(0);
    EXPECT_FALSE(Recorded());
    EXPECT_TRUE(text->GetStrokeMode());
    EXPECT_EQ(FillMode::NonZero, text->GetFillMode());
    EXPECT_EQ(FillMode::None, text->GetClipMode());
}

TEST_F(TextTest, SettersRefuseValuesBeforeChangingAnything)
{
    OpenText("BT /F1 12 Tf (a) Tj (b) Tj ET");
    const TextToken::Ptr text = Text();
    for (double size : {0.0, -12.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->SetFontSize(size); }).GetCode()) << size;
    for (double factor : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->SetHorScaling(factor); }).GetCode()) << factor;
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->SetTextRise(HUGE_VAL); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->SetTffs(TextObject::Tffs()); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { text->SetFont(Font::ConstPtr()); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastError([&] { text->SetFillMode(FillMode::EvenOdd); }).GetCode());
    const CEL::Error odd = LastError([&] { text->SetClipMode(static_cast<FillMode>(5)); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), odd.GetCode());
    EXPECT_EQ(L"5", odd.GetData(0));

    const Document::Ptr other = NewDocument();
    const Font::ConstPtr foreign(new Font(other->DocCore, StandardFont::Courier));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastError([&] { text->SetFont(foreign); }).GetCode());
    EXPECT_FALSE(Recorded());
    EXPECT_EQ(Canon("BT /F1 12 Tf (a) Tj (b) Tj ET"), Now());
}

TEST_F(TextTest, ANewSizeScalesTheSpacingsAndLinesOfTheObjectAndRestoresThemAfter)
{
    const std::string before = "BT /F1 10 Tf 14 TL (a) Tj 1 Tc 2 Tw 0 -12 Td 16 TL (b) Tj T* (c) Tj T* (d) Tj ET";
    OpenText(before);
    const TextObject::Ptr run = Run(0, 10);
    ExpectMatrix(PDL::MatrixUTS2C(1, 0, 0, 1, 0, -44), run->CalcTmRel(Nth(OperatorType::TJ, 3)), "d before");
    run->SetFontSize(20);
    // The last line's old matrix keeps the line after the object in place.
    EXPECT_EQ(Canon("BT /F1 20 Tf 14 TL (a) Tj 2 Tc 4 Tw 0 -24 Td 32 TL (b) Tj T* (c) Tj 16 TL 2 Tw 1 Tc /F1 10 Tf "
                    "1 0 0 1 0 -28 Tm T* (d) Tj ET"),
              Now());
    ExpectMatrix(PDL::MatrixUTS2C(1, 0, 0, 1, 0, -44), run->CalcTmRel(Nth(OperatorType::TJ, 3)), "d after");
    TheCore().Undo(true);
    EXPECT_EQ(Canon(before), Now());
}

TEST_F(TextTest, ASizeReadAsZeroLeavesTheSpacingsAsTheyAre)
{
    OpenText("BT /F1 0 Tf (a) Tj 2 Tc (b) Tj ET");
    Run(0, 4)->SetFontSize(10);
    EXPECT_EQ(Canon("BT /F1 10 Tf (a) Tj 2 Tc (b) Tj ET"), Now());
}

TEST_F(TextTest, AnotherOperatorInsideTheObjectStopsASizeChange)
{
    OpenText("BT /F1 10 Tf (a) Tj 2 Tz (b) Tj ET");
    const CEL::Error error = LastError([&] { Run(0, 4)->SetFontSize(20); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), error.GetCode());
    EXPECT_EQ(L"72", error.GetData(0));
    EXPECT_FALSE(Recorded());
}

TEST_F(TextTest, ANewFontReencodesTheStringsAndRestoresTheOldFont)
{
    OpenText("BT /F2 12 Tf (Hi) Tj (there) Tj ET");
    const TextToken::Ptr text = Text();
    text->SetFont(Font::ConstPtr(new Font(CorePtr(), FontNamed("F3"))));
    EXPECT_EQ(Canon("BT /F3 12 Tf <00480069> Tj /F2 12 Tf 14.4 0 Td (there) Tj ET"), Now());
    EXPECT_EQ(L"Hi", text->GetText());
    EXPECT_EQ(L"there", Text(1)->GetText());

    // A standard font the document does not hold yet gets its dictionary.
    text->SetFont(Font::ConstPtr(new Font(CorePtr(), StandardFont::Courier)));
    EXPECT_EQ(L"Hi", text->GetText());
    EXPECT_EQ("Courier", text->GetFont()->GetBaseFontName());
    EXPECT_EQ(Canon("BT /F0 12 Tf (Hi) Tj /F2 12 Tf 14.4 0 Td (there) Tj ET"), Now());
}

TEST_F(TextTest, AFontFromAGraphicsStateIsOverriddenNeverEdited)
{
    OpenText("BT /F1 12 Tf /GS9 gs (a) Tj (b) Tj ET");
    Text()->SetFontSize(18);
    EXPECT_EQ(Canon("BT /F1 12 Tf /GS9 gs /F2 18 Tf (a) Tj /F2 9 Tf 5.4 0 Td (b) Tj ET"), Now());
}

TEST_F(TextTest, ACodeWithoutTextIsNotLostToAFontChange)
{
    // Code 33 has no character in F5's encoding.
    OpenText("BT /F5 12 Tf <21> Tj ET");
    EXPECT_EQ(L"", Text()->GetText());
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER),
              LastError([&] { Text()->SetFont(Font::ConstPtr(new Font(CorePtr(), FontNamed("F1")))); }).GetCode());
    EXPECT_FALSE(Recorded());
}

TEST_F(TextTest, RenderingModesMapOntoStrokeFillAndClip)
{
    struct Mode {
        bool stroke;
        FillMode fill;
        FillMode clip;
    };
    const Mode modes[8] = {{false, FillMode::NonZero, FillMode::None}, {true, FillMode::None, FillMode::None},
                           {true, FillMode::NonZero, FillMode::None},  {false, FillMode::None, FillMode::None},
                           {false, FillMode::NonZero, FillMode::NonZero}, {true, FillMode::None, FillMode::NonZero},
                           {true, FillMode::NonZero, FillMode::NonZero}, {false, FillMode::None, FillMode::NonZero}};
    for (int m = 0; m < 8; ++m) {
        OpenText("BT /F1 12 Tf " + std::to_string(m) + " Tr (a) Tj ET");
        const TextToken::Ptr text = Text();
        EXPECT_EQ(modes[m].stroke, text->GetStrokeMode()) << m;
        EXPECT_EQ(modes[m].fill, text->GetFillMode()) << m;
        EXPECT_EQ(modes[m].clip, text->GetClipMode()) << m;
        // Each setter flips its own property alone.
        text->SetStrokeMode(!modes[m].stroke);
        const int flipped = static_cast<int>(text->GetTmode(Nth(OperatorType::TJ)));
        EXPECT_EQ(!modes[m].stroke, modes[flipped].stroke) << m;
        EXPECT_EQ(modes[m].fill, modes[flipped].fill) << m;
        EXPECT_EQ(modes[m].clip, modes[flipped].clip) << m;
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
