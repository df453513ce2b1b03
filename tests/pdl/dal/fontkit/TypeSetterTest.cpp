// The text layout engine: placement by alignment, line breaking with and
// without wrapping, columns, the option checks and the text's encoding.
#include <clocale>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/fontkit/FontTestSupport.h"
#include "pdl/dal/fontkit/FontType0.h"
#include "pdl/dal/fontkit/TypeSetter.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {
namespace {

using namespace Testing;
typedef TypeSetter::Options Options;
typedef Options::VerAlignment Ver;
typedef Options::HorAlignment Hor;

class TypeSetterTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
    }
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }
    BasicFont::Ptr Model(StandardFont font) const
    {
        const Core::Ptr& core = m_Doc->GetCore();
        return core->Fonts.CacheFont(core->CreateStdFontADP(font, true));
    }
    // Courier: every character 0.6 of the size wide.
    Options Mono(const std::wstring& text, double width, double height = 100) const
    {
        Options options;
        options.m_Font = Model(StandardFont::Courier);
        options.m_FontName = "Cour";
        options.m_FontSize = 10;
        options.m_Box = PDL::RectAltU(0, 0, width, height);
        options.m_Text = text;
        return options;
    }
    static std::vector<std::string> Lines(const TypeSetter& setter, std::size_t column = 0)
    {
        std::vector<std::string> lines;
        for (const TypeSetter::Line& line : setter.GetColumns().at(column).Lines)
            lines.push_back(line.Text);
        return lines;
    }
    static std::string Ops(const TypeSetter& setter)
    {
        ADP::Content::Operators operators;
        setter.GenerateOps(operators);
        return Testing::Text(operators);
    }

    Document::Ptr m_Doc;
};

TEST_F(TypeSetterTest, PlacesLinesByAlignment)
{
    Options options;
    options.m_Font = Model(StandardFont::Helvetica);
    options.m_FontName = "F1";
    options.m_Text = L"Hello";
    EXPECT_EQ("/Tx BMC BT /F1 8 Tf 0 0 0 rg 9.6 TL 1 0 0 1 0 92 Tm [ (Hello) ] TJ ET EMC",
              Ops(TypeSetter(options)));
    // Helvetica's widths: H 722, e 556, l 222, o 556 per 1000.
    const double width = TypeSetter(options).GetColumns()[0].Lines[0].Width;
    EXPECT_NEAR(2.278 * 8, width, 0.01);

    const struct {
        Ver ver;
        Hor hor;
        double x, y;
    } cases[] = {
        {Ver::Top, Hor::Left, 0, 92},
        {Ver::Bottom, Hor::Left, 0, 1.6},       // 9.6 - 8
        {Ver::Middle, Hor::Left, 0, 46.8},      // 4.8 + 50 - 8
        {Ver::Top, Hor::Right, 100 - width, 92},
        {Ver::Top, Hor::Center, (100 - width) / 2, 92},
    };
    for (const auto& c : cases) {
        options.SetTextVerAlignment(c.ver).SetTextHorAlignment(c.hor);
        const TypeSetter setter(options);
        ADP::Content::Operators operators;
        setter.GenerateOps(operators);
        const auto* tm = dynamic_cast<const ADP::Content::Operator_Tm*>(*std::next(operators.begin(), 5));
        ASSERT_TRUE(tm);
        EXPECT_NEAR(c.x, tm->Matrix.e, 1e-9) << static_cast<int>(c.ver) << static_cast<int>(c.hor);
        EXPECT_NEAR(c.y, tm->Matrix.f, 1e-9) << static_cast<int>(c.ver) << static_cast<int>(c.hor);
        // Line boxes sit on the baselines without top padding.
        EXPECT_NEAR(c.y, setter.GetLineBoxes().at(0).y1, 1e-9);
    }

    // With a top padding, middle and bottom boxes move off their lines.
    options.m_Padding = {0, 0, 0, -5};
    options.SetTextVerAlignment(Ver::Bottom);
    EXPECT_NEAR(1.6 - 5, TypeSetter(options).GetLineBoxes().at(0).y1, 1e-9);
    options.SetTextVerAlignment(Ver::Middle);
    EXPECT_NEAR(0.5 * (9.6 - 5) + 0.5 * 95 - 8, TypeSetter(options).GetLineBoxes().at(0).y1, 1e-9);
}

