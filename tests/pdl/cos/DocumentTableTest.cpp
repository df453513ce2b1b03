// The cross-reference table of a document: entries, handing out and claiming
// numbers, the loaders' add operation, undo records, and the object table
// operations built on them.
#include "pdl/cos/DocumentTestSupport.h"

#include "pdl/io/StringBuffer.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Drives the cross-reference table of a Document directly, mostly without parsing a file. The
// fixture builds a document over an empty buffer, and tests then overwrite its entry list through
// DocumentInspector before calling the public operations. Those operations share the one entry
// list, so an expected number often depends on the calls before it in the same test. The last test
// instead opens a generated file, to see which numbers loading sets aside.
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
        // The document goes first, while the layer is still up, because DocumentTest::TearDown
        // shuts the layer down.
        m_Doc.reset();
        DocumentTest::TearDown();
    }

    // Replaces the table: in-use entries for `used`, free ones (with their
    // generations) for `freed`, entry 0 always.
    void SetTable(const std::vector<ObjNo>& used, const std::map<ObjNo, std::uint16_t>& freed = {})
    {
        std::vector<CRTEntry>& entries = DocumentInspector::Entries(*m_Doc);
        entries.clear();
        entries.push_back(CRTEntry(ObjID(0, 65535), 0, 0, false, false));
        // The map puts the entries in ascending number order whatever order the caller used. As
        // emplace keeps the first value, a number given in both lists ends up in use.
        std::map<ObjNo, CRTEntry> sorted;
        // Offsets are 100 plus the number, so object 3 sits at 103, and no in-use entry has the
        // offset 0 that new and freed entries carry.
        for (ObjNo n : used)
            sorted.emplace(n, CRTEntry(ObjID(n, 0), 0, 100 + static_cast<std::int64_t>(n), true, false));
        for (const auto& f : freed)
            sorted.emplace(f.first, CRTEntry(ObjID(f.first, f.second), 0, 0, false, false));
        for (const auto& e : sorted)
            entries.push_back(e.second);
    }
    std::vector<ObjNo> Numbers() const
    {
        std::vector<ObjNo> numbers;
        for (const CRTEntry& e : DocumentInspector(*m_Doc).Entries())
            numbers.push_back(e.m_ID.objNo);
        return numbers;
    }

    // Declared before the stream and the document, so it is destroyed after both.
    std::string m_Bytes;
    IO::Stream::Ptr m_Stream;
    boost::shared_ptr<Document> m_Doc;
};

TEST(CRTEntryTest, PositionIsOffsetOrIndexAndFlagsTakeNoPartInEquality)
{
    const CRTEntry direct(ObjID(4, 1), 0, 0x123456789LL, true, false);
    EXPECT_EQ(0x123456789LL, direct.GetOffset());
    EXPECT_TRUE(direct.IsInUse());
    EXPECT_TRUE(direct.NotModified());

    // A nonzero container makes the same position an index, of which the low 32 bits remain:
    // 0x123456789 becomes 0x23456789. The container also takes part in equality, hence the
    // inequality below.
    const CRTEntry compressed(ObjID(4, 1), 9, 0x123456789LL, true, false);
    EXPECT_EQ(0x23456789u, compressed.GetIndex());
    EXPECT_NE(direct, compressed);

    // Both flags are the opposite of those of `direct`, yet the two compare equal. Code that cares
    // about flags has to check them separately.
    CRTEntry other(ObjID(4, 1), 0, 0x123456789LL, false, true);
    EXPECT_EQ(direct, other);
    other.SetInUse();
    other.ClearModified();
    EXPECT_EQ(direct.m_Flags, other.m_Flags);
    other.ClearInUse();
    other.SetModified();
    EXPECT_TRUE(other.NotInUse());
    EXPECT_TRUE(other.IsModified());

    // Ordering looks at the object number alone: 2 9 comes before 3 0, while 3 0 does not come
    // before 3 9.
    EXPECT_TRUE(CRTEntry::Compare(CRTEntry(ObjID(2, 9), 0, 0, true, false), CRTEntry(ObjID(3, 0), 0, 0, true, false)));
    EXPECT_FALSE(CRTEntry::Compare(CRTEntry(ObjID(3, 0), 0, 0, true, false), CRTEntry(ObjID(3, 9), 0, 0, true, false)));
}

