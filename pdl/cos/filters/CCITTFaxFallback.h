#pragma once
// The library's own CCITT fax decoder (ITU-T T.4 one- and two-dimensional,
// T.6), used by the "CCITTFaxDecode" filter when libtiff cannot decode data.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

// Replaces `data` by exactly `expectedSize` bytes of decoded rows of
// ceil(columns / 8) bytes, 0 bits black unless `blackIs1`; rows the data does
// not hold are 0x00. Damaged data gives damaged or fewer rows; data in which
// not one row is found throws "PDL::ERR_PDF_STREAM_CORRUPTED". With
// `encodedByteAlign` every row starts on a byte boundary, whatever `k`.
// `endOfLine` is not needed to decode. `columns` outside 1..32767 and a
// negative `rows` throw "PDL::ERR_PDF_STREAM_CORRUPTED"; a scratch buffer that
// cannot grow to twice `expectedSize` throws "PDL::ERR_NOT_ENOUGH_MEMORY".
// Takes the scratch buffer: the caller must not hold it.
void CCITTFaxFallbackDecode(std::string& data, std::int32_t k, bool endOfLine, bool encodedByteAlign,
                            std::int32_t columns, std::int32_t rows, bool endOfBlock, bool blackIs1,
                            size_t expectedSize);

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
