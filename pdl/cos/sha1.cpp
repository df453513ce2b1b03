/*
 * Computes a SHA-1 digest over data that arrives in pieces of any size. Bytes gather in a 64-byte
 * buffer, and each full block is mixed into the five state words; large input skips the buffer.
 * The order is add as often as needed, finalize once, then get. There is no reset, so each message
 * needs a new object.
 */
#include "pdl/cos/sha1.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

sha1::sha1()
    : m_H{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u}, m_Block{}, m_Position(0), m_BitCount(0)
{
}

void sha1::add(const void* data, unsigned int count)
{
    if (data == nullptr)
        return;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        // With 10 bytes buffered, 200 more first fill the block with 54, then two blocks are taken
        // directly and 18 bytes stay buffered. The position is thus below 64 on return, which
        // finalize relies on for its first write.
        if (m_Position == 0 && count >= 64) {
            for (; count >= 64; p += 64, count -= 64) {
                process_block(p);
                m_BitCount += 512;
            }
            continue;
        }
        m_Block[m_Position++] = *p++;
        --count;
        m_BitCount += 8;
        if (m_Position == 64) {
            process_block(m_Block);
            m_Position = 0;
        }
    }
}

void sha1::finalize()
{
    // Padding bytes go into the buffer directly: they do not count as message bits.
    const std::uint64_t bits = m_BitCount;
    m_Block[m_Position++] = 0x80;
    // The length needs the last 8 bytes. 55 buffered bytes and the 0x80 just leave room; with 56
    // the length moves to an extra block.
    if (m_Position > 56) {
        while (m_Position < 64)
            m_Block[m_Position++] = 0;
        process_block(m_Block);
        m_Position = 0;
    }
    while (m_Position < 56)
        m_Block[m_Position++] = 0;
    for (int i = 7; i >= 0; --i)
        m_Block[m_Position++] = static_cast<unsigned char>(bits >> (i * 8));
    process_block(m_Block);
    m_Position = 0;
}

std::string sha1::get() const
{
    std::string digest(20, '\0');
    // Byte 5 comes from word 1 shifted right by 16, so the result does not depend on the machine's
    // byte order.
    for (int i = 0; i < 20; ++i)
        digest[i] = static_cast<char>(m_H[i / 4] >> ((3 - i % 4) * 8));
    return digest;
}

namespace {

// n must lie from 1 to 31, as a shift by 32 is undefined.
inline std::uint32_t Rotl(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

} // namespace

// The 80 steps are unrolled; the message schedule is kept as a rolling window
// of 16 words.
#define SHA1_W(t) (w[(t) & 15] = Rotl(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))
#define SHA1_F1(b, c, d) (((b) & (c)) | (~(b) & (d)))
#define SHA1_F2(b, c, d) ((b) ^ (c) ^ (d))
#define SHA1_F3(b, c, d) (((b) & (c)) | ((b) & (d)) | ((c) & (d)))
// Only e and b change; the callers rename the variables instead of moving values. wt may appear
// just once, since SHA1_W stores a word each time.
#define SHA1_STEP(f, k, a, b, c, d, e, wt) \
    e += Rotl(a, 5) + f(b, c, d) + (k) + (wt); \
    b = Rotl(b, 30)

#define SHA1_R0(a, b, c, d, e, t) SHA1_STEP(SHA1_F1, 0x5A827999u, a, b, c, d, e, w[t])
// Step 16 combines slots 13, 8, 2 and 0 and overwrites slot 0, so the steps must run once each and
// in order.
#define SHA1_R1(a, b, c, d, e, t) SHA1_STEP(SHA1_F1, 0x5A827999u, a, b, c, d, e, SHA1_W(t))
#define SHA1_R2(a, b, c, d, e, t) SHA1_STEP(SHA1_F2, 0x6ED9EBA1u, a, b, c, d, e, SHA1_W(t))
#define SHA1_R3(a, b, c, d, e, t) SHA1_STEP(SHA1_F3, 0x8F1BBCDCu, a, b, c, d, e, SHA1_W(t))
#define SHA1_R4(a, b, c, d, e, t) SHA1_STEP(SHA1_F2, 0xCA62C1D6u, a, b, c, d, e, SHA1_W(t))

// Five steps rotate the roles of the working variables back to the start.
#define SHA1_FIVE(R, t) \
    R(a, b, c, d, e, (t)); \
    R(e, a, b, c, d, (t) + 1); \
    R(d, e, a, b, c, (t) + 2); \
    R(c, d, e, a, b, (t) + 3); \
    R(b, c, d, e, a, (t) + 4)

void sha1::process_block(const unsigned char* block)
{
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
        const unsigned char* p = block + 4 * i;
        // The casts come before the shifts, as a byte promoted to int could overflow when shifted
        // by 24.
        w[i] = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
               std::uint32_t(p[3]);
    }
    std::uint32_t a = m_H[0], b = m_H[1], c = m_H[2], d = m_H[3], e = m_H[4];

    SHA1_FIVE(SHA1_R0, 0);
    SHA1_FIVE(SHA1_R0, 5);
    SHA1_FIVE(SHA1_R0, 10);
    // The group from 15 to 19 is written out because only its first step uses a word straight from
    // the block.
    SHA1_R0(a, b, c, d, e, 15);
    SHA1_R1(e, a, b, c, d, 16);
    SHA1_R1(d, e, a, b, c, 17);
    SHA1_R1(c, d, e, a, b, 18);
    SHA1_R1(b, c, d, e, a, 19);

    SHA1_FIVE(SHA1_R2, 20);
    SHA1_FIVE(SHA1_R2, 25);
    SHA1_FIVE(SHA1_R2, 30);
    SHA1_FIVE(SHA1_R2, 35);

    SHA1_FIVE(SHA1_R3, 40);
    SHA1_FIVE(SHA1_R3, 45);
    SHA1_FIVE(SHA1_R3, 50);
    SHA1_FIVE(SHA1_R3, 55);

    SHA1_FIVE(SHA1_R4, 60);
    SHA1_FIVE(SHA1_R4, 65);
    SHA1_FIVE(SHA1_R4, 70);
    SHA1_FIVE(SHA1_R4, 75);

    // Adding to the old state, not replacing it, chains each block to those before it.
    m_H[0] += a;
    m_H[1] += b;
    m_H[2] += c;
    m_H[3] += d;
    m_H[4] += e;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
