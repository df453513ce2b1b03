// Loading cross-reference data: the section chain of classic tables, the
// table quirks producers write, cross-reference streams and hybrid files, and
// the bounds that keep hostile counts and chains from hanging or exhausting
// memory.
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/RedefinedNumbersSupport.h"
#include "pdl/cos/document/ReadPart.h"
#include "pdl/cos/xref/CrossRefTable.h"

#include <climits>

#include "CEL/Progress.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

class XRefLoadTest : public DocumentTest {
protected:
    // The in-use ids after loading, without the information dictionary's
    // number handed out when the file has none.
    static std::vector<ObjID> InUse(const Document& doc)
    {
        std::vector<ObjID> ids;
        for (const CRTEntry& e : doc.GetCRT().Entries())
            if (e.IsInUse() && (doc.IsDocInfoInFile() || e.m_ID != doc.GetDocInfoObjID()))
                ids.push_back(e.m_ID);
        return ids;
    }
    static const CRTEntry* Entry(const Document& doc, ObjNo number)
    {
        for (const CRTEntry& e : doc.GetCRT().Entries())
            if (e.m_ID.objNo == number)
                return &e;
        return nullptr;
    }
    static bool Repaired(const Document& doc) { return doc.GetCRT().GetLastOffset() == -1; }
    static std::string Text(const Document& doc, ObjNo number, std::uint16_t generation = 0)
    {
        return doc.ReadIndirectObject(ObjID(number, generation))->dictionary.Get("V")->text;
    }
};

// A table section written by hand: `lines` follows "xref\n".
std::string HandTable(PdfText& pdf, const std::string& lines, const std::string& trailer)
{
    const std::int64_t at = static_cast<std::int64_t>(pdf.Text().size());
    pdf.Raw("xref\n" + lines + "trailer\n<< " + trailer + " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n");
    return pdf.Text();
}

TEST_F(XRefLoadTest, IncrementalUpdatesNewestSectionWins)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /V (old) >>")
        .Obj(2, "<< /V (two) >>")
        .Obj(3, "<< /V (three) >>")
        .XRef("/Size 4 /Root 1 0 R /ID [(0123456789abcdef) (0123456789abcdef)]");
    pdf.Obj(1, "<< /Type /Catalog /V (new) >>").Obj(4, "<< /V (four) >>").XRef("/Size 5 /Root 1 0 R");
    pdf.Obj(5, "<< /Type /Catalog /V (newest) >>").Obj(3, "<< /V (three-bis) >>", 1).XRef("/Size 6 /Root 5 0 R");

    boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
    EXPECT_FALSE(Repaired(*doc));
    EXPECT_EQ(pdf.LastSection(), doc->GetCRT().GetLastOffset());
    EXPECT_EQ(ObjID(5, 0), doc->GetCatalogObjID()) << "the newest trailer";
    std::string first, second;
    doc->GetID(first, second);
    EXPECT_TRUE(first.empty()) << "only the newest trailer gives values";
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}}), InUse(*doc));
    EXPECT_EQ("new", Text(*doc, 1));
    EXPECT_EQ("three-bis", Text(*doc, 3, 1));
    EXPECT_EQ("four", Text(*doc, 4));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(3, 0)); }));

    const std::vector<CRTEntry>& entries = doc->GetCRT().Entries();
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), CRTEntry::Compare));
    EXPECT_EQ(CRTEntry(ObjID(0, 65535), 0, 0, false, false), entries.front());
}

