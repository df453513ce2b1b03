#pragma once
// What the shading fuzz target does with one input, shared with the test
// that replays its seeds. The first byte chooses the run: bits 0-2 the
// target's pixel format (gray, gray+alpha, RGB, RGBA, CMYK, CMYK+alpha; 6
// and 7 count as RGB), bit 3 strict mode, bit 4 a rotated and skewed
// matrix. The rest is a shading dictionary in PDF syntax, optionally
// followed by "\nstream\n" and the data of a shading stream. A page holds
// it as shading /S and as the shading of pattern /P, and draws it by sh
// under a clip and as the fill and the stroke of paths, on a 48 × 48
// target. A run must finish, or fail with CEL::Errors in strict mode; it
// must never write outside the target.
#include <cstdint>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/Renderer.h"
#include "pdl/io/StringBuffer.h"
#include "tests/support/RenderTargets.h"
#include "tests/tools/SimplePdf.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// The document for one input: the shading is object 5, a stream when the
// input has stream data; objects 6 to 8 are functions it may name.
inline std::string ShadingFuzzDocument(const std::string& input, bool skew)
{
    const std::string::size_type split = input.find("\nstream\n");
    std::string shading = input.substr(0, split);
    if (split != std::string::npos) {
        const std::string data = input.substr(split + 8);
        shading = shading + "\nstream\n" + data + "\nendstream";
    }
    const std::string matrix = skew ? "0.8 0.3 -0.5 0.9 20 4 cm " : "";
    const std::string content = "q " + matrix + "4 4 40 40 re W n /S sh Q q " + matrix +
                                "/Pattern cs /P scn 2 w /Pattern CS /P SCN 10 10 m 40 12 l 20 40 l h B Q";
    const std::string program = "{ 2 copy mul 3 1 roll }";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 48 48] /Contents 4 0 R /Resources << /Shading << /S 5 0 R >> "
        "/Pattern << /P << /PatternType 2 /Shading 5 0 R /Matrix [0.5 0 0 0.5 8 8] >> >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        shading,
        "<< /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 0.5 0] /N 1 >>",
        "<< /FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1] /Length " + std::to_string(program.size()) +
            " >>\nstream\n" + program + "\nendstream",
        "<< /FunctionType 3 /Domain [0 1] /Functions [6 0 R 6 0 R] /Bounds [0.5] /Encode [0 1 1 0] >>"};
    return Tools::SimplePdf(objects);
}

// Empty when the input behaved, else what went wrong.
inline std::string RunShadingFuzzInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    const std::uint8_t options = data[0];
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    static const ColorSpace spaces[] = {ColorSpace::Gray18, ColorSpace::Gray22, ColorSpace::SRGB,
                                        ColorSpace::SRGB,   ColorSpace::CMYK,   ColorSpace::CMYK};
    const unsigned format = (options & 7) < 6 ? (options & 7) : 2;
    const bool alpha = format % 2 == 1;
    const unsigned bpp = (format < 2 ? 1 : format < 4 ? 3 : 4) + (alpha ? 1 : 0);
    const std::uint32_t side = 48;
    const std::size_t band = 64;
    std::vector<std::uint8_t> bytes(band * 2 + side * side * bpp, 0x5A);
    Rendering::Renderer::Options run;
    run.m_Strict = options & 8;
    const std::string text = ShadingFuzzDocument(input, options & 16);
    Document::Ptr document;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstStringBuffer(text)), COS::SecurityHandler::Ptr(),
                                    DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        return std::string();
    }
    Content::Ptr content;
    try {
        Core& core = *document->GetCore();
        content = core.GetContent(core.PageList().at(0));
    } catch (const CEL::Errors&) {
        return std::string();
    }
    try {
        Rendering::Renderer renderer(TestTarget(bytes.data() + band, side, side, spaces[format], alpha, 0), {},
                                     RectAltUS(0, 0, 48, 48));
        renderer.Render(document->GetCore(), RectAltUS(0, 0, 48, 48), CEL::RightAnglesDegs(),
                        Rendering::Renderer::RectAdjustment::None, content->OperatorList, content->GetResources(), run,
                        nullptr, nullptr);
    } catch (const CEL::Errors& errors) {
        if (!run.m_Strict)
            return "a run outside strict mode failed: " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    for (std::size_t i = 0; i < band; ++i)
        if (bytes[i] != 0x5A || bytes[bytes.size() - 1 - i] != 0x5A)
            return "written outside the target";
    return std::string();
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
