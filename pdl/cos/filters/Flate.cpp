#include "pdl/cos/filters/Flate.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include <libdeflate.h>
#include <zlib.h>

#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const size_t l_MaxZlibCount = std::numeric_limits<uInt>::max();

// The compressors of the open FlateEncodeScope of a thread, each made for its
// first stream: a zlib state for the default level, a libdeflate compressor
// for the fast one.
struct DeflateState {
    z_stream stream = {};
    bool initialised = false;
};

struct DeflateStates {
    DeflateState standard;
    libdeflate_compressor* fast = nullptr;
};

thread_local DeflateStates* l_Deflate = nullptr;

// libdeflate's decompressor, made at the first whole-buffer decode: its calls
// run while the scratch buffer is held, whose lock serialises them.
libdeflate_decompressor* WholeBufferDecompressor()
{
    static const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    return decompressor.get();
}

// Decodes all of `data` into the buffer through libdeflate, about twice as
// fast as zlib's inflate; `produced` is the output's size. False when it did
// not: damage, data cut short, output beyond the buffer or the bound. zlib
// then decodes the data as before, so these give what they gave.
bool DecodeWhole(const std::string& data, ScratchBuffer& buffer, std::uint64_t bound, std::size_t& produced)
{
    libdeflate_decompressor* const decompressor = WholeBufferDecompressor();
    if (!decompressor || data.empty())
        return false;
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.Size(), bound));
    std::size_t taken = 0;
    // Bytes after the end of the compressed data are left, as zlib leaves them.
    return libdeflate_zlib_decompress_ex(decompressor, data.data(), data.size(), buffer.Data(), room, &taken,
                                         &produced) == LIBDEFLATE_SUCCESS;
}

// Bytes past its output that a whole-buffer decode is taken to have written
// at most.
const std::size_t kWrittenMargin = 65536;

// libdeflate's level 1 compresses the text of object streams about twice as
// fast as zlib's level 3, and a little smaller.
const int l_FastLevel = 1;

typedef std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> CompressorPtr;

// Compresses `data` at the fast level with the compressor into the scratch
// buffer, taken as large as libdeflate's bound so that one pass always fits,
// and takes the output as `data`.
void EncodeFast(libdeflate_compressor* compressor, std::string& data)
{
    if (!compressor)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    ScratchBuffer buffer(libdeflate_zlib_compress_bound(compressor, data.size()));
    const std::size_t produced =
        libdeflate_zlib_compress(compressor, data.data(), data.size(), buffer.Data(), buffer.Size());
    if (produced == 0)
        PDL_THROW(ERR_UNKNOWN);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), produced);
}

// Compresses `size` bytes at `input` into `room` bytes at `output` with the
// scope's zlib state, fresh or reset: fed as zlib's `compress2` feeds
// its own, so the bytes are the same. Returns zlib's result as `compress2`
// returns it
// (Z_BUF_ERROR: the output did not fit); `produced` is the output's size.
int DeflateWithScope(DeflateState& state, int level, const Bytef* input, uLong size, Bytef* output, uLong room,
                     uLong& produced)
{
    z_stream& stream = state.stream;
    int result;
    if (!state.initialised) {
        stream = z_stream();
        result = deflateInit(&stream, level);
        if (result != Z_OK)
            return result;
        state.initialised = true;
    } else {
        result = deflateReset(&stream);
        if (result != Z_OK)
            return result;
    }
    const uLong max = static_cast<uLong>(l_MaxZlibCount);
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = 0;
    stream.next_out = output;
    stream.avail_out = 0;
    uLong inputLeft = size;
    uLong roomLeft = room;
    do {
        if (stream.avail_out == 0) {
            stream.avail_out = static_cast<uInt>(std::min(roomLeft, max));
            roomLeft -= stream.avail_out;
        }
        if (stream.avail_in == 0) {
            stream.avail_in = static_cast<uInt>(std::min(inputLeft, max));
            inputLeft -= stream.avail_in;
        }
        result = deflate(&stream, inputLeft ? Z_NO_FLUSH : Z_FINISH);
    } while (result == Z_OK);
    produced = stream.total_out;
    return result == Z_STREAM_END ? Z_OK : result;
}

} // namespace

FlateEncodeScope::FlateEncodeScope() : m_Outer(l_Deflate == nullptr)
{
    if (m_Outer)
        l_Deflate = new DeflateStates;
}

FlateEncodeScope::~FlateEncodeScope()
{
    if (!m_Outer)
        return;
    if (l_Deflate->standard.initialised)
        deflateEnd(&l_Deflate->standard.stream);
    if (l_Deflate->fast)
        libdeflate_free_compressor(l_Deflate->fast);
    delete l_Deflate;
    l_Deflate = nullptr;
}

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
    // The check value after the data is not compared with the data's
    // checksum: writers leave wrong ones under data that reads whole, and
    // readers take the data as it comes. Damage inside the data still
    // fails where the codes themselves are invalid. (It fails only on a
    // state zlib did not make: the check then stays.)
    inflateValidate(&s.stream, 0);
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

