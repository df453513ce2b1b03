#include "pdl/adp/content/Operators.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

bool Operators::Consume(const Operator& op)
{
    std::unique_ptr<Operator> copy(op.Clone());
    push_back(copy.get());
    copy.release();
    return true;
}

Operators::~Operators()
{
    // Each element is freed with its operator, in one walk over the list.
    while (!empty()) {
        delete front();
        pop_front();
    }
}

void Operators::Enumerate(Consumer& consumer)
{
    for (Operator* op : *this)
        if (!consumer.Consume(*op))
            return;
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
