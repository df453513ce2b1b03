#pragma once
// The interface through which a document hands encryption to a security
// handler: set-up for a new or an opened document, the keys, and objects
// under crypt filters whose method the handler implements itself.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/PDFVersion.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Object;

// Key bytes.
typedef std::basic_string<unsigned char> EncryptionData;

class SecurityHandler {
public:
    typedef boost::shared_ptr<SecurityHandler> Ptr;

    virtual ~SecurityHandler() {}

    // Fills the empty dictionary with the encryption dictionary of a new file
    // of that version and those file identifiers (16 bytes each); afterwards
    // the key operations give the file key.
    virtual void OnDocumentCreate(Object& dictionary, PDFVersion version, const std::string& firstID,
                                  const std::string& secondID) = 0;
    // Checks the opened file's encryption dictionary against the handler's
    // password and prepares decryption; throws when the file cannot be opened.
    // The identifiers are empty when the file has none; `V` has been checked.
    virtual void OnDocumentOpen(const Object& dictionary, PDFVersion version, const std::string& firstID,
                                const std::string& secondID, std::uint8_t V) = 0;
    // Whether OnDocumentCreate with this first identifier writes the opened
    // file's encryption as it was (so that a new identifier would unkey it):
    // a file without identifiers keeps none when it is written anew.
    virtual bool KeepsOpenedEncryption(const std::string& /*firstID*/) const { return false; }
    // The file key (/V 1 to 3).
    virtual void GetEncryptionKey(EncryptionData& key) = 0;
    // The key of one crypt filter dictionary of a /V 4 file.
    virtual void GetEncryptionKey(const Object& cryptFilter, EncryptionData& key) = 0;
    // Transforms one object in place under a crypt filter whose method the
    // handler provides.
    virtual void Decrypt(const Object& cryptFilter, Object& object, const ObjID& id) = 0;
};

// AES-256 encryption (the standard handler's revisions 5 and 6, /V 5) is
// known and not read: "PDL::ERR_PDF_UNSUPPORTED_FEATURE" with the revision
// (0 when the dictionary names none), told to the caller by name.
[[noreturn]] void RefuseAES256(std::int64_t revision);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
