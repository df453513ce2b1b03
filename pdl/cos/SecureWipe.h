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

// Wipes a fixed buffer, a key schedule or a context when the scope ends, on
// every path.
class WipeOnExit {
public:
    WipeOnExit(void* data, std::size_t size) : m_Data(data), m_Size(size) {}
    ~WipeOnExit() { SecureWipe(m_Data, m_Size); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    void* m_Data;
    std::size_t m_Size;
};

// Wipes and empties a string of secret bytes when the scope ends.
template <class Text>
class WipeStringOnExit {
public:
    explicit WipeStringOnExit(Text& text) : m_Text(text) {}
    ~WipeStringOnExit() { SecureWipe(m_Text); }
    WipeStringOnExit(const WipeStringOnExit&) = delete;
    WipeStringOnExit& operator=(const WipeStringOnExit&) = delete;

private:
    Text& m_Text;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
