#pragma once
// The plain classes whose operands are all numbers (OperatorTable.h), made
// from the values of their operands: the object their checking constructor
// makes of the same operator, without its object-level form.
#include <cstddef>

#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

struct NumbersClass {
    // The numbers in operand order, Count of them.
    Operator* (*Make)(const double* numbers);
    std::size_t Count;
    // In strict mode, the first version that has the operator.
    PDFVersion First;
};

// The class `keyword` spells, by its own keyword or its alias; null for any
// other keyword.
const NumbersClass* FindNumbersClass(const char* keyword, std::size_t length);

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
