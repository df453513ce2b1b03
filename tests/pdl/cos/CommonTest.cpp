// Low-level start-up, document ids, resource lookup and the scratch buffer.
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "CEL/DataDirs.h"
#include "CEL/Init.h"
#include "pdl/cos/Common.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/FileSystem.h"
#include "pdl/io/IoTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using Testing::CodeOf;
using Testing::Resident;

namespace {

// Start and stop return their errors as a list instead of throwing, so they need this helper where
// throwing calls go through CodeOf. An empty string stands for success.
std::string CodeOfList(const CEL::Errors& errors)
{
    return errors.empty() ? "" : errors.back().GetCode();
}

// Gives each test its own resource and temporary directories and makes sure the process-wide COS
// state is stopped afterwards, so a start left over by one test cannot change what the next one
// sees.
class LowLevelStart : public ::testing::Test {
protected:
    // Starts are counted, so stopping repeats until none is left. A refused stop, for instance
    // while a document id is still held, leaves the state initialized; without the break the loop
    // would never end.
    void TearDown() override
    {
        while (COS::IsInitialized())
            if (!COS::UnInitialize().empty())
                break;
    }

    // The parameter order differs from COS::Initialize, which takes the temporary directory second
    // and the buffer size last. A size of 0 asks for the default buffer size.
    CEL::Errors Start(const std::vector<std::wstring>& dirs, size_t bufferSize = 4096,
                      CEL::MissingResourceHandler* handler = nullptr, COS::WarningHandler* hook = nullptr)
    {
        return COS::Initialize(dirs, m_Temp.Path().wstring(), handler, hook, bufferSize);
    }
    CEL::Errors Start() { return Start({m_Res.Path().wstring()}); }

    Testing::ScratchDir m_Res;
    Testing::ScratchDir m_Temp;
};

// Adds up the warnings received, not the number of calls.
struct CountingHook : COS::WarningHandler {
    void OnWarnings(const CEL::Errors& warnings) override { received += warnings.size(); }
    size_t received = 0;
};

} // namespace

TEST_F(LowLevelStart, StartsAreCountedAndFirstArgumentsStay)
{
    EXPECT_FALSE(COS::IsInitialized());
    // The empty name is dropped and a missing final slash is added, so the stored list is /res/a/
    // and /res/b/.
    ASSERT_EQ("", CodeOfList(Start({L"/res/a", L"", L"/res/b/"})));
    EXPECT_TRUE(COS::IsInitialized());
    EXPECT_TRUE(CEL::IsInitialized());
    EXPECT_EQ(m_Temp.Path().wstring() + L"/", GetTempDirPath());

    // A further start succeeds but only raises the count. Its directory is ignored, as the list
    // read back below shows.
    ASSERT_EQ("", CodeOfList(Start({L"/elsewhere"})));
    // The old entry shows that the call replaces the contents of the vector instead of appending
    // to it.
    std::vector<std::wstring> dirs{L"stale"};
    COS::GetDataDirPaths(dirs);
    EXPECT_EQ((std::vector<std::wstring>{L"/res/a/", L"/res/b/"}), dirs);

    // Two starts need two stops. The first only lowers the count, and everything stays usable
    // until the second.
    EXPECT_EQ("", CodeOfList(COS::UnInitialize()));
    EXPECT_TRUE(COS::IsInitialized());
    EXPECT_EQ("", CodeOfList(COS::UnInitialize()));
    EXPECT_FALSE(COS::IsInitialized());
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { GetTempDirPath(); }));
    COS::GetDataDirPaths(dirs);
    EXPECT_TRUE(dirs.empty());
    // One stop too many is reported as an error and not ignored.
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOfList(COS::UnInitialize()));
    EXPECT_TRUE(COS::GetWriteStringAsLiteralString());
}

