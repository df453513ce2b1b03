#pragma once
// The decoded data of a stream read piece by piece, so that a caller can use
// each piece and drop it instead of holding the whole data (an image drawn
// much smaller than its grid). Served: a chain of one "FlateDecode" or
// "LZWDecode" filter, without a predictor or with a PNG or TIFF predictor,
// or ending in "DCTDecode" (libjpeg's rows) after none or some of the
// filters "ASCIIHexDecode", "ASCII85Decode", "LZWDecode", "FlateDecode" and
// "RunLengthDecode", which are decoded whole first; the bytes are those
// DecodeFilterChain gives, under the same bound, and damage throws the same
// errors when it is met.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <boost/noncopyable.hpp>

#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/PDFVersion.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;

namespace Filter {

class ChainReader : private boost::noncopyable {
public:
    // The reader of the still encoded `stream` (kept while the reader lives),
    // or null when its chain is not one served here, its parameters are
    // unusable or its filter name is short or newer than `version`: decode
    // such data whole, which reports what is wrong. `source` resolves
    // references and may be null. JPEG data is checked as whole decoding
    // checks it, and its header read, before a reader is given.
    static std::unique_ptr<ChainReader> Open(const ConstObjectPtr& stream, const ObjectSource* source,
                                             PDFVersion version);
    ~ChainReader();

    // The next decoded bytes, up to `size`, into `out`; fewer only at the end
    // of the data. Damaged data: "PDL::ERR_PDF_STREAM_CORRUPTED"; output
    // beyond the chain's bound: the bound's error.
    std::size_t Read(std::uint8_t* out, std::size_t size);
    // Decodes the rest and drops it, so that damage or output beyond the
    // bound after the last byte read fails as whole decoding would.
    void Finish();

private:
    struct State;
    explicit ChainReader(std::unique_ptr<State> state);
    // Decoded bytes (inflated, LZW or JPEG), before the predictor, up to `size`.
    std::size_t Inflate(std::uint8_t* out, std::size_t size);
    // The next row restored from its PNG tag; false at the end of the data.
    bool NextRow();

    std::unique_ptr<State> m_State;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
