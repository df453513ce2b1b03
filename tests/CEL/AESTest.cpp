/*
 * Checks the AES class against published vectors and against itself. The byte helpers turn hex
 * text and counting patterns into keys and blocks, and results are compared as hex or as bytes.
 * The order of calls is fixed: SetParameters chooses key and block length in bits, StartEncryption
 * or StartDecryption builds the schedule from the key, and the block or multi-block calls then
 * work with that schedule. The CBC tests depend on the chain starting from zero in every call, so
 * a vector is passed as a leading data block.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CEL/3rd/AES/AES.h"
#include "CEL/Error.h"

using Talvorennick::CEL::AES;

namespace {

typedef std::vector<std::uint8_t> Bytes;

// Reads two digits at a time, so "2b7e" gives 0x2b, 0x7e. An odd last digit is dropped, and a pair
// that does not start as a number makes std::stoi throw.
Bytes FromHex(const std::string& hex)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// High nibble first and in lower case, because the expected constants are compared with the result
// as text.
std::string ToHex(const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Byte i is i * step cut to eight bits. With step 0x11, byte 15 is 0xff and byte 16 is 0x110,
// stored as 0x10, so the pattern carries on into the 24- and 32-byte blocks.
Bytes Sequence(std::size_t size, unsigned step)
{
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(i * step);
    return out;
}

// Lengths are in bits, as SetParameters takes them; the cipher text is one block in lower-case
// hex.
struct BlockVector {
    int keyBits;
    int blockBits;
    const char* cipher;
};

// Key 00 01 02 ..., plaintext 00 11 22 ... The 128-bit block rows are the
// examples of FIPS-197 appendix C; the 192- and 256-bit block rows are
// Rijndael as computed by libmcrypt's rijndael-192 and rijndael-256.
const BlockVector kBlockVectors[] = {
    {128, 128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {192, 128, "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {256, 128, "8ea2b7ca516745bfeafc49904b496089"},
    {128, 192, "e64018d211d8349b350f38893d7d23899fece7a9aca7c6ba"},
    {192, 192, "78be2d48f76d71da6966f3a175fb71ad66b70b2076c3cf1d"},
    {256, 192, "65d851df8d04b5cbb510935fdd1eb17b33efb8cb255ee712"},
    {128, 256, "98c6f98ba9631b91c34f431e0887c561b6ac44c985cecd38dbc4cb30b9170d2f"},
    {192, 256, "3c386395e910345a59a7dd165dcbda604bf072f0a03a6b0055a79b734e668868"},
    {256, 256, "288fa9d23d00d9dc0a39b33fa92867c6488b5e0f18a6f74c072078ec815462e6"},
};

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
const char* const kCbcKey = "2b7e151628aed2a6abf7158809cf4f3c";
// One block of 16 bytes. The tests join it to the four blocks of text below, which is why they
// pass a count of 5.
const char* const kCbcIv = "000102030405060708090a0b0c0d0e0f";
const char* const kCbcPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                              "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kCbcCipher = "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                               "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7";

// Gives a 128-bit block object that is ready for one direction. The key length comes from the
// vector, 16 bytes giving 128 bits, since StartEncryption and StartDecryption receive a bare
// pointer and read as many bytes as SetParameters announced.
AES Keyed(const Bytes& key, bool encrypt)
{
    AES aes;
    aes.SetParameters(static_cast<int>(key.size() * 8), 128);
    if (encrypt)
        aes.StartEncryption(key.data());
    else
        aes.StartDecryption(key.data());
    return aes;
}

} // namespace

TEST(AESCipher, BlockVectorsForEveryKeyAndBlockLength)
{
    for (const BlockVector& v : kBlockVectors) {
        const Bytes key = Sequence(v.keyBits / 8, 1);
        const Bytes plain = Sequence(v.blockBits / 8, 0x11);
        AES aes;
        aes.SetParameters(v.keyBits, v.blockBits);
        aes.StartEncryption(key.data());
        Bytes out(plain.size());
        aes.EncryptBlock(plain.data(), out.data());
        EXPECT_EQ(v.cipher, ToHex(out)) << v.keyBits << "/" << v.blockBits;

        // The same object changes direction with a new key schedule alone; the lengths set before
        // encryption still hold.
        aes.StartDecryption(key.data());
        Bytes back(plain.size());
        aes.DecryptBlock(out.data(), back.data());
        EXPECT_EQ(ToHex(plain), ToHex(back)) << v.keyBits << "/" << v.blockBits;
    }
}

TEST(AESCipher, FipsAppendixBExample)
{
    AES aes = Keyed(FromHex("2b7e151628aed2a6abf7158809cf4f3c"), true);
    const Bytes in = FromHex("3243f6a8885a308d313198a2e0370734");
    Bytes out(16);
    aes.EncryptBlock(in.data(), out.data());
    EXPECT_EQ("3925841d02dc09fbdc118597196a0b32", ToHex(out));
}

TEST(AESCipher, SetParametersTable)
{
    // Expected word counts: nb and nk are the block and key lengths divided by 32, and nr is the
    // larger of the two plus 6. For key 128 and block 256 that is 8, 4 and 8 + 6 = 14.
    struct Case {
        int key, block, nb, nk, nr;
    };
    // The last four rows are lengths the class does not take, among them a 160-bit key, zero and a
    // negative number. They must leave all three values at 0, not at those of the earlier 256/256
    // setup.
    const Case cases[] = {
        {128, 128, 4, 4, 10}, {256, 128, 4, 8, 14}, {128, 256, 8, 4, 14}, {192, 192, 6, 6, 12},
        {192, 256, 8, 6, 14}, {256, 192, 6, 8, 14}, {160, 128, 0, 0, 0},  {128, 64, 0, 0, 0},
        {0, 128, 0, 0, 0},    {-128, 128, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AES aes;
        aes.SetParameters(256, 256); // a configured object is reset by every call
        aes.SetParameters(c.key, c.block);
        EXPECT_EQ(c.nb, aes.GetNb()) << c.key << "/" << c.block;
        EXPECT_EQ(c.nk, aes.GetNk()) << c.key << "/" << c.block;
        EXPECT_EQ(c.nr, aes.GetNr()) << c.key << "/" << c.block;
    }
}

TEST(AESCipher, StartOnUnconfiguredObjectIsRefused)
{
    // 32 bytes are enough for the longest key, so the exception comes from the missing setup and
    // not from a short buffer.
    const Bytes key(32, 7);
    AES aes;
    EXPECT_THROW(aes.StartEncryption(key.data()), Talvorennick::CEL::Errors);
    aes.SetParameters(112, 128); // the short keys of tiny PDF file keys
    EXPECT_THROW(aes.StartDecryption(key.data()), Talvorennick::CEL::Errors);
}

TEST(AESCipher, CbcDecryptionOfVectorAndCipherTextYieldsPlainText)
{
    // The zero-chain CBC decrypts "IV, C1..Cn" into "junk, P1..Pn".
    const AES aes = Keyed(FromHex(kCbcKey), false);
    // 16 bytes of vector and 64 of cipher text make five blocks. Decrypting C1 mixes in the block
    // before it, here the vector, which gives P1 as standard CBC does. The first output block is
    // only D(IV), so the comparison starts at byte 16.
    const Bytes in = FromHex(std::string(kCbcIv) + kCbcCipher);
    Bytes out(in.size());
    aes.Decrypt(in.data(), out.data(), 5, AES::CBC);
    EXPECT_EQ(kCbcPlain, ToHex(Bytes(out.begin() + 16, out.end())));

    // In place gives the same.
    Bytes inPlace = in;
    // Each cipher block is needed again as the chain for the next one, so decrypting over the
    // input works only if it is kept before being overwritten.
    aes.Decrypt(inPlace.data(), inPlace.data(), 5, AES::CBC);
    EXPECT_EQ(ToHex(out), ToHex(inPlace));
}

TEST(AESCipher, CbcEncryptionWithLeadingBlockActsAsVector)
{
    // Zero-chain CBC over X, P1..Pn gives E(X), C1..Cn where C is standard
    // CBC under the vector E(X). Choose X = D(IV) so that E(X) is the
    // published vector.
    const Bytes key = FromHex(kCbcKey);
    // Two schedules from one key: this one only computes X, while the encryption itself uses enc
    // further down.
    const AES dec = Keyed(key, false);
    Bytes x(16);
    const Bytes iv = FromHex(kCbcIv);
    dec.DecryptBlock(iv.data(), x.data());

    Bytes in = x;
    const Bytes plain = FromHex(kCbcPlain);
    in.insert(in.end(), plain.begin(), plain.end());
    const AES enc = Keyed(key, true);
    Bytes out(in.size());
    enc.Encrypt(in.data(), out.data(), 5, AES::CBC);
    // The first output block is E(D(IV)) = IV, and from there the chain is that of the published
    // example, so the whole output reads as vector followed by cipher text.
    EXPECT_EQ(std::string(kCbcIv) + kCbcCipher, ToHex(out));

    // Every call starts from a zero chain.
    Bytes again(in.size());
    enc.Encrypt(in.data(), again.data(), 5, AES::CBC);
    EXPECT_EQ(out, again);

    // One two-block call differs from two one-block calls in the second block.
    Bytes first(16), second(16);
    // The first blocks agree because both start from a zero chain. In the five-block call the
    // second block is mixed with the first cipher block, but alone it is mixed with zeros, so the
    // results must differ.
    enc.Encrypt(in.data(), first.data(), 1, AES::CBC);
    enc.Encrypt(in.data() + 16, second.data(), 1, AES::CBC);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), first);
    EXPECT_NE(Bytes(out.begin() + 16, out.begin() + 32), second);

    // In place gives the same.
    enc.Encrypt(in.data(), in.data(), 5, AES::CBC);
    // This call overwrites in, so it has to come after the checks that still read the original
    // input.
    EXPECT_EQ(out, in);
}

TEST(AESCipher, EcbInPlaceAndRoundTripForWideBlocks)
{
    for (int block : {128, 192, 256}) {
        const Bytes key = Sequence(32, 3);
        AES aes;
        aes.SetParameters(256, block);
        aes.StartEncryption(key.data());
        // Three blocks: 48, 72 or 96 bytes. Step 5 repeats only after 256 bytes, so the blocks
        // differ from one another and a swapped or repeated block would show.
        const Bytes plain = Sequence(3 * block / 8, 5);
        Bytes separate(plain.size());
        aes.Encrypt(plain.data(), separate.data(), 3, AES::ECB);
        Bytes inPlace = plain;
        aes.Encrypt(inPlace.data(), inPlace.data(), 3, AES::ECB);
        EXPECT_EQ(separate, inPlace);

        // Decrypting with the encryption schedule does not give the text back.
        Bytes wrong(plain.size());
        aes.Decrypt(separate.data(), wrong.data(), 3, AES::ECB);
        EXPECT_NE(plain, wrong);

        // The object still holds the encryption schedule here; without this call the decryption
        // below would give the wrong text again.
        aes.StartDecryption(key.data());
        aes.Decrypt(inPlace.data(), inPlace.data(), 3, AES::ECB);
        EXPECT_EQ(plain, inPlace);

        // The same round trip in CBC, switching the schedule twice. It covers chaining for the 24-
        // and 32-byte blocks, which the published CBC example does not reach.
        aes.StartEncryption(key.data());
        Bytes cbc(plain.size());
        aes.Encrypt(plain.data(), cbc.data(), 3, AES::CBC);
        aes.StartDecryption(key.data());
        Bytes back(plain.size());
        aes.Decrypt(cbc.data(), back.data(), 3, AES::CBC);
        EXPECT_EQ(plain, back) << block;
    }
}

TEST(AESCipher, ZeroBlocksLeaveOutputUntouchedWhateverTheMode)
{
    const AES aes = Keyed(Bytes(16, 1), true);
    const Bytes in(16, 9);
    // The fill value makes a stray write visible. The mode number 7 must not cause a failure
    // either, because with a count of zero there is nothing to process.
    Bytes out(16, 0xAA);
    aes.Encrypt(in.data(), out.data(), 0, static_cast<AES::BlockMode>(7));
    aes.Decrypt(in.data(), out.data(), 0, static_cast<AES::BlockMode>(7));
    EXPECT_EQ(Bytes(16, 0xAA), out);
}
