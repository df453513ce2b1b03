// The interpreter of compiled calculator programs.
#include <cmath>
#include <cstdint>
#include <limits>

#include "pdl/dal/functions/PSCalculator.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Angles on the stack are in degrees while the C++ functions work in radians; "sin", "cos" and
// "atan" convert with this value.
const double kPSPi = 3.14159265358979;

typedef std::vector<PSOperand> Stack;

// Integer results are computed in 64 bits and brought back here. One that doesn't fit in 32 bits
// becomes a real instead of wrapping: 2147483647 plus 1 gives 2147483648.0.
PSOperand Int(std::int64_t v)
{
    PSOperand o;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        o.Kind = PSOperand::Real;
        o.RealValue = static_cast<double>(v);
    } else {
        // The kind needs no setting, as a new operand is an integer.
        o.IntValue = static_cast<std::int32_t>(v);
    }
    return o;
}

PSOperand PSReal(double v)
{
    PSOperand o;
    o.Kind = PSOperand::Real;
    o.RealValue = v;
    return o;
}

PSOperand Bool(bool v)
{
    PSOperand o;
    o.Kind = PSOperand::Boolean;
    o.BoolValue = v;
    return o;
}

// Must come before Pop, which doesn't check for an empty stack itself. It tests for all operands
// of an operator at once, so an underflow is found before any of them is removed.
void Need(const Stack& stack, std::size_t count)
{
    if (stack.size() < count)
        PDL_THROW(PDL::ERR_PS_STACK_UNDERFLOW);
}

// Keeps the stack within kPSStackLimit. Operators push their results through here, except "copy",
// which tests the limit for its whole group.
void Push(Stack& stack, const PSOperand& operand)
{
    if (stack.size() >= kPSStackLimit)
        PDL_THROW(PDL::ERR_PS_STACK_OVERFLOW);
    stack.push_back(operand);
}

// The caller must have made sure of an entry with Need; taking the back of an empty vector is
// undefined.
PSOperand Pop(Stack& stack)
{
    const PSOperand o = stack.back();
    stack.pop_back();
    return o;
}

bool IsInt(const PSOperand& o) { return o.Kind == PSOperand::Integer; }
bool IsBool(const PSOperand& o) { return o.Kind == PSOperand::Boolean; }

// With booleans ruled out here, the later AsReal calls on these operands can't throw.
void NumberOperands(const PSOperand& a, const PSOperand& b)
{
    if (IsBool(a) || IsBool(b))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
}

// The operand is already off the stack when its kind is tested, so a type error leaves the stack
// one entry shorter.
void UnaryNumber(Stack& stack, PSOperand& x)
{
    Need(stack, 1);
    x = Pop(stack);
    if (IsBool(x))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
}

// The second operand lies on top and is popped first: "7 2 sub" gives a = 7 and b = 2. Swapping
// the two pops would reverse "sub", "div", "atan" and the comparisons.
void BinaryNumbers(Stack& stack, PSOperand& a, PSOperand& b)
{
    Need(stack, 2);
    b = Pop(stack);
    a = Pop(stack);
    NumberOperands(a, b);
}

// An integer, or a real of integral value within 32 bits made one: other
// readers take such reals (the results of "floor", "ceiling", "round" and
// "truncate", which keep their kind) where an integer is wanted.
bool MakeInteger(PSOperand& o)
{
    // An integer passes unchanged, and a boolean is refused.
    if (o.Kind != PSOperand::Real)
        return IsInt(o);
    const double v = o.RealValue;
    // NaN fails the first comparison and an infinity the range test, so the cast below only sees
    // values that fit: 3.0 becomes 3, while 3.5 is left as it is.
    if (!(std::trunc(v) == v && v >= std::numeric_limits<std::int32_t>::min() &&
          v <= std::numeric_limits<std::int32_t>::max()))
        return false;
    o = Int(static_cast<std::int32_t>(v));
    return true;
}

// Both operands hold a valid IntValue afterwards, even if they came as reals: "7.0 2 idiv" works
// on 7 and 2.
void BinaryIntegers(Stack& stack, PSOperand& a, PSOperand& b)
{
    Need(stack, 2);
    b = Pop(stack);
    a = Pop(stack);
    if (!MakeInteger(a) || !MakeInteger(b))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
}

