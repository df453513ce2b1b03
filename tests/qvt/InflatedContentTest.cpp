// Page content whose Flate data inflates far: the decoded bytes are held
// once while the page is read or drawn (the scratch buffer does not grow for
// them, and they are not copied), and the Flate cases of the faults folder
// read as pdftotext reads them.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "support/DamagedFlate.h"
#include "support/MemoryWatch.h"
#include "tests/tools/SimplePdf.h"

namespace QvtTest {
namespace {

namespace Testing = Talvorennick::PDL::COS::Testing;

// Beyond the scratch buffer that QVTInitialize sets up (50 MB).
const std::uint64_t kInflatedMiB = 96;
const std::uint64_t kInflated = kInflatedMiB << 20;

const char* const kFont = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

// A page whose content inflates to `mebibytes` MiB of spaces, then shows
// "F12"; or, `inForm`, whose content draws a form XObject with that content.
std::string FarInflatingPage(std::uint64_t mebibytes, bool inForm)
{
    const std::string data = DeflatedSpacesThen(mebibytes, "BT /F1 18 Tf 20 100 Td (F12) Tj ET\n");
    const std::string far = "/Length " + std::to_string(data.size()) + " /Filter /FlateDecode";
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"};
    if (!inForm) {
        objects.push_back(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources ") + kFont +
                          " /Contents 4 0 R >>");
        objects.push_back("<< " + far + " >>\nstream\n" + data + "\nendstream");
    } else {
        const std::string content = "q /Fm Do Q";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /Fm 5 0 R "
                          ">> >> /Contents 4 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                          "\nendstream");
        objects.push_back("<< /Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources " + std::string(kFont) +
                          " " + far + " >>\nstream\n" + data + "\nendstream");
    }
    return Talvorennick::Tools::SimplePdf(objects, "1.4");
}

// A page of "F12" after content that decodes to `mebibytes` MiB: with
// `digits`, content of ASCIIHex digits of that many MiB of spaces, deflated;
// else an inline image of that many MiB of grey samples, deflated.
std::string FarDecodingPage(std::uint64_t mebibytes, bool digits)
{
    const std::string text = "BT /F1 18 Tf 20 100 Td (F12) Tj ET\n";
    const std::size_t mebibyte = std::size_t(1) << 20;
    std::string content, filter;
    if (digits) {
        std::string hex;
        for (const char c : text) {
            static const char kDigits[] = "0123456789abcdef";
            hex += kDigits[static_cast<unsigned char>(c) >> 4];
            hex += kDigits[static_cast<unsigned char>(c) & 15];
        }
        std::string piece;
        piece.reserve(mebibyte);
        while (piece.size() < mebibyte)
            piece += "20";
        content = DeflatedRepeatsThen(piece, 2 * mebibytes, hex + ">");
        filter = " /Filter [ /FlateDecode /ASCIIHexDecode ]";
    } else {
        content = "q 100 0 0 100 50 50 cm BI /W 1024 /H " + std::to_string(mebibytes * 1024) +
                  " /CS /G /BPC 8 /F /Fl ID\n" + DeflatedRepeatsThen(std::string(mebibyte, '\0'), mebibytes, "") +
                  "\nEI Q\n" + text;
    }
    return Talvorennick::Tools::SimplePdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources ") + kFont +
             " /Contents 4 0 R >>",
         "<< /Length " + std::to_string(content.size()) + filter + " >>\nstream\n" + content + "\nendstream"},
        "1.4");
}

// Whether page 1 drawn at 100 x 100 pixels shows something: "" when it
// does, else what failed.
std::string DrawsSomething(QVTDocument document)
{
    QVTPage rawPage = nullptr;
    std::string failure = Failure(QVTDocGetPages(document, 1, 1, &rawPage));
    Owned page(rawPage);
    QVTBitmap bitmap = nullptr;
    if (failure.empty())
        failure = Failure(QVTPageRender(rawPage, 100, 100, 1, 2, nullptr, 0, 200, 200, 0, 0, 200, 200, 0, 0, 0, 0,
                                        &bitmap, nullptr, nullptr));
    Owned held(bitmap);
    int length = 0;
    const unsigned char* bytes = nullptr;
    if (failure.empty() && (failure = Failure(QVTBitmapGetLen(bitmap, &length))).empty())
        failure = Failure(QVTBitmapGetBytes(bitmap, &bytes));
    for (int i = 0; failure.empty() && i < length; ++i)
        if (bytes[i] != 255)
            return std::string();
    return failure.empty() ? "nothing drawn" : failure;
}

