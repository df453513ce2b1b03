// Text fields: a new field and its generated look, filling, limits, reset,
// flags, in-place font and colour patches; what we save is read back by
// qpdf, mutool, pdftotext and pdftoppm.
#include <algorithm>

#include "CEL/TextConversion.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/FaultCases.h"
#include "pdl/dal/LastError.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/forms/FieldDrawingSupport.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/QpdfCheck.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
using Rendering::Testing::RgbImage;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;

class TextFieldTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
        m_Page = m_Doc->GetPage(1);
    }
    void TearDown() override
    {
        m_Page.reset();
        m_Doc.reset();
        DalTest::TearDown();
    }

    Text::Ptr Field(const std::u16string& name = u"name", const PDL::RectAltUS& rect = PDL::RectAltUS(50, 700, 250, 720))
    {
        return m_Page->AddText(name, rect);
    }
    static ADP::Dictionary_AppearancePtr AP(const FormField& field)
    {
        const FieldHandle widget = field.GetWidgetADP();
        return widget->AP;
    }
    static std::string Content(const FormHandle& form) { return Compact(form->m_Data.Get()); }
    static std::string Normal(const FormField& field) { return Content(AP(field)->N); }
    // The object numbers of N, R and D.
    static std::vector<std::uint64_t> Numbers(const FormField& field)
    {
        const ADP::Dictionary_AppearancePtr ap = AP(field);
        return {ap->N.GetObjID().objNo, ap->R.GetObjID().objNo, ap->D.GetObjID().objNo};
    }
    static bool EndsWith(const std::string& text, const std::string& end)
    {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }
    std::string Saved(const std::string& name = "doc.pdf")
    {
        const std::string path = FilePath(name);
        m_Doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }
    std::size_t FieldCount() const
    {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Doc->DocCore->Catalog;
        const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
        return form.IsEmpty() ? 0 : form->Fields.size();
    }
    std::size_t AnnotCount() const
    {
        const ADP::Dictionary_PagePtr page = m_Page->GetPageADP();
        return page->Annots.IsEmpty() ? 0 : page->Annots->size();
    }
    static RgbImage Draw(const FormField& field) { return DrawField(field); }
    // The darkness of the red channel summed over the image.
    static double Ink(const RgbImage& image)
    {
        double ink = 0;
        for (std::size_t i = 0; i < image.pixels.size(); i += 3)
            ink += 255 - image.pixels[i];
        return ink;
    }

    Document::Ptr m_Doc;
    Page::Ptr m_Page;
};

