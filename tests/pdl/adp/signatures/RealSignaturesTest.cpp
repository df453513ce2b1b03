// Signatures of files signed elsewhere validate into a status, never into an
// error, and say what pdfsig says of them: a digest mismatch, a value that is
// no PKCS#7 signature, a dictionary never signed. The test resources hold no
// trusted certificates, which each status notes too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

using RealSignatures = AdpTest;

TEST_F(RealSignatures, EverySignatureGivesAStatusAsPdfsigSeesIt)
{
    const struct {
        const char* file;
        std::size_t signatures;
        std::uint32_t problems;
        const char* pdfsig;
    } cases[] = {
        {"pdfjs-signed.pdf", 1, COS::SigProblemMismatch, "Digest Mismatch"},
        {"pdfium-two-signatures.pdf", 2, COS::SigProblemNotPKCS7, "Unknown Validation Failure"},
        {"pdfium-docmdp.pdf", 1, COS::SigProblemNoValue, "not yet been verified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = COS::Testing::DataFile(c.file);
        const std::unique_ptr<ADP::Document> doc = Open(COS::Testing::ReadFile(path));
        std::size_t signatures = 0;
        for (COS::ObjNo number = 1; number < 50; ++number) {
            COS::ObjectPtr object;
            if (!doc->GetCOSObject(*Ref(number), object).empty() || object->type != COS::Object::Dictionary ||
                !ADP::CheckDictionaryType(*doc, object, "Sig", false, false))
                continue;
            SCOPED_TRACE(number);
            ++signatures;
            COS::SigStatus status;
            EXPECT_EQ(LastCode([&] { status = doc->SigValidate(doc->GetObjectPtr(Ref(number)), nullptr); }), "");
            EXPECT_TRUE(status.invalid);
            EXPECT_FALSE(status.coversWholeFile);
            // Only a value that was checked meets the missing trust store.
            const std::uint32_t store = c.problems == COS::SigProblemMismatch
                                            ? static_cast<std::uint32_t>(COS::SigProblemNoTrustedCertificates)
                                            : 0u;
            EXPECT_EQ(status.problems, c.problems | store);
        }
        EXPECT_EQ(signatures, c.signatures);
        const std::string report = COS::Testing::RunCommand("pdfsig -nocert '" + path + "' 2>&1");
        EXPECT_NE(report.find(c.pdfsig), std::string::npos) << report;
    }
}

} // namespace
