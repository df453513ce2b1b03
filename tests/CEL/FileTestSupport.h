#pragma once
// Scratch directories and error capture for the file-system tests.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include "CEL/Error.h"

namespace Talvorennick {
namespace Test {

// A fresh directory for one test, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qvt-test-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!::mkdtemp(buffer.data()))
            throw std::runtime_error("mkdtemp failed");
        m_Path = buffer.data();
    }
    ~ScratchDir()
    {
        boost::system::error_code ec;
        boost::filesystem::remove_all(m_Path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // UTF-8 path without a final "/".
    const std::string& Path() const { return m_Path; }
    // Wide path of an entry below the directory (ASCII names only).
    std::wstring W(const std::string& relative = std::string()) const
    {
        const std::string full = relative.empty() ? m_Path + "/" : m_Path + "/" + relative;
        return std::wstring(full.begin(), full.end());
    }
    std::string S(const std::string& relative) const { return m_Path + "/" + relative; }

private:
    std::string m_Path;
};

// The CEL::Errors that `f` throws; a failure when it throws none.
template <class F>
CEL::Errors ErrorsOf(F f)
{
    try {
        f();
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    ADD_FAILURE() << "no CEL::Errors thrown";
    return CEL::Errors();
}

} // namespace Test
} // namespace Talvorennick
