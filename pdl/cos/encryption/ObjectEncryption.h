#pragma once
// The per-object cipher of encrypted PDF files (ISO 32000-1, 7.6.2,
// Algorithm 1): a key derived from the file key and the object's number and
// generation, then RC4, or AES-128 in CBC mode with a 16-byte initialisation
// vector in front and PKCS#5 padding.
#include <string>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/encryption/SecurityHandler.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

enum CipherType { RC4 = 0, AES128 = 1 };

// Replaces data by its encryption (decrypt false) or decryption (decrypt
// true) under the object key of id. AES takes the shared scratch buffer, so
// the caller must not hold it. AES data that is not whole blocks, a single
// block, or bad padding fails with "PDL::ERR_PDF_OBJECT_DAMAGED" and leaves
// the data unchanged; a file key shorter than 7 bytes cannot make an AES key
// and fails with "PDL::ERR_PDF_UNSUPPORTED_FEATURE".
void Encrypt_Algorithm_3_1(std::string& data, ObjID id, const EncryptionData& key, CipherType cipher,
                           bool decrypt);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
