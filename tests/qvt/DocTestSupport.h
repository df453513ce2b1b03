#pragma once
// Shared pieces of the document tests of the C interface: a started library
// with a scratch folder, result checks, and the outside readers (qpdf,
// pdftotext) that judge what we write.
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QvtTestSupport.h"
#include "qvt/include/qvt.h"

namespace QvtTest {

// The description of a failed call (closing its error object), or "" for success.
inline std::string Failure(QVTError error)
{
    if (!error)
        return "";
    Owned owned(error);
    const std::wstring text = Description(error, true);
    return std::string(text.begin(), text.end());
}

// The code and data values of a failed call's last entry, which it closes.
struct Outcome {
    int code = 0;
    int entries = 0;
    std::wstring data[4];
};

inline Outcome Take(QVTError error)
{
    Outcome outcome;
    if (!error)
        return outcome;
    Owned owned(error);
    outcome.entries = Count(error);
    const int last = outcome.entries - 1;
    outcome.code = Code(error, last);
    for (int i = 0; i < 4; ++i)
        outcome.data[i] = Data(error, last, i);
    return outcome;
}

// The code and first `data` data texts of a call, which it closes; "ok" for
// success.
inline std::string Result(QVTError error, int data = 2)
{
    const Outcome outcome = Take(error);
    if (!outcome.code)
        return "ok";
    std::string out = std::to_string(outcome.code);
    // The data of a standard exception is its what() text.
    if (outcome.code == 4001)
        return out;
    for (int i = 0; i < data; ++i)
        if (outcome.data[i] != L"<null>")
            out += " " + std::string(outcome.data[i].begin(), outcome.data[i].end());
    return out;
}

// stdout of a shell command.
inline std::string Shell(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    return out;
}

inline std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

inline int QpdfPages(const std::string& path, const std::string& password = "")
{
    const std::string pw = password.empty() ? "" : " --password=" + Quote(password);
    return std::atoi(Shell("qpdf" + pw + " --show-npages " + Quote(path) + " 2>/dev/null").c_str());
}

// True when qpdf finds no error (warnings allowed).
inline bool QpdfAccepts(const std::string& path)
{
    const std::string out = Shell("qpdf --check " + Quote(path) + " >/dev/null 2>&1; echo $?");
    return out == "0\n" || out == "3\n";
}

// The value pdfinfo shows for a field ("Title", "Creator", ...); "" when absent.
inline std::string PdfInfo(const std::string& path, const std::string& field)
{
    std::stringstream lines(Shell("pdfinfo " + Quote(path) + " 2>/dev/null"));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, field.size() + 1, field + ":") != 0)
            continue;
        const std::size_t begin = line.find_first_not_of(' ', field.size() + 1);
        return begin == std::string::npos ? "" : line.substr(begin);
    }
    return "";
}

// The text of each page as pdftotext reads it, trimmed.
inline std::vector<std::string> PageTexts(const std::string& path)
{
    const std::string all = Shell("pdftotext -q " + Quote(path) + " - 2>/dev/null");
    std::vector<std::string> pages;
    std::stringstream stream(all);
    std::string page;
    while (std::getline(stream, page, '\f')) {
        const std::size_t begin = page.find_first_not_of(" \n");
        const std::size_t end = page.find_last_not_of(" \n");
        pages.push_back(begin == std::string::npos ? "" : page.substr(begin, end - begin + 1));
    }
    return pages;
}

// An object of a file as qpdf shows it: "trailer", or an object number.
inline std::string QpdfObject(const std::string& path, const std::string& object)
{
    return Shell("qpdf --show-object=" + object + " " + Quote(path) + " 2>/dev/null");
}

// The object number a dictionary's entry refers to ("/Info 2 0 R" gives "2").
inline std::string Referenced(const std::string& dictionary, const std::string& key)
{
    std::smatch found;
    return std::regex_search(dictionary, found, std::regex("/" + key + " ([0-9]+) 0 R")) ? found[1].str() : "";
}

// The string value of a dictionary's entry as qpdf writes it, a literal or a
// hexadecimal string with its delimiters; "" when there is none.
inline std::string StringEntry(const std::string& dictionary, const std::string& key)
{
    std::smatch found;
    const std::regex value("/" + key + " (\\((?:\\\\.|[^\\\\)])*\\)|<[0-9a-fA-F]*>)");
    return std::regex_search(dictionary, found, value) ? found[1].str() : "";
}

