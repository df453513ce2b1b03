// Functions of types 0, 2, 3 and 4: the counts of their arrays checked
// against one another, the defaults of optional entries filled in and left
// out again when written, and values that do not fit written back as read.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/graphics/Function.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Function;

namespace {

class Functions : public GraphicsTest {};

// The entries stand without their enclosing << >>, which Expected and the test loop add where they
// are needed. A null data means a plain dictionary; any other value makes the object a stream with
// those bytes. A written text that starts with "PDL::" is taken as an error code, not as entries.
struct Case {
    const char* entries; // a dictionary, or with data a stream
    const char* data;
    const char* written; // the same form, or the error code
};

// Two Domain pairs make two inputs, so Size needs two numbers, and 2 x 3 samples of one 8-bit
// output take six bytes. That is why the rows and tests using it pass "abcdef".
const char* const kSampled = "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 3] /BitsPerSample 8";

// Builds the text that Written must return for a row. The entries go through Canon so that spacing
// in the table does not matter, and a row with data gets " stream(...)" appended.
std::string Expected(const Case& c)
{
    // compare gives 0 on a match, so the negation means "starts with PDL::". "PDL::ERR_PDF_SYNTAX"
    // is returned untouched, since wrapping it in << >> would never equal a reported code.
    if (!std::string(c.written).compare(0, 5, "PDL::"))
        return c.written;
    const std::string dictionary = Canon(std::string("<< ") + c.written + " >>");
    return c.data ? dictionary + " stream(" + c.data + ")" : dictionary;
}

} // namespace

