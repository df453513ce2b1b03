// Pages told from their bytes (Document::IsPlainPageInFile): only where the
// read would give a plain page without a word, in the file or in an object
// stream.
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/cos/xref/CrossRefTable.h"

#include <filesystem>

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

class PlainPageTest : public WarningsTest {};

// Objects 3 to 12 in the file, 13 to 22 the same in an object stream; 3 and
// 11 are told pages.
const std::vector<std::pair<ObjNo, std::string>> kObjects = {
    {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Gone 99 0 R >>"},
    {4, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
    {5, "<< /Type /Page /Kids [3 0 R] >>"},
    {6, "<< /Type /Page /X <7a z7> >>"},
    {7, "<< /Type 8 0 R >>"},
    {8, "/Page"},
    {9, "<< /Parent 2 0 R >>"},
    // The read keeps the last value of a repeated key, without a word.
    {11, "<< /Type /Page /Resources << /XObject << /I1 4 0 R /I1 4 0 R >> >> /Rotate 0 /Rotate 90 >>"},
    {12, "<< /Type /Page /Type /Page >>"},
};

std::string TestFile()
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [3 0 R 13 0 R] /Count 2 >>");
    for (const auto& object : kObjects)
        pdf.Obj(object.first, object.second);
    pdf.Stream(10, "/Type /Page", "");
    std::vector<std::pair<ObjNo, std::string>> packed;
    for (const auto& object : kObjects)
        packed.emplace_back(object.first + 10, object.second);
    pdf.ObjStm(30, packed);
    return pdf.XRefStream(31, "/Size 32 /Root 1 0 R").Text();
}

} // namespace

TEST_F(PlainPageTest, OnlyPagesTheReadGivesPlainly)
{
    const boost::shared_ptr<Document> doc = OpenBytes(TestFile());
    for (const ObjNo shift : {0u, 10u}) {
        for (const ObjNo page : {3u, 11u})
            EXPECT_TRUE(doc->IsPlainPageInFile(ObjID(page + shift, 0))) << page + shift;
        for (const ObjNo other : {4u, 5u, 6u, 7u, 8u, 9u, 12u})
            EXPECT_FALSE(doc->IsPlainPageInFile(ObjID(other + shift, 0))) << other + shift;
        EXPECT_FALSE(doc->IsPlainPageInFile(ObjID(3 + shift, 1))) << "another generation";
    }
    EXPECT_FALSE(doc->IsPlainPageInFile(ObjID(10, 0))) << "a stream";
    EXPECT_FALSE(doc->IsPlainPageInFile(ObjID(99, 0))) << "no such object";
    EXPECT_FALSE(doc->IsPlainPageInFile(ObjID(1, 0)));
    EXPECT_TRUE(Warnings().empty()) << "telling warns of nothing, not even of object 6's damage";
}

// Every object of the test files that is told a plain page reads as one,
// without a warning.
TEST_F(PlainPageTest, ToldPagesReadAsPlainPagesInTestFiles)
{
    std::size_t told = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QVT_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".pdf")
            continue;
        boost::shared_ptr<Document> doc;
        try {
            doc = OpenBytes(ReadFile(entry.path().string()));
        } catch (const CEL::Errors&) {
            continue;
        }
        std::vector<ObjID> ids;
        doc->GetCRT().GetExisting(ids, 0, 0);
        for (const ObjID& id : ids) {
            const ObjNo number = id.objNo;
            if (!doc->IsPlainPageInFile(id))
                continue;
            ++told;
            Warnings().clear();
            const ObjectPtr object = doc->ReadIndirectObject(id);
            ASSERT_EQ(Object::Dictionary, object->type) << entry.path() << " " << number;
            const ConstObjectPtr type = object->dictionary.Get("Type");
            ASSERT_TRUE(type && type->type == Object::Name) << entry.path() << " " << number;
            EXPECT_EQ("Page", type->text);
            EXPECT_FALSE(object->dictionary.Get("Kids"));
            EXPECT_TRUE(Warnings().empty()) << entry.path() << " " << number;
        }
    }
    EXPECT_GT(told, 20u);
}

