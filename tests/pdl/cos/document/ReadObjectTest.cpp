// Reading indirect objects directly and out of object streams: hidden
// objects, generations, broken references, the default catalog and
// information dictionaries, the cache of decoded object streams, and the
// bounds on reads that lead back to themselves.
#include "pdl/cos/DocumentTestSupport.h"

#include <set>

#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/read/ObjectStreamCache.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/StringBuffer.h"
#include "support/DamagedFlate.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Counts the warning lists it is handed.
struct CountingHook : WarningHandler {
    void OnWarnings(const CEL::Errors&) override { ++received; }
    std::size_t received = 0;
};

class ReadObjectTest : public DocumentTest {
protected:
    // Initializes the library again with the hook, which must outlive the
    // test: it stays registered after it.
    void InstallHook(WarningHandler& hook)
    {
        ASSERT_TRUE(UnInitialize().empty());
        ASSERT_TRUE(Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, &hook, 65536).empty());
    }
};

TEST_F(ReadObjectTest, DirectObjectsAndTheirChecks)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Gone 19 0 R /Stale 3 0 R /Free 4 0 R /List [2 0 R 19 0 R 3 1 R] >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(3, "(three)", 1)
        .Stream(5, "/Filter /None", "raw data")
        .Obj(6, "7 0 R")
        .Obj(7, "42");
    const std::string text = pdf.Text();
    // Object 4 is free; object 8 has an entry pointing at object 6's bytes.
    const std::int64_t at = static_cast<std::int64_t>(text.size());
    pdf.Raw("xref\n0 9\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(pdf.Offset(1), 0, 'n') +
            PdfText::TableLine(pdf.Offset(2), 0, 'n') + PdfText::TableLine(pdf.Offset(3), 1, 'n') +
            PdfText::TableLine(0, 1, 'f') + PdfText::TableLine(pdf.Offset(5), 0, 'n') +
            PdfText::TableLine(pdf.Offset(6), 0, 'n') + PdfText::TableLine(pdf.Offset(7), 0, 'n') +
            PdfText::TableLine(pdf.Offset(6), 0, 'n') + "trailer\n<< /Size 9 /Root 1 0 R >>\nstartxref\n" +
            std::to_string(at) + "\n%%EOF\n");
    boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
    ASSERT_NE(-1, doc->GetCRT().GetLastOffset());

    const ObjectPtr catalog = doc->ReadIndirectObject(ObjID(1, 0));
    EXPECT_TRUE(catalog->IsEqual(*Parse("<< /Type /Catalog /Pages 2 0 R /List [2 0 R null 3 1 R] >>")))
        << "references to missing, stale and free objects are removed";
    EXPECT_EQ(3u, catalog->dictionary.Get("List")->array.Size());

    EXPECT_EQ("three", doc->ReadIndirectObject(ObjID(3, 1))->text);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(3, 0)); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(4, 0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->ReadIndirectObject(ObjID(0, 0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->ReadIndirectObject(ObjID(3, 65535)); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->ReadIndirectObject(ObjID(8, 0)); }))
        << "the header names another object";

    const ObjectPtr stream = doc->ReadIndirectObject(*Parse("5 0 R"));
    EXPECT_EQ(Object::Stream, stream->type);
    EXPECT_EQ("raw data", stream->text) << "reading does not decode";
    const ObjectPtr skeleton = doc->ReadIndirectObjectSkeleton(*Parse("5 0 R"));
    EXPECT_EQ(Object::Stream, skeleton->type);
    EXPECT_TRUE(skeleton->text.empty());
    EXPECT_TRUE(skeleton->dictionary.Get("Filter"));

    // A whole value "7 0 R" is one reference.
    const ObjectPtr reference = doc->GetObject(ObjID(6, 0));
    ASSERT_EQ(Object::Reference, reference->type);
    EXPECT_EQ(ObjID(7, 0), reference->id);

    const CEL::Errors notReference = ErrorsOf([&] { doc->ReadIndirectObject(*Parse("(x)")); });
    ASSERT_EQ(1u, notReference.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), notReference[0].GetCode());
    EXPECT_EQ(L"4", notReference[0].GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->ReadIndirectObjectSkeleton(*Parse("1")); }));
}

