#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/CatchErrors.h"
#include "CEL/Init.h"
#include "CEL/NumberParsing.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using CEL::Testing::CatchErrors;

namespace {

// Number parsing needs the common elements' "C" locale.
class ObjectTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CEL::Initialize().empty()); }
    void TearDown() override { EXPECT_TRUE(CEL::UnInitialize().empty()); }
};

template <class Callable>
std::string CodeOf(Callable&& callable)
{
    const CEL::Errors errors = CatchErrors(callable);
    return errors.empty() ? std::string() : errors.back().GetCode();
}

COS::ObjectPtr Num(long long value) { return boost::make_shared<COS::Object>(value); }
COS::ObjectPtr NumText(const std::string& text)
{
    COS::ObjectPtr object = boost::make_shared<COS::Object>();
    object->type = COS::Object::Numeric;
    object->text = text;
    return object;
}
COS::ObjectPtr Str(const std::string& bytes) { return boost::make_shared<COS::Object>(bytes, false); }

// A chain of arrays nested depth objects deep, the innermost one a number.
COS::ObjectPtr NestedArrays(unsigned depth)
{
    COS::ObjectPtr inner = Num(1);
    for (unsigned i = 1; i < depth; ++i) {
        COS::ObjectPtr outer = boost::make_shared<COS::Object>();
        outer->MakeArray();
        outer->array.PushBack(inner);
        inner = outer;
    }
    return inner;
}

class DecimalCommaPunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST_F(ObjectTest, NumberTexts)
{
    const struct {
        double value;
        const char* text;
    } reals[] = {
        {2.5, "2.5"},
        {3.0, "3"},
        {100.0, "100"},
        {0.1, "0.1"},
        {-2.75, "-2.75"},
        {1.0 / 3, "0.3333333333"},
        {1e-12, "0"},
        {-1e-12, "-0"},
        {-0.0, "-0"},
        {1e20, "100000000000000000000"},
        {-1234567.125, "-1234567.125"},
    };
    for (const auto& c : reals) {
        SCOPED_TRACE(c.text);
        const COS::Object object(c.value);
        EXPECT_EQ(COS::Object::Numeric, object.type);
        EXPECT_EQ(c.text, object.text);
        COS::Object made(true);
        made.MakeNumeric(c.value);
        EXPECT_EQ(c.text, made.text);
    }

    const struct {
        long long value;
        const char* text;
    } integers[] = {
        {0, "0"},
        {-7, "-7"},
        {1234567, "1234567"},
        {std::numeric_limits<long long>::max(), "9223372036854775807"},
        {std::numeric_limits<long long>::min(), "-9223372036854775808"},
    };
    for (const auto& c : integers) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.text, COS::Object(c.value).text);
        COS::Object made;
        made.MakeNumeric(c.value);
        EXPECT_EQ(COS::Object::Numeric, made.type);
        EXPECT_EQ(c.text, made.text);
        EXPECT_EQ(c.value, made.ToInt());
    }
}

namespace {

// A real's text as a stream in the classic locale gives it: fixed, ten
// decimals, trailing zeros and a bare point cut off. Every file ever written
// holds numbers in this form, so the writer must keep it to the byte.
std::string StreamRealText(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << std::fixed << std::setprecision(10) << value;
    std::string text = stream.str();
    const std::size_t point = text.rfind('.');
    if (point == std::string::npos)
        return text;
    const std::size_t last = text.find_last_not_of('0');
    text.erase(last == point ? point : last + 1);
    return text;
}

} // namespace

