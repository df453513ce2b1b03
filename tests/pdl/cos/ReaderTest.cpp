#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CEL/NumberParsing.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Reader.h"
#include "pdl/io/File.h"
#include "tests/fuzz/ReaderFuzzSupport.h"
#include "tests/pdl/cos/SameSyntax.h"
#include "tests/pdl/cos/SyntaxTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace SyntaxTesting {
namespace {

::testing::AssertionResult Same(const ObjectPtr& expected, const ObjectPtr& actual)
{
    if (!actual)
        return ::testing::AssertionFailure() << "no object";
    std::string why;
    if (!SameSyntax(*expected, *actual, why))
        return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
}

// Counts the searches for "endstream" made through it, and the bytes read
// one at a time, refusing more than `maxReads` of them.
class CountingStream : public IO::InputStream {
public:
    explicit CountingStream(const std::string& bytes, std::int64_t maxReads = INT64_MAX)
        : m_Bytes(bytes), m_Inner(m_Bytes), m_MaxReads(maxReads)
    {
    }
    mutable int searches = 0;
    mutable std::int64_t reads = 0;

    char GetChar(std::int64_t position) const override
    {
        if (++reads > m_MaxReads)
            PDL_THROW(ERR_OUT_OF_RANGE);
        return m_Inner.GetChar(position);
    }
    void GetChars(std::int64_t position, size_t count, std::string& out) const override
    {
        m_Inner.GetChars(position, count, out);
    }
    void GetChars(std::int64_t position, size_t count, char* out) const override
    {
        m_Inner.GetChars(position, count, out);
    }
    std::int64_t GetLength() const override { return m_Inner.GetLength(); }
    std::int64_t FindString(const std::string& text, std::int64_t first, std::int64_t last,
                            Direction direction) const override
    {
        ++searches;
        return m_Inner.FindString(text, first, last, direction);
    }

private:
    std::string m_Bytes;
    IO::ConstStringBuffer m_Inner;
    std::int64_t m_MaxReads;
};

class ReaderTest : public SyntaxTest {};

// One object read at the top level, with folding, in strict mode at PDF 1.7.
struct TokenCase {
    const char* input;
    ObjectPtr expected;
    std::int64_t endPosition;
};

TEST_F(ReaderTest, ReadsEachKindOfObject)
{
    const std::vector<TokenCase> cases = {
        {"true ", Bool(true), 4},
        {"false", Bool(false), 5},
        {"null]", Null(), 4},
        {"  123 ", Num("123"), 5},
        {"-.5", Num("-.5"), 3},
        {"1-2", Num("1-2"), 3},
        {"007", Num("007"), 3},
        {"1.5e3", Keyword("1.5e3"), 5},
        {"endobj", Keyword("endobj"), 6},
        {"] x", Keyword("]"), 1},
        {">> x", Keyword(">>"), 2},
        {"/Type/Page", Name("Type"), 5},
        {"/ x", Name(""), 1},
        {"/A;b$c", Name("A;b$c"), 6},
        {"(abc) ", Str("abc"), 5},
        {"<4142>", Str("AB"), 6},
        {"[1 /A (s) [true] << >>]", Arr({Num("1"), Name("A"), Str("s"), Arr({Bool(true)}), Dict({})}), 23},
        {"<< /A 1 /B [2] >>", Dict({{"A", Num("1")}, {"B", Arr({Num("2")})}}), 17},
        {"% comment\r 5", Num("5"), 12},
        {") } { 7", Num("7"), 7},
        {"[1 % ] comment\n 2]", Arr({Num("1"), Num("2")}), 18},
        {"[>> def]", Arr({Keyword(">>"), Keyword("def")}), 8},
        {"[(x)) {1} }]", Arr({Str("x"), Num("1")}), 12},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader reader(c.input);
        EXPECT_TRUE(Same(c.expected, reader->Read(false, true)));
        EXPECT_EQ(c.endPosition, reader->GetStreamPos());
    }
}

// Objects read one after another from the same bytes.
struct SequenceCase {
    std::string input;
    bool fold;
    std::vector<ObjectPtr> expected;
};

TEST_F(ReaderTest, FoldsReferencesOnlyWhenTheWholePatternHolds)
{
    const std::vector<SequenceCase> cases = {
        {"[1 0 R]", true, {Arr({Ref(1, 0)})}},
        {"1 0 R ", false, {Num("1"), Num("0"), Keyword("R")}},
        {"1 0 R ", true, {Ref(1, 0)}},
        {"1 0 R/x", true, {Ref(1, 0), Name("x")}},
        {"1\n0\r\nR]", true, {Ref(1, 0), Keyword("]")}},
        {"007 0 R ", true, {Ref(7, 0)}},
        {"12 65534 R ", true, {Ref(12, 65534)}},
        {"12 70000 R ", true, {Ref(12, 70000 & 0xFFFF)}},
        // Long numbers on either side of the digits read directly: the
        // number saturates past 64 bits, the generation keeps its low 16.
        {"123456789012345678 4294967297 R ", true, {Ref(123456789012345678u, 1)}},
        {"1234567890123456789 100000000000065537 R ", true, {Ref(1234567890123456789u, 1)}},
        {"99999999999999999999 99999999999999999999 R ", true, {Ref(9223372036854775807u, 0xFFFF)}},
        // No byte after the R, nothing after the generation, no white space
        // before the R, or an R that does not end the token.
        {"1 0 R", true, {Num("1"), Num("0"), Keyword("R")}},
        {"1 0   ", true, {Num("1"), Num("0")}},
        {"12 0R ", true, {Num("12"), Keyword("0R")}},
        {"1 0 Rx ", true, {Num("1"), Num("0"), Keyword("Rx")}},
        {"1 0(a) R ", true, {Num("1"), Num("0"), Str("a"), Keyword("R")}},
        {"+1 0 R ", true, {Num("+1"), Num("0"), Keyword("R")}},
        {"1.0 0 R ", true, {Num("1.0"), Num("0"), Keyword("R")}},
        {"<< /P 3 0 R /Q 4 >>", true, {Dict({{"P", Ref(3, 0)}, {"Q", Num("4")}})}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader reader(c.input);
        for (const ObjectPtr& expected : c.expected)
            EXPECT_TRUE(Same(expected, reader->Read(false, c.fold)));
        EXPECT_FALSE(reader->TryRead(false, c.fold));
    }
}

// A reference's number and generation of up to 18 digits are read straight
// from the digits; they give what the number objects the digits make give
// (the number saturating past 64 bits, the generation the low 16 bits of the
// integer parser's 32), at every length about the 18 and with leading zeros.
TEST_F(ReaderTest, ReferenceDigitsReadAsTheirNumberObjects)
{
    std::mt19937 random(165);
    const auto digits = [&random](std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    int compared = 0;
    for (std::size_t numberLength = 1; numberLength <= 24; ++numberLength) {
        for (std::size_t generationLength = 1; generationLength <= 24; generationLength += 1 + generationLength / 4) {
            for (int i = 0; i < 6; ++i) {
                std::string number = digits(numberLength), generation = digits(generationLength);
                if (i == 1)
                    number = std::string(numberLength, '9');
                if (i == 2)
                    generation = std::string(generationLength - 1, '0') + "7";
                Object numberObject;
                numberObject.type = Object::Numeric;
                numberObject.text = number;
                const ObjNo expectedNumber = static_cast<ObjNo>(numberObject.ToInt());
                const std::uint16_t expectedGeneration =
                    static_cast<std::uint16_t>(CEL::Str2Int(generation, true, 10));
                const std::string text = number + " " + generation + " R ";
                SCOPED_TRACE(text);
                BytesReader reader(text);
                EXPECT_TRUE(Same(Ref(expectedNumber, expectedGeneration), reader->Read(false, true)));
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 1000);
}

TEST_F(ReaderTest, FailedFoldLeavesThePositionAfterTheFirstToken)
{
    BytesReader reader("12 0 obj");
    EXPECT_TRUE(Same(Num("12"), reader->Read(false, true)));
    EXPECT_EQ(2, reader->GetStreamPos());
}

struct NameCase {
    const char* input;
    PDFVersion version;
    bool strict;
    const char* expected; // nullptr: fails with "PDL::ERR_PDF_SYNTAX"
};

TEST_F(ReaderTest, UnescapesNamesFromVersion12)
{
    const std::vector<NameCase> cases = {
        {"/A#20B", 2, true, "A space B"},
        {"/A#20B", 1, true, "A#20B"},
        {"/#41", 7, true, "A"},
        {"/a#2F#5b#5D", 7, true, "a/[]"},
        {"/A#2", 7, true, nullptr},
        {"/A#2", 7, false, "A#2"},
        {"/A#00", 7, true, nullptr},
        {"/A#00", 7, false, "A#00"},
        {"/A#2x", 7, false, "A#2x"},
        {"/A#", 7, false, "A#"},
        {"/A#4", 0, true, "A#4"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " v" + std::to_string(c.version));
        BytesReader reader(c.input, c.strict, c.version);
        if (!c.expected) {
            EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { reader->Read(false, true); }));
            continue;
        }
        std::string expected = c.expected;
        if (expected == "A space B")
            expected = "A B";
        EXPECT_TRUE(Same(Name(expected), reader->Read(false, true)));
    }
}

struct StringCase {
    std::string input;
    std::string expected;
};

TEST_F(ReaderTest, ReadsLiteralStrings)
{
    const std::vector<StringCase> cases = {
        {"(a(b)c)", "a(b)c"},
        {"(a\\)b)", "a)b"},
        {"(\\101\\7)", "A\x07"},
        {"(\\0053)", std::string("\x05") + "3"},
        {"(\\777)", "\xFF"},
        {"(a\\q)", "aq"},
        {"(\\n\\r\\t\\b\\f\\(\\)\\\\)", "\n\r\t\b\f()\\"},
        {"(a\r\nb\rc\nd)", "a\nb\nc\nd"},
        {"(a\\\r\nb\\\nc\\\rd)", "abcd"},
        {std::string("(\0\x80\xFF)", 5), std::string("\0\x80\xFF", 3)},
        {"()", ""},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader reader(c.input);
        EXPECT_TRUE(Same(Str(c.expected), reader->Read(false, true)));
        EXPECT_EQ(static_cast<std::int64_t>(c.input.size()), reader->GetStreamPos());
    }
}

TEST_F(ReaderTest, LongLiteralStringKeepsEveryByte)
{
    std::string data;
    for (int i = 0; i < 100000; ++i)
        data.push_back(static_cast<char>('a' + i % 26));
    BytesReader reader("(" + data + ")");
    EXPECT_TRUE(Same(Str(data), reader->Read(false, true)));
}

TEST_F(ReaderTest, ReadsHexadecimalStrings)
{
    const std::vector<StringCase> cases = {
        {"<41 4 2>", "AB"},
        {"<414>", "A@"},
        {"<A>", "\xA0"},
        {"<>", ""},
        {"< \n>", ""},
        {"<6a6B>", "jk"},
    };
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader reader(c.input);
        EXPECT_TRUE(Same(Str(c.expected), reader->Read(false, true)));
    }
}

struct FailureCase {
    std::string input;
    std::string code;
};

TEST_F(ReaderTest, SyntaxErrorsFailInBothModes)
{
    const std::vector<FailureCase> cases = {
        {"[1 2", Code(ERR_PDF_SYNTAX)},
        {"<< /A 1", Code(ERR_PDF_SYNTAX)},
        {"<< /A", Code(ERR_PDF_SYNTAX)},
        {"<< 1", Code(ERR_PDF_SYNTAX)},
        {"<< def", Code(ERR_PDF_SYNTAX)},
        {"> >", Code(ERR_PDF_SYNTAX)},
        // The stream's own out-of-range failure: input ends inside a token.
        {">", Code(ERR_WRONG_PARAM)},
        {"<", Code(ERR_WRONG_PARAM)},
        {"(abc", Code(ERR_WRONG_PARAM)},
        {"(abc\\", Code(ERR_WRONG_PARAM)},
        {"<41", Code(ERR_WRONG_PARAM)},
        {"<< /S << /Length 1 >> stream\nx\nendstream >>", Code(ERR_WRONG_PARAM)},
        {"[<< /Length 1 >> stream\nx\nendstream]", Code(ERR_WRONG_PARAM)},
    };
    for (const FailureCase& c : cases) {
        for (const bool strict : {true, false}) {
            SCOPED_TRACE(c.input + (strict ? " strict" : " lenient"));
            BytesReader reader(c.input, strict);
            EXPECT_EQ(c.code, ErrorCodeOf([&] { reader->TryRead(false, true); }));
        }
    }
}

TEST_F(ReaderTest, ArraysAndDictionariesFollowTheirEntryRules)
{
    const std::vector<SequenceCase> cases = {
        {"[ ] ]", true, {Arr({}), Keyword("]")}},
        {"<< /A 1 /B null /A 2 >>", true, {Dict({{"A", Num("2")}})}},
        {"<< /A 1 /A null >>", true, {Dict({})}},
        {"<< 1 2 /C 3 >>", true, {Dict({{"C", Num("3")}})}},
        {"<< (k) [1] /C 3 >>", true, {Dict({{"C", Num("3")}})}},
        {"<< /K 1 def /L 5 >>", true, {Dict({{"K", Num("1")}, {"L", Num("5")}})}},
        {"<< /K def >>", true, {Dict({{"K", Keyword("def")}})}},
        {"<</A/B/C<</D 1>>>>", true, {Dict({{"A", Name("B")}, {"C", Dict({{"D", Num("1")}})}})}},
        {"<< /A 1 >> streamx", true, {Dict({{"A", Num("1")}}), Keyword("streamx")}},
        {"<< >>stream\n", true, {Dict({}), Keyword("stream")}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader reader(c.input);
        for (const ObjectPtr& expected : c.expected)
            EXPECT_TRUE(Same(expected, reader->Read(false, c.fold)));
        EXPECT_FALSE(reader->TryRead(false, c.fold));
    }
}

// Outside strict reading a key that is no name (an unknown token, a number)
// is dropped alone, so that the entries after it keep their pairs.
TEST_F(ReaderTest, LenientDictionaryDropsAKeyThatIsNoNameAlone)
{
    const std::vector<SequenceCase> cases = {
        {"<< /A 1 bogus /B 2 >>", true, {Dict({{"A", Num("1")}, {"B", Num("2")}})}},
        {"<< /A 1 7 /B 2 >>", true, {Dict({{"A", Num("1")}, {"B", Num("2")}})}},
        {"<< 1 2 /C 3 >>", true, {Dict({{"C", Num("3")}})}},
        {"<< /P << /a 7 0 R bogus /c 9 0 R >> /Q 5 >>", true,
         {Dict({{"P", Dict({{"a", Ref(7, 0)}, {"c", Ref(9, 0)}})}, {"Q", Num("5")}})}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader lenient(c.input, false);
        for (const ObjectPtr& expected : c.expected)
            EXPECT_TRUE(Same(expected, lenient->Read(false, c.fold)));
        EXPECT_FALSE(lenient->TryRead(false, c.fold));
    }
}

// A closer of the other kind inside an array or dictionary: when it closes
// a container around that one, the one left open ends there; else it closes
// nothing and is skipped. Each gives one warning in lenient reading; strict
// reading reads as before (the stray "]" of a dictionary is an error, a
// stray ">>" an element of its array).
TEST_F(ReaderTest, LenientReadingMendsClosersThatCloseNothingOrTheWrongContainer)
{
    const struct {
        SequenceCase lenient;
        std::string strict; // a code text, or "" when the strict read takes the first object
    } cases[] = {
        {{"<< /Kids 3 0 R] /Count 1 >>", true, {Dict({{"Kids", Ref(3, 0)}, {"Count", Num("1")}})}},
         Code(ERR_PDF_SYNTAX)},
        {{"<< /Kids ] /Count 1 >>", true, {Dict({{"Count", Num("1")}})}}, ""},
        {{"[1 2 >> 3]", true, {Arr({Num("1"), Num("2"), Num("3")})}}, ""},
        {{"<< /Box [0 0 9 /Contents 4 0 R >> 5", true,
          {Dict({{"Box", Arr({Num("0"), Num("0"), Num("9"), Name("Contents"), Ref(4, 0)})}}), Num("5")}},
         Code(ERR_PDF_SYNTAX)},
        {{"[ << /A 1 ] 7", true, {Arr({Dict({{"A", Num("1")}})}), Num("7")}}, Code(ERR_PDF_SYNTAX)},
        {{"[ << /A [1 >> ] 7", true, {Arr({Dict({{"A", Arr({Num("1")})}})}), Num("7")}}, Code(ERR_PDF_SYNTAX)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lenient.input);
        const std::uint64_t before = WarningsReported();
        BytesReader lenient(c.lenient.input, false);
        for (const ObjectPtr& expected : c.lenient.expected)
            EXPECT_TRUE(Same(expected, lenient->Read(false, c.lenient.fold)));
        EXPECT_FALSE(lenient->TryRead(false, c.lenient.fold));
        EXPECT_EQ(1u, WarningsReported() - before);
        BytesReader strict(c.lenient.input, true);
        EXPECT_EQ(c.strict, ErrorCodeOf([&] { strict->Read(false, c.lenient.fold); }));
    }
}

// Bytes of a hexadecimal string that are neither digits nor white space:
// the lenient reader skips them wherever the string stands, as peers do, and
// the digits left pair up as usual; the strict reader fails. None of them is
// ever taken for part of a number ("+5" once read as 5).
TEST_F(ReaderTest, HexStringSkipsWhatIsNoDigitUnlessStrict)
{
    const std::vector<SequenceCase> cases = {
        {"<4G41>", true, {Str("\x44\x10")}},
        {"< 41 zz\n42>", true, {Str("AB")}},
        {"<+5><-1><0x>", true, {Str("\x50"), Str("\x10"), Str(std::string(1, '\0'))}},
        {"<G>", true, {Str("")}},
        {"<< /Title (t) /Author <4G41> /Subject (s) >> 7", true,
         {Dict({{"Title", Str("t")}, {"Author", Str("\x44\x10")}, {"Subject", Str("s")}}), Num("7")}},
        {"[<4G>] /N", true, {Arr({Str("\x40")}), Name("N")}},
        {"<< /A [<x>] /B <</C <x>>> >>", true, {Dict({{"A", Arr({Str("")})}, {"B", Dict({{"C", Str("")}})}})}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader lenient(c.input, false);
        for (const ObjectPtr& expected : c.expected)
            EXPECT_TRUE(Same(expected, lenient->Read(false, c.fold)));
        EXPECT_FALSE(lenient->TryRead(false, c.fold));
        BytesReader strict(c.input, true);
        EXPECT_EQ("CEL::wrongFormat", ErrorCodeOf([&] {
                      for (std::size_t i = 0; i < c.expected.size(); ++i)
                          strict->Read(false, c.fold);
                  }));
    }
    BytesReader unterminated("<< /A <4G ", false);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), ErrorCodeOf([&] { unterminated->Read(false, true); }));
}

std::string Repeat(const char* text, unsigned int times)
{
    std::string result;
    for (unsigned int i = 0; i < times; ++i)
        result += text;
    return result;
}

std::string NestedArrays(unsigned int levels)
{
    return Repeat("[", levels) + Repeat("]", levels);
}

std::string NestedDictionaries(unsigned int levels)
{
    return Repeat("<</K ", levels - 1) + "<<>>" + Repeat(">>", levels - 1);
}

TEST_F(ReaderTest, NestingIsBounded)
{
    const unsigned int deepest = Reader::MaxNestingDepth - 1;
    BytesReader arrays(NestedArrays(deepest));
    EXPECT_EQ(Object::Array, arrays->Read(false, true)->type);
    BytesReader dictionaries(NestedDictionaries(deepest));
    EXPECT_EQ(Object::Dictionary, dictionaries->Read(false, true)->type);
    BytesReader mixed(Repeat("[<</K ", deepest / 2) + "1" + Repeat(">>]", deepest / 2));
    EXPECT_EQ(Object::Array, mixed->Read(false, true)->type);

    for (const std::string& input : {NestedArrays(deepest + 1), NestedDictionaries(deepest + 1),
                                     std::string(1000000, '['), Repeat("<</K ", 1000000)}) {
        BytesReader reader(input);
        EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { reader->Read(false, true); }));
    }
}

// A dictionary entry whose value nests deeper than the bound is left out by
// the lenient reader, which reads on after it (brackets in strings and
// comments do not count); the strict reader fails, and so does a value too
// deep outside any dictionary, or one that never ends.
TEST_F(ReaderTest, AnEntryNestedTooDeepIsLeftOutWhenLenient)
{
    const std::string deep = NestedArrays(200000);
    const std::string tricky = Repeat("[", 300) + "(a ] \\) ( ] ) b) <5D5D> % ]]]\n" + Repeat("<</X ", 10) + "1" +
                               Repeat(">>", 10) + Repeat("]", 300);
    const std::vector<SequenceCase> cases = {
        {"<< /A 1 /Deep " + deep + " /B 2 >> 7", true, {Dict({{"A", Num("1")}, {"B", Num("2")}}), Num("7")}},
        {"<< /A 1 /Deep " + tricky + " /B 2 >>", true, {Dict({{"A", Num("1")}, {"B", Num("2")}})}},
        {"<< /K [ << /Deep " + deep + " /C 3 >> ] >>", true, {Dict({{"K", Arr({Dict({{"C", Num("3")}})})}})}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 40));
        BytesReader lenient(c.input, false);
        for (const ObjectPtr& expected : c.expected)
            EXPECT_TRUE(Same(expected, lenient->Read(false, c.fold)));
        EXPECT_FALSE(lenient->TryRead(false, c.fold));
        BytesReader strict(c.input, true);
        EXPECT_EQ(Code(ERR_PDF_SYNTAX), ErrorCodeOf([&] { strict->Read(false, true); }));
    }
    // Nested dictionaries: the innermost one that can hold no more leaves
    // out its entry.
    BytesReader nested("<</Deep " + NestedDictionaries(300) + ">>", false);
    BytesReader bounded("<</Deep " + NestedDictionaries(Reader::MaxNestingDepth - 2) + ">>");
    EXPECT_TRUE(Same(bounded->Read(false, true), nested->Read(false, true)));
    for (const std::string& input : {deep, "<< /Deep " + Repeat("[", 300) + " >>"}) {
        BytesReader lenient(input, false);
        EXPECT_NE("", ErrorCodeOf([&] { lenient->Read(false, true); }));
    }

