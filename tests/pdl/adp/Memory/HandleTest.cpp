// Handles, records and pins: sharing, stamping, loading through the class's
// creator, class checks and pin counts.
#include <algorithm>
#include <list>
#include <vector>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/ObjRepPtr.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DocumentInspector;
using ADP::Memory::AutoLockPtr;
using ADP::Memory::ObjRepPtr;
using ADP::Memory::Swapable;
using ADP::Memory::SwapablePtr;
using ADP::Memory::SwapablePtrBase;

namespace {

class Handles : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        m_Doc = Open(COS::Testing::SimpleDocument().Text());
    }
    void TearDown() override
    {
        m_Doc.reset();
        AdpTest::TearDown();
    }

    std::unique_ptr<ADP::Document> m_Doc;
};

} // namespace

TEST_F(Handles, DirectObjectsAreSharedAndDieWithTheLastHandle)
{
    TestDictPtr a(new TestDict());
    TestDictPtr b(a);
    EXPECT_EQ(Counters::live, 1);
    EXPECT_EQ(a.GetRef()->m_RefCount, 2);
    b->Set("K", 7);
    EXPECT_EQ(a->Text("K"), "7");
    EXPECT_EQ(a.GetObjID(), COS::ObjID(0, 0));
    EXPECT_TRUE(a.IsDirect());
    EXPECT_FALSE(a.IsIndirect());
    EXPECT_EQ(a.GetRef()->m_TimeStamp, 0u); // accesses to direct objects are not stamped

    a.Reset(nullptr);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(Counters::live, 1);
    b.Reset(new TestDict()); // the old object goes with its last handle
    EXPECT_EQ(Counters::live, 1);
    EXPECT_EQ(b.GetRef()->m_RefCount, 1);
}

