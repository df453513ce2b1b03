// Lexing and compiling of calculator programs.
#include <cstring>
#include <limits>

#include "CEL/NumberParsing.h"
#include "pdl/dal/functions/PSCalculator.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The operator lexes in code order; codes 32 and 33 ("if", "ifelse") are
// handled by the compiler's procedure states.
const char* const kOperatorLexes[] = {"abs",  "add",    "atan",     "ceiling", "cos",  "cvi",   "cvr",
                                      "div",  "exp",    "floor",    "idiv",    "ln",   "log",   "mod",
                                      "mul",  "neg",    "round",    "sin",     "sqrt", "sub",   "truncate",
                                      "and",  "bitshift", "eq",     "ge",      "gt",   "le",    "lt",
                                      "ne",   "not",    "or",       "xor",     "if",   "ifelse", "copy",
                                      "dup",  "exch",   "index",    "pop",     "roll"};
// The place of a lex in the table is its code, and the interpreter switches on the same numbers,
// so an entry that moves here must move there as well.
const std::int32_t kIf = 32;
const std::int32_t kIfElse = 33;
// It equals the number of table entries, so it also ends the search in OperatorCode; no lex spells
// it.
const std::int32_t kPush = 40;

bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Gives the table index, for example 14 for "mul", or -1, which sends the lex on to the boolean
// and number branches of Compile.
int OperatorCode(const std::string& lex)
{
    for (int code = 0; code < kPush; ++code)
        if (code != kIf && code != kIfElse && lex == kOperatorLexes[code])
            return code;
    return -1;
}

// Makes a literal of a lex that is no brace, operator or boolean. The '#' test has to come first,
// because the digits of a radix number may contain an "E": "16#1E" is the integer 30, not a real.
PSOperand ParseNumber(const std::string& lex)
{
    PSOperand operand;
    const std::string::size_type hash = lex.find('#');
    if (hash != std::string::npos) {
        // Empty parts fail in the conversion with "CEL::wrongParam".
        int radix = 0;
        // The radix itself is read as decimal; 36 is the most that ten digits and 26 letters can
        // express.
        if (!CEL::Str2Int(lex.substr(0, hash), true, 10, radix) || radix < 2 || radix > 36)
            PDL_THROW(PDL::ERR_PS_SYNTAX);
        int value = 0;
        if (!CEL::Str2Int(lex.substr(hash + 1), true, radix, value))
            PDL_THROW(PDL::ERR_PS_SYNTAX);
        operand.Kind = PSOperand::Integer;
        operand.IntValue = value;
        return operand;
    }
    if (lex.find_first_of(".eE") != std::string::npos) {
        std::string text = lex;
        // "4." is converted as "4" but stays a real, since the branch was chosen by the full lex.
        if (text.back() == '.')
            text.pop_back();
        double value = 0;
        if (!CEL::Str2Double(text, true, value))
            PDL_THROW(PDL::ERR_PS_SYNTAX);
        operand.Kind = PSOperand::Real;
        operand.RealValue = value;
        return operand;
    }
    // A decimal integer: only a sign and digits; beyond 32 bits it is a real.
    std::size_t digits = lex[0] == '+' || lex[0] == '-' ? 1 : 0;
    // A lone sign fails here, and so does a lex with a foreign character, such as "12a" or an
    // unknown operator like "foo".
    if (digits == lex.size() || lex.find_first_not_of("0123456789", digits) != std::string::npos)
        PDL_THROW(PDL::ERR_PS_SYNTAX);
    double value = 0;
    if (!CEL::Str2Double(lex, true, value))
        PDL_THROW(PDL::ERR_PS_SYNTAX);
    // A double holds every 32-bit integer exactly, so neither the test nor the cast loses
    // anything: "2147483647" stays an integer, "2147483648" becomes the real 2147483648.0.
    if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
        operand.Kind = PSOperand::Integer;
        operand.IntValue = static_cast<std::int32_t>(value);
    } else {
        operand.Kind = PSOperand::Real;
        operand.RealValue = value;
    }
    return operand;
}

