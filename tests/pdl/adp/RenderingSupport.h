#pragma once
// Pixels of a file's pages as two independent renderers draw them, for
// checking that a file written back looks exactly like the one read.
#include <cstddef>
#include <string>

#include "pdl/cos/DocumentTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// Whether mutool, pdftoppm and qpdf are installed.
inline bool HaveRenderers()
{
    bool mutool = false, pdftoppm = false;
    COS::Testing::RunCommand("mutool -v >/dev/null 2>&1", &mutool);
    COS::Testing::RunCommand("pdftoppm -v >/dev/null 2>&1", &pdftoppm);
    return mutool && pdftoppm && COS::Testing::HaveQpdf();
}

// The images of pages 1 to `lastPage` (every page when 0) at 72 dpi, drawn by
// mutool and by pdftoppm into `dir` under `tag`, joined; empty when neither
// draws a page. The images are removed again. `pages` receives the number of
// pages mutool drew.
inline std::string Pixels(const std::string& dir, const std::string& pdf, const std::string& tag,
                          unsigned lastPage = 0, std::size_t* pages = nullptr)
{
    using COS::Testing::RunCommand;
    const std::string base = "'" + dir + "/" + tag;
    const std::string range = lastPage ? " 1-" + std::to_string(lastPage) : std::string();
    const std::string last = lastPage ? " -l " + std::to_string(lastPage) : std::string();
    RunCommand("mutool draw -q -r 72 -o " + base + "-mu-%d.pnm' '" + pdf + "'" + range + " >/dev/null 2>&1");
    RunCommand("pdftoppm -r 72" + last + " '" + pdf + "' " + base + "-pp' >/dev/null 2>&1");
    const std::string pixels =
        RunCommand("cd '" + dir + "' && cat " + tag + "-mu-*.pnm " + tag + "-pp*.ppm 2>/dev/null");
    if (pages)
        *pages = std::stoul("0" + RunCommand("cd '" + dir + "' && ls " + tag + "-mu-*.pnm 2>/dev/null | wc -l"));
    RunCommand("rm -f " + base + "-mu-'*.pnm " + base + "-pp'*.ppm");
    return pixels;
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
