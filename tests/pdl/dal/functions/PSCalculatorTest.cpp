// The calculator of type 4 functions: lexes, compiled trees, the operators
// with their type and range rules, and the bounds that hostile programs hit.
#include "pdl/dal/functions/PSCalculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "CEL/Error.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/functions/Functions.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::DAL::Functions;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;

namespace {

// The stack as text, bottom first ("i3 r2.5 true"), or the code of the
// error of compiling or running the program.
std::string RunProgram(const std::string& program)
{
    // The text goes through three steps: cut into lexes, compiled into a tree, run on an empty
    // stack. An error in any step is returned as its code in place of the stack, so a table row
    // can expect either kind of result.
    try {
        std::vector<std::string> lexes;
        // The braces are added here, so callers pass only the body of the program.
        StringToLexes("{ " + program + " }", lexes);
        std::vector<PSOperator> ops;
        std::size_t position = 0;
        LexesToOps(lexes, position, ops);
        std::vector<PSOperand> stack;
        ExecuteOps(ops, stack);
        std::ostringstream text;
        for (const PSOperand& o : stack) {
            if (text.tellp() > 0)
                text << ' ';
            if (o.Kind == PSOperand::Integer)
                text << 'i' << o.IntValue;
            else if (o.Kind == PSOperand::Real)
                text << 'r' << o.RealValue;
            else
                text << (o.BoolValue ? "true" : "false");
        }
        return text.str();
    } catch (const CEL::Errors& errors) {
        return errors.back().GetCode();
    }
}

// Formats like the stream in RunProgram, giving 0.5 where std::to_string would give 0.500000.
std::string RealText(double v)
{
    std::ostringstream text;
    text << v;
    return text.str();
}

// The compiled program as text: codes, literals and procedures in braces.
std::string Compiled(const std::vector<PSOperator>& ops)
{
    std::ostringstream text;
    for (const PSOperator& op : ops) {
        if (text.tellp() > 0)
            text << ' ';
        // Code 40 marks a literal, whose value sits in Operand and is printed with a prefix for
        // its kind. Other operators print as a bare code, so "1 2 add" reads "i1 i2 1", where the
        // last 1 is the code of add.
        if (op.Code == 40)
            text << (op.Operand.Kind == PSOperand::Integer ? "i" : op.Operand.Kind == PSOperand::Real ? "r" : "b")
                 << (op.Operand.Kind == PSOperand::Integer ? std::to_string(op.Operand.IntValue)
                     : op.Operand.Kind == PSOperand::Real  ? RealText(op.Operand.RealValue)
                                                           : std::string(op.Operand.BoolValue ? "1" : "0"));
        else
            text << op.Code;
        // Codes 32 (if) and 33 (ifelse) own their procedures, so the recursion prints these after
        // the code although the source has them before it: "{ 1 } { 2 } ifelse" becomes
        // "33{i1}{i2}". Only 33 fills the second one.
        if (op.Code == 32 || op.Code == 33)
            text << '{' << Compiled(op.FirstProc) << '}';
        if (op.Code == 33)
            text << '{' << Compiled(op.SecondProc) << '}';
    }
    return text.str();
}

// Compiles without running and, unlike RunProgram, adds no braces, so a case can leave them out or
// unbalanced.
std::string Compile(const std::string& text)
{
    try {
        std::vector<std::string> lexes;
        StringToLexes(text, lexes);
        std::vector<PSOperator> ops;
        std::size_t position = 0;
        LexesToOps(lexes, position, ops);
        return Compiled(ops);
    } catch (const CEL::Errors& errors) {
        return errors.back().GetCode();
    }
}

class PSCalculator : public ColorTesting::DalTest {};

} // namespace

TEST(PSLexer, CutsAtWhiteSpaceAndBraces)
{
    std::vector<std::string> lexes;
    // Braces are lexes of their own even without white space around them. A form feed does not cut
    // and a percent sign starts no comment, so "%x\fy" stays one lex.
    StringToLexes("2{1}\t\r\n%x\fy {", lexes);
    EXPECT_EQ((std::vector<std::string>{"2", "{", "1", "}", "%x\fy", "{"}), lexes);
    // The vector still holds the six lexes of the first call, so this also checks that old content
    // is dropped.
    StringToLexes(" \t ", lexes);
    EXPECT_TRUE(lexes.empty());
}