TEST_F(LowLevelStart, FailedFirstStartIsUndoneSoALaterStartWorks)
{
    // CEL may already be running in this process for other reasons, so the failed start is held to
    // restoring the earlier state, not to leaving CEL stopped.
    const bool celBefore = CEL::IsInitialized();
    // A list of empty names is as bad as no list, since nothing remains once the empty names are
    // dropped.
    for (const auto& dirs : {std::vector<std::wstring>{}, std::vector<std::wstring>{L"", L""}}) {
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOfList(Start(dirs)));
        EXPECT_FALSE(COS::IsInitialized());
        EXPECT_EQ(celBefore, CEL::IsInitialized());
        EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { GetTempDirPath(); }));
        EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { COS::GetDocumentID(); }));
        // GetBuffer throws before ReleaseBuffer is reached, so no buffer is left held.
        EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { COS::ReleaseBuffer(COS::GetBuffer(0)); }));
    }

    // A temporary directory that does not exist fails in the area's start.
    const CEL::Errors missing =
        COS::Initialize({m_Res.Path().wstring()}, m_Temp.File("missing"), nullptr, nullptr, 0);
    EXPECT_EQ("CEL::wrongParam", CodeOfList(missing));
    EXPECT_FALSE(COS::IsInitialized());

    ASSERT_EQ("", CodeOfList(Start()));
    // Numbering begins at 1, which shows that the failed starts used up no id.
    EXPECT_EQ(1u, COS::GetDocumentID());
    std::uint8_t* buffer = COS::GetBuffer(0);
    EXPECT_EQ(4096u, COS::GetBufferSize(buffer));
    COS::ReleaseBuffer(buffer);
    // The id has to go back first, because the last stop is refused while one is held.
    COS::ReleaseDocumentID(1);
    EXPECT_EQ("", CodeOfList(COS::UnInitialize()));
    EXPECT_EQ(celBefore, CEL::IsInitialized());
}

TEST_F(LowLevelStart, DocumentIdsReuseTheSmallestFree)
{
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { COS::GetDocumentID(); }));
    COS::ReleaseDocumentID(1); // stopped: ignored
    ASSERT_EQ("", CodeOfList(Start()));

    // There are 100 ids, 1 to 100; the next request throws until one is released.
    for (std::uint32_t expected = 1; expected <= 100; ++expected)
        ASSERT_EQ(expected, COS::GetDocumentID());
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_RESOURCES", CodeOf([] { COS::GetDocumentID(); }));

    // 7 is freed before 3, yet 3 is handed out first: the choice goes by size, not by order of
    // release. Releasing 3 twice must not create a second free slot, so after 3 and 7 the supply
    // is empty again.
    COS::ReleaseDocumentID(7);
    COS::ReleaseDocumentID(3);
    COS::ReleaseDocumentID(3);   // twice: nothing more
    COS::ReleaseDocumentID(555); // never handed out
    COS::ReleaseDocumentID(0);
    EXPECT_EQ(3u, COS::GetDocumentID());
    EXPECT_EQ(7u, COS::GetDocumentID());
    EXPECT_EQ("PDL::ERR_NOT_ENOUGH_RESOURCES", CodeOf([] { COS::GetDocumentID(); }));

    // The last stop is refused while any document holds an id.
    EXPECT_EQ("PDL::ERR_OBJECT_BUSY", CodeOfList(COS::UnInitialize()));
    EXPECT_TRUE(COS::IsInitialized());
    // Releases 1 to 99 and keeps 100, to show that a single held id is enough to block the last
    // stop.
    for (std::uint32_t id = 1; id < 100; ++id)
        COS::ReleaseDocumentID(id);
    EXPECT_EQ("PDL::ERR_OBJECT_BUSY", CodeOfList(COS::UnInitialize()));
    COS::ReleaseDocumentID(100);
    EXPECT_EQ("", CodeOfList(COS::UnInitialize()));
    EXPECT_FALSE(COS::IsInitialized());
}

TEST_F(LowLevelStart, ScratchBufferGrowsAndIsGuardedByItsPointer)
{
    ASSERT_EQ("", CodeOfList(Start({m_Res.Path().wstring()}, 0)));
    std::uint8_t* buffer = COS::GetBuffer(0);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(COS::kDefaultBufferSize, COS::GetBufferSize(buffer));
    std::memcpy(buffer, "kept", 4);

    // A pointer that is not the current buffer is refused by each call, and the refusals do not
    // disturb the holder, who goes on using the buffer below.
    std::uint8_t other[4];
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::GetBufferSize(other); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::ExtendBuffer(other); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::ReleaseBuffer(other); }));
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::ReleaseBuffer(nullptr); }));

    // Extending doubles the size and keeps the bytes. The returned pointer must replace the old
    // one, since later calls are checked against the current buffer address.
    buffer = COS::ExtendBuffer(buffer);
    EXPECT_EQ(2 * COS::kDefaultBufferSize, COS::GetBufferSize(buffer));
    EXPECT_EQ(0, std::memcmp(buffer, "kept", 4));
    COS::ReleaseBuffer(buffer);

    // A larger request grows the buffer to exactly the size asked for, without rounding up to the
    // next doubling. The bytes of the previous holder survive both release and growth.
    buffer = COS::GetBuffer(2 * COS::kDefaultBufferSize + 1);
    EXPECT_EQ(2 * COS::kDefaultBufferSize + 1, COS::GetBufferSize(buffer));
    EXPECT_EQ(0, std::memcmp(buffer, "kept", 4));
    COS::ReleaseBuffer(buffer);

    buffer = COS::GetBuffer(16); // never shrinks
    EXPECT_EQ(2 * COS::kDefaultBufferSize + 1, COS::GetBufferSize(buffer));
    COS::ReleaseBuffer(buffer);
}

