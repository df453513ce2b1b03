// The library exports exactly the functions that the public header declares,
// each with the version node that the committed list qvt/exports.map gives it,
// and every function of a release that has shipped (qvt/exports-*.txt).
#include <algorithm>
#include <cctype>
#include <cstdint>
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

// The text of a file; empty where it cannot be read.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The releases whose lists are frozen beside the header: qvt/exports-3.0.txt
// is release 3.0 with the node QVT_3, qvt/exports-3.1.txt 3.1 with QVT_3.1.
struct Release {
    std::string Number;
    std::string Node;
};

std::vector<Release> Releases()
{
    std::vector<Release> releases;
    const std::regex release(R"(exports-(\d+)\.(\d+)\.txt)");
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("qvt"))) {
        const std::string file = entry.path().filename().string();
        std::smatch match;
        if (std::regex_match(file, match, release))
            releases.push_back({match[1].str() + "." + match[2].str(),
                "QVT_" + match[1].str() + (match[2].str() == "0" ? std::string() : "." + match[2].str())});
    }
    return releases;
}

// The lines of a frozen list of qvt/ other than its comments ("# ...").
std::vector<std::string> FrozenLines(const std::string& file)
{
    std::istringstream text(ReadFile(SourcePath("qvt/" + file)));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

bool IsWordByte(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A declaration in one spelling: a space only between two words, and the
// parameters' names left out ("QVT_API QVTError QVTDocGetPageCount(QVTDocument,int*);").
std::string Canonical(const std::string& statement)
{
    std::string text;
    bool space = false;
    for (const char c : statement) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            space = true;
            continue;
        }
        if (space && !text.empty() && IsWordByte(text.back()) && IsWordByte(c))
            text += ' ';
        text += c;
        space = false;
    }
    const std::size_t open = text.find('(');
    if (text.rfind("QVT_API ", 0) != 0 || open == std::string::npos)
        return text;
    const std::size_t close = text.rfind(')');
    std::string result = text.substr(0, open + 1);
    std::istringstream parameters(text.substr(open + 1, close - open - 1));
    const std::regex named(R"((.*(?:\w |\*))[A-Za-z_]\w*)");
    const std::regex qualifier(R"((.*[ *])?(const|volatile|unsigned|signed|struct|enum) ?)");
    bool first = true;
    for (std::string parameter; std::getline(parameters, parameter, ',');) {
        std::smatch match;
        // The last word is the parameter's name where a type stands before it.
        if (std::regex_match(parameter, match, named) && !std::regex_match(match[1].str(), qualifier)) {
            parameter = match[1];
            if (parameter.back() == ' ')
                parameter.pop_back();
        }
        result += (first ? "" : ",") + parameter;
        first = false;
    }
    return result + text.substr(close);
}

// The typedefs and QVT_API functions of a C header (or of a frozen list of
// them, a statement a line) in their canonical spelling, by the name each
// declares; comments and preprocessor lines left out.
std::map<std::string, std::string> Declarations(const std::string& source)
{
    std::string text;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "/*") == 0) {
            const std::size_t close = source.find("*/", i + 2);
            i = close == std::string::npos ? source.size() : close + 1;
            text += ' ';
        } else if (source.compare(i, 2, "//") == 0 || (source[i] == '#' && (i == 0 || source[i - 1] == '\n'))) {
            i = std::min(source.find('\n', i), source.size()) - 1;
        } else {
            text += source[i];
        }
    }
    for (std::size_t at; (at = text.find("extern \"C\" {")) != std::string::npos;)
        text.replace(at, 12, " ");
    std::map<std::string, std::string> declarations;
    int depth = 0;
    std::size_t start = 0;
    const std::regex function(R"(\b(QVT\w+)\()"), pointer(R"(\(\*(\w+)\))"), last(R"((\w+);$)");
    for (std::size_t i = 0; i < text.size(); ++i) {
        depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
        if (text[i] != ';' || depth != 0)
            continue;
        const std::string statement = Canonical(text.substr(start, i + 1 - start));
        start = i + 1;
        std::smatch match;
        if (statement.rfind("QVT_API ", 0) == 0 && std::regex_search(statement, match, function))
            declarations[match[1]] = statement;
        else if (statement.rfind("typedef ", 0) == 0
            && (std::regex_search(statement, match, pointer) || std::regex_search(statement, match, last)))
            declarations[match[1]] = statement;
    }
    return declarations;
}

