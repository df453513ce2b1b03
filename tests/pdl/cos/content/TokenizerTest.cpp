// The content-stream tokenizer: grouping of operands under keywords, inline
// images (dictionary, data start, the search for EI) and its errors.
#include <gtest/gtest.h>

#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/content/ContentTestSupport.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/Flate.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS::Testing;
using COS::Content::Operator;

namespace {

class Tokenizer : public DocumentTest {};

struct TokenCase {
    const char* content;
    const char* expected; // Describe() of the operators, or an error code
};

class Tokens : public DocumentTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(Tokens, GroupAsExpected)
{
    const TokenCase& c = GetParam();
    std::string result;
    const std::string code = LastCode([&] { result = Describe(Tokenize(c.content)); });
    EXPECT_EQ(code.empty() ? result : code, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Content, Tokens,
    ::testing::Values(
        TokenCase{"q 1 0 0 1 72 720 cm 0 0 m 10 10 l S Q",
                  "q: | cm: 1 0 0 1 72 720 | m: 0 0 | l: 10 10 | S: | Q:"},
        TokenCase{"", ""}, TokenCase{"  \r\n % only a comment\n ", ""},
        // Operands without a keyword at the end are dropped silently.
        TokenCase{"1 0 0 1 0 0", ""},
        TokenCase{"[(A) -120 (B)] TJ /Span <</MCID 3>> BDC", "TJ: [ (A) -120 (B) ] | BDC: /Span << /MCID 3 >>"},
        TokenCase{"(x) ] Tj", "]: (x) | Tj:"}, TokenCase{"bi ID EI", "bi: | ID: | EI:"},
        TokenCase{"'", "':"},
        // Inline images: keys as written, a null value and a key that is no
        // name left out, data up to the white space before EI.
        TokenCase{"BI /W 2 /H 1 /BPC 8 /CS /G /X null 7 8 ID \x01\x02\nEI Q",
                  "BI ID EI: << /W 2 /H 1 /BPC 8 /CS /G >> (\x01\x02) | Q:"},
        // Expected length reached: EI right after the data is accepted.
        TokenCase{"BI /W 2 /H 1 /BPC 8 /CS /G ID abEI Q", "BI ID EI: << /W 2 /H 1 /BPC 8 /CS /G >> (ab) | Q:"},
        // The byte after ID is skipped whatever it is; text data keeps it.
        TokenCase{"BI /W 1 /H 1 /BPC 8 /CS /G /F /AHx ID 4a >\n EI", "BI ID EI: << /W 1 /H 1 /BPC 8 /CS /G /F /AHx >> ( 4a >\\n )"},
        // ASCII85 data ends only after its end marker.
        TokenCase{"BI /F /A85 ID 9jqo EI ^~>\nEI Q", "BI ID EI: << /F /A85 >> ( 9jqo EI ^~>\\n) | Q:"},
        // A filtered image skips an EI inside its data not preceded by white space.
        TokenCase{"BI /F /Fl ID xEI yy\nEI", "BI ID EI: << /F /Fl >> (xEI yy)"},
        TokenCase{"BI /W 1 /H 1 /IM true ID x\nEI", "BI ID EI: << /W 1 /H 1 /IM true >> (x)"},
        // Outside strict mode broken object syntax is stepped over; a string
        // left open runs to the end, where pending operands are dropped.
        TokenCase{"q 1 > 2 m Q", "q: | m: 1 2 | Q:"}, TokenCase{"q 1 (open Q", "q:"},
        TokenCase{"1 BI /W 1 ID x EI", "PDL::ERR_PDF_SYNTAX"},
        TokenCase{"BI /W 1 /H 1 /BPC 8", "PDL::ERR_OBJECT_NOT_FOUND"},
        TokenCase{"BI /W 9 /H 9 /BPC 8 /CS /G ID abc", "PDL::ERR_PDF_STREAM_CORRUPTED"},
        TokenCase{"BI /F 5 ID x EI", "PDL::ERR_PDF_SYNTAX"},
        TokenCase{"BI /W 1 /BPC 8 /CS /G ID x EI", "PDL::ERR_PDF_SYNTAX"},
        TokenCase{"BI /F /Fl ID \nEI", "PDL::ERR_WRONG_PARAM"}));

TEST_F(Tokenizer, SamplesSpellingEIBeforeTheExpectedLengthStayInTheImage)
{
    // 100 samples whose tenth to twelfth bytes read " EI ": an unfiltered
    // image of known size ends only once its samples are complete.
    std::string samples(100, 'a');
    samples.replace(9, 4, " EI ");
    const std::vector<Operator> ops = Tokenize("BI /W 100 /H 1 /BPC 8 /CS /G ID " + samples + "\nEI Q");
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].Operands[1]->text, samples);
    EXPECT_EQ(ops[1].Name, "Q");
}

