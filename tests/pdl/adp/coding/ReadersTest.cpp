// Scalar and array readers: kinds, ranges, the required flag, references
// followed one level, and what the output holds after a failure.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/coding/ArrayReaders.h"
#include "pdl/adp/coding/Readers.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

// Checks the functions that turn parsed PDF objects into C++ values: single integers, reals,
// booleans, strings and names, then arrays of them. The scalar tests feed tables of ReaderCase to
// RunCases, which calls a reader once quietly and once with the required flag and looks at the
// output each time. Other tests open the thrown error list to check its codes and data. The array
// tests go on using one output variable over several calls, so what a call leaves behind is the
// starting state of the next. References in the texts point into the fixture's document, for
// example 5 0 R to the integer 42.
class Readers : public TypedValuesTest {};

// Runs a reader both ways: without `required` it must give `expected` and
// leave the output alone when false; with it, a false becomes `code`.
struct ReaderCase {
    std::string text;
    bool expected;
    // Just one of this field and the next matters in a row: a row that reads leaves the code
    // empty, a row that fails leaves the value empty.
    std::string code; // thrown with required when expected is false ("" = none)
    std::string value; // the value read, as text, when expected is true
};

// Numbers go through std::to_string, which promotes small types: an unsigned char of 255 shows as
// "255", not as a character, and a double of 12 shows as "12.000000" with six decimals. Expected
// values in the tables must be spelled that way.
template <class T>
std::string Show(const T& value)
{
    return std::to_string(value);
}
// std::to_string takes no string, so text needs its own form.
template <>
std::string Show(const std::string& value)
{
    return value;
}
// Without this a bool would be promoted to int and show as 1 or 0.
template <>
std::string Show(const bool& value)
{
    return value ? "true" : "false";
}

// T is given by the caller and Reader is deduced from the lambda. The sentinel should differ from
// the values expected in the table, or an output never written would look like a successful read.
template <class T, class Reader>
void RunCases(ADP::Document& doc, const std::vector<ReaderCase>& cases, Reader reader, const T& sentinel)
{
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.text);
        T value = sentinel;
        // The quiet call: a failure is told by the result alone, and an exception here would fail
        // the test.
        EXPECT_EQ(reader(doc, Obj(c.text), value, false), c.expected);
        if (c.expected)
            EXPECT_EQ(Show(value), c.value);
        else
            EXPECT_EQ(Show(value), Show(sentinel));
        // Starts from the sentinel again, so a value left by the first call cannot hide that the
        // second wrote nothing.
        T again = sentinel;
        // LastCode gives "" when nothing is thrown, which is what a successful read must give even
        // with the flag set.
        EXPECT_EQ(LastCode([&] { reader(doc, Obj(c.text), again, true); }), c.expected ? "" : c.code);
        // Throwing must not disturb the output either: after a failure it still holds the
        // sentinel.
        EXPECT_EQ(Show(again), Show(c.expected ? value : sentinel));
    }
}

// The three failures a scalar reader tells apart: an object of the wrong kind, a number the target
// type cannot hold, and a reference with no object behind it.
const std::string kSyntax = "PDL::ERR_PDF_SYNTAX";
const std::string kRange = "PDL::ERR_OUT_OF_RANGE";
const std::string kNotFound = "PDL::ERR_OBJECT_NOT_FOUND";

} // namespace

