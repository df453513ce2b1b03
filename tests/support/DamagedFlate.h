#pragma once
// Flate data as damaged and crafted files hold it: data that breaks off part
// way (zlib data of the bytes before the damage up to a full flush, so that
// every one of them decodes, then a block of the reserved type, then more
// data), and data that inflates far (a piece of spaces compressed once and
// repeated, then some text).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <zlib.h>

namespace QvtTest {

// zlib data of `data` up to a full flush, a block of the reserved type, then
// `after` compressed as if the stream went on.
inline std::string DeflatedThenDamaged(const std::string& data, const std::string& after)
{
    z_stream stream = {};
    EXPECT_EQ(Z_OK, deflateInit(&stream, Z_DEFAULT_COMPRESSION));
    std::string out(deflateBound(&stream, data.size()) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(Z_OK, deflate(&stream, Z_FULL_FLUSH));
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out + "\xff" + after;
}

// Raw deflate data of `data`, up to a full flush (more blocks may follow) or
// to the end (`flush` Z_FINISH); it refers to nothing before it.
inline std::string RawDeflated(const std::string& data, int flush)
{
    z_stream stream = {};
    EXPECT_EQ(Z_OK, deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY));
    std::string out(deflateBound(&stream, data.size()) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(flush == Z_FINISH ? Z_STREAM_END : Z_OK, deflate(&stream, flush));
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// zlib data of `count` times `piece`, then `text`: `piece` compressed once
// and repeated, the checksum combined, so that it is made in a moment
// whatever its size.
inline std::string DeflatedRepeatsThen(const std::string& piece, std::uint64_t count, const std::string& text)
{
    const std::string body = RawDeflated(piece, Z_FULL_FLUSH);
    const uLong pieceSum = adler32(1, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
    uLong sum = 1;
    std::string out = "\x78\xda";
    out.reserve(2 + body.size() * count + text.size() + 64);
    for (std::uint64_t i = 0; i < count; ++i) {
        out += body;
        sum = adler32_combine(sum, pieceSum, static_cast<z_off_t>(piece.size()));
    }
    out += RawDeflated(text, Z_FINISH);
    sum = adler32(sum, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((sum >> shift) & 0xff);
    return out;
}

// zlib data of `mebibytes` MiB of spaces, then `text`: about a thousandth of
// their size.
inline std::string DeflatedSpacesThen(std::uint64_t mebibytes, const std::string& text)
{
    return DeflatedRepeatsThen(std::string(std::size_t(1) << 20, ' '), mebibytes, text);
}

} // namespace QvtTest
