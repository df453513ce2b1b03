#pragma once
// The PostScript calculator of type 4 functions: the lexer, the compiler
// into a tree of operators and the interpreter over an operand stack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The operand stack never holds more than this many operands (the
// implementation limit of calculator programs); the evaluator reserves it.
const std::size_t kPSStackLimit = 100;
// Procedures nest at most this deep.
const std::size_t kPSNestingLimit = 100;

// One value of the stack or literal of a program. Only the field of the
// kind carries meaning; the others hold 0, 0.0 and false.
struct PSOperand {
    enum Kinds : std::int32_t { Integer = 0, Real = 1, Boolean = 2 };

    std::int32_t Kind = Integer;
    std::int32_t IntValue = 0;
    double RealValue = 0.0;
    bool BoolValue = false;

    // An integer or a real as a double; a boolean: "PDL::ERR_PS_TYPE_CHECK"
    // with the kind.
    double AsReal() const;
};

// One step of a compiled program: an operator code 0 to 40 (40 pushes the
// operand); "if" (32) and "ifelse" (33) own their procedures.
struct PSOperator {
    std::int32_t Code = 40;
    PSOperand Operand;
    std::vector<PSOperator> FirstProc;
    std::vector<PSOperator> SecondProc;
};

// Cuts the program text into lexes; never fails.
void StringToLexes(const std::string& text, std::vector<std::string>& lexes);
// Compiles the lexes from `position` on up to the "}" closing the current
// level, appending to `ops`; `position` is left on that "}". Errors:
// "PDL::ERR_PS_STRUCTURE", "PDL::ERR_PS_SYNTAX", "CEL::wrongParam".
void LexesToOps(const std::vector<std::string>& lexes, std::size_t& position, std::vector<PSOperator>& ops);
// Runs a program on the stack (its back is the top).
void ExecuteOps(const std::vector<PSOperator>& ops, std::vector<PSOperand>& stack);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