namespace {

// Bytes inflated beyond the scratch buffer are counted through a piece of
// this size and dropped.
const std::size_t kCountingPiece = std::size_t(1) << 20;

// The first `size` bytes of the decompression of `data`, of which zlib has
// inflated at least that many: decoded again, into a string of that size.
// With `whole`, data that libdeflate decodes whole to exactly that size is
// its reading (a stream that zlib read to its end without damage, which both
// read alike); other data goes through zlib again, up to where it stopped.
// The decompressor is this call's own: no lock is held while it runs.
std::string InflateAgain(const std::string& data, std::uint64_t size, bool whole)
{
    std::string out = DecodedString(size);
    CallLargeOutputHook();
    if (whole) {
        const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
            libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
        std::size_t taken = 0, produced = 0;
        if (decompressor &&
            libdeflate_zlib_decompress_ex(decompressor.get(), data.data(), data.size(), &out[0], out.size(), &taken,
                                          &produced) == LIBDEFLATE_SUCCESS &&
            produced == out.size())
            return out;
    }
    std::uint8_t* const bytes = reinterpret_cast<std::uint8_t*>(&out[0]);
    Inflater inflater(data, OutputBound(size));
    std::size_t got = 0;
    try {
        while (got < out.size() && !inflater.Ended())
            got += inflater.Read(bytes + got, out.size() - got);
    } catch (const CEL::Errors&) {
        got = static_cast<std::size_t>(std::min<std::uint64_t>(inflater.Produced(), size));
    }
    out.resize(got);
    return out;
}

// FlateDecodeByZlib, and with `whole` the rest of FlateDecodeLimited. The
// output goes into the scratch buffer, up to the bytes it keeps resident; an
// output that does not fit there is counted to its end (or to the damage, or
// past the bound, which fails at once) with the buffer given back, then
// decoded again into a string of its size, so that one copy of it is ever
// held, the buffer does not grow, and no other thread waits for the buffer
// while a stream inflates far.
void DecodeByZlib(std::string& data, const OutputBound& bound, std::string* beforeDamage, bool whole)
{
    if (beforeDamage)
        beforeDamage->clear();
    std::uint64_t produced = 0;
    std::exception_ptr failure;
    {
        std::unique_ptr<ScratchBuffer> buffer(new ScratchBuffer(0));
        // One byte of room beyond the bound tells a stream that exceeds it
        // from one that ends exactly there.
        const std::uint64_t roomLimit =
            bound.size < std::numeric_limits<std::uint64_t>::max() ? bound.size + 1 : bound.size;
        const std::uint64_t held =
            std::min<std::uint64_t>(std::min<std::uint64_t>(buffer->Size(), kBufferKeptBytes), roomLimit);
        std::unique_ptr<std::uint8_t[]> piece;
        Inflater inflater(data, bound);
        try {
            while (!inflater.Ended()) {
                if (produced < held) {
                    produced += inflater.Read(buffer->Data() + produced, static_cast<std::size_t>(held - produced));
                    continue;
                }
                if (!piece) {
                    piece.reset(new std::uint8_t[kCountingPiece]);
                    buffer->GiveBack(static_cast<std::size_t>(held));
                    buffer.reset();
                    CallLargeOutputHook();
                }
                produced += inflater.Read(piece.get(), static_cast<std::size_t>(std::min<std::uint64_t>(
                                                           kCountingPiece, roomLimit - produced)));
            }
        } catch (const CEL::Errors&) {
            // The failing Read may have written bytes it did not return.
            // What came before the general bound is of no use to anyone: it
            // is not kept.
            produced = inflater.Produced();
            if (!beforeDamage || (produced > bound.size && !bound.image))
                throw;
            if (buffer && produced <= held) {
                beforeDamage->assign(reinterpret_cast<const char*>(buffer->Data()), static_cast<size_t>(produced));
                throw;
            }
            failure = std::current_exception();
        }
        if (!failure && buffer && produced <= held) {
            buffer->MoveOut(static_cast<size_t>(produced), static_cast<size_t>(produced), data);
            return;
        }
    }
    if (failure) {
        // Without the memory for the bytes before the damage, the failure is
        // reported alone.
        try {
            *beforeDamage = InflateAgain(data, produced, false);
        } catch (const CEL::Errors&) {
            beforeDamage->clear();
        }
        std::rethrow_exception(failure);
    }
    std::string decoded = InflateAgain(data, produced, whole);
    data.swap(decoded);
}

} // namespace

void FlateEncode(std::string& data, FlateLevel level)
{
    if (level == FlateLevel::Fast) {
        if (l_Deflate) {
            if (!l_Deflate->fast)
                l_Deflate->fast = libdeflate_alloc_compressor(l_FastLevel);
            EncodeFast(l_Deflate->fast, data);
        } else {
            const CompressorPtr compressor(libdeflate_alloc_compressor(l_FastLevel), libdeflate_free_compressor);
            EncodeFast(compressor.get(), data);
        }
        return;
    }
    const int zlibLevel = Z_DEFAULT_COMPRESSION;
    ScratchBuffer buffer(0);
    for (;;) {
        uLongf produced = buffer.Size();
        const Bytef* input = reinterpret_cast<const Bytef*>(data.data());
        const uLong size = static_cast<uLong>(data.size());
        const int result = l_Deflate ? DeflateWithScope(l_Deflate->standard, zlibLevel, input, size,
                                                        buffer.Data(), produced, produced)
                                     : compress2(buffer.Data(), &produced, input, size, zlibLevel);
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
    if (!FlateDecodeWithinBuffer(data, bound))
        DecodeByZlib(data, bound, beforeDamage, true);
}

bool FlateDecodeWithinBuffer(std::string& data, const OutputBound& bound)
{
    ScratchBuffer buffer(0);
    std::size_t produced = 0;
    if (!DecodeWhole(data, buffer, bound.size, produced))
        return false;
    // libdeflate writes a few hundred bytes past its output at most (whole
    // words of a match): the margin covers them many times.
    buffer.NoteWritten(produced + kWrittenMargin);
    buffer.MoveOut(produced, produced + kWrittenMargin, data);
    return true;
}

void FlateDecodeByZlib(std::string& data, const OutputBound& bound, std::string* beforeDamage)
{
    DecodeByZlib(data, bound, beforeDamage, false);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
