// The text objects of content that bends the rules, beside the words
// pdftotext reads, on the files that showed the faults (from
// ../shared/corpus-faults and ../shared/external, skipped where they are
// missing) and on small files made here with the same cause: text shown
// without BT and ET, streams whose keyword "stream" no line end follows, and
// Type 3 glyphs named by numbers or after their codes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "qvt/include/qvt.h"
#include "pdl/cos/CorpusSupport.h"
#include "tests/tools/SimplePdf.h"

namespace QvtTest {
namespace {

namespace Testing = Talvorennick::PDL::COS::Testing;

std::vector<std::string> SortedWords(const std::string& text)
{
    std::vector<std::string> words;
    std::stringstream stream(text);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    std::sort(words.begin(), words.end());
    return words;
}

struct Placed {
    std::string text;
    double e = 0, f = 0;
};

class TextFaults : public DocTest {
protected:
    // The text objects of a page (1 is the first), in content order, each
    // with the place of its transformation; every call must succeed.
    std::vector<Placed> TextObjects(QVTDocument document, int pageNumber = 1)
    {
        QVTPage rawPage = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(document, pageNumber, 1, &rawPage)), "");
        Owned page(rawPage);
        int count = 0;
        EXPECT_EQ(Failure(QVTPageGetNumOfTextObjects(rawPage, &count)), "");
        std::vector<Placed> result;
        for (int i = 0; i < count; ++i) {
            QVTTextObject object = nullptr;
            EXPECT_EQ(Failure(QVTPageGetTextObjects(rawPage, i, 1, &object)), "");
            Owned owned(object);
            QVTString string = nullptr;
            EXPECT_EQ(Failure(QVTTextObjectGetText(object, &string)), "");
            Placed placed;
            for (wchar_t c : TakeText(string))
                placed.text += static_cast<char>(c);
            double a, b, c, d, left, bottom, right, top;
            EXPECT_EQ(Failure(QVTContentObjectGetTransformation(object, &a, &b, &c, &d, &placed.e, &placed.f)), "");
            EXPECT_EQ(Failure(QVTContentObjectGetRect(object, &left, &bottom, &right, &top)), "");
            result.push_back(placed);
        }
        return result;
    }
    std::string AllText(QVTDocument document, int pageNumber = 1)
    {
        std::string text;
        for (const Placed& placed : TextObjects(document, pageNumber))
            text += placed.text + "\n";
        return text;
    }
    std::string PeerText(const std::string& path) { return Shell("pdftotext -q " + Quote(path) + " - 2>/dev/null"); }
};

std::string OnePage(const std::string& content)
{
    return Talvorennick::Tools::SimplePdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /F1 << /Type /Font "
         "/Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"});
}

// Text without BT and ET reads as if BT had been met: its words and places
// are those of the same text framed by BT and ET.
TEST_F(TextFaults, TextWithoutBTAndET)
{
    Owned framed = OpenBytes(OnePage("1 0 0 1 20 150 cm /F1 24 Tf BT (Hello) Tj 0 -40 Td (world) Tj ET "
                                     "0 0 100 10 re f BT (again) Tj ET"));
    Owned bare = OpenBytes(OnePage("1 0 0 1 20 150 cm /F1 24 Tf (Hello) Tj 0 -40 Td (world) Tj "
                                   "0 0 100 10 re f (again) Tj"));
    const std::vector<Placed> expected = TextObjects(framed.get());
    const std::vector<Placed> found = TextObjects(bare.get());
    ASSERT_EQ(expected.size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(expected[i].text, found[i].text);
        EXPECT_EQ(expected[i].e, found[i].e);
        EXPECT_EQ(expected[i].f, found[i].f);
    }
    EXPECT_EQ(SortedWords("Hello world again"), SortedWords(AllText(bare.get())));

    const std::string path = Testing::CorpusFaultFile("fmtc-T02-05-01_003_Stream-BT-and-ET-missing.pdf");
    if (path.empty())
        GTEST_SKIP() << "no " << "fmtc-T02-05-01_003_Stream-BT-and-ET-missing.pdf" << " in the faults folder";
    EXPECT_EQ(SortedWords(PeerText(path)), SortedWords(AllText(Open(path).get())));
}

// A text-showing operator with more operands than it takes shows its last
// ones, as the peers do: "(Six ) (beautiful ) Tj" shows "beautiful ".
TEST_F(TextFaults, TextOperatorsWithExtraOperandsShowTheirLastOnes)
{
    Owned document = OpenBytes(OnePage("BT /F1 12 Tf 10 150 Td (Six ) (beautiful ) Tj (one) (two ) ' "
                                       "(x) 1 1 (three ) \" (four) [(five )] TJ ET"));
    EXPECT_EQ(SortedWords("beautiful two three five"), SortedWords(AllText(document.get())));

    const std::string folder = Testing::ExternalDirectory();
    const std::string path = folder + "/qpdf-in.pdf";
    if (folder.empty() || !std::ifstream(path))
        GTEST_SKIP() << "no qpdf-in.pdf in ../shared/external (" << folder << ")";
    // The peers read "strings!" as one word, we read "strings" and "!".
    const std::vector<std::string> peer =
        SortedWords(Shell("pdftotext -q -f 2 -l 2 " + Quote(path) + " - 2>/dev/null"));
    const std::vector<std::string> ours = SortedWords(AllText(Open(path).get(), 2));
    EXPECT_NE(std::find(peer.begin(), peer.end(), "beautiful"), peer.end());
    EXPECT_NE(std::find(ours.begin(), ours.end(), "beautiful"), ours.end());
}

