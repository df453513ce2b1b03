#pragma once
// A whole PDF file from its objects, numbered from 1 (object 1 the catalog),
// with a cross-reference table: for tools and fuzz targets that make small
// files without the test framework.
#include <string>
#include <vector>

namespace Talvorennick {
namespace Tools {

inline std::string SimplePdf(const std::vector<std::string>& objects, const std::string& version = "1.7")
{
    std::string text = "%PDF-" + version + "\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(text.size());
        text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = text.size();
    text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        const std::string number = std::to_string(offset);
        text += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return text;
}

} // namespace Tools
} // namespace Talvorennick
