// Loading and unloading: the swap pass over more than 500 streams, pins,
// changes travelling through the temporary store, bulk unloading, streams
// that decode only when read, and loads that fail without losing data.
#include <vector>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/Memory/AutoLockPtr.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::DocumentInspector;
using ADP::Memory::AutoLockPtr;
using COS::Testing::DataFile;
using COS::Testing::ReadFile;

namespace {

const COS::ObjNo kFirstStream = 10;
const COS::ObjNo kStreams = 600;
const COS::ObjNo kFirstHighDict = kFirstStream + kStreams;
const COS::ObjNo kHighDicts = 20;

// The data of stream n, and its ASCIIHex form.
std::string Data(COS::ObjNo n) { return "stream " + std::to_string(n); }
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex + ">";
}

// Catalog 1, pages 2, information 3; ASCIIHex streams from 10 on; then
// dictionaries of priority High for TestDict.
std::string ManyStreams()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(3, "<< /Producer (test) >>");
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + kStreams; ++n)
        pdf.Stream(n, "/N " + std::to_string(n) + " /Filter /ASCIIHexDecode", Hex(Data(n)));
    for (COS::ObjNo n = kFirstHighDict; n < kFirstHighDict + kHighDicts; ++n)
        pdf.Obj(n, "<< /High true >>");
    pdf.XRef("/Size " + std::to_string(kFirstHighDict + kHighDicts) + " /Root 1 0 R /Info 3 0 R");
    return pdf.Text();
}

class Swapping : public AdpTest {
protected:
    void SetUp() override
    {
        AdpTest::SetUp();
        static const std::string bytes = ManyStreams();
        m_Doc = Open(bytes);
        for (COS::ObjNo n = kFirstStream; n < kFirstStream + kStreams; ++n)
            m_Streams.push_back(m_Doc->GetObjectPtr(Ref(n)));
    }
    void TearDown() override
    {
        m_Streams.clear();
        m_Doc.reset();
        AdpTest::TearDown();
    }

    TestStreamPtr& Stream(COS::ObjNo n) { return m_Streams[n - kFirstStream]; }
    bool Loaded(COS::ObjNo n) { return Stream(n).GetRef()->m_Object != nullptr; }
    // Loads streams first .. first + count - 1 in that order.
    void Touch(COS::ObjNo first, COS::ObjNo count)
    {
        for (COS::ObjNo n = first; n < first + count; ++n)
            Stream(n)->m_Dictionary.dictionary.Get("N");
    }
    std::size_t LoadedHigh() const { return DocumentInspector::Loaded(*m_Doc, true); }

    std::unique_ptr<ADP::Document> m_Doc;
    std::vector<TestStreamPtr> m_Streams;
};

} // namespace

TEST_F(Swapping, PassKeepsAtMost500HighObjectsBesidesTheOneLoading)
{
    Touch(kFirstStream, 500);
    EXPECT_EQ(LoadedHigh(), 500u);
    Touch(kFirstStream + 500, 1); // 500 counted: nothing goes
    EXPECT_EQ(LoadedHigh(), 501u);
    EXPECT_TRUE(Loaded(kFirstStream));
    Touch(kFirstStream + 501, 1); // 501 counted: the oldest goes
    EXPECT_EQ(LoadedHigh(), 501u);
    EXPECT_FALSE(Loaded(kFirstStream));
    EXPECT_TRUE(Loaded(kFirstStream + 1));

    // A fresh access makes an object the newest; the oldest goes instead.
    Touch(kFirstStream + 1, 1);
    Touch(kFirstStream + 502, 1);
    EXPECT_TRUE(Loaded(kFirstStream + 1));
    EXPECT_FALSE(Loaded(kFirstStream + 2));

    // The rest of the streams: the bound holds throughout; none was decoded.
    Touch(kFirstStream + 503, kStreams - 503);
    EXPECT_EQ(LoadedHigh(), 501u);
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + kStreams; ++n) {
        if (Loaded(n)) {
            EXPECT_FALSE(Stream(n)->m_Data.IsDecoded()) << n;
        }
    }

    // An unloaded clean stream is read again from the file.
    const int built = Counters::built;
    EXPECT_EQ(Stream(kFirstStream)->m_Data.Get(), Data(kFirstStream));
    EXPECT_EQ(Counters::built, built + 1);
    EXPECT_EQ(Counters::live, 501);
}