TEST_F(XRefLoadTest, TableQuirks)
{
    // The object-0 line under a header that starts at 1.
    PdfText shifted;
    shifted.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    HandTable(shifted,
              "1 3\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(shifted.Offset(1), 0, 'n') +
                  PdfText::TableLine(shifted.Offset(2), 0, 'n'),
              "/Size 3 /Root 1 0 R");
    boost::shared_ptr<Document> doc = OpenBytes(shifted.Text());
    EXPECT_FALSE(Repaired(*doc));
    EXPECT_EQ("2", Text(*doc, 2));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(shifted.Text(), true); }));

    // An "n" line with offset 0 is a free, modified entry; no object-0 line
    // is needed.
    PdfText zero;
    zero.Obj(1, "<< /Type /Catalog >>");
    HandTable(zero,
              "1 2\n" + PdfText::TableLine(zero.Offset(1), 0, 'n') + PdfText::TableLine(0, 0, 'n'),
              "/Size 3 /Root 1 0 R");
    doc = OpenBytes(zero.Text());
    EXPECT_FALSE(Repaired(*doc));
    ASSERT_TRUE(Entry(*doc, 2));
    EXPECT_TRUE(Entry(*doc, 2)->NotInUse());
    EXPECT_TRUE(Entry(*doc, 2)->IsModified());
    EXPECT_TRUE(Entry(*doc, 0)->IsModified()) << "object 0 was added";
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { OpenBytes(zero.Text(), true); }));

    // Two in-use lines with one offset: the chain fails and the file is
    // scanned; with another in-use offset between them it is accepted.
    PdfText same;
    same.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    const std::string twice = HandTable(same,
                                        "0 4\n" + PdfText::TableLine(0, 65535, 'f') +
                                            PdfText::TableLine(same.Offset(1), 0, 'n') +
                                            PdfText::TableLine(5, 1, 'f') +
                                            PdfText::TableLine(same.Offset(1), 0, 'n'),
                                        "/Size 4 /Root 1 0 R");
    doc = OpenBytes(twice);
    EXPECT_TRUE(Repaired(*doc));
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}}), InUse(*doc));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { OpenBytes(twice, true); }));

    PdfText between;
    between.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    HandTable(between,
              "0 4\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(between.Offset(1), 0, 'n') +
                  PdfText::TableLine(between.Offset(2), 0, 'n') + PdfText::TableLine(between.Offset(1), 0, 'n'),
              "/Size 4 /Root 1 0 R");
    doc = OpenBytes(between.Text());
    EXPECT_FALSE(Repaired(*doc));
    EXPECT_EQ(3u, InUse(*doc).size()) << "objects 1, 2 and 3";

    // Fields separated by any white space; a generation keeps its low 16 bits.
    PdfText loose;
    loose.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>", 3);
    HandTable(loose,
              "0   3\r\n0 65535 f\r\n" + std::to_string(loose.Offset(1)) + " 65536 n " +
                  std::to_string(loose.Offset(2)) + "\n3 n\n",
              "/Size 3 /Root 1 0 R");
    doc = OpenBytes(loose.Text());
    EXPECT_FALSE(Repaired(*doc));
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 3}}), InUse(*doc));

    // A strict document opens an ordinary file.
    EXPECT_EQ(ObjID(1, 0), OpenBytes(SimpleDocument().Text(), true)->GetCatalogObjID());
}