// Compiles one procedure level and calls itself for each nested one. In "{ dup 0 lt { neg } if }"
// the outer call appends dup, 0, lt and one "if" operator, whose FirstProc the inner call fills
// with neg.
void Compile(const std::vector<std::string>& lexes, std::size_t& position, std::vector<PSOperator>& ops,
             std::size_t depth)
{
    // The outermost level has depth 0; the limit also bounds the recursion here and, for compiled
    // programs, in Run.
    if (depth > kPSNestingLimit)
        PDL_THROW(PDL::ERR_PS_STRUCTURE);
    // Counts the procedures read that still wait for their "if" or "ifelse".
    enum { None, OneProc, TwoProcs } state = None;
    for (; position < lexes.size(); ++position) {
        const std::string& lex = lexes[position];
        if (lex == "{") {
            // Only the brace that opens the whole program can stand at position 0; nested calls
            // start behind a brace.
            if (position == 0)
                continue;
            if (state == None) {
                // The operator is created before its keyword is known and taken for an "if";
                // "ifelse" corrects the code later.
                ops.emplace_back();
                ops.back().Code = kIf;
                ops.back().Operand.Kind = PSOperand::Boolean;
                ++position;
                // The nested call appends to FirstProc and not to `ops`, so the reference stays
                // valid. It returns on the closing brace, which the loop increment then steps
                // over.
                Compile(lexes, position, ops.back().FirstProc, depth + 1);
                state = OneProc;
            } else if (state == OneProc) {
                ++position;
                // Nothing can have been appended since the first procedure, so the last operator
                // is still the one it belongs to.
                Compile(lexes, position, ops.back().SecondProc, depth + 1);
                state = TwoProcs;
            } else {
                PDL_THROW(PDL::ERR_PS_STRUCTURE);
            }
            continue;
        }
        if (lex == "if") {
            if (state != OneProc)
                PDL_THROW(PDL::ERR_PS_STRUCTURE);
            state = None;
            continue;
        }
        if (lex == "ifelse") {
            if (state != TwoProcs)
                PDL_THROW(PDL::ERR_PS_STRUCTURE);
            ops.back().Code = kIfElse;
            state = None;
            continue;
        }
        // After a procedure only another one or its keyword may follow; even a closing brace is an
        // error, so no operator is left without its keyword.
        if (state != None)
            PDL_THROW(PDL::ERR_PS_STRUCTURE);
        if (lex == "}")
            return;
        PSOperator op;
        const int code = OperatorCode(lex);
        if (code >= 0) {
            op.Code = code;
            op.Operand.Kind = PSOperand::Boolean;
        } else if (lex == "true" || lex == "false") {
            op.Code = kPush;
            op.Operand.Kind = PSOperand::Boolean;
            op.Operand.BoolValue = lex == "true";
        } else {
            op.Code = kPush;
            op.Operand = ParseNumber(lex);
        }
        ops.push_back(op);
    }
    // The lexes ran out before the closing brace of this level, which includes an empty program.
    PDL_THROW(PDL::ERR_PS_STRUCTURE);
}

} // namespace

// Braces are lexes of their own even without white space around them: "{2 mul}" gives "{", "2",
// "mul" and "}". No lex is empty, which ParseNumber relies on when it reads the first character.
void StringToLexes(const std::string& text, std::vector<std::string>& lexes)
{
    lexes.clear();
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsWhite(text[i]))
            ++i;
        if (i == text.size())
            return;
        if (text[i] == '{' || text[i] == '}') {
            lexes.emplace_back(1, text[i++]);
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !IsWhite(text[i]) && text[i] != '{' && text[i] != '}')
            ++i;
        lexes.push_back(text.substr(start, i - start));
    }
}

// Operators are appended as they are compiled, so after an error `ops` holds the part before it.
void LexesToOps(const std::vector<std::string>& lexes, std::size_t& position, std::vector<PSOperator>& ops)
{
    Compile(lexes, position, ops, 0);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
