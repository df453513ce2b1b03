// A page of one list box or combo box with a long option list and no stored
// appearance, drawn again and again through the C interface
// (bench/README.md):
//   bench_choice make OUT.pdf OPTIONS list|combo [sort] [noindex]
//   bench_choice draw FILE RENDERS
// `make` writes the options o000000, o000001, ... in descending order (so
// that the Sort flag changes the rows shown) and a value naming the middle
// one; a list box also gets the value's index as /I, as our writer stores
// it, unless `noindex`. `draw` opens FILE, draws page 1 at 72 dpi with fields RENDERS times
// and prints the first drawing's time and the median of the others: the
// first also reads the option list from the file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QvtBenchSupport.h"
#include "qvt.h"

namespace {

using QvtBench::Fail;

int Make(const char* path, long count, bool combo, bool sorted, bool indexed)
{
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 10 Tf 0 g) "
                      "/DR << /Font << /Helv 5 0 R >> >> >> >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Annots [4 0 R] >>");
    long flags = (combo ? 0x20000 : 0) | (sorted ? 0x80000 : 0);
    std::string field = "<< /FT /Ch /T (choice) /Ff " + std::to_string(flags) +
                        " /Type /Annot /Subtype /Widget /P 3 0 R /Rect [50 50 350 250] "
                        "/MK << /BC [0.6 0.6 0.6] /BG [1 1 1] >> /Opt [";
    char name[32];
    for (long j = count - 1; j >= 0; --j) {
        std::snprintf(name, sizeof name, "(o%06ld)", j);
        field += name;
    }
    std::snprintf(name, sizeof name, "(o%06ld)", count / 2);
    field += std::string("] /V ") + name;
    if (!combo && indexed)
        field += " /I [" + std::to_string(sorted ? count / 2 : count - 1 - count / 2) + "]";
    field += " >>";
    objects.push_back(field);
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");

    std::string pdf = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::snprintf(name, sizeof name, "%010zu 00000 n \n", offset);
        pdf += name;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return 1;
    const bool written = std::fwrite(pdf.data(), 1, pdf.size(), file) == pdf.size();
    return std::fclose(file) == 0 && written ? 0 : 1;
}

int Draw(const char* path, int renders)
{
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    std::vector<double> seconds;
    int status = 0;
    for (int n = 0; n < renders && status == 0; ++n) {
        const auto start = std::chrono::steady_clock::now();
        QVTPage page = nullptr;
        QVTBitmap bitmap = nullptr;
        if ((error = QVTDocGetPages(document, 1, 1, &page)) ||
            (error = QVTPageRender(page, 400, 300, 1, 2, nullptr, 0, 0, 400, 300, 0, 0, 400, 300, 0, 0, 1, &bitmap,
                                   nullptr, nullptr)))
            status = Fail(error);
        QVTCloseHandle(bitmap);
        QVTCloseHandle(page);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    QVTCloseHandle(document);
    if (status != 0 || seconds.empty())
        return status;
    std::vector<double> later(seconds.begin() + 1, seconds.end());
    std::sort(later.begin(), later.end());
    std::printf("first %.6f s", seconds.front());
    if (!later.empty())
        std::printf(", later median %.6f s (%zu)", later[later.size() / 2], later.size());
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && argc <= 7 && std::strcmp(argv[1], "make") == 0) {
        const long count = std::strtol(argv[3], nullptr, 10);
        const bool combo = std::strcmp(argv[4], "combo") == 0;
        bool sorted = false, indexed = true, known = true;
        for (int i = 5; i < argc; ++i) {
            sorted = sorted || std::strcmp(argv[i], "sort") == 0;
            indexed = indexed && std::strcmp(argv[i], "noindex") != 0;
            known = known && (std::strcmp(argv[i], "sort") == 0 || std::strcmp(argv[i], "noindex") == 0);
        }
        if (count < 1 || count > 10000000 || (!combo && std::strcmp(argv[4], "list") != 0) || !known) {
            std::fprintf(stderr, "bad arguments\n");
            return 2;
        }
        return Make(argv[2], count, combo, sorted, indexed);
    }
    if (argc == 4 && std::strcmp(argv[1], "draw") == 0) {
        const long renders = std::strtol(argv[3], nullptr, 10);
        if (renders < 1 || renders > 100000) {
            std::fprintf(stderr, "bad arguments\n");
            return 2;
        }
        QVTError error = QVTInitialize();
        if (error)
            return Fail(error);
        const int status = Draw(argv[2], int(renders));
        QVTUninitialize();
        return status;
    }
    std::fprintf(stderr, "usage: bench_choice make OUT.pdf OPTIONS list|combo [sort] [noindex]\n"
                         "       bench_choice draw FILE RENDERS\n");
    return 2;
}
