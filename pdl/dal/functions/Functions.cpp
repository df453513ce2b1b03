/*
 * Evaluates PDF functions of four kinds: sampled tables, exponential interpolation, stitching and
 * PostScript calculators. The public Execute overloads lead to ExecuteIn, which checks the
 * arguments, works out the output count and hands over to an Evaluator for the function's kind.
 * Inputs form a flat array of tuples, m values each, and the results lie in the same order with n
 * values per tuple. Stitching calls ExecuteIn again for its sub-functions and passes on the chain
 * of functions in progress, which is how loops and deep nesting are refused.
 */
#include "pdl/dal/functions/Functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/functions/PSCalculator.h"
#include "pdl/dal/ReadBits.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Function> FunctionPtr;
typedef enum ADP::Function::FunctionType FunctionType;

// Stitching functions nest; a file can make one contain itself. The chain of
// functions being evaluated is kept to refuse a loop, and its length bounded.
const std::size_t kMaxNesting = 32;
// Used as a stack: Enter pushes, and the caller pops on normal completion. An exception leaves its
// entries behind, which does no harm because each public call starts a chain of its own.
typedef std::vector<const void*> Chain;
// At this bound one output value already takes up to 2^16 = 65536 sample reads per tuple.
const std::size_t kMaxSampledInputs = 16;

// NaN passes through unchanged, as the comparisons leave it.
double Clip(double v, double lo, double hi)
{
    // The upper bound is applied last, so reversed bounds give `hi`: Clip(5, 10, 0) is 0.
    return std::min(hi, std::max(lo, v));
}

void Enter(Chain& chain, const FunctionPtr& function)
{
    const void* ref = function.GetRef();
    // Only functions still in progress are in the chain, so the same function may serve twice side
    // by side, but not inside itself.
    if (chain.size() >= kMaxNesting || std::find(chain.begin(), chain.end(), ref) != chain.end())
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    chain.push_back(ref);
}

// The output count n: pairs in /Range for tables and calculators, the length of C0 for
// exponentials, and the count of the first sub-function for stitching. The other sub-functions are
// not looked at here.
std::size_t FuncN(const FunctionPtr& function, Chain& chain)
{
    if (function.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const ADP::Function* f = function.operator->();
    switch (f->FunctionType) {
    case FunctionType::Sampled:
    case FunctionType::PostScriptCalculator:
        return f->Range.size() / 2;
    case FunctionType::Exponential:
        return f->C0.size();
    case FunctionType::Stitching: {
        if (f->Functions.empty())
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        Enter(chain, function);
        const std::size_t n = FuncN(f->Functions[0], chain);
        // Popped again because ExecuteIn counts the outputs first and then enters the same
        // function itself; an entry left here would look like a loop.
        chain.pop_back();
        return n;
    }
    }
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(f->FunctionType));
}

// The evaluation of one call: the function is pinned by the caller.
class Evaluator {
public:
    Evaluator(const ADP::Function& f, std::size_t n, Chain& chain) : m_F(f), m_N(n), m_Chain(chain) {}

    void Sampled(const double* in, std::size_t tuples, double* out) const;
    void Exponential(const double* in, std::size_t tuples, double* out) const;
    void Stitching(const double* in, std::size_t tuples, double* out) const;
    void Calculator(const double* in, std::size_t tuples, double* out) const;

private:
    double SampledValue(std::size_t dim, std::uint64_t bit, std::size_t k) const;
    void CheckOneInputAndRange() const;

    const ADP::Function& m_F;
    const std::size_t m_N;
    // Shared with the caller, not copied, so that nested calls see the functions already entered.
    Chain& m_Chain;
    // Working state of a sampled function.
    mutable std::vector<std::uint32_t> m_Lo, m_Hi;
    mutable std::vector<double> m_Frac;
    mutable std::vector<std::uint64_t> m_Stride;
    mutable double m_Max = 0;
};

