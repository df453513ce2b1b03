#pragma once
// The "LZWDecode" filter: variable-width LZW codes, most significant bit first,
// with a clear-table code 256 and an end-of-data code 257.
#include <string>

#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/filters/FilterFrame.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;

namespace Filter {

// Replaces `data` by its LZW coding with early change (the PDF default, so the
// stream needs no /EarlyChange), made by libtiff's coder. Empty data throws
// "PDL::ERR_UNKNOWN"; errors of libtiff pass through.
void LZWEncode(std::string& data);

// Replaces `data` by the decoded bytes. /EarlyChange of `parms` (any integer;
// 1 when absent or not a number) says how early the code width grows; a
// reference is read through `source`, which may be null (then such a value
// throws "PDL::ERR_PDF_SYNTAX"). Coded data is never rejected: decoding ends
// at the end-of-data code, at a code not in the table yet or when the input
// runs out. Output beyond kMaxDecodedSize throws "PDL::ERR_NOT_ENOUGH_MEMORY"
// as soon as it passes it: an output larger than the scratch buffer's kept
// bytes is counted before it is held (CountedDecode.h). The predictor is not undone here. On failure `data` is unchanged.
void LZWDecode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source);
// The same with another bound on the output, which throws its error.
void LZWDecode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source, const OutputBound& bound);

// /EarlyChange of the parameters (null: none), 1 when absent or no number.
std::int64_t LZWEarlyChange(const ConstObjectPtr& parms, const ObjectSource* source);

// The bytes LZWDecode gives (before any predictor), read piece by piece.
// `data` must outlive the reader.
class LZWReader : private boost::noncopyable {
public:
    LZWReader(const std::string& data, std::int64_t earlyChange, const OutputBound& bound);
    ~LZWReader();
    // The next bytes, up to `size`, into `out`; fewer only at the end of the
    // data. Output beyond the bound: the bound's error.
    std::size_t Read(std::uint8_t* out, std::size_t size);

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