// Rows with a wrong optional entry expect it back as read: C0 [0 0 0] beside a two-pair Range, or
// Encode [0 1 2] for one input. Missing or wrong required entries expect an error. A BitsPerSample
// of 64 is a syntax error, while 256 is already out of range. In stitching, k functions go with k
// - 1 bounds and 2k Encode numbers, so two functions take one bound and four numbers.
TEST_F(Functions, ReadCheckedAndWrittenBack)
{
    const std::string sampled = kSampled;
    const Case cases[] = {
        // Exponential: C0 [0] and C1 [1] are the defaults, not written.
        {"/FunctionType 2 /Domain [0 1] /N 1", nullptr, "/FunctionType 2 /Domain [0 1] /N 1"},
        {"/FunctionType 2 /Domain [0 1] /C0 [0] /C1 [1] /N 2.5", nullptr, "/FunctionType 2 /Domain [0 1] /N 2.5"},
        {"/FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /C0 [0 0 0] /C1 [1 1 1 1] /N 1", nullptr,
         "/FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /C0 [0 0 0] /C1 [1 1 1 1] /N 1"},
        {"/FunctionType 2 /Domain [0 1] /C1 [1 1] /N 1", nullptr, "/FunctionType 2 /Domain [0 1] /C1 [1 1] /N 1"},
        {"/FunctionType 2 /Domain [0 1]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 2 /Domain [0 1] /N /x", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 2 /Domain [0 1] /N 1", "data", "PDL::ERR_PDF_SYNTAX"},
        // The type and the domain.
        {"/Domain [0 1] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 1 /Domain [0 1] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 5 /Domain [0 1] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType -1 /Domain [0 1] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType /Two /Domain [0 1] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 2 /Domain [0 1 0] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 2 /Domain [] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 2 /Domain [0 /x] /N 1", nullptr, "PDL::ERR_PDF_SYNTAX"},
        // Calculator: the program kept byte for byte; a range is required.
        {"/FunctionType 4 /Domain [0 1] /Range [0 1] /Length 5", "{dup}", "/FunctionType 4 /Domain [0 1] /Range [0 1]"},
        {"/FunctionType 4 /Domain [0 1]", "{dup}", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 4 /Domain [0 1] /Range [0 1]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        // Sampled: Encode from Size and Decode from Range when absent.
        {kSampled, "abcdef", "/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2 3] /BitsPerSample 8"
                             " /Encode [0 1 0 2] /Decode [0 1]"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 12 /Order 3 /Encode [0 1 2]"
         " /Decode [1 0]",
         "ab",
         "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 12 /Order 3 /Encode [0 1 2]"
         " /Decode [1 0]"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Order 1", "ab",
         "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Encode [0 1] /Decode [0 1]"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Order 2", "ab",
         "/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Order 2 /Encode [0 1]"
         " /Decode [0 1]"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 0", "ab", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 3", "ab", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 64", "ab", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 256", "ab", "PDL::ERR_OUT_OF_RANGE"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2]", "ab", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 0 /Domain [0 1 0 1] /Range [0 1] /Size [2] /BitsPerSample 8", "ab", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [-1] /BitsPerSample 8", "ab", "PDL::ERR_OUT_OF_RANGE"},
        {"/FunctionType 0 /Domain [0 1] /Range [0 1 0] /Size [2] /BitsPerSample 8", "ab", "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 0 /Domain [0 1] /Range [] /Size [2] /BitsPerSample 8", "ab", "PDL::ERR_PDF_SYNTAX"},
        // Stitching.
        {"/FunctionType 3 /Domain [0 1] /Functions [21 0 R 21 0 R] /Bounds [0.5] /Encode [0 1 0 1]", nullptr,
         "/FunctionType 3 /Domain [0 1] /Functions [21 0 R 21 0 R] /Bounds [0.5] /Encode [0 1 0 1]"},
        {"/FunctionType 3 /Domain [0 1] /Functions [21 0 R] /Bounds [] /Encode [0 1]", nullptr,
         "/FunctionType 3 /Domain [0 1] /Functions [21 0 R] /Bounds [] /Encode [0 1]"},
        {"/FunctionType 3 /Domain [0 1] /Functions [5 << /FunctionType 2 /Domain [0 1] /N 1 >>] /Bounds [0.5]"
         " /Encode [0 1 0 1]",
         nullptr,
         "/FunctionType 3 /Domain [0 1] /Functions [5 << /FunctionType 2 /Domain [0 1] /N 1 >>] /Bounds [0.5]"
         " /Encode [0 1 0 1]"},
        {"/FunctionType 3 /Domain [0 1] /Functions [] /Bounds [] /Encode []", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 3 /Domain [0 1] /Functions 21 0 R /Bounds [] /Encode [0 1]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 3 /Domain [0 1] /Functions [21 0 R 21 0 R] /Bounds [] /Encode [0 1 0 1]", nullptr,
         "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 3 /Domain [0 1] /Functions [21 0 R] /Bounds [] /Encode [0 1 0 1]", nullptr,
         "PDL::ERR_PDF_SYNTAX"},
        {"/FunctionType 3 /Domain [0 1] /Functions [<< /Domain [0 1] >>] /Bounds [] /Encode [0 1]", nullptr,
         "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message; all rows share the one assertion below, so its
        // position alone would not tell them apart.
        SCOPED_TRACE(c.entries);
        // StreamObj takes the bare entries, while Obj parses a whole object and needs the
        // dictionary brackets put around them.
        const COS::ConstObjectPtr object =
            c.data ? StreamObj(c.entries, c.data) : Obj(std::string("<< ") + c.entries + " >>");
        // Rows that succeed and rows that fail go through the same comparison, because Written
        // gives either the written text or the name of the error code.
        EXPECT_EQ(Written<Function>(Doc(), object), Expected(c));
    }
}

// Looks at what the members hold after reading, which the table cannot show: a value that does not
// fit is absent or defaulted here, though writing still gives it back.
TEST_F(Functions, MembersHoldTheDefaultsAndEmptiedValues)
{
    const Function sampled(Doc(), StreamObj(kSampled, "abcdef"));
    // Each Size number n gives the pair 0 and n - 1, so [2 3] becomes 0 1 0 2.
    EXPECT_EQ(sampled.Encode, (std::vector<double>{0, 1, 0, 2}));
    EXPECT_EQ(sampled.Decode, sampled.Range);
    EXPECT_EQ(sampled.Order, 1);
    EXPECT_EQ(sampled.m_Data.Get(), "abcdef");

    // One input needs two Encode numbers and gets three, so the member is left empty. Order 2
    // reads as 1, although the table shows /Order 2 surviving a write; code that uses the member
    // sees only the fallback.
    const Function wrongEncode(
        Doc(), StreamObj("/FunctionType 0 /Domain [0 1] /Range [0 1] /Size [2] /BitsPerSample 8 /Encode [0 1 2]"
                         " /Order 2",
                         "ab"));
    EXPECT_TRUE(wrongEncode.Encode.empty());
    EXPECT_EQ(wrongEncode.Order, 1);

    // Range has two pairs, so two outputs, and a C0 of three numbers is dropped. C1 with four is
    // kept although it does not match Range either.
    const Function exponential(Doc(), Obj("<< /FunctionType 2 /Domain [0 1] /Range [0 1 0 1] /C0 [0 0 0]"
                                          " /C1 [1 1 1 1] /N 1 >>"));
    EXPECT_TRUE(exponential.C0.empty());
    EXPECT_EQ(exponential.C1.size(), 4u); // no C0 to compare with
    // The defaults are present in memory even though the first row of the table shows that neither
    // is written.
    const Function defaults(Doc(), Obj("<< /FunctionType 2 /Domain [0 1] /N 1 >>"));
    EXPECT_EQ(defaults.C0, std::vector<double>{0});
    EXPECT_EQ(defaults.C1, std::vector<double>{1});

    // The 5 is no function, but its slot stays as an empty handle. Dropping it would shift the
    // later functions against Bounds and Encode.
    const Function stitching(Doc(), Obj("<< /FunctionType 3 /Domain [0 1] /Functions [5 21 0 R] /Bounds [0.5]"
                                        " /Encode [0 1 0 1] >>"));
    // An assertion that stops the test, since the next lines index the vector.
    ASSERT_EQ(stitching.Functions.size(), 2u);
    EXPECT_TRUE(stitching.Functions[0].IsEmpty());
    EXPECT_EQ(stitching.Functions[1]->FunctionType, Function::FunctionType::Exponential);

    // A referenced calculator function: its filter undone when the program is read.
    Function::Ptr calculator = Function::Create(Doc(), Ref(kFunctionStream), true);
    // Stops the test before the handle is dereferenced if Create did not give an indirect one.
    ASSERT_TRUE(calculator.IsIndirect());
    EXPECT_EQ(calculator->m_Data.Get(), "{dup}");
    EXPECT_EQ(calculator->Range, (std::vector<double>{0, 1}));
}

// Covers functions built in memory without a document, then what Create does with objects that are
// not functions.
TEST_F(Functions, NewFunctionsAndCreate)
{
    Function exponential(Function::FunctionType::Exponential);
    exponential.Domain = {0, 1};
    exponential.N = 2;
    // C0 and C1 were not set here, and neither appears in the output.
    EXPECT_EQ(Text(exponential.SaveSerialize()), Canon("<< /FunctionType 2 /Domain [0 1] /N 2 >>"));
    Function calculator(Function::FunctionType::PostScriptCalculator);
    // The assignment runs from right to left, giving both members the single pair 0 1. The
    // calculator type needs Range as well as Domain.
    calculator.Domain = calculator.Range = {0, 1};
    calculator.m_Data.Set("{}");
    EXPECT_EQ(Text(calculator.SaveSerialize()),
              Canon("<< /FunctionType 4 /Domain [0 1] /Range [0 1] >>") + " stream({})");

    // A name, a number or an array gives an empty handle and no error. A dictionary without
    // /FunctionType is different: it is taken for a broken function and throws.
    EXPECT_TRUE(Function::Create(Doc(), Obj("/Identity"), false).IsEmpty());
    EXPECT_TRUE(Function::Create(Doc(), Obj("5"), false).IsEmpty());
    EXPECT_TRUE(Function::Create(Doc(), Obj("[21 0 R]"), false).IsEmpty());
    EXPECT_EQ(LastCode([&] { Function::Create(Doc(), Obj("<< /Domain [0 1] /N 1 >>"), false); }),
              Code(ERR_PDF_SYNTAX));
    // With true the object behind the reference is examined at once, and an array gives an empty
    // handle. With false Create returns an indirect handle without noticing the wrong type.
    EXPECT_TRUE(Function::Create(Doc(), Ref(kCSArray), true).IsEmpty());
    Function::Ptr lazy = Function::Create(Doc(), Ref(kCSArray), false);
    ASSERT_TRUE(lazy.IsIndirect());
    // The first member access loads the object, so the error surfaces here and not in Create. The
    // cast to void only discards the value.
    EXPECT_EQ(LastCode([&] { (void)lazy->N; }), Code(ERR_PDF_SYNTAX));
}
