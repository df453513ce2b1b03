// Temporary object store: round trips, placement in the files, failures and
// what survives them.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <boost/make_shared.hpp>

#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/store/StoreSpace.h"
#include "pdl/cos/store/TempStore.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/FileSystem.h"
#include "pdl/io/IoTestSupport.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using COS::ObjID;
using COS::TempStore;
using Testing::CodeOf;

namespace {

class TempStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(COS::Initialize({m_Res.Path().wstring()}, m_Temp.Path().wstring(), nullptr, nullptr, 4096).empty());
    }
    void TearDown() override { EXPECT_TRUE(COS::UnInitialize().empty()); }

    // The store files of this process in the temporary area.
    static std::vector<std::filesystem::path> StoreFiles()
    {
        std::vector<std::filesystem::path> files;
        for (const auto& item : std::filesystem::directory_iterator(std::filesystem::path(GetTempDirPath()))) {
            const std::string name = item.path().filename().string();
            if (name.find("swp") != std::string::npos && item.path().extension() == ".cos")
                files.push_back(item.path());
        }
        return files;
    }

    // Content of the only store file, after the store's buffered bytes went
    // to it; fails the test when there is not exactly one.
    static std::string OnlyFileContent(TempStore& store)
    {
        store.Flush();
        const std::vector<std::filesystem::path> files = StoreFiles();
        EXPECT_EQ(1u, files.size());
        if (files.size() != 1)
            return std::string();
        std::ifstream in(files[0], std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    Testing::ScratchDir m_Res;
    Testing::ScratchDir m_Temp;
};

COS::ObjectPtr Num(long long value) { return boost::make_shared<COS::Object>(value); }

// A number whose stored text ("ddd ") is exactly `bytes` long.
COS::Object NumberText(size_t bytes, char digit)
{
    COS::Object object;
    object.type = COS::Object::Numeric;
    object.text.assign(bytes - 1, digit);
    return object;
}

COS::Object Stream(const std::string& data)
{
    COS::Object stream;
    stream.MakeStream(data);
    stream.dictionary.Set("Length", Num(static_cast<long long>(data.size())));
    stream.dictionary.Set("Filter", boost::make_shared<COS::Object>("FlateDecode", true));
    return stream;
}

std::vector<ObjID> Ids(const TempStore& store, size_t first = 0, size_t max = 0)
{
    std::vector<ObjID> ids;
    store.GetExistingIndirectObjects(ids, first, max);
    return ids;
}

std::vector<COS::ObjNo> Numbers(const TempStore& store)
{
    std::vector<COS::ObjNo> numbers;
    for (const ObjID& id : Ids(store))
        numbers.push_back(id.objNo);
    return numbers;
}

const ObjID kA(1, 0), kB(2, 0), kC(3, 0), kD(4, 0), kE(5, 0);

} // namespace

TEST_F(TempStoreTest, ObjectsOfEveryKindReadBackEqual)
{
    COS::Object dictionary;
    dictionary.MakeDictionary();
    dictionary.dictionary.Set("Type", boost::make_shared<COS::Object>("Page", true));
    dictionary.dictionary.Set("Parent", boost::make_shared<COS::Object>(ObjID(7, 2)));
    COS::Object array;
    array.MakeArray();
    array.array.PushBack(Num(-3));
    array.array.PushBack(boost::make_shared<COS::Object>(std::string("a\0)b\xff", 5), false));
    array.array.PushBack(boost::make_shared<COS::Object>(nullptr));
    // A bare keyword, as the reader gives an object whose body is one.
    COS::Object keyword;
    keyword.text = "foo";

    const std::vector<COS::Object> objects = {
        COS::Object(42LL),
        COS::Object(2.5),
        COS::Object(true),
        COS::Object(nullptr),
        COS::Object(std::string("bin\0\r\n(", 7), false),
        COS::Object("A name#with space", true),
        dictionary,
        array,
        Stream(std::string("x\0y endstream\n", 14)),
        // A bare reference must not come back as its object number.
        COS::Object(ObjID(12, 3)),
        keyword,
    };
    TempStore store;
    for (size_t i = 0; i < objects.size(); ++i)
        store.WriteIndirectObject(ObjID(i + 1, 0), objects[i]);
    for (size_t i = 0; i < objects.size(); ++i) {
        const COS::ObjectPtr back = store.ReadIndirectObject(ObjID(i + 1, 0), false);
        EXPECT_EQ(objects[i].type, back->type) << "object " << i + 1;
        EXPECT_TRUE(objects[i].IsEqual(*back)) << "object " << i + 1;
    }
}

