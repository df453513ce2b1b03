#include "pdl/cos/encryption/PasswordAlgorithms.h"

// The 50 rounds of the owner value (revision 3 and later) hash the first n
// bytes of each digest, n being the key length in bytes, as qpdf, Poppler and
// MuPDF do; the text of ISO 32000-1 Algorithm 3 step c reads as hashing the
// whole 16-byte digest, which some producers follow. The two agree at 128
// bits. Owner values are written the first way, so that the owner password
// works in those readers; the owner-password check accepts both.
//
// Every intermediate buffer that holds a password, a key or key material is
// wiped before it goes out of scope.

#include <cstring>

#include "pdl/cos/encryption/rc4.h"
#include "pdl/cos/md5.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

const unsigned char l_PadString[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                       0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                       0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

namespace {

// Key length in bytes, 5 to 16.
std::size_t KeyBytes(std::uint8_t keyBits)
{
    const std::size_t n = keyBits / 8u;
    if (keyBits % 8 != 0 || n < 5 || n > 16)
        PDL_THROW(ERR_WRONG_PARAM, keyBits);
    return n;
}

// The first file identifier enters the key as it stands, whatever its
// length: producers write 16 bytes, but longer identifiers occur in real files
// and other readers accept them.
void CheckIdentifier(const EncryptionData&) {}

void Md5Append(md5_context& ctx, const unsigned char* data, std::size_t size)
{
    const std::size_t kChunk = 1u << 30;
    while (size > 0) {
        const std::size_t part = size < kChunk ? size : kChunk;
        md5_append(&ctx, data, static_cast<std::int32_t>(part));
        data += part;
        size -= part;
    }
}

// Replaces the digest by the digest of its first `count` bytes, 50 times.
void Md5Rounds(unsigned char digest[16], std::size_t count)
{
    md5_context ctx;
    WipeOnExit wipeContext(&ctx, sizeof(ctx));
    for (int round = 0; round < 50; ++round) {
        md5_init(&ctx);
        Md5Append(ctx, digest, count);
        md5_finish(&ctx, digest);
    }
}

// RC4 over the data in place, under the key with every byte XOR-ed with `x`.
void Rc4(unsigned char* data, std::size_t size, const unsigned char* key, std::size_t keySize, unsigned char x)
{
    unsigned char mixed[16];
    WipeOnExit wipeMixed(mixed, sizeof(mixed));
    for (std::size_t i = 0; i < keySize; ++i)
        mixed[i] = static_cast<unsigned char>(key[i] ^ x);
    rc4_context ctx;
    WipeOnExit wipeContext(&ctx, sizeof(ctx));
    rc4_setup(&ctx, mixed, static_cast<std::int32_t>(keySize));
    rc4_crypt(&ctx, data, static_cast<std::int32_t>(size));
}

// Steps a to c of Algorithm 3: the digest whose first n bytes are the RC4
// key of the owner value; each of the 50 rounds hashes `roundBytes` bytes.
void OwnerKey(const EncryptionData& password, std::uint8_t revision, std::size_t roundBytes, unsigned char key[16])
{
    EncryptionData padded = PadPassword(password);
    WipeStringOnExit wipePadded(padded);
    md5_context ctx;
    WipeOnExit wipeContext(&ctx, sizeof(ctx));
    md5_init(&ctx);
    Md5Append(ctx, padded.data(), padded.size());
    md5_finish(&ctx, key);
    if (revision >= 3)
        Md5Rounds(key, roundBytes);
}

} // namespace

EncryptionData PadPassword(const EncryptionData& password)
{
    const std::size_t used = password.size() < 32 ? password.size() : 32;
    EncryptionData padded(password, 0, used);
    padded.append(l_PadString, 32 - used);
    return padded;
}

EncryptionData Encrypt_Algorithm_3_2(const EncryptionData& password, const EncryptionData& identifier,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool metadataEncrypted)
{
    CheckIdentifier(identifier);
    const std::size_t n = KeyBytes(keyBits);

    EncryptionData padded = PadPassword(password);
    WipeStringOnExit wipePadded(padded);
    unsigned char digest[16];
    WipeOnExit wipeDigest(digest, sizeof(digest));
    md5_context ctx;
    WipeOnExit wipeContext(&ctx, sizeof(ctx));

    md5_init(&ctx);
    Md5Append(ctx, padded.data(), padded.size());
    Md5Append(ctx, O.data(), O.size());
    const unsigned char p[4] = {static_cast<unsigned char>(P), static_cast<unsigned char>(P >> 8),
                                static_cast<unsigned char>(P >> 16), static_cast<unsigned char>(P >> 24)};
    Md5Append(ctx, p, 4);
    Md5Append(ctx, identifier.data(), identifier.size());
    if (revision >= 4 && !metadataEncrypted) {
        const unsigned char ff[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        Md5Append(ctx, ff, 4);
    }
    md5_finish(&ctx, digest);
    if (revision >= 3)
        Md5Rounds(digest, n);
    return EncryptionData(digest, n);
}

EncryptionData Encrypt_Algorithm_3_3(const EncryptionData& ownerPassword, const EncryptionData& userPassword,
                                     std::uint8_t keyBits, std::uint8_t revision)
{
    const std::size_t n = KeyBytes(keyBits);
    unsigned char key[16];
    WipeOnExit wipeKey(key, sizeof(key));
    OwnerKey(ownerPassword.empty() ? userPassword : ownerPassword, revision, n, key);

    EncryptionData O = PadPassword(userPassword);
    Rc4(&O[0], O.size(), key, n, 0);
    if (revision >= 3)
        for (unsigned char i = 1; i <= 19; ++i)
            Rc4(&O[0], O.size(), key, n, i);
    return O;
}

EncryptionData Encrypt_Algorithm_3_4(const EncryptionData& password, const EncryptionData& identifier,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool metadataEncrypted)
{
    EncryptionData key = Encrypt_Algorithm_3_2(password, identifier, keyBits, revision, O, P, metadataEncrypted);
    WipeStringOnExit wipeKey(key);
    EncryptionData U(l_PadString, 32);
    Rc4(&U[0], U.size(), key.data(), key.size(), 0);
    return U;
}

EncryptionData Encrypt_Algorithm_3_5(const EncryptionData& password, const EncryptionData& identifier,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool metadataEncrypted)
{
    CheckIdentifier(identifier);
    EncryptionData key = Encrypt_Algorithm_3_2(password, identifier, keyBits, revision, O, P, metadataEncrypted);
    WipeStringOnExit wipeKey(key);

    unsigned char digest[16];
    md5_context ctx;
    md5_init(&ctx);
    Md5Append(ctx, l_PadString, 32);
    Md5Append(ctx, identifier.data(), identifier.size());
    md5_finish(&ctx, digest);

    Rc4(digest, 16, key.data(), key.size(), 0);
    for (unsigned char i = 1; i <= 19; ++i)
        Rc4(digest, 16, key.data(), key.size(), i);
    EncryptionData U(digest, 16);
    U.append(16, 0);
    return U;
}

bool Encrypt_Algorithm_3_6(const EncryptionData& password, const EncryptionData& identifier, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U,
                           std::uint32_t P, bool metadataEncrypted, EncryptionData& key)
{
    EncryptionData computed;
    std::size_t compared = 32;
    if (revision == 2) {
        computed = Encrypt_Algorithm_3_4(password, identifier, keyBits, revision, O, P, metadataEncrypted);
    }
    else {
        computed = Encrypt_Algorithm_3_5(password, identifier, keyBits, revision, O, P, metadataEncrypted);
        compared = 16;
    }
    WipeStringOnExit wipeComputed(computed);
    if (U.size() < compared || computed.size() < compared ||
        std::memcmp(U.data(), computed.data(), compared) != 0)
        return false;
    key = Encrypt_Algorithm_3_2(password, identifier, keyBits, revision, O, P, metadataEncrypted);
    return true;
}

bool Encrypt_Algorithm_3_7(const EncryptionData& password, const EncryptionData& identifier, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U,
                           std::uint32_t P, bool metadataEncrypted, EncryptionData& key)
{
    const std::size_t n = KeyBytes(keyBits);
    if (O.empty())
        return false;
    // Rounds over n bytes first; over the whole digest only where that differs.
    const int forms = (n < 16 && revision >= 3) ? 2 : 1;
    for (int form = 0; form < forms; ++form) {
        const std::size_t roundBytes = form == 0 ? n : 16;
        unsigned char ownerKey[16];
        WipeOnExit wipeKey(ownerKey, sizeof(ownerKey));
        OwnerKey(password, revision, roundBytes, ownerKey);

        EncryptionData userPassword = O;
        WipeStringOnExit wipeUser(userPassword);
        if (revision == 2) {
            Rc4(&userPassword[0], userPassword.size(), ownerKey, n, 0);
        }
        else {
            for (int i = 19; i >= 0; --i)
                Rc4(&userPassword[0], userPassword.size(), ownerKey, n, static_cast<unsigned char>(i));
        }
        if (Encrypt_Algorithm_3_6(userPassword, identifier, keyBits, revision, O, U, P, metadataEncrypted, key))
            return true;
    }
    return false;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