TEST_F(ReadObjectTest, EndobjIsCheckedOnlyWhenStrict)
{
    PdfText pdf;
    pdf.Raw("").Obj(1, "<< /Type /Catalog >>");
    // Object 2 without "endobj".
    const std::int64_t two = static_cast<std::int64_t>(pdf.Text().size());
    pdf.Raw("2 0 obj\n(no end)\n3 0 obj\n" + PdfText::StreamBody("", "abc") + "\nendobj\n");
    const std::int64_t three = static_cast<std::int64_t>(pdf.Text().find("3 0 obj"));
    const std::int64_t at = static_cast<std::int64_t>(pdf.Text().size());
    pdf.Raw("xref\n0 4\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(pdf.Offset(1), 0, 'n') +
            PdfText::TableLine(two, 0, 'n') + PdfText::TableLine(three, 0, 'n') +
            "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n");
    EXPECT_EQ("no end", OpenBytes(pdf.Text())->ReadIndirectObject(ObjID(2, 0))->text);
    boost::shared_ptr<Document> strict = OpenBytes(pdf.Text(), true);
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { strict->ReadIndirectObject(ObjID(2, 0)); }));
    EXPECT_EQ("abc", strict->ReadIndirectObject(ObjID(3, 0))->text);
    EXPECT_EQ(Object::Stream, strict->ReadIndirectObjectSkeleton(ObjID(3, 0))->type)
        << "a skeleton stream stops before its data";
}

TEST_F(ReadObjectTest, UnreadableCatalogAndInformationGetDefaults)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "(not a dictionary)");
    std::string text = pdf.Text();
    // The table points both ids at bytes that are not their objects.
    const std::int64_t at = static_cast<std::int64_t>(text.size());
    text += "xref\n0 4\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(pdf.Offset(1), 0, 'n') +
            PdfText::TableLine(pdf.Offset(2), 0, 'n') + PdfText::TableLine(pdf.Offset(1), 0, 'n') +
            "trailer\n<< /Size 4 /Root 3 0 R /Info 9 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    // Header 1.3: the catalog is not read while opening.
    text.replace(5, 3, "1.3");
    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ(ObjID(3, 0), doc->GetCatalogObjID());
    EXPECT_TRUE(doc->ReadIndirectObject(ObjID(3, 0))->IsEqual(*Parse("<< /Type /Catalog >>")));
    const ObjectPtr info = doc->ReadIndirectObjectSkeleton(ObjID(9, 0));
    ASSERT_EQ(1u, info->dictionary.Size());
    EXPECT_TRUE(info->dictionary.Get("Producer"));
    // Other objects get no default.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(8, 0)); }));
    // The catalog not being where the table says, the table was rebuilt by
    // scanning, which finds no object 3: its number is kept for the
    // catalog, with nothing written under it yet, and no new object takes it.
    EXPECT_EQ(-1, doc->GetCRT().GetLastOffset());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] {
                  Document::ReadPart::Of(*doc).ReadIndirectObjectInternal(ObjID(3, 0), false, false, true);
              }));
    EXPECT_NE(3u, doc->CreateIndirectObject().objNo);

    // From a 1.4 header on the catalog is read while opening: a missing one
    // fails the open; in strict mode the table is kept and the header fails.
    text.replace(5, 3, "1.4");
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { OpenBytes(text); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(text, true); }));
}

