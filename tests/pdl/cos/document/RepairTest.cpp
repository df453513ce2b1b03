// Rebuilding the table by scanning, and a table of damaged files (built here
// or taken from the corpus) with the outcome each must give.
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/xref/CrossRefTable.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

class RepairTest : public DocumentTest {
protected:
    static std::vector<ObjID> InUse(const Document& doc)
    {
        std::vector<ObjID> ids;
        doc.GetExistingIndirectObjects(ids, 0, 0);
        if (!doc.IsDocInfoInFile())
            ids.erase(std::remove(ids.begin(), ids.end(), doc.GetDocInfoObjID()), ids.end());
        return ids;
    }
};

TEST_F(RepairTest, FileWithoutCrossReferenceDataIsScanned)
{
    const std::string text = "%PDF-1.4\n"
                             "1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                             "2 0 obj<< /V (dict right after obj) >>endobj\n"
                             "3  2   obj\n[1 2]\nendobj\n"
                             "4 0 obj(no white space before the string)endobj\n"
                             "5 0obj\n(no white space before obj)\nendobj\n"
                             "6 0 obj/Name\nendobj\n"
                             "%7 0 obj\n(behind a comment sign)\nendobj\n"
                             "trailer\n<< /Root 1 0 R /Size 8 >>\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
        EXPECT_EQ(-1, doc->GetCRT().GetLastOffset());
    EXPECT_EQ(ObjID(1, 0), doc->GetCatalogObjID());
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}, {3, 2}, {6, 0}, {7, 0}}), InUse(*doc));
    for (const CRTEntry& e : doc->GetCRT().Entries())
        EXPECT_TRUE(e.IsModified()) << e.m_ID.objNo;
    EXPECT_EQ("dict right after obj", doc->ReadIndirectObject(ObjID(2, 0))->dictionary.Get("V")->text);
    EXPECT_EQ(2u, doc->ReadIndirectObject(ObjID(3, 2))->array.Size());
    EXPECT_EQ("behind a comment sign", doc->ReadIndirectObject(ObjID(7, 0))->text)
        << "comments are not skipped by the scan";
}

TEST_F(RepairTest, LaterDefinitionsWinAndOnlyTheLastUsableTrailerCounts)
{
    const std::string text = "%PDF-1.4\n"
                             "1 0 obj\n<< /Type /Catalog /V (first) >>\nendobj\n"
                             "2 0 obj\n(old)\nendobj\n"
                             "trailer\n<< /Root 1 0 R /Info 2 0 R >>\n"
                             "2 3 obj\n(new)\nendobj\n"
                             "5 0 obj\n<< /Type /Catalog /V (second) >>\nendobj\n"
                             "trailer<< /Root 5 0 R >>\n"
                             "%%EOF\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ(ObjID(1, 0), doc->GetCatalogObjID()) << "\"trailer<<\" is not usable";
    EXPECT_EQ("new", doc->ReadIndirectObject(ObjID(2, 3))->text);
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(ObjID(2, 0)));
    // Object 2 now being of another generation, the information dictionary
    // the trailer names gets a number of its own, and reads as the default.
    EXPECT_NE(2u, doc->GetDocInfoObjID().objNo);
    EXPECT_TRUE(doc->ReadIndirectObject(doc->GetDocInfoObjID())->dictionary.Get("Producer"))
        << "the default information";
}

// The last trailer gives what it has; what it lacks comes from earlier ones,
// as in a linearized file whose last trailer holds /Size alone.
TEST_F(RepairTest, EntriesTheLastTrailerLacksComeFromEarlierOnes)
{
    const std::string text = "%PDF-1.4\n"
                             "1 0 obj\n<< /Type /Catalog /Pages 3 0 R >>\nendobj\n"
                             "2 0 obj\n<< /Title (earlier) >>\nendobj\n"
                             "3 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                             "trailer\n<< /Root 1 0 R /Info 2 0 R /ID [<00112233445566778899aabbccddeeff> <ffeeddccbbaa99887766554433221100>] >>\n"
                             "4 0 obj\n<< /Title (latest) >>\nendobj\n"
                             "trailer\n<< /Info 4 0 R /ID [<ffeeddccbbaa99887766554433221100> <00112233445566778899aabbccddeeff>] >>\n"
                             "trailer\n<< /Size 5 >>\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ(ObjID(1, 0), doc->GetCatalogObjID());
    EXPECT_EQ(ObjID(4, 0), doc->GetDocInfoObjID()) << "the latest trailer that has one";
    std::string first, second;
    doc->GetID(first, second);
    EXPECT_EQ(static_cast<char>(0xff), first.at(0));
    EXPECT_EQ('\0', second.at(0));
}