// "eq" and "ne": booleans with booleans, numbers with numbers.
bool Equal(const PSOperand& a, const PSOperand& b)
{
    if (IsBool(a) != IsBool(b))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
    if (IsBool(a))
        return a.BoolValue == b.BoolValue;
    if (IsInt(a) && IsInt(b))
        return a.IntValue == b.IntValue;
    // A mixed pair is compared as doubles, so 1 equals 1.0; a 32-bit integer loses nothing in the
    // conversion.
    return a.AsReal() == b.AsReal();
}

// "lt" 0, "le" 1, "gt" 2, "ge" 3.
bool PSCompare(const PSOperand& a, const PSOperand& b, int relation)
{
    if (IsInt(a) && IsInt(b)) {
        const std::int32_t x = a.IntValue, y = b.IntValue;
        return relation == 0 ? x < y : relation == 1 ? x <= y : relation == 2 ? x > y : x >= y;
    }
    const double x = a.AsReal(), y = b.AsReal();
    return relation == 0 ? x < y : relation == 1 ? x <= y : relation == 2 ? x > y : x >= y;
}

// "and" 0, "or" 1, "xor" 2.
PSOperand Logical(const PSOperand& a, const PSOperand& b, int op)
{
    if (IsBool(a) && IsBool(b))
        return Bool(op == 0 ? a.BoolValue && b.BoolValue : op == 1 ? a.BoolValue || b.BoolValue : a.BoolValue != b.BoolValue);
    // MakeInteger changes its argument, so it works on copies. A boolean paired with a number
    // fails it and ends in the type check.
    PSOperand x = a, y = b;
    if (MakeInteger(x) && MakeInteger(y))
        return Int(op == 0   ? (x.IntValue & y.IntValue)
                   : op == 1 ? (x.IntValue | y.IntValue)
                             : (x.IntValue ^ y.IntValue));
    PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
}

// The cast cuts towards zero and is undefined for values outside 32 bits, so the range has to be
// tested before the call.
std::int32_t RoundDown(double v) { return static_cast<std::int32_t>(v); }

// "atan": the angle of num/den in degrees, in [0, 360).
double Atan(double num, double den)
{
    if (num == 0 && den == 0)
        PDL_THROW(PDL::ERR_PS_RANGE_CHECK);
    // The quadrant comes from the signs of both operands, and atan2 returns negative angles for
    // the lower half: num = -1 and den = 0 give -90, which becomes 270 below.
    double deg = std::atan2(num, den) * 180 / kPSPi;
    if (deg < 0)
        deg += 360;
    // A tiny negative angle rounds up to 360 itself.
    if (deg >= 360)
        deg = 0;
    return deg;
}

// "cvi" of a real: truncated, and it must fit in 32 bits.
std::int32_t ToInteger(double v)
{
    // The fraction goes before the range test, so 2147483647.5 still converts to 2147483647.
    const double t = std::trunc(v);
    // Written as a negated condition so that NaN, which fails both comparisons, is refused too.
    if (!(t >= std::numeric_limits<std::int32_t>::min() && t <= std::numeric_limits<std::int32_t>::max()))
        PDL_THROW(PDL::ERR_PS_RANGE_CHECK);
    return RoundDown(t);
}

// "exp": a negative base takes only whole powers.
double Power(double base, double power)
{
    // Such a power has no real result, and pow would return NaN: -8 to the power 0.5 is refused,
    // -8 to the power 3 gives -512.
    if (base < 0 && std::floor(power) != power)
        PDL_THROW(PDL::ERR_PS_UNDEFINED_RESULT);
    return std::pow(base, power);
}

// "idiv", or "mod" when `remainder` is set.
std::int64_t IntegerDivide(std::int32_t a, std::int32_t b, bool remainder)
{
    // No quotient exists for a zero divisor, nor in 32 bits for INT_MIN / -1
    // (whose remainder is 0; the hardware would trap on both).
    if (b == 0 || (!remainder && a == std::numeric_limits<std::int32_t>::min() && b == -1))
        PDL_THROW(PDL::ERR_PS_UNDEFINED_RESULT);
    // Handled apart because INT_MIN % -1 must not reach the division below; in the quotient case
    // INT_MIN has been refused above.
    if (b == -1)
        return remainder ? 0 : -static_cast<std::int64_t>(a);
    // C++ division cuts towards zero and the remainder takes the sign of the dividend: -7 and 2
    // give the quotient -3 and the remainder -1.
    return remainder ? a % b : a / b;
}