TEST_F(ObjectTest, RealTextsAreTheStreamsFixedTenDecimalsForEveryKindOfValue)
{
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.0 / 3, 2.0 / 3, 0.1 + 0.2, 9.99999999995, 0.99999999995,
                                  0.99999999994999, 999999.99999999999, 1e-10, 5e-11, 4.9999999999e-11,
                                  5.0000000001e-11, 1.5e-10, 2.5e-10, 1e-310, std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::epsilon(), 9.2e18, 9223372036854775807.0, 1e300,
                                  123456789012345.678, 0.0000000001234, 72.00000000005, 612.0, 792.0};
    for (int i = -1000; i <= 1000; ++i) {
        values.push_back(i);
        values.push_back(i + 0.5);
        values.push_back(i * 0.1);
        values.push_back(i * 0.01);
        values.push_back(i / 7.0);
    }
    // Powers of two and ten: exact binary fractions up to the last decimal
    // and past it, and the integers too big for 64 bits.
    for (int e = -1074; e <= 1023; ++e)
        values.push_back(std::ldexp(1.0, e));
    for (int e = -320; e <= 308; ++e)
        values.push_back(std::pow(10.0, e));
    // Values whose eleventh decimal is an exact 5 (k / 2^11 and k / 2^12
    // with k odd): ties, rounded to even by the stream.
    for (int k = 1; k < 8192; k += 2) {
        values.push_back(std::ldexp(k, -11));
        values.push_back(std::ldexp(k, -12));
        values.push_back(100 + std::ldexp(k, -11));
    }
    // Values right beside a rounding edge of the tenth decimal.
    for (int k = 0; k < 2000; ++k) {
        const double edge = (k + 0.5) * 1e-10;
        values.push_back(edge);
        values.push_back(std::nextafter(edge, 0.0));
        values.push_back(std::nextafter(edge, 1.0));
        values.push_back(k + edge);
    }
    std::mt19937_64 random(88);
    std::uniform_real_distribution<double> page(-2000.0, 2000.0);
    std::uniform_real_distribution<double> small(-1e-6, 1e-6);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(page(random));
        values.push_back(small(random));
        // Any finite double at all.
        const std::uint64_t bits = random();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);

    std::size_t wrong = 0;
    for (double value : values) {
        const std::string expected = StreamRealText(value);
        const COS::Object object(value);
        COS::Object made;
        made.MakeNumeric(value);
        if (object.text != expected || made.text != expected) {
            if (++wrong <= 10)
                ADD_FAILURE() << std::setprecision(17) << value << ": " << object.text << " instead of "
                              << expected;
        }
    }
    EXPECT_EQ(0u, wrong);
}

TEST_F(ObjectTest, NumberTextsIgnoreTheGlobalLocale)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new DecimalCommaPunct));
    const std::string real = COS::Object(1234567.5).text;
    const std::string integer = COS::Object(1234567LL).text;
    std::locale::global(previous);
    EXPECT_EQ("1234567.5", real);
    EXPECT_EQ("1234567", integer);
}

TEST_F(ObjectTest, NonFiniteRealsAreRefused)
{
    const double values[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (double value : values) {
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::Object object(value); }));
        COS::Object object(7LL);
        EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { object.MakeNumeric(value); }));
        EXPECT_EQ("7", object.text);
    }
}

TEST_F(ObjectTest, ScalarConstructors)
{
    const COS::Object empty;
    EXPECT_EQ(COS::Object::Keyword, empty.type);
    EXPECT_TRUE(empty.text.empty());
    EXPECT_EQ(COS::ObjID(), empty.id);

    EXPECT_EQ("false", COS::Object(false).text);
    EXPECT_EQ("true", COS::Object(true).text);
    EXPECT_EQ(COS::Object::Boolean, COS::Object(true).type);
    EXPECT_EQ(COS::Object::Null, COS::Object(nullptr).type);

    // The constructor takes any id; only MakeReference checks the range.
    const COS::Object reference(COS::ObjID(0, 65535));
    EXPECT_EQ(COS::Object::Reference, reference.type);
    EXPECT_EQ(COS::ObjID(0, 65535), reference.id);

    const std::string withNul("a\0b", 3);
    const COS::Object string(withNul, false);
    EXPECT_EQ(COS::Object::String, string.type);
    EXPECT_EQ(withNul, string.text);
    EXPECT_EQ(COS::Object::Name, COS::Object("Type", true).type);
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { COS::Object name(withNul, true); }));
    EXPECT_TRUE(COS::Object::IsValidName(""));
    EXPECT_FALSE(COS::Object::IsValidName(withNul));
}

TEST_F(ObjectTest, MakeReferenceChecksTheId)
{
    const struct {
        COS::ObjID id;
        bool valid;
    } cases[] = {
        {COS::ObjID(0, 0), false},
        {COS::ObjID(10000000000ULL, 0), false},
        {COS::ObjID(1, 65535), false},
        {COS::ObjID(1, 0), true},
        {COS::ObjID(9999999999ULL, 65534), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.objNo);
        COS::Object object("kept", false);
        if (c.valid) {
            object.MakeReference(c.id);
            EXPECT_EQ(COS::Object::Reference, object.type);
            EXPECT_EQ(c.id, object.id);
            EXPECT_TRUE(object.text.empty());
        } else {
            const CEL::Errors errors = CatchErrors([&] { object.MakeReference(c.id); });
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ("PDL::ERR_WRONG_PARAM", errors[0].GetCode());
            EXPECT_NE(nullptr, errors[0].GetFunction());
            EXPECT_NE(0u, errors[0].GetLine());
            EXPECT_EQ(COS::Object::String, object.type);
            EXPECT_EQ("kept", object.text);
        }
    }
}

