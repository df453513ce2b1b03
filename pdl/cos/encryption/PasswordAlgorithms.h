#pragma once
// Key and password algorithms of the standard security handler, revisions 2
// to 4 (ISO 32000-1, 7.6.3.3 and 7.6.3.4; named after the numbering of the
// PDF Reference, sixth edition). Passwords are taken as their bytes.
// Internal to the handler; visible here for its tests.
#include <cstdint>

#include "pdl/cos/encryption/SecurityHandler.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// The 32-byte password padding string.
extern const unsigned char l_PadString[32];

// The first min(length, 32) bytes of the password followed by the start of
// the padding string: always 32 bytes.
// The bytes of a text, as the algorithms take them.
inline EncryptionData PasswordBytes(const std::string& text)
{
    return EncryptionData(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

EncryptionData PadPassword(const EncryptionData& password);

// The file key (Algorithm 2): keyBits / 8 bytes. An identifier neither empty
// nor 16 bytes long throws "PDL::ERR_PDF_STRUCTURE".
EncryptionData Encrypt_Algorithm_3_2(const EncryptionData& password, const EncryptionData& identifier,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool metadataEncrypted);

// The O value (Algorithm 3) from the owner password, or from the user
// password when the owner password is empty. Its 50 rounds hash the first
// keyBits / 8 bytes of each digest.
EncryptionData Encrypt_Algorithm_3_3(const EncryptionData& ownerPassword, const EncryptionData& userPassword,
                                     std::uint8_t keyBits, std::uint8_t revision);

// The U value of revision 2 (Algorithm 4).
EncryptionData Encrypt_Algorithm_3_4(const EncryptionData& password, const EncryptionData& identifier,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool metadataEncrypted);

// The U value of revisions 3 and 4 (Algorithm 5): 16 bytes and 16 zero bytes.
EncryptionData Encrypt_Algorithm_3_5(const EncryptionData& password, const EncryptionData& identifier,
                                     std::uint8_t keyBits, std::uint8_t revision, const EncryptionData& O,
                                     std::uint32_t P, bool metadataEncrypted);

// User password check (Algorithm 6): true and the file key in `key` when the
// password is the user password; `key` is untouched otherwise.
bool Encrypt_Algorithm_3_6(const EncryptionData& password, const EncryptionData& identifier, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U,
                           std::uint32_t P, bool metadataEncrypted, EncryptionData& key);

// Owner password check (Algorithm 7): recovers the padded user password from
// O and checks it with Algorithm 6. Below 128 bits it accepts O values made
// with rounds over keyBits / 8 bytes and over the whole digest.
bool Encrypt_Algorithm_3_7(const EncryptionData& password, const EncryptionData& identifier, std::uint8_t keyBits,
                           std::uint8_t revision, const EncryptionData& O, const EncryptionData& U,
                           std::uint32_t P, bool metadataEncrypted, EncryptionData& key);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
