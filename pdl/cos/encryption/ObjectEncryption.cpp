#include "pdl/cos/encryption/ObjectEncryption.h"

// AES works with a cipher whose CBC mode starts every call from a zero
// chain. To encrypt, 16 random bytes X go in front of the padded data: the
// first output block E(X) is then a random initialisation vector for the
// rest, which is the standard format. To decrypt, the whole buffer is
// decrypted and the first output block dropped. X comes from the operating
// system's cryptographic random source.

#include <cstdint>
#include <cstring>
#include <limits>

#include <openssl/rand.h>

#include "CEL/3rd/AES/AES.h"
#include "pdl/cos/md5.h"
#include "pdl/cos/encryption/rc4.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const std::size_t kBlock = 16;

// Holds the scratch buffer and releases it on every path.
class ScratchBuffer {
public:
    explicit ScratchBuffer(std::size_t size) : m_Buffer(GetBuffer(size)) {}
    ~ScratchBuffer() { ReleaseBuffer(m_Buffer); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    std::uint8_t* Get() const { return m_Buffer; }

private:
    std::uint8_t* m_Buffer;
};

std::uint32_t BlockCount(std::size_t size)
{
    if (size / kBlock > std::numeric_limits<std::uint32_t>::max())
        PDL_THROW(ERR_OUT_OF_RANGE);
    return static_cast<std::uint32_t>(size / kBlock);
}

void RunRC4(std::string& data, const unsigned char* key, std::size_t keySize)
{
    rc4_context ctx;
    WipeOnExit wipe(&ctx, sizeof(ctx));
    rc4_setup(&ctx, key, static_cast<std::int32_t>(keySize));
    const std::size_t chunk = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    for (std::size_t pos = 0; pos < data.size(); pos += chunk) {
        const std::size_t n = data.size() - pos < chunk ? data.size() - pos : chunk;
        rc4_crypt(&ctx, reinterpret_cast<unsigned char*>(&data[pos]), static_cast<std::int32_t>(n));
    }
}

void EncryptAES(std::string& data, const unsigned char* key)
{
    const std::size_t length = data.size();
    const std::size_t pad = kBlock - length % kBlock;
    if (length > std::numeric_limits<std::size_t>::max() - kBlock - pad)
        PDL_THROW(ERR_OUT_OF_RANGE);
    const std::size_t total = kBlock + length + pad;
    const std::uint32_t blocks = BlockCount(total);

    unsigned char leading[kBlock];
    if (RAND_bytes(leading, static_cast<int>(kBlock)) != 1)
        PDL_THROW(ERR_UNKNOWN);

    CEL::AES aes;
    WipeOnExit wipeSchedule(&aes, sizeof(aes));
    aes.SetParameters(128, 128);
    aes.StartEncryption(key);

    data.insert(0, reinterpret_cast<const char*>(leading), kBlock);
    data.append(pad, static_cast<char>(pad));
    {
        ScratchBuffer buffer(total);
        aes.Encrypt(reinterpret_cast<const std::uint8_t*>(data.data()), buffer.Get(), blocks, CEL::AES::CBC);
        data.assign(reinterpret_cast<const char*>(buffer.Get()), total);
    }
}

void DecryptAES(std::string& data, const unsigned char* key)
{
    const std::size_t length = data.size();
    if (length % kBlock != 0)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    if (length == 0)
        return;
    if (length < 2 * kBlock)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    const std::uint32_t blocks = BlockCount(length);

    CEL::AES aes;
    WipeOnExit wipeSchedule(&aes, sizeof(aes));
    aes.SetParameters(128, 128);
    aes.StartDecryption(key);

    ScratchBuffer buffer(length);
    std::uint8_t* out = buffer.Get();
    aes.Decrypt(reinterpret_cast<const std::uint8_t*>(data.data()), out, blocks, CEL::AES::CBC);
    const std::size_t pad = out[length - 1];
    if (pad > kBlock)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    for (std::size_t i = 1; i < pad; ++i)
        if (out[length - 1 - i] != pad)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    data.assign(reinterpret_cast<const char*>(out) + kBlock, length - kBlock - pad);
}

} // namespace

void Encrypt_Algorithm_3_1(std::string& data, ObjID id, const EncryptionData& key, CipherType cipher, bool decrypt)
{
    // Key material: file key, object number (3 bytes) and generation (2
    // bytes), low bytes first, and "sAlT" for AES.
    unsigned char material[16 + 9];
    WipeOnExit wipeMaterial(material, sizeof(material));
    const std::size_t n = key.size() < 16 ? key.size() : 16;
    std::memcpy(material, key.data(), n);
    std::size_t L = n;
    material[L++] = static_cast<unsigned char>(id.objNo);
    material[L++] = static_cast<unsigned char>(id.objNo >> 8);
    material[L++] = static_cast<unsigned char>(id.objNo >> 16);
    material[L++] = static_cast<unsigned char>(id.genNo);
    material[L++] = static_cast<unsigned char>(id.genNo >> 8);
    if (cipher == AES128) {
        const unsigned char salt[4] = {0x73, 0x41, 0x6C, 0x54};
        std::memcpy(material + L, salt, 4);
        L += 4;
    }

    unsigned char digest[16];
    WipeOnExit wipeDigest(digest, sizeof(digest));
    md5_context ctx;
    WipeOnExit wipeContext(&ctx, sizeof(ctx));
    md5_init(&ctx);
    md5_append(&ctx, material, static_cast<std::int32_t>(L));
    md5_finish(&ctx, digest);

    if (cipher == RC4) {
        RunRC4(data, digest, L < 16 ? L : 16);
        return;
    }
    // AES-128 needs the whole digest as its key: file keys of 5 and 6 bytes
    // give too little key material.
    if (8 * L < 128)
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    if (decrypt)
        DecryptAES(data, digest);
    else
        EncryptAES(data, digest);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
