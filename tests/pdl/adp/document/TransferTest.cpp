// Copying object closures between typed documents: a page with its
// annotations, contents and resources stopped at the page tree, roots that
// refer to each other or are excluded, missing and unreadable objects,
// repeated roots, direct roots, source objects in their unsaved form (left
// untouched), undo of a copy, and a copy saved and read by qpdf.
#include "pdl/adp/TypedSaveSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DocumentInspector;
typedef ADP::Memory::SwapablePtr<ADP::Memory::Swapable> AnyPtr;
typedef std::vector<AnyPtr> Handles;

namespace {

// Catalog 1, pages 2 with pages 3 and 7, annotation 4 pointing back at page 3,
// contents 5 (ASCIIHex), font 6, information 8, an unreadable object 9 that
// the font refers to, and a stream 10 behind a Crypt filter.
std::string Source()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [4 0 R] /Contents 5 0 R "
                "/Resources << /Font << /F1 6 0 R >> >> >>")
        .Obj(4, "<< /Type /Annot /P 3 0 R /Nested [<< /Deep [6 0 R] >>] >>")
        .Stream(5, "/Filter /ASCIIHexDecode", "48656c6c6f>")
        .Obj(6, "<< /Type /Font /Broken 9 0 R >>")
        .Obj(7, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(8, "<< /Producer (test) >>")
        .Obj(9, "<< /Unterminated [ 1 2")
        .Stream(10, "/Filter [/Crypt /ASCIIHexDecode]", "48656c6c6f>")
        .XRef("/Size 11 /Root 1 0 R /Info 8 0 R");
    return pdf.Text();
}

// A dictionary whose serialization shares its values with the typed object.
class SharingDict : public TestDict {
public:
    using TestDict::TestDict;
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr object(new COS::Object());
        object->MakeDictionary();
        for (std::size_t i = 0; i < m_Object.dictionary.Size(); ++i)
            object->dictionary.Set(m_Object.dictionary[i].key, m_Object.dictionary[i].value);
        return object;
    }
};
typedef ADP::Memory::SwapablePtr<SharingDict> SharingDictPtr;

class Transfer : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        m_Source = OpenBytes(Source(), 0);
        m_Target.reset(new ADP::Document(2));
    }
    void TearDown() override
    {
        m_Source.reset();
        m_Target.reset();
        AdpTest::TearDown();
    }

    AnyPtr Indirect(COS::ObjNo n) { return AnyPtr(m_Source->GetObjectPtr(Ref(n))); }
    // The document level and the page tree, as a page copy excludes them.
    Handles PageCopyExclusions() { return {Indirect(1), Indirect(8), Indirect(2), Indirect(7)}; }

    COS::ObjectPtr Copy(const COS::ObjID& id) { return m_Target->GetCOSObject(id, false); }
    // A null dictionary value is not written, so a stored copy lacks the key.
    static bool IsNull(const COS::ConstObjectPtr& value) { return !value || value->type == COS::Object::Null; }
    static COS::ObjID RefAt(const COS::ConstObjectPtr& value)
    {
        EXPECT_TRUE(value && value->type == COS::Object::Reference);
        return value ? value->id : COS::ObjID();
    }

    std::unique_ptr<ADP::Document> m_Source;
    std::unique_ptr<ADP::Document> m_Target;
};

// A Crypt filter names the source's encryption: it is never copied. Here,
// without encryption, it passes the data through, and the copy keeps the
// bytes and the other filters.
TEST_F(Transfer, ACryptFilterIsNeverCopied)
{
    std::vector<ADP::Memory::ObjRepPtr> result;
    m_Target->TransferObjs(*m_Source, PageCopyExclusions(), {Indirect(10)}, result, nullptr);
    ASSERT_EQ(result.size(), 1u);
    const COS::ObjectPtr copy = Copy(result[0].GetRef()->m_ObjID);
    ASSERT_EQ(COS::Object::Stream, copy->type);
    EXPECT_EQ("48656c6c6f>", copy->text);
    const COS::ConstObjectPtr filter = copy->dictionary.Get("Filter");
    ASSERT_TRUE(filter && filter->type == COS::Object::Array);
    ASSERT_EQ(1u, filter->array.Size());
    EXPECT_EQ("ASCIIHexDecode", filter->array[0]->text);
}

