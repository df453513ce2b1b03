#pragma once
// The annotation fixture of the C-interface annotation tests, and readers of
// what qpdf shows of a saved file.
//   page 1 (media box 612 x 792), /Annots in this order:
//     10 highlight, yellow, /M 2021-03-15 14:30:00 -05'30', popup 18
//     11 a sticky-note reply to 10
//     12 a Review state reply to 10
//     18 the highlight's popup (/Parent 10)
//     13 square with /BS /W 3 and a cloudy /BE of intensity 1, /M not a date
//     14 link without appearance, /M or colour
//     15 ink with a CMYK /C [1 0 0 0]
//     16 file attachment
//   page 2 (/UserUnit 2): 20 PrinterMark, 21 TrapNet, 22 3D, 24 a widget
//   page 3: no annotations
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"
#include "pdl/dal/rendering/RenderMetric.h"

namespace QvtTest {

inline std::string AnnotFixture()
{
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [24 0 R] >> >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] >>"},
            {3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R 12 0 R 18 0 R 13 0 R 14 0 R 15 0 R 16 0 R] >>"},
            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /UserUnit 2"
                " /Annots [20 0 R 21 0 R 22 0 R 24 0 R] >>"},
            {5, "<< /Type /Page /Parent 2 0 R >>"},
            {10, "<< /Type /Annot /Subtype /Highlight /P 3 0 R /Rect [100 700 200 720]"
                 " /QuadPoints [100 720 200 720 100 700 200 700] /C [1 1 0] /NM (hl) /Contents (highlighted)"
                 " /M (D:20210315143000-05'30') /Popup 18 0 R /T (Ann) >>"},
            {11, "<< /Type /Annot /Subtype /Text /P 3 0 R /Rect [210 700 230 720] /IRT 10 0 R /Contents (a reply)"
                 " /M (D:20210316100000Z) >>"},
            {12, "<< /Type /Annot /Subtype /Text /P 3 0 R /Rect [210 680 230 700] /IRT 10 0 R /F 30"
                 " /StateModel /Review /State /Accepted /M (D:20210317100000Z) >>"},
            {13, "<< /Type /Annot /Subtype /Square /P 3 0 R /Rect [100 500 200 600] /BS << /W 3 >>"
                 " /BE << /S /C /I 1 >> /C [0 0 1] /M (yesterday) >>"},
            {14, "<< /Type /Annot /Subtype /Link /P 3 0 R /Rect [100 400 200 420] >>"},
            {15, "<< /Type /Annot /Subtype /Ink /P 3 0 R /Rect [300 400 400 500] /InkList [[300 400 400 500]]"
                 " /C [1 0 0 0] /M (D:20210315143000Z) >>"},
            {16, "<< /Type /Annot /Subtype /FileAttachment /P 3 0 R /Rect [300 300 320 320] /Name /PushPin"
                 " /FS << /Type /Filespec /F (a.txt) >> /M (D:20210315143000Z) >>"},
            {18, "<< /Type /Annot /Subtype /Popup /P 3 0 R /Rect [300 600 400 700] /Parent 10 0 R >>"},
            {20, "<< /Type /Annot /Subtype /PrinterMark /P 4 0 R /Rect [10 10 20 30] >>"},
            {21, "<< /Type /Annot /Subtype /TrapNet /P 4 0 R /Rect [30 10 40 30] >>"},
            {22, "<< /Type /Annot /Subtype /3D /P 4 0 R /Rect [50 10 60 30] >>"},
            {24, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /P 4 0 R /Rect [90 10 100 30] >>"},
        },
        "/Root 1 0 R");
}

// The object numbers an array entry of a dictionary refers to.
inline std::vector<std::string> ReferencedAll(const std::string& dictionary, const std::string& key)
{
    std::vector<std::string> numbers;
    std::smatch found;
    if (!std::regex_search(dictionary, found, std::regex("/" + key + " \\[([^\\]]*)\\]")))
        return numbers;
    const std::string items = found[1].str();
    const std::regex reference("([0-9]+) 0 R");
    for (std::sregex_iterator it(items.begin(), items.end(), reference), end; it != end; ++it)
        numbers.push_back((*it)[1].str());
    return numbers;
}

