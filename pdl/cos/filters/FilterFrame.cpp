/*
 * Supports the filter decoders with parameter lookup, error choice for oversized output, and the
 * handling of output bytes. Parameters are resolved through the object source before a decoder
 * takes a ScratchBuffer, whose lifetime spans the hold on the shared buffer. Decoded bytes then
 * leave through TakeOutput or MoveOut, while DecodedString supplies storage for output decoded
 * without the buffer. The large-output hook is the one piece of state kept here.
 */
#include "pdl/cos/filters/FilterFrame.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "pdl/cos/Common.h"
#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

const ObjectSource* SourcePtr::operator->() const
{
    // Checked on use, not at construction, so a null source does no harm while every parameter is
    // a direct value.
    if (!m_Source)
        PDL_THROW(ERR_PDF_SYNTAX);
    return m_Source;
}

void OutputBound::Fail() const
{
    // The choice matters to RunFilterChain: a partial decoding continues past the corrupted-stream
    // error, but the memory error ends the chain.
    if (image)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
}

ConstObjectPtr ResolveParameter(const ConstObjectPtr& value, const ObjectSource* source)
{
    if (!value || value->type != Object::Reference)
        return value;
    return SourcePtr(source)->ReadIndirectObject(value->id);
}

std::int64_t GetIntParameter(const Object& parms, const std::string& key, std::int64_t defaultValue,
                             const ObjectSource* source)
{
    const ConstObjectPtr value = ResolveParameter(parms.dictionary.Get(key), source);
    if (!value)
        return defaultValue;
    return value->ToInt();
}

ScratchBuffer::ScratchBuffer(size_t leastSize) : m_Data(GetBuffer(leastSize)) {}

ScratchBuffer::~ScratchBuffer()
{
    try {
        ReleaseBuffer(m_Data);
    } catch (...) {
        // Only a foreign address is refused, and m_Data is always the buffer's.
    }
}

size_t ScratchBuffer::Size() const
{
    return GetBufferSize(m_Data);
}

std::uint8_t* ScratchBuffer::Extend()
{
    // Assigned only once the call returns, so a throw leaves the old pointer in place for the
    // destructor to release.
    m_Data = ExtendBuffer(m_Data);
    return m_Data;
}

void ScratchBuffer::GiveBack(size_t bytes)
{
    GiveBackBufferPages(m_Data, 0, std::min(bytes, Size()));
}

void ScratchBuffer::NoteWritten(size_t bytes)
{
    NoteBufferWritten(m_Data, bytes);
}

void TakeOutput(std::string& data, const std::uint8_t* bytes, size_t size)
{
    const char* const chars = reinterpret_cast<const char*>(bytes);
    // With a capacity of 100, 80 bytes reuse the string, while 150 go into a new one.
    if (size <= data.capacity()) {
        data.assign(chars, size);
        return;
    }
    std::string output(chars, size);
    data.swap(output);
}

namespace {

std::atomic<LargeOutputHook> l_LargeOutputHook(nullptr);

} // namespace

void SetLargeOutputHook(LargeOutputHook hook)
{
    l_LargeOutputHook.store(hook);
}

void CallLargeOutputHook()
{
    // One load into a local makes the pointer tested the pointer called.
    if (const LargeOutputHook hook = l_LargeOutputHook.load(std::memory_order_relaxed))
        hook();
}

std::string DecodedString(std::uint64_t size)
{
    if (size > std::uint64_t(std::numeric_limits<std::size_t>::max()))
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    try {
        return std::string(static_cast<std::size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        // Converted so that callers catching CEL::Errors, as DecodeByZlib does, also handle a
        // failed allocation.
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    } catch (const std::length_error&) {
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    }
}

namespace {

// The piece an output is moved out of the buffer by: its copy's pages are
// mapped at once (MapForWriting), and at most this much of the output is
// resident twice.
const size_t kMovePiece = kMapAtOnceBytes;

} // namespace

void ScratchBuffer::MoveOut(size_t size, size_t touched, std::string& out)
{
    const char* const from = reinterpret_cast<const char*>(m_Data);
    if (size <= kBufferKeptBytes) {
        TakeOutput(out, m_Data, size);
        return;
    }
    std::string moved;
    try {
        // Reserving everything first keeps the appends from reallocating, which would invalidate
        // the addresses mapped ahead of each copy.
        moved.reserve(size);
    } catch (const std::bad_alloc&) {
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    } catch (const std::length_error&) {
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    }
    size_t givenBack = 0;
    for (size_t at = 0; at < size;) {
        const size_t piece = std::min(kMovePiece, size - at);
        MapForWriting(const_cast<char*>(moved.data()) + at, piece);
        moved.append(from + at, piece);
        at += piece;
        // Must follow the append, which still reads these pages; the result is where the next call
        // starts.
        givenBack = GiveBackBufferPages(m_Data, givenBack, at);
    }
    // FlateDecodeWithinBuffer adds a margin that can pass the buffer's end: with 1000000 bytes of
    // buffer, size 990000 and touched 1055536, this gives 1000000.
    const size_t end = std::min(Size(), std::max(size, touched));
    GiveBackBufferPages(m_Data, givenBack, end);
    out.swap(moved);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
