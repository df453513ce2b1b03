#pragma once
// The position among a C function's parameters (1 for the first) of the
// argument that a failed check tests, so that its error entry can name it.
// The parameter names are those of the public header, in a table generated
// from it at build time.
#include <cstddef>
#include <cstdint>

namespace Talvorennick {
namespace QVT {

// The function's name and its parameters' names (separated by single
// blanks), as offsets in kParameterText of texts ended by a zero byte: the
// table holds no pointer for the loader to relocate at every start.
struct FunctionParameters {
    std::uint32_t function;
    std::uint32_t names;
};

extern const char kParameterText[];
// Sorted by function name.
extern const FunctionParameters kFunctionParameters[];
extern const std::size_t kFunctionParametersCount;

// The position of the parameter `name` of the C function whose signature text
// is `function` (the compiler's pretty-function text); 0 when there is none.
int ParameterPosition(const char* function, const char* name);

// The position of the one parameter that the C text of a check names; 0
// when it names none or several (a check of several arguments at once).
// Names behind ".", "->" or "::" are members, not parameters.
int CheckedPosition(const char* function, const char* condition);

} // namespace QVT
} // namespace Talvorennick
