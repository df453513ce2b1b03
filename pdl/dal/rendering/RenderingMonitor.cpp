/*
 * Validates the chosen operator at construction, then lets a one-way flag, set on meeting it,
 * decide each later TJ.
 */
#include "pdl/dal/rendering/RenderingMonitor.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

RenderingMonitor::RenderingMonitor(const ADP::Content::Operator* chosen) : m_Chosen(chosen)
{
    if (!chosen)
        PDL_THROW(ERR_WRONG_PARAM);
    if (chosen->Type != ADP::Content::OperatorType::TJ)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(chosen->Type));
}

bool RenderingMonitor::BeforeOperatorProcessing(const ADP::Content::Operator& op)
{
    if (op.Type != ADP::Content::OperatorType::TJ)
        return false;
    // Nothing clears the flag, so a monitor reused for a second run would draw from that run's
    // first TJ.
    if (&op == m_Chosen)
        m_Reached = true;
    return m_Reached;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
