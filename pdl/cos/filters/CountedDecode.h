#pragma once
// Decoding whose output is counted before it is held, for the filters whose
// output may be far larger than their input (a run, a "z" group or an LZW
// code gives many bytes from few). A decoder is written once, against an
// output with Put(byte), Put(bytes, count) and PutRepeated(byte, count), and
// run up to three times:
//
// - into the scratch buffer, up to the bytes it keeps resident between
//   holders: most streams fit there and are decoded once, the buffer held
//   briefly;
// - else, with the buffer given back, through a counter alone, which fails
//   as soon as the output passes its bound (nothing decoded is held, and no
//   other thread waits for the buffer meanwhile);
// - then into a string of the counted size, so that the output is held once
//   and the buffer never grows.
//
// A decoder must give the same output each time it runs over the same data.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "pdl/cos/Common.h"
#include "pdl/cos/filters/FilterFrame.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

// Thrown by a BlockOutput that has no room for a Put: the output is larger
// than its block.
struct OutputFull {};

// Output into a block of fixed size.
class BlockOutput {
public:
    BlockOutput(std::uint8_t* data, size_t capacity) : m_Data(data), m_Capacity(capacity), m_Size(0) {}
    void Put(std::uint8_t byte)
    {
        if (m_Size == m_Capacity)
            throw OutputFull();
        m_Data[m_Size++] = byte;
    }
    void Put(const char* bytes, size_t count)
    {
        if (m_Capacity - m_Size < count)
            throw OutputFull();
        if (count > 0)
            std::memcpy(m_Data + m_Size, bytes, count);
        m_Size += count;
    }
    void PutRepeated(std::uint8_t byte, size_t count)
    {
        if (m_Capacity - m_Size < count)
            throw OutputFull();
        std::memset(m_Data + m_Size, byte, count);
        m_Size += count;
    }
    size_t Size() const { return m_Size; }

private:
    std::uint8_t* m_Data;
    size_t m_Capacity;
    size_t m_Size;
};

// Output that is only counted: a Put that would take it past the bound
// throws the bound's error and is not counted.
class CountingOutput {
public:
    explicit CountingOutput(const OutputBound& bound) : m_Bound(bound), m_Size(0), m_Passed(false) {}
    void Put(std::uint8_t) { Add(1); }
    void Put(const char*, size_t count) { Add(count); }
    void PutRepeated(std::uint8_t, size_t count) { Add(count); }
    std::uint64_t Size() const { return m_Size; }
    // True once a Put failed on the bound.
    bool Passed() const { return m_Passed; }

private:
    void Add(std::uint64_t count)
    {
        if (count > m_Bound.size - m_Size) {
            m_Passed = true;
            m_Bound.Fail();
        }
        m_Size += count;
    }

    OutputBound m_Bound;
    std::uint64_t m_Size;
    bool m_Passed;
};

// A string of `size` bytes for decoded data; a size the system cannot give
// throws "PDL::ERR_NOT_ENOUGH_MEMORY".
std::string DecodedString(std::uint64_t size);

// Replaces `data` by what `decode` puts into its output (see above). When
// `decode` throws an error, `data` stays as it was and, if given,
// `beforeDamage` receives the bytes put before the failure, unless the
// failure is the general bound's (nothing is kept then) or there is no memory
// for them (the failure is reported alone).
template <class Decode>
void DecodeCounted(std::string& data, const OutputBound& bound, std::string* beforeDamage, Decode decode)
{
    if (beforeDamage)
        beforeDamage->clear();
    {
        ScratchBuffer buffer(0);
        size_t room = buffer.Size() < kBufferKeptBytes ? buffer.Size() : kBufferKeptBytes;
        if (bound.size < room)
            room = static_cast<size_t>(bound.size);
        BlockOutput output(buffer.Data(), room);
        try {
            decode(output);
            TakeOutput(data, buffer.Data(), output.Size());
            return;
        } catch (const OutputFull&) {
            // Counted below, without the buffer, which keeps none of it.
            buffer.GiveBack(room);
        } catch (const CEL::Errors&) {
            if (beforeDamage)
                TakeOutput(*beforeDamage, buffer.Data(), output.Size());
            throw;
        }
    }
    CountingOutput counter(bound);
    std::exception_ptr failure;
    CallLargeOutputHook();
    try {
        decode(counter);
    } catch (const CEL::Errors&) {
        if (!beforeDamage || (counter.Passed() && !bound.image))
            throw;
        failure = std::current_exception();
    }
    std::string decoded;
    try {
        decoded = DecodedString(counter.Size());
    } catch (const CEL::Errors&) {
        if (failure)
            std::rethrow_exception(failure);
        throw;
    }
    BlockOutput output(reinterpret_cast<std::uint8_t*>(&decoded[0]), decoded.size());
    CallLargeOutputHook();
    try {
        decode(output);
    } catch (const OutputFull&) {
        // The Put that failed the count: the bytes before it are all there.
    } catch (const CEL::Errors&) {
        // The failure the count met, after the counted bytes.
    }
    if (failure) {
        // A failure is kept only where beforeDamage is given.
        if (beforeDamage)
            beforeDamage->swap(decoded);
        std::rethrow_exception(failure);
    }
    data.swap(decoded);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
