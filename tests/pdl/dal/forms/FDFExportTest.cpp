// The FDF export of chosen form fields: the file's bytes and objects, the
// hierarchy of roots and kids, values of every field kind (written into the
// fixtures' /V directly), the "F" and "ID" rules, and damaged field trees.
#include <memory>

#include "pdl/cos/Object.h"
#include "pdl/cos/SaveTestSupport.h"
#include "pdl/cos/fdf/Forms.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/forms/FDFExport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;

const std::string kHeader("%FDF-1.2\r\n%\xE2\xE3\xCF\xD3\r\n", 17);
const std::string kTail = "trailer\r\n<< /Root 1 0 R >> \r\n%%EOF\r\n";
const std::string kIds = "<41414141414141414141414141414141> <42424242424242424242424242424242>";
const std::string Widget = "/Type /Annot /Subtype /Widget /Rect [0 0 10 10] /P 3 0 R";

// A one-page document: catalog 1, pages 2, page 3 showing the widgets
// `annots`, the form 4 with `fields`, the field objects from 10 on, and
// the file identifiers `id` (none when empty).
std::string FormPdf(const std::string& fields, const std::string& annots, const std::vector<std::string>& objects,
                    const std::string& id = kIds)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + annots + "] >>")
        .Obj(4, "<< /Fields [" + fields + "] >>");
    for (std::size_t i = 0; i < objects.size(); ++i)
        pdf.Obj(static_cast<COS::ObjNo>(10 + i), objects[i]);
    pdf.XRef("/Size " + std::to_string(10 + objects.size()) + " /Root 1 0 R" + (id.empty() ? "" : " /ID [" + id + "]"));
    return pdf.Text();
}

// Every kind of field: a text under the root "form", a check box, a radio
// group of two widgets, a combo box, a list box, an unsigned signature and
// a push button.
const std::vector<std::string> kEveryKind = {
    "<< /T (form) /Kids [11 0 R] >>",
    "<< /Parent 10 0 R /FT /Tx /T (street) /V (Main St) " + Widget + " >>",
    "<< /FT /Btn /T (agree) /V /Yes /AS /Yes " + Widget + " >>",
    "<< /FT /Btn /Ff 32768 /T (size) /V /M /Kids [14 0 R 15 0 R] >>",
    "<< /Parent 13 0 R /AS /M " + Widget + " >>",
    "<< /Parent 13 0 R /AS /Off " + Widget + " >>",
    "<< /FT /Ch /Ff 131072 /T (country) /V (fr) " + Widget + " >>",
    "<< /FT /Ch /Ff 2097152 /T (langs) /V [(a) (c)] " + Widget + " >>",
    "<< /FT /Sig /T (sig) " + Widget + " >>",
    "<< /FT /Btn /Ff 65536 /T (push) " + Widget + " >>",
};
const char kEveryField[] = "10 0 R 12 0 R 13 0 R 16 0 R 17 0 R 18 0 R 19 0 R";
const char kEveryWidget[] = "11 0 R 12 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R";

class FDFExportTest : public DalTest {
protected:
    void TearDown() override
    {
        m_Doc.reset();
        DalTest::TearDown();
    }

    // Opens the document and chooses every widget of its page, in /Annots order.
    std::vector<FormField::Ptr> Choose(const std::string& pdf)
    {
        m_Doc = OpenBytes(pdf);
        const Core::Ptr core = m_Doc->GetCore();
        std::vector<FormField::Ptr> fields;
        for (const Core::FieldWidgetPair& pair : core->EnumTerminalFormFields(core->PageList()[0]))
            fields.push_back(FormField::Create(core, core->PageList()[0], pair.Field, pair.Widget));
        return fields;
    }
    std::string Export(const std::vector<FormField::Ptr>& fields, const FDFExport::Options& options = {},
                       const std::string& uri = "file:///home/me/My%20Form.pdf")
    {
        std::string output;
        FDFExport(m_Doc->GetCore(), options).WriteFDFObject(uri, fields, output);
        return output;
    }
    // The FDF dictionary of an exported file, read back by our own reader.
    static COS::ObjectPtr FdfDictionary(const std::string& bytes)
    {
        const boost::shared_ptr<std::string> data(new std::string(bytes));
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
        COS::Forms fdf(stream, false, nullptr);
        return fdf.GetObject(fdf.GetCatalogObjID())->dictionary.Get("FDF");
    }

    Document::Ptr m_Doc;
};

