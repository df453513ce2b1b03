// Signing a document with a new signature field, and listing the signed
// fields; what we save is checked with pdfsig.
#include <map>
#include <string>

#include "CEL/Progress.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/SignatureTestSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/images/Image.h"
#include "support/TextCount.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using COS::Testing::TestPKI;

// Counts the ranges shown; asks to cancel from the first report on when told.
class CountingMonitor : public CEL::ProgressMonitor {
public:
    explicit CountingMonitor(bool cancel) : m_Cancel(cancel) {}
    // One call is one range begun, so Shown tells whether the listing reported at all.
    bool Show(long long&, long long&) override
    {
        ++Shown;
        return true;
    }
    void SetProgress(long long) override {}
    void Hide() override {}
    bool Abort() override { return m_Cancel; }
    int Shown = 0;

private:
    const bool m_Cancel;
};

// The tests work on m_Doc, whose file is doc.pdf in the scratch folder. Sign makes the field at
// once, Save writes the signature into the file, and only then can PdfSig find it.
class Signing : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without an
        // identity to sign with.
        ASSERT_TRUE(TestPKI::Get().Ready()) << "the openssl command line could not make the test PKI";
    }
    void TearDown() override
    {
        // As a member the document would outlive this call, so it is released before the base
        // fixture is torn down.
        m_Doc.reset();
        DalTest::TearDown();
    }

    // selection.second pairs the identity's file with its password. An empty `password` keeps the
    // identity's own; another value replaces it, which is how a test signs with a wrong one.
    static COS::SigCertSel Certificate(const std::string& name = "signer.p12", const std::wstring& password = L"")
    {
        COS::SigCertSel selection;
        selection.second = TestPKI::Get().Identity(name);
        if (!password.empty())
            selection.second.second = password;
        return selection;
    }

    // A new document of `pages` pages saved into the scratch folder.
    void NewSaved(std::uint32_t pages)
    {
        m_Doc = NewDocument();
        // NewDocument brings page 1, so adding starts at 2.
        for (std::uint32_t n = 2; n <= pages; ++n)
            m_Doc->AddPage(n);
        m_Doc->SaveTo(FileStream(FilePath("doc.pdf"), true), nullptr);
    }

    // Signs without an image. The box is 200 wide (250 - 50) and 50 high (110 - 60), the numbers
    // the appearance check expects.
    Signature::Ptr Sign(std::uint32_t page)
    {
        return m_Doc->Sign(boost::shared_ptr<const Image>(), page, PDL::RectAltUS(50, 60, 250, 110), Certificate());
    }

    static std::u16string NameOf(const FormField& field)
    {
        const FormField::FieldHandle handle = field.GetFieldADP();
        return handle->T->m_Value;
    }

    std::string PdfSig() const { return RunCommand("pdfsig '" + FilePath("doc.pdf") + "' 2>&1"); }

    // Counts the entries of the form's /Fields without going into their kids; no form counts as 0.
    // Shows that a refused signing left no field behind.
    std::size_t FieldCount() const
    {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Doc->DocCore->Catalog;
        const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
        return form.IsEmpty() ? 0 : form->Fields.size();
    }

    Document::Ptr m_Doc;
};

TEST_F(Signing, ASignedSaveIsValidAndTheFieldIsListedAtOnce)
{
    NewSaved(1);
    const Signature::Ptr signature = Sign(1);
    EXPECT_EQ(NameOf(*signature), u"Signature0");
    // The value is there before anything is signed.
    EXPECT_TRUE(signature->HasValue());
    // Listed before the save fills it in.
    ASSERT_EQ(m_Doc->SigGetSignatures(nullptr).size(), 1u);
    const FormField::FieldHandle field = signature->GetFieldADP();
    EXPECT_EQ(field->Rect.x1, 50);
    // 132 is 4 (Print) plus 128 (Locked).
    EXPECT_EQ(field->Rect.y2, 110);
    // Printed and locked, without border or background.
    EXPECT_EQ(field->F, 132u);
    // The box moved to the origin; `n` ends the path without painting it, so nothing is visible.
    EXPECT_EQ(Compact(field->AP->N->m_Data.Get()), "0 0 200 50 re n");
    {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Doc->DocCore->Catalog;
        const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
        // 1 (signatures exist) plus 2 (append only): a full rewrite would break the signed bytes.
        EXPECT_EQ(form->SigFlags, 3u);
    }
    m_Doc->Save(nullptr);

    const std::string report = PdfSig();
    EXPECT_NE(report.find("Signature Field Name: Signature0"), std::string::npos) << report;
    // The signed range reaches the end of the file, so nothing was written after the signature.
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << report;
    EXPECT_TRUE(QpdfChecks(FilePath("doc.pdf")));
    EXPECT_EQ(m_Doc->SigGetSignatures(nullptr).size(), 1u);
}

