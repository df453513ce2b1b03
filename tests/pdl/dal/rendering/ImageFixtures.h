#pragma once
// Pages of images for the renderer tests: image XObjects in every masking
// form, stencil masks, inline images, optional content that hides images
// and forms, and damaged image data, written as PDF text.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "pdl/dal/rendering/RendererTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {

// An image XObject whose samples are given in hexadecimal.
inline std::string ImageXObject(const std::string& entries, const std::string& hex)
{
    return PdfText::StreamBody("/Type /XObject /Subtype /Image /Filter /ASCIIHexDecode " + entries, hex + ">");
}

inline std::string Hex(const std::vector<int>& bytes)
{
    std::string text;
    char buffer[3];
    for (int b : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x", b & 255);
        text += buffer;
    }
    return text;
}

// 4 x 4 RGB samples of 16 colours, row by row from the top.
const std::string kRgbSamples = "ff000000ff000000ffffff00" "00ffffff00ff000000ffffff"
                                "808080ff80000080ff80ff00" "400000004000000040c0c0c0";
// 4 x 4 gray samples from dark to light.
const std::vector<int> kGrayValues = {0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 250, 255, 128};
// A 4 x 4 soft mask: opaque, half and clear samples.
const std::vector<int> kSoftValues = {255, 255, 0, 0, 255, 128, 128, 0, 255, 128, 128, 0, 255, 255, 0, 0};
// 8 x 8 one-bit samples: a checker of 2 x 2 blocks.
const std::string kChecker = "cccc3333cccc3333";

inline std::string RgbXObject(const std::string& extra = "")
{
    return ImageXObject("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 " + extra, kRgbSamples);
}

// Red pre-blended with a white matte by the soft mask's alphas.
inline std::string MattedRedSamples()
{
    std::vector<int> bytes;
    for (int a : kSoftValues) {
        const double alpha = a / 255.0;
        bytes.push_back(255);
        bytes.push_back(int(std::lround((1 - alpha) * 255)));
        bytes.push_back(int(std::lround((1 - alpha) * 255)));
    }
    return Hex(bytes);
}

// One page of 300 x 300 points: images drawn upright, turned, with an
// explicit mask, a colour key, a soft mask and a soft mask with a matte,
// stencil masks in both Decode orders, an image and a form hidden by
// optional content, and inline images with abbreviated keys.
inline std::string ImageCasesPdf()
{
    const std::string content =
        "q 60 0 0 60 20 220 cm /Rgb Do Q\n"
        "q 52 30 -30 52 130 215 cm /Rgb Do Q\n"
        "q 60 0 0 60 220 220 cm /Gray Do Q\n"
        "q 0 0 1 rg 20 130 60 60 re f 60 0 0 60 20 130 cm /Masked Do Q\n"
        "q 0 0 1 rg 120 130 60 60 re f 60 0 0 60 120 130 cm /Keyed Do Q\n"
        "q 0 0 1 rg 220 130 60 60 re f 60 0 0 60 220 130 cm /Soft Do Q\n"
        "q 0 0 1 rg 20 40 60 60 re f 60 0 0 60 20 40 cm /Matted Do Q\n"
        "q 1 0 0 rg 60 0 0 60 120 40 cm /Stencil Do Q\n"
        "q 0 0.6 0 rg 60 0 0 60 220 40 cm /StencilInverted Do Q\n"
        "q 0 0 0 rg 40 0 0 40 100 100 cm /Hidden Do Q\n"
        "q /HiddenForm Do Q\n"
        "q 20 0 0 20 10 10 cm BI /W 4 /H 4 /CS /RGB /BPC 8 /F /AHx ID\n" +
        kRgbSamples + "> EI Q\n" + "q 20 0 0 20 40 10 cm BI /W 8 /H 8 /IM true /D [1 0] /F /AHx ID\n" + kChecker +
        "> EI Q\n";
    const std::string resources =
        "<< /XObject << /Rgb 10 0 R /Gray 11 0 R /Masked 12 0 R /Keyed 14 0 R /Soft 15 0 R /Matted 17 0 R "
        "/Stencil 18 0 R /StencilInverted 19 0 R /Hidden 21 0 R /HiddenForm 22 0 R >> >>";
    const std::string gray = "/Width 4 /Height 4 /ColorSpace /DeviceGray /BitsPerComponent 8 ";
    return OnePagePdf(
        content, resources,
        {{10, RgbXObject()},
         {11, ImageXObject(gray, Hex(kGrayValues))},
         {12, RgbXObject("/Mask 13 0 R")},
         {13, ImageXObject("/Width 4 /Height 4 /ImageMask true", "90606090")},
         {14, ImageXObject(gray + "/Mask [100 200]", Hex(kGrayValues))},
         {15, RgbXObject("/SMask 16 0 R")},
         {16, ImageXObject(gray, Hex(kSoftValues))},
         {17, ImageXObject("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 23 0 R",
                           MattedRedSamples())},
         {23, ImageXObject(gray + "/Matte [1 1 1]", Hex(kSoftValues))},
         {18, ImageXObject("/Width 8 /Height 8 /ImageMask true", kChecker)},
         {19, ImageXObject("/Width 8 /Height 8 /ImageMask true /Decode [1 0]", kChecker)},
         {20, "<< /Type /OCG /Name (Off) >>"},
         {21, RgbXObject("/OC 20 0 R")},
         {22, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 300 300] /OC 20 0 R",
                                  "0 0 0 rg 100 100 100 100 re f")}},
        "/OCProperties << /OCGs [20 0 R] /D << /OFF [20 0 R] >> >>", "0 0 300 300");
}

