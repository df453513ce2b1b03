#pragma once
// Lossless coding of one bilevel page as a JBIG2 generic region (ITU-T T.88
// 6.2): template 0 with the nominal adaptive pixels, no typical prediction,
// coded by the MQ arithmetic coder of Annex E; and the page information and
// immediate generic region segments that carry it as a page to embed in PDF.
#include <cstddef>
#include <cstdint>

#include <boost/noncopyable.hpp>

#include "pdl/codeckit/KitMemory.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

// The encoder of T.88 E.2. Each of the 65,536 contexts starts at state index
// 0 with MPS 0.
class MQEncoder : private boost::noncopyable {
public:
    // The code bytes are appended to `out`.
    explicit MQEncoder(KitBuffer& out);

    void Encode(std::uint32_t context, unsigned bit);
    // Ends the code (FLUSH), including the marker 0xFF 0xAC.
    void Flush();
    // True once appending to the output failed.
    bool Failed() const { return m_Failed; }

private:
    void Renormalize();
    void ByteOut();
    // Moves to a new byte B (BP = BP + 1) holding `byte`.
    void NextByte(std::uint32_t byte);

    KitBuffer& m_Out;
    std::uint8_t m_Index[65536];
    std::uint8_t m_MPS[65536];
    std::uint32_t m_A;
    std::uint32_t m_C;
    int m_CT;
    // B, the byte at BP; before the first byte it is the byte ahead of the
    // code, which is never written.
    std::uint32_t m_B;
    bool m_HaveB;
    bool m_Failed;
};

class GenericRegionEncoder : private boost::noncopyable {
public:
    GenericRegionEncoder(KitAllocator& allocator, std::uint32_t width, std::uint32_t height);

    // One row of ceil(width / 8) bytes, 1 bits black, rows from the top; the
    // bits beyond the width are ignored. False when memory runs out or every
    // row was given already.
    bool AddRow(const std::uint8_t* row);
    bool IsComplete() const { return m_Row == m_Height; }
    // Appends the two segments (page 1, segments 0 and 1) of the complete
    // page; the resolutions are in pixels per metre.
    bool WriteSegments(KitBuffer& out, std::uint32_t resolutionX, std::uint32_t resolutionY);

private:
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::uint32_t m_Row = 0;
    size_t m_RowBytes;
    // Rows y - 2, y - 1 and y, each m_RowBytes long; rows above the page
    // are 0 (white).
    KitBuffer m_Lines;
    KitBuffer m_Code;
    MQEncoder m_Coder;
    bool m_Failed = false;
};

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
