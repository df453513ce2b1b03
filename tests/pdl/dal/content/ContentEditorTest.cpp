// The content editor over small contents: which operators become tokens,
// where new objects go, the objects it adds, Bates numbers and transforming
// the whole content.
#include "pdl/dal/content/ContentEditorTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Runs the editor over short content strings and compares the operators it leaves behind with the
// expected text. A test opens a content with OpenEditor, takes tokens from the editor or adds
// objects through it, and reads the result back with Now. Token kinds appear as numbers: 0 for
// text, 1 for vector, 2 for image and 3 for a text block. Tests that edit also check that the
// cached state still agrees with the content, and failing calls must leave the content untouched.
typedef ContentEditorTest EditorTest;

TEST_F(EditorTest, CuttingFollowsFontsBatesSequencesAndImageResources)
{
    // A complete one-pixel gray image with a single data byte, so the editor meets a well-formed
    // inline image.
    const std::string inlineImage = "BI /W 1 /H 1 /CS /G /BPC 8 ID " + std::string("\x80", 1) + " EI";
    struct Case {
        std::string content;
        std::vector<int> kinds;
    };
    // Text becomes a token only once a font is set, by Tf or by a graphics state, and that font
    // outlives ET. Text inside a Bates sequence is left out, though a font set there still serves
    // later text, and paths inside it are still listed. The tag has to match exactly, and a nested
    // BMC or BDC takes its own EMC, so the sequence ends at the matching one. A clipping path
    // ended by n counts as a vector. Of the three Do operators and the inline image, just two give
    // tokens.
    const std::vector<Case> cases = {
        {"", {}},
        {"BT /F1 12 Tf (a) Tj ET", {0}},
        {"BT (a) Tj ET", {}},
        {"BT /F1 12 Tf ET BT (a) Tj ET", {0}},
        // A Tf outside a text object sets the font of the text after it.
        {"/F1 12 Tf BT (a) Tj ET", {0}},
        {"/GS9 gs BT (a) Tj ET", {0}},
        {"/NoFont gs BT (a) Tj ET", {}},
        {"BT /F1 12 Tf ET (a) Tj", {0}},
        {"/PDL::BatesNumber BMC BT /F1 9 Tf (7) Tj ET EMC BT (a) Tj ET", {0}},
        {"/PDL::BatesNumber BMC 0 0 10 10 re f EMC", {1}},
        {"/PDL::BatesNumberX BMC BT /F1 9 Tf (7) Tj ET EMC", {0}},
        {"BT /F1 9 Tf ET /PDL::BatesNumber BMC /X BMC EMC (a) Tj EMC", {}},
        {"/PDL::BatesNumber BMC /X <<>> BDC EMC EMC BT /F1 9 Tf (a) Tj ET", {0}},
        {"/Im1 Do /Fm1 Do /Zz Do " + inlineImage, {2, 2}},
        {"0 0 10 10 re W n 0 0 m 5 5 l S", {1, 1}},
        {"BT /F1 12 Tf (a) Tj 0 -14 Td (b) Tj ET", {0, 0}},
    };
    for (const Case& c : cases) {
        OpenEditor(c.content);
        EXPECT_EQ(c.kinds, Kinds(Editor()->GetTokens())) << c.content;
        // The filtered walks agree with the whole one.
        std::size_t text = 0, images = 0, vectors = 0;
        // The conditional yields the counter itself, so the increment lands on the chosen one:
        // kinds {2, 2} leave images at 2 and the others at 0.
        for (int kind : c.kinds)
            (kind == 0 ? text : kind == 1 ? vectors : images)++;
        EXPECT_EQ(text, Editor()->GetTextTokens().size()) << c.content;
        EXPECT_EQ(images, Editor()->GetImageTokens().size()) << c.content;
        EXPECT_EQ(vectors, Editor()->GetVectorTokens().size()) << c.content;
        EXPECT_TRUE(Editor()->GetTextBlocks().empty());
    }
}