TEST_F(Swapping, OnlyStreamLoadsStartThePassAndOnlyHighObjectsCount)
{
    Touch(kFirstStream, 501);
    std::vector<TestDictPtr> dicts;
    for (COS::ObjNo n = kFirstHighDict; n < kFirstHighDict + kHighDicts; ++n) {
        dicts.push_back(m_Doc->GetObjectPtr(Ref(n)));
        dicts.back()->Text("High");
    }
    EXPECT_EQ(LoadedHigh(), 501u + kHighDicts);
    // Lower priorities are never unloaded, however many there are.
    m_Doc->m_Catalog->Pages.IsEmpty();
    TestDictPtr pages = m_Doc->GetObjectPtr(Ref(2));
    pages->Text("Type");

    Touch(kFirstStream + 501, 1);
    EXPECT_EQ(LoadedHigh(), 501u);
    EXPECT_NE(pages.GetRef()->m_Object, nullptr);
    EXPECT_NE(m_Doc->m_Catalog.GetRef()->m_Object, nullptr);
    // The dictionaries were used last, so streams went first.
    for (const TestDictPtr& d : dicts)
        EXPECT_NE(d.GetRef()->m_Object, nullptr);
}

TEST_F(Swapping, PinnedObjectsStayInMemory)
{
    std::vector<std::unique_ptr<AutoLockPtr>> pins;
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + 505; ++n)
        pins.emplace_back(new AutoLockPtr(Stream(n)));
    Touch(kFirstStream, 505); // every counted object pinned: the pass stops at once
    EXPECT_EQ(LoadedHigh(), 505u);
    const TestStream* held = Stream(kFirstStream).operator->();

    // Unpinned ones go; pinned ones stay however old they are.
    pins.erase(pins.begin() + 100, pins.end());
    Touch(kFirstStream + 505, 10);
    EXPECT_EQ(LoadedHigh(), 501u);
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + 100; ++n)
        EXPECT_TRUE(Loaded(n)) << n;
    EXPECT_EQ(Stream(kFirstStream).operator->(), held);
    EXPECT_FALSE(Loaded(kFirstStream + 100));

    // SwapOptimal leaves pinned objects alone too.
    m_Doc->SwapOptimal();
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + 100; ++n)
        EXPECT_TRUE(Loaded(n)) << n;
}

TEST_F(Swapping, ChangesTravelThroughTheTemporaryStore)
{
    const COS::ObjID first(kFirstStream, 0), second(kFirstStream + 1, 0);
    Stream(kFirstStream).MarkModified();
    Stream(kFirstStream)->m_Data.GetForChange() += " changed";
    // Changed in the dictionary only: the data stays encoded throughout.
    Stream(kFirstStream + 1).MarkModified();
    Stream(kFirstStream + 1)->m_Dictionary.dictionary.Set("Extra", COS::ObjectPtr(new COS::Object(1LL)));
    // Changed without being marked: lost when unloaded.
    Stream(kFirstStream + 2)->m_Dictionary.dictionary.Set("Lost", COS::ObjectPtr(new COS::Object(1LL)));

    Touch(kFirstStream + 3, 500);
    COS::TempStore& store = DocumentInspector::Store(*m_Doc);
    EXPECT_FALSE(Loaded(kFirstStream));
    EXPECT_TRUE(store.CheckIfIndirectObjectExists(first));
    EXPECT_EQ(store.ReadIndirectObject(second, false)->dictionary.Get("Filter")->text, "ASCIIHexDecode");
    EXPECT_TRUE(Stream(kFirstStream).GetRef()->m_Modified);

    EXPECT_EQ(Stream(kFirstStream)->m_Data.Get(), Data(kFirstStream) + " changed");
    EXPECT_FALSE(store.CheckIfIndirectObjectExists(first));
    EXPECT_FALSE(Stream(kFirstStream + 1)->m_Data.IsDecoded());
    EXPECT_TRUE(Stream(kFirstStream + 1)->m_Dictionary.dictionary.Get("Extra"));
    EXPECT_EQ(Stream(kFirstStream + 1)->m_Data.Get(), Data(kFirstStream + 1));
    EXPECT_FALSE(Stream(kFirstStream + 2)->m_Dictionary.dictionary.Get("Lost"));

    // Unloaded again: written again.
    Touch(kFirstStream + 3, 500);
    EXPECT_TRUE(store.CheckIfIndirectObjectExists(first));
    COS::ObjectPtr current;
    ASSERT_TRUE(m_Doc->GetCOSObject(*Ref(kFirstStream), current).empty());
    EXPECT_EQ(current->text, Data(kFirstStream) + " changed");
}

