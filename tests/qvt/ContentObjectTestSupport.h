#pragma once
// The content-object fixture: a page of each kind of object, a page with a
// user unit of 2, and an empty page; and helpers over content-object handles.
//   page 1: a red stroked line, "Hello", the 2 x 2 RGB image Im1, a 2 x 2
//           gray inline image, a blue rectangle (200 200)-(250 230), the
//           DeviceCMYK image Im2 and the gray image Im3 with a soft mask;
//   page 2: /UserUnit 2, Im1 drawn by "100 0 0 50 10 10 cm", a line and the
//           16-bit RGB image Im4;
//   page 3: no content.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "PageTestSupport.h"

namespace QvtTest {

inline std::string ContentFixture()
{
    const std::string inlineImage = "BI /W 2 /H 2 /CS /G /BPC 8 ID " + std::string("\x00\x55\xaa\xff", 4) + " EI";
    const std::string resources =
        "<< /Font << /F1 30 0 R >> /XObject << /Im1 31 0 R /Im2 32 0 R /Im3 33 0 R /Im4 35 0 R >> >>";
    const std::string page1 = "q 1 0 0 RG 2 w 100 100 m 200 150 l S Q\n"
                              "BT /F1 12 Tf 50 700 Td (Hello) Tj ET\n"
                              "q 100 0 0 50 300 500 cm /Im1 Do Q\n"
                              "q 20 0 0 20 50 50 cm " +
                              inlineImage +
                              " Q\n"
                              "0 0 1 rg 200 200 50 30 re f\n"
                              "q 30 0 0 30 400 400 cm /Im2 Do Q\n"
                              "q 30 0 0 30 450 400 cm /Im3 Do Q\n";
    const std::string rgb("\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\x00", 12);
    const std::string cmyk("\x00\xff\xff\x00\x00\x00\x00\x00", 8);
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Contents 10 0 R /Resources " + resources +
                    " >>"},
            {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /UserUnit 2 /Contents 11 0 R /Resources " +
                    resources + " >>"},
            {5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] >>"},
            {10, StreamObject("", page1)},
            {11, StreamObject("", "q 100 0 0 50 10 10 cm /Im1 Do Q 10 10 m 50 10 l S\n"
                                 "q 10 0 0 10 100 100 cm /Im4 Do Q")},
            {30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
            {31, StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 8",
                              rgb)},
            {32, StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceCMYK "
                              "/BitsPerComponent 8",
                              cmyk)},
            {33, StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8 /SMask 34 0 R",
                              std::string("\x40\xc0", 2))},
            {34, StreamObject("/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
                              "/BitsPerComponent 8",
                              std::string("\xff\x80", 2))},
            {35, StreamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                              "/BitsPerComponent 16",
                              std::string("\x12\x34\x56\x78\x9a\xbc", 6))},
        },
        "/Root 1 0 R");
}

class ContentObjectTest : public PageTest {
protected:
    // The fixture opened for editing.
    QVTDocument OpenFixture()
    {
        m_Doc = OpenBytes(ContentFixture());
        return m_Doc.get();
    }

    // Every content object of page n (from 1), closed at the end of the test.
    std::vector<QVTContentObject> Objects(int n)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTPageGetAllContentObjects(PageOf(m_Doc.get(), n), &memory)), "");
        return KeepAll(memory);
    }

    // The handles of a memory object of handles, kept until the test ends.
    std::vector<QVTHandle> KeepAll(QVTMemory memory)
    {
        std::vector<QVTHandle> handles;
        if (!memory)
            return handles;
        const std::string bytes = TakeBytes(memory);
        handles.resize(bytes.size() / sizeof(QVTHandle));
        std::memcpy(handles.data(), bytes.data(), handles.size() * sizeof(QVTHandle));
        for (QVTHandle handle : handles)
            m_Kept.emplace_back(handle);
        return handles;
    }

    QVTHandle Keep(QVTHandle handle)
    {
        m_Kept.emplace_back(handle);
        return handle;
    }

    static std::vector<double> Matrix(QVTContentObject object)
    {
        std::vector<double> m(6, NAN);
        EXPECT_EQ(Failure(QVTContentObjectGetTransformation(object, &m[0], &m[1], &m[2], &m[3], &m[4], &m[5])), "");
        return m;
    }

    // Saves the document; returns the file's path.
    std::string Saved()
    {
        return SaveCopy(m_Doc.get(), "saved-" + std::to_string(m_Saves++) + ".pdf");
    }

    // The content of page n (from 1) of a file, as qpdf writes it out
    // uncompressed, every run of white space made one space; several streams
    // of a page are joined.
    static std::string PageContent(const std::string& path, int n)
    {
        const std::string qdf = Shell("qpdf --qdf --object-streams=disable " + Quote(path) + " -");
        std::string content;
        const std::string marker = "%% Contents for page " + std::to_string(n) + "\n";
        for (std::size_t at = qdf.find(marker); at != std::string::npos; at = qdf.find(marker, at + 1)) {
            const std::size_t begin = qdf.find("stream\n", at);
            const std::size_t end = qdf.find("endstream", begin);
            if (begin != std::string::npos && end != std::string::npos)
                content += qdf.substr(begin + 7, end - begin - 7) + " ";
        }
        std::string spaced;
        for (char c : content) {
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (!space)
                spaced += c;
            else if (!spaced.empty() && spaced.back() != ' ')
                spaced += ' ';
        }
        return spaced;
    }

    void TearDown() override
    {
        m_Kept.clear();
        m_Doc.reset();
        PageTest::TearDown();
    }

    Owned m_Doc;
    std::vector<Owned> m_Kept;
    int m_Saves = 0;
};

} // namespace QvtTest
