// Cross-reference sections written at the end of a save: the classic table
// byte for byte, the cross-reference stream and its records, incremental and
// complete sections, the free list, and moving a document onto another
// stream.
#include "pdl/cos/SaveTestSupport.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/xref/CrossRefTable.h"

#include "CEL/Progress.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Builds one classic table entry, which is always 20 bytes for fields of up to ten digits: 10
// digits, a space, 5 digits, a space, the kind and CR LF. Line(7, 65535, 'f') gives "0000000007
// 65535 f" plus the line break. For 'n' the field is a byte offset, for 'f' the number of the next
// free object.
std::string Line(std::int64_t field, std::uint16_t generation, char kind)
{
    char line[32];
    std::snprintf(line, sizeof(line), "%010lld %05u %c\r\n", static_cast<long long>(field), generation, kind);
    return line;
}

class XRefTest : public DocumentTest {
protected:
    // The file's bytes, shared with the stream under the document, so a test can look at what
    // Finalize wrote without closing anything.
    Bytes m_Bytes;
};

TEST_F(XRefTest, ANewClassicFileGetsOneCompleteTable)
{
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(4, false, false));
    const ObjID third = doc->CreateIndirectObject();
    // Numbers 1 and 2 are already taken by the catalog and the information dictionary. The test
    // stops here if the number differs, because the catalog written next refers to 3 0 R
    // literally.
    ASSERT_EQ(ObjID(3, 0), third);
    doc->WriteIndirectObject(doc->GetCatalogObjID(), *Parse("<< /Type /Catalog /Pages 3 0 R >>"));
    doc->WriteIndirectObject(third, *Parse("<< /Type /Pages /Kids [] /Count 0 >>"));
    ASSERT_TRUE(doc->Finalize(nullptr));

    std::string first, second;
    doc->GetID(first, second);
    const std::size_t xref = m_Bytes->find("xref\r\n");
    ASSERT_NE(std::string::npos, xref);
    // Entry 0 heads the free list; its field 0 says that the list is empty. The offsets are taken
    // from the document's own table, so this checks layout and order, not where the objects lie.
    // The text stops at the opening parenthesis of /ID because those bytes differ from file to
    // file; they are compared below after parsing.
    const std::string expected = "xref\r\n0 4\r\n" + Line(0, 65535, 'f') +
                                 Line(doc->CRTGetEntry(1).GetOffset(), 0, 'n') +
                                 Line(doc->CRTGetEntry(2).GetOffset(), 0, 'n') +
                                 Line(doc->CRTGetEntry(3).GetOffset(), 0, 'n') +
                                 "trailer\r\n<< /Size 4 /Root 1 0 R /Info 2 0 R /ID [ (";
    EXPECT_EQ(expected, m_Bytes->substr(xref, expected.size()));
    EXPECT_EQ(static_cast<std::int64_t>(xref), doc->GetCRT().GetLastOffset());
    const std::string tail = "\r\nstartxref " + std::to_string(xref) + "\r\n%%EOF\r\n";
    // Comparing exactly the last bytes also proves that nothing follows the end-of-file marker.
    EXPECT_EQ(tail, m_Bytes->substr(m_Bytes->size() - tail.size()));
    const ObjectPtr trailer = LastTrailer(*m_Bytes);
    EXPECT_EQ(first, trailer->dictionary.Get("ID")->array[0]->text);
    EXPECT_EQ(second, trailer->dictionary.Get("ID")->array[1]->text);
    // A save must clear the change marks of the entries as well as the document's own. If one
    // stayed set, the second Finalize would find work and append another section.
    for (const CRTEntry& entry : doc->GetCRT().Entries())
        EXPECT_TRUE(entry.NotModified());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->Finalize(nullptr)) << "nothing left to save";
}

