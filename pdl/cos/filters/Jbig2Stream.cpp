/*
 * Runs one JBIG2 decode or encode through the codec kit, with the kit calling back into this
 * object for its data. Decoding opens a document handle, copies the page's size into the members,
 * then has the kit deliver rows to Output, which places each by its index. Encoding fills a
 * compressor handle row by row from the input; CompressEnd turns it into a document handle, which
 * Export writes out through Write. Each step checks the handles left by the one before, so the
 * order of calls matters. Callbacks turn exceptions into return values, and the steps turn the
 * kit's results back into exceptions.
 */
#include "pdl/cos/filters/Jbig2Stream.h"

#include <cstdlib>
#include <new>

#include "pdl/codeckit/CodecLibraries.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const JB2_Error kOtherComponentCount = -23;
// Shared by Output, which returns it, and Decompress, which throws it as the detail of
// ERR_UNKNOWN, so both refusals carry the same number.
const JB2_Error kCannotStore = -500;

// Rows are packed eight pixels to a byte and start on a byte boundary: a width of 17 gives 2 + 1 =
// 3 bytes. Dividing first avoids the wrap that adding 7 to a huge width would cause.
std::uint64_t RowBytes(std::uint64_t width)
{
    return width / 8 + (width % 8 ? 1 : 0);
}

// Works in place. Compress hands it the private row buffer, so the input stream stays as it was;
// Output hands it the kit's own row, just before that row is stored.
void Invert(std::uint8_t* bytes, std::uint64_t count)
{
    for (std::uint64_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(~bytes[i]);
}

} // namespace

const std::uint8_t Jbig2Stream::m_EOF[11] = {0x7F, 0xFF, 0xFF, 0xFF, 0x33, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// A null input counts as length 0 and is refused along with an empty one. The length is taken once
// here, and Read works with that value from then on.
Jbig2Stream::Jbig2Stream(const InputPtr& input, const OutputPtr& output)
    : m_Compressor(nullptr), m_Width(0), m_Height(0), m_DpmX(0), m_DpmY(0), m_Coder(JB2_CODER_ARITHMETIC),
      m_GenericTemplate(0), m_MatchingMode(1), m_TextTemplate(0), m_MatchingQuality(5), m_EncodingMode(0),
      m_ExportFormat(JB2_EXPORT_PDF_STREAM), m_Invert(0), m_Document(nullptr), m_Input(input), m_Output(output),
      m_InputLength(input ? input->GetLength() : 0), m_OutputLength(0), m_EOFPosition(0)
{
    if (!m_Output || m_InputLength < 1)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<long long>(m_InputLength));
}

Jbig2Stream::~Jbig2Stream()
{
    // The compressor goes first because ending it can hand back a document in m_Document, which
    // the next step then ends. Results are ignored, as a destructor must not throw.
    if (m_Compressor)
        JB2_Compress_End(&m_Compressor, &m_Document);
    m_Compressor = nullptr;
    if (m_Document)
        JB2_Document_End(&m_Document);
    m_Document = nullptr;
}

// ------------------------------------------------------------------ decoding

void Jbig2Stream::DocumentStart()
{
    // One object holds one run at a time: an open compressor blocks decoding just as an open
    // document does.
    if (m_Document || m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
    // Comes before any handle exists, so a throw from here leaves nothing to end.
    CodecKit::RequireJbig2Dec();
    // The kit keeps this object's address as the user data of Read, so the object must stay where
    // it is while the document is open.
    const JB2_Error result = JB2_Document_Start(&m_Document, Malloc, nullptr, Free, nullptr, Read, this, nullptr,
                                                nullptr);
    if (result != 0) {
        // Cleared so that the destructor does not end a handle that was never properly opened.
        m_Document = nullptr;
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    }
    // What the output can take bounds what a decode may use.
    if (m_Output->GetLength() > 0) {
        const JB2_Error capacity = JB2_Document_Set_Property(m_Document, JB2_PROP_OUTPUT_CAPACITY,
                                                             static_cast<std::uint64_t>(m_Output->GetLength()));
        if (capacity != 0)
            PDL_THROW(ERR_UNKNOWN, static_cast<long long>(capacity));
    }
}

void Jbig2Stream::GetProperties()
{
    if (!m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    std::uint64_t pages = 0;
    JB2_Error result = JB2_Document_Get_Property(m_Document, JB2_PROP_PAGE_COUNT, &pages);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    // Checked before page 0 is selected, since a document with no pages has no page 0. The
    // properties read below belong to the selected page, so the selection has to come first.
    if (pages != 1)
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE, "0 or more than one page", static_cast<unsigned long long>(pages));
    result = JB2_Document_Set_Page(m_Document, 0);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));

    // Pairs each kit property with the member that receives it. Width and height matter beyond the
    // getters: Decompress sizes the page by them and Output checks every row against them.
    const struct {
        std::uint64_t key;
        std::uint64_t* value;
    } properties[] = {{JB2_PROP_PAGE_WIDTH, &m_Width},
                      {JB2_PROP_PAGE_HEIGHT, &m_Height},
                      {JB2_PROP_PAGE_RES_X, &m_DpmX},
                      {JB2_PROP_PAGE_RES_Y, &m_DpmY}};
    for (const auto& property : properties) {
        result = JB2_Document_Get_Property(m_Document, property.key, property.value);
        if (result != 0)
            PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    }
    std::uint64_t decodable = 0;
    result = JB2_Document_Get_Property(m_Document, JB2_PROP_PAGE_DECODABLE, &decodable);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    if (decodable == 0)
        PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE, "Stream contains regions");
}

