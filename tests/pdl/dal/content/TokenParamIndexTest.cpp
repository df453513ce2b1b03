// The searches of tokens inside a read scope of their content: the answers
// of the index made in one pass (the operator in effect for each
// graphics-state parameter, the gs operators of the save level, the text
// line matrix) are the answers of the walks over the list, errors included,
// on real content streams and on the awkward cases of save levels, graphics
// states and text objects; edits inside the scope are followed, and so are
// edits between scopes, which keep the index of the last one.
#include <algorithm>
#include <sstream>

#include "pdl/adp/Dictionary_GraphicsStateParameter.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TokenTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Every parameter of the table.
std::vector<GSP> AllParameters()
{
    std::vector<GSP> all{GSP::CTM};
    for (std::uint64_t bit = 0x8; bit <= 0x2000000000ull; bit <<= 1)
        all.push_back(static_cast<GSP>(bit));
    return all;
}

class TokenParamIndexTest : public TokenTest {
protected:
    // The search's answer as text: the index found, "end", or the error's
    // code, function and line.
    std::string Outcome(const Token& token, const OpIt& at, GSP parameter)
    {
        try {
            const OpIt found = token.GetParamChangingOp(at, parameter);
            return found == End() ? "end" : std::to_string(IndexOf(found));
        } catch (const CEL::Errors& errors) {
            const CEL::Error& e = errors.back();
            return e.GetCode() + " " + e.GetFunction() + ":" + std::to_string(e.GetLine());
        }
    }

    // The line matrix before `at` as text, or the error.
    std::string LineOutcome(const TextToken& text, const OpIt& at)
    {
        try {
            const PDL::MatrixUTS2C m = text.CalcTlmRel(at);
            std::ostringstream out;
            out.precision(17);
            out << "[" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.e << " " << m.f << "]";
            return out.str();
        } catch (const CEL::Errors& errors) {
            const CEL::Error& e = errors.back();
            return e.GetCode() + " " + e.GetFunction() + ":" + std::to_string(e.GetLine());
        }
    }

    // The gs operators of the save level before `at`, nearest first, as the
    // colour functions' search steps through them.
    std::string GSChain(const Token& token, const OpIt& at)
    {
        std::string chain = "gs";
        OpIt position = at;
        while (token.FindLastOpSameContext(OperatorType::gs, position))
            chain += " " + std::to_string(IndexOf(position));
        return chain;
    }

    // The answers at `positions` for every parameter, the gs operators in
    // reach and the line matrix when the list shows text, one line each.
    std::vector<std::string> Answers(const std::vector<OpIt>& positions)
    {
        const Token::Ptr token = Plain(At(0));
        TextToken::Ptr text;
        for (OpIt it = At(0); it != End() && !text; ++it)
            if ((*it)->Type == OperatorType::TJ)
                text.reset(new TextToken(CorePtr(), m_Content, it));
        std::vector<std::string> lines;
        for (const OpIt& at : positions) {
            std::string line = (at == End() ? std::string("end") : std::to_string(IndexOf(at))) + ":";
            for (GSP parameter : AllParameters())
                line += " " + Outcome(*token, at, parameter);
            line += " " + GSChain(*token, at);
            if (text)
                line += " " + LineOutcome(*text, at);
            lines.push_back(line);
        }
        return lines;
    }

    // Up to `most` positions spread over the list, its last element and its
    // end always among them.
    std::vector<OpIt> Positions(std::size_t most)
    {
        const std::size_t n = m_Content->OperatorList.size();
        const std::size_t step = std::max<std::size_t>(1, n / most);
        std::vector<OpIt> positions;
        for (std::size_t k = 0; k < n; k += step)
            positions.push_back(At(k));
        if (n > 0)
            positions.push_back(At(n - 1));
        positions.push_back(End());
        return positions;
    }

    // The walk's answers, then the index's within a scope: the same.
    void ExpectSameAnswers(const std::string& what, std::size_t most = 100000)
    {
        const std::vector<OpIt> positions = Positions(most);
        const std::vector<std::string> walked = Answers(positions);
        std::vector<std::string> indexed;
        {
            const Content::ReadScope scope(*m_Content);
            indexed = Answers(positions);
        }
        ASSERT_EQ(walked.size(), indexed.size());
        for (std::size_t k = 0; k < walked.size(); ++k)
            ASSERT_EQ(walked[k], indexed[k]) << what;
    }
};

