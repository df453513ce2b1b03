// The cross-reference table of a document: entries, handing out and claiming
// numbers, the loaders' add operation, undo records, and the object table
// operations built on them.
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/CRTSnapshots.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "pdl/io/StringBuffer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// A loaded table: in-use entries for `used`, free ones (with their
// generations) for `freed`, entry 0 always.
CrossRefTable MakeTable(const std::vector<ObjNo>& used, const std::map<ObjNo, std::uint16_t>& freed = {})
{
    CrossRefTable table;
    table.BeginLoad();
    for (ObjNo n : used)
        table.AddEntry(CRTEntry(ObjID(n, 0), 0, 100 + static_cast<std::int64_t>(n), true, false), false);
    for (const auto& f : freed)
        table.AddEntry(CRTEntry(ObjID(f.first, f.second), 0, 0, false, false), false);
    table.FinishLoad();
    table.EndLoad();
    return table;
}

std::vector<ObjNo> Numbers(const CrossRefTable& table)
{
    std::vector<ObjNo> numbers;
    for (const CRTEntry& e : table.Entries())
        numbers.push_back(e.m_ID.objNo);
    return numbers;
}

class TableTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        m_Stream.reset(new IO::StringBuffer(m_Bytes));
        m_Doc.reset(new Document(m_Stream, false, PDFFormat(), SecurityHandler::Ptr(), ObjID(), ObjID(), "", "", 0,
                                 Options()));
    }
    void TearDown() override
    {
        m_Doc.reset();
        DocumentTest::TearDown();
    }

    std::string m_Bytes;
    IO::Stream::Ptr m_Stream;
    boost::shared_ptr<Document> m_Doc;
    CRTSnapshots m_History{0, false};
};

TEST(CRTEntryTest, PositionIsOffsetOrIndexAndFlagsTakeNoPartInEquality)
{
    const CRTEntry direct(ObjID(4, 1), 0, 0x123456789LL, true, false);
    EXPECT_EQ(0x123456789LL, direct.GetOffset());
    EXPECT_TRUE(direct.IsInUse());
    EXPECT_TRUE(direct.NotModified());

    const CRTEntry compressed(ObjID(4, 1), 9, 0x123456789LL, true, false);
    EXPECT_EQ(0x23456789u, compressed.GetIndex());
    EXPECT_NE(direct, compressed);

    CRTEntry other(ObjID(4, 1), 0, 0x123456789LL, false, true);
    EXPECT_EQ(direct, other);
    other.SetInUse();
    other.ClearModified();
    EXPECT_EQ(direct.m_Flags, other.m_Flags);
    other.ClearInUse();
    other.SetModified();
    EXPECT_TRUE(other.NotInUse());
    EXPECT_TRUE(other.IsModified());

    EXPECT_TRUE(CRTEntry::Compare(CRTEntry(ObjID(2, 9), 0, 0, true, false), CRTEntry(ObjID(3, 0), 0, 0, true, false)));
    EXPECT_FALSE(CRTEntry::Compare(CRTEntry(ObjID(3, 0), 0, 0, true, false), CRTEntry(ObjID(3, 9), 0, 0, true, false)));
}

TEST_F(TableTest, FreeNumbersFillTheFirstGapFirst)
{
    EXPECT_EQ(ObjID(3, 0), m_Doc->CRTGetFreeEntry(false)) << "after the catalog and the information dictionary";
    EXPECT_EQ(ObjID(4, 0), m_Doc->CRTGetFreeEntry(false));

    CrossRefTable table = MakeTable({1, 2, 5});
    EXPECT_EQ(ObjID(3, 0), table.GetFreeEntry(true, m_History));
    EXPECT_EQ((std::vector<ObjNo>{0, 1, 2, 3, 5}), Numbers(table));
    EXPECT_EQ(ObjID(4, 0), table.GetFreeEntry(true, m_History));
    EXPECT_EQ(ObjID(6, 0), table.GetFreeEntry(true, m_History));
    const CRTEntry& created = table.GetObjEntry(ObjID(3, 0));
    EXPECT_TRUE(created.IsInUse());
    EXPECT_TRUE(created.IsModified());
    EXPECT_EQ(0, created.GetOffset());
    EXPECT_EQ(0u, created.m_Container);

    // A free number is not a gap.
    table = MakeTable({1}, {{2, 1}});
    EXPECT_EQ(ObjID(3, 0), table.GetFreeEntry(true, m_History));

    // A missing number comes before any free entry, and a last number at the
    // maximum alone does not make the table full.
    table = MakeTable({1, 2, 3, 4, 5, 6, Document::MaxObjNo}, {{7, 3}});
    EXPECT_EQ(ObjID(8, 0), table.GetFreeEntry(true, m_History));
}