TEST_F(Transfer, APageIsCopiedWithItsClosureUpToThePageTree)
{
    std::vector<ADP::Memory::ObjRepPtr> result;
    m_Target->TransferObjs(*m_Source, PageCopyExclusions(), {Indirect(3)}, result, nullptr);
    ASSERT_EQ(result.size(), 1u);
    const ADP::Memory::SwapableRef& record = *result[0].GetRef();
    EXPECT_TRUE(record.m_Modified);
    EXPECT_FALSE(record.m_Object);

    const COS::ObjectPtr page = Copy(record.m_ObjID);
    const COS::Dictionary& entries = page->dictionary;
    EXPECT_TRUE(IsNull(entries.Get("Parent")));
    const COS::ObjID annotID = RefAt(entries.Get("Annots")->array[0]);
    const COS::ObjID contentsID = RefAt(entries.Get("Contents"));
    const COS::ObjID fontID = RefAt(entries.Get("Resources")->dictionary.Get("Font")->dictionary.Get("F1"));
    // Numbers in the order of first sight; the root's own comes after its
    // references, since nothing met before referred to it.
    EXPECT_LT(annotID.objNo, contentsID.objNo);
    EXPECT_LT(contentsID.objNo, fontID.objNo);
    EXPECT_LT(fontID.objNo, record.m_ObjID.objNo);

    // The annotation refers back to the copied page; a direct array inside a
    // direct dictionary is rewritten too.
    const COS::ObjectPtr annot = Copy(annotID);
    EXPECT_EQ(RefAt(annot->dictionary.Get("P")), record.m_ObjID);
    EXPECT_EQ(RefAt(annot->dictionary.Get("Nested")->array[0]->dictionary.Get("Deep")->array[0]), fontID);
    // Stream data comes as it is encoded, with its filter.
    const COS::ObjectPtr contents = Copy(contentsID);
    EXPECT_EQ(contents->text, "48656c6c6f>");
    ASSERT_TRUE(contents->dictionary.Get("Filter"));
    EXPECT_EQ(contents->dictionary.Get("Filter")->text, "ASCIIHexDecode");
    // An object that cannot be read is there as a null object, and the
    // reference to it refers to that object.
    const COS::ObjID brokenID = RefAt(Copy(fontID)->dictionary.Get("Broken"));
    EXPECT_EQ(Copy(brokenID)->type, COS::Object::Null);

    // The source is not changed.
    EXPECT_FALSE(m_Source->IsModified());

    // The copy saves, and qpdf reads it.
    BuildPages(*m_Target);
    const std::string path = TempPath("copy.pdf");
    m_Target->SaveTo(NewFileStream(path), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    EXPECT_EQ(QpdfObject(path, contentsID.objNo, true), "Hello");
}

TEST_F(Transfer, RootsThatReferToEachOtherOrAreExcluded)
{
    std::vector<ADP::Memory::ObjRepPtr> result;
    Handles excluded = PageCopyExclusions();
    excluded.push_back(Indirect(6));
    m_Target->TransferObjs(*m_Source, excluded, {Indirect(3), Indirect(4), Indirect(6)}, result, nullptr);
    ASSERT_EQ(result.size(), 3u);
    const COS::ObjectPtr page = Copy(result[0].GetRef()->m_ObjID);
    // The other root's copy, not a second one.
    EXPECT_EQ(RefAt(page->dictionary.Get("Annots")->array[0]), result[1].GetRef()->m_ObjID);
    EXPECT_EQ(RefAt(Copy(result[1].GetRef()->m_ObjID)->dictionary.Get("P")), result[0].GetRef()->m_ObjID);
    // An excluded root is copied, but references to it are null.
    EXPECT_EQ(Copy(result[2].GetRef()->m_ObjID)->dictionary.Get("Type")->text, "Font");
    EXPECT_TRUE(IsNull(page->dictionary.Get("Resources")->dictionary.Get("Font")->dictionary.Get("F1")));
}

TEST_F(Transfer, RepeatedAndDirectRoots)
{
    TestDictPtr direct(new TestDict());
    direct->m_Object.dictionary.Set("Font", COS::ObjectPtr(new COS::Object(COS::ObjID(6, 0))));
    const AnyPtr directRoot(direct);
    std::vector<ADP::Memory::ObjRepPtr> result;
    m_Target->TransferObjs(*m_Source, {}, {Indirect(6), Indirect(6), directRoot, directRoot}, result, nullptr);
    ASSERT_EQ(result.size(), 4u);
    // An indirect root twice: two entries of one copy; a direct one: two copies.
    EXPECT_EQ(result[0].GetRef(), result[1].GetRef());
    EXPECT_NE(result[2].GetRef()->m_ObjID, result[3].GetRef()->m_ObjID);
    EXPECT_EQ(RefAt(Copy(result[2].GetRef()->m_ObjID)->dictionary.Get("Font")), result[0].GetRef()->m_ObjID);
    EXPECT_EQ(RefAt(Copy(result[3].GetRef()->m_ObjID)->dictionary.Get("Font")), result[0].GetRef()->m_ObjID);
    // The direct root keeps its own reference to the source's number.
    EXPECT_EQ(direct->m_Object.dictionary.Get("Font")->id, COS::ObjID(6, 0));

    std::vector<ADP::Memory::ObjRepPtr> untouched = result;
    EXPECT_EQ(LastCode([&] { m_Target->TransferObjs(*m_Source, {}, {}, untouched, nullptr); }),
              Code(ERR_WRONG_PARAM));
    EXPECT_EQ(untouched.size(), 4u);
}

TEST_F(Transfer, ChangedSourceObjectsAreCopiedAsTheyAreNowAndStayAsTheyAre)
{
    SharingDictPtr annot = m_Source->GetObjectPtr(Ref(4));
    annot.MarkModified();
    annot->Set("Changed", 1);
    annot->m_Object.dictionary.Set("Gone", Reference(COS::ObjID(99, 0)));
    annot->m_Object.dictionary.Set("Font", Reference(COS::ObjID(6, 0)));
    std::vector<ADP::Memory::ObjRepPtr> result;
    m_Target->TransferObjs(*m_Source, PageCopyExclusions(), {AnyPtr(annot)}, result, nullptr);
    ASSERT_EQ(result.size(), 1u);
    const COS::ObjectPtr copy = Copy(result[0].GetRef()->m_ObjID);
    EXPECT_EQ(copy->dictionary.Get("Changed")->text, "1");
    EXPECT_TRUE(IsNull(copy->dictionary.Get("Gone")));
    EXPECT_EQ(Copy(RefAt(copy->dictionary.Get("Font")))->dictionary.Get("Type")->text, "Font");
    EXPECT_EQ(Copy(RefAt(copy->dictionary.Get("P")))->dictionary.Get("Type")->text, "Page");
    // The typed object shares the values it serialized; they still refer to
    // the source's numbers.
    EXPECT_EQ(annot->m_Object.dictionary.Get("P")->id, COS::ObjID(3, 0));
    EXPECT_EQ(annot->m_Object.dictionary.Get("Font")->id, COS::ObjID(6, 0));
    EXPECT_EQ(annot->m_Object.dictionary.Get("Gone")->type, COS::Object::Reference);
}

// A page whose annotations lie in the file, or the same objects in an object
// stream, whose plain texts are copied as they stand but for their
// references: a null entry, references to an excluded page and to a missing
// object, strings and numbers of several forms; the texts the copy takes
// otherwise (an escape in a name, a comment, a repeated key, a stray closer)
// are read into objects. Two content streams give their lengths by integer
// objects, one of which an annotation names too. In the file and each after
// a comment, every object is read into objects.
enum class Placing { Read, InTheFile, Packed };

std::string PackedSource(Placing placing)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 7 0 R] /Count 2 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [4 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
                "/Contents [16 0 R 18 0 R] >>")
        .Obj(7, "<< /Type /Page /Parent 2 0 R >>");
    const std::string read = placing == Placing::Read ? "% read\n" : "";
    pdf.Obj(16, read + "<</Length 17 0 R>>\nstream\nabc\nendstream")
        .Obj(18, read + "<< /Length 19 0 R /Filter /ASCIIHexDecode >>\nstream\n41>\nendstream");
    const std::vector<std::pair<COS::ObjNo, std::string>> objects = {
        {4, "<</Type/Annot/P 3 0 R/Q 7 0 R/Arr[7 0 R 99 0 R 6 0 R null]/Nul null/Gone 99 0 R"
            "/S(a\\(b\\)\\\\ \\101\\n)/H<4865>/N -1.5/B true/Deep<</D[6 0 R 1 0 R]/E 15 0 R>>>>"},
        {6, "[/Font 4 0 R 0 0 R]"},
        {11, "<< /Name /A#20B /F 6 0 R >>"},
        {12, "<< /A 1 % a comment\n /F 6 0 R >>"},
        {13, "<< /A 1 /A 6 0 R >>"},
        {14, "<< /A [1 2 >> /F 6 0 R >>"},
        {15, "<< /Last 6 0 R /L 19 0 R >>"},
        {17, "3"},
        {19, "3"},
    };
    if (placing == Placing::Packed)
        pdf.ObjStm(20, objects);
    else
        for (const auto& object : objects)
            pdf.Obj(object.first, read + object.second);
    return pdf.XRefStream(21, "/Size 22 /Root 1 0 R").Text();
}