TEST_F(XRefTest, ACrossReferenceStreamListsItselfWithTheNarrowestFields)
{
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(7, true, false));
    const ObjID third = doc->CreateIndirectObject();
    doc->WriteIndirectObject(doc->GetCatalogObjID(), *Parse("<< /Type /Catalog /Pages 3 0 R >>"));
    doc->WriteIndirectObject(third, *Stream("/Type /Pages", "not really"));
    ASSERT_TRUE(doc->Finalize(nullptr));

    // The information dictionary went into an object stream: number 4. The
    // cross-reference stream is number 5.
    const std::int64_t at = doc->GetCRT().GetLastOffset();
    ASSERT_EQ("5 0 obj\r\n<< /Length ", m_Bytes->substr(static_cast<std::size_t>(at), 20));
    boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
    const ObjectPtr xref =
        Document::ReadPart::Of(*reopened).ReadIndirectObjectInternal(ObjID(5, 0), true, false, false);
    const std::size_t keys =
        m_Bytes->find(" /Type /XRef /Size 6 /Root 1 0 R /Info 2 0 R /ID [ (", static_cast<std::size_t>(at));
    EXPECT_NE(std::string::npos, keys) << "the trailer entries follow /Length in their order";
    EXPECT_LT(keys, m_Bytes->find("/Index [ 0 6 ] /W [ 1 ", static_cast<std::size_t>(at)));
    EXPECT_EQ("XRef", xref->dictionary.Get("Type")->text);
    EXPECT_FALSE(xref->dictionary.Get("Prev"));
    EXPECT_EQ(6, xref->dictionary.Get("Size")->ToInt());
    EXPECT_EQ(2u, xref->dictionary.Get("Index")->array.Size());
    EXPECT_EQ(0, xref->dictionary.Get("Index")->array[0]->ToInt());
    EXPECT_EQ(6, xref->dictionary.Get("Index")->array[1]->ToInt());
    const ConstObjectPtr w = xref->dictionary.Get("W");
    const std::int64_t w2 = w->array[1]->ToInt();
    EXPECT_EQ(1, w->array[0]->ToInt());
    // The cross-reference stream is written last, so its own offset is the largest one in the
    // table and sets the width of the second field. An offset of 700 needs two bytes, which makes
    // a record 1 + 2 + 2 = 5 bytes and the six records 30.
    EXPECT_EQ(at < 256 ? 1 : (at < 65536 ? 2 : 3), w2) << "the largest offset decides";
    EXPECT_EQ(2, w->array[2]->ToInt()) << "entry 0's generation 65535 needs two bytes";

    const std::size_t record = static_cast<std::size_t>(1 + w2 + 2);
    ASSERT_EQ(6 * record, xref->text.size());
    // Reads one big-endian field of a record: the bytes 02 BC give 2 * 256 + 188 = 700. The cast
    // to unsigned char matters, since a plain char above 127 could be sign-extended and overwrite
    // the higher bits.
    const auto field = [&](std::size_t entry, std::size_t from, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = value << 8 | static_cast<unsigned char>(xref->text[entry * record + from + i]);
        return value;
    };
    // The first field is the record type: 0 is free, 1 is in use at an offset, 2 is held in an
    // object stream. For type 2 the other fields change meaning: the second is the number of the
    // object stream, here 4, and the third the index inside it, here 0.
    EXPECT_EQ(0u, field(0, 0, 1));
    EXPECT_EQ(65535u, field(0, 1 + w2, 2));
    EXPECT_EQ(1u, field(5, 0, 1)) << "its own record";
    EXPECT_EQ(static_cast<std::uint64_t>(at), field(5, 1, w2));
    EXPECT_EQ(2u, field(2, 0, 1)) << "the information dictionary lies in the object stream";
    EXPECT_EQ(4u, field(2, 1, w2));
    EXPECT_EQ(0u, field(2, 1 + w2, 2));
    EXPECT_FALSE(reopened->CheckIfIndirectObjectExists(ObjID(5, 0)));
}

