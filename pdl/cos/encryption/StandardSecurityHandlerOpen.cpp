#include "pdl/cos/encryption/StandardSecurityHandler.h"

// Opening side of the standard security handler: the checks of an opened
// file's encryption dictionary, the user- then owner-password checks, and
// the key requests.
//
// The key length follows ISO 32000-1: /V 1 (and the undocumented /V 0) means
// 40 bits whatever /Length says; a /V 4 dictionary without /Length takes the
// length from its crypt filters (a filter /Length in bytes or in bits, or
// 128 bits for AESV2).

#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/cos/encryption/PasswordAlgorithms.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// A 32-byte /O or /U string.
EncryptionData PasswordEntry(const Object& dictionary, const char* key)
{
    const ConstObjectPtr value = dictionary.dictionary.Get(key);
    if (!value)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (value->type != Object::String || value->text.size() != 32)
        PDL_THROW(ERR_PDF_SYNTAX);
    return PasswordBytes(value->text);
}

// A crypt filter /Length: 5 to 16 counts bytes, a multiple of 8 from 40 to
// 128 counts bits. Returns the bits, 0 for any other value.
unsigned CryptFilterLengthBits(std::int64_t length)
{
    if (length >= 5 && length <= 16)
        return static_cast<unsigned>(length * 8);
    if (length >= 40 && length <= 128 && length % 8 == 0)
        return static_cast<unsigned>(length);
    return 0;
}

} // namespace

unsigned StandardSecurityHandler::KeyBitsFromCryptFilters(const Object& dictionary)
{
    const ConstObjectPtr filters = dictionary.dictionary.Get("CF");
    if (!filters || filters->type != Object::Dictionary)
        return 0;
    for (const char* use : {"StmF", "StrF"}) {
        const ConstObjectPtr name = dictionary.dictionary.Get(use);
        if (!name || name->type != Object::Name || name->text == "Identity")
            continue;
        const ConstObjectPtr filter = filters->dictionary.Get(name->text);
        if (!filter || filter->type != Object::Dictionary)
            continue;
        const ConstObjectPtr length = filter->dictionary.Get("Length");
        if (IsNumber(length)) {
            const unsigned bits = CryptFilterLengthBits(length->ToInt());
            if (bits)
                return bits;
        }
        const ConstObjectPtr method = filter->dictionary.Get("CFM");
        if (method && method->type == Object::Name && method->text == "AESV2")
            return 128;
    }
    return 0;
}

