// Renders one page of a PDF file into a PPM file, on the grid of
// `mutool draw -r DPI -c rgb` and `pdftoppm -r DPI`, for comparing the
// renderer with them by hand (tests/tools/RenderCompare.cpp) and for timing
// it beside them (bench/README.md).
//
// Usage: render_page <resource-dir> <file.pdf> <page from 1> <dpi> <out.ppm> [--no-text]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/dal/Document.h"
#include "pdl/dal/Init.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/io/File.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <resource-dir> <file.pdf> <page> <dpi> <out.ppm> [--no-text]\n", argv[0]);
        return 2;
    }
    DAL::Rendering::Renderer::Options options;
    for (int i = 6; i < argc; ++i)
        if (std::string(argv[i]) == "--no-text")
            options.m_RenderText = false;
    if (!DAL::Initialize({CEL::ToWStr(std::string(argv[1]))}, L"", nullptr, nullptr, DAL::ColorSpace::Gray18,
                         DAL::ColorSpace::SRGB, DAL::ColorSpace::CMYK, true)
             .empty())
        return 3;
    int status = 0;
    try {
        DAL::Document::Ptr document(new DAL::Document(
            IO::Stream::Ptr(new IO::File(CEL::ToWStr(std::string(argv[2])), false, true)),
            COS::SecurityHandler::Ptr(), DAL::DocumentOptions(), nullptr));
        const long page = std::strtol(argv[3], nullptr, 10);
        const double dpi = std::strtod(argv[4], nullptr);
        if (page < 1 || std::size_t(page) > document->GetCore()->PageList.size() || !(dpi > 0 && dpi <= 2400)) {
            std::fprintf(stderr, "no such page or resolution\n");
            status = 2;
        } else {
            const DAL::Rendering::Testing::RgbImage image =
                DAL::Rendering::Testing::RenderPage(document->GetCore(), std::size_t(page - 1), dpi, options);
            if (!DAL::Rendering::Testing::WritePpm(argv[5], image))
                status = 1;
        }
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%s\n", CEL::ToU8Sys(errors.Print(true)).c_str());
        status = 1;
    }
    DAL::UnInitialize();
    return status;
}
