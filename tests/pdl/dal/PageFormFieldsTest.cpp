// The form fields of a page: listing, new fields of every kind, further
// widgets, and removal with what it leaves empty.
#include <gtest/gtest.h>

#include <algorithm>

#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/FaultCases.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/CheckBox.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/Signature.h"
#include "pdl/dal/forms/Text.h"
#include "pdl/dal/rendering/PageRender.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Exercises adding, listing and removing form fields through a page, then checks each result from
// three sides: what the page lists, what the dictionaries underneath hold, and what qpdf reads
// from a saved file. Small fixture helpers reach the form and the /Annots array below the page
// objects and write the file for qpdf. Documents are either built through the page functions or
// written object by object, for layouts those functions would not produce. Steps inside a test
// build on one another: widget indexes and expected counts follow from the additions and removals
// before them.
typedef FormField::Type Kind;
typedef FormField::FieldHandle FieldHandle;

// Corners in the order x1, y1, x2, y2. The qpdf check of a saved /Rect repeats these four numbers,
// so change both together.
const PDL::RectAltUS Rect(10, 10, 110, 40);

class PageFormFieldsTest : public DalTest {
protected:
    // Looks the form up from the catalog on each call, so an assertion after a removal sees the
    // present state. The tests call it only after fields have been added.
    ADP::Dictionary_InteractiveFormPtr Form(const Document::Ptr& doc) const
    {
        const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = doc->GetCore()->Catalog;
        return catalog->AcroForm;
    }
    // Gives 0 for an absent /Annots as well as for an array of size 0. The removal test therefore
    // also asks IsEmpty() directly to tell the two apart.
    static std::size_t Annots(const Page::Ptr& page)
    {
        Page::PageHandle dict = page->GetPageADP();
        return dict->Annots.IsEmpty() ? 0 : dict->Annots->size();
    }
    // Returns the path so that one save can feed several qpdf runs. Each test saves once, so the
    // default name is enough.
    std::string Saved(const Document::Ptr& doc, const std::string& name = "out.pdf")
    {
        const std::string path = FilePath(name);
        doc->SaveTo(FileStream(path, true), nullptr);
        return path;
    }
};

TEST_F(PageFormFieldsTest, NewFieldsOfEveryKindJoinTheFormAndThePage)
{
    Document::Ptr doc = NewDocument();
    const Page::Ptr page = doc->GetPage(1);
    EXPECT_TRUE(page->GetFormFields().empty());
    EXPECT_EQ(0u, page->GetFormFieldsNum());
    // With no field on the page, index 0 gives "not found"; once there are fields, an index past
    // the end gives "out of range", as index 7 of 7 does below.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { page->GetFormField(0); }));

    // The order of these seven calls matters: the loop below expects field k to have the Type of
    // value k, from the push button at 0 to the signature at 6.
    page->AddPushButton(u"push", Rect);
    page->AddRadioButton(u"radio", Rect);
    page->AddCheckBox(u"check", Rect);
    page->AddText(u"text", Rect);
    page->AddComboBox(u"combo", Rect);
    page->AddListBox(u"list", Rect);
    page->AddSignature(u"sign", Rect);
    const std::vector<FormField::Ptr> fields = page->GetFormFields();
    ASSERT_EQ(7u, fields.size());
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(static_cast<Kind>(kind), fields[kind]->GetType());
    EXPECT_EQ(7u, page->GetFormFieldsNum());
    EXPECT_EQ(Kind::Signature, page->GetFormField(6)->GetType());
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastCode([&] { page->GetFormField(7); }));
    EXPECT_TRUE(page->FormFieldNameExists(u"text"));
    // Names are compared with case, which is why "Text" can be added to the other page further
    // down while "text" is refused.
    EXPECT_FALSE(page->FormFieldNameExists(u"Text"));

    // Names stay unique in the whole form (another page too); "." is refused.
    const Page::Ptr other = doc->AddPage(2);
    // A period joins the partial names of a field hierarchy into the full name, so a partial name
    // cannot contain one.
    for (const char16_t* name : {u"text", u"a.b"})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { other->AddText(name, Rect); }));
    // A refused name must leave no widget behind on the page.
    EXPECT_EQ(0u, Annots(other));
    other->AddText(u"Text", Rect);

    // What qpdf reads: every widget with its type, rectangle and print flag.
    const std::string path = Saved(doc);
    EXPECT_TRUE(QpdfChecks(path));
    const std::string json = Qpdf("--json --json-key=acroform " + path);
    // Four types stand for the seven kinds: the push button, radio button and check box are /Btn,
    // the combo and list box /Ch.
    for (const char* type : {"/Btn", "/Tx", "/Ch", "/Sig"})
        EXPECT_NE(std::string::npos, json.find(std::string("\"fieldtype\": \"") + type + "\"")) << type;
    // The signature's widget is also locked (128).
    std::size_t printed = 0;
    // The closing comma keeps 4 from matching the start of a longer number. Seven widgets carry 4
    // (six on the first page, "Text" on the second) and the signature 128 + 4 = 132, which makes
    // 8.
    for (const char* flags : {"\"annotationflags\": 4,", "\"annotationflags\": 132,"})
        for (std::size_t at = json.find(flags); at != std::string::npos; at = json.find(flags, at + 1))
            ++printed;
    EXPECT_EQ(8u, printed) << json;
    // The object number comes from the document in memory, so this lookup also needs the save to
    // keep that number.
    const std::string widget =
        Qpdf("--show-object=" + std::to_string(fields[3]->GetWidgetADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, widget.find("/Rect [ 10 10 110 40 ]")) << widget;
}

