#pragma once
// The evaluator of PDF functions (sampled, exponential, stitching and
// PostScript calculator) over flat arrays of input tuples.
#include <cstddef>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Function;
} // namespace ADP

namespace DAL {

// Inputs per tuple: half the Domain for types 0 and 4, 1 for types 2 and 3.
// Empty handle: "PDL::ERR_WRONG_PARAM"; another type: "PDL::ERR_INCONSISTENCY".
std::size_t GetFuncM(const ADP::Memory::SwapablePtr<ADP::Function>& function);
// Outputs per tuple: half the Range for types 0 and 4, the length of C0 for
// type 2, the outputs of the first sub-function for type 3. Errors as GetFuncM;
// a stitching chain that leads back to itself: "PDL::ERR_PDF_STRUCTURE".
std::size_t GetFuncN(const ADP::Memory::SwapablePtr<ADP::Function>& function);

// ((x - xmin) * (ymax - ymin)) / (xmax - xmin) + ymin.
double Interpolate(double x, double xmin, double xmax, double ymin, double ymax);

class Functions {
public:
    Functions() = default;
    virtual ~Functions() = default;
    Functions(const Functions&) = delete;
    Functions& operator=(const Functions&) = delete;

    // Evaluates the function on each group of m inputs and writes n outputs
    // per group; returns n x groups. A capacity of 0 only returns the count.
    // Null pointers or an empty handle: "PDL::ERR_WRONG_PARAM"; a count that
    // is not a multiple of m: "PDL::ERR_WRONG_PARAM" (the count); a non-zero
    // capacity below the result: "PDL::ERR_SMALL_BUFFER" (the capacity).
    std::size_t Execute(const ADP::Memory::SwapablePtr<ADP::Function>& function, const double* inputs,
                        std::size_t inputCount, double* outputs, std::size_t capacity) const;
    // One tuple; the output is resized to n.
    void Execute(const ADP::Memory::SwapablePtr<ADP::Function>& function, const std::vector<double>& inputs,
                 std::vector<double>& outputs) const;
    // One tuple of a one-output function; n other than 1:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    double Execute(const ADP::Memory::SwapablePtr<ADP::Function>& function, const std::vector<double>& inputs) const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
