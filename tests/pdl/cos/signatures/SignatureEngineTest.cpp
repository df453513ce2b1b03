// The signature engine: identities, estimate and signing, validation with its
// certificate findings, the verification time and the OpenSSL error entries.
#include "pdl/cos/SignatureTestSupport.h"

#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/x509_vfy.h>

#include <ctime>
#include <stdexcept>

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {
namespace {

// The cast comes before the shift because the tests go up to Bit(62), which an int cannot hold.
// Positions count from 0, so Bit(10) is 1024.
std::uint64_t Bit(int n) { return std::uint64_t(1) << n; }

// Joins the masks of the whole chain, so which certificate had the finding is lost. An empty list
// also gives 0, so a test that expects 0 should check separately that certificates were listed.
std::uint64_t AllErrorBits(const SigBasicStatus& status)
{
    std::uint64_t bits = 0;
    for (const SigCertStatus& cert : status.certificates)
        bits |= cert.errorMask;
    return bits;
}

// Returns a pointer into status.certificates, so the status must outlive it and must not be a
// temporary; null when no name matches. The match is on the text after "CN = ": L"Signer" does not
// find "CN = Lapsed Signer", but it would find a name that merely begins with "Signer".
const SigCertStatus* FindCert(const SigBasicStatus& status, const std::wstring& commonName)
{
    for (const SigCertStatus& cert : status.certificates)
        if (cert.name.find(L"CN = " + commonName) != std::wstring::npos)
            return &cert;
    return nullptr;
}

// Leaves minute and second at their defaults. The hour is noon unless given, so a test that needs
// midnight must pass 0 itself.
SigStatus::DateTime Time(std::uint16_t year, std::uint8_t month, std::uint8_t day, std::uint8_t hour = 12,
                         std::int8_t offsetHours = 0, std::uint8_t offsetMinutes = 0)
{
    SigStatus::DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.offsetHours = offsetHours;
    t.offsetMinutes = offsetMinutes;
    return t;
}

// The current UT time: the test certificates are issued when the tests run.
SigStatus::DateTime Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts;
    gmtime_r(&now, &parts);
    SigStatus::DateTime t;
    // std::tm counts years from 1900 and months from 0, while DateTime takes calendar values: 2024
    // arrives as 124 and January as 0.
    t.year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    t.month = static_cast<std::uint8_t>(parts.tm_mon + 1);
    t.day = static_cast<std::uint8_t>(parts.tm_mday);
    t.hour = static_cast<std::uint8_t>(parts.tm_hour);
    t.minute = static_cast<std::uint8_t>(parts.tm_min);
    t.second = static_cast<std::uint8_t>(parts.tm_sec);
    return t;
}

// Sign falls back to these bytes, and most tests validate against the same constant. A test that
// signs other pieces must also pass those to OpenSSLValidate.
const SigHashOrData kPieces = {"%PDF-1.7 first range ", "second range %%EOF"};

class SignatureEngineTest : public SignatureTest {
protected:
    // Reserves exactly the estimate for the same identity, so the result comes back filled up to
    // that length. Validation therefore gets the signature with its padding, as the tests below
    // expect it to.
    std::string Sign(const std::string& identity, const SigHashOrData& pieces = kPieces)
    {
        const SigExtCert id = PKI().Identity(identity);
        return OpenSSLSign(pieces, id, static_cast<std::size_t>(OpenSSLEstimate(id)));
    }
};

TEST_F(SignatureEngineTest, IdentitiesOpenInCurrentAndLegacyFormats)
{
    for (const char* name : {"signer.p12", "legacy.p12", "ec.p12"})
        EXPECT_TRUE(OpenSSLCheckCert(PKI().Identity(name))) << name;
    // Both files hold the same subject, so equal text here shows that the two container formats
    // are decoded alike.
    EXPECT_EQ(OpenSSLGetCertIssuedTo(PKI().Identity("signer.p12")), L"C = DE, O = Test, CN = Signer");
    EXPECT_EQ(OpenSSLGetCertIssuedTo(PKI().Identity("legacy.p12")), L"C = DE, O = Test, CN = Signer");
}

TEST_F(SignatureEngineTest, IdentityFailures)
{
    const std::string wrongPassword =
        LastCode([&] { OpenSSLCheckCert(SigExtCert(PKI().WPath("signer.p12"), L"wrong")); });
    // A password the file does not decrypt with is the wrong-password code.
    EXPECT_EQ(wrongPassword, Code(ERR_PDF_WRONG_PASSWORD));
    // A missing file has its own code, apart from the wrong password above, and the estimate
    // already reports it before anything is signed.
    EXPECT_EQ(LastCode([&] { OpenSSLEstimate(SigExtCert(PKI().WPath("missing.p12"), L"")); }),
              Code(ERR_FILE_OPEN));
    EXPECT_EQ(LastCode([&] { OpenSSLSign(kPieces, SigExtCert(L"", L""), 100); }), "CEL::wrongParam");
    // A certificate file is not a PKCS#12 container.
    const std::string notContainer =
        LastCode([&] { OpenSSLGetCertIssuedTo(SigExtCert(PKI().WPath("ca.crt"), L"")); });
    // rfind with position 0 tries just the start of the string, so 0 means the code begins with
    // this prefix. The digits behind it are left open.
    EXPECT_EQ(notContainer.rfind("OpenSSL::", 0), 0u) << notContainer;
}

TEST_F(SignatureEngineTest, SignatureFillsTheEstimateAndVerifiesWithTheCommandLine)
{
    const SigExtCert id = PKI().Identity("signer.p12");
    const std::uint64_t estimate = OpenSSLEstimate(id);
    const std::string signature = OpenSSLSign(kPieces, id, static_cast<std::size_t>(estimate));
    // Must stop the test on failure: the next check subtracts the margin from this size, which
    // would wrap around for a signature shorter than the margin.
    ASSERT_EQ(signature.size(), estimate);
    // An RSA signature has the sample's length: the margin stays zero bytes.
    EXPECT_EQ(signature.substr(signature.size() - kSignatureSizeMargin), std::string(kSignatureSizeMargin, '\0'));
    // Without the margin the reserve is exactly the RSA signature's length, the smallest that is
    // accepted. One byte less, in the next check, is refused rather than cut off.
    EXPECT_EQ(OpenSSLSign(kPieces, id, static_cast<std::size_t>(estimate - kSignatureSizeMargin)).size(),
              estimate - kSignatureSizeMargin);
    EXPECT_EQ(LastCode([&] { OpenSSLSign(kPieces, id, static_cast<std::size_t>(estimate - kSignatureSizeMargin - 1)); }),
              Code(ERR_INCONSISTENCY));
    EXPECT_EQ(LastCode([&] { OpenSSLSign(kPieces, id, 0); }), Code(ERR_INCONSISTENCY));

    PDL::Testing::ScratchDir work;
    WriteFile((work.Path() / "data.bin").string(), kPieces[0] + kPieces[1]);
    WriteFile((work.Path() / "sig.der").string(), signature);
    bool ok = false;
    // The option -noverify leaves out the check of the certificate chain, so the outcome depends
    // on the signature and the digest and not on whether the machine knows the test CA. The file
    // still has its trailing zero bytes, which must not disturb the command.
    const std::string output =
        RunCommand("cd '" + work.Path().string() +
                       "' && openssl smime -verify -binary -inform DER -in sig.der -content data.bin -noverify "
                       "-out /dev/null 2>&1",
                   &ok);
    EXPECT_TRUE(ok) << output;
    // The signer's certificate and the chain of the identity file are carried,
    // and the digest is SHA-256.
    const std::string printed = RunCommand("cd '" + work.Path().string() +
                                           "' && openssl cms -cmsout -print -inform DER -in sig.der 2>&1");
    EXPECT_NE(printed.find("CN=Signer"), std::string::npos);
    EXPECT_NE(printed.find("CN=Test CA"), std::string::npos);
    EXPECT_NE(printed.find("sha256"), std::string::npos);
    EXPECT_NE(printed.find("signingTime"), std::string::npos);

    // Changed content does not verify.
    WriteFile((work.Path() / "data.bin").string(), kPieces[0] + "X" + kPieces[1]);
    // The signature file is the same as before and just the content has an extra byte, so the
    // failure can only come from the digest. This call must overwrite ok, which is still true from
    // the first run.
    RunCommand("cd '" + work.Path().string() +
                   "' && openssl smime -verify -binary -inform DER -in sig.der -content data.bin -noverify "
                   "-out /dev/null 2>&1",
               &ok);
    EXPECT_FALSE(ok);
}

// A signed save states its moment twice, in /M and in the signature's
// signing-time attribute: both must name the same second.
TEST_F(SignatureEngineTest, TheSigningTimeAttributeHoldsTheGivenMoment)
{
    const SigExtCert id = PKI().Identity("signer.p12");
    const std::string signature =
        OpenSSLSign(kPieces, id, static_cast<std::size_t>(OpenSSLEstimate(id)), 1000000000); // 2001-09-09 01:46:40 UT
    PDL::Testing::ScratchDir work;
    WriteFile((work.Path() / "sig.der").string(), signature);
    const std::string printed = RunCommand("cd '" + work.Path().string() +
                                           "' && openssl cms -cmsout -print -inform DER -in sig.der 2>&1");
    // The day is padded to two columns, hence the two spaces before the 9.
    EXPECT_NE(printed.find("Sep  9 01:46:40 2001 GMT"), std::string::npos) << printed;
}

TEST_F(SignatureEngineTest, EcdsaSignaturesAlwaysFitTheEstimate)
{
    const SigExtCert id = PKI().Identity("ec.p12");
    const std::size_t estimate = static_cast<std::size_t>(OpenSSLEstimate(id));
    // The DER form of an ECDSA signature varies in length, because its two integers are stored
    // without needless leading bytes. One signature would prove little, so many are made, over
    // different content.
    for (int i = 0; i < 40; ++i) {
        const SigHashOrData pieces = {"range " + std::to_string(i)};
        const std::string signature = OpenSSLSign(pieces, id, estimate);
        ASSERT_EQ(signature.size(), estimate);
        // Only invalid is looked at afterwards, not problems, so the default signing time does not
        // have to be a real date.
        const SigBasicStatus status = OpenSSLValidate(pieces, signature, true, SigStatus::DateTime());
        ASSERT_FALSE(status.invalid) << i;
    }
}

TEST_F(SignatureEngineTest, ValidationOfGoodAndChangedBytes)
{
    const std::string signature = Sign("signer.p12");
    const SigBasicStatus good = OpenSSLValidate(kPieces, signature, true, Now());
    EXPECT_FALSE(good.invalid);
    EXPECT_EQ(good.problems, 0u);
    // The signer and its CA, which the signature carries from the identity file. The count also
    // gives the zero error bits below their meaning, as an empty list would pass that check too.
    ASSERT_EQ(good.certificates.size(), 2u);
    EXPECT_EQ(AllErrorBits(good), 0u);
    EXPECT_NE(FindCert(good, L"Signer"), nullptr);
    EXPECT_NE(FindCert(good, L"Test CA"), nullptr);
    // The pieces are one byte sequence, however they are cut.
    EXPECT_FALSE(OpenSSLValidate({kPieces[0] + kPieces[1]}, signature, true, Now()).invalid);
    // An empty piece adds no bytes, so it changes nothing in the middle of the sequence.
    EXPECT_FALSE(OpenSSLValidate({kPieces[0], "", kPieces[1]}, signature, true, Now()).invalid);

    const SigHashOrData changed = {kPieces[0], "second range %%EOF!"};
    const SigBasicStatus mismatch = OpenSSLValidate(changed, signature, true, Now());
    EXPECT_TRUE(mismatch.invalid);
    EXPECT_EQ(mismatch.problems, SigProblemMismatch);
    // A signature with a changed byte in its signed attributes.
    std::string damaged = signature;
    const std::size_t attributes = damaged.find("\x2a\x86\x48\x86\xf7\x0d\x01\x09\x05");
    ASSERT_NE(attributes, std::string::npos);
    // The pattern is nine bytes long, so offset 14 is the sixth byte after it. Flipping one bit
    // always changes the byte and keeps the length. The content still has its right digest, so the
    // failure must come from the check over the attributes.
    damaged[attributes + 14] ^= 1;
    EXPECT_TRUE(OpenSSLValidate(kPieces, damaged, true, Now()).invalid);
}

// The signing time a signature states is the signer's word: certificates
// are checked at the present moment, whatever it says, and an expired one
// is reported as such.
TEST_F(SignatureEngineTest, ChainFindingsNeverFailTheValidation)
{
    const std::string signature = Sign("signer.p12");
    const std::string lapsed = Sign("lapsed.p12");
    // Within the lapsed signer's validity.
    const std::time_t then = std::time(nullptr) - 30 * 86400;
    std::tm parts;
    gmtime_r(&then, &parts);
    // Time sets noon UT, so this is the day 30 days back and not the exact second.
    const SigStatus::DateTime backDated =
        Time(static_cast<std::uint16_t>(parts.tm_year + 1900), static_cast<std::uint8_t>(parts.tm_mon + 1),
             static_cast<std::uint8_t>(parts.tm_mday));
    struct Case {
        const char* what;
        std::vector<std::string> trusted;
        // A reference, so the strings signed above must live as long as the table.
        const std::string& signature;
        SigStatus::DateTime time;
        const wchar_t* cert;
        // Compared for equality with the mask of the named certificate, so any further finding on
        // it fails the case as well. 0 means that it must have none.
        std::uint64_t bits;
    } cases[] = {
        {"CA not trusted", {"other.crt"}, signature, Now(), L"Test CA", Bit(19)},
        {"expired", {"ca.crt"}, lapsed, Now(), L"Lapsed Signer", Bit(10)},
        {"expired, the signature back-dated", {"ca.crt"}, lapsed, backDated, L"Lapsed Signer", Bit(10)},
        {"a signing time after the expiry", {"ca.crt"}, signature, Time(2090, 1, 1), L"Signer", 0},
        {"a signing time before the issue", {"ca.crt"}, signature, Time(2001, 1, 1), L"Signer", 0},
    };
    for (const Case& c : cases) {
        // Has to come before the validation in each round, since the expected bits depend on the
        // trusted set: with other.crt alone the CA gets bit 19, with ca.crt the good signer gets
        // none.
        Trust(c.trusted);
        const SigBasicStatus status = OpenSSLValidate(kPieces, c.signature, true, c.time);
        EXPECT_FALSE(status.invalid) << c.what;
        const SigCertStatus* cert = FindCert(status, c.cert);
        ASSERT_NE(cert, nullptr) << c.what;
        EXPECT_EQ(c.bits, cert->errorMask) << c.what;
    }

    // No chain in the identity file and an unrelated store: the signer's
    // issuer is not found.
    Trust({"other.crt"});
    const SigBasicStatus alone = OpenSSLValidate(kPieces, Sign("ec.p12"), true, Now());
    EXPECT_FALSE(alone.invalid);
    ASSERT_EQ(alone.certificates.size(), 1u);
    // Tests bit 20 alone and lets other bits be set beside it, unlike the equality in the table
    // above.
    EXPECT_TRUE(alone.certificates[0].errorMask & Bit(20)) << alone.certificates[0].errorMask;
}

TEST_F(SignatureEngineTest, PurposeFindingsFollowTheExtendedKeyUsage)
{
    // Code signing only: the purpose failure is not recorded.
    const SigBasicStatus codeSigning = OpenSSLValidate(kPieces, Sign("codesign.p12"), true, Now());
    EXPECT_FALSE(codeSigning.invalid);
    // Shows that the signer was listed at all; otherwise the zero mask below could come from an
    // empty list.
    ASSERT_NE(FindCert(codeSigning, L"Code Signer"), nullptr);
    // The finding is not passed on to the CA either, which is reported as
    // verified afterwards.
    EXPECT_EQ(AllErrorBits(codeSigning), 0u);
    // E-mail protection on a server certificate: recorded.
    const SigBasicStatus server = OpenSSLValidate(kPieces, Sign("nsserver.p12"), true, Now());
    EXPECT_FALSE(server.invalid);
    const SigCertStatus* cert = FindCert(server, L"Server");
    ASSERT_NE(cert, nullptr);
    EXPECT_TRUE(cert->errorMask & Bit(26)) << cert->errorMask;
}

TEST_F(SignatureEngineTest, DigestFormChecksTheSignedDigest)
{
    PDL::Testing::ScratchDir work;
    // One digest over both pieces joined, matching the content the signer gets as two pieces in
    // the next line.
    const std::string digest = SHA1().Add(kPieces[0] + kPieces[1]).Finalize();
    const std::string signature = CommandLineSigner(work.Path().string(), true)(kPieces);
    // With false as the third argument the single piece is the finished SHA-1 digest and not the
    // data to be hashed.
    EXPECT_FALSE(OpenSSLValidate({digest}, signature, false, Now()).invalid);
    EXPECT_TRUE(OpenSSLValidate({SHA1().Add("other").Finalize()}, signature, false, Now()).invalid);

    // The digest form takes exactly one piece. None and two are both refused, and the error's
    // first data entry is the count, "0" or "2".
    for (const SigHashOrData& pieces : {SigHashOrData(), SigHashOrData{digest, digest}}) {
        const CEL::Errors errors = ErrorsOf([&] { OpenSSLValidate(pieces, signature, false, Now()); });
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].GetCode(), Code(ERR_NOT_IMPLEMENTED));
        EXPECT_EQ(errors[0].GetData(0), std::to_wstring(pieces.size()));
    }
}

