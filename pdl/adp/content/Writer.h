#pragma once
// The typed writer: serializes each typed operator into an object-level one
// and hands it on.
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Writer : public Consumer {
public:
    // Everything goes to `target`, as SaveSerialize writes it.
    explicit Writer(COS::Content::Consumer& target) : Target(target), m_Verbatim(nullptr) {}
    // As above, except that what is to be written exactly as read goes to
    // `verbatim` (the stage behind an inline-image encoder), so that it is
    // not encoded anew: unknown operators, and inline images whose kept
    // spelling still describes them.
    Writer(COS::Content::Consumer& target, COS::Content::Consumer* verbatim) : Target(target), m_Verbatim(verbatim)
    {
    }
    virtual ~Writer() = default;

    // The answer of the consumer the operator went to.
    bool Consume(const Operator& op) override;

    COS::Content::Consumer& Target;

private:
    COS::Content::Consumer* m_Verbatim;
    // Each operator is serialized into this one, which keeps the capacity
    // of its operand list from one operator to the next.
    COS::Content::Operator m_Out;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
