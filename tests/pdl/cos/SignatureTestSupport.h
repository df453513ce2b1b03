#pragma once
// Shared pieces of the signature tests: a small PKI made once per test
// program with the openssl command line (a CA, signers with RSA and EC keys,
// PKCS#12 files in the current and the legacy format), the trusted-store file
// of a test's resource directory, and signed PDF files assembled in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "pdl/cos/Digest.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/signatures/OpenSSL.h"
#include "pdl/cos/SignatureTypes.h"
#include "pdl/io/IoTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

class TestPKI {
public:
    static const TestPKI& Get()
    {
        static TestPKI s_PKI;
        return s_PKI;
    }

    bool Ready() const { return m_Ready; }
    std::string Path(const std::string& name) const { return (m_Dir.Path() / name).string(); }
    std::wstring WPath(const std::string& name) const { return m_Dir.File(name); }

    // "secret" protects every identity but ec.p12, which has no password.
    SigExtCert Identity(const std::string& name) const
    {
        return SigExtCert(WPath(name), name == "ec.p12" ? L"" : L"secret");
    }

    // Runs an openssl command in the PKI's directory; true on exit code 0.
    bool OpenSSL(const std::string& arguments) const
    {
        bool ok = false;
        RunCommand("cd '" + m_Dir.Path().string() + "' && openssl " + arguments + " >/dev/null 2>&1", &ok);
        return ok;
    }

private:
    TestPKI()
    {
        WriteFile(Path("ext.cnf"), "[ca]\n"
                                   "basicConstraints=critical,CA:TRUE\n"
                                   "keyUsage=critical,keyCertSign,cRLSign\n"
                                   "subjectKeyIdentifier=hash\n"
                                   "[signer]\n"
                                   "basicConstraints=CA:FALSE\n"
                                   "keyUsage=critical,digitalSignature,nonRepudiation\n"
                                   "subjectKeyIdentifier=hash\n"
                                   "authorityKeyIdentifier=keyid\n"
                                   "[codesign]\n"
                                   "basicConstraints=CA:FALSE\n"
                                   "keyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=codeSigning\n"
                                   "subjectKeyIdentifier=hash\n"
                                   "authorityKeyIdentifier=keyid\n"
                                   "[nsserver]\n"
                                   "basicConstraints=CA:FALSE\n"
                                   "keyUsage=critical,digitalSignature\n"
                                   "extendedKeyUsage=emailProtection\n"
                                   "nsCertType=server\n"
                                   "subjectKeyIdentifier=hash\n"
                                   "authorityKeyIdentifier=keyid\n");
        m_Ready = OpenSSL("req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 3650 "
                          "-subj '/C=DE/O=Test/CN=Test CA' -config ext.cnf -extensions ca") &&
                  OpenSSL("req -x509 -newkey rsa:2048 -nodes -keyout other.key -out other.crt -days 3650 "
                          "-subj '/C=DE/O=Other/CN=Other CA' -config ext.cnf -extensions ca") &&
                  Leaf("signer", "rsa:2048", "/C=DE/O=Test/CN=Signer", "signer", 2) &&
                  Leaf("codesign", "rsa:2048", "/C=DE/O=Test/CN=Code Signer", "codesign", 3) &&
                  Leaf("nsserver", "rsa:2048", "/C=DE/O=Test/CN=Server", "nsserver", 4) &&
                  OpenSSL("ecparam -name prime256v1 -genkey -noout -out ec.key") &&
                  OpenSSL("req -new -key ec.key -out ec.csr -subj '/C=DE/O=Test/CN=EC Signer'") &&
                  OpenSSL("x509 -req -in ec.csr -CA ca.crt -CAkey ca.key -set_serial 5 -days 3000 "
                          "-extfile ext.cnf -extensions signer -out ec.crt") &&
                  OpenSSL("pkcs12 -export -inkey signer.key -in signer.crt -certfile ca.crt -passout pass:secret "
                          "-out signer.p12") &&
                  OpenSSL("pkcs12 -export -legacy -inkey signer.key -in signer.crt -certfile ca.crt "
                          "-passout pass:secret -out legacy.p12") &&
                  OpenSSL("pkcs12 -export -inkey codesign.key -in codesign.crt -certfile ca.crt "
                          "-passout pass:secret -out codesign.p12") &&
                  OpenSSL("pkcs12 -export -inkey nsserver.key -in nsserver.crt -certfile ca.crt "
                          "-passout pass:secret -out nsserver.p12") &&
                  OpenSSL("pkcs12 -export -inkey ec.key -in ec.crt -passout pass: -out ec.p12") && Lapsed();
    }

