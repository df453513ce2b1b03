#include "pdl/codeckit/JB2Intermediate.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "pdl/codeckit/JB2GenericEncoder.h"
#include "pdl/codeckit/JB2SegmentReader.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// File-local, in a name of this source's own where a unity build joins it
// with the other sources that read segments.
namespace QVT_UNITY_ID {
namespace {

const std::uint8_t kIntermediateGeneric = 36;
const std::uint8_t kImmediateGeneric = 38;
const std::uint8_t kIntermediateRefinement = 40;
const std::uint8_t kImmediateRefinement = 42;
const std::uint8_t kImmediateLosslessRefinement = 43;
// Region information: width, height, x, y (4 bytes each) and flags, whose
// low three bits are the combination operator.
const size_t kRegionInformation = 17;
const std::uint8_t kReplace = 4;
// Segments the chains of one input may hold together; past them a chain is
// left out.
const std::uint64_t kMaxChainSegments = 4096;
const std::uint32_t kNone = 0xFFFFFFFF;

std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) |
           bytes[3];
}

void Put32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

// One segment among the bytes: its header's fields and where its data lies.
struct SegmentView {
    size_t start;
    size_t data;
    size_t end;
    std::uint32_t number;
    std::uint8_t flags;
    std::uint8_t type;
    bool referring;
    std::uint32_t referred; // the first referred-to segment's number
    size_t pageAt;
    size_t pageSize;
};

// False when the header does not fit [start, end) with its data.
bool ParseSegment(const std::uint8_t* bytes, size_t start, size_t end, SegmentView& view)
{
    if (end < start || end - start < 11)
        return false;
    const std::uint8_t* head = bytes + start;
    view.start = start;
    view.end = end;
    view.number = BigEndian32(head);
    view.flags = head[4];
    view.type = head[4] & 0x3F;
    std::uint64_t count = head[5] >> 5;
    std::uint64_t at = 6;
    if (count == 7) {
        count = BigEndian32(head + 5) & 0x1FFFFFFF;
        at = 9 + (count + 1 + 7) / 8;
    }
    const std::uint64_t size = view.number <= 256 ? 1 : view.number <= 65536 ? 2 : 4;
    view.referring = count > 0;
    view.referred = 0;
    const std::uint64_t span = end - start;
    if (at + count * size > span)
        return false;
    for (std::uint64_t b = 0; b < size && count > 0; ++b)
        view.referred = (view.referred << 8) | head[at + b];
    at += count * size;
    view.pageSize = (view.flags & 0x40) ? 4 : 1;
    view.pageAt = start + static_cast<size_t>(at);
    at += view.pageSize;
    if (at + 4 > span || BigEndian32(head + at) != span - at - 4)
        return false;
    view.data = start + static_cast<size_t>(at) + 4;
    return true;
}

bool IsRefinement(std::uint8_t type)
{
    return type == kIntermediateRefinement || type == kImmediateRefinement || type == kImmediateLosslessRefinement;
}

// A segment number and where its segment stands.
struct Numbered {
    std::uint32_t number;
    std::uint32_t index;
    bool operator<(const Numbered& other) const
    {
        return number != other.number ? number < other.number : index < other.index;
    }
};

// What the rewrite works on: the segments and, for each, the segment its
// first reference names (the last of that number before it) and whether its
// chain ends at an intermediate generic region.
class ChainResolver {
public:
    ChainResolver(KitAllocator& allocator, JB2Decoder& decoder, const KitBuffer& segments, const KitBuffer& pieces)
        : m_Allocator(allocator), m_Decoder(decoder), m_Bytes(segments.Data()),
          m_Pieces(reinterpret_cast<const JB2Piece*>(pieces.Data())), m_Count(pieces.Size() / sizeof(JB2Piece)),
          m_Views(allocator), m_Referred(allocator), m_Rooted(allocator), m_Sub(allocator), m_SubPieces(allocator),
          m_Coded(allocator)
    {
    }

