/*
 * Reads and writes the graphics and text state operators whose operands need more than a plain
 * copy: small enumerations, a dash array, a rendering intent name and a percentage. Each
 * constructor checks keyword and operand count before touching an operand, and a refusal throws,
 * so no half-read operator exists. Each SaveSerialize starts with Begin and then appends operands
 * in the order its constructor reads them. Version and strict mode play no part in these checks.
 */
#include "pdl/adp/content/StateOperators.h"

#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

using namespace Detail;

namespace {

// Indexed by RenderingIntent in both directions, so the order must follow the values of that
// enumeration.
const char* const kIntentNames[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation", "Perceptual"};

// The one operand of J, j or Tr as an integer below `limit`; a negative value
// fails like one too large.
std::uint64_t SmallInteger(const COS::Content::Operator& op, OperatorType type, std::uint64_t limit)
{
    CheckKeyword(op, type);
    CheckCount(op, 1);
    if (!IsNumber(*op.Operands[0]))
        PDL_THROW(ERR_PDF_SYNTAX);
    // The unsigned conversion lets one comparison cover both ends of the range: -1 wraps to a huge
    // value and fails the test below.
    const std::uint64_t value = static_cast<std::uint64_t>(op.Operands[0]->ToInt());
    if (value >= limit)
        PDL_THROW(ERR_PDF_SYNTAX);
    return value;
}

// Runs inside a member initializer, so the checks are done before the caller's member gets its
// value.
double SingleNumber(const COS::Content::Operator& op, OperatorType type)
{
    CheckKeyword(op, type);
    CheckCount(op, 1);
    return Number(*op.Operands[0]);
}

// Call it before appending: Clear would drop operands that are already there.
void Begin(COS::Content::Operator& target, OperatorType type)
{
    target.Clear();
    target.Name = KeywordOf(type);
}

} // namespace

// Limit 3 admits 0, 1 and 2, and the range is checked before the cast to the enumeration.
Operator_J::Operator_J(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::J), LineCap(static_cast<LineCapStyle>(SmallInteger(op, OperatorType::J, 3)))
{
}

void Operator_J::SaveSerialize(COS::Content::Operator& target) const
{
    Begin(target, Type);
    AppendInteger(target, LineCap);
}

Operator_j::Operator_j(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::j), LineJoin(static_cast<LineJoinStyle>(SmallInteger(op, OperatorType::j, 3)))
{
}

void Operator_j::SaveSerialize(COS::Content::Operator& target) const
{
    Begin(target, Type);
    AppendInteger(target, LineJoin);
}

Operator_d::Operator_d(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::d), DashPhase(0)
{
    CheckKeyword(op, OperatorType::d);
    CheckCount(op, 2);
    const COS::Object& array = *op.Operands[0];
    if (array.type != COS::Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX);
    // An empty array is accepted and leaves DashArray empty; "[] 0 d" is the usual way to ask for
    // a solid line.
    DashArray.reserve(array.array.Size());
    for (std::size_t i = 0; i < array.array.Size(); ++i)
        DashArray.push_back(Number(*array.array[i]));
    // The phase is the second operand, after the array, and SaveSerialize must keep that order.
    DashPhase = Number(*op.Operands[1]);
}

void Operator_d::SaveSerialize(COS::Content::Operator& target) const
{
    Begin(target, Type);
    const COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    array->array.Reserve(DashArray.size());
    for (double value : DashArray)
        array->array.PushBack(RealObject(value));
    target.Operands.push_back(array);
    AppendReal(target, DashPhase);
}

Operator_ri::Operator_ri(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::ri), Intent(AbsoluteColorimetric)
{
    CheckKeyword(op, OperatorType::ri);
    CheckCount(op, 1);
    const std::string& name = NameText(*op.Operands[0]);
    // Names are matched whole and by case; one outside the table falls through to the throw.
    for (int i = 0; i < 4; ++i) {
        if (name == kIntentNames[i]) {
            Intent = static_cast<RenderingIntent>(i);
            return;
        }
    }
    PDL_THROW(ERR_PDF_SYNTAX);
}

void Operator_ri::SaveSerialize(COS::Content::Operator& target) const
{
    Begin(target, Type);
    // As an int, the value can be tested against both ends of the table; one outside it is written
    // as an empty name instead of indexing past the array.
    const int intent = Intent;
    AppendName(target, intent >= 0 && intent < 4 ? kIntentNames[intent] : "");
}

// The operand is a percentage but the member holds a factor: "50 Tz" is stored as 0.5, and
// SaveSerialize multiplies by 100 to write 50 again.
Operator_Tz::Operator_Tz(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::Tz), HorizontalScaling(SingleNumber(op, OperatorType::Tz) / 100.0)
{
}

void Operator_Tz::SaveSerialize(COS::Content::Operator& target) const
{
    Begin(target, Type);
    AppendReal(target, HorizontalScaling * 100.0);
}

// Limit 8 admits modes 0 to 7.
Operator_Tr::Operator_Tr(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(OperatorType::Tr), RenderingMode(static_cast<TextRenderingMode>(SmallInteger(op, OperatorType::Tr, 8)))
{
}

void Operator_Tr::SaveSerialize(COS::Content::Operator& target) const
{
    Begin(target, Type);
    AppendInteger(target, RenderingMode);
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