// Filtered data that ends right before EI, as some producers write binary
// data, ends where it decodes to the whole image: also ahead of a later EI
// after white space, which would swallow the operators between.
TEST_F(Tokenizer, FilteredImageOfKnownSizeEndsWhereItsDataIsWhole)
{
    std::string samples;
    for (int i = 0; i < 12; ++i)
        samples += static_cast<char>(i * 37);
    std::string flate = samples;
    COS::Filter::FlateEncode(flate);
    ASSERT_EQ(flate.find("EI"), std::string::npos);
    ASSERT_EQ(std::string(" \t\r\n\f").find(flate.back()), std::string::npos);
    // A literal run of six bytes that holds "EI " and the end of data.
    const std::string runs = std::string("\x05" "abEI c" "\x80", 8);
    // A JPEG, which ends with its end marker.
    std::string jpeg(64, '\x80');
    COS::ObjectPtr parms;
    COS::Filter::DCTEncode(jpeg, parms, 8, 8, 8, "DeviceGray", COS::Compression::CMImageComprQuality(75));
    ASSERT_EQ(jpeg.find("EI"), std::string::npos);
    const std::string image = "BI /W 12 /H 1 /BPC 8 /CS /G /F /Fl ID " + flate + "EI";
    const struct {
        std::string content;
        std::vector<std::string> names;
        std::string data;
    } cases[] = {
        {image + " Q", {"BI ID EI", "Q"}, flate},
        {image + " Q " + image + "\nQ", {"BI ID EI", "Q", "BI ID EI", "Q"}, flate},
        {"BI /W 6 /H 1 /BPC 8 /CS /G /F /RL ID " + runs + "EI Q", {"BI ID EI", "Q"}, runs},
        {"BI /W 8 /H 8 /BPC 8 /CS /G /F /DCT ID " + jpeg + "EI Q", {"BI ID EI", "Q"}, jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        std::vector<Operator> ops;
        ASSERT_EQ("", LastCode([&] { ops = Tokenize(c.content); }));
        std::vector<std::string> names;
        for (const Operator& op : ops)
            names.push_back(op.Name);
        EXPECT_EQ(c.names, names);
        EXPECT_TRUE(ops.size() >= 1 && ops[0].Operands.size() == 2 && ops[0].Operands[1]->text == c.data);
    }
}

TEST_F(Tokenizer, ImageDeclaringMoreSamplesThanItHoldsEndsAtItsEI)
{
    const std::vector<Operator> ops = Tokenize("BI /W 100 /H 1 /BPC 8 /CS /G ID abc\nEI");
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].Operands[1]->text, "abc");
}

TEST_F(Tokenizer, ImageEndingTheStreamIsHandedOverLast)
{
    Collector collector;
    COS::Content::Reader(Bytes("q BI /W 1 /H 1 /BPC 8 /CS /G ID z EI"), 7, false).Enumerate(collector);
    ASSERT_EQ(collector.operators.size(), 2u);
    EXPECT_EQ(collector.operators[1].Operands[1]->text, "z");
}

TEST_F(Tokenizer, StopsWhenTheConsumerSaysSoAndStartsOverOnEachEnumeration)
{
    COS::Content::Reader reader(Bytes("q Q q Q"), 7, false);
    Collector stopping(1);
    reader.Enumerate(stopping);
    EXPECT_EQ(stopping.operators.size(), 1u);
    Collector all;
    reader.Enumerate(all);
    reader.Enumerate(all);
    EXPECT_EQ(all.operators.size(), 8u);
}

// The tokenizer makes the operands of each operator from those of the ones
// before: whatever a consumer keeps of them (an operand, an array, one of its
// elements) must stay as read while the rest is made again.
class Keeper : public COS::Content::Consumer {
public:
    bool Consume(const Operator& op) override
    {
        for (const COS::ObjectPtr& operand : op.Operands) {
            if (op.Name == "TJ")
                elements.push_back(operand->array[1]); // the element alone
            else if (op.Name == "d")
                operands.push_back(operand); // the array with its elements
            else if (op.Name != "l")
                operands.push_back(operand);
        }
        return true;
    }
    std::vector<COS::ObjectPtr> operands;
    std::vector<COS::ObjectPtr> elements;
};

