#pragma once
// Shared helpers of the low-level document tests: the layer started per test,
// a builder of small PDF files whose offsets, lengths and cross-reference
// sections it computes itself, and access to qpdf as an independent reader.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Error.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// Readable ids in test failures.
inline void PrintTo(const ObjID& id, std::ostream* out) { *out << id.objNo << " " << id.genNo; }

namespace Testing {

// The low-level layer started for each test.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr, 65536).empty());
    }
    void TearDown() override { EXPECT_TRUE(UnInitialize().empty()); }

    PDL::Testing::ScratchDir m_Res;
    PDL::Testing::ScratchDir m_Temp;
};

// The low-level layer started with a hook that keeps the code and the first
// data value of every warning reported, one text each.
class WarningsTest : public DocumentTest {
protected:
    struct Hook : WarningHandler {
        void OnWarnings(const CEL::Errors& warnings) override
        {
            for (const CEL::Error& warning : warnings) {
                const std::wstring data = warning.GetData(0);
                texts.push_back(warning.GetCode() + " " + std::string(data.begin(), data.end()));
            }
        }
        std::vector<std::string> texts;
    };
    void SetUp() override
    {
        // Static: the hook may stay registered after the test.
        static Hook hook;
        m_Hook = &hook;
        m_Hook->texts.clear();
        ASSERT_TRUE(Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, m_Hook, 65536).empty());
    }
    std::vector<std::string>& Warnings() { return m_Hook->texts; }
    Hook* m_Hook = nullptr;
};

inline std::string Code(ErrorCode code) { return GetErrorCodeString(code); }

