/*
 * Turns PDF objects into file bytes and moves such bytes between memory, disk and shell commands.
 * AssemblePdf passes each object and the trailer through Serialize and notes offsets as the text
 * grows, so its cross-reference table matches the bytes it returns. The fixture starts the layer
 * before a test body and stops it afterwards.
 */
#pragma once
// Shared helpers of the encryption tests: the low-level layer started per
// test, qpdf run as an independent reader and writer of encrypted files,
// parsing and serializing objects, and a small assembler of PDF files from
// objects.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectTextSupport.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/Writer.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace Testing {

// GoogleTest builds a new fixture for each test, so the directory members are constructed before
// SetUp and destroyed after TearDown.
class CryptoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty result means success. A failed ASSERT here skips the test body, but TearDown
        // still runs.
        ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr, 4096).empty());
    }
    void TearDown() override { EXPECT_TRUE(COS::UnInitialize().empty()); }

    std::string Path(const std::string& name) const { return (m_Work.Path() / name).string(); }

    ScratchDir m_Res;
    ScratchDir m_Temp;
    ScratchDir m_Work;
};

inline std::string Code(ErrorCode code)
{
    return GetErrorCodeString(code);
}

// Runs a shell command; its exit status, and its standard output in `output`.
inline int Run(const std::string& command, std::string* output = nullptr)
{
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    // Reads to the end even when the caller wants no output, since a child blocked on a full pipe
    // would never exit.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        text.append(buffer, n);
    const int status = pclose(pipe);
    if (output)
        *output = text;
    // A shell ended by a signal has no exit status and gives -1, like a failed popen.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HaveQpdf()
{
    return Run("qpdf --version") == 0;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline std::string Serialize(const COS::Object& object)
{
    std::string out;
    // The writer fills `out` through this stream, so `out` must outlive it.
    COS::Writer writer(IO::Stream::Ptr(new IO::StringBuffer(out)), 7);
    writer.Write(object, nullptr);
    return out;
}

// A classic PDF file of the given objects (numbers 1..n, generation 0) and
// trailer entries.
inline std::string AssemblePdf(const std::string& version, const std::map<COS::ObjNo, COS::ObjectPtr>& objects,
                               const COS::Object& trailer)
{
    std::string file = "%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n";
    std::map<COS::ObjNo, size_t> offsets;
    COS::ObjNo highest = 0;
    for (const auto& item : objects) {
        // Taken before the append, so the offset points at the object number's first digit.
        offsets[item.first] = file.size();
        file += std::to_string(item.first) + " 0 obj\n" + Serialize(*item.second) + "\nendobj\n";
        highest = item.first;
    }
    const size_t xref = file.size();
    // The count includes entry 0: objects 1 and 3 give "0 4", with 2 listed as free. Each entry
    // must be exactly 20 bytes, line end included, because readers find entries by multiplying.
    file += "xref\n0 " + std::to_string(highest + 1) + "\n0000000000 65535 f \n";
    for (COS::ObjNo n = 1; n <= highest; ++n) {
        char line[32];
        const auto found = offsets.find(n);
        if (found == offsets.end())
            std::snprintf(line, sizeof(line), "0000000000 00001 f \n");
        else
            std::snprintf(line, sizeof(line), "%010zu 00000 n \n", found->second);
        file += line;
    }
    // The caller's trailer is const, so Size goes into a copy, replacing one already there.
    COS::Object fullTrailer(trailer);
    fullTrailer.dictionary.Set("Size", COS::ObjectPtr(new COS::Object(static_cast<long long>(highest + 1))));
    file += "trailer\n" + Serialize(fullTrailer) + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