    // Dictionaries opened without end and closed as arrays: leaving entries
    // out never makes the reader go over the same bytes again and again.
    const std::string unclosed = "<< /Deep " + Repeat((Repeat("<</K ", 20) + "] ").c_str(), 40) + " >>";
    const auto stream = boost::shared_ptr<CountingStream>(new CountingStream(unclosed, 100 * std::int64_t(unclosed.size())));
    Reader reader(stream, nullptr, 7, false);
    ErrorCodeOf([&] { reader.Read(false, true); });
    EXPECT_LE(stream->reads, 100 * std::int64_t(unclosed.size()));
}

TEST_F(ReaderTest, SkeletonKeepsStructureWithoutPayload)
{
    BytesReader reader("[ (abc) <4G> /N << /Length 3 >> ] << /Length 99 >> stream\r\nabc");
    EXPECT_TRUE(Same(Arr({Str(""), Str(""), Name("N"), Dict({{"Length", Num("3")}})}), reader->Read(true, true)));
    const ObjectPtr stream = reader->Read(true, true);
    EXPECT_EQ(Object::Stream, stream->type);
    EXPECT_TRUE(stream->text.empty());
    EXPECT_EQ(57, reader->GetStreamPos()); // at the carriage return after "stream"
}

TEST_F(ReaderTest, EndOfInput)
{
    BytesReader reader(" \n% comment only");
    EXPECT_FALSE(reader->TryRead(false, true));
    reader->SetStreamPos(0);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), ErrorCodeOf([&] { reader->Read(false, true); }));
}