TEST_F(TableTest, FreeNumbersFillTheFirstGapFirst)
{
    SetTable({});
    EXPECT_EQ(ObjID(1, 0), m_Doc->CRTGetFreeEntry(false));
    EXPECT_EQ(ObjID(2, 0), m_Doc->CRTGetFreeEntry(false));

    // The gaps are 3 and 4, so three calls give 3, 4 and then 6, one past the last number. Each
    // new entry is inserted in its sorted place, not appended.
    SetTable({1, 2, 5});
    EXPECT_EQ(ObjID(3, 0), m_Doc->CRTGetFreeEntry(true));
    EXPECT_EQ((std::vector<ObjNo>{0, 1, 2, 3, 5}), Numbers());
    EXPECT_EQ(ObjID(4, 0), m_Doc->CRTGetFreeEntry(true));
    EXPECT_EQ(ObjID(6, 0), m_Doc->CRTGetFreeEntry(true));
    const CRTEntry& created = m_Doc->CRTGetObjEntry(ObjID(3, 0));
    EXPECT_TRUE(created.IsInUse());
    EXPECT_TRUE(created.IsModified());
    EXPECT_EQ(0, created.GetOffset());
    EXPECT_EQ(0u, created.m_Container);

    // A free number is not a gap.
    SetTable({1}, {{2, 1}});
    EXPECT_EQ(ObjID(3, 0), m_Doc->CRTGetFreeEntry(true));

    // A missing number comes before any free entry, and a last number at the
    // maximum alone does not make the table full.
    SetTable({1, 2, 3, 4, 5, 6, Document::MaxObjNo}, {{7, 3}});
    EXPECT_EQ(ObjID(8, 0), m_Doc->CRTGetFreeEntry(true));
}

TEST_F(TableTest, ClaimingAnId)
{
    // Number 5 is free with generation 1, so claiming it with 2 succeeds and the entry takes on
    // generation 2. The next claim fails even with a higher generation, as the number is now in
    // use.
    SetTable({4, 9}, {{5, 1}});
    m_Doc->CRTGetFreeEntry(ObjID(5, 2));
    EXPECT_EQ(ObjID(5, 2), m_Doc->CRTGetObjEntry(ObjID(5, 2)).m_ID);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->CRTGetFreeEntry(ObjID(5, 3)); })) << "in use";

    SetTable({4, 9}, {{5, 3}});
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->CRTGetFreeEntry(ObjID(5, 2)); })) << "older generation";
    EXPECT_EQ((std::vector<ObjNo>{0, 4, 5, 9}), Numbers()) << "a failure leaves the table";

    // With no entry for the number, a claim inserts one: 5 between 4 and 9, and 12 past the end,
    // which leaves 10 and 11 as gaps.
    SetTable({4, 9});
    m_Doc->CRTGetFreeEntry(ObjID(5, 0));
    EXPECT_EQ((std::vector<ObjNo>{0, 4, 5, 9}), Numbers());
    m_Doc->CRTGetFreeEntry(ObjID(12, 7));
    EXPECT_EQ((std::vector<ObjNo>{0, 4, 5, 9, 12}), Numbers());
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(ObjID(12, 7)));

    // Number 0, a number above MaxObjNo and generation 65535 are refused before the state of the
    // table matters; 3 itself has no entry here.
    for (const ObjID& bad : {ObjID(0, 0), ObjID(Document::MaxObjNo + 1, 0), ObjID(3, 65535)})
        EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->CRTGetFreeEntry(bad); })) << bad.objNo;
}

