#pragma once
// jbig2dec behind the kit: segments in the embedded organisation (global and
// page segments from one input) decoded into page images, with every block
// of jbig2dec's memory taken from the kit's allocator.
//
// jbig2dec 0.19 can spend minutes on crafted data: a symbol dictionary whose
// height classes stay empty loops until its height overflows, reporting a
// message each round; one that declares symbols far larger than its data
// holds decodes them all from the padding past its end. A decode is held to
// a budget derived from the size of its pages (JB2Budget): the memory it
// holds, the bytes it allocates over the whole run (every bitmap it decodes
// is allocated, so this bounds the area decoded) and the messages it
// reports. A decode that passes one is abandoned at once: control leaves
// jbig2dec by longjmp from the allocation or message callback, which is safe
// since jbig2dec is C and holds nothing but memory, and every block it held
// is freed here.
#include <cstddef>
#include <cstdint>
#include <csetjmp>

#include <boost/noncopyable.hpp>

#include "pdl/codeckit/JB2.h"
#include "pdl/codeckit/JB2SegmentReader.h"
#include "pdl/codeckit/KitMemory.h"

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

    // Decodes `segments`, fed to jbig2dec piece by piece (`pieceCount`
    // JB2Piece records), within `budget`, and keeps the page of 0-based
    // `index`: 0, or JB2_ERROR_DECODE (the data does not decode, or passed
    // the bound on messages), JB2_ERROR_TOO_LARGE (it passed the budget).
    JB2_Error Decode(const std::uint8_t* segments, const JB2Piece* pieces, size_t pieceCount, std::uint64_t index,
                     const JB2Budget& budget);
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
    int RunDecoder(const std::uint8_t* segments, const JB2Piece* pieces, size_t pieceCount);
    void FreeAllBlocks();

    void* Allocate(size_t size);
    void Free(void* block);
    void* Reallocate(void* block, size_t size);
    // Null, or leaves a running decode: the budget would be passed.
    void* Refuse();

    // jbig2dec's allocator record with a pointer back to the decoder, built
    // in the .cpp file that knows its type.
    alignas(void*) unsigned char m_Hooks[4 * sizeof(void*)];
    KitAllocator* m_Allocator;
    Block* m_Blocks = nullptr;
    _Jbig2Ctx* m_Context = nullptr;
    _Jbig2Image* m_Page = nullptr;
    JB2Budget m_Budget = {0, 0, 0};
    std::uint64_t m_Held = 0;
    // Bytes allocated over the segments that draw on the pages; over the
    // dictionary being decoded, and what it may allocate (0: no dictionary).
    std::uint64_t m_Spent = 0;
    std::uint64_t m_PieceSpent = 0;
    std::uint64_t m_PieceWork = 0;
    std::uint64_t m_Messages = 0;
    bool m_Decoding = false;
    bool m_OverBudget = false;
    std::jmp_buf m_Abandon;
};

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
