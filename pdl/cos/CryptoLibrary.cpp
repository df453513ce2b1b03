// OpenSSL's libcrypto, opened at run time on the first call into it rather
// than linked: signing, signature checks and the random bytes of new
// encryption keys are its only users, and loading it (about a sixth of the
// library's start-up) cost every process, most of which never sign or
// encrypt. Each function of libcrypto the library calls is
// forwarded (pdl/RuntimeLibrary.h).
#include <cstdarg>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pkcs12.h>
#include <openssl/pkcs7.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "pdl/RuntimeLibrary.h"

#ifndef QVT_CRYPTO_SONAME
// The name carries OpenSSL's ABI number, so that the library opened at run time fits the headers
// compiled against. Calls such as ERR_new, ERR_vset_error and OSSL_PROVIDER_load exist only from
// OpenSSL 3 on, so an older libcrypto could not serve the list below. A build that defines the
// macro beforehand chooses another file name.
#define QVT_CRYPTO_SONAME "libcrypto.so.3"
#endif

namespace {

// Gives every forward below the same library object. It is a function rather than a global object,
// so that nothing is constructed before the first call, and a call made while other files' globals
// are still being constructed finds it ready.
Talvorennick::PDL::RuntimeLibrary& Crypto()
{
    // The language makes this construction happen once: threads that arrive together wait for the
    // first one to finish. Should the constructor throw, the object counts as not made, and the
    // next call tries again.
    static Talvorennick::PDL::RuntimeLibrary library(QVT_CRYPTO_SONAME);
    return library;
}

} // namespace

// Fixes the library argument, so that an entry gives only the result type, the name, the parameter
// list and the argument list. Both lists keep their own parentheses, which makes the preprocessor
// take each as one macro argument despite its commas: the four parameters of ERR_vset_error pass
// as one. The arguments must name the parameters in the same order.
#define QVT_CRYPTO_FORWARD(result, name, parameters, arguments)                                                   \
    QVT_RUNTIME_FORWARD(Crypto(), result, name, parameters, arguments)

// A new call into libcrypto needs an entry here, with the signature of the OpenSSL headers, since
// nothing else supplies the symbol. Look for the function that is really called: many OpenSSL
// names are macros or inline wrappers. The sk_X509_num family ends in OPENSSL_sk_num,
// OPENSSL_sk_value and OPENSSL_sk_pop_free, and ERR_raise becomes ERR_new, ERR_set_debug and
// ERR_set_error, which is why callers may never spell out some of these names. A function without
// parameters is entered with (void) and an empty argument list.
QVT_CRYPTO_FORWARD(void, ASN1_BIT_STRING_free, (ASN1_BIT_STRING * a), (a))
QVT_CRYPTO_FORWARD(void, ASN1_TIME_free, (ASN1_TIME * a), (a))
QVT_CRYPTO_FORWARD(ASN1_TIME*, ASN1_TIME_set, (ASN1_TIME * s, time_t t), (s, t))
QVT_CRYPTO_FORWARD(void, BIO_free_all, (BIO * a), (a))
QVT_CRYPTO_FORWARD(int, BIO_gets, (BIO * bp, char* buf, int size), (bp, buf, size))
QVT_CRYPTO_FORWARD(BIO*, BIO_new, (const BIO_METHOD* type), (type))
QVT_CRYPTO_FORWARD(BIO*, BIO_new_mem_buf, (const void* buf, int len), (buf, len))
QVT_CRYPTO_FORWARD(const BIO_METHOD*, BIO_s_mem, (void), ())
QVT_CRYPTO_FORWARD(int, BIO_write, (BIO * b, const void* data, int dlen), (b, data, dlen))
QVT_CRYPTO_FORWARD(void, ERR_clear_error, (void), ())
QVT_CRYPTO_FORWARD(unsigned long, ERR_get_error, (void), ())
QVT_CRYPTO_FORWARD(void, ERR_new, (void), ())
QVT_CRYPTO_FORWARD(unsigned long, ERR_peek_error, (void), ())
QVT_CRYPTO_FORWARD(unsigned long, ERR_peek_error_all,
                   (const char** file, int* line, const char** func, const char** data, int* flags),
                   (file, line, func, data, flags))