TEST_F(TableTest, AddEntryKeepsTheFirstUnlessReplacingAndTracksRanges)
{
    // This clears the entries but not the ranges, which is why {0, 0} is still expected below.
    DocumentInspector::Entries(*m_Doc).clear();
    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(3, 0), 0, 30, true, false), false);
    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(4, 0), 0, 40, true, false), false);
    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(2, 0), 0, 20, true, false), false);
    // Entries stay in order of arrival, unlike those made by CRTGetFreeEntry. The ranges do the
    // joining: 3 opens {3, 3}, 4 extends it to {3, 4} and 2 to {2, 4}.
    EXPECT_EQ((std::vector<ObjNo>{3, 4, 2}), Numbers());
    const std::vector<std::pair<ObjNo, ObjNo>> expected = {{0, 0}, {2, 4}};
    EXPECT_EQ(expected, DocumentInspector(*m_Doc).Ranges());

    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(12, 0), 0, 120, true, false), false);
    // Generation, offset and both flags differ from the entry already there, so anything taken
    // over by mistake would show.
    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(12, 5), 0, 999, false, true), false);
    const CRTEntry& kept = DocumentInspector(*m_Doc).Entries().back();
    EXPECT_EQ(ObjID(12, 0), kept.m_ID);
    EXPECT_EQ(120, kept.GetOffset());

    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(12, 5), 0, 999, false, true), true);
    const CRTEntry& replaced = DocumentInspector(*m_Doc).Entries().back();
    EXPECT_EQ(ObjID(12, 5), replaced.m_ID);
    EXPECT_EQ(999, replaced.GetOffset());
    EXPECT_TRUE(replaced.IsInUse()) << "flags of the first entry stay";
    EXPECT_TRUE(replaced.NotModified());
    EXPECT_EQ(4u, DocumentInspector(*m_Doc).Entries().size());

    // 1 touches both {0, 0} and {2, 4}; the first range in the list grows.
    DocumentInspector::AddEntry(*m_Doc, CRTEntry(ObjID(1, 0), 0, 10, true, false), false);
    // The grown range now adjoins {2, 4}, but the two are not merged.
    const std::vector<std::pair<ObjNo, ObjNo>> grown = {{0, 1}, {2, 4}, {12, 12}};
    EXPECT_EQ(grown, DocumentInspector(*m_Doc).Ranges());
}

TEST_F(TableTest, ChangesAreRecordedForUndoWithTheFirstStateWinning)
{
    SetTable({1, 2, 3});
    DocumentInspector::SetModified(*m_Doc, false);
    m_Doc->CRTGetFreeEntry(false);
    EXPECT_TRUE(DocumentInspector(*m_Doc).Modified()) << "recording marks the document modified";

    std::list<Document::CRTSnapshot>& undo = DocumentInspector::Undo(*m_Doc);
    // Changes are recorded in the last snapshot of the list, so one has to be pushed before there
    // is anything to inspect.
    undo.push_back(Document::CRTSnapshot());
    const ObjID id = m_Doc->CRTGetFreeEntry(false);
    ASSERT_EQ(1u, undo.back().m_Entries.size());
    // A number that had no entry is recorded as a free one, the state to return to. Equality
    // ignores flags, so the in-use flag gets its own check.
    EXPECT_EQ(CRTEntry(id, 0, 0, false, false), undo.back().m_Entries[0]);
    EXPECT_TRUE(undo.back().m_Entries[0].NotInUse());

    m_Doc->DeleteIndirectObject(ObjID(3, 0));
    // The record for 3 made by the deletion is matched by object number, so this entry is dropped
    // despite its other generation.
    m_Doc->BackupEntry(CRTEntry(ObjID(3, 7), 0, 1, true, false));
    ASSERT_EQ(2u, undo.back().m_Entries.size());
    EXPECT_EQ(ObjID(3, 0), undo.back().m_Entries[1].m_ID) << "the state before the first change is kept";
    EXPECT_TRUE(undo.back().m_Entries[1].IsInUse());
}