// An information dictionary that reads as something else, or that does not
// parse (a damaged hex string), reads as the default one with a warning; a
// catalog that does not parse gets its default too. The file of the last
// case also has offsets past its end and a /Prev to its own table.
TEST_F(ReadObjectTest, InformationThatIsNoDictionaryReadsAsTheDefaultWithAWarning)
{
    static CountingHook hook;
    InstallHook(hook);

    const char* const bodies[] = {"42", "(a string)", "[1 2]", "<Page /Parent 2 0 R >>",
                                  "<< /Length 1 >>\nstream\nx\nendstream"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>").Obj(3, body);
        pdf.XRef("/Size 4 /Root 1 0 R /Info 3 0 R");
        for (bool strict : {false, true}) {
            boost::shared_ptr<Document> doc = OpenBytes(pdf.Text(), strict);
            ASSERT_EQ(ObjID(3, 0), doc->GetDocInfoObjID());
            hook.received = 0;
            for (bool skeleton : {false, true}) {
                const ObjectPtr info = skeleton ? doc->ReadIndirectObjectSkeleton(ObjID(3, 0))
                                                : doc->ReadIndirectObject(ObjID(3, 0));
                EXPECT_TRUE(info->IsEqual(*Document::CreateDefaultDocInfoDict()));
            }
            // The lenient full read warns of the hex string's skipped bytes too.
            const bool hex = !strict && body[0] == '<' && body[1] != '<';
            EXPECT_EQ(hex ? 3u : 2u, hook.received) << "one warning for each read";
        }
    }

    PdfText pdf("1.3");
    pdf.Obj(1, "<Catalog /Pages 2 0 R >>").Obj(2, "<< /Producer (kept) >>");
    pdf.XRef("/Size 3 /Root 1 0 R /Info 2 0 R");
    boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
    EXPECT_TRUE(doc->ReadIndirectObject(ObjID(1, 0))->IsEqual(*Parse("<< /Type /Catalog >>")));
    EXPECT_TRUE(doc->ReadIndirectObject(ObjID(2, 0))->IsEqual(*Parse("<< /Producer (kept) >>")));

    doc = OpenBytes(ReadFile(std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/document/info-not-dictionary.pdf"));
    ASSERT_EQ(ObjID(6, 0), doc->GetDocInfoObjID());
    EXPECT_TRUE(doc->ReadIndirectObject(ObjID(6, 0))->IsEqual(*Document::CreateDefaultDocInfoDict()));
    EXPECT_EQ(Object::Dictionary, doc->ReadIndirectObject(doc->GetCatalogObjID())->type);
}

// A hexadecimal string with bytes that are no digits reads with them left
// out and one warning, and the document counts as repaired, so that a save
// writes the string anew instead of keeping the damaged bytes.
TEST_F(ReadObjectTest, HexStringWithNonDigitsReadsRepairedWithAWarning)
{
    struct CodesHook : WarningHandler {
        void OnWarnings(const CEL::Errors& warnings) override { codes.push_back(warnings.back().GetCode()); }
        std::vector<std::string> codes;
    };
    static CodesHook hook;
    InstallHook(hook);

    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.Obj(3, "[<4G41> <41>]").XRef("/Size 4 /Root 1 0 R");
    boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
    EXPECT_FALSE(doc->IsRepaired());
    hook.codes.clear();
    EXPECT_TRUE(doc->ReadIndirectObject(ObjID(3, 0))->IsEqual(*Parse("[<4410> <41>]")));
    EXPECT_EQ(std::vector<std::string>{Code(ERR_PDF_SYNTAX)}, hook.codes);
    EXPECT_TRUE(doc->IsRepaired());
    EXPECT_EQ("CEL::wrongFormat", LastCode([&] { OpenBytes(pdf.Text(), true)->ReadIndirectObject(ObjID(3, 0)); }));
}

// The defaults stand in for missing or damaged objects only: a read error of
// the file (here: it shrank after opening) passes through, as with any
// other object.
TEST_F(ReadObjectTest, ReadErrorsOfTheFileAreNotReplacedByDefaults)
{
    // Information and catalog each in a 256 KiB block of their own, which the
    // open does not read.
    const std::string padding(300000, ' ');
    PdfText pdf("1.3");
    pdf.Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>").Stream(5, "", padding);
    pdf.Obj(3, "<< /Producer (test) >>").Stream(6, "", padding);
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Stream(7, "", padding);
    pdf.XRef("/Size 8 /Root 1 0 R /Info 3 0 R");
    PDL::Testing::ScratchDir dir;
    const std::filesystem::path path = dir.Path() / "shrinking.pdf";
    WriteFile(path.string(), pdf.Text());
    const IO::Stream::Ptr file(new IO::File(path.wstring(), false, true));
    const boost::shared_ptr<Document> doc(new Document(file, false, SecurityHandler::Ptr(), 0, Options(), nullptr));

    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(pdf.Offset(3)) + 5);
    const std::string code = LastCode([&] { doc->ReadIndirectObject(ObjID(3, 0)); });
    EXPECT_EQ(0u, code.find("STD::")) << code;
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(pdf.Offset(1)) + 5);
    EXPECT_EQ(0u, LastCode([&] { doc->ReadIndirectObject(ObjID(1, 0)); }).find("STD::"));
}