TEST_F(ObjectTest, MakeOperationsResetTheObject)
{
    COS::Object object(COS::ObjID(5, 1));
    object.MakeDictionary();
    EXPECT_EQ(COS::ObjID(), object.id);
    object.dictionary.Set("A", Num(1));
    object.array.PushBack(Num(2));
    object.text = "left over";

    object.MakeStream("data");
    EXPECT_EQ(COS::Object::Stream, object.type);
    EXPECT_EQ("data", object.text);
    EXPECT_TRUE(object.dictionary.Empty());
    EXPECT_TRUE(object.array.Empty());

    const std::string withNul("x\0", 2);
    object.MakeString(withNul);
    EXPECT_EQ(withNul, object.text);
    EXPECT_EQ("PDL::ERR_WRONG_PARAM", CodeOf([&] { object.MakeName(withNul); }));
    EXPECT_EQ(COS::Object::String, object.type);
    EXPECT_EQ(withNul, object.text);

    object.MakeBoolean(false);
    EXPECT_EQ("false", object.text);
    object.MakeArray();
    EXPECT_EQ(COS::Object::Array, object.type);
    EXPECT_TRUE(object.text.empty());
    object.MakeNullObject();
    EXPECT_EQ(COS::Object::Null, object.type);
    object.Clear();
    EXPECT_EQ(COS::Object::Keyword, object.type);
}

TEST_F(ObjectTest, MakeTakesItsArgumentBeforeResetting)
{
    // The argument is the object's own text.
    COS::Object name("Helvetica", true);
    name.MakeString(name.text);
    EXPECT_EQ(COS::Object::String, name.type);
    EXPECT_EQ("Helvetica", name.text);
    name.MakeName(name.text);
    EXPECT_EQ("Helvetica", name.text);

    // The argument lives in an element that only this object holds.
    COS::Object holder;
    holder.MakeArray();
    holder.array.PushBack(Str("payload"));
    holder.MakeStream(holder.array[0]->text);
    EXPECT_EQ("payload", holder.text);

    COS::Object reference(COS::ObjID(12, 3));
    reference.MakeReference(reference.id);
    EXPECT_EQ(COS::ObjID(12, 3), reference.id);
}

TEST_F(ObjectTest, ToInt)
{
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"0", 0},
        {"-7", -7},
        {"+12", 12},
        {"12345678901234", 12345678901234LL},
        {"+1234567890", 1234567890},
        {"12.75", 12},
        {"-0.5", 0},
        {".5", 0},
        {"-12.9", -12},
        {"12345678901.5", 12345678901LL},
        {"1.2.3", 1},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        // Beyond the 64-bit range: saturated rather than wrapped.
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999.5", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value, NumText(c.text)->ToInt());
    }

    const struct {
        const char* text;
        const char* code;
    } failures[] = {
        {"123456789a", "PDL::ERR_WRONG_FORMAT"},
        {"99999999999999999999x", "PDL::ERR_WRONG_FORMAT"},
        {"1-2.5", "PDL::ERR_WRONG_FORMAT"},
        {"12x", "CEL::wrongFormat"},
        {"-", "CEL::wrongFormat"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.code, CodeOf([&] { NumText(c.text)->ToInt(); }));
    }
    EXPECT_EQ("PDL::ERR_WRONG_FORMAT", CodeOf([] { COS::Object(true).ToInt(); }));
}

TEST_F(ObjectTest, ToDoubleAndToBoolean)
{
    EXPECT_DOUBLE_EQ(1.5, NumText("1.5")->ToDouble());
    EXPECT_DOUBLE_EQ(-0.25, NumText("-.25")->ToDouble());
    EXPECT_DOUBLE_EQ(42.0, NumText("42")->ToDouble());
    EXPECT_DOUBLE_EQ(12345678901234.0, NumText("12345678901234")->ToDouble());
    EXPECT_EQ("CEL::wrongFormat", CodeOf([] { NumText("1.2.3")->ToDouble(); }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([] { COS::Object(true).ToDouble(); }));

    EXPECT_TRUE(COS::Object(true).ToBoolean());
    EXPECT_FALSE(COS::Object(false).ToBoolean());
    COS::Object odd(true);
    odd.text = "TRUE";
    EXPECT_FALSE(odd.ToBoolean());
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([] { COS::Object(1LL).ToBoolean(); }));
}

