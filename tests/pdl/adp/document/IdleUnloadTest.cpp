// Unloading where no pointer into a typed object is live (UnloadIdle): clean
// objects of the lower priorities beyond their bound, and streams beyond the
// bound of decoded bytes, go least recently used first and are read again
// from the file; changed and pinned objects stay, and a change still saves.
#include <memory>
#include <vector>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/TypedSaveSupport.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::AutoLockPtr;

namespace {

const COS::ObjNo kFirstDict = 10;
const COS::ObjNo kDicts = ADP::Document::kMaxLoadedIdle + 500;
const COS::ObjNo kFirstStream = kFirstDict + kDicts;
// Each 256 KiB: together twice the bound of decoded bytes.
const std::size_t kStreamBytes = std::size_t(256) << 10;
const COS::ObjNo kStreams = 2 * (ADP::Document::kMaxLoadedStreamBytes / kStreamBytes);

std::string Payload(COS::ObjNo n) { return std::string(kStreamBytes, static_cast<char>('a' + n % 26)); }

// Catalog 1, pages 2; dictionaries /N n from 10 on, then unfiltered streams.
std::string ManyObjects()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (COS::ObjNo n = kFirstDict; n < kFirstDict + kDicts; ++n)
        pdf.Obj(n, "<< /N " + std::to_string(n) + " >>");
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + kStreams; ++n)
        pdf.Stream(n, "", Payload(n));
    pdf.XRef("/Size " + std::to_string(kFirstStream + kStreams) + " /Root 1 0 R");
    return pdf.Text();
}

typedef ADP::Memory::SwapablePtr<ADP::Stream> StreamPtr;

bool Loaded(const ADP::Memory::SwapablePtrBase& handle) { return handle.GetRef()->m_Object != nullptr; }

class IdleUnload : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        static const std::string bytes = ManyObjects();
        m_Path = TempPath("saved.pdf");
        m_Doc = OpenBytes(bytes, 0);
        for (COS::ObjNo n = kFirstDict; n < kFirstDict + kDicts; ++n)
            m_Dicts.push_back(m_Doc->GetObjectPtr(Ref(n)));
        for (COS::ObjNo n = kFirstStream; n < kFirstStream + kStreams; ++n)
            m_Streams.push_back(m_Doc->GetObjectPtr(Ref(n)));
    }
    void TearDown() override
    {
        m_Dicts.clear();
        m_Streams.clear();
        m_Doc.reset();
        AdpTest::TearDown();
    }

    std::string m_Path;
    std::unique_ptr<ADP::Document> m_Doc;
    std::vector<TestDictPtr> m_Dicts;
    std::vector<StreamPtr> m_Streams;
};

} // namespace

TEST_F(IdleUnload, CleanDictionariesBeyondTheBoundGoAndAreReadAgain)
{
    // The two oldest: one changed, one pinned.
    m_Dicts[0].MarkModified();
    m_Dicts[0]->Set("N", -1);
    for (std::size_t i = 1; i < m_Dicts.size(); ++i)
        m_Dicts[i]->Text("N");
    const AutoLockPtr pin(m_Dicts[1]);
    // The swap pass leaves the lower priorities alone.
    EXPECT_EQ(m_Doc->GetLoadedIdleCount(), static_cast<std::size_t>(kDicts));
    const int built = Counters::built;

    m_Doc->UnloadIdle();
    EXPECT_LE(m_Doc->GetLoadedIdleCount(), ADP::Document::kMaxLoadedIdle);
    EXPECT_TRUE(Loaded(m_Dicts[0]));
    EXPECT_TRUE(Loaded(m_Dicts[1]));
    EXPECT_FALSE(Loaded(m_Dicts[2]));
    EXPECT_TRUE(Loaded(m_Dicts.back()));
    // A second call finds nothing more to do.
    const std::size_t after = m_Doc->GetLoadedIdleCount();
    m_Doc->UnloadIdle();
    EXPECT_EQ(m_Doc->GetLoadedIdleCount(), after);

    // An unloaded dictionary is read again, with the same values.
    EXPECT_EQ(m_Dicts[2]->Text("N"), "12");
    EXPECT_EQ(Counters::built, built + 1);

    // The change survives and is saved.
    m_Doc->SaveTo(NewFileStream(m_Path), nullptr);
    EXPECT_EQ(QpdfObject(m_Path, kFirstDict), "<< /N -1 >>\n");
    EXPECT_EQ(QpdfObject(m_Path, kFirstDict + 2), "<< /N 12 >>\n");
}

// A changed object is passed over while it stays changed; once saved it is
// clean and goes, the oldest, like any other.
TEST_F(IdleUnload, AChangedObjectGoesOnceItIsSaved)
{
    m_Dicts[0].MarkModified();
    m_Dicts[0]->Set("N", -1);
    for (std::size_t i = 1; i < m_Dicts.size(); ++i)
        m_Dicts[i]->Text("N");
    m_Doc->UnloadIdle();
    m_Doc->UnloadIdle();
    EXPECT_TRUE(Loaded(m_Dicts[0]));

    m_Doc->SaveTo(NewFileStream(m_Path), nullptr);
    for (std::size_t i = 1; i < m_Dicts.size(); ++i)
        m_Dicts[i]->Text("N");
    m_Doc->UnloadIdle();
    EXPECT_FALSE(Loaded(m_Dicts[0]));
    EXPECT_LE(m_Doc->GetLoadedIdleCount(), ADP::Document::kMaxLoadedIdle);
    EXPECT_EQ(m_Dicts[0]->Text("N"), "-1");
}