// A table handing out from a number passes over the gaps below it while a
// number from there up to what other readers take is left, and falls back to
// the first gap once none is; hidden numbers stay passed over.
TEST_F(TableTest, NumbersAreHandedOutFromTheFirstOneAllowed)
{
    const ObjNo readable = CrossRefTable::MaxReadableObjNo;
    const struct {
        std::vector<ObjNo> used;
        ObjNo from;
        ObjNo hidden;
        ObjNo first, second;
    } kCases[] = {
        {{1, 2, 5}, 10, 0, 10, 11},
        {{1, 2, 5}, 4, 0, 4, 6},
        {{1, 2, 10, 11, 13}, 10, 0, 12, 14},
        {{1, 2, 10, 11}, 10, 12, 13, 14},
        {{1, 2, 5}, 0, 0, 3, 4},
        {{1, 2, readable - 1, readable}, readable - 1, 0, 3, 4},
        {{1, 2, readable - 1}, readable - 1, 0, readable, 3},
        {{1, 2, 5}, readable + 1, 0, 3, 4},
    };
    for (const auto& c : kCases) {
        CrossRefTable table = MakeTable(c.used);
        if (c.hidden != 0)
            table.Hide(c.hidden);
        table.HandOutFrom(c.from);
        EXPECT_EQ(ObjID(c.first, 0), table.GetFreeEntry(false, m_History)) << c.from;
        EXPECT_EQ(ObjID(c.second, 0), table.GetFreeEntry(false, m_History)) << c.from;
    }
    // One past the entries and the hidden numbers.
    CrossRefTable table = MakeTable({1, 2, 5});
    EXPECT_EQ(6u, table.NumbersEnd());
    table.Hide(9);
    EXPECT_EQ(10u, table.NumbersEnd());
}

TEST_F(TableTest, ClaimingAnId)
{
    CrossRefTable table = MakeTable({4, 9}, {{5, 1}});
    table.GetFreeEntry(ObjID(5, 2), m_History);
    EXPECT_EQ(ObjID(5, 2), table.GetObjEntry(ObjID(5, 2)).m_ID);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { table.GetFreeEntry(ObjID(5, 3), m_History); })) << "in use";

    table = MakeTable({4, 9}, {{5, 3}});
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { table.GetFreeEntry(ObjID(5, 2), m_History); }))
        << "older generation";
    EXPECT_EQ((std::vector<ObjNo>{0, 4, 5, 9}), Numbers(table)) << "a failure leaves the table";

    table = MakeTable({4, 9});
    table.GetFreeEntry(ObjID(5, 0), m_History);
    EXPECT_EQ((std::vector<ObjNo>{0, 4, 5, 9}), Numbers(table));
    table.GetFreeEntry(ObjID(12, 7), m_History);
    EXPECT_EQ((std::vector<ObjNo>{0, 4, 5, 9, 12}), Numbers(table));
    EXPECT_TRUE(table.Exists(ObjID(12, 7)));

    for (const ObjID& bad : {ObjID(0, 0), ObjID(Document::MaxObjNo + 1, 0), ObjID(3, 65535)})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->CRTGetFreeEntry(bad); })) << bad.objNo;
}