// Table lines in the forms writers use are scanned in blocks, every other
// form is read token by token: both give the same entries, and a line across
// the end of a block or of the file is read whole.
TEST_F(XRefLoadTest, TableLinesOfEveryFormGiveTheReadersEntries)
{
    // Enough lines that some cross the end of a block.
    PdfText many;
    many.Obj(1, "<< /Type /Catalog >>");
    for (ObjNo n = 2; n <= 2500; ++n)
        many.Obj(n, "<< /V (" + std::to_string(n) + ") >>", static_cast<std::uint16_t>(n % 3));
    many.XRef("/Size 2501 /Root 1 0 R");
    boost::shared_ptr<Document> doc = OpenBytes(many.Text(), true);
    ASSERT_EQ(2500u, InUse(*doc).size());
    for (ObjNo n : {2u, 819u, 820u, 821u, 1638u, 2500u})
        EXPECT_EQ(std::to_string(n), Text(*doc, n, static_cast<std::uint16_t>(n % 3))) << n;

    // A second subsection listing numbers of the first again, far behind
    // their lines: the first line of a number is its entry.
    PdfText relisted;
    relisted.Obj(1, "<< /Type /Catalog >>");
    for (ObjNo n = 2; n <= 2500; ++n)
        relisted.Obj(n, "<< /V (" + std::to_string(n) + ") >>");
    std::string lines = "0 2501\n" + PdfText::TableLine(0, 65535, 'f');
    for (ObjNo n = 1; n <= 2500; ++n)
        lines += PdfText::TableLine(relisted.Offset(n), 0, 'n');
    lines += "5 3\n";
    for (ObjNo n = 2; n <= 4; ++n)
        lines += PdfText::TableLine(relisted.Offset(n), 0, 'n');
    HandTable(relisted, lines, "/Size 2501 /Root 1 0 R");
    doc = OpenBytes(relisted.Text());
    EXPECT_FALSE(Repaired(*doc));
    ASSERT_EQ(2500u, InUse(*doc).size());
    for (ObjNo n : {2u, 5u, 6u, 7u, 1025u, 2500u})
        EXPECT_EQ(std::to_string(n), Text(*doc, n)) << n;

    // The line of object 2 in other forms: whether the table still gives
    // object 2 generation 3, or the file is scanned, or the open fails.
    enum Outcome { kEntry, kScanned, kFails };
    struct Case {
        const char* name;
        std::string line;
        Outcome outcome;
    };
    PdfText base;
    base.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>", 3);
    const std::string offset = std::to_string(base.Offset(2));
    const std::string padded = std::string(10 - offset.size(), '0') + offset;
    const std::vector<Case> cases = {
        {"plain", padded + " 00003 n\r\n", kEntry},
        {"short fields", offset + " 3 n\n", kEntry},
        {"tabs between the fields", padded + "\t00003\tn\r\n", kEntry},
        {"keyword ended by NUL", padded + " 00003 n" + std::string(1, '\0') + "\n", kEntry},
        {"NUL and form feed as white space", offset + std::string(1, '\0') + "3\fn\n", kEntry},
        {"eleven offset digits", "0" + padded + " 00003 n\n", kEntry},
        {"six generation digits", padded + " 000003 n\n", kEntry},
        {"signed offset", "+" + offset + " 3 n\n", kEntry},
        {"comment after the keyword", padded + " 00003 n% note\n", kEntry},
        {"comment before the line", "% note\n" + padded + " 00003 n\n", kEntry},
        {"long white space before the line", std::string(70, ' ') + padded + " 00003 n\n", kEntry},
        {"longer keyword", padded + " 00003 nx\n", kScanned},
        {"letter in the generation", padded + " 0000x n\n", kScanned},
        // Each digit of the writers' layout is checked: bytes just below
        // and above the digits, at the fields' first and last places.
        {"slash as the first offset digit", "/" + padded.substr(1) + " 00003 n\r\n", kScanned},
        {"colon as the second offset digit", padded.substr(0, 1) + ":" + padded.substr(2) + " 00003 n\r\n", kScanned},
        {"colon as the third offset digit", padded.substr(0, 2) + ":" + padded.substr(3) + " 00003 n\r\n", kScanned},
        {"letter as the last offset digit", padded.substr(0, 9) + "x 00003 n\r\n", kScanned},
        {"colon as the first generation digit", padded + " :0003 n\r\n", kScanned},
        {"slash as the last generation digit", padded + " 0000/ n\r\n", kScanned},
        {"high byte in the offset", padded.substr(0, 5) + "\xb5" + padded.substr(6) + " 00003 n\r\n", kScanned},
        // The name after the keyword ends the table without its trailer.
        {"keyword ended by a delimiter", padded + " 00003 n/X\n", kFails},
    };
    for (const Case& c : cases) {
        PdfText pdf = base;
        HandTable(pdf, "0 3\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(pdf.Offset(1), 0, 'n') + c.line,
                  "/Size 3 /Root 1 0 R");
        if (c.outcome == kFails) {
            EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(pdf.Text()); })) << c.name;
            continue;
        }
        doc = OpenBytes(pdf.Text());
        EXPECT_EQ(c.outcome == kScanned, Repaired(*doc)) << c.name;
        EXPECT_EQ("2", Text(*doc, 2, 3)) << c.name;
    }

    // The last line of a table at the very end of the data ("startxref"
    // before it), without the trailer a table needs.
    PdfText cut = base;
    const std::size_t tableAt = cut.Text().size() + std::string("startxref\n0000000000\n%%EOF\n").size();
    const std::string start = std::to_string(tableAt);
    cut.Raw("startxref\n" + std::string(10 - start.size(), '0') + start + "\n%%EOF\nxref\n0 3\n" +
            PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(cut.Offset(1), 0, 'n') + padded + " 00003 n");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(cut.Text()); }));
}