std::size_t ExecuteIn(const FunctionPtr& function, const double* inputs, std::size_t inputCount, double* outputs,
                      std::size_t capacity, Chain& chain);

// Interpolates linearly along one input after another, from the last input down to input 0, where
// samples are read. `bit` is the offset gathered so far. With sizes {2, 2}, one output and 8 bits,
// input 1 picks bits 0 and 16, and input 0 adds 0 or 8 to each, giving the four corners 0, 8, 16
// and 24.
double Evaluator::SampledValue(std::size_t dim, std::uint64_t bit, std::size_t k) const
{
    const std::uint64_t bps = m_F.BitsPerSample;
    const std::uint64_t step = m_Stride[dim] * bps;
    const std::uint64_t pLo = bit + m_Lo[dim] * step;
    const std::uint64_t pHi = bit + m_Hi[dim] * step;
    double vLo, vHi;
    if (dim == 0) {
        const unsigned char* data = reinterpret_cast<const unsigned char*>(m_F.m_Data.Get().data());
        // Maps the raw sample to the output's Decode interval: 51 of 255 with Decode 0 to 1 gives
        // 0.2.
        const double d0 = m_F.Decode[2 * k], d1 = m_F.Decode[2 * k + 1];
        vLo = (d1 - d0) * ReadBits(data, pLo, pLo + bps) / m_Max + d0;
        // A position right on a sample needs no upper neighbour, which saves the read here and a
        // whole branch of the recursion below.
        vHi = m_Hi[dim] == m_Lo[dim] ? vLo : (d1 - d0) * ReadBits(data, pHi, pHi + bps) / m_Max + d0;
    } else {
        vLo = SampledValue(dim - 1, pLo, k);
        vHi = m_Hi[dim] == m_Lo[dim] ? vLo : SampledValue(dim - 1, pHi, k);
    }
    return (vHi - vLo) * m_Frac[dim] + vLo;
}

void Evaluator::Sampled(const double* in, std::size_t tuples, double* out) const
{
    const ADP::Function& f = m_F;
    const std::size_t m = f.Domain.size() / 2;
    const std::uint32_t bps = f.BitsPerSample;
    // Each output reads up to 2^m samples: the inputs are bounded.
    if (m > kMaxSampledInputs || bps == 0 || bps > 32 || f.Size.size() != m || f.Encode.size() < 2 * m || f.Decode.size() < 2 * m_N ||
        f.Range.size() < 2 * m_N)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    // The table must hold every sample its sizes promise (in bits, checked).
    std::uint64_t points = 1;
    for (std::uint32_t size : f.Size) {
        // Divides before multiplying, so the product of the sizes cannot wrap round and pass the
        // check below with a small value.
        if (size == 0 || points > std::numeric_limits<std::uint64_t>::max() / size)
            PDL_THROW(PDL::ERR_PDF_STRUCTURE);
        points *= size;
    }
    const std::uint64_t perPoint = static_cast<std::uint64_t>(m_N) * bps;
    const std::uint64_t available = static_cast<std::uint64_t>(f.m_Data.Get().size()) * 8;
    // Samples are packed without padding. Sizes {4, 4} with 3 outputs of 8 bits need 16 points of
    // 24 bits: 48 bytes allow 384 / 24 = 16 points and pass, 47 bytes allow 15 and throw. ReadBits
    // relies on this check, as SampledValue makes none.
    if (perPoint != 0 && points > available / perPoint)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE, static_cast<unsigned long long>(f.m_Data.Get().size()));
    // The largest sample value, 255 for 8 bits. It is computed as a double because 32 bits are
    // allowed, and a 32-bit shift by 32 would be undefined.
    m_Max = std::ldexp(1.0, static_cast<int>(bps)) - 1;
    m_Lo.assign(m, 0);
    m_Hi.assign(m, 0);
    m_Frac.assign(m, 0);
    m_Stride.assign(m, 0);
    // Strides count samples, with the first input varying fastest: sizes {4, 5} and 3 outputs give
    // strides 3 and 12.
    for (std::size_t j = 0; j < m; ++j)
        m_Stride[j] = j == 0 ? m_N : m_Stride[j - 1] * f.Size[j - 1];
    for (std::size_t t = 0; t < tuples; ++t) {
        for (std::size_t j = 0; j < m; ++j) {
            const double lo = f.Domain[2 * j], hi = f.Domain[2 * j + 1];
            const double x = Clip(in[t * m + j], lo, hi);
            // Turns the input into a position in the table and holds it within 0 and size - 1, so
            // both neighbours exist. With domain 0 to 1, Encode 0 to 3 and size 4, the input 0.5
            // lands at 1.5: samples 1 and 2, fraction 0.5.
            double e = Clip(Interpolate(x, lo, hi, f.Encode[2 * j], f.Encode[2 * j + 1]), 0, f.Size[j] - 1.0);
            // A NaN input or a zero-width domain gives no position: take the first sample.
            if (std::isnan(e))
                e = 0;
            m_Lo[j] = static_cast<std::uint32_t>(std::floor(e));
            m_Hi[j] = static_cast<std::uint32_t>(std::ceil(e));
            m_Frac[j] = e - m_Lo[j];
        }
        for (std::size_t k = 0; k < m_N; ++k) {
            // The outputs of one point lie side by side, so output k starts k samples into the
            // table.
            const double v = m == 0 ? 0 : SampledValue(m - 1, static_cast<std::uint64_t>(bps) * k, k);
            out[t * m_N + k] = Clip(v, f.Range[2 * k], f.Range[2 * k + 1]);
        }
    }
}

