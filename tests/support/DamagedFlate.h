#pragma once
// Flate data that breaks off part way, as damaged files hold it: zlib data
// of the bytes before the damage up to a full flush, so that every one of
// them decodes, then a block of the reserved type, then more data.
#include <gtest/gtest.h>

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

} // namespace QvtTest
