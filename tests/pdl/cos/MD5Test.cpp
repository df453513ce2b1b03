#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pdl/cos/md5.h"

namespace QVT_UNITY_ID {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

std::string Digest(const std::string& message)
{
    md5_context ctx;
    md5_init(&ctx);
    md5_append(&ctx, reinterpret_cast<const unsigned char*>(message.data()), static_cast<int32_t>(message.size()));
    unsigned char digest[16];
    md5_finish(&ctx, digest);
    return Hex(digest, 16);
}

// Bytes (i * 7 + 3) mod 256, a pattern without long runs of equal bytes.
std::string Pattern(std::size_t size)
{
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

struct Vector {
    std::string message;
    const char* digest;
};

} // namespace

TEST(MD5Primitive, MatchesPublishedAndReferenceDigests)
{
    const Vector vectors[] = {
        // RFC 1321, appendix A.5.
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Padding boundaries: at 55 bytes padding and length fit one block, from 56 they need two.
        {Pattern(55), "52c0e574e1198de5fe3f8f11440dcb1b"},
        {Pattern(56), "46c9907fc908ee68b1e7b8e71286a518"},
        {Pattern(63), "a62f6d59e837867693f042f5b8f5a236"},
        {Pattern(64), "7160b8fb5e9e4023d549c3971fbaeead"},
        {Pattern(65), "70bd662e7aefbda85a0f7244167b7897"},
        {Pattern(1000), "10046f077f2082ac19676b8079f1cb1a"},
    };
    for (const Vector& v : vectors)
        EXPECT_EQ(v.digest, Digest(v.message)) << "length " << v.message.size();
}

TEST(MD5Primitive, AnySplitGivesTheDigestOfTheWhole)
{
    const std::string message = Pattern(1000);
    const std::string expected = "10046f077f2082ac19676b8079f1cb1a";
    // Piece sizes cross the 64-byte blocks at every phase; an odd start
    // address in the second half exercises unaligned block reads.
    for (std::size_t piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 129u}) {
        std::vector<unsigned char> buffer(message.size() + 1);
        std::memcpy(buffer.data() + 1, message.data(), message.size());
        const unsigned char* data = buffer.data() + 1;
        md5_context ctx;
        md5_init(&ctx);
        for (std::size_t pos = 0; pos < message.size(); pos += piece) {
            const std::size_t n = std::min(piece, message.size() - pos);
            md5_append(&ctx, data + pos, static_cast<int32_t>(n));
        }
        unsigned char digest[16];
        md5_finish(&ctx, digest);
        EXPECT_EQ(expected, Hex(digest, 16)) << "piece " << piece;
    }
}

TEST(MD5Primitive, MillionAs)
{
    const std::string chunk(1000, 'a');
    md5_context ctx;
    md5_init(&ctx);
    for (int i = 0; i < 1000; ++i)
        md5_append(&ctx, reinterpret_cast<const unsigned char*>(chunk.data()), 1000);
    unsigned char digest[16];
    md5_finish(&ctx, digest);
    EXPECT_EQ("7707d6ae4e027c70eea2a935c2296f21", Hex(digest, 16));
}

TEST(MD5Primitive, NonPositiveCountLeavesContextUnchanged)
{
    md5_context ctx;
    md5_init(&ctx);
    md5_append(&ctx, reinterpret_cast<const unsigned char*>("ab"), 2);
    md5_context before;
    std::memcpy(&before, &ctx, sizeof(ctx));
    md5_append(&ctx, reinterpret_cast<const unsigned char*>("xyz"), 0);
    md5_append(&ctx, reinterpret_cast<const unsigned char*>("xyz"), -5);
    EXPECT_EQ(0, std::memcmp(&before, &ctx, sizeof(ctx)));
    md5_append(&ctx, reinterpret_cast<const unsigned char*>("c"), 1);
    unsigned char digest[16];
    md5_finish(&ctx, digest);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Hex(digest, 16));
}

TEST(MD5Primitive, FinishAbsorbsPaddingAndLength)
{
    md5_context ctx;
    md5_init(&ctx);
    md5_append(&ctx, reinterpret_cast<const unsigned char*>("abc"), 3);
    EXPECT_EQ(24u, ctx.bit_count[0]);
    unsigned char digest[16];
    md5_finish(&ctx, digest);
    EXPECT_EQ(512u, ctx.bit_count[0]);
    EXPECT_EQ(0u, ctx.bit_count[1]);

    // md5_init makes a spent context usable again.
    md5_init(&ctx);
    md5_finish(&ctx, digest);
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", Hex(digest, 16));
}

TEST(MD5Primitive, BitCountCarriesIntoHighWord)
{
    md5_context ctx;
    md5_init(&ctx);
    ctx.bit_count[0] = 0xFFFFFFF8u;
    md5_append(&ctx, reinterpret_cast<const unsigned char*>("xy"), 2);
    EXPECT_EQ(8u, ctx.bit_count[0]);
    EXPECT_EQ(1u, ctx.bit_count[1]);
}

} // namespace QVT_UNITY_ID
