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

} // namespace

struct Inflater::State {
    OutputBound bound;
    z_stream stream = {};
    bool initialised = false;
    bool ended = false;
    // zlib counts input in 32 bits: longer data is handed over in pieces.
    size_t inputLeft = 0;
    std::uint64_t produced = 0;
};

Inflater::Inflater(const std::string& data, const OutputBound& bound) : m_State(new State)
{
    State& s = *m_State;
    s.bound = bound;
    s.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    s.stream.avail_in = static_cast<uInt>(std::min(data.size(), l_MaxZlibCount));
    s.inputLeft = data.size() - s.stream.avail_in;
    if (inflateInit(&s.stream) != Z_OK)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    s.initialised = true;
}

Inflater::~Inflater()
{
    if (m_State->initialised)
        inflateEnd(&m_State->stream);
}

bool Inflater::Ended() const
{
    return m_State->ended;
}

std::uint64_t Inflater::Produced() const
{
    return m_State->produced;
}

std::size_t Inflater::Read(std::uint8_t* out, std::size_t size)
{
    State& s = *m_State;
    std::size_t got = 0;
    while (got < size && !s.ended) {
        if (s.stream.avail_in == 0 && s.inputLeft > 0) {
            s.stream.avail_in = static_cast<uInt>(std::min(s.inputLeft, l_MaxZlibCount));
            s.inputLeft -= s.stream.avail_in;
        }
        s.stream.next_out = out + got;
        s.stream.avail_out = static_cast<uInt>(std::min(size - got, l_MaxZlibCount));
        const uInt offered = s.stream.avail_out;
        const int result = inflate(&s.stream, Z_FULL_FLUSH);
        got += offered - s.stream.avail_out;
        s.produced += offered - s.stream.avail_out;
        if (s.produced > s.bound.size)
            s.bound.Fail();
        // The end of the compressed data, or of the data before it (what was
        // decoded up to there counts).
        if (result == Z_STREAM_END || result == Z_BUF_ERROR)
            s.ended = true;
        else if (result != Z_OK)
            PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
        // inflate returns Z_OK when it ran out of room or of input. Out of
        // room, more output may be pending even when every input byte was
        // taken; with room left and no input to come, the data has ended.
        else if (s.stream.avail_out != 0 && !(s.stream.avail_in == 0 && s.inputLeft > 0))
            s.ended = true;
    }
    if (s.ended && s.initialised) {
        s.initialised = false;
        if (inflateEnd(&s.stream) != Z_OK)
            PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    }
    return got;
}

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

void FlateDecodeLimited(std::string& data, const OutputBound& bound, std::string* beforeDamage)
{
    if (beforeDamage)
        beforeDamage->clear();
    const std::uint64_t maxDecodedSize = bound.size;
    ScratchBuffer buffer(0);
    Inflater inflater(data, bound);
    // One byte of room beyond the bound tells a stream that exceeds it from
    // one that ends exactly there.
    const std::uint64_t roomLimit =
        maxDecodedSize < std::numeric_limits<std::uint64_t>::max() ? maxDecodedSize + 1 : maxDecodedSize;
    std::uint64_t produced = 0;
    try {
        while (!inflater.Ended()) {
            const std::uint64_t room = std::min<std::uint64_t>(buffer.Size(), roomLimit) - produced;
            if (room == 0) {
                buffer.Extend();
                continue;
            }
            produced += inflater.Read(buffer.Data() + produced, static_cast<std::size_t>(room));
        }
    } catch (const CEL::Errors&) {
        // The failing Read may have written bytes it did not return.
        if (beforeDamage) {
            const std::uint64_t written = std::min<std::uint64_t>(inflater.Produced(), buffer.Size());
            beforeDamage->assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(written));
        }
        throw;
    }
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(produced));
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
