/*
 * Turns an encryption dictionary into the settings the object walker needs and runs that walker on
 * one object at a time. SetUpOpened reads the dictionary of an existing file, SetUpNew has the
 * handler fill a new one; both leave the version, the filter names and, for versions other than 4,
 * the file key in the members. Apply has Configure copy these into a fresh ObjectCrypt, so a
 * set-up has to come before any object is transformed. SetUpOpened does not store the dictionary:
 * until SetDictionary or SetUpNew provides one, objects count as not encrypted.
 */
#include "pdl/cos/encryption/EncryptionState.h"

#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/cos/encryption/ObjectCrypt.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

EncryptionState::EncryptionState(SecurityHandler::Ptr handler) : m_Handler(handler) {}

EncryptionState::~EncryptionState()
{
    SecureWipe(m_Key);
}

void EncryptionState::ReadCryptFilterNames(const Object& dictionary)
{
    const ConstObjectPtr filters = dictionary.dictionary.Get("CF");
    // Without /CF the filters stay unset, and a filter name other than Identity then fails in
    // ApplyCryptFilter.
    if (filters) {
        if (filters->type != Object::Dictionary)
            PDL_THROW(ERR_PDF_SYNTAX);
        m_CryptFilters.reset(new Object(*filters));
    }
    // The two arrays run in parallel, and index 2 has to stay /EFF because haveEFF is derived from
    // it.
    const char* const keys[] = {"StmF", "StrF", "EFF"};
    std::string* const targets[] = {&m_StmF, &m_StrF, &m_EFF};
    bool haveEFF = false;
    for (int i = 0; i < 3; ++i) {
        const ConstObjectPtr name = dictionary.dictionary.Get(keys[i]);
        if (!name)
            continue;
        if (name->type != Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
        *targets[i] = name->text;
        haveEFF = haveEFF || i == 2;
    }
    // This has to follow the loop, which may have changed m_StmF: with /StmF /StdCF and no /EFF,
    // m_EFF becomes "StdCF" and not "Identity".
    if (!haveEFF)
        m_EFF = m_StmF;
}

void EncryptionState::ReadMetadataFlag(const Object& dictionary)
{
    if (dictionary.type != Object::Dictionary)
        return;
    const ConstObjectPtr flag = dictionary.dictionary.Get("EncryptMetadata");
    // Only a Boolean false turns the flag off; a missing entry or one of another kind leaves
    // metadata encrypted.
    m_EncryptMetadata = !(flag && flag->type == Object::Boolean && !flag->ToBoolean());
}

void EncryptionState::SetUpOpened(const Object& dictionary, PDFVersion version, bool strict,
                                  const std::string& firstID, const std::string& secondID)
{
    if (!m_Handler)
        PDL_THROW(ERR_PDF_NO_SEC_HANDLER);
    // Without /V nothing says how strings and streams are encrypted: the
    // file would open with every text unreadable and not save. Other readers
    // refuse it or take it as not encrypted; it is refused here.
    const ConstObjectPtr v = dictionary.dictionary.Get("V");
    if (!v)
        PDL_THROW_SAID(L"the encryption dictionary lacks /V, which says how the document is encrypted",
                       ERR_PDF_STRUCTURE);
    if (!IsNumber(v))
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::int64_t value = v->ToInt();
    // /V 5 is AES-256: known, but not implemented here.
    if (value == 5) {
        // This comes before the range check, which would report 5 as a mere syntax error.
        const ConstObjectPtr revision = dictionary.dictionary.Get("R");
        RefuseAES256(revision && IsNumber(revision) ? revision->ToInt() : 0);
    }
    if (value < 1 || value > 4)
        PDL_THROW(ERR_PDF_SYNTAX);
    if (strict && ((value >= 3 && version < kPDF14) || (value == 4 && version < kPDF15)))
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    m_Version = static_cast<std::uint8_t>(value);
    if (m_Version == 4) {
        ReadCryptFilterNames(dictionary);
        if (m_EFF != m_StmF)
            PDL_THROW(ERR_NOT_IMPLEMENTED);
    }
    ReadMetadataFlag(dictionary);
    // The handler has to open the document before it is asked for the key. For /V 4 no file key is
    // fetched, as ApplyCryptFilter asks for the key of the filter it uses.
    m_Handler->OnDocumentOpen(dictionary, version, firstID, secondID, m_Version);
    if (m_Version != 4)
        m_Handler->GetEncryptionKey(m_Key);
}

void EncryptionState::SetUpNew(PDFVersion version, const std::string& firstID, const std::string& secondID)
{
    ObjectPtr dictionary(new Object());
    dictionary->MakeDictionary();
    m_Handler->OnDocumentCreate(*dictionary, version, firstID, secondID);

    const ConstObjectPtr v = dictionary->dictionary.Get("V");
    // The handler wrote this dictionary, not a file, so a bad /V is an internal inconsistency here
    // and not a syntax error.
    if (!IsNumber(v))
        PDL_THROW(ERR_INCONSISTENCY);
    const std::int64_t value = v->ToInt();
    if (value < 1 || value > 4)
        PDL_THROW(ERR_INCONSISTENCY);
    if ((value >= 3 && version < kPDF14) || (value == 4 && version < kPDF15))
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
    m_Version = static_cast<std::uint8_t>(value);
    if (m_Version == 4)
        ReadCryptFilterNames(*dictionary);
    else
        m_Handler->GetEncryptionKey(m_Key);
    ReadMetadataFlag(*dictionary);
    // Stored last, so that a failure above does not leave the document marked as encrypted.
    m_Encrypt = dictionary;
}

void EncryptionState::Configure(ObjectCrypt& crypt, bool strict, const ObjectSource* source) const
{
    crypt.encrypted = static_cast<bool>(m_Encrypt);
    crypt.version = m_Version;
    crypt.fileKey = m_Key;
    crypt.cryptFilters = m_CryptFilters;
    crypt.streamFilter = m_StmF;
    crypt.stringFilter = m_StrF;
    crypt.embeddedFileFilter = m_EFF;
    // A plain pointer: the walker must not outlive this state.
    crypt.handler = m_Handler.get();
    crypt.strict = strict;
    crypt.source = source;
    // The flag is captured by value, so the callback does not refer back to this object.
    const bool encryptMetadata = m_EncryptMetadata;
    crypt.metadataEncrypted = [encryptMetadata]() { return encryptMetadata; };
}

void EncryptionState::Apply(Object& object, const ObjID& id, bool strict, const ObjectSource* source,
                            void (ObjectCrypt::*step)(Object&, const ObjID&) const) const
{
    // No walker is built here, so its check of the id is repeated: a bad id fails with or without
    // encryption.
    if (!m_Encrypt) {
        if (!id.IsValid())
            PDL_THROW(ERR_WRONG_PARAM);
        return;
    }
    ObjectCrypt crypt;
    Configure(crypt, strict, source);
    (crypt.*step)(object, id);
}

void EncryptionState::Decrypt(Object& object, const ObjID& id, bool strict, const ObjectSource* source) const
{
    Apply(object, id, strict, source, &ObjectCrypt::Decrypt);
    // In an encrypted document the walker itself removes a stream's leading Crypt filter while
    // decrypting.
    if (!m_Encrypt)
        DropUnusedCryptFilters(object, source);
}

void EncryptionState::Encrypt(Object& object, const ObjID& id, bool strict, const ObjectSource* source) const
{
    Apply(object, id, strict, source, &ObjectCrypt::Encrypt);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
