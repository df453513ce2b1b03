// Writes a page whose one shading is a mesh of N × N Coons patches with
// wavy borders and varying colours, to be drawn by bench_render beside
// mutool draw:
//   bench_mesh FILE [N]     (N = 100: 10,000 patches)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/tools/SimplePdf.h"

namespace {

class Bits {
public:
    void Put(std::uint32_t value, unsigned width)
    {
        for (unsigned i = width; i-- > 0;) {
            if (m_Count % 8 == 0)
                m_Bytes.push_back('\0');
            if ((value >> i) & 1)
                m_Bytes.back() = char(m_Bytes.back() | (0x80 >> (m_Count % 8)));
            ++m_Count;
        }
    }
    void Align() { m_Count = 8 * m_Bytes.size(); }
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
    std::size_t m_Count = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: bench_mesh FILE [N]\n";
        return 2;
    }
    const int n = argc > 2 ? std::atoi(argv[2]) : 100;
    if (n < 1 || n > 1000)
        return 2;
    // Patch (i, j) covers cell (i, j) of an N × N grid over the page.
    const double w = 612.0 / n, h = 792.0 / n;
    const auto point = [&](double u, double v, Bits& bits) {
        const double x = u * w + 0.15 * w * std::sin(v * 1.7), y = v * h + 0.15 * h * std::sin(u * 1.3);
        bits.Put(std::uint32_t(std::lround((x + 20) / 652 * 65535)), 16);
        bits.Put(std::uint32_t(std::lround((y + 20) / 832 * 65535)), 16);
    };
    const auto colour = [&](double u, double v, Bits& bits) {
        bits.Put(std::uint32_t(127.5 + 127.5 * std::sin(u * 0.31)), 8);
        bits.Put(std::uint32_t(127.5 + 127.5 * std::cos(v * 0.23)), 8);
        bits.Put(std::uint32_t(127.5 + 127.5 * std::sin((u + v) * 0.17)), 8);
    };
    Bits bits;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Every patch whole (flag 0): corners p00 (i, j), p03 (i, j+1),
            // p33 (i+1, j+1), p30 (i+1, j), the border in stream order.
            bits.Put(0, 8);
            const double u = i, v = j;
            const double border[12][2] = {{u, v},
                                          {u, v + 1.0 / 3},
                                          {u, v + 2.0 / 3},
                                          {u, v + 1},
                                          {u + 1.0 / 3, v + 1},
                                          {u + 2.0 / 3, v + 1},
                                          {u + 1, v + 1},
                                          {u + 1, v + 2.0 / 3},
                                          {u + 1, v + 1.0 / 3},
                                          {u + 1, v},
                                          {u + 2.0 / 3, v},
                                          {u + 1.0 / 3, v}};
            for (const auto& p : border)
                point(p[0], p[1], bits);
            colour(u, v, bits);
            colour(u, v + 1, bits);
            colour(u + 1, v + 1, bits);
            colour(u + 1, v, bits);
            bits.Align();
        }
    const std::string content = "/S sh";
    const std::string& data = bits.Bytes();
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Shading << /S 5 0 R "
        ">> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /ShadingType 6 /ColorSpace /DeviceRGB /BitsPerFlag 8 /BitsPerCoordinate 16 /BitsPerComponent 8 "
        "/Decode [-20 632 -20 812 0 1 0 1 0 1] /Length " +
            std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream"};
    std::ofstream(argv[1], std::ios::binary) << Talvorennick::Tools::SimplePdf(objects);
    return 0;
}
