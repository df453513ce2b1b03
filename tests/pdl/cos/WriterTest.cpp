/*
 * Builds small object trees with the shared helpers, writes them through a Writer into memory and
 * compares the exact bytes, error codes, stream positions and tracker reports. Most tests go
 * through Written, which uses a fresh writer on an empty string for each object. The tests of
 * positions, stream failures and tracking keep a writer of their own, because there each write
 * depends on where the last one ended.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "pdl/cos/Writer.h"
#include "pdl/io/MemBuffer.h"
#include "tests/pdl/cos/SyntaxTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace SyntaxTesting {
namespace {

class WriterTest : public SyntaxTest {};

// The bytes the writer makes of an object, written into an empty string.
std::string Written(const Object& object, PDFVersion version = 7)
{
    // The buffer writes straight into this string, so it is declared before the writer and
    // outlives it, and the result can be returned without closing or flushing anything.
    std::string bytes;
    Writer writer(IO::Stream::Ptr(new IO::StringBuffer(bytes)), version);
    writer.Write(object, nullptr);
    return bytes;
}

struct WriteCase {
    const char* what;
    ObjectPtr object;
    std::string bytes;
};

// The closing space belongs to every object written, so that tokens written one after the other
// never run together.
TEST_F(WriterTest, WritesEachKindFollowedByOneSpace)
{
    // An array slot holding an empty pointer is not the same as a slot holding a Null object, so
    // it is made by overwriting a filled slot. Both are valid to write and come out as null.
    ObjectPtr nullSlot = Arr({Num("1"), Num("2")});
    nullSlot->array[1] = ObjectPtr();

    const std::vector<WriteCase> cases = {
        {"dictionary", Dict({{"Type", Name("Page")}, {"Count", Num("3")}}), "<< /Type /Page /Count 3 >> "},
        {"empty array", Arr({}), "[ ] "},
        {"nested", Arr({Arr({}), Dict({})}), "[ [ ] << >> ] "},
        {"number as written", Num("-.50"), "-.50 "},
        // Tokens taken for numbers without being any: the numbers they start
        // with, written so that they never join their neighbours into a
        // reference the array does not hold.
        {"numbers that are none", Arr({Num("4-"), Num("1-2"), Num("-"), Num("0"), Keyword("obj")}), "[ 4 1 0 0 obj ] "},
        {"one before a generation and R", Arr({Num("1"), Num("-"), Num("0"), Keyword("R")}), "[ 1 0.0 0 R ] "},
        {"one as the generation", Arr({Num("5"), Num("4-"), Keyword("R")}), "[ 5 4.0 R ] "},
        {"both", Arr({Num("-"), Num("2+"), Keyword("R")}), "[ 0.0 2.0 R ] "},
        {"real", ObjectPtr(new Object(2.5)), "2.5 "},
        {"booleans", Arr({Bool(true), Bool(false)}), "[ true false ] "},
        {"keyword", Keyword("]"), "] "},
        {"null", Null(), "null "},
        {"null slot", nullSlot, "[ 1 null ] "},
        {"reference", Ref(12, 0), "12 0 R "},
        {"ten-digit reference", Ref(3000000000ULL, 65535), "3000000000 65535 R "},
        {"string escapes", Str("a(b)c\\d\ne\rf\tg"), "(a\\(b\\)c\\\\d\\ne\\rf\tg) "},
        {"raw string bytes", Str(std::string("\0\x01\x80\xFF", 4)), std::string("(\0\x01\x80\xFF) ", 7)},
        // Control and high bytes escaped: a raw vertical tab reads as white
        // space to some readers.
        {"name bytes", Name("A\x01\x0B\x7F\xE9!~"), "/A#01#0b#7f#e9!~ "},
        {"name escapes", Name("a b/c#d%"), "/a#20b#2fc#23d#25 "},
        {"empty name", Name(""), "/ "},
        {"null entries dropped", Dict({{"A", Null()}}), "<< >> "},
        {"null entry among others", Dict({{"A", Num("1")}, {"B", Null()}, {"C", Num("2")}}), "<< /A 1 /C 2 >> "},
        {"escaped key", Dict({{"K y", Num("1")}}), "<< /K#20y 1 >> "},
        {"stream", StreamObj({{"Filter", Name("X")}, {"Length", Num("99")}, {"N", Null()}}, "abc"),
         "<< /Length 3 /Filter /X >> stream\nabc\nendstream "},
        {"empty stream", StreamObj({}, ""), "<< /Length 0 >> stream\n\nendstream "},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes, Written(*c.object));
    }
    // Counted by hand: 3 for the opening, 6 for /Type, 6 for /Page, 7 for /Count, 2 for the number
    // and 3 for the closing, each with its space. The check relies on the dictionary being the
    // first row.
    EXPECT_EQ(27u, Written(*cases[0].object).size());
}

TEST_F(WriterTest, NameEscapesDependOnTheVersion)
{
    // From version 2 on, # starts an escape, so a literal one has to become #23; left alone, A#41
    // would be read back as AA. In version 1 it is an ordinary character.
    EXPECT_EQ("/A#2341 ", Written(*Name("A#41"), 2));
    EXPECT_EQ("/A#41 ", Written(*Name("A#41"), 1));
    EXPECT_EQ("/A#20B ", Written(*Name("A B"), 2));
    // Before 1.2 no escape exists: what is no separator goes raw.
    EXPECT_EQ("/\x0b\xE9 ", Written(*Name("\x0B\xE9"), 1));
    // Without escapes a separator would end the name early, "A B" becoming the name A and a token
    // B, so the writer refuses it both as a value and as a dictionary key.
    for (const PDFVersion version : {0u, 1u}) {
        for (const char* name : {"A B", "A/B", "A(B", "A\tB"}) {
            SCOPED_TRACE(name);
            EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { Written(*Name(name), version); }));
            EXPECT_EQ(Code(ERR_PDF_SYNTAX),
                      ErrorCodeOf([&] { Written(*Dict({{name, Num("1")}}), version); }));
        }
    }
    // A zero byte is refused even in version 7, where the other special bytes are escaped.
    ObjectPtr zero = Name("");
    zero->text = std::string("A\0B", 3);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { Written(*zero); }));
}

TEST_F(WriterTest, RefusesObjectsItCannotWrite)
{
    ObjectPtr noValue = Dict({{"A", Num("1")}});
    // An entry with an empty pointer is an error, unlike an entry with a Null object, which is
    // dropped, and unlike an empty array slot, which is written as null.
    noValue->dictionary["B"] = ObjectPtr();
    ObjectPtr streamNoValue = StreamObj({}, "x");
    streamNoValue->dictionary["B"] = ObjectPtr();
    ObjectPtr badType(new Object());
    badType->type = static_cast<Object::Type>(10);
    // Num stores its text unchecked, so these reach the writer as they are. They are refused,
    // while a malformed token such as "-" is written as zero.
    ObjectPtr infinity = Num("inf");
    ObjectPtr notANumber = Num("-nan");
    ObjectPtr emptyNumber = Num("");

    const std::vector<std::tuple<const char*, ObjectPtr, std::string>> cases = {
        {"entry without value", noValue, Code(ERR_INCONSISTENCY)},
        {"stream entry without value", streamNoValue, Code(ERR_INCONSISTENCY)},
        {"type code 10", badType, Code(ERR_INCONSISTENCY)},
        {"infinity", infinity, Code(ERR_WRONG_PARAM)},
        {"NaN", notANumber, Code(ERR_WRONG_PARAM)},
        {"empty number", emptyNumber, Code(ERR_WRONG_PARAM)},
        {"nested NaN", Arr({notANumber}), Code(ERR_WRONG_PARAM)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::get<0>(c));
        EXPECT_EQ(std::get<2>(c), ErrorCodeOf([&] { Written(*std::get<1>(c)); }));
    }

    // ErrorCodeOf keeps only the code, so the object is written once more to get at the error's
    // data, which names the offending type. If nothing is thrown the empty list fails the size
    // check below, before errors[0] is touched.
    const CEL::Errors errors = [&] {
        try {
            Written(*badType);
        }
        catch (const CEL::Errors& e) {
            return e;
        }
        return CEL::Errors();
    }();
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(L"10", errors[0].GetData(0));
}

TEST_F(WriterTest, NestingIsBoundedLikeTheParser)
{
    // One array plus MaxNestingDepth - 2 wrappings makes MaxNestingDepth - 1 levels, the most the
    // writer accepts. One further level must fail.
    ObjectPtr deepest = Arr({});
    for (unsigned int i = 1; i < Reader::MaxNestingDepth - 1; ++i)
        deepest = Arr({deepest});
    EXPECT_EQ("", ErrorCodeOf([&] { Written(*deepest); }));
    ObjectPtr tooDeep = Arr({deepest});
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { Written(*tooDeep); }));

    // An array that holds itself stops at the bound instead of the stack.
    ObjectPtr cycle = Arr({});
    cycle->array.PushBack(cycle);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { Written(*cycle); }));
    // The array owns a pointer to itself, so it would never be freed unless that link is cut.
    cycle->array.Clear();
}

TEST_F(WriterTest, PositionAndTarget)
{
    EXPECT_EQ(Code(ERR_WRONG_PARAM), ErrorCodeOf([] { Writer writer(IO::Stream::Ptr(), 7); }));

    std::string bytes = "%PDF";
    // A writer on a string with content starts at its end, here 4, and so appends.
    Writer writer(IO::Stream::Ptr(new IO::StringBuffer(bytes)), 7);
    EXPECT_EQ(4, writer.GetStreamPos());
    writer.Write(*Num("1"), nullptr);
    EXPECT_EQ("%PDF1 ", bytes);
    EXPECT_EQ(6, writer.GetStreamPos());

    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), ErrorCodeOf([&] { writer.SetStreamPos(-1); }));
    // A refused move leaves the position where it was.
    EXPECT_EQ(6, writer.GetStreamPos());
    writer.SetStreamPos(0);
    writer.Write(*Keyword("%X"), nullptr);
    // Writing in the middle overwrites and does not insert: the three bytes "%X " replace "%PD"
    // and "F1 " remains.
    EXPECT_EQ("%X F1 ", bytes);
    // Position 8 lies two bytes past the end of the six-byte string. The gap is filled with zero
    // bytes, and the five bytes of "null " then end at 13.
    writer.SetStreamPos(8);
    writer.Write(*Null(), nullptr);
    EXPECT_EQ(std::string("%X F1 \0\0null ", 13), bytes);
    EXPECT_EQ(13, writer.GetStreamPos());
}

TEST_F(WriterTest, StreamFailuresPassThroughAndKeepWhatWasWritten)
{
    const std::string fixed = "abc";
    Writer readOnly(IO::Stream::Ptr(new IO::ConstStringBuffer(fixed)), 7);
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), ErrorCodeOf([&] { readOnly.Write(*Num("1"), nullptr); }));

    char buffer[8] = {};
    Writer small(IO::Stream::Ptr(new IO::MemBuffer(buffer, sizeof buffer)), 7);
    small.SetStreamPos(0);
    // "[ 12 " takes five of the eight bytes, and "345 " needs four where three are left. The
    // position stays at 5, behind the last token that was written whole.
    EXPECT_EQ(Code(ERR_SMALL_BUFFER), ErrorCodeOf([&] { small.Write(*Arr({Num("12"), Num("345")}), nullptr); }));
    EXPECT_EQ("[ 12 ", std::string(buffer, 5));
    EXPECT_EQ(5, small.GetStreamPos());
}

class RecordingTracker : public Writer::Tracker {
public:
    struct Report {
        // Kept only to compare identity, so the test must hold the objects for as long as it looks
        // at the reports.
        const Object* object;
        long long start;
        long long length;
    };
    std::vector<Report> reports;

    void Track(const Object& object, long long start, long long length) override
    {
        reports.push_back({&object, start, length});
    }
};

TEST_F(WriterTest, TrackerLearnsWhereEachObjectLanded)
{
    // The hundred spaces push the first write to offset 100, which shows that starts are positions
    // in the stream and not relative to the object.
    std::string bytes(100, ' ');
    Writer writer(IO::Stream::Ptr(new IO::StringBuffer(bytes)), 7);
    const ObjectPtr number = Num("1");
    const ObjectPtr string = Str("a");
    const ObjectPtr array = Arr({number, string});
    RecordingTracker tracker;
    writer.Write(*array, &tracker);
    // Elements are reported before the array that holds them, since its length is known only after
    // its end. For "[ 1 (a) ] " the starts are 102, 104 and 100, and the array's length of 9
    // leaves out the final space.
    ASSERT_EQ(3u, tracker.reports.size());
    EXPECT_EQ(number.get(), tracker.reports[0].object);
    EXPECT_EQ(102, tracker.reports[0].start);
    EXPECT_EQ(1, tracker.reports[0].length);
    EXPECT_EQ(string.get(), tracker.reports[1].object);
    EXPECT_EQ(104, tracker.reports[1].start);
    EXPECT_EQ(3, tracker.reports[1].length);
    EXPECT_EQ(array.get(), tracker.reports[2].object);
    EXPECT_EQ(100, tracker.reports[2].start);
    EXPECT_EQ(9, tracker.reports[2].length);

    // Streams: values of entries are reported, keys and the written Length
    // are not, and the stream's length ends with "endstream". Null slots and
    // dropped entries are not reported either.
    const ObjectPtr filter = Name("F");
    const ObjectPtr stream = StreamObj({{"Length", Num("7")}, {"Filter", filter}, {"N", Null()}}, "data");
    tracker.reports.clear();
    // Both steps are needed: clearing the string alone would leave the position past its end, and
    // the gap would be filled with zeros.
    writer.SetStreamPos(0);
    bytes.clear();
    writer.Write(*stream, &tracker);
    ASSERT_EQ(2u, tracker.reports.size());
    EXPECT_EQ(filter.get(), tracker.reports[0].object);
    // The space in the search text skips /Filter, which also begins with /F, and finds the value
    // at offset 21.
    EXPECT_EQ(bytes.find("/F "), static_cast<size_t>(tracker.reports[0].start));
    EXPECT_EQ(2, tracker.reports[0].length);
    EXPECT_EQ(stream.get(), tracker.reports[1].object);
    EXPECT_EQ(0, tracker.reports[1].start);
    // The whole output is 49 bytes, so the reported length is 48, without the space after
    // "endstream".
    EXPECT_EQ(static_cast<long long>(bytes.size()) - 1, tracker.reports[1].length);

    ObjectPtr withNullSlot = Arr({Num("1")});
    withNullSlot->array[0] = ObjectPtr();
    tracker.reports.clear();
    writer.Write(*withNullSlot, &tracker);
    // The slot is written as null, but there is no object behind it to report, so the array is the
    // single entry.
    ASSERT_EQ(1u, tracker.reports.size());
    EXPECT_EQ(withNullSlot.get(), tracker.reports[0].object);
}

} // namespace
} // namespace SyntaxTesting
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
