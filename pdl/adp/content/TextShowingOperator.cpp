#include "pdl/adp/content/TextShowingOperator.h"

#include "pdl/adp/content/OperatorSupport.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

using namespace Detail;

namespace {

// Adjustments are written in thousandths of text space, against the
// direction of writing.
const double kToTextSpace = -0.001;
const double kFromTextSpace = -1000.0;

// The operand as read while the adjustment is still the one read from it;
// otherwise the adjustment converted back, which may differ from the value
// read in the last digits.
COS::ObjectPtr AdjustmentObject(const Operator_TJ::Item& item)
{
    if (!item.Operand.empty()) {
        COS::ObjectPtr read(new COS::Object());
        read->type = COS::Object::Numeric;
        read->text = item.Operand;
        if (Number(*read) * kToTextSpace == item.Adjustment)
            return read;
    }
    return RealObject(item.Adjustment * kFromTextSpace);
}

} // namespace

std::string& Operator_TJ::Item::AsStr()
{
    if (IsAdjustment)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return Str;
}

const std::string& Operator_TJ::Item::AsStr() const
{
    if (IsAdjustment)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return Str;
}

TextSpace::Unit& Operator_TJ::Item::AsAdjTS()
{
    if (!IsAdjustment)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return Adjustment;
}

const TextSpace::Unit& Operator_TJ::Item::AsAdjTS() const
{
    if (!IsAdjustment)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return Adjustment;
}

Operator_TJ::Operator_TJ(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OperatorType::TJ)
{
    CheckKeyword(op, OperatorType::TJ);
    CheckCount(op, 1);
    const COS::Object& array = *op.Operands[0];
    if (array.type != COS::Object::Array)
        PDL_THROW(ERR_PDF_SYNTAX);
    Items.reserve(array.array.Size());
    // Each item is made in its place in the vector.
    for (std::size_t i = 0; i < array.array.Size(); ++i) {
        const COS::Object& element = *array.array[i];
        if (element.type == COS::Object::Numeric) {
            const double adjustment = Number(element) * kToTextSpace;
            Items.emplace_back();
            Item& item = Items.back();
            item.IsAdjustment = true;
            item.Adjustment = adjustment;
            item.Operand = element.text;
        } else if (element.type == COS::Object::String) {
            Items.emplace_back();
            Items.back().Str = element.text;
        } else if (element.type != COS::Object::Keyword) {
            PDL_THROW(ERR_PDF_SYNTAX);
        }
    }
}

Operator_TJ::Operator_TJ(const Item& item) : Operator(OperatorType::TJ), Items(1, item) {}

void Operator_TJ::SaveSerialize(COS::Content::Operator& target) const
{
    target.Clear();
    target.Name = KeywordOf(OperatorType::TJ);
    const COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    array->array.Reserve(Items.size());
    for (const Item& item : Items) {
        if (item.IsAdjustment)
            array->array.PushBack(AdjustmentObject(item));
        else
            array->array.PushBack(COS::ObjectPtr(new COS::Object(item.Str, false)));
    }
    target.Operands.push_back(array);
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