TEST_F(Handles, EmptyHandlesFail)
{
    TestDictPtr empty;
    const TestDictPtr constEmpty;
    SwapablePtr<Swapable> root;
    const std::uint64_t clock = DocumentInspector::Clock(*m_Doc);
    EXPECT_EQ(LastCode([&] { empty->Text("K"); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { constEmpty->Text("K"); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { root.operator->(); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { empty.GetObjID(); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { empty.IsIndirect(); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { empty.IsDirect(); }), Code(ERR_MM_GENERAL_FAILURE));
    EXPECT_EQ(LastCode([&] { empty.LoadObject(&TestDictPtr::Creator); }), Code(ERR_MM_INCONSISTENCY));
    EXPECT_EQ(LastCode([&] { empty.OnSetNew(); }), Code(ERR_MM_INCONSISTENCY));
    EXPECT_EQ(LastCode([&] { empty.MarkModified(); }), "");
    EXPECT_EQ(DocumentInspector::Clock(*m_Doc), clock);
}

TEST_F(Handles, IndirectObjectsLoadOnceAndEveryAccessIsStamped)
{
    TestDictPtr page = m_Doc->GetObjectPtr(Ref(3));
    const TestDictPtr other = m_Doc->GetObjectPtr(Ref(3));
    EXPECT_EQ(page.GetRef(), other.GetRef());
    EXPECT_EQ(page.GetRef()->m_Object, nullptr);

    std::uint64_t clock = DocumentInspector::Clock(*m_Doc);
    const TestDict* first = page.operator->();
    EXPECT_EQ(first->Text("Type"), "Page");
    EXPECT_EQ(Counters::built, 1);
    EXPECT_EQ(DocumentInspector::Clock(*m_Doc), clock + 1);
    EXPECT_EQ(page.GetRef()->m_TimeStamp, clock + 1);

    const TestDict* second = other.operator->(); // const form: same object, new stamp
    EXPECT_EQ(second, first);
    EXPECT_EQ(Counters::built, 1);
    EXPECT_EQ(page.GetRef()->m_TimeStamp, clock + 2);
    EXPECT_FALSE(page.GetRef()->m_Modified);
    EXPECT_EQ(page.GetRef()->m_LockCount, 0);

    EXPECT_EQ(LastCode([&] { page.LoadObject(&TestDictPtr::Creator); }), Code(ERR_MM_INCONSISTENCY));
    TestDictPtr direct(new TestDict());
    EXPECT_EQ(LastCode([&] { direct.LoadObject(&TestDictPtr::Creator); }), Code(ERR_MM_INCONSISTENCY));
    EXPECT_EQ(LastCode([&] { direct.OnSetNew(); }), Code(ERR_MM_INCONSISTENCY));
}

TEST_F(Handles, ParseFailuresLeaveTheRecordUnloadedAndStamped)
{
    // Object 2 is a dictionary, not a stream: the creator's class refuses it
    // at every access.
    TestStreamPtr wrong = m_Doc->GetObjectPtr(Ref(2));
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t clock = DocumentInspector::Clock(*m_Doc);
        EXPECT_EQ(LastCode([&] { wrong->m_Data.Get(); }), Code(ERR_PDF_SYNTAX));
        EXPECT_EQ(wrong.GetRef()->m_Object, nullptr);
        EXPECT_EQ(wrong.GetRef()->m_TimeStamp, clock + 1);
    }
    EXPECT_FALSE(wrong.IsEmpty());
}

TEST_F(Handles, AnObjectUsedAsTwoClassesIsReadAsEach)
{
    TestDictPtr dict = m_Doc->GetObjectPtr(Ref(2));
    SwapablePtr<OtherDict> other = m_Doc->GetObjectPtr(Ref(2));
    SwapablePtr<DerivedDict> derived = m_Doc->GetObjectPtr(Ref(2));
    dict->Text("Type"); // loaded as TestDict: the entry's class
    ObjRepPtr entry = m_Doc->GetObjectPtr(COS::ObjID(2, 0));

    // Each other class gets a view of its own, shared by its handles; the
    // entry stays as it was.
    EXPECT_NE(other.operator->(), nullptr);
    EXPECT_EQ(derived->Text("Type"), "Pages"); // a TestDict is no DerivedDict
    EXPECT_TRUE(other.GetRef()->m_View);
    EXPECT_EQ(other.GetObjID(), COS::ObjID(2, 0));
    SwapablePtr<OtherDict> again = m_Doc->GetObjectPtr(Ref(2));
    again.operator->();
    EXPECT_EQ(again.GetRef(), other.GetRef());
    EXPECT_NE(derived.GetRef(), entry.GetRef());
    EXPECT_EQ(dict.GetRef(), entry.GetRef());

    // A pinned view outlives a change as it was, and is rebuilt once free.
    const OtherDict* pinnedView = nullptr;
    {
        const AutoLockPtr pin(other);
        pinnedView = other.operator->();
        // A change through a view makes it the entry, and the change is
        // what the first class then reads and the document writes.
        derived.MarkModified();
        derived->Set("K", 7);
        EXPECT_EQ(m_Doc->GetObjectPtr(COS::ObjID(2, 0)).GetRef(), derived.GetRef());
        EXPECT_FALSE(derived.GetRef()->m_View);
        EXPECT_TRUE(derived.GetRef()->m_Modified);
        EXPECT_EQ(dict->Text("K"), "7");
        EXPECT_EQ(dict.GetRef(), derived.GetRef());
        EXPECT_EQ(other.operator->(), pinnedView);
        EXPECT_TRUE(other.GetRef()->m_Stale);
    }
    EXPECT_NE(other.operator->(), nullptr);
    EXPECT_FALSE(other.GetRef()->m_Stale);
    EXPECT_NE(other.GetRef(), again.GetRef());
    EXPECT_EQ(m_Doc->GetCOSObject(COS::ObjID(2, 0), false)->dictionary.Get("K")->text, "7");
    // The former entry, now a view that went out of date, is rebuilt too.
    EXPECT_EQ(entry.GetRef()->m_Object, nullptr);
    TestDictPtr former(entry);
    EXPECT_EQ(former->Text("K"), "7");
}

TEST_F(Handles, APromotedViewTakesTheEntrysPlaceInTheSwapQueue)
{
    COS::Testing::PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(3, "<< /High true >>")
        .XRef("/Size 4 /Root 1 0 R");
    const std::unique_ptr<ADP::Document> doc = Open(pdf.Text());
    TestDictPtr entry = doc->GetObjectPtr(Ref(3));
    SwapablePtr<DerivedDict> view = doc->GetObjectPtr(Ref(3));
    entry->Text("High");
    view->Text("High");
    // Only the entry is queued for unloading.
    EXPECT_EQ(DocumentInspector::Queued(*doc), 1u);
    view.MarkModified();
    EXPECT_EQ(doc->GetObjectPtr(COS::ObjID(3, 0)).GetRef(), view.GetRef());
    EXPECT_EQ(DocumentInspector::Queued(*doc), 1u);
    EXPECT_EQ(DocumentInspector::Loaded(*doc, true), 1u);
    doc->Swap(DocumentInspector::EntryOf(*doc, view));
    EXPECT_EQ(DocumentInspector::Queued(*doc), 0u);
    EXPECT_EQ(view->Text("High"), "true");
}

TEST_F(Handles, MismatchOnTheOnlyHandleOfADirectObjectDestroysIt)
{
    SwapablePtr<OtherDict> wrong(SwapablePtrBase(TestDictPtr(new TestDict())));
    EXPECT_EQ(Counters::live, 1);
    EXPECT_EQ(LastCode([&] { wrong.operator->(); }), "std::bad_cast");
    EXPECT_EQ(Counters::live, 0);
}

TEST_F(Handles, RootHandleNeitherLoadsNorChecks)
{
    TestDictPtr dict = m_Doc->GetObjectPtr(Ref(1));
    const SwapablePtr<Swapable> root(dict);
    const std::uint64_t clock = DocumentInspector::Clock(*m_Doc);
    EXPECT_EQ(root.operator->(), nullptr);
    EXPECT_EQ(DocumentInspector::Clock(*m_Doc), clock + 1);
    dict->Text("Type");
    EXPECT_EQ(root.operator->(), dict.operator->());

    const SwapablePtr<Swapable> direct(SwapablePtr<OtherDict>(new OtherDict()));
    EXPECT_NE(direct.operator->(), nullptr);
}

TEST_F(Handles, RecordConstructorsCheckTheirArguments)
{
    EXPECT_EQ(LastCode([&] { ADP::Memory::RefPtr(nullptr, COS::ObjID(1, 0)); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { ADP::Memory::RefPtr(m_Doc.get(), COS::ObjID(1, 65535)); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { ADP::Memory::RefPtr(m_Doc.get(), COS::ObjID(10000000000ULL, 0)); }),
              Code(ERR_WRONG_PARAM));

    TestDictPtr direct(new TestDict());
    EXPECT_EQ(LastCode([&] { ObjRepPtr(nullptr, COS::ObjID(9, 0), direct); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { ObjRepPtr(m_Doc.get(), COS::ObjID(0, 0), direct); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { ObjRepPtr(m_Doc.get(), COS::ObjID(9, 0), TestDictPtr()); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(direct.GetRef()->m_RefCount, 1);
    EXPECT_TRUE(direct.IsDirect());
}

TEST_F(Handles, PinsAreCountedUpToTheLimit)
{
    TestDictPtr page = m_Doc->GetObjectPtr(Ref(3));
    {
        std::list<AutoLockPtr> pins;
        for (int i = 0; i < 65535; ++i)
            pins.emplace_back(page);
        EXPECT_EQ(page.GetRef()->m_LockCount, 65535);
        const int count = page.GetRef()->m_RefCount;
        EXPECT_EQ(LastCode([&] { AutoLockPtr extra(page); }), Code(ERR_NOT_ENOUGH_RESOURCES));
        EXPECT_EQ(page.GetRef()->m_LockCount, 65535);
        EXPECT_EQ(page.GetRef()->m_RefCount, count);
        EXPECT_EQ(page.GetRef()->m_Object, nullptr); // a pin does not load
    }
    EXPECT_EQ(page.GetRef()->m_LockCount, 0);

    TestDictPtr direct(new TestDict());
    AutoLockPtr onDirect(direct);
    AutoLockPtr onEmpty((TestDictPtr()));
    EXPECT_TRUE(onDirect.IsEmpty());
    EXPECT_TRUE(onEmpty.IsEmpty());
    EXPECT_EQ(direct.GetRef()->m_LockCount, 0);
    EXPECT_EQ(direct.GetRef()->m_RefCount, 1);
}

TEST_F(Handles, MarkModifiedLoadsCleanObjectsFromTheFileThenFlagsThem)
{
    TestDictPtr direct(new TestDict());
    direct.MarkModified();
    EXPECT_FALSE(direct.GetRef()->m_Modified);

    TestDictPtr page = m_Doc->GetObjectPtr(Ref(3));
    page.MarkModified();
    EXPECT_TRUE(page.GetRef()->m_Modified);
    ASSERT_NE(page.GetRef()->m_Object, nullptr);
    EXPECT_EQ(page->Text("Type"), "Page");
    const std::uint64_t stamp = page.GetRef()->m_TimeStamp;
    page.MarkModified(); // already modified: only announced
    EXPECT_EQ(page.GetRef()->m_TimeStamp, stamp);
    EXPECT_EQ(Counters::built, 1);
}

TEST_F(Handles, CompareOrdersLoadedUnpinnedByStampThenPinnedThenUnloaded)
{
    std::vector<TestDictPtr> handles;
    for (COS::ObjNo n = 1; n <= 4; ++n)
        handles.push_back(m_Doc->GetObjectPtr(Ref(n)));
    handles[2]->Text("Type");
    handles[0]->Text("Type");
    handles[3]->Text("Type");
    AutoLockPtr pin(handles[3]);

    std::list<ObjRepPtr> entries;
    for (COS::ObjNo n : {2, 4, 3, 1})
        entries.push_back(m_Doc->GetObjectPtr(COS::ObjID(n, 0)));
    entries.sort(ObjRepPtr::Compare);
    std::vector<COS::ObjNo> order;
    for (const ObjRepPtr& e : entries)
        order.push_back(e.GetRef()->m_ObjID.objNo);
    EXPECT_EQ(order, (std::vector<COS::ObjNo>{3, 1, 4, 2}));

    EXPECT_EQ(LastCode([&] { ObjRepPtr::Compare(entries.front(), entries.front()); }), Code(ERR_INCONSISTENCY));
    EXPECT_EQ(LastCode([&] { ObjRepPtr::Compare(entries.front(), ObjRepPtr()); }), Code(ERR_MM_INCONSISTENCY));
}
