#pragma once
// Helpers of the tests of writing and saving low-level documents: documents
// over strings the test keeps, a one-page document written through the
// library's own writer, and qpdf and mutool run over the bytes as
// independent readers.
#include <gtest/gtest.h>

#include <string>

#include <boost/make_shared.hpp>

#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

typedef boost::shared_ptr<std::string> Bytes;

// A writable stream over the string; the stream keeps the string alive.
inline IO::Stream::Ptr StringStream(const Bytes& bytes)
{
    return IO::Stream::Ptr(new IO::StringBuffer(*bytes), [bytes](IO::Stream* s) { delete s; });
}

inline PDFFormat Format(PDFVersion version, bool crtStream, bool compressed)
{
    PDFFormat format;
    format.Version = version;
    format.CRTStream = crtStream;
    format.Compressed = compressed;
    return format;
}

// A new document written into `bytes`, which must be empty.
inline boost::shared_ptr<Document> NewDocument(const Bytes& bytes, const PDFFormat& format,
                                               SecurityHandler::Ptr handler = SecurityHandler::Ptr(),
                                               std::size_t undoLimit = 0, const Options& options = Options())
{
    return boost::shared_ptr<Document>(new Document(StringStream(bytes), false, format, handler, ObjID(), ObjID(),
                                                    std::string(), std::string(), undoLimit, options));
}

// An existing file, opened for saving in place.
inline boost::shared_ptr<Document> OpenWritable(const Bytes& bytes,
                                                SecurityHandler::Ptr handler = SecurityHandler::Ptr(),
                                                std::size_t undoLimit = 0, bool strict = false)
{
    return boost::shared_ptr<Document>(
        new Document(StringStream(bytes), strict, handler, undoLimit, Options(), nullptr));
}

inline ObjectPtr Stream(const std::string& entries, const std::string& data)
{
    ObjectPtr stream = Parse("<< " + entries + " >>");
    stream->type = Object::Stream;
    stream->text = data;
    return stream;
}

// The text of the last section a save wrote: from its offset to the tail.
inline std::string LastSection(const std::string& file)
{
    const std::size_t tail = file.rfind("\r\nstartxref ");
    if (tail == std::string::npos)
        return std::string();
    const std::int64_t offset = std::stoll(file.substr(tail + 12));
    return file.substr(static_cast<std::size_t>(offset), tail - static_cast<std::size_t>(offset));
}

// The trailer of the last classic section.
inline ObjectPtr LastTrailer(const std::string& file)
{
    const std::string section = LastSection(file);
    return Parse(section.substr(section.find("trailer\r\n") + 9));
}

inline std::int64_t LastTrailerPrev(const std::string& file)
{
    const ConstObjectPtr prev = LastTrailer(file)->dictionary.Get("Prev");
    return prev ? prev->ToInt() : -1;
}

// Catalog, page tree, one page and its content stream, written through
// WriteIndirectObject; returns the ids of pages, page and contents.
struct OnePage {
    ObjID pages, page, contents;
};
inline OnePage WriteOnePage(Document& doc, const std::string& content = "0 0 m 200 200 l S")
{
    OnePage ids;
    ids.pages = doc.CreateIndirectObject();
    ids.page = doc.CreateIndirectObject();
    ids.contents = doc.CreateIndirectObject();
    const auto ref = [](const ObjID& id) { return std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " R"; };
    doc.WriteIndirectObject(doc.GetCatalogObjID(), *Parse("<< /Type /Catalog /Pages " + ref(ids.pages) + " >>"));
    doc.WriteIndirectObject(ids.pages, *Parse("<< /Type /Pages /Kids [" + ref(ids.page) + "] /Count 1 >>"));
    doc.WriteIndirectObject(ids.page, *Parse("<< /Type /Page /Parent " + ref(ids.pages) +
                                             " /MediaBox [0 0 300 300] /Contents " + ref(ids.contents) + " >>"));
    ObjectPtr stream = Stream("", content);
    doc.EncodeIndirectObject(*stream, nullptr, false);
    doc.WriteIndirectObject(ids.contents, *stream);
    return ids;
}