TEST_F(XRefTest, AnIncrementalSectionListsTheChangedRunsAndPointsBack)
{
    PdfText pdf("1.4");
    for (ObjNo n = 1; n <= 9; ++n)
        pdf.Obj(n, n == 1 ? "<< /Type /Catalog /Pages 3 0 R >>"
                          : (n == 3 ? "<< /Type /Pages /Kids [] /Count 0 >>" : "<< /N " + std::to_string(n) + " >>"));
    pdf.XRef("/Size 10 /Root 1 0 R /Info 2 0 R");
    const std::string original = pdf.Text();
    m_Bytes.reset(new std::string(original));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    // Two rewritten objects and one deleted, none of them neighbours, so that every change needs a
    // subsection of its own.
    doc->WriteIndirectObject(ObjID(5, 0), *Parse("<< /N 50 >>"));
    doc->WriteIndirectObject(ObjID(9, 0), *Parse("<< /N 90 >>"));
    doc->DeleteIndirectObject(ObjID(7, 0));
    ASSERT_TRUE(doc->Finalize(nullptr));

    // An incremental save may only append; the bytes of the opened file have to stay as they were.
    EXPECT_EQ(original, m_Bytes->substr(0, original.size()));
    const std::string section = LastSection(*m_Bytes);
    const std::string expected = "xref\r\n0 1\r\n" + Line(7, 65535, 'f') + "5 1\r\n" +
                                 Line(doc->CRTGetEntry(5).GetOffset(), 0, 'n') + "7 1\r\n" + Line(0, 1, 'f') +
                                 "9 1\r\n" + Line(doc->CRTGetEntry(9).GetOffset(), 0, 'n') +
                                 "trailer\r\n<< /Prev " + std::to_string(pdf.LastSection()) +
                                 " /Size 10 /Root 1 0 R /Info 2 0 R >> ";
    // Entry 0 is listed although nobody touched it, because deleting 7 makes 7 the head of the
    // free list. Entry 7 ends the list with 0 and moves to generation 1. Numbers 1 to 4, 6 and 8
    // are unchanged and are reached through /Prev. /Size stays 10, as the highest number is still
    // 9.
    EXPECT_EQ(expected, section);

    // The skip leaves the test at this point, so the byte comparisons above run on every machine
    // and only the second opinion is optional.
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    PeerReaders peer(*m_Bytes);
    std::string output;
    EXPECT_EQ(0, peer.QpdfCheck(&output)) << output;
    EXPECT_EQ("<< /N 50 >>", peer.QpdfObject("5"));
    EXPECT_EQ("null", peer.QpdfObject("7"));
}

TEST_F(XRefTest, NumbersNeverWrittenAreFreedAndGapsJoinTheFreeList)
{
    PdfText pdf("1.4");
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< >>").Obj(5, "<< /N 5 >>");
    pdf.XRef("/Size 6 /Root 1 0 R /Info 2 0 R");
    m_Bytes.reset(new std::string(pdf.Text()));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    const ObjID unused = doc->CreateIndirectObject();
    // The lowest gap is handed out first: 3, not the 6 that follows the highest number.
    ASSERT_EQ(ObjID(3, 0), unused);
    doc->WriteIndirectObject(ObjID(5, 0), *Parse("<< /N 55 >>"));
    ASSERT_TRUE(doc->Finalize(nullptr));

    // 3 was handed out and never written: free with generation 1; 4 was a
    // gap: free with generation 0. The list runs 0, 3, 4, back to 0.
    const std::string expected = "xref\r\n0 1\r\n" + Line(3, 65535, 'f') + "3 3\r\n" + Line(4, 1, 'f') +
                                 Line(0, 0, 'f') + Line(doc->CRTGetEntry(5).GetOffset(), 0, 'n') + "trailer\r\n";
    // Entries 3, 4 and 5 share the subsection "3 3" because their numbers adjoin, though one was
    // freed, one filled in and one rewritten. Only the start is compared; the trailer's contents
    // are not the subject here.
    EXPECT_EQ(expected, LastSection(*m_Bytes).substr(0, expected.size()));
    const std::vector<CRTEntry>& table = doc->GetCRT().Entries();
    ASSERT_EQ(6u, table.size());
    // With the gaps filled, the position in the table equals the object number. This holds for
    // small gaps only; the test with the huge number shows a table where it does not.
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(i, table[i].m_ID.objNo);
    // Neither 3 nor 4 is handed out again, although both are on the free list now.
    EXPECT_EQ(ObjID(6, 0), doc->CreateIndirectObject()) << "the filled gap is no gap any more";
}