// Stale bytes of a freed reference right after a number must not fold into it.
TEST_F(TempStoreTest, NumberBeforeStaleReferenceTextStaysANumber)
{
    TempStore store;
    store.WriteIndirectObject(kA, COS::Object(ObjID(12, 0))); // "12 0 R " at 0
    store.WriteIndirectObject(kB, COS::Object(1LL));
    store.DeleteIndirectObject(kA);
    // The front of file 0 is never reused, so free the middle instead.
    store.WriteIndirectObject(kC, COS::Object(ObjID(12, 0))); // after B
    store.WriteIndirectObject(kD, COS::Object(1LL));
    store.DeleteIndirectObject(kC);
    store.WriteIndirectObject(kE, COS::Object(5LL)); // "5 " then stale "0 R "
    ASSERT_EQ((std::vector<COS::ObjNo>{2, 5, 4}), Numbers(store));
    const COS::ObjectPtr back = store.ReadIndirectObject(kE, false);
    EXPECT_EQ(COS::Object::Numeric, back->type);
    EXPECT_EQ("5", back->text);
}

TEST_F(TempStoreTest, RewriteKeepsOneEntryWithTheNewVersion)
{
    TempStore store;
    store.WriteIndirectObject(kA, COS::Object(1LL));
    store.WriteIndirectObject(kA, COS::Object(2LL));
    EXPECT_EQ(1u, Ids(store).size());
    EXPECT_EQ("2", store.ReadIndirectObject(kA, false)->text);
}

TEST_F(TempStoreTest, ReadWithRemoveDropsTheEntryOnlyWhenAsked)
{
    TempStore store;
    store.WriteIndirectObject(kA, COS::Object(1LL));
    EXPECT_EQ("1", store.ReadIndirectObject(kA, false)->text);
    EXPECT_TRUE(store.CheckIfIndirectObjectExists(kA));
    EXPECT_EQ("1", store.ReadIndirectObject(kA, true)->text);
    EXPECT_FALSE(store.CheckIfIndirectObjectExists(kA));
    EXPECT_EQ("PDL::ERR_OBJECT_NOT_FOUND", CodeOf([&] { store.ReadIndirectObject(kA, false); }));
}

TEST_F(TempStoreTest, StreamsKeepTheirEncodedDataAndSkeletonsHaveNone)
{
    const std::string encoded("x\x9c\x03\x00\x00\x00\x00\x01", 8);
    COS::Object stream = Stream(encoded);
    stream.dictionary.Set("Length", Num(999)); // the writer puts the true length
    TempStore store;
    store.WriteIndirectObject(kA, stream);

    const COS::ObjectPtr skeleton = store.ReadIndirectObjectSkeleton(kA);
    EXPECT_EQ(COS::Object::Stream, skeleton->type);
    EXPECT_TRUE(skeleton->text.empty());
    ASSERT_TRUE(skeleton->dictionary.Get("Length"));
    EXPECT_EQ(static_cast<std::int64_t>(encoded.size()), skeleton->dictionary.Get("Length")->ToInt());
    ASSERT_TRUE(skeleton->dictionary.Get("Filter"));
    EXPECT_EQ("FlateDecode", skeleton->dictionary.Get("Filter")->text);
    EXPECT_TRUE(store.CheckIfIndirectObjectExists(kA));

    const COS::ObjectPtr full = store.ReadIndirectObject(kA, true);
    EXPECT_EQ(encoded, full->text);
    EXPECT_EQ("FlateDecode", full->dictionary.Get("Filter")->text);
}

