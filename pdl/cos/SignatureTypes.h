#pragma once
// Value types of the signing request and of the signed-bytes queries.
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace COS {

// A signer identity: the path of a DER PKCS#12 file and its password (empty
// for none).
typedef std::pair<std::wstring, std::wstring> SigExtCert;
// A certificate kept in a certificate store. No store is offered; the member
// is carried along and never read.
typedef std::tuple<std::wstring, std::wstring, std::vector<unsigned char>> SigCertID;
// A certificate selection for signing; only the identity signs.
typedef std::pair<SigCertID, SigExtCert> SigCertSel;

// The form of the signed bytes handed out: the bytes themselves, one string
// per byte range, or one SHA-1 digest of them all.
enum SigDigestType : int { SigDigestData = 0, SigDigestSHA1 = 1 };
// What is digested; only the byte ranges (0) are supported.
enum SigSelection : int { SigSelectionByteRanges = 0 };

typedef std::vector<std::string> SigHashOrData;

// (start, length) pairs of a /ByteRange.
typedef std::vector<std::pair<std::int64_t, std::int64_t>> SigByteRanges;

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
