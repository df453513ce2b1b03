#pragma once
// What the image-file fuzz target does with one input, shared with the test
// that replays its seed corpus: the bytes are read as an image file into a
// new image XObject. Reading fails, if at all, with the bridge's own codes
// ("PDL::ERR_WRONG_PARAM" for a size refused before decoding); an image that
// is read holds exactly its packed rows, and so does its soft mask.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/samples/Samples.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

inline std::string CheckRows(const ADP::Stream_XObject_ImagePtr& image, std::uint32_t components)
{
    const std::uint64_t row = Samples::CalcMinStride(image->Width, components, image->BitsPerComponent);
    if (image->m_Data.Get().size() != row * image->Height)
        return "the data is not the packed rows";
    return "";
}

inline std::string RunImageFileInput(const std::uint8_t* data, std::size_t size, ADP::Document& document,
                                     const Colors& colors)
{
    try {
        const ADP::Stream_XObject_ImagePtr image = _3rd::FreeImage::CreateImageADP(data, size, document, colors);
        const std::uint32_t components =
            image->ColorSpace->Family == ADP::ColorSpace::Type::Indexed ? 1 : Colors::GetCompNum(image->ColorSpace);
        std::string failure = CheckRows(image, components);
        if (failure.empty() && !image->SMask.IsEmpty())
            failure = CheckRows(image->SMask, 1);
        return failure;
    } catch (const CEL::Errors& errors) {
        const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
        if (code == "PDL::ERR_WRONG_FORMAT" || code == "PDL::ERR_NOT_IMPLEMENTED" ||
            code == "PDL::ERR_INCONSISTENCY" || code == "PDL::ERR_WRONG_PARAM")
            return "";
        return "failed with " + code;
    }
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
