#pragma once
// PDF version of a document or of a piece of PDF data.
#include <cstdint>

namespace Talvorennick {
namespace PDL {

// 0 for PDF 1.0 up to 7 for PDF 1.7.
typedef std::uint32_t PDFVersion;

} // namespace PDL
} // namespace Talvorennick
