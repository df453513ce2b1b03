#pragma once
// The page fixture of the page-function tests: three pages over one tree
// node, built as PDF text.
//   1: media box [0 0 300 200] and /Rotate 90 from the node;
//   2: media box [300 200 0 0] (corners reversed), crop box, /Rotate -90;
//   3: media box [0 0 200 100], /UserUnit 2, a blue square (10 10 30 30) as
//      its content, and three annotations drawn in
//      red over their rectangles: a square flagged Hidden (40 40 80 80), a
//      square whose /OC group is off (100 40 140 80) and a text-field widget
//      (150 40 190 80).
#include <map>
#include <string>

#include "DocTestSupport.h"

namespace QvtTest {

// PDF text of the numbered objects, with a classic cross-reference table.
inline std::string PdfOf(const std::map<int, std::string>& objects, const std::string& trailer)
{
    std::string out = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    for (const auto& object : objects) {
        offsets[object.first] = out.size();
        out += std::to_string(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    }
    const int size = objects.rbegin()->first + 1;
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int n = 1; n < size; ++n) {
        char line[32];
        if (offsets.count(n))
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[n]);
        else
            std::snprintf(line, sizeof line, "0000000000 65535 f \n");
        out += line;
    }
    return out + "trailer\n<< /Size " + std::to_string(size) + " " + trailer + " >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
}

inline std::string StreamObject(const std::string& entries, const std::string& data)
{
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

inline std::string PageFixture()
{
    const std::string red = "1 0 0 rg 0 0 40 40 re f";
    const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 40 40]";
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [12 0 R] >>"
                " /OCProperties << /OCGs [20 0 R] /D << /OFF [20 0 R] >> >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 300 200] /Rotate 90 >>"},
            {3, "<< /Type /Page /Parent 2 0 R >>"},
            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [300 200 0 0] /CropBox [10 10 290 190] /Rotate -90 >>"},
            {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /UserUnit 2 /Rotate 0 /Contents 22 0 R"
                " /Annots [10 0 R 11 0 R 12 0 R] >>"},
            {10, "<< /Type /Annot /Subtype /Square /F 2 /Rect [40 40 80 80] /AP << /N 21 0 R >> >>"},
            {11, "<< /Type /Annot /Subtype /Square /OC 20 0 R /Rect [100 40 140 80] /AP << /N 21 0 R >> >>"},
            {12, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /F 4 /P 5 0 R /Rect [150 40 190 80]"
                 " /AP << /N 21 0 R >> >>"},
            {20, "<< /Type /OCG /Name (off) >>"},
            {21, StreamObject(form, red)},
            {22, StreamObject("", "0 0 1 rg 10 10 20 20 re f")},
        },
        "/Root 1 0 R");
}

class PageTest : public DocTest {
protected:
    void TearDown() override
    {
        m_Pages.clear();
        DocTest::TearDown();
    }

    // Page n (from 1) of the document; closed at the end of the test.
    QVTPage PageOf(QVTDocument document, int n)
    {
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(document, n, 1, &page)), "");
        m_Pages.emplace_back(page);
        return page;
    }

    std::vector<Owned> m_Pages;
};

} // namespace QvtTest