TEST_F(TableTest, AddEntryKeepsTheFirstUnlessReplacing)
{
    CrossRefTable table;
    table.BeginLoad();
    table.AddEntry(CRTEntry(ObjID(3, 0), 0, 30, true, false), false);
    table.AddEntry(CRTEntry(ObjID(4, 0), 0, 40, true, false), false);
    table.AddEntry(CRTEntry(ObjID(2, 0), 0, 20, true, false), false);
    EXPECT_EQ((std::vector<ObjNo>{3, 4, 2}), Numbers(table)) << "in file order while loading";
    EXPECT_EQ(20, table.GetObjEntry(ObjID(2, 0)).GetOffset());

    table.AddEntry(CRTEntry(ObjID(12, 0), 0, 120, true, false), false);
    table.AddEntry(CRTEntry(ObjID(12, 5), 0, 999, false, true), false);
    const CRTEntry& kept = table.Entries().back();
    EXPECT_EQ(ObjID(12, 0), kept.m_ID);
    EXPECT_EQ(120, kept.GetOffset());

    table.AddEntry(CRTEntry(ObjID(12, 5), 0, 999, false, true), true);
    const CRTEntry& replaced = table.Entries().back();
    EXPECT_EQ(ObjID(12, 5), replaced.m_ID);
    EXPECT_EQ(999, replaced.GetOffset());
    EXPECT_TRUE(replaced.IsInUse()) << "flags of the first entry stay";
    EXPECT_TRUE(replaced.NotModified());
    EXPECT_EQ(4u, table.Size());

    // Numbers far beyond the table and numbers next to them are told apart.
    table.AddEntry(CRTEntry(ObjID(Document::MaxObjNo, 0), 0, 7, true, false), false);
    table.AddEntry(CRTEntry(ObjID(Document::MaxObjNo - 1, 0), 0, 8, true, false), false);
    table.AddEntry(CRTEntry(ObjID(Document::MaxObjNo, 0), 0, 9, true, false), false);
    EXPECT_EQ(6u, table.Size());
    EXPECT_EQ(7, table.FindAdded(Document::MaxObjNo)->GetOffset());

    table.FinishLoad();
    table.EndLoad();
    EXPECT_EQ((std::vector<ObjNo>{0, 2, 3, 4, 12, Document::MaxObjNo - 1, Document::MaxObjNo}), Numbers(table));
    EXPECT_EQ(999, table.GetObjEntry(ObjID(12, 5)).GetOffset()) << "found by binary search once sorted";
}

TEST_F(TableTest, AddingARunAtOnceKeepsWhatAddingEachEntryKeeps)
{
    // Numbers already added (one of them far beyond the slot table when it
    // came), repeated within the run, far beyond the table, and enough
    // entries that the slot table grows past the far one.
    const std::vector<ObjNo> before = {5, 70000, Document::MaxObjNo};
    std::vector<CRTEntry> run;
    for (ObjNo n = 1; n <= 40000; ++n)
        run.push_back(CRTEntry(ObjID(n, 0), n % 3 == 0 ? 7 : 0, 1000 + static_cast<std::int64_t>(n), true, false));
    for (ObjNo n : {ObjNo(5), ObjNo(70000), ObjNo(40000), Document::MaxObjNo, ObjNo(123456789)})
        run.push_back(CRTEntry(ObjID(n, 1), 0, 9, false, false));

    CrossRefTable each, together;
    for (CrossRefTable* table : {&each, &together}) {
        table->BeginLoad();
        for (ObjNo n : before)
            table->AddEntry(CRTEntry(ObjID(n, 0), 0, static_cast<std::int64_t>(n % 1000), true, false), false);
    }
    for (const CRTEntry& entry : run)
        each.AddEntry(entry, false);
    together.AddEntries(run);

    ASSERT_EQ(each.Size(), together.Size());
    for (std::size_t i = 0; i < each.Size(); ++i) {
        const CRTEntry& a = each.Entries()[i];
        const CRTEntry& b = together.Entries()[i];
        ASSERT_TRUE(a == b && a.m_Flags == b.m_Flags) << i;
    }
    EXPECT_EQ(static_cast<std::int64_t>(70000 % 1000), together.FindAdded(70000)->GetOffset());
    EXPECT_EQ(9, together.FindAdded(123456789)->GetOffset());

    // Runs of one container, and the container coming back later, hide it once.
    together.AddEntry(CRTEntry(ObjID(40001, 0), 8, 0, true, false), false);
    together.AddEntry(CRTEntry(ObjID(40002, 0), 7, 1, true, false), false);
    together.FinishLoad();
    together.EndLoad();
    EXPECT_EQ((std::vector<ObjNo>{7, 8}), together.Hidden());
}

