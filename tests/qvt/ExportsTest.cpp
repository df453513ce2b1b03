// The library exports exactly the functions that the public header declares.
#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

// The output lines of a command run over a library of the build's lib/.
std::vector<std::string> LibraryLines(const std::string& tool, const std::string& file = "libqvt.so")
{
    const std::string command = tool + " '" + std::string(QVT_BUILD_DIR) + "/lib/" + file + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_TRUE(pipe);
    std::vector<std::string> lines;
    if (!pipe)
        return lines;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()))
        lines.push_back(buffer);
    return lines;
}

// Defined dynamic symbols of the shared library, as `nm` lists them.
std::set<std::string> ExportedSymbols()
{
    std::set<std::string> names;
    for (const std::string& line : LibraryLines("nm -D --defined-only")) {
        std::istringstream fields(line);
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

// The image-file library is opened when an image is first read or written,
// not loaded with this library and the many libraries it needs.
TEST(QvtExports, ImageFileLibraryIsNotLinked)
{
    const std::vector<std::string> dynamic = LibraryLines("readelf -d");
    ASSERT_FALSE(dynamic.empty());
    for (const std::string& line : dynamic)
        EXPECT_EQ(std::string::npos, line.find("libfreeimage")) << line;
}

// libtiff (with the six libraries it needs: WebP, zstd, LZMA, Lerc, JBIG,
// libdeflate), libcrypto, FreeType (with libpng and Brotli), Little CMS,
// OpenJPEG, jbig2dec and libjpeg are opened on their first use (a fax, LZW
// or TIFF image; a signature or a new encryption key; a font program; a
// colour conversion; a JPEG 2000, JBIG2 or DCT image), not loaded with this
// library.
TEST(QvtExports, RarelyUsedLibrariesAreNotLinked)
{
    const std::vector<std::string> dynamic = LibraryLines("readelf -d");
    ASSERT_FALSE(dynamic.empty());
    for (const char* library :
         {"libtiff", "libcrypto", "libfreetype", "liblcms2", "libopenjp2", "libjbig2dec", "libjpeg"})
        for (const std::string& line : dynamic)
            EXPECT_EQ(std::string::npos, line.find(library)) << line;
}

// Form submission's network code and the POCO libraries it needs sit in a
// module of their own beside the library, opened on the first submission.
TEST(QvtExports, NetworkLibrariesAreNotLinked)
{
    const std::vector<std::string> dynamic = LibraryLines("readelf -d");
    ASSERT_FALSE(dynamic.empty());
    for (const std::string& line : dynamic)
        EXPECT_EQ(std::string::npos, line.find("libPoco")) << line;

    std::set<std::string> exported;
    for (const std::string& line : LibraryLines("nm -D --defined-only", "qvt/libqvt_submit.so")) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (fields >> address >> type >> name && (type == "T" || type == "W"))
            exported.insert(name);
    }
    EXPECT_EQ(std::set<std::string>{"QVTSubmitSend"}, exported);
}