// "N G obj endobj" holds nothing: the null object, in either mode.
TEST_F(ReadObjectTest, AnEmptyObjectIsNull)
{
    PdfText pdf = SimpleDocument();
    std::string& text = pdf.Text();
    // Object 4's value blanked in place, so every offset stays right.
    const std::size_t value = static_cast<std::size_t>(pdf.Offset(4)) + 8;
    const std::size_t end = text.find("endobj", value);
    text.replace(value, end - value, std::string(end - value, ' '));
    for (bool strict : {false, true}) {
        const boost::shared_ptr<Document> doc = OpenBytes(text, strict);
        const Document::ReadPart& read = Document::ReadPart::Of(*doc);
        EXPECT_EQ(Object::Null, read.ReadIndirectObjectInternal(ObjID(4, 0), false, false, true)->type) << strict;
    }
}

// A table that is wrong about some objects only: the first read that misses
// its object corrects the table from a scan; strict mode keeps the error.
TEST_F(ReadObjectTest, AnObjectNotWhereTheTableSaysIsFoundByScanning)
{
    PdfText pdf = SimpleDocument();
    std::string& text = pdf.Text();
    const std::string line = PdfText::TableLine(pdf.Offset(3), 0, 'n');
    const std::size_t at = text.find(line);
    ASSERT_NE(std::string::npos, at);
    text.replace(at, line.size(), PdfText::TableLine(pdf.Offset(3) + 4, 0, 'n'));

    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] { OpenBytes(text, true)->ReadIndirectObject(ObjID(3, 0)); }));
    const boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_NE(-1, doc->GetCRT().GetLastOffset()) << "the table read fine";
    EXPECT_EQ(Object::Dictionary, doc->ReadIndirectObject(ObjID(3, 0))->type);
    const CRTEntry& entry = doc->CRTGetObjEntry(ObjID(3, 0));
    EXPECT_EQ(pdf.Offset(3), entry.GetOffset());
    EXPECT_TRUE(entry.IsModified()) << "the next section lists the corrected entry";
    EXPECT_EQ(pdf.Offset(2), doc->CRTGetObjEntry(ObjID(2, 0)).GetOffset());
}

// An object created since the file was read is not in the file: reading it
// fails without a scan, and a later misplaced object is still found by one.
TEST_F(ReadObjectTest, NewObjectsAreNeverLookedForInTheFile)
{
    // Object 3 behind a long comment, its header at the end of the scan's
    // first block; the table points 4 bytes past it.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Raw("%" + std::string(65530 - pdf.Text().size() - 2, 'x') + "\n");
    pdf.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>").Obj(4, "<< /Producer (test) >>");
    ASSERT_EQ(65530, pdf.Offset(3));
    pdf.XRef("/Size 5 /Root 1 0 R /Info 4 0 R");
    std::string& text = pdf.Text();
    const std::string line = PdfText::TableLine(pdf.Offset(3), 0, 'n');
    text.replace(text.find(line), line.size(), PdfText::TableLine(pdf.Offset(3) + 4, 0, 'n'));

    const boost::shared_ptr<Document> doc = OpenBytes(text);
    const ObjID created = doc->CreateIndirectObject();
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->ReadIndirectObject(created); }));
    EXPECT_TRUE(doc->GetCRT().GetRelocateOnRead()) << "no scan was made";
    EXPECT_EQ(Object::Dictionary, doc->ReadIndirectObject(ObjID(3, 0))->type);
    EXPECT_FALSE(doc->GetCRT().GetRelocateOnRead());
    EXPECT_EQ(pdf.Offset(3), doc->CRTGetObjEntry(ObjID(3, 0)).GetOffset());
}

// A file whose objects 10 + k live in object stream 100 + k, k < count,
// with catalog 1 and a classic-free cross-reference stream.
std::string ManyObjectStreams(int count)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>");
    for (int k = 0; k < count; ++k)
        pdf.ObjStm(100 + k, {{static_cast<ObjNo>(10 + k), "<< /K " + std::to_string(k) + " >>"}});
    pdf.XRefStream(500, "/Size 501 /Root 1 0 R");
    return pdf.Text();
}

