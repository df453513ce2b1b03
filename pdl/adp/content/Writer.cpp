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

void Writer::Flush()
{
    if (m_RunEnd == m_RunBegin)
        return;
    m_Output->PutBytes(m_Source->data() + m_RunBegin, m_RunEnd - m_RunBegin);
    m_RunBegin = m_RunEnd = 0;
}

bool Writer::Splice(const Operator& op)
{
    if (!m_Source || !op.HasSource() || op.GetSourceEnd() > m_Source->size())
        return false;
    const std::uint32_t begin = op.GetSourceBegin();
    // Operators that follow each other in the source as in the list make
    // one run, copied at once when something else comes.
    if (m_RunEnd != m_RunBegin && m_RunEnd == begin) {
        m_RunEnd = m_SplicedEnd = op.GetSourceEnd();
        return true;
    }
    Flush();
    if (m_SplicedEnd != static_cast<std::int64_t>(begin) && !COS::IsWhiteSpace((*m_Source)[begin]))
        Separate();
    m_RunBegin = begin;
    m_RunEnd = op.GetSourceEnd();
    m_SplicedEnd = m_RunEnd;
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
    if (m_Output) {
        Flush();
        Separate();
    }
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