// Shared by the two kinds that take exactly one input. /Range is optional for them, but if present
// it must have a pair per output, as the clipping indexes it by output.
void Evaluator::CheckOneInputAndRange() const
{
    if (m_F.Domain.size() / 2 != 1)
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (!m_F.Range.empty() && m_F.Range.size() / 2 != m_N)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE, static_cast<unsigned long long>(m_F.Range.size()));
}

void Evaluator::Exponential(const double* in, std::size_t tuples, double* out) const
{
    const ADP::Function& f = m_F;
    CheckOneInputAndRange();
    // C0 needs no check, because its length is what FuncN returned as m_N.
    if (f.C1.size() < m_N)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    for (std::size_t t = 0; t < tuples; ++t) {
        const double x = Clip(in[t], f.Domain[0], f.Domain[1]);
        // Tested on the clipped input: a negative base has no real power for a fractional
        // exponent, and zero to a negative exponent would divide by zero.
        if ((x < 0 && std::floor(f.N) != f.N) || (x == 0 && f.N < 0))
            PDL_THROW(PDL::ERR_WRONG_PARAM);
        const double p = std::pow(x, f.N);
        for (std::size_t k = 0; k < m_N; ++k) {
            // Runs from C0 to C1 along x^N: with C0 = 0, C1 = 1 and N = 2, the input 0.5 gives
            // 0.25.
            double v = f.C0[k] + p * (f.C1[k] - f.C0[k]);
            if (!f.Range.empty())
                v = Clip(v, f.Range[2 * k], f.Range[2 * k + 1]);
            out[t * m_N + k] = v;
        }
    }
}