TEST_F(Readers, IntegersAreRangeCheckedPerTargetType)
{
    // GetInteger serves several target types, so its bare name could not be deduced as a Reader.
    // The lambda settles the type through its parameter v; the lambdas below do the same.
    auto asUChar = [](ADP::Document& d, COS::ConstObjectPtr o, unsigned char& v, bool r) {
        return ADP::GetInteger(d, o, v, r);
    };
    // A number that does not fit is refused rather than wrapped: 300 must not arrive as 300 - 256
    // = 44.
    RunCases<unsigned char>(Doc(), {{"255", true, "", "255"}, {"300", false, kRange, ""}, {"-1", false, kRange, ""}},
                            asUChar, 7);

    auto asSChar = [](ADP::Document& d, COS::ConstObjectPtr o, signed char& v, bool r) {
        return ADP::GetInteger(d, o, v, r);
    };
    RunCases<signed char>(Doc(), {{"-128", true, "", "-128"}, {"127", true, "", "127"}, {"-129", false, kRange, ""}},
                          asSChar, 7);

    auto asInt = [](ADP::Document& d, COS::ConstObjectPtr o, int& v, bool r) { return ADP::GetInteger(d, o, v, r); };
    // Reals are accepted and cut toward zero, so 12.5 gives 12 and -0.5 gives 0. 2147483648 is one
    // more than a 32-bit int holds. A null counts as a wrong kind, not as an absent value.
    RunCases<int>(Doc(),
                  {{"2147483648", false, kRange, ""},
                   {"12.5", true, "", "12"},
                   {"-0.5", true, "", "0"},
                   {"5 0 R", true, "", "42"},
                   {"13 0 R", false, kSyntax, ""}, // a reference to a reference is not followed further
                   {"null", false, kSyntax, ""},
                   {"/N", false, kSyntax, ""},
                   {"99 0 R", false, kNotFound, ""}},
                  asInt, 7);

    auto asUInt = [](ADP::Document& d, COS::ConstObjectPtr o, unsigned int& v, bool r) {
        return ADP::GetInteger(d, o, v, r);
    };
    // The number int refused above fits here, so the limit follows the target type.
    RunCases<unsigned int>(Doc(), {{"2147483648", true, "", "2147483648"}, {"-1", false, kRange, ""}}, asUInt, 7);

    auto asU64 = [](ADP::Document& d, COS::ConstObjectPtr o, unsigned long long& v, bool r) {
        return ADP::GetInteger(d, o, v, r);
    };
    RunCases<unsigned long long>(Doc(),
                                 {{"-1", false, kRange, ""},
                                  {"9223372036854775807", true, "", "9223372036854775807"}},
                                 asU64, 7);

    auto asI64 = [](ADP::Document& d, COS::ConstObjectPtr o, std::int64_t& v, bool r) {
        return ADP::GetInteger(d, o, v, r);
    };
    // Negative numbers pass through the signed 64-bit target, and a string of digits is not
    // converted to a number.
    RunCases<std::int64_t>(Doc(),
                           {{"-1", true, "", "-1"},
                            {"2147483648", true, "", "2147483648"},
                            {"(1)", false, kSyntax, ""}},
                           asI64, 7);
}

