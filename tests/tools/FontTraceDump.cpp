// Prints, for every glyph that the pages of a PDF show, what the font
// models give for its code, one glyph a line:
// "<page>\t<font>\t<embedded 0|1>\t<hex code>\t<UTF-16 units in hex>\t<width>\t<horizontal 0|1>\t<rule>",
// where <rule> is the width the font dictionary gives for the code, "-" when
// the font program's advance stands (no /Widths entry, no /MissingWidth) and
// "?" when it is not worked out here; and for every font that could not be
// built, once per page: "failed\t<page>\t<font>\t<reason>".
// scripts/compare-font-trace.py sets this beside `mutool draw -F trace`.
//
// Usage: font_trace_dump <resource-dir> <file.pdf> [<password>]
// Exit status 1 when the file cannot be opened.
#include <cstdio>

#include "pdl/adp/document/Init.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/io/File.h"
#include "tools/FontGlyphs.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <resource-dir> <file.pdf> [<password>]\n", argv[0]);
        return 2;
    }
    if (!ADP::Initialize({CEL::ToWStr(std::string(argv[1]))}, L"", nullptr, nullptr).empty())
        return 3;
    int status = 0;
    try {
        IO::Stream::Ptr file(new IO::File(CEL::ToWStr(std::string(argv[2])), false, true));
        const COS::SecurityHandler::Ptr security(new COS::StandardSecurityHandler(argc == 4 ? argv[3] : ""));
        ADP::Document document(file, security, 0, nullptr);
        Tools::FontGlyphs walker(document);
        walker.Run();
        for (const Tools::FailedFont& failure : walker.failures)
            std::printf("failed\t%d\t%s\t%s\n", failure.page, failure.font.c_str(), failure.reason.c_str());
        for (const Tools::ShownGlyph& glyph : walker.glyphs) {
            char rule[32] = "?";
            if (glyph.rule == Tools::ShownGlyph::Rule::Value)
                std::snprintf(rule, sizeof rule, "%.6f", glyph.ruleWidth);
            else if (glyph.rule == Tools::ShownGlyph::Rule::Program)
                std::snprintf(rule, sizeof rule, "-");
            std::printf("%d\t%s\t%d\t%s\t%s\t%.6f\t%d\t%s\n", glyph.page, glyph.font.c_str(), glyph.embedded ? 1 : 0,
                        Tools::Hex(glyph.code).c_str(), Tools::Hex16(glyph.text).c_str(), glyph.width,
                        glyph.horizontal ? 1 : 0, rule);
        }
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%s\n", Tools::Printable(errors).c_str());
        status = 1;
    }
    ADP::UnInitialize();
    return status;
}
