#pragma once
// Output of a filter assembled in the scratch buffer: bytes are appended at
// the end, the buffer doubling whenever new bytes do not fit, up to a bound on
// the total size.
#include <cstddef>
#include <cstdint>
#include <string>

#include <boost/noncopyable.hpp>

#include "pdl/cos/filters/FilterFrame.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

class ScratchOutput : private boost::noncopyable {
public:
    // Takes the scratch buffer grown to at least `leastSize` bytes (0: its
    // present size). More than `bound` allows in all throws its error; a
    // buffer that cannot grow "PDL::ERR_NOT_ENOUGH_MEMORY".
    ScratchOutput(size_t leastSize, const OutputBound& bound);

    // Makes room for `count` more bytes.
    void Reserve(size_t count)
    {
        if (m_Limit - m_Size < count)
            Grow(count);
    }
    void Put(std::uint8_t byte)
    {
        Reserve(1);
        m_Data[m_Size++] = byte;
    }
    void Put(const char* bytes, size_t count);
    void PutRepeated(std::uint8_t byte, size_t count);

    size_t Size() const { return m_Size; }
    // Replaces `data` by the output, moved out of the buffer (see
    // ScratchBuffer::MoveOut), which keeps none of a large one.
    void AssignTo(std::string& data);

private:
    void Grow(size_t count);
    // The buffer's size, capped at the bound on the output.
    size_t LimitOf(size_t bufferSize) const;

    ScratchBuffer m_Buffer;
    std::uint8_t* m_Data;
    size_t m_Size;
    OutputBound m_Bound;
    // Bytes the output may hold without growing the buffer: never beyond
    // the buffer's size nor the bound.
    size_t m_Limit;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