TEST_F(TableTest, ChangesAreRecordedForUndoWithTheFirstStateWinning)
{
    CrossRefTable table = MakeTable({1, 2, 3});
    CRTSnapshots history(5, false);
    table.GetFreeEntry(false, history);
    EXPECT_TRUE(history.IsModified()) << "recording marks the document modified";
    EXPECT_EQ(0u, history.GetUndoSteps());

    ASSERT_EQ(1u, history.Take());
    const ObjID id = table.GetFreeEntry(false, history);
    table.FreeEntry(ObjID(3, 0), history);
    history.Record(CRTEntry(ObjID(3, 7), 0, 1, true, false));
    EXPECT_EQ(ObjID(3, 1), table.GetEntry(3).m_ID);

    EXPECT_EQ(0u, history.Undo(table, true));
    EXPECT_EQ(CRTEntry(id, 0, 0, false, false), table.GetEntry(id.objNo)) << "a new number becomes free again";
    EXPECT_TRUE(table.GetEntry(id.objNo).NotInUse());
    EXPECT_TRUE(table.GetEntry(id.objNo).NotModified());
    const CRTEntry& three = table.GetEntry(3);
    EXPECT_EQ(ObjID(3, 0), three.m_ID) << "the state before the first change is kept";
    EXPECT_TRUE(three.IsInUse());
    EXPECT_EQ(103, three.GetOffset());
    EXPECT_TRUE(history.IsModified()) << "modified when the snapshot was taken";

    EXPECT_EQ(0u, history.Redo(table));
    EXPECT_EQ(ObjID(3, 1), table.GetEntry(3).m_ID);
    EXPECT_TRUE(table.GetEntry(id.objNo).IsInUse());
}

TEST_F(TableTest, ExistenceListingCreationAndDeletion)
{
    // The catalog (1) and the information dictionary (2), then 3, 4 and 6.
    for (ObjNo n : {3, 4, 6})
        m_Doc->CreateIndirectObject(ObjID(n, 0));
    for (const ObjID& bad : {ObjID(0, 0), ObjID(Document::MaxObjNo + 1, 0), ObjID(3, 65535), ObjID(3, 1)})
        EXPECT_FALSE(m_Doc->CheckIfIndirectObjectExists(bad)) << bad.objNo << " " << bad.genNo;
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(*Parse("3 0 R")));
    EXPECT_FALSE(m_Doc->CheckIfIndirectObjectExists(*Parse("5 0 R")));
    const CEL::Errors notReference = ErrorsOf([&] { m_Doc->CheckIfIndirectObjectExists(*Parse("5")); });
    ASSERT_EQ(1u, notReference.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), notReference[0].GetCode());
    EXPECT_EQ(L"3", notReference[0].GetData(0));

    std::vector<ObjID> ids;
    m_Doc->GetExistingIndirectObjects(ids, 0, 0);
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}}), ids);
    m_Doc->GetExistingIndirectObjects(ids, 2, 3);
    EXPECT_EQ((std::vector<ObjID>{{2, 0}, {3, 0}, {4, 0}}), ids) << "first counts table positions";
    m_Doc->GetExistingIndirectObjects(ids, 6, 0);
    EXPECT_TRUE(ids.empty());

    const ObjID created = m_Doc->CreateIndirectObject();
    EXPECT_EQ(ObjID(5, 0), created);
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(created)) << "exists before anything is written";
    m_Doc->CreateIndirectObject(ObjID(20, 3));
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(ObjID(20, 3)));

    m_Doc->DeleteIndirectObject(*Parse("4 0 R"));
    EXPECT_FALSE(m_Doc->CheckIfIndirectObjectExists(ObjID(4, 0)));
    const CRTEntry& freed = m_Doc->GetCRT().Entries()[4];
    EXPECT_EQ(ObjID(4, 1), freed.m_ID);
    EXPECT_TRUE(freed.NotInUse());
    EXPECT_TRUE(freed.IsModified());
    EXPECT_EQ(0, freed.GetOffset());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { m_Doc->DeleteIndirectObject(ObjID(4, 0)); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { m_Doc->CRTFreeEntry(ObjID(4, 1)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(*Parse("4")); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(ObjID(0, 0)); }));
}

TEST_F(TableTest, CatalogAndInformationCannotBeDeleted)
{
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(m_Doc->GetCatalogObjID()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(m_Doc->GetDocInfoObjID()); }));
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(m_Doc->GetCatalogObjID()));
}

} // namespace

