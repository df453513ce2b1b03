// The content editor over whole files, checked with poppler, qpdf and
// mutool: the objects of a page of real content, new text where it belongs,
// and redaction: the removed text gone from the saved file, the text left in
// place, nothing changed when nothing is hit or something fails, and pages
// sharing a stream kept apart.
#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/io/StringBuffer.h"
#include "pdl/dal/content/ContentEditorTestSupport.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/dal/content/TextFixtureSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

// A page of a path, two lines of text, an image XObject, an inline image
// and a filled rectangle.
std::string TokensDocument()
{
    const std::string inlineImage = "BI /W 2 /H 2 /CS /G /BPC 8 ID " + std::string("\x00\x40\x80\xc0", 4) + " EI";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 10 0 R /Resources "
                "<< /Font << /F1 20 0 R >> /XObject << /Im1 21 0 R >> >> >>")
        .Stream(10, "",
                "q 1 0 0 RG 2 w 100 100 m 200 200 l S Q\n"
                "BT /F1 12 Tf 50 700 Td (Hello) Tj 0 -14 Td (World) Tj ET\n"
                "q 100 0 0 50 300 500 cm /Im1 Do Q\n"
                "q 20 0 0 20 50 50 cm " +
                    inlineImage +
                    " Q\n"
                    "0 0 1 rg 400 100 50 50 re f\n")
        .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Stream(21, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                "\x80")
        .XRef("/Size 22 /Root 1 0 R");
    return pdf.Text();
}

// The word of a file, which must be there.
Word WordIn(const std::vector<Word>& words, const std::string& text)
{
    for (const Word& w : words)
        if (w.text == text)
            return w;
    ADD_FAILURE() << "no word " << text;
    return Word{};
}

// All components 0: black in any device space.
bool IsBlack(const std::string& color)
{
    const std::vector<double> numbers = Numbers(color);
    for (double n : numbers)
        if (n != 0)
            return false;
    return !numbers.empty();
}

// Collects what the library reports as warnings.
class Warnings : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override
    {
        for (const CEL::Error& error : warnings)
            Data.push_back(error.GetData(0) + L" " + error.GetData(1));
    }
    std::vector<std::wstring> Data;
};

class RedactionTest : public ContentEditorTest {
protected:
    void SetUp() override
    {
        ContentEditorTest::SetUp();
        // The test fixture's start-up again, now with a warning handler.
        ASSERT_TRUE(UnInitialize().empty());
        ASSERT_TRUE(Initialize({DalTest::Resources()}, m_Temp.Path().wstring(), nullptr, &m_Warnings, ColorSpace::Gray18,
                               ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
    }
    void OpenFile(const std::string& bytes, bool blocks = false, std::size_t undoSteps = 5)
    {
        m_Content.reset();
        m_Doc.reset();
        WriteFile(FilePath("in.pdf"), bytes);
        DocumentOptions options;
        options.TextAsBlocks = blocks;
        options.UndoSteps = undoSteps;
        m_Doc.reset(new Document(FileStream(FilePath("in.pdf")), COS::SecurityHandler::Ptr(), options, nullptr));
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
        TheCore().TakeSnapshot();
    }
    // A page of Helvetica text with the content streams given.
    static std::string TextDocument(const std::vector<std::string>& streams, const std::string& contents,
                                    const std::string& second = "",
                                    const std::string& font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, std::string("<< /Type /Pages /Kids [3 0 R") + (second.empty() ? "" : " 4 0 R") + "] /Count " +
                        (second.empty() ? "1" : "2") + " >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents " + contents +
                        " /Resources 6 0 R >>");
        if (!second.empty())
            pdf.Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents " + second +
                           " /Resources 6 0 R >>");
        pdf.Obj(6, "<< /Font << /F1 20 0 R >> /XObject << /Fm1 7 0 R >> /Pattern << /P0 8 0 R >> >>")
            .Stream(7, "/Type /XObject /Subtype /Form /BBox [0 0 300 300] /Resources << /Font << /F1 20 0 R >> >>",
                    "BT /F1 10 Tf 100 100 Td (Form text) Tj ET")
            .Obj(8, "<< /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceGray /Coords [0 0 1 0] "
                    "/Function << /FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 1 >> >> >>");
        for (std::size_t i = 0; i < streams.size(); ++i)
            pdf.Stream(static_cast<int>(10 + i), "", streams[i]);
        pdf.Obj(20, font).XRef("/Size 21 /Root 1 0 R");
        return pdf.Text();
    }
    std::string Save(const std::string& name = "out.pdf")
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }

    Warnings m_Warnings;
};