TEST_F(PageFormFieldsTest, RemovalTakesOutEmptiedLevelsAndTheLastSignatureFlag)
{
    Document::Ptr doc = NewDocument();
    const Page::Ptr first = doc->GetPage(1);
    const Page::Ptr second = doc->AddPage(2);
    const Text::Ptr text = first->AddText(u"text", Rect);
    const CheckBox::Ptr check = first->AddCheckBox(u"check", Rect);
    // Passing an existing check box adds a widget to its field instead of a new field, so the form
    // holds four fields for five widgets.
    const CheckBox::Ptr elsewhere = second->AddCheckBox(check, PDL::RectAltUS(0, 0, 20, 20));
    EXPECT_TRUE(elsewhere->GetFieldADP().GetRef() == check->GetFieldADP().GetRef());
    first->AddSignature(u"s1", Rect);
    first->AddSignature(u"s2", Rect);
    Form(doc).MarkModified();
    // Bit 1 says that signatures exist, bit 2 asks for append-only saving. Both are set so that
    // the test can see one go and the other stay.
    Form(doc)->SigFlags = 3;

    // A widget of another page is not on this one.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { first->RemoveFormField(elsewhere); }));
    first->RemoveFormField(text);
    EXPECT_EQ(3u, first->GetFormFieldsNum());
    // The check box keeps its field while its other widget lives.
    first->RemoveFormField(0u);
    // With the text gone, index 0 was the check box. Its field drops from two kids to one and
    // stays in the form beside the two signatures, hence three fields.
    EXPECT_EQ(1u, FieldHandle(check->GetFieldADP())->Kids.size());
    EXPECT_EQ(3u, Form(doc)->Fields.size());
    second->RemoveFormField(0u);
    EXPECT_EQ(0u, Annots(second));
    // The emptied array must itself go, which the count of 0 above cannot show.
    EXPECT_TRUE(Page::PageHandle(second->GetPageADP())->Annots.IsEmpty());

    first->RemoveFormField(0u);
    // One signature is left, so the flags stay at 3. Removing it clears bit 1 alone: 3 - 1 = 2.
    EXPECT_EQ(3u, Form(doc)->SigFlags);
    first->RemoveFormField(0u);
    EXPECT_EQ(2u, Form(doc)->SigFlags);
    // Also proves that the check box field left the form with its last widget on the second page.
    EXPECT_TRUE(Form(doc)->Fields.empty());
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastCode([&] { first->RemoveFormField(0u); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { first->RemoveFormField(FormField::Ptr()); }));
    EXPECT_TRUE(QpdfChecks(Saved(doc)));
}