TEST_F(SignatureEngineTest, WhatTheSignatureLacksIsItsStatus)
{
    const SigBasicStatus garbage = OpenSSLValidate(kPieces, "not DER", true, Now());
    EXPECT_TRUE(garbage.invalid);
    EXPECT_EQ(garbage.problems, SigProblemNotPKCS7);
    // A signature without the signer's certificate cannot be checked at all.
    PDL::Testing::ScratchDir work;
    WriteFile((work.Path() / "data.bin").string(), kPieces[0] + kPieces[1]);
    ASSERT_TRUE(PKI().OpenSSL("cms -sign -nocerts -binary -outform DER -nosmimecap -md sha256 -signer signer.crt "
                              "-inkey signer.key -in '" + (work.Path() / "data.bin").string() + "' -out '" +
                              (work.Path() / "nocerts.der").string() + "'"));
    const std::string noCerts = ReadFile((work.Path() / "nocerts.der").string());
    const SigBasicStatus unchecked = OpenSSLValidate(kPieces, noCerts, true, Now());
    EXPECT_TRUE(unchecked.invalid);
    // Differs from the garbage above: the bytes are read as a signature, but there is no key to
    // check it with. Both count as invalid, and problems tells them apart.
    EXPECT_EQ(unchecked.problems, SigProblemNotVerified);

    // Signing times the calendar does not have: the certificates are
    // checked now.
    const std::string signature = Sign("signer.p12");
    // A year, two months and a day out of range; 2020 is a leap year, but its February ends at 29.
    // The date costs a problem bit and neither the validity nor the certificate check.
    for (const SigStatus::DateTime& bad : {Time(1399, 1, 1), Time(2020, 0, 1), Time(2020, 13, 1), Time(2020, 2, 30)}) {
        const SigBasicStatus status = OpenSSLValidate(kPieces, signature, true, bad);
        EXPECT_FALSE(status.invalid);
        EXPECT_EQ(status.problems, SigProblemSigningTime);
        EXPECT_EQ(AllErrorBits(status), 0u);
    }

    // Without the trusted certificates the value is still checked; the CA
    // is then not trusted (error 19, self-signed in the chain).
    std::filesystem::remove(m_Res.Path() / "Certs" / "NN-1.crt");
    const SigBasicStatus untrusted = OpenSSLValidate(kPieces, signature, true, Now());
    EXPECT_FALSE(untrusted.invalid);
    EXPECT_EQ(untrusted.problems, SigProblemNoTrustedCertificates);
    EXPECT_NE(AllErrorBits(untrusted), 0u);
    // problems is a set of bits: a missing store does not hide that the content differs, and both
    // are reported together.
    EXPECT_EQ(OpenSSLValidate({"changed"}, signature, true, Now()).problems,
              SigProblemNoTrustedCertificates | SigProblemMismatch);
    WriteFile((m_Res.Path() / "Certs" / "NN-1.crt").string(), "not a certificate");
    // A file that cannot be read as a certificate counts the same as no file.
    EXPECT_EQ(OpenSSLValidate(kPieces, signature, true, Now()).problems, SigProblemNoTrustedCertificates);
}