TEST_F(Swapping, NewObjectsAreTheFirstCandidates)
{
    Touch(kFirstStream, 500);
    TestStreamPtr added(new TestStream());
    added->m_Data.Set("new data");
    m_Doc->AddNewObject(added);
    EXPECT_EQ(added.GetRef()->m_TimeStamp, 0u);
    Touch(kFirstStream + 500, 1);
    EXPECT_EQ(added.GetRef()->m_Object, nullptr);
    EXPECT_TRUE(Loaded(kFirstStream));
    EXPECT_TRUE(DocumentInspector::Store(*m_Doc).CheckIfIndirectObjectExists(added.GetObjID()));
    EXPECT_EQ(added->m_Data.Get(), "new data");
}

// Objects that enter or leave memory other than by a load (new objects,
// deletions, bulk unloading) keep the pass's count and order in step.
TEST_F(Swapping, CountAndOrderFollowEveryWayInAndOut)
{
    Touch(kFirstStream, 499);
    TestStreamPtr first(new TestStream()), second(new TestStream());
    first->m_Data.Set("first");
    second->m_Data.Set("second");
    m_Doc->AddNewObject(first);
    m_Doc->AddNewObject(second); // never used since: equal stamps
    Touch(kFirstStream + 499, 1); // 501 counted: the first in list order goes
    EXPECT_EQ(first.GetRef()->m_Object, nullptr);
    EXPECT_NE(second.GetRef()->m_Object, nullptr);
    EXPECT_EQ(LoadedHigh(), 501u);

    m_Doc->DeleteObject(Stream(kFirstStream + 10));
    EXPECT_EQ(LoadedHigh(), 500u);
    Touch(kFirstStream + 500, 1); // 500 counted: nothing goes
    EXPECT_EQ(LoadedHigh(), 501u);
    EXPECT_TRUE(Loaded(kFirstStream));

    std::vector<TestDictPtr> dicts;
    for (COS::ObjNo n = kFirstHighDict; n < kFirstHighDict + 9; ++n) {
        dicts.push_back(m_Doc->GetObjectPtr(Ref(n)));
        dicts.back()->Text("High");
    }
    m_Doc->SwapOptimal(); // 510: the five oldest go, the list is sorted
    EXPECT_EQ(LoadedHigh(), 505u);
    Touch(kFirstStream, 1); // reloaded and newest: the next five oldest go
    EXPECT_EQ(LoadedHigh(), 501u);
    EXPECT_TRUE(Loaded(kFirstStream));
    for (const TestDictPtr& dict : dicts)
        EXPECT_NE(dict.GetRef()->m_Object, nullptr);
}

