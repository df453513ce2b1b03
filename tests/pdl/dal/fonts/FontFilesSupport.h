#pragma once
// Shared by the font tests of the document layer: the font files of the
// build's resources, and pdffonts' table read into rows.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

inline std::wstring ResFont(const std::string& name)
{
    return (std::filesystem::path(QVT_BUILD_DIR) / "res" / "Fonts" / name).wstring();
}

struct PdfFontsRow {
    std::string name;
    std::string type; // may hold several words: "Type 1C (OT)"
    std::string encoding;
    std::string embedded;
};

// The rows of pdffonts' table for a file, in its order.
inline std::vector<PdfFontsRow> PdfFonts(const std::string& path)
{
    std::istringstream lines(RunCommand("pdffonts " + path + " 2>/dev/null"));
    std::vector<PdfFontsRow> rows;
    std::string line;
    for (int skip = 0; skip < 2 && std::getline(lines, line); ++skip) {
    }
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word)
            fields.push_back(word);
        // name, type words, encoding, emb, sub, uni, object number, generation
        if (fields.size() < 8)
            continue;
        PdfFontsRow row;
        row.name = fields[0];
        for (std::size_t i = 1; i + 6 < fields.size(); ++i)
            row.type += (row.type.empty() ? "" : " ") + fields[i];
        row.encoding = fields[fields.size() - 6];
        row.embedded = fields[fields.size() - 5];
        rows.push_back(row);
    }
    return rows;
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