TEST_F(TextFieldTest, ANewFieldHasItsLookAndThreeStreams)
{
    const Text::Ptr field = Field();
    const FieldHandle dict = field->GetFieldADP();
    EXPECT_EQ(dict->F, 4u);
    EXPECT_EQ(dict->H, ADP::Dictionary_InteractiveForm_Field::HighlightingMode::N);
    EXPECT_EQ(dict->MK->BC, (std::vector<double>{0.6, 0.6, 0.6}));
    EXPECT_EQ(dict->MK->BG, (std::vector<double>{1, 1, 1}));
    EXPECT_EQ(dict->DA->m_Value, "/Helv 10 Tf 0 0 0 rg ");
    EXPECT_EQ(dict->VarskAPTemplate, ADP::Dictionary_InteractiveForm_Field::AppearanceTemplate::Gray);
    EXPECT_FALSE(field->HasValue());
    const std::vector<std::uint64_t> numbers = Numbers(*field);
    EXPECT_NE(numbers[0], numbers[1]);
    EXPECT_NE(numbers[1], numbers[2]);
    const std::string empty = "0 0 200 20 re n 1 1 1 rg 0 0 200 20 re f 1 w 0.6 0.6 0.6 RG 0.5 0.5 199 19 re S "
                              "1 1 198 18 re W n /Tx BMC BT /Helv 10 Tf 0 0 0 rg 12 TL ET EMC";
    for (const FormHandle& form : {AP(*field)->N, AP(*field)->R, AP(*field)->D})
        EXPECT_EQ(Content(form), empty);

    // As an independent reader sees the saved file.
    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string shown = RunCommand("mutool show -b '" + path + "' " + std::to_string(numbers[0]) + " 2>&1");
    EXPECT_EQ(Compact(shown), empty);
    const std::string form = RunCommand("mutool show '" + path + "' Root/AcroForm 2>&1");
    EXPECT_NE(form.find("/DA (/Helv 10 Tf 0 g )"), std::string::npos) << form;
    EXPECT_NE(form.find("/Helv"), std::string::npos) << form;
    EXPECT_NE(form.find("/ZaDb"), std::string::npos) << form;

    // A name with the separator of full names makes no field.
    EXPECT_EQ(LastCode([&] { Field(u"a.b"); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(FieldCount(), 1u);
}

// Filling: the streams keep their objects, the text shows in every reader,
// and our drawing matches pdftoppm and mutool.
TEST_F(TextFieldTest, SetTextShowsInEveryReader)
{
    const Text::Ptr field = Field();
    const std::vector<std::uint64_t> numbers = Numbers(*field);
    field->SetText(u"Hi");
    EXPECT_EQ(Numbers(*field), numbers);
    EXPECT_TRUE(EndsWith(Normal(*field), "1 0 0 1 1 5.28 Tm [ (Hi) ] TJ ET EMC")) << Normal(*field);
    const Text::Ptr unicode = Field(u"unicode", PDL::RectAltUS(50, 600, 250, 620));
    unicode->SetText(u"\u00dcn\u00efc\u00f6d\u00e9");
    EXPECT_EQ(unicode->GetText(), u"\u00dcn\u00efc\u00f6d\u00e9");

    const Text::Ptr blank = Field(u"blank", PDL::RectAltUS(50, 500, 250, 520));

    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    // Both peers read the same characters.
    const std::string accented = u8"\u00dcn\u00efc\u00f6d\u00e9";
    for (const std::string& command : {"pdftotext '" + path + "' -", "mutool draw -q -F txt '" + path + "'"}) {
        const std::string text = RunCommand(command + " 2>&1");
        EXPECT_NE(text.find("Hi"), std::string::npos) << text;
        EXPECT_NE(text.find(accented), std::string::npos) << text;
    }

    RgbImage poppler, mupdf;
    ASSERT_TRUE(Rendering::Testing::PdftoppmPage(path, 1, 72, FilePath("p"), poppler));
    ASSERT_TRUE(Rendering::Testing::MutoolPage(path, 1, 72, FilePath("m"), mupdf));
    for (const RgbImage* peer : {&poppler, &mupdf}) {
        // The frame matches pixel for pixel.
        EXPECT_LE(Differing(Draw(*blank), Crop(*peer, blank->GetRect())), 0.01);
        // The peers draw Helvetica with another face than ours: the text is
        // compared by its ink.
        // the ink the text adds to the frame.
        const double ourFrame = Ink(Draw(*blank)), theirFrame = Ink(Crop(*peer, blank->GetRect()));
        for (const Text::Ptr& f : {field, unicode}) {
            const double ours = Ink(Draw(*f)) - ourFrame, theirs = Ink(Crop(*peer, f->GetRect())) - theirFrame;
            EXPECT_GT(theirs, 0);
            EXPECT_NEAR(ours, theirs, 0.25 * theirs);
        }
    }
}

TEST_F(TextFieldTest, ValuesLimitsAndRefusals)
{
    const Text::Ptr field = Field();
    // MaxLen cuts in UTF-16 units; the comparison uses the uncut text.
    field->SetMaxLength(10);
    field->SetText(u"Hello world");
    EXPECT_EQ(field->GetText(), u"Hello worl");
    EXPECT_EQ(field->GetMaxLength(), 10u);

    // The same text writes nothing.
    Saved();
    m_Doc = OpenBytes(ReadFile(FilePath("doc.pdf")), 0, "again.pdf");
    const Text::Ptr again = boost::static_pointer_cast<DAL::Text>(m_Doc->GetPage(1)->GetFormField(0));
    again->SetText(u"Hello worl");
    EXPECT_FALSE(m_Doc->DocCore->IsModified());

    // Read-only refuses and keeps the value.
    again->SetFlag(FormField::Flag::ReadOnly, true);
    EXPECT_EQ(LastCode([&] { again->SetText(u"x"); }), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    EXPECT_EQ(again->GetText(), u"Hello worl");

    // A default shows when there is no value; a new default shows at once.
    const Text::Ptr other = Field(u"other", PDL::RectAltUS(50, 600, 250, 620));
    other->SetDefaultText(u"Default");
    EXPECT_EQ(other->GetText(), u"Default");
    EXPECT_TRUE(other->HasValue());
    EXPECT_NE(Normal(*other).find("(Default)"), std::string::npos) << Normal(*other);
    EXPECT_FALSE(other->GetDefaultAppStmADP(FormField::Appearance::Normal).IsEmpty());
    other->SetText(u"Value");
    EXPECT_TRUE(other->GetDefaultAppStmADP(FormField::Appearance::Normal).IsEmpty());
    other->Reset(false);
    EXPECT_EQ(other->GetText(), u"Default");
    EXPECT_NE(Normal(*other).find("(Default)"), std::string::npos);
    other->SetDefaultText(u"");
    EXPECT_FALSE(other->HasValue());
    EXPECT_EQ(Normal(*other).find("TJ"), std::string::npos);
}

// A value shared through a parent: reading inherits it; resetting one kid
// keeps the other kid's own value (qpdf reads the saved form).
TEST_F(TextFieldTest, ResetKeepsASiblingsOwnValue)
{
    PdfText pdf;
    const std::string widget = "/Type /Annot /Subtype /Widget /P 3 0 R /DA (/Helv 10 Tf 0 g)";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] /DR << /Font << /Helv 20 0 R >> >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [11 0 R 12 0 R] >>")
        .Obj(10, "<< /FT /Tx /T (address) /V (Paris) /Kids [11 0 R 12 0 R] >>")
        .Obj(11, "<< /Parent 10 0 R /T (city) /Rect [10 10 110 30] " + widget + " >>")
        .Obj(12, "<< /Parent 10 0 R /T (zip) /V (75001) /Rect [10 40 110 60] " + widget + " >>")
        .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
        .XRef("/Size 21 /Root 1 0 R");
    m_Doc = OpenBytes(pdf.Text(), 0, "split.pdf");
    const std::vector<FormField::Ptr> fields = m_Doc->GetPage(1)->GetFormFields();
    ASSERT_EQ(fields.size(), 2u);
    const Text::Ptr city = boost::static_pointer_cast<DAL::Text>(fields[0]);
    const Text::Ptr zip = boost::static_pointer_cast<DAL::Text>(fields[1]);
    EXPECT_EQ(city->GetText(), u"Paris");
    EXPECT_EQ(zip->GetText(), u"75001");
    city->Reset(false);
    EXPECT_EQ(city->GetText(), u"");
    EXPECT_EQ(zip->GetText(), u"75001");
    EXPECT_FALSE(AP(*city).IsEmpty());

    const std::string path = Saved();
    EXPECT_TRUE(QpdfChecks(path));
    const std::string json = Qpdf("--json --json-key=acroform '" + path + "'");
    EXPECT_NE(json.find("\"value\": \"u:75001\""), std::string::npos) << json;
    EXPECT_EQ(json.find("Paris"), std::string::npos) << json;
}

TEST_F(TextFieldTest, FlagsRebuildOnlyWhenTheLookChanges)
{
    const Text::Ptr field = Field();
    field->SetText(u"one");
    const std::string before = Normal(*field);
    // No line break: Multiline changes nothing drawn.
    field->SetFlag(FormField::Flag::Multiline, true);
    EXPECT_TRUE(field->GetFlag(FormField::Flag::Multiline));
    EXPECT_EQ(Normal(*field), before);
    // A password shows one bullet per character, line feeds kept.
    field->SetText(u"ab\nc");
    field->SetFlag(FormField::Flag::Password, true);
    EXPECT_NE(Normal(*field).find("[ (\x95\x95) ] TJ"), std::string::npos) << Normal(*field);
    EXPECT_NE(Normal(*field).find("[ (\x95) ] TJ"), std::string::npos) << Normal(*field);
    // Comb removes the stored look; the value stays.
    field->SetFlag(FormField::Flag::Comb, true);
    EXPECT_TRUE(AP(*field).IsEmpty());
    EXPECT_EQ(field->GetText(), u"ab\nc");
    // Drawing a field without look adds nothing to the document.
    Saved();
    ASSERT_FALSE(m_Doc->DocCore->IsModified());
    const RgbImage drawn = Draw(*field);
    EXPECT_FALSE(m_Doc->DocCore->IsModified());
    EXPECT_TRUE(AP(*field).IsEmpty());
    // The grey border of the generated look.
    EXPECT_LT(drawn.At(0, 10)[0], 255);
    // Flags the base does not know are refused.
    EXPECT_EQ(LastCode([&] { field->SetFlag(FormField::Flag::Edit, true); }), Code(ERR_WRONG_PARAM));
}

TEST_F(TextFieldTest, QuaddingPlacesTheText)
{
    const Text::Ptr field = Field();
    field->SetTextQuadding(FormField::TextQuadding::Centered);
    field->SetText(u"Hi");
    // "Hi" is 9.44 wide at 10: centred in 198, then right in 98.
    EXPECT_NE(Normal(*field).find("1 0 0 1 95.28 5.28 Tm"), std::string::npos) << Normal(*field);
    field->SetTextQuadding(FormField::TextQuadding::Right);
    field->SetRect(PDL::RectAltUS(50, 700, 150, 720));
    EXPECT_NE(Normal(*field).find("1 0 0 1 89.56 5.28 Tm"), std::string::npos) << Normal(*field);
}

TEST_F(TextFieldTest, FontAndColourArePatchedInPlace)
{
    const Text::Ptr field = Field();
    field->SetText(u"Hi");
    field->SetFontColor(FormField::Color{0, 0, 1});
    const std::vector<std::uint64_t> numbers = Numbers(*field);
    EXPECT_NE(Normal(*field).find("0 0 1 rg"), std::string::npos) << Normal(*field);
    field->SetFontColor(FormField::Color{1, 0, 0});
    EXPECT_EQ(Numbers(*field), numbers);
    for (const FormHandle& form : {AP(*field)->N, AP(*field)->R, AP(*field)->D}) {
        EXPECT_NE(Content(form).find("/Helv 10 Tf 1 0 0 rg 12 TL"), std::string::npos) << Content(form);
        EXPECT_EQ(Content(form).find("0 0 1 rg"), std::string::npos) << Content(form);
    }

    // One stream at a time: what the colour search changes, and when it
    // gives up.
    const struct {
        const char* content;
        bool patched;
        const char* result;
    } cases[] = {
        {"[(a)] TJ", true, "1 0 0 rg [ (a) ] TJ"},
        {"0 0 1 rg [(a)] TJ", true, "1 0 0 rg [ (a) ] TJ"},
        {"/CS0 cs 1 scn BT [(a)] TJ ET", true, "/CS0 cs 1 0 0 rg BT [ (a) ] TJ ET"},
        {"0 0 10 10 re f BT [(a)] TJ ET", true, "0 0 10 10 re f 1 0 0 rg BT [ (a) ] TJ ET"},
        {"q Q BT [(a)] TJ [(b)] TJ ET", true, "q Q 1 0 0 rg BT [ (a) ] TJ [ (b) ] TJ ET"},
        {"BT /Helv 10 Tf 1 0 0 1 0 0 Tm [(a)] TJ ET", false, nullptr},
        {"0 0 10 10 re f", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        FormHandle form(new ADP::Stream_XObject_Form());
        form->m_Data.Set(c.content);
        EXPECT_EQ(field->UpdateAppStm(form, RawColor{1, 0, 0}), c.patched) << c.content;
        EXPECT_EQ(Content(form), c.patched ? c.result : Compact(c.content)) << c.content;
    }
    FormHandle form(new ADP::Stream_XObject_Form());
    EXPECT_EQ(LastCode([&] { field->UpdateAppStm(form, RawColor{1, 0}); }), Code(ERR_WRONG_PARAM));

    // A new font renames every Tf; a stream without Tf makes the field rebuild.
    EXPECT_TRUE(field->SetFont(Font::ConstPtr(new Font(m_Doc->GetCore(), StandardFont::Courier))));
    EXPECT_EQ(Numbers(*field), numbers);
    EXPECT_NE(Normal(*field).find("/Cour 10 Tf"), std::string::npos) << Normal(*field);
    FormHandle normal = AP(*field)->N;
    normal->m_Data.Set("0 0 10 10 re f");
    EXPECT_TRUE(field->SetFont(Font::ConstPtr(new Font(m_Doc->GetCore(), StandardFont::Helvetica))));
    EXPECT_NE(Normal(*field).find("/Helv 10 Tf"), std::string::npos) << Normal(*field);
    EXPECT_NE(Normal(*field).find("[ (Hi) ] TJ"), std::string::npos) << Normal(*field);
}

// A DA naming a font that /DR lacks shows the value in Helvetica, which the
// look's own resources hold. A look that cannot be built changes nothing:
// the value, the streams, and for a new field the form and the page.
TEST_F(TextFieldTest, AFailedRebuildKeepsTheField)
{
    const Text::Ptr field = Field();
    field->SetText(u"kept");
    field->ComposeDA("Missing", 10, RawColor{0});
    EXPECT_EQ(LastCode([&] { field->SetText(u"new"); }), "");
    EXPECT_EQ(field->GetText(), u"new");
    EXPECT_NE(Normal(*field).find("/Helv 10 Tf"), std::string::npos) << Normal(*field);
    const FormHandle normal = AP(*field)->N;
    ASSERT_FALSE(normal->Resources.IsEmpty());
    EXPECT_FALSE(normal->Resources->FindFont("Helv").IsEmpty());

    // A page of a form whose /DR holds the broken font 20 under `name` (and
    // Helvetica as /Helv otherwise).
    const auto open = [&](const std::string& name, const char* file) {
        const std::string fonts = (name == "Helv" ? "" : "/Helv 21 0 R ") + ("/" + name + " 20 0 R");
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /DR << /Font << " + fonts + " >> >> >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>")
            .Obj(20, "<< /Type /Font /Subtype /Type0 /BaseFont /Broken /Encoding /Identity-H >>")
            .Obj(21, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
            .XRef("/Size 22 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 0, file);
        m_Page = m_Doc->GetPage(1);
    };
    // A font of /DR that cannot be loaded fails the rebuild.
    open("Bad", "bad-font.pdf");
    {
        const Text::Ptr kept = Field(u"kept", PDL::RectAltUS(10, 10, 110, 30));
        kept->SetText(u"kept");
        const std::string before = Normal(*kept);
        kept->ComposeDA("Bad", 10, RawColor{0});
        EXPECT_NE(LastCode([&] { kept->SetText(u"new"); }), "");
        EXPECT_EQ(kept->GetText(), u"kept");
        EXPECT_EQ(Normal(*kept), before);
    }

    // A form whose font cannot be loaded: the new field is taken out again.
    open("Helv", "broken.pdf");
    EXPECT_NE(LastCode([&] { Field(u"broken", PDL::RectAltUS(10, 10, 110, 30)); }), "");
    EXPECT_EQ(FieldCount(), 0u);
    EXPECT_EQ(AnnotCount(), 0u);
}

class UnreadableFontTest : public TextFieldTest {
protected:
    COS::WarningHandler* WarningSink() override { return &m_Warnings; }

    // qpdf --check's exit status.
    static std::string QpdfStatus(const std::string& path)
    {
        return RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1; echo $?");
    }
    // The first field of `doc` filled and saved, with a warning naming
    // `damaged` (the object that could not be read); qpdf checks the save as
    // it checks the plain save `plain` of the same file, and pdftotext and
    // mutool read the value. The save's path; empty where the fill failed.
    std::string FillAndSave(const Document::Ptr& doc, const std::string& plain, const std::string& damaged)
    {
        m_Doc = doc;
        m_Warnings.texts.clear();
        const Text::Ptr field = boost::dynamic_pointer_cast<DAL::Text>(m_Doc->GetPage(1)->GetFormField(0));
        EXPECT_TRUE(field);
        if (!field)
            return "";
        const std::string code = LastCode([&] { field->SetText(u"Qvtfill7"); });
        EXPECT_EQ(code, "");
        if (!code.empty())
            return "";
        EXPECT_EQ(field->GetText(), u"Qvtfill7");
        EXPECT_NE(m_Warnings.texts.end(), std::find(m_Warnings.texts.begin(), m_Warnings.texts.end(),
                                                     Code(ERR_PDF_OBJECT_DAMAGED) + " " + damaged))
            << ::testing::PrintToString(m_Warnings.texts);
        // Helvetica, which the look's own resources hold.
        EXPECT_NE(Normal(*field).find("/Helv "), std::string::npos) << Normal(*field);
        const FormHandle look = AP(*field)->N;
        EXPECT_TRUE(!look->Resources.IsEmpty() && !look->Resources->FindFont("Helv").IsEmpty());

        const std::string path = Saved("filled.pdf");
        const std::string status = QpdfStatus(path);
        EXPECT_EQ(status, QpdfStatus(plain));
        EXPECT_NE(status, "2\n");
        for (const std::string& command : {"pdftotext '" + path + "' -", "mutool draw -q -F txt '" + path + "'"}) {
            const std::string text = RunCommand(command + " 2>/dev/null");
            EXPECT_NE(text.find("Qvtfill7"), std::string::npos) << command << ": " << text;
        }
        return path;
    }

    // The /DR entry of object `number` as mutool shows it (qpdf leaves out
    // an entry whose object it cannot read); empty without one.
    static std::string ResourcesEntry(const std::string& path, const std::string& number)
    {
        const std::string shown = Compact(RunCommand("mutool show '" + path + "' " + number + " 2>/dev/null"));
        std::size_t at = shown.find("/DR ");
        if (at == std::string::npos)
            return "";
        at += 4;
        if (shown.compare(at, 2, "<<") != 0)
            return shown.substr(at, shown.find(" R", at) + 2 - at);
        std::size_t end = at;
        int depth = 0;
        do {
            const int step = shown.compare(end, 2, "<<") == 0 ? 1 : shown.compare(end, 2, ">>") == 0 ? -1 : 0;
            depth += step;
            end += step != 0 ? 2 : 1;
        } while (depth > 0 && end < shown.size());
        return shown.substr(at, end - at);
    }

    WarningTexts m_Warnings;
};

// A field whose font resource cannot be read (its object stream does not
// inflate, or the object is no dictionary) is filled as one whose font /DR
// lacks: in Helvetica, with a warning naming the object. The /DR is written
// back as read.
TEST_F(UnreadableFontTest, AFontThatCannotBeReadFillsInHelvetica)
{
    std::string damaged = "9 0 << /Type /Font /Subtype /Type1 /BaseFont /Courier >>";
    COS::Filter::FlateEncode(damaged);
    for (std::size_t i = 2; i < damaged.size(); ++i)
        damaged[i] = static_cast<char>(~damaged[i]);
    const std::string kept = "/DR << /Font << /F1 9 0 R >> >>";
    const struct {
        const char* name;
        std::string form;  // the entries of /AcroForm besides /Fields
        std::string field; // the field's /DA and /DR
        bool inStream;     // object 9 in the damaged object stream, else a string
    } cases[] = {
        {"form font in a damaged stream", kept, "/DA (/F1 12 Tf 0 g)", true},
        {"form font that is a string", kept, "/DA (/F1 12 Tf 0 g)", false},
        {"Helv in a damaged stream", "/DR << /Font << /Helv 9 0 R >> >>", "/DA (/Helv 12 Tf 0 g)", true},
        {"field's own font", "", kept + " /DA (/F1 12 Tf 0 g)", true},
        {"form resources in a damaged stream", "/DR 9 0 R", "/DA (/F1 12 Tf 0 g)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] " + c.form + " >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>")
            .Obj(5, "<< /FT /Tx /T (name) /Subtype /Widget /Rect [10 10 190 40] /P 3 0 R " + c.field + " >>");
        if (c.inStream)
            pdf.Stream(20, "/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode", damaged).Compressed(9, 20, 0);
        else
            pdf.Obj(9, "(not a font)");
        pdf.XRefStream(21, "/Size 22 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text(), 0, "plain.pdf");
        const std::string plain = Saved("plain-save.pdf");
        const std::string path = FillAndSave(OpenBytes(pdf.Text()), plain, "9");
        if (path.empty())
            continue;
        // The /DR as the plain save writes it, and object 9 as read.
        const std::string holder = c.form.empty() ? "5" : "1";
        EXPECT_EQ(ResourcesEntry(path, holder), ResourcesEntry(plain, holder));
        if (&c == &cases[0]) {
            EXPECT_EQ(ResourcesEntry(path, holder), "<< /Font << /F1 9 0 R >> >>");
        }
        const std::string object = c.inStream ? "--show-object=20 --raw-stream-data" : "--show-object=9";
        EXPECT_EQ(RunCommand("qpdf " + object + " '" + path + "' 2>/dev/null"),
                  RunCommand("qpdf " + object + " '" + plain + "' 2>/dev/null"));
    }
}

// So for a file of ../shared/external written with AES and one object stream
// damaged, whose form font (object 23) reads as no dictionary.
TEST_F(UnreadableFontTest, ADamagedVariantFills)
{
    const std::string variant = COS::Testing::DataFile("qpdf-annotations-out-aes-s2.pdf");
    const auto open = [&] {
        return Document::Ptr(new Document(FileStream(variant, false, true),
                                          COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("")),
                                          DocumentOptions(), nullptr));
    };
    m_Doc = open();
    const std::string plain = Saved("plain-save.pdf");
    FillAndSave(open(), plain, "23");
}

// A field whose /DA font lies in an object stream whose data breaks off
// before it (the shared test file: its /DR fonts cannot be read) is filled
// in Helvetica, as a font /DR lacks, where the fill failed with 3022; the
// save reads in qpdf as the source does, and mutool shows the value.
TEST_F(TextFieldTest, AFieldWhoseFontCannotBeReadIsFilledInHelvetica)
{
    const std::string source = std::string(QVT_TEST_DATA_DIR) + "/form-fonts-in-damaged-object-stream.pdf";
    m_Doc = OpenBytes(ReadFile(source), 0, "damaged.pdf");
    m_Page = m_Doc->GetPage(1);
    Text::Ptr field;
    for (const FormField::Ptr& listed : m_Page->GetFormFields())
        if (!field)
            field = boost::dynamic_pointer_cast<DAL::Text>(listed);
    ASSERT_TRUE(field);
    ASSERT_EQ(LastCode([&] { field->SetText(u"Lovelace"); }), "");
    EXPECT_NE(Normal(*field).find("/Helv "), std::string::npos) << Normal(*field);
    const std::string path = Saved();
    EXPECT_TRUE(QvtTest::QpdfReadsSave(path, source, nullptr, QvtTest::QpdfJudges::Warnings));
    EXPECT_NE(RunCommand("mutool draw -F txt -o - " + path + " 2>/dev/null").find("Lovelace"), std::string::npos);
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