    // False when no segment is an intermediate generic region, or memory
    // runs out (`error`).
    bool Prepare(JB2_Error& error);
    // The segments and pieces rewritten into `segments` and `pieces`.
    JB2_Error Rewrite(KitBuffer& segments, KitBuffer& pieces);

private:
    const SegmentView& View(size_t i) const { return reinterpret_cast<const SegmentView*>(m_Views.Data())[i]; }
    std::uint32_t Referred(size_t i) const { return reinterpret_cast<const std::uint32_t*>(m_Referred.Data())[i]; }
    bool Rooted(size_t i) const { return m_Rooted.Data()[i] != 0; }
    bool LinkReferences();
    // The chain that ends at segment `last` decoded and coded again into
    // `out` as one immediate generic region; false (`error` 0) when it does
    // not decode or is not consistent.
    bool Collapse(size_t last, KitBuffer& out, JB2_Error& error);
    bool BuildChain(size_t last);
    bool Encode(const SegmentView& last, KitBuffer& out);

    KitAllocator& m_Allocator;
    JB2Decoder& m_Decoder;
    const std::uint8_t* m_Bytes;
    const JB2Piece* m_Pieces;
    size_t m_Count;
    KitBuffer m_Views;
    KitBuffer m_Referred;
    KitBuffer m_Rooted;
    // The chain being decoded, as its own page, and its pieces.
    KitBuffer m_Sub;
    KitBuffer m_SubPieces;
    KitBuffer m_Coded;
    std::uint64_t m_ChainSegments = 0;
};

bool ChainResolver::Prepare(JB2_Error& error)
{
    error = JB2_ERROR_MEMORY;
    if (!m_Views.Resize(std::uint64_t(m_Count) * sizeof(SegmentView)))
        return false;
    bool intermediate = false;
    size_t begin = 0;
    for (size_t i = 0; i < m_Count; ++i) {
        SegmentView view;
        if (!ParseSegment(m_Bytes, begin, static_cast<size_t>(m_Pieces[i].end), view)) {
            // Not what the reader kept: the segment is passed on as it is.
            std::memset(&view, 0, sizeof view);
            view.start = begin;
            view.end = static_cast<size_t>(m_Pieces[i].end);
            view.type = 0xFF;
        }
        intermediate = intermediate || view.type == kIntermediateGeneric;
        std::memcpy(m_Views.Data() + i * sizeof view, &view, sizeof view);
        begin = view.end;
    }
    error = 0;
    if (!intermediate)
        return false;
    if (!LinkReferences()) {
        error = JB2_ERROR_MEMORY;
        return false;
    }
    return true;
}

bool ChainResolver::LinkReferences()
{
    KitBuffer sorted(m_Allocator);
    if (!sorted.Resize(std::uint64_t(m_Count) * sizeof(Numbered)) ||
        !m_Referred.Resize(std::uint64_t(m_Count) * sizeof(std::uint32_t)) || !m_Rooted.Resize(m_Count))
        return false;
    Numbered* numbers = reinterpret_cast<Numbered*>(sorted.Data());
    for (size_t i = 0; i < m_Count; ++i)
        numbers[i] = {View(i).number, static_cast<std::uint32_t>(i)};
    std::sort(numbers, numbers + m_Count);
    std::uint32_t* referred = reinterpret_cast<std::uint32_t*>(m_Referred.Data());
    for (size_t i = 0; i < m_Count; ++i) {
        const SegmentView& view = View(i);
        referred[i] = kNone;
        const bool rootType = view.type == kIntermediateGeneric;
        if (IsRefinement(view.type) && view.referring) {
            // The last segment of that number before this one.
            const Numbered key = {view.referred, static_cast<std::uint32_t>(i)};
            const Numbered* found = std::lower_bound(numbers, numbers + m_Count, key);
            if (found != numbers && (found - 1)->number == view.referred)
                referred[i] = (found - 1)->index;
        }
        const std::uint32_t j = referred[i];
        const bool chained = j != kNone && Rooted(j) &&
                             (View(j).type == kIntermediateGeneric || View(j).type == kIntermediateRefinement);
        m_Rooted.Data()[i] = rootType || chained ? 1 : 0;
    }
    return true;
}

