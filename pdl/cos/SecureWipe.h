#pragma once
// Overwrites secrets (passwords, keys, key material) before their memory is
// released, in a way the compiler may not optimise away.
#include <cstddef>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace COS {

void SecureWipe(void* data, std::size_t size);

// Wipes the characters and empties the string.
template <class Char>
void SecureWipe(std::basic_string<Char>& text)
{
    if (!text.empty())
        SecureWipe(&text[0], text.size() * sizeof(Char));
    text.clear();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