void Jbig2Stream::Decompress()
{
    if (!m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    // A page whose rows cannot all be stored fails in Output; the kit decodes
    // the page only when asked for its rows, so such a page is refused as
    // Output would refuse it, before it is decoded.
    std::uint64_t pageBytes;
    // For example, 1701 × 2200 pixels need 213 × 2200 = 468,600 bytes, and an output of 468,599 is
    // refused. The overflow test comes first, so a wrapped product cannot pass as a small page.
    if (__builtin_mul_overflow(RowBytes(m_Width), m_Height, &pageBytes) ||
        pageBytes > static_cast<std::uint64_t>(m_Output->GetLength()))
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(kCannotStore));
    const JB2_Error result = JB2_Document_Decompress_Page(m_Document, 1, 1, 0, 0, 0, 0, Output, this);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void Jbig2Stream::DocumentEnd()
{
    if (!m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    const JB2_Error result = JB2_Document_End(&m_Document);
    // Cleared before the result is looked at, so that a failed end is not repeated by the
    // destructor.
    m_Document = nullptr;
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

// ------------------------------------------------------------------ encoding

void Jbig2Stream::CompressStart()
{
    // After CompressEnd the finished document is still open, so a further encode has to wait for
    // DocumentEnd.
    if (m_Compressor || m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    const JB2_Error result = JB2_Compress_Start(&m_Compressor, Malloc, nullptr, Free, nullptr, nullptr, nullptr);
    if (result != 0) {
        m_Compressor = nullptr;
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    }
    // If the kit refuses one of these settings, the exception leaves the compressor open and the
    // destructor ends it.
    SetCompressProperty(JB2_COMPRESS_CODER, m_Coder);
    SetCompressProperty(JB2_COMPRESS_GENERIC_TEMPLATE, m_GenericTemplate);
    SetCompressProperty(JB2_COMPRESS_MATCHING_MODE, m_MatchingMode);
    SetCompressProperty(JB2_COMPRESS_MATCHING_QUALITY, m_MatchingQuality);
    SetCompressProperty(JB2_COMPRESS_TEXT_TEMPLATE, m_TextTemplate);
    SetCompressProperty(JB2_COMPRESS_ENCODING_MODE, m_EncodingMode);
}

void Jbig2Stream::SetCompressProperty(std::uint64_t key, std::uint64_t value)
{
    const JB2_Error result = JB2_Compress_Set_Property(m_Compressor, key, value);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void Jbig2Stream::SetWidth(size_t width)
{
    if (!m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
    if (width == 0)
        PDL_THROW(ERR_WRONG_PARAM, 0);
    m_Width = width;
    // Sized for one packed row, which Compress refills for each line. The non-throwing new gives
    // null when memory runs out, reported as ERR_INCONSISTENCY instead of std::bad_alloc.
    m_RowBuffer.reset(new (std::nothrow) std::uint8_t[RowBytes(width)]);
    if (!m_RowBuffer)
        PDL_THROW(ERR_INCONSISTENCY);
    SetCompressProperty(JB2_COMPRESS_WIDTH, width);
}

void Jbig2Stream::SetHeight(size_t height)
{
    if (!m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
    if (height == 0)
        PDL_THROW(ERR_WRONG_PARAM, 0);
    m_Height = height;
    SetCompressProperty(JB2_COMPRESS_HEIGHT, height);
}

void Jbig2Stream::SetDpmX(size_t dotsPerMetre)
{
    if (!m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
    if (dotsPerMetre == 0)
        PDL_THROW(ERR_WRONG_PARAM, 0);
    m_DpmX = dotsPerMetre;
    SetCompressProperty(JB2_COMPRESS_RES_X, dotsPerMetre);
}

void Jbig2Stream::SetDpmY(size_t dotsPerMetre)
{
    if (!m_Compressor)
        PDL_THROW(ERR_INCONSISTENCY);
    if (dotsPerMetre == 0)
        PDL_THROW(ERR_WRONG_PARAM, 0);
    m_DpmY = dotsPerMetre;
    SetCompressProperty(JB2_COMPRESS_RES_Y, dotsPerMetre);
}

void Jbig2Stream::Compress()
{
    // A zero height or a missing row buffer means SetHeight or SetWidth has not succeeded. The
    // resolution is not required here.
    if (!m_Compressor || m_Height == 0 || !m_RowBuffer)
        PDL_THROW(ERR_INCONSISTENCY);
    const std::uint64_t rowBytes = RowBytes(m_Width);
    char* row = reinterpret_cast<char*>(m_RowBuffer.get());
    for (std::uint64_t k = 0; k < m_Height; ++k) {
        // Rows lie inside the input, so no offset passes 64 bits.
        m_Input->GetChars(static_cast<std::int64_t>(k * rowBytes), rowBytes, row);
        if (m_Invert)
            Invert(m_RowBuffer.get(), rowBytes);
        // The call takes no row number, so lines must be handed over from the top, one after the
        // other.
        const JB2_Error result = JB2_Compress_Line(m_Compressor, m_RowBuffer.get());
        if (result != 0)
            PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
    }
}

void Jbig2Stream::CompressEnd()
{
    if (!m_Compressor || m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    const JB2_Error result = JB2_Compress_End(&m_Compressor, &m_Document);
    // The compressor is given up whatever the result; from here on only m_Document is left to end.
    m_Compressor = nullptr;
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

void Jbig2Stream::Export()
{
    if (!m_Document)
        PDL_THROW(ERR_INCONSISTENCY);
    // The encoded bytes arrive through Write, at offsets the kit chooses, and are added to
    // m_OutputLength there.
    const JB2_Error result = JB2_Document_Export_Document(m_Document, Write, this, m_ExportFormat);
    if (result != 0)
        PDL_THROW(ERR_UNKNOWN, static_cast<long long>(result));
}

// ----------------------------------------------------------------- callbacks

void* Jbig2Stream::Malloc(size_t size, void*)
{
    // malloc(0) may return null, which would look like a lack of memory, so an empty request gets
    // one byte.
    return std::malloc(size ? size : 1);
}

JB2_Error Jbig2Stream::Free(void* block, void*)
{
    std::free(block);
    return 0;
}

size_t Jbig2Stream::Read(unsigned char* destination, size_t offset, size_t size, void* userData)
{
    if (!destination || !userData)
        return 0;
    Jbig2Stream* stream = static_cast<Jbig2Stream*>(userData);
    const std::uint64_t length = static_cast<std::uint64_t>(stream->m_InputLength);
    // The first test keeps length - offset from wrapping, and the subtraction avoids an overflow
    // in offset + size.
    if (offset < length && size <= length - offset) {
        try {
            stream->m_Input->GetChars(static_cast<std::int64_t>(offset), size, reinterpret_cast<char*>(destination));
        } catch (...) {
            // No exception may pass through the kit, so a failed read is reported as 0 bytes.
            return 0;
        }
        return size;
    }
    for (size_t i = 0; i < size; ++i) {
        destination[i] = m_EOF[stream->m_EOFPosition];
        // The position carries over between calls and does not depend on the offset: a request for
        // 4 bytes takes entries 0 to 3, and one for 11 after it takes 4 to 10, then 0 to 3.
        stream->m_EOFPosition = (stream->m_EOFPosition + 1) % sizeof m_EOF;
    }
    return size;
}

size_t Jbig2Stream::Write(const unsigned char* source, size_t offset, size_t size, void* userData)
{
    if (!source || !userData)
        return 0;
    Jbig2Stream* stream = static_cast<Jbig2Stream*>(userData);
    try {
        stream->m_Output->PutChars(static_cast<std::int64_t>(offset), reinterpret_cast<const char*>(source), size);
    } catch (...) {
        return 0;
    }
    // Counts bytes only once they are stored, so a failed write leaves the total alone.
    stream->m_OutputLength += size;
    return size;
}

JB2_Error Jbig2Stream::Output(unsigned char* row, std::uint64_t rowIndex, std::uint64_t width,
                              std::uint64_t components, void* userData)
{
    if (!row || !userData)
        return 0;
    if (components != 1)
        return kOtherComponentCount;
    Jbig2Stream* stream = static_cast<Jbig2Stream*>(userData);
    // Only rows of the page as its properties gave it are stored.
    const std::uint64_t rowBytes = RowBytes(width);
    std::uint64_t offset;
    // The width must equal the page's, because the offset is the row index times the row size: at
    // 17 pixels, row 4 starts at byte 12. Before GetProperties has run the height is 0 and every
    // row is refused.
    if (width != stream->m_Width || rowIndex >= stream->m_Height ||
        __builtin_mul_overflow(rowIndex, rowBytes, &offset) ||
        offset > static_cast<std::uint64_t>(INT64_MAX))
        return kCannotStore;
    if (stream->m_Invert)
        Invert(row, rowBytes);
    try {
        stream->m_Output->PutChars(static_cast<std::int64_t>(offset), reinterpret_cast<const char*>(row), rowBytes);
    } catch (...) {
        return kCannotStore;
    }
    stream->m_OutputLength += rowBytes;
    return 0;
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
