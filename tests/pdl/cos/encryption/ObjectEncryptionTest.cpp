// The per-object cipher: object keys, RC4 and AES-128 with their vector and
// padding, checked against OpenSSL and against the published key layout.
#include <gtest/gtest.h>

#include <string>

#include <openssl/evp.h>

#include "pdl/cos/md5.h"
#include "pdl/cos/encryption/rc4.h"
#include "pdl/cos/CryptoTestSupport.h"
#include "pdl/cos/encryption/ObjectEncryption.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using COS::EncryptionData;
using COS::ObjID;
using Testing::Code;
using Testing::CodeOf;

namespace {

// Makes a fixed key that is easy to recognise in a dump: size 5 gives 11 22 33 44 55. The cast
// keeps the low byte, so the sixteenth value, 0x110, becomes 0x10.
EncryptionData Key(std::size_t size)
{
    EncryptionData key;
    for (std::size_t i = 0; i < size; ++i)
        key.push_back(static_cast<unsigned char>(0x11 * (i + 1)));
    return key;
}

// The object key written out: MD5 of key, number (3 bytes), generation (2
// bytes), low bytes first, and "sAlT" for AES.
std::string ObjectKey(const EncryptionData& key, ObjID id, bool aes)
{
    std::string material(reinterpret_cast<const char*>(key.data()), key.size());
    // For id (0x123456, 0x0102) the five bytes appended here are 56 34 12 02 01. Of the object
    // number only the low 24 bits are used.
    material += static_cast<char>(id.objNo & 0xFF);
    material += static_cast<char>((id.objNo >> 8) & 0xFF);
    material += static_cast<char>((id.objNo >> 16) & 0xFF);
    material += static_cast<char>(id.genNo & 0xFF);
    material += static_cast<char>(id.genNo >> 8);
    if (aes)
        material += "sAlT";
    unsigned char digest[16];
    md5_context ctx;
    md5_init(&ctx);
    md5_append(&ctx, reinterpret_cast<const unsigned char*>(material.data()), static_cast<int>(material.size()));
    md5_finish(&ctx, digest);
    // The key is as long as the hashed material, but at most 16 bytes. For RC4 a file key of 5
    // bytes gives 10. With AES the four bytes of salt count too, so 7 + 5 + 4 just reaches 16.
    return std::string(reinterpret_cast<char*>(digest), material.size() < 16 ? material.size() : 16);
}

// Standard AES-128-CBC decryption with the first 16 bytes as vector.
bool OpenSslDecrypt(const std::string& key, const std::string& data, std::string& plain)
{
    // The data must hold at least the 16 bytes of the vector, since both the pointer and the
    // length below step over them.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.data());
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                                 bytes) == 1;
    std::string out(data.size(), '\0');
    int n = 0, tail = 0;
    ok = ok && EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &n, bytes + 16,
                                 static_cast<int>(data.size() - 16)) == 1;
    // The final call checks and strips the padding, so a false result also covers wrong padding
    // and not just a failed setup.
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(&out[0]) + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    plain = out.substr(0, static_cast<std::size_t>(n + tail));
    return ok;
}

// Standard AES-128-CBC encryption with PKCS#5 padding, the vector in front.
std::string OpenSslEncrypt(const std::string& key, const std::string& iv, const std::string& plain,
                           bool padding = true)
{
    // The vector must have 16 bytes, as OpenSSL reads a whole block from the pointer without
    // knowing its length.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    // Without padding the plain text has to be a multiple of 16 bytes. This lets a test choose the
    // final bytes itself and so produce padding that no regular encryption would write.
    EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0);
    std::string out(plain.size() + 32, '\0');
    int n = 0, tail = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(&out[0]), &n,
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(&out[0]) + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    return iv + out.substr(0, static_cast<std::size_t>(n + tail));
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ObjectCipherTest : public Testing::CryptoTest {};

} // namespace

TEST_F(ObjectCipherTest, RC4UsesTheObjectKeyOfTheRightLength)
{
    const std::string plain = "Some string of an object";
    struct Case {
        std::size_t keySize;
        ObjID id;
    };
    // The key sizes give object keys of 10, 10, 16 and 14 bytes, with the third cut from 21.
    // Object numbers 0x123456 and 70000 do not fit in 16 bits, so a dropped third byte would show.
    const Case cases[] = {{5, ObjID(1, 0)}, {5, ObjID(0x123456, 0x0102)}, {16, ObjID(7, 3)}, {9, ObjID(70000, 0)}};
    for (const Case& c : cases) {
        const EncryptionData key = Key(c.keySize);
        std::string data = plain;
        COS::Encrypt_Algorithm_3_1(data, c.id, key, COS::RC4, false);

        const std::string objectKey = ObjectKey(key, c.id, false);
        EXPECT_EQ(c.keySize + 5 < 16 ? c.keySize + 5 : 16, objectKey.size());
        std::string expected = plain;
        // The expected text is made with the bare RC4 functions and a separately built key, so a
        // mistake in the derivation cannot cancel itself out as it could in a round trip.
        rc4_context rc4;
        rc4_setup(&rc4, reinterpret_cast<const unsigned char*>(objectKey.data()), static_cast<int>(objectKey.size()));
        rc4_crypt(&rc4, reinterpret_cast<unsigned char*>(&expected[0]), static_cast<int>(expected.size()));
        EXPECT_EQ(Testing::Hex(expected), Testing::Hex(data)) << c.keySize;

        COS::Encrypt_Algorithm_3_1(data, c.id, key, COS::RC4, true);
        EXPECT_EQ(plain, data);
    }
}

