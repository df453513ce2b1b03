#pragma once
// What the render fuzz target does with one input, shared with the test that
// replays its seeds. The first byte chooses the run: bits 0-2 the target's
// pixel format (gray, gray+alpha, RGB, RGBA, CMYK, CMYK+alpha; 6 and 7 count
// as RGB), bit 3 strict mode, bit 4 no clipping, bit 5 no text, bit 6 a
// rotation of 90 degrees; the rest is a content stream. It is read into
// operators and rendered on a 48 × 48 target with the resources of a small
// document (graphics states, colour spaces, patterns, forms that draw each
// other, transparency groups, soft masks, optional content, a font, a Type 3
// font whose glyphs draw, clip, set colours and show themselves, a pattern
// whose cell shows text and paints another pattern). A run must finish, or fail with
// CEL::Errors in strict mode; it must never write outside the target.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Error.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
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

// The document whose page resources the fuzzed content runs with.
inline std::string RenderFuzzDocument()
{
    const std::string form = "<< /Type /XObject /Subtype /Form /BBox [0 0 40 40] /Resources 5 0 R /Length ";
    const std::string self = "q 0.5 0 0 0.5 10 10 cm /Self Do Q 0 0 10 10 re f";
    const std::string box = "1 0 0 rg 0 0 30 30 re f /Self Do";
    const std::string cell = "0 0 2 2 re f";
    const std::string maskGroup = "1 g 0 0 20 48 re f /GS2 gs 0.5 g 10 10 20 20 re f /Grp Do";
    const std::string group = "/GS0 gs 0 1 0 rg 5 5 30 30 re f /GS3 gs /Grp Do /Self Do /Box Do";
    const std::string groupDict = "<< /Type /XObject /Subtype /Form /BBox [2 2 38 38] /Resources 5 0 R ";
    const std::string glyph = "1000 0 0 0 1000 1000 d1 1 0 0 rg 0 0 500 500 re f 0 0 1000 1000 re W n "
                              "BT /T3 1 Tf (b) Tj ET";
    const std::string selfGlyph = "1000 0 d0 0 1 0 rg 0 0 1000 1000 re f BT /T3 0.5 Tf (b) Tj ET";
    const std::string textCell = "BT /F1 6 Tf 0 1 Td (Ab) Tj ET /Pattern cs /Tile scn 0 0 3 3 re f";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [10 0 R 11 0 R] /D << /OFF [11 0 R] >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 48 48] /Resources 5 0 R >>",
        "null",
        "<< /ExtGState << /GS0 << /CA 0.5 /ca 0.3 /LW 3 /D [[2 1] 0] /BM /Multiply /LC 1 /LJ 2 >> "
        "/GS1 << /Font [12 0 R 9] /SMask /None >> "
        "/GS2 << /SMask << /S /Luminosity /G 14 0 R /BC [0.8] /TR << /FunctionType 2 /Domain [0 1] /N 2 >> >> "
        "/BM [/Foo /Screen /Hue] >> "
        "/GS3 << /SMask << /S /Alpha /G 14 0 R >> /BM /Luminosity /ca 0.6 >> >> "
        "/ColorSpace << /Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /Ind [/Indexed /DeviceRGB 1 <ff000000ff00>] "
        "/Sep [/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C1 [0 1 1 0] /N 1 >>] "
        "/Pat [/Pattern /DeviceRGB] >> "
        "/Pattern << /Tile 8 0 R /Text 19 0 R /Shade << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB "
        "/Coords [0 0 40 0] /Function << /FunctionType 2 /Domain [0 1] /N 1 >> >> >> >> "
        "/XObject << /Self 6 0 R /Box 7 0 R /Hidden 13 0 R /Grp 15 0 R /KGrp 16 0 R >> "
        "/Properties << /On 10 0 R /Off 11 0 R /Both << /Type /OCMD /OCGs [10 0 R 11 0 R] /P /AllOn >> >> "
        "/Font << /F1 12 0 R /T3 9 0 R >> >>",
        form + std::to_string(self.size()) + " >>\nstream\n" + self + "\nendstream",
        form + std::to_string(box.size()) + " >>\nstream\n" + box + "\nendstream",
        "<< /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 4 4] /XStep 4 /YStep 4 /Resources << >> /Length " +
            std::to_string(cell.size()) + " >>\nstream\n" + cell + "\nendstream",
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
        "/CharProcs << /a 17 0 R /b 18 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >> "
        "/FirstChar 97 /LastChar 99 /Widths [1000 600 500] /Resources 5 0 R >>",
        "<< /Type /OCG /Name (On) >>",
        "<< /Type /OCG /Name (Off) >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 40 40] /OC 11 0 R /Length 12 >>\nstream\n0 0 40 40 re\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 48 48] /Resources 5 0 R "
        "/Group << /S /Transparency /CS /DeviceGray >> /Length " +
            std::to_string(maskGroup.size()) + " >>\nstream\n" + maskGroup + "\nendstream",
        groupDict + "/Group << /S /Transparency /CS /DeviceCMYK /I true >> /Length " +
            std::to_string(group.size()) + " >>\nstream\n" + group + "\nendstream",
        groupDict + "/Group << /S /Transparency /K true >> /Length " + std::to_string(group.size()) +
            " >>\nstream\n" + group + "\nendstream",
        "<< /Length " + std::to_string(glyph.size()) + " >>\nstream\n" + glyph + "\nendstream",
        "<< /Length " + std::to_string(selfGlyph.size()) + " >>\nstream\n" + selfGlyph + "\nendstream",
        "<< /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 7 5] /XStep 7 /YStep 5 /Resources 5 0 R /Length " +
            std::to_string(textCell.size()) + " >>\nstream\n" + textCell + "\nendstream"};
    return Tools::SimplePdf(objects);
}

// Empty when the input behaved, else what went wrong.
inline std::string RunRenderFuzzInput(const Core::Ptr& core, const Rendering::Renderer::ResourcesPtr& resources,
                                      const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    const std::uint8_t options = data[0];
    const std::string content(reinterpret_cast<const char*>(data) + 1, size - 1);
    ADP::Content::Operators operators;
    try {
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(content), 7, false, operators);
    } catch (const CEL::Errors&) {
        if (operators.empty())
            return std::string();
    }
    static const ColorSpace spaces[] = {ColorSpace::Gray18, ColorSpace::Gray22, ColorSpace::SRGB,
                                        ColorSpace::SRGB,   ColorSpace::CMYK,   ColorSpace::CMYK};
    const unsigned format = (options & 7) < 6 ? (options & 7) : 2;
    const bool alpha = format % 2 == 1;
    const ColorSpace space = spaces[format];
    const unsigned bpp = (format < 2 ? 1 : format < 4 ? 3 : 4) + (alpha ? 1 : 0);
    const std::uint32_t side = 48;
    // A guard band around the target shows writes outside it.
    const std::size_t band = 64;
    std::vector<std::uint8_t> bytes(band * 2 + side * side * bpp, 0x5A);
    Rendering::Renderer::Options run;
    run.m_Strict = options & 8;
    run.m_ApplyClipping = !(options & 16);
    run.m_RenderText = !(options & 32);
    try {
        Rendering::Renderer renderer(TestTarget(bytes.data() + band, side, side, space, alpha, 0), {},
                                     RectAltUS(0, 0, 48, 48));
        renderer.Render(core, RectAltUS(0, 0, 48, 48), CEL::RightAnglesDegs(options & 64 ? 90 : 0, true),
                        Rendering::Renderer::RectAdjustment::None, operators, resources, run, nullptr, nullptr);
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