TEST_F(IdleUnload, DecodedStreamDataBeyondTheBoundGoesOldestFirst)
{
    const std::string changed(kStreamBytes, 'z');
    m_Streams[0].MarkModified();
    m_Streams[0]->m_Data.Set(changed);
    for (std::size_t i = 1; i < m_Streams.size(); ++i)
        m_Streams[i]->m_Data.Get();
    EXPECT_EQ(m_Doc->GetLoadedStreamBytes(), kStreams * kStreamBytes);

    // The stream data is summed at one call in eight.
    for (int call = 0; call < 8; ++call)
        m_Doc->UnloadIdle();
    // The changed stream stays besides the bound.
    EXPECT_LE(m_Doc->GetLoadedStreamBytes(), ADP::Document::kMaxLoadedStreamBytes + kStreamBytes);
    EXPECT_TRUE(Loaded(m_Streams[0]));
    EXPECT_FALSE(Loaded(m_Streams[1]));
    EXPECT_TRUE(Loaded(m_Streams.back()));
    EXPECT_EQ(m_Streams[1]->m_Data.Get(), Payload(kFirstStream + 1));
    EXPECT_EQ(m_Streams[0]->m_Data.Get(), changed);
}

// Pages go like other clean dictionaries; the nodes of the tree, which every
// page drawn reaches for inherited attributes, stay.
class IdleUnloadPages : public AdpTest {};

TEST_F(IdleUnloadPages, PagesBeyondTheBoundGoAndTheTreeStays)
{
    const COS::ObjNo pages = ADP::Document::kMaxLoadedIdle + 200;
    PdfText pdf;
    std::string kids;
    for (COS::ObjNo n = 3; n < 3 + pages; ++n)
        kids += std::to_string(n) + " 0 R ";
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (COS::ObjNo n = 3; n < 3 + pages; ++n)
        pdf.Obj(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    pdf.XRef("/Size " + std::to_string(3 + pages) + " /Root 1 0 R");
    std::unique_ptr<ADP::Document> doc = OpenBytes(pdf.Text(), 0);
    std::vector<ADP::Memory::SwapablePtr<ADP::Dictionary_Page>> handles;
    ADP::Memory::SwapablePtr<ADP::Dictionary_PageTreeNode> tree = doc->GetObjectPtr(Ref(2));
    EXPECT_FALSE(tree->MediaBox.IsEmpty() && !tree.operator->());
    for (COS::ObjNo n = 3; n < 3 + pages; ++n) {
        handles.push_back(doc->GetObjectPtr(Ref(n)));
        EXPECT_FALSE(handles.back()->MediaBox.IsEmpty());
    }
    for (int call = 0; call < 8; ++call)
        doc->UnloadIdle();
    EXPECT_TRUE(Loaded(tree));
    EXPECT_LE(doc->GetLoadedIdleCount(), ADP::Document::kMaxLoadedIdle);
    EXPECT_FALSE(Loaded(handles.front()));
    EXPECT_TRUE(Loaded(handles.back()));
    // An unloaded page is read again at its next use.
    EXPECT_FALSE(handles.front()->MediaBox.IsEmpty());
    EXPECT_TRUE(Loaded(handles.front()));
}

// A walk over many objects, each let go after its use: the entries of the
// objects no handle holds any more go too, and come back on the next use.
TEST_F(IdleUnloadPages, EntriesNothingHoldsGoOnceTheListHasGrown)
{
    const COS::ObjNo dicts = ADP::Document::kMinEntriesSwept + 2000;
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (COS::ObjNo n = kFirstDict; n < kFirstDict + dicts; ++n)
        pdf.Obj(n, "<< /N " + std::to_string(n) + " >>");
    pdf.XRef("/Size " + std::to_string(kFirstDict + dicts) + " /Root 1 0 R");
    const std::string path = TempPath("saved.pdf");
    std::unique_ptr<ADP::Document> doc = OpenBytes(pdf.Text(), 0);
    // The first one changed, the second held.
    TestDictPtr changed = doc->GetObjectPtr(Ref(kFirstDict));
    changed.MarkModified();
    changed->Set("N", -1);
    changed = TestDictPtr();
    const TestDictPtr held = doc->GetObjectPtr(Ref(kFirstDict + 1));
    EXPECT_EQ(held->Text("N"), std::to_string(kFirstDict + 1));
    for (COS::ObjNo n = kFirstDict + 2; n < kFirstDict + dicts; ++n) {
        EXPECT_EQ(TestDictPtr(doc->GetObjectPtr(Ref(n)))->Text("N"), std::to_string(n));
        if (n % 100 == 0)
            doc->UnloadIdle();
    }
    doc->UnloadIdle();
    EXPECT_LT(ADP::DocumentInspector::Entries(*doc).size(), ADP::Document::kMinEntriesSwept + 200);

    // The held handle's entry is still the document's.
    EXPECT_EQ(doc->GetObjectPtr(Ref(kFirstDict + 1)).GetRef(), held.GetRef());
    EXPECT_EQ(held->Text("N"), std::to_string(kFirstDict + 1));
    EXPECT_EQ(TestDictPtr(doc->GetObjectPtr(Ref(kFirstDict)))->Text("N"), "-1");
    EXPECT_EQ(TestDictPtr(doc->GetObjectPtr(Ref(kFirstDict + 2)))->Text("N"), std::to_string(kFirstDict + 2));
    doc->SaveTo(NewFileStream(path), nullptr);
    EXPECT_EQ(QpdfObject(path, kFirstDict), "<< /N -1 >>\n");
    EXPECT_EQ(QpdfObject(path, kFirstDict + 2), "<< /N " + std::to_string(kFirstDict + 2) + " >>\n");
}
