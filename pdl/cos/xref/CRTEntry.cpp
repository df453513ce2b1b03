#include "pdl/cos/xref/CRTEntry.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

CRTEntry::CRTEntry(const ObjID& id, ObjNo container, std::int64_t position, bool inUse, bool modified)
    : m_Flags(static_cast<std::uint8_t>((inUse ? InUse : 0) | (modified ? Modified : 0))),
      m_ID(id),
      m_Container(container),
      m_Position(0)
{
    SetPosition(position);
}

void CRTEntry::SetPosition(std::int64_t position)
{
    m_Position = m_Container == 0 ? position : static_cast<std::int64_t>(static_cast<std::uint32_t>(position));
}

bool CRTEntry::operator==(const CRTEntry& other) const
{
    return m_ID == other.m_ID && m_Container == other.m_Container && m_Position == other.m_Position;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