TEST_F(RedactionTest, ThePageIsCutIntoItsObjectsInBothModes)
{
    OpenFile(TokensDocument());
    EXPECT_EQ((std::vector<int>{1, 0, 0, 2, 2, 1}), Kinds(Editor()->GetTokens()));
    const std::vector<ImageToken::Ptr> images = Editor()->GetImageTokens();
    // pdfimages lists the same two images, in the same order.
    const std::string list = RunCommand("pdfimages -list " + FilePath("in.pdf") + " 2>/dev/null");
    std::vector<std::string> sizes;
    std::istringstream lines(list);
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        std::istringstream fields(line);
        std::string page, num, type, width, height;
        if (n >= 2 && fields >> page >> num >> type >> width >> height)
            sizes.push_back(width + "x" + height);
    }
    ASSERT_EQ(2u, images.size());
    ASSERT_EQ(2u, sizes.size()) << list;
    for (std::size_t i = 0; i < 2; ++i) {
        const Image::Ptr image = images[i]->GetImage();
        EXPECT_EQ(sizes[i], std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight()));
    }
    OpenFile(TokensDocument(), true);
    EXPECT_EQ((std::vector<int>{1, 3, 2, 2, 1}), Kinds(Editor()->GetTokens()));
}

TEST_F(RedactionTest, NewTextShowsWhereItWasPutAndUnderItsReference)
{
    OpenFile(TokensDocument());
    const ContentEditor::Ptr editor = Editor();
    const ContentEditor::TokenPtr square = editor->GetTokens().back();
    editor->AddTextToken(nullptr, Helvetica(), 12, PDL::MatrixOC2US(1, 0, 0, 1, 100, 100))->SetText(L"New");
    editor->AddTextToken(square, Helvetica(), 12, PDL::MatrixOC2US(1, 0, 0, 1, 410, 120))->SetText(L"Under");
    const std::string saved = Save();
    const Word added = WordIn(Words(saved), "New");
    EXPECT_NEAR(100, added.xMin, 0.01);
    EXPECT_NEAR(700, added.yMax, 3);
    // The text under the square is drawn before it.
    const std::string trace = RunCommand("mutool trace " + saved + " 2>/dev/null");
    const std::size_t under = trace.find("unicode=\"U\"");
    const std::size_t fill = trace.rfind("<fill_path");
    ASSERT_NE(std::string::npos, under);
    EXPECT_LT(under, fill);
}

TEST_F(RedactionTest, RedactedTextLeavesTheFileAndTheRestStaysInPlace)
{
    OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (SECRET TEXT) Tj ET", "BT /F1 12 Tf 72 650 Td (Public) Tj ET "
                                                                           "0 0 1 RG 60 690 m 130 720 l S"},
                          "[10 0 R 11 0 R]"));
    const std::vector<Word> before = Words(FilePath("in.pdf"));
    Editor()->Redact(PDL::RectAltUS(71, 695, 120.5, 712));
    const std::string saved = Save();
    const std::vector<Word> after = Words(saved);
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ("TEXT", after[0].text);
    EXPECT_NEAR(124.008, after[0].xMin, 0.01);
    EXPECT_EQ(WordIn(before, "Public").xMin, after[1].xMin);
    // Drawn last: one black box over the gap.
    const std::vector<std::string> fills = Traced(saved, "fill_path", "color");
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(IsBlack(fills.back())) << fills.back();
    // The path under the rectangle is still drawn.
    EXPECT_EQ(1u, Traced(saved, "stroke_path", "color").size());
    // A whole new file, in which no stream holds the text any more.
    const std::string bytes = ReadFile(saved);
    std::size_t eofs = 0;
    for (std::size_t at = bytes.find("%%EOF"); at != std::string::npos; at = bytes.find("%%EOF", at + 1))
        ++eofs;
    EXPECT_EQ(1u, eofs);
    EXPECT_EQ("0\n", RunCommand("qpdf --qdf --object-streams=disable " + saved + " - | grep -c SECRET"));
}

TEST_F(RedactionTest, TouchingEdgesRemoveNothingAndTheFileKeepsItsBytes)
{
    OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (SECRET) Tj ET"}, "10 0 R"));
    const std::string original = ReadFile(FilePath("in.pdf"));
    const TextToken::Ptr text = Editor()->GetTextTokens().at(0);
    const PDL::RectAltUS box = text->GetBoundingRectF();
    for (const PDL::RectAltUS& touching :
         {PDL::RectAltUS(box.x2, box.y1, box.x2 + 10, box.y2), PDL::RectAltUS(box.x1 - 10, box.y1, box.x1, box.y2),
          PDL::RectAltUS(box.x1, box.y2, box.x2, box.y2 + 5),
          PDL::RectAltUS(std::nan(""), box.y1, box.x2, box.y2)})
        Editor()->Redact(touching);
    EXPECT_FALSE(m_Content->IsModified());
    m_Doc->Save(nullptr);
    EXPECT_EQ(original, ReadFile(FilePath("in.pdf")));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { Editor()->Redact(PDL::RectAltUS(5, 5, 5, 10)); }).GetCode());
}

