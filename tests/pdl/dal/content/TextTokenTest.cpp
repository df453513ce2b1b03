// Text tokens: their characters, boxes, offsets and text, new text tokens,
// character records, TJ items for new characters, and the editing of the
// characters of a TJ.
#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/dal/content/TextTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

TEST_F(TextTest, CharactersHaveTheirTextCodeBoxAndBaseline)
{
    OpenText("BT /F2 10 Tf 3 Ts [(AB) -500 (CD)] TJ ET");
    const TextToken::Ptr text = Text();
    EXPECT_EQ(4u, text->GetCharsNum());
    const TextObject::OldChars chars = text->GetChars();
    ASSERT_EQ(4u, chars.size());
    const std::pair<double, double> y = Extent("F2", 10);
    const double lefts[4] = {0, 6, 17, 23};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(std::wstring(1, L"ABCD"[i]), chars[i].text);
        EXPECT_EQ(std::string(1, "ABCD"[i]), chars[i].code);
        EXPECT_DOUBLE_EQ(lefts[i], chars[i].box.x1) << i;
        EXPECT_DOUBLE_EQ(lefts[i] + 6, chars[i].box.x2) << i;
        EXPECT_DOUBLE_EQ(y.first + 3, chars[i].box.y1) << i;
        EXPECT_DOUBLE_EQ(y.second + 3, chars[i].box.y2) << i;
        EXPECT_DOUBLE_EQ(lefts[i], chars[i].baseline.x1) << i;
        EXPECT_DOUBLE_EQ(lefts[i] + 6, chars[i].baseline.x2) << i;
        EXPECT_EQ(3, chars[i].baseline.y1) << i;
    }
    EXPECT_DOUBLE_EQ(5, text->GetCharOffset(2));
    // The space is 2.5 wide: the gap of 5 is two spaces.
    EXPECT_EQ(L"AB  CD", text->GetText());
}

// A font's model is built once a document, however the document holds its
// dictionary: one whose /Type key is damaged, which a graphics state names
// as well and the document first read as one, is read through a view; a
// font name the resources lack is shown in a Helvetica that stands in.
TEST_F(TextTest, EachFontIsModelledOnce)
{
    Open("/G1 gs BT /F1 12 Tf 10 10 Td (Hello) Tj (World) Tj /F9 12 Tf (Stand) Tj (in) Tj ET",
         "<< /Font << /F1 20 0 R >> /ExtGState << /G1 20 0 R >> >>", [](PdfText& pdf) {
             pdf.Obj(20, "<< /Ty\x0b" "e /Font /Subtype /Type1 /BaseFont /Times-Roman /LW 2 >>");
         });
    const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> state(
        TheCore().DocumentADP.GetObjectPtr(COS::ObjID(20, 0)));
    EXPECT_FALSE(state->LW.IsEmpty());
    const wchar_t* const shown[] = {L"Hello", L"World", L"Stand", L"in"};
    for (int round = 0; round < 3; ++round) {
        for (std::size_t n = 0; n < 4; ++n)
            EXPECT_EQ(shown[n], Text(n)->GetText()) << n;
    }
    const std::vector<FontKit::BasicFont::Ptr> models = TheCore().Fonts.GetCachedFonts();
    ASSERT_EQ(2u, models.size());
    EXPECT_EQ("Times-Roman", models[0]->GetBaseFontName());
    EXPECT_EQ("Helvetica", models[1]->GetBaseFontName());
}

struct TextCase {
    const char* content;
    std::size_t tj;
    const wchar_t* text;
    std::vector<double> offsets; // GetCharOffset of each character
};