TEST_F(TempStoreTest, InvalidIdsAreNotFoundOrRefused)
{
    TempStore store;
    TempStore other;
    other.WriteIndirectObject(kA, COS::Object(1LL));
    const COS::Object value(1LL);
    for (const ObjID& id : {ObjID(0, 0), ObjID(1, 65535), ObjID(10000000000ULL, 0)}) {
        SCOPED_TRACE(id.objNo);
        EXPECT_FALSE(store.CheckIfIndirectObjectExists(id));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.ReadIndirectObject(id, false); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.ReadIndirectObjectSkeleton(id); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.WriteIndirectObject(id, value); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.DeleteIndirectObject(id); }));
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.TransferObject(other, id, false); }));
    }
    EXPECT_EQ("PDL::ERR_OBJECT_NOT_FOUND", CodeOf([&] { store.ReadIndirectObjectSkeleton(kB); }));
    EXPECT_EQ("PDL::ERR_OBJECT_NOT_FOUND", CodeOf([&] { store.DeleteIndirectObject(kB); }));
    EXPECT_EQ("PDL::ERR_OBJECT_NOT_FOUND", CodeOf([&] { store.TransferObject(other, kB, true); }));
}

TEST_F(TempStoreTest, FailedWriteKeepsTheEarlierVersion)
{
    TempStore store;
    store.WriteIndirectObject(kA, COS::Object(1LL));

    COS::Object empty;
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.WriteIndirectObject(kA, empty); }));
    EXPECT_EQ("1", store.ReadIndirectObject(kA, false)->text);

    // The writer refuses a number whose text is not a number.
    COS::Object bad;
    bad.type = COS::Object::Numeric;
    bad.text = "nan";
    const CEL::Errors errors = [&] {
        try {
            store.WriteIndirectObject(kA, bad);
        } catch (const CEL::Errors& e) {
            return e;
        }
        return CEL::Errors();
    }();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", errors.back().GetCode());
    EXPECT_EQ("1", store.ReadIndirectObject(kA, false)->text);
    EXPECT_EQ(1u, Ids(store).size());
}

