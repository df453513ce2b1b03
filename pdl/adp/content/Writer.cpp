#include "pdl/adp/content/Writer.h"

#include "pdl/adp/content/InlineImageOperator.h"
#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

void Writer::Separate()
{
    // Bytes as read end with the operator's keyword, which must not run on
    // into the next token; the content writer ends each token with a space.
    if (m_SplicedEnd >= 0)
        m_Output->PutBytes(" ", 1);
    m_SplicedEnd = -1;
}

bool Writer::Splice(const Operator& op)
{
    if (!m_Source || !op.HasSource() || op.GetSourceEnd() > m_Source->size())
        return false;
    const char* bytes = m_Source->data() + op.GetSourceBegin();
    const std::size_t size = op.GetSourceEnd() - op.GetSourceBegin();
    if (m_SplicedEnd != static_cast<std::int64_t>(op.GetSourceBegin()) && !COS::IsWhiteSpace(bytes[0]))
        Separate();
    m_Output->PutBytes(bytes, size);
    m_SplicedEnd = op.GetSourceEnd();
    return true;
}

bool Writer::Consume(const Operator& op)
{
    // The place of an erased operator: nothing at all is written, not even
    // a separator.
    if (op.Type == OperatorType::Null)
        return true;
    if (Splice(op))
        return true;
    if (m_Output)
        Separate();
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
