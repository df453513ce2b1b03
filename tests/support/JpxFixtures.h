#pragma once
// JPEG 2000 files made by OpenJPEG's opj_compress from pictures made here,
// for the tests of the filter, the renderer and the C interface.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <zlib.h>

namespace TestSupport {

// Interleaved 8-bit samples of a picture with gradients, waves and hard
// edges, each component different (a gray picture is the waves); a fourth
// component of a picture with `alpha` is an opacity of checkered squares.
inline std::string PictureSamples(unsigned width, unsigned height, unsigned components, bool alpha = false)
{
    std::string samples;
    samples.reserve(std::size_t(width) * height * components);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            for (unsigned c = 0; c < components; ++c) {
                double v;
                if (alpha && c == 3)
                    v = ((x / 50 + y / 50) % 2) ? 80 : 255;
                else if (components > 1 && c % 3 == 0)
                    v = 255.0 * x / width;
                else if (components > 1 && c % 3 == 1)
                    v = 255.0 * y / height;
                else
                    v = 128 + 100 * std::sin(x / 30.0) * std::cos(y / 20.0);
                if (c < 3 && ((x / 97 + y / 61) % 5) == 0)
                    v = 255 - v;
                samples += static_cast<char>(static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v));
            }
    return samples;
}

namespace Detail {

inline void PngChunk(std::string& png, const char* type, const std::string& data)
{
    const auto big = [&png](std::uint32_t v) {
        for (int i = 3; i >= 0; --i)
            png += static_cast<char>(v >> (8 * i));
    };
    big(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    big(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// An RGBA PNG of the samples.
inline std::string RgbaPng(unsigned width, unsigned height, const std::string& samples)
{
    std::string raw;
    for (unsigned y = 0; y < height; ++y)
        raw += '\0' + samples.substr(std::size_t(y) * width * 4, std::size_t(width) * 4);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    std::string header;
    for (std::uint32_t v : {width, height})
        for (int i = 3; i >= 0; --i)
            header += static_cast<char>(v >> (8 * i));
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", packed);
    PngChunk(png, "IEND", "");
    return png;
}

} // namespace Detail

// True when opj_compress can be run.
inline bool HaveOpjCompress()
{
    return std::system("command -v opj_compress >/dev/null 2>&1") == 0;
}

// The picture's interleaved 8-bit samples coded by opj_compress with
// `options` into `dir`/`name`, a codestream or a JP2 file after the name's
// extension; "" when that fails. The components go in raw, as many as there
// are (four without `alpha` are CMYK to a reader); with `alpha` the picture
// is RGBA and goes in as a PNG, whose alpha opj_compress keeps as opacity.
inline std::string OpjCompress(const std::string& dir, const std::string& name, unsigned width, unsigned height,
                               unsigned components, const std::string& samples, const std::string& options,
                               bool alpha = false)
{
    std::string input = dir + "/" + name + (alpha ? ".png" : ".raw");
    std::string format;
    if (alpha) {
        std::ofstream(input, std::ios::binary) << Detail::RgbaPng(width, height, samples);
    } else {
        std::string planar;
        planar.reserve(samples.size());
        for (unsigned c = 0; c < components; ++c)
            for (std::size_t i = c; i < samples.size(); i += components)
                planar += samples[i];
        std::ofstream(input, std::ios::binary) << planar;
        format = " -F " + std::to_string(width) + "," + std::to_string(height) + "," + std::to_string(components) +
                 ",8,u";
    }
    const std::string output = dir + "/" + name;
    const std::string command =
        "opj_compress" + format + " " + options + " -i '" + input + "' -o '" + output + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return "";
    std::ifstream in(output, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A codestream of one tile and one tile-part in pieces, so that a test can
// move coding styles between the main header and the tile-part header.
struct OneTileCodestream {
    std::string main;       // SOC up to the first SOT, without the COD
    std::string cod;        // the main header's COD segment
    std::string qcd;        // the main header's QCD segment (left in `main` too)
    std::string sot;        // the SOT segment
    std::string tileHeader; // the tile-part header's segments after SOT, and SOD
    std::string data;       // the tile's data

    // The codestream with `mainCod` as the main header's COD, `tileSegments`
    // at the start of the tile-part header and `zeros` bytes of 0 after the
    // tile's data, its tile-part length set to match.
    std::string With(const std::string& mainCod, const std::string& tileSegments, std::size_t zeros) const
    {
        std::string part = sot;
        const std::size_t length = sot.size() + tileSegments.size() + tileHeader.size() + data.size() + zeros;
        for (int i = 0; i < 4; ++i)
            part[6 + i] = static_cast<char>(length >> (24 - 8 * i));
        return main + mainCod + part + tileSegments + tileHeader + data +
               std::string(zeros, '\0') + "\xFF\xD9";
    }
};

// The pieces of a codestream of one tile-part; false when it has another form.
inline bool SplitOneTile(const std::string& coded, OneTileCodestream& parts)
{
    const auto big = [&coded](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(coded[at])) << 8 |
               static_cast<unsigned char>(coded[at + 1]);
    };
    parts = OneTileCodestream();
    parts.main = coded.substr(0, 2);
    std::size_t at = 2;
    while (at + 4 <= coded.size() && big(at) != 0xFF90) {
        const std::string segment = coded.substr(at, 2 + big(at + 2));
        if (big(at) == 0xFF52)
            parts.cod = segment;
        else
            parts.main += segment;
        if (big(at) == 0xFF5C)
            parts.qcd = segment;
        at += segment.size();
    }
    const std::size_t sod = coded.find("\xFF\x93", at);
    if (parts.cod.size() < 10 || parts.qcd.empty() || at + 12 > coded.size() || sod == std::string::npos ||
        coded.size() < sod + 4 || coded.compare(coded.size() - 2, 2, "\xFF\xD9") != 0)
        return false;
    parts.sot = coded.substr(at, 12);
    parts.tileHeader = coded.substr(at + 12, sod + 2 - (at + 12));
    parts.data = coded.substr(sod + 2, coded.size() - 2 - (sod + 2));
    return true;
}

// A COD segment with another count of quality layers.
inline std::string WithLayers(std::string cod, unsigned layers)
{
    cod[6] = static_cast<char>(layers >> 8);
    cod[7] = static_cast<char>(layers);
    return cod;
}

} // namespace TestSupport
