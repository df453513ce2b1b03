#pragma once
// Shared helpers of the CMap and encoding tests: the typed layer started
// over a resource directory, CMap text as a stream, a file's bytes, byte and
// UTF-16 literals and the code texts of a caught error list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/adp/document/Init.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {
namespace CMapTesting {

inline std::string Code(ErrorCode code) { return GetErrorCodeString(code); }

// The resources of the build, with every predefined CMap in res/CMaps.
inline std::wstring BuildResources()
{
    return (std::filesystem::path(QVT_BUILD_DIR) / "res").wstring();
}

// The whole file at `path`; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A read-only stream that owns its copy of the text.
inline IO::Stream::Ptr Text(const std::string& text)
{
    const boost::shared_ptr<std::string> data(new std::string(text));
    return IO::Stream::Ptr(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
}

// A CMap program around the given sections.
inline std::string Wrap(const std::string& body)
{
    return "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n" + body +
           "\nendcmap CMapName currentdict /CMap defineresource pop end end\n";
}

inline std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (int b : bytes)
        out.push_back(static_cast<char>(b));
    return out;
}

// The code texts of the list thrown, innermost first; empty when nothing is
// thrown.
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

// The typed layer started for each test over `Resources()`: by default the
// build's resources; a test that needs a resource directory of its own
// fills m_Res and overrides Resources.
class CMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            ADP::Initialize(CEL::ResourceDirs({Resources()}, Elsewhere()), m_Temp.Path().wstring(), nullptr, nullptr)
                .empty());
    }
    void TearDown() override { EXPECT_TRUE(ADP::UnInitialize().empty()); }
    virtual std::wstring Resources() const { return BuildResources(); }
    // Resource folders kept elsewhere: none by default.
    virtual std::vector<CEL::FolderElsewhere> Elsewhere() const { return {}; }

    // Writes res/CMaps/<name> of the private resource directory.
    void WriteCMapFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path dir = m_Res.Path() / "CMaps";
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    PDL::Testing::ScratchDir m_Res;
    PDL::Testing::ScratchDir m_Temp;
};

// The same over the private resource directory m_Res.
class PrivateResourcesTest : public CMapTest {
protected:
    std::wstring Resources() const override { return m_Res.Path().wstring(); }
};

} // namespace CMapTesting
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
