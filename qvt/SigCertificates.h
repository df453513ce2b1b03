#pragma once
// The certificate selection of a PKCS#12 file named through the C interface,
// shared by the functions that sign.
#include "pdl/cos/SignatureTypes.h"

namespace Talvorennick {
namespace QVT {

// The path and the password (empty for null) as UTF-8; text that is not
// UTF-8 fails with "CEL::wrongFormat". The file is not opened here.
PDL::COS::SigCertSel CertificateFile(const char* path, const char* password);

} // namespace QVT
} // namespace Talvorennick
