#pragma once
// Shared helpers of the text object tests: a page whose resources hold a
// few fonts of known metrics, text tokens over its TJ operators, and a text
// object over any run of operators (the shape text blocks have).
#include <string>
#include <vector>

#include "pdl/dal/Resources.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TokenTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

// A text object from a TJ through a given last operator.
class TestTextRun : public TextObject {
public:
    TestTextRun(Core::Ptr core, Content::Ptr content, const OpIt& first, const OpIt& last)
        : TextObject(Type::TextBlock, std::move(core), std::move(content), first), m_Last(last)
    {
    }
    OpIt GetTokenLastOpIt() const override
    {
        CheckLive();
        return m_Last;
    }
    std::wstring GetText() const override { return std::wstring(); }
    void SetText(const std::wstring&) override {}

private:
    OpIt m_Last;
};

class TextTest : public TokenTest {
protected:
    // The fonts of OpenText: F1 Helvetica; F2 a simple font whose codes 33
    // to 126 are 0.6 wide and whose space is 0.25 wide; F3 and F4 composite
    // fonts with two-byte codes, 0.5 wide, written horizontally and
    // vertically; F5 a simple font without a space (code 32 shows "a", code 33 nothing);
    // F6 as F2 with a space a whole em wide.
    // GS9 sets F2 at size 9; NoFont sets no font.
    static std::string Resources()
    {
        return "<< /Font << /F1 20 0 R /F2 21 0 R /F3 22 0 R /F4 23 0 R /F5 25 0 R /F6 27 0 R >> "
               "/ExtGState << /GS9 << /Font [21 0 R 9] >> /NoFont << /CA 1 >> >> >>";
    }

    void OpenText(const std::string& text, const std::string& resources = Resources())
    {
        Open(text, resources, [](PdfText& pdf) { TextFonts(pdf); });
    }
    // The font objects (20 to 27) that Resources names.
    static void TextFonts(PdfText& pdf)
    {
        {
            std::string widths = "250";
            for (int code = 33; code <= 126; ++code)
                widths += " 600";
            const std::string cid = "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                                    "/DW 500 /FontDescriptor 26 0 R";
            pdf.Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
                .Obj(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
                         "/FirstChar 32 /LastChar 126 /Widths [" +
                             widths + "] /FontDescriptor 26 0 R >>")
                .Obj(22, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H "
                         "/DescendantFonts [24 0 R] >>")
                .Obj(23, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-V "
                         "/DescendantFonts [24 0 R] >>")
                .Obj(24, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans " + cid + " >>")
                .Obj(25, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 126 /Widths [" +
                             widths + "] /Encoding << /Differences [32 /a /.notdef] >> /FontDescriptor 26 0 R >>")
                .Obj(27, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
                         "/FirstChar 32 /LastChar 126 /Widths [1000" +
                             widths.substr(3) + "] /FontDescriptor 26 0 R >>")
                .Obj(26, "<< /Type /FontDescriptor /FontName /Helvetica /Flags 32 /FontBBox [0 -200 1000 800] "
                         "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>");
        }
    }

    // A text token over the n-th TJ.
    TextToken::Ptr Text(std::size_t n = 0)
    {
        return TextToken::Ptr(new TextToken(CorePtr(), m_Content, Nth(OperatorType::TJ, n)));
    }
    // The text token whose text is `text`; null when none.
    TextToken::Ptr Showing(const std::wstring& text)
    {
        for (OpIt it = m_Content->OperatorList.begin(); it != End(); ++it) {
            if ((*it)->Type != OperatorType::TJ)
                continue;
            const TextToken::Ptr token(new TextToken(CorePtr(), m_Content, it));
            try {
                if (token->GetText() == text)
                    return token;
            } catch (const CEL::Errors&) {
            }
        }
        return TextToken::Ptr();
    }
    // A text object from the n-th TJ through the operator at `last`.
    TextObject::Ptr Run(std::size_t n, std::size_t last)
    {
        return TextObject::Ptr(new TestTextRun(CorePtr(), m_Content, Nth(OperatorType::TJ, n), At(last)));
    }
    // The font dictionary under a resource name of the page.
    ADP::Dictionary_FontPtr FontNamed(const std::string& name)
    {
        return MapFontNameToFont(m_Content->GetResources(), name);
    }
    // The font's y extent at a size: from the model, which may take it
    // from the substitute face.
    std::pair<double, double> Extent(const std::string& name, double size)
    {
        RectAltTS box;
        TheCore().Fonts.CacheFont(FontNamed(name))->GetBoundingBox(box);
        return std::make_pair(box.y1 * size, box.y2 * size);
    }

    // Content text as the writer puts it (Tj as TJ, numbers as reals).
    static std::string Canon(const std::string& text)
    {
        ADP::Content::Operators list;
        for (ADP::Content::Operator* op : Parse(text))
            list.push_back(op);
        return Testing::Text(list);
    }

    static void ExpectMatrix(const PDL::MatrixUTS2C& want, const PDL::MatrixUTS2C& got, const std::string& what)
    {
        const double w[6] = {want.a, want.b, want.c, want.d, want.e, want.f};
        const double g[6] = {got.a, got.b, got.c, got.d, got.e, got.f};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(w[i], g[i], 1e-9) << what << " entry " << i;
    }
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