QVT_CRYPTO_FORWARD(const char*, ERR_reason_error_string, (unsigned long e), (e))
QVT_CRYPTO_FORWARD(void, ERR_set_debug, (const char* file, int line, const char* func), (file, line, func))
QVT_CRYPTO_FORWARD(void, ERR_vset_error, (int lib, int reason, const char* fmt, va_list args),
                   (lib, reason, fmt, args))
QVT_CRYPTO_FORWARD(int, EVP_DigestFinal_ex, (EVP_MD_CTX * ctx, unsigned char* md, unsigned int* s), (ctx, md, s))
QVT_CRYPTO_FORWARD(int, EVP_DigestInit_ex, (EVP_MD_CTX * ctx, const EVP_MD* type, ENGINE* impl), (ctx, type, impl))
QVT_CRYPTO_FORWARD(int, EVP_DigestUpdate, (EVP_MD_CTX * ctx, const void* d, size_t cnt), (ctx, d, cnt))
QVT_CRYPTO_FORWARD(void, EVP_MD_CTX_free, (EVP_MD_CTX * ctx), (ctx))
QVT_CRYPTO_FORWARD(EVP_MD_CTX*, EVP_MD_CTX_new, (void), ())
QVT_CRYPTO_FORWARD(void, EVP_PKEY_free, (EVP_PKEY * pkey), (pkey))
QVT_CRYPTO_FORWARD(const EVP_MD*, EVP_sha256, (void), ())
QVT_CRYPTO_FORWARD(ASN1_OBJECT*, OBJ_nid2obj, (int n), (n))
QVT_CRYPTO_FORWARD(int, OPENSSL_init_crypto, (uint64_t opts, const OPENSSL_INIT_SETTINGS* settings), (opts, settings))
QVT_CRYPTO_FORWARD(int, OPENSSL_sk_num, (const OPENSSL_STACK* st), (st))
QVT_CRYPTO_FORWARD(void, OPENSSL_sk_pop_free, (OPENSSL_STACK * st, void (*func)(void*)), (st, func))
QVT_CRYPTO_FORWARD(void*, OPENSSL_sk_value, (const OPENSSL_STACK* st, int i), (st, i))
QVT_CRYPTO_FORWARD(OSSL_PROVIDER*, OSSL_PROVIDER_load, (OSSL_LIB_CTX * ctx, const char* name), (ctx, name))
QVT_CRYPTO_FORWARD(void, PKCS12_free, (PKCS12 * a), (a))
QVT_CRYPTO_FORWARD(int, PKCS12_mac_present, (const PKCS12* p12), (p12))
QVT_CRYPTO_FORWARD(int, PKCS12_parse,
                   (PKCS12 * p12, const char* pass, EVP_PKEY** pkey, X509** cert, STACK_OF(X509) * *ca),
                   (p12, pass, pkey, cert, ca))
QVT_CRYPTO_FORWARD(int, PKCS12_verify_mac, (PKCS12 * p12, const char* pass, int passlen), (p12, pass, passlen))
QVT_CRYPTO_FORWARD(int, PKCS7_SIGNER_INFO_sign, (PKCS7_SIGNER_INFO * si), (si))
QVT_CRYPTO_FORWARD(int, PKCS7_add0_attrib_signing_time, (PKCS7_SIGNER_INFO * si, ASN1_TIME* t), (si, t))
QVT_CRYPTO_FORWARD(int, PKCS7_add1_attrib_digest, (PKCS7_SIGNER_INFO * si, const unsigned char* md, int mdlen),
                   (si, md, mdlen))
QVT_CRYPTO_FORWARD(int, PKCS7_add_attrib_content_type, (PKCS7_SIGNER_INFO * si, ASN1_OBJECT* coid), (si, coid))
QVT_CRYPTO_FORWARD(int, PKCS7_add_certificate, (PKCS7 * p7, X509* x509), (p7, x509))
QVT_CRYPTO_FORWARD(PKCS7_SIGNER_INFO*, PKCS7_add_signature,
                   (PKCS7 * p7, X509* x509, EVP_PKEY* pkey, const EVP_MD* dgst), (p7, x509, pkey, dgst))
