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
    // `fileName` is opened by the dynamic loader's search (a soname). With
    // `functions` (a list ended by null), the file counts as missing unless
    // it has every one of them, so that once it opens no forwarder fails.
    explicit RuntimeLibrary(const char* fileName, const char* const* functions = nullptr)
        : m_FileName(fileName), m_Functions(functions)
    {
    }
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    // Opens the file (on the first call; it is never closed, and a failure
    // to open it is kept). The file missing or lacking a listed function:
    // "PDL::ERR_MISSING_RESOURCE" with the file name (and the function).
    void Require();

    // The function of that name, after Require. The file lacking it:
    // "PDL::ERR_MISSING_RESOURCE" with the file name and the function.
    void* Resolve(const char* name);

    // The function of that name, or null when the file cannot be opened or
    // lacks it; never throws for either. For the functions that release what
    // the library made: when the file never opened, it made nothing.
    void* Find(const char* name);

    const char* FileName() const { return m_FileName; }

private:
    void Open();

    const char* const m_FileName;
    const char* const* const m_Functions;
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
        static const auto resolved = reinterpret_cast<result(*) parameters>((library).Resolve(#name));           \
        return resolved arguments;                                                                                \
    }

// The forwarder of a function that releases what the library made (it may
// run in a destructor): when the library is missing it does nothing and
// gives `fallback`, as nothing of the library's can exist then.
#define QVT_RUNTIME_FORWARD_RELEASE(library, result, name, parameters, arguments, fallback)                      \
    extern "C" result name parameters                                                                             \
    {                                                                                                             \
        static const auto resolved = reinterpret_cast<result(*) parameters>((library).Find(#name));              \
        if (!resolved)                                                                                            \
            return fallback;                                                                                      \
        return resolved arguments;                                                                                \
    }

// The name of a function of a list, as the file's list of functions
// (RuntimeLibrary's `functions`) takes it.
#define QVT_RUNTIME_NAME(result, name, ...) #name,