// The keyword "stream" followed by a carriage return alone, a space, data
// or a comment: the text reads as qpdf reads it (the peers lose the byte
// after such a keyword, so pdftotext reads qpdf's rewrite).
TEST_F(TextFaults, StreamKeywordWithoutItsLineEnd)
{
    const std::string path = Testing::CorpusFaultFile("qpdf-stream-line-enders.pdf");
    if (path.empty())
        GTEST_SKIP() << "no " << "qpdf-stream-line-enders.pdf" << " in the faults folder";
    const std::string rewritten = Scratch("line-enders.pdf");
    Shell("qpdf " + Quote(path) + " " + Quote(rewritten) + " 2>&1");
    const std::vector<std::string> peer = SortedWords(PeerText(rewritten));
    EXPECT_EQ(std::vector<std::string>{"Potato"}, peer);
    EXPECT_EQ(peer, SortedWords(AllText(Open(path).get())));
}

// A Type 3 font whose /Differences name its glyphs by bare numbers and that
// has no ToUnicode CMap: no name gives a character, so each code stands for
// itself, as pdftotext reads it. A code named ".notdef" reads as nothing
// (the peers read it as the code).
TEST_F(TextFaults, Type3GlyphsNamedByNumbers)
{
    std::string procs, widths;
    for (const char* name : {"72", "87", "100", "101", "108", "111", "114"})
        procs += std::string("/") + name + " 6 0 R ";
    for (int code = 72; code <= 114; ++code)
        widths += "600 ";
    const std::string content = "BT /T1 20 Tf 10 150 Td (Hello) Tj 0 -40 Td (World) Tj 0 -40 Td (HJ) Tj ET";
    const std::string glyph = "600 0 0 0 600 700 d1 0 0 600 700 re f";
    const std::string pdf = Talvorennick::Tools::SimplePdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /T1 5 0 R >> >> "
         "/Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
         "<< /Type /Font /Subtype /Type3 /FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 600 700] "
         "/FirstChar 72 /LastChar 114 /Widths [" + widths + "] /CharProcs << " + procs + ">> "
         "/Encoding << /Type /Encoding /Differences [72 /72 74 /.notdef 87 /87 100 /100 /101 108 /108 111 /111 "
         "114 /114] >> /Resources << >> >>",
         "<< /Length " + std::to_string(glyph.size()) + " >>\nstream\n" + glyph + "\nendstream"});
    const std::string path = WriteScratch("numbered-type3.pdf", pdf);
    EXPECT_EQ(SortedWords("Hello World HJ"), SortedWords(PeerText(path)));
    EXPECT_EQ(SortedWords("Hello World H"), SortedWords(AllText(Open(path).get())));
}

// A Type 3 font without ToUnicode or /BaseEncoding whose /Differences name
// each glyph after its code ("a194" at 0xC2): each code reads as itself, as
// pdftotext reads it ("Â"), not as StandardEncoding's glyph of the code
// ("acute").
TEST_F(TextFaults, Type3GlyphsNamedAfterTheirCodes)
{
    const std::string folder = Testing::ExternalDirectory();
    const std::string path = folder + "/pdfjs-french_diacritics.pdf";
    if (folder.empty() || !std::ifstream(path))
        GTEST_SKIP() << "no pdfjs-french_diacritics.pdf in ../shared/external (" << folder << ")";
    Owned document = Open(path);
    QVTPage rawPage = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(document.get(), 1, 1, &rawPage)), "");
    Owned page(rawPage);
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTPageGetAllTextObjects(rawPage, &memory)), "");
    Owned objects(memory);
    int length = 0;
    const unsigned char* bytes = nullptr;
    ASSERT_EQ(Failure(QVTMemGetLen(memory, &length)), "");
    ASSERT_EQ(Failure(QVTMemGetBytes(memory, &bytes)), "");
    std::string ours;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length) / sizeof(QVTTextObject); ++i) {
        QVTTextObject object = nullptr;
        std::memcpy(&object, bytes + i * sizeof(QVTTextObject), sizeof(object));
        Owned owned(object);
        QVTString string = nullptr;
        ASSERT_EQ(Failure(QVTTextObjectGetText(object, &string)), "");
        for (wchar_t c : TakeText(string))
            AppendUtf8(ours, c);
    }
    auto letters = [](std::string text) {
        const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
        text.erase(std::remove_if(text.begin(), text.end(), space), text.end());
        return text;
    };
    EXPECT_EQ("\u00e0\u00c0\u00e2\u00c2\u00e4\u00c4\u00e7\u00c7\u00e9\u00c9\u00e8\u00c8\u00ea\u00ca\u00eb\u00cb"
              "\u00ee\u00ce\u00ef\u00cf\u00f4\u00d4\u00f9\u00d9\u00fb\u00db\u00fc\u00dc1",
              letters(ours));
    EXPECT_EQ(letters(Shell("pdftotext -q -enc UTF-8 " + Quote(path) + " - 2>/dev/null")), letters(ours));
}

} // namespace
} // namespace QvtTest