TEST_F(XRefLoadTest, SectionsWithoutTrailerOrRootAndBrokenStartxref)
{
    // The newest trailer lacks /Root: an older one does not supply it.
    PdfText noRoot;
    noRoot.Obj(1, "<< /Type /Catalog >>").XRef("/Size 2 /Root 1 0 R");
    noRoot.Obj(2, "<< >>").XRef("/Size 3");
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(noRoot.Text()); }));

    // Table lines followed by something else end the section without a trailer.
    PdfText noTrailer;
    noTrailer.Obj(1, "<< /Type /Catalog >>");
    const std::int64_t at = static_cast<std::int64_t>(noTrailer.Text().size());
    noTrailer.Raw("xref\n0 2\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(noTrailer.Offset(1), 0, 'n') +
                  "endxref\ntrailer\n<< /Root 1 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n");
    boost::shared_ptr<Document> doc;
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(noTrailer.Text()); }));

    // "startxref" followed by a non-number fails in every mode.
    std::string text = SimpleDocument().Text();
    const std::size_t pos = text.rfind("startxref\n") + 10;
    const CEL::Errors errors = ErrorsOf([&] { OpenBytes(text.substr(0, pos) + "/Name\n%%EOF\n"); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), errors[0].GetCode());
    EXPECT_EQ(L"Name", errors[0].GetData(0));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { OpenBytes(text.substr(0, pos)); }));

    // An offset past the end or before the start: repaired unless strict.
    for (const std::string& offset : {std::string("999999"), std::string("-5"), std::string("-1")}) {
        const std::string moved = text.substr(0, pos) + offset + "\n%%EOF\n";
        doc = OpenBytes(moved);
        EXPECT_TRUE(Repaired(*doc)) << offset;
        EXPECT_EQ(ObjID(1, 0), doc->GetCatalogObjID());
        EXPECT_NE("", LastCode([&] { OpenBytes(moved, true); })) << offset;
    }
}

TEST_F(XRefLoadTest, PrevChainsThatLoopEndInRepair)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (a) >>").XRef("/Size 3 /Root 1 0 R");
    pdf.Obj(2, "<< /V (b) >>").XRef("/Size 3 /Root 1 0 R");
    const std::string base = pdf.Text();

    // /Prev to the newest section itself, and /Prev from the oldest back to
    // the newest.
    std::string self = base;
    const std::string newest = std::to_string(pdf.LastSection());
    const std::size_t prev = self.rfind("/Prev ");
    self.replace(prev, self.find(' ', prev + 6) - prev, "/Prev " + newest);
    std::string cycle = base;
    const std::size_t firstTrailer = cycle.find("/Root 1 0 R");
    cycle.insert(firstTrailer, "/Prev " + newest + " ");
    // The inserted bytes move the later sections: restore their offsets.
    const std::int64_t shift = static_cast<std::int64_t>(("/Prev " + newest + " ").size());
    const std::string fixedNewest = std::to_string(pdf.LastSection() + shift);
    cycle.replace(cycle.rfind("startxref\n") + 10, newest.size(), fixedNewest);
    cycle.replace(cycle.find("/Prev " + newest + " "), 6 + newest.size(), "/Prev " + fixedNewest);

    for (const std::string& bytes : {self, cycle}) {
        boost::shared_ptr<Document> doc = OpenBytes(bytes);
        EXPECT_TRUE(Repaired(*doc));
        EXPECT_EQ("b", Text(*doc, 2)) << "the later definition wins";
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { OpenBytes(bytes, true); }));
    }
}