TEST_F(RepairTest, ObjectsInsideObjectStreamsAreIndexed)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").ObjStm(6, {{4, "(four)"}, {5, "(five, old)"}}).Obj(5, "(five, new)");
    pdf.ObjStm(7, {{9, "(nine, old)"}}).ObjStm(10, {{9, "(nine, new)"}});
    pdf.XRefStream(8, "/Size 11 /Root 1 0 R");
    std::string text = pdf.Text();
    text.replace(text.rfind("startxref"), 9, "startxreF");
    text += "trailer\n<< /Root 1 0 R >>\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    // Stream 7 no longer holds a live object: like in any table, only the
    // object streams that entries name are hidden, and every cross-reference
    // stream.
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {4, 0}, {5, 0}, {7, 0}, {9, 0}}), InUse(*doc));
    EXPECT_EQ("four", doc->ReadIndirectObject(ObjID(4, 0))->text);
    EXPECT_EQ("five, new", doc->ReadIndirectObject(ObjID(5, 0))->text) << "the later definition wins";
    EXPECT_EQ("nine, new", doc->ReadIndirectObject(ObjID(9, 0))->text) << "the later object stream wins";
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(6, 0)); }))
        << "object streams are hidden as in any table";
}

// Without any trailer data the objects tell what they are: the catalog is
// the last one whose /Pages leads to a page tree, the information dictionary
// the last one with producer data and no parent (outline items have one).
TEST_F(RepairTest, WithoutTrailerDataObjectsAreRecognised)
{
    const std::string text = "%PDF-1.4\n"
                             "1 0 obj\n<< /Type /Catalog /Pages 3 0 R >>\nendobj\n"
                             "2 0 obj\n<< /Producer (maker) /CreationDate (D:2020) >>\nendobj\n"
                             "3 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n"
                             "4 0 obj\n<< /Type /Catalog /Pages 9 0 R >>\nendobj\n"
                             "5 0 obj\n<< /Title (item) /Creator (x) /Parent 6 0 R >>\nendobj\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ(ObjID(1, 0), doc->GetCatalogObjID()) << "catalog 4 leads to no page tree";
    EXPECT_EQ(ObjID(2, 0), doc->GetDocInfoObjID());
    EXPECT_FALSE(doc->IsEncrypted());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([] { OpenBytes("%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"); }))
        << "no catalog with pages";
}

TEST_F(RepairTest, TrailerAtTheVeryEndsOfTheFile)
{
    // No byte after the keyword: the stream refuses the read.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { OpenBytes("%PDF-1.4\n1 0 obj\n<< >>\nendobj\ntrailer"); }));
    // A trailer that does not parse is passed over: then no catalog is left.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([] { OpenBytes("%PDF-1.4\n1 0 obj\n<< >>\nendobj\ntrailer\n"); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([] { OpenBytes("%PDF-1.4\n1 0 obj\n<< >>\nendobj\n"); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([] { OpenBytes("%PDF-1.4\n1 0 obj\n<< >>\nendobj\n", true); }))
        << "strict: no startxref";
}

// Damaged variants of one incrementally updated file, and what opening
// each of them must give.
struct DamageCase {
    const char* name;
    PdfText (*base)();
    std::string (*damage)(const PdfText& pdf);
    std::string expectedError;  // empty: opens
    bool repaired;
    const char* textOfObject2;  // expected /V of object 2 when it opens
};

PdfText SingleSectionFile()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 3 0 R >>")
        .Obj(2, "<< /V (new) >>")
        .Obj(3, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(4, "<< /V (added) >>")
        .XRef("/Size 5 /Root 1 0 R /Info 2 0 R");
    return pdf;
}

PdfText UpdatedFile()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 3 0 R >>")
        .Obj(2, "<< /V (old) >>")
        .Obj(3, "<< /Type /Pages /Kids [] /Count 0 >>")
        .XRef("/Size 4 /Root 1 0 R /Info 2 0 R");
    pdf.Obj(2, "<< /V (new) >>").Obj(4, "<< /V (added) >>").XRef("/Size 5 /Root 1 0 R /Info 2 0 R");
    return pdf;
}