TEST_F(Swapping, SwapOptimalUnloadsHalfTheExcessLeastRecentlyUsedFirst)
{
    Touch(kFirstStream, 501);
    std::vector<const ADP::Memory::SwapableRef*> before;
    for (const ADP::Memory::ObjRepPtr& e : DocumentInspector::Entries(*m_Doc))
        before.push_back(e.GetRef());
    m_Doc->SwapOptimal(); // an excess of one: nothing, not even a new order
    EXPECT_EQ(LoadedHigh(), 501u);
    std::vector<const ADP::Memory::SwapableRef*> after;
    for (const ADP::Memory::ObjRepPtr& e : DocumentInspector::Entries(*m_Doc))
        after.push_back(e.GetRef());
    EXPECT_EQ(after, before);

    // 510 loaded (the pass leaves 501; nine dictionaries of priority High
    // come on top): five go, the oldest.
    std::vector<TestDictPtr> dicts;
    for (COS::ObjNo n = kFirstHighDict; n < kFirstHighDict + 9; ++n) {
        dicts.push_back(m_Doc->GetObjectPtr(Ref(n)));
        dicts.back()->Text("High");
    }
    ASSERT_EQ(DocumentInspector::Loaded(*m_Doc, false), 510u);
    m_Doc->SwapOptimal();
    EXPECT_EQ(DocumentInspector::Loaded(*m_Doc, false), 505u);
    for (COS::ObjNo n = kFirstStream; n < kFirstStream + 5; ++n)
        EXPECT_FALSE(Loaded(n)) << n;
    EXPECT_TRUE(Loaded(kFirstStream + 5));
}

TEST_F(Swapping, AFailingPassLosesNoObject)
{
    const COS::ObjID parked(kFirstStream, 0);
    Stream(kFirstStream).MarkModified();
    Stream(kFirstStream)->m_Data.Set("only copy");
    // The oldest object still loaded is modified too.
    Stream(kFirstStream + 1).MarkModified();
    Stream(kFirstStream + 1)->m_Data.Set("also changed");
    Touch(kFirstStream + 2, 500);
    ASSERT_FALSE(Loaded(kFirstStream));
    ASSERT_TRUE(Loaded(kFirstStream + 1));
    ASSERT_EQ(LoadedHigh(), 501u);

    // Loading the parked object from the store runs a pass whose unloading of
    // the other one fails.
    Counters::failSerialize = true;
    EXPECT_EQ(LastCode([&] { Stream(kFirstStream)->m_Data.Get(); }), Code(ERR_FILE_IO));
    Counters::failSerialize = false;
    EXPECT_FALSE(Loaded(kFirstStream));
    EXPECT_TRUE(Loaded(kFirstStream + 1));
    EXPECT_TRUE(DocumentInspector::Store(*m_Doc).CheckIfIndirectObjectExists(parked));

    // The parsing constructor fails: the stored form stays as well.
    Counters::failParse = true;
    EXPECT_EQ(LastCode([&] { Stream(kFirstStream)->m_Data.Get(); }), Code(ERR_PDF_OBJECT_DAMAGED));
    Counters::failParse = false;
    EXPECT_TRUE(DocumentInspector::Store(*m_Doc).CheckIfIndirectObjectExists(parked));

    EXPECT_EQ(Stream(kFirstStream)->m_Data.Get(), "only copy");
    EXPECT_EQ(Stream(kFirstStream + 1)->m_Data.Get(), "also changed");
}

