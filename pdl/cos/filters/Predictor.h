#pragma once
// Predictors of the LZW and Flate filters: the TIFF predictor 2 (horizontal
// differencing) and the PNG row filters, as /Predictor, /Colors,
// /BitsPerComponent and /Columns of the filter's parameters describe them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;

namespace Filter {

// Undoes the predictor that `parms` names, in place; an empty `parms` or
// /Predictor 1 leaves `data` as it is. `source` resolves parameters given
// as references and may be null (then such a parameter throws
// "PDL::ERR_PDF_SYNTAX"). An unknown /Predictor, /Colors or /Columns below 1,
// /BitsPerComponent other than 1, 2, 4, 8 or 16, row sizes beyond 64 bits and
// a row tag above 4 under /Predictor 15 throw "PDL::ERR_PDF_STREAM_CORRUPTED";
// rows before the failing one may then be restored already.
void PredictorDecode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source);

// Writes no predictor: `data` and `parms` stay as they are, so encoders
// produce LZW and Flate data without one.
void PredictorEncode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
                     std::uint8_t bitsPerComponent);

// Undoes horizontal differencing on one row of `samples` samples of `bits`
// bits (1, 2, 4, 8 or 16), `colors` to a pixel: each sample was stored as
// its difference to the same component of the pixel to its left.
void TIFFRowDecode(std::uint8_t* row, size_t colors, size_t samples, unsigned bits);

// PNG row filters on one row of `length` bytes, in place, modulo 256. `bpp` is
// the distance to the byte of the same component in the pixel to the left;
// `prev` is the previous row, already restored, of at least `length` bytes.
void PNGSubEncode(std::uint8_t* row, size_t length, size_t bpp);
void PNGSubDecode(std::uint8_t* row, size_t length, size_t bpp);
void PNGUpEncode(std::uint8_t* row, const std::uint8_t* prev, size_t length);
void PNGUpDecode(std::uint8_t* row, const std::uint8_t* prev, size_t length);
void PNGAverageDecode(std::uint8_t* row, const std::uint8_t* prev, size_t length, size_t bpp);
void PNGPaethDecode(std::uint8_t* row, const std::uint8_t* prev, size_t length, size_t bpp);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
