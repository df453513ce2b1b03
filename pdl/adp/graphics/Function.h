#pragma once
// A PDF function of type 0 (sampled), 2 (exponential interpolation), 3
// (stitching) or 4 (PostScript calculator): a dictionary (types 2 and 3) or a
// stream (types 0 and 4). One class holds the entries of all four types;
// FunctionType says which are meaningful. Nothing here evaluates: the sample
// table and the calculator program are the stream's data (m_Data), decoded on
// first read and never looked into here.
//
// Reading checks the counts of the arrays against one another and fills the
// defaults of the optional entries (Encode and Decode of a sampled function,
// C0 and C1). An optional value that does not fit (an Order of 2, an Encode of
// the wrong length) leaves its member at the default or empty and is written
// back as read.
#include <cstdint>
#include <vector>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Function : public TypedDictionaryOrStream<Function> {
    PDL_ADP_TYPED(Function)

    // The values are the PDF type numbers.
    enum class FunctionType : std::int32_t { Sampled = 0, Exponential = 2, Stitching = 3, PostScriptCalculator = 4 };

    // An empty function of the type: a stream for types 0 and 4, a dictionary
    // for the others. The type is not checked. (The default constructor makes
    // an exponential one.)
    explicit Function(enum FunctionType type);

    // Read first; a dictionary for types 2 and 3, a stream for 0 and 4, else
    // "PDL::ERR_PDF_SYNTAX". The member hides the type's name: elsewhere the
    // type is written `enum Function::FunctionType`.
    enum FunctionType FunctionType = FunctionType::Exponential;
    // 2 x m values, m > 0: the minimum and maximum of each input.
    std::vector<double> Domain;
    // 2 x n values; required for types 0 and 4, empty when absent.
    std::vector<double> Range;
    // Sampled: m sizes; Encode is 0 and Size[i] - 1 per input when absent and
    // Decode a copy of Range; either is empty when given with a length other
    // than 2 x m, respectively 2 x n.
    std::vector<std::uint32_t> Size;
    std::uint8_t BitsPerSample = 1;
    // 1 (linear) or 3 (cubic).
    std::uint8_t Order = 1;
    std::vector<double> Encode;
    std::vector<double> Decode;
    // Exponential: C0 is [0] when absent, empty when given with a length
    // other than n (n > 0); C1 is [1] when absent, empty when given with a
    // length other than that of a non-empty C0.
    std::vector<double> C0;
    std::vector<double> C1;
    double N = 1;
    // Stitching: k > 0 functions (an element that is none keeps an empty
    // place), k - 1 bounds and 2 x k encode values.
    Array<Memory::SwapablePtr<Function> > Functions;
    std::vector<double> Bounds;
    std::vector<double> StitchingEncode;
};

typedef Function::Ptr FunctionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