TEST_F(ReaderTest, PositionStaysInsideTheStream)
{
    BytesReader reader("1 2");
    EXPECT_EQ(0, reader->GetStreamPos());
    reader->SetStreamPos(2);
    EXPECT_TRUE(Same(Num("2"), reader->Read(false, true)));
    for (const std::int64_t bad : {std::int64_t(-1), std::int64_t(3)}) {
        EXPECT_EQ(Code(ERR_OUT_OF_RANGE), ErrorCodeOf([&] { reader->SetStreamPos(bad); }));
        EXPECT_EQ(3, reader->GetStreamPos());
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              ErrorCodeOf([] { Reader reader(IO::InputStream::ConstPtr(), nullptr, 7, true); }));
}

// A stream parsed in both modes: the data, or the failure, of each.
struct StreamCase {
    std::string input;
    std::string strictResult; // data, or a code text when it starts with "PDL::" or "CEL::"
    std::string lenientResult;
};

TEST_F(ReaderTest, StreamFramingAndLength)
{
    const std::string syntax = Code(ERR_PDF_SYNTAX);
    const std::string damaged = Code(ERR_PDF_OBJECT_DAMAGED);
    const std::string structure = Code(ERR_PDF_STRUCTURE);
    const std::vector<StreamCase> cases = {
        {"<< /Length 5 >>\nstream\r\nhello\r\nendstream", "hello", "hello"},
        {"<< /Length 5 >> stream\nhello\nendstream", "hello", "hello"},
        {"<< /Length 5 >> stream\nhelloendstream", "hello", "hello"},
        {"<< /Length 7 >> stream\nhello\r\n\r\nendstream", "hello\r\n", "hello\r\n"},
        // Comments between the dictionary and the keyword are white space.
        {"<< /Length 5 >>\n% a comment\nstream\nhello\nendstream", "hello", "hello"},
        {"<< /Length 5 >> %one\r %two\r\nstream\nhello\nendstream", "hello", "hello"},
        // Wrong or impossible lengths: searched when lenient.
        {"<< /Length 3 >> stream\nhello\r\nendstream", damaged, "hello"},
        {"<< /Length 9 >> stream\nhello\r\nendstream", damaged, "hello"},
        {"<< /Length 999 >> stream\nhello\nendstream", damaged, "hello"},
        {"<< /Length 0 >> stream\nhello\n\n\nendstream", "hello\n", "hello\n"},
        {"<< /Length 0 >> stream\nendstream", "", ""},
        // No "endstream": lenient reading takes the declared length where
        // the input holds it, else the data up to the end.
        {"<< /Length 5 >> stream\nhello", damaged, "hello"},
        {"<< /Length 0 >> stream\nhello endstrea", structure, "hello endstrea"},
        {"<< /Length 9 >> stream\nhello", damaged, "hello"},
        // Damaged framing after the keyword.
        {"<< /Length 5 >> stream hello\nendstream", syntax, " hello"},
        {"<< /Length 6 >> stream hello\nendstream", syntax, " hello"},
        {"<< /Length 0 >> stream hello\nendstream", syntax, " hello"},
        {"<< /Length 5 >> stream \r\nhello\nendstream", syntax, "hello"},
        {"<< /Length 5 >> stream\rhello\nendstream", syntax, "hello"},
        {"<< /Length 5 >> stream \nhello\nendstream", syntax, "hello"},
        // The length itself: one that cannot be used is searched when
        // lenient.
        {"<< >> stream\nhello\nendstream", structure, "hello"},
        {"<< /Length /Five >> stream\nhello\nendstream", syntax, "hello"},
        {"<< /Length 1e3 >> stream\nhello\nendstream", syntax, "hello"},
        {"<< /Length -5 >> stream\nhello\nendstream", syntax, "hello"},
        {"<< /Length 2147483648 >> stream\nhello\nendstream", syntax, "hello"},
        {"<< /Length 1-2 >> stream\nhello\nendstream", "CEL::wrongFormat", "hello"},
        {"<< /Length 5.9 >> stream\nhello\nendstream", "hello", "hello"},
        {"<< /Length 5 0 R >> stream\nhello\nendstream", Code(ERR_INCONSISTENCY), "hello"},
    };
    for (const StreamCase& c : cases) {
        for (const bool strict : {true, false}) {
            SCOPED_TRACE(c.input + (strict ? " strict" : " lenient"));
            const std::string& expected = strict ? c.strictResult : c.lenientResult;
            BytesReader reader(c.input, strict);
            ObjectPtr object;
            const std::string code = ErrorCodeOf([&] { object = reader->Read(false, true); });
            if (expected.compare(0, 5, "PDL::") == 0 || expected.compare(0, 5, "CEL::") == 0) {
                EXPECT_EQ(expected, code);
                continue;
            }
            ASSERT_EQ("", code);
            EXPECT_EQ(Object::Stream, object->type);
            EXPECT_EQ(expected, object->text);
            EXPECT_EQ(static_cast<std::int64_t>(c.input.size()), reader->GetStreamPos());
        }
    }
}