TEST_F(TextTest, OffsetsAndTextFollowTheTextState)
{
    const TextCase cases[] = {
        // No code for a space: the size times the tolerance ratio, 2.
        {"BT /F5 10 Tf [(AB) -500 (CD)] TJ ET", 0, L"AB  CD", {0, 0, 5, 0}},
        // Kerning closer gives no space.
        {"BT /F2 10 Tf [(A) 120 (B)] TJ ET", 0, L"AB", {0, -1.2}},
        // A word gap narrower than the space (2.5) is a space once it is
        // wider than half the tolerance width (2), as the shrunk gaps of a
        // justified line are; an adjustment up to that half is kerning.
        {"BT /F2 10 Tf [(AB) -200 (CD) -100 (E) -101 (F)] TJ ET", 0, L"AB CDE F", {0, 0, 2, 0, 1, 1.01}},
        // A space code wider than the tolerance width does not hide word gaps.
        {"BT /F6 10 Tf [(A) -300 (B) -100 (C) -130 (D)] TJ ET", 0, L"A BC D", {0, 3, 1, 1.3}},
        // A later TJ of a line numbers its own characters from the line's start.
        {"BT /F2 10 Tf 0 -20 Td (ABCDE) Tj (FG) Tj ET", 1, L"FG", {30, 0}},
        // Character spacing after every code, word spacing after the one-byte space.
        {"BT /F2 10 Tf 1 Tc 2 Tw (a b) Tj ET", 0, L"a b", {0, 1, 3}},
        {"BT /F3 10 Tf 1 Tc 2 Tw <004100200042> Tj ET", 0, L"A B", {0, 1, 1}},
        // A q ... Q on the line does not bring the spacing back.
        {"BT /F2 10 Tf (A) Tj q 2 Tc Q (BC) Tj ET", 1, L"BC", {6, 2}},
        // The gap as drawn, whatever makes it: character spacing of half the
        // limit is none, with an adjustment it is a word gap.
        {"BT /F2 10 Tf 1 Tc [(ab) -50 (cd)] TJ ET", 0, L"ab cd", {0, 1, 1.5, 1}},
        // A space's own word spacing is no second space.
        {"BT /F2 10 Tf 3 Tw (If the) Tj ET", 0, L"If the", {0, 0, 0, 3, 0, 0}},
        // A glyph without text (code 33 of F5) leaves the gap of its advance.
        {"BT /F5 10 Tf (ab!cd) Tj ET", 0, L"ab   cd", {0, 0, 0, 0, 0}},
        // Adjustments only: no characters, only spaces.
        {"BT /F2 10 Tf [-500 -500] TJ ET", 0, L"    ", {}},
    };
    for (const TextCase& c : cases) {
        OpenText(c.content);
        const TextToken::Ptr text = Text(c.tj);
        EXPECT_EQ(c.text, text->GetText()) << c.content;
        ASSERT_EQ(c.offsets.size(), text->GetCharsNum()) << c.content;
        for (std::size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_NEAR(c.offsets[i], text->GetCharOffset(i), 1e-12) << c.content << " " << i;
        const CEL::Error past = LastError([&] { text->GetCharOffset(c.offsets.size()); });
        EXPECT_EQ(Code(ERR_WRONG_PARAM), past.GetCode());
        EXPECT_EQ(std::to_wstring(c.offsets.size()), past.GetData(1));
    }
}

// The walk over a whole line gives each of its TJs exactly the characters
// that the TJ's own walk gives, whatever the state does between them, and
// only the TJs of that line.
TEST_F(TextTest, LineCharactersAreEachTokensCharacters)
{
    OpenText("BT /F2 10 Tf 12 TL 72 700 Td (A) Tj (B) Tj [(C) -250 (D)] TJ 1 Tc (E) Tj /F1 9 Tf 2 Ts (F) Tj "
             "T* (G) Tj 0 Tc 150 Tz [(H) 80 (I)] TJ /GS9 gs (J) Tj 5 0 Td (K) Tj ET");
    struct Line {
        std::size_t first, count;
    };
    for (const Line line : {Line{0, 5}, Line{5, 3}, Line{8, 1}}) {
        for (std::size_t n = line.first; n < line.first + line.count; ++n) {
            SCOPED_TRACE(n);
            const auto all = Text(n)->GetLineChars();
            ASSERT_EQ(line.count, all.size());
            for (std::size_t k = 0; k < all.size(); ++k) {
                EXPECT_TRUE(all[k].first == Nth(OperatorType::TJ, line.first + k)) << k;
                const TextObject::OldChars own = Text(line.first + k)->GetChars();
                const TextObject::OldChars& got = all[k].second;
                ASSERT_EQ(own.size(), got.size()) << k;
                for (std::size_t i = 0; i < own.size(); ++i) {
                    EXPECT_EQ(own[i].text, got[i].text);
                    EXPECT_EQ(own[i].code, got[i].code);
                    EXPECT_EQ(own[i].box.x1, got[i].box.x1);
                    EXPECT_EQ(own[i].box.x2, got[i].box.x2);
                    EXPECT_EQ(own[i].box.y1, got[i].box.y1);
                    EXPECT_EQ(own[i].box.y2, got[i].box.y2);
                    EXPECT_EQ(own[i].baseline.x1, got[i].baseline.x1);
                    EXPECT_EQ(own[i].baseline.y1, got[i].baseline.y1);
                }
            }
        }
    }
}

TEST_F(TextTest, SetTextReplacesTheOperatorOrChangesNothing)
{
    OpenText("BT /F2 10 Tf [(A) -300 (B)] TJ ET");
    const TextToken::Ptr text = Text();
    text->SetText(L"");
    EXPECT_FALSE(Recorded());
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastError([&] { text->SetText(L"A\u4E2D"); }).GetCode());
    EXPECT_FALSE(Recorded());
    text->SetText(L"Hi");
    EXPECT_EQ(Canon("BT /F2 10 Tf (Hi) Tj ET"), Now());
    EXPECT_EQ(L"Hi", text->GetText());
    text->Delete();
    for (const auto& call : std::vector<std::function<void()>>{[&] { text->GetText(); }, [&] { text->GetChars(); },
                                                               [&] { text->GetCharsNum(); },
                                                               [&] { text->RemoveChars(0, 1); }})
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError(call).GetCode());
}