// A full disk is played by a file-size limit just above what the file holds.
TEST_F(TempStoreTest, FailedFileWriteKeepsTheEarlierVersion)
{
    TempStore store;
    store.WriteIndirectObject(kA, COS::Object(1LL));
    store.WriteIndirectObject(kB, COS::Object(2LL));

    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    const std::string code =
        CodeOf([&] { store.WriteIndirectObject(kA, COS::Object(std::string(200000, 'x'), false)); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ("PDL::ERR_FILE_IO", code);
    EXPECT_EQ((std::vector<COS::ObjNo>{1, 2}), Numbers(store));
    EXPECT_EQ("1", store.ReadIndirectObject(kA, false)->text);
    EXPECT_EQ("2", store.ReadIndirectObject(kB, false)->text);
    // The store goes on working.
    store.WriteIndirectObject(kA, COS::Object(3LL));
    EXPECT_EQ("3", store.ReadIndirectObject(kA, false)->text);
}

// A full disk while several puts wait in the write buffer: the put (or flush)
// that needs the buffer written fails and changes nothing, every put that
// reported success reads back its own version, and the buffer reaches the
// file once there is room.
TEST_F(TempStoreTest, FailedFlushKeepsEveryBufferedPut)
{
    TempStore store;
    for (const ObjID& id : {kA, kB, kC, kD})
        store.WriteIndirectObject(id, COS::Object(static_cast<long long>(id.objNo)));
    store.Flush();
    const std::int64_t onDisk = static_cast<std::int64_t>(OnlyFileContent(store).size());

    // New versions of A, B and C wait in the buffer, over their versions on
    // the disk; D keeps its own.
    store.WriteIndirectObject(kA, COS::Object(11LL));
    store.WriteIndirectObject(kB, COS::Object(std::string("twelve"), false));
    store.WriteIndirectObject(kC, COS::Object(13LL));
    // As long as the buffer may be: it needs an empty one.
    const COS::Object filler(std::string(TempStore::kBufferLimit - 2, 'y'), false);

    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // A few bytes of the buffer fit: the write is cut short, then refused.
    small.rlim_cur = static_cast<rlim_t>(onDisk + 4);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // Puts that fit the buffer need no write and succeed.
    store.WriteIndirectObject(kE, COS::Object(15LL));
    // A text the buffer cannot take needs it written first.
    const std::string newPut = CodeOf([&] { store.WriteIndirectObject(ObjID(6, 0), filler); });
    const std::string replacingPut = CodeOf([&] { store.WriteIndirectObject(kD, filler); });
    const std::string flush = CodeOf([&] { store.Flush(); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ("PDL::ERR_FILE_IO", newPut);
    EXPECT_EQ("PDL::ERR_FILE_IO", replacingPut);
    EXPECT_EQ("PDL::ERR_FILE_IO", flush);
    EXPECT_FALSE(store.CheckIfIndirectObjectExists(ObjID(6, 0)));
    const auto expectAll = [&] {
        EXPECT_EQ((std::vector<COS::ObjNo>{4, 1, 2, 3, 5}), Numbers(store));
        EXPECT_EQ("11", store.ReadIndirectObject(kA, false)->text);
        EXPECT_EQ("twelve", store.ReadIndirectObject(kB, false)->text);
        EXPECT_EQ("13", store.ReadIndirectObject(kC, false)->text);
        EXPECT_EQ("4", store.ReadIndirectObject(kD, false)->text);
        EXPECT_EQ("15", store.ReadIndirectObject(kE, false)->text);
    };
    expectAll();

    // With room again the buffer goes to the file whole, and the entries
    // read the same from there.
    const std::string file = OnlyFileContent(store);
    EXPECT_NE(std::string::npos, file.find("11 (twelve) 13 15 "));
    expectAll();
    store.WriteIndirectObject(ObjID(6, 0), filler);
    EXPECT_TRUE(filler.IsEqual(*store.ReadIndirectObject(ObjID(6, 0), false)));
}

// Writes, rewrites, deletes and transfers of texts from a few bytes to more
// than the buffer holds, checked against a model after every step and after
// the buffer is written: the buffered run, holes inside it and texts written
// beside it straight to the file never overwrite each other.
TEST_F(TempStoreTest, MixedSizesReadBackAsWritten)
{
    TempStore store;
    std::map<COS::ObjNo, std::string> model;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    const size_t sizes[] = {1, 7, 300, 5000, TempStore::kBufferLimit / 2, TempStore::kBufferLimit - 2,
                            TempStore::kBufferLimit + 1000};
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(model.size(), Ids(store).size());
        for (const auto& item : model)
            ASSERT_EQ(item.second, store.ReadIndirectObject(ObjID(item.first, 0), false)->text) << item.first;
    };
    enum Op { Put, Delete, Move, MoveAndRemove };
    const auto apply = [&](int step, Op op, COS::ObjNo number, size_t size) {
        SCOPED_TRACE(step);
        const ObjID id(number, 0);
        if (op == Put) {
            const std::string text(size, static_cast<char>('a' + step % 26));
            store.WriteIndirectObject(id, COS::Object(text, false));
            model[number] = text;
        } else if (op == Delete) {
            if (model.erase(number))
                store.DeleteIndirectObject(id);
        } else if (model.count(number)) {
            store.TransferObject(store, id, op == MoveAndRemove);
        }
        const auto found = model.find(number);
        if (found != model.end()) {
            ASSERT_EQ(found->second, store.ReadIndirectObject(id, false)->text);
        }
    };
    // First the cases placed on purpose: a long text where the end of the
    // buffered run was freed, and a short one in a freed hole of the run.
    const struct {
        Op op;
        COS::ObjNo number;
        size_t size;
    } script[] = {
        {Put, 1, 10}, {Put, 2, 20}, {Put, 3, 30}, {Delete, 3, 0}, {Put, 4, TempStore::kBufferLimit + 10},
        {Put, 5, 10}, {Delete, 2, 0}, {Put, 6, 15}, {Put, 7, 5}, {Delete, 7, 0}, {Delete, 6, 0},
        {Put, 8, TempStore::kBufferLimit + 20},
    };
    int step = 0;
    for (const auto& s : script)
        apply(step++, s.op, s.number, s.size);
    for (; step < 250; ++step) {
        const std::uint32_t what = next(10);
        const Op op = what < 6 ? Put : what < 8 ? Delete : what == 8 ? Move : MoveAndRemove;
        apply(step, op, 1 + next(12), sizes[next(std::size(sizes))]);
    }
    check("buffered");
    const TempStore copy(store);
    store.Flush();
    check("written");
    for (const auto& item : model)
        EXPECT_EQ(item.second, const_cast<TempStore&>(copy).ReadIndirectObject(ObjID(item.first, 0), false)->text);
}

TEST_F(TempStoreTest, ShortEntriesReadFromBlocksStayCurrent)
{
    // Entries over more blocks than are kept, some across a block's end,
    // read out of place order after the run went to the file; then entries
    // rewritten in their own holes of blocks already read, and the file
    // grown past a block read while it was shorter.
    TempStore store;
    std::map<COS::ObjNo, std::string> model;
    const COS::ObjNo count = 400;
    const auto put = [&](COS::ObjNo number, char fill) {
        const std::string text(1000 + 997 * (number % 7), fill);
        store.WriteIndirectObject(ObjID(number, 0), COS::Object(text, false));
        model[number] = text;
    };
    const auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        for (COS::ObjNo i = 0; i < count; ++i) {
            const COS::ObjNo number = 1 + (i * 7919) % count;
            if (model.count(number)) {
                ASSERT_EQ(model[number], store.ReadIndirectObject(ObjID(number, 0), false)->text) << number;
            }
        }
    };
    for (COS::ObjNo number = 1; number <= count / 2; ++number)
        put(number, 'a');
    store.Flush();
    check("written");
    for (COS::ObjNo number = 3; number <= count / 2; number += 5)
        put(number, 'b');
    store.Flush();
    check("rewritten");
    for (COS::ObjNo number = count / 2 + 1; number <= count; ++number)
        put(number, 'c');
    store.Flush();
    check("grown");
}

TEST_F(TempStoreTest, FreedGapIsReused)
{
    TempStore store;
    store.WriteIndirectObject(kA, NumberText(4, '1'));
    store.WriteIndirectObject(kB, NumberText(8, '2'));
    store.WriteIndirectObject(kC, NumberText(2, '3'));
    store.DeleteIndirectObject(kB);

    // Longer than the gap: goes to the end.
    store.WriteIndirectObject(kE, NumberText(9, '5'));
    EXPECT_EQ((std::vector<COS::ObjNo>{1, 3, 5}), Numbers(store));
    // Exactly the gap's length: fills it.
    store.WriteIndirectObject(kD, NumberText(8, '4'));
    EXPECT_EQ((std::vector<COS::ObjNo>{1, 4, 3, 5}), Numbers(store));
    EXPECT_EQ("111 4444444 3 55555555 ", OnlyFileContent(store));
}

TEST_F(TempStoreTest, FrontOfFileZeroIsNotReusedWhileItHoldsEntries)
{
    TempStore store;
    store.WriteIndirectObject(kA, NumberText(4, '1'));
    store.WriteIndirectObject(kB, NumberText(4, '2'));
    store.DeleteIndirectObject(kA);
    store.WriteIndirectObject(kC, NumberText(2, '3'));
    EXPECT_EQ((std::vector<COS::ObjNo>{2, 3}), Numbers(store));
    EXPECT_EQ("111 222 3 ", OnlyFileContent(store));
}

TEST_F(TempStoreTest, ClearFreesEverythingAndTheNextWriteStartsTheFile)
{
    TempStore store;
    store.WriteIndirectObject(kA, NumberText(6, '1'));
    store.WriteIndirectObject(kB, NumberText(6, '2'));
    // On the disk, so that the next write is seen to start over them.
    store.Flush();
    store.Clear();
    EXPECT_TRUE(Ids(store).empty());
    EXPECT_FALSE(store.CheckIfIndirectObjectExists(kA));
    store.WriteIndirectObject(kC, NumberText(3, '3'));
    EXPECT_EQ("33 11 22222 ", OnlyFileContent(store));
    EXPECT_EQ("33", store.ReadIndirectObject(kC, false)->text);
}

TEST_F(TempStoreTest, ListingPagesThroughEntriesInPlaceOrder)
{
    TempStore store;
    for (COS::ObjNo n : {9, 3, 7, 1})
        store.WriteIndirectObject(ObjID(n, 0), COS::Object(static_cast<long long>(n)));
    store.DeleteIndirectObject(ObjID(3, 0));
    store.WriteIndirectObject(ObjID(2, 5), COS::Object(2LL)); // fills the gap of 3

    const struct {
        size_t first, max;
        std::vector<COS::ObjNo> expected;
    } cases[] = {
        {0, 0, {9, 2, 7, 1}},
        {1, 2, {2, 7}},
        {3, 0, {1}},
        {2, std::numeric_limits<size_t>::max(), {7, 1}},
        {4, 0, {}},
        {std::numeric_limits<size_t>::max(), 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<COS::ObjNo> numbers;
        for (const ObjID& id : Ids(store, c.first, c.max))
            numbers.push_back(id.objNo);
        EXPECT_EQ(c.expected, numbers);
    }
    EXPECT_EQ(5, Ids(store, 1, 1)[0].genNo);
}

TEST_F(TempStoreTest, TransferCopiesTheStoredBytes)
{
    TempStore source;
    TempStore target;
    const COS::Object stream = Stream(std::string("raw\0data", 8));
    source.WriteIndirectObject(kA, stream);
    target.WriteIndirectObject(kA, COS::Object(1LL));

    target.TransferObject(source, kA, false);
    EXPECT_TRUE(source.CheckIfIndirectObjectExists(kA));
    EXPECT_EQ(1u, Ids(target).size());
    const COS::ObjectPtr copied = target.ReadIndirectObject(kA, false);
    EXPECT_TRUE(stream.IsEqual(*copied));
    EXPECT_TRUE(source.ReadIndirectObject(kA, false)->IsEqual(*copied));

    TempStore third;
    third.TransferObject(source, kA, true);
    EXPECT_FALSE(source.CheckIfIndirectObjectExists(kA));
    EXPECT_TRUE(stream.IsEqual(*third.ReadIndirectObject(kA, false)));
}

// The stored text of the id when the save writes it as it stands as that of
// a dictionary or an array.
static bool ReadPlainText(const TempStore& store, const ObjID& id, std::string& text)
{
    TempStore::Form form = TempStore::Form::Object;
    return store.ReadWrittenText(id, text, form) && form == TempStore::Form::Plain;
}

// Dictionaries and arrays, stored as objects or given as text, hand out
// their stored text, which the save writes as it stands; other kinds do not.
// A transfer keeps the kind; a new version replaces it.
TEST_F(TempStoreTest, TextsOfDictionariesAndArraysAreHandedOut)
{
    COS::Object dictionary;
    dictionary.MakeDictionary();
    dictionary.dictionary.Set("A", Num(1));
    TempStore store;
    store.WriteIndirectObject(kA, dictionary);
    store.WriteIndirectObjectText(kB, "<</K[1 0 R]>> ");
    store.WriteIndirectObject(kC, Stream("data"));
    store.WriteIndirectObject(kD, COS::Object(4LL));
    std::string text;
    ASSERT_TRUE(ReadPlainText(store, kA, text));
    EXPECT_EQ("<< /A 1 >> ", text);
    ASSERT_TRUE(ReadPlainText(store, kB, text));
    EXPECT_EQ("<</K[1 0 R]>> ", text);
    EXPECT_EQ(ObjID(1, 0), store.ReadIndirectObject(kB, false)->dictionary.Get("K")->array[0]->id);
    EXPECT_FALSE(ReadPlainText(store, kC, text));
    EXPECT_FALSE(ReadPlainText(store, kD, text));
    EXPECT_FALSE(ReadPlainText(store, kE, text));

    TempStore other;
    other.TransferObject(store, kB, false);
    other.TransferObject(store, kC, false);
    EXPECT_TRUE(ReadPlainText(other, kB, text));
    EXPECT_FALSE(ReadPlainText(other, kC, text));
    other.WriteIndirectObject(kB, Stream("data"));
    EXPECT_FALSE(ReadPlainText(other, kB, text));

    for (const char* bad : {"", "<</A 1>>"})
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.WriteIndirectObjectText(kE, bad); })) << bad;
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { store.WriteIndirectObjectText(ObjID(), "[] "); }));
    EXPECT_FALSE(store.CheckIfIndirectObjectExists(kE));
}