TEST_F(Signing, TheSignersImageFillsTheAppearance)
{
    NewSaved(1);
    const std::uint8_t red[] = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00};
    const Image::Ptr image = m_Doc->AddImage(2, 6, 1, ColorSpace::SRGB, 8, red, sizeof red, 0, 0, 0, 0, nullptr, 0);
    // Only an image XObject of this document can be drawn: others are
    // refused before a field is made.
    const Document::Ptr other = NewDocument();
    const Image::Ptr foreign =
        other->AddImage(2, 6, 1, ColorSpace::SRGB, 8, red, sizeof red, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(LastCode([&] { m_Doc->Sign(foreign, 1, PDL::RectAltUS(50, 60, 250, 110), Certificate()); }),
              Code(ERR_WRONG_PARAM));
    EXPECT_EQ(FieldCount(), 0u);

    // The top at 110.5 makes the box 50.5 high, so the fraction has to reach the content. The clip
    // runs from 1 to 199 and from 1 to 49.5, one unit inside each edge, while the matrix scales
    // the image to the full 200 by 50.5.
    const Signature::Ptr signature = m_Doc->Sign(image, 1, PDL::RectAltUS(50, 60, 250, 110.5), Certificate());
    {
        const FormField::FieldHandle widget = signature->GetWidgetADP();
        const ADP::Stream_XObject_FormPtr normal = widget->AP->N;
        // Stretched over the box, clipped inside the (undrawn) border band.
        EXPECT_EQ(Compact(normal->m_Data.Get()),
                  "0 0 200 50.5 re n 1 1 m 199 1 l 199 49.5 l 1 49.5 l h W n q 200 0 0 50.5 0 0 cm /Im0 Do Q");
        // Im0 refers to the very image object that was added, not to a copy.
        EXPECT_TRUE(normal->Resources->XObject().EntriesA.at("Im0").GetRef() == image->GetImageADP().GetRef());
    }
    m_Doc->Save(nullptr);
    const std::string report = PdfSig();
    EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << report;
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    EXPECT_TRUE(QpdfChecks(FilePath("doc.pdf")));
}

TEST_F(Signing, ASecondSignatureOnAnotherPageGetsItsOwnName)
{
    NewSaved(2);
    EXPECT_EQ(NameOf(*Sign(1)), u"Signature0");
    // Saved in between, for only one signature can wait for a save.
    m_Doc->Save(nullptr);
    // Only page 1 has a field; the name is still taken in the form.
    EXPECT_EQ(NameOf(*Sign(2)), u"Signature1");
    m_Doc->Save(nullptr);

    const std::string report = PdfSig();
    EXPECT_NE(report.find("Signature Field Name: Signature0"), std::string::npos) << report;
    EXPECT_NE(report.find("Signature Field Name: Signature1"), std::string::npos) << report;
    EXPECT_EQ(TestSupport::Occurrences(report, "Signature is Valid"), 2u) << report;
    // The second save is appended behind the first signature's range: both stay valid, but only
    // the later one covers the whole file.
    EXPECT_EQ(TestSupport::Occurrences(report, "Total document signed"), 1u) << report;

    // Reopened: both are listed, in page order.
    m_Doc = OpenBytes(ReadFile(FilePath("doc.pdf")), 0, "again.pdf");
    const std::vector<Signature::Ptr> signatures = m_Doc->SigGetSignatures(nullptr);
    ASSERT_EQ(signatures.size(), 2u);
    EXPECT_EQ(NameOf(*signatures[0]), u"Signature0");
    EXPECT_EQ(NameOf(*signatures[1]), u"Signature1");
}