std::string Intact(const PdfText& pdf) { return pdf.Text(); }
std::string StartxrefDestroyed(const PdfText& pdf)
{
    std::string t = pdf.Text();
    t.replace(t.rfind("startxref"), 9, "startXXXX");
    return t;
}
std::string StartxrefShifted(const PdfText& pdf)
{
    std::string t = pdf.Text();
    const std::size_t at = t.rfind("startxref\n") + 10;
    t.replace(at, t.find('\n', at) - at, std::to_string(pdf.LastSection() + 3));
    return t;
}
// The object there is read as a cross-reference stream and is none.
std::string StartxrefAtAnObject(const PdfText& pdf)
{
    std::string t = pdf.Text();
    const std::size_t at = t.rfind("startxref\n") + 10;
    t.replace(at, t.find('\n', at) - at, std::to_string(pdf.Offset(2)));
    return t;
}
std::string BytesInsertedInTheMiddle(const PdfText& pdf)
{
    std::string t = pdf.Text();
    t.insert(static_cast<std::size_t>(pdf.Offset(3)), "% inserted\n");
    return t;
}
std::string JunkBeforeHeader(const PdfText& pdf) { return std::string(40, '#') + "\n" + pdf.Text(); }
std::string TailAfterTrailerCut(const PdfText& pdf)
{
    const std::string& t = pdf.Text();
    return t.substr(0, t.rfind("startxref"));
}
std::string CutInsideNewestTable(const PdfText& pdf)
{
    return pdf.Text().substr(0, static_cast<std::size_t>(pdf.LastSection()) + 30);
}
std::string CutInsideLastObject(const PdfText& pdf)
{
    return pdf.Text().substr(0, static_cast<std::size_t>(pdf.Offset(4)) + 12);
}
std::string PrevIntoGarbage(const PdfText& pdf)
{
    std::string t = pdf.Text();
    const std::size_t at = t.rfind("/Prev ") + 6;
    t.replace(at, t.find(' ', at) - at, "12");
    return t;
}
std::string AllKeywordsGone(const PdfText& pdf)
{
    std::string t = pdf.Text();
    for (std::size_t p; (p = t.find("trailer")) != std::string::npos;)
        t.replace(p, 7, "TRAILER");
    for (std::size_t p; (p = t.find("startxref")) != std::string::npos;)
        t.replace(p, 9, "startXXXX");
    return t;
}

class DamagedFiles : public RepairTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, OpenAsExpected)
{
    const DamageCase& c = GetParam();
    const std::string bytes = c.damage(c.base());
    boost::shared_ptr<Document> doc;
    EXPECT_EQ(c.expectedError, LastCode([&] { doc = OpenBytes(bytes); }));
    if (!doc)
        return;
    EXPECT_EQ(c.repaired, doc->GetCRT().GetLastOffset() == -1);
    EXPECT_EQ(ObjID(1, 0), doc->GetCatalogObjID());
    EXPECT_EQ(c.textOfObject2, doc->ReadIndirectObject(ObjID(2, 0))->dictionary.Get("V")->text);
    EXPECT_EQ(Object::Dictionary, doc->ReadIndirectObject(ObjID(3, 0))->type);
    std::vector<ObjID> ids;
    doc->GetExistingIndirectObjects(ids, 0, 0);
    for (const ObjID& id : ids)
        EXPECT_EQ("", LastCode([&] { doc->ReadIndirectObject(id); })) << id.objNo;
}

const DamageCase kDamageCases[] = {
    {"intact", SingleSectionFile, Intact, "", false, "new"},
    {"intact update", UpdatedFile, Intact, "", false, "new"},
    {"startxref destroyed", SingleSectionFile, StartxrefDestroyed, "", true, "new"},
    {"startxref offset shifted", UpdatedFile, StartxrefShifted, "", true, "new"},
    {"startxref at an object that is no table", SingleSectionFile, StartxrefAtAnObject, "", true, "new"},
    {"bytes inserted in the middle", UpdatedFile, BytesInsertedInTheMiddle, "", true, "new"},
    {"junk before the header", UpdatedFile, JunkBeforeHeader, "", true, "new"},
    {"tail cut after the trailer", SingleSectionFile, TailAfterTrailerCut, "", true, "new"},
    {"tail of an update cut after its trailer", UpdatedFile, TailAfterTrailerCut, "", false, "old"},
    // The last "startxref" left is the older section's: the file opens as it
    // was before the update.
    {"update with startxref destroyed", UpdatedFile, StartxrefDestroyed, "", false, "old"},
    {"newest table cut short", UpdatedFile, CutInsideNewestTable, "", false, "old"},
    {"last object cut short", UpdatedFile, CutInsideLastObject, "", false, "old"},
    {"Prev into the middle of an object", UpdatedFile, PrevIntoGarbage, "", true, "new"},
    // The catalog is the dictionary of /Type /Catalog whose /Pages leads to
    // a page tree.
    {"no trailer and no startxref", UpdatedFile, AllKeywordsGone, "", true, "new"},
};

