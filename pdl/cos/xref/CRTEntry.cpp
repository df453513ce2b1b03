#include "pdl/cos/xref/CRTEntry.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

bool CRTEntry::operator==(const CRTEntry& other) const
{
    return m_ID == other.m_ID && m_Container == other.m_Container && m_Position == other.m_Position;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
