// The searches of tokens inside a read scope of their content: the answers
// of the index made in one pass (the operator in effect for each
// graphics-state parameter, the gs operators of the save level, the text
// line matrix) are the answers of the walks over the list, errors included,
// on real content streams and on the awkward cases of save levels, graphics
// states and text objects; edits inside the scope are followed, and so are
// edits between scopes, which keep the index of the last one.
#include <algorithm>
#include <sstream>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/dal/content/ContentIndex.h"
#include "pdl/dal/content/ContentNumbers.h"
#include "pdl/dal/content/TJItems.h"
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

    // The last TJ of the text line at `at`, or the error.
    std::string LineEndOutcome(const TextToken& text, const OpIt& at)
    {
        try {
            return std::to_string(IndexOf(text.GetLineLastOpIt(at)));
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
    // reach, and the line matrix and the line's last TJ when the list shows
    // text, one line each.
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
                line += " " + LineOutcome(*text, at) + " " + LineEndOutcome(*text, at);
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
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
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

// A TJ changed in place and path operators put in keep the index, which
// answers as the walks do after each such edit; the CTM of a new painting
// operator is the walk's. Any other edit makes it anew.
TEST_F(TokenParamIndexTest, TheIndexIsKeptThroughTJEditsAndNewPathOperators)
{
    Open("2 w q /LW4 gs 0 0 1 rg 2 0 0 2 10 20 cm BT /F1 9 Tf 12 TL 1 0 0 1 5 5 Tm (ab) Tj T* (cd) Tj 0 -3 Td (e) Tj "
         "ET Q /CA gs 3 w BT (f) Tj ET S",
         "<< /ExtGState << /LW4 << /LW 4 >> /CA << /CA 0.5 >> >> >>");
    const auto find = [this](OperatorType type, std::size_t nth) {
        for (OpIt it = At(0); it != End(); ++it)
            if ((*it)->Type == type && nth-- == 0)
                return it;
        return End();
    };
    const auto made = [this] {
        const Content::ReadScope scope(*m_Content);
        Answers(Positions(1000));
        return m_Content->IndexSlot().get();
    };
    const ContentIndex* index = made();
    ASSERT_NE(nullptr, index);

    // A TJ changed in place.
    const OpIt tj = find(OperatorType::TJ, 1);
    ASSERT_NE(End(), tj);
    m_Content->BackupOperator(tj, Content::ContentOperation::Replace);
    static_cast<ADP::Content::Operator_TJ&>(**tj).Items.push_back(StringItem("xyz"));
    EXPECT_EQ(index, made());
    ExpectSameAnswers("a TJ changed");

    // A path painted last, its painting operator put in first.
    const OpIt fill = m_Content->InsertOperator(End(), new ADP::Content::Operator_f());
    for (const OpIt& before : {fill, fill, fill})
        m_Content->InsertOperator(before, new ADP::Content::Operator_l(1, 2));
    m_Content->InsertOperator(std::prev(fill, 3), new ADP::Content::Operator_m(0, 0));
    EXPECT_EQ(index, made());
    ExpectSameAnswers("a path put last");

    // Paths inside the text object, after a TJ, a Td and a BT, and one
    // painted under the cm, whose CTM the index gives.
    for (const OpIt& after : {find(OperatorType::TJ, 0), find(OperatorType::Td, 0), find(OperatorType::BT, 0)})
        m_Content->InsertOperator(std::next(after), new ADP::Content::Operator_h());
    const OpIt stroke = m_Content->InsertOperator(find(OperatorType::BT, 0), new ADP::Content::Operator_S());
    EXPECT_EQ(index, made());
    ExpectSameAnswers("paths amid the text");
    const DecomposedMatrixC2US stamped = dynamic_cast<ADP::Content::DrawingOperator&>(**stroke).CTM;
    m_Content->CalcCTMCache(stroke);
    EXPECT_TRUE(SameDecomposedBits(stamped, dynamic_cast<ADP::Content::DrawingOperator&>(**stroke).CTM));
    DecomposedMatrixC2US composed = stamped;
    composed.Compose();
    EXPECT_EQ(10, composed.e);
    EXPECT_EQ(20, composed.f);

    // What changes an answer is not followed: the next scope makes it anew.
    m_Content->InsertOperator(find(OperatorType::S, 1), new ADP::Content::Operator_w(9));
    EXPECT_NE(index, made());
    ExpectSameAnswers("a width put in");
    index = made();
    m_Content->InsertOperator(At(0), new ADP::Content::Operator_n());
    EXPECT_NE(index, made());
    ExpectSameAnswers("a path before everything");

    // Nor early in a long list, where it would move most of the index at
    // every operator.
    std::string longer;
    for (int i = 0; i < 100; ++i)
        longer += "0 0 m 1 1 l S ";
    Open(longer, "");
    index = made();
    m_Content->InsertOperator(At(3), new ADP::Content::Operator_h());
    EXPECT_NE(index, made());
    ExpectSameAnswers("a path early in a long list");
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