bool ChainResolver::BuildChain(size_t last)
{
    // The chain from its generic region to `last`, walked back through
    // earlier segments only, so it ends.
    std::uint32_t chain[64];
    size_t length = 0;
    for (std::uint32_t i = static_cast<std::uint32_t>(last);; i = Referred(i)) {
        if (length == sizeof chain / sizeof chain[0] || ++m_ChainSegments > kMaxChainSegments)
            return false;
        chain[length++] = i;
        if (View(i).type == kIntermediateGeneric)
            break;
        if (Referred(i) == kNone || Referred(i) >= i)
            return false;
    }
    const SegmentView& root = View(chain[length - 1]);
    if (root.end - root.data < kRegionInformation)
        return false;
    const std::uint32_t width = BigEndian32(m_Bytes + root.data);
    const std::uint32_t height = BigEndian32(m_Bytes + root.data + 4);

    // A page of the region's size, white, combination OR, not striped.
    m_Sub.Release();
    m_SubPieces.Release();
    std::uint8_t page[11 + 19] = {0, 0, 0, 0, 0x30, 0x00, 0x01, 0, 0, 0, 19};
    Put32(page + 11, width);
    Put32(page + 15, height);
    JB2Piece piece = {sizeof page, 0};
    if (!m_Sub.Append(page, sizeof page) || !m_SubPieces.Append(&piece, sizeof piece))
        return false;
    // Each region at the page's origin, replacing what is there: the
    // generic region first, then each refinement refining the page.
    for (size_t k = 0; k < length; ++k) {
        const SegmentView& view = View(chain[length - 1 - k]);
        const size_t size = view.end - view.data;
        if (size < kRegionInformation || BigEndian32(m_Bytes + view.data) != width ||
            BigEndian32(m_Bytes + view.data + 4) != height)
            return false;
        std::uint8_t header[11] = {0, 0, 0, 0, k == 0 ? kImmediateGeneric : kImmediateRefinement, 0x00, 0x01};
        Put32(header, static_cast<std::uint32_t>(k + 1));
        Put32(header + 7, static_cast<std::uint32_t>(size));
        const size_t at = m_Sub.Size() + sizeof header;
        if (!m_Sub.Append(header, sizeof header) || !m_Sub.Append(m_Bytes + view.data, size))
            return false;
        std::uint8_t* region = m_Sub.Data() + at;
        std::memset(region + 8, 0, 8);
        region[16] = static_cast<std::uint8_t>((region[16] & 0xF8) | kReplace);
        piece.end = m_Sub.Size();
        if (!m_SubPieces.Append(&piece, sizeof piece))
            return false;
    }
    return true;
}