// A widget whose field is not in the form is left out of the listing and
// keeps no new field off the page; a check box merged with its widget is split for a
// second widget, which takes nothing from the first but its looks.
TEST_F(PageFormFieldsTest, OrphanWidgetsAndMergedButtons)
{
    PdfText pdf;
    // Object 5 is field and widget in one dictionary and is reached from /Fields. Object 6 is on
    // the page too, but its parent field 7 is not in /Fields.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [5 0 R 6 0 R] >>")
        .Obj(5, "<< /FT /Btn /T (c) /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R /AS /Off /F 4"
                " /MK << /BC [1 0 0] >> /DA (/ZaDb 0 Tf 0 g) >>")
        .Obj(6, "<< /Subtype /Widget /Rect [20 0 30 10] /Parent 7 0 R >>")
        .Obj(7, "<< /FT /Tx /T (lost) /Kids [6 0 R] >>")
        .XRef("/Size 8 /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text());
    const Page::Ptr page = doc->GetPage(1);
    // The count includes the orphan widget and the listing does not, so the count is no bound for
    // indexes into the listed vector.
    EXPECT_EQ(2u, page->GetFormFieldsNum());
    EXPECT_EQ(1u, page->GetFormFields().size());
    EXPECT_TRUE(page->FormFieldNameExists(u"c"));
    EXPECT_FALSE(page->FormFieldNameExists(u"lost"));
    page->AddText(u"new", Rect);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddText(u"c", Rect); }));

    // The same object is passed as field and as widget, which is how a merged pair is described.
    const CheckBox::Ptr merged = boost::dynamic_pointer_cast<CheckBox>(
        FormField::Create(doc->GetCore(), page->GetPageADP(),
                          FieldHandle(doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(5, 0))),
                          FieldHandle(doc->GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(5, 0)))));
    ASSERT_TRUE(merged);
    // An object made before the split finds the moved widget.
    const FormField::Ptr earlier = FormField::Create(doc->GetCore(), page->GetPageADP(), merged->GetFieldADP(),
                                                     merged->GetWidgetADP());
    // Until this call one object serves as field and widget. Afterwards the field has two kids,
    // the moved widget first and the new one second, and objects made earlier must follow the
    // move.
    const CheckBox::Ptr second = page->AddCheckBox(merged, PDL::RectAltUS(40, 0, 50, 10));
    EXPECT_EQ("0 0 10 10", BoxText(earlier->GetRect()));
    EXPECT_TRUE(earlier->GetWidgetADP().GetRef() == merged->GetWidgetADP().GetRef());
    FieldHandle field = merged->GetFieldADP();
    ASSERT_EQ(2u, field->Kids.size());
    EXPECT_EQ(0u, field->Subtype);
    EXPECT_TRUE(field->Kids[0].GetRef() == merged->GetWidgetADP().GetRef());
    EXPECT_TRUE(field->Kids[1].GetRef() == second->GetWidgetADP().GetRef());
    EXPECT_EQ("0 0 10 10 ", [&] {
        const PDL::RectAltUS r = merged->GetRect();
        return std::to_string(int(r.x1)) + " " + std::to_string(int(r.y1)) + " " + std::to_string(int(r.x2)) + " " +
               std::to_string(int(r.y2)) + " ";
    }());
    // The /MK entry, here a border colour, is copied from the first widget.
    EXPECT_FALSE(FieldHandle(second->GetWidgetADP())->MK.IsEmpty());
    Page::PageHandle dict = page->GetPageADP();
    // The page's first entry named object 5, now only the field, so the split must point it at the
    // moved widget.
    EXPECT_TRUE((*dict->Annots.operator->())[0].ObjectA.GetRef() == merged->GetWidgetADP().GetRef());
    const std::string path = Saved(doc);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_NE(std::string::npos, Qpdf("--json --json-key=acroform " + path).find("\"fullname\": \"new\""));
}