// A form that draws itself and an image whose data stops after five of its
// sixteen samples, between content that must still be drawn.
inline std::string DamagedImagesPdf()
{
    const std::string content = "q 0 0 1 rg 20 200 60 60 re f /Self Do Q\n"
                                "q 60 0 0 60 120 200 cm /Short Do Q\n"
                                "q /Missing Do Q\n"
                                "q 0 0.5 0 rg 20 100 260 60 re f Q\n"
                                "q 60 0 0 60 20 20 cm /Rgb Do Q\n";
    return OnePagePdf(
        content, "<< /XObject << /Self 10 0 R /Short 11 0 R /Rgb 12 0 R >> >>",
        {{10, PdfText::StreamBody("/Type /XObject /Subtype /Form /BBox [0 0 300 300] "
                                  "/Resources << /XObject << /Self 10 0 R >> >>",
                                  "1 0 0 rg 30 210 20 20 re f 0.5 0 0 0.5 10 10 cm /Self Do")},
         {11, ImageXObject("/Width 4 /Height 4 /ColorSpace /DeviceRGB /BitsPerComponent 8", kRgbSamples.substr(0, 30))},
         {12, RgbXObject()}},
        "", "0 0 300 300");
}

// Stencil masks filled with a coloured tiling pattern, in both Decode
// orders, beside a rectangle filled with the same pattern.
inline std::string StencilPatternPdf()
{
    const std::string content = "q /Pattern cs /Tile scn 20 200 80 80 re f Q\n"
                                "q /Pattern cs /Tile scn 80 0 0 80 120 200 cm /Stencil Do Q\n"
                                "q /Pattern cs /Tile scn 80 0 0 80 120 60 cm /StencilInverted Do Q\n";
    return OnePagePdf(
        content, "<< /Pattern << /Tile 10 0 R >> /XObject << /Stencil 11 0 R /StencilInverted 12 0 R >> >>",
        {{10, PdfText::StreamBody("/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 10 10] /XStep 10 "
                                  "/YStep 10 /Resources << >>",
                                  "1 0 0 rg 0 0 5 5 re f 0 0 1 rg 5 5 5 5 re f")},
         {11, ImageXObject("/Width 8 /Height 8 /ImageMask true", kChecker)},
         {12, ImageXObject("/Width 8 /Height 8 /ImageMask true /Decode [1 0]", kChecker)}},
        "", "0 0 300 300");
}

} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
