#pragma once
// The text fixture page: two lines of Helvetica, edited by the tests and
// read back, once saved, by poppler's pdftotext.
#include <regex>
#include <string>
#include <vector>

#include "pdl/dal/content/TextTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

inline const char* const kPage = "BT /F1 12 Tf 72 700 Td (Hello World) Tj 0 -14 Td [(Sec) -500 (ond)] TJ ET";

struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};

// pdftotext's words with their boxes (y measured down from the top).
inline std::vector<Word> Words(const std::string& path)
{
    const std::string html = RunCommand("pdftotext -bbox " + path + " - 2>/dev/null");
    const std::regex word("<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>");
    std::vector<Word> words;
    for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
        words.push_back(Word{(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                             std::stod((*it)[4])});
    return words;
}

class TextFixtureTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 4 0 R "
                    "/Resources << /Font << /F1 20 0 R >> >> >>")
            .Stream(4, "", kPage)
            .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .XRef("/Size 21 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 5);
        m_Content = TheCore().GetContent(TheCore().PageList().at(0));
        TheCore().TakeSnapshot();
        m_Before = Words(FilePath("in.pdf"));
        ASSERT_EQ(4u, m_Before.size());
    }
    // The word of the saved file, which must be there.
    static Word WordOf(const std::vector<Word>& words, const std::string& text)
    {
        for (const Word& w : words)
            if (w.text == text)
                return w;
        ADD_FAILURE() << "no word " << text;
        return Word{};
    }
    Word Before(const std::string& text) const { return WordOf(m_Before, text); }

    std::vector<Word> m_Before;
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
