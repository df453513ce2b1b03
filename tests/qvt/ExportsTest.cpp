// The library exports exactly the functions that the public header declares.
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::set<std::string> DeclaredFunctions()
{
    std::ifstream header(std::string(QVT_TEST_DATA_DIR) + "/../../qvt/include/qvt.h");
    EXPECT_TRUE(header.good());
    std::set<std::string> names;
    const std::regex declaration(R"(^QVT_API\b.*\b(QVT\w+)\s*\()");
    std::string line;
    while (std::getline(header, line)) {
        std::smatch match;
        if (std::regex_search(line, match, declaration))
            names.insert(match[1]);
    }
    return names;
}

// Defined dynamic symbols of the shared library, as `nm` lists them.
std::set<std::string> ExportedSymbols()
{
    const std::string command =
        "nm -D --defined-only '" + std::string(QVT_BUILD_DIR) + "/lib/libqvt.so' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_TRUE(pipe);
    std::set<std::string> names;
    if (!pipe)
        return names;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) {
        std::istringstream fields(buffer);
        std::string address, type, name;
        if (fields >> address >> type >> name)
            names.insert(name.substr(0, name.find('@')));
    }
    return names;
}

} // namespace

TEST(QvtExports, LibraryExportsExactlyTheHeaderDeclarations)
{
    const std::set<std::string> declared = DeclaredFunctions();
    ASSERT_GE(declared.size(), 13u);
    EXPECT_EQ(ExportedSymbols(), declared);
}
