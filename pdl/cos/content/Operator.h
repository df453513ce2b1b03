#pragma once
// One content-stream operator at the object level: its keyword and its
// operand objects, uninterpreted; and the two interfaces that chain the
// stages of the content pipeline (a container hands its operators one by one
// to a consumer; a stage that transforms them is a consumer forwarding to the
// next one).
//
// An inline image is one operator named "BI ID EI" with exactly two operands:
// the image dictionary (keys as written) and a string holding its data.
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

// The keyword of the inline-image operator.
extern const char* const kInlineImageName;

// Whether `name` is kInlineImageName ("BI ID EI"); every other name is told
// by its length or first byte, without a comparison of the whole.
inline bool IsInlineImageName(const std::string& name)
{
    return name.size() == 8 && name[0] == 'B' && name.compare(kInlineImageName) == 0;
}

class Operator {
public:
    Operator() = default;
    // Deep copies of the operands.
    Operator(const Operator& other);
    Operator& operator=(const Operator& other);
    virtual ~Operator() = default;

    // Empty keyword, no operand, no source range; the operand list keeps its
    // capacity.
    void Clear();

    // Builders for callers that write operators directly: each replaces the
    // keyword and the operands. Numbers given as double are written as reals.
    void Make_q();
    void Make_Q();
    void Make_cm(const double* m);
    void Make_cm(double a, double b, double c, double d, double e, double f);
    void Make_BT();
    void Make_ET();
    void Make_Tc(double value);
    void Make_Tw(double value);
    void Make_Tz(double value);
    void Make_TL(double value);
    // An empty font name: "PDL::ERR_WRONG_PARAM", the operator unchanged.
    void Make_Tf(const std::string& font, double size);
    void Make_Tr(int mode);
    void Make_Ts(double value);
    void Make_Tm(const double* m);
    void Make_Tm(double a, double b, double c, double d, double e, double f);
    void Make_T_star();
    void Make_Tj(const std::string& text);
    void Make_SingleQuote(const std::string& text);
    void Make_DoubleQuote(double aw, double ac, const std::string& text);
    void Make_Do(const std::string& name);

    // The keyword exactly as written ("BI ID EI" for an inline image).
    std::string Name;
    // Shared with whoever handed them over; never null when read from a stream.
    std::vector<ObjectPtr> Operands;
    // Set by the tokenizer: the bytes [SourceBegin, SourceEnd) of the data
    // that spell the operator, the white space and comments before it
    // included. -1 when it was not read so: built by a caller, an inline
    // image, or an operator the tokenizer stepped over broken syntax in.
    std::int64_t SourceBegin = -1;
    std::int64_t SourceEnd = -1;

private:
    void Reset(const char* name);
    void MakeReals(const char* name, const double* values, int count);
};

class Consumer {
public:
    // True: go on with the next operator; false: stop after this one. The
    // operator is lent for the call only; failures are thrown.
    virtual bool Consume(const Operator& op) = 0;
    // Consume for an operator its caller drops after the call: the consumer
    // may take what its operands hold (an inline image's decoded samples)
    // instead of copying it. By default, Consume.
    virtual bool ConsumeExpiring(Operator& op) { return Consume(op); }

protected:
    ~Consumer() = default;
};

class Container {
public:
    // Hands every operator, first to last, to the consumer; stops after the
    // first answer false.
    virtual void Enumerate(Consumer& consumer) = 0;

protected:
    ~Container() = default;
};

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