TEST_F(RedactionTest, ARemovedRunIsOneBoxAndTheRestOfTheLineStays)
{
    struct Case {
        std::string content;
        bool blocks;
        std::string left;
        std::size_t boxes;
    };
    // Text after a Tf outside BT is reached too; a block closes the gap of
    // each of its lines.
    const std::vector<Case> cases = {
        {"/F1 12 Tf BT 72 700 Td (SECRET TEXT) Tj ET", false, "TEXT", 1},
        {"BT /F1 12 Tf 72 700 Td (SECRET TEXT) Tj 0 -14 Td (SECRET ARE) Tj ET", true, "TEXT ARE", 2},
        {"BT /F1 12 Tf 72 700 Td [(SEC) -200 (RET TEXT)] TJ 0 -14 Td (SECRET ARE) Tj ET", false, "TEXT ARE", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        OpenFile(TextDocument({c.content}, "10 0 R"), c.blocks);
        const std::vector<Word> before = Words(FilePath("in.pdf"));
        Editor()->Redact(PDL::RectAltUS(71, 680, 120.5, 712));
        const std::string saved = Save();
        std::string left;
        for (const Word& word : Words(saved)) {
            left += (left.empty() ? "" : " ") + word.text;
            EXPECT_NEAR(WordIn(before, word.text).xMin, word.xMin, 0.01) << word.text;
        }
        EXPECT_EQ(c.left, left);
        // One box per line, all black: one path.
        const std::vector<VectorToken::Ptr> boxes = Editor()->GetVectorTokens();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(c.boxes, boxes[0]->GetSubpathsNum());
        EXPECT_EQ(FillMode::NonZero, boxes[0]->GetFillMode());
    }
}

// A character of no advance (a combining mark, a Type 3 or CID glyph of
// width 0; here X) has a box of no width: under the box it goes as well,
// and the text after it stays where it was.
TEST_F(RedactionTest, ACharacterOfNoWidthUnderTheBoxIsRemoved)
{
    std::string widths;
    for (int code = 32; code <= 126; ++code)
        widths += code == 'X' ? " 0" : " 600";
    const std::string font = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
                             "/FirstChar 32 /LastChar 126 /Widths [" +
                             widths + "] >>";
    for (bool blocks : {false, true}) {
        SCOPED_TRACE(blocks);
        OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (SECXRET TEXT) Tj ET"}, "10 0 R", "", font), blocks);
        const std::vector<Word> before = Words(FilePath("in.pdf"));
        Editor()->Redact(PDL::RectAltUS(71, 695, 115, 712));
        const std::string saved = Save();
        const std::vector<Word> after = Words(saved);
        ASSERT_EQ(1u, after.size());
        EXPECT_EQ("TEXT", after[0].text);
        EXPECT_NEAR(WordIn(before, "TEXT").xMin, after[0].xMin, 0.01);
    }
}

TEST_F(RedactionTest, TextAfterAnEmptiedTJKeepsItsPlace)
{
    // One glyph, one word or a kerned pair per TJ, as cairo and office
    // suites write them; a box over the first, a middle and the last word.
    const std::vector<std::string> contents = {
        "BT /F1 24 Tf 10 Tc 100 700 Td (A) Tj (B) Tj (C) Tj (D) Tj (E) Tj (F) Tj ET",
        "BT /F1 12 Tf 5 Tw 72 700 Td (One ) Tj (Two ) Tj (Three ) Tj (Four) Tj ET",
        "BT /F1 24 Tf 100 700 Td [(A) -600 (B)] TJ [(C) -600 (D)] TJ [(E) -600 (F) -300] TJ ET",
        "BT /F1 12 Tf 72 700 Td (One ) Tj /F1 12 Tf (Two ) Tj /F1 12 Tf (Three ) Tj /F1 12 Tf (Four) Tj ET",
    };
    for (bool blocks : {false, true}) {
        for (const std::string& content : contents) {
            OpenFile(TextDocument({content}, "10 0 R"), blocks);
            const std::vector<Word> before = Words(FilePath("in.pdf"));
            ASSERT_GE(before.size(), 4u) << content;
            for (std::size_t target : {std::size_t(0), before.size() / 2, before.size() - 1}) {
                SCOPED_TRACE(content + (blocks ? " as blocks, word " : ", word ") + std::to_string(target));
                OpenFile(TextDocument({content}, "10 0 R"), blocks);
                const Word& hit = before[target];
                Editor()->Redact(PDL::RectAltUS(hit.xMin + 1, 698, hit.xMax - 1, 702));
                const std::vector<Word> after = Words(Save());
                ASSERT_EQ(before.size() - 1, after.size());
                for (std::size_t i = 0, j = 0; i < before.size(); ++i) {
                    if (i == target)
                        continue;
                    EXPECT_EQ(before[i].text, after[j].text);
                    EXPECT_NEAR(before[i].xMin, after[j].xMin, 0.01) << before[i].text;
                    EXPECT_NEAR(before[i].xMax, after[j].xMax, 0.01) << before[i].text;
                    ++j;
                }
            }
        }
    }
}

TEST_F(RedactionTest, RandomBoxesRemoveWhatTheyHitAndNothingElse)
{
    // Four lines of thirteen distinct letters, one glyph per TJ.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string content = "BT /F1 20 Tf 14 Tc 40 700 Td";
    for (std::size_t i = 0; i < letters.size(); ++i)
        content += (i % 13 == 0 && i > 0 ? " 0 -40 Td (" : " (") + letters.substr(i, 1) + ") Tj";
    // With its widths given, as a viewer reads them.
    std::string widths;
    for (int code = 65; code <= 122; ++code)
        widths += std::to_string(400 + code % 7 * 50) + " ";
    OpenFile(TextDocument({content + " ET"}, "10 0 R", "",
                          "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 /LastChar 122 "
                          "/Widths [" + widths + "] >>"));
    const std::vector<Word> before = Words(FilePath("in.pdf"));
    ASSERT_EQ(letters.size(), before.size());

    // The user-space box of each letter, as the editor measures it.
    std::map<char, PDL::RectAltUS> boxes;
    for (const TextToken::Ptr& token : Editor()->GetTextTokens()) {
        const PDL::MatrixOC2US m = token->GetTransMtxF();
        const TextObject::OldChar c = token->GetChars().at(0);
        boxes[c.code[0]] = PDL::RectAltUS(m.a * c.box.x1 + m.e, m.d * c.box.y1 + m.f, m.a * c.box.x2 + m.e,
                                          m.d * c.box.y2 + m.f);
    }
    std::mt19937 random(88);
    std::uniform_real_distribution<double> x(40, 420), y(560, 730), size(4, 90);
    std::set<char> removed;
    for (int n = 0; n < 20; ++n) {
        const double left = x(random), bottom = y(random);
        const PDL::RectAltUS r(left, bottom, left + size(random), bottom + size(random) / 3);
        for (const auto& b : boxes)
            if (b.second.x1 < r.x2 && b.second.x2 > r.x1 && b.second.y1 < r.y2 && b.second.y2 > r.y1)
                removed.insert(b.first);
        Editor()->Redact(r);
        std::size_t remaining = 0;
        for (const TextToken::Ptr& token : Editor()->GetTextTokens())
            remaining += token->GetCharsNum();
        ASSERT_EQ(letters.size() - removed.size(), remaining) << "box " << n;
    }
    ASSERT_FALSE(removed.empty());
    ASSERT_LT(removed.size(), letters.size() - 10);

    const std::string saved = Save();
    const std::vector<Word> after = Words(saved);
    ASSERT_EQ(letters.size() - removed.size(), after.size());
    for (const Word& word : after) {
        EXPECT_EQ(0u, removed.count(word.text[0])) << word.text;
        const Word was = WordIn(before, word.text);
        EXPECT_NEAR(was.xMin, word.xMin, 0.01) << word.text;
        EXPECT_NEAR(was.yMin, word.yMin, 0.01) << word.text;
    }
    const std::string qdf = RunCommand("qpdf --qdf --object-streams=disable " + saved + " -");
    for (char c : letters)
        EXPECT_EQ(removed.count(c) == 0, qdf.find("(" + std::string(1, c) + ")") != std::string::npos) << c;
}

TEST_F(RedactionTest, TextRaisedOrEnlargedWithinItsLineIsReached)
{
    // The text state changes after the line's start: a box over the middle
    // word alone, clear of where the line's first word stands, still finds
    // it, upright and turned a quarter.
    const std::vector<std::string> contents = {
        "BT /F1 12 Tf 72 700 Td (low ) Tj 40 Ts (HIGH) Tj 0 Ts ( low) Tj ET",
        "BT /F1 12 Tf 72 700 Td (low ) Tj /F1 60 Tf (HIGH) Tj /F1 12 Tf ( low) Tj ET",
        "BT /F1 12 Tf 0 1 -1 0 300 100 Tm (low ) Tj 40 Ts (HIGH) Tj 0 Ts ( low) Tj ET",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        OpenFile(TextDocument({content}, "10 0 R"));
        const std::vector<TextToken::Ptr> texts = Editor()->GetTextTokens();
        ASSERT_EQ(3u, texts.size());
        const PDL::RectAltUS low = texts[0]->GetBoundingRectF();
        const PDL::RectAltUS high = texts[1]->GetBoundingRectF();
        PDL::RectAltUS box(high.x1 + 1, std::max(high.y1, low.y2) + 1, high.x2 - 1, high.y2 - 1);
        ASSERT_TRUE(box.x1 < box.x2 && box.y1 < box.y2);
        ASSERT_FALSE(box.x1 < low.x2 && box.x2 > low.x1 && box.y1 < low.y2 && box.y2 > low.y1);
        Editor()->Redact(box);
        EXPECT_EQ(4u, texts[0]->GetCharsNum());
        EXPECT_EQ(0u, texts[1]->GetCharsNum());
        EXPECT_EQ(4u, texts[2]->GetCharsNum());
        EXPECT_EQ(std::string::npos, Now().find("HIGH")) << Now();
    }
}

TEST_F(RedactionTest, TextDrawnElsewhereOnALineFarFromTheBoxIsReached)
{
    // The TJs of a line whose first stands far from the box are passed over
    // only while nothing between them can move them: a cm inside the line,
    // and placements carried along by an earlier change of the content, are
    // measured where they now draw.
    struct Case {
        const char* content;
        bool transform;
    };
    const Case cases[] = {
        {"BT /F1 12 Tf 72 700 Td (far ) Tj 1 0 0 1 0 -400 cm (MOVED) Tj ( too) Tj ET", false},
        {"BT /F1 12 Tf 72 700 Td (far ) Tj (MOVED) Tj ( too) Tj ET", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        OpenFile(TextDocument({c.content}, "10 0 R"));
        std::vector<TextToken::Ptr> texts = Editor()->GetTextTokens();
        ASSERT_EQ(3u, texts.size());
        if (c.transform) {
            // The first TJ's placement is worked out, then carried along.
            texts[0]->GetBoundingRectF();
            Editor()->Transform(PDL::MatrixUS2US(1, 0, 0, 1, 0, -400));
        }
        const PDL::RectAltUS moved = texts[1]->GetBoundingRectF();
        ASSERT_LT(moved.y2, 400);
        Editor()->Redact(PDL::RectAltUS(moved.x1 + 1, moved.y1 + 1, moved.x2 - 1, moved.y2 - 1));
        EXPECT_EQ(0u, texts[1]->GetCharsNum());
        EXPECT_EQ(std::string::npos, Now().find("MOVED")) << Now();
        EXPECT_NE(std::string::npos, Now().find("far")) << Now();
    }
}

TEST_F(RedactionTest, DeletingATextObjectKeepsTheRestOfItsLineInPlace)
{
    // The font with its widths given, and as a standard font without them,
    // laid out by the viewer in its standard metrics.
    std::string widths;
    for (int code = 32; code <= 122; ++code)
        widths += std::to_string(278 + code % 9 * 37) + " ";
    const std::vector<std::string> fonts = {
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 122 /Widths [" + widths +
            "] >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    const std::vector<std::string> contents = {
        "BT /F1 11.5 Tf 0.3 Tc 1.7 Tw 93 Tz 72.37 700.11 Td (First words ) Tj (Second ) Tj (Third) Tj ET",
        "BT /F1 9.7 Tf 0.96 0 0 1 61.3 650.7 Tm [(Fir) 13.7 (st )] TJ [(Sec) -41.3 (ond )] TJ [(Third)] TJ ET",
    };
    for (const std::string& font : fonts) {
        for (const std::string& content : contents) {
            SCOPED_TRACE(content + " in " + font);
            OpenFile(TextDocument({content}, "10 0 R", "", font));
            const std::vector<Word> before = Words(FilePath("in.pdf"));
            Editor()->GetTextTokens().at(1)->Delete();
            const std::vector<Word> after = Words(Save());
            ASSERT_EQ(before.size() - 1, after.size());
            EXPECT_EQ("Third", after.back().text);
            EXPECT_NEAR(before.back().xMin, after.back().xMin, 0.001);
            EXPECT_NEAR(before.back().yMin, after.back().yMin, 0.001);
            EXPECT_NEAR(before.front().xMin, after.front().xMin, 0.001);
        }
    }
}

TEST_F(RedactionTest, ARedactionOrADeletionRewritesOnlyTheOperatorsItTouches)
{
    // The deletion moves the start of the next line, which the redaction
    // leaves alone.
    const std::string head = "BT /F1 12 Tf 72 700 Td ";
    const std::string middle = " (kept) Tj 0 -40.0 Td";
    const std::string tail = " (Line two) Tj ET\n% note\nq .5 g 300 300 50 50 re f Q";
    const std::string content = head + "(SECRET ) Tj" + middle + tail;
    std::string widths;
    for (int code = 32; code <= 122; ++code)
        widths += std::to_string(278 + code % 9 * 37) + " ";
    const std::string font =
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 32 /LastChar 122 /Widths [" + widths + "] >>";
    for (bool redact : {true, false}) {
        SCOPED_TRACE(redact ? "redact" : "delete");
        OpenFile(TextDocument({content}, "10 0 R", "", font));
        const std::vector<Word> before = Words(FilePath("in.pdf"));
        const Word secret = WordIn(before, "SECRET");
        if (redact)
            Editor()->Redact(PDL::RectAltUS(secret.xMin + 1, 698, secret.xMax - 1, 702));
        else
            Editor()->GetTextTokens().at(0)->Delete();
        const std::string saved = Save();
        const std::string data = RunCommand("qpdf --show-object=10 --filtered-stream-data " + saved);
        EXPECT_EQ(0u, data.find(head)) << data;
        EXPECT_NE(std::string::npos, data.find(tail)) << data;
        EXPECT_EQ(redact, data.find(middle + tail) != std::string::npos) << data;
        EXPECT_EQ(std::string::npos, data.find("SECRET")) << data;
        const std::vector<Word> after = Words(saved);
        ASSERT_EQ(before.size() - 1, after.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(before[i + 1].text, after[i].text);
            EXPECT_NEAR(before[i + 1].xMin, after[i].xMin, 0.01) << after[i].text;
            EXPECT_NEAR(before[i + 1].yMin, after[i].yMin, 0.01) << after[i].text;
        }
    }
}

TEST_F(RedactionTest, PaintedBoxesTakeTheTextsColourAndInvisibleTextGetsNone)
{
    OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (ab) Tj ET BT 1 0 0 rg /F1 12 Tf 72 680 Td (cd) Tj ET "
                           "BT 0 0 1 RG 1 Tr /F1 12 Tf 72 660 Td (ef) Tj ET BT 3 Tr /F1 12 Tf 72 640 Td (gh) Tj ET"},
                          "10 0 R"));
    Editor()->Redact(PDL::RectAltUS(0, 0, 600, 800));
    std::vector<std::vector<double> > fills;
    for (const std::string& color : Traced(Save(), "fill_path", "color"))
        fills.push_back(Numbers(color));
    EXPECT_EQ((std::vector<std::vector<double> >{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}), fills);
    EXPECT_TRUE(Words(FilePath("out.pdf")).empty());
}