// The keyword "stream" followed at once by data or a comment: lenient
// reading takes the data right after the keyword, its length as declared,
// and each damaged framing gives one warning; strict reading sees no stream.
TEST_F(ReaderTest, LenientStreamDataRightAfterTheKeyword)
{
    const struct {
        std::string input;
        std::string data;
    } cases[] = {
        {"<< /Length 9 >>\nstream%comment\nendstream", "%comment\n"},
        {"<< /Length 9 >>\nstream72 720 Td\nendstream", "72 720 Td"},
        {"<< /Length 3 >>\nstream(a)endstream", "(a)"},
        // A wrong length is searched as for any framing.
        {"<< /Length 99 >>\nstream%comment\nendstream", "%comment"},
        // The forms read before, now with their warning.
        {"<< /Length 12 >>\nstream (Potato) Tj\nendstream", " (Potato) Tj"},
        {"<< /Length 10 >>\nstream\r72 720 Td\nendstream", "72 720 Td\n"},
        {"<< /Length 11 >>\nstream \r\n%comment\nET\nendstream", "%comment\nET"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const std::uint64_t warnings = WarningsReported();
        BytesReader lenient(c.input, false);
        const ObjectPtr object = lenient->Read(false, true);
        EXPECT_EQ(Object::Stream, object->type);
        EXPECT_EQ(c.data, object->text);
        EXPECT_EQ(static_cast<std::int64_t>(c.input.size()), lenient->GetStreamPos());
        EXPECT_EQ(warnings + 1, WarningsReported());
    }
    for (const auto& c : {cases[0], cases[1]}) {
        BytesReader strict(c.input, true);
        EXPECT_EQ(Object::Dictionary, strict->Read(false, true)->type);
    }
    const std::uint64_t warnings = WarningsReported();
    BytesReader right("<< /Length 5 >>\nstream\r\nhello\r\nendstream", false);
    EXPECT_EQ("hello", right->Read(false, true)->text);
    EXPECT_EQ(warnings, WarningsReported());
}

TEST_F(ReaderTest, LenientStreamWithoutEndstreamEndsAtItsObject)
{
    // The declared length where the input holds it, else the bytes up to
    // "endobj"; the next read goes on from there.
    const struct {
        std::string input;
        std::string data;
        std::string next;
    } cases[] = {
        {"<< /Length 5 >>\nstream\nhello world\nendobj\n", "hello", "world"},
        {"<< /Length 50 >>\nstream\nhello world\r\nendobj\n", "hello world", "endobj"},
        {"<< /Length 0 >>\nstream\nhello world\nendobj\n", "hello world", "endobj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        BytesReader lenient(c.input, false);
        const ObjectPtr object = lenient->Read(false, true);
        EXPECT_EQ(Object::Stream, object->type);
        EXPECT_EQ(c.data, object->text);
        EXPECT_EQ(c.next, lenient->Read(false, true)->text);
        BytesReader strict(c.input, true);
        EXPECT_NE("", ErrorCodeOf([&] { strict->Read(false, true); }));
    }
}

TEST_F(ReaderTest, TrustedLengthNeedsNoSearch)
{
    const std::string right = "<< /Length 5 >> stream\r\nhello\r\nendstream";
    const std::string zero = "<< /Length 0 >> stream\r\nhello\r\nendstream";
    for (const bool trusted : {true, false}) {
        auto counting = boost::shared_ptr<CountingStream>(new CountingStream(trusted ? right : zero));
        Reader reader(counting, nullptr, 7, true);
        EXPECT_EQ("hello", reader.Read(false, true)->text);
        EXPECT_EQ(trusted ? 0 : 1, counting->searches);
    }
}

TEST_F(ReaderTest, StreamLengthThroughTheObjectSource)
{
    MapSource source;
    source.objects[ObjID(6, 0)] = "5";
    source.objects[ObjID(7, 0)] = "/Five";
    // Lengths of streams that lead back to themselves, directly or not.
    source.objects[ObjID(10, 0)] = "<< /Length 10 0 R >> stream\nhello\nendstream";
    source.objects[ObjID(11, 0)] = "<< /Length 12 0 R >> stream\nhello\nendstream";
    source.objects[ObjID(12, 0)] = "<< /Length 11 0 R >> stream\nhello\nendstream";
    // A long chain of streams each giving the next as its length.
    for (ObjNo n = 20; n < 40; ++n)
        source.objects[ObjID(n, 0)] = "<< /Length " + std::to_string(n + 1) + " 0 R >> stream\nx\nendstream";
    source.objects[ObjID(40, 0)] = "1";

    // Strict reading fails on a length that cannot be resolved; lenient
    // reading takes the data up to "endstream".
    const struct {
        std::string input;
        std::string strictCode;
    } cases[] = {
        {"<< /Length 6 0 R >> stream\nhello\nendstream", ""},
        {"<< /Length 7 0 R >> stream\nhello\nendstream", Code(ERR_PDF_SYNTAX)},
        {"<< /Length 8 0 R >> stream\nhello\nendstream", Code(ERR_OBJECT_NOT_FOUND)},
        // A cycle or a chain too long is not followed: the source, which
        // reads leniently, reads the stream where it stops by its
        // "endstream", and a stream is no length.
        {"<< /Length 10 0 R >> stream\nhello\nendstream", Code(ERR_PDF_SYNTAX)},
        {"<< /Length 11 0 R >> stream\nhello\nendstream", Code(ERR_PDF_SYNTAX)},
        {"<< /Length 20 0 R >> stream\nhello\nendstream", Code(ERR_PDF_SYNTAX)},
    };
    for (const auto& c : cases) {
        for (const bool strict : {true, false}) {
            SCOPED_TRACE(c.input + (strict ? " strict" : " lenient"));
            BytesReader reader(c.input, strict, 7, &source);
            ObjectPtr object;
            const std::string expected = strict ? c.strictCode : "";
            EXPECT_EQ(expected, ErrorCodeOf([&] { object = reader->Read(false, true); }));
            if (expected.empty()) {
                EXPECT_EQ("hello", object->text);
            }
        }
    }
    // The object read directly (leniently) is a stream whose length is
    // itself: its data is found by "endstream".
    EXPECT_EQ("hello", source.ReadIndirectObject(ObjID(10, 0))->text);
    // Failures leave nothing behind: a good length still resolves.
    BytesReader reader("<< /Length 6 0 R >> stream\nhello\nendstream", true, 7, &source);
    EXPECT_EQ("hello", reader->Read(false, true)->text);
    // The skeleton never resolves the length.
    source.reads = 0;
    BytesReader skeleton("<< /Length 6 0 R >> stream\nhello\nendstream", true, 7, &source);
    EXPECT_EQ(Object::Stream, skeleton->Read(true, true)->type);
    EXPECT_EQ(0, source.reads);
}

// Every seed of the parser's fuzz target, read in both modes as the target
// reads it: each read gives an object or a CEL::Errors and nothing else, and
// each object comes back unchanged from the writer's output.
// A file is read through blocks of the reader's own: objects that cross
// blocks, the file's read window and the bytes appended and not written yet
// read as they do from a string.
TEST_F(ReaderTest, FileGivesTheObjectsOfTheSameBytesInMemory)
{
    std::string text = "<< /Type /Page";
    for (int i = 0; i < 400; ++i)
        text += " /Key" + std::to_string(i) + " [" + std::to_string(i) + " 0 R (string " + std::to_string(i) +
                ") <4142> /N#20" + std::to_string(i) + "]";
    text += " >>\n12 0 obj\n[1 2.5 /Name true null]\nendobj\n";
    const std::string appended = "(appended) << /A 1 0 R /B [3 4] >> 7";
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("qvt-reader-test-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream file(path, std::ios::binary);
        file << text;
    }
    {
        const boost::shared_ptr<IO::File> file(new IO::File(path.wstring(), false, false));
        file->PutChars(file->GetLength(), appended);
        const std::string all = text + appended;
        ASSERT_EQ(static_cast<std::int64_t>(all.size()), file->GetLength());
        Reader fromFile(file, nullptr, 7, true);
        BytesReader fromString(all);
        for (;;) {
            const ObjectPtr expected = fromString->TryRead(false, true);
            const ObjectPtr actual = fromFile.TryRead(false, true);
            if (!expected) {
                EXPECT_FALSE(actual);
                break;
            }
            EXPECT_TRUE(Same(expected, actual)) << fromString->GetStreamPos();
            EXPECT_EQ(fromString->GetStreamPos(), fromFile.GetStreamPos());
        }
        // Set back into a block read before, and past the end.
        fromFile.SetStreamPos(static_cast<std::int64_t>(text.size()));
        EXPECT_EQ("appended", fromFile.Read(false, false)->text);
        fromFile.SetStreamPos(3);
        EXPECT_EQ("Type", fromFile.Read(false, false)->text);
    }
    std::filesystem::remove(path);
}

TEST_F(ReaderTest, FuzzSeedsGiveObjectsOrErrors)
{
    const std::string directory = std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/parser/";
    DIR* dir = opendir(directory.c_str());
    ASSERT_NE(nullptr, dir);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(dir);
    ASSERT_FALSE(names.empty());

    for (const std::string& name : names) {
        std::ifstream file(directory + name, std::ios::binary);
        std::stringstream stream;
        stream << file.rdbuf();
        const std::string bytes = stream.str();
        FuzzInput input = DecodeFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        for (const bool strict : {true, false}) {
            SCOPED_TRACE(name + (strict ? " strict" : " lenient"));
            input.strict = strict;
            std::string failure;
            EXPECT_EQ("", ErrorCodeOf([&] { failure = RunFuzzInput(input, 10000); }));
            EXPECT_EQ("", failure);
        }
    }
}

} // namespace
} // namespace SyntaxTesting
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
