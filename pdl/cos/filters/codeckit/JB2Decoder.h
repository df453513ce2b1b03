#pragma once
// jbig2dec behind the kit: segments in the embedded organisation (global and
// page segments from one input) decoded into page images, with every block
// of jbig2dec's memory taken from the kit's allocator.
//
// jbig2dec 0.19 can spend minutes on crafted data (a symbol dictionary whose
// height classes stay empty loops until its height overflows), reporting a
// message each round. A decode that passes a bound on the messages is
// abandoned: control leaves jbig2dec by longjmp from its message callback,
// which is safe since jbig2dec is C and holds nothing but memory, and every
// block it held is freed here.
#include <cstddef>
#include <cstdint>
#include <csetjmp>

#include <boost/noncopyable.hpp>

#include "pdl/cos/filters/codeckit/JB2.h"
#include "pdl/cos/filters/codeckit/KitMemory.h"

struct _Jbig2Ctx;
struct _Jbig2Image;

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

class JB2Decoder : private boost::noncopyable {
public:
    explicit JB2Decoder(KitAllocator& allocator);
    ~JB2Decoder() { Release(); }

    // Decodes `segments` and keeps the page of 0-based `index`: 0, or
    // JB2_ERROR_DECODE (the data does not decode, or decoding was abandoned),
    // JB2_ERROR_MEMORY.
    JB2_Error Decode(const std::uint8_t* segments, size_t size, std::uint64_t index);
    void Release();

    bool HasPage() const { return m_Page != nullptr; }
    std::uint32_t Width() const;
    std::uint32_t Height() const;
    // Bytes from one row to the next, at least ceil(width / 8).
    std::uint32_t Stride() const;
    // Row y of the page: ceil(width / 8) bytes, 1 bits black.
    const std::uint8_t* Row(std::uint32_t y) const;

    // jbig2dec's message callback; the user data is the decoder.
    static void Message(void* decoder);

private:
    // The memory block list; each block starts with this header.
    struct Block {
        Block* previous;
        Block* next;
        size_t size;
        size_t unused;
    };

    // The decode proper, in a frame that holds no object with a destructor,
    // so that longjmp may leave it.
    int RunDecoder(const std::uint8_t* segments, size_t size);
    void FreeAllBlocks();

    void* Allocate(size_t size);
    void Free(void* block);
    void* Reallocate(void* block, size_t size);

    // jbig2dec's allocator record with a pointer back to the decoder, built
    // in the .cpp file that knows its type.
    alignas(void*) unsigned char m_Hooks[4 * sizeof(void*)];
    KitAllocator* m_Allocator;
    Block* m_Blocks = nullptr;
    _Jbig2Ctx* m_Context = nullptr;
    _Jbig2Image* m_Page = nullptr;
    std::uint64_t m_Messages = 0;
    bool m_Decoding = false;
    std::jmp_buf m_Abandon;
};

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
