#pragma once
// How often a text occurs in another, overlapping occurrences counted.
#include <cstddef>
#include <string>

namespace TestSupport {

inline std::size_t Occurrences(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace TestSupport