// Every spelling the lexer takes for a number reads as the C library's
// parsers read it: the short forms are converted by hand, the rest by them.
TEST_F(ObjectTest, NumberSpellingsReadAsTheCParsersReadThem)
{
    const struct {
        const char* text;
        double value;    // when `code` is empty
        bool negative;   // the sign bit of the value, zeros included
        const char* code;
    } cases[] = {
        {".5", 0.5, false, ""},
        {"+.5", 0.5, false, ""},
        {"-.0", -0.0, true, ""},
        {"-0.0", -0.0, true, ""},
        {"-0", 0.0, false, ""}, // an integer: read as one, so no negative zero
        {"+1", 1.0, false, ""},
        {"1.", 1.0, false, ""},
        {"0.1", 0.1, false, ""},
        {"-123456.789012345", -123456.789012345, true, ""},
        {"999999999", 999999999.0, false, ""},
        {"-999999999", -999999999.0, true, ""},
        {"1234567890123456.5", 1234567890123456.5, false, ""},
        {"0.00000000000000000000000001", 1e-26, false, ""},
        {"99999999999999999999", 9223372036854775807.0, false, ""},
        {"--1", 0, false, "CEL::wrongFormat"},
        {"1-2", 0, false, "CEL::wrongFormat"},
        {"1e5", 0, false, "CEL::wrongFormat"},
        {"1.2.3", 0, false, "CEL::wrongFormat"},
        {"-", 0, false, "CEL::wrongFormat"},
        {".", 0, false, "CEL::wrongFormat"},
        {"+-.5", 0, false, "CEL::wrongFormat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (*c.code != '\0') {
            EXPECT_EQ(c.code, CodeOf([&] { NumText(c.text)->ToDouble(); }));
            continue;
        }
        const double value = NumText(c.text)->ToDouble();
        EXPECT_EQ(c.value, value);
        EXPECT_EQ(c.negative, std::signbit(value));
    }
    // A digit string longer than any double: the parser's infinity.
    EXPECT_TRUE(std::isinf(NumText("1" + std::string(400, '0') + ".5")->ToDouble()));

    // Reals of up to 17 digits, the point anywhere, with and without a sign:
    // bit for bit the value of strtod.
    std::uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int digits = 1 + static_cast<int>((state >> 33) % 17);
        const int point = static_cast<int>((state >> 40) % static_cast<std::uint64_t>(digits + 1));
        std::string text = (state >> 60) % 3 == 0 ? "-" : (state >> 60) % 3 == 1 ? "+" : "";
        std::uint64_t mantissa = state;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + mantissa % 10);
            mantissa /= 10;
            if (mantissa == 0)
                mantissa = state ^ 0x5DEECE66Dull;
        }
        if (point == digits)
            text += '.';
        SCOPED_TRACE(text);
        const double expected = std::strtod(text.c_str(), nullptr);
        const double read = NumText(text)->ToDouble();
        EXPECT_EQ(expected, read);
        EXPECT_EQ(std::signbit(expected), std::signbit(read));
    }
}

// The value of a plain number, which ToDouble takes, is the one the number
// parser gives for a real and ToInt for an integer, bit for bit; any other
// spelling is left to them.
TEST_F(ObjectTest, PlainNumbersReadAsTheParsersReadThem)
{
    const char* const taken[] = {"0",  "-0",   "+0",  "-0.0", "-.0", ".5",   "+.5",  "-.5",   "1.", "0.1", "0.3",
                                 "42", "-17",  "3.14159265358979", "123456789012345", "-123456789012345",
                                 "99999.9999999999", "0.00000000000001", "999999999", "1234567890"};
    for (const char* text : taken) {
        SCOPED_TRACE(text);
        COS::PlainNumber number;
        ASSERT_TRUE(COS::ReadPlainNumber(text, std::strlen(text), number));
        const double value = COS::PlainNumberValue(number);
        const double parsed = std::strchr(text, '.') ? CEL::Str2Double(text, true)
                                                     : static_cast<double>(NumText(text)->ToInt());
        EXPECT_EQ(0, std::memcmp(&value, &parsed, sizeof value));
        const double read = NumText(text)->ToDouble();
        EXPECT_EQ(0, std::memcmp(&value, &read, sizeof value));
    }
    const char* const left[] = {"", "-", "+", ".", "+-1", "--1", "1-2", "4-", "1.2.3", "1e5", "1a", "0x1",
                                "1234567890123456", "0.000000000000001", "12345678901234.56"};
    for (const char* text : left) {
        SCOPED_TRACE(text);
        COS::PlainNumber number;
        EXPECT_FALSE(COS::ReadPlainNumber(text, std::strlen(text), number));
    }
}