TEST_F(RedactionTest, AFailingRedactionChangesNothing)
{
    // The second line's colour cannot be read: the first line stays too.
    OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (SECRET) Tj ET /Pattern cs /P0 scn BT /F1 12 Tf 72 690 Td "
                           "(MORE) Tj ET"},
                          "10 0 R"));
    const std::string before = Now();
    EXPECT_EQ(Code(ERR_PDF_UNSUPPORTED_FEATURE),
              LastError([&] { Editor()->Redact(PDL::RectAltUS(0, 0, 600, 800)); }).GetCode());
    EXPECT_EQ(before, Now());
    EXPECT_FALSE(m_Content->IsModified());
    const std::string json = "--json --json-key=objects ";
    EXPECT_EQ(Qpdf(json + FilePath("in.pdf")), Qpdf(json + Save()));
}

TEST_F(RedactionTest, TextOutOfReachUnderTheBoxFailsTheCallAndRemovesNothing)
{
    const std::string turned = "BT /F1 12 Tf 0.866 0.5 -0.5 0.866 100 100 Tm (turned) Tj ET ";
    const std::string quarter = "BT /F1 12 Tf 0 1 -1 0 400 100 Tm (quarter) Tj ET ";
    struct Case {
        std::string content;
        PDL::RectAltUS box;
        std::size_t count;
    };
    // A form's text counts where the form draws (its box at the CTM); a
    // turned line only where its box reaches.
    const std::vector<Case> cases = {
        {"/Fm1 Do " + turned + quarter, PDL::RectAltUS(0, 0, 600, 800), 2},
        {turned + quarter, PDL::RectAltUS(90, 90, 600, 200), 1},
        {"q 1 0 0 1 0 400 cm /Fm1 Do Q " + quarter, PDL::RectAltUS(100, 500, 200, 600), 1},
        {"q 1 0 0 1 0 400 cm /Fm1 Do Q " + quarter, PDL::RectAltUS(100, 200, 200, 300), 0},
        {"/Fm1 Do " + turned + quarter, PDL::RectAltUS(380, 90, 420, 200), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        OpenFile(TextDocument({c.content}, "10 0 R"));
        const std::string before = Now();
        if (c.count == 0) {
            Editor()->Redact(c.box);
            // Under the fourth box the quarter-turned line goes; under the
            // last there is nothing.
            EXPECT_EQ(c.box.x1 < 300, Now() == before);
            continue;
        }
        const CEL::Error error = LastError([&] { Editor()->Redact(c.box); });
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), error.GetCode());
        EXPECT_EQ(std::to_wstring(c.count), error.GetData(0));
        EXPECT_EQ(before, Now());
        EXPECT_FALSE(m_Content->IsModified());
        std::string left;
        for (const Word& word : Words(Save()))
            left += word.text + " ";
        EXPECT_NE(std::string::npos, left.find("quarter")) << left;
    }
    EXPECT_TRUE(m_Warnings.Data.empty());
}