TEST_F(FDFExportTest, EveryFieldKindWithItsHierarchyAsPeersReadIt)
{
    const std::vector<FormField::Ptr> fields = Choose(FormPdf(kEveryField, kEveryWidget, kEveryKind));
    ASSERT_EQ(8u, fields.size());
    const std::string bytes = Export(fields);

    ASSERT_GT(bytes.size(), kHeader.size() + kTail.size());
    EXPECT_EQ(kHeader, bytes.substr(0, kHeader.size()));
    EXPECT_EQ(kTail, bytes.substr(bytes.size() - kTail.size()));
    // Catalog, the kids of "form", then the roots' array with the highest number.
    EXPECT_EQ("1 0 obj\r\n<< /FDF << /F (My%20Form.pdf) /ID [ (AAAAAAAAAAAAAAAA) (BBBBBBBBBBBBBBBB) ] /Fields 3 0 R >> "
              "/Version /1.2 >> \r\nendobj\r\n"
              "2 0 obj\r\n[ << /T (street) /V (Main St) >> ] \r\nendobj\r\n"
              "3 0 obj\r\n[ << /T (form) /Kids 2 0 R >> << /T (agree) /V (Yes) >> << /T (size) /V (M) >> "
              "<< /T (country) /V (fr) >> << /T (langs) /V [ (a) (c) ] >> ] \r\nendobj\r\n",
              bytes.substr(kHeader.size(), bytes.size() - kHeader.size() - kTail.size()));

    const COS::Testing::PeerReaders peers(bytes, "fields.fdf");
    std::string json;
    // qpdf reads FDF as PDF syntax and warns about the header.
    EXPECT_EQ(3, COS::Testing::PeerReaders::Run("qpdf --json=2 --json-key=qpdf '" + peers.Path() + "' 2>/dev/null",
                                                &json));
    for (const char* expected :
         {"\"/Kids\": \"2 0 R\"", "\"/T\": \"u:form\"", "\"/V\": \"u:Main St\"", "\"/V\": \"u:Yes\"",
          "\"/V\": \"u:M\"", "\"/V\": \"u:fr\"", "\"u:a\"", "\"u:c\"", "\"/Fields\": \"3 0 R\""})
        EXPECT_NE(std::string::npos, json.find(expected)) << expected << "\n" << json;
    for (const char* absent : {"u:push", "u:sig"})
        EXPECT_EQ(std::string::npos, json.find(absent)) << absent;
    std::string roots, kids;
    EXPECT_EQ(0, peers.MutoolShow("3", &roots));
    EXPECT_EQ(0, peers.MutoolShow("2", &kids));
    for (const char* expected : {"/Kids 2 0 R", "(agree)", "(Yes)", "(size)", "(M)", "(country)", "(fr)", "(langs)",
                                 "(a)", "(c)"})
        EXPECT_NE(std::string::npos, roots.find(expected)) << expected << "\n" << roots;
    EXPECT_NE(std::string::npos, kids.find("(Main St)")) << kids;
    EXPECT_EQ(std::string::npos, roots.find("(push)"));
}

// A field whose kids are its own widget and a field with its own /T: both
// values go out, the kid's under the parent's /Kids, whichever kid comes
// first.
TEST_F(FDFExportTest, AFieldWithAWidgetAndAKidFieldExportsBoth)
{
    for (const char* kids : {"11 0 R 12 0 R", "12 0 R 11 0 R"}) {
        SCOPED_TRACE(kids);
        const std::vector<FormField::Ptr> fields =
            Choose(FormPdf("10 0 R", "11 0 R 12 0 R",
                           {"<< /FT /Tx /T (mix) /V (a) /Kids [" + std::string(kids) + "] >>",
                            "<< /Parent 10 0 R " + Widget + " >>",
                            "<< /Parent 10 0 R /T (sub) /V (b) " + Widget + " >>"}));
        ASSERT_EQ(2u, fields.size());
        const std::string bytes = Export(fields);
        EXPECT_NE(std::string::npos, bytes.find("[ << /T (sub) /V (b) >> ]")) << bytes;
        EXPECT_NE(std::string::npos, bytes.find("[ << /T (mix) /V (a) /Kids 2 0 R >> ]")) << bytes;
    }
}