TEST_F(Swapping, LoadsOfMissingOrDeletedObjectsFail)
{
    TestStreamPtr victim = Stream(kFirstStream);
    victim->m_Data.Get();
    m_Doc->DeleteObject(victim);
    EXPECT_EQ(LastCode([&] { victim.operator->(); }), Code(ERR_PDF_STRUCTURE));
    EXPECT_EQ(LastCode([&] { m_Doc->LoadCOSObject(COS::ObjID(kFirstStream, 0), false); }), Code(ERR_PDF_STRUCTURE));
    EXPECT_EQ(LastCode([&] { m_Doc->LoadCOSObject(COS::ObjID(0, 0), false); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(LastCode([&] { m_Doc->Swap(DocumentInspector::EntryOf(*m_Doc, Stream(kFirstStream + 1))); }),
              Code(ERR_INCONSISTENCY));
}

TEST_F(AdpTest, FewEntriesOfALargeFileSwapByUseNotByNumber)
{
    // Entries come on first use: the document knows only what was asked for,
    // in the order asked, and the pass counts and chooses among those.
    const std::unique_ptr<ADP::Document> doc = Open(ManyStreams());
    ASSERT_LE(DocumentInspector::Entries(*doc).size(), 2u);
    const COS::ObjNo lastNumber = kFirstStream + kStreams - 1;
    TestStreamPtr last = doc->GetObjectPtr(Ref(lastNumber));
    last.MarkModified();
    last->m_Data.Set("changed");
    TestStreamPtr middle = doc->GetObjectPtr(COS::ObjID(kFirstStream + 550, 0));
    middle->m_Data.Get();
    doc->SwapOptimal(); // two loaded: nothing to do
    EXPECT_EQ(DocumentInspector::Loaded(*doc, true), 2u);
    EXPECT_LE(DocumentInspector::Entries(*doc).size(), 4u);

    // `middle` used again: `last`, though last by number and a late entry,
    // is the least recently used and the first to go, into the store.
    middle->m_Data.Get();
    std::vector<TestStreamPtr> others;
    const auto loadAnother = [&] {
        const COS::ObjNo n = kFirstStream + static_cast<COS::ObjNo>(others.size());
        ASSERT_LT(n, kFirstStream + 550);
        others.push_back(doc->GetObjectPtr(Ref(n)));
        others.back()->m_Data.IsDecoded();
    };
    while (others.size() < 499)
        loadAnother();
    EXPECT_EQ(DocumentInspector::Loaded(*doc, true), 501u);
    EXPECT_NE(last.GetRef()->m_Object, nullptr);
    loadAnother();
    EXPECT_EQ(last.GetRef()->m_Object, nullptr);
    EXPECT_NE(middle.GetRef()->m_Object, nullptr);
    EXPECT_TRUE(DocumentInspector::Store(*doc).CheckIfIndirectObjectExists(COS::ObjID(lastNumber, 0)));
    EXPECT_LE(DocumentInspector::Entries(*doc).size(), 504u);

    // Loading it back unloads the next oldest, `middle`.
    EXPECT_EQ(last->m_Data.Get(), "changed");
    EXPECT_EQ(middle.GetRef()->m_Object, nullptr);
    EXPECT_EQ(middle->m_Data.Get(), Data(kFirstStream + 550));
}

namespace {

class LazyStreams : public AdpTest {};

} // namespace

TEST_F(LazyStreams, LookingAtImagesDecodesNone)
{
    // Three DCT images of 400 x 480 (CMYK, RGB, gray).
    const std::unique_ptr<ADP::Document> doc = Open(ReadFile(DataFile("qpdf-image-streams-dct.pdf")));
    std::vector<TestStreamPtr> images;
    std::vector<COS::ObjID> ids;
    DocumentInspector::Low(*doc).GetExistingIndirectObjects(ids, 0, 0);
    for (const COS::ObjID& id : ids) {
        COS::ObjectPtr skeleton;
        ASSERT_TRUE(doc->GetCOSObjectSkeleton(id, skeleton).empty());
        const COS::ConstObjectPtr subtype = skeleton->dictionary.Get("Subtype");
        if (skeleton->type == COS::Object::Stream && subtype && subtype->text == "Image")
            images.push_back(TestStreamPtr(doc->GetObjectPtr(id)));
    }
    ASSERT_EQ(images.size(), 3u);
    std::size_t pixels = 0;
    for (TestStreamPtr& image : images) {
        EXPECT_EQ(image->m_Dictionary.dictionary.Get("Width")->text, "400");
        EXPECT_FALSE(image->m_Data.IsDecoded());
    }
    for (TestStreamPtr& image : images) {
        pixels += image->m_Data.Get().size();
        EXPECT_TRUE(image->m_Data.IsDecoded());
    }
    EXPECT_EQ(pixels, 400u * 480u * (4 + 3 + 1));
}

TEST_F(LazyStreams, BrokenDataFailsOnlyWhenRead)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>")
        .Stream(2, "/Width 7 /Filter /FlateDecode", "not flate data")
        .Stream(3, "/Filter [/ASCIIHexDecode /ASCII85Decode]", "7676767e3e>") // "vvv~>" is no ASCII85
        .XRef("/Size 4 /Root 1 0 R");
    const std::unique_ptr<ADP::Document> doc = Open(pdf.Text());
    TestStreamPtr broken = doc->GetObjectPtr(Ref(2));
    EXPECT_EQ(broken->m_Dictionary.dictionary.Get("Width")->text, "7");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(LastCode([&] { broken->m_Data.Get(); }), "");
        EXPECT_FALSE(broken->m_Data.IsDecoded()); // the encoded bytes are kept whole
    }
    const COS::ObjectPtr written = broken->SaveSerialize();
    EXPECT_EQ(written->text, "not flate data");
    EXPECT_EQ(written->dictionary.Get("Filter")->text, "FlateDecode");

    // A chain that fails part-way keeps its encoded form too.
    TestStreamPtr half = doc->GetObjectPtr(Ref(3));
    EXPECT_NE(LastCode([&] { half->m_Data.Get(); }), "");
    EXPECT_EQ(half->SaveSerialize()->text, "7676767e3e>");
    COS::ObjectPtr out;
    EXPECT_FALSE(doc->GetCOSObject(*Ref(3), out).empty());
}

TEST_F(LazyStreams, DataOutlivingItsDocumentStillDecodes)
{
    ADP::StreamData data;
    {
        const std::unique_ptr<ADP::Document> doc = Open(ManyStreams());
        TestStreamPtr stream = doc->GetObjectPtr(Ref(kFirstStream));
        data = stream->m_Data;
    }
    EXPECT_FALSE(data.IsDecoded());
    EXPECT_EQ(data.Get(), Data(kFirstStream));

    COS::Object notStream(5LL);
    EXPECT_EQ(LastCode([&] { data.Serialize(notStream); }), Code(ERR_WRONG_PARAM));
}

// Data read once gives what a read that keeps nothing gives, and is left
// empty; a copy that shares its encoded bytes keeps them as they were, and so
// does the stream. Damage part way gives the bytes before it as well.
TEST_F(LazyStreams, DataTakenOnceGivesTheReadableBytesAndLeavesCopiesAsTheyWere)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>")
        .Stream(2, "/Filter /ASCIIHexDecode", Hex("stream 2"))
        .Stream(3, "/Filter [/ASCIIHexDecode /ASCII85Decode]", "7676767e3e>")
        .XRef("/Size 4 /Root 1 0 R");
    const std::unique_ptr<ADP::Document> doc = Open(pdf.Text());
    for (const COS::ObjNo n : {2, 3}) {
        SCOPED_TRACE(n);
        TestStreamPtr stream = doc->GetObjectPtr(Ref(n));
        ADP::StreamData once = stream->m_Data;
        CEL::Errors expectedDamage, damage;
        const std::string expected = stream->m_Data.GetReadable(expectedDamage, false);
        EXPECT_EQ(expected, once.TakeReadable(damage));
        EXPECT_EQ(expectedDamage.size(), damage.size());
        EXPECT_TRUE(once.IsDecoded());
        EXPECT_EQ("", once.Get());
        EXPECT_FALSE(stream->m_Data.IsDecoded());
        EXPECT_EQ(expected, stream->m_Data.GetReadable(damage, false));
    }
}