TEST_F(ReadObjectTest, ObjectStreamCacheKeepsTheTenMostRecentlyUsed)
{
    boost::shared_ptr<Document> doc = OpenBytes(ManyObjectStreams(11));
        for (int k = 0; k < 10; ++k)
        EXPECT_EQ(std::to_string(k), doc->ReadIndirectObject(ObjID(10 + k, 0))->dictionary.Get("K")->text);
    EXPECT_EQ(10u, Document::ReadPart::Of(*doc).GetCache().Size());
    // Object stream 100 becomes the most recent; 101 is then the oldest.
    doc->ReadIndirectObject(ObjID(10, 0));
    doc->ReadIndirectObject(ObjID(20, 0));
    std::vector<ObjNo> cached = Document::ReadPart::Of(*doc).GetCache().Numbers();
    EXPECT_EQ(10u, cached.size());
    EXPECT_EQ(0, std::count(cached.begin(), cached.end(), 101u));
    EXPECT_EQ(1, std::count(cached.begin(), cached.end(), 100u));
    EXPECT_EQ(1, std::count(cached.begin(), cached.end(), 110u));
    EXPECT_EQ("1", doc->ReadIndirectObject(ObjID(11, 0))->dictionary.Get("K")->text) << "decoded again";
    EXPECT_EQ(10u, Document::ReadPart::Of(*doc).GetCache().Size());

    Options noCache;
    noCache.CacheObjectStreams = false;
    boost::shared_ptr<Document> uncached = OpenBytes(ManyObjectStreams(2), false, noCache);
    EXPECT_EQ("0", uncached->ReadIndirectObject(ObjID(10, 0))->dictionary.Get("K")->text);
    EXPECT_EQ("0", uncached->ReadIndirectObject(ObjID(10, 0))->dictionary.Get("K")->text);
    EXPECT_EQ(0u, Document::ReadPart::Of(*uncached).GetCache().Size());
}

TEST_F(ReadObjectTest, ObjectStreamFaults)
{
    struct Case {
        const char* name;
        std::string index;      // index text of stream 6
        std::string data;       // object data of stream 6
        std::string extra;      // further dictionary entries
        ErrorCode code;         // reading object 4 (index 0)
    } cases[] = {
        {"pair names another object", "5 0 ", "<< >>", "", ERR_PDF_SYNTAX},
        {"offset not a number", "4 x ", "<< >>", "", ERR_PDF_SYNTAX},
        {"offset beyond the data", "4 50 ", "<< >>", "", ERR_PDF_STRUCTURE},
        {"empty stream", "", "", "", ERR_OUT_OF_RANGE},
        {"no First", "4 0 ", "<< >>", "/NoFirst 1", ERR_PDF_STRUCTURE},
    };
    for (const Case& c : cases) {
        PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog >>");
        std::string entries = "/Type /ObjStm /N 1 " + c.extra;
        if (c.extra.empty())
            entries += " /First " + std::to_string(c.index.size());
        pdf.Stream(6, entries, c.index + c.data);
        // Entry of object 4: stream 6, index 0.
        pdf.ObjStm(7, {{4, "<< >>"}}).Compressed(4, 6, 0);
        boost::shared_ptr<Document> doc = OpenBytes(pdf.XRefStream(8, "/Size 9 /Root 1 0 R").Text());
        EXPECT_EQ(Code(c.code), LastCode([&] { doc->ReadIndirectObject(ObjID(4, 0)); })) << c.name;
    }

    // The reading of a second object of a stream whose index has only one pair.
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").ObjStm(6, {{4, "(four)"}}).Compressed(4, 6, 1);
    boost::shared_ptr<Document> doc = OpenBytes(pdf.XRefStream(8, "/Size 9 /Root 1 0 R").Text());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(4, 0)); }));
}

