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

#include "pdl/cos/filters/codeckit/JB2.h"
#include "pdl/cos/filters/codeckit/KitMemory.h"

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

// The end-of-file segment header the Read callback supplies past the end:
// segment 0x7FFFFFFF, type 51, no referred-to segments, page 0, no data.
const std::uint8_t kEndOfFileHeader[11] = {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0, 0, 0, 0, 0, 0};

class JB2SegmentReader {
public:
    // `segments` receives the bytes of every segment read; `pages` a
    // JB2PageRecord per page information segment; `undecodable` the page
    // association (uint32) of every segment that cannot be decoded: of a type
    // the decoder does not decode, cut short, or referring to a segment that
    // is not there.
    JB2SegmentReader(JB2_Callback_Read read, void* readData, KitAllocator& allocator, KitBuffer& segments,
                     KitBuffer& pages, KitBuffer& undecodable);

    // 0, or a JB2_ERROR_ code: a malformed header, a segment beyond the
    // kit's bound, or a read the callback could not serve.
    JB2_Error ReadAll();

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
    // False when memory runs out.
    bool Record(std::uint8_t type, std::uint32_t page, const std::uint8_t* data, size_t length);

    JB2_Callback_Read m_Read;
    void* m_ReadData;
    KitBuffer& m_Segments;
    KitBuffer& m_Pages;
    KitBuffer& m_Undecodable;
    // Numbers of the segments read (uint32), and (referred-to number, page
    // of the referring segment) pairs.
    KitBuffer m_Numbers;
    KitBuffer m_References;
    std::uint64_t m_Offset = 0;
};

// True when `bytes` are the start of the repeated end-of-file header.
bool IsPastTheEnd(const std::uint8_t* bytes, size_t count);

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