TEST_F(Signing, TheFirstFreeNumberIsTaken)
{
    // Unsigned fields Signature0 and Signature2 on the page, and a text
    // field Signature3 under a parent field.
    PdfText pdf;
    const std::string widget = "/Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R";
    // 10 and 11 are field and widget in one, so the form and the page both list them. 12 is a bare
    // parent whose widget is its kid 13: the form lists 12, the page 13.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 11 0 R 12 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 11 0 R 13 0 R] >>")
        .Obj(10, "<< /FT /Sig /T (Signature0) " + widget + " >>")
        .Obj(11, "<< /FT /Sig /T (Signature2) " + widget + " >>")
        .Obj(12, "<< /T (group) /Kids [13 0 R] >>")
        .Obj(13, "<< /Parent 12 0 R /FT /Tx /T (Signature3) " + widget + " >>")
        .XRef("/Size 14 /Root 1 0 R");
    // Named doc.pdf because PdfSig reads that file after the save.
    m_Doc = OpenBytes(pdf.Text(), 0, "doc.pdf");
    // The /Sig fields have no /V: unsigned, they are not listed.
    EXPECT_TRUE(m_Doc->SigGetSignatures(nullptr).empty());
    // 0 and 2 are taken, so the gap at 1 is filled; counting the fields or going on from the
    // highest number would give another name.
    EXPECT_EQ(NameOf(*Sign(1)), u"Signature1");
    m_Doc->Save(nullptr);
    EXPECT_NE(PdfSig().find("Total document signed"), std::string::npos);
}

TEST_F(Signing, RefusalsComeBeforeAnyField)
{
    NewSaved(2);
    const PDL::RectAltUS rect(0, 0, 100, 50);
    const boost::shared_ptr<const Image> none;
    // Pages count from 1 and there are two, so 0 and 3 lie just outside. The error carries the
    // page asked for, then the page count.
    for (const std::uint32_t page : {0u, 3u}) {
        const CEL::Error refused = LastError([&] { m_Doc->Sign(none, page, rect, Certificate()); });
        EXPECT_EQ(refused.GetCode(), Code(ERR_WRONG_PARAM));
        EXPECT_EQ(refused.GetData(0), std::to_wstring(page));
        EXPECT_EQ(refused.GetData(1), L"2");
    }
    COS::SigCertSel missing;
    missing.second = COS::SigExtCert(L"/nonexistent/x.p12", L"");
    // The certificate is opened within Sign, not left to the save, so a missing file or a wrong
    // password is reported while there is still no field.
    EXPECT_EQ(LastCode([&] { m_Doc->Sign(none, 1, rect, missing); }), Code(ERR_FILE_OPEN));
    EXPECT_EQ(LastCode([&] { m_Doc->SigCheckCertificate(missing); }), Code(ERR_FILE_OPEN));
    EXPECT_EQ(LastCode([&] { m_Doc->Sign(none, 1, rect, Certificate("signer.p12", L"wrong")); }),
              Code(ERR_PDF_WRONG_PASSWORD));
    EXPECT_EQ(FieldCount(), 0u);

    // One signature waits for the save: a second is refused before it makes
    // a field, and the save then signs the first.
    Sign(1);
    EXPECT_EQ(LastCode([&] { Sign(2); }), Code(ERR_OBJECT_ALREADY_EXISTS));
    EXPECT_EQ(FieldCount(), 1u);
    // No widget was left on the page either, which the form's count would not show.
    EXPECT_TRUE(m_Doc->GetPage(2)->GetFormFields().empty());
    m_Doc->Save(nullptr);
    // The save made room for another signature, and the refused attempt used up no number.
    EXPECT_EQ(NameOf(*Sign(2)), u"Signature1");
}

TEST_F(Signing, ListingReportsProgressAndStopsWhenAsked)
{
    m_Doc = OpenBytes(ReadFile(COS::Testing::DataFile("pdfium-two-signatures.pdf")));
    // Would cancel if asked, so the full list of two shows that it was not.
    CountingMonitor quiet(true);
    // One page: the monitor is never asked.
    EXPECT_EQ(m_Doc->SigGetSignatures(&quiet).size(), 2u);
    EXPECT_EQ(quiet.Shown, 0);

    m_Doc->AddPage(2);
    CountingMonitor counting(false);
    EXPECT_EQ(m_Doc->SigGetSignatures(&counting).size(), 2u);
    EXPECT_EQ(counting.Shown, 1);
    CountingMonitor cancelling(true);
    // A cancelled listing ends in an error, not in a shorter list.
    EXPECT_EQ(LastCode([&] { m_Doc->SigGetSignatures(&cancelling); }), std::string("CEL::aborted"));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