TEST_F(LazyStreams, LoadsThatReachThemselvesAreRefused)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog >>").Obj(2, "<< /Next 3 0 R >>").Obj(3, "<< /Next 2 0 R >>");
    const COS::ObjNo first = 10, depth = 80;
    for (COS::ObjNo n = first; n < first + depth; ++n)
        pdf.Obj(n, n + 1 < first + depth ? "<< /Next " + std::to_string(n + 1) + " 0 R >>" : "<< >>");
    pdf.XRef("/Size " + std::to_string(first + depth) + " /Root 1 0 R");
    const std::unique_ptr<ADP::Document> doc = Open(pdf.Text());

    ADP::Memory::SwapablePtr<ChainDict> cycle = doc->GetObjectPtr(Ref(2));
    EXPECT_EQ(LastCode([&] { cycle.operator->(); }), Code(ERR_PDF_STRUCTURE));
    ADP::Memory::SwapablePtr<ChainDict> deep = doc->GetObjectPtr(Ref(first));
    EXPECT_EQ(LastCode([&] { deep.operator->(); }), Code(ERR_PDF_STRUCTURE));
    ADP::Memory::SwapablePtr<ChainDict> shallow = doc->GetObjectPtr(Ref(first + depth - 20));
    EXPECT_EQ(shallow->m_Depth, 19);
}

} // namespace QVT_UNITY_ID
