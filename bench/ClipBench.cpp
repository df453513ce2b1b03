// Writes one-page files of clip paths, to be drawn by bench_render beside
// mutool draw:
//   bench_clip evenodd FILE N   an even-odd clip of one closed path of N
//                               segments between random points of the page,
//                               the whole page filled under it and stroked
//                               over by a few lines
//   bench_clip shapes FILE N    N vector objects as office suites write them,
//                               each drawn in q ... Q under a clip of its own
//                               (five in eight rectangles, one of them the
//                               page's box; rounded rectangles, stars by the
//                               even-odd rule, a rectangle with a rounded one
//                               nested in it), filled and stroked
//                               partly inside, partly across and partly wholly
//                               outside its clip (boxes, dashed frames, chart
//                               lines of 40 points, discs, labels)
// The random numbers come from a fixed seed, so every run writes the same file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/tools/SimplePdf.h"

namespace {

// A linear congruential generator: the same numbers on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_State(seed) {}
    // Uniform in [0, 1).
    double Next()
    {
        m_State = m_State * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(m_State >> 11) / double(1ULL << 53);
    }
    double In(double low, double high) { return low + (high - low) * Next(); }

private:
    std::uint64_t m_State;
};

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string Point(double x, double y, const char* op)
{
    return Number(x) + " " + Number(y) + " " + op + "\n";
}

std::string EvenOdd(int segments)
{
    Random random(116);
    std::string content = "0.2 0.4 0.8 rg\n" + Point(random.In(20, 592), random.In(20, 772), "m");
    for (int i = 1; i < segments; ++i)
        content += Point(random.In(20, 592), random.In(20, 772), "l");
    content += "h W* n\n0 0 612 792 re f\n1 0 0 RG 3 w 20 20 m 592 772 l S 20 772 m 592 20 l S\n";
    return content;
}

// A rounded rectangle as four lines and four curves.
std::string Rounded(double x, double y, double w, double h, double r)
{
    const double k = r * 0.5523;
    return Point(x + r, y, "m") + Point(x + w - r, y, "l") + Number(x + w - r + k) + " " + Number(y) + " " +
           Number(x + w) + " " + Number(y + r - k) + " " + Point(x + w, y + r, "c") + Point(x + w, y + h - r, "l") +
           Number(x + w) + " " + Number(y + h - r + k) + " " + Number(x + w - r + k) + " " + Number(y + h) + " " +
           Point(x + w - r, y + h, "c") + Point(x + r, y + h, "l") + Number(x + r - k) + " " + Number(y + h) + " " +
           Number(x) + " " + Number(y + h - r + k) + " " + Point(x, y + h - r, "c") + Point(x, y + r, "l") +
           Number(x) + " " + Number(y + r - k) + " " + Number(x + r - k) + " " + Number(y) + " " +
           Point(x + r, y, "c") + "h\n";
}

// A star of `points` tips around (cx, cy), its inner corners at half the radius.
std::string Star(double cx, double cy, double radius, int points)
{
    std::string path;
    for (int i = 0; i < 2 * points; ++i) {
        const double angle = 3.14159265358979 * i / points, r = i % 2 == 0 ? radius : radius / 2;
        path += Point(cx + r * std::sin(angle), cy + r * std::cos(angle), i == 0 ? "m" : "l");
    }
    return path + "h\n";
}

std::string Shapes(int objects)
{
    Random random(117);
    std::string content;
    for (int i = 0; i < objects; ++i) {
        const double w = random.In(20, 140), h = random.In(20, 140);
        const double x = random.In(0, 612 - w), y = random.In(0, 792 - h);
        content += "q\n";
        switch (i % 8) {
        case 0:
        case 1:
        case 2:
        case 3:
            content += Number(x) + " " + Number(y) + " " + Number(w) + " " + Number(h) + " re W n\n";
            break;
        case 4:
            // The page's box, as office suites clip many of their objects.
            content += "0 0 612 792 re W n\n";
            break;
        case 5:
            content += Rounded(x, y, w, h, std::min(w, h) / 5) + "W n\n";
            break;
        case 6:
            content += Star(x + w / 2, y + h / 2, std::min(w, h) / 2, 5) + "W* n\n";
            break;
        default:
            // A rectangle, then a rounded rectangle within it.
            content += Number(x) + " " + Number(y) + " " + Number(w) + " " + Number(h) + " re W n\n" +
                       Rounded(x + w / 8, y + h / 8, w * 0.75, h * 0.75, std::min(w, h) / 6) + "W n\n";
            break;
        }
        // Inside the clip's box, across it, and wholly outside it: a box, a
        // dashed frame, a chart line of 40 points, a disc, a label.
        content += Number(random.Next()) + " " + Number(random.Next()) + " " + Number(random.Next()) + " rg\n" +
                   Number(x + w / 4) + " " + Number(y + h / 4) + " " + Number(w / 2) + " " + Number(h / 2) + " re f\n" +
                   "0 0 0 RG 0.5 w [3 2] 0 d " + Number(x + w / 8) + " " + Number(y + h / 8) + " " +
                   Number(w * 0.75) + " " + Number(h * 0.75) + " re S [] 0 d\n1 w ";
        const double phase = random.In(0, 6.28);
        for (int k = 0; k < 40; ++k)
            content += Point(x - 10 + (w + 20) * k / 39, y + h * (0.5 + 0.45 * std::sin(phase + k * 0.3)),
                             k == 0 ? "m" : "l");
        content += "S\n" + Rounded(x + w / 2, y - h / 4, w * 0.7, h * 0.7, std::min(w, h) * 0.35) + "f\n" +
                   Number(x + w + 30) + " " + Number(y) + " 15 15 re f\n" + Point(x - 40, y - 30, "m") +
                   Point(x - 20, y - 40, "l") + "S\nQ\n";
    }
    return content;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::string(argv[1]) != "evenodd" && std::string(argv[1]) != "shapes")) {
        std::cerr << "usage: bench_clip evenodd|shapes FILE N\n";
        return 2;
    }
    const int count = std::atoi(argv[3]);
    if (count < 1) {
        std::cerr << "bench_clip: N must be at least 1\n";
        return 2;
    }
    const std::string content = std::string(argv[1]) == "evenodd" ? EvenOdd(count) : Shapes(count);
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"};
    std::ofstream out(argv[2], std::ios::binary);
    out << Talvorennick::Tools::SimplePdf(objects);
    if (!out) {
        std::cerr << "bench_clip: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