// "bitshift": a logical shift of the 32-bit pattern.
std::int32_t BitShift(std::int32_t value, std::int32_t shift)
{
    // On the unsigned pattern a right shift fills with zeros and a left shift can't overflow: 7
    // shifted by 3 is 56, 142 shifted by -3 is 17, and -1 shifted by -28 is 15.
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    std::uint32_t r = bits;
    // C++ leaves shifts by 32 or more undefined for this type, so they are answered with 0 here.
    // The negation further down is therefore limited to shifts above -32.
    if (shift >= 32 || shift <= -32)
        r = 0;
    else if (shift > 0)
        r = bits << shift;
    else if (shift < 0)
        r = bits >> -shift;
    return static_cast<std::int32_t>(r);
}

// "n copy": the top n entries once more.
void CopyTop(Stack& stack)
{
    Need(stack, 1);
    const PSOperand x = Pop(stack);
    if (!IsInt(x))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
    if (x.IntValue < 0)
        PDL_THROW(PDL::ERR_PS_RANGE_CHECK);
    // The count itself is off the stack by now, so it's neither copied nor counted in the tests
    // that follow.
    const std::size_t n = static_cast<std::size_t>(x.IntValue);
    Need(stack, n);
    if (stack.size() + n > kPSStackLimit)
        PDL_THROW(PDL::ERR_PS_STACK_OVERFLOW);
    // Fixed before the loop because the size grows with each push. With the entries 5 6 and n = 2,
    // `first` is 0 and the result is 5 6 5 6.
    const std::size_t first = stack.size() - n;
    for (std::size_t i = 0; i < n; ++i)
        stack.push_back(stack[first + i]);
}

// "n index": the entry n below the top.
void PushIndexed(Stack& stack)
{
    Need(stack, 1);
    const PSOperand x = Pop(stack);
    if (!IsInt(x))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
    if (x.IntValue < 0 || static_cast<std::size_t>(x.IntValue) >= stack.size())
        PDL_THROW(PDL::ERR_PS_STACK_UNDERFLOW);
    // The index has been popped, so 0 means the entry that was right below it, as with "dup". With
    // the entries 5 6 7 and the index 2, position 3 - 1 - 2 = 0 gives 5.
    Push(stack, stack[stack.size() - 1 - static_cast<std::size_t>(x.IntValue)]);
}

// "n j roll": the top n entries rotated by j.
void Roll(Stack& stack)
{
    Need(stack, 2);
    const PSOperand j = Pop(stack);
    const PSOperand n = Pop(stack);
    if (!IsInt(j) || !IsInt(n))
        PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
    if (n.IntValue < 0)
        PDL_THROW(PDL::ERR_PS_RANGE_CHECK);
    const std::size_t count = static_cast<std::size_t>(n.IntValue);
    // An empty group is legal and returns before the modulo below, which would divide by zero.
    Need(stack, count);
    if (count == 0)
        return;
    // j > 0 moves the top towards the bottom of the group: a right rotation.
    const long long shift = ((static_cast<long long>(j.IntValue) % static_cast<long long>(count)) +
                             static_cast<long long>(count)) % static_cast<long long>(count);
    const std::size_t first = stack.size() - count;
    // The group is copied first, since writing in place would overwrite entries not yet moved.
    // With 5 6 7, count 3 and j = 1 the result is 7 5 6; j = -1 becomes a shift of 2 and gives 6 7
    // 5.
    std::vector<PSOperand> group(stack.begin() + first, stack.end());
    for (std::size_t i = 0; i < count; ++i)
        stack[first + (i + static_cast<std::size_t>(shift)) % count] = group[i];
}

// Declared ahead because Run, Step and ConditionalStep call each other for nested procedures.
void Run(const std::vector<PSOperator>& ops, Stack& stack);

