// The library exports exactly the functions that the public header declares,
// each with the version node that the committed list qvt/exports.map gives it,
// and every function of a release that has shipped (qvt/exports-*.txt).
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string SourcePath(const std::string& relative)
{
    return std::string(QVT_TEST_DATA_DIR) + "/../../" + relative;
}

std::set<std::string> DeclaredFunctions()
{
    std::ifstream header(SourcePath("qvt/include/qvt.h"));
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

// Defined dynamic symbols of the shared library with their version node, as
// `nm` lists them ("QVTName@@QVT_3"; an empty node for an unversioned one).
// The absolute symbols are left out: GNU ld defines one for each version
// node ("A QVT_3"), lld none.
std::map<std::string, std::string> ExportedVersions()
{
    std::map<std::string, std::string> versions;
    for (const std::string& line : LibraryLines("nm -D --defined-only")) {
        std::istringstream fields(line);
        std::string address, type, name;
        if (!(fields >> address >> type >> name) || type == "A")
            continue;
        const std::size_t at = name.find('@');
        const std::size_t node = name.find_first_not_of('@', at);
        versions[name.substr(0, at)] = at == std::string::npos ? "" : name.substr(node);
    }
    return versions;
}

std::set<std::string> ExportedSymbols()
{
    std::set<std::string> names;
    for (const auto& [name, node] : ExportedVersions())
        names.insert(name);
    return names;
}

// The version script qvt/exports.map read as the list of the exported
// functions: every name with its node, the nodes in their order with the
// node each inherits, and what breaks the list's rules (a pattern among the
// names, a name listed twice, a node that does not read as one).
struct ExportList {
    std::map<std::string, std::string> Nodes;
    std::vector<std::pair<std::string, std::string>> Order; // node, inherited node
    std::vector<std::string> Faults;
};

ExportList ReadExportList(const std::string& path)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ExportList list;
    if (text.empty())
        list.Faults.push_back("cannot read " + path);
    // The words of the script, its comments left out and its braces,
    // semicolons and section colons words of their own.
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            i = close == std::string::npos ? text.size() : close + 1;
            c = ' ';
        }
        if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '}' || c == ';' || c == ':') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
            if (!std::isspace(static_cast<unsigned char>(c)))
                words.emplace_back(1, c);
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);

    // NODE { global: NAME; ... local: *; } [INHERITED] ;
    const std::regex plain(R"([A-Za-z_]\w*)");
    std::size_t at = 0;
    const auto next = [&]() -> std::string { return at < words.size() ? words[at++] : std::string(); };
    while (at < words.size()) {
        const std::string node = next();
        if (next() != "{") {
            list.Faults.push_back("not a version node: " + node);
            return list;
        }
        std::string section;
        for (std::string name = next(); name != "}"; name = next()) {
            if (name.empty()) {
                list.Faults.push_back(node + " is not closed");
                return list;
            }
            if ((name == "global" || name == "local") && at < words.size() && words[at] == ":") {
                section = name;
                ++at;
                continue;
            }
            if (next() != ";")
                list.Faults.push_back(node + ": no semicolon after " + name);
            if (section == "local") {
                if (name != "*")
                    list.Faults.push_back(node + " keeps local a name: " + name);
            } else if (section != "global" || !std::regex_match(name, plain)) {
                list.Faults.push_back(node + " lists no plain name: " + name);
            } else if (!list.Nodes.emplace(name, node).second) {
                list.Faults.push_back(name + " is listed twice");
            }
        }
        std::string inherited = next();
        if (inherited != ";" && next() != ";")
            list.Faults.push_back(node + ": no semicolon after the node");
        list.Order.emplace_back(node, inherited == ";" ? std::string() : inherited);
    }
    return list;
}

// The names that `a` and `b` give differently, a line each: "QVTName: A / B",
// where a node is "present" for a set's names and "absent" for a missing one.
using Names = std::map<std::string, std::string>;
Names Present(const std::set<std::string>& names)
{
    Names present;
    for (const std::string& name : names)
        present[name] = "present";
    return present;
}

std::vector<std::string> Differences(const Names& a, const Names& b)
{
    const auto of = [](const Names& names, const std::string& name) {
        const auto it = names.find(name);
        return it == names.end() ? std::string("absent") : it->second;
    };
    std::set<std::string> all;
    for (const Names* names : {&a, &b})
        for (const auto& entry : *names)
            all.insert(entry.first);
    std::vector<std::string> lines;
    for (const std::string& name : all)
        if (of(a, name) != of(b, name))
            lines.push_back(name + ": " + of(a, name) + " / " + of(b, name));
    return lines;
}

