#pragma once
// Small helpers of the code that edits the items of TJ operators in place.
#include <string>

#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/Token.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The TJ at the position, or null when the element holds something else
// (an erased operator among them).
inline ADP::Content::Operator_TJ* TJOf(const Token::OpIt& op)
{
    if (!*op || (*op)->Type != ADP::Content::OperatorType::TJ)
        return nullptr;
    return static_cast<ADP::Content::Operator_TJ*>(*op);
}

// Records the coming change of the TJ for undo. Recording may run the
// document's snapshot hook, so items are read again after it.
inline void RecordTJ(Content& content, const Token::OpIt& op)
{
    content.BackupOperator(op, Content::ContentOperation::Replace);
}

inline ADP::Content::Operator_TJ::Item StringItem(const std::string& codes)
{
    ADP::Content::Operator_TJ::Item item;
    item.AsStr() = codes;
    return item;
}

inline ADP::Content::Operator_TJ::Item AdjustmentItem(double value)
{
    ADP::Content::Operator_TJ::Item item;
    item.IsAdjustment = true;
    item.AsAdjTS() = value;
    return item;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
