/*
 * Feeds known messages to the MD5 and SHA-1 engines and compares the results, as lowercase
 * hexadecimal, with a table. One bool runs through the parameterized tests: true picks MD5 in Make
 * and the md5 column in Expected, false picks SHA-1. The tests differ in how they cut a message
 * into Add calls, since the digest must depend on the bytes alone. Each digest comes from a fresh
 * engine, finalized once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "pdl/cos/Digest.h"

using namespace Talvorennick::PDL;

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would shift to a negative index. Byte 0x0a gives "0a", so
    // leading zeros stay.
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Bytes (i * 7 + 3) mod 256, a pattern without long runs of equal bytes.
std::string Pattern(std::size_t size)
{
    std::string s(size, '\0');
    // Index 36 gives 255 and index 37 wraps to 6. As 7 is odd, the pattern repeats only after 256
    // bytes, so neighbouring 64-byte blocks differ.
    for (std::size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

// The message is a std::string because a pattern can hold a zero byte (index 219 gives one), which
// would end a C string early.
struct Vector {
    std::string message;
    const char* md5;
    const char* sha1;
};

std::unique_ptr<COS::DigestEngine> Make(bool md5)
{
    if (md5)
        return std::unique_ptr<COS::DigestEngine>(new COS::MD5());
    return std::unique_ptr<COS::DigestEngine>(new COS::SHA1());
}

// RFC 1321 and FIPS 180-1 / RFC 3174 test values; the patterned lengths sit
// on the padding boundaries (55 fits one final block, 56 needs two).
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
     "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {Pattern(55), "52c0e574e1198de5fe3f8f11440dcb1b", "ddf57317ef34bfee3b6df83d359098930eb278bc"},
    {Pattern(56), "46c9907fc908ee68b1e7b8e71286a518", "a0d492bb0fc889d0eca3bc137066ab6f4f74f369"},
    {Pattern(63), "a62f6d59e837867693f042f5b8f5a236", "c55856749bef509bdfe6bfebfc7bf4e793e82132"},
    {Pattern(64), "7160b8fb5e9e4023d549c3971fbaeead", "bede92be29c3874e1b54ddc77988d606fc857a8e"},
    {Pattern(65), "70bd662e7aefbda85a0f7244167b7897", "b05a80522b053d6dc7e0a517d0e70212c7dad11f"},
    {Pattern(128), "10b2da1a82f16d99a81a7203fe9f02cb", "a09133e6730ffe899efb70204cb5646cd5dc24ee"},
    {Pattern(1000), "10046f077f2082ac19676b8079f1cb1a", "4231a8a50a10fa9758db8ec71fdef855b751048a"},
};

} // namespace

class Digest : public ::testing::TestWithParam<bool> {
protected:
    const char* Expected(const Vector& v) const { return GetParam() ? v.md5 : v.sha1; }
};

TEST_P(Digest, OneCallGivesPublishedDigestAsRawBytes)
{
    for (const Vector& v : kVectors) {
        // The temporary engine lives until the end of this statement, long enough for the chained
        // calls.
        const std::string digest = Make(GetParam())->Add(v.message).Finalize();
        EXPECT_EQ(GetParam() ? 16u : 20u, digest.size());
        EXPECT_EQ(Expected(v), Hex(digest)) << "length " << v.message.size();
    }
}

TEST_P(Digest, SplitsAtAnyBoundaryGiveTheSameDigest)
{
    for (const Vector& v : kVectors) {
        // Byte by byte through Add(char).
        auto bytewise = Make(GetParam());
        // For the empty message this loop adds nothing, so Finalize runs on an untouched engine.
        for (char c : v.message)
            bytewise->Add(c);
        EXPECT_EQ(Expected(v), Hex(bytewise->Finalize())) << "bytewise, length " << v.message.size();

        // Pieces of sizes that fall before, on and after block boundaries, and
        // a first piece that leaves the buffer part-filled before a long run.
        for (std::size_t piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 200u}) {
            auto engine = Make(GetParam());
            // The cap of 3 keeps short messages in bounds, and "abc" is then complete before the
            // loop. With 128 bytes and pieces of 64, the calls carry 3, 64 and 61 bytes.
            engine->Add(v.message.data(), std::min<std::size_t>(3, v.message.size()));
            for (std::size_t pos = 3; pos < v.message.size(); pos += piece)
                engine->Add(v.message.data() + pos, std::min(piece, v.message.size() - pos));
            EXPECT_EQ(Expected(v), Hex(engine->Finalize())) << "piece " << piece << ", length " << v.message.size();
        }
    }
}

TEST_P(Digest, EmptyAndNullAddsChangeNothing)
{
    auto engine = Make(GetParam());
    // Only "ab" and 'c' count, which makes the "abc" of kVectors[1]. The null pointer with length
    // 5 must be ignored, not read.
    engine->Add(nullptr, 0).Add(std::string()).Add("ab", 2).Add(nullptr, 5).Add('c');
    EXPECT_EQ(Expected(kVectors[1]), Hex(engine->Finalize()));
}

TEST_P(Digest, MillionAs)
{
    // FIPS 180-1 / RFC 3174 test 3 and the RFC 1321 style long message.
    const std::string chunk(1000, 'a');
    auto engine = Make(GetParam());
    // 1000 is 15 blocks of 64 plus 40 bytes, so successive calls start at different places in a
    // block: 0, 40, 16, 56 and so on, back to 0 after eight calls.
    for (int i = 0; i < 1000; ++i)
        engine->Add(chunk);
    EXPECT_EQ(GetParam() ? "7707d6ae4e027c70eea2a935c2296f21" : "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
              Hex(engine->Finalize()));
}

// The lambda names the instances, as in Engines/Digest.MillionAs/MD5. GoogleTest needs these names
// unique and without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Engines, Digest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "MD5" : "SHA1"; });

TEST(DigestSHA1, RFC3174RepeatedBlock)
{
    // Exactly 64 bytes, one whole block, so each Add ends on a block boundary and the padding
    // after 640 bytes needs a block of its own.
    const std::string part = "0123456701234567012345670123456701234567012345670123456701234567";
    COS::SHA1 engine;
    for (int i = 0; i < 10; ++i)
        engine.Add(part);
    EXPECT_EQ("dea356a2cddd90c7a7ecedc5ebb563934f460452", Hex(engine.Finalize()));
}
