#include "pdl/cos/Document.h"

// Per-object decryption of the low-level document: the walker of
// ObjectCrypt.h over the document's encryption state.

#include "pdl/cos/ObjectCrypt.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

void Document::SetUpObjectCrypt(ObjectCrypt& crypt) const
{
    crypt.encrypted = static_cast<bool>(m_Encrypt);
    crypt.version = m_CryptVersion;
    crypt.fileKey = m_EncryptionKey;
    crypt.cryptFilters = m_CryptFilters;
    crypt.streamFilter = m_StmF;
    crypt.stringFilter = m_StrF;
    crypt.embeddedFileFilter = m_EFF;
    crypt.handler = m_SecurityHandler.get();
    crypt.strict = m_Strict;
    crypt.source = this;
    crypt.metadataEncrypted = [this]() {
        ConstObjectPtr dictionary = m_Encrypt;
        if (dictionary && dictionary->type == Object::Reference)
            dictionary = ReadIndirectObjectInternal(dictionary->id, true, false, false);
        if (!dictionary || dictionary->type != Object::Dictionary)
            return true;
        const ConstObjectPtr flag = dictionary->dictionary.Get("EncryptMetadata");
        return !(flag && flag->type == Object::Boolean && !flag->ToBoolean());
    };
}

void Document::DecryptObjectData(Object& object, const ObjID& id) const
{
    ObjectCrypt crypt;
    SetUpObjectCrypt(crypt);
    crypt.Decrypt(object, id);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
