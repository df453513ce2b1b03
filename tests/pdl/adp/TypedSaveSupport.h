#pragma once
// Shared helpers of the tests of undo and redo, saving and copying: documents
// over files, memory or read-only bytes with an undo depth, a small test file,
// a dictionary whose serialization fails on demand, a counting synchronizer,
// and qpdf as the independent reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/document/SnapshotSynchronizer.h"
#include "pdl/io/File.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

using COS::Testing::ReadFile;
using COS::Testing::RunCommand;
using COS::Testing::WriteFile;

// Catalog 1, pages 2, page 3, information 4, a dictionary 5 and an ASCIIHex
// stream 6 ("Hello") that nothing refers to.
inline PdfText SmallDocument(const std::string& version = "1.4")
{
    PdfText pdf(version);
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Producer (test) >>")
        .Obj(5, "<< /A 0 >>")
        .Stream(6, "/Filter /ASCIIHexDecode", "48656c6c6f>")
        .XRef("/Size 7 /Root 1 0 R /Info 4 0 R");
    return pdf;
}

// A document over read-only bytes.
inline std::unique_ptr<Document> OpenBytes(const std::string& bytes, std::size_t undoLimit,
                                           COS::SecurityHandler::Ptr handler = COS::SecurityHandler::Ptr())
{
    boost::shared_ptr<std::string> data(new std::string(bytes));
    IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
    return std::unique_ptr<Document>(new Document(stream, handler, undoLimit, nullptr));
}

// A file stream (for update, or read-only) over an existing file.
inline IO::Stream::Ptr FileStream(const std::string& path, bool readOnly = false)
{
    return IO::Stream::Ptr(new IO::File(std::wstring(path.begin(), path.end()), false, readOnly));
}

// A new, empty file stream.
inline IO::Stream::Ptr NewFileStream(const std::string& path)
{
    return IO::Stream::Ptr(new IO::File(std::wstring(path.begin(), path.end()), true, false));
}

// A dictionary like TestDict whose serialization fails while it holds /Fail.
class FailingDict : public TestDict {
public:
    using TestDict::TestDict;
    COS::ObjectPtr SaveSerialize() const override
    {
        if (m_Object.dictionary.Get("Fail"))
            PDL_THROW(ERR_FILE_IO);
        return TestDict::SaveSerialize();
    }
};
typedef Memory::SwapablePtr<FailingDict> FailingDictPtr;

// Counts the notifications and empties the document's redo steps, as the
// document core does.
class CountingSynchronizer : public SnapshotSynchronizer {
public:
    explicit CountingSynchronizer(Document& document) : m_Document(document) {}
    void OnStateChange() override
    {
        ++m_Calls;
        m_Document.ClearRedoStack();
    }
    int m_Calls = 0;

private:
    Document& m_Document;
};

inline COS::ObjectPtr Reference(const COS::ObjID& id)
{
    return COS::ObjectPtr(new COS::Object(id));
}

// Gives a new document a catalog with a page tree of one page.
inline void BuildPages(Document& doc)
{
    TestDictPtr page(new TestDict());
    TestDictPtr pages(new TestDict());
    doc.AddNewObject(pages);
    doc.AddNewObject(page);
    COS::Dictionary& p = page->m_Object.dictionary;
    p.Set("Type", COS::ObjectPtr(new COS::Object(std::string("Page"), true)));
    p.Set("Parent", Reference(pages.GetObjID()));
    COS::ObjectPtr box(new COS::Object());
    box->MakeArray();
    for (long long v : {0, 0, 200, 100})
        box->array.PushBack(COS::ObjectPtr(new COS::Object(v)));
    p.Set("MediaBox", box);
    COS::Dictionary& t = pages->m_Object.dictionary;
    t.Set("Type", COS::ObjectPtr(new COS::Object(std::string("Pages"), true)));
    COS::ObjectPtr kids(new COS::Object());
    kids->MakeArray();
    kids->array.PushBack(Reference(page.GetObjID()));
    t.Set("Kids", kids);
    t.Set("Count", COS::ObjectPtr(new COS::Object(1LL)));
    doc.m_Catalog.MarkModified();
    doc.m_Catalog->Pages = doc.GetObjectPtr(pages.GetObjID());
}

// qpdf's output for the arguments; `ok` tells whether it exited with 0 (no
// errors; warnings give 3).
inline std::string Qpdf(const std::string& arguments, bool* ok = nullptr)
{
    return RunCommand("qpdf " + arguments + " 2>&1", ok);
}

// qpdf --check passes without warnings.
inline ::testing::AssertionResult QpdfChecks(const std::string& path, const std::string& password = "")
{
    bool ok = false;
    const std::string output =
        Qpdf("--check " + (password.empty() ? std::string() : "--password=" + password + " ") + path, &ok);
    if (ok && output.find("No syntax or stream encoding errors") != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << output;
}

// One object as qpdf shows it, stream data decoded when asked.
inline std::string QpdfObject(const std::string& path, const COS::ObjID& id, bool data = false,
                              const std::string& password = "")
{
    return Qpdf("--show-object=" + std::to_string(id.objNo) + "," + std::to_string(id.genNo) +
                (data ? " --filtered-stream-data " : " ") +
                (password.empty() ? std::string() : "--password=" + password + " ") + path);
}
inline std::string QpdfObject(const std::string& path, COS::ObjNo number, bool data = false,
                              const std::string& password = "")
{
    return QpdfObject(path, COS::ObjID(number, 0), data, password);
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
