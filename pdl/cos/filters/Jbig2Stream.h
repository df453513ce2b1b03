#pragma once
// One JBIG2 decode or encode run of the codec kit, between a read-only input
// stream and an output stream over the scratch buffer. The kit works in JBIG2
// polarity (1 black); with the invert flag set every image byte is inverted
// between the library and the kit, the bits beyond the width included.
//
// Decoding: DocumentStart, GetProperties, Decompress, DocumentEnd. Encoding:
// CompressStart, SetWidth, SetHeight, SetDpmX, SetDpmY, Compress,
// CompressEnd, Export, DocumentEnd. A step whose kit handle is not open, or
// that opens one already open, throws "PDL::ERR_INCONSISTENCY"; a kit failure
// throws "PDL::ERR_UNKNOWN" with the kit's result. The destructor ends
// whatever is still open.
#include <cstddef>
#include <cstdint>

#include <boost/noncopyable.hpp>
#include <boost/scoped_array.hpp>
#include <boost/shared_ptr.hpp>

#include "pdl/codeckit/JB2.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

class Jbig2Stream : private boost::noncopyable {
public:
    typedef boost::shared_ptr<const IO::ConstStringBuffer> InputPtr;
    typedef boost::shared_ptr<IO::MemBuffer> OutputPtr;

    // Header of an end-of-file segment (segment 2,147,483,647, type 51, page
    // 0, no data): what the kit reads past the end of embedded data, which
    // carries none of its own.
    static const std::uint8_t m_EOF[11];

    // An input shorter than 1 byte throws "PDL::ERR_WRONG_PARAM" (its length).
    Jbig2Stream(const InputPtr& input, const OutputPtr& output);
    ~Jbig2Stream();

    // Also tells the kit how much of a page the output takes, which bounds
    // the memory of the decode.
    void DocumentStart();
    // Exactly one page, selected, its size and resolution kept; every region
    // must be decodable.
    void GetProperties();
    // A page whose rows the output cannot hold all fails as Output would
    // fail it (-500), before the kit decodes it.
    void Decompress();
    void DocumentEnd();

    // Arithmetic coding, generic template 0, lossless.
    void CompressStart();
    // 0 throws "PDL::ERR_WRONG_PARAM" (0); the width allocates the row buffer.
    void SetWidth(size_t width);
    void SetHeight(size_t height);
    void SetDpmX(size_t dotsPerMetre);
    void SetDpmY(size_t dotsPerMetre);
    // Every row from the input; a row past its end throws
    // "PDL::ERR_WRONG_PARAM".
    void Compress();
    void CompressEnd();
    void Export();

    void SetInvert(bool invert) { m_Invert = invert ? 1 : 0; }
    std::uint64_t GetWidth() const { return m_Width; }
    std::uint64_t GetHeight() const { return m_Height; }
    std::uint64_t GetDpmX() const { return m_DpmX; }
    std::uint64_t GetDpmY() const { return m_DpmY; }
    std::uint64_t GetOutputLength() const { return m_OutputLength; }

    // Callbacks of the kit; none throws. The user data of the last three is
    // the Jbig2Stream.
    static void* Malloc(size_t size, void* userData);
    static JB2_Error Free(void* block, void* userData);
    // A request wholly inside the input gets its bytes; any other is served
    // from m_EOF, cycling on from where the last such request stopped.
    static size_t Read(unsigned char* destination, size_t offset, size_t size, void* userData);
    static size_t Write(const unsigned char* source, size_t offset, size_t size, void* userData);
    // -23 for a component count other than 1, -500 when the row cannot be
    // stored (outside the page, or past the end of the output).
    static JB2_Error Output(unsigned char* row, std::uint64_t rowIndex, std::uint64_t width,
                            std::uint64_t components, void* userData);

private:
    void SetCompressProperty(std::uint64_t key, std::uint64_t value);

    JB2_Handle_Compress m_Compressor;
    std::uint64_t m_Width;
    std::uint64_t m_Height;
    std::uint64_t m_DpmX;
    std::uint64_t m_DpmY;
    std::uint64_t m_Coder;
    std::uint64_t m_GenericTemplate;
    std::uint64_t m_MatchingMode;
    std::uint64_t m_TextTemplate;
    std::uint64_t m_MatchingQuality;
    std::uint64_t m_EncodingMode;
    std::uint64_t m_ExportFormat;
    std::uint64_t m_Invert;
    boost::scoped_array<std::uint8_t> m_RowBuffer;
    JB2_Handle_Document m_Document;
    InputPtr m_Input;
    OutputPtr m_Output;
    std::int64_t m_InputLength;
    std::uint64_t m_OutputLength;
    // Where the next byte served from m_EOF is taken.
    size_t m_EOFPosition;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