TEST_F(XRefLoadTest, HostileSubsectionCountsOnlyBoundTheReservation)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    for (const char* count : {"4000000000", "9223372036854775807", "-7"}) {
        PdfText copy = pdf;
        HandTable(copy,
                  std::string("0 ") + count + "\n" + PdfText::TableLine(0, 65535, 'f') +
                      PdfText::TableLine(copy.Offset(1), 0, 'n') + PdfText::TableLine(copy.Offset(2), 0, 'n'),
                  "/Size 3 /Root 1 0 R");
        boost::shared_ptr<Document> doc = OpenBytes(copy.Text());
        EXPECT_FALSE(Repaired(*doc)) << count;
        EXPECT_EQ("2", Text(*doc, 2)) << count;
    EXPECT_LT(doc->GetCRT().Entries().capacity(), 100000u) << count;
    }
    // Starts beyond the largest object number give no entries.
    PdfText huge = pdf;
    HandTable(huge,
              "0 3\n" + PdfText::TableLine(0, 65535, 'f') + PdfText::TableLine(huge.Offset(1), 0, 'n') +
                  PdfText::TableLine(huge.Offset(2), 0, 'n') + "18446744073709551615 2\n" +
                  PdfText::TableLine(huge.Offset(1), 0, 'n') + PdfText::TableLine(huge.Offset(2), 0, 'n'),
              "/Size 3 /Root 1 0 R");
    boost::shared_ptr<Document> doc = OpenBytes(huge.Text());
    EXPECT_FALSE(Repaired(*doc));
    for (const CRTEntry& e : doc->GetCRT().Entries())
        EXPECT_LE(e.m_ID.objNo, Document::MaxObjNo);
}

TEST_F(XRefLoadTest, CrossReferenceStreams)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>")
        .Obj(3, "<< /V (3) >>", 2)
        .ObjStm(6, {{4, "<< /V (4) >>"}, {5, "[1 2 4 0 R 9 0 R]"}})
        .XRefStream(7, "/Size 8 /Root 1 0 R");
    boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
    EXPECT_FALSE(Repaired(*doc));
    EXPECT_TRUE(doc->GetFormat().CRTStream);
    EXPECT_EQ((std::vector<ObjNo>{6, 7}), doc->GetCRT().Hidden());
    ASSERT_TRUE(Entry(*doc, 4));
    EXPECT_EQ(6u, Entry(*doc, 4)->m_Container);
    EXPECT_EQ(0u, Entry(*doc, 4)->GetIndex());
    EXPECT_EQ(1u, Entry(*doc, 5)->GetIndex());
    EXPECT_EQ(ObjID(3, 2), Entry(*doc, 3)->m_ID);
    EXPECT_EQ("4", Text(*doc, 4));
    EXPECT_EQ("3", Text(*doc, 3, 2));
    const ObjectPtr array = doc->ReadIndirectObject(ObjID(5, 0));
    EXPECT_TRUE(array->IsEqual(*Parse("[1 2 4 0 R null]"))) << "the broken reference became null";
    for (ObjNo hidden : {6, 7})
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(hidden, 0)); }));
    EXPECT_EQ(Object::Stream,
              Document::ReadPart::Of(*doc).ReadIndirectObjectInternal(ObjID(7, 0), true, false, false)->type);

    // A stream without /Type is accepted unless strict; objects 0 and 2
    // (free) come from the data.
    std::string untyped = pdf.Text();
    untyped.replace(untyped.find("/Type /XRef"), 11, "/Tape /XRef");
    EXPECT_FALSE(Repaired(*OpenBytes(untyped)));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { OpenBytes(untyped, true); }));
}

// A cross-reference stream section written by hand: its dictionary entries
// and data; objects 1 (catalog) and 2 precede it.
struct HandStream {
    std::string entries;
    std::string data;
};

