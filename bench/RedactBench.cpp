// Redaction against listing a page's content objects, through the public
// header alone, one operation per run:
//   bench_redact make FILE PAGES  writes a manual of PAGES pages: 48 lines of
//                                 text a page, one word per TJ on even lines
//                                 and one glyph per TJ on odd ones, as office
//                                 suites and cairo write them
//   bench_redact list FILE        lists every page's content objects
//   bench_redact redact FILE      redacts one box on every page (a word of
//                                 the fifth line) without saving
// Both operations open the file the same way, so the difference between
// their times is the redaction's own.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "QvtBenchSupport.h"
#include "qvt.h"

namespace {

using QvtBench::Fail;

std::string PageContent(int page)
{
    std::string content = "BT /F1 10 Tf 12 TL 72 760 Td\n";
    for (int line = 0; line < 48; ++line) {
        for (int word = 0; word < 9; ++word) {
            const std::string text = "w" + std::to_string(page % 100) + "x" + std::to_string(word);
            if (line % 2 == 0) {
                content += "(" + text + " ) Tj ";
            } else {
                for (char c : text)
                    content += std::string("(") + c + ") Tj ";
                content += "( ) Tj ";
            }
        }
        content += "T*\n";
    }
    return content + "ET\n";
}

int Make(const char* path, int pages)
{
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                          std::to_string(5 + 2 * i) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
        const std::string content = PageContent(i);
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(path, std::ios::binary) << pdf;
    return 0;
}

int Run(const char* path, bool redact)
{
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 0, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    int pages = 0;
    if ((error = QVTDocGetNumOfPages(document, &pages)))
        return Fail(error);
    std::size_t objects = 0;
    for (int n = 1; n <= pages; ++n) {
        QVTPage page = nullptr;
        if ((error = QVTDocGetPages(document, n, 1, &page)))
            return Fail(error);
        if (redact) {
            // The third word of the fifth line, one glyph per TJ.
            error = QVTPageRedactContent(page, 140, 710, 170, 718);
        } else {
            QVTMemory memory = nullptr;
            error = QVTPageGetAllContentObjects(page, &memory);
            int length = 0;
            const unsigned char* bytes = nullptr;
            if (!error && memory && !(error = QVTMemGetLen(memory, &length)) &&
                !(error = QVTMemGetBytes(memory, &bytes))) {
                const QVTHandle* handles = reinterpret_cast<const QVTHandle*>(bytes);
                for (std::size_t i = 0; i < std::size_t(length) / sizeof(QVTHandle); ++i, ++objects)
                    QVTCloseHandle(handles[i]);
            }
            QVTCloseHandle(memory);
        }
        QVTCloseHandle(page);
        if (error)
            return Fail(error);
    }
    QVTCloseHandle(document);
    std::printf("%d pages, %zu objects\n", pages, objects);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "make" && argc == 4) || ((mode == "list" || mode == "redact") && argc == 3))) {
        std::fprintf(stderr, "usage: bench_redact make FILE PAGES | list FILE | redact FILE\n");
        return 2;
    }
    if (mode == "make")
        return Make(argv[2], std::stoi(argv[3]));
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    const int status = Run(argv[2], mode == "redact");
    QVTUninitialize();
    return status;
}