TEST_F(XRefTest, HybridAndRebuiltFilesGetACompleteSectionWithoutPrev)
{
    for (const std::string name : {"qpdf-hybrid-xref.pdf", "pdfium-xref-loop.pdf"}) {
        m_Bytes.reset(new std::string(ReadFile(DataFile(name))));
        ASSERT_FALSE(m_Bytes->empty()) << name;
        boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
        std::vector<ObjID> ids;
        // The object list before the save, to be compared with that of the reopened file.
        doc->GetExistingIndirectObjects(ids, 0, 0);
        const ObjectPtr catalog = doc->ReadIndirectObject(doc->GetCatalogObjID());
        // Writing the catalog back with its own contents gives Finalize something to save without
        // changing what the document holds.
        doc->WriteIndirectObject(doc->GetCatalogObjID(), *catalog);
        ASSERT_TRUE(doc->Finalize(nullptr)) << name;

        std::size_t listed = 0;
        bool prev = false;
        if (doc->GetFormat().CRTStream) {
            boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
            const std::int64_t at = reopened->GetCRT().GetLastOffset();
            // The offset leads to "N 0 obj", and stoull stops at the space, which leaves the
            // object number.
            const ObjNo number = std::stoull(m_Bytes->substr(static_cast<std::size_t>(at), 20));
            const ObjectPtr xref =
                Document::ReadPart::Of(*reopened).ReadIndirectObjectInternal(ObjID(number, 0), true, false, false);
            ASSERT_TRUE(xref->dictionary.Get("Index")) << name;
            prev = static_cast<bool>(xref->dictionary.Get("Prev"));
            const ConstObjectPtr index = xref->dictionary.Get("Index");
            // /Index holds pairs of first number and count, so the counts sit at the odd
            // positions: [ 0 6 ] adds 6.
            for (std::size_t i = 1; i < index->array.Size(); i += 2)
                listed += static_cast<std::size_t>(index->array[i]->ToInt());
        } else {
            prev = static_cast<bool>(LastTrailer(*m_Bytes)->dictionary.Get("Prev"));
            const std::string section = LastSection(*m_Bytes);
            ASSERT_EQ("xref\r\n0 ", section.substr(0, 8)) << name;
            listed = static_cast<std::size_t>(std::stoll(section.substr(8)));
            // The search from 6 finds the end of the subsection header, and 20 bytes per entry
            // follow it. For "0 4" the entries start at 11 and the trailer must start at 11 + 80 =
            // 91. A second subsection header would push it further back.
            EXPECT_EQ(section.find("trailer"), section.find("\r\n", 6) + 2 + 20 * listed) << "one subsection";
        }
        EXPECT_FALSE(prev) << name;
    EXPECT_EQ(doc->GetCRT().Entries().size(), listed) << name << ": every entry is listed";

        // The old file's cross-reference stream keeps its entry, as the
        // file gave it, but is no structure object of the new section: it
        // is left out of the comparison.
        boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
        std::vector<ObjID> after;
        reopened->GetExistingIndirectObjects(after, 0, 0);
        const std::vector<ObjNo> oldStructure = doc->GetCRT().Hidden();
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [&](const ObjID& id) {
                                       return std::find(oldStructure.begin(), oldStructure.end(), id.objNo) !=
                                              oldStructure.end();
                                   }),
                    after.end());
        // Without /Prev nothing can be looked up in older sections, so an object missing from the
        // new one would be missing here. The order of the lists counts too.
        EXPECT_EQ(ids, after) << name;
        EXPECT_EQ("Catalog", reopened->ReadIndirectObject(doc->GetCatalogObjID())->dictionary.Get("Type")->text);
    }
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    std::string output;
    // m_Bytes still holds the file of the last pass through the loop, so qpdf sees that one only.
    EXPECT_EQ(0, PeerReaders(*m_Bytes).QpdfCheck(&output)) << "the rebuilt file\n" << output;
}

TEST_F(XRefTest, ASectionAfterEOFWithoutLineBreakStartsOnItsOwnLine)
{
    std::string file = SimpleDocument().Text();
    file.pop_back();
    m_Bytes.reset(new std::string(file));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    // Object numbers handed out count as changes; nothing is written.
    doc->CreateIndirectObject();
    ASSERT_TRUE(doc->Finalize(nullptr));
    EXPECT_EQ("\r\nxref\r\n", m_Bytes->substr(file.size(), 8));
    // The recorded offset has to name the "xref" keyword itself, two bytes after the old end, and
    // not the line break put in front of it.
    EXPECT_EQ(static_cast<std::int64_t>(file.size() + 2), doc->GetCRT().GetLastOffset());
}

