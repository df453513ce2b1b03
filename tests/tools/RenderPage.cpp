// Renders one page of a PDF file into a PPM file, on the grid of
// `mutool draw -r DPI -c rgb` and `pdftoppm -r DPI`, for comparing the
// renderer with them by hand (tests/tools/RenderCompare.cpp) and for timing
// it beside them (bench/README.md).
//
// Usage: render_page <resource-dir> <file.pdf> <page from 1> <dpi> <out.ppm> [--no-text] [--no-glyph-bitmaps]
//                    [--annotations]
//        (pages FIRST-LAST into files whose name has %d for the page number)
//        render_page make-paths <out.pdf> <count>
// With --annotations the page is drawn with its annotations and fields, as
// the library draws a page for its callers.
// The second form writes a page of `count` path objects (strokes with caps,
// joins and dashes, curves, fills by both rules, clips, constant alphas),
// the same for every run, for timing the path drawing.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/dal/Init.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/io/File.h"
#include "tests/tools/SimplePdf.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

namespace {

// A page of path objects drawn from a fixed pseudo-random sequence.
bool MakePaths(const std::string& path, long count)
{
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % unsigned(range));
    };
    std::string content;
    for (long i = 0; i < count; ++i) {
        const int x = next(560) + 20, y = next(750) + 20;
        content += "q " + std::to_string(next(100) / 100.0) + " " + std::to_string(next(100) / 100.0) + " " +
                   std::to_string(next(100) / 100.0) + (i % 2 ? " rg " : " RG ");
        switch (i % 6) {
        case 0:
            content += std::to_string(next(8)) + " w " + std::to_string(next(3)) + " J " + std::to_string(next(3)) +
                       " j " + std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + next(80) - 40) +
                       " " + std::to_string(y + next(80) - 40) + " l " + std::to_string(x + next(80) - 40) + " " +
                       std::to_string(y + next(80) - 40) + " l S ";
            break;
        case 1:
            content += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 60) + " " +
                       std::to_string(y + 80) + " " + std::to_string(x - 40) + " " + std::to_string(y + 60) + " " +
                       std::to_string(x + 20) + " " + std::to_string(y) + " c f ";
            break;
        case 2:
            content += "[" + std::to_string(next(6) + 1) + " " + std::to_string(next(6) + 1) + "] 0 d 2 w " +
                       std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + next(200)) + " " +
                       std::to_string(y + next(40)) + " l S ";
            break;
        case 3:
            content += std::to_string(x) + " " + std::to_string(y) + " 40 40 re " + std::to_string(x + 10) + " " +
                       std::to_string(y + 10) + " 20 20 re f* ";
            break;
        case 4:
            content += std::to_string(x) + " " + std::to_string(y) + " 50 50 re W n " + std::to_string(x - 20) + " " +
                       std::to_string(y - 20) + " m " + std::to_string(x + 70) + " " + std::to_string(y + 30) + " l " +
                       std::to_string(x + 10) + " " + std::to_string(y + 70) + " l f ";
            break;
        default:
            content += "/Half gs 3 w " + std::to_string(x) + " " + std::to_string(y) + " 30 20 re B ";
            break;
        }
        content += "Q\n";
    }
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /ExtGState << /Half << /CA 0.5 /ca 0.5 "
        ">> >> >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    const std::string text = Tools::SimplePdf(objects, "1.4");
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "make-paths")
        return MakePaths(argv[2], std::strtol(argv[3], nullptr, 10)) ? 0 : 1;
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <resource-dir> <file.pdf> <page|first-last> <dpi> <out.ppm|out%%d.ppm> [--no-text] "
                     "[--no-glyph-bitmaps] [--annotations]\n", argv[0]);
        return 2;
    }
    DAL::Rendering::Renderer::Options options;
    bool annotations = false;
    for (int i = 6; i < argc; ++i)
        if (std::string(argv[i]) == "--no-text")
            options.m_RenderText = false;
        else if (std::string(argv[i]) == "--no-glyph-bitmaps")
            options.m_GlyphBitmaps = false;
        else if (std::string(argv[i]) == "--annotations")
            annotations = true;
    // Started as the C interface starts the library: DeviceGray of gamma 2.2.
    if (!DAL::Initialize({CEL::ToWStr(std::string(argv[1]))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray22,
                         DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
             .empty())
        return 3;
    int status = 0;
    try {
        DAL::Document::Ptr document(new DAL::Document(
            IO::Stream::Ptr(new IO::File(CEL::ToWStr(std::string(argv[2])), false, true)),
            COS::SecurityHandler::Ptr(), DAL::DocumentOptions(), nullptr));
        // A page, or pages FIRST-LAST into files whose names replace %d by
        // the page number.
        char* end = nullptr;
        const long first = std::strtol(argv[3], &end, 10);
        const long last = end && *end == '-' ? std::strtol(end + 1, nullptr, 10) : first;
        const double dpi = std::strtod(argv[4], nullptr);
        if (first < 1 || last < first || std::size_t(last) > document->GetCore()->PageList().size() ||
            !(dpi > 0 && dpi <= 2400)) {
            std::fprintf(stderr, "no such page or resolution\n");
            status = 2;
        }
        for (long page = first; status == 0 && page <= last; ++page) {
            const DAL::Rendering::Testing::RgbImage image =
                annotations ? DAL::Rendering::Testing::RenderPageWithAnnotations(*document->GetPage(std::uint32_t(page)),
                                                                                 dpi, options)
                            : DAL::Rendering::Testing::RenderPage(document->GetCore(), std::size_t(page - 1), dpi, options);
            std::string out = argv[5];
            const std::size_t slot = out.find("%d");
            if (slot != std::string::npos)
                out.replace(slot, 2, std::to_string(page));
            if (!DAL::Rendering::Testing::WritePpm(out, image))
                status = 1;
        }
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%s\n", CEL::ToU8Sys(errors.Print(true)).c_str());
        status = 1;
    }
    DAL::UnInitialize();
    return status;
}