// Text naming a font the resources lack is measured with a default font:
// it has its text and its box, but its glyphs are not known, so a box over
// it fails the call before anything changes; a box elsewhere on the page
// redacts as usual and leaves it.
TEST_F(RedactionTest, TextInAMissingFontFailsABoxOverItAndLeavesOtherBoxesAlone)
{
    const std::string content = "BT /F9 12 Tf 72 600 Td (Lost) Tj ET BT /F1 12 Tf 72 700 Td (SECRET) Tj ET";
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "tokens");
        m_Warnings.Data.clear();
        OpenFile(TextDocument({content}, "10 0 R"), blocks);
        std::vector<boost::shared_ptr<TextObject> > texts;
        for (const ContentEditor::TokenPtr& token : Editor()->GetTokens())
            texts.push_back(boost::dynamic_pointer_cast<TextObject>(token));
        ASSERT_EQ(2u, texts.size());
        ASSERT_TRUE(texts[0] && texts[1]);
        EXPECT_TRUE(texts[0]->IsFontMissing());
        EXPECT_FALSE(texts[1]->IsFontMissing());
        EXPECT_EQ(L"Lost", texts[0]->GetText());
        const PDL::RectAltUS box = texts[0]->GetBoundingRectF();
        EXPECT_NEAR(72, box.x1, 0.01);
        EXPECT_GT(box.x2, box.x1);

        // Over the whole page and over the missing-font line alone.
        for (const PDL::RectAltUS& over : {PDL::RectAltUS(0, 0, 600, 800), PDL::RectAltUS(60, 590, 200, 620)}) {
            const std::string before = Now();
            const CEL::Error error = LastError([&] { Editor()->Redact(over); });
            EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), error.GetCode());
            EXPECT_EQ(L"1", error.GetData(0));
            EXPECT_EQ(before, Now());
            EXPECT_FALSE(m_Content->IsModified());
        }

        Editor()->Redact(PDL::RectAltUS(60, 690, 200, 720));
        EXPECT_NE(std::string::npos, Now().find("(Lost)")) << Now();
        EXPECT_EQ(std::string::npos, Now().find("SECRET")) << Now();
        EXPECT_TRUE(m_Warnings.Data.empty());
        Save();
    }
}

