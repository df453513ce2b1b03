/*
 * Runs jbig2dec over a list of segment pieces and keeps one page of the result. Decode clears the
 * old state, lets RunDecoder feed the pieces, then takes pages out up to the wanted one. Meanwhile
 * jbig2dec's memory calls return through the hook record to Allocate, Free and Reallocate, which
 * charge the budget and chain every block into a list. A refused allocation or one message too
 * many jumps back to the setjmp in RunDecoder, where that list is what allows all memory to be
 * reclaimed without jbig2dec's help.
 */
#include "pdl/codeckit/JB2Decoder.h"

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

// The text and severity are dropped; only the number of messages matters.
void ReportMessage(void* decoder, const char*, Jbig2Severity, uint32_t)
{
    JB2Decoder::Message(decoder);
}

} // namespace

JB2Decoder::JB2Decoder(KitAllocator& allocator) : m_Allocator(&allocator)
{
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
    // Tested before any sum is formed, so adding the headers to a huge size cannot wrap around.
    if (size > kMaxKitMemory)
        return Refuse();
    const std::uint64_t cost = KitAllocator::kHeader + sizeof(Block) + std::uint64_t(size);
    // While a piece with its own work limit is being fed, allocations are charged to that piece;
    // otherwise they count towards the whole run. The limit on held memory applies in both cases.
    std::uint64_t& spent = m_PieceWork ? m_PieceSpent : m_Spent;
    if (m_Held + cost > m_Budget.memory || spent + cost > (m_PieceWork ? m_PieceWork : m_Budget.work))
        return Refuse();
    Block* block = static_cast<Block*>(m_Allocator->Allocate(sizeof(Block) + size));
    if (!block)
        return nullptr;
    block->previous = nullptr;
    block->next = m_Blocks;
    block->size = size;
    if (m_Blocks)
        m_Blocks->previous = block;
    m_Blocks = block;
    m_Held += cost;
    spent += cost;
    // The caller gets the memory just past the header; Free and Reallocate step back one Block to
    // find it again.
    return block + 1;
}

void* JB2Decoder::Refuse()
{
    // The flag outlives the jump, so Decode can tell a passed budget from bad data. Outside
    // RunDecoder there is no live frame to jump to, and null is returned instead.
    m_OverBudget = true;
    if (m_Decoding)
        std::longjmp(m_Abandon, 1);
    return nullptr;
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
    // Only the held total falls; the spent counters keep growing, so repeated allocating and
    // freeing still uses up the work budget.
    m_Held -= KitAllocator::kHeader + sizeof(Block) + block->size;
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
    // Old and new block are both held until the copy is done: growing 100 bytes to 200 needs room
    // for 300 plus headers. If this fails, the old block stays valid and listed.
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
    // With a limit of 10, the eleventh message abandons the run. The budget flag stays unset, so
    // Decode reports JB2_ERROR_DECODE.
    if (self->m_Decoding && ++self->m_Messages > self->m_Budget.messages)
        std::longjmp(self->m_Abandon, 1);
}

int JB2Decoder::RunDecoder(const std::uint8_t* segments, const JB2Piece* pieces, size_t pieceCount)
{
    m_Spent = 0;
    m_PieceWork = 0;
    m_Messages = 0;
    m_OverBudget = false;
    m_Decoding = true;
    // Returns 0 when set and 1 after a jump. The locals below are not read on the jump path, where
    // their values could be indeterminate.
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
    if (!m_Context) {
        m_Decoding = false;
        return -1;
    }
    // One segment at a time, each with the budget of its kind.
    std::uint64_t begin = 0;
    for (size_t i = 0; i < pieceCount; ++i) {
        m_PieceWork = pieces[i].work;
        m_PieceSpent = 0;
        // The end offsets are cumulative: with ends 40 and 100, the second call feeds 60 bytes
        // from offset 40.
        const int fed = jbig2_data_in(m_Context, segments + begin, static_cast<size_t>(pieces[i].end - begin));
        m_PieceWork = 0;
        if (fed < 0) {
            m_Decoding = false;
            return -1;
        }
        begin = pieces[i].end;
    }
    // Embedded data may end without an end-of-page segment.
    jbig2_complete_page(m_Context);
    m_Decoding = false;
    return 0;
}

JB2_Error JB2Decoder::Decode(const std::uint8_t* segments, const JB2Piece* pieces, size_t pieceCount,
                             std::uint64_t index, const JB2Budget& budget)
{
    Release();
    m_Budget = budget;
    // The flag is checked even after a run that returned 0, so a result built after a refused
    // allocation is not used.
    if (RunDecoder(segments, pieces, pieceCount) != 0 || m_OverBudget) {
        const bool overBudget = m_OverBudget;
        Release();
        return overBudget ? JB2_ERROR_TOO_LARGE : JB2_ERROR_DECODE;
    }
    // Pages come out in order: for index 2 the first two are given back and the third is kept.
    for (std::uint64_t page = 0; page <= index; ++page) {
        Jbig2Image* image = jbig2_page_out(m_Context);
        if (!image) {
            Release();
            return JB2_ERROR_DECODE;
        }
        if (page < index)
            jbig2_release_page(m_Context, image);
        else
            m_Page = image;
    }
    return 0;
}

// The order matters: the page goes back while its context exists, then the context is freed, and
// last whatever blocks remain.
void JB2Decoder::Release()
{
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

// Needs a kept page and y below Height(); neither is checked. Widening y first keeps large offsets
// whole where size_t has 64 bits: row 50000 at stride 100000 starts at 5000000000, beyond 32 bits.
const std::uint8_t* JB2Decoder::Row(std::uint32_t y) const
{
    return m_Page->data + size_t(y) * m_Page->stride;
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