// Codes named after the six Latin ligatures (/fi is U+FB01): the text of the
// object spells them out as every search does, while a character keeps its
// one code point. L1 has the letters as well; L2 has no "i" of width, so its
// "fi" is the ligature again when the text is written back.
TEST_F(TextTest, LigaturesAreSpeltOutInTheTextAndWrittenBackAsTheyRead)
{
    const std::string resources = "<< /Font << /L1 30 0 R /L2 31 0 R >> >>";
    auto fonts = [](PdfText& pdf) {
        std::string widths;
        for (int code = 1; code <= 126; ++code)
            widths += " 500";
        pdf.Obj(30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar 126 /Widths [" +
                        widths + "] /Encoding << /Differences [1 /fi /fl /ff /ffi /ffl /st] >> >>")
            .Obj(31, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 1 /LastChar 4 "
                     "/Widths [556 278 556 278] /Encoding << /Differences [1 /fi /l /e /f] >> "
                     "/FontDescriptor 32 0 R >>")
            .Obj(32, "<< /Type /FontDescriptor /FontName /Helvetica /Flags 32 /FontBBox [0 -200 1000 800] "
                     "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 /MissingWidth 0 >>");
    };
    const std::string second = "BT /L2 10 Tf (\\001\\002\\003) Tj ET";
    Open("BT /L1 10 Tf (\\001nd \\002ow e\\003ort o\\004ce wa\\005e \\006op) Tj ET " + second, resources, fonts);
    const TextToken::Ptr all = Text(0);
    EXPECT_EQ(L"find flow effort office waffle stop", all->GetText());
    EXPECT_EQ(L"\uFB01", all->GetChars().at(0).text);
    all->SetText(all->GetText());
    EXPECT_EQ(L"find flow effort office waffle stop", all->GetText());

    const TextToken::Ptr only = Text(1);
    EXPECT_EQ(L"file", only->GetText());
    only->SetText(L"file");
    EXPECT_EQ(Canon("BT /L1 10 Tf (find flow effort office waffle stop) Tj ET " + second), Now());
    EXPECT_EQ(L"file", only->GetText());
    EXPECT_EQ(Code(ERR_CANNOT_MAP_CHARACTER), LastError([&] { only->SetText(L"fix"); }).GetCode());
}

TEST_F(TextTest, ANewTextTokenCompletesItsEmptyTJ)
{
    OpenText("0 0 m 10 10 l S");
    const Font::ConstPtr helvetica(new Font(CorePtr(), StandardFont::Helvetica));
    const PDL::MatrixOC2US place(1, 0, 0, 1, 72, 700);
    ADP::Content::Operator_TJ* empty = new ADP::Content::Operator_TJ(ADP::Content::Operator_TJ::Item());
    empty->Items.clear();
    const OpIt tj = m_Content->InsertOperator(End(), empty);
    const CEL::Error notTJ = LastError([&] { TextToken(CorePtr(), m_Content, At(0), helvetica, 12, place); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), notTJ.GetCode());
    EXPECT_EQ(L"30", notTJ.GetData(0));
    const CEL::Error size = LastError([&] { TextToken(CorePtr(), m_Content, tj, helvetica, 0, place); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), size.GetCode());
    EXPECT_EQ(L"0", size.GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { TextToken(CorePtr(), m_Content, tj, helvetica, 12, PDL::MatrixOC2US(1, 2, 2, 4, 0, 0)); })
                  .GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { TextToken(CorePtr(), m_Content, tj, Font::ConstPtr(), 12, place); }).GetCode());
    const Document::Ptr other = NewDocument();
    const Font::ConstPtr foreign(new Font(other->DocCore, StandardFont::Courier));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastError([&] { TextToken(CorePtr(), m_Content, tj, foreign, 12, place); }).GetCode());

    const TextToken::Ptr text(new TextToken(CorePtr(), m_Content, tj, helvetica, 12, place));
    text->SetText(L"New");
    EXPECT_EQ(Canon("0 0 m 10 10 l S BT /F0 12 Tf 1 0 0 1 72 700 Tm (New) Tj ET"), Now());
    EXPECT_TRUE(place == text->GetTransMtxF());
    EXPECT_EQ("Helvetica", text->GetFont()->GetBaseFontName());
}