// A gs naming a graphics state the resources lack is ignored with a
// warning, as viewers draw it: the text before it is redacted and covered
// after it. Undone, the content saves as it was read, byte for byte.
TEST_F(RedactionTest, AGraphicsStateThePageLacksSpoilsNoRedaction)
{
    const std::string content = "/F1 10 Tf BT 72 700 Td (SECRET) Tj ET /GS0 gs";
    const auto saved = [this] {
        std::string text;
        ADP::Content::Save(m_Content->OperatorList, 7, COS::Compression(), boost::make_shared<IO::StringBuffer>(text));
        return text;
    };
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "tokens");
        m_Warnings.Data.clear();
        OpenFile(TextDocument({content}, "10 0 R"), blocks);
        const std::string before = saved();
        Editor()->Redact(PDL::RectAltUS(0, 600, 600, 800));
        EXPECT_EQ(std::string::npos, Now().find("SECRET")) << Now();
        // The cover comes last, after the content closed in q ... Q (it
        // ends in a gs).
        EXPECT_EQ(0u, Now().find("q /F1 10 Tf")) << Now();
        EXPECT_NE(std::string::npos, Now().find("gs Q 72 ")) << "the cover comes last: " << Now();
        EXPECT_NE(m_Warnings.Data.end(), std::find(m_Warnings.Data.begin(), m_Warnings.Data.end(), L"GS0 "));
        TheCore().Undo(true);
        EXPECT_EQ(before, saved());
        EXPECT_FALSE(m_Content->IsModified());
    }
}