// Streams told from their bytes (Document::IsPlainStreamInFile) and taken
// as text for a copy (Document::FindPlainText): only a stream outside object
// streams whose read takes its /Length as it stands, direct or naming an
// integer object of the file, without a word.
TEST_F(PlainPageTest, OnlyStreamsTheReadGivesPlainly)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.Stream(3, "/Filter /FlateDecode", "abc");
    pdf.Obj(4, "<< /Length 3 >>\nstream\nabcdef\nendstream");
    pdf.Obj(5, "<< /Length 6 0 R /Filter /FlateDecode >>\nstream\nabc\nendstream").Obj(6, "3");
    pdf.Obj(7, "[3 0 R]").Obj(8, "<< /Length 3 >>");
    pdf.Obj(9, "<< /Length 3 /Length 3 >>\nstream\nabc\nendstream");
    pdf.ObjStm(20, {{10, "<< /Length 3 >>"}, {11, "3"}});
    // Lengths named by reference that the read does not take as they stand.
    const std::string data = "\nstream\nabc\nendstream";
    pdf.Obj(12, "<< /Length 13 0 R >>" + data).Obj(13, "2");
    pdf.Obj(14, "<< /Length 99 0 R >>" + data);
    pdf.Obj(15, "<< /Length 16 0 R >>" + data).Obj(16, "/Three");
    pdf.Obj(17, "<< /Length 11 0 R >>" + data);
    pdf.Obj(18, "<< /Length 18 0 R >>" + data);
    pdf.Obj(19, "<< /Length 21 0 R >>" + data).Obj(21, "6 0 R");
    pdf.Obj(22, "<< /Length 23 0 R >>" + data).Obj(23, "3 % three\n");
    pdf.Obj(24, "<< /Length 25 0 R >>" + data).Obj(25, "3 4");
    pdf.Obj(26, "<< /Length 27 1 R >>" + data).Obj(27, "3");
    const boost::shared_ptr<Document> doc = OpenBytes(pdf.XRefStream(30, "/Size 31 /Root 1 0 R").Text());
    const struct {
        ObjNo number;
        bool plain;
        const char* what;
    } kCases[] = {
        {3, true, "a clean stream"},
        {4, false, "a /Length that ends the data before \"endstream\""},
        {5, true, "a /Length naming an integer object"},
        {7, false, "an array"},
        {8, false, "a dictionary"},
        {9, false, "a repeated key"},
        {10, false, "in an object stream"},
        {99, false, "no such object"},
        {12, false, "a named length that ends the data before \"endstream\""},
        {14, false, "a named length that is missing"},
        {15, false, "a named length that is no number"},
        {17, false, "a named length in an object stream"},
        {18, false, "a length naming the stream itself"},
        {19, false, "a named length that is a reference"},
        {22, false, "a named length followed by a comment"},
        {24, false, "a named length followed by another number"},
        {26, false, "a named length of another generation"},
    };
    // A copy takes the same streams' texts (and the texts of the array and
    // the dictionaries), a named length given as the data's length in its
    // place.
    PlainText text;
    for (const auto& c : kCases) {
        EXPECT_EQ(c.plain, doc->IsPlainStreamInFile(ObjID(c.number, 0))) << c.what;
        EXPECT_EQ(c.plain, doc->FindPlainText(ObjID(c.number, 0), text, true) && text.stream) << c.what;
    }
    EXPECT_FALSE(doc->IsPlainStreamInFile(ObjID(3, 1))) << "another generation";
    EXPECT_TRUE(Warnings().empty()) << "telling warns of nothing, not even of the damaged streams";
    for (const ObjNo told : {3u, 5u}) {
        Warnings().clear();
        EXPECT_EQ(Object::Stream, doc->ReadIndirectObject(ObjID(told, 0))->type) << told;
        EXPECT_TRUE(Warnings().empty()) << told;
    }
    ASSERT_TRUE(doc->FindPlainText(ObjID(5, 0), text, true));
    std::string copy;
    RenumberPlainText(text, [](ObjID& id) { return ++id.objNo != 0; }, copy);
    EXPECT_EQ(copy, "<< /Length 3 /Filter /FlateDecode >> stream\nabc\nendstream\n");
}
