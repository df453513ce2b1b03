// Applies the renderer comparison metric (tests/pdl/dal/rendering/RenderMetric.h)
// to three PPM files: ours, MuPDF's and poppler's rendering of one page.
// Prints the three criteria; exits 0 when all pass, 1 when one fails.
//
// Usage: render_compare <ours.ppm> <mutool.ppm> <pdftoppm.ppm> <dpi>
#include <cstdio>
#include <cstdlib>

#include "pdl/dal/rendering/RenderMetric.h"

using namespace Talvorennick::PDL::DAL::Rendering::Testing;

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <ours.ppm> <mutool.ppm> <pdftoppm.ppm> <dpi>\n", argv[0]);
        return 2;
    }
    RgbImage ours, mutool, poppler;
    if (!ReadPnm(argv[1], ours) || !ReadPnm(argv[2], mutool) || !ReadPnm(argv[3], poppler)) {
        std::fprintf(stderr, "cannot read the images\n");
        return 2;
    }
    const MetricResult result = Compare(ours, mutool, poppler, std::strtod(argv[4], nullptr));
    std::printf("%s\n", result.Describe().c_str());
    return result.Passes() ? 0 : 1;
}