TEST_F(Tokenizer, OperandsKeptByTheConsumerStayAsRead)
{
    std::string content;
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i + 1);
        content += "[(a" + n + ") -" + n + " (b)] TJ " + n + " 0 l [" + n + " 2] 0 d /F" + n + " " + n + " Tf ";
    }
    Keeper keeper;
    COS::Content::Reader(Bytes(content), 7, false).Enumerate(keeper);
    ASSERT_EQ(keeper.elements.size(), 40u);
    ASSERT_EQ(keeper.operands.size(), 40u * 4);
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(Syntax(*keeper.elements[i]), "-" + n + " ");
        EXPECT_EQ(Syntax(*keeper.operands[4 * i]), "[ " + n + " 2 ] ");
        EXPECT_EQ(Syntax(*keeper.operands[4 * i + 1]), "0 ");
        EXPECT_EQ(Syntax(*keeper.operands[4 * i + 2]), "/F" + n + " ");
        EXPECT_EQ(Syntax(*keeper.operands[4 * i + 3]), n + " ");
    }
}

// Takes every operator the tokenizer offers as the operator of those
// numbers, and keeps it with those handed over.
class TakingEveryOffer : public COS::Testing::Collector, public COS::Content::Reader::Shortcut {
public:
    bool Take(const char* keyword, std::size_t length, const double* numbers, std::size_t count, std::int64_t begin,
              std::int64_t end, bool& goOn) override
    {
        Operator op;
        op.Name.assign(keyword, length);
        for (std::size_t i = 0; i < count; ++i)
            op.Operands.push_back(COS::ObjectPtr(new COS::Object(static_cast<long long>(numbers[i]))));
        op.SourceBegin = begin;
        op.SourceEnd = end;
        goOn = Consume(op);
        return true;
    }
    bool TakeString(const char* keyword, std::size_t length, const char* bytes, std::size_t size,
                    std::int64_t begin, std::int64_t end, bool& goOn) override
    {
        Operator op;
        op.Name.assign(keyword, length);
        COS::ObjectPtr string(new COS::Object());
        string->type = COS::Object::String;
        string->text.assign(bytes, size);
        op.Operands.push_back(string);
        op.SourceBegin = begin;
        op.SourceEnd = end;
        ++strings;
        goOn = Consume(op);
        return true;
    }
    std::size_t strings = 0;
};

// What the tokenizer offers a shortcut is an operator as it reads one: not
// an operator named by a boolean, null or BI, which it reads as operands and
// as an inline image; a string only when its bytes are the string's, with
// no escape, nesting or carriage return for the parser to change, and a
// keyword right after it.
TEST_F(Tokenizer, OffersAShortcutOnlyOperatorsAsItReadsThem)
{
    const struct {
        const char* content;
        std::size_t strings; // offered as a string and a keyword
    } cases[] = {
        {"1 true w 2 w", 0},
        {"false 3 w null w 4 5 m", 0},
        {"1 2 m BI /W 1 /H 1 /BPC 8 /CS /G ID x EI 3 4 l", 0},
        {"0 0 m 1 1 l true", 0},
        {"(a) Tj 1 0 Td\n(b)Tj () Tj ( %x\n\t) Tj", 4},
        {"(a\\)b) Tj (a(b)c) Tj (a\rb) Tj (a\r\nb) Tj", 0},
        {"(a) 5 Td (a) true Tj (a) (b) Tj (a) /F Tf (a)", 0},
        {"BI /W 1 /H 1 /BPC 8 /CS /G ID x EI (c) ' (d) Tjx%c\n(e) Tj", 2},
        {"1 2 (a) \" (a) Tj", 1},
        {"(a) Tj (unterminated Tj", 1},
    };
    for (const auto& c : cases) {
        const char* content = c.content;
        SCOPED_TRACE(content);
        TakingEveryOffer taking;
        COS::Content::Reader reader(Bytes(content), 7, false);
        reader.SetShortcut(&taking);
        reader.Enumerate(taking);
        const std::vector<Operator> read = Tokenize(content);
        ASSERT_EQ(taking.operators.size(), read.size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(Describe(taking.operators[i]), Describe(read[i]));
            EXPECT_EQ(taking.operators[i].SourceBegin, read[i].SourceBegin);
            EXPECT_EQ(taking.operators[i].SourceEnd, read[i].SourceEnd);
        }
        EXPECT_EQ(taking.strings, c.strings);
    }
}

TEST_F(Tokenizer, StrictModeRefusesBrokenObjectSyntax)
{
    EXPECT_EQ(LastCode([] { Tokenize("q 1 > 2 m Q", true); }), Code(ERR_PDF_SYNTAX));
}

TEST_F(Tokenizer, NullStreamIsRefused)
{
    EXPECT_EQ(LastCode([] { COS::Content::Reader(IO::InputStream::ConstPtr(), 7, false); }),
              Code(ERR_WRONG_PARAM));
}

} // namespace
