// The words of every text object of each page, as QVTTextObjectGetText gives
// them, beside the words pdftotext -layout reads on the same page, over the
// files of the shared corpus made by TeX, Ghostscript and office programs,
// with text objects as tokens (the default) and as blocks.
//
// Words are runs of characters between white space, counted with their
// repeats and matched page by page. The ligature characters U+FB00 to U+FB06
// are spelt out on both sides, as pdftotext spells them.
//
// Files of those producers not listed, and why:
// - qpdf-inline-images.pdf (Ghostscript): its pages are images; neither
//   reader finds a word.
// - pdfjs-poppler-90-0-fuzzed.pdf (Ghostscript): its content is damaged on
//   purpose; pdftotext gives up after 6 words, so it judges nothing.
// - qpdf-field-types.pdf, pdfjs-annotation-freetext.pdf (LibreOffice, Word):
//   the words missing are those of form fields and a FreeText annotation,
//   drawn by annotation appearances, which pdftotext reads and the page's
//   text objects do not hold.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "qvt/include/qvt.h"

namespace QvtTest {
namespace {

namespace Testing = Talvorennick::PDL::COS::Testing;

struct CorpusText {
    const char* name;
    double recall = 0.98;
    double precision = 0.90;
    // Also read with text as blocks, where a text object is a run of lines.
    bool blocks = true;
};

void PrintTo(const CorpusText& file, std::ostream* out) { *out << file.name; }

const CorpusText kFiles[] = {
    {"pypdf-minimal-document.pdf"},         // pdfTeX
    {"qpdf-xref-with-short-size.pdf"},      // pdfTeX
    // dvipdfmx. Vertical writing: blocks give no word gaps there.
    {"pdfjs-vertical-dvipdfmx.pdf", 0.98, 0.90, false},
    // pdfeTeX. Held to its present recall (0.972; 0.958 while its justified
    // lines' word gaps of 0.19 em read as no space): the words of its
    // figures (223 of 13,484) are drawn by form XObjects, not by the page's
    // text objects, and 159 words change font within themselves (an italic
    // word and its roman comma, sub- and superscripts, a placed accent),
    // which splits them between text objects (T16 reads as "T" and "16").
    {"pdfjs-tracemonkey.pdf", 0.97, 0.95, true},
    {"pypdf-libreoffice-writer.pdf"},
    {"pypdf-libreoffice-writer-password.pdf"},
    {"pdfjs-pdkids-openoffice.pdf"},
    {"pdfjs-annotation-highlight.pdf"},     // Word 2013
    {"pdfjs-annotation-square-circle-noap.pdf"},
    {"pdfjs-attachment-libreoffice.pdf"},
};

typedef std::map<std::string, int> Words;

// The words of UTF-8 text, the ligatures spelt out.
void AddWords(const std::string& text, Words& words)
{
    static const char* const kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string word;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v') {
            if (!word.empty())
                ++words[word];
            word.clear();
        } else if (c == '\xEF' && i + 2 < text.size() && text[i + 1] == '\xAC' &&
                   static_cast<unsigned char>(text[i + 2]) >= 0x80 && static_cast<unsigned char>(text[i + 2]) <= 0x86) {
            word += kLigatures[static_cast<unsigned char>(text[i + 2]) - 0x80];
            i += 2;
        } else {
            word += c;
        }
    }
}