TEST_F(TokenParamIndexTest, AnswersOfTheIndexAreThoseOfTheWalkOnRealContents)
{
    std::size_t compared = 0;
    for (const char* name : {"pypdf-google-doc.pdf", "pdfjs-tiling-pattern.pdf", "pdfjs-tracemonkey-p2.pdf",
                             "pypdf-libreoffice-writer.pdf", "pdfjs-annotation-highlight.pdf"}) {
        m_Content.reset();
        m_Doc = Document::Ptr(new Document(FileStream(COS::Testing::DataFile(name), false, true),
                                           COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        m_Content = TheCore().GetContent(TheCore().PageList.at(0));
        ASSERT_FALSE(m_Content->OperatorList.empty()) << name;
        compared += m_Content->OperatorList.size();
        ExpectSameAnswers(name, 400);
    }
    EXPECT_GT(compared, 4000u);
}

TEST_F(TokenParamIndexTest, AnswersOfTheIndexAreThoseOfTheWalkOnAwkwardLists)
{
    const char* resources = "<< /ExtGState << /LW4 << /LW 4 >> /Font << /Font [5 0 R 9] >> /CA << /CA 0.5 >> >> >>";
    const char* contents[] = {
        // Q without q, at the start and after a closed level.
        "Q 2 w S Q S q 3 w Q Q 4 w S",
        // Nested levels, a gs with and without the entry, one that is missing.
        "2 w q q /LW4 gs S Q /CA gs S q /Missing gs Q S Q S /Missing gs 1 0 0 1 5 5 cm S 5 w S",
        // Text state and matrices, a font set by a graphics state.
        "BT /F1 9 Tf 1 Tc (a) Tj q /Font gs 2 Tz 0 5 Td (b) Tj Q T* (c) Tj 1 0 0 1 9 9 Tm (d) Tj ET",
        // Line matrices: TL, Td and T* after a Tm, a leading set at an
        // outer level, a T* before any BT.
        "T* 5 TL BT 2 TL 1 0 0 1 3 4 Tm T* 1 2 Td (a) Tj q 7 TL Q BT T* 0 -3 Td (b) Tj ET ET",
        "q 3 TL BT /Missing gs 1 0 0 1 0 5 Tm T* (a) Tj ET Q BT T* (b) Tj ET",
        // Colours: spaces and values apart.
        "1 0 0 RG /DeviceRGB cs 0.5 sc q 0 g 0 G Q 0 0 1 1 k f",
        // The gs operators in reach through levels opened, closed and
        // closed without opening.
        "/CA gs q /LW4 gs Q Q /CA gs q q /LW4 gs /CA gs Q /Missing gs S Q S q /CA gs",
    };
    for (const char* content : contents) {
        Open(content, resources);
        ExpectSameAnswers(content);
    }
    // Without resources every gs fails its look-up.
    Open("2 w /LW4 gs S q /LW4 gs Q S", "");
    ExpectSameAnswers("no resources");
    // Erased operators stay in the list as Null operators.
    Open("2 w q 3 w Q 4 w S", resources);
    m_Content->EraseOperator(At(5));
    m_Content->EraseOperator(At(1));
    ExpectSameAnswers("erased");
    Open("/CA gs q /LW4 gs S Q S", resources);
    m_Content->EraseOperator(At(2));
    ExpectSameAnswers("erased gs");
}

TEST_F(TokenParamIndexTest, EditsInsideTheScopeAreFollowed)
{
    Open("2 w q 3 w S Q S", "<< /ExtGState << /LW4 << /LW 4 >> >> >>");
    const Token::Ptr token = Plain(At(0));
    const Content::ReadScope scope(*m_Content);
    EXPECT_EQ("0", Outcome(*token, At(5), GSP::LineWidth));

    m_Content->InsertOperator(At(5), new ADP::Content::Operator_w(5));
    EXPECT_EQ("5", Outcome(*token, At(6), GSP::LineWidth));
    m_Content->ReplaceOperator(At(5), new ADP::Content::Operator_gs("LW4"));
    EXPECT_EQ("5", Outcome(*token, At(6), GSP::LineWidth));
    m_Content->ReplaceOperator(At(5), new ADP::Content::Operator_gs("Missing"));
    EXPECT_EQ("0", Outcome(*token, At(6), GSP::LineWidth)) << "a gs the resources lack sets nothing";
    m_Content->EraseOperator(At(0));
    m_Content->EraseOperator(At(5));
    EXPECT_EQ("end", Outcome(*token, At(6), GSP::LineWidth));
    TheCore().Undo(true);
    EXPECT_EQ("0", Outcome(*token, At(5), GSP::LineWidth));
    TheCore().Redo();
    EXPECT_EQ("end", Outcome(*token, At(6), GSP::LineWidth));
}

TEST_F(TokenParamIndexTest, TheIndexIsKeptFromScopeToScopeUntilTheContentChanges)
{
    Open("2 w q 3 w S Q S", "<< /ExtGState << /LW4 << /LW 4 >> >> >>");
    const Token::Ptr token = Plain(At(0));
    const ContentIndex* first = nullptr;
    {
        const Content::ReadScope scope(*m_Content);
        EXPECT_EQ("0", Outcome(*token, At(5), GSP::LineWidth));
        first = m_Content->IndexSlot().get();
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, m_Content->IndexSlot().get());
    {
        // A read of another object of the same content finds it made.
        const Content::ReadScope scope(*m_Content);
        EXPECT_EQ("2", Outcome(*token, At(3), GSP::LineWidth));
        EXPECT_EQ(first, m_Content->IndexSlot().get());
    }

    // Edits between scopes: each changes the revision, and the next scope
    // answers from the list as it is then.
    m_Content->InsertOperator(At(5), new ADP::Content::Operator_gs("LW4"));
    {
        const Content::ReadScope scope(*m_Content);
        EXPECT_EQ("5", Outcome(*token, At(6), GSP::LineWidth));
    }
    m_Content->ReplaceOperator(At(5), new ADP::Content::Operator_w(7));
    m_Content->EraseOperator(At(0));
    {
        const Content::ReadScope scope(*m_Content);
        EXPECT_EQ("5", Outcome(*token, At(6), GSP::LineWidth));
        EXPECT_EQ("end", Outcome(*token, At(1), GSP::LineWidth));
    }
    TheCore().Undo(true);
    {
        const Content::ReadScope scope(*m_Content);
        EXPECT_EQ("0", Outcome(*token, At(5), GSP::LineWidth));
    }
    // A resource added through the content also makes it anew.
    const std::uint64_t revision = m_Content->GetRevision();
    m_Content->AddResourceIfNotExists(
        ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>(new ADP::Dictionary_GraphicsStateParameter()));
    EXPECT_NE(revision, m_Content->GetRevision());
    ExpectSameAnswers("after the changes");
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