    // lapsed.p12: a signer of the CA valid from 40 to 20 days ago, so that a
    // signing time inside that span is a time at which it was valid.
    bool Lapsed() const
    {
        WriteFile(Path("lapsed.cnf"), "[ca]\ndefault_ca=lapsed\n[lapsed]\ndatabase=index.txt\nserial=serial\n"
                                      "new_certs_dir=.\ndefault_md=sha256\npolicy=any\n"
                                      "[any]\ncommonName=supplied\ncountryName=optional\n"
                                      "organizationName=optional\n");
        WriteFile(Path("index.txt"), "");
        WriteFile(Path("serial"), "10\n");
        return OpenSSL("req -newkey rsa:2048 -nodes -keyout lapsed.key -out lapsed.csr "
                       "-subj '/C=DE/O=Test/CN=Lapsed Signer'") &&
               OpenSSL("ca -batch -config lapsed.cnf -cert ca.crt -keyfile ca.key -in lapsed.csr -out lapsed.crt "
                       "-notext -extfile ext.cnf -extensions signer -startdate " + DaysAgo(40) + " -enddate " +
                       DaysAgo(20)) &&
               OpenSSL("pkcs12 -export -inkey lapsed.key -in lapsed.crt -certfile ca.crt -passout pass:secret "
                       "-out lapsed.p12");
    }
    // The time `days` days before now, as openssl ca takes it (UTC).
    static std::string DaysAgo(int days)
    {
        const std::time_t then = std::time(nullptr) - std::time_t(days) * 86400;
        std::tm parts;
        gmtime_r(&then, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d%H%M%SZ", &parts);
        return text;
    }

    bool Leaf(const std::string& name, const std::string& key, const std::string& subject,
              const std::string& extensions, int serial) const
    {
        return OpenSSL("req -newkey " + key + " -nodes -keyout " + name + ".key -out " + name + ".csr -subj '" +
                       subject + "'") &&
               OpenSSL("x509 -req -in " + name + ".csr -CA ca.crt -CAkey ca.key -set_serial " +
                       std::to_string(serial) + " -days 3000 -extfile ext.cnf -extensions " + extensions +
                       " -out " + name + ".crt");
    }

    PDL::Testing::ScratchDir m_Dir;
    bool m_Ready = false;
};

// The low-level layer started with a resource directory whose trusted store
// holds the test CA.
class SignatureTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        ASSERT_TRUE(TestPKI::Get().Ready()) << "the openssl command line could not make the test PKI";
        std::filesystem::create_directories(m_Res.Path() / "Certs");
        Trust({"ca.crt"});
    }

    // Replaces the trusted store by the given certificates of the test PKI.
    void Trust(const std::vector<std::string>& certificates)
    {
        std::string store;
        for (const std::string& name : certificates)
            store += ReadFile(TestPKI::Get().Path(name));
        WriteFile((m_Res.Path() / "Certs" / "NN-1.crt").string(), store);
    }

    static const TestPKI& PKI() { return TestPKI::Get(); }
};

// A one-page PDF whose signature dictionary (object 5, the value of the
// signature field 4) is signed over its byte ranges, the way a save signs:
// /ByteRange placeholders of 10 characters, a /Contents placeholder of
// 2 * size zero digits, ranges filled in after the file is complete, and the
// signature written into the placeholder as hexadecimal digits.
struct SignedPdf {
    std::string bytes;
    std::int64_t contentsStart = 0; // the "<" of /Contents
    std::int64_t contentsLength = 0; // "<", the digits, ">"

    // Makes the byte ranges from (C, L, N); the standard ones leave out
    // exactly the /Contents value.
    typedef std::function<SigByteRanges(std::int64_t, std::int64_t, std::int64_t)> RangeRule;
    // Signs the bytes of the ranges; the result may be shorter than the
    // placeholder, never longer.
    typedef std::function<std::string(const SigHashOrData&)> Signer;