TEST_F(Readers, RangeErrorsNameTheRangeAndTheValue)
{
    unsigned char small = 0;
    // The data holds the lower bound, the value and the upper bound, in that order: 0, 300 and 255
    // for an unsigned char.
    CEL::Errors errors = ErrorsOf([&] { ADP::GetInteger(Doc(), Obj("300"), small, true); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetData(0), L"0");
    EXPECT_EQ(errors[0].GetData(1), L"300");
    EXPECT_EQ(errors[0].GetData(2), L"255");
    EXPECT_EQ(errors[0].GetData(3), L"");

    unsigned long long big = 0;
    errors = ErrorsOf([&] { ADP::GetInteger(Doc(), Obj("-1"), big, true); });
    ASSERT_EQ(errors.size(), 1u);
    // The bound is 2 to the power 64 less 1, which no signed 64-bit number can hold, so it has to
    // be formatted as unsigned.
    EXPECT_EQ(errors[0].GetData(2), L"18446744073709551615");

    // The kind error names the kind found after the reference was followed.
    int value = 0;
    errors = ErrorsOf([&] { ADP::GetInteger(Doc(), Obj("12 0 R"), value, true); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetCode(), kSyntax);
    EXPECT_EQ(errors[0].GetData(0), L"9");

    // A missing target: exactly the document's list, nothing of the reader.
    COS::ObjectPtr out;
    // Asking the document directly gives the list to compare with.
    const CEL::Errors document = Doc().GetCOSObject(*Obj("99 0 R"), out);
    errors = ErrorsOf([&] { ADP::GetInteger(Doc(), Obj("99 0 R"), value, true); });
    ASSERT_EQ(errors.size(), document.size());
    EXPECT_EQ(errors.back().GetCode(), kNotFound);
    EXPECT_EQ(errors.back().GetFunction(), document.back().GetFunction());
}

TEST_F(Readers, RealsBooleansStringsAndNames)
{
    auto asDouble = [](ADP::Document& d, COS::ConstObjectPtr o, double& v, bool r) {
        return ADP::GetDouble(d, o, v, r);
    };
    // An integer object is accepted as a real; the reverse is shown by 12.5 in the integer table.
    RunCases<double>(Doc(),
                     {{"12", true, "", "12.000000"}, {"6 0 R", true, "", "2.500000"}, {"(x)", false, kSyntax, ""}},
                     asDouble, -1);
    auto asFloat = [](ADP::Document& d, COS::ConstObjectPtr o, float& v, bool r) {
        return ADP::GetDouble(d, o, v, r);
    };
    // In double precision the first number rounds to exactly the largest float, as neighbouring
    // doubles there lie about 3.8e22 apart, so it fits. The next two lie beyond the limit on
    // either side and are refused instead of becoming infinity.
    RunCases<float>(Doc(),
                    {{"340282346638528860000000000000000000000.0", true, "",
                      "340282346638528859811704183484516925440.000000"},
                     {"340282347000000000000000000000000000000.0", false, kRange, ""},
                     {"-340282347000000000000000000000000000000.0", false, kRange, ""},
                     {"true", false, kSyntax, ""}},
                    asFloat, -1);
    auto asBool = [](ADP::Document& d, COS::ConstObjectPtr o, bool& v, bool r) { return ADP::GetBoolean(d, o, v, r); };
    // /true is a name that merely spells the word, so it is no boolean.
    RunCases<bool>(Doc(), {{"11 0 R", true, "", "true"}, {"/true", false, kSyntax, ""}, {"null", false, kSyntax, ""}},
                   asBool, false);
    auto asString = [](ADP::Document& d, COS::ConstObjectPtr o, std::string& v, bool r) {
        return ADP::GetString(d, o, v, r);
    };
    // The length of 3 is needed because building the string from the literal alone would stop at
    // the zero byte, which the reader must keep.
    RunCases<std::string>(Doc(),
                          {{"(a\\000b)", true, "", std::string("a\0b", 3)},
                           {"7 0 R", true, "", "text"},
                           {"/a", false, kSyntax, ""}},
                          asString, "old");
    auto asName = [](ADP::Document& d, COS::ConstObjectPtr o, std::string& v, bool r) {
        return ADP::GetName(d, o, v, r);
    };
    // Strings and names are not interchangeable: (a) is refused here just as /a is by the string
    // reader.
    RunCases<std::string>(Doc(), {{"8 0 R", true, "", "Name"}, {"(a)", false, kSyntax, ""}}, asName, "old");
}

TEST_F(Readers, FloatRangeErrorCarriesTheValue)
{
    float value = 0;
    const CEL::Errors errors =
        ErrorsOf([&] { ADP::GetDouble(Doc(), Obj("340282347000000000000000000000000000000.0"), value, true); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetCode(), kRange);
    // Only its presence is checked, not how the number is spelled. Unlike the integer error, this
    // one carries no bounds, so the next field is empty.
    EXPECT_FALSE(errors[0].GetData(0).empty());
    EXPECT_EQ(errors[0].GetData(1), L"");
}

TEST_F(Readers, ASCIITextIsCheckedAndItsErrorsStack)
{
    // ASCIIConvert goes both ways, chosen by the argument's type, and a zero byte survives both.
    EXPECT_EQ(ADP::ASCIIConvert(ADP::ASCIIConvert(std::string("a\0b", 3))), std::string("a\0b", 3));
    EXPECT_TRUE(ADP::ASCIIConvert(std::string()).empty());

    ADP::ASCIIString value = ADP::ASCIIConvert("old");
    // The second byte, E9, lies above 127 and so is not ASCII. The text before the call, "old",
    // stays.
    EXPECT_FALSE(ADP::GetString(Doc(), Obj("<61E9>"), value, false));
    EXPECT_EQ(ADP::ASCIIConvert(value), "old");
    const CEL::Errors errors = ErrorsOf([&] { ADP::GetString(Doc(), Obj("<61E9>"), value, true); });
    // The failed conversion reports first and the reader adds its own error behind it.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetCode(), "PDL::ERR_WRONG_PARAM");
    // The offending byte as a signed number: E9 is 233, and 233 - 256 = -23.
    EXPECT_EQ(errors[0].GetData(0), L"-23");
    EXPECT_FALSE(errors[0].GetData(1).empty()); // the whole text, as the error list widens it
    EXPECT_EQ(errors[1].GetCode(), kSyntax);
    EXPECT_EQ(errors[1].GetData(0), L"");

    // Zero is within ASCII, so it is accepted and counted in the size.
    EXPECT_TRUE(ADP::GetString(Doc(), Obj("(a\\000)"), value, true));
    EXPECT_EQ(value.size(), 2u);
}

TEST_F(Readers, ReadObjectFollowsOneLevelAndKeepsOtherValues)
{
    const COS::ConstObjectPtr direct = Obj("[1]");
    EXPECT_EQ(ADP::ReadObject(Doc(), direct, true), direct);
    // A null pointer is handed back as it came, even with the required flag; only a reference can
    // fail here.
    EXPECT_EQ(ADP::ReadObject(Doc(), COS::ConstObjectPtr(), true), COS::ConstObjectPtr());
    // Object 13 holds a reference itself, and that reference is the result, not the 42 behind it.
    EXPECT_EQ(Text(ADP::ReadObject(Doc(), Obj("13 0 R"), true)), "5 0 R");
    EXPECT_FALSE(ADP::ReadObject(Doc(), Obj("99 0 R"), false));
    EXPECT_EQ(LastCode([&] { ADP::ReadObject(Doc(), Obj("99 0 R"), true); }), kNotFound);
    // Built by hand to have a pointer to a non-const object, which must convert to the argument's
    // type.
    COS::ObjectPtr mutableRef(new COS::Object(COS::ObjID(kString, 0)));
    EXPECT_EQ(ADP::ReadObject(Doc(), mutableRef, true)->text, "text");

    // The entry of a referenced object, made once.
    EXPECT_EQ(ADP::GetObjectPtr(Doc(), Obj("5 0 R")).GetRef(), ADP::GetObjectPtr(Doc(), Obj("5 0 R")).GetRef());
}

TEST_F(Readers, VectorsAreEmptiedFirstAndKeepWhatWasReadBeforeAFailure)
{
    // Filled beforehand, so that leftovers would show up in the comparison.
    std::vector<int> ints = {9, 9, 9};
    EXPECT_FALSE(ADP::GetArrayOfInteger(Doc(), Obj("[1 2 /X]"), ints, false));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfInteger(Doc(), Obj("[1 2 /X]"), ints, true); }), kSyntax);
    // The vector held 1 and 2 before this call; had it not been emptied first, it would now hold 1
    // 2 1 2.
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    // Even when the object is no array at all, the vector is emptied.
    EXPECT_FALSE(ADP::GetArrayOfInteger(Doc(), Obj("7"), ints, false));
    EXPECT_TRUE(ints.empty());

    // A referenced array, and referenced elements.
    std::vector<long long> wide;
    EXPECT_TRUE(ADP::GetArrayOfInteger(Doc(), Obj("9 0 R"), wide, true));
    EXPECT_EQ(wide, (std::vector<long long>{1, 2, 3}));
    EXPECT_TRUE(ADP::GetArrayOfInteger(Doc(), Obj("[5 0 R 1]"), wide, true));
    EXPECT_EQ(wide, (std::vector<long long>{42, 1}));
    std::vector<unsigned char> bytes;
    // The element type sets the range, as for single values: 300 does not fit an unsigned char.
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfInteger(Doc(), Obj("[300]"), bytes, true); }), kRange);
    std::vector<unsigned short> shorts;
    EXPECT_FALSE(ADP::GetArrayOfInteger(Doc(), Obj("[-1]"), shorts, false));

    std::vector<double> reals;
    EXPECT_TRUE(ADP::GetArrayOfDouble(Doc(), Obj("[]"), reals, true));
    EXPECT_TRUE(reals.empty());
    // 1e39 is beyond a float but not beyond a double, so there is no range error.
    EXPECT_TRUE(ADP::GetArrayOfDouble(Doc(), Obj("[1 2.5 1000000000000000000000000000000000000000.0]"), reals, true));
    EXPECT_EQ(reals.size(), 3u);

    // std::vector<bool> packs its elements and offers no bool& to them, so they cannot be filled
    // in place like other elements.
    std::vector<bool> flags;
    EXPECT_TRUE(ADP::GetArrayOfBoolean(Doc(), Obj("[true false]"), flags, true));
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));

    std::vector<std::string> strings;
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfString(Doc(), Obj("[/A /B]"), strings, true); }), kSyntax);
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfName(Doc(), Obj("[(a) (b)]"), strings, true); }), kSyntax);
    // A nested array is an element of the wrong kind; it is not flattened.
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfName(Doc(), Obj("[[/A]]"), strings, true); }), kSyntax);
    std::vector<COS::NameString> names;
    EXPECT_TRUE(ADP::GetArrayOfName(Doc(), Obj("[/A 8 0 R]"), names, true));
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(COS::NameConvert(names[1]), "Name");
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfName(Doc(), Obj("null"), names, true); }), kSyntax);
}

