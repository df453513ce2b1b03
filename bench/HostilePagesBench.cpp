// Writes the hostile pages whose drawing must stay bounded in memory and
// time, to be drawn beside mutool draw and pdftoppm:
//   bench_hostile DIR
// DIR/curves.pdf       one filled path of 200,000 curves, a serpentine of
//                      curves 0.57 pt wide over the page
// DIR/curves-large.pdf one filled path of 200,000 curves, each across the page
// DIR/nested-q.pdf     200,000 nested q (each with a cm), a square, 200,000 Q
// DIR/type3-self.pdf   a Type 3 glyph whose procedure shows its own font 500
//                      times, on a page of 28,500 such glyphs
// DIR/smask-self.pdf   a soft mask whose group applies the same soft mask
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tests/tools/SimplePdf.h"

namespace {

std::string Stream(const std::string& entries, const std::string& data)
{
    return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

std::string Page(const std::string& resources)
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources + " /Contents 4 0 R >>";
}

bool Write(const std::string& path, const std::string& resources, const std::string& content,
           const std::vector<std::string>& more = {})
{
    std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", Page(resources),
                                        Stream("", content)};
    objects.insert(objects.end(), more.begin(), more.end());
    std::ofstream out(path, std::ios::binary);
    out << Talvorennick::Tools::SimplePdf(objects);
    return bool(out);
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: bench_hostile DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    std::string curves = "0 0 1 rg 20 20 m\n";
    for (int i = 0; i < 200000; ++i) {
        const int row = i / 1000, col = i % 1000;
        const double y = 20 + row * 3.75, d = row % 2 == 0 ? 0.57 : -0.57;
        const double x = row % 2 == 0 ? 20 + col * 0.57 : 590 - col * 0.57;
        curves += Number(x + d / 3) + " " + Number(y + 2) + " " + Number(x + 2 * d / 3) + " " + Number(y - 2) + " " +
                  Number(x + d) + " " + Number(y + (col == 999 ? 3.75 : 0)) + " c\n";
    }
    ok = Write(dir + "/curves.pdf", "<< >>", curves + "f\n") && ok;

    std::string large = "0 0 1 rg 10 10 m\n";
    for (int i = 0; i < 200000; ++i) {
        const int x = 10 + i % 590, y = 10 + i * 7 % 770;
        large += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + 3) + " " +
                 std::to_string(y + 5) + " " + std::to_string(x * 13 % 600) + " " + std::to_string(y * 11 % 780) +
                 " c\n";
    }
    ok = Write(dir + "/curves-large.pdf", "<< >>", large + "f\n") && ok;

    std::string nested;
    for (int i = 0; i < 200000; ++i)
        nested += "q 1 0 0 1 0 0 cm\n";
    nested += "0 0 1 rg 100 100 200 200 re f\n";
    for (int i = 0; i < 200000; ++i)
        nested += "Q\n";
    ok = Write(dir + "/nested-q.pdf", "<< >>", nested) && ok;

    std::string procedure = "1000 0 0 0 1000 1000 d1 0 0 500 500 re f BT /F1 1 Tf ";
    for (int i = 0; i < 500; ++i)
        procedure += "(aaaa) Tj ";
    procedure += "ET";
    std::string text = "BT /F1 4 Tf 10 780 Td 4 TL\n";
    for (int i = 0; i < 190; ++i)
        text += "(" + std::string(150, 'a') + ") '\n";
    text += "ET";
    ok = Write(dir + "/type3-self.pdf", "<< /Font << /F1 5 0 R >> >>", text,
               {"<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                "/CharProcs << /a 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >> /FirstChar 97 "
                "/LastChar 97 /Widths [1000] /Resources << /Font << /F1 5 0 R >> >> >>",
                Stream("", procedure)}) &&
         ok;

    ok = Write(dir + "/smask-self.pdf", "<< /ExtGState << /G1 5 0 R >> >>", "/G1 gs 0 0 1 rg 100 100 300 300 re f",
               {"<< /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G 6 0 R >> >>",
                Stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Group << /S /Transparency /CS "
                       "/DeviceGray >> /Resources << /ExtGState << /G1 5 0 R >> >>",
                       "/G1 gs 1 g 0 0 612 792 re f")}) &&
         ok;
    if (!ok)
        std::cerr << "bench_hostile: cannot write into " << dir << "\n";
    return ok ? 0 : 1;
}
