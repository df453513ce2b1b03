// The token base (construction, the null state across delete, undo and
// redo, identity, the cached matrix, stepping) and the graphics-state
// searches over a content's operator list.
#include "pdl/dal/content/TokenTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

TEST_F(TokenTest, ConstructionRefusesWhatCannotDesignateAnOperator)
{
    Open("0 0 m 5 5 l S");
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { TestToken(Token::Type::VectorToken, Core::Ptr(), m_Content, At(2)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { TestToken(Token::Type::VectorToken, CorePtr(), Content::Ptr(), At(2)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { TestToken(Token::Type::VectorToken, CorePtr(), m_Content, End()); }).GetCode());
    const CEL::Error wrongKind = LastError([&] { VectorToken(CorePtr(), m_Content, At(0)); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), wrongKind.GetCode());
    EXPECT_EQ(L"30", wrongKind.GetData(0));
}

TEST_F(TokenTest, ADeletedTokenIsNullUntilUndoAndTheSameObjectWorksAgain)
{
    Open("0 0 m 5 5 l S 1 1 10 10 re f");
    const VectorToken::Ptr token = Vector(1);
    const VectorToken::Ptr twin = Vector(1);
    EXPECT_TRUE(*token == *twin);
    EXPECT_FALSE(*token == *Vector(0));

    token->Delete();
    EXPECT_EQ("0 0 m 5 5 l S", Now());
    EXPECT_TRUE(token->IsNull());
    EXPECT_TRUE(twin->IsNull());
    EXPECT_EQ(Token::Type::VectorToken, token->GetType());
    EXPECT_TRUE(*token == *twin);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { token->GetTokenFirstOpIt(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { token->GetTransMtxF(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { token->Delete(); }).GetCode());

    TheCore().Undo(true);
    EXPECT_FALSE(token->IsNull());
    EXPECT_EQ("0 0 m 5 5 l S 1 1 10 10 re f", Now());
    EXPECT_EQ(FillMode::NonZero, token->GetFillMode());
    TheCore().Redo();
    EXPECT_TRUE(twin->IsNull());
}

TEST_F(TokenTest, TokensOfTwoContentsAreNeverEqual)
{
    Open("0 0 m 5 5 l S");
    const Token::Ptr first = Plain(At(2));
    const Content::Ptr firstContent = m_Content;
    const Document::Ptr firstDoc = m_Doc;
    Open("0 0 m 5 5 l S");
    EXPECT_FALSE(*first == *Plain(At(2)));
}

TEST_F(TokenTest, TheCachedMatrixBelongsToDrawingOperatorsOnly)
{
    Open("2 0 0 2 5 5 cm /Sh0 sh 0 0 m S");
    const CEL::Error error = LastError([&] { Plain(At(1))->GetCTMCacheRef(); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), error.GetCode());
    EXPECT_EQ(L"130", error.GetData(0));
    const DecomposedMatrixC2US& cache = Plain(At(3))->GetCTMCacheRef();
    EXPECT_EQ(2, cache.sx);
    EXPECT_EQ(5, cache.tx);
}

TEST_F(TokenTest, SteppingCountsEveryElementAndChecksNoEnd)
{
    Open("q 0 0 m S Q");
    m_Content->EraseOperator(At(1));
    EXPECT_TRUE(Token::GetIncOpIt(At(2), 0) == At(2));
    EXPECT_TRUE(Token::GetIncOpIt(At(3), 1) == End());
    EXPECT_TRUE(Token::GetIncOpIt(At(0), 2) == At(2));
    EXPECT_TRUE(Token::GetDecOpIt(At(2), 2) == At(0));
    OpIt it = At(0);
    EXPECT_TRUE(&Token::IncOpIt(it, 3) == &it);
    EXPECT_TRUE(it == At(3));
    Token::OpConstIt constIt = At(3);
    EXPECT_TRUE(Token::DecOpIt(constIt, 1) == Token::OpConstIt(At(2)));
}

TEST_F(TokenTest, ResettingAnImageMakesItsTransformTheIdentity)
{
    Open("q 100 0 0 50 300 500 cm /Im1 Do Q", "<< >>");
    const ImageToken::Ptr image = Picture();
    image->ResetPropertiesToDefaults();
    EXPECT_TRUE(image->GetTransMtxF() == PDL::MatrixOC2US());
    EXPECT_EQ("q 1 0 0 1 0 0 cm /Im1 Do Q", Now());
}

// --- GetParamChangingOp ---

TEST_F(TokenTest, TheSearchTakesOneParameterOfTheTable)
{
    Open("2 w S");
    const Token::Ptr token = Plain(At(1));
    for (std::uint64_t value : {0x0ull, 0x1ull, 0x4ull, 0x180ull, 0x4000000000ull}) {
        const CEL::Error error =
            LastError([&] { token->GetParamChangingOp(At(1), static_cast<GSP>(value)); });
        EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode()) << value;
        EXPECT_EQ(std::to_wstring(value), error.GetData(0));
    }
}

struct Search {
    const char* content;
    std::size_t position;
    GSP parameter;
    int expected; // an index, or -1 for the end of the list
};

TEST_F(TokenTest, TheBackwardSearchHonoursSaveLevelsAndGraphicsStates)
{
    const Search cases[] = {
        {"3 w S", 0, GSP::LineWidth, 0},                             // the position itself first
        {"2 w q 3 w Q S", 5, GSP::LineWidth, 0},                     // a closed level does not count
        {"2 w q S", 2, GSP::LineWidth, 0},                           // an open q leads outwards
        {"2 w q q 3 w Q Q 0 0 m S", 7, GSP::LineWidth, 0},           // nested levels skipped whole
        {"/NoLW gs S", 1, GSP::LineWidth, -1},                       // gs without the entry passed
        {"2 w /LW4 gs S", 2, GSP::LineWidth, 1},                     // gs with the entry returned
        {"S", 0, GSP::LineWidth, -1},                                // nothing sets it
        {"1 0 0 1 5 5 cm BT ET S", 3, GSP::CTM, 0},                  // BT and ET do not stop it
        {"1 0 0 RG /DeviceRGB cs S", 2, GSP::StrokeColor, 0},        // the fill twin does not count
        {"0 0 1 rg 0.5 sc S", 2, GSP::FillColorSpace, 0},            // sc keeps the space
        {"BT 0 0 Td (a) Tj ET S", 4, GSP::TextLineMatrix, 1},        // Td sets the line matrix
        {"BT (a) Tj (b) Tj ET", 3, GSP::TextMatrix, 2},              // TJ moves the text matrix
    };
    for (const Search& c : cases) {
        Open(c.content, "<< /ExtGState << /NoLW << /CA 0.5 >> /LW4 << /LW 4 >> >> >>");
        const OpIt found = Plain(At(0))->GetParamChangingOp(At(c.position), c.parameter);
        EXPECT_EQ(c.expected < 0 ? m_Content->OperatorList.size() : static_cast<std::size_t>(c.expected),
                  IndexOf(found))
            << c.content;
    }
}

// A gs naming a graphics state the resources lack (or on a page without
// resources) sets nothing, as viewers draw it: the search goes past it.
TEST_F(TokenTest, AGraphicsStateThePageLacksSetsNothing)
{
    Open("1 0 0 1 5 5 cm 3 w /Missing gs S", "<< /ExtGState << /GS0 << /LW 1 >> >> >>");
    const Token::Ptr token = Plain(At(3));
    EXPECT_EQ(0u, IndexOf(token->GetParamChangingOp(At(3), GSP::CTM)));
    EXPECT_EQ(1u, IndexOf(token->GetParamChangingOp(At(3), GSP::LineWidth)));
    Open("1 0 0 1 5 5 cm /GS0 gs S", "");
    EXPECT_EQ(0u, IndexOf(Plain(At(2))->GetParamChangingOp(At(2), GSP::CTM)));
    // Inside a closed level nothing is looked up.
    Open("1 0 0 1 5 5 cm q /Missing gs Q S", "<< >>");
    EXPECT_EQ(0u, IndexOf(Plain(At(4))->GetParamChangingOp(At(4), GSP::CTM)));
}

// --- IsGSParmSafeToChange ---

struct Safety {
    const char* content;
    GSP parameters;
    bool safe;
};

TEST_F(TokenTest, TheForwardWalkFindsWhatDrawsWithAChange)
{
    const Safety cases[] = {
        {"0 0 m S", GSP::LineWidth, false},
        {"0 0 m f", GSP::LineWidth, false},                         // fills count the line state too
        {"2 w 0 0 m S", GSP::LineWidth, true},                      // w ends the question
        {"q 2 w Q 0 0 m S", GSP::LineWidth, false},                 // undone by the Q
        {"Q 0 0 m S", GSP::LineWidth, true},                        // the start's level closes
        {"/LW4 gs S", GSP::LineWidth, true},                        // a gs with the entry ends it
        {"/NoLW gs S", GSP::LineWidth, false},
        {"/Unknown gs S", GSP::LineWidth, false},                   // an unknown name changes nothing
        {"1 0 0 1 5 5 cm /Im1 Do", GSP::CTM, false},                // cm concatenates
        {"0 0 m n", GSP::LineWidth, true},                          // n uses the CTM alone
        {"0 0 m n", GSP::CTM, false},
        {"T* (a) Tj", GSP::Leading, false},                         // T* passes leading on
        {"(a) Tj", GSP::Leading, true},
        {"q 2 w q S Q S Q 0 0 m S", GSP::LineWidth, false},         // skipped to the level's Q
        {"q 2 w q S Q S Q", GSP::LineWidth, true},
        {"1 0 0 RG S", GSP::StrokeColor | GSP::LineWidth, false},   // a set: any of them
        {"1 0 0 RG 3 w S", GSP::StrokeColor | GSP::LineWidth, true},
    };
    for (const Safety& c : cases) {
        Open(std::string("0 0 m ") + c.content, "<< /ExtGState << /NoLW << /CA 1 >> /LW4 << /LW 4 >> >> >>");
        const Token::Ptr token = Plain(Find([](const ADP::Content::Operator& op) {
            return dynamic_cast<const ADP::Content::DrawingOperator*>(&op) != nullptr;
        }));
        EXPECT_EQ(c.safe, token->IsGSParmSafeToChange(c.parameters, At(1), End())) << c.content;
    }
}

TEST_F(TokenTest, AnEmptySetOrAnEmptyRangeIsSafeWithoutLooking)
{
    Open("0 0 m /Missing gs S", "");
    const Token::Ptr token = Plain(At(2));
    EXPECT_TRUE(token->IsGSParmSafeToChange(static_cast<GSP>(0), At(0), End()));
    EXPECT_TRUE(token->IsGSParmSafeToChange(GSP::LineWidth, At(1), At(1)));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastError([&] { token->IsGSParmSafeToChange(GSP::LineWidth, At(1), End()); }).GetCode());
}

// --- FindLastOpSameContext ---

TEST_F(TokenTest, TheSameContextSearchStopsAtTheStartOfATextObject)
{
    Open("1 0 0 1 0 0 Tm BT 0 0 Td (a) Tj ET 2 w q 3 w Q /LW4 gs 0 0 m S",
         "<< /ExtGState << /LW4 << /LW 4 >> >> >>");
    const Token::Ptr token = Plain(Nth(OperatorType::S));
    OpIt position = Nth(OperatorType::TJ);
    EXPECT_FALSE(token->FindLastOpSameContext(OperatorType::Tm, position));
    EXPECT_TRUE(position == Nth(OperatorType::TJ));

    position = Nth(OperatorType::S);
    ASSERT_TRUE(token->FindLastOpSameContext(OperatorType::w, position));
    EXPECT_TRUE(position == Nth(OperatorType::gs));
    ASSERT_TRUE(token->FindLastOpSameContext(OperatorType::w, position));
    EXPECT_TRUE(position == Nth(OperatorType::w));

    position = At(0);
    EXPECT_FALSE(token->FindLastOpSameContext(OperatorType::w, position));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
