#include "pdl/cos/encryption/StandardSecurityHandler.h"

// Opening side of the standard security handler: the checks of an opened
// file's encryption dictionary, the user- then owner-password checks, and
// the key requests.
//
// The key length follows ISO 32000-1: /V 1 (and the undocumented /V 0) means
// 40 bits whatever /Length says; a /V 4 dictionary without /Length takes the
// length from its crypt filters (a filter /Length in bytes or in bits, or
// 128 bits for AESV2).

#include <cstdint>
#include <string>

#include "CEL/ConvertUTF.h"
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

// The password's characters in the other of the two encodings a password
// of other characters than ASCII is stored in: Latin-1 for UTF-8 text whose
// characters all have a Latin-1 byte, UTF-8 for bytes that are no UTF-8
// (read as Latin-1); empty for ASCII and for UTF-8 beyond Latin-1. A
// password holds at most 32 bytes.
std::string OtherPasswordEncoding(const std::string& password)
{
    std::uint32_t characters[32];
    if (password.size() > 32)
        return std::string();
    const auto* source = reinterpret_cast<const std::uint8_t*>(password.data());
    std::uint32_t* target = characters;
    const bool utf8 = ConvertUTF8toUTF32(&source, source + password.size(), &target, characters + 32,
                                         UTF_CONV_STRICT) == UTF_CONV_OK;
    std::string other;
    bool ascii = true;
    if (utf8) {
        for (const std::uint32_t* c = characters; c != target; ++c) {
            if (*c > 0xFF) {
                SecureWipe(characters, sizeof characters);
                SecureWipe(other);
                return std::string();
            }
            ascii = ascii && *c < 0x80;
            other += static_cast<char>(*c);
        }
    } else {
        for (const char byte : password) {
            const unsigned char c = static_cast<unsigned char>(byte);
            if (c >= 0x80)
                other += static_cast<char>(0xC0 | (c >> 6));
            other += static_cast<char>(c < 0x80 ? c : 0x80 | (c & 0x3F));
        }
        ascii = false;
    }
    SecureWipe(characters, sizeof characters);
    if (ascii)
        SecureWipe(other);
    return ascii ? std::string() : other;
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
    // The bytes as given, then the same characters in the other encoding
    // (a UTF-8 password's Latin-1 bytes, a Latin-1 password's UTF-8 ones),
    // as qpdf tries them: writers store a password of other characters than
    // ASCII either way.
    std::string other = OtherPasswordEncoding(m_Password);
    WipeStringOnExit wipeOther(other);
    for (const std::string* text : {&m_Password, &other}) {
        if (text == &other && other.empty())
            break;
        EncryptionData password = PasswordBytes(*text);
        WipeStringOnExit wipePassword(password);
        EncryptionData key;
        WipeStringOnExit wipeKey(key);
        const bool user = Encrypt_Algorithm_3_6(password, identifier, m_KeyBits, R, O, U, P, metadataEncrypted, key);
        if (user || Encrypt_Algorithm_3_7(password, identifier, m_KeyBits, R, O, U, P, metadataEncrypted, key)) {
            SecureWipe(m_Key);
            m_Key.swap(key);
            m_IsOwner = !user;
            return;
        }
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