void Evaluator::Stitching(const double* in, std::size_t tuples, double* out) const
{
    const ADP::Function& f = m_F;
    CheckOneInputAndRange();
    const std::size_t k = f.Functions.size();
    if (k == 0 || f.Bounds.size() != k - 1 || f.StitchingEncode.size() != 2 * k)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    const double d0 = f.Domain[0], d1 = f.Domain[1];
    // Puts the domain's ends around the k - 1 inner bounds, so sub-domain i always runs from
    // bound(i) to bound(i + 1).
    auto bound = [&](std::size_t i) { return i == 0 ? d0 : i == k ? d1 : f.Bounds[i - 1]; };
    for (std::size_t t = 0; t < tuples; ++t) {
        // The clipped input is the position in the sub-domains: no rescaling by the domain.
        const double x = Clip(in[t], d0, d1);
        std::size_t i = 0;
        for (; i < k; ++i) {
            const double lo = bound(i), hi = bound(i + 1);
            // Sub-domains are half open, except that the last includes its end; otherwise an input
            // equal to d1 would belong nowhere. With domain 0 to 1 and one bound at 0.5, the input
            // 0.5 goes to the second function.
            if (lo <= x && (i + 1 == k ? x <= d1 : x < hi))
                break;
        }
        // A reversed domain can lead here: for 1 to 0 with a single function, the clipped input is
        // 0, which lies below the lower end 1.
        if (i == k)
            PDL_THROW(PDL::ERR_WRONG_PARAM);
        const double lo = bound(i), hi = bound(i + 1);
        const double e0 = f.StitchingEncode[2 * i], e1 = f.StitchingEncode[2 * i + 1];
        // A zero-width sub-domain maps to the start of its encoding.
        const double xe = hi == lo ? e0 : Interpolate(x, lo, hi, e0, e1);
        // Writes straight into this tuple's slots. The capacity m_N makes a sub-function with more
        // outputs than the first throw, and the single value makes one with several inputs throw.
        ExecuteIn(f.Functions[i], &xe, 1, out + t * m_N, m_N, m_Chain);
        if (!f.Range.empty())
            for (std::size_t j = 0; j < m_N; ++j)
                out[t * m_N + j] = Clip(out[t * m_N + j], f.Range[2 * j], f.Range[2 * j + 1]);
    }
}

void Evaluator::Calculator(const double* in, std::size_t tuples, double* out) const
{
    const ADP::Function& f = m_F;
    const std::size_t m = f.Domain.size() / 2;
    if (f.Range.size() < 2 * m_N)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    std::vector<std::string> lexes;
    StringToLexes(f.m_Data.Get(), lexes);
    std::vector<PSOperator> program;
    std::size_t position = 0;
    // The program is parsed once and then run for each tuple.
    LexesToOps(lexes, position, program);
    std::vector<PSOperand> stack;
    for (std::size_t t = 0; t < tuples; ++t) {
        // Each tuple starts with just its own inputs on the stack, the first input deepest.
        stack.clear();
        stack.reserve(kPSStackLimit);
        for (std::size_t j = 0; j < m; ++j) {
            PSOperand operand;
            operand.Kind = PSOperand::Real;
            operand.RealValue = Clip(in[t * m + j], f.Domain[2 * j], f.Domain[2 * j + 1]);
            stack.push_back(operand);
        }
        ExecuteOps(program, stack);
        if (stack.size() < m_N)
            PDL_THROW(PDL::ERR_PS_STRUCTURE);
        // The results are the topmost n operands and anything deeper is ignored: a stack of 0.2,
        // 0.7, 0.9 with n = 2 yields 0.7 and 0.9.
        const std::size_t base = stack.size() - m_N;
        for (std::size_t k = 0; k < m_N; ++k)
            out[t * m_N + k] = Clip(stack[base + k].AsReal(), f.Range[2 * k], f.Range[2 * k + 1]);
    }
}

