#include "pdl/adp/content/CTMTracker.h"

#include "pdl/adp/content/PlainOperators.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

void CTMTracker::Follow(const Operator& op)
{
    switch (op.Type) {
    case OperatorType::q:
        Saved.push_back(Current);
        break;
    case OperatorType::Q:
        if (!Saved.empty()) {
            Current = Saved.back();
            Saved.pop_back();
        }
        break;
    case OperatorType::cm:
        Current = static_cast<const Operator_cm&>(op).Matrix * Current;
        break;
    default:
        break;
    }
}

void CTMTracker::Stamp(Operator& op) const
{
    // The painting, text-showing and image classes are the drawing ones:
    // the cast is asked of them alone.
    if (!op.IsPathPaintingOperator() && !op.IsTextShowingOperator() && !op.IsImageShowingOperator())
        return;
    if (DrawingOperator* drawing = dynamic_cast<DrawingOperator*>(&op)) {
        drawing->CTM = DecomposedMatrixC2US(Current.a, Current.b, Current.c, Current.d, Current.e, Current.f);
        drawing->CTM.Decompose();
    }
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
