// Walks of the form-field tree: kinds, terminal fields and widgets of a
// field, the widgets of a page with their fields, and adding a field.
#include <map>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/forms/FormFieldWalks.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace QVT_UNITY_ID {
namespace {

using namespace Testing;
typedef ADP::Dictionary_InteractiveForm_FieldPtr FieldPtr;
typedef FormFieldDicType Kind;

// A one-page document: catalog 1, pages 2, page 3 with the given /Annots,
// the form 4 with the given /Fields (no form for an empty text), and the
// field objects from 10 on.
std::string FormPdf(const std::string& fields, const std::string& annots,
                    const std::vector<std::string>& objects)
{
    // Object 4 is written even when no fields are given; the catalog then has no /AcroForm, so
    // nothing refers to it and the document counts as one without a form.
    PdfText pdf;
    pdf.Obj(1, fields.empty() ? "<< /Type /Catalog /Pages 2 0 R >>"
                              : "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + annots + "] >>")
        .Obj(4, "<< /Fields [" + fields + "] >>");
    // The position in the list sets the object number: the first text becomes object 10, the
    // second 11. The /Parent and /Kids references inside the texts rely on this, so inserting an
    // object in the middle of a case shifts the numbers after it.
    for (std::size_t i = 0; i < objects.size(); ++i)
        pdf.Obj(static_cast<COS::ObjNo>(10 + i), objects[i]);
    // /Size is the highest object number plus one: three objects take 10 to 12 and give 13.
    // Numbers 5 to 9 stay unused.
    pdf.XRef("/Size " + std::to_string(10 + objects.size()) + " /Root 1 0 R");
    return pdf.Text();
}

// The entries of a widget annotation without the enclosing brackets, so that a case can put them
// into one dictionary with /FT and /T (a merged field) or with /Parent alone (a bare widget).
const std::string Widget = "/Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R";

// Counts single warnings, not calls, and never goes back to zero. A test therefore notes the count
// before a step and compares after it.
class WarningCount : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override { count += warnings.size(); }
    std::size_t count = 0;
};

class FormFieldWalks : public DalTest {
protected:
    // The sink is a member of the fixture, so a document that reports to it must not outlive the
    // fixture.
    COS::WarningHandler* WarningSink() override { return &m_Warnings; }
    void TearDown() override
    {
        // Dropped here and not left to the destructor: m_Warnings is declared after m_Doc and so
        // would be destroyed before it.
        m_Doc.reset();
        DalTest::TearDown();
    }

