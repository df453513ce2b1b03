#include "pdl/cos/signatures/OpenSSL.h"

// Signing builds a SignedData by hand (signer info, three signed attributes,
// certificates, detached content) so that a sample signature made for the
// estimate has the same shape as the real one; only the digest value and the
// signing time differ. Validation trusts only the certificates of the store
// file, and records every certificate finding through the verification
// callback instead of failing on it: a chain problem shows in the masks, a
// signature that does not match the bytes sets the invalid flag, and only
// malformed input or a broken set-up fails.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <vector>

#include <boost/thread/lock_guard.hpp>
#include <boost/thread/mutex.hpp>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/SecureWipe.h"
#include "pdl/ErrorCodes.h"

// Throws the entry of the earliest error queued on this thread.
#define QVT_OPENSSL_THROW()                                                                            \
    throw ::Talvorennick::CEL::Errors(::Talvorennick::PDL::COS::OpenSSLErrorInfo(ERR_peek_error()), \
                                      __PRETTY_FUNCTION__, __LINE__)

namespace Talvorennick {
namespace PDL {
namespace COS {

// Serialises every PKCS#12 and PKCS#7 operation of the process; the
// verification callback relies on it for the collector below.
static boost::mutex l_Mutex;
static bool l_OpenSSLInitialized = false;
// Certificates reported during the current validation, compared by identity
// only; element i belongs to certificate status i of the collector.
static std::vector<const X509*> l_SigCerts;
static SigBasicStatus l_SigBasicStatus;
// A failure inside the callback cannot cross OpenSSL's C frames; it is kept
// here and rethrown once the verification returns.
static std::exception_ptr l_CallbackFailure;

namespace {

struct OpenSSLFree {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(STACK_OF(X509) * p) const { sk_X509_pop_free(p, X509_free); }
    void operator()(PKCS7* p) const { PKCS7_free(p); }
    void operator()(X509_STORE* p) const { X509_STORE_free(p); }
    void operator()(BIO* p) const { BIO_free_all(p); }
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
    void operator()(ASN1_BIT_STRING* p) const { ASN1_BIT_STRING_free(p); }
};
template <class T>
using Owned = std::unique_ptr<T, OpenSSLFree>;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// One queued OpenSSL error with its location.
struct ErrorRecord {
    unsigned long code = 0;
    const char* file = nullptr;
    int line = 0;
    const char* function = nullptr;
    // Copied: the queue may reuse the text once the error is removed.
    std::string data;
    int flags = 0;