// Without history a redaction writes the page's content back at once; a
// second redaction of the same page writes it again, and the saved file
// has both removed and the rest in place.
TEST_F(RedactionTest, WithoutHistoryEachRedactionIsWrittenBackAtOnce)
{
    OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (SECRET TEXT) Tj 0 -50 Td (Public HIDDEN) Tj ET"}, "10 0 R"),
             false, 0);
    const std::vector<Word> before = Words(FilePath("in.pdf"));
    const auto written = [this] {
        typedef ADP::Memory::SwapablePtr<ADP::Stream> StreamHandle;
        StreamHandle stream = TheCore().PageList().at(0)->Contents;
        return ReadableContent(stream->m_Data, stream.GetObjID().objNo);
    };
    Editor()->Redact(PDL::RectAltUS(71, 695, 120.5, 712));
    EXPECT_FALSE(m_Content->IsModified());
    EXPECT_EQ(std::string::npos, written().find("SECRET")) << written();
    EXPECT_NE(std::string::npos, written().find("HIDDEN")) << written();
    Editor()->Redact(PDL::RectAltUS(115, 645, 180, 662));
    EXPECT_FALSE(m_Content->IsModified());
    EXPECT_EQ(std::string::npos, written().find("HIDDEN")) << written();
    const std::vector<Word> after = Words(Save());
    ASSERT_EQ(2u, after.size());
    EXPECT_EQ("TEXT", after[0].text);
    EXPECT_EQ(WordIn(before, "TEXT").xMin, after[0].xMin);
    EXPECT_EQ("Public", after[1].text);
    EXPECT_EQ(WordIn(before, "Public").xMin, after[1].xMin);
}