TEST_F(LowLevelStart, ScratchBufferHasOneHolderAtATime)
{
    ASSERT_EQ("", CodeOfList(Start()));
    std::uint8_t* buffer = COS::GetBuffer(0);
    std::atomic<bool> taken(false);
    // The second thread has to wait inside GetBuffer while this one holds the buffer, so the flag
    // is set only after the release.
    std::thread other([&] {
        std::uint8_t* mine = COS::GetBuffer(0);
        taken = true;
        COS::ReleaseBuffer(mine);
    });
    // Gives the other thread time to reach GetBuffer before the flag is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(taken.load());
    // Must come before the join: the other thread cannot finish while the buffer is held, and both
    // would wait for ever.
    COS::ReleaseBuffer(buffer);
    other.join();
    EXPECT_TRUE(taken.load());
}

TEST_F(LowLevelStart, ScratchBufferGivesBackThePagesOfALargeOutput)
{
    ASSERT_EQ("", CodeOfList(Start({m_Res.Path().wstring()}, 0)));
    std::uint8_t* buffer = COS::GetBuffer(0);
    const size_t size = COS::GetBufferSize(buffer);
    // The writes of 8 MiB and the offsets used below rely on a default buffer of at least 16 MiB.
    ASSERT_GE(size, size_t(16) << 20);
    // A small output's pages stay.
    std::memset(buffer, 'a', 512 * 1024);
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(0);
    // 500 KiB lies inside the 512 KiB just written, so this page was touched and has to survive
    // the release.
    EXPECT_TRUE(Resident(buffer + 500 * 1024));
    // A large one's go beyond the first MiB, which keeps its bytes.
    std::memset(buffer, 'b', size_t(8) << 20);
    EXPECT_TRUE(Resident(buffer + (size_t(6) << 20)));
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(0);
    // Both offsets lie within the 8 MiB written and above the first MiB. They are tested before
    // any read there, because reading a page would bring it back into memory.
    EXPECT_FALSE(Resident(buffer + (size_t(2) << 20)));
    EXPECT_FALSE(Resident(buffer + (size_t(6) << 20)));
    // 1000 KiB is just below the 1024 KiB that are kept, so the byte written by the previous
    // holder is still there.
    EXPECT_EQ('b', buffer[1000 * 1024]);
    EXPECT_TRUE(Resident(buffer + 1000 * 1024));
    // The buffer serves a large output again, beyond its first size too.
    std::memset(buffer, 'c', size_t(8) << 20);
    // Extending must carry over the whole 8 MiB, checked at its last byte. The next write starts
    // at the old size, in the half that the extension added.
    buffer = COS::ExtendBuffer(buffer);
    EXPECT_EQ('c', buffer[(size_t(8) << 20) - 1]);
    std::memset(buffer + size, 'd', size_t(1) << 20);
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(0);
    EXPECT_EQ(2 * size, COS::GetBufferSize(buffer));
    EXPECT_FALSE(Resident(buffer + (size_t(4) << 20)));
    COS::ReleaseBuffer(buffer);

    // A holder that notes a large write has its pages given back as one that
    // notes nothing; a small note holds for its holder only, so the next
    // one's large write, unnoted, goes back too.
    buffer = COS::GetBuffer(0);
    std::memset(buffer, 'e', size_t(8) << 20);
    COS::NoteBufferWritten(buffer, size_t(8) << 20);
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(0);
    EXPECT_FALSE(Resident(buffer + (size_t(6) << 20)));
    std::memset(buffer, 'f', 1000);
    // Only 1000 bytes are written and noted, so they stay in the first MiB and can be read back by
    // the next holder. If this note outlived its holder, the unnoted 8 MiB that follow would be
    // taken for a small write and kept.
    COS::NoteBufferWritten(buffer, 1000);
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(0);
    EXPECT_EQ('f', buffer[999]);
    std::memset(buffer, 'g', size_t(8) << 20);
    COS::ReleaseBuffer(buffer);
    buffer = COS::GetBuffer(0);
    EXPECT_FALSE(Resident(buffer + (size_t(6) << 20)));
    // Noting is guarded by the pointer like the other calls: an address one byte into the buffer
    // is refused even with a length of 0.
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::NoteBufferWritten(buffer + 1, 0); }));
    COS::ReleaseBuffer(buffer);
}

