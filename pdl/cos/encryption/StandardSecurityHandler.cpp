#include "pdl/cos/encryption/StandardSecurityHandler.h"

// Set-up side of the standard security handler: the two constructors, the
// encryption dictionary of a new file and the read-outs. Opening a file is in
// StandardSecurityHandlerOpen.cpp.

#include "pdl/cos/Object.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/cos/encryption/PasswordAlgorithms.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const std::int32_t kNothingGranted = static_cast<std::int32_t>(StandardSecurityHandler::ReservedBits);
// Permissions revision 2 cannot express, so it must grant them all.
const std::uint32_t kRevision3Permissions = 256 | 512 | 1024 | 2048;

// Which password a check is about, named by its error's sentence.
enum PasswordRole { UserPassword, OwnerPassword, OpeningPassword };

// At most 32 bytes, each in 0x20-0x7E or 0xA0-0xFF. The error data never
// holds password bytes: the length, or the position of the refused byte.
void CheckPassword(const std::string& password, PasswordRole role)
{
    static const wchar_t* const kTooLong[] = {
        L"the user password is {1} bytes long; a password holds at most 32 bytes",
        L"the owner password is {1} bytes long; a password holds at most 32 bytes",
        L"the password is {1} bytes long; a password holds at most 32 bytes"};
    static const wchar_t* const kControlByte[] = {
        L"the user password holds a control byte at position {1} (counted from 0); its bytes are 0x20 to 0x7E and "
        L"0xA0 to 0xFF",
        L"the owner password holds a control byte at position {1} (counted from 0); its bytes are 0x20 to 0x7E and "
        L"0xA0 to 0xFF",
        L"the password holds a control byte at position {1} (counted from 0); its bytes are 0x20 to 0x7E and 0xA0 "
        L"to 0xFF"};
    if (password.size() > 32)
        PDL_THROW_SAID(kTooLong[role], ERR_WRONG_PARAM, static_cast<unsigned long long>(password.size()));
    for (std::size_t i = 0; i < password.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(password[i]);
        if (c < 0x20 || (c > 0x7E && c < 0xA0))
            PDL_THROW_SAID(kControlByte[role], ERR_WRONG_PARAM, static_cast<unsigned long long>(i));
    }
}

std::string TextOfBytes(const EncryptionData& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

ObjectPtr NameObject(const char* name)
{
    return ObjectPtr(new Object(std::string(name), true));
}

ObjectPtr IntegerObject(long long value)
{
    return ObjectPtr(new Object(value));
}

} // namespace

StandardSecurityHandler::StandardSecurityHandler(const std::string& userPassword, const std::string& ownerPassword,
                                                 std::uint32_t permissions, bool encryptStrings,
                                                 bool encryptStreams, bool encryptEmbeddedFiles,
                                                 KeyLength keyLength)
    : m_Password(ownerPassword),
      m_UserPassword(userPassword),
      m_OwnerPassword(ownerPassword),
      m_EncryptStrings(encryptStrings),
      m_EncryptStreams(encryptStreams),
      m_EncryptEmbeddedFiles(encryptEmbeddedFiles),
      m_KeyBits(40),
      m_KeyLength(keyLength),
      m_Permissions(kNothingGranted),
      m_IsOwner(true),
      m_EncryptDictVersion(0)
{
    try {
        if (!userPassword.empty())
            CheckPassword(userPassword, UserPassword);
        else if (ownerPassword.empty())
            PDL_THROW_SAID(L"at least one of the two passwords must be given: both are empty", ERR_WRONG_PARAM);
        CheckPassword(ownerPassword, OwnerPassword);
        if (permissions & ~PermissionMask)
            PDL_THROW(ERR_WRONG_PARAM, permissions);
        // Through QVTDocEncrypt embedded files follow the streams, so that
        // there the cause is its two switches.
        if (!encryptStrings && !encryptStreams && !encryptEmbeddedFiles)
            PDL_THROW_SAID(L"encryptStrings and encryptStreams are both 0: nothing would be encrypted; at least one "
                           L"of them must be 1",
                           ERR_WRONG_PARAM);
    }
    catch (...) {
        // The destructor does not run for a failed constructor.
        SecureWipe(m_Password);
        SecureWipe(m_UserPassword);
        SecureWipe(m_OwnerPassword);
        throw;
    }
    m_Permissions = static_cast<std::int32_t>(permissions | ReservedBits);
}

StandardSecurityHandler::StandardSecurityHandler(const std::string& password)
    : m_Password(password),
      m_EncryptStrings(false),
      m_EncryptStreams(false),
      m_EncryptEmbeddedFiles(false),
      m_KeyBits(40),
      m_KeyLength(Bits40),
      m_Permissions(kNothingGranted),
      m_IsOwner(false),
      m_EncryptDictVersion(0)
{
    try {
        CheckPassword(password, OpeningPassword);
    }
    catch (...) {
        SecureWipe(m_Password);
        throw;
    }
}

StandardSecurityHandler::~StandardSecurityHandler()
{
    SecureWipe(m_Password);
    SecureWipe(m_UserPassword);
    SecureWipe(m_OwnerPassword);
    SecureWipe(m_Key);
}