// --- Character records and new TJ items ---

TEST_F(TextTest, ConvertKeepsTheHorizontalGaps)
{
    EXPECT_TRUE(TextObject::Convert(TextObject::OldChars()).empty());
    const auto old = [](const char* code, double x1, double x2) {
        return TextObject::OldChar(L"", code, PDL::RectAltOC(x1, 0, x2, 1), PDL::SegmentOC(x1, 5, x2, 5));
    };
    const TextObject::NewChars converted = TextObject::Convert({old("a", 12.5, 18), old("b", 18, 20), old("c", 19, 21)});
    ASSERT_EQ(3u, converted.size());
    EXPECT_EQ(12.5, converted[0].offset);
    EXPECT_EQ(0, converted[1].offset);
    EXPECT_EQ(-1, converted[2].offset);
    EXPECT_EQ("c", converted[2].code);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { old("", 0, 1); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { TextObject::NewChar("", 1); }).GetCode());
}

struct ItemsCase {
    std::vector<std::pair<const char*, double>> chars;
    double size;
    bool horizontal;
    double tc, tw, th;
    std::vector<std::pair<bool, std::string>> items; // adjustment flag, string
    std::vector<double> adjustments;
};

TEST_F(TextTest, NewCharactersBecomeStringsAndAdjustments)
{
    const std::string code20("\x00\x20", 2);
    const ItemsCase cases[] = {
        {{}, 10, true, 0, 0, 1, {}, {}},
        {{{"A", 0}, {"B", 0}, {"C", 0}}, 10, true, 2, 0, 1, {{false, "ABC"}}, {}},
        {{{"A", 0}, {"B", 2}}, 10, true, 0, 0, 1, {{false, "A"}, {true, ""}, {false, "B"}}, {0.2}},
        {{{"A", 4}}, 10, true, 0, 0, 2, {{true, ""}, {false, "A"}}, {0.2}},
        // Word spacing counts for the one-byte space alone.
        {{{" ", 5}}, 10, true, 1, 3, 1, {{true, ""}, {false, " "}}, {0.1}},
        {{{code20.c_str(), 5}}, 10, true, 1, 3, 1, {{true, ""}, {false, code20}}, {0.4}},
        // Vertical writing ignores the scaling.
        {{{"A", 4}}, 10, false, 1, 0, 0.5, {{true, ""}, {false, "A"}}, {0.3}},
    };
    for (const ItemsCase& c : cases) {
        TextObject::NewChars chars;
        for (const auto& ch : c.chars)
            chars.push_back(TextObject::NewChar(ch.first == code20.c_str() ? code20 : ch.first, ch.second));
        const TextObject::TJItems items = TextObject::CharsToTJItems(chars, c.size, c.horizontal, c.tc, c.tw, c.th);
        ASSERT_EQ(c.items.size(), items.size());
        std::size_t adjustment = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(c.items[i].first, items[i].IsAdjustment) << i;
            if (items[i].IsAdjustment)
                EXPECT_NEAR(c.adjustments.at(adjustment++), items[i].AsAdjTS(), 1e-15) << i;
            else
                EXPECT_EQ(c.items[i].second, items[i].AsStr()) << i;
        }
    }
    // No division by a size or scaling of 0 reaches a TJ.
    const TextObject::NewChars one = {TextObject::NewChar("A", 1)};
    for (double bad : {0.0, HUGE_VAL}) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { TextObject::CharsToTJItems(one, bad, true, 0, 0, 1); }).GetCode());
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { TextObject::CharsToTJItems(one, 10, true, 0, 0, bad); }).GetCode());
    }
    EXPECT_NO_THROW(TextObject::CharsToTJItems(one, 10, false, 0, 0, 0));
}

