#include "pdl/adp/content/Writer.h"

#include "pdl/adp/content/InlineImageOperator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

bool Writer::Consume(const Operator& op)
{
    // The place of an erased operator: nothing at all is written, not even
    // a separator.
    if (op.Type == OperatorType::Null)
        return true;
    COS::Content::Operator& out = m_Out;
    out.Clear();
    if (m_Verbatim) {
        if (op.Type == OperatorType::BI_ID_EI) {
            const Operator_BI_ID_EI& image = static_cast<const Operator_BI_ID_EI&>(op);
            if (image.HasUnchangedSpelling()) {
                image.SaveSpelling(out);
                return m_Verbatim->Consume(out);
            }
        } else if (op.Type == OperatorType::Undocumented) {
            op.SaveSerialize(out);
            return m_Verbatim->Consume(out);
        }
    }
    op.SaveSerialize(out);
    return Target.Consume(out);
}

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
