// The object table on output: where written objects are recorded, and the
// undo and redo snapshots of the table and the modified flag.
#include "pdl/cos/SaveTestSupport.h"
#include "pdl/cos/xref/CrossRefTable.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Opens a document with a chosen undo limit and takes copies of its table, so that states from
// before and after an undo can be compared.
class SnapshotTest : public DocumentTest {
protected:
    // The simple four-object document, opened unchanged with the limit.
    boost::shared_ptr<Document> Open(std::size_t undoLimit)
    {
        // The bytes are held by the fixture and replaced by each call, so a test works with one
        // open document at a time.
        m_Bytes.reset(new std::string(SimpleDocument().Text()));
        return OpenWritable(m_Bytes, SecurityHandler::Ptr(), undoLimit);
    }
    // Returns a copy, so a state saved here does not follow later changes of the document.
    static std::vector<CRTEntry> Table(const Document& doc) { return doc.GetCRT().Entries(); }
    // Entries compare by id, container and position; the flags are compared
    // on their own.
    static std::vector<std::uint8_t> Flags(const Document& doc)
    {
        // The flags come in the order of the entries, so position i here belongs to entry i of
        // Table.
        std::vector<std::uint8_t> flags;
        for (const CRTEntry& entry : doc.GetCRT().Entries())
            flags.push_back(entry.m_Flags);
        return flags;
    }

    Bytes m_Bytes;
};

TEST_F(SnapshotTest, WithoutALimitNoSnapshotIsTakenButChangesStillCount)
{
    boost::shared_ptr<Document> doc = Open(0);
    ASSERT_FALSE(doc->IsModified());
    EXPECT_EQ(0u, doc->TakeSnapshot());
    EXPECT_EQ(0u, doc->GetUndoSteps());
    doc->DeleteIndirectObject(ObjID(3, 0));
    EXPECT_TRUE(doc->IsModified());
    // With a limit of 0 there is nothing to go back to, and both calls fail with an error instead
    // of doing nothing.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->Undo(true); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->Redo(); }));
}

TEST_F(SnapshotTest, TheOldestSnapshotGoesAtTheLimit)
{
    boost::shared_ptr<Document> doc = Open(2);
    EXPECT_EQ(1u, doc->TakeSnapshot());
    doc->DeleteIndirectObject(ObjID(2, 0));
    EXPECT_EQ(2u, doc->TakeSnapshot());
    doc->DeleteIndirectObject(ObjID(3, 0));
    // The third snapshot pushes out the first, so the count returned stays at 2.
    EXPECT_EQ(2u, doc->TakeSnapshot());
    EXPECT_EQ(2u, doc->GetUndoSteps());

    // The deletion of 2 was recorded in the dropped snapshot: undoing both
    // that remain brings back 3 only.
    doc->Undo(false);
    // The first undo meets the newest snapshot, which recorded no change; this second one brings
    // back object 3.
    doc->Undo(false);
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(ObjID(3, 0)));
    EXPECT_FALSE(doc->CheckIfIndirectObjectExists(ObjID(2, 0)));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->Undo(true); }));
}

TEST_F(SnapshotTest, UndoAndRedoRestoreTheTableAndTheModifiedFlag)
{
    boost::shared_ptr<Document> doc = Open(5);
    const std::vector<CRTEntry> opened = Table(*doc);
    const std::vector<std::uint8_t> openedFlags = Flags(*doc);
    ASSERT_EQ(1u, doc->TakeSnapshot());

    // Two changes of number 3 leave one record: the state before the first.
    doc->DeleteIndirectObject(ObjID(3, 0));
    // Deleting raised the generation of number 3 from 0 to 1, so the number is claimed again as 3
    // 1.
    doc->CreateIndirectObject(ObjID(3, 1));
    const ObjID created = doc->CreateIndirectObject();
    EXPECT_EQ(ObjID(5, 0), created);
    const std::vector<CRTEntry> changed = Table(*doc);
    const std::vector<std::uint8_t> changedFlags = Flags(*doc);
    EXPECT_TRUE(doc->IsModified());

    // The result is the number of undo steps left. Passing true moves the undone state to the redo
    // list.
    EXPECT_EQ(0u, doc->Undo(true));
    EXPECT_EQ(1u, doc->GetRedoSteps());
    EXPECT_FALSE(doc->IsModified()) << "the snapshot was taken right after opening";
    std::vector<CRTEntry> undone = Table(*doc);
    ASSERT_EQ(opened.size() + 1, undone.size()) << "an allocated entry stays in the table";
    EXPECT_EQ(CRTEntry(ObjID(5, 0), 0, 0, false, false), undone.back());
    // Equality of entries leaves out the flags, so the comparison above would also accept an entry
    // in use; they need checks of their own.
    EXPECT_TRUE(undone.back().NotInUse());
    EXPECT_TRUE(undone.back().NotModified());
    // The extra entry for number 5 is taken off so that the rest can be compared with the table as
    // opened.
    undone.pop_back();
    EXPECT_EQ(opened, undone);
    std::vector<std::uint8_t> undoneFlags = Flags(*doc);
    undoneFlags.pop_back();
    EXPECT_EQ(openedFlags, undoneFlags);
    EXPECT_TRUE(doc->CheckIfIndirectObjectExists(ObjID(3, 0)));

    EXPECT_EQ(0u, doc->Redo());
    EXPECT_EQ(1u, doc->GetUndoSteps());
    EXPECT_EQ(changed, Table(*doc));
    EXPECT_EQ(changedFlags, Flags(*doc));
    EXPECT_TRUE(doc->IsModified());

    // Undone for good: the redo list is left as it was, and the number of
    // the undone new object is not handed out again.
    EXPECT_EQ(0u, doc->Undo(false));
    EXPECT_EQ(0u, doc->GetRedoSteps());
    // Number 5 stays in the table as a free entry, and a free entry is no gap to fill, so the next
    // number is 6.
    EXPECT_EQ(ObjID(6, 0), doc->CreateIndirectObject());
}