// qpdf and mutool over bytes kept in a scratch file.
class PeerReaders {
public:
    explicit PeerReaders(const std::string& bytes, const std::string& name = "file.pdf")
        : m_Path((m_Dir.Path() / name).string())
    {
        WriteFile(m_Path, bytes);
    }

    const std::string& Path() const { return m_Path; }

    // Exit status of "qpdf --check" (0 clean, 3 warnings, 2 errors) and its
    // output with standard error.
    int QpdfCheck(std::string* output = nullptr, const std::string& password = std::string()) const
    {
        return Run("qpdf" + PasswordArgument(password) + " --check '" + m_Path + "' 2>&1", output);
    }
    // One object as qpdf shows it, stream data decoded when asked.
    std::string QpdfObject(const std::string& which, bool streamData = false,
                           const std::string& password = std::string()) const
    {
        std::string output;
        Run("qpdf" + PasswordArgument(password) + " --show-object=" + which +
                (streamData ? " --filtered-stream-data" : "") + " '" + m_Path + "' 2>/dev/null",
            &output);
        while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
            output.pop_back();
        return output;
    }
    // Exit status of "mutool show" of an object, its stream data decoded
    // and nothing else with `binary`.
    int MutoolShow(const std::string& what, std::string* output, const std::string& password = std::string(),
                   bool binary = false) const
    {
        const std::string option =
            (binary ? " -b" : "") + (password.empty() ? std::string() : " -p '" + password + "'");
        return Run("mutool show" + option + " '" + m_Path + "' " + what + " 2>/dev/null", output);
    }

    static int Run(const std::string& command, std::string* output)
    {
        bool ok = false;
        std::string text = RunCommand(command + "; echo \"rc=$?\"", &ok);
        const std::size_t marker = text.rfind("rc=");
        int status = -1;
        if (marker != std::string::npos) {
            status = std::atoi(text.c_str() + marker + 3);
            text.erase(marker);
        }
        if (output)
            *output = text;
        return status;
    }

private:
    static std::string PasswordArgument(const std::string& password)
    {
        return password.empty() ? std::string() : " --password='" + password + "'";
    }

    PDL::Testing::ScratchDir m_Dir;
    std::string m_Path;
};

// A stream over another that refuses writes reaching past a set length, as
// a full disk would.
class FailingStream : public IO::Stream {
public:
    explicit FailingStream(IO::Stream::Ptr inner) : m_Inner(inner) {}

    // Writes ending beyond `limit` bytes fail; -1 lets every write through.
    std::int64_t m_Limit = -1;
    // Writes over bytes already in the stream fail.
    bool m_FailOverwrites = false;

    char GetChar(std::int64_t p) const override { return m_Inner->GetChar(p); }
    void GetChars(std::int64_t p, size_t n, std::string& out) const override { m_Inner->GetChars(p, n, out); }
    void GetChars(std::int64_t p, size_t n, char* out) const override { m_Inner->GetChars(p, n, out); }
    std::int64_t GetLength() const override { return m_Inner->GetLength(); }
    std::int64_t FindString(const std::string& text, std::int64_t first, std::int64_t last,
                            Direction direction) const override
    {
        return m_Inner->FindString(text, first, last, direction);
    }
    void PutChar(std::int64_t p, char c) override
    {
        Check(p, 1);
        m_Inner->PutChar(p, c);
    }
    void PutChars(std::int64_t p, const std::string& text) override
    {
        Check(p, text.size());
        m_Inner->PutChars(p, text);
    }
    void PutChars(std::int64_t p, const char* data, size_t n) override
    {
        Check(p, n);
        m_Inner->PutChars(p, data, n);
    }
    bool IsReadOnly() const override { return m_Inner->IsReadOnly(); }
    bool Resize(std::int64_t size, char fill) override { return m_Inner->Resize(size, fill); }

private:
    void Check(std::int64_t p, size_t n) const
    {
        if ((m_Limit >= 0 && p + static_cast<std::int64_t>(n) > m_Limit) ||
            (m_FailOverwrites && p < m_Inner->GetLength()))
            PDL_THROW(ERR_FILE_IO);
    }
    IO::Stream::Ptr m_Inner;
};

inline bool HaveMutool()
{
    bool ok = false;
    RunCommand("mutool -v >/dev/null 2>&1", &ok);
    return ok;
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