TEST_F(Transfer, PlainTextsAreCopiedAsTheObjectsReadFromThem)
{
    std::string saved[3];
    for (const Placing placing : {Placing::Read, Placing::InTheFile, Placing::Packed}) {
        const int variant = static_cast<int>(placing);
        SCOPED_TRACE(variant);
        m_Source = OpenBytes(PackedSource(placing), 0);
        m_Target.reset(new ADP::Document(2));
        std::vector<ADP::Memory::ObjRepPtr> result;
        m_Target->TransferObjs(*m_Source, {Indirect(1), Indirect(2), Indirect(7)}, {Indirect(3)}, result, nullptr);
        ASSERT_EQ(result.size(), 1u);
        const COS::ObjectPtr page = Copy(result[0].GetRef()->m_ObjID);
        const COS::ObjectPtr annot = Copy(RefAt(page->dictionary.Get("Annots")->array[0]));
        EXPECT_EQ(RefAt(annot->dictionary.Get("P")), result[0].GetRef()->m_ObjID);
        for (const char* gone : {"Q", "Nul", "Gone"})
            EXPECT_FALSE(annot->dictionary.Get(gone)) << gone;
        const COS::ObjectPtr array = annot->dictionary.Get("Arr");
        ASSERT_EQ(array->array.Size(), 4u);
        EXPECT_TRUE(IsNull(array->array[0]) && IsNull(array->array[1]) && IsNull(array->array[3]));
        EXPECT_EQ(annot->dictionary.Get("S")->text, "a(b)\\ A\n");
        EXPECT_EQ(Copy(RefAt(page->dictionary.Get("Annots")->array[1]))->dictionary.Get("Name")->text, "A B");
        // The streams keep their data and filters with their lengths in
        // place; the length object that only a stream names is not copied.
        const COS::ObjectPtr contents = page->dictionary.Get("Contents");
        ASSERT_EQ(contents->array.Size(), 2u);
        const COS::ObjectPtr plain = Copy(RefAt(contents->array[0]));
        const COS::ObjectPtr filtered = Copy(RefAt(contents->array[1]));
        EXPECT_EQ(plain->text, "abc");
        EXPECT_EQ(filtered->text, "41>");
        EXPECT_EQ(filtered->dictionary.Get("Filter")->text, "ASCIIHexDecode");
        const COS::ObjectPtr named = Copy(RefAt(annot->dictionary.Get("Deep")->dictionary.Get("E")));
        EXPECT_EQ(Copy(RefAt(named->dictionary.Get("L")))->ToInt(), 3);
        BuildPages(*m_Target);
        const std::string path = TempPath("copy-" + std::to_string(variant) + ".pdf");
        m_Target->SaveTo(NewFileStream(path), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        saved[variant] = ReadFile(path);
    }
    // The saved files hold the same objects under the same numbers.
    const boost::shared_ptr<COS::Document> read = COS::Testing::OpenBytes(saved[0]);
    std::vector<COS::ObjID> ids;
    read->GetExistingIndirectObjects(ids, 0, 0);
    std::size_t integers = 0;
    for (const COS::ObjID& id : ids)
        integers += read->ReadIndirectObject(id)->type == COS::Object::Numeric;
    EXPECT_EQ(integers, 1u);
    for (int variant = 1; variant < 3; ++variant) {
        const boost::shared_ptr<COS::Document> other = COS::Testing::OpenBytes(saved[variant]);
        std::vector<COS::ObjID> otherIDs;
        other->GetExistingIndirectObjects(otherIDs, 0, 0);
        EXPECT_EQ(ids, otherIDs) << variant;
        for (const COS::ObjID& id : ids) {
            if (id == read->GetDocInfoObjID())
                continue;
            EXPECT_TRUE(read->ReadIndirectObject(id)->IsEqual(*other->ReadIndirectObject(id)))
                << variant << " " << id.objNo;
        }
    }
}

// Within one document, the copies refer to the shared objects as they are
// (font 4, which names the missing number 6, the first a copy would get):
// none is copied, and no copy takes a number a shared object names.
TEST_F(Transfer, SharedObjectsAreReferredToAsTheyAre)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources << /Font << /F1 4 0 R >> >> >>")
        .Obj(4, "<< /Type /Font /X 6 0 R >>")
        .Stream(5, "", "BT ET")
        .XRef("/Size 6 /Root 1 0 R");
    std::unique_ptr<ADP::Document> doc = OpenBytes(pdf.Text(), 0);
    ADP::Document::TransferLinks links;
    links.Shared = {COS::ObjID(4, 0)};
    links.Asked = {COS::ObjID(4, 0), COS::ObjID(5, 0)};
    std::vector<ADP::Memory::ObjRepPtr> result;
    doc->TransferObjs(*doc, {AnyPtr(doc->GetObjectPtr(Ref(1))), AnyPtr(doc->GetObjectPtr(Ref(2)))},
                      {AnyPtr(doc->GetObjectPtr(Ref(3)))}, result, nullptr, nullptr, &links);
    ASSERT_EQ(result.size(), 1u);
    const COS::ObjectPtr page = doc->GetCOSObject(result[0].GetRef()->m_ObjID, false);
    EXPECT_EQ(RefAt(page->dictionary.Get("Resources")->dictionary.Get("Font")->dictionary.Get("F1")), COS::ObjID(4, 0));
    const COS::ObjID contents = RefAt(page->dictionary.Get("Contents"));
    EXPECT_NE(contents, COS::ObjID(5, 0));
    // Only the copied one of the asked objects is reported.
    ASSERT_EQ(links.Copies.size(), 1u);
    EXPECT_EQ(links.Copies.at(COS::ObjID(5, 0)), contents);
    EXPECT_NE(result[0].GetRef()->m_ObjID.objNo, 6u);
    EXPECT_NE(contents.objNo, 6u);

    // Between two documents nothing can be shared.
    EXPECT_EQ(LastCode([&] {
                  m_Target->TransferObjs(*doc, {}, {AnyPtr(doc->GetObjectPtr(Ref(3)))}, result, nullptr, nullptr,
                                         &links);
              }),
              Code(ERR_WRONG_PARAM));
}

TEST_F(Transfer, ACopyIsUndoneWithItsSnapshot)
{
    EXPECT_EQ(m_Target->TakeSnapshot(), 1u);
    std::vector<ADP::Memory::ObjRepPtr> result;
    m_Target->TransferObjs(*m_Source, PageCopyExclusions(), {Indirect(3)}, result, nullptr);
    TestDictPtr page(result[0]);
    EXPECT_EQ(page->Text("Type"), "Page");

    m_Target->Undo(true);
    EXPECT_EQ(LastCode([&] { page.operator->(); }), Code(ERR_PDF_STRUCTURE));
    EXPECT_EQ(m_Target->GetRedoSteps(), 1u);
    m_Target->Redo();
    EXPECT_EQ(page->Text("Type"), "Page");
}

} // namespace

} // namespace QVT_UNITY_ID