namespace {

class HiddenNumbersTest : public DocumentTest {};

// A table that lacks objects the file holds (cut short, or objects appended
// without a section of their own): their numbers are not handed out, so that
// no new object replaces them for a reader that finds them by scanning.
TEST_F(HiddenNumbersTest, NumbersOfObjectsTheFileHoldsAreNotHandedOut)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /Producer (two) >>").Obj(4, "(four)");
    std::string text = pdf.XRef("/Size 5 /Root 1 0 R /Info 2 0 R").Text();
    text += "6 0 obj\n(six)\nendobj\n3 0 obj\n(three)\nendobj\n";
    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ(ObjID(5, 0), doc->CreateIndirectObject());
    EXPECT_EQ(ObjID(7, 0), doc->CreateIndirectObject());
    EXPECT_EQ(ObjID(8, 0), doc->CreateIndirectObject());
}

TEST_F(HiddenNumbersTest, NumbersOfHiddenObjectsAreNotHandedOut)
{
    // The cross-reference stream (7) and the encryption dictionary's number
    // (8) have no entries of their own; object stream 6 holds object 4.
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog >>").ObjStm(6, {{4, "(four)"}});
    std::string text = pdf.XRefStream(7, "/Size 7 /Root 1 0 R").Text();
    // Drop the stream's own entry: /Index lists it last.
    const std::size_t index = text.find("/Index [");
    const std::size_t end = text.find(']', index);
    const std::string original = text.substr(index, end - index + 1);
    ASSERT_EQ("/Index [0 2 4 1 6 2 ]", original);
    text.replace(index, original.size(), "/Index [0 2 4 1 6 1 ]");

    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ((std::vector<ObjNo>{6, 7}), doc->GetCRT().Hidden());
    EXPECT_EQ(ObjID(2, 0), doc->GetDocInfoObjID());
    EXPECT_EQ(ObjID(3, 0), doc->CreateIndirectObject());
    EXPECT_EQ(ObjID(5, 0), doc->CreateIndirectObject());
    EXPECT_EQ(ObjID(8, 0), doc->CreateIndirectObject()) << "7 is the cross-reference stream's";
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->CreateIndirectObject(ObjID(7, 0)); }));
    EXPECT_EQ("four", doc->ReadIndirectObject(ObjID(4, 0))->text);
}

