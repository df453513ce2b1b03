/*
 * Checks rc4_setup and rc4_crypt against known keystreams and ciphertexts, then the state they
 * keep in rc4_context. Each test sets up a context with a key and transforms a buffer in place;
 * Keystream does both steps on a zeroed buffer and returns hex. Reusing a context without another
 * setup continues its keystream, which the decryption and split-call tests depend on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pdl/cos/encryption/rc4.h"

namespace QVT_UNITY_ID {

namespace {

typedef std::vector<unsigned char> Bytes;

std::string ToHex(const unsigned char* bytes, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string Keystream(const Bytes& key, std::size_t size)
{
    rc4_context ctx;
    rc4_setup(&ctx, key.data(), static_cast<int32_t>(key.size()));
    // RC4 XORs its stream into the data, so encrypting zeros leaves the bare keystream.
    Bytes data(size, 0);
    rc4_crypt(&ctx, data.data(), static_cast<int32_t>(size));
    return ToHex(data.data(), size);
}

Bytes Pattern(std::size_t size)
{
    Bytes out(size);
    // The cast wraps modulo 256: index 36 gives 255 and index 37 gives 262, stored as 6. As 7 is
    // odd, 256 consecutive indices yield 256 different bytes.
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<unsigned char>(i * 7 + 3);
    return out;
}

} // namespace

TEST(RC4Primitive, PublishedKeystreams)
{
    struct Case {
        Bytes key;
        const char* stream;
    };
    const Case cases[] = {
        // RFC 6229, offsets 0 and 16.
        {{1, 2, 3, 4, 5}, "b2396305f03dc027ccc3524a0a1118a86982944f18fc82d589c403a47a0d0919"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "9ac7cc9a609d1ef7b2932899cde41b97"},
        // Keys of 1 and 256 bytes (computed by the textbook algorithm).
        {{0x42}, "157f56c8741e546fb97839e4942250487b342c64e25c0bda66d57c88889b8f8a"},
        {Pattern(256), "61f388f9b9d4ce6a0c58c9197e721247c40f54ced804f7570184ecd15e121547"},
    };
    for (const Case& c : cases) {
        // Two hex digits stand for one byte, so 64 digits ask for 32 bytes of stream.
        const std::size_t size = std::strlen(c.stream) / 2;
        EXPECT_EQ(c.stream, Keystream(c.key, size)) << "key length " << c.key.size();
    }
}

TEST(RC4Primitive, ClassicTextVectors)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const Case& c : cases) {
        rc4_context ctx;
        rc4_setup(&ctx, reinterpret_cast<const unsigned char*>(c.key), static_cast<int32_t>(std::strlen(c.key)));
        Bytes data(c.plain, c.plain + std::strlen(c.plain));
        rc4_crypt(&ctx, data.data(), static_cast<int32_t>(data.size()));
        EXPECT_EQ(c.cipher, ToHex(data.data(), data.size()));

        // Setting up again with the same key and transforming restores the text.
        rc4_setup(&ctx, reinterpret_cast<const unsigned char*>(c.key), static_cast<int32_t>(std::strlen(c.key)));
        rc4_crypt(&ctx, data.data(), static_cast<int32_t>(data.size()));
        EXPECT_EQ(std::string(c.plain), std::string(data.begin(), data.end()));
    }
}

TEST(RC4Primitive, KeystreamCarriesAcrossCalls)
{
    const Bytes key = Pattern(16);
    const Bytes plain = Pattern(700);

    rc4_context whole;
    rc4_setup(&whole, key.data(), 16);
    Bytes once = plain;
    rc4_crypt(&whole, once.data(), 700);

    rc4_context split;
    rc4_setup(&split, key.data(), 16);
    Bytes twice = plain;
    // The split lies past 256 bytes, so the state has to survive a wrap of its byte-sized index as
    // well as the call boundary.
    rc4_crypt(&split, twice.data(), 300);
    rc4_crypt(&split, twice.data() + 300, 400);
    EXPECT_EQ(once, twice);
}

TEST(RC4Primitive, OnlyTheFirst256KeyBytesCount)
{
    Bytes longKey = Pattern(300);
    EXPECT_EQ(Keystream(Bytes(longKey.begin(), longKey.begin() + 256), 64), Keystream(longKey, 64));
}

TEST(RC4Primitive, NonPositiveLengthChangesNothing)
{
    rc4_context ctx;
    const Bytes key = {1, 2, 3, 4, 5};
    rc4_setup(&ctx, key.data(), 5);
    rc4_context before;
    // A raw copy also carries over padding bytes, which keeps the later memcmp meaningful.
    std::memcpy(&before, &ctx, sizeof(ctx));
    Bytes data(8, 0x5A);
    rc4_crypt(&ctx, data.data(), 0);
    // A negative length must count as nothing to do; converted to unsigned it would run far past
    // the 8 bytes.
    rc4_crypt(&ctx, data.data(), -3);
    EXPECT_EQ(0, std::memcmp(&before, &ctx, sizeof(ctx)));
    EXPECT_EQ(Bytes(8, 0x5A), data);
}

} // namespace QVT_UNITY_ID