TEST(SignatureEngine, VerificationTime)
{
    EXPECT_EQ(OpenSSLVerificationTime(Time(2020, 1, 1, 12, 2, 0)), 1577872800); // 10:00 UT
    // The minutes follow the sign of the hours: 12:00 at -5:30 is 12:00 plus 5:30, so 17:30 UT.
    // Adding the minutes as positive would give 16:30.
    EXPECT_EQ(OpenSSLVerificationTime(Time(2020, 1, 1, 12, -5, 30)), 1577899800); // 17:30 UT
    EXPECT_EQ(OpenSSLVerificationTime(Time(1970, 1, 1, 0)), 0);
    EXPECT_EQ(OpenSSLVerificationTime(Time(2024, 2, 29, 0)), 1709164800);
    // The counterpart of the leap day above: 29 February exists in 2024 but not in 2023, and the
    // date is refused rather than moved to 1 March.
    EXPECT_THROW(OpenSSLVerificationTime(Time(2023, 2, 29)), std::out_of_range);
    try {
        OpenSSLVerificationTime(Time(2020, 4, 32));
        // Reached just when nothing was thrown, which would otherwise let the test pass without a
        // check.
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Day of month value is out of range 1..31");
    }
}

TEST(SignatureEngine, VerifyResultsMapToBitsByName)
{
    // The bit is not simply the code's number: an expired certificate is code 10 and bit 10, but
    // X509_V_ERR_UNABLE_TO_GET_CRL_ISSUER is code 33 and bit 29. Several codes share bit 1, among
    // them 99 and -1, for which a shift by the code would be undefined. Two results go to infoMask
    // and leave errorMask at 0.
    struct Case {
        int code;
        std::uint64_t errors;
        std::uint32_t infos;
    } cases[] = {
        {X509_V_OK, 0, 0},
        {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT, Bit(2), 0},
        {X509_V_ERR_UNABLE_TO_DECRYPT_CRL_SIGNATURE, Bit(4), 0},
        {X509_V_ERR_CERT_HAS_EXPIRED, Bit(10), 0},
        {X509_V_ERR_CERT_CHAIN_TOO_LONG, Bit(1), 0},
        {X509_V_ERR_INVALID_CA, Bit(24), 0},
        {X509_V_ERR_NO_ISSUER_PUBLIC_KEY, Bit(1), 0},
        {X509_V_ERR_SUBJECT_ISSUER_MISMATCH, 0, 1},
        {X509_V_ERR_KEYUSAGE_NO_CERTSIGN, 0, 8},
        {X509_V_ERR_UNABLE_TO_GET_CRL_ISSUER, Bit(29), 0},
        {X509_V_ERR_UNSUPPORTED_EXTENSION_FEATURE, Bit(1), 0},
        {X509_V_ERR_CRL_PATH_VALIDATION_ERROR, Bit(50), 0},
        {X509_V_ERR_PATH_LOOP, Bit(1), 0},
        {X509_V_ERR_SUITE_B_INVALID_VERSION, Bit(51), 0},
        {X509_V_ERR_SUITE_B_CANNOT_SIGN_P_384_WITH_P_256, Bit(56), 0},
        {X509_V_ERR_HOSTNAME_MISMATCH, Bit(1), 0},
        {X509_V_ERR_IP_ADDRESS_MISMATCH, Bit(1), 0},
        {X509_V_ERR_INVALID_CALL, Bit(60), 0},
        {X509_V_ERR_STORE_LOOKUP, Bit(61), 0},
        {X509_V_ERR_PROXY_SUBJECT_NAME_VIOLATION, Bit(62), 0},
        {X509_V_ERR_CA_MD_TOO_WEAK, Bit(1), 0},
        {99, Bit(1), 0},
        {-1, Bit(1), 0},
    };
    for (const Case& c : cases) {
        // A new status for each case, because recording adds to the masks and bits of earlier
        // cases would stay.
        SigCertStatus status;
        OpenSSLRecordVerifyResult(c.code, status);
        EXPECT_EQ(status.errorMask, c.errors) << c.code;
        EXPECT_EQ(status.infoMask, c.infos) << c.code;
    }
    // Findings accumulate.
    SigCertStatus status;
    OpenSSLRecordVerifyResult(X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE, status);
    OpenSSLRecordVerifyResult(X509_V_ERR_UNABLE_TO_DECRYPT_CRL_SIGNATURE, status);
    OpenSSLRecordVerifyResult(X509_V_ERR_CERT_REVOKED, status);
    // Three results leave two bits, since the failed CRL signature sets bit 4 and the failed
    // certificate signature adds no bit of its own beside it.
    EXPECT_EQ(status.errorMask, Bit(4) | Bit(23));
}