    static SigByteRanges StandardRanges(std::int64_t c, std::int64_t l, std::int64_t n)
    {
        return {{0, c}, {c + l, n - (c + l)}};
    }

    static SignedPdf Make(const Signer& signer, std::size_t size, const std::string& subFilter = "adbe.pkcs7.detached",
                          const RangeRule& rule = StandardRanges, std::size_t rangePairs = 2)
    {
        std::string byteRange = "0";
        for (std::size_t i = 1; i < 2 * rangePairs; ++i)
            byteRange += " 9999999999";
        PdfText pdf("1.7");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>")
            .Obj(4, "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Sig1) /Rect [0 0 0 0] /P 3 0 R /V 5 0 R >>")
            .Obj(5, "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /" + subFilter + " /ByteRange [" + byteRange +
                        "] /Name (Test Signer) /M (D:20250101120000+02'00') /Contents <" +
                        std::string(2 * size, '0') + "> >>")
            .Obj(6, "<< /Producer (test) >>")
            .XRef("/Size 7 /Root 1 0 R /Info 6 0 R");

        SignedPdf result;
        std::string& text = pdf.Text();
        const std::size_t brackets = text.find("/ByteRange [") + 12;
        result.contentsStart = static_cast<std::int64_t>(text.find("/Contents <") + 10);
        result.contentsLength = static_cast<std::int64_t>(2 * size + 2);
        const SigByteRanges ranges =
            rule(result.contentsStart, result.contentsLength, static_cast<std::int64_t>(text.size()));
        std::string filled;
        for (const auto& range : ranges) {
            for (std::int64_t value : {range.first, range.second}) {
                std::string number = std::to_string(value);
                if (!filled.empty())
                    number.resize(std::max<std::size_t>(number.size(), 10), ' ');
                filled += (filled.empty() ? "" : " ") + number;
            }
        }
        EXPECT_EQ(filled.size(), byteRange.size());
        text.replace(brackets, byteRange.size(), filled);

        SigHashOrData pieces;
        for (const auto& range : ranges)
            pieces.push_back(text.substr(static_cast<std::size_t>(range.first), static_cast<std::size_t>(range.second)));
        const std::string hex = Hex(signer(pieces));
        EXPECT_LE(hex.size(), 2 * size);
        text.replace(static_cast<std::size_t>(result.contentsStart) + 1, hex.size(), hex);
        result.bytes = text;
        return result;
    }
};

// Signs with the library's engine, as a save does: estimate, then sign to
// exactly that size.
inline SignedPdf::Signer EngineSigner(const SigExtCert& identity)
{
    return [identity](const SigHashOrData& pieces) {
        return OpenSSLSign(pieces, identity, static_cast<std::size_t>(OpenSSLEstimate(identity)));
    };
}

// Signs with the openssl command line: a detached CMS signature with SHA-256,
// or for `digestForm` the SHA-1 digest of the bytes signed as content.
inline SignedPdf::Signer CommandLineSigner(const std::string& workDir, bool digestForm = false)
{
    return [workDir, digestForm](const SigHashOrData& pieces) {
        std::string data;
        for (const std::string& piece : pieces)
            data += piece;
        if (digestForm)
            data = SHA1().Add(data).Finalize();
        WriteFile(workDir + "/ranges.bin", data);
        const TestPKI& pki = TestPKI::Get();
        const std::string command = "openssl cms -sign -binary -outform DER -nosmimecap " +
                                    std::string(digestForm ? "-nodetach -md sha1" : "-md sha256") +
                                    " -signer '" + pki.Path("signer.crt") + "' -inkey '" + pki.Path("signer.key") +
                                    "' -certfile '" + pki.Path("ca.crt") + "' -in '" + workDir +
                                    "/ranges.bin' -out '" + workDir + "/signature.der' 2>&1";
        bool ok = false;
        const std::string output = RunCommand(command, &ok);
        EXPECT_TRUE(ok) << output;
        return ReadFile(workDir + "/signature.der");
    };
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
