#pragma once
#include <string>

namespace Talvorennick {
namespace CEL {

// The name CPPErrorInfo gives a standard exception class, for a class known
// by its mangled type name only (as typeid(...).name() gives it, for an
// exception caught in code that hands on plain data); "" when it is none of
// the standard classes.
std::string StandardExceptionName(const char* typeName);

} // namespace CEL
} // namespace Talvorennick
