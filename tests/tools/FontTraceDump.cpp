// Prints, for every glyph that the pages of a PDF show, what the font
// models give for its code, one glyph a line:
// "<page>\t<font>\t<embedded 0|1>\t<hex code>\t<UTF-16 units in hex>\t<width>\t<horizontal 0|1>".
// scripts/compare-font-trace.py sets this beside `mutool draw -F trace`.
//
// Usage: font_trace_dump <resource-dir> <file.pdf>
#include <cstdio>

#include "pdl/adp/Init.h"
#include "pdl/io/File.h"
#include "tools/FontGlyphs.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resource-dir> <file.pdf>\n", argv[0]);
        return 2;
    }
    if (!ADP::Initialize({CEL::ToWStr(std::string(argv[1]))}, L"", nullptr, nullptr).empty())
        return 3;
    int status = 0;
    try {
        IO::Stream::Ptr file(new IO::File(CEL::ToWStr(std::string(argv[2])), false, true));
        ADP::Document document(file, COS::SecurityHandler::Ptr(), 0, nullptr);
        Tools::FontGlyphs walker(document);
        walker.Run();
        for (const std::string& failure : walker.failures)
            std::fprintf(stderr, "font %s\n", failure.c_str());
        for (const Tools::ShownGlyph& glyph : walker.glyphs)
            std::printf("%d\t%s\t%d\t%s\t%s\t%.6f\t%d\n", glyph.page, glyph.font.c_str(), glyph.embedded ? 1 : 0,
                        Tools::Hex(glyph.code).c_str(), Tools::Hex16(glyph.text).c_str(), glyph.width,
                        glyph.horizontal ? 1 : 0);
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%s\n", Tools::Printable(errors).c_str());
        status = 1;
    }
    ADP::UnInitialize();
    return status;
}
