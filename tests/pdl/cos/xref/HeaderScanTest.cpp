// The scan for object headers, which reads the file a block at a time,
// beside a scan of one byte at a time over the same bytes: files of headers,
// near-headers and noise, with candidates on every side of the block edges.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "CEL/Progress.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/HeaderScan.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;

namespace {

const std::int64_t kScanBlock = 1 << 16;

// The headers as a walk of every byte finds them, their numbers read by the
// parser.
std::vector<ScannedHeader> ScanEveryByte(const std::string& bytes)
{
    std::vector<ScannedHeader> headers;
    const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(bytes));
    Reader reader(stream, nullptr, 7, false);
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    for (std::int64_t p = 0; p + 6 <= length; ++p) {
        if (!IsWhiteSpace(bytes[p]) || bytes.compare(static_cast<std::size_t>(p + 1), 3, "obj") != 0)
            continue;
        const char next = bytes[p + 4];
        if (!IsWhiteSpace(next) && next != '<' && next != '[' && next != '/')
            continue;
        int state = 0;
        std::int64_t start = -1;
        for (std::int64_t q = p - 1; q >= 0; --q) {
            const char c = bytes[q];
            if (IsWhiteSpace(c) && (state == 1 || state == 3)) {
                if (state == 3) {
                    start = q + 1;
                    break;
                }
                state = 2;
            } else if (IsDigit(c)) {
                state = state == 0 ? 1 : state == 2 ? 3 : state;
            } else if (!IsWhiteSpace(c)) {
                start = state == 3 ? q + 1 : -1;
                break;
            }
        }
        if (start < 0)
            continue;
        reader.SetStreamPos(start);
        const std::int64_t number = reader.Read(false, false)->ToInt();
        const std::int64_t generation = reader.Read(false, false)->ToInt();
        if (number >= 1 && static_cast<ObjNo>(number) <= CrossRefTable::MaxObjNo)
            headers.push_back({ObjID(static_cast<ObjNo>(number), static_cast<std::uint16_t>(generation)), start});
    }
    return headers;
}

std::vector<ScannedHeader> ScanByBlocks(const std::string& bytes, CEL::ProgressMonitor* monitor = nullptr)
{
    const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(bytes));
    return ScanObjectHeaders(stream, monitor);
}

std::string HeadersText(const std::vector<ScannedHeader>& headers)
{
    std::string text;
    for (const ScannedHeader& header : headers)
        text += std::to_string(header.id.objNo) + " " + std::to_string(header.id.genNo) + " @" +
                std::to_string(header.offset) + "\n";
    return text;
}

// Counts the reports.
class CountingMonitor : public CEL::ProgressMonitor {
public:
    bool Show(long long& first, long long& last) override
    {
        // One unit a byte, so that the reporter passes every change on.
        last = last - first;
        first = 0;
        return true;
    }
    void SetProgress(long long value) override
    {
        ++reports;
        lastValue = value;
    }
    void Hide() override {}
    bool Abort() override { return false; }
    int reports = 0;
    long long lastValue = -1;
};

TEST(HeaderScan, FindsWhatAWalkOfEveryByteFinds)
{
    // Pieces that make and break headers, and noise around them.
    const std::vector<std::string> pieces = {
        "12 0 obj\n", "3 1 obj<<", "7  0  obj[", "5 0 obj/N", " obj ", "obj", " ob", "x obj\n", "1 0obj ", "\n",
        " ", "\r", "\t", "0", "9", "o", "b", "j", "<", "[", "/", "endobj\n", "stream\n", "%c\n", "99999 65535 obj ",
        "0 0 obj ", "007 00002 obj\n", "4 123456789012345678901234 obj ", "123456789012345678901234 0 obj ",
        "9999999999 0 obj ", "10000000000 0 obj ", "8 70000 obj "};
    std::mt19937 random(20261228);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    for (int file = 0; file < 6; ++file) {
        SCOPED_TRACE(file);
        std::string bytes;
        // Past two block edges; some files end on a candidate.
        while (bytes.size() < static_cast<std::size_t>(2 * kScanBlock + 300 * file))
            bytes += pieces[pick(random)];
        if (file % 2)
            bytes += " 4 0 obj<";
        EXPECT_EQ(HeadersText(ScanEveryByte(bytes)), HeadersText(ScanByBlocks(bytes)));
    }
    // A header whose white space, "obj" or next byte falls on each side of
    // a block edge, and one at the very end of the file.
    for (std::int64_t shift = -8; shift <= 8; ++shift) {
        SCOPED_TRACE(shift);
        std::string bytes(static_cast<std::size_t>(kScanBlock + shift), ' ');
        bytes.replace(static_cast<std::size_t>(kScanBlock - 40), 9, "10 0 obj ");
        bytes += "1 0 obj\n2 0 obj<<>>";
        const std::vector<ScannedHeader> headers = ScanByBlocks(bytes);
        EXPECT_EQ(HeadersText(ScanEveryByte(bytes)), HeadersText(headers));
        EXPECT_EQ(3u, headers.size());
    }
    EXPECT_EQ("", HeadersText(ScanByBlocks("1 0 obj")));
    EXPECT_EQ("", HeadersText(ScanByBlocks("")));
    // The real files of the tests.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QVT_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".pdf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(HeadersText(ScanEveryByte(bytes)), HeadersText(ScanByBlocks(bytes)));
        ++files;
    }
    EXPECT_GT(files, 0u);
}

TEST(HeaderScan, ReportsProgressOnceABlock)
{
    std::string bytes(static_cast<std::size_t>(3 * kScanBlock + 10), ' ');
    bytes += "1 0 obj\n<< >>\n";
    CountingMonitor monitor;
    EXPECT_EQ(1u, ScanByBlocks(bytes, &monitor).size());
    EXPECT_EQ(4, monitor.reports);
    EXPECT_EQ(static_cast<long long>(bytes.size()) - 5, monitor.lastValue);
}

} // namespace
