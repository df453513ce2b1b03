// Signature fields: a new field, signing it (with or without a picture),
// refusals that leave it signable, validation, reset through a parent, and
// the rebuilt look; pdfsig and qpdf read what we save.
#include <string>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/signatures/Dictionary_Signature.h"
#include "pdl/cos/SignatureTestSupport.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/images/Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using COS::Testing::TestPKI;
typedef FormField::FieldHandle FieldHandle;

// Holds the one document each test works on. Tests that sign share the file doc.pdf: NewSaved
// creates it, Save writes to it and PdfSig reads it back, so the order is NewSaved, Add, Sign,
// Save, PdfSig.
class SignatureFieldTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        // A fatal failure here keeps gtest from running the test body; TearDown still runs, with
        // m_Doc empty.
        ASSERT_TRUE(TestPKI::Get().Ready()) << "the openssl command line could not make the test PKI";
    }
    void TearDown() override
    {
        // The document goes before the base fixture is torn down.
        m_Doc.reset();
        DalTest::TearDown();
    }
    static COS::SigCertSel Certificate()
    {
        COS::SigCertSel selection;
        selection.second = TestPKI::Get().Identity("signer.p12");
        return selection;
    }
    // The first SaveTo ties the document to doc.pdf; the later Save calls name no path and depend
    // on it.
    void NewSaved()
    {
        m_Doc = NewDocument();
        m_Doc->SaveTo(FileStream(FilePath("doc.pdf"), true), nullptr);
    }
    // The field is 200 by 50, which gives the "0 0 200 50" boxes expected below. Fields at 600 and
    // 500 do not overlap.
    Signature::Ptr Add(const std::u16string& name, double y = 600)
    {
        return m_Doc->GetPage(1)->AddSignature(name, PDL::RectAltUS(50, y, 250, y + 50));
    }
    // Reads /N as a single stream, not as a dictionary of states, and needs a widget that already
    // has one: neither AP nor N is checked.
    static std::string Normal(const FormField& field)
    {
        const FieldHandle widget = field.GetWidgetADP();
        return Compact(widget->AP->N->m_Data.Get());
    }
    std::uint32_t SigFlags() const
    {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Doc->DocCore->Catalog;
        const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
        return form->SigFlags;
    }
    // Error output is merged in, so a failed expectation prints whatever pdfsig complained about.
    std::string PdfSig() const { return RunCommand("pdfsig '" + FilePath("doc.pdf") + "' 2>&1"); }

    Document::Ptr m_Doc;
};