TEST(SignatureEngine, ErrorEntriesDescribeTheQueue)
{
    // OpenSSL's queue belongs to the thread and outlives a test, so entries left by earlier ones
    // would be peeked first and upset the count at the end.
    ERR_clear_error();
    const OpenSSLErrorInfo none(0);
    EXPECT_EQ(none.code, "OpenSSL::00000000");
    for (const std::wstring& data : none.data)
        EXPECT_TRUE(data.empty());

    // Six entries are more than the four that one OpenSSLErrorInfo describes, so the test can see
    // what happens to the rest.
    for (int i = 0; i < 6; ++i)
        ERR_raise_data(ERR_LIB_PKCS7, PKCS7_R_DIGEST_FAILURE, "error %d", i);
    // Peeking leaves the entry in the queue, where the constructor below still has to find it.
    // Taking it with ERR_get_error would shift the texts by one.
    const unsigned long first = ERR_peek_error();
    const OpenSSLErrorInfo info(first);
    char expected[32];
    std::snprintf(expected, sizeof(expected), "OpenSSL::%08lx", first);
    EXPECT_EQ(info.code, expected);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(info.data[i].find(L"digest failure"), std::wstring::npos) << i;
        EXPECT_NE(info.data[i].find(L", D: error " + std::to_wstring(i)), std::wstring::npos) << i;
        // ERR_raise_data records the source file of the call above, so renaming this file needs a
        // change here.
        EXPECT_NE(info.data[i].find(L"SignatureEngineTest.cpp("), std::wstring::npos) << i;
        EXPECT_NE(info.data[i].find(L", F:x"), std::wstring::npos) << i;
    }
    int remaining = 0;
    while (ERR_get_error() != 0)
        ++remaining;
    // Six raised less the four described leaves two: the constructor takes out what it reports and
    // no more. The counting loop also empties the queue for the tests that follow.
    EXPECT_EQ(remaining, 2);
}

} // namespace
} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
