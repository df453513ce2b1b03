#pragma once
// Typed documents for the document-layer tests: the typed layer started for
// each test, a document opened from PDF text, saved to a scratch file, and
// qpdf's JSON view of what was saved.
#include <filesystem>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/document/Init.h"
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/adp/QpdfJson.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

using COS::Testing::Code;
using COS::Testing::PdfText;
using COS::Testing::RunCommand;

// The code of the last entry of what the call throws; "" when it throws nothing.
template <class Callable>
std::string CodeOf(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors.empty() ? std::string("(empty)") : errors.back().GetCode();
    }
    return std::string();
}

class TypedDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ADP::Initialize({std::filesystem::path(QVT_TEST_DATA_DIR).wstring()}, m_Temp.Path().wstring(), nullptr, nullptr)
                        .empty());
    }
    void TearDown() override
    {
        m_Doc.reset();
        EXPECT_TRUE(ADP::UnInitialize().empty());
    }

    // Opens the bytes of a whole file.
    ADP::Document& OpenBytes(const std::string& bytes)
    {
        m_Doc.reset();
        boost::shared_ptr<std::string> data(new std::string(bytes));
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
        m_Doc.reset(new ADP::Document(stream, COS::SecurityHandler::Ptr(), 0, nullptr));
        return *m_Doc;
    }

    // Object 1 is the catalog, 2 an empty page tree, unless the test gives them.
    ADP::Document& Open(PdfText pdf, const std::string& catalog = "<< /Type /Catalog /Pages 2 0 R >>",
                        const std::string& size = "100")
    {
        pdf.Obj(1, catalog).Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
        pdf.XRef("/Size " + size + " /Root 1 0 R");
        return OpenBytes(pdf.Text());
    }

    ADP::Document& Doc() { return *m_Doc; }

    // Whether the object behind the handle is marked for the next save.
    static bool IsMarked(const ADP::Memory::SwapablePtrBase& handle)
    {
        return handle.GetRef() && handle.GetRef()->m_Modified;
    }

    // Saves the document as a whole new file in the scratch directory.
    std::string SaveCopy(const std::string& name)
    {
        const std::string path = (m_Temp.Path() / name).string();
        m_Doc->SaveTo(IO::Stream::Ptr(new IO::File(std::wstring(path.begin(), path.end()), true, false)), nullptr);
        return path;
    }

    static ADP::Testing::QpdfView QpdfJson(const std::string& path)
    {
        bool ok = false;
        const std::string json = RunCommand("qpdf --json=2 --json-key=qpdf '" + path + "'", &ok);
        EXPECT_TRUE(ok) << json;
        return ADP::Testing::ReadQpdfJson(json);
    }

    PDL::Testing::ScratchDir m_Temp;
    std::unique_ptr<ADP::Document> m_Doc;
};

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
