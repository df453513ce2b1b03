#pragma once
// Shared helpers of the colour and function tests: the document layer
// started over the build's resources (with its CMYK profile) and chosen
// default colour spaces, a new typed document, functions and colour spaces
// made from PDF text, and the code texts of a caught error list.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/Init.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/functions/Functions.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace ColorTesting {

inline std::string Code(ErrorCode code) { return GetErrorCodeString(code); }

// The code texts of the list thrown, innermost first; empty when nothing is thrown.
template <class Callable>
std::vector<std::string> Codes(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        std::vector<std::string> codes;
        for (const CEL::Error& error : errors)
            codes.push_back(error.GetCode());
        return codes;
    }
    return {};
}

template <class Callable>
std::string LastCode(Callable&& callable)
{
    const std::vector<std::string> codes = Codes(callable);
    return codes.empty() ? std::string() : codes.back();
}

// The first data text of the last entry thrown.
template <class Callable>
std::wstring LastData(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return errors.empty() ? std::wstring() : errors.back().GetData(0);
    }
    return std::wstring();
}

// The generated CMYK profile of the build.
inline std::string ProfilePath()
{
    return (std::filesystem::path(QVT_BUILD_DIR) / "res" / "ICCs" / "ISOcoated_v2_bas.ICC").string();
}

// The values transicc (Little CMS's own tool) prints for one input line.
inline std::vector<double> Transicc(const std::string& flags, const std::string& input)
{
    FILE* pipe = popen(("echo '" + input + "' | transicc -n -c0 " + flags + " 2>/dev/null").c_str(), "r");
    std::string text;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        text += buffer;
    if (pipe)
        pclose(pipe);
    std::istringstream in(text);
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

inline std::wstring BuildResources() { return (std::filesystem::path(QVT_BUILD_DIR) / "res").wstring(); }

// The document layer started for each test with the start-up colour values
// of Start (by default those of the C interface), and a new typed document.
class DalTest : public ::testing::Test {
protected:
    void SetUp() override { Start(ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, true); }
    void TearDown() override
    {
        m_Doc.reset();
        if (m_Started) {
            EXPECT_TRUE(UnInitialize().empty());
        }
    }
    void Start(ColorSpace gray, ColorSpace rgb, ColorSpace cmyk, bool match,
               const std::wstring& resources = BuildResources())
    {
        m_Doc.reset();
        if (m_Started) {
            ASSERT_TRUE(UnInitialize().empty());
        }
        m_Started = false;
        ASSERT_TRUE(Initialize({resources}, m_Temp.Path().wstring(), nullptr, nullptr, gray, rgb, cmyk, match).empty());
        m_Started = true;
        m_Doc.reset(new ADP::Document(0));
    }

    ADP::FunctionPtr Function(const std::string& dictionary)
    {
        return ADP::FunctionPtr(new ADP::Function(*m_Doc, COS::Testing::Parse(dictionary)));
    }
    ADP::FunctionPtr FunctionStream(const std::string& entries, const std::string& data)
    {
        COS::ObjectPtr stream(new COS::Object());
        stream->MakeStream(data);
        stream->dictionary = COS::Testing::Parse("<< " + entries + " >>")->dictionary;
        return ADP::FunctionPtr(new ADP::Function(*m_Doc, stream));
    }
    // A type 4 function of the given domain and range.
    ADP::FunctionPtr Calculator(const std::string& domain, const std::string& range, const std::string& program)
    {
        return FunctionStream("/FunctionType 4 /Domain " + domain + " /Range " + range, program);
    }
    ADP::ColorSpacePtr Space(const std::string& text)
    {
        return ADP::ColorSpacePtr(new ADP::ColorSpace(*m_Doc, COS::Testing::Parse(text)));
    }
    static ADP::ColorSpacePtr NewSpace(ADP::ColorSpace::Type family)
    {
        return ADP::ColorSpacePtr(new ADP::ColorSpace(family));
    }

    PDL::Testing::ScratchDir m_Temp;
    std::unique_ptr<ADP::Document> m_Doc;
    bool m_Started = false;
};

// The same with a colour management object over the document.
class ColorsTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Colors.reset(new Colors(*m_Doc, m_Functions));
    }
    void TearDown() override
    {
        m_Colors.reset();
        DalTest::TearDown();
    }

    Functions m_Functions;
    std::unique_ptr<Colors> m_Colors;
};

} // namespace ColorTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