// The information dictionary of a file as qpdf shows it.
inline std::string InfoDictionary(const std::string& path)
{
    return QpdfObject(path, Referenced(QpdfObject(path, "trailer"), "Info"));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string TestData(const std::string& name)
{
    return std::string(QVT_TEST_DATA_DIR) + "/" + name;
}

// A 30-page file whose page n shows "Potato n-1".
inline std::string PotatoFile()
{
    return TestData("qpdf-page-labels-and-outlines.pdf");
}

class DocTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Failure(QVTInitialize()), "");
        char pattern[] = "/tmp/qvt-doc-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
    }
    void TearDown() override
    {
        QVTUninitialize();
        Shell("rm -rf " + Quote(m_Dir));
    }

    std::string Scratch(const std::string& name) const { return m_Dir + "/" + name; }

    Owned Open(const std::string& path, const char* password = nullptr, QVTBool readOnly = 1, int undoDepth = 0)
    {
        QVTDocument document = nullptr;
        const std::string failure =
            Failure(QVTDocOpenFromFile(path.c_str(), readOnly, undoDepth, 0, password, &document, nullptr, nullptr));
        EXPECT_EQ(failure, "") << path;
        return Owned(document);
    }

    // Opens a copy of `bytes`; the caller's string may go right after.
    static Owned OpenBytes(const std::string& bytes, QVTBool readOnly = 0)
    {
        QVTDocument document = nullptr;
        EXPECT_EQ(Failure(QVTDocOpenFromMemory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<int>(bytes.size()), readOnly, 0, 0, nullptr, &document,
                                               nullptr, nullptr)),
                  "");
        return Owned(document);
    }

    // The bytes of a memory object, which it closes.
    static std::string TakeBytes(QVTMemory memory)
    {
        Owned owned(memory);
        const unsigned char* bytes = nullptr;
        int length = 0;
        EXPECT_EQ(Failure(QVTMemGetBytes(memory, &bytes)), "");
        EXPECT_EQ(Failure(QVTMemGetLen(memory, &length)), "");
        return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    }

    // A new file in the scratch folder; returns its path.
    std::string WriteScratch(const std::string& name, const std::string& bytes) const
    {
        const std::string path = Scratch(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static int Pages(QVTDocument document)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTDocGetNumOfPages(document, &count)), "");
        return count;
    }

    // Our writer's one-page file with the title "t", altered as QdfVariant
    // does.
    std::string AlteredFile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& edits)
    {
        QVTDocument raw = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        Owned document(raw);
        EXPECT_EQ(Failure(QVTDocSetTitle(raw, L"t")), "");
        return QdfVariant(SaveCopy(raw, name + ".base"), name, edits);
    }

    // The file at `base` rewritten by qpdf in its QDF form, each `from` text
    // (every occurrence with `everywhere`, else the first) replaced by its
    // `to`, then put right by fix-qdf. Returns its path in the scratch folder.
    std::string QdfVariant(const std::string& base, const std::string& name,
                           const std::vector<std::pair<std::string, std::string>>& edits, bool everywhere = false)
    {
        const std::string qdf = Scratch(name + ".qdf");
        Shell("qpdf --qdf --object-streams=disable " + Quote(base) + " " + Quote(qdf));
        std::string text = ReadFile(qdf);
        for (const auto& edit : edits) {
            std::size_t at = text.find(edit.first);
            EXPECT_NE(at, std::string::npos) << edit.first;
            while (at != std::string::npos) {
                text.replace(at, edit.first.size(), edit.second);
                at = everywhere ? text.find(edit.first, at + edit.second.size()) : std::string::npos;
            }
        }
        const std::string edited = WriteScratch(name + ".edited", text);
        const std::string path = Scratch(name);
        Shell("fix-qdf " + Quote(edited) + " > " + Quote(path));
        return path;
    }

    // The open action of a saved file, read back through a new document.
    Owned OpenActionOf(const std::string& path, Owned& document)
    {
        document = Open(path);
        QVTDestination destination = nullptr;
        QVTAction action = nullptr;
        EXPECT_EQ(Failure(QVTDocGetOpenAction(document.get(), &destination, &action)), "");
        Owned ownedDestination(destination);
        return Owned(action);
    }

    // Saves to a new file in the scratch folder and returns its path.
    std::string SaveCopy(QVTDocument document, const std::string& name)
    {
        const std::string path = Scratch(name);
        EXPECT_EQ(Failure(QVTDocSaveToFile(document, path.c_str(), nullptr, nullptr)), "");
        return path;
    }

    std::string m_Dir;
};

} // namespace QvtTest