TEST_F(TempStoreTest, TransferWithinOneStoreKeepsTheObject)
{
    TempStore store;
    store.WriteIndirectObject(kA, NumberText(5, '1'));
    store.WriteIndirectObject(kB, COS::Object(2LL));
    for (bool remove : {false, true}) {
        store.TransferObject(store, kA, remove);
        EXPECT_EQ(2u, Ids(store).size());
        EXPECT_EQ("1111", store.ReadIndirectObject(kA, false)->text);
    }
}

TEST_F(TempStoreTest, CopySharesFilesUntilTheLastStoreGoes)
{
    std::unique_ptr<TempStore> first(new TempStore());
    first->WriteIndirectObject(kA, COS::Object(1LL));
    ASSERT_EQ(1u, StoreFiles().size());
    TempStore copy(*first);
    first.reset();
    EXPECT_EQ(1u, StoreFiles().size());
    EXPECT_EQ("1", copy.ReadIndirectObject(kA, false)->text);
}

TEST_F(TempStoreTest, FilesGoWithTheStore)
{
    {
        TempStore store;
        store.AddFile();
        EXPECT_EQ(2u, StoreFiles().size());
    }
    EXPECT_TRUE(StoreFiles().empty());
}

TEST_F(TempStoreTest, FileIndexRangeIsNeverExceeded)
{
    TempStore store;
    for (size_t i = 1; i < TempStore::kMaxFiles; ++i)
        store.AddFile();
    EXPECT_EQ(TempStore::kMaxFiles, StoreFiles().size());
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_RESOURCES", CodeOf([&] { store.AddFile(); }));
    EXPECT_EQ(TempStore::kMaxFiles, StoreFiles().size());
    store.WriteIndirectObject(kA, COS::Object(1LL));
    EXPECT_EQ("1", store.ReadIndirectObject(kA, false)->text);
}

