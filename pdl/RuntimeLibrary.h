#pragma once
// A shared library opened at run time on its first use rather than linked,
// for libraries that most processes never need but whose loading would cost
// every one of them. Each function of such a library the program calls is
// defined under its own name (hidden in this library) by a forwarder that
// resolves the function on its first call; the library's header declares
// the same name, so the compiler checks every forwarder's signature.
#include <mutex>
#include <string>

namespace Talvorennick {
namespace PDL {

class RuntimeLibrary {
public:
    // `fileName` is opened by the dynamic loader's search (a soname).
    explicit RuntimeLibrary(const char* fileName) : m_FileName(fileName) {}
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    // The function of that name. The file is opened on the first call and
    // never closed; a failure to open it is kept. The file missing or
    // lacking the function: "PDL::ERR_MISSING_RESOURCE" with the file name
    // (and the function).
    void* Resolve(const char* name);

private:
    const char* const m_FileName;
    std::once_flag m_Once;
    void* m_Handle = nullptr;
    // Set when opening failed: what the failure names.
    std::string m_Missing;
};

} // namespace PDL
} // namespace Talvorennick

// Defines the forwarder of one function of `library` (a RuntimeLibrary&
// expression): its result type, name, parameter list and argument list.
#define QVT_RUNTIME_FORWARD(library, result, name, parameters, arguments)                                        \
    extern "C" result name parameters                                                                             \
    {                                                                                                             \
        static const auto function = reinterpret_cast<result(*) parameters>((library).Resolve(#name));           \
        return function arguments;                                                                                \
    }
