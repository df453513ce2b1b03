#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/EncryptionState.h"

// Per-object encryption and decryption of the low-level document, through
// its encryption state.

namespace Talvorennick {
namespace PDL {
namespace COS {

void Document::SetUpObjectCrypt(ObjectCrypt& crypt) const
{
    m_Encryption->Configure(crypt, m_Strict, this);
}

void Document::DecryptObjectData(Object& object, const ObjID& id) const
{
    m_Encryption->Decrypt(object, id, m_Strict, this);
}

void Document::EncryptObjectData(Object& object, const ObjID& id, const ObjectSource* values) const
{
    m_Encryption->Encrypt(object, id, m_Strict, values ? values : this);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