std::string StreamFile(const HandStream& section, bool repairable = false)
{
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    if (repairable)
        pdf.Raw("% an old trailer for the scan\ntrailer\n<< /Root 1 0 R >>\n");
    const std::int64_t at = static_cast<std::int64_t>(pdf.Text().size());
    pdf.Obj(9, PdfText::StreamBody("/Type /XRef /Root 1 0 R " + section.entries, section.data));
    pdf.Raw("startxref\n" + std::to_string(at) + "\n%%EOF\n");
    return pdf.Text();
}

// One entry: a type byte and two big-endian fields of the given widths.
std::string Row(int type, std::uint64_t f2, int width2, std::uint64_t f3, int width3)
{
    std::string bytes(1, static_cast<char>(type));
    for (int i = width2 - 1; i >= 0; --i)
        bytes += static_cast<char>(i >= 8 ? 0 : (f2 >> (8 * i)) & 0xFF);
    for (int i = width3 - 1; i >= 0; --i)
        bytes += static_cast<char>(i >= 8 ? 0 : (f3 >> (8 * i)) & 0xFF);
    return bytes;
}

TEST_F(XRefLoadTest, StreamLayouts)
{
    // Offsets of objects 1 and 2 in every StreamFile: the same prefix.
    PdfText probe("1.5");
    probe.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    const std::uint64_t o1 = static_cast<std::uint64_t>(probe.Offset(1)), o2 = static_cast<std::uint64_t>(probe.Offset(2));

    // No /Index: objects 0 to Size - 1; object 0's entry is skipped.
    boost::shared_ptr<Document> doc = OpenBytes(StreamFile(
        {"/Size 3 /W [1 2 1]", Row(0, 0, 2, 255, 1) + Row(1, o1, 2, 0, 1) + Row(1, o2, 2, 0, 1)}));
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}}), XRefLoadTest::InUse(*doc));
    EXPECT_EQ(ObjID(0, 65535), doc->GetCRT().Entries()[0].m_ID);

    // /Index [1 1 2 1]: pairs run on through the data.
    doc = OpenBytes(StreamFile({"/Size 3 /W [1 2 1] /Index [1 1 2 1]", Row(1, o1, 2, 0, 1) + Row(1, o2, 2, 0, 1)}));
    EXPECT_EQ("2", XRefLoadTest::Text(*doc, 2));

    // W [0 2 1]: every entry is of type 1 and three bytes long.
    std::string noType = Row(1, o1, 2, 0, 1).substr(1) + Row(1, o2, 2, 4, 1).substr(1);
    doc = OpenBytes(StreamFile({"/Size 3 /W [0 2 1] /Index [1 2]", noType}));
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 4}}), XRefLoadTest::InUse(*doc));

    // W [1 2 0]: generation 0.
    doc = OpenBytes(StreamFile({"/Size 3 /W [1 2 0] /Index [1 2]", Row(1, o1, 2, 0, 0) + Row(1, o2, 2, 0, 0)}));
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}}), XRefLoadTest::InUse(*doc));

    // A field of 10 bytes: the last 8 count.
    std::string wide = Row(1, o1, 10, 0, 1);
    wide[1] = '\xAB';
    wide[2] = '\xCD';
    doc = OpenBytes(StreamFile({"/Size 3 /W [1 10 1] /Index [1 2]", wide + Row(1, o2, 10, 0, 1)}));
    EXPECT_FALSE(XRefLoadTest::Repaired(*doc));
    EXPECT_EQ(static_cast<std::int64_t>(o1), XRefLoadTest::Entry(*doc, 1)->GetOffset());
    EXPECT_EQ("2", XRefLoadTest::Text(*doc, 2));

    // Type 1 with offset 0: free and modified unless strict.
    const HandStream zero{"/Size 4 /W [1 2 1] /Index [1 3]",
                          Row(1, o1, 2, 0, 1) + Row(1, o2, 2, 0, 1) + Row(1, 0, 2, 0, 1)};
    doc = OpenBytes(StreamFile(zero));
    ASSERT_TRUE(XRefLoadTest::Entry(*doc, 3));
    EXPECT_TRUE(XRefLoadTest::Entry(*doc, 3)->NotInUse());
    EXPECT_TRUE(XRefLoadTest::Entry(*doc, 3)->IsModified());
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { OpenBytes(StreamFile(zero), true); }));
}