INSTANTIATE_TEST_SUITE_P(Built, DamagedFiles, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return TestNameOf(info.param.name); });

// Damaged files of other producers and peers' test suites.
struct CorpusCase {
    const char* file;
    std::string expectedError; // empty: opens
    bool repaired;
    std::size_t objects; // existing objects after opening (0: not checked)
};

class DamagedCorpus : public RepairTest, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(DamagedCorpus, OpenAsExpected)
{
    const CorpusCase& c = GetParam();
    boost::shared_ptr<Document> doc;
    EXPECT_EQ(c.expectedError, LastCode([&] { doc = OpenBytes(ReadFile(DataFile(c.file))); }));
    if (!doc)
        return;
    EXPECT_EQ(c.repaired, doc->GetCRT().GetLastOffset() == -1);
    const std::vector<ObjID> ids = InUse(*doc);
    if (c.objects) {
        EXPECT_EQ(c.objects, ids.size());
    }
    EXPECT_EQ(Object::Dictionary, doc->ReadIndirectObject(doc->GetCatalogObjID())->type);
    for (const ObjID& id : ids)
        LastCode([&] { doc->ReadIndirectObject(id); });
}

const CorpusCase kCorpusCases[] = {
    {"pdfium-xref-loop.pdf", "", true, 3},
    // Every header of every update is found, also those qpdf's own
    // reconstruction drops (it reports 95).
    {"qpdf-append-xref-loop.pdf", "", true, 107},
    // No trailer at all: the catalog is found by its type (mutool agrees;
    // qpdf gives up).
    {"pdfium-rebuildxref-notrailer.pdf", "", true, 6},
    {"qpdf-bad-xref-entry.pdf", "", false, 7},
    {"qpdf-zero-offset.pdf", "", false, 6},
    {"pdfjs-xref-command-missing.pdf", "", true, 5},
    {"verapdf-6-1-2-t01-fail-a.pdf", "", false, 17},
    // Longer data than /Size needs: the entries /Size announces are read;
    // qpdf's 12 include the object stream, which is hidden here.
    {"qpdf-xref-with-short-size.pdf", "", false, 11},
};

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedCorpus, ::testing::ValuesIn(kCorpusCases),
                         [](const ::testing::TestParamInfo<CorpusCase>& info) { return TestNameOf(info.param.file); });

} // namespace

namespace {

class RepairWarningsTest : public WarningsTest {};

// Numbers beyond what other readers take (8,388,607) would make a save they
// cannot read: the scan leaves out such headers, and such objects of the
// object streams it finds, with one warning naming the first (and the count).
TEST_F(RepairWarningsTest, NumbersBeyondWhatOtherReadersTakeAreLeftOut)
{
    const std::string body = "4 0 8388608 4 9000000 8 (ok)(no)(no)";
    const std::string text = "%PDF-1.5\n"
                             "1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                             "8388607 0 obj\n(last readable)\nendobj\n"
                             "8388608 0 obj\n(beyond)\nendobj\n"
                             "2147483648 0 obj\n(far beyond)\nendobj\n"
                             "6 0 obj\n<< /Type /ObjStm /N 3 /First 24 /Length " +
                             std::to_string(body.size()) + " >>\nstream\n" + body +
                             "\nendstream\nendobj\n"
                             "trailer\n<< /Root 1 0 R >>\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    std::vector<ObjID> ids;
    doc->GetExistingIndirectObjects(ids, 0, 0);
    ids.erase(std::remove(ids.begin(), ids.end(), doc->GetDocInfoObjID()), ids.end());
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {4, 0}, {8388607, 0}}), ids);
    EXPECT_EQ("ok", doc->ReadIndirectObject(ObjID(4, 0))->text);
    const CEL::Errors noObject = ErrorsOf([&] { doc->ReadIndirectObject(ObjID(8388608, 0)); });
    EXPECT_FALSE(noObject.empty());
    EXPECT_EQ((std::vector<std::string>{Code(ERR_PDF_OBJECT_DAMAGED) + " 8388608",
                                        Code(ERR_PDF_OBJECT_DAMAGED) + " 8388608"}),
              Warnings());
}

TEST_F(RepairTest, AHeaderWithGeneration65535IsNotListed)
{
    const std::string text = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n"
                             "2 65535 obj\n(unusable)\nendobj\n"
                             "3 99999999999999999999 obj\n(also 65535)\nendobj\n"
                             "trailer\n<< /Root 1 0 R >>\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ((std::vector<ObjID>{{1, 0}}), InUse(*doc));
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(ObjID(2, 65535)));
}

} // namespace