TEST_F(TypeSetterTest, BreaksLines)
{
    typedef std::vector<std::string> L;
    const struct {
        const wchar_t* text;
        double width, height;
        bool wrap;
        L lines;
    } cases[] = {
        // Courier at 10: 6 per character. The space after a word stays.
        {L"aaa bbb", 40, 100, true, L{"aaa ", "bbb"}},
        // A word wider than the column breaks inside, on the current line.
        {L"abcdefghij", 40, 100, true, L{"abcdef", "ghij"}},
        {L"xy abcdefghij", 40, 100, true, L{"xy abc", "defghi", "j"}},
        // A character wider than the column: the empty line first, then one each.
        {L"ab", 5, 100, true, L{"", "a", "b"}},
        // Leading blanks go with wrapping, stay without.
        {L"  ab", 100, 100, true, L{"ab"}},
        {L"  ab", 100, 100, false, L{"  ab"}},
        // Height 20, leading 12: the second break finds no room.
        {L"a\nb\nc", 100, 20, true, L{"a"}},
        {L"a\nb", 100, 20, true, L{"a", "b"}},
        {L"aaaa bbbb", 40, 10, true, L{}},
        {L"aaaa", 40, 10, true, L{"aaaa"}},
        // Line feeds: empty lines kept; a last one opens a line only with wrapping.
        {L"a\n\nb", 100, 100, false, L{"a", "", "b"}},
        {L"a\n", 100, 100, false, L{"a"}},
        {L"", 100, 100, false, L{}},
        {L"a\n", 100, 100, true, L{"a", ""}},
        {L"", 100, 100, true, L{""}},
        {L"a\tb c", 100, 100, true, L{"a\tb c"}},
    };
    for (const auto& c : cases) {
        Options options = Mono(c.text, c.width, c.height);
        options.SetTextLineWrapping(c.wrap);
        EXPECT_EQ(c.lines, Lines(TypeSetter(options))) << CEL::ToStr(std::wstring(c.text)) << " " << c.width;
    }
}

TEST_F(TypeSetterTest, FillsColumnsInTurn)
{
    Options options = Mono(L"a\nb\nc", 100, 20);
    options.m_ColsGap = 10;
    options.SetColsNum(2).SetTextLineWrapping(false);
    EXPECT_TRUE(options.m_Flags[4]);
    EXPECT_EQ(45, options.GetColWidth());
    const TypeSetter setter(options);
    ASSERT_EQ(2u, setter.GetColumns().size());
    EXPECT_EQ(0, setter.GetColumns()[0].Left);
    EXPECT_EQ(45, setter.GetColumns()[0].Right);
    EXPECT_EQ(55, setter.GetColumns()[1].Left);
    EXPECT_EQ(100, setter.GetColumns()[1].Right);
    // The line that finds no room opens the next column, without a test there.
    EXPECT_EQ((std::vector<std::string>{"a"}), Lines(setter, 0));
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), Lines(setter, 1));
    EXPECT_EQ(3u, setter.GetLineBoxes().size());
    EXPECT_NE(std::string::npos, Ops(setter).find("1 0 0 1 55 10 Tm [ (b) ] TJ 1 0 0 1 55 -2 Tm [ (c) ] TJ"));

    options.SetColsNum(0);
    EXPECT_EQ(1u, options.m_ColsNum);
}

// A box with no room inside lays out nothing and draws no text.
TEST_F(TypeSetterTest, NarrowBoxesShowNoText)
{
    for (const std::array<double, 4>& padding :
         {std::array<double, 4>{60, 0, -40, 0}, std::array<double, 4>{0, 30, 0, -30}}) {
        Options options = Mono(L"Hello", 100, 50);
        options.m_Padding = padding;
        const TypeSetter setter(options);
        EXPECT_TRUE(setter.GetColumns().empty());
        EXPECT_TRUE(setter.GetLineBoxes().empty());
        EXPECT_EQ("/Tx BMC BT /Cour 10 Tf 0 0 0 rg 12 TL ET EMC", Ops(setter));
    }
    Options zero = Mono(L"Hello", 100, 50);
    zero.m_Box = PDL::RectAltU();
    EXPECT_TRUE(TypeSetter(zero).GetColumns().empty());
}

