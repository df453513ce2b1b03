#pragma once
// What the image render fuzz target does with one input, shared with the test
// that replays its seeds. The first byte chooses the run: bits 0-2 the
// target's pixel format (gray, gray+alpha, RGB, RGBA, CMYK, CMYK+alpha; 6 and
// 7 count as RGB), bit 3 no downsampling, bit 4 no resampling, bit 5 the
// image drawn inline as well, bit 6 a fill alpha of 0.5. The rest is an
// image dictionary's entries, a line "stream", then the image's data:
//   /Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8
//   stream
//   <48 bytes>
// The image is drawn as an XObject at several places (upright and magnified,
// turned, much reduced) on a 48 x 48 target of a small document whose
// objects 6 and 7 are a soft mask and a stencil mask the dictionary may name
// (/SMask 6 0 R, /Mask 7 0 R), with the colour spaces /Ind (Indexed) and
// /Cal (CalRGB) in its resources. A run must finish, or fail with
// CEL::Errors in strict mode; it must never write outside the target.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Error.h"
#include "pdl/adp/content/LoadSave.h"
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

// The document of one fuzzed image: its dictionary entries and its data.
inline std::string ImageRenderFuzzDocument(const std::string& entries, const std::string& data)
{
    const std::string content = "q 40 0 0 40 4 4 cm /Im Do Q q 10 20 -20 10 30 5 cm /Im Do Q "
                                "q 3 0 0 2 1 40 cm /Im Do Q q 0 0 1 rg 20 0 0 20 20 20 cm /Im Do Q";
    // 4 x 4 gray samples and 8 x 2 one-bit samples.
    const std::string soft("\x00\x40\x80\xff\x00\x40\x80\xff\x00\x40\x80\xff\x00\x40\x80\xff", 16);
    const std::string stencil("\x0f\xf0", 2);
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 48 48] /Resources 4 0 R /Contents 8 0 R >>",
        "<< /XObject << /Im 5 0 R >> /ColorSpace << /Ind [/Indexed /DeviceRGB 1 <ff000000ff00>] "
        "/Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] >> /ExtGState << /Half << /ca 0.5 >> >> >>",
        "<< /Type /XObject /Subtype /Image " + entries + " /Length " + std::to_string(data.size()) +
            " >>\nstream\n" + data + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Length 16 >>\nstream\n" + soft + "\nendstream",
        "<< /Type /XObject /Subtype /Image /Width 8 /Height 2 /ImageMask true /Length 2 >>\nstream\n" + stencil +
            "\nendstream",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    return Tools::SimplePdf(objects);
}

// Empty when the input behaved, else what went wrong.
inline std::string RunImageRenderFuzzInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return std::string();
    const std::uint8_t options = bytes[0];
    const std::string input(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    const std::size_t split = input.find("\nstream\n");
    const std::string entries = input.substr(0, split);
    const std::string data = split == std::string::npos ? std::string() : input.substr(split + 8);
    // The stream reads the text in place: it outlives the document.
    const std::string text = ImageRenderFuzzDocument(entries, data);
    Document::Ptr document;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstStringBuffer(text)), COS::SecurityHandler::Ptr(),
                                    DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        return std::string();
    }
    const Core::Ptr core = document->GetCore();
    static const ColorSpace spaces[] = {ColorSpace::Gray18, ColorSpace::Gray22, ColorSpace::SRGB,
                                        ColorSpace::SRGB,   ColorSpace::CMYK,   ColorSpace::CMYK};
    const unsigned format = (options & 7) < 6 ? (options & 7) : 2;
    const bool alpha = format % 2 == 1;
    const unsigned bpp = (format < 2 ? 1 : format < 4 ? 3 : 4) + (alpha ? 1 : 0);
    const std::uint32_t side = 48;
    // A guard band around the target shows writes outside it.
    const std::size_t band = 64;
    std::vector<std::uint8_t> target(band * 2 + side * side * bpp, 0x5A);
    Rendering::Renderer::Options run;
    run.m_DownsampleImages = !(options & 8);
    run.m_ResampleImages = !(options & 16);
    std::string operators;
    if (options & 64)
        operators += "/Half gs ";
    operators += "/Im Do";
    if (options & 32)
        operators += " q 8 0 0 8 36 36 cm BI " + entries + " ID " + data + " EI Q";
    try {
        Content::Ptr page = core->GetContent(core->PageList().at(0));
        ADP::Content::Operators list;
        try {
            ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(operators), 7, false, list);
        } catch (const CEL::Errors&) {
        }
        Rendering::Renderer renderer(TestTarget(target.data() + band, side, side, spaces[format], alpha, 0), {},
                                     RectAltUS(0, 0, 48, 48));
        renderer.Render(core, RectAltUS(0, 0, 48, 48), CEL::RightAnglesDegs(0, true),
                        Rendering::Renderer::RectAdjustment::None, page->OperatorList, page->GetResources(), run,
                        nullptr, nullptr);
        renderer.Render(core, RectAltUS(0, 0, 48, 48), CEL::RightAnglesDegs(0, true),
                        Rendering::Renderer::RectAdjustment::None, list, page->GetResources(), run, nullptr, nullptr);
    } catch (const CEL::Errors& errors) {
        return "a run outside strict mode failed: " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    for (std::size_t i = 0; i < band; ++i)
        if (target[i] != 0x5A || target[target.size() - 1 - i] != 0x5A)
            return "written outside the target";
    return std::string();
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
