// Pages drawn through the C interface, as an application draws them, for
// timing beside `mutool draw` and `pdftoppm` (bench/README.md):
//   bench_page_render FILE FIRST-LAST DPI [OUT]
// draws each page's crop box at DPI/72 pixels per point (W = ceil(w·DPI/72)
// by H = ceil(h·DPI/72), turned by the page's /Rotate), RGB on white with
// annotations and form fields, the grid of `mutool draw -r DPI -c rgb`.
// OUT, when given, is a PPM file name in which %d stands for the page
// number; without it the bitmaps are dropped.
//   bench_page_render threads DPI FILE...
// draws every page of each FILE in a thread of its own, all at once in one
// process (the bitmaps dropped), for the CPU of threads beside as many
// processes.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "QvtBenchSupport.h"
#include "qvt.h"

namespace {

using QvtBench::Fail;
using QvtBench::WritePpm;

// Pages first to last (0: to the last page).
int Draw(const char* path, int first, int last, double dpi, const char* out)
{
    QVTDocument document = nullptr;
    QVTError error = QVTDocOpenFromFile(path, 1, 0, 0, nullptr, &document, nullptr, nullptr);
    if (error)
        return Fail(error);
    // The count walks the whole page tree, which a range that ends at a
    // page number does not need: that page is asked for instead, which walks
    // the tree up to it. The count tells a page past the end from a failure.
    int pages = 0;
    if (last == 0) {
        if ((error = QVTDocGetNumOfPages(document, &pages)))
            return Fail(error);
        last = pages;
    }
    bool exists = first >= 1 && last >= first;
    if (exists) {
        QVTPage probe = nullptr;
        if ((error = QVTDocGetPages(document, last, 1, &probe))) {
            QVTCloseHandle(error);
            if ((error = QVTDocGetNumOfPages(document, &pages)))
                return Fail(error);
            exists = last <= pages;
        }
        QVTCloseHandle(probe);
    }
    if (!exists) {
        std::fprintf(stderr, "no such page\n");
        QVTCloseHandle(document);
        return 2;
    }
    int status = 0;
    for (int number = first; number <= last && status == 0; ++number) {
        QVTPage page = nullptr;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        int rotation = 0;
        if ((error = QVTDocGetPages(document, number, 1, &page)) ||
            (error = QVTPageGetCropBox(page, &x1, &y1, &x2, &y2)) || (error = QVTPageGetRotation(page, &rotation))) {
            status = Fail(error);
            QVTCloseHandle(page);
            break;
        }
        const bool turned = rotation % 180 != 0;
        const double scale = dpi / 72.0;
        const int w = int(std::ceil((turned ? y2 - y1 : x2 - x1) * scale - 1e-9));
        const int h = int(std::ceil((turned ? x2 - x1 : y2 - y1) * scale - 1e-9));
        // The area that maps onto whole pixels, from the top-left corner shown.
        const double rw = (turned ? h : w) / scale, rh = (turned ? w : h) / scale;
        const double left = rotation == 180 || rotation == 270 ? x2 - rw : x1;
        const double bottom = rotation == 0 || rotation == 270 ? y2 - rh : y1;
        QVTBitmap bitmap = nullptr;
        error = QVTPageRender(page, w, h, 1, 2, nullptr, left, bottom, left + rw, bottom + rh, left, bottom,
                              left + rw, bottom + rh, rotation, 0, 1, &bitmap, nullptr, nullptr);
        QVTCloseHandle(page);
        if (error) {
            status = Fail(error);
            break;
        }
        if (out) {
            std::string name = out;
            const std::size_t slot = name.find("%d");
            if (slot != std::string::npos)
                name.replace(slot, 2, std::to_string(number));
            if (!WritePpm(name, bitmap))
                status = 1;
        }
        QVTCloseHandle(bitmap);
    }
    QVTCloseHandle(document);
    return status;
}

} // namespace

// Every page of each file, one thread a file; the first failure's status.
int DrawInThreads(double dpi, int files, char** paths)
{
    std::vector<int> statuses(std::size_t(files), 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < files; ++i)
        threads.emplace_back([&statuses, dpi, i, paths] {
            statuses[std::size_t(i)] = Draw(paths[i], 1, 0, dpi, nullptr);
        });
    int status = 0;
    for (std::size_t i = 0; i < threads.size(); ++i) {
        threads[i].join();
        if (status == 0)
            status = statuses[i];
    }
    return status;
}

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "threads") {
        const double dpi = std::strtod(argv[2], nullptr);
        if (!(dpi > 0 && dpi <= 2400)) {
            std::fprintf(stderr, "no such resolution\n");
            return 2;
        }
        QVTError error = QVTInitialize();
        if (error)
            return Fail(error);
        const int status = DrawInThreads(dpi, argc - 3, argv + 3);
        QVTUninitialize();
        return status;
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench_page_render FILE FIRST-LAST DPI [OUT%%d.ppm]\n"
                             "       bench_page_render threads DPI FILE...\n");
        return 2;
    }
    char* end = nullptr;
    const long first = std::strtol(argv[2], &end, 10);
    const long last = end && *end == '-' ? std::strtol(end + 1, nullptr, 10) : first;
    const double dpi = std::strtod(argv[3], nullptr);
    if (!(dpi > 0 && dpi <= 2400) || first < 1 || last > 1000000) {
        std::fprintf(stderr, "no such page or resolution\n");
        return 2;
    }
    QVTError error = QVTInitialize();
    if (error)
        return Fail(error);
    const int status = Draw(argv[1], int(first), int(last), dpi, argc == 5 ? argv[4] : nullptr);
    QVTUninitialize();
    return status;
}
