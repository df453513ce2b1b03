#pragma once
// Walks one indirect object and encrypts or decrypts every string and every
// stream's data in it, under the object's id, as the document's encryption
// state says: RC4 with the file key for /V 1 and 2; for /V 4 a crypt filter
// of /CF chosen by the value's kind and, for a stream, by a Crypt filter
// standing first in its own filter list.
//
// Two values are left alone whatever the state: the /Contents string of a
// signature dictionary (its bytes are what the signature covers), and, when
// the encryption dictionary has /EncryptMetadata false, a stream of /Type
// /Metadata.
//
// The low-level document fills the state from its own members; the walker
// holds no other state.
#include <cstdint>
#include <functional>
#include <string>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/encryption/SecurityHandler.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Object;
class ObjectSource;

// A file without encryption has no crypt filter a stream could name: the
// Crypt filters of a stream just read from one pass its data through, and
// are dropped with their parameters, as the reading of an encrypted file
// drops a stream's own; filters given by reference (`source` reads them)
// count as given directly. Filter entries whose parameters do not pair with
// the filters, or that cannot be read, are left as they are.
void DropUnusedCryptFilters(Object& stream, const ObjectSource* source);

struct ObjectCrypt {
    // The document holds an encryption dictionary.
    bool encrypted = false;
    // /V of the encryption dictionary, 0 when absent.
    std::uint8_t version = 0;
    // The file key used for /V 1 and 2.
    EncryptionData fileKey;
    // /CF of a /V 4 dictionary; may be empty.
    ConstObjectPtr cryptFilters;
    std::string streamFilter = "Identity";
    std::string stringFilter = "Identity";
    std::string embeddedFileFilter = "Identity";
    SecurityHandler* handler = nullptr;
    bool strict = false;
    // Reads the objects that a stream's filter entries name, on reading and
    // on writing (FilterEntries.h).
    const ObjectSource* source = nullptr;
    // Whether /EncryptMetadata allows metadata streams to be encrypted; asked
    // only when a /V 4 walk meets a /Metadata stream. Empty means true.
    std::function<bool()> metadataEncrypted;

    ObjectCrypt() = default;
    ObjectCrypt(const ObjectCrypt&) = delete;
    ObjectCrypt& operator=(const ObjectCrypt&) = delete;
    // Wipes the file key.
    ~ObjectCrypt();

    // Decrypts in place an object just read from the file. A stream of a
    // /V 4 file loses its own Crypt filter. An id outside 1..9,999,999,999 or
    // with generation 65535 throws "PDL::ERR_WRONG_PARAM", even when nothing
    // is encrypted.
    void Decrypt(Object& object, const ObjID& id) const;
    // Encrypts in place an object about to be written; filter entries are
    // not changed.
    void Encrypt(Object& object, const ObjID& id) const;

private:
    void Walk(Object& object, const ObjID& id, bool decrypt, unsigned int depth) const;
    void TransformString(Object& object, const ObjID& id, bool decrypt) const;
    void TransformStream(Object& object, const ObjID& id, bool decrypt) const;
    // The crypt filter named by a stream's own filter list; false when the
    // list has no Crypt filter first and the default choice applies.
    bool ReadOwnCryptFilter(Object& stream, std::string& name) const;
    bool InspectOwnCryptFilter(const Object& stream, std::string& name) const;
    std::string DefaultStreamFilter(const Object& stream) const;
    // A metadata stream that the dictionary keeps in the clear.
    bool ClearTextMetadata(const Object& stream) const;
    // The crypt filter `name` of /CF uses AES.
    bool IsAESFilter(const std::string& name) const;
    void ApplyCryptFilter(const std::string& name, Object& object, std::string& data, const ObjID& id,
                          bool decrypt) const;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