// --- Editing ---

struct EditCase {
    const char* content;
    std::function<void(TextToken&)> edit;
    const char* expected;
};

TEST_F(TextTest, EditsChangeTheTJInPlace)
{
    const EditCase cases[] = {
        // Tidying: empty strings and zero adjustments go, neighbours join,
        // sums of 0 go (the strings beside them stay two).
        {"BT /F2 10 Tf [() 0 (AB) -200 200 (CD)] TJ ET", [this](TextToken&) { OptimizeOp(*m_Content, Nth(OperatorType::TJ)); },
         "BT /F2 10 Tf [(AB) (CD)] TJ ET"},
        {"BT /F2 10 Tf [(AB) (CD) -100 -200] TJ ET", [this](TextToken&) { OptimizeOp(*m_Content, Nth(OperatorType::TJ)); },
         "BT /F2 10 Tf [(ABCD) -300] TJ ET"},
        // Moving a character; with the text after the TJ kept in place when
        // a later TJ reads the text matrix.
        {"BT /F2 10 Tf (ABC) Tj ET", [](TextToken& t) { t.OffsetChar(1, 3, true); }, "BT /F2 10 Tf [(A) -300 (BC)] TJ ET"},
        {"BT /F2 10 Tf (ABC) Tj (D) Tj ET", [](TextToken& t) { t.OffsetChar(1, 3, false); },
         "BT /F2 10 Tf [(A) -300 (BC) 300] TJ (D) Tj ET"},
        {"BT /F2 10 Tf (ABC) Tj ET BT (D) Tj ET", [](TextToken& t) { t.OffsetChar(1, 3, false); },
         "BT /F2 10 Tf [(A) -300 (BC)] TJ ET BT (D) Tj ET"},
        {"BT /F2 10 Tf [(A) -500 (BC)] TJ ET", [](TextToken& t) { t.SetCharOffset(1, 0, true); },
         "BT /F2 10 Tf [(A) (BC)] TJ ET"},
        // Inserting: text after a leading adjustment, records before it.
        {"BT /F2 10 Tf [-100 (AB)] TJ ET", [](TextToken& t) { t.AddChars(0, L"x"); }, "BT /F2 10 Tf [-100 (xAB)] TJ ET"},
        {"BT /F2 10 Tf [-100 (AB)] TJ ET", [](TextToken& t) { t.AddChars(0, {TextObject::NewChar("x", 0)}); },
         "BT /F2 10 Tf [(x) -100 (AB)] TJ ET"},
        {"BT /F2 10 Tf [(AB) -100 (CD)] TJ ET", [](TextToken& t) { t.AddChars(2, L"x"); },
         "BT /F2 10 Tf [(ABx) -100 (CD)] TJ ET"},
        {"BT /F2 10 Tf [(AB) -100 (CD)] TJ ET", [](TextToken& t) { t.AddChars(4, L"x"); },
         "BT /F2 10 Tf [(AB) -100 (CDx)] TJ ET"},
        {"BT /F2 10 Tf [(AB) -100 (CD)] TJ ET", [](TextToken& t) { t.AddChars(1, {TextObject::NewChar("x", 0), TextObject::NewChar("y", 2)}); },
         "BT /F2 10 Tf [(A) (x) -200 (y) (B) -100 (CD)] TJ ET"},
        {"BT /F3 10 Tf <00410042> Tj ET", [](TextToken& t) { t.AddChars(1, L"x"); }, "BT /F3 10 Tf <004100780042> Tj ET"},
        // Removing: the characters after move back; strings left empty go.
        {"BT /F2 10 Tf (ABC) Tj ET", [](TextToken& t) { t.RemoveChars(1, 1); }, "BT /F2 10 Tf (AC) Tj ET"},
        {"BT /F2 10 Tf [(ABCD) -100 (EF)] TJ ET", [](TextToken& t) { t.RemoveChars(2, 3); },
         "BT /F2 10 Tf [(AB) -100 (F)] TJ ET"},
        {"BT /F2 10 Tf [(A) -100 (B)] TJ ET", [](TextToken& t) { t.RemoveChars(0, 2); }, "BT /F2 10 Tf [-100] TJ ET"},
    };
    for (const EditCase& c : cases) {
        OpenText(c.content);
        c.edit(*Text());
        EXPECT_EQ(Canon(c.expected), Now()) << c.content;
        TheCore().Undo(true);
        EXPECT_EQ(Canon(c.content), Now()) << c.content;
    }
}