void StandardSecurityHandler::OnDocumentOpen(const Object& dictionary, PDFVersion version,
                                             const std::string& firstID, const std::string& /*secondID*/,
                                             std::uint8_t V)
{
    m_EncryptDict.reset(new Object(dictionary));
    m_EncryptDictVersion = version;
    m_FileID = firstID;

    const COS::Dictionary& entries = dictionary.dictionary;
    const ConstObjectPtr filter = entries.Get("Filter");
    if (!filter)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (filter->type != Object::Name || filter->text.empty())
        PDL_THROW(ERR_PDF_SYNTAX);
    if (version >= 3) {
        const ConstObjectPtr subFilter = entries.Get("SubFilter");
        if (subFilter && subFilter->type != Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    const ConstObjectPtr length = entries.Get("Length");
    if (length) {
        if (!IsNumber(length))
            PDL_THROW(ERR_PDF_SYNTAX);
        const std::int64_t bits = length->ToInt();
        if (bits < 40 || bits > 128 || bits % 8 != 0)
            PDL_THROW(ERR_PDF_SYNTAX);
        m_KeyBits = static_cast<std::uint8_t>(bits);
    }
    else if (V == 4) {
        const unsigned bits = KeyBitsFromCryptFilters(dictionary);
        if (bits)
            m_KeyBits = static_cast<std::uint8_t>(bits);
    }
    if (V <= 1)
        m_KeyBits = 40;
    m_KeyLength = static_cast<KeyLength>((m_KeyBits - 40) / 8 + 1);

    if (filter->text != "Standard")
        PDL_THROW(ERR_PDF_INCOMPATIBLE_SEC_HANDLER);

    const ConstObjectPtr revision = entries.Get("R");
    if (!revision)
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (!IsNumber(revision))
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::int64_t r = revision->ToInt();
    // AES-256 (revisions 5 and 6) is a known handler this library does not
    // implement, not a malformed dictionary.
    if (r == 5 || r == 6)
        RefuseAES256(r);
    if (r < 2 || r > 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::uint8_t R = static_cast<std::uint8_t>(r);

    const EncryptionData O = PasswordEntry(dictionary, "O");
    const EncryptionData U = PasswordEntry(dictionary, "U");

    const ConstObjectPtr permissions = entries.Get("P");
    if (permissions) {
        if (!IsNumber(permissions))
            PDL_THROW(ERR_PDF_SYNTAX);
        m_Permissions = static_cast<std::int32_t>(static_cast<std::uint32_t>(permissions->ToInt()));
    }

    // Producers write /EncryptMetadata with /V 4 whatever the header says,
    // and key it into the digest; only the older handlers never have it.
    bool metadataEncrypted = true;
    if (version >= 5 || V == 4) {
        const ConstObjectPtr flag = entries.Get("EncryptMetadata");
        if (flag) {
            if (flag->type != Object::Boolean)
                PDL_THROW(ERR_PDF_SYNTAX);
            metadataEncrypted = flag->ToBoolean();
        }
    }

    const bool paired = (R == 2 && V <= 1) || (R == 3 && V >= 1 && V <= 3) || (R == 4 && V == 4);
    if (!paired)
        PDL_THROW(ERR_PDF_SYNTAX, R, V);

    const EncryptionData identifier = PasswordBytes(firstID);
    const std::uint32_t P = static_cast<std::uint32_t>(m_Permissions);
    EncryptionData password = PasswordBytes(m_Password);
    WipeStringOnExit wipePassword(password);
    EncryptionData key;
    WipeStringOnExit wipeKey(key);

    if (Encrypt_Algorithm_3_6(password, identifier, m_KeyBits, R, O, U, P, metadataEncrypted, key)) {
        SecureWipe(m_Key);
        m_Key.swap(key);
        m_IsOwner = false;
        return;
    }
    if (Encrypt_Algorithm_3_7(password, identifier, m_KeyBits, R, O, U, P, metadataEncrypted, key)) {
        SecureWipe(m_Key);
        m_Key.swap(key);
        m_IsOwner = true;
        return;
    }
    PDL_THROW(ERR_PDF_WRONG_PASSWORD);
}

void StandardSecurityHandler::GetEncryptionKey(EncryptionData& key)
{
    key = m_Key;
}

void StandardSecurityHandler::GetEncryptionKey(const Object& cryptFilter, EncryptionData& key)
{
    unsigned bits = m_KeyBits;
    const ConstObjectPtr length = cryptFilter.dictionary.Get("Length");
    if (length) {
        if (!IsNumber(length))
            PDL_THROW(ERR_PDF_SYNTAX);
        bits = CryptFilterLengthBits(length->ToInt());
        if (!bits)
            PDL_THROW(ERR_PDF_SYNTAX);
    }
    if (bits != m_KeyBits)
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    key = m_Key;
}

void StandardSecurityHandler::Decrypt(const Object& /*cryptFilter*/, Object& /*object*/, const ObjID& /*id*/)
{
    PDL_THROW(ERR_PDF_STRUCTURE);
}

void RefuseAES256(std::int64_t revision)
{
    if (revision == 5)
        PDL_THROW_SAID(L"the document is encrypted with AES-256 (security handler revision 5), which is not supported",
                       ERR_PDF_UNSUPPORTED_FEATURE, revision);
    if (revision == 6)
        PDL_THROW_SAID(L"the document is encrypted with AES-256 (security handler revision 6), which is not supported",
                       ERR_PDF_UNSUPPORTED_FEATURE, revision);
    PDL_THROW_SAID(L"the document is encrypted with AES-256 (encryption version 5), which is not supported",
                   ERR_PDF_UNSUPPORTED_FEATURE, revision);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
