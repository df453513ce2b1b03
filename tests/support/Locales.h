#pragma once
// Locales of the C library that tests switch to: the installed one when
// there is one, else one compiled once by localedef into the build tree.
#include <locale.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/TestPaths.h"

extern char** environ;

namespace TestLocales {

inline bool RunLocaledef(const std::string& input, const std::string& charmap, const std::string& output)
{
    const char* argv[] = {"localedef", "-i", input.c_str(), "-f", charmap.c_str(), output.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    // localedef exits with 1 when it only warns.
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1;
}

// The folder of the build tree that holds `name` made from the locale
// source `input` and the character map `charmap` (such as "de_DE",
// "ISO-8859-1", "de_DE.ISO-8859-1"), compiled on the first call.
inline std::string BuiltLocaleDir(const std::string& input, const std::string& charmap, const std::string& name)
{
    const std::string dir = std::string(QVT_BUILD_DIR) + "/test-locales";
    const std::string target = dir + "/" + name;
    struct stat info;
    if (stat((target + "/LC_CTYPE").c_str(), &info) != 0) {
        mkdir(dir.c_str(), 0755);
        // Built under a private name and renamed, so that concurrent runs
        // never see half a locale.
        const std::string scratch = target + "." + std::to_string(getpid());
        if (RunLocaledef(input, charmap, scratch) && std::rename(scratch.c_str(), target.c_str()) != 0) {
            std::error_code ignored;
            std::filesystem::remove_all(scratch, ignored);
        }
    }
    return dir;
}

// Runs `open` with LOCPATH naming the folder of the built locales.
template <class Open>
auto WithBuiltLocales(const std::string& dir, Open open)
{
    const char* previous = std::getenv("LOCPATH");
    const std::string saved = previous ? previous : "";
    setenv("LOCPATH", dir.c_str(), 1);
    auto result = open();
    if (previous)
        setenv("LOCPATH", saved.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return result;
}

// The locale `name`, installed or built (above); null when neither works.
// The caller frees it.
inline locale_t OpenLocale(const std::string& input, const std::string& charmap, const std::string& name)
{
    if (locale_t installed = newlocale(LC_ALL_MASK, name.c_str(), nullptr))
        return installed;
    return WithBuiltLocales(BuiltLocaleDir(input, charmap, name),
                            [&] { return newlocale(LC_ALL_MASK, name.c_str(), nullptr); });
}

// Makes `name`, installed or built, the locale of the whole process; false
// when neither works.
inline bool SetProcessLocale(const std::string& input, const std::string& charmap, const std::string& name)
{
    if (setlocale(LC_ALL, name.c_str()))
        return true;
    return WithBuiltLocales(BuiltLocaleDir(input, charmap, name),
                            [&] { return setlocale(LC_ALL, name.c_str()) != nullptr; });
}

} // namespace TestLocales