class InflatedContent : public DocTest {
protected:
    // The texts of page `number`'s text objects, one a line; every call must
    // succeed.
    static std::string PageText(QVTDocument document, int number)
    {
        QVTPage rawPage = nullptr;
        const std::string failure = Failure(QVTDocGetPages(document, number, 1, &rawPage));
        if (!failure.empty())
            return failure;
        Owned page(rawPage);
        int count = 0;
        std::string text;
        if (!(text = Failure(QVTPageGetNumOfTextObjects(rawPage, &count))).empty())
            return text;
        for (int i = 0; i < count; ++i) {
            QVTTextObject object = nullptr;
            if (!(text = Failure(QVTPageGetTextObjects(rawPage, i, 1, &object))).empty())
                return text;
            Owned owned(object);
            QVTString string = nullptr;
            if (!(text = Failure(QVTTextObjectGetText(object, &string))).empty())
                return text;
            for (const wchar_t c : TakeText(string))
                text += static_cast<char>(c);
            text += "\n";
        }
        return text;
    }

    // How much reading page 1's text objects (`text`, which must give "F12"),
    // or drawing it, grows a process that opens `pdf`.
    static std::uint64_t Growth(const std::string& pdf, bool text)
    {
        const ChildOutcome outcome = RunUnderMemoryLimit(
            [&]() -> std::string {
                Owned document = OpenBytes(pdf, 1);
                if (!text)
                    return DrawsSomething(document.get());
                const std::string read = PageText(document.get(), 1);
                return read == "F12\n" ? std::string() : "the text is " + read;
            },
            4 * kInflated);
        EXPECT_EQ("", outcome.failure);
        return outcome.growth;
    }
};

// The text and a drawing of a page of 96 MiB of spaces and "F12", and a
// drawing of a form of that content, each take less than one and a half
// times the decoded size more than the same of one MiB (which measures what
// the code and the fonts take); they took twice as much and more (the
// scratch buffer grown to hold the bytes, a copy of them, a copy of that
// copy).
TEST_F(InflatedContent, ContentInflatingPastTheBufferIsHeldOnce)
{
    for (const bool inForm : {false, true}) {
        for (const bool text : {true, false}) {
            if (inForm && text)
                continue;
            SCOPED_TRACE(std::string(text ? "the text of " : "a drawing of ") + (inForm ? "a form" : "the page"));
            const std::uint64_t small = Growth(FarInflatingPage(1, inForm), text);
            const std::uint64_t large = Growth(FarInflatingPage(kInflatedMiB, inForm), text);
            if (!QvtTest::kGrowthIsShadowed) {
                EXPECT_LT(large, small + kInflated * 3 / 2) << large << " against " << small;
            }
        }
    }
}

// The text of a page whose deflated ASCIIHex digits decode to 96 MiB, and of
// one whose inline image's deflated samples do, takes less than one and a
// half times the decoded size more than the same of one MiB; they took three
// times as much (the digits held beside what they decode to) and twice (the
// samples copied from the content's operator into the typed image).
TEST_F(InflatedContent, DigitsAndInlineSamplesInflatingFarAreHeldOnce)
{
    for (const bool digits : {true, false}) {
        SCOPED_TRACE(digits ? "digits" : "an inline image");
        const std::uint64_t small = Growth(FarDecodingPage(1, digits), true);
        const std::uint64_t large = Growth(FarDecodingPage(kInflatedMiB, digits), true);
        if (!QvtTest::kGrowthIsShadowed) {
            EXPECT_LT(large, small + kInflated * 3 / 2) << large << " against " << small;
        }
    }
}

// Eleven pages of damaged Flate data (cut short, bytes after the end, wrong
// checksums, raw deflate, a header alone, /Length short and long, two
// streams back to back, a reserved block type) give the words pdftotext
// gives, page by page. The file's last page, which inflates to a gibibyte,
// is left to the benchmarks.
TEST_F(InflatedContent, FlateCasesReadAsThePeersReadThem)
{
    std::string path;
    for (const char* folder : {"hostile/", "next/"})
        if (path.empty())
            path = Testing::CorpusFaultFile(std::string(folder) + "flate-cases-and-1gib-bomb.pdf");
    if (path.empty())
        GTEST_SKIP() << "no flate-cases-and-1gib-bomb.pdf in the faults folder";
    if (Shell("command -v pdftotext").empty())
        GTEST_SKIP() << "no pdftotext";
    Owned document = Open(path);
    for (int page = 1; page <= 11; ++page) {
        SCOPED_TRACE(page);
        const std::string number = std::to_string(page);
        std::stringstream peer(
            Shell("pdftotext -q -f " + number + " -l " + number + " " + Quote(path) + " - 2>/dev/null"));
        std::string words, word;
        while (peer >> word)
            words += word + "\n";
        EXPECT_EQ(words, PageText(document.get(), page));
    }
}

} // namespace
} // namespace QvtTest
