// A signed save from end to end: the request is recorded, the save writes
// the signature dictionary with placeholders, fills in the byte ranges and
// signs; the file is then checked by this library and by pdfsig.
#include "pdl/cos/SignatureTestSupport.h"

#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {
namespace {

class SignedSaveTest : public SignatureTest {
protected:
    // Opens the file over a writable copy that the save appends to.
    boost::shared_ptr<Document> OpenWritable(const std::string& bytes)
    {
        m_File = bytes;
        IO::Stream::Ptr stream(new IO::StringBuffer(m_File));
        return boost::shared_ptr<Document>(new Document(stream, false, SecurityHandler::Ptr(), 0, Options(), nullptr));
    }

    // Adds a signature field on the page of SimpleDocument with its signature
    // dictionary, and saves with a signing request.
    ObjID SignedSave(Document& document, const std::string& identity)
    {
        const ObjID id = document.CreateIndirectObject();
        const ObjID field = document.CreateIndirectObject();
        const std::string fieldRef = std::to_string(field.objNo) + " 0 R";
        SigCertSel selection;
        selection.second = PKI().Identity(identity);
        document.SetSignParams(id, selection);
        document.WriteIndirectObject(
            ObjID(1, 0), *Parse("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fieldRef +
                                "] /SigFlags 3 >> >>"));
        document.WriteIndirectObject(
            ObjID(3, 0), *Parse("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [" + fieldRef + "] >>"));
        document.WriteIndirectObject(field, *Parse("<< /Type /Annot /Subtype /Widget /FT /Sig /T (Sig1) "
                                                   "/Rect [0 0 0 0] /P 3 0 R /V " +
                                                   std::to_string(id.objNo) + " 0 R >>"));
        document.WriteIndirectObject(id, *Parse("<< /Type /Sig >>"));
        EXPECT_TRUE(document.Finalize(nullptr));
        return id;
    }

    std::string PdfSig(const std::string& bytes)
    {
        const std::string path = (m_Work.Path() / "signed.pdf").string();
        WriteFile(path, bytes);
        return RunCommand("pdfsig -nocert '" + path + "' 2>&1");
    }

    std::string m_File;
    PDL::Testing::ScratchDir m_Work;
};

TEST_F(SignedSaveTest, SignedRevisionIsValidAndCoversTheFile)
{
    for (const char* identity : {"signer.p12", "ec.p12"}) {
        const boost::shared_ptr<Document> document = OpenWritable(SimpleDocument().Text());
        const ObjID id = SignedSave(*document, identity);

        ObjID pending(1, 1);
        SigCertSel selection;
        document->GetSignParams(pending, selection);
        EXPECT_EQ(pending.objNo, 0u) << identity;

        const SigStatus status = document->SigValidate(*document->ReadIndirectObject(id), nullptr);
        EXPECT_FALSE(status.invalid) << identity;
        EXPECT_TRUE(status.coversWholeFile) << identity;
        EXPECT_FALSE(status.signTime.IsDefault()) << identity;
        EXPECT_NE(status.signerName.find(L"Signer"), std::wstring::npos) << identity;

        const std::string report = PdfSig(m_File);
        EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << identity << "\n" << report;
        EXPECT_NE(report.find("Total document signed"), std::string::npos) << identity << "\n" << report;

        // Reopened from the saved bytes.
        const boost::shared_ptr<Document> reopened = OpenBytes(m_File);
        const SigStatus again = reopened->SigValidate(*reopened->ReadIndirectObject(id), nullptr);
        EXPECT_FALSE(again.invalid) << identity;
        EXPECT_TRUE(again.coversWholeFile) << identity;
    }
}

TEST_F(SignedSaveTest, LaterRevisionAndChangedBytes)
{
    const boost::shared_ptr<Document> document = OpenWritable(SimpleDocument().Text());
    const ObjID id = SignedSave(*document, "signer.p12");
    const std::string signedFile = m_File;

    // An incremental update after signing.
    document->WriteIndirectObject(ObjID(4, 0), *Parse("<< /Producer (later) >>"));
    ASSERT_TRUE(document->Finalize(nullptr));
    const SigStatus updated = document->SigValidate(*document->ReadIndirectObject(id), nullptr);
    EXPECT_FALSE(updated.invalid);
    EXPECT_FALSE(updated.coversWholeFile);
    EXPECT_EQ(PdfSig(m_File).find("Total document signed"), std::string::npos);

    // A changed byte inside the signed revision.
    std::string tampered = signedFile;
    tampered[tampered.find("612")] = '7';
    const boost::shared_ptr<Document> changed = OpenBytes(tampered);
    EXPECT_TRUE(changed->SigValidate(*changed->ReadIndirectObject(id), nullptr).invalid);
}

} // namespace
} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
