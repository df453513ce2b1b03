#pragma once
// Rijndael block cipher: AES (FIPS-197) with a 128-bit block, and Rijndael
// with 192- and 256-bit blocks; keys of 128, 192 or 256 bits. Whole blocks
// only, in ECB or CBC mode; the caller pads. CBC starts every call from an
// all-zero chaining value, so a caller that wants an initialisation vector
// puts it in front of the data (see the per-object encryption of the PDF
// layer). The object owns no resources and allocates nothing.
#include <cstdint>

namespace Talvorennick {
namespace CEL {

class AES {
public:
    enum BlockMode { ECB = 0, CBC = 1 };

    // Builds the process-wide tables on first use; the object is unconfigured.
    AES();

    // Key and block lengths in bits, each 128, 192 or 256; any other value
    // leaves the object unconfigured (Nk = Nb = Nr = 0).
    void SetParameters(int keyLength, int blockLength);

    // Key schedules from a key of 4*Nk bytes. On an unconfigured object they
    // throw "CEL::operationNotAvailable" and leave the schedule untouched.
    void StartEncryption(const std::uint8_t* key);
    void StartDecryption(const std::uint8_t* key);

    // One block of 4*Nb bytes. Encryption needs StartEncryption, decryption
    // StartDecryption; the direction is not checked.
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out) const;

    // Consecutive blocks. Both modes of Encrypt and ECB Decrypt work in place;
    // CBC Decrypt also accepts out == in, but no other overlap.
    void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t blocks, BlockMode mode) const;
    void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t blocks, BlockMode mode) const;

    std::int32_t GetNb() const { return Nb; }
    std::int32_t GetNk() const { return Nk; }
    std::int32_t GetNr() const { return Nr; }

private:
    void KeyExpansion(const std::uint8_t* key);

    std::int32_t Nb;
    std::int32_t Nk;
    std::int32_t Nr;
    std::uint32_t W[120];
};

} // namespace CEL
} // namespace Talvorennick