// Codes 0-20: arithmetic on numbers.
void ArithmeticStep(const PSOperator& op, Stack& stack)
{
    PSOperand a, b, x;
    switch (op.Code) {
    case 0: // abs
        UnaryNumber(stack, x);
        // The magnitude of -2147483648 doesn't fit in 32 bits; it's taken in 64 bits, and Int
        // turns it into a real.
        Push(stack, IsInt(x) ? Int(std::llabs(static_cast<long long>(x.IntValue))) : PSReal(std::fabs(x.RealValue)));
        return;
    case 1: // add
        BinaryNumbers(stack, a, b);
        Push(stack, IsInt(a) && IsInt(b) ? Int(static_cast<std::int64_t>(a.IntValue) + b.IntValue)
                                         : PSReal(a.AsReal() + b.AsReal()));
        return;
    case 2: // atan
        BinaryNumbers(stack, a, b);
        Push(stack, PSReal(Atan(a.AsReal(), b.AsReal())));
        return;
    case 3: // ceiling
        UnaryNumber(stack, x);
        Push(stack, IsInt(x) ? x : PSReal(std::ceil(x.RealValue)));
        return;
    case 4: // cos
        UnaryNumber(stack, x);
        Push(stack, PSReal(std::cos(x.AsReal() * kPSPi / 180)));
        return;
    case 5: // cvi
        UnaryNumber(stack, x);
        Push(stack, IsInt(x) ? x : Int(ToInteger(x.RealValue)));
        return;
    case 6: // cvr
        UnaryNumber(stack, x);
        Push(stack, PSReal(x.AsReal()));
        return;
    case 7: // div
        BinaryNumbers(stack, a, b);
        Push(stack, PSReal(a.AsReal() / b.AsReal()));
        return;
    case 8: // exp
        BinaryNumbers(stack, a, b);
        Push(stack, PSReal(Power(a.AsReal(), b.AsReal())));
        return;
    case 9: // floor
        UnaryNumber(stack, x);
        Push(stack, IsInt(x) ? x : PSReal(std::floor(x.RealValue)));
        return;
    case 10: // idiv
    case 13: // mod
        BinaryIntegers(stack, a, b);
        Push(stack, Int(IntegerDivide(a.IntValue, b.IntValue, op.Code == 13)));
        return;
    case 11: // ln
    case 12: // log
        UnaryNumber(stack, x);
        // The negated test refuses NaN together with zero and negative values.
        if (!(x.AsReal() > 0))
            PDL_THROW(PDL::ERR_PS_RANGE_CHECK);
        Push(stack, PSReal(op.Code == 11 ? std::log(x.AsReal()) : std::log10(x.AsReal())));
        return;
    case 14: // mul
        BinaryNumbers(stack, a, b);
        // The product of two 32-bit integers always fits in 64 bits, so no overflow can happen
        // before Int looks at it.
        Push(stack, IsInt(a) && IsInt(b) ? Int(static_cast<std::int64_t>(a.IntValue) * b.IntValue)
                                         : PSReal(a.AsReal() * b.AsReal()));
        return;
    case 15: // neg
        UnaryNumber(stack, x);
        Push(stack, IsInt(x) ? Int(-static_cast<std::int64_t>(x.IntValue)) : PSReal(-x.RealValue));
        return;
    case 16: // round: halves go up
        UnaryNumber(stack, x);
        // 6.5 gives 7.0 and -6.5 gives -6.0, unlike std::round, which moves halves away from zero.
        Push(stack, IsInt(x) ? x : PSReal(std::floor(x.RealValue + 0.5)));
        return;
    case 17: // sin
        UnaryNumber(stack, x);
        Push(stack, PSReal(std::sin(x.AsReal() * kPSPi / 180)));
        return;
    case 18: // sqrt
        UnaryNumber(stack, x);
        if (x.AsReal() < 0)
            PDL_THROW(PDL::ERR_PS_RANGE_CHECK);
        Push(stack, PSReal(std::sqrt(x.AsReal())));
        return;
    case 19: // sub
        BinaryNumbers(stack, a, b);
        Push(stack, IsInt(a) && IsInt(b) ? Int(static_cast<std::int64_t>(a.IntValue) - b.IntValue)
                                         : PSReal(a.AsReal() - b.AsReal()));
        return;
    case 20: // truncate
        UnaryNumber(stack, x);
        Push(stack, IsInt(x) ? x : PSReal(std::trunc(x.RealValue)));
        return;
    default:
        PDL_THROW(PDL::ERR_PS_SYNTAX);
    }
}

