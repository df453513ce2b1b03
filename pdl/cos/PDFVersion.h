#pragma once
// PDF version of a document or of a piece of PDF data.
#include <cstdint>

namespace Talvorennick {
namespace PDL {

// 0 for PDF 1.0 up to 7 for PDF 1.7.
typedef std::uint32_t PDFVersion;

// The versions the readers and writers test for.
const PDFVersion kPDF12 = 2;
const PDFVersion kPDF14 = 4;
const PDFVersion kPDF15 = 5;

} // namespace PDL
} // namespace Talvorennick
