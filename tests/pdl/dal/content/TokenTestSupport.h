#pragma once
// Shared helpers of the token tests: a one-page document over a content
// written as text, positions in its operator list, a minimal token over any
// drawing operator, the cache check that every drawing operator is still
// drawn where its operators say, and mutool's trace as the independent
// reader.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/CTMTracker.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/content/VectorToken.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

using ADP::Content::OperatorType;
typedef Token::OpIt OpIt;
typedef Token::GSParameter GSP;

// The token base alone, over any operator: its object is the box
// (0, 0)-(10, 10) of its own space.
class TestToken : public Token {
public:
    TestToken(Type type, Core::Ptr core, Content::Ptr content, const OpIt& it)
        : Token(type, std::move(core), std::move(content), it)
    {
    }
    bool IsInside(const PDL::PointUS&) const override { return false; }
    PDL::RectAltOC GetBoundingRectO() const override
    {
        CheckLive();
        return PDL::RectAltOC(0, 0, 10, 10);
    }
    void Render(const Rendering::RenderTarget&, const std::vector<double>&, const PDL::RectAltUS&,
                const PDL::RectAltUS&, const CEL::RightAnglesDegs&, const ContentEditors&) const override
    {
    }
    void Delete() override
    {
        CheckLive();
        m_Content->EraseOperator(m_TokenOpIt);
    }
};

class TokenTest : public DalTest {
protected:
    void TearDown() override
    {
        m_Content.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }

    // A document of one page (600 x 800) drawing `text`, with `resources`
    // as its /Resources (none when empty); `more` adds objects from 5 on.
    void Open(const std::string& text, const std::string& resources = "<< >>",
              const std::function<void(PdfText&)>& more = nullptr, const std::string& pageEntries = "")
    {
        m_Content.reset();
        m_Doc.reset();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R " +
                        (resources.empty() ? std::string() : "/Resources " + resources) + " " + pageEntries + " >>")
            .Stream(4, "", text);
        if (more)
            more(pdf);
        pdf.XRef("/Size 40 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 5);
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
        TheCore().TakeSnapshot();
    }

    Core& TheCore() { return *m_Doc->DocCore; }
    Core::Ptr CorePtr() { return m_Doc->DocCore; }
    OpIt At(std::size_t index) { return std::next(m_Content->OperatorList.begin(), index); }
    OpIt End() { return m_Content->OperatorList.end(); }
    std::size_t IndexOf(const OpIt& it) { return std::distance(m_Content->OperatorList.begin(), it); }
    // The n-th operator (from 0) that `match` accepts.
    OpIt Find(const std::function<bool(const ADP::Content::Operator&)>& match, std::size_t n = 0)
    {
        for (OpIt it = m_Content->OperatorList.begin(); it != End(); ++it)
            if (match(**it) && n-- == 0)
                return it;
        ADD_FAILURE() << "no such operator in " << Now();
        return End();
    }
    OpIt Nth(OperatorType type, std::size_t n = 0)
    {
        return Find([type](const ADP::Content::Operator& op) { return op.Type == type; }, n);
    }
    std::string Now() { return Text(m_Content->OperatorList); }

    VectorToken::Ptr Vector(std::size_t n = 0)
    {
        const OpIt it = Find([](const ADP::Content::Operator& op) { return op.IsPathPaintingOperator(); }, n);
        return VectorToken::Ptr(new VectorToken(CorePtr(), m_Content, it));
    }
    ImageToken::Ptr Picture(std::size_t n = 0)
    {
        const OpIt it = Find([](const ADP::Content::Operator& op) { return op.IsImageShowingOperator(); }, n);
        return ImageToken::Ptr(new ImageToken(CorePtr(), m_Content, it));
    }
    Token::Ptr Plain(const OpIt& it, Token::Type type = Token::Type::VectorToken)
    {
        return Token::Ptr(new TestToken(type, CorePtr(), m_Content, it));
    }

    // The content's current undo step holds a recorded change.
    bool Recorded() { return m_Content->HasNonEmptySnapshots(); }

    // Every drawing operator's cache stands for the CTM its q, Q and cm
    // operators give it.
    void ExpectCachesAgree()
    {
        ADP::Content::CTMTracker tracker;
        for (OpIt it = m_Content->OperatorList.begin(); it != End(); ++it) {
            if (const auto* drawing = dynamic_cast<const ADP::Content::DrawingOperator*>(*it)) {
                DecomposedMatrixC2US cached = drawing->CTM;
                cached.Compose();
                const MatrixC2US& want = tracker.Current;
                const double got[6] = {cached.a, cached.b, cached.c, cached.d, cached.e, cached.f};
                const double expected[6] = {want.a, want.b, want.c, want.d, want.e, want.f};
                for (int i = 0; i < 6; ++i)
                    EXPECT_NEAR(expected[i], got[i], 1e-9) << "operator " << IndexOf(it) << " of " << Now();
            }
            tracker.Follow(**it);
        }
    }

    // Saves a copy that qpdf checks and returns its path.
    std::string SaveChecked(const std::string& name = "out.pdf")
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }

    Document::Ptr m_Doc;
    Content::Ptr m_Content;
};

// Every value of an attribute of the elements of one kind in mutool's trace
// of a file, in drawing order.
inline std::vector<std::string> Traced(const std::string& path, const std::string& element,
                                       const std::string& attribute)
{
    const std::string trace = RunCommand("mutool trace " + path + " 2>/dev/null");
    std::vector<std::string> values;
    const std::regex tag("<" + element + "\\b[^>]*\\b" + attribute + "=\"([^\"]*)\"");
    for (std::sregex_iterator it(trace.begin(), trace.end(), tag), end; it != end; ++it)
        values.push_back((*it)[1]);
    return values;
}

inline std::vector<double> Numbers(const std::string& text)
{
    std::vector<double> numbers;
    std::istringstream in(text);
    double value;
    while (in >> value)
        numbers.push_back(value);
    return numbers;
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