// The numeric constants a C header defines ("#define QVT_NAME VALUE", the
// value a decimal or hexadecimal integer), or a frozen list of them, a name
// and its value a line, each with its value.
std::map<std::string, long long> Constants(const std::string& source, bool header)
{
    const std::regex line(header ? R"(^\s*#\s*define\s+(QVT_\w+)\s+(-?(?:0[xX][0-9a-fA-F]+|\d+))\s*(?:/\*.*)?$)"
                                 : R"(^(QVT_\w+) (-?(?:0[xX][0-9a-fA-F]+|\d+))$)");
    std::map<std::string, long long> constants;
    std::istringstream text(source);
    for (std::string statement; std::getline(text, statement);) {
        std::smatch match;
        if (std::regex_match(statement, match, line))
            constants[match[1]] = std::stoll(match[2], nullptr, 0);
    }
    return constants;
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
// 3.1), and the node in qvt/exports.map lists those names and no other: a
// function renamed or removed in the header, the list and the library
// together still fails here, and so does a new function put into a released
// node (it goes into a node of its own).
TEST(QvtExports, EveryReleasedNodeHoldsExactlyItsFrozenNames)
{
    const std::map<std::string, std::string> exported = ExportedVersions();
    const ExportList list = ReadExportList(SourcePath("qvt/exports.map"));
    const std::vector<Release> releases = Releases();
    EXPECT_LE(1u, releases.size()) << "no qvt/exports-<major>.<minor>.txt";
    for (const Release& release : releases) {
        const std::vector<std::string> names = FrozenLines("exports-" + release.Number + ".txt");
        EXPECT_LT(0u, names.size()) << release.Number;
        Names frozen, listed;
        for (const std::string& name : names) {
            frozen[name] = release.Node;
            const auto it = exported.find(name);
            EXPECT_TRUE(it != exported.end() && it->second == release.Node)
                << "exports-" << release.Number << ".txt: " << name << " is "
                << (it == exported.end() ? std::string("not exported") : "exported under " + it->second);
        }
        for (const auto& [name, node] : list.Nodes)
            if (node == release.Node)
                listed[name] = node;
        EXPECT_EQ(std::vector<std::string>(), Differences(frozen, listed))
            << "exports-" << release.Number << ".txt / " << release.Node << " in qvt/exports.map";
    }
}

// The declarations each release shipped (qvt/declarations-<major>.<minor>.txt)
// stand in the header unchanged, save for the names of parameters: a changed
// type of a parameter, of a result or of a typedef fails here, whatever the
// library exports. Every function of a release's names has its declaration.
TEST(QvtExports, ReleasedDeclarationsStandUnchanged)
{
    const std::map<std::string, std::string> header = Declarations(ReadFile(SourcePath("qvt/include/qvt.h")));
    ASSERT_LE(13u, header.size());
    for (const Release& release : Releases()) {
        const std::string file = "declarations-" + release.Number + ".txt";
        std::string text;
        for (const std::string& line : FrozenLines(file))
            text += line + "\n";
        const std::map<std::string, std::string> frozen = Declarations(text);
        for (const std::string& name : FrozenLines("exports-" + release.Number + ".txt"))
            EXPECT_EQ(1u, frozen.count(name)) << file << " does not declare " << name;
        for (const auto& [name, declaration] : frozen) {
            const auto it = header.find(name);
            EXPECT_TRUE(it != header.end() && it->second == declaration)
                << name << ": " << file << " `" << declaration << "`, qvt.h "
                << (it == header.end() ? std::string("nothing") : "`" + it->second + "`");
        }
    }
}

// The numbers each release shipped (qvt/constants-<major>.<minor>.txt) keep
// their values in the header: a caller compiled against the release passes
// them as written, so a changed value, or a constant dropped, fails here.
TEST(QvtExports, ReleasedConstantsKeepTheirValues)
{
    const std::map<std::string, long long> header = Constants(ReadFile(SourcePath("qvt/include/qvt.h")), true);
    ASSERT_FALSE(header.empty());
    for (const Release& release : Releases()) {
        const std::string file = "constants-" + release.Number + ".txt";
        std::string text;
        for (const std::string& line : FrozenLines(file))
            text += line + "\n";
        const std::map<std::string, long long> frozen = Constants(text, false);
        EXPECT_EQ(FrozenLines(file).size(), frozen.size()) << file << " holds a line that is no name and value";
        EXPECT_LT(0u, frozen.size()) << "qvt/" << file << " lists no constant";
        for (const auto& [name, value] : frozen) {
            const auto it = header.find(name);
            EXPECT_TRUE(it != header.end() && it->second == value)
                << name << ": " << file << " " << value << ", qvt.h "
                << (it == header.end() ? std::string("nothing") : std::to_string(it->second));
        }
    }
}

// A frozen list is never edited, not even together with the header, the
// export list and the library: each list's fingerprint (FNV-1a of its lines
// other than comments, each ended by a newline, as scripts/freeze-release.py
// prints it when it writes the list) is held here, a row added at each
// release and never changed.
TEST(QvtExports, FrozenListsAreNeverEdited)
{
    const std::map<std::string, std::string> fingerprints = {
        {"exports-3.0.txt", "64eee887e03128ae"},
        {"declarations-3.0.txt", "cf74fc97af50ab5a"},
        {"constants-3.0.txt", "81acd8854728ec66"},
    };
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(SourcePath("qvt"))) {
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, std::regex(R"((exports|declarations|constants)-\d+\.\d+\.txt)")))
            files.insert(file);
    }
    for (const auto& [file, fingerprint] : fingerprints)
        EXPECT_EQ(1u, files.count(file)) << "qvt/" << file << " is gone";
    for (const std::string& file : files) {
        const auto it = fingerprints.find(file);
        EXPECT_TRUE(it != fingerprints.end()) << "qvt/" << file << " has no fingerprint here";
        if (it == fingerprints.end())
            continue;
        std::uint64_t value = 0xcbf29ce484222325u;
        for (const std::string& line : FrozenLines(file))
            for (const unsigned char byte : line + "\n")
                value = (value ^ byte) * 0x100000001b3u;
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(value));
        EXPECT_EQ(it->second, std::string(hex)) << "qvt/" << file << " was edited after its release";
    }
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