TEST_F(ObjectTest, Equality)
{
    EXPECT_EQ(*NumText("1"), *NumText("1.0"));
    EXPECT_EQ(*NumText("1.5"), *NumText("1.50"));
    EXPECT_NE(*NumText("1"), *NumText("1.5"));
    EXPECT_NE(*NumText("2"), *NumText("1"));
    EXPECT_EQ(COS::Object(nullptr), COS::Object(nullptr));
    EXPECT_NE(COS::Object(nullptr), COS::Object());
    EXPECT_EQ(COS::Object(COS::ObjID(3, 0)), COS::Object(COS::ObjID(3, 0)));
    EXPECT_NE(COS::Object(COS::ObjID(3, 0)), COS::Object(COS::ObjID(3, 1)));
    EXPECT_EQ(COS::Object(std::string("a\0b", 3), false), COS::Object(std::string("a\0b", 3), false));
    EXPECT_NE(COS::Object(std::string("a\0b", 3), false), COS::Object(std::string("a\0c", 3), false));
    EXPECT_NE(COS::Object("a", false), COS::Object("a", true));

    COS::Object first, second;
    first.MakeDictionary();
    second.MakeDictionary();
    first.dictionary.Set("A", Num(1));
    first.dictionary.Set("B", Str("x"));
    second.dictionary.Set("B", Str("x"));
    second.dictionary.Set("A", NumText("1.0"));
    EXPECT_EQ(first, second);
    second.dictionary.Set("B", Str("y"));
    EXPECT_NE(first, second);
    second.dictionary.Erase("B");
    second.dictionary.Set("C", Str("x"));
    EXPECT_NE(first, second);

    COS::Object stream1, stream2;
    stream1.MakeStream("data");
    stream2.MakeStream("data");
    stream1.dictionary.Set("Length", Num(4));
    stream2.dictionary.Set("Length", Num(4));
    EXPECT_EQ(stream1, stream2);
    stream2.text = "datb";
    EXPECT_NE(stream1, stream2);

    COS::Object ordered, reversed;
    ordered.MakeArray();
    reversed.MakeArray();
    ordered.array.PushBack(Num(1));
    ordered.array.PushBack(Num(2));
    reversed.array.PushBack(Num(2));
    reversed.array.PushBack(Num(1));
    EXPECT_NE(ordered, reversed);
    reversed.array.Erase(0);
    reversed.array.PushBack(Num(2));
    EXPECT_EQ(ordered, reversed);
}

TEST_F(ObjectTest, EqualityRejectsBrokenObjects)
{
    COS::Object odd, other;
    odd.type = other.type = static_cast<COS::Object::Type>(42);
    const CEL::Errors errors = CatchErrors([&] { odd.IsEqual(other); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", errors[0].GetCode());
    EXPECT_EQ(L"42", errors[0].GetData(0));

    COS::Object withNull, plain;
    withNull.MakeArray();
    plain.MakeArray();
    withNull.array.PushBack(Num(1));
    plain.array.PushBack(Num(1));
    withNull.array[0].reset();
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { withNull.IsEqual(plain); }));
}

TEST_F(ObjectTest, CopiesAreDeep)
{
    COS::Object source;
    source.MakeDictionary();
    COS::ObjectPtr inner = boost::make_shared<COS::Object>();
    inner->MakeArray();
    inner->array.PushBack(Num(1));
    inner->array.PushBack(boost::make_shared<COS::Object>(COS::ObjID(7, 0)));
    source.dictionary.Set("Kids", inner);

    COS::Object copy(source);
    EXPECT_EQ(source, copy);
    ASSERT_TRUE(copy.dictionary.Get("Kids"));
    EXPECT_NE(inner.get(), copy.dictionary.Get("Kids").get());
    EXPECT_EQ(COS::Object::Reference, copy.dictionary.Get("Kids")->array[1]->type);
    copy.dictionary.Get("Kids")->array[0]->MakeNumeric(2LL);
    EXPECT_EQ("1", inner->array[0]->text);

    COS::Object assigned("old", false);
    assigned = source;
    EXPECT_EQ(source, assigned);
    EXPECT_NE(inner.get(), assigned.dictionary.Get("Kids").get());

    COS::Object self(source);
    COS::Object& alias = self;
    self = alias;
    EXPECT_EQ(source, self);

    COS::Object broken;
    broken.MakeArray();
    broken.array.PushBack(Num(1));
    broken.array[0].reset();
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { COS::Object copied(broken); }));
    COS::Object target;
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { target = broken; }));
}