class UnreadableFormTest : public PageFormFieldsTest {
protected:
    // Collects warnings where the test can read them; the list is cleared before each document is
    // examined.
    COS::WarningHandler* WarningSink() override { return &m_Warnings; }
    WarningTexts m_Warnings;
};

// A form that cannot be read (its object stream does not inflate) lists no
// field, with a warning, as other readers find none: a field count, a fill
// or the drawing of the page no longer fails with 3022. So for the shared
// fault file, whose form lies in a damaged AES object stream, and for a page
// whose /Annots lies there while the form reads.
TEST_F(UnreadableFormTest, AFormThatCannotBeReadListsNoField)
{
    // Object 9 lies in the damaged stream and is the form when `form` is true, else the page's
    // /Annots. The leading "9 0 " is the stream's index (object 9 at offset 0), four bytes long,
    // which is why /First is 4.
    const auto fixture = [](bool form) {
        std::string data = form ? "9 0 << /Fields [5 0 R] >>" : "9 0 [5 0 R]";
        COS::Filter::FlateEncode(data);
        // Starts at 2 to keep the two-byte zlib header, so the damage lies in the compressed data
        // behind it.
        for (std::size_t i = 2; i < data.size(); ++i)
            data[i] = static_cast<char>(~data[i]);
        PdfText pdf("1.5");
        pdf.Obj(1, form ? "<< /Type /Catalog /Pages 2 0 R /AcroForm 9 0 R >>"
                        : "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 200 200] >>")
            .Obj(3, form ? "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>" : "<< /Type /Page /Parent 2 0 R /Annots 9 0 R >>")
            .Obj(5, "<< /FT /Tx /T (name) /Subtype /Widget /Rect [10 10 110 40] /P 3 0 R >>")
            .Stream(20, "/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode", data)
            .Compressed(9, 20, 0)
            .XRefStream(21, "/Size 22 /Root 1 0 R");
        return pdf.Text();
    };
    // The second file needs its own name because both documents stay open together.
    std::vector<std::pair<std::string, Document::Ptr>> docs = {
        {"fixture", OpenBytes(fixture(true))}, {"annotations", OpenBytes(fixture(false), 0, "annots.pdf")}};
    const std::string fault = COS::Testing::MendedFaultFile("delete-save-fails-form-in-damaged-object-stream.pdf");
    // Without the shared file the two built fixtures are still tested.
    if (!fault.empty())
        docs.push_back({"fault file", Document::Ptr(new Document(
                                          FileStream(fault, false, true),
                                          COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("")),
                                          DocumentOptions(), nullptr))});
    for (const auto& doc : docs) {
        SCOPED_TRACE(doc.first);
        // Drops what opening the documents may have reported, so the warning expected below must
        // come from listing the fields.
        m_Warnings.texts.clear();
        std::vector<FormField::Ptr> fields;
        EXPECT_EQ("", LastCode([&] { fields = doc.second->GetPage(1)->GetFormFields(); }));
        EXPECT_TRUE(fields.empty());
        EXPECT_FALSE(m_Warnings.texts.empty());
        if (doc.first == "annotations")
            continue;
        // The page draws, its widgets among the annotations.
        std::vector<std::uint8_t> pixels(30 * 30 * 3);
        EXPECT_EQ("", LastCode([&] {
            // A row is 30 pixels of 3 bytes, hence 90, and 30 rows fill the buffer.
            doc.second->GetPage(1)->Render({pixels.data(), 30, 30, ColorSpace::SRGB, false, -90}, {},
                                           RectAltUS(0, 0, 200, 200), RectAltUS(0, 0, 200, 200),
                                           CEL::RightAnglesDegs(), Rendering::RectAdjustment::None,
                                           Rendering::RenderOptions(), true, nullptr, nullptr);
        }));
        // Only here is the number of the unreadable object known to be 9, so only here is the
        // exact warning text compared.
        if (doc.first == "fixture") {
            EXPECT_NE(m_Warnings.texts.end(), std::find(m_Warnings.texts.begin(), m_Warnings.texts.end(),
                                                        Code(ERR_PDF_OBJECT_DAMAGED) + " 9"));
        }
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