TEST_F(SnapshotTest, TheRedoListEmptiesOnlyWhenAChangeIsRecordedIntoASnapshot)
{
    boost::shared_ptr<Document> doc = Open(3);
    doc->TakeSnapshot();
    doc->DeleteIndirectObject(ObjID(2, 0));
    doc->Undo(true);
    ASSERT_EQ(1u, doc->GetRedoSteps());
    // The one snapshot was moved to the redo list by the undo, so this new object has nowhere to
    // be recorded.
    doc->CreateIndirectObject();
    EXPECT_EQ(1u, doc->GetRedoSteps()) << "no undo snapshot to record into";

    doc->TakeSnapshot();
    EXPECT_EQ(0u, doc->GetRedoSteps()) << "a new snapshot drops the redo list";
    doc->DeleteIndirectObject(ObjID(2, 0));
    doc->TakeSnapshot();
    doc->DeleteIndirectObject(ObjID(3, 0));
    doc->Undo(true);
    doc->Undo(true);
    ASSERT_EQ(2u, doc->GetRedoSteps());
    doc->ClearRedoStack();
    EXPECT_EQ(0u, doc->GetRedoSteps());

    // Two snapshots are taken so that one is left after the undo. The deletion of 3 is then
    // recorded into it, unlike the creation further up, and that empties the redo list.
    doc->TakeSnapshot();
    doc->TakeSnapshot();
    doc->DeleteIndirectObject(ObjID(2, 0));
    doc->Undo(true);
    ASSERT_EQ(1u, doc->GetUndoSteps());
    ASSERT_EQ(1u, doc->GetRedoSteps());
    doc->DeleteIndirectObject(ObjID(3, 0));
    EXPECT_EQ(0u, doc->GetRedoSteps()) << "a change recorded into a snapshot drops the redo list";
}

TEST_F(SnapshotTest, PositionsAreRecordedOnInUseEntriesOnly)
{
    boost::shared_ptr<Document> doc = Open(3);
    doc->TakeSnapshot();
    // Setting a position also marks the entry modified and leaves its container at 0, so the
    // number is a file offset.
    doc->CRTSetObjPos(ObjID(2, 0), 4242);
    const CRTEntry& two = doc->CRTGetEntry(2);
    EXPECT_EQ(0u, two.m_Container);
    EXPECT_EQ(4242, two.GetOffset());
    EXPECT_TRUE(two.IsModified());

    doc->CRTSetObjContainer(ObjID(3, 0), 9, 0xFFFFFFFFu);
    const CRTEntry& three = doc->CRTGetEntry(3);
    EXPECT_EQ(9u, three.m_Container);
    EXPECT_EQ(0xFFFFFFFFu, three.GetIndex());
    // The position is a signed 64-bit value; with sign extension the index 0xFFFFFFFF would be
    // held as -1.
    EXPECT_EQ(0xFFFFFFFFLL, three.m_Position) << "the index is held zero-extended";

    doc->DeleteIndirectObject(ObjID(3, 0));
    // In order: the old generation of the freed number, its present generation, which is free, a
    // wrong generation of a number in use, and a number the table does not have.
    for (const ObjID& id : {ObjID(3, 0), ObjID(3, 1), ObjID(2, 1), ObjID(77, 0)}) {
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->CRTSetObjPos(id, 1); })) << id.objNo;
        EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->CRTSetObjContainer(id, 9, 1); })) << id.objNo;
    }
    EXPECT_TRUE(doc->CRTGetEntry(3).NotInUse()) << "free entries are found by number";
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { doc->CRTGetEntry(77); }));
}

} // namespace
