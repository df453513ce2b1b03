/*
 * Fills, walks and frees the in-memory operator list, which holds raw pointers that it owns.
 */
#include "pdl/adp/content/Operators.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

bool Operators::Consume(const Operator& op)
{
    // The copy stays owned here until the list holds it: if push_back throws, the clone is deleted
    // rather than leaked.
    std::unique_ptr<Operator> copy(op.Clone());
    push_back(copy.get());
    copy.release();
    return true;
}

Operators::~Operators()
{
    for (Operator* op : *this)
        delete op;
}

void Operators::Enumerate(Consumer& consumer)
{
    // Each operator is only lent, so the list still owns all of them after an early stop.
    for (Operator* op : *this)
        if (!consumer.Consume(*op))
            return;
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
