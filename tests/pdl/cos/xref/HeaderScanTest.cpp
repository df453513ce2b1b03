// The scan for object headers, which reads the file a block at a time,
// beside a scan of one byte at a time over the same bytes: files of headers,
// near-headers and noise, with candidates on every side of the block edges.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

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

// The numbers the scan for named numbers gives, in file order, and the
// same over the data as a string.
std::vector<ObjNo> NamedNumbers(const std::string& bytes, bool headers)
{
    std::vector<ObjNo> numbers;
    const NamedNumberSink sink = [](void* context, ObjNo number, std::int64_t) {
        static_cast<std::vector<ObjNo>*>(context)->push_back(number);
    };
    ScanNamedNumbers(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(bytes)), headers, sink, &numbers);
    std::vector<ObjNo> inData;
    ScanReferencedNumbers(bytes, sink, &inData);
    if (!headers) {
        EXPECT_EQ(numbers, inData) << "the file's bytes and the same bytes as data";
    }
    return numbers;
}

// Every reference that the parser folds is among the numbers the scan
// finds, whatever lies around it and wherever the block edges fall; what
// the parser reads as no reference is not.
TEST(HeaderScan, FindsTheNumbersReferencesName)
{
    const struct {
        const char* text;
        std::vector<ObjNo> numbers;
    } cases[] = {
        {"[1 0 R 22 5 R]", {1, 22}},
        {"<</A 7 0 R/B[8 0 R]>>", {7, 8}},
        {"007 00002\r\nR\n", {7}},
        {"(12 0 R) %13 0 R\n", {12, 13}}, // in a string or a comment: taken, which costs nothing
        {"0R 12 0R a12 0 R 12 0 Rx -4 0 R 1.5 0 R 4 R", {}},
        {"9999999999 0 R 10000000000 0 R 00000000000000000009 0 R", {9999999999ULL, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.numbers, NamedNumbers(c.text, false));
    }
    // References across the block edges and at the end of the file.
    for (std::int64_t shift = -8; shift <= 8; ++shift) {
        SCOPED_TRACE(shift);
        // The "R" of 31 at the block's last byte when `shift` is 0.
        std::string bytes(static_cast<std::size_t>(kScanBlock - 6 + shift), ' ');
        bytes += "31 0 R /[32 0 R]33 0 R";
        EXPECT_EQ((std::vector<ObjNo>{31, 32, 33}), NamedNumbers(bytes, false));
    }
    // With the headers, as the scan of headers finds them.
    std::vector<ObjNo> withHeaders = NamedNumbers("\n4 0 obj\n<< /X 5 0 R >>\nendobj\n6 0 obj 1 endobj ", true);
    std::sort(withHeaders.begin(), withHeaders.end());
    EXPECT_EQ((std::vector<ObjNo>{4, 5, 6}), withHeaders);
    // The references of the tests' real files, as the parser reads each
    // object the scan of headers finds.
    for (const auto& entry : std::filesystem::directory_iterator(QVT_TEST_DATA_DIR)) {
        if (entry.path().extension() != ".pdf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::vector<ObjNo> found = NamedNumbers(bytes, false);
        const std::set<ObjNo> named(found.begin(), found.end());
        const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(bytes));
        for (const ScannedHeader& header : ScanByBlocks(bytes)) {
            Reader reader(stream, nullptr, 7, false);
            ObjectPtr object;
            try {
                reader.SetStreamPos(header.offset);
                for (int token = 0; token < 3; ++token)
                    reader.Read(false, false);
                object = reader.Read(true, true);
            } catch (const CEL::Errors&) {
                continue;
            }
            std::vector<const Object*> stack{object.get()};
            while (!stack.empty()) {
                const Object* item = stack.back();
                stack.pop_back();
                if (item->type == Object::Reference) {
                    EXPECT_EQ(1u, named.count(item->id.objNo)) << item->id.objNo << " in object " << header.id.objNo;
                }
                if (item->type == Object::Array)
                    for (std::size_t i = 0; i < item->array.Size(); ++i)
                        stack.push_back(item->array[i].get());
                if (item->type == Object::Dictionary || item->type == Object::Stream)
                    for (std::size_t i = 0; i < item->dictionary.Size(); ++i)
                        stack.push_back(item->dictionary[i].value.get());
            }
        }
    }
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