TEST_F(SignatureFieldTest, SignedAtTheSaveAndRefusalsLeaveFieldsSignable)
{
    NewSaved();
    const Signature::Ptr field = Add(u"approval");
    const FieldHandle dict = field->GetFieldADP();
    // 132 is 128 + 4, the annotation flags Locked and Print.
    EXPECT_EQ(dict->F, 132u);
    // Present but empty arrays mean transparent in PDF, which differs from a missing entry; hence
    // no border or background operators in the stream.
    EXPECT_TRUE(dict->MK->BC_Present && dict->MK->BC.empty());
    EXPECT_TRUE(dict->MK->BG_Present && dict->MK->BG.empty());
    // The path ends with n, so the box is neither filled nor stroked and the field looks blank.
    EXPECT_EQ(Normal(*field), "0 0 200 50 re n");
    EXPECT_EQ(SigFlags(), 1u);
    EXPECT_FALSE(field->HasValue());
    // An unsigned field has nothing to validate. After Sign but before the save the code differs,
    // since the value exists while the signature itself is made only by the save.
    EXPECT_EQ(LastCode([&] { field->GetStatus(nullptr); }), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));

    // An image of another document is refused before anything changes.
    const std::uint8_t red[] = {0xFF, 0x00, 0x00};
    const Document::Ptr other = NewDocument();
    const Image::Ptr foreign = other->AddImage(1, 3, 1, ColorSpace::SRGB, 8, red, sizeof red, 0, 0, 0, 0, nullptr, 0);
    EXPECT_EQ(LastCode([&] { field->Sign(foreign, Certificate()); }), Code(ERR_WRONG_PARAM));
    EXPECT_FALSE(field->HasValue());

    // A null image signs without a picture, so the look stays the blank box.
    field->Sign(boost::shared_ptr<const Image>(), Certificate());
    EXPECT_TRUE(field->HasValue());
    // Signing adds 2 (AppendOnly) to the 1 (SignaturesExist) that adding the field had set: 1 + 2
    // = 3.
    EXPECT_EQ(SigFlags(), 3u);
    EXPECT_EQ(Normal(*field), "0 0 200 50 re n");
    EXPECT_EQ(LastCode([&] { field->GetStatus(nullptr); }), Code(ERR_NOT_IMPLEMENTED));
    EXPECT_EQ(LastCode([&] { field->Sign(boost::shared_ptr<const Image>(), Certificate()); }),
              Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    // A second field cannot be signed before the save, and stays unsigned.
    const Signature::Ptr second = Add(u"second", 500);
    // One signature can be pending per save; approval still holds that place.
    EXPECT_EQ(LastCode([&] { second->Sign(boost::shared_ptr<const Image>(), Certificate()); }),
              Code(ERR_OBJECT_ALREADY_EXISTS));
    EXPECT_FALSE(second->HasValue());

    m_Doc->Save(nullptr);
    std::string report = PdfSig();
    EXPECT_NE(report.find("Signature Field Name: approval"), std::string::npos) << report;
    EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << report;
    EXPECT_TRUE(QpdfChecks(FilePath("doc.pdf")));
    // No empty signature value was saved for the refused field.
    {
        // Reading the saved bytes back checks what reached the file, apart from the state m_Doc
        // keeps in memory.
        const Document::Ptr saved = OpenBytes(ReadFile(FilePath("doc.pdf")), 0, "copy.pdf");
        const std::vector<FormField::Ptr> fields = saved->GetPage(1)->GetFormFields();
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_TRUE(fields[0]->HasValue());
        EXPECT_FALSE(fields[1]->HasValue());
    }
    const COS::SigStatus status = field->GetStatus(nullptr);
    EXPECT_FALSE(status.invalid);
    EXPECT_EQ(status.fieldName, L"approval");

    // Signable after the save.
    second->Sign(boost::shared_ptr<const Image>(), Certificate());
    m_Doc->Save(nullptr);
    report = PdfSig();
    EXPECT_NE(report.find("Signature Field Name: second"), std::string::npos) << report;
    // pdfsig reports both signatures, so this also shows that the second save left the first one
    // intact.
    EXPECT_EQ(report.find("is Invalid"), std::string::npos) << report;
}

TEST_F(SignatureFieldTest, ThePictureShowsUntilTheLookIsRebuilt)
{
    NewSaved();
    const std::uint8_t red[] = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00};
    const Image::Ptr image = m_Doc->AddImage(2, 6, 1, ColorSpace::SRGB, 8, red, sizeof red, 0, 0, 0, 0, nullptr, 0);
    const Signature::Ptr field = Add(u"pictured");
    const FieldHandle widget = field->GetWidgetADP();
    const std::uint64_t normal = widget->AP->N.GetObjID().objNo;
    field->Sign(image, Certificate());
    // Signing rewrites the normal stream in place: its object number stays the same.
    EXPECT_EQ(widget->AP->N.GetObjID().objNo, normal);
    // The cm stretches the picture over the full 200 by 50, ignoring its 2 by 1 proportions; the
    // clip from 1 to 199 and 1 to 49 then trims one unit from each side.
    EXPECT_EQ(Normal(*field),
              "0 0 200 50 re n 1 1 m 199 1 l 199 49 l 1 49 l h W n q 200 0 0 50 0 0 cm /Im0 Do Q");
    // The resource refers to the image object itself, not to a copy.
    EXPECT_TRUE(widget->AP->N->Resources->XObject().EntriesA.at("Im0").GetRef() == image->GetImageADP().GetRef());
    m_Doc->Save(nullptr);
    EXPECT_NE(PdfSig().find("Signature is Valid"), std::string::npos);

    // A border rebuilds the look without the picture; the same colour again
    // changes nothing.
    ColorRGBT black;
    black.NoColor = false;
    EXPECT_TRUE(field->SetBorderColor(black));
    // A stroke of width 1 is centred on its path, so the rectangle is inset by 0.5 and measures
    // 199 by 49; the inner clip starts at 1.
    EXPECT_EQ(Normal(*field), "0 0 200 50 re n 1 w 0 0 0 RG 0.5 0.5 199 49 re S 1 1 198 48 re W n");
    EXPECT_EQ(widget->AP->N->Resources->XObject().EntriesA.count("Im0"), 0u);
    EXPECT_FALSE(field->SetBorderColor(black));

    // A quarter-turned widget: the picture fills the upright box.
    const Signature::Ptr turned = m_Doc->GetPage(1)->AddSignature(u"turned", PDL::RectAltUS(50, 400, 150, 420));
    turned->SetRotation(CEL::RightAnglesDegs(90, true));
    // Draws the picture without signing, so no certificate or save is needed.
    turned->CreateAppStms(image);
    const FieldHandle turnedWidget = turned->GetWidgetADP();
    const ADP::Stream_XObject_FormPtr form = turnedWidget->AP->N;
    // Maps (x, y) to (y, 20 - x): the upright corner (20, 100) lands on (100, 0), so the 20 by 100
    // box fills the 100 by 20 widget.
    EXPECT_EQ(form->Matrix, (std::array<double, 6>{0, -1, 1, 0, 0, 20}));
    EXPECT_EQ(form->BBox, (std::array<double, 4>{0, 0, 20, 100}));
    EXPECT_NE(Normal(*turned).find("q 20 0 0 100 0 0 cm /Im0 Do Q"), std::string::npos) << Normal(*turned);
}