TEST_F(XRefLoadTest, DamagedStreamSectionsFailOrRepairWithoutHanging)
{
    PdfText probe("1.5");
    probe.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (2) >>");
    const std::uint64_t o1 = static_cast<std::uint64_t>(probe.Offset(1)), o2 = static_cast<std::uint64_t>(probe.Offset(2));
    const std::string good = Row(1, o1, 2, 0, 1) + Row(1, o2, 2, 0, 1);

    struct Case {
        const char* name;
        HandStream section;
    } cases[] = {
        {"unknown type", {"/Size 3 /W [1 2 1] /Index [1 2]", Row(1, o1, 2, 0, 1) + Row(3, o2, 2, 0, 1)}},
        {"data shorter than the index", {"/Size 3 /W [1 2 1] /Index [1 3]", good}},
        {"count far beyond the data", {"/Size 3 /W [1 2 1] /Index [1 4294967295]", good}},
        {"negative count", {"/Size 3 /W [1 2 1] /Index [1 -1]", good}},
        {"negative size", {"/Size -1 /W [1 2 1]", good}},
        {"negative width", {"/Size 3 /W [1 -2 1] /Index [1 2]", good}},
        {"widths of no bytes", {"/Size 3 /W [0 0 0] /Index [1 4000000000]", ""}},
        {"huge width", {"/Size 3 /W [1 2147483647 1] /Index [1 2]", good}},
        {"width sum wraps", {"/Size 3 /W [4294967295 1 1] /Index [1 2]", good}},
        {"W of two elements", {"/Size 3 /W [1 2] /Index [1 2]", good}},
        {"odd Index", {"/Size 3 /W [1 2 1] /Index [1 2 3]", good}},
        {"empty Index", {"/Size 3 /W [1 2 1] /Index []", good}},
        {"Index not numbers", {"/Size 3 /W [1 2 1] /Index [1 (2)]", good}},
        {"no Size", {"/W [1 2 1] /Index [1 2]", good}},
    };
    for (const Case& c : cases) {
        EXPECT_NE("", LastCode([&] { OpenBytes(StreamFile(c.section), true); })) << c.name;
        // The scan recovers the objects, with a trailer keyword in the file
        // or with the stream's dictionary standing in for it.
        for (bool trailer : {false, true}) {
            boost::shared_ptr<Document> doc = OpenBytes(StreamFile(c.section, trailer));
            EXPECT_TRUE(XRefLoadTest::Repaired(*doc)) << c.name;
            EXPECT_EQ("2", XRefLoadTest::Text(*doc, 2)) << c.name;
        }
    }
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { OpenBytes(StreamFile(cases[1].section), true); }));
}

TEST_F(XRefLoadTest, HybridFileTableLinesWin)
{
    PdfText pdf("1.4");
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /V (old) >>").XRef("/Size 3 /Root 1 0 R");
    const std::int64_t oldSection = pdf.LastSection();
    // The update: object 2 in the table, objects 2 (another version) and 4
    // in an object stream that only the XRefStm stream lists.
    pdf.ObjStm(5, {{2, "<< /V (stream) >>"}, {4, "<< /V (four) >>"}});
    const std::int64_t stm = pdf.XRefStreamObject(6, "/Size 7 /Prev 999999", false);
    pdf.Obj(2, "<< /V (table) >>");
    const std::int64_t at = static_cast<std::int64_t>(pdf.Text().size());
    pdf.Raw("xref\n0 1\n" + PdfText::TableLine(0, 65535, 'f') + "2 1\n" +
            PdfText::TableLine(pdf.Offset(2), 0, 'n') + "trailer\n<< /Size 7 /Root 1 0 R /Prev " +
            std::to_string(oldSection) + " /XRefStm " + std::to_string(stm) + " >>\nstartxref\n" +
            std::to_string(at) + "\n%%EOF\n");

    boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
        EXPECT_FALSE(Repaired(*doc)) << "the stream's own /Prev is not followed";
    EXPECT_TRUE(doc->GetCRT().GetWriteFull());
    EXPECT_EQ("table", Text(*doc, 2));
    EXPECT_EQ("four", Text(*doc, 4));
    EXPECT_EQ(5u, Entry(*doc, 4)->m_Container);
    EXPECT_EQ((std::vector<ObjNo>{5, 6}), doc->GetCRT().Hidden());
    EXPECT_TRUE(doc->GetFormat().CRTStream);
    EXPECT_EQ(5u, doc->GetFormat().Version);
}

