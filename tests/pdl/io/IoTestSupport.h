#pragma once
// Helpers shared by the stream tests.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {
namespace Testing {

// Code text of the last entry thrown by `f`, or "" when nothing was thrown.
inline std::string CodeOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CEL::Errors& errors) {
        return errors.empty() ? "<empty list>" : errors.back().GetCode();
    }
    return "";
}

// Whether the page that holds `at` is resident.
inline bool Resident(const void* at)
{
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(at) & ~(page - 1);
    EXPECT_EQ(0, mincore(reinterpret_cast<void*>(start), page, &resident));
    return (resident & 1) != 0;
}

// A fresh directory below the system's temporary directory, removed with its
// content at the end of the test.
class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvt-io-test-XXXXXX").string();
        if (!mkdtemp(&pattern[0]))
            ADD_FAILURE() << "mkdtemp failed";
        m_Path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    // Wide path of an entry, as the library takes it.
    std::wstring File(const std::string& name) const { return (m_Path / name).wstring(); }

private:
    std::filesystem::path m_Path;
};

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