// Without history a redacted page's content is let go as soon as another
// page's content is made, not when it is the oldest of the cache; another box
// on the same page finds it loaded, and a content someone holds, or one with
// history, stays.
TEST_F(RedactionTest, ARedactedPageIsLetGoWhenTheNextPageIsRead)
{
    const std::string page = "BT /F1 12 Tf 72 700 Td (SECRET TEXT) Tj 0 -50 Td (Public HIDDEN) Tj ET";
    const auto redact = [this](std::size_t index, const PDL::RectAltUS& box) {
        ContentEditor(CorePtr(), TheCore().GetContent(TheCore().PageList().at(index))).Redact(box);
    };
    const PDL::RectAltUS secret(71, 695, 120.5, 712), hidden(115, 645, 180, 662);
    OpenFile(TextDocument({page, page}, "10 0 R", "11 0 R"), false, 0);
    m_Content.reset();
    boost::weak_ptr<Content> first = TheCore().GetContent(TheCore().PageList().at(0));
    redact(0, secret);
    redact(0, hidden);
    EXPECT_FALSE(first.expired());
    TheCore().GetContent(TheCore().PageList().at(1));
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(TheCore().ContentExists(TheCore().PageList().at(0)));
    // Loaded again from what was written back.
    redact(0, PDL::RectAltUS(0, 0, 1, 1));
    redact(1, secret);
    std::vector<std::string> words;
    for (const Word& word : Words(Save()))
        words.push_back(word.text);
    EXPECT_EQ((std::vector<std::string>{"TEXT", "Public", "TEXT", "Public", "HIDDEN"}), words);

    // Held by the caller.
    OpenFile(TextDocument({page, page}, "10 0 R", "11 0 R"), false, 0);
    redact(0, secret);
    TheCore().GetContent(TheCore().PageList().at(1));
    EXPECT_TRUE(TheCore().ContentExists(TheCore().PageList().at(0)));

    // With history the page is not written back, and stays.
    OpenFile(TextDocument({page, page}, "10 0 R", "11 0 R"));
    first = m_Content;
    m_Content.reset();
    redact(0, secret);
    TheCore().GetContent(TheCore().PageList().at(1));
    EXPECT_FALSE(first.expired());
}

TEST_F(RedactionTest, AnEditedPageLeavesThePageSharingItsStream)
{
    OpenFile(TextDocument({"BT /F1 12 Tf 72 700 Td (SECRET TEXT) Tj ET"}, "10 0 R", "10 0 R"));
    const std::string page2 = FilePath("before-2");
    RunCommand("pdftoppm -r 20 -f 2 -l 2 -singlefile " + FilePath("in.pdf") + " " + page2);
    Editor()->Redact(PDL::RectAltUS(71, 695, 120.5, 712));
    const std::string saved = Save();
    RunCommand("pdftoppm -r 20 -f 2 -l 2 -singlefile " + saved + " " + FilePath("after-2"));
    const std::string first = ReadFile(page2 + ".ppm");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, ReadFile(FilePath("after-2.ppm")));
    RunCommand("pdftoppm -r 20 -f 1 -l 1 -singlefile " + saved + " " + FilePath("after-1"));
    EXPECT_NE(first, ReadFile(FilePath("after-1.ppm")));
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