TEST_F(XRefTest, ATableOutOfOrderIsRefused)
{
    // Left in file order: the loading was never finished.
    CrossRefTable table;
    table.BeginLoad();
    for (ObjNo n : {0, 1, 3, 2})
        table.AddEntry(CRTEntry(ObjID(n, 0), 0, 10 + static_cast<std::int64_t>(n), n != 0, false), false);
    table.EndLoad();
    // The numbers 0 to 3 are all present, so only their order can be the reason for the refusal.
    // The size check afterwards shows that no entries were added or dropped before the error.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { table.FillNumbering(); }));
    EXPECT_EQ(4u, table.Size());
}

TEST_F(XRefTest, AHugeObjectNumberFromTheFileDoesNotFillBillionsOfEntries)
{
    PdfText pdf("1.4");
    // The largest number that ten digits can hold, far beyond 32 bits. /Size is one more than it
    // and so already has eleven digits.
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< >>").Obj(9999999999ULL, "(far)");
    pdf.XRef("/Size 10000000000 /Root 1 0 R /Info 2 0 R");
    m_Bytes.reset(new std::string(pdf.Text()));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);
    ASSERT_TRUE(doc->CheckIfIndirectObjectExists(ObjID(9999999999ULL, 0)));
    doc->WriteIndirectObject(ObjID(9999999999ULL, 0), *Parse("(near)"));
    ASSERT_TRUE(doc->Finalize(nullptr));
    // The gap between 2 and 9999999999 must stay a gap; an entry for each number would exhaust
    // memory. Positions in this table therefore do not equal object numbers.
    EXPECT_GT(10u, doc->GetCRT().Entries().size());
    EXPECT_EQ(10000000000LL, LastTrailer(*m_Bytes)->dictionary.Get("Size")->ToInt());

    boost::shared_ptr<Document> reopened = OpenBytes(*m_Bytes);
    EXPECT_EQ("near", reopened->ReadIndirectObject(ObjID(9999999999ULL, 0))->text);
}

// Notes each progress value and asks for cancellation whenever it is polled, so a copy that
// completes has ignored the request.
class RecordingMonitor : public CEL::ProgressMonitor {
public:
    bool Show(long long&, long long&) override { return true; }
    void SetProgress(long long value) override { m_Values.push_back(value); }
    void Hide() override {}
    bool Abort() override { return true; }
    std::vector<long long> m_Values;
};

TEST_F(XRefTest, SwitchingStreamsCopiesTheFileInPieces)
{
    std::string file = SimpleDocument().Text();
    // Pads the file to 1300 bytes, deliberately no multiple of 512, so that the last piece is a
    // short one. The simple document must be shorter than that, or the unsigned subtraction wraps
    // round.
    file += std::string(1300 - file.size(), ' ');
    m_Bytes.reset(new std::string(file));
    boost::shared_ptr<Document> doc = OpenWritable(m_Bytes);

    Document::SavePart& save = Document::SavePart::Of(*doc);
    Bytes oneByte(new std::string(" "));
    // Refused targets are no stream at all, one that already holds a byte, and a
    // ConstStringBuffer. The document has to remain usable on its first stream after each refusal,
    // since the real switch follows.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { save.SwitchStream(IO::Stream::Ptr(), nullptr); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { save.SwitchStream(StringStream(oneByte), nullptr); }));
    std::string empty;
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { save.SwitchStream(boost::make_shared<IO::ConstStringBuffer>(empty), nullptr); }));

    Bytes target(new std::string());
    RecordingMonitor monitor;
    save.SwitchStream(StringStream(target), &monitor);
    EXPECT_EQ(file, *target);
    // The values are running totals, not piece sizes: 512, another 512, then the remaining 276.
    EXPECT_EQ((std::vector<long long>{512, 1024, 1300}), monitor.m_Values) << "cancelling is switched off";

    // The document goes on in the copy.
    doc->WriteIndirectObject(ObjID(3, 0), *Parse("<< /Type /Page /Parent 2 0 R >>"));
    ASSERT_TRUE(doc->Finalize(nullptr));
    // After the switch the old stream must receive nothing more; the new section goes behind the
    // copied bytes in the target.
    EXPECT_EQ(file, *m_Bytes);
    EXPECT_EQ(file, target->substr(0, file.size()));
    // The page was rewritten without /MediaBox, so finding one would mean that the reopened copy
    // did not lead to the new version.
    EXPECT_FALSE(OpenBytes(*target)->ReadIndirectObject(ObjID(3, 0))->dictionary.Get("MediaBox"));
}

} // namespace
