/*
 * Appends filter output to the scratch buffer through a cached pointer and limit, enlarging it on
 * demand, and hands the finished bytes over in one step.
 */
#include "pdl/cos/filters/ScratchOutput.h"

#include <cstring>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

ScratchOutput::ScratchOutput(size_t leastSize, const OutputBound& bound)
    : m_Buffer(leastSize), m_Data(m_Buffer.Data()), m_Size(0), m_Bound(bound), m_Limit(LimitOf(m_Buffer.Size()))
{
}

size_t ScratchOutput::LimitOf(size_t bufferSize) const
{
    return bufferSize < m_Bound.size ? bufferSize : static_cast<size_t>(m_Bound.size);
}

void ScratchOutput::Grow(size_t count)
{
    // Comparing by subtraction cannot overflow, however large count is, because m_Size never
    // exceeds the bound.
    if (count > m_Bound.size - m_Size)
        m_Bound.Fail();
    // Extend returns the address to use from now on, so m_Data is refreshed each time; a pass that
    // gains nothing must throw, or the loop would not end.
    while (m_Limit - m_Size < count) {
        const size_t before = m_Buffer.Size();
        m_Data = m_Buffer.Extend();
        if (m_Buffer.Size() <= before)
            PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
        m_Limit = LimitOf(m_Buffer.Size());
    }
}

void ScratchOutput::Put(const char* bytes, size_t count)
{
    Reserve(count);
    if (count > 0)
        std::memcpy(m_Data + m_Size, bytes, count);
    m_Size += count;
}

void ScratchOutput::PutRepeated(std::uint8_t byte, size_t count)
{
    Reserve(count);
    std::memset(m_Data + m_Size, byte, count);
    m_Size += count;
}

void ScratchOutput::AssignTo(std::string& data)
{
    m_Buffer.MoveOut(m_Size, m_Size, data);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
