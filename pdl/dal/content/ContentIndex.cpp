#include "pdl/dal/content/ContentIndex.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

ContentIndex::ContentIndex(Content& content)
    : m_Revision(content.GetRevision()), m_Size(content.OperatorList.size()), m_End(content.OperatorList.end())
{
    ADP::Content::Operators& list = content.OperatorList;
    if (m_Size >= Walk)
        return;
    for (OpIt it = list.begin(); it != list.end(); ++it)
        if (!*it)
            return;
    Nodes.reserve(m_Size);
    m_Positions.reserve(m_Size);
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        m_Positions.emplace(&*it, static_cast<std::uint32_t>(Nodes.size()));
        Nodes.push_back(it);
    }
}

bool ContentIndex::Fits(const Content& content) const
{
    return m_Revision == content.GetRevision() && m_Size == content.OperatorList.size();
}

bool ContentIndex::Find(const OpIt& it, std::uint32_t& at) const
{
    if (Nodes.empty() || it == m_End)
        return false;
    const auto found = m_Positions.find(&*it);
    if (found == m_Positions.end())
        return false;
    at = found->second;
    return true;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