std::size_t ExecuteIn(const FunctionPtr& function, const double* inputs, std::size_t inputCount, double* outputs,
                      std::size_t capacity, Chain& chain)
{
    if (!outputs || !inputs || function.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Held until the return, since `f` and the evaluator refer to the function's data while nested
    // calls run.
    ADP::Memory::AutoLockPtr pin(function);
    const ADP::Function& f = *function.operator->();
    const std::size_t m = f.Domain.size() / 2;
    if (m == 0)
        PDL_THROW(PDL::ERR_PDF_STRUCTURE);
    // Only whole tuples are accepted: with m = 2, six values make three tuples and seven throw. No
    // values at all make zero tuples.
    if (inputCount % m != 0)
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(inputCount));
    const std::size_t tuples = inputCount / m;
    const std::size_t n = FuncN(function, chain);
    if (n != 0 && tuples > std::numeric_limits<std::size_t>::max() / n)
        PDL_THROW(PDL::ERR_WRONG_PARAM, static_cast<unsigned long long>(inputCount));
    const std::size_t result = n * tuples;
    // Zero capacity asks for the number of results and evaluates nothing. Even then, both pointers
    // must be non-null.
    if (capacity == 0)
        return result;
    if (capacity < result)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(capacity));
    Enter(chain, function);
    const Evaluator evaluator(f, n, chain);
    // Needs no default case, as FuncN has already thrown for any other type.
    switch (f.FunctionType) {
    case FunctionType::Sampled:
        evaluator.Sampled(inputs, tuples, outputs);
        break;
    case FunctionType::Exponential:
        evaluator.Exponential(inputs, tuples, outputs);
        break;
    case FunctionType::Stitching:
        evaluator.Stitching(inputs, tuples, outputs);
        break;
    case FunctionType::PostScriptCalculator:
        evaluator.Calculator(inputs, tuples, outputs);
        break;
    }
    chain.pop_back();
    return result;
}

} // namespace

std::size_t GetFuncM(const FunctionPtr& function)
{
    if (function.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    const ADP::Function* f = function.operator->();
    switch (f->FunctionType) {
    case FunctionType::Sampled:
    case FunctionType::PostScriptCalculator:
        return f->Domain.size() / 2;
    case FunctionType::Exponential:
    // Returns 1 without looking at the domain; a domain of another size is refused when the
    // function is evaluated.
    case FunctionType::Stitching:
        return 1;
    }
    PDL_THROW(PDL::ERR_INCONSISTENCY, static_cast<int>(f->FunctionType));
}

std::size_t GetFuncN(const FunctionPtr& function)
{
    Chain chain;
    return FuncN(function, chain);
}

// Does not clip, so x outside the interval extrapolates, and xmin == xmax divides by zero, which
// is why Stitching tests for that first. Interpolate(5, 0, 10, 100, 200) is 150.
double Interpolate(double x, double xmin, double xmax, double ymin, double ymax)
{
    return ((x - xmin) * (ymax - ymin)) / (xmax - xmin) + ymin;
}

std::size_t Functions::Execute(const FunctionPtr& function, const double* inputs, std::size_t inputCount,
                               double* outputs, std::size_t capacity) const
{
    Chain chain;
    return ExecuteIn(function, inputs, inputCount, outputs, capacity, chain);
}

void Functions::Execute(const FunctionPtr& function, const std::vector<double>& inputs,
                        std::vector<double>& outputs) const
{
    // Happens before the inputs are read, so `inputs` and `outputs` must be different vectors.
    outputs.clear();
    if (function.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    // Room for one tuple only. Inputs for two tuples of a function with 3 outputs need 6 places
    // and throw ERR_SMALL_BUFFER.
    outputs.resize(GetFuncN(function), 0.0);
    // An empty output has no storage; the count check still runs.
    double none = 0;
    Execute(function, inputs.data() ? inputs.data() : &none, inputs.size(),
            outputs.empty() ? &none : outputs.data(), outputs.size());
}

double Functions::Execute(const FunctionPtr& function, const std::vector<double>& inputs) const
{
    if (function.IsEmpty())
        PDL_THROW(PDL::ERR_WRONG_PARAM);
    if (GetFuncN(function) != 1)
        PDL_THROW(PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION);
    double value = 0.0;
    double none = 0;
    // Capacity 1 again allows a single tuple. Empty inputs get the address of `none` to pass the
    // null check, make zero tuples and leave the result at 0.
    Execute(function, inputs.data() ? inputs.data() : &none, inputs.size(), &value, 1);
    return value;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
