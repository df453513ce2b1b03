#pragma once
// Shared chunks of the JBIG2 and JPEG 2000 filter tests: the low-level layer
// started with a scratch buffer of a chosen size, test images, a one-page PDF
// around an image XObject, PNM files as the independent readers write them,
// and a document over objects given as text.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FilterTestSupport.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/SecurityHandler.h"

namespace Talvorennick {
namespace PDL {
namespace Testing {

class CodecKitTest : public ::testing::Test {
protected:
    void SetUp() override { Start(8 << 20); }
    void TearDown() override { EXPECT_TRUE(COS::UnInitialize().empty()); }

    // Starts the layer again with another scratch buffer size.
    void Restart(size_t bufferSize)
    {
        EXPECT_TRUE(COS::UnInitialize().empty());
        Start(bufferSize);
    }

    std::string FilePath(const std::string& name) const { return (m_Files.Path() / name).string(); }

    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        const std::string path = FilePath(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // A document over the objects 1..n, given as their text between "obj"
    // and "endobj"; object 1 should be the catalog.
    COS::Document::Ptr OpenObjects(const std::vector<std::string>& objects)
    {
        m_DocumentBytes = "%PDF-1.7\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(m_DocumentBytes.size());
            m_DocumentBytes += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = m_DocumentBytes.size();
        m_DocumentBytes += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            m_DocumentBytes += entry;
        }
        m_DocumentBytes += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
                           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return COS::Document::Ptr(new COS::Document(IO::Stream::Ptr(new IO::StringBuffer(m_DocumentBytes)), false,
                                                    COS::SecurityHandler::Ptr(), 0, COS::Options(), nullptr));
    }

    static std::string StreamObject(const std::string& entries, const std::string& data)
    {
        return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
               "\nendstream";
    }

    // A one-page PDF whose page, width × height points, shows one image
    // XObject at one point per pixel; `entries` completes the image's
    // dictionary (/Filter, /ColorSpace, /BitsPerComponent...).
    static std::string ImagePdf(unsigned width, unsigned height, const std::string& entries, const std::string& data)
    {
        const std::string w = std::to_string(width);
        const std::string h = std::to_string(height);
        const std::string content = "q " + w + " 0 0 " + h + " 0 0 cm /Im Do Q";
        const std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>",
            "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 " + w + " " + h +
                " ] /Resources << /XObject << /Im 5 0 R >> >> /Contents 4 0 R >>",
            StreamObject("", content),
            StreamObject("/Type /XObject /Subtype /Image /Width " + w + " /Height " + h + " " + entries, data),
        };
        std::string pdf = "%PDF-1.7\n";
        std::vector<size_t> offsets;
        for (size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const size_t xref = pdf.size();
        pdf += "xref\n0 6\n0000000000 65535 f \n";
        for (size_t offset : offsets) {
            char entry[21];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            pdf += entry;
        }
        pdf += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }

    PDL::Testing::ScratchDir m_Res;
    PDL::Testing::ScratchDir m_Temp;
    PDL::Testing::ScratchDir m_Files;
    std::string m_DocumentBytes;

private:
    void Start(size_t bufferSize)
    {
        ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr, bufferSize)
                        .empty());
    }
};

// What `f` throws; an empty list when it throws nothing.
inline CEL::Errors ErrorsOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    return CEL::Errors();
}

// Code text and first two data values of the last entry `f` throws, as
// "code" or "code|data0" or "code|data0|data1".
inline std::string FailureOf(const std::function<void()>& f)
{
    const CEL::Errors errors = ErrorsOf(f);
    if (errors.empty())
        return "";
    std::string text = errors.back().GetCode();
    for (size_t slot = 0; slot < 2; ++slot) {
        const std::wstring data = errors.back().GetData(slot);
        if (data.empty())
            break;
        text += "|" + std::string(data.begin(), data.end());
    }
    return text;
}

// A PNM file (P4, P5 or P6): its header values and raster bytes.
struct Pnm {
    char kind = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned maxValue = 1;
    std::string raster;

    // False when the bytes are no PNM of these kinds.
    bool Parse(const std::string& bytes)
    {
        if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '4' && bytes[1] != '5' && bytes[1] != '6'))
            return false;
        kind = bytes[1];
        const int fields = kind == '4' ? 2 : 3;
        unsigned values[3] = {0, 0, 1};
        size_t at = 2;
        for (int f = 0; f < fields; ++f) {
            while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
                if (bytes[at] == '#')
                    while (at < bytes.size() && bytes[at] != '\n')
                        ++at;
                else
                    ++at;
            }
            size_t end = at;
            while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end])))
                ++end;
            if (end == at)
                return false;
            values[f] = static_cast<unsigned>(std::stoul(bytes.substr(at, end - at)));
            at = end;
        }
        width = values[0];
        height = values[1];
        maxValue = values[2];
        raster = bytes.substr(at + 1);
        return true;
    }
};

// Deterministic pseudo-random numbers.
class Random {
public:
    explicit Random(unsigned seed) : m_State(seed * 2654435761u + 1) {}
    unsigned Next()
    {
        m_State = m_State * 1103515245u + 12345u;
        return m_State >> 8;
    }

private:
    unsigned m_State;
};

// Rows of ceil(width / 8) bytes, 0 bits black: black blocks and scattered
// pixels over white, the bits beyond the width random.
inline std::string BilevelImage(unsigned width, unsigned height, unsigned seed)
{
    const size_t rowBytes = (width + 7) / 8;
    std::string rows(rowBytes * height, '\xFF');
    Random random(seed);
    for (unsigned blocks = 0; blocks < 1 + width * height / 400; ++blocks) {
        const unsigned x0 = random.Next() % width;
        const unsigned y0 = random.Next() % height;
        const unsigned w = 1 + random.Next() % 12;
        const unsigned h = 1 + random.Next() % 12;
        for (unsigned y = y0; y < y0 + h && y < height; ++y)
            for (unsigned x = x0; x < x0 + w && x < width; ++x)
                rows[y * rowBytes + x / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
    }
    for (unsigned noise = 0; noise < width * height / 50; ++noise) {
        const unsigned x = random.Next() % width;
        const unsigned y = random.Next() % height;
        rows[y * rowBytes + x / 8] ^= static_cast<char>(0x80 >> (x % 8));
    }
    if (width % 8)
        for (unsigned y = 0; y < height; ++y)
            rows[y * rowBytes + rowBytes - 1] ^= static_cast<char>(random.Next() & (0xFF >> (width % 8)));
    return rows;
}

// The same rows with the bits beyond the width set (white), as decoding gives them.
inline std::string WhitePadding(std::string rows, unsigned width, unsigned height)
{
    const size_t rowBytes = (width + 7) / 8;
    if (width % 8)
        for (unsigned y = 0; y < height; ++y)
            rows[y * rowBytes + rowBytes - 1] |= static_cast<char>(0xFF >> (width % 8));
    return rows;
}

// Pixel (x, y) of 1-bit rows: 1 for a set bit.
inline unsigned Bit(const std::string& rows, unsigned width, unsigned x, unsigned y)
{
    const size_t rowBytes = (width + 7) / 8;
    return (static_cast<unsigned char>(rows[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