bool ChainResolver::Encode(const SegmentView& last, KitBuffer& out)
{
    const std::uint32_t width = m_Decoder.Width();
    const std::uint32_t height = m_Decoder.Height();
    void* block = m_Allocator.Allocate(sizeof(GenericRegionEncoder));
    if (!block)
        return false;
    GenericRegionEncoder* encoder = new (block) GenericRegionEncoder(m_Allocator, width, height);
    bool ok = true;
    for (std::uint32_t y = 0; y < height && ok; ++y)
        ok = encoder->AddRow(m_Decoder.Row(y));
    m_Coded.Release();
    ok = ok && encoder->WriteSegments(m_Coded, 0, 0);
    encoder->~GenericRegionEncoder();
    m_Allocator.Free(block);
    // The encoder's page information (30 bytes) and region header (11)
    // go; its region data takes the place, operator and page association
    // of the last segment.
    const size_t dataAt = 30 + 11;
    if (!ok || m_Coded.Size() < dataAt + kRegionInformation)
        return false;
    std::uint8_t* data = m_Coded.Data() + dataAt;
    std::memcpy(data + 8, m_Bytes + last.data + 8, kRegionInformation - 8);
    const size_t size = m_Coded.Size() - dataAt;
    std::uint8_t header[6] = {0, 0, 0, 0, static_cast<std::uint8_t>((last.flags & 0xC0) | kImmediateGeneric), 0};
    Put32(header, last.number);
    std::uint8_t length[4];
    Put32(length, static_cast<std::uint32_t>(size));
    return out.Append(header, sizeof header) && out.Append(m_Bytes + last.pageAt, last.pageSize) &&
           out.Append(length, sizeof length) && out.Append(data, size);
}

bool ChainResolver::Collapse(size_t last, KitBuffer& out, JB2_Error& error)
{
    error = 0;
    if (!BuildChain(last))
        return false;
    const std::uint64_t rowBytes = (std::uint64_t(BigEndian32(m_Sub.Data() + 11)) + 7) / 8;
    const std::uint64_t pageBytes = rowBytes * BigEndian32(m_Sub.Data() + 15);
    const JB2_Error decoded = m_Decoder.Decode(m_Sub.Data(), reinterpret_cast<const JB2Piece*>(m_SubPieces.Data()),
                                               m_SubPieces.Size() / sizeof(JB2Piece), 0,
                                               JB2BudgetFor(pageBytes, m_Sub.Size()));
    if (decoded == JB2_ERROR_TOO_LARGE) {
        error = decoded;
        return false;
    }
    const bool ok = decoded == 0 && m_Decoder.Width() == BigEndian32(m_Sub.Data() + 11) &&
                    m_Decoder.Height() == BigEndian32(m_Sub.Data() + 15) && Encode(View(last), out);
    m_Decoder.Release();
    return ok;
}

JB2_Error ChainResolver::Rewrite(KitBuffer& segments, KitBuffer& pieces)
{
    KitBuffer out(m_Allocator);
    KitBuffer outPieces(m_Allocator);
    for (size_t i = 0; i < m_Count; ++i) {
        const SegmentView& view = View(i);
        if (Rooted(i)) {
            // The generic region and the refinements that keep their result
            // go; the refinement that draws it is decoded with its chain.
            if (view.type != kImmediateRefinement && view.type != kImmediateLosslessRefinement)
                continue;
            const size_t mark = out.Size();
            JB2_Error error = 0;
            if (!Collapse(i, out, error)) {
                if (error != 0)
                    return error;
                out.Resize(mark);
                continue;
            }
        } else if (!out.Append(m_Bytes + view.start, view.end - view.start)) {
            return JB2_ERROR_MEMORY;
        }
        const JB2Piece piece = {out.Size(), Rooted(i) ? 0 : m_Pieces[i].work};
        if (!outPieces.Append(&piece, sizeof piece))
            return JB2_ERROR_MEMORY;
    }
    segments.Release();
    pieces.Release();
    if (!segments.Append(out.Data(), out.Size()) || !pieces.Append(outPieces.Data(), outPieces.Size()))
        return JB2_ERROR_MEMORY;
    return 0;
}

} // namespace
} // namespace QVT_UNITY_ID

JB2_Error ResolveIntermediateRegions(KitAllocator& allocator, JB2Decoder& decoder, KitBuffer& segments,
                                     KitBuffer& pieces)
{
    JB2_Error error = 0;
    QVT_UNITY_ID::ChainResolver resolver(allocator, decoder, segments, pieces);
    if (!resolver.Prepare(error))
        return error;
    const JB2_Error result = resolver.Rewrite(segments, pieces);
    decoder.Release();
    return result;
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