// The annotation dictionaries of page `n` (from 1) of a file, as qpdf shows
// them, in /Annots order.
inline std::vector<std::string> QpdfAnnots(const std::string& path, int n)
{
    const std::string catalog = QpdfObject(path, Referenced(QpdfObject(path, "trailer"), "Root"));
    const std::vector<std::string> kids = ReferencedAll(QpdfObject(path, Referenced(catalog, "Pages")), "Kids");
    std::vector<std::string> annots;
    if (n < 1 || n > static_cast<int>(kids.size()))
        return annots;
    for (const std::string& number : ReferencedAll(QpdfObject(path, kids[n - 1]), "Annots"))
        annots.push_back(QpdfObject(path, number));
    return annots;
}

// The /Subtype names of a list of dictionaries, space-separated.
inline std::string Subtypes(const std::vector<std::string>& dictionaries)
{
    std::string names;
    for (const std::string& dictionary : dictionaries) {
        std::smatch found;
        if (std::regex_search(dictionary, found, std::regex("/Subtype /([A-Za-z0-9]+)")))
            names += (names.empty() ? "" : " ") + found[1].str();
    }
    return names;
}

// The first dictionary with the entry text given (such as "/NM (sq)").
inline std::string WithEntry(const std::vector<std::string>& dictionaries, const std::string& entry)
{
    for (const std::string& dictionary : dictionaries)
        if (dictionary.find(entry) != std::string::npos)
            return dictionary;
    return "";
}

// The mean difference per component of a width x height window of ours (RGB,
// from its corner) and of a peer's drawing from (x0, y0).
inline double MeanDifference(const Image& ours, const Image& peer, int x0, int y0, int width, int height)
{
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(std::uint8_t(ours.At(x, y, 3)[c])) -
                                int(std::uint8_t(peer.At(x0 + x, y0 + y, 3)[c])));
    return sum / (double(width) * height * 3);
}

// Our RGB drawing as the render metric takes it.
inline Talvorennick::PDL::DAL::Rendering::Testing::RgbImage ToRgb(const Image& image)
{
    Talvorennick::PDL::DAL::Rendering::Testing::RgbImage rgb(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::string pixel = image.At(x, y, 3);
            for (int c = 0; c < 3; ++c)
                rgb.At(x, y)[c] = static_cast<std::uint8_t>(pixel[c]);
        }
    return rgb;
}

// Annotation handles held by a test and closed at its end.
class AnnotTest : public PageTest {
protected:
    void TearDown() override
    {
        m_Held.clear();
        PageTest::TearDown();
    }

    QVTAnnot Hold(QVTAnnot annot)
    {
        m_Held.emplace_back(annot);
        return annot;
    }

    // The roots of a page, held.
    std::vector<QVTAnnot> Roots(QVTPage page)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllAnnots(page, &memory)), "");
        std::vector<QVTAnnot> roots;
        if (!memory)
            return roots;
        const std::string bytes = TakeBytes(memory);
        roots.resize(bytes.size() / sizeof(QVTAnnot));
        std::memcpy(roots.data(), bytes.data(), roots.size() * sizeof(QVTAnnot));
        for (QVTAnnot root : roots)
            Hold(root);
        return roots;
    }

    static int Type(QVTAnnot annot)
    {
        int type = -1;
        EXPECT_EQ(Failure(QVTAnnotGetType(annot, &type)), "");
        return type;
    }

    static std::vector<double> Rect(QVTAnnot annot)
    {
        std::vector<double> r(4, -1);
        EXPECT_EQ(Failure(QVTAnnotGetRect(annot, &r[0], &r[1], &r[2], &r[3])), "");
        return r;
    }

    // Saves a copy that qpdf must accept; returns its path.
    std::string SaveChecked(QVTDocument document, const std::string& name)
    {
        const std::string path = SaveCopy(document, name);
        EXPECT_TRUE(QpdfAccepts(path)) << Shell("qpdf --check " + Quote(path) + " 2>&1");
        return path;
    }

    std::vector<Owned> m_Held;
};

} // namespace QvtTest