TEST_F(TypeSetterTest, RefusesBadOptions)
{
    const std::string wrong = Code(ERR_WRONG_PARAM);
    const std::function<void(Options&)> cases[] = {
        [](Options& o) { o.m_Padding[0] = -1; },
        [](Options& o) { o.m_Padding[2] = 1; },
        [](Options& o) { o.m_Box.x2 = std::nan(""); },
        [](Options& o) { o.m_ColsNum = 0; },
        [](Options& o) { o.m_ColsGap = 100; },
        [](Options& o) { o.m_Font.reset(); },
        [](Options& o) { o.m_FontSize = 0; },
        [](Options& o) { o.m_Flags[0] = o.m_Flags[1] = false; },
        [](Options& o) { o.m_Flags[2] = o.m_Flags[3] = false; },
        [](Options& o) { o.m_ColsNum = 2; o.m_Flags[4] = false; },
    };
    for (const auto& change : cases) {
        Options options = Mono(L"a", 100);
        change(options);
        EXPECT_EQ(wrong, LastCode([&] { TypeSetter setter(options); }));
    }

    // A colour of two components fails after the first three operators.
    Options options = Mono(L"a", 100);
    options.m_FontColor = {0, 0};
    const TypeSetter setter(options);
    ADP::Content::Operators operators;
    EXPECT_EQ(wrong, LastCode([&] { setter.GenerateOps(operators); }));
    EXPECT_EQ(3u, operators.size());
}

// Characters go through the font's encoding, whatever the process locale.
TEST_F(TypeSetterTest, EncodesThroughTheFont)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    for (const char* locale : {"C", "C.UTF-8"}) {
        ASSERT_TRUE(std::setlocale(LC_ALL, locale)) << locale;
        Options options;
        options.m_Font = Model(StandardFont::Helvetica);
        options.m_FontName = "Helv";
        options.m_Text = L"\u00e9t\u00e9 \u20ac \u4e2d";
        EXPECT_EQ("\xe9t\xe9 \x80 ?", Lines(TypeSetter(options)).at(0)) << locale;
    }
    std::setlocale(LC_ALL, saved.c_str());
}

class TypeSetterCompositeTest : public CMapTesting::CMapTest {
protected:
    static std::vector<std::string> Lines(const TypeSetter& setter)
    {
        std::vector<std::string> lines;
        for (const TypeSetter::Line& line : setter.GetColumns().at(0).Lines)
            lines.push_back(line.Text);
        return lines;
    }
};

// Two-byte codes of a composite font stay whole: words break and split
// between codes, and a character without a code, '?' included, is left out.
TEST_F(TypeSetterCompositeTest, LaysOutTwoByteCodes)
{
    COS::Testing::PdfText pdf;
    pdf.Obj(3, "<< /Type /Font /Subtype /Type0 /BaseFont /Sans /Encoding /Identity-H /DescendantFonts [5 0 R] >>")
        .Obj(5, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /Sans "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                "/W [32 32 250 63 63 0 65 90 500 20013 20013 0] >>");
    FontTesting::Fixture f(pdf);
    Options options;
    options.m_Font = f.Make<FontType0>(3);
    options.m_FontName = "F1";
    options.m_FontSize = 10;
    options.m_Box = PDL::RectAltU(0, 0, 12, 100);
    const std::string ab("\0A\0B", 4), cd("\0C\0D", 4), e("\0E", 2);

    options.m_Text = L"AB CD";
    EXPECT_EQ((std::vector<std::string>{ab, cd}), Lines(TypeSetter(options)));
    options.m_Text = L"ABCDE";
    EXPECT_EQ((std::vector<std::string>{ab, cd, e}), Lines(TypeSetter(options)));
    const TypeSetter split(options);
    EXPECT_DOUBLE_EQ(10, split.GetColumns().at(0).Lines.at(0).Width);
    EXPECT_DOUBLE_EQ(5, split.GetColumns().at(0).Lines.at(2).Width);

    options.m_Text = L"A\u4e2dB";
    EXPECT_EQ(ab, TypeSetter::EncodeText(*options.m_Font, options.m_Text));
}

} // namespace
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