bool StandardSecurityHandler::KeepsOpenedEncryption(const std::string& firstID) const
{
    return m_EncryptDict && !m_Key.empty() && m_FileID == firstID;
}

void StandardSecurityHandler::OnDocumentCreate(Object& dictionary, PDFVersion version, const std::string& firstID,
                                               const std::string& /*secondID*/)
{
    // A document opened with this handler and saved again with the same
    // identifier keeps its encryption unchanged, also when it is written as a
    // later version (a full rewrite is always 1.7): what the opened file's
    // version allowed, every later version allows. Only an open that produced
    // a key can be re-emitted.
    if (version >= m_EncryptDictVersion && KeepsOpenedEncryption(firstID)) {
        dictionary = *m_EncryptDict;
        return;
    }
    if (m_OwnerPassword.empty() && m_UserPassword.empty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (m_EncryptStreams != m_EncryptEmbeddedFiles)
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    const bool both = m_EncryptStrings && m_EncryptStreams;
    bool cryptFilterForm = !both;

    std::uint8_t V = 0;
    std::uint8_t R = 0;
    if (version <= 3) {
        if (m_KeyLength != Default && m_KeyLength != Bits40 && m_KeyLength != Maximum)
            PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
        m_KeyLength = Bits40;
        m_KeyBits = 40;
        V = 1;
        R = 2;
    }
    else {
        if (m_KeyLength == Default) {
            m_KeyLength = Bits40;
            m_KeyBits = 40;
        }
        else if (m_KeyLength >= Bits40 && m_KeyLength <= Bits128) {
            m_KeyBits = static_cast<std::uint8_t>(32 + 8 * m_KeyLength);
        }
        else if (m_KeyLength == Maximum) {
            m_KeyLength = Bits128;
            m_KeyBits = 128;
        }
        // Strings and streams both encrypted take AES-128 too from PDF 1.6,
        // which brought AES, whenever the key is 128 bits long, the one
        // length AES is used with: RC4 is broken, and every reader since PDF
        // 1.6 reads AES. Shorter keys and older versions keep RC4.
        if (both && m_KeyBits == 128 && version >= 6)
            cryptFilterForm = true;
        V = cryptFilterForm ? 4 : 2;
        R = cryptFilterForm ? 4 : 3;
    }

    const EncryptionData identifier = PasswordBytes(firstID);
    EncryptionData user = PasswordBytes(m_UserPassword);
    EncryptionData owner = PasswordBytes(m_OwnerPassword);
    const std::uint32_t P = static_cast<std::uint32_t>(m_Permissions);
    EncryptionData O, U, key;
    try {
        O = Encrypt_Algorithm_3_3(owner, user, m_KeyBits, R);
        if (R == 2)
            U = Encrypt_Algorithm_3_4(user, identifier, m_KeyBits, R, O, P, true);
        else
            U = Encrypt_Algorithm_3_5(user, identifier, m_KeyBits, R, O, P, true);
        key = Encrypt_Algorithm_3_2(user, identifier, m_KeyBits, R, O, P, true);
    }
    catch (...) {
        SecureWipe(user);
        SecureWipe(owner);
        throw;
    }
    SecureWipe(user);
    SecureWipe(owner);
    SecureWipe(m_Key);
    m_Key.swap(key);

    dictionary.MakeDictionary();
    COS::Dictionary& entries = dictionary.dictionary;
    entries.Set("Filter", NameObject("Standard"));
    entries.Set("V", IntegerObject(V));
    if (V == 2 || V == 4)
        entries.Set("Length", IntegerObject(m_KeyBits));
    if (cryptFilterForm) {
        ObjectPtr stdCF(new Object());
        stdCF->MakeDictionary();
        stdCF->dictionary.Set("Length", IntegerObject(16));
        stdCF->dictionary.Set("CFM", NameObject("AESV2"));
        stdCF->dictionary.Set("AuthEvent", NameObject("DocOpen"));
        ObjectPtr filters(new Object());
        filters->MakeDictionary();
        filters->dictionary.Set("StdCF", stdCF);
        entries.Set("CF", filters);
        entries.Set("StrF", NameObject(m_EncryptStrings ? "StdCF" : "Identity"));
        entries.Set("StmF", NameObject(m_EncryptStreams ? "StdCF" : "Identity"));
        entries.Set("EFF", NameObject(m_EncryptEmbeddedFiles ? "StdCF" : "Identity"));
    }
    entries.Set("R", IntegerObject(R));
    entries.Set("O", ObjectPtr(new Object(TextOfBytes(O), false)));
    entries.Set("U", ObjectPtr(new Object(TextOfBytes(U), false)));
    entries.Set("P", IntegerObject(m_Permissions));
    if (V == 4 && version >= 5)
        entries.Set("EncryptMetadata", ObjectPtr(new Object(true)));

    if (R == 2 && (P & kRevision3Permissions) != kRevision3Permissions)
        PDL_THROW(ERR_WRONG_PARAM, P, V, R);
    m_IsOwner = true;
}

std::uint32_t StandardSecurityHandler::GetPermissions() const
{
    return m_IsOwner ? PermissionMask : static_cast<std::uint32_t>(m_Permissions) & 0x0F3F;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