    // Each call replaces m_Doc, and Field() and PageADP() then look into the new document. Fetch
    // handles again after opening another one.
    Document::Ptr Open(const std::string& fields, const std::string& annots,
                       const std::vector<std::string>& objects)
    {
        m_Doc = OpenBytes(FormPdf(fields, annots, objects));
        return m_Doc;
    }
    // Looks an object up by its number in FormPdf with generation 0, whatever its role: a bare
    // widget comes back as a field handle too, which the tests of wrong parameters use.
    FieldPtr Field(COS::ObjNo number) const
    {
        return FieldPtr(m_Doc->DocCore->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    // Reduces a walk's result to object numbers and kinds but keeps the order, so comparing with
    // an expected list checks the order of the walk as well.
    static std::vector<std::pair<COS::ObjNo, Kind> > Numbers(const FormFieldList& list)
    {
        std::vector<std::pair<COS::ObjNo, Kind> > numbers;
        for (const auto& entry : list)
            numbers.emplace_back(entry.first.GetObjID().objNo, entry.second);
        return numbers;
    }
    // Counts from 0, while Document::GetPage counts from 1: this is the page that GetPage(1)
    // wraps.
    Core::PageHandle PageADP() const { return m_Doc->DocCore->PageList()[0]; }

    Document::Ptr m_Doc;
    WarningCount m_Warnings;
};

TEST_F(FormFieldWalks, TerminalFieldsAndWidgetsOfEachShape)
{
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        // Expected in the order of the walk, with a field's own kid fields ahead of the field
        // itself.
        std::vector<std::pair<COS::ObjNo, Kind> > fields;
        std::vector<std::pair<COS::ObjNo, Kind> > widgets;
    };
    // What decides is /T. In the fourth case 11 has a /T and is a merged field, while 12 has none
    // and is a widget of 10. So 10 still counts as a terminal field without a widget part, listed
    // after 11, and the widgets are 11 and 12. In the last case both kids have a /T, so 10 only
    // groups them and is not listed.
    const std::vector<Case> cases = {
        {"merged text field", {"<< /FT /Tx /T (name) " + Widget + " >>"}, {{10, Kind::MergedWidget}},
         {{10, Kind::MergedWidget}}},
        {"radio group of three bare widgets",
         {"<< /FT /Btn /Ff 32768 /T (r) /Kids [11 0 R 12 0 R 13 0 R] >>", "<< /Parent 10 0 R " + Widget + " >>",
          "<< /Parent 10 0 R " + Widget + " >>", "<< /Parent 10 0 R " + Widget + " >>"},
         {{10, Kind::NoWidget}},
         {{11, Kind::BareWidget}, {12, Kind::BareWidget}, {13, Kind::BareWidget}}},
        {"terminal field with one bare widget",
         {"<< /FT /Tx /T (one) /Kids [11 0 R] >>", "<< /Parent 10 0 R " + Widget + " >>"},
         {{10, Kind::NoWidget}},
         {{11, Kind::BareWidget}}},
        {"widget with /T beside a bare sibling is a field of its own",
         {"<< /FT /Tx /T (p) /Kids [11 0 R 12 0 R] >>", "<< /Parent 10 0 R /T (x) " + Widget + " >>",
          "<< /Parent 10 0 R " + Widget + " >>"},
         {{11, Kind::MergedWidget}, {10, Kind::NoWidget}},
         {{11, Kind::MergedWidget}, {12, Kind::BareWidget}}},
        {"non-terminal parent of two merged fields",
         {"<< /T (top) /Kids [11 0 R 12 0 R] >>", "<< /Parent 10 0 R /FT /Tx /T (a) " + Widget + " >>",
          "<< /Parent 10 0 R /FT /Tx /T (b) " + Widget + " >>"},
         {{11, Kind::MergedWidget}, {12, Kind::MergedWidget}},
         {{11, Kind::MergedWidget}, {12, Kind::MergedWidget}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page's /Annots stays empty: these walks start at a field and go down /Kids, so they
        // find widgets that the page does not list.
        Open("10 0 R", "", c.objects);
        FormFieldList fields, widgets;
        EnumTerminalFormChildFields(Field(10), fields);
        EnumTerminalFormChildWidgets(Field(10), widgets);
        EXPECT_EQ(Numbers(fields), c.fields);
        EXPECT_EQ(Numbers(widgets), c.widgets);
        // Object 10 is the form's only root, so the walk of the whole form must give the same
        // list. The list is passed in still filled; the call has to replace its content, or the
        // entries would appear twice.
        m_Doc->DocCore->EnumTerminalFormFields(fields);
        EXPECT_EQ(Numbers(fields), c.fields);
    }
}

// The walks under one field fail on a broken tree; the walk of the whole
// form leaves the broken part out with a warning.
TEST_F(FormFieldWalks, BrokenTreesFailWithoutEndlessWalks)
{
    struct Case {
        const char* name;
        std::vector<std::string> objects;
        // What the walk of the whole form keeps.
        std::vector<std::pair<COS::ObjNo, Kind> > kept;
    };
    // In the second case the broken part is 12, which has a /T and so is a field, but has neither
    // widget entries nor kids. The whole-form walk drops it and keeps 10 for the sake of its bare
    // widget 11. In the two cases with loops no terminal field is ever reached, so nothing is
    // kept.
    const std::vector<Case> cases = {
        {"field without widget part and kids", {"<< /FT /Tx /T (empty) >>"}, {}},
        {"bare widget beside a kid field without widget part and kids",
         {"<< /FT /Tx /T (p) /Kids [11 0 R 12 0 R] >>", "<< /Parent 10 0 R " + Widget + " >>",
          "<< /Parent 10 0 R /T (q) >>"},
         {{10, Kind::NoWidget}}},
        {"kids that lead back to their parent",
         {"<< /T (a) /Kids [11 0 R] >>", "<< /T (b) /Parent 10 0 R /Kids [10 0 R] >>"},
         {}},
        {"a field that is its own kid", {"<< /T (self) /Kids [10 0 R] >>"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open("10 0 R", "", c.objects);
        FormFieldList list;
        EXPECT_EQ(LastCode([&] { EnumTerminalFormChildFields(Field(10), list); }), Code(ERR_PDF_STRUCTURE));
        EXPECT_EQ(LastCode([&] { EnumTerminalFormChildWidgets(Field(10), list); }), Code(ERR_PDF_STRUCTURE));
        // Taken after the two failing walks, so that a warning from them cannot satisfy the check
        // on the whole-form walk below.
        const std::size_t warned = m_Warnings.count;
        EXPECT_EQ(LastCode([&] { m_Doc->DocCore->EnumTerminalFormFields(list); }), "");
        EXPECT_EQ(Numbers(list), c.kept);
        EXPECT_GT(m_Warnings.count, warned);
    }
    // A bare widget is not a field; an empty handle is no field either.
    Open("10 0 R", "", {"<< /FT /Tx /T (p) /Kids [11 0 R] >>", "<< /Parent 10 0 R " + Widget + " >>"});
    // Both are mistakes of the caller and not of the file, hence ERR_WRONG_PARAM where the broken
    // trees above give ERR_PDF_STRUCTURE.
    FormFieldList list;
    EXPECT_EQ(LastCode([&] { EnumTerminalFormChildFields(Field(11), list); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { EnumTerminalFormChildWidgets(FieldPtr(), list); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { FormFieldEntriesMissing(FieldPtr()); }), Code(ERR_WRONG_PARAM));
}

TEST_F(FormFieldWalks, PageWidgetsPairWithTheirTerminalFields)
{
    // Annots order: the radio's second button, a merged text field, a link,
    // the radio's first button.
    Open("10 0 R 13 0 R", "12 0 R 13 0 R 14 0 R 11 0 R",
         {"<< /FT /Btn /Ff 32768 /T (r) /Kids [11 0 R 12 0 R] >>", "<< /Parent 10 0 R " + Widget + " >>",
          "<< /Parent 10 0 R " + Widget + " >>", "<< /FT /Tx /T (t) " + Widget + " >>",
          "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] >>"});
    // The pairs follow /Annots, not /Fields: widget 12 comes first with its field 10, 13 is field
    // and widget in one and pairs with itself, the link 14 is skipped, and 11 brings field 10 a
    // second time.
    const std::vector<Core::FieldWidgetPair> pairs = m_Doc->DocCore->EnumTerminalFormFields(PageADP());
    std::vector<std::pair<COS::ObjNo, COS::ObjNo> > numbers;
    for (const Core::FieldWidgetPair& pair : pairs)
        numbers.emplace_back(pair.Field.GetObjID().objNo, pair.Widget.GetObjID().objNo);
    EXPECT_EQ(numbers, (std::vector<std::pair<COS::ObjNo, COS::ObjNo> >{{10, 12}, {13, 13}, {10, 11}}));
    EXPECT_EQ(m_Doc->DocCore->EnumWidgets(PageADP()).size(), 3u);

    // One object per widget, not per field: the radio group with two buttons gives two of the
    // three.
    const std::vector<FormField::Ptr> fields = m_Doc->GetPage(1)->GetFormFields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0]->GetType(), FormField::Type::RadioButton);
    EXPECT_EQ(fields[1]->GetType(), FormField::Type::Text);
    EXPECT_TRUE(m_Doc->GetPage(1)->FormFieldNameExists(u"r"));
    EXPECT_FALSE(m_Doc->GetPage(1)->FormFieldNameExists(u"x"));
}

TEST_F(FormFieldWalks, PagesWithoutFormOrWithStrayWidgets)
{
    // Widgets but no form: nothing to list.
    Open("", "10 0 R", {"<< /FT /Tx /T (t) " + Widget + " >>"});
    EXPECT_TRUE(m_Doc->DocCore->EnumTerminalFormFields(PageADP()).empty());
    // Starts with a dummy entry to show that the walk empties the list even when there is no form
    // to go through.
    FormFieldList list{{FieldPtr(), Kind::NoWidget}};
    m_Doc->DocCore->EnumTerminalFormFields(list);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(m_Doc->GetPage(1)->GetFormFields().empty());

    // A bare widget that no field of /Fields reaches is left out with a
    // warning; the widget beside it stays.
    Open("10 0 R", "11 0 R 13 0 R",
         {"<< /FT /Tx /T (t) /Kids [11 0 R] >>", "<< /Parent 10 0 R " + Widget + " >>",
          "<< /FT /Tx /T (u) /Kids [13 0 R] >>", "<< /Parent 12 0 R " + Widget + " >>"});
    std::size_t warned = m_Warnings.count;
    // /Fields names 10 alone. Widget 13 has a /Parent, but its field 12 is not in the form, so
    // that link does not help it and only widget 11 is paired.
    const std::vector<Core::FieldWidgetPair> pairs = m_Doc->DocCore->EnumTerminalFormFields(PageADP());
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].Widget.GetObjID().objNo, 11u);
    EXPECT_EQ(m_Doc->GetPage(1)->GetFormFields().size(), 1u);
    EXPECT_GT(m_Warnings.count, warned);

    // A widget whose field has no field type anywhere cannot be wrapped.
    Open("10 0 R", "10 0 R", {"<< /T (t) " + Widget + " >>"});
    // Noted anew, since the count still holds the warnings of the documents opened before.
    warned = m_Warnings.count;
    EXPECT_TRUE(m_Doc->GetPage(1)->GetFormFields().empty());
    EXPECT_GT(m_Warnings.count, warned);
}

TEST_F(FormFieldWalks, FieldKindsOfARealForm)
{
    m_Doc = OpenBytes(ReadFile(COS::Testing::DataFile("qpdf-field-types.pdf")));
    // A kind not seen before starts at zero, so an unexpected kind adds an entry and fails the
    // comparison. Radio buttons count by widget, which is why two groups give 6.
    std::map<FormField::Type, int> kinds;
    for (const FormField::Ptr& field : m_Doc->GetPage(1)->GetFormFields())
        ++kinds[field->GetType()];
    // As qpdf --json lists them: 2 text, 6 radio buttons in two groups,
    // 3 check boxes, 3 combo boxes and 1 list box.
    EXPECT_EQ(kinds, (std::map<FormField::Type, int>{{FormField::Type::Text, 2},
                                                      {FormField::Type::RadioButton, 6},
                                                      {FormField::Type::CheckBox, 3},
                                                      {FormField::Type::ComboBox, 3},
                                                      {FormField::Type::ListBox, 1}}));
}

TEST_F(FormFieldWalks, AddingFieldsReachesTheSavedForm)
{
    struct Case {
        const char* name;
        std::string catalog;
        std::vector<std::string> expected;
    };
    // No form yet, and a form held inside the catalog.
    const std::vector<Case> cases = {
        {"new form", "<< /Type /Catalog /Pages 2 0 R >>", {"new"}},
        {"direct form", "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] >> >>", {"old", "new"}},
    };
    // Object 4 is written in both cases, but only the direct form refers to it; with a new form
    // the old field must not turn up in the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfText pdf;
        pdf.Obj(1, c.catalog)
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>")
            .Obj(4, "<< /FT /Tx /T (old) >>")
            .XRef("/Size 5 /Root 1 0 R");
        m_Doc = OpenBytes(pdf.Text());
        FieldPtr field(new ADP::Dictionary_InteractiveForm_Field());
        field->FT = ADP::Dictionary_InteractiveForm_Field::FieldType::Tx;
        field->T = ADP::Memory::SwapablePtr<ADP::TextString>(new ADP::TextString());
        field->T->m_Value = u"new";
        // The field becomes an object of the document before it joins the form, so that /Fields
        // can refer to it.
        m_Doc->DocCore->DocumentADP.AddNewObject(field);
        m_Doc->DocCore->AddFieldToAcroForm(field);
        m_Doc->Save(nullptr);

        // The checks run on the saved bytes, not on the objects in memory. The first document is
        // still held while the second opens, so the second gets a file name of its own.
        m_Doc = OpenBytes(ReadFile(FilePath("in.pdf")), 0, "again.pdf");
        ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = m_Doc->DocCore->Catalog;
        ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
        ASSERT_FALSE(form.IsEmpty());
        std::vector<std::string> names;
        // Narrows each UTF-16 unit to a char, which is enough for the plain Latin names used here.
        // The expected order shows that a new field goes to the end of /Fields.
        for (const FieldPtr& f : form->Fields)
            names.emplace_back(f->T->m_Value.begin(), f->T->m_Value.end());
        EXPECT_EQ(names, c.expected);
        // A form made by the call is an object of its own, while one held inside the catalog stays
        // there. The case's name serves as the switch, so renaming it changes what is expected.
        EXPECT_EQ(form.IsIndirect(), std::string(c.name) == "new form");
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