// The built library's version, from the name its soname links to
// (libqvt.so.3.0.19).
std::vector<int> LibraryVersion()
{
    const std::filesystem::path file =
        std::filesystem::canonical(std::filesystem::path(QVT_BUILD_DIR) / "lib" / "libqvt.so");
    std::smatch match;
    const std::string name = file.filename().string();
    if (!std::regex_match(name, match, std::regex(R"(libqvt\.so\.(\d+)\.(\d+)\.(\d+))")))
        return {};
    return {std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3])};
}

} // namespace

TEST(QvtExports, LibraryExportsExactlyTheHeaderDeclarations)
{
    const std::set<std::string> declared = DeclaredFunctions();
    ASSERT_GE(declared.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(), Differences(Present(ExportedSymbols()), Present(declared)))
        << "exported / declared";
}

// The committed list names every function of the header and nothing else,
// each once and by its full name, and the library exports each with the node
// the list gives it: a function renamed, dropped or added in one of the three
// fails here. The first node is QVT_<major>; each later one is
// QVT_<major>.<minor>, inherits the one before it and belongs to a minor
// version the library has reached.
TEST(QvtExports, ExportListNamesEveryFunctionWithItsVersion)
{
    const ExportList list = ReadExportList(SourcePath("qvt/exports.map"));
    EXPECT_EQ(std::vector<std::string>(), list.Faults);
    const std::vector<int> version = LibraryVersion();
    ASSERT_EQ(3u, version.size());
    ASSERT_FALSE(list.Order.empty());
    const std::string major = "QVT_" + std::to_string(version[0]);
    EXPECT_EQ(std::make_pair(major, std::string()), list.Order.front());
    int minor = 0;
    for (std::size_t i = 1; i < list.Order.size(); ++i) {
        const std::string& node = list.Order[i].first;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(node, match, std::regex(major + R"(\.(\d+))"))) << node;
        EXPECT_LT(minor, std::stoi(match[1])) << node << " after " << list.Order[i - 1].first;
        minor = std::stoi(match[1]);
        EXPECT_EQ(list.Order[i - 1].first, list.Order[i].second) << node;
    }
    EXPECT_LE(minor, version[1]) << "the version node of a later minor version than the library's";

    std::set<std::string> listed;
    for (const auto& [name, node] : list.Nodes)
        listed.insert(name);
    EXPECT_EQ(std::vector<std::string>(), Differences(Present(DeclaredFunctions()), Present(listed)))
        << "declared / listed";
    EXPECT_EQ(std::vector<std::string>(), Differences(list.Nodes, ExportedVersions())) << "listed / exported";
}

// Each release's names, frozen in qvt/exports-<major>.<minor>.txt when it
// ships, stay exported under that release's node (QVT_3 for 3.0, QVT_3.1 for
// 3.1): a function renamed or removed in the header, the list and the library
// together still fails here.
TEST(QvtExports, EveryReleasedFunctionStaysExported)
{
    const std::map<std::string, std::string> exported = ExportedVersions();
    const ExportList list = ReadExportList(SourcePath("qvt/exports.map"));
    const std::regex release(R"(exports-(\d+)\.(\d+)\.txt)");
    int releases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("qvt"))) {
        const std::string file = entry.path().filename().string();
        std::smatch match;
        if (!std::regex_match(file, match, release))
            continue;
        ++releases;
        const std::string node =
            "QVT_" + match[1].str() + (match[2].str() == "0" ? std::string() : "." + match[2].str());
        std::ifstream names(entry.path());
        std::string name;
        int count = 0;
        while (std::getline(names, name)) {
            if (name.empty() || name[0] == '#')
                continue;
            ++count;
            const auto it = exported.find(name);
            EXPECT_TRUE(it != exported.end() && it->second == node)
                << file << ": " << name << " is "
                << (it == exported.end() ? std::string("not exported") : "exported under " + it->second);
            const auto listed = list.Nodes.find(name);
            EXPECT_TRUE(listed != list.Nodes.end() && listed->second == node)
                << file << ": " << name << " is not under " << node << " in qvt/exports.map";
        }
        EXPECT_LT(0, count) << file;
    }
    EXPECT_LE(1, releases) << "no qvt/exports-<major>.<minor>.txt";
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