// Placement near the 2 GiB end limit and across files, on the space alone.
TEST(TempStorePlacement, Rules)
{
    typedef COS::StoreSpace::Entry E;
    const std::int64_t limit = TempStore::kPlacedEndLimit;
    const std::uint64_t huge = 3ULL << 31;
    struct Case {
        const char* what;
        std::vector<E> entries;
        size_t files;
        std::uint64_t length;
        size_t file;
        std::int64_t offset;
    } cases[] = {
        {"empty store", {}, 1, 10, 0, 0},
        {"empty store without files", {}, 0, 10, 0, 0},
        {"file 0 holds nothing, a hole first", {{kA, 1, 0, 5}}, 2, 10, 1, 5},
        {"file 0 holds nothing, no hole fits", {{kA, 1, 0, limit - 5}}, 2, 10, 0, 0},
        {"after the last entry", {{kA, 0, 0, 5}}, 1, 10, 0, 5},
        {"ending exactly below the limit", {{kA, 0, 0, limit - 11}}, 1, 10, 0, limit - 11},
        {"ending at the limit", {{kA, 0, 0, limit - 10}}, 1, 10, 1, 0},
        {"new file even when later files are empty", {{kA, 0, 0, limit - 10}}, 5, 10, 5, 0},
        {"long text only at offset 0", {{kA, 0, 0, 5}}, 1, huge, 1, 0},
        {"after a long text at offset 0", {{kA, 0, 0, static_cast<std::int64_t>(huge)}}, 1, 1, 1, 0},
        {"exact gap", {{kA, 0, 0, 5}, {kB, 0, 15, 5}}, 1, 10, 0, 5},
        {"gap too small", {{kA, 0, 0, 5}, {kB, 0, 14, 5}}, 1, 10, 0, 19},
        {"smallest hole that fits", {{kA, 0, 0, 5}, {kB, 0, 20, 5}, {kC, 0, 30, 5}}, 1, 5, 0, 25},
        {"lowest of equal holes", {{kA, 0, 0, 5}, {kB, 0, 10, 5}, {kC, 0, 20, 5}}, 1, 5, 0, 5},
        {"end of a full file, next file used", {{kA, 0, 0, limit - 5}, {kB, 1, 100, 5}}, 2, 10, 1, 105},
        {"end of a file before the next", {{kA, 0, 0, 5}, {kB, 1, 0, 5}}, 2, 10, 0, 5},
        {"unused file between full ones", {{kA, 0, 0, limit - 5}, {kB, 2, 0, limit - 5}}, 3, 10, 1, 0},
        {"beyond the last file", {{kA, 0, 0, 5}, {kB, 255, 0, limit - 5}}, 256, 10, 0, 5},
        {"beyond the last file", {{kA, 255, 0, limit - 5}}, 256, 10, 0, 0},
        {"beyond the last file", {{kA, 0, 0, limit - 5}, {kB, 1, 0, limit - 5}}, 256, 10, 256, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COS::StoreSpace space;
        for (const E& e : c.entries)
            space.Insert(e);
        const COS::StoreSpace::Place place = space.FindPlace(c.length, c.files);
        EXPECT_EQ(c.file, place.fileIndex);
        EXPECT_EQ(c.offset, place.offset);
    }
}

// Holes merge and split as texts come and go, and the space in front of the
// first text of a file stays out of use.
TEST(TempStorePlacement, HolesFollowTheEntries)
{
    COS::StoreSpace space;
    const COS::StoreSpace::Iterator a = space.Insert({kA, 0, 0, 10});
    const COS::StoreSpace::Iterator b = space.Insert({kB, 0, 10, 10});
    const COS::StoreSpace::Iterator c = space.Insert({kC, 0, 20, 10});
    space.Insert({kD, 0, 30, 10});
    space.Erase(b);
    space.Erase(c); // one hole of 20 at 10
    EXPECT_EQ(10, space.FindPlace(20, 1).offset);
    EXPECT_EQ(40, space.FindPlace(21, 1).offset);
    space.Insert({kB, 0, 10, 5}); // splits it: 15 left at 15
    EXPECT_EQ(15, space.FindPlace(15, 1).offset);
    EXPECT_EQ(40, space.FindPlace(16, 1).offset);
    space.Erase(a); // the front of file 0 is not offered
    EXPECT_EQ(15, space.FindPlace(10, 1).offset);
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { space.Insert({kE, 0, 12, 5}); }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { space.Insert({kE, 0, 50, 0}); }));
    EXPECT_EQ(2u, space.Size());
    space.Clear();
    EXPECT_EQ(0, space.FindPlace(1, 1).offset);
}

} // namespace QVT_UNITY_ID