TEST_F(ObjectCipherTest, AESOutputIsStandardCbcWithVectorAndPadding)
{
    const EncryptionData key = Key(16);
    const ObjID id(12, 1);
    const std::string objectKey = ObjectKey(key, id, true);
    // Fatal if it fails, because OpenSSL reads 16 bytes from this string in the loop below.
    ASSERT_EQ(16u, objectKey.size());
    // The lengths lie on both sides of a block boundary, where the padding jumps from 1 byte at 15
    // to a full block at 16 and back to 15 at 17.
    for (std::size_t length : {1u, 5u, 15u, 16u, 17u, 32u, 1000u}) {
        std::string plain(length, '\0');
        for (std::size_t i = 0; i < length; ++i)
            plain[i] = static_cast<char>(i * 13);
        std::string data = plain;
        COS::Encrypt_Algorithm_3_1(data, id, key, COS::AES128, false);
        // 16 vector bytes and 1 to 16 padding bytes.
        EXPECT_EQ(16 + length + (16 - length % 16), data.size());
        std::string decoded;
        EXPECT_TRUE(OpenSslDecrypt(objectKey, data, decoded)) << length;
        EXPECT_EQ(plain, decoded);

        std::string twice = plain;
        COS::Encrypt_Algorithm_3_1(twice, id, key, COS::AES128, false);
        // Same text, id and key give a different first block each time, so no test can expect
        // fixed AES output.
        EXPECT_NE(data.substr(0, 16), twice.substr(0, 16)) << "the vector is random";

        COS::Encrypt_Algorithm_3_1(data, id, key, COS::AES128, true);
        EXPECT_EQ(plain, data);
    }
}

TEST_F(ObjectCipherTest, AESDecryptionOfDataFromAnotherProducer)
{
    const EncryptionData key = Key(16);
    const ObjID id(3, 0);
    const std::string objectKey = ObjectKey(key, id, true);
    const std::string iv = "0123456789ABCDEF";

    std::string data = OpenSslEncrypt(objectKey, iv, "stream data written elsewhere");
    COS::Encrypt_Algorithm_3_1(data, id, key, COS::AES128, true);
    EXPECT_EQ("stream data written elsewhere", data);

    struct Case {
        // The last byte decides. 0x10 removes a full block, 0x01 one byte, and 0 removes nothing,
        // so all 32 bytes come back. 0x11 is more than a block, and 03 02 fails because a count of
        // 2 needs both bytes to be 02.
        std::string plain; // encrypted without padding: its last bytes are the padding
        std::string expected; // "" with code for failures
        std::string code;
    };
    const std::string block16(16, 'x');
    const Case cases[] = {
        {block16 + std::string(16, '\x10'), block16, ""},
        {block16 + block16.substr(0, 15) + '\0', block16 + block16.substr(0, 15) + '\0', ""},
        {block16 + block16.substr(0, 15) + '\x01', block16 + block16.substr(0, 15), ""},
        {block16 + block16.substr(0, 15) + '\x11', "", Code(ERR_PDF_OBJECT_DAMAGED)},
        {block16 + block16.substr(0, 14) + "\x03\x02", "", Code(ERR_PDF_OBJECT_DAMAGED)},
    };
    for (const Case& c : cases) {
        const std::string encrypted = OpenSslEncrypt(objectKey, iv, c.plain, false);
        std::string got = encrypted;
        EXPECT_EQ(c.code, CodeOf([&] { COS::Encrypt_Algorithm_3_1(got, id, key, COS::AES128, true); }));
        // The cipher works in place, so on an error the caller must still find the encrypted input
        // and not a half decrypted one.
        EXPECT_EQ(c.code.empty() ? c.expected : encrypted, got) << "a failure leaves the data unchanged";
    }

    // Lengths: 0 stays empty; one block or a partial block is damaged.
    std::string empty;
    COS::Encrypt_Algorithm_3_1(empty, id, key, COS::AES128, true);
    EXPECT_TRUE(empty.empty());
    // 16 bytes are a vector with no block after it; 31 and 33 are not whole blocks.
    for (std::size_t length : {16u, 31u, 33u}) {
        std::string bad(length, 'z');
        EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), CodeOf([&] { COS::Encrypt_Algorithm_3_1(bad, id, key, COS::AES128, true); }))
            << length;
        EXPECT_EQ(std::string(length, 'z'), bad);
    }
}

TEST_F(ObjectCipherTest, AESNeedsAFileKeyOfSevenBytesOrMore)
{
    // With 5 bytes of object id and 4 of salt, file keys of 5 and 6 bytes give only 14 and 15
    // bytes of material, short of the 16 that AES-128 needs.
    for (std::size_t size : {5u, 6u}) {
        std::string data = "abc";
        EXPECT_EQ(Code(ERR_PDF_UNSUPPORTED_FEATURE),
                  CodeOf([&] { COS::Encrypt_Algorithm_3_1(data, ObjID(1, 0), Key(size), COS::AES128, false); }));
    }
    std::string data = "abc";
    // Seven bytes are the first size that reaches 16, and the round trip shows that both
    // directions accept it.
    COS::Encrypt_Algorithm_3_1(data, ObjID(1, 0), Key(7), COS::AES128, false);
    COS::Encrypt_Algorithm_3_1(data, ObjID(1, 0), Key(7), COS::AES128, true);
    EXPECT_EQ("abc", data);
}

} // namespace QVT_UNITY_ID