// A number that a reference names where no object has it (past the
// table's end, in a gap, inside an object stream that was read or is kept
// decoded) is not handed out, and the reference still names nothing.
TEST_F(HiddenNumbersTest, NumbersThatReferencesNameAreNotHandedOut)
{
    PdfText end;
    end.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /Producer (two) >>").Obj(3, "<< /A 4 0 R /B [5 0 R] /C 7 0 R >>");
    end.XRef("/Size 4 /Root 1 0 R /Info 2 0 R");
    PdfText gap;
    gap.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /Producer (two) >>").Obj(3, "<< /A 4 0 R >>").Obj(5, "(five)");
    gap.XRef("/Size 6 /Root 1 0 R /Info 2 0 R");
    PdfText stream("1.5");
    stream.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /Producer (two) >>");
    stream.ObjStm(6, {{3, "<< /A 8 0 R >>"}, {4, "(four)"}}).XRefStream(7, "/Size 8 /Root 1 0 R /Info 2 0 R");
    const struct {
        const char* name;
        std::string bytes;
        // Read before the numbers are handed out, none when 0.
        ObjNo read;
        std::vector<ObjID> created;
    } cases[] = {
        {"past the end", end.Text(), 0, {{6, 0}, {8, 0}}},
        {"in a gap", gap.Text(), 0, {{6, 0}}},
        {"inside an object stream, read", stream.Text(), 3, {{5, 0}, {9, 0}}},
        {"inside an object stream kept decoded", stream.Text(), 4, {{5, 0}, {9, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<Document> doc = OpenBytes(c.bytes);
        if (c.read != 0)
            doc->ReadIndirectObject(ObjID(c.read, 0));
        for (const ObjID& id : c.created)
            EXPECT_EQ(id, doc->CreateIndirectObject());
        const ObjectPtr three = doc->ReadIndirectObject(ObjID(3, 0));
        EXPECT_FALSE(three->dictionary.Get("A")) << "names nothing still";
        if (const ConstObjectPtr b = three->dictionary.Get("B")) {
            EXPECT_EQ(Object::Null, b->array[0]->type);
        }
    }
}

} // namespace

// The hidden numbers answer alike whether they are few beside the entries
// (marked) or one lies far beyond them (searched), after a load and after
// numbers hidden later.
TEST_F(HiddenNumbersTest, HiddenNumbersNearAndFarBeyondTheEntries)
{
    CrossRefTable table;
    table.BeginLoad();
    for (ObjNo n = 1; n <= 10; ++n)
        table.AddEntry(CRTEntry(ObjID(n, 0), 0, 100 + static_cast<std::int64_t>(n), true, false), false);
    // Objects 11 and 12 lie in object streams 5 and 7.
    table.AddEntry(CRTEntry(ObjID(11, 0), 5, 0, true, false), false);
    table.AddEntry(CRTEntry(ObjID(12, 0), 7, 0, true, false), false);
    table.Hide(9);
    EXPECT_TRUE(table.IsHidden(9)) << "while loading";
    table.FinishLoad();
    table.EndLoad();

    const auto hidden = [&](std::vector<ObjNo> expected) {
        for (ObjNo n = 0; n <= 13; ++n) {
            const bool listed = std::find(expected.begin(), expected.end(), n) != expected.end();
            EXPECT_EQ(listed, table.IsHidden(n)) << n;
            EXPECT_EQ(!listed && n != 0 && n <= 12, table.Exists(ObjID(n, 0))) << n;
        }
        for (ObjNo n : expected)
            EXPECT_TRUE(table.IsHidden(n)) << n;
    };
    hidden({5, 7, 9});
    table.Hide(3);
    hidden({3, 5, 7, 9});
    const ObjNo far = ObjNo(1) << 40;
    table.Hide(far);
    hidden({3, 5, 7, 9, far});
    EXPECT_FALSE(table.IsHidden(far - 1));
    table.Hide(13);
    hidden({3, 5, 7, 9, 13, far});
}

// The object streams a chain of sections names are hidden as a walk of every
// entry decides them one by one: each container of a section hidden unless a
// newer section gave its number to an object in use (stored directly and not
// said to be the object stream still, or compressed). Random chains of two to
// five sections whose entries share containers in runs and apart, containers
// that newer sections redefine, and containers far beyond the table's marks.
TEST_F(TableTest, ObjectStreamsAreHiddenAsAWalkOfEveryEntryHidesThem)
{
    std::mt19937 random(165);
    const auto evenOffset = [](const void*, const CRTEntry& entry) { return entry.GetOffset() % 2 == 0; };
    for (int round = 0; round < 60; ++round) {
        const bool asked = round % 2 == 1;
        std::vector<std::vector<CRTEntry>> sections(2 + random() % 4);
        for (std::vector<CRTEntry>& section : sections) {
            const std::size_t count = 5 + random() % 60;
            ObjNo container = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const ObjNo number = 1 + random() % 120;
                if (random() % 3 == 0) {
                    section.emplace_back(ObjID(number, 0), 0, std::int64_t(random() % 1000), random() % 5 != 0,
                                         false);
                    continue;
                }
                if (container == 0 || random() % 4 == 0)
                    container = random() % 8 == 0 ? 1000000 + random() % 3 : 1 + random() % 140;
                section.emplace_back(ObjID(number, 0), container, std::int64_t(i), true, false);
            }
        }
        CrossRefTable table;
        table.BeginLoad();
        // As the loader does, each section begins with BeginSection.
        for (const std::vector<CRTEntry>& section : sections) {
            table.BeginSection();
            for (const CRTEntry& entry : section)
                table.AddEntry(entry, false);
        }
        table.FinishLoad(asked ? +evenOffset : nullptr, nullptr);
        table.EndLoad();

        // The walk: the first entry of a number is its (newest section's).
        std::map<ObjNo, std::pair<std::size_t, CRTEntry>> first;
        for (std::size_t s = 0; s < sections.size(); ++s)
            for (const CRTEntry& entry : sections[s])
                first.emplace(entry.m_ID.objNo, std::make_pair(s, entry));
        std::set<ObjNo> expected;
        for (const auto& [number, kept] : first) {
            const ObjNo container = kept.second.m_Container;
            if (container == 0)
                continue;
            const auto later = first.find(container);
            const bool redefined = kept.first > 0 && later != first.end() && later->second.first < kept.first &&
                                   later->second.second.IsInUse() &&
                                   (later->second.second.m_Container != 0 || !asked ||
                                    !evenOffset(nullptr, later->second.second));
            if (!redefined)
                expected.insert(container);
        }
        const std::set<ObjNo> hidden(table.Hidden().begin(), table.Hidden().end());
        ASSERT_EQ(expected, hidden) << "round " << round;
    }
}