// A value held by the parent: a reset hands copies only to the kids that
// have no value of their own, unless it clears them all.
TEST_F(SignatureFieldTest, ResetThroughTheParent)
{
    // Fields a and b inherit object 20 from the group, while c has object 21 of its own.
    PdfText pdf;
    const std::string widget = "/Type /Annot /Subtype /Widget /P 3 0 R /Rect [10 10 110 30]";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /SigFlags 1 >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [11 0 R 12 0 R 13 0 R] >>")
        .Obj(10, "<< /FT /Sig /T (group) /V 20 0 R /Kids [11 0 R 12 0 R 13 0 R] >>")
        .Obj(11, "<< /Parent 10 0 R /T (a) " + widget + " >>")
        .Obj(12, "<< /Parent 10 0 R /T (b) " + widget + " >>")
        .Obj(13, "<< /Parent 10 0 R /T (c) /V 21 0 R " + widget + " >>")
        .Obj(20, "<< /Type /Sig /Filter /Adobe.PPKLite /Name (Parent) >>")
        .Obj(21, "<< /Type /Sig /Filter /Adobe.PPKLite /Name (Own) >>")
        .XRef("/Size 22 /Root 1 0 R");
    for (const bool all : {false, true}) {
        // Reset changes the document, so each pass opens a fresh one.
        m_Doc = OpenBytes(pdf.Text(), 0, all ? "all.pdf" : "one.pdf");
        const std::vector<FormField::Ptr> fields = m_Doc->GetPage(1)->GetFormFields();
        ASSERT_EQ(fields.size(), 3u);
        for (const FormField::Ptr& f : fields)
            EXPECT_TRUE(f->HasValue());
        const Signature::Ptr a = boost::static_pointer_cast<Signature>(fields[0]);
        // The parent's signature is validated under the field's own name.
        const COS::SigStatus status = a->GetStatus(nullptr);
        // Object 20 has no /Contents or /ByteRange, so it cannot validate.
        EXPECT_TRUE(status.invalid);
        EXPECT_EQ(status.fieldName, L"group.a");
        a->Reset(all);
        EXPECT_FALSE(a->HasValue()) << all;
        // With all false, b keeps a value through its copy; with all true, b loses it along with
        // a. Field c keeps its own both times.
        EXPECT_EQ(fields[1]->HasValue(), !all);
        EXPECT_TRUE(fields[2]->HasValue());
        const FieldHandle b = fields[1]->GetFieldADP(), c = fields[2]->GetFieldADP();
        if (!all) {
            // The copy is a direct object inside b, no longer a reference to object 20.
            EXPECT_FALSE(b->V_Signature.IsIndirect());
            EXPECT_EQ(b->V_Signature->Name->m_Value, u"Parent");
        }
        EXPECT_EQ(c->V_Signature->Name->m_Value, u"Own");
        // The source file has no /AP, so this stream was generated; its size is 110 - 10 by 30 -
        // 10.
        EXPECT_EQ(Normal(*a), "0 0 100 20 re n");
        const std::string path = FilePath(all ? "all-out.pdf" : "one-out.pdf");
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
    }
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