TEST_F(FDFExportTest, NamesValuesAndFileEntries)
{
    struct Case {
        const char* name;
        std::string fields;
        std::vector<std::string> objects;
        FDFExport::Options options;
        std::string uri;
        std::string id;
        // The FDF dictionary read back, with the field arrays in place of
        // their references.
        std::string expected;
    };
    FDFExport::Options exclF, withoutValue;
    exclF.ExclFKey = true;
    withoutValue.IncludeNoValueFields = true;
    const std::string text = "<< /FT /Tx /T (a) /V (x) " + Widget + " >>";
    const std::vector<Case> cases = {
        {"F after the last separator", "10 0 R", {text}, {}, "C:\\dir\\b%5Fc.pdf", kIds,
         "<< /F (b%5Fc.pdf) /ID [" + kIds + "] /Fields [<< /T (a) /V (x) >>] >>"},
        {"no separator", "10 0 R", {text}, {}, "name.pdf", "", "<< /F (name.pdf) /Fields [<< /T (a) /V (x) >>] >>"},
        {"ExclFKey and an empty first id", "10 0 R", {text}, exclF, "a/b.pdf", "<> <02>",
         "<< /Fields [<< /T (a) /V (x) >>] >>"},
        {"mapping name before partial name", "10 0 R",
         {"<< /FT /Tx /T (a) /TM (mapped) /V (x) " + Widget + " >>"}, exclF, "", "",
         "<< /Fields [<< /T (mapped) /V (x) >>] >>"},
        {"value held by the parent", "10 0 R",
         {"<< /T (p) /FT /Tx /V (inherited) /Kids [11 0 R] >>", "<< /Parent 10 0 R /T (k) " + Widget + " >>"},
         exclF, "", "", "<< /Fields [<< /T (p) /Kids [<< /T (k) /V (inherited) >>] >>] >>"},
        {"fields without value left out", "10 0 R 11 0 R",
         {"<< /FT /Tx /T (a) " + Widget + " >>", "<< /FT /Btn /Ff 65536 /T (b) " + Widget + " >>"}, exclF, "",
         "", "<< >>"},
        {"fields without value kept by name", "10 0 R 11 0 R",
         {"<< /FT /Tx /T (a) " + Widget + " >>", "<< /FT /Btn /Ff 65536 /T (b) " + Widget + " >>"},
         [] {
             FDFExport::Options o;
             o.ExclFKey = true;
             o.IncludeNoValueFields = true;
             return o;
         }(),
         "", "", "<< /Fields [<< /T (a) >> << /T (b) >>] >>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string annots;
        for (std::size_t i = 0; i < c.objects.size(); ++i)
            if (c.objects[i].find("/Widget") != std::string::npos)
                annots += std::to_string(10 + i) + " 0 R ";
        const std::vector<FormField::Ptr> fields = Choose(FormPdf(c.fields, annots, c.objects, c.id));
        const std::string bytes = Export(fields, c.options, c.uri);
        // Resolve the field arrays so that the whole dictionary compares.
        const boost::shared_ptr<std::string> data(new std::string(bytes));
        IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
        COS::Forms fdf(stream, false, nullptr);
        std::function<void(COS::Object&)> resolve = [&](COS::Object& object) {
            for (std::size_t j = 0; j < object.dictionary.Size(); ++j) {
                COS::ObjectPtr value = object.dictionary[j].value;
                if (value->type == COS::Object::Reference)
                    *value = *fdf.GetObject(value->id);
                resolve(*value);
            }
            for (std::size_t j = 0; j < object.array.Size(); ++j)
                resolve(*object.array[j]);
        };
        COS::ObjectPtr dictionary = fdf.GetObject(fdf.GetCatalogObjID())->dictionary.Get("FDF");
        resolve(*dictionary);
        EXPECT_EQ(*COS::Testing::Parse(c.expected), *dictionary);
    }
}

TEST_F(FDFExportTest, DamagedTreesAreLeftOutAndEmbeddingFails)
{
    // The tree loops below the root (object 11 is its own kid); the chosen
    // field is object 12. The repeated node is left out and the chosen field
    // exported under its parents.
    m_Doc = OpenBytes(FormPdf("10 0 R", "12 0 R",
                              {"<< /T (a) /Kids [11 0 R] >>", "<< /T (b) /Parent 10 0 R /Kids [12 0 R 11 0 R] >>",
                               "<< /FT /Tx /T (c) /V (x) /Parent 11 0 R " + Widget + " >>"}));
    const Core::Ptr core = m_Doc->GetCore();
    const FormField::FieldHandle terminal(core->DocumentADP.GetObjectPtr(COS::ObjID(12, 0)));
    FormField::Ptr field;
    ASSERT_EQ("", LastCode([&] { field = FormField::Create(core, core->PageList()[0], terminal, terminal); }));
    std::string output;
    EXPECT_EQ("", LastCode([&] { FDFExport(core, {}).WriteFDFObject("", {field}, output); }));
    ASSERT_TRUE(FdfDictionary(output));
    for (const char* part : {"(a)", "(b)", "(c)", "(x)"})
        EXPECT_NE(output.find(part), std::string::npos) << part;
    output.clear();

    Choose(FormPdf("10 0 R", "10 0 R", {"<< /FT /Tx /T (a) /V (x) " + Widget + " >>"}));
    FDFExport::Options embed;
    embed.EmbedForm = true;
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastCode([&] { FDFExport(m_Doc->GetCore(), embed).WriteFDFObject("", {}, output); }));
    EXPECT_EQ("", output);
    // No chosen field: a catalog without "Fields".
    EXPECT_EQ(*COS::Testing::Parse("<< /F () /ID [" + kIds + "] >>"), *FdfDictionary(Export({}, {}, "")));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
