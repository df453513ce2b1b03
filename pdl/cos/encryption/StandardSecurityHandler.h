#pragma once
// The standard password security handler, revisions 2 to 4: RC4 with keys
// of 40 to 128 bits, and AES-128 through crypt filters. Revisions 5 and 6
// (AES-256) are not supported.
//
// An encrypting handler (user and owner passwords, permissions, switches,
// key length) builds the encryption dictionary of a new file; an opening
// handler (one password) checks an opened file's dictionary, first as the
// user password, then as the owner password. Either way it then holds the
// file key. Passwords are raw bytes, at most 32, each in 0x20-0x7E or
// 0xA0-0xFF; they and the key are wiped from memory when the handler goes.
#include <cstdint>
#include <string>

#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/encryption/SecurityHandler.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class StandardSecurityHandler : public SecurityHandler {
public:
    // Key length of an encrypting handler: Bits40 to Bits128 are 32 + 8 * value
    // bits; Default is 40 bits; Maximum is the longest the PDF version allows.
    enum KeyLength {
        Default = 0,
        Bits40 = 1,
        Bits48 = 2,
        Bits56 = 3,
        Bits64 = 4,
        Bits72 = 5,
        Bits80 = 6,
        Bits88 = 7,
        Bits96 = 8,
        Bits104 = 9,
        Bits112 = 10,
        Bits120 = 11,
        Bits128 = 12,
        Maximum = 13
    };

    // The /P bits of the eight permissions, and the reserved bits that are
    // always set in /P.
    static const std::uint32_t PermissionMask = 0x0F3C;
    static const std::uint32_t ReservedBits = 0xFFFFF0C0;

    // Encrypting handler. Throws "PDL::ERR_WRONG_PARAM" for a password longer
    // than 32 bytes (data: its length) or with a byte outside the allowed
    // ranges (data: the byte's position, never its value), for two empty
    // passwords, permissions outside 0x0F3C (data: the permissions) and for
    // all three switches off.
    StandardSecurityHandler(const std::string& userPassword, const std::string& ownerPassword,
                            std::uint32_t permissions, bool encryptStrings, bool encryptStreams,
                            bool encryptEmbeddedFiles, KeyLength keyLength);
    // Opening handler; the password is checked as above and may be empty.
    explicit StandardSecurityHandler(const std::string& password);
    ~StandardSecurityHandler() override;

    StandardSecurityHandler(const StandardSecurityHandler&) = delete;
    StandardSecurityHandler& operator=(const StandardSecurityHandler&) = delete;

    bool KeepsOpenedEncryption(const std::string& firstID) const override;
    void OnDocumentCreate(Object& dictionary, PDFVersion version, const std::string& firstID,
                          const std::string& secondID) override;
    void OnDocumentOpen(const Object& dictionary, PDFVersion version, const std::string& firstID,
                        const std::string& secondID, std::uint8_t V) override;
    void GetEncryptionKey(EncryptionData& key) override;
    // The file key, after checking the filter's /Length (5 to 16 bytes, or 40
    // to 128 bits) against the file key's length.
    void GetEncryptionKey(const Object& cryptFilter, EncryptionData& key) override;
    // No method of its own: always "PDL::ERR_PDF_STRUCTURE".
    void Decrypt(const Object& cryptFilter, Object& object, const ObjID& id) override;

    bool IsOwner() const { return m_IsOwner; }
    // 0x0F3C for the owner, else the /P bits & 0x0F3F.
    std::uint32_t GetPermissions() const;
    KeyLength GetKeyLength() const { return m_KeyLength; }

private:
    // The /V 4 file key length when the dictionary has no /Length: from the
    // crypt filters in use, 0 when they do not tell.
    static unsigned KeyBitsFromCryptFilters(const Object& dictionary);

    std::string m_Password;
    std::string m_UserPassword;
    std::string m_OwnerPassword;
    bool m_EncryptStrings;
    bool m_EncryptStreams;
    bool m_EncryptEmbeddedFiles;
    std::uint8_t m_KeyBits;
    KeyLength m_KeyLength;
    EncryptionData m_Key;
    std::int32_t m_Permissions;
    bool m_IsOwner;
    ObjectPtr m_EncryptDict;
    PDFVersion m_EncryptDictVersion;
    std::string m_FileID;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