// An object stream of objects 10, 11 and 12 whose Flate data breaks off
// part way: an object whose bytes lie wholly in the data decoded before the
// damage (up to the next object's offset in offset order) reads, for a read
// and for the quiet reads alike; one that reaches past it (the number 11 cut
// short would read as another number), or the last one, whose end is the
// end of the data, fails as the whole stream's decoding does. The stream is
// decoded once.
TEST_F(ReadObjectTest, ObjectsBeforeTheDamageOfAnObjectStreamRead)
{
    const std::vector<std::pair<ObjNo, std::string>> bodies = {
        {10, "<< /Ten 10 >>"}, {11, "1100110011"}, {12, "<< /Twelve 12 >>"}};
    struct Case {
        const char* name;
        // The bodies' order in the data, by index into `bodies`; the index
        // lists them by number.
        std::vector<std::size_t> placed;
        // Where the data breaks off: after this many bodies (in their order
        // in the data), then this many bytes more; -1 bytes: inside the index.
        std::size_t whole;
        int more;
        std::set<ObjNo> read;
    } cases[] = {
        {"cut after the second", {0, 1, 2}, 2, 0, {10, 11}},
        {"cut inside the second", {0, 1, 2}, 1, 5, {10}},
        {"cut inside the index", {0, 1, 2}, 0, -1, {}},
        {"offsets in another order than the index", {0, 2, 1}, 2, 0, {10, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> offsets(bodies.size());
        std::string data;
        std::size_t cut = 0;
        for (std::size_t i = 0; i < c.placed.size(); ++i) {
            if (i == c.whole)
                cut = data.size();
            offsets[c.placed[i]] = data.size();
            data += bodies[c.placed[i]].second + "\n";
        }
        std::string index;
        for (std::size_t i = 0; i < bodies.size(); ++i)
            index += std::to_string(bodies[i].first) + " " + std::to_string(offsets[i]) + " ";
        cut = c.more < 0 ? index.size() / 2 : index.size() + cut + static_cast<std::size_t>(c.more);
        data = index + data;
        const std::string stream =
            PdfText::StreamBody("/Type /ObjStm /N 3 /First " + std::to_string(index.size()) + " /Filter /FlateDecode",
                                QvtTest::DeflatedThenDamaged(data.substr(0, cut), data.substr(cut)));
        PdfText pdf("1.5");
        pdf.Obj(1, "<< /Type /Catalog >>").Obj(6, stream);
        for (std::uint32_t i = 0; i < bodies.size(); ++i)
            pdf.Compressed(bodies[i].first, 6, i);
        boost::shared_ptr<Document> doc = OpenBytes(pdf.XRefStream(20, "/Size 21 /Root 1 0 R").Text());
        const CEL::Errors damage = ErrorsOf([&] { doc->DecodeIndirectObject(*Parse(stream)); });
        ASSERT_FALSE(damage.empty());
        for (const auto& body : bodies) {
            SCOPED_TRACE(body.first);
            const ObjID id(body.first, 0);
            PlainText text;
            if (c.read.count(body.first) != 0) {
                ObjectPtr object;
                ASSERT_EQ("", LastCode([&] { object = doc->ReadIndirectObject(id); }));
                EXPECT_TRUE(object->IsEqual(*Parse(body.second)));
                // The quiet read gives the text of a dictionary, not of a number.
                EXPECT_EQ(object->type == Object::Dictionary,
                          Document::ReadPart::Of(*doc).FindPlainText(id, text, false));
                continue;
            }
            const CEL::Errors errors = ErrorsOf([&] { doc->ReadIndirectObject(id); });
            ASSERT_EQ(damage.size(), errors.size());
            for (std::size_t i = 0; i < damage.size(); ++i)
                EXPECT_EQ(damage[i].GetCode(), errors[i].GetCode());
            EXPECT_FALSE(Document::ReadPart::Of(*doc).FindPlainText(id, text, false));
        }
        EXPECT_EQ((std::vector<ObjNo>{6}), Document::ReadPart::Of(*doc).GetCache().Numbers());
    }
}

TEST_F(ReadObjectTest, StrictObjectStreamChecks)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").ObjStm(6, {{4, "(four)"}});
    const std::string text = pdf.XRefStream(8, "/Size 9 /Root 1 0 R").Text();
    EXPECT_EQ("four", OpenBytes(text, true)->ReadIndirectObject(ObjID(4, 0))->text);

    std::string untyped = text;
    untyped.replace(untyped.find("/Type /ObjStm"), 13, "/Type /ObjStX");
    EXPECT_EQ("four", OpenBytes(untyped)->ReadIndirectObject(ObjID(4, 0))->text);
    boost::shared_ptr<Document> strict = OpenBytes(untyped, true);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { strict->ReadIndirectObject(ObjID(4, 0)); }));
}