TEST_F(EditorTest, BlockModeListsRunsAsBlocksAndNoTextTokens)
{
    // With block mode on, the two lines shown in the first text object merge into one block joined
    // by a line break, and the path between the text objects keeps the third string in a block of
    // its own.
    OpenEditor("BT /F1 12 Tf (a) Tj 0 -14 Td (b) Tj ET 0 0 m 5 5 l S BT /F1 12 Tf (c) Tj ET", true);
    EXPECT_EQ((std::vector<int>{3, 1, 3}), Kinds(Editor()->GetTokens()));
    EXPECT_TRUE(Editor()->GetTextTokens().empty());
    ASSERT_EQ(2u, Editor()->GetTextBlocks().size());
    EXPECT_EQ(L"a\nb", Editor()->GetTextBlocks()[0]->GetText());
}

TEST_F(EditorTest, InsertionPointsAreTheAnchorOrThePathsStart)
{
    OpenEditor("0 0 m 10 10 l S BT /F1 12 Tf ET BT (a) Tj ET /Im1 Do");
    const ContentEditor::Ptr editor = Editor();
    const std::vector<ContentEditor::TokenPtr> tokens = editor->GetTokens();
    ASSERT_EQ(3u, tokens.size());
    // A path is entered before its first operator, since anything placed between construction and
    // painting would break it. Text and images are single operators, so their point is the Tj or
    // Do itself, even inside a text object.
    EXPECT_EQ(At(0), editor->GetTokenInsertionPoint(tokens[0]));
    EXPECT_EQ(Nth(OperatorType::TJ), editor->GetTokenInsertionPoint(tokens[1]));
    EXPECT_EQ(Nth(OperatorType::Do), editor->GetTokenInsertionPoint(tokens[2]));
    EXPECT_EQ(End(), editor->GetTokenInsertionPoint(ContentEditor::TokenPtr()));
    // A deleted token no longer marks a place, so it is treated like the null token above.
    tokens[2]->Delete();
    EXPECT_EQ(End(), editor->GetTokenInsertionPoint(tokens[2]));

    // A token of another content is not found here.
    const Content::Ptr mine = m_Content;
    OpenEditor("0 0 m 10 10 l S");
    EXPECT_EQ(End(), Editor()->GetTokenInsertionPoint(tokens[0]));
}

TEST_F(EditorTest, ABatesTextIsNoReferenceForInsertion)
{
    OpenEditor("BT /F1 9 Tf ET 0 0 m 1 1 l S");
    const ContentEditor::Ptr editor = Editor();
    const TextToken::Ptr bates = editor->AddBatesNumberToken(Helvetica(), 9, PDL::MatrixOC2US(1, 0, 0, 1, 10, 10));
    // The token is alive and belongs to this content, yet it gives the end: Bates text is not
    // among the tokens that can serve as a reference.
    EXPECT_EQ(End(), editor->GetTokenInsertionPoint(bates));
}

