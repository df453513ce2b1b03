#pragma once
// The encryption set-up of a document: the trailer's /Encrypt value, the
// security handler, /V, the file key (/V 1 to 3) and the crypt filters of a
// /V 4 dictionary. It encrypts and decrypts the strings and stream data of
// single objects through the walker of ObjectCrypt.h.
#include <cstdint>
#include <string>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/encryption/SecurityHandler.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Object;
class ObjectSource;
struct ObjectCrypt;

class EncryptionState {
public:
    explicit EncryptionState(SecurityHandler::Ptr handler);
    ~EncryptionState();
    EncryptionState(const EncryptionState&) = delete;
    EncryptionState& operator=(const EncryptionState&) = delete;

    // The document has (or a new document was given) an encryption dictionary.
    bool IsEncrypted() const { return static_cast<bool>(m_Encrypt); }
    // The trailer's /Encrypt value: a reference or a direct dictionary.
    const ObjectPtr& GetDictionary() const { return m_Encrypt; }
    void SetDictionary(const ObjectPtr& value) { m_Encrypt = value; }
    const SecurityHandler::Ptr& GetHandler() const { return m_Handler; }
    std::uint8_t GetVersion() const { return m_Version; }
    const EncryptionData& GetKey() const { return m_Key; }
    const std::string& GetStreamFilter() const { return m_StmF; }
    const std::string& GetStringFilter() const { return m_StrF; }
    const std::string& GetEmbeddedFileFilter() const { return m_EFF; }
    // Streams (object streams among them) stay plain while strings are
    // encrypted: an object holding a string cannot go into an object stream.
    bool KeepsStreamsPlainOnly() const
    {
        return m_Encrypt && m_Version == 4 && m_StmF == "Identity" && m_StrF != "Identity";
    }

    // Decryption of an opened file whose encryption dictionary, read with
    // its references unresolved, is `dictionary`: checks /V and the crypt
    // filter names and lets the handler authenticate. No handler:
    // "PDL::ERR_PDF_NO_SEC_HANDLER"; no /V: "PDL::ERR_PDF_STRUCTURE", with a
    // sentence that says so; /V not a number from 1 to 4:
    // "PDL::ERR_PDF_SYNTAX" (/V 5: "PDL::ERR_PDF_UNSUPPORTED_FEATURE", also
    // for /V 3 and 4 too new for `version` in strict mode); /V 4 with /EFF
    // other than /StmF: "PDL::ERR_NOT_IMPLEMENTED".
    void SetUpOpened(const Object& dictionary, PDFVersion version, bool strict, const std::string& firstID,
                     const std::string& secondID);
    // Encryption of a new document: the handler fills a new dictionary,
    // which becomes the /Encrypt value. /V missing or outside 1 to 4:
    // "PDL::ERR_INCONSISTENCY"; too new for `version`:
    // "PDL::ERR_PDF_UNSUPPORTED_FEATURE".
    void SetUpNew(PDFVersion version, const std::string& firstID, const std::string& secondID);

    // Fills the walker with this state; `source` resolves references.
    void Configure(ObjectCrypt& crypt, bool strict, const ObjectSource* source) const;
    // Decrypt or encrypt in place the strings and stream data of one
    // object. An invalid id throws "PDL::ERR_WRONG_PARAM". Without
    // encryption, Decrypt drops a stream's Crypt filters
    // (DropUnusedCryptFilters).
    void Decrypt(Object& object, const ObjID& id, bool strict, const ObjectSource* source) const;
    void Encrypt(Object& object, const ObjID& id, bool strict, const ObjectSource* source) const;

private:
    // Runs one step of the walker over the object; without encryption only
    // the id is checked.
    void Apply(Object& object, const ObjID& id, bool strict, const ObjectSource* source,
               void (ObjectCrypt::*step)(Object&, const ObjID&) const) const;
    // /CF, /StmF, /StrF and /EFF of a /V 4 dictionary.
    void ReadCryptFilterNames(const Object& dictionary);
    void ReadMetadataFlag(const Object& dictionary);

    ObjectPtr m_Encrypt;
    SecurityHandler::Ptr m_Handler;
    std::uint8_t m_Version = 0;
    EncryptionData m_Key;
    ObjectPtr m_CryptFilters;
    std::string m_StmF = "Identity";
    std::string m_StrF = "Identity";
    std::string m_EFF = "Identity";
    // /EncryptMetadata allows metadata streams to be encrypted.
    bool m_EncryptMetadata = true;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