// A test name made of a text: letters and digits kept, anything else "_",
// and nothing from the first dot on (a file's extension).
inline std::string TestNameOf(const char* text)
{
    std::string name;
    for (const char* p = text; *p && *p != '.'; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// Code text of the last entry thrown, "" when nothing is thrown.
template <class Callable>
std::string LastCode(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors.empty() ? std::string("empty list") : errors.back().GetCode();
    } catch (const std::exception& e) {
        return std::string("std exception: ") + e.what();
    }
    return "";
}

template <class Callable>
CEL::Errors ErrorsOf(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    ADD_FAILURE() << "nothing thrown";
    return CEL::Errors();
}

inline Options DefaultOptions()
{
    return Options();
}

// Opens a document over a copy of `bytes`.
inline boost::shared_ptr<Document> OpenBytes(const std::string& bytes, bool strict = false,
                                             const Options& options = Options(),
                                             SecurityHandler::Ptr handler = SecurityHandler::Ptr(),
                                             CEL::ProgressMonitor* monitor = nullptr)
{
    // The stream refers to the string; the deleter keeps it alive with the stream.
    boost::shared_ptr<std::string> data(new std::string(bytes));
    IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
    return boost::shared_ptr<Document>(new Document(stream, strict, handler, 0, options, monitor));
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string DataFile(const std::string& name) { return std::string(QVT_TEST_DATA_DIR) + "/" + name; }

// One object parsed from text, references folded.
inline ObjectPtr Parse(const std::string& text)
{
    // The reader needs a byte after a reference's "R" to fold it.
    const boost::shared_ptr<std::string> data(new std::string(text + "\n"));
    IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(*data), [data](const IO::InputStream* s) { delete s; });
    Reader reader(stream, nullptr, 7, false);
    return reader.Read(false, true);
}

// Builder of small PDF files. Objects are appended as text; the builder
// records where each one starts and writes cross-reference sections (tables
// or uncompressed streams) for the objects added since the previous section.
class PdfText {
public:
    // `prefix` goes before the header; offsets count from the first byte.
    explicit PdfText(const std::string& version = "1.4", const std::string& prefix = "")
    {
        m_Text = prefix + "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
    }

    PdfText& Raw(const std::string& text)
    {
        m_Text += text;
        return *this;
    }
    PdfText& Obj(ObjNo number, const std::string& body, std::uint16_t generation = 0)
    {
        Record(number, generation);
        m_Text += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
        return *this;
    }
    // A stream object; /Length is added to the entries.
    PdfText& Stream(ObjNo number, const std::string& entries, const std::string& data, std::uint16_t generation = 0)
    {
        return Obj(number, StreamBody(entries, data), generation);
    }
    static std::string StreamBody(const std::string& entries, const std::string& data)
    {
        return "<< " + entries + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
    }
    // An object stream holding the given objects, in order, uncompressed
    // unless `flate`.
    PdfText& ObjStm(ObjNo number, const std::vector<std::pair<ObjNo, std::string>>& objects,
                    const std::string& extraEntries = "", bool flate = false)
    {
        std::string index, body;
        std::uint32_t i = 0;
        for (const std::pair<ObjNo, std::string>& object : objects) {
            index += std::to_string(object.first) + " " + std::to_string(body.size()) + " ";
            body += object.second + "\n";
            m_Compressed[object.first] = std::make_pair(number, i++);
            m_Pending.insert(object.first);
        }
        std::string data = index + body;
        if (flate)
            Filter::FlateEncode(data);
        return Stream(number,
                      "/Type /ObjStm /N " + std::to_string(objects.size()) + " /First " +
                          std::to_string(index.size()) + (flate ? " /Filter /FlateDecode " : " ") + extraEntries,
                      data);
    }

    // Lists `number` in the next cross-reference stream as the object at
    // `index` of object stream `container`, whatever was added for it.
    PdfText& Compressed(ObjNo number, ObjNo container, std::uint32_t index)
    {
        m_Compressed[number] = std::make_pair(container, index);
        m_Pending.insert(number);
        return *this;
    }
    // Lists `number` in the next section as free, the next object of the
    // number to carry `generation`.
    PdfText& Free(ObjNo number, std::uint16_t generation)
    {
        m_Compressed.erase(number);
        m_Freed[number] = generation;
        m_Pending.insert(number);
        return *this;
    }

    // A classic table of the objects added since the last section, its
    // trailer (with /Prev to the previous section), "startxref" and "%%EOF".
    PdfText& XRef(const std::string& trailerEntries, bool withEOF = true)
    {
        const std::int64_t at = static_cast<std::int64_t>(m_Text.size());
        m_Text += "xref\n";
        std::vector<ObjNo> numbers(m_Pending.begin(), m_Pending.end());
        if (m_Sections.empty())
            numbers.insert(numbers.begin(), 0);
        for (std::size_t i = 0; i < numbers.size();) {
            std::size_t j = i;
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                ++j;
            m_Text += std::to_string(numbers[i]) + " " + std::to_string(j - i + 1) + "\n";
            for (std::size_t k = i; k <= j; ++k)
                m_Text += TableLine(numbers[k]);
            i = j + 1;
        }
        m_Text += "trailer\n<< " + trailerEntries + PrevEntry() + " >>\n";
        FinishSection(at, withEOF);
        return *this;
    }

    // An uncompressed cross-reference stream (W [1 4 2]) as object `number`
    // of the objects added since the last section, itself included.
    PdfText& XRefStream(ObjNo number, const std::string& entries, bool withEOF = true)
    {
        const std::int64_t at = XRefStreamObject(number, entries, true);
        FinishSection(at, withEOF);
        return *this;
    }
    // The same object without "startxref", for the XRefStm of a hybrid file.
    std::int64_t XRefStreamObject(ObjNo number, const std::string& entries, bool chained)
    {
        const std::int64_t at = static_cast<std::int64_t>(m_Text.size());
        Record(number, 0);
        std::vector<ObjNo> numbers(m_Pending.begin(), m_Pending.end());
        if (m_Sections.empty())
            numbers.insert(numbers.begin(), 0);
        std::string index, data;
        for (std::size_t i = 0; i < numbers.size();) {
            std::size_t j = i;
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                ++j;
            index += std::to_string(numbers[i]) + " " + std::to_string(j - i + 1) + " ";
            for (std::size_t k = i; k <= j; ++k)
                data += StreamEntry(numbers[k]);
            i = j + 1;
        }
        m_Pending.clear();
        const std::string body = StreamBody("/Type /XRef /W [1 4 2] /Index [" + index + "] " + entries +
                                                (chained ? PrevEntry() : std::string()),
                                            data);
        m_Text += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        return at;
    }

    std::int64_t Offset(ObjNo number) const { return m_Offsets.at(number); }
    std::int64_t LastSection() const { return m_Sections.empty() ? -1 : m_Sections.back(); }
    const std::string& Text() const { return m_Text; }
    std::string& Text() { return m_Text; }

    static std::string TableLine(std::int64_t offset, std::uint32_t generation, char kind)
    {
        char line[32];
        std::snprintf(line, sizeof(line), "%010lld %05u %c \n", static_cast<long long>(offset), generation, kind);
        return line;
    }

private:
    void Record(ObjNo number, std::uint16_t generation)
    {
        m_Offsets[number] = static_cast<std::int64_t>(m_Text.size());
        m_Generations[number] = generation;
        m_Compressed.erase(number);
        m_Freed.erase(number);
        m_Pending.insert(number);
    }
    std::string TableLine(ObjNo number) const
    {
        if (number == 0)
            return TableLine(0, 65535, 'f');
        if (m_Freed.count(number))
            return TableLine(0, m_Freed.at(number), 'f');
        return TableLine(m_Offsets.at(number), m_Generations.at(number), 'n');
    }
    std::string StreamEntry(ObjNo number) const
    {
        std::uint8_t type = 1;
        std::uint64_t field2 = 0, field3 = 0;
        if (number == 0) {
            type = 0;
            field3 = 65535;
        } else if (m_Freed.count(number)) {
            type = 0;
            field3 = m_Freed.at(number);
        } else if (m_Compressed.count(number)) {
            type = 2;
            field2 = m_Compressed.at(number).first;
            field3 = m_Compressed.at(number).second;
        } else {
            field2 = static_cast<std::uint64_t>(m_Offsets.at(number));
            field3 = m_Generations.at(number);
        }
        std::string entry(1, static_cast<char>(type));
        for (int shift = 24; shift >= 0; shift -= 8)
            entry += static_cast<char>((field2 >> shift) & 0xFF);
        entry += static_cast<char>((field3 >> 8) & 0xFF);
        entry += static_cast<char>(field3 & 0xFF);
        return entry;
    }
    std::string PrevEntry() const
    {
        return m_Sections.empty() ? std::string() : " /Prev " + std::to_string(m_Sections.back());
    }
    void FinishSection(std::int64_t at, bool withEOF)
    {
        m_Sections.push_back(at);
        m_Pending.clear();
        if (withEOF)
            m_Text += "startxref\n" + std::to_string(at) + "\n%%EOF\n";
    }

    std::string m_Text;
    std::map<ObjNo, std::int64_t> m_Offsets;
    std::map<ObjNo, std::uint16_t> m_Generations;
    std::map<ObjNo, std::pair<ObjNo, std::uint32_t>> m_Compressed;
    std::map<ObjNo, std::uint16_t> m_Freed;
    std::set<ObjNo> m_Pending;
    std::vector<std::int64_t> m_Sections;
};

// A three-object document: catalog 1, pages 2, page 3, information 4.
inline PdfText SimpleDocument(const std::string& version = "1.4")
{
    PdfText pdf(version);
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Producer (test) >>")
        .XRef("/Size 5 /Root 1 0 R /Info 4 0 R");
    return pdf;
}

// Runs a command line and returns its standard output; `ok` tells whether it
// exited with 0.
inline std::string RunCommand(const std::string& command, bool* ok = nullptr)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok)
            *ok = false;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    if (ok)
        *ok = status == 0;
    return output;
}

// The file's bytes followed by the inflated data of every stream that
// inflates: the text a reader of the file sees without a password.
inline std::string WithStreamsInflated(const std::string& bytes)
{
    std::string all = bytes;
    for (std::size_t at = bytes.find("stream"); at != std::string::npos; at = bytes.find("stream", at + 1)) {
        if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0)
            continue;
        std::size_t begin = at + 6;
        if (begin < bytes.size() && bytes[begin] == '\r')
            ++begin;
        if (begin < bytes.size() && bytes[begin] == '\n')
            ++begin;
        const std::size_t end = bytes.find("endstream", begin);
        std::string data = bytes.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        try {
            Filter::FlateDecode(data);
            all += data;
        } catch (const CEL::Errors&) {
        }
    }
    return all;
}

inline bool HaveQpdf()
{
    bool ok = false;
    RunCommand("qpdf --version >/dev/null 2>&1", &ok);
    return ok;
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
