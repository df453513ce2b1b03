#pragma once
// Bridges between byte strings and libtiff's CCITT fax and LZW codecs, with no
// file anywhere. The encoder lets libtiff write a one-strip TIFF into the
// scratch buffer and cuts the coded strip out of it; the decoder wraps coded
// bytes in a synthesized TIFF header and has libtiff decode the strip into the
// scratch buffer.
//
// Each object serves one operation (construct, Encode or Decode, destroy) and
// holds the scratch buffer, and so its lock, for its whole life. libtiff calls
// the callbacks below synchronously; they never throw: a failure is recorded
// in m_Errors and reported once the libtiff call has returned.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <boost/noncopyable.hpp>

#include "CEL/Error.h"
#include "pdl/cos/filters/FilterFrame.h"

struct tiff;

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

// The guard over the scratch buffer that the bridge holds.
typedef ScratchBuffer Buffer;

class TiffStreamEnc : private boost::noncopyable {
public:
    // Takes the scratch buffer and opens a TIFF for writing in it;
    // "PDL::ERR_UNKNOWN" when libtiff refuses.
    TiffStreamEnc();
    virtual ~TiffStreamEnc();

    // Codes `height` rows of `width` 1-bit pixels (rows padded to whole bytes,
    // 1 bits black) as CCITT Group 4 and reports the decode parameters of the
    // result. Shorter data throws "PDL::ERR_WRONG_PARAM"; longer data is cut.
    void Encode(std::string& data, std::uint32_t width, std::uint32_t height, std::int64_t& k, bool& endOfLine,
                bool& encodedByteAlign, std::uint32_t& columns, std::uint32_t& rows, bool& endOfBlock);
    // Codes the bytes with LZW (early change, no predictor); empty data throws
    // "PDL::ERR_UNKNOWN".
    void Encode(std::string& data);

    // libtiff's client I/O, with the object as client handle (public so that
    // they can be exercised alone).
    static std::int64_t read(void* handle, void* buffer, std::int64_t count);
    static std::int64_t write(void* handle, void* buffer, std::int64_t count);
    static std::uint64_t seek(void* handle, std::uint64_t offset, int origin);
    static int close(void* handle);
    static std::uint64_t size(void* handle);
    static int map(void* handle, void** base, std::uint64_t* size);
    static void unmap(void* handle, void* base, std::uint64_t size);

private:
    struct WriteRecord {
        std::uint64_t start;
        std::uint64_t end;
    };

    void EncodeAndSave(std::string& data);

    Buffer m_Buffer;
    ::tiff* m_Handle;
    std::uint64_t m_Position;
    std::uint64_t m_Size;
    std::vector<WriteRecord> m_Writes;
    CEL::Errors m_Errors;
};

class TiffStreamDec : private boost::noncopyable {
public:
    // CCITT fax data: the scratch buffer is grown to at least `outputSize`
    // bytes, which should cover the strip (rows per strip, capped at `rows`,
    // times ceil(columns / 8)). K below 0 selects Group 4, else Group 3 (2-D
    // when K is above 0). `data` must outlive the object.
    TiffStreamDec(std::string& data, size_t outputSize, std::uint32_t columns, std::uint32_t rows,
                  std::uint32_t rowsPerStrip, std::int64_t k, bool blackIs1, bool endOfLine, bool encodedByteAlign,
                  bool endOfBlock);
    // LZW data that decodes to `decodedLength` bytes.
    TiffStreamDec(std::string& data, size_t decodedLength);
    virtual ~TiffStreamDec();

    // Replaces the data by the decoded strip, always exactly the strip size.
    // Fax rows come with 1 bits black.
    void Decode();

    // libtiff's client I/O over the virtual file: header, then the data.
    static std::int64_t read(void* handle, void* buffer, std::int64_t count);
    static std::int64_t write(void* handle, void* buffer, std::int64_t count);
    static std::uint64_t seek(void* handle, std::uint64_t offset, int origin);
    static int close(void* handle);
    static std::uint64_t size(void* handle);
    static int map(void* handle, void** base, std::uint64_t* size);
    static void unmap(void* handle, void* base, std::uint64_t size);

private:
    struct Entry {
        std::uint16_t type;
        std::uint32_t value;
    };

    void Open(size_t outputSize, std::map<std::uint16_t, Entry> entries);

    std::vector<std::uint8_t> m_Header;
    std::string& m_Data;
    Buffer m_Buffer;
    ::tiff* m_Handle;
    std::uint64_t m_Position;
    // Bytes at the start of the buffer cleared for the strip.
    size_t m_Cleared;
    CEL::Errors m_Errors;
};

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
