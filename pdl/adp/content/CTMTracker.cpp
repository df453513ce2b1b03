#include "pdl/adp/content/CTMTracker.h"

#include "pdl/adp/content/InlineImageOperator.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

namespace {

// The drawing part of a drawing operator, null for the others: a cast by
// the type code, which names the class, instead of a run-time cross-cast
// per painting operator.
#define QVT_DRAWING_CASE_Plain(suffix)
#define QVT_DRAWING_CASE_Drawing(suffix)                                                                   \
    case OperatorType::suffix:                                                                             \
        return static_cast<Operator_##suffix*>(&op);
#define QVT_DRAWING_CASE(suffix, bases, alias, gate, members) QVT_DRAWING_CASE_##bases(suffix)
DrawingOperator* AsDrawing(Operator& op)
{
    switch (op.Type) {
        QVT_CONTENT_PLAIN_OPERATORS(QVT_DRAWING_CASE)
    case OperatorType::TJ:
        return static_cast<Operator_TJ*>(&op);
    case OperatorType::BI_ID_EI:
        return static_cast<Operator_BI_ID_EI*>(&op);
    default:
        return nullptr;
    }
}
#undef QVT_DRAWING_CASE
#undef QVT_DRAWING_CASE_Drawing
#undef QVT_DRAWING_CASE_Plain

} // namespace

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
    if (DrawingOperator* drawing = AsDrawing(op)) {
        drawing->CTM = DecomposedMatrixC2US(Current.a, Current.b, Current.c, Current.d, Current.e, Current.f);
        drawing->CTM.Decompose();
    }
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