TEST_F(ReadObjectTest, EmptyObjectStreamIsCachedThenFails)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").Stream(6, "/Type /ObjStm /N 1 /First 0", "");
    pdf.ObjStm(7, {{4, "<< >>"}}).Compressed(4, 6, 0);
    boost::shared_ptr<Document> doc = OpenBytes(pdf.XRefStream(8, "/Size 9 /Root 1 0 R").Text());
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastCode([&] { doc->ReadIndirectObject(ObjID(4, 0)); }));
    EXPECT_EQ((std::vector<ObjNo>{6}), Document::ReadPart::Of(*doc).GetCache().Numbers());
}

TEST_F(ReadObjectTest, UnwrittenObjectStreamIsReadFromMemory)
{
    std::string bytes = ManyObjectStreams(1);
    boost::shared_ptr<Document> doc(new Document(IO::Stream::Ptr(new IO::StringBuffer(bytes)), false,
                                                 SecurityHandler::Ptr(), 0, Options(), nullptr));
    const ObjID a = doc->CreateIndirectObject();
    const ObjID b = doc->CreateIndirectObject();
    doc->WriteIndirectObject(a, *Parse("(a)"));
    doc->WriteIndirectObject(b, *Parse("<< /B 2 >>"));
    ASSERT_TRUE(Document::SavePart::Of(*doc).GetWriter().IsOpen());
    EXPECT_EQ(Document::SavePart::Of(*doc).GetWriter().GetStreamID().objNo, doc->CRTGetObjEntry(b).m_Container);
    EXPECT_EQ(1u, doc->CRTGetObjEntry(b).GetIndex());
    EXPECT_TRUE(doc->ReadIndirectObject(b)->IsEqual(*Parse("<< /B 2 >>")));
    EXPECT_EQ("a", doc->ReadIndirectObject(a)->text);
    EXPECT_EQ(0u, Document::ReadPart::Of(*doc).GetCache().Size());
}

TEST_F(ReadObjectTest, ReadsThatLeadBackToThemselvesFail)
{
    // Object stream 6 holds object 4 and claims to be inside itself; object
    // streams 7 and 8 hold each other.
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>");
    pdf.ObjStm(6, {{4, "(four)"}});
    pdf.ObjStm(7, {{8, "(eight)"}});
    pdf.ObjStm(8, {{7, "(seven)"}, {9, "(nine)"}});
    pdf.Compressed(6, 6, 0).Compressed(7, 8, 0).Compressed(8, 7, 0);
    boost::shared_ptr<Document> doc = OpenBytes(pdf.XRefStream(20, "/Size 21 /Root 1 0 R").Text());
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->ReadIndirectObject(ObjID(4, 0)); }));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { doc->ReadIndirectObject(ObjID(9, 0)); }));

    // Stream lengths given by references that cannot be resolved: back to
    // the stream itself, round two streams, to a missing object, to a value
    // that is no number. A lenient read takes the data up to "endstream", as
    // for a wrong length; a strict read fails.
    PdfText lengths;
    lengths.Obj(1, "<< /Type /Catalog >>")
        .Obj(4, "<< /Length 4 0 R >>\nstream\nabc\nendstream")
        .Obj(5, "<< /Length 6 0 R >>\nstream\nabc\nendstream")
        .Obj(6, "<< /Length 5 0 R >>\nstream\nabc\nendstream")
        .Obj(7, "<< /Length 8 0 R >>\nstream\nabc\nendstream")
        .Obj(8, "3")
        .Obj(9, "<< /Length 99 0 R >>\nstream\nabc\nendstream")
        .Obj(10, "<< /Length 11 0 R >>\nstream\nabc\nendstream")
        .Obj(11, "/Three")
        .XRef("/Size 12 /Root 1 0 R");
    for (const bool strict : {false, true}) {
        doc = OpenBytes(lengths.Text(), strict);
        for (ObjNo n : {4, 5, 6, 9, 10}) {
            SCOPED_TRACE(std::to_string(n) + (strict ? " strict" : " lenient"));
            ObjectPtr stream;
            const std::string code = LastCode([&] { stream = doc->ReadIndirectObject(ObjID(n, 0)); });
            if (strict) {
                EXPECT_NE("", code);
                continue;
            }
            ASSERT_EQ("", code);
            EXPECT_EQ("abc", stream->text);
        }
        EXPECT_EQ("abc", doc->ReadIndirectObject(ObjID(7, 0))->text) << "an ordinary indirect length";
    }
}

} // namespace