    void SetData(const char* text) { data = text ? text : ""; }
};

std::string CodeText(unsigned long code)
{
    char text[32];
    std::snprintf(text, sizeof(text), "OpenSSL::%08lx", code);
    return text;
}

std::wstring Describe(const ErrorRecord& record)
{
    std::string text;
    if (record.file && *record.file)
        text += record.file;
    if (record.line != 0)
        text += "(" + std::to_string(record.line) + ")";
    if (record.function && *record.function)
        text += std::string(": ") + record.function + "()";
    if (const char* reason = ERR_reason_error_string(record.code))
        text += std::string(": ") + reason;
    if ((record.flags & ERR_TXT_STRING) && !record.data.empty())
        text += ", D: " + record.data;
    if (record.flags != 0) {
        char flags[16];
        std::snprintf(flags, sizeof(flags), "%08X", static_cast<unsigned int>(record.flags));
        text += std::string(", F:x") + flags;
    }
    return CEL::Error::Type2WStr::ToWStrOrEncode(text);
}

ErrorRecord PeekRecord(unsigned long code)
{
    ErrorRecord record;
    const char* data = nullptr;
    ERR_peek_error_all(&record.file, &record.line, &record.function, &data, &record.flags);
    record.SetData(data);
    record.code = code;
    return record;
}

// Describes a digest mismatch or a signature that does not verify: the signed
// bytes or the signature were changed.
bool IsMismatch(unsigned long code)
{
    return ERR_GET_LIB(code) == ERR_LIB_PKCS7 &&
           (ERR_GET_REASON(code) == PKCS7_R_DIGEST_FAILURE || ERR_GET_REASON(code) == PKCS7_R_SIGNATURE_FAILURE);
}

// Caller holds l_Mutex. Stale errors of earlier calls on this thread are
// dropped so that an entry describes this operation's failure.
void StartOpenSSL()
{
    ERR_clear_error();
    if (l_OpenSSLInitialized)
        return;
    if (OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr) != 1)
        QVT_OPENSSL_THROW();
    // Loading a provider by name switches off the implicit default one, so
    // both are loaded; "legacy" holds the ciphers of older PKCS#12 files
    // (RC2-40, DES). Without it those files fail to open, nothing else does.
    static OSSL_PROVIDER* s_Default = nullptr;
    static OSSL_PROVIDER* s_Legacy = nullptr;
    if (!s_Default) {
        s_Default = OSSL_PROVIDER_load(nullptr, "default");
        if (!s_Default)
            QVT_OPENSSL_THROW();
    }
    if (!s_Legacy) {
        s_Legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    }
    l_OpenSSLInitialized = true;
}

struct Identity {
    Owned<EVP_PKEY> key;
    Owned<X509> cert;
    Owned<STACK_OF(X509)> chain;
};

void OpenIdentity(const SigExtCert& identity, bool withChain, Identity& out)
{
    Owned<PKCS12> container;
    {
        std::unique_ptr<FILE, FileCloser> file(CEL::FileOpen(identity.first, L"rb"));
        if (!file) {
            const CEL::CErrorInfo system(errno);
            PDL_THROW(ERR_FILE_OPEN, identity.first, system.data[0], system.code);
        }
        container.reset(d2i_PKCS12_fp(file.get(), nullptr));
    }
    if (!container)
        QVT_OPENSSL_THROW();

    std::string password = CEL::ToU8Sys(identity.second);
    // A MAC the password does not verify: the password does not open the
    // file. PKCS12_parse tries an empty password also as none.
    if (PKCS12_mac_present(container.get()) &&
        PKCS12_verify_mac(container.get(), password.c_str(), static_cast<int>(password.size())) != 1 &&
        !(password.empty() && PKCS12_verify_mac(container.get(), nullptr, 0) == 1)) {
        SecureWipe(password);
        ERR_clear_error();
        PDL_THROW(ERR_PDF_WRONG_PASSWORD, "the PKCS#12 file does not decrypt with this password", identity.first);
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int parsed = PKCS12_parse(container.get(), password.c_str(), &key, &cert, withChain ? &chain : nullptr);
    SecureWipe(password);
    out.key.reset(key);
    out.cert.reset(cert);
    out.chain.reset(chain);
    if (parsed != 1)
        QVT_OPENSSL_THROW();
}

// The subject in OpenSSL's one-line form (bytes above 127 escaped); false
// when it cannot be printed.
bool PrintSubject(X509_NAME* name, std::string& text, bool& noBuffer)
{
    noBuffer = false;
    Owned<BIO> buffer(BIO_new(BIO_s_mem()));
    if (!buffer) {
        noBuffer = true;
        return false;
    }
    if (X509_NAME_print_ex(buffer.get(), name, 0, XN_FLAG_ONELINE) <= 0)
        return false;
    text.clear();
    char chunk[256];
    int count;
    while ((count = BIO_gets(buffer.get(), chunk, sizeof(chunk))) >= 1)
        text.append(chunk, static_cast<std::size_t>(count));
    return true;
}

// A complete signature over the digest of the pieces (of nothing for a null
// list), signed at `signingTime` (negative: now).
Owned<PKCS7> BuildSignature(const Identity& identity, const SigHashOrData* pieces, std::int64_t signingTime)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    {
        Owned<EVP_MD_CTX> context(EVP_MD_CTX_new());
        if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
            QVT_OPENSSL_THROW();
        if (pieces)
            for (const std::string& piece : *pieces)
                if (!piece.empty() && EVP_DigestUpdate(context.get(), piece.data(), piece.size()) != 1)
                    QVT_OPENSSL_THROW();
        if (EVP_DigestFinal_ex(context.get(), digest, &digestLength) != 1)
            QVT_OPENSSL_THROW();
    }

    if (!identity.key || !identity.cert) {
        ERR_raise(ERR_LIB_PKCS7, PKCS7_R_NO_SIGNERS);
        QVT_OPENSSL_THROW();
    }
    Owned<PKCS7> p7(PKCS7_new());
    if (!p7 || PKCS7_set_type(p7.get(), NID_pkcs7_signed) != 1)
        QVT_OPENSSL_THROW();
    PKCS7_SIGNER_INFO* signer = PKCS7_add_signature(p7.get(), identity.cert.get(), identity.key.get(), EVP_sha256());
    if (!signer)
        QVT_OPENSSL_THROW();
    if (PKCS7_add_attrib_content_type(signer, OBJ_nid2obj(NID_pkcs7_data)) != 1)
        QVT_OPENSSL_THROW();
    ASN1_TIME* when = nullptr;
    if (signingTime >= 0 && !(when = ASN1_TIME_set(nullptr, static_cast<time_t>(signingTime))))
        QVT_OPENSSL_THROW();
    // The attribute takes the time over on success only.
    if (PKCS7_add0_attrib_signing_time(signer, when) != 1) {
        ASN1_TIME_free(when);
        QVT_OPENSSL_THROW();
    }
    if (PKCS7_add1_attrib_digest(signer, digest, static_cast<int>(digestLength)) != 1)
        QVT_OPENSSL_THROW();
    if (PKCS7_add_certificate(p7.get(), identity.cert.get()) != 1)
        QVT_OPENSSL_THROW();
    if (identity.chain) {
        for (int i = 0; i < sk_X509_num(identity.chain.get()); ++i) {
            X509* cert = sk_X509_value(identity.chain.get(), i);
            if (!cert || PKCS7_add_certificate(p7.get(), cert) != 1)
                QVT_OPENSSL_THROW();
        }
    }
    // The content is created first so that marking the signature detached
    // drops its empty data: the encoded SignedData then has no content.
    if (PKCS7_content_new(p7.get(), NID_pkcs7_data) != 1 ||
        PKCS7_ctrl(p7.get(), PKCS7_OP_SET_DETACHED_SIGNATURE, 1, nullptr) != 1)
        QVT_OPENSSL_THROW();
    if (PKCS7_SIGNER_INFO_sign(signer) != 1)
        QVT_OPENSSL_THROW();
    return p7;
}

struct VerifyBit {
    int code;
    int bit;
    bool info;
};

// X.509 verification results by name; any code not listed sets error bit 1.
const VerifyBit l_VerifyBits[] = {
    {X509_V_ERR_UNSPECIFIED, 1, false},
    {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT, 2, false},
    {X509_V_ERR_UNABLE_TO_GET_CRL, 3, false},
    {X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE, 4, false},
    {X509_V_ERR_UNABLE_TO_DECRYPT_CRL_SIGNATURE, 4, false},
    {X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY, 6, false},
    {X509_V_ERR_CERT_SIGNATURE_FAILURE, 7, false},
    {X509_V_ERR_CRL_SIGNATURE_FAILURE, 8, false},
    {X509_V_ERR_CERT_NOT_YET_VALID, 9, false},
    {X509_V_ERR_CERT_HAS_EXPIRED, 10, false},
    {X509_V_ERR_CRL_NOT_YET_VALID, 11, false},
    {X509_V_ERR_CRL_HAS_EXPIRED, 12, false},
    {X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD, 13, false},
    {X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD, 14, false},
    {X509_V_ERR_ERROR_IN_CRL_LAST_UPDATE_FIELD, 15, false},
    {X509_V_ERR_ERROR_IN_CRL_NEXT_UPDATE_FIELD, 16, false},
    {X509_V_ERR_OUT_OF_MEM, 17, false},
    {X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, 18, false},
    {X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN, 19, false},
    {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, 20, false},
    {X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE, 21, false},
    {X509_V_ERR_CERT_REVOKED, 23, false},
    {X509_V_ERR_INVALID_CA, 24, false},
    {X509_V_ERR_PATH_LENGTH_EXCEEDED, 25, false},
    {X509_V_ERR_INVALID_PURPOSE, 26, false},
    {X509_V_ERR_CERT_UNTRUSTED, 27, false},
    {X509_V_ERR_CERT_REJECTED, 28, false},
    {X509_V_ERR_SUBJECT_ISSUER_MISMATCH, 0, true},
    {X509_V_ERR_AKID_SKID_MISMATCH, 1, true},
    {X509_V_ERR_AKID_ISSUER_SERIAL_MISMATCH, 2, true},
    {X509_V_ERR_KEYUSAGE_NO_CERTSIGN, 3, true},
    {X509_V_ERR_UNABLE_TO_GET_CRL_ISSUER, 29, false},
    {X509_V_ERR_UNHANDLED_CRITICAL_EXTENSION, 30, false},
    {X509_V_ERR_KEYUSAGE_NO_CRL_SIGN, 31, false},
    {X509_V_ERR_UNHANDLED_CRITICAL_CRL_EXTENSION, 32, false},
    {X509_V_ERR_INVALID_NON_CA, 33, false},
    {X509_V_ERR_PROXY_PATH_LENGTH_EXCEEDED, 34, false},
    {X509_V_ERR_KEYUSAGE_NO_DIGITAL_SIGNATURE, 35, false},
    {X509_V_ERR_PROXY_CERTIFICATES_NOT_ALLOWED, 36, false},
    {X509_V_ERR_INVALID_EXTENSION, 37, false},
    {X509_V_ERR_INVALID_POLICY_EXTENSION, 38, false},
    {X509_V_ERR_NO_EXPLICIT_POLICY, 39, false},
    {X509_V_ERR_DIFFERENT_CRL_SCOPE, 40, false},
    {X509_V_ERR_UNNESTED_RESOURCE, 42, false},
    {X509_V_ERR_PERMITTED_VIOLATION, 43, false},
    {X509_V_ERR_EXCLUDED_VIOLATION, 44, false},
    {X509_V_ERR_SUBTREE_MINMAX, 45, false},
    {X509_V_ERR_APPLICATION_VERIFICATION, 46, false},
    {X509_V_ERR_UNSUPPORTED_CONSTRAINT_TYPE, 47, false},
    {X509_V_ERR_UNSUPPORTED_CONSTRAINT_SYNTAX, 48, false},
    {X509_V_ERR_UNSUPPORTED_NAME_SYNTAX, 49, false},
    {X509_V_ERR_CRL_PATH_VALIDATION_ERROR, 50, false},
    {X509_V_ERR_SUITE_B_INVALID_VERSION, 51, false},
    {X509_V_ERR_SUITE_B_INVALID_ALGORITHM, 52, false},
    {X509_V_ERR_SUITE_B_INVALID_CURVE, 53, false},
    {X509_V_ERR_SUITE_B_INVALID_SIGNATURE_ALGORITHM, 54, false},
    {X509_V_ERR_SUITE_B_LOS_NOT_ALLOWED, 55, false},
    {X509_V_ERR_SUITE_B_CANNOT_SIGN_P_384_WITH_P_256, 56, false},
    {X509_V_ERR_INVALID_CALL, 60, false},
    {X509_V_ERR_STORE_LOOKUP, 61, false},
    {X509_V_ERR_PROXY_SUBJECT_NAME_VIOLATION, 62, false},
};

// A purpose failure counts for a certificate without extended key usage, or
// for one allowed e-mail protection that is not marked for SSL clients only.
bool PurposeFailureCounts(X509* cert)
{
    if (!(X509_get_extension_flags(cert) & EXFLAG_XKUSAGE))
        return true;
    if (!(X509_get_extended_key_usage(cert) & XKU_SMIME))
        return false;
    unsigned int nsCertType = 0;
    Owned<ASN1_BIT_STRING> types(
        static_cast<ASN1_BIT_STRING*>(X509_get_ext_d2i(cert, NID_netscape_cert_type, nullptr, nullptr)));
    if (types && types->length > 0)
        nsCertType = types->data[0];
    return (nsCertType & (NS_SSL_CLIENT | NS_SMIME)) != NS_SSL_CLIENT;
}

// Every certificate met gets an entry. A finding is recorded only from a call
// that reports a failure: when OpenSSL reports a certificate as verified
// (ok 1) the context still holds the code of an earlier finding, often of
// another certificate, which is not this certificate's.
int ValidationCallback(int ok, X509_STORE_CTX* context)
{
    try {
        X509* cert = X509_STORE_CTX_get_current_cert(context);
        if (!cert)
            return 1;
        const int code = X509_STORE_CTX_get_error(context);
        std::size_t index = std::find(l_SigCerts.begin(), l_SigCerts.end(), cert) - l_SigCerts.begin();
        if (index == l_SigCerts.size()) {
            SigCertStatus entry;
            std::string subject;
            bool noBuffer = false;
            if (PrintSubject(X509_get_subject_name(cert), subject, noBuffer))
                entry.name = CEL::Error::Type2WStr::ToWStrOrEncode(subject);
            l_SigCerts.reserve(l_SigCerts.size() + 1);
            l_SigBasicStatus.certificates.push_back(entry);
            l_SigCerts.push_back(cert);
        }
        if (ok == 0 && (code != X509_V_ERR_INVALID_PURPOSE || PurposeFailureCounts(cert)))
            OpenSSLRecordVerifyResult(code, l_SigBasicStatus.certificates[index]);
    } catch (...) {
        if (!l_CallbackFailure)
            l_CallbackFailure = std::current_exception();
    }
    return 1;
}

bool IsLeapYear(unsigned int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 1970-01-01 to a Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, unsigned int month, unsigned int day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

} // namespace

OpenSSLErrorInfo::OpenSSLErrorInfo(unsigned long errorCode)
{
    code = CodeText(errorCode);
    if (errorCode == 0)
        return;
    data[0] = GetDescription(errorCode);
    ERR_get_error();
    for (int slot = 1; slot < 4; ++slot) {
        const unsigned long next = ERR_peek_error();
        if (next == 0)
            break;
        data[slot] = GetDescription(next);
        ERR_get_error();
    }
}

std::wstring OpenSSLErrorInfo::GetDescription(unsigned long code)
{
    return Describe(PeekRecord(code));
}

void OpenSSLRecordVerifyResult(int code, SigCertStatus& status)
{
    if (code == X509_V_OK)
        return;
    for (const VerifyBit& entry : l_VerifyBits) {
        if (entry.code != code)
            continue;
        if (entry.info)
            status.infoMask |= std::uint32_t(1) << entry.bit;
        else
            status.errorMask |= std::uint64_t(1) << entry.bit;
        return;
    }
    status.errorMask |= std::uint64_t(1) << 1;
}

std::int64_t OpenSSLVerificationTime(const SigStatus::DateTime& t)
{
    static const unsigned int s_DaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < 1400 || t.year > 9999)
        throw std::out_of_range("Year is out of valid range: 1400..9999");
    if (t.month < 1 || t.month > 12)
        throw std::out_of_range("Month number is out of range 1..12");
    if (t.day < 1 || t.day > 31)
        throw std::out_of_range("Day of month value is out of range 1..31");
    const unsigned int lastDay = s_DaysInMonth[t.month - 1] + (t.month == 2 && IsLeapYear(t.year) ? 1 : 0);
    if (t.day > lastDay)
        throw std::out_of_range("Day of month is not valid for year");

