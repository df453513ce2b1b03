#pragma once
// Shared pieces of the filter tests: the low-level layer started with a small
// scratch buffer (so that growth is exercised), zlib as an independent
// reference, object builders and qpdf as an independent reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectTextSupport.h"
#include "pdl/cos/Reader.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace Testing {

const size_t kSmallBuffer = 1024;

class FilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(COS::IsInitialized());
        ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr,
                                    kSmallBuffer)
                        .empty());
    }
    void TearDown() override { EXPECT_TRUE(COS::UnInitialize().empty()); }

    // Current size of the scratch buffer.
    static size_t BufferSize()
    {
        std::uint8_t* buffer = COS::GetBuffer(0);
        const size_t size = COS::GetBufferSize(buffer);
        COS::ReleaseBuffer(buffer);
        return size;
    }

    ScratchDir m_Res;
    ScratchDir m_Temp;
};

// zlib's own one-shot compression at a given level.
inline std::string ZlibCompress(const std::string& data, int level = Z_DEFAULT_COMPRESSION)
{
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&out[0]), &size, reinterpret_cast<const Bytef*>(data.data()),
                  data.size(), level) != Z_OK)
        ADD_FAILURE() << "compress2 failed";
    out.resize(size);
    return out;
}

// libdeflate's own zlib-format compression at a given level.
inline std::string LibdeflateCompress(const std::string& data, int level)
{
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    if (!compressor) {
        ADD_FAILURE() << "libdeflate_alloc_compressor failed";
        return std::string();
    }
    std::string out(libdeflate_zlib_compress_bound(compressor, data.size()), '\0');
    out.resize(libdeflate_zlib_compress(compressor, data.data(), data.size(), &out[0], out.size()));
    libdeflate_free_compressor(compressor);
    if (out.empty())
        ADD_FAILURE() << "libdeflate_zlib_compress failed";
    return out;
}

// Everything zlib can inflate from `data` (zlib format) into an ample buffer,
// stopping without error at the end of the input.
inline std::string ZlibInflatePrefix(const std::string& data)
{
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        ADD_FAILURE() << "inflateInit failed";
    std::string out;
    std::vector<Bytef> chunk(1 << 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - stream.avail_out);
        if (result == Z_OK && stream.avail_out != 0)
            break;
    }
    inflateEnd(&stream);
    return out;
}

// Deterministic bytes: text with repeats (compresses) or noise (does not).
inline std::string SampleText(size_t size, unsigned seed = 1)
{
    static const char* const words[] = {"stream ", "endstream ", "0 0 612 792 re ", "BT /F1 12 Tf ", "ET\n",
                                        "q 1 0 0 1 ", "Tj ", "(Hello) "};
    std::string out;
    unsigned state = seed;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        out += words[(state >> 16) % 8];
    }
    out.resize(size);
    return out;
}

inline std::string Noise(size_t size, unsigned seed = 7)
{
    std::string out(size, '\0');
    unsigned state = seed;
    for (char& c : out) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return out;
}

// A stream object: the dictionary parsed from its text, and the data.
inline COS::ObjectPtr MakeStream(const std::string& dictionary, const std::string& data)
{
    COS::ObjectPtr stream = Parse(dictionary);
    stream->type = COS::Object::Stream;
    stream->text = data;
    return stream;
}

// Output of a shell command with a trusted fixed text; `ok` tells whether it
// exited with 0.
inline std::string RunCommand(const std::string& command, bool* ok = nullptr)
{
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    if (!pipe) {
        if (ok)
            *ok = false;
        return out;
    }
    char buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, got);
    const int status = pclose(pipe);
    if (ok)
        *ok = status == 0;
    return out;
}

inline std::string DataFile(const std::string& name)
{
    return std::string(QVT_TEST_DATA_DIR) + "/" + name;
}

inline std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

inline std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick

namespace Talvorennick {
namespace PDL {
namespace Testing {

// True when another thread can take and give back the scratch buffer within a
// few seconds: a filter that kept it would block that thread for good.
bool ScratchBufferIsFree();

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