TEST_F(ObjectTest, AssignFromAMemberOfItself)
{
    // The source is reachable only through the target's own members.
    COS::Object outer;
    outer.MakeArray();
    {
        COS::ObjectPtr inner = boost::make_shared<COS::Object>();
        inner->MakeDictionary();
        inner->dictionary.Set("Key", Str("value"));
        outer.array.PushBack(inner);
    }
    outer = *outer.array[0];
    EXPECT_EQ(COS::Object::Dictionary, outer.type);
    EXPECT_TRUE(outer.array.Empty());
    ASSERT_TRUE(outer.dictionary.Get("Key"));
    EXPECT_EQ("value", outer.dictionary.Get("Key")->text);
}

TEST_F(ObjectTest, WellConstructed)
{
    COS::Object array;
    array.MakeArray();
    const COS::ObjectPtr shared = Num(1);
    array.array.PushBack(shared);
    array.array.PushBack(shared);
    std::vector<const COS::Object*> visited;
    EXPECT_FALSE(array.IsWellConstructed(visited));

    const COS::Object copy(array);
    visited.clear();
    EXPECT_TRUE(copy.IsWellConstructed(visited));
    EXPECT_EQ(3u, visited.size());
    EXPECT_EQ(&copy, visited[0]);
    // The list is never shortened: a second walk meets the same objects again.
    EXPECT_FALSE(copy.IsWellConstructed(visited));

    // An object shared between the array and a dictionary value.
    COS::Object mixed;
    mixed.MakeDictionary();
    mixed.array.PushBack(shared);
    mixed.dictionary.Set("A", shared);
    visited.clear();
    EXPECT_FALSE(mixed.IsWellConstructed(visited));

    COS::Object withNull;
    withNull.MakeDictionary();
    withNull.dictionary["A"].reset();
    visited.clear();
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { withNull.IsWellConstructed(visited); }));
}

TEST_F(ObjectTest, NestingDepthIsBounded)
{
    const COS::ObjectPtr deepest = NestedArrays(COS::MaxNestingDepth);
    const COS::Object copy(*deepest);
    EXPECT_EQ(*deepest, copy);
    std::vector<const COS::Object*> visited;
    EXPECT_TRUE(copy.IsWellConstructed(visited));

    const COS::ObjectPtr tooDeep = NestedArrays(COS::MaxNestingDepth + 1);
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { COS::Object copied(*tooDeep); }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { tooDeep->IsEqual(*tooDeep); }));
    visited.clear();
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { tooDeep->IsWellConstructed(visited); }));

    // A cycle made through the unchecked access fails instead of recursing forever.
    COS::ObjectPtr cycle = boost::make_shared<COS::Object>();
    cycle->MakeArray();
    cycle->array.PushBack(Num(0));
    cycle->array[0] = cycle;
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { COS::Object copied(*cycle); }));
    EXPECT_EQ("PDL::ERR_INCONSISTENCY", CodeOf([&] { cycle->IsEqual(*cycle); }));
    visited.clear();
    EXPECT_FALSE(cycle->IsWellConstructed(visited));
    cycle->array.Clear();
}

TEST(ObjIDTest, ComparesFieldByField)
{
    EXPECT_EQ(COS::ObjID(1, 2), COS::ObjID(1, 2));
    EXPECT_NE(COS::ObjID(1, 2), COS::ObjID(1, 3));
    EXPECT_LT(COS::ObjID(1, 9), COS::ObjID(2, 0));
    EXPECT_LT(COS::ObjID(2, 0), COS::ObjID(2, 1));
    EXPECT_FALSE(COS::ObjID(2, 1) < COS::ObjID(2, 1));
    EXPECT_EQ(12u, COS::ObjID::Hasher()(COS::ObjID(12, 4)));
    EXPECT_TRUE(COS::ObjID(9999999999ULL, 65534).IsValid());
    EXPECT_FALSE(COS::ObjID().IsValid());
}

} // namespace QVT_UNITY_ID