// The words of each page's text objects, in page order.
std::vector<Words> OurWords(QVTDocument document)
{
    int pages = 0;
    EXPECT_EQ(Failure(QVTDocGetNumOfPages(document, &pages)), "");
    std::vector<Words> result(static_cast<std::size_t>(pages));
    for (int p = 1; p <= pages; ++p) {
        QVTPage rawPage = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(document, p, 1, &rawPage)), "") << "page " << p;
        Owned page(rawPage);
        int count = 0;
        EXPECT_EQ(Failure(QVTPageGetNumOfTextObjects(rawPage, &count)), "") << "page " << p;
        if (count <= 0)
            continue;
        std::vector<QVTTextObject> objects(static_cast<std::size_t>(count));
        EXPECT_EQ(Failure(QVTPageGetTextObjects(rawPage, 0, count, objects.data())), "") << "page " << p;
        std::string text;
        for (QVTTextObject object : objects) {
            Owned owned(object);
            QVTString string = nullptr;
            EXPECT_EQ(Failure(QVTTextObjectGetText(object, &string)), "") << "page " << p;
            for (wchar_t c : TakeText(string))
                AppendUtf8(text, c);
            text += '\n';
        }
        AddWords(text, result[static_cast<std::size_t>(p - 1)]);
    }
    return result;
}

// The words of each page as pdftotext -layout reads them.
std::vector<Words> PeerWords(const std::string& path, const std::string& password)
{
    const std::string upw = password.empty() ? "" : " -upw " + Quote(password);
    const std::string all = Shell("pdftotext -q -layout" + upw + " " + Quote(path) + " - 2>/dev/null");
    std::vector<Words> result;
    std::size_t from = 0;
    for (std::size_t at = all.find('\f'); at != std::string::npos; at = all.find('\f', from)) {
        result.emplace_back();
        AddWords(all.substr(from, at - from), result.back());
        from = at + 1;
    }
    return result;
}

int Total(const Words& words)
{
    int total = 0;
    for (const auto& word : words)
        total += word.second;
    return total;
}

class TextCorpusWords : public DocTest, public ::testing::WithParamInterface<CorpusText> {
protected:
    void Compare(QVTBool textAsBlocks)
    {
        const std::string path = Testing::CorpusPath(GetParam().name);
        if (!std::ifstream(path))
            GTEST_SKIP() << "no corpus file " << path;
        const Testing::CorpusFile* file = Testing::FindCorpusFile(GetParam().name);
        const std::string password = file ? file->password.bytes : std::string();

        QVTDocument raw = nullptr;
        ASSERT_EQ(Failure(QVTDocOpenFromFile(path.c_str(), 1, 0, textAsBlocks, password.c_str(), &raw, nullptr,
                                             nullptr)),
                  "");
        Owned document(raw);
        const std::vector<Words> ours = OurWords(raw);
        const std::vector<Words> peer = PeerWords(path, password);
        ASSERT_EQ(peer.size(), ours.size());

        int common = 0, ourTotal = 0, peerTotal = 0;
        for (std::size_t p = 0; p < ours.size(); ++p) {
            ourTotal += Total(ours[p]);
            peerTotal += Total(peer[p]);
            for (const auto& word : peer[p]) {
                const auto found = ours[p].find(word.first);
                if (found != ours[p].end())
                    common += std::min(word.second, found->second);
            }
        }
        ASSERT_GT(peerTotal, 0);
        const double recall = static_cast<double>(common) / peerTotal;
        const double precision = ourTotal ? static_cast<double>(common) / ourTotal : 0;
        EXPECT_GE(recall, GetParam().recall) << common << " of " << peerTotal << " words found";
        EXPECT_GE(precision, GetParam().precision) << common << " of our " << ourTotal << " words match";
        RecordProperty("recall", std::to_string(recall));
        RecordProperty("precision", std::to_string(precision));
    }
};

TEST_P(TextCorpusWords, MatchTheWordsPdftotextReads) { Compare(0); }

TEST_P(TextCorpusWords, MatchTheWordsPdftotextReadsAlsoAsBlocks)
{
    if (!GetParam().blocks)
        GTEST_SKIP() << "not read as blocks";
    Compare(1);
}

std::string FileTestName(const ::testing::TestParamInfo<CorpusText>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c && std::string(c) != ".pdf"; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, TextCorpusWords, ::testing::ValuesIn(kFiles), FileTestName);

} // namespace
} // namespace QvtTest
