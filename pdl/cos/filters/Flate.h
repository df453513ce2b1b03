#pragma once
// The "FlateDecode" filter: zlib-format data (RFC 1950) through zlib, a whole
// buffer decoded at once through libdeflate.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <boost/noncopyable.hpp>

#include "pdl/cos/filters/FilterFrame.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

// How hard FlateEncode compresses: zlib's default level, or libdeflate's
// level 1, several times as fast, for the object streams and cross-reference
// streams a save builds.
enum class FlateLevel { Default, Fast };

// Replaces `data` by its zlib-format compression at the level: the bytes of
// zlib's `compress2` at its default level, or of libdeflate's
// `libdeflate_zlib_compress` at level 1. Memory exhaustion throws
// "PDL::ERR_NOT_ENOUGH_MEMORY", any other failure "PDL::ERR_UNKNOWN"; `data`
// is then unchanged.
void FlateEncode(std::string& data, FlateLevel level = FlateLevel::Default);

// While one lives, FlateEncode on its thread compresses with one compressor
// a level, reset between streams, instead of setting one up and tearing it
// down for each: a save of many small streams spent most of its time there.
// The bytes are the same. A scope opened inside another uses the outer one's
// states, which go with the outer scope.
class FlateEncodeScope : private boost::noncopyable {
public:
    FlateEncodeScope();
    ~FlateEncodeScope();

private:
    bool m_Outer;
};

// Replaces `data` by its decompression. Data that ends before the end of the
// compressed stream gives what was decoded up to there; bytes after its end
// are ignored, and so is a check value that is not the data's checksum, as
// other readers ignore it. A bad header or bad block throws
// "PDL::ERR_PDF_STREAM_CORRUPTED"; output beyond kMaxDecodedSize throws
// "PDL::ERR_NOT_ENOUGH_MEMORY". On failure `data` is unchanged.
void FlateDecode(std::string& data);

// FlateDecode with another bound on the decoded size, which throws its error
// as soon as the output passes it. When it fails on damage or past an
// image's bound, `beforeDamage` (if given) receives the bytes inflated before
// the failure; past the general bound it is left empty. Data that libdeflate
// decodes whole within the scratch buffer and the bound is its reading, the
// bytes zlib gives; all other data is FlateDecodeByZlib's. libdeflate also
// reads a stream that uses the codes the format reserves, or declares more
// codes than it allows, as long as its checksum matches that reading; zlib
// refuses such a stream.
//
// Neither grows the scratch buffer: an output larger than the buffer is
// inflated once to learn its size (the bound is met there, with nothing
// held), then decoded again into a string of that size, so that the decoded
// bytes are held once. FlateDecodeLimited decodes it again through libdeflate
// where zlib read the whole stream without damage, else through zlib.
void FlateDecodeLimited(std::string& data, const OutputBound& bound, std::string* beforeDamage = nullptr);

// The first step of FlateDecodeLimited: true, with `data` replaced by its
// decompression, when libdeflate decodes the data whole within the scratch
// buffer and the bound; false, with `data` unchanged, when it does not
// (damage, data cut short or more output), where FlateDecodeLimited goes on
// through zlib.
bool FlateDecodeWithinBuffer(std::string& data, const OutputBound& bound);

// FlateDecodeLimited through zlib alone, piece by piece.
void FlateDecodeByZlib(std::string& data, const OutputBound& bound, std::string* beforeDamage = nullptr);

// The decompression of `data` (which must outlive it) handed out piece by
// piece, under the rules of FlateDecodeLimited: each Read gives the next
// bytes, up to `size`, fewer only at the end; damage and output beyond the
// bound throw when they are met.
class Inflater : private boost::noncopyable {
public:
    Inflater(const std::string& data, const OutputBound& bound);
    ~Inflater();
    std::size_t Read(std::uint8_t* out, std::size_t size);
    // True once the end of the compressed data (or of the data) was met.
    bool Ended() const;
    // The bytes written into the buffers given to Read so far, those of a
    // Read that then threw included.
    std::uint64_t Produced() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