// Needs no start of the COS layer. A null block means allocate, growing keeps the old bytes, and a
// size of 0 returns null, so there null is the normal result and no sign of failure.
TEST(LowLevelBuffer, ReAllocateBuffer)
{
    void* block = COS::ReAllocateBuffer(nullptr, 8);
    ASSERT_NE(nullptr, block);
    std::memcpy(block, "12345678", 8);
    block = COS::ReAllocateBuffer(block, 4096);
    EXPECT_EQ(0, std::memcmp(block, "12345678", 8));
    EXPECT_EQ(nullptr, COS::ReAllocateBuffer(block, 0));
}

TEST_F(LowLevelStart, ResourceLookupChoosesTheHandle)
{
    EXPECT_EQ("PDL::ERR_NOT_INITIALIZED", CodeOf([] { COS::GetResourceFullPath(L"x.icc", false); }));

    // Stands in for a source of missing resources: it creates the requested file in the resource
    // directory and counts how often it was asked.
    struct Provider : CEL::MissingResourceHandler {
        explicit Provider(std::filesystem::path d) : dir(std::move(d)) {}
        bool OnMissingResource(const std::wstring& name) override
        {
            ++calls;
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before true is returned and the lookup goes on.
            std::ofstream(dir / std::filesystem::path(name)) << "fetched";
            return true;
        }
        std::filesystem::path dir;
        int calls = 0;
    } provider(m_Res.Path());

    std::ofstream(m_Res.Path() / "present.icc") << "x";
    ASSERT_EQ("", CodeOfList(Start({m_Res.Path().wstring()}, 4096, &provider)));
    EXPECT_EQ(m_Res.File("present.icc"), COS::GetResourceFullPath(L"present.icc", false));

    // The second argument decides whether the provider may be asked. With false the missing file
    // is an error and the count stays 0; with true the provider creates it and the lookup returns
    // its path.
    EXPECT_EQ("CEL::externalResourceNotFound", CodeOf([] { COS::GetResourceFullPath(L"cmap", false); }));
    EXPECT_EQ(0, provider.calls);
    EXPECT_EQ(m_Res.File("cmap"), COS::GetResourceFullPath(L"cmap", true));
    EXPECT_EQ(1, provider.calls);
}

TEST_F(LowLevelStart, WarningsReachTheHookOnlyWhenThereAreAny)
{
    CountingHook hook;
    ASSERT_EQ("", CodeOfList(Start({m_Res.Path().wstring()}, 4096, nullptr, &hook)));
    COS::ReportWarning(CEL::Errors());
    EXPECT_EQ(0u, hook.received);
    CEL::Errors warnings;
    PDL_ADD_BACK(warnings, ERR_PDF_STRUCTURE);
    COS::ReportWarning(warnings);
    EXPECT_EQ(1u, hook.received);
    ASSERT_EQ("", CodeOfList(COS::UnInitialize()));

    // The hook belongs to the start that supplied it. After a full stop and a start without one,
    // reporting is still allowed but reaches nobody, so the count stays at 1.
    ASSERT_EQ("", CodeOfList(Start())); // a new first start without a hook
    COS::ReportWarning(warnings);
    EXPECT_EQ(1u, hook.received);
}

// The quiet read keeps what it read with the warnings dropped only when the
// watch saw none: dropped warnings count, an empty list does not.
TEST_F(LowLevelStart, AWarningWatchSeesDroppedWarnings)
{
    CountingHook hook;
    ASSERT_EQ("", CodeOfList(Start({m_Res.Path().wstring()}, 4096, nullptr, &hook)));
    CEL::Errors warnings;
    PDL_ADD_BACK(warnings, ERR_PDF_STRUCTURE);
    // The watch notices warnings reported after its construction, so it must exist before the read
    // it is meant to judge.
    const COS::WarningWatch watch;
    COS::ReportWarning(CEL::Errors());
    EXPECT_FALSE(watch.Warned());
    {
        // Dropping lasts as long as this object. Once the block ends, the same warning reaches the
        // hook again, as the last report shows.
        const COS::WarningsDropped dropped;
        COS::ReportWarning(warnings);
    }
    EXPECT_TRUE(watch.Warned());
    EXPECT_EQ(0u, hook.received);
    // A new watch starts from the present: the warning dropped earlier does not count for it.
    EXPECT_FALSE(COS::WarningWatch().Warned());
    COS::ReportWarning(warnings);
    EXPECT_EQ(1u, hook.received);
    // The hook is a local and is destroyed before TearDown runs, so stopping here ends its use
    // while it still exists.
    ASSERT_EQ("", CodeOfList(COS::UnInitialize()));
}