TEST_F(EditorTest, AddedObjectsGoBeforeTheReferenceOrAtTheEnd)
{
    OpenEditor("q 1 0 0 1 5 5 cm 0 0 m 10 10 l S Q");
    const ContentEditor::Ptr editor = Editor();
    const ContentEditor::TokenPtr path = editor->GetTokens().at(0);
    // The matrix is given in user space, while the Tm written is relative to the cm already in
    // force: 100 - 5 = 95 on both axes. Reading the matrix back has to give 100 again.
    const TextToken::Ptr text = editor->AddTextToken(path, Helvetica(), 12, PDL::MatrixOC2US(1, 0, 0, 1, 100, 100));
    text->SetText(L"New");
    // Before the m, never between it and the S, in a text object of its
    // own whose state goes with it.
    EXPECT_EQ(Canon("q 1 0 0 1 5 5 cm q BT /F0 12 Tf 1 0 0 1 95 95 Tm (New) Tj ET Q 0 0 m 10 10 l S Q"), Now());
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 100, 100) == text->GetTransMtxF());
    EXPECT_EQ((std::vector<int>{0, 1}), Kinds(editor->GetTokens()));

    PathOC square;
    typedef CEL::Point<ObjectContextSpace> P;
    square.push_back(PathElementOC(PathElementType::MoveTo, P(0, 0)));
    square.push_back(PathElementOC(PathElementType::LineTo, P(1, 0)));
    square.push_back(PathElementOC(PathElementType::LineTo, P(1, 1)));
    square.push_back(PathElementOC());
    struct Paint {
        FillMode mode;
        bool stroke;
        OperatorType painting;
    };
    // Covers each pairing of fill mode and stroke; with neither, the path is still written but
    // ends in n, which paints nothing.
    for (const Paint& p : {Paint{FillMode::None, false, OperatorType::n}, Paint{FillMode::None, true, OperatorType::S},
                           Paint{FillMode::NonZero, false, OperatorType::f}, Paint{FillMode::NonZero, true, OperatorType::B},
                           Paint{FillMode::EvenOdd, false, OperatorType::f_star},
                           Paint{FillMode::EvenOdd, true, OperatorType::B_star}}) {
        const VectorToken::Ptr added =
            editor->AddVectorToken(ContentEditor::TokenPtr(), square, p.mode, p.stroke, PDL::MatrixOC2US());
        // The anchor of a vector token is its painting operator. Without a reference the object
        // goes last, so nothing may follow that operator, and each pass appends behind the
        // previous one.
        EXPECT_EQ(p.painting, (*added->GetAnchor())->Type);
        EXPECT_EQ(std::next(added->GetAnchor()), End());
    }
    ExpectCachesAgree();
}