QVT_CRYPTO_FORWARD(int, PKCS7_content_new, (PKCS7 * p7, int nid), (p7, nid))
QVT_CRYPTO_FORWARD(long, PKCS7_ctrl, (PKCS7 * p7, int cmd, long larg, char* parg), (p7, cmd, larg, parg))
QVT_CRYPTO_FORWARD(void, PKCS7_free, (PKCS7 * a), (a))
QVT_CRYPTO_FORWARD(PKCS7*, PKCS7_new, (void), ())
QVT_CRYPTO_FORWARD(int, PKCS7_set_type, (PKCS7 * p7, int type), (p7, type))
QVT_CRYPTO_FORWARD(int, PKCS7_verify,
                   (PKCS7 * p7, STACK_OF(X509) * certs, X509_STORE* store, BIO* indata, BIO* out, int flags),
                   (p7, certs, store, indata, out, flags))
QVT_CRYPTO_FORWARD(int, RAND_bytes, (unsigned char* buf, int num), (buf, num))
QVT_CRYPTO_FORWARD(int, X509_NAME_print_ex, (BIO * out, const X509_NAME* nm, int indent, unsigned long flags),
                   (out, nm, indent, flags))
QVT_CRYPTO_FORWARD(X509*, X509_STORE_CTX_get_current_cert, (const X509_STORE_CTX* ctx), (ctx))
QVT_CRYPTO_FORWARD(int, X509_STORE_CTX_get_error, (const X509_STORE_CTX* ctx), (ctx))
QVT_CRYPTO_FORWARD(void, X509_STORE_free, (X509_STORE * v), (v))
QVT_CRYPTO_FORWARD(X509_VERIFY_PARAM*, X509_STORE_get0_param, (const X509_STORE* ctx), (ctx))
QVT_CRYPTO_FORWARD(int, X509_STORE_load_file, (X509_STORE * ctx, const char* file), (ctx, file))
QVT_CRYPTO_FORWARD(X509_STORE*, X509_STORE_new, (void), ())
QVT_CRYPTO_FORWARD(void, X509_STORE_set_verify_cb, (X509_STORE * ctx, X509_STORE_CTX_verify_cb verify_cb),
                   (ctx, verify_cb))
QVT_CRYPTO_FORWARD(int, X509_VERIFY_PARAM_set_flags, (X509_VERIFY_PARAM * param, unsigned long flags),
                   (param, flags))
QVT_CRYPTO_FORWARD(void, X509_free, (X509 * a), (a))
QVT_CRYPTO_FORWARD(void*, X509_get_ext_d2i, (const X509* x, int nid, int* crit, int* idx), (x, nid, crit, idx))
QVT_CRYPTO_FORWARD(uint32_t, X509_get_extended_key_usage, (X509 * x), (x))
QVT_CRYPTO_FORWARD(uint32_t, X509_get_extension_flags, (X509 * x), (x))
QVT_CRYPTO_FORWARD(X509_NAME*, X509_get_subject_name, (const X509* a), (a))
QVT_CRYPTO_FORWARD(PKCS12*, d2i_PKCS12_fp, (FILE * fp, PKCS12** p12), (fp, p12))
QVT_CRYPTO_FORWARD(PKCS7*, d2i_PKCS7_bio, (BIO * bp, PKCS7** p7), (bp, p7))
QVT_CRYPTO_FORWARD(int, i2d_PKCS7, (const PKCS7* a, unsigned char** out), (a, out))

#undef QVT_CRYPTO_FORWARD

// The one variadic function, through its va_list form.
extern "C" void ERR_set_error(int lib, int reason, const char* fmt, ...)
{
    // C++ cannot hand the "..." of one function on to another, so the extra arguments are gathered
    // in a va_list, which ERR_vset_error accepts. This function has to exist because the ERR_raise
    // macros end in a call to it, after ERR_new has opened the queue entry that it fills in.
    va_list arguments;
    // It starts after `fmt`, the last named parameter. ERR_raise passes a null `fmt` and no
    // further arguments; the list is then empty and is not read.
    va_start(arguments, fmt);
    // This goes through the forward above, so the error lands in the calling thread's queue inside
    // the opened library, where ERR_get_error finds it.
    ERR_vset_error(lib, reason, fmt, arguments);
    // Each va_start needs its va_end in the same function. The callee may have consumed the list,
    // so it must not be read again here.
    va_end(arguments);
}