TEST_F(PSCalculator, Compiling)
{
    const std::string structure = "PDL::ERR_PS_STRUCTURE", syntax = "PDL::ERR_PS_SYNTAX";
    // The opening brace may be missing and text after the matching closing brace is ignored, but a
    // missing closing brace is a structure error. A procedure must lead to its operator: exactly
    // one before if, two before ifelse. In radix numbers 8#17 is 1 * 8 + 7 = 15, and 16#FFFFFFFF
    // wraps to -1. Decimal 2147483648 does not fit 32 bits and becomes a real, while -2147483648
    // still fits. Some malformed numbers, such as "16#", report CEL::wrongParam instead of a
    // syntax error.
    const std::pair<const char*, std::string> cases[] = {
        {"{ }", ""},
        {"{ 1 2 add } 3", "i1 i2 1"},
        {"1 2 add }", "i1 i2 1"},
        {"{\t1\t2\tadd\t}", "i1 i2 1"},
        {"{ 0 gt { 1 } { 2 } ifelse }", "i0 25 33{i1}{i2}"},
        {"{ 1 { 2 { 3 } if } if }", "i1 32{i2 32{i3}}"},
        {"{ 1 2 add", structure},
        {"1 2 add", structure},
        {"", structure},
        {"{ { 1 } }", structure},
        {"{ { 1 } { 2 } if }", structure},
        {"{ { 1 } ifelse }", structure},
        {"{ true if }", structure},
        {"{ { 1 } { 2 } { 3 } ifelse }", structure},
        {"{ 2. 2.0 .5 1e3 1E3 -2.5e-1 }", "r2 r2 r0.5 r1000 r1000 r-0.25"},
        {"{ 2 +2 -0 8#17 16#FFFFFFFF true false }", "i2 i2 i0 i15 i-1 b1 b0"},
        {"{ 2147483648 -2147483648 }", "r2.14748e+09 i-2147483648"},
        {"{ 1e }", syntax},
        {"{ e }", syntax},
        {"{ 2.3.4 }", syntax},
        {"{ 0x10 }", syntax},
        {"{ sin2 }", syntax},
        {"{ True }", syntax},
        {"{ def }", syntax},
        {"{ 99#1 }", syntax},
        {"{ #10 }", "CEL::wrongParam"},
        {"{ 16# }", "CEL::wrongParam"},
        {"{ . }", "CEL::wrongParam"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, Compile(c.first)) << c.first;
}

TEST_F(PSCalculator, NestingIsBounded)
{
    // Builds 100001 opening braces with none closed; compiling must end in an error, not exhaust
    // the call stack.
    std::string deep = "{ true ";
    for (int i = 0; i < 100000; ++i)
        deep += "{ true ";
    EXPECT_EQ("PDL::ERR_PS_STRUCTURE", Compile(deep));
    // Fifty nested procedures, each run by its own if, must still be accepted; the innermost one
    // leaves the 7.
    std::string ok = "{ ";
    for (int i = 0; i < 50; ++i)
        ok += "true { ";
    ok += "7";
    for (int i = 0; i < 50; ++i)
        ok += " } if";
    // Drops the leading "{ ", since RunProgram supplies the outer pair of braces.
    EXPECT_EQ("i7", RunProgram(ok.substr(2)));
}

TEST_F(PSCalculator, Operators)
{
    // Short names keep the rows below readable. Integer division by zero is an undefined result,
    // but div works on reals and yields infinity.
    const std::string U = "PDL::ERR_PS_STACK_UNDERFLOW", T = "PDL::ERR_PS_TYPE_CHECK", R = "PDL::ERR_PS_RANGE_CHECK",
                      X = "PDL::ERR_PS_UNDEFINED_RESULT", O = "PDL::ERR_PS_STACK_OVERFLOW";
    // Integer results that leave 32 bits turn into reals for add, neg and abs, but idiv of
    // -2147483648 by -1 is an error. Ties in round go up, so -2.5 gives -2. A right bitshift fills
    // with zeros, so -1 shifted by -1 is 2147483647, and shifts by 32 give 0. Roll counts wrap:
    // rolling three operands by 4 equals rolling them by 1. A negative count is a range error for
    // copy and roll but an underflow for index. In the last row the copies grow the stack 10, 20,
    // 40, 70, 100, and the final literal is one too many.
    const std::pair<const char*, std::string> cases[] = {
        {"1 2 add", "i3"},
        {"1 2.0 add", "r3"},
        {"2147483647 1 add", "r2.14748e+09"},
        {"-2147483648 neg", "r2.14748e+09"},
        {"-2147483648 abs", "r2.14748e+09"},
        {"1 0 div", "rinf"},
        {"7 2 idiv -7 2 idiv", "i3 i-3"},
        {"-7 2 mod 7 -2 mod", "i-1 i1"},
        {"1 0 idiv", X},
        {"1 0 mod", X},
        {"-2147483648 -1 idiv", X},
        {"-2147483648 -1 mod", "i0"},
        // Reals of integral value count as integers where integers are
        // wanted (other readers take them so); other reals do not.
        {"7 2.0 idiv -3.7 floor 3.0 mod", "i3 i-1"},
        {"7 2.5 idiv", T},
        {"3.0e10 1 idiv", T},
        {"4.0 1.0 bitshift 6.0 3 and 5.0 3.0 xor 4.0 1 or", "i8 i2 i6 i5"},
        {"0.5 3 or", T},
        {"0 1 atan", "r0"},
        {"1 0 atan", "r90"},
        {"-1 0 atan", "r270"},
        {"0 0 atan", R},
        {"2.5 round -2.5 round -2.4 round -2.6 round", "r3 r-2 r-2 r-3"},
        {"3 round", "i3"},
        {"-3.7 cvi 3.7 cvi", "i-3 i3"},
        {"3.0e10 cvi", R},
        {"-1 sqrt", R},
        {"0 ln", R},
        {"0 sqrt", "r0"},
        {"-3.7 truncate -3.7 floor -3.2 ceiling", "r-3 r-4 r-3"},
        {"1 31 bitshift", "i-2147483648"},
        {"-1 -1 bitshift", "i2147483647"},
        {"1 32 bitshift 1 -32 bitshift", "i0 i0"},
        {"-2 0.5 exp", X},
        {"2 -1 exp -2 2 exp", "r0.5 r4"},
        {"true 1 eq", T},
        {"1 1.0 eq 1 2 ne true true eq", "true true true"},
        {"5 not true not", "i-6 false"},
        {"5.0 not", "i-6"},
        {"5.5 not", T},
        {"3 4 and true false or 5 3 xor", "i0 true i6"},
        {"true 1 and", T},
        {"1 2 lt 2 2 le 1 2 gt 2 2 ge", "true true false true"},
        {"1 2 3 3 1 roll", "i3 i1 i2"},
        {"1 2 3 3 -1 roll", "i2 i3 i1"},
        {"1 2 3 3 4 roll", "i3 i1 i2"},
        {"1 2 3 0 5 roll", "i1 i2 i3"},
        {"1 2 3 4 1 roll", U},
        {"1 2 3 -1 1 roll", R},
        {"1 2 3 0 index 1 2 3 2 index", "i1 i2 i3 i3 i1 i2 i3 i1"},
        {"1 2 3 -1 index", U},
        {"1 2 3 3 index", U},
        {"1 2 3 2 copy", "i1 i2 i3 i2 i3"},
        {"1 2 0 copy", "i1 i2"},
        {"1 2 -1 copy", R},
        {"1 2 1.0 copy", T},
        {"add", U},
        {"1 exch", U},
        {"1 { 2 } if", T},
        {"1 2 lt { 10 } { 20 } ifelse", "i10"},
        {"2 1 lt { 10 } { 20 } ifelse", "i20"},
        {"1 dup pop dup exch", "i1 i1"},
        {"1 1 60 { dup } repeat", "PDL::ERR_PS_STRUCTURE"},
        // The stack holds at most 100 operands; copy cannot double past it.
        {"1 2 3 4 5 6 7 8 9 10 10 copy 20 copy 40 copy 80 copy", O},
        {"1 2 3 4 5 6 7 8 9 10 10 copy 20 copy 30 copy 30 copy 1", O},
    };
    // Streams the program into the message, since all rows fail at this same line.
    for (const auto& c : cases)
        EXPECT_EQ(c.second, RunProgram(c.first)) << c.first;
}

TEST_F(PSCalculator, AsRealOfABoolean)
{
    PSOperand b;
    // Only the kind is set, because the conversion has to be refused whatever the value is.
    b.Kind = PSOperand::Boolean;
    try {
        b.AsReal();
        // Reached only if AsReal returns, so a conversion that silently succeeds fails the test.
        FAIL();
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ("PDL::ERR_PS_TYPE_CHECK", errors.back().GetCode());
        EXPECT_EQ(L"2", errors.back().GetData(0));
    }
}

TEST_F(PSCalculator, TypeFourFunctions)
{
    Functions functions;
    // Outputs are the topmost operands, clipped to the Range.
    const ADP::FunctionPtr two = Calculator("[0 1]", "[0 10 0 10]", "{ 5 6 7 }");
    std::vector<double> out;
    functions.Execute(two, {0.5}, out);
    // The stack ends as 0.5 5 6 7, with the input at the bottom; two outputs take 6 and 7, and the
    // surplus below is no error.
    EXPECT_EQ((std::vector<double>{6, 7}), out);
    // Popping the input leaves one operand for two outputs, which is a structure error rather than
    // a stack underflow.
    EXPECT_EQ("PDL::ERR_PS_STRUCTURE",
              ColorTesting::LastCode([&] { functions.Execute(Calculator("[0 1]", "[0 1 0 1]", "{ pop 1 }"), {0.5}, out); }));
    // A boolean left on top is not converted to a number for the output.
    EXPECT_EQ("PDL::ERR_PS_TYPE_CHECK",
              ColorTesting::LastCode([&] { functions.Execute(Calculator("[0 1]", "[0 1]", "{ pop true }"), {0.5}, out); }));
    // Inputs are clipped to the Domain and pushed as reals.
    EXPECT_EQ(0.25, functions.Execute(Calculator("[0 0.5]", "[0 1]", "{ 2 div }"), std::vector<double>{0.9}));
    // Program errors surface even for a count-only call with capacity.
    double in = 0, res = 0;
    // Uses the pointer form with one input and room for one output, so the error comes from the
    // unknown name and not from the buffer size.
    EXPECT_EQ("PDL::ERR_PS_SYNTAX",
              ColorTesting::LastCode([&] { functions.Execute(Calculator("[0 1]", "[0 1]", "{ foo }"), &in, 1, &res, 1); }));
}

} // namespace QVT_UNITY_ID