TEST_F(TableTest, ExistenceListingCreationAndDeletion)
{
    SetTable({1, 2, 3, 4, 6});
    // The last id names an existing object but the wrong generation, which counts as not existing.
    for (const ObjID& bad : {ObjID(0, 0), ObjID(Document::MaxObjNo + 1, 0), ObjID(3, 65535), ObjID(3, 1)})
        EXPECT_FALSE(m_Doc->CheckIfIndirectObjectExists(bad)) << bad.objNo << " " << bad.genNo;
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(*Parse("3 0 R")));
    EXPECT_FALSE(m_Doc->CheckIfIndirectObjectExists(*Parse("5 0 R")));
    const CEL::Errors notReference = ErrorsOf([&] { m_Doc->CheckIfIndirectObjectExists(*Parse("5")); });
    ASSERT_EQ(1u, notReference.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), notReference[0].GetCode());
    EXPECT_EQ(L"3", notReference[0].GetData(0));

    std::vector<ObjID> ids;
    // A count of 0 means no limit. Entry 0 is left out of the result even when the listing starts
    // at its position.
    m_Doc->GetExistingIndirectObjects(ids, 0, 0);
    EXPECT_EQ((std::vector<ObjID>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}}), ids);
    m_Doc->GetExistingIndirectObjects(ids, 2, 3);
    EXPECT_EQ((std::vector<ObjID>{{2, 0}, {3, 0}, {4, 0}}), ids) << "first counts table positions";
    // Object 6 exists, but at position 5 of the six entries, so starting at 6 finds nothing. The
    // ids of the previous call are cleared as well.
    m_Doc->GetExistingIndirectObjects(ids, 6, 0);
    EXPECT_TRUE(ids.empty());

    const ObjID created = m_Doc->CreateIndirectObject();
    EXPECT_EQ(ObjID(5, 0), created);
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(created)) << "exists before anything is written";
    m_Doc->CreateIndirectObject(ObjID(20, 3));
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(ObjID(20, 3)));

    m_Doc->DeleteIndirectObject(*Parse("4 0 R"));
    EXPECT_FALSE(m_Doc->CheckIfIndirectObjectExists(ObjID(4, 0)));
    // Freeing keeps the entry in place, raises the generation from 0 to 1 and resets the offset.
    // Position 4 is number 4 because 0 to 4 have no gap.
    const CRTEntry& freed = DocumentInspector(*m_Doc).Entries()[4];
    EXPECT_EQ(ObjID(4, 1), freed.m_ID);
    EXPECT_TRUE(freed.NotInUse());
    EXPECT_TRUE(freed.IsModified());
    EXPECT_EQ(0, freed.GetOffset());
    // The old id no longer matches once the generation has moved on. Passing the current id 4 1 to
    // CRTFreeEntry gets past that and fails because the entry is already free.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { m_Doc->DeleteIndirectObject(ObjID(4, 0)); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { m_Doc->CRTFreeEntry(ObjID(4, 1)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(*Parse("4")); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(ObjID(0, 0)); }));
}

// SetTable is not called here: the ids must belong to the catalog and information objects that the
// constructor set up.
TEST_F(TableTest, CatalogAndInformationCannotBeDeleted)
{
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(m_Doc->GetCatalogObjID()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { m_Doc->DeleteIndirectObject(m_Doc->GetDocInfoObjID()); }));
    EXPECT_TRUE(m_Doc->CheckIfIndirectObjectExists(m_Doc->GetCatalogObjID()));
}

} // namespace

namespace {

class HiddenNumbersTest : public DocumentTest {};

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
    // The new text has the same length, so no byte moves. The stream data still holds the row for
    // 7, but /Index now covers just the four rows before it.
    text.replace(index, original.size(), "/Index [0 2 4 1 6 1 ]");

    boost::shared_ptr<Document> doc = OpenBytes(text);
    EXPECT_EQ((std::vector<ObjNo>{6, 7}), DocumentInspector(*doc).Hidden());
    // The trailer names no /Info, yet the information object has an id: 2, the lowest unused
    // number. That is why the next object created gets 3.
    EXPECT_EQ(ObjID(2, 0), doc->GetDocInfoObjID());
    EXPECT_EQ(ObjID(3, 0), doc->CreateIndirectObject());
    // 4 is taken by the compressed object, so the next gap is 5; after it 6 and 7 are both skipped
    // as hidden.
    EXPECT_EQ(ObjID(5, 0), doc->CreateIndirectObject());
    EXPECT_EQ(ObjID(8, 0), doc->CreateIndirectObject()) << "7 is the cross-reference stream's";
    // Asking for a hidden number explicitly is refused too, not just passed over in the automatic
    // choice.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { doc->CreateIndirectObject(ObjID(7, 0)); }));
    EXPECT_EQ("four", doc->ReadIndirectObject(ObjID(4, 0))->text);
}

} // namespace