// Codes 21-31: relations, logic and bits.
void RelationalStep(const PSOperator& op, Stack& stack)
{
    PSOperand a, b, x;
    switch (op.Code) {
    case 21: // and
    case 30: // or
    case 31: // xor
        Need(stack, 2);
        b = Pop(stack);
        a = Pop(stack);
        Push(stack, Logical(a, b, op.Code == 21 ? 0 : op.Code == 30 ? 1 : 2));
        return;
    case 22: // bitshift
        BinaryIntegers(stack, a, b);
        Push(stack, Int(BitShift(a.IntValue, b.IntValue)));
        return;
    case 23: // eq
    case 28: // ne
        Need(stack, 2);
        b = Pop(stack);
        a = Pop(stack);
        // "ne" shares the test: for code 28 the right side is false, so the result is true exactly
        // when the operands differ.
        Push(stack, Bool(Equal(a, b) == (op.Code == 23)));
        return;
    case 24: // ge
    case 25: // gt
    case 26: // le
    case 27: // lt
        BinaryNumbers(stack, a, b);
        // Maps the codes 24 to 27 to the relation numbers of PSCompare, which run the other way.
        Push(stack, Bool(PSCompare(a, b, op.Code == 24 ? 3 : op.Code == 25 ? 2 : op.Code == 26 ? 1 : 0)));
        return;
    case 29: // not
        Need(stack, 1);
        x = Pop(stack);
        if (IsBool(x))
            Push(stack, Bool(!x.BoolValue));
        else if (MakeInteger(x))
            Push(stack, Int(~x.IntValue));
        else
            PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
        return;
    default:
        PDL_THROW(PDL::ERR_PS_SYNTAX);
    }
}

// Codes 32-33: "if" and "ifelse" run a procedure of the operator.
void ConditionalStep(const PSOperator& op, Stack& stack)
{
    PSOperand x;
    switch (op.Code) {
    case 32: // if
    case 33: // ifelse
        Need(stack, 1);
        // The condition is gone before the procedure runs, so the procedure sees only the operands
        // below it. A false "if" does nothing more than this pop.
        x = Pop(stack);
        if (!IsBool(x))
            PDL_THROW(PDL::ERR_PS_TYPE_CHECK);
        if (x.BoolValue)
            Run(op.FirstProc, stack);
        else if (op.Code == 33)
            Run(op.SecondProc, stack);
        return;
    default:
        PDL_THROW(PDL::ERR_PS_SYNTAX);
    }
}

// Codes 34-40: stack operators, and 40 pushes the operator's own operand.
void StackStep(const PSOperator& op, Stack& stack)
{
    switch (op.Code) {
    case 34: // copy
        CopyTop(stack);
        return;
    case 35: // dup
        Need(stack, 1);
        // The operand is a reference into the same vector; push_back copes with that even when it
        // reallocates.
        Push(stack, stack.back());
        return;
    case 36: // exch
        Need(stack, 2);
        std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
        return;
    case 37: // index
        PushIndexed(stack);
        return;
    case 38: // pop
        Need(stack, 1);
        stack.pop_back();
        return;
    case 39: // roll
        Roll(stack);
        return;
    case 40:
        Push(stack, op.Operand);
        return;
    default:
        PDL_THROW(PDL::ERR_PS_SYNTAX);
    }
}

// Selects the group by code range. A code outside 0 to 40 ends in the default branch of
// ArithmeticStep or StackStep as a syntax error.
void Step(const PSOperator& op, Stack& stack)
{
    if (op.Code <= 20)
        ArithmeticStep(op, stack);
    else if (op.Code <= 31)
        RelationalStep(op, stack);
    else if (op.Code <= 33)
        ConditionalStep(op, stack);
    else
        StackStep(op, stack);
}

// Nested procedures run on the same stack, so their results are simply there for the operators
// that follow.
void Run(const std::vector<PSOperator>& ops, Stack& stack)
{
    for (const PSOperator& op : ops)
        Step(op, stack);
}

} // namespace

double PSOperand::AsReal() const
{
    if (Kind == Integer)
        return IntValue;
    if (Kind == Real)
        return RealValue;
    PDL_THROW(PDL::ERR_PS_TYPE_CHECK, static_cast<int>(Kind));
}

// Arguments and results share `stack`. An error leaves it as the failing step did, possibly
// without that step's operands, so its contents are no result then.
void ExecuteOps(const std::vector<PSOperator>& ops, std::vector<PSOperand>& stack)
{
    Run(ops, stack);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