    const std::int64_t local = DaysFromCivil(t.year, t.month, t.day) * 86400 + std::int64_t(t.hour) * 3600 +
                               std::int64_t(t.minute) * 60 + t.second;
    const std::int64_t offsetHours = t.offsetHours;
    const std::int64_t offset = offsetHours >= 0 ? offsetHours * 3600 + std::int64_t(t.offsetMinutes) * 60
                                                 : -(-offsetHours * 3600 + std::int64_t(t.offsetMinutes) * 60);
    return local - offset;
}

bool OpenSSLCheckCert(const SigExtCert& identity)
{
    boost::lock_guard<boost::mutex> lock(l_Mutex);
    StartOpenSSL();
    Identity opened;
    OpenIdentity(identity, true, opened);
    return true;
}

std::uint64_t OpenSSLEstimate(const SigExtCert& identity)
{
    boost::lock_guard<boost::mutex> lock(l_Mutex);
    StartOpenSSL();
    Identity opened;
    OpenIdentity(identity, true, opened);
    Owned<PKCS7> sample = BuildSignature(opened, nullptr, -1);
    const int length = i2d_PKCS7(sample.get(), nullptr);
    if (length <= 0)
        QVT_OPENSSL_THROW();
    return static_cast<std::uint64_t>(length) + kSignatureSizeMargin;
}

std::wstring OpenSSLGetCertIssuedTo(const SigExtCert& identity)
{
    {
        boost::lock_guard<boost::mutex> lock(l_Mutex);
        StartOpenSSL();
    }
    Identity opened;
    OpenIdentity(identity, false, opened);
    X509_NAME* subject = opened.cert ? X509_get_subject_name(opened.cert.get()) : nullptr;
    if (!subject)
        QVT_OPENSSL_THROW();
    std::string text;
    bool noBuffer = false;
    if (!PrintSubject(subject, text, noBuffer)) {
        if (noBuffer)
            PDL_THROW(ERR_FILE_OPEN);
        QVT_OPENSSL_THROW();
    }
    return CEL::ToWStr(text, 0);
}

std::string OpenSSLSign(const SigHashOrData& pieces, const SigExtCert& identity, std::size_t requiredSize,
                        std::int64_t signingTime)
{
    boost::lock_guard<boost::mutex> lock(l_Mutex);
    StartOpenSSL();
    Identity opened;
    OpenIdentity(identity, true, opened);
    Owned<PKCS7> signature = BuildSignature(opened, &pieces, signingTime);
    const int length = i2d_PKCS7(signature.get(), nullptr);
    if (length <= 0)
        QVT_OPENSSL_THROW();
    if (requiredSize == 0 || static_cast<std::size_t>(length) > requiredSize)
        PDL_THROW(ERR_INCONSISTENCY);
    std::string encoded(requiredSize, '\0');
    unsigned char* cursor = reinterpret_cast<unsigned char*>(&encoded[0]);
    if (i2d_PKCS7(signature.get(), &cursor) != length)
        QVT_OPENSSL_THROW();
    return encoded;
}

SigBasicStatus OpenSSLValidate(const SigHashOrData& pieces, const std::string& signature, bool detached,
                               const SigStatus::DateTime& signTime)
{
    boost::lock_guard<boost::mutex> lock(l_Mutex);
    l_SigBasicStatus.invalid = false;
    l_SigBasicStatus.problems = 0;
    l_SigBasicStatus.certificates.clear();
    l_SigCerts.clear();
    l_CallbackFailure = nullptr;
    if (!detached && pieces.size() != 1)
        PDL_THROW(ERR_NOT_IMPLEMENTED, pieces.size());
    StartOpenSSL();

    Owned<BIO> data(BIO_new(BIO_s_mem()));
    if (!data)
        QVT_OPENSSL_THROW();
    for (const std::string& piece : pieces) {
        // An empty range adds nothing to the signed bytes.
        for (std::size_t done = 0; done < piece.size();) {
            const int count = static_cast<int>(std::min<std::size_t>(piece.size() - done, INT_MAX));
            if (BIO_write(data.get(), piece.data() + done, count) != count)
                QVT_OPENSSL_THROW();
            done += static_cast<std::size_t>(count);
        }
    }

    if (signature.size() > static_cast<std::size_t>(INT_MAX))
        PDL_THROW(ERR_OUT_OF_RANGE, signature.size());
    Owned<PKCS7> p7;
    {
        Owned<BIO> encoded(BIO_new_mem_buf(signature.data(), static_cast<int>(signature.size())));
        if (!encoded)
            QVT_OPENSSL_THROW();
        p7.reset(d2i_PKCS7_bio(encoded.get(), nullptr));
    }
    if (!p7) {
        ERR_clear_error();
        l_SigBasicStatus.invalid = true;
        l_SigBasicStatus.problems |= SigProblemNotPKCS7;
        return l_SigBasicStatus;
    }

    Owned<X509_STORE> store(X509_STORE_new());
    if (!store)
        QVT_OPENSSL_THROW();
    // Without trusted certificates the signature is still checked; its
    // chain then ends untrusted.
    bool trusted = false;
    try {
        const std::wstring storePath = GetResourceFullPath(CEL::DirAddDelimiter(L"Certs") + L"NN-1.crt", false);
        trusted = X509_STORE_load_file(store.get(), CEL::ToU8Sys(storePath).c_str()) == 1;
    } catch (const CEL::Errors&) {
    }
    if (!trusted) {
        ERR_clear_error();
        store.reset(X509_STORE_new());
        if (!store)
            QVT_OPENSSL_THROW();
        l_SigBasicStatus.problems |= SigProblemNoTrustedCertificates;
    }
    X509_STORE_set_verify_cb(store.get(), ValidationCallback);

    // The certificates are checked now. The signing time is the signer's own
    // word, not a trusted time stamp: checked at it, a back-dated signature
    // would make an expired certificate look valid. An expired certificate is
    // reported by its own finding instead; the signing time is only checked
    // for being a date.
    if (!signTime.IsDefault()) {
        try {
            OpenSSLVerificationTime(signTime);
        } catch (const std::out_of_range&) {
            l_SigBasicStatus.problems |= SigProblemSigningTime;
        }
    }
    X509_VERIFY_PARAM* parameters = X509_STORE_get0_param(store.get());
    const unsigned long flags = X509_V_FLAG_CRL_CHECK_ALL | X509_V_FLAG_X509_STRICT | X509_V_FLAG_POLICY_CHECK |
                                X509_V_FLAG_CHECK_SS_SIGNATURE;
    if (X509_VERIFY_PARAM_set_flags(parameters, flags) != 1)
        QVT_OPENSSL_THROW();

    const int verified =
        PKCS7_verify(p7.get(), nullptr, store.get(), data.get(), nullptr, detached ? PKCS7_DETACHED : 0);
    if (l_CallbackFailure) {
        ERR_clear_error();
        std::rethrow_exception(l_CallbackFailure);
    }
    if (verified != 1) {
        // A failed check is the signature's outcome, not an error: the queue
        // tells a mismatch from a signature that could not be checked.
        bool mismatch = false;
        while (const unsigned long code = ERR_get_error())
            mismatch = mismatch || IsMismatch(code);
        l_SigBasicStatus.invalid = true;
        l_SigBasicStatus.problems |= mismatch ? SigProblemMismatch : SigProblemNotVerified;
    }
    return l_SigBasicStatus;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