TEST_F(EditorTest, AddingChecksEverythingBeforeAnyChange)
{
    OpenEditor("0 0 m 10 10 l S");
    const ContentEditor::Ptr editor = Editor();
    const std::string before = Now();
    const Document::Ptr other = NewDocument();
    // A usable font, but owned by another document's core; it is refused with a different code
    // than a missing font.
    const Font::ConstPtr foreign(new Font(other->DocCore, StandardFont::Courier));
    const PDL::MatrixOC2US place(1, 0, 0, 1, 0, 0);
    // The determinant is 1 * 0 - 0 * 0 = 0, so the matrix has no inverse.
    const PDL::MatrixOC2US singular(1, 0, 0, 0, 0, 0);
    PathOC path;
    path.push_back(PathElementOC(PathElementType::MoveTo, CEL::Point<ObjectContextSpace>(0, 0)));
    // A second editor on another document supplies a token that is neither null nor deleted, so
    // the first case fails only because the token is foreign.
    const ContentEditor::Ptr otherEditor(
        new ContentEditor(other->DocCore, other->DocCore->GetContent(other->DocCore->PageList().at(0))));
    otherEditor->AddVectorToken(ContentEditor::TokenPtr(), path, FillMode::None, true, place);
    const ContentEditor::TokenPtr foreignToken = otherEditor->GetTokens().at(0);
    struct Case {
        std::function<void()> call;
        ErrorCode code;
        std::wstring data;
    };
    // The data column holds the offending value where one is checked; an empty string means the
    // row checks the code alone. AddTextBlock gets valid arguments and is refused because this
    // editor was opened without block mode. The last matrix is singular as well: 1 * 4 - 2 * 2 =
    // 0.
    const std::vector<Case> cases = {
        {[&] { editor->AddTextToken(foreignToken, Helvetica(), 12, place); }, ERR_WRONG_PARAM, L""},
        {[&] { editor->AddTextToken(nullptr, Font::ConstPtr(), 12, place); }, ERR_WRONG_PARAM, L""},
        {[&] { editor->AddTextToken(nullptr, foreign, 12, place); }, ERR_OBJ_NOT_SUPPORTED_OPERATION, L""},
        {[&] { editor->AddTextToken(nullptr, Helvetica(), 0, place); }, ERR_WRONG_PARAM, L"0"},
        {[&] { editor->AddTextToken(nullptr, Helvetica(), 12, singular); }, ERR_WRONG_PARAM, L""},
        {[&] { editor->AddTextBlock(nullptr, Helvetica(), 12, place); }, ERR_OBJ_NOT_SUPPORTED_OPERATION, L""},
        {[&] { editor->AddImageToken(nullptr, Image::ConstPtr(), place); }, ERR_WRONG_PARAM, L""},
        {[&] { editor->AddVectorToken(nullptr, path, static_cast<FillMode>(3), false, place); }, ERR_WRONG_PARAM,
         L"3"},
        {[&] { editor->AddVectorToken(nullptr, path, FillMode::None, true, singular); }, ERR_WRONG_PARAM, L""},
        {[&] { editor->AddBatesNumberToken(Helvetica(), -1, place); }, ERR_WRONG_PARAM, L"-1"},
        {[&] { editor->AddBatesNumberToken(Font::ConstPtr(), 9, place); }, ERR_WRONG_PARAM, L""},
        {[&] { editor->Transform(PDL::MatrixUS2US(1, 2, 2, 4, 0, 0)); }, ERR_WRONG_PARAM, L"1"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CEL::Error error = LastError(cases[i].call);
        EXPECT_EQ(Code(cases[i].code), error.GetCode()) << i;
        if (!cases[i].data.empty()) {
            EXPECT_EQ(cases[i].data, error.GetData(0)) << i;
        }
        // Compared after each case, so a partial change shows up at the call that made it.
        EXPECT_EQ(before, Now()) << i;
    }
    EXPECT_FALSE(m_Content->IsModified());
}

TEST_F(EditorTest, AFailingNewObjectLeavesTheContentUnmodified)
{
    OpenEditor("0 0 m 10 10 l S");
    PathOC unknown;
    PathElementOC odd;
    // The bad value sits inside the path instead of in an argument of its own; the test asks for
    // some error, whatever its code.
    odd.type = static_cast<PathElementType>(9);
    unknown.push_back(odd);
    EXPECT_NE("", LastError([&] {
                      Editor()->AddVectorToken(nullptr, unknown, FillMode::None, true, PDL::MatrixOC2US());
                  }).GetCode());
    EXPECT_EQ("0 0 m 10 10 l S", Now());
    EXPECT_FALSE(m_Content->IsModified());
}

TEST_F(EditorTest, BatesNumbersAreAddedFoundAndRemovedLastFirst)
{
    OpenEditor("0 0 m 10 10 l S");
    const ContentEditor::Ptr editor = Editor();
    EXPECT_FALSE(editor->GetBatesNumberToken());
    // With no Bates number present, deleting is a no-op and not an error.
    editor->DeleteBatesNumberToken();
    EXPECT_EQ("0 0 m 10 10 l S", Now());

    const TextToken::Ptr first = editor->AddBatesNumberToken(Helvetica(), 9, PDL::MatrixOC2US(1, 0, 0, 1, 20, 20));
    first->SetText(L"0001");
    // The old content is wrapped in q and Q so that its graphics state cannot reach the number,
    // which follows in a q/Q pair of its own.
    EXPECT_EQ(Canon("q 0 0 m 10 10 l S Q q /PDL::BatesNumber BMC BT /F0 9 Tf 1 0 0 1 20 20 Tm (0001) Tj ET EMC Q"),
              Now());
    EXPECT_EQ((std::vector<int>{1}), Kinds(editor->GetTokens()));
    ASSERT_TRUE(editor->GetBatesNumberToken());
    // Compares the tokens and not the pointers: a token looked up later must equal the one
    // returned when the number was added.
    EXPECT_TRUE(*first == *editor->GetBatesNumberToken());

    const TextToken::Ptr second = editor->AddBatesNumberToken(Helvetica(), 9, PDL::MatrixOC2US(1, 0, 0, 1, 20, 40));
    second->SetText(L"0002");
    // The lookup finds the number added last, and deletion takes the same one, so the first number
    // becomes reachable again afterwards.
    EXPECT_EQ(L"0002", editor->GetBatesNumberToken()->GetText());
    editor->DeleteBatesNumberToken();
    EXPECT_TRUE(second->IsNull());
    EXPECT_EQ(L"0001", editor->GetBatesNumberToken()->GetText());
    editor->DeleteBatesNumberToken();
    EXPECT_FALSE(editor->GetBatesNumberToken());
    // Deleting removes a number with its own q/Q pair but keeps the wrapping around the older
    // content, so two additions leave two nested pairs.
    EXPECT_EQ("q q 0 0 m 10 10 l S Q Q", Now());
    ExpectCachesAgree();
}

TEST_F(EditorTest, AnOpenBatesSequenceHasNoToken)
{
    OpenEditor("q /PDL::BatesNumber BMC BT /F1 9 Tf (1) Tj ET EMC Q /PDL::BatesNumber BMC BT (2) Tj ET");
    // The last sequence never reaches its EMC, and the lookup does not fall back to the closed one
    // before it.
    EXPECT_FALSE(Editor()->GetBatesNumberToken());
    // The closed sequence is the one removed.
    Editor()->DeleteBatesNumberToken();
    // The q and Q around the removed sequence go with it.
    EXPECT_EQ(Canon("/PDL::BatesNumber BMC BT (2) Tj ET"), Now());
}

TEST_F(EditorTest, TransformTakesTheLeadingCmOrInsertsOne)
{
    struct Case {
        std::string content;
        std::string expected;
    };
    // A cm at the very start is multiplied in place: the offset 10 scaled by 2 becomes 20. In the
    // second case the cm stands behind a q and ends with its Q, so a new cm has to go in front of
    // everything.
    const std::vector<Case> cases = {
        {"1 0 0 1 10 10 cm 0 0 m 5 5 l S", "2 0 0 2 20 20 cm 0 0 m 5 5 l S"},
        {"q 1 0 0 1 10 10 cm 0 0 m 5 5 l S Q", "2 0 0 2 0 0 cm q 1 0 0 1 10 10 cm 0 0 m 5 5 l S Q"},
    };
    for (const Case& c : cases) {
        OpenEditor(c.content);
        const VectorToken::Ptr path = Editor()->GetVectorTokens().at(0);
        Editor()->Transform(PDL::MatrixUS2US(2, 0, 0, 2, 0, 0));
        EXPECT_EQ(c.expected, Now());
        // Either way the corner points 0 and 5 are moved by 10 and doubled, which gives 20 and 30.
        ExpectCachesAgree();
        // The token made before sees the new geometry.
        EXPECT_EQ("20 20 30 30", BoxText(path->GetBoundingRectF()));
        // One undo step takes the whole change back, caches included.
        TheCore().Undo(true);
        EXPECT_EQ(c.content, Now());
        ExpectCachesAgree();
    }
    OpenEditor("0 0 m 5 5 l S");
    // An identity matrix must not even insert a cm, or the content would count as modified.
    Editor()->Transform(PDL::MatrixUS2US());
    EXPECT_FALSE(m_Content->IsModified());
}

TEST_F(EditorTest, TransformMovesTextWithItsPlacementCache)
{
    OpenEditor("BT /F1 10 Tf 1 0 0 1 50 60 Tm (a) Tj ET");
    const TextToken::Ptr text = Editor()->GetTextTokens().at(0);
    // This read comes before the transform on purpose: the token then already holds a placement,
    // and the second read shows that it was renewed, from 50, 60 to 55, 55.
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 50, 60) == text->GetTransMtxF());
    Editor()->Transform(PDL::MatrixUS2US(1, 0, 0, 1, 5, -5));
    EXPECT_TRUE(PDL::MatrixOC2US(1, 0, 0, 1, 55, 55) == text->GetTransMtxF());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