// The last update's definition of a number is the object of the number,
// whatever the number held before: a cross-reference stream, a freed object
// or an object stream. A later section that lists the same cross-reference
// stream or object stream again, at its own place, keeps it hidden.
TEST_F(XRefLoadTest, ANumberAnUpdateDefinesAnewIsTheLaterObject)
{
    for (const RedefinedNumberFile& file : RedefinedNumberFiles()) {
        SCOPED_TRACE(file.name);
        boost::shared_ptr<Document> doc = OpenBytes(file.bytes);
        EXPECT_FALSE(doc->GetCRT().IsHidden(6));
        ObjectPtr six;
        EXPECT_EQ("", LastCode([&] { six = doc->ReadIndirectObject(ObjID(6, file.generation)); }));
        const bool stream = six && six->type == Object::Stream;
        EXPECT_TRUE(stream && six->text.find("(NEW)") != std::string::npos);
        const ConstObjectPtr contents = doc->ReadIndirectObject(ObjID(3, 0))->dictionary.Get("Contents");
        EXPECT_TRUE(contents && contents->id == ObjID(6, file.generation)) << "the reference to 6 is kept";
        std::vector<ObjID> existing;
        doc->GetExistingIndirectObjects(existing, 0, 0);
        EXPECT_EQ(1, std::count(existing.begin(), existing.end(), ObjID(6, file.generation)));
    }

    // The middle section's cross-reference stream 6, and its object stream
    // 6, listed again by a later table at their own offsets.
    for (const FormerUse use : {FormerUse::XRefStream, FormerUse::ObjectStream}) {
        PdfText pdf = RedefinedNumberBase(use);
        RedefinedNumberMiddle(pdf, use, true);
        HandTable(pdf, "6 1\n" + PdfText::TableLine(pdf.Offset(6), 0, 'n'),
                  "/Size 10 /Root 1 0 R /Prev " + std::to_string(pdf.LastSection()));
        boost::shared_ptr<Document> doc = OpenBytes(pdf.Text());
        EXPECT_FALSE(Repaired(*doc));
        EXPECT_TRUE(doc->GetCRT().IsHidden(6));
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->ReadIndirectObject(ObjID(6, 0)); }));
        if (use == FormerUse::ObjectStream) {
            EXPECT_EQ("in the former object stream",
                      doc->ReadIndirectObject(ObjID(9, 0))->dictionary.Get("Kept")->text);
        }
    }
}

class CancellingMonitor : public CEL::ProgressMonitor {
public:
    bool Show(long long&, long long&) override { return true; }
    void SetProgress(long long) override {}
    void Hide() override {}
    bool Abort() override { return true; }
};

TEST_F(XRefLoadTest, CancellationDuringTheScanEndsTheOpen)
{
    PdfText pdf;
    for (ObjNo n = 1; n <= 50; ++n)
        pdf.Obj(n, n == 1 ? "<< /Type /Catalog >>" : "<< /V (" + std::to_string(n) + ") >>");
    pdf.XRef("/Size 51 /Root 1 0 R");
    CancellingMonitor monitor;
    EXPECT_EQ(CEL::GetErrorCodeString(CEL::aborted),
              LastCode([&] { OpenBytes(pdf.Text(), false, Options(), SecurityHandler::Ptr(), &monitor); }));
}

} // namespace
