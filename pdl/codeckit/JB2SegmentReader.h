#pragma once
// Reads JBIG2 segments in the embedded organisation through the kit's Read
// callback: header by header, each segment's data by its length, up to an
// end-of-file segment. Past the end of its data the callback yields repeated
// end-of-file segment headers; a read that returns that repetition marks the
// end of the input. A segment whose data it cuts short is dropped and its
// page counts as not decodable. The segments
// read are kept byte for byte for the decoder, and the page information
// segments are recorded.
#include <cstddef>
#include <cstdint>

#include "pdl/codeckit/JB2.h"
#include "pdl/codeckit/KitMemory.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// What a page information segment says.
struct JB2PageRecord {
    std::uint32_t number; // its page association
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t resolutionX;
    std::uint32_t resolutionY;
};

// What a decode of the segments read may use, derived from the size of their
// pages and of the input: the bytes jbig2dec may hold at once, the bytes it
// may allocate over the segments that draw on the pages, which bounds the
// area it decodes there (every region and page bitmap is allocated), and the
// messages it may report.
struct JB2Budget {
    std::uint64_t memory;
    std::uint64_t work;
    std::uint64_t messages;
};

// The bounds of decoding pages of `pageBytes` from an input of `inputBytes`,
// whose Huffman-coded segments hold at most `tablesHeld` bytes of tables at a
// time and build `tablesWork` bytes of them over the segments that draw on the
// pages (those of a dictionary are in its own piece).
JB2Budget JB2BudgetFor(std::uint64_t pageBytes, std::uint64_t inputBytes, std::uint64_t tablesHeld = 0,
                       std::uint64_t tablesWork = 0);

// One segment as the decoder is fed it: where it ends among the bytes read,
// and the bytes the decoder may allocate while it decodes it, in proportion
// to its own data for a symbol or pattern dictionary (whose bitmaps its data
// codes) with the Huffman tables its flags call for, 0 for any other (which
// draws on the pages' budget).
struct JB2Piece {
    std::uint64_t end;
    std::uint64_t work;
};

// The end-of-file segment header the Read callback supplies past the end:
// segment 0x7FFFFFFF, type 51, no referred-to segments, page 0, no data.
const std::uint8_t kEndOfFileHeader[11] = {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0, 0, 0, 0, 0, 0};

class JB2SegmentReader {
public:
    // `segments` receives the bytes of every segment read; `pages` a
    // JB2PageRecord per page information segment; `undecodable` the page
    // association (uint32) of every segment that cannot be decoded: of a type
    // the decoder does not decode, cut short, or referring to a segment that
    // is not there; `pieces` a JB2Piece per segment kept.
    JB2SegmentReader(JB2_Callback_Read read, void* readData, KitAllocator& allocator, KitBuffer& segments,
                     KitBuffer& pages, KitBuffer& undecodable, KitBuffer& pieces);

    // 0, or a JB2_ERROR_ code: a malformed header, a segment beyond the
    // kit's bound, regions that declare far more area than their pages have
    // (JB2_ERROR_TOO_LARGE), or a read the callback could not serve.
    JB2_Error ReadAll();

    // Bytes of the pages read (those of unknown height to their last end of
    // stripe) and of the input, once ReadAll has succeeded.
    std::uint64_t PageBytes() const;
    std::uint64_t InputBytes() const { return m_Offset; }
    // The bytes of Huffman tables the decoder builds for the segments read:
    // the most one segment holds at a time, and their sum over the segments
    // that draw on the pages.
    std::uint64_t TablesHeld() const { return m_TablesHeld; }
    std::uint64_t TablesWork() const { return m_TablesWork; }

private:
    // Reads `count` bytes at the current offset to the end of `m_Segments`.
    JB2_Error Fetch(size_t count, std::uint8_t*& bytes);
    // An immediate generic region of unknown length: its data runs to the
    // end marker and the row count after it; the header's length field is
    // then set to the length found.
    JB2_Error FetchUnknownLength(size_t lengthField, bool& truncated);
    // Reads `length` bytes of segment data; `truncated` when they pass the
    // end of the input.
    JB2_Error FetchData(std::uint64_t length, bool& truncated);
    // The input ended inside the data of a segment that starts at `start`:
    // the segment is dropped and its page cannot be decoded whole.
    JB2_Error Truncated(size_t start, std::uint32_t page);
    // Notes the segments that `header` (its referred-to numbers) refers to.
    bool NoteReferences(const std::uint8_t* numbers, std::uint64_t count, std::uint64_t size, std::uint32_t page);
    // Every page with a segment that refers to a segment not read is marked.
    JB2_Error CheckReferences();
    JB2_Error ReadSegments();
    // False when memory runs out. `referred` is the first referred-to
    // segment's number, if there is one.
    bool Record(std::uint8_t type, std::uint32_t number, std::uint32_t page, const std::uint8_t* data,
                size_t length, const std::uint32_t* referred);
    // Adds what a segment's header declares to the areas below.
    bool NoteArea(std::uint8_t type, std::uint32_t number, const std::uint8_t* data, size_t length,
                  const std::uint32_t* referred);
    // Pixels of every page, those of unknown height counted to their last
    // end-of-stripe row.
    std::uint64_t PageArea() const;

    JB2_Callback_Read m_Read;
    void* m_ReadData;
    KitBuffer& m_Segments;
    KitBuffer& m_Pages;
    KitBuffer& m_Undecodable;
    KitBuffer& m_Pieces;
    // Numbers of the segments read (uint32), and (referred-to number, page
    // of the referring segment) pairs.
    KitBuffer m_Numbers;
    KitBuffer m_References;
    // (segment number, pattern area) of each pattern dictionary.
    KitBuffer m_Patterns;
    std::uint64_t m_Offset = 0;
    // Sums over the page information segments: pixels and bytes of the pages
    // of known height; width in pixels and in bytes of the others.
    std::uint64_t m_KnownArea = 0;
    std::uint64_t m_KnownBytes = 0;
    std::uint64_t m_StripedWidth = 0;
    std::uint64_t m_StripedRowBytes = 0;
    // Rows up to the last end of stripe.
    std::uint64_t m_StripedRows = 0;
    // Pixels the region segments declare they decode or compose.
    std::uint64_t m_RegionArea = 0;
    std::uint64_t m_TablesHeld = 0;
    std::uint64_t m_TablesWork = 0;
    unsigned m_HuffmanSegments = 0;
};

// True when `bytes` are the start of the repeated end-of-file header.
bool IsPastTheEnd(const std::uint8_t* bytes, size_t count);

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