TEST_F(Readers, FixedCountsMustMatchExactly)
{
    double box[4] = {9, 9, 9, 9};
    EXPECT_FALSE(ADP::GetArrayOfDouble(Doc(), Obj("[0 0 612 792 1]"), box, 4, false));
    // The first four numbers would add up to 1404, so a sum of 0 shows that none of them was
    // stored before the count of 5 was refused.
    EXPECT_EQ(box[0] + box[1] + box[2] + box[3], 0); // the real readers clear the buffer first
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfDouble(Doc(), Obj("[0 0 612]"), box, 4, true); }), kSyntax);
    EXPECT_TRUE(ADP::GetArrayOfDouble(Doc(), Obj("[0 0 612.5 792]"), box, 4, true));
    EXPECT_EQ(box[2], 612.5);

    float big[1] = {0};
    // The same 1e39 that the double vector took is out of range for a float.
    const COS::ConstObjectPtr huge = Obj("[1000000000000000000000000000000000000000.0]");
    EXPECT_EQ(LastCode([&] { ADP::GetArrayOfDouble(Doc(), huge, big, 1, true); }), kRange);

    int ints[3] = {7, 7, 7};
    EXPECT_FALSE(ADP::GetArrayOfInteger(Doc(), Obj("[1 /X 3]"), ints, 3, false));
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 7); // the other readers leave the failing place alone
    EXPECT_EQ(ints[2], 7);
    // A count of zero matches an empty array; the next line asks for one element and fails.
    EXPECT_TRUE(ADP::GetArrayOfInteger(Doc(), Obj("[]"), ints, 0, true));
    EXPECT_FALSE(ADP::GetArrayOfInteger(Doc(), Obj("[]"), ints, 1, false));

    // Starts with the opposite values, so both places must really be written.
    bool extend[2] = {false, true};
    EXPECT_TRUE(ADP::GetArrayOfBoolean(Doc(), Obj("[true false]"), extend, 2, true));
    EXPECT_TRUE(extend[0]);
    EXPECT_FALSE(extend[1]);

    std::string pair[2];
    EXPECT_TRUE(ADP::GetArrayOfString(Doc(), Obj("[(a) 7 0 R]"), pair, 2, true));
    EXPECT_EQ(pair[1], "text");
    EXPECT_TRUE(ADP::GetArrayOfName(Doc(), Obj("[/a /b]"), pair, 2, true));
    EXPECT_EQ(pair[0], "a");
}
