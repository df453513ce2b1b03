#include "pdl/cos/filters/Flate.h"

#include <algorithm>
#include <limits>

#include <zlib.h>

#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const size_t l_MaxZlibCount = std::numeric_limits<uInt>::max();

// Ends an initialised inflate stream on every way out.
class InflateStream : private boost::noncopyable {
public:
    explicit InflateStream(z_stream& stream) : m_Stream(stream), m_Ended(false) {}
    ~InflateStream()
    {
        if (!m_Ended)
            inflateEnd(&m_Stream);
    }
    int End()
    {
        m_Ended = true;
        return inflateEnd(&m_Stream);
    }

private:
    z_stream& m_Stream;
    bool m_Ended;
};

} // namespace

void FlateEncode(std::string& data)
{
    ScratchBuffer buffer(0);
    for (;;) {
        uLongf produced = buffer.Size();
        const int result = compress(buffer.Data(), &produced, reinterpret_cast<const Bytef*>(data.data()),
                                    static_cast<uLong>(data.size()));
        if (result == Z_OK) {
            data.assign(reinterpret_cast<const char*>(buffer.Data()), produced);
            return;
        }
        if (result == Z_BUF_ERROR) {
            buffer.Extend();
            continue;
        }
        if (result == Z_MEM_ERROR)
            PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
        PDL_THROW(ERR_UNKNOWN);
    }
}

void FlateDecode(std::string& data)
{
    FlateDecodeLimited(data, OutputBound());
}

void FlateDecodeLimited(std::string& data, const OutputBound& bound)
{
    const std::uint64_t maxDecodedSize = bound.size;
    ScratchBuffer buffer(0);

    // zlib counts input in 32 bits: longer data is handed over in pieces.
    const Bytef* input = reinterpret_cast<const Bytef*>(data.data());
    size_t inputLeft = data.size();
    z_stream stream = {};
    stream.zalloc = Z_NULL;
    stream.zfree = Z_NULL;
    stream.opaque = Z_NULL;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(std::min(inputLeft, l_MaxZlibCount));
    inputLeft -= stream.avail_in;
    if (inflateInit(&stream) != Z_OK)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    InflateStream guard(stream);

    // One byte of room beyond the bound tells a stream that exceeds it from
    // one that ends exactly there.
    const std::uint64_t roomLimit =
        maxDecodedSize < std::numeric_limits<std::uint64_t>::max() ? maxDecodedSize + 1 : maxDecodedSize;
    std::uint64_t produced = 0;
    for (;;) {
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.avail_in = static_cast<uInt>(std::min(inputLeft, l_MaxZlibCount));
            inputLeft -= stream.avail_in;
        }
        const std::uint64_t room = std::min<std::uint64_t>(buffer.Size(), roomLimit) - produced;
        if (room == 0) {
            buffer.Extend();
            continue;
        }
        stream.next_out = buffer.Data() + produced;
        stream.avail_out = static_cast<uInt>(std::min<std::uint64_t>(room, l_MaxZlibCount));
        const uInt offered = stream.avail_out;
        const int result = inflate(&stream, Z_FULL_FLUSH);
        produced += offered - stream.avail_out;
        if (produced > maxDecodedSize)
            bound.Fail();
        if (result == Z_STREAM_END || result == Z_BUF_ERROR)
            break;
        if (result != Z_OK)
            PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
        // inflate returns Z_OK when it ran out of room or of input. Out of room,
        // more output may be pending even when every input byte was taken.
        if (stream.avail_out == 0 || (stream.avail_in == 0 && inputLeft > 0))
            continue;
        break;
    }
    if (guard.End() != Z_OK)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(produced));
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
