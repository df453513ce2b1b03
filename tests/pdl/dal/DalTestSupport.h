#pragma once
// Shared helpers of the document-layer tests: the layer started per test,
// documents over files in a scratch folder, operator lists written as text,
// and qpdf as the independent reader.
#include <filesystem>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include <boost/make_shared.hpp>

#include "pdl/adp/content/LoadSave.h"
#include "pdl/cos/Compression.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/Init.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/File.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

using COS::Testing::Code;
using COS::Testing::LastCode;
using COS::Testing::PdfText;
using COS::Testing::ReadFile;
using COS::Testing::RunCommand;
using COS::Testing::WriteFile;

class DalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, WarningSink(),
                               ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
    }
    // The handler that receives the warnings of the library, none by default.
    virtual COS::WarningHandler* WarningSink() { return nullptr; }
    void TearDown() override { EXPECT_TRUE(UnInitialize().empty()); }

    // The build's resources: colour management needs the CMYK profile.
    static std::wstring Resources() { return (std::filesystem::path(QVT_BUILD_DIR) / "res").wstring(); }

    std::string FilePath(const std::string& name) const { return (m_Files.Path() / name).string(); }

    static IO::Stream::Ptr FileStream(const std::string& path, bool create = false, bool readOnly = false)
    {
        return IO::Stream::Ptr(new IO::File(std::wstring(path.begin(), path.end()), create, readOnly));
    }

    // The bytes written to a file of the scratch folder and opened from it
    // for update (or read-only).
    Document::Ptr OpenBytes(const std::string& bytes, std::size_t undoSteps = 0, const std::string& name = "in.pdf",
                            bool readOnly = false)
    {
        WriteFile(FilePath(name), bytes);
        DocumentOptions options;
        options.UndoSteps = undoSteps;
        return Document::Ptr(
            new Document(FileStream(FilePath(name), false, readOnly), COS::SecurityHandler::Ptr(), options, nullptr));
    }

    static Document::Ptr NewDocument(std::size_t undoSteps = 0)
    {
        DocumentOptions options;
        options.UndoSteps = undoSteps;
        return Document::Ptr(new Document(options));
    }

    PDL::Testing::ScratchDir m_Temp;
    PDL::Testing::ScratchDir m_Files;
};

// Content text on one line with single spaces, for comparisons.
inline std::string Compact(const std::string& text)
{
    std::string compact;
    for (char c : text) {
        const char d = (c == '\n' || c == '\r') ? ' ' : c;
        if (d == ' ' && (compact.empty() || compact.back() == ' '))
            continue;
        compact += d;
    }
    if (!compact.empty() && compact.back() == ' ')
        compact.pop_back();
    return compact;
}

// An operator list written as compact content-stream text, Null operators
// writing nothing.
inline std::string Text(ADP::Content::Operators& operators)
{
    std::string text;
    ADP::Content::Save(operators, 7, COS::Compression(), boost::make_shared<IO::StringBuffer>(text));
    return Compact(text);
}

// New operators parsed from content text, in order; the caller owns them.
inline std::vector<ADP::Content::Operator*> Parse(const std::string& text)
{
    ADP::Content::Operators list;
    std::string data = text;
    ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(data), 7, false, list);
    std::vector<ADP::Content::Operator*> result;
    for (ADP::Content::Operator*& op : list) {
        result.push_back(op);
        op = nullptr;
    }
    list.clear();
    return result;
}

inline ADP::Content::Operator* ParseOne(const std::string& text)
{
    std::vector<ADP::Content::Operator*> ops = Parse(text);
    EXPECT_EQ(1u, ops.size());
    for (std::size_t i = 1; i < ops.size(); ++i)
        delete ops[i];
    return ops.empty() ? nullptr : ops[0];
}

// A rectangle's four values in their order, as "x1 y1 x2 y2".
inline std::string BoxText(const PDL::RectAltUS& r)
{
    std::ostringstream text;
    text << r.x1 << ' ' << r.y1 << ' ' << r.x2 << ' ' << r.y2;
    return text.str();
}

inline std::string Qpdf(const std::string& arguments, bool* ok = nullptr)
{
    return RunCommand("qpdf " + arguments + " 2>&1", ok);
}

// qpdf --check passes without warnings.
inline ::testing::AssertionResult QpdfChecks(const std::string& path)
{
    bool ok = false;
    const std::string output = Qpdf("--check " + path, &ok);
    if (ok && output.find("No syntax or stream encoding errors") != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << output;
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
