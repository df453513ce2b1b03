#pragma once
// SHA-1 (FIPS 180-1) state, fed incrementally.
#include <cstdint>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace COS {

class sha1 {
public:
    sha1();

    // A null data pointer adds nothing. Whole blocks are compressed straight
    // from data when the buffer is empty.
    void add(const void* data, unsigned int count);
    // Appends padding and length. The state is spent afterwards.
    void finalize();
    // The 20-byte digest, h0 to h4 big-endian; meaningful after finalize().
    std::string get() const;

    void process_block(const unsigned char* block);

private:
    std::uint32_t m_H[5];
    unsigned char m_Block[64];
    std::uint32_t m_Position;
    std::uint64_t m_BitCount;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