TEST_F(TextTest, MovingACharacterMovesItsOffset)
{
    OpenText("BT /F2 10 Tf (ABC) Tj ET");
    const TextToken::Ptr text = Text();
    text->OffsetChar(2, -1.5, true);
    EXPECT_DOUBLE_EQ(-1.5, text->GetCharOffset(2));
    text->SetCharOffset(0, 4, true);
    EXPECT_DOUBLE_EQ(4, text->GetCharOffset(0));
    EXPECT_DOUBLE_EQ(-1.5, text->GetCharOffset(2));
}

TEST_F(TextTest, AFailedEditChangesNothing)
{
    OpenText("BT /F2 10 Tf [() (ABCD) 0 -100 (EF)] TJ ET");
    const TextToken::Ptr text = Text();
    const std::string before = Now();
    const CEL::Error removal = LastError([&] { text->RemoveChars(3, 5); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), removal.GetCode());
    EXPECT_EQ(L"2", removal.GetData(0));
    const std::vector<std::function<void()>> failing = {
        [&] { text->RemoveChars(6, 1); },
        [&] { text->OffsetChar(6, 1, true); },
        [&] { text->SetCharOffset(6, 1, true); },
        [&] { text->AddChars(7, L"x"); },
        [&] { text->AddChars(7, {TextObject::NewChar("x", 0)}); },
        [&] { text->AddChars(0, L"\u4E2D"); },
        [&] { text->OffsetChar(0, HUGE_VAL, true); },
    };
    for (const auto& call : failing)
        EXPECT_NE("", LastError(call).GetCode());
    EXPECT_EQ(L"7", LastError([&] { text->AddChars(7, L"x"); }).GetData(0));
    // Nothing to do: no change either, also for an index past the end.
    text->OffsetChar(9, 0, true);
    EXPECT_FALSE(text->AddChars(0, L""));
    EXPECT_FALSE(text->AddChars(0, TextObject::NewChars()));
    text->RemoveChars(9, 0);
    EXPECT_EQ(before, Now());
    EXPECT_FALSE(Recorded());

    // A scaling of 0 gives no adjustment.
    OpenText("BT /F2 10 Tf 0 Tz (AB) Tj ET");
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { Text()->OffsetChar(1, 2, true); }).GetCode());
    EXPECT_FALSE(Recorded());
}

// Appends empty strings to the TJ when the first change is recorded, as a
// hook of the document could.
class EditingHook : public SnapshotSynchronizer {
public:
    explicit EditingHook(const Token::OpIt& tj) : m_TJ(tj) {}
    void OnStateChange() override
    {
        if (m_Calls++ == 0) {
            auto& items = static_cast<ADP::Content::Operator_TJ&>(**m_TJ).Items;
            items.resize(items.size() + 64);
        }
    }

    int Calls() const { return m_Calls; }

private:
    Token::OpIt m_TJ;
    int m_Calls = 0;
};

TEST_F(TextTest, TidyingReadsTheItemsAgainAfterEveryRecord)
{
    OpenText("BT /F2 10 Tf [() (A) () (B)] TJ ET");
    EditingHook hook(Nth(OperatorType::TJ));
    m_Content->SetSnapshotSynchronizer(&hook);
    OptimizeOp(*m_Content, Nth(OperatorType::TJ));
    m_Content->SetSnapshotSynchronizer(&TheCore());
    EXPECT_LT(1, hook.Calls());
    EXPECT_EQ(Canon("BT /F2 10 Tf (AB) Tj ET"), Now());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
