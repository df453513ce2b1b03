/*
 * Runs jbig2dec over JBIG2 segments and holds on to one page image, which the caller then reads
 * row by row. A decode first drops what the previous one left, runs the library in RunDecoder,
 * then takes pages out in order up to the one asked for. The library's allocations come back
 * through hooks into a linked list the decoder object owns, so an abandoned decode can give its
 * memory back without the library's help.
 */
#include "pdl/cos/filters/codeckit/JB2Decoder.h"

#include <cstring>
#include <new>

// jbig2.h defines `inline` away for old C compilers; it comes last and the
// definition is undone.
#include <jbig2.h>
#undef inline

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

namespace {

// More messages than a sound page of many symbols gives.
const std::uint64_t kMaxMessages = 1000000;

// jbig2dec's allocator record and its decoder; jbig2dec hands back the
// address of `base`, the first member.
struct HookRecord {
    Jbig2Allocator base;
    JB2Decoder* decoder;
};

JB2Decoder* DecoderOf(Jbig2Allocator* allocator)
{
    return reinterpret_cast<HookRecord*>(allocator)->decoder;
}

void ReportMessage(void* decoder, const char*, Jbig2Severity, uint32_t)
{
    JB2Decoder::Message(decoder);
}

} // namespace

JB2Decoder::JB2Decoder(KitAllocator& allocator) : m_Allocator(&allocator)
{
    // m_Hooks has room for four pointers: the three callbacks and the way back to the decoder. A
    // larger record stops the build here instead of overrunning the member.
    static_assert(sizeof(HookRecord) <= sizeof m_Hooks, "jbig2dec's allocator record does not fit");
    HookRecord* hooks = new (m_Hooks) HookRecord;
    hooks->base.alloc = [](Jbig2Allocator* a, size_t size) { return DecoderOf(a)->Allocate(size); };
    hooks->base.free = [](Jbig2Allocator* a, void* block) { DecoderOf(a)->Free(block); };
    hooks->base.realloc = [](Jbig2Allocator* a, void* block, size_t size) {
        return DecoderOf(a)->Reallocate(block, size);
    };
    hooks->decoder = this;
}

void* JB2Decoder::Allocate(size_t size)
{
    if (size > kMaxKitMemory)
        return nullptr;
    Block* block = static_cast<Block*>(m_Allocator->Allocate(sizeof(Block) + size));
    if (!block)
        return nullptr;
    block->previous = nullptr;
    block->next = m_Blocks;
    block->size = size;
    if (m_Blocks)
        m_Blocks->previous = block;
    m_Blocks = block;
    // The caller gets the memory just past the header; Free and Reallocate step back one Block to
    // find it again.
    return block + 1;
}

void JB2Decoder::Free(void* memory)
{
    if (!memory)
        return;
    Block* block = static_cast<Block*>(memory) - 1;
    if (block->previous)
        block->previous->next = block->next;
    else
        m_Blocks = block->next;
    if (block->next)
        block->next->previous = block->previous;
    m_Allocator->Free(block);
}

void* JB2Decoder::Reallocate(void* memory, size_t size)
{
    if (!memory)
        return Allocate(size);
    if (size == 0) {
        Free(memory);
        return nullptr;
    }
    // The old block is given up only after the new one exists, so on failure the caller still owns
    // its data, as with realloc. Growing 100 bytes to 300 copies 100, and so does shrinking 300 to
    // 100.
    void* fresh = Allocate(size);
    if (!fresh)
        return nullptr;
    const size_t old = (static_cast<Block*>(memory) - 1)->size;
    std::memcpy(fresh, memory, old < size ? old : size);
    Free(memory);
    return fresh;
}

void JB2Decoder::FreeAllBlocks()
{
    while (m_Blocks)
        Free(m_Blocks + 1);
}

void JB2Decoder::Message(void* decoder)
{
    JB2Decoder* self = static_cast<JB2Decoder*>(decoder);
    // Messages count only while m_Decoding is set, since m_Abandon is a valid target only as long
    // as RunDecoder's frame is live. Those from jbig2_page_out or Release are ignored.
    if (self->m_Decoding && ++self->m_Messages > kMaxMessages)
        std::longjmp(self->m_Abandon, 1);
}

int JB2Decoder::RunDecoder(const std::uint8_t* segments, size_t size)
{
    m_Messages = 0;
    m_Decoding = true;
    // The direct call yields 0; the jump from Message arrives here with 1.
    if (setjmp(m_Abandon) != 0) {
        // jbig2dec was left in the middle: its state is dropped unread.
        m_Decoding = false;
        m_Context = nullptr;
        m_Page = nullptr;
        FreeAllBlocks();
        return -1;
    }
    m_Context = jbig2_ctx_new(reinterpret_cast<Jbig2Allocator*>(m_Hooks), JBIG2_OPTIONS_EMBEDDED, nullptr,
                              ReportMessage, this);
    int result = -1;
    if (m_Context && jbig2_data_in(m_Context, segments, size) >= 0) {
        // Embedded data may end without an end-of-page segment.
        jbig2_complete_page(m_Context);
        result = 0;
    }
    m_Decoding = false;
    return result;
}

JB2_Error JB2Decoder::Decode(const std::uint8_t* segments, size_t size, std::uint64_t index)
{
    Release();
    if (RunDecoder(segments, size) != 0) {
        Release();
        return JB2_ERROR_DECODE;
    }
    for (std::uint64_t page = 0; page <= index; ++page) {
        Jbig2Image* image = jbig2_page_out(m_Context);
        if (!image) {
            Release();
            return JB2_ERROR_DECODE;
        }
        // For index 2, pages 0 and 1 are released and page 2 is kept.
        if (page < index)
            jbig2_release_page(m_Context, image);
        else
            m_Page = image;
    }
    return 0;
}

void JB2Decoder::Release()
{
    // The page goes back while its context still exists, then the context, then whatever blocks
    // remain. A repeated call finds nulls and an empty list.
    if (m_Page)
        jbig2_release_page(m_Context, m_Page);
    m_Page = nullptr;
    if (m_Context)
        jbig2_ctx_free(m_Context);
    m_Context = nullptr;
    FreeAllBlocks();
}

std::uint32_t JB2Decoder::Width() const
{
    return m_Page ? m_Page->width : 0;
}

std::uint32_t JB2Decoder::Height() const
{
    return m_Page ? m_Page->height : 0;
}

std::uint32_t JB2Decoder::Stride() const
{
    return m_Page ? m_Page->stride : 0;
}

const std::uint8_t* JB2Decoder::Row(std::uint32_t y) const
{
    // Needs a page held and y below Height(); neither is tested here.
    return m_Page->data + size_t(y) * m_Page->stride;
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
