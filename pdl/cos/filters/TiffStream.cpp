/*
 * Runs libtiff's fax and LZW codecs on strings by posing as a file: static callbacks get the
 * object as client handle and move a position over memory. On encoding, write collects the file
 * that libtiff produces in the scratch buffer and logs the range of each write, from which
 * EncodeAndSave picks the coded strip. On decoding, Open builds a header and directory that
 * describe the coded string as strip 0, read serves header and string as one continuous file, and
 * Decode fetches the strip. Both directions check m_Errors after Flush, before the caller's string
 * receives the result.
 */
#include "pdl/cos/filters/TiffStream.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <type_traits>

#include <fcntl.h>

#include "pdl/cos/filters/TiffLibrary.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

// The class header declares the callbacks with fixed-width types and without libtiff's own, while
// ClientOpen takes them as function pointers, so the types must match exactly.
static_assert(std::is_same<tmsize_t, std::int64_t>::value, "client I/O sizes are signed 64-bit");
static_assert(std::is_same<toff_t, std::uint64_t>::value, "client I/O offsets are unsigned 64-bit");
static_assert(std::is_same<thandle_t, void*>::value, "the client handle is a plain pointer");

namespace {

// Type codes of TIFF directory entries: a SHORT has 16 bits, a LONG 32.
const std::uint16_t kTypeShort = 3;
const std::uint16_t kTypeLong = 4;

// The position a seek moves to, or false for an origin libtiff does not use.
// Offsets are unsigned: a backward relative seek arrives wrapped around.
bool SeekTarget(std::uint64_t position, std::uint64_t end, std::uint64_t offset, int origin, std::uint64_t& target)
{
    switch (origin) {
    case SEEK_SET:
        target = offset;
        return true;
    case SEEK_CUR:
        // The sum wraps modulo 2^64, so from position 100 an offset of 2^64 - 8 gives 92.
        target = position + offset;
        return true;
    case SEEK_END:
        target = end + offset;
        return true;
    default:
        // target stays unset; both seek callbacks then record an error and keep their position.
        return false;
    }
}

// Appends a failure caught inside a callback to the errors collected there.
void RecordCaught(CEL::Errors& errors, std::exception_ptr caught)
{
    // Rethrowing recovers the exception's type: a CEL::Errors contributes all its entries, another
    // standard exception becomes a single one.
    try {
        std::rethrow_exception(caught);
    } catch (const CEL::Errors& e) {
        errors.insert(errors.end(), e.begin(), e.end());
    } catch (const std::exception& e) {
        errors.AddBack(CEL::CPPErrorInfo(e), __PRETTY_FUNCTION__, __LINE__);
    } catch (...) {
        PDL_ADD_BACK(errors, ERR_NOT_ENOUGH_MEMORY);
    }
}

void PutLE(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    // Lowest byte first: 300 in two bytes comes out as 2C 01.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

// ---------------------------------------------------------------------------
// Encoder

TiffStreamEnc::TiffStreamEnc() : m_Buffer(0), m_Handle(nullptr), m_Position(0), m_Size(0)
{
    // libtiff already calls write during this call, for the file header, so the members must be
    // initialized before it; that header becomes the first entry of m_Writes. The m in the mode
    // turns off memory mapping, which map does not offer.
    m_Handle = Tiff::Library().ClientOpen("", "wm", this, read, write, seek, close, size, map, unmap);
    if (!m_Handle)
        PDL_THROW(ERR_UNKNOWN);
}

TiffStreamEnc::~TiffStreamEnc()
{
    // Close may still call back into this object. The destructor's body runs before the members
    // are destroyed, so buffer and records still exist then.
    if (m_Handle) {
        Tiff::Library().Close(m_Handle);
        m_Handle = nullptr;
    }
}

void TiffStreamEnc::Encode(std::string& data, std::uint32_t width, std::uint32_t height, std::int64_t& k,
                           bool& endOfLine, bool& encodedByteAlign, std::uint32_t& columns, std::uint32_t& rows,
                           bool& endOfBlock)
{
    // At most 2^32 rows of 2^29 bytes: the product fits 64 bits.
    const std::uint64_t expected = std::uint64_t(height) * ((std::uint64_t(width) + 7) / 8);
    // With width 10 and height 3 a row takes 2 bytes and expected is 6: 5 bytes throw, 8 are cut
    // to 6.
    if (data.size() < expected)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned long long>(data.size()),
                  static_cast<unsigned long long>(expected));
    data.resize(static_cast<size_t>(expected));

    // A negative K denotes Group 4 in the fax parameters, in line with the compression set below.
    k = -1;
    columns = width;
    rows = height;

    const Tiff::Api& lib = Tiff::Library();
    // ROWSPERSTRIP equal to the height puts all rows into strip 0, the one strip that
    // EncodeAndSave writes. SetField returns 0 for a refused tag, which ends the chain.
    if (!lib.SetField(m_Handle, TIFFTAG_SAMPLEFORMAT, 1) || !lib.SetField(m_Handle, TIFFTAG_IMAGEWIDTH, width) ||
        !lib.SetField(m_Handle, TIFFTAG_IMAGELENGTH, height) || !lib.SetField(m_Handle, TIFFTAG_SAMPLESPERPIXEL, 1) ||
        !lib.SetField(m_Handle, TIFFTAG_BITSPERSAMPLE, 1) || !lib.SetField(m_Handle, TIFFTAG_PHOTOMETRIC, 1) ||
        !lib.SetField(m_Handle, TIFFTAG_PLANARCONFIG, 1) || !lib.SetField(m_Handle, TIFFTAG_ORIENTATION, 1) ||
        !lib.SetField(m_Handle, TIFFTAG_FILLORDER, 1) || !lib.SetField(m_Handle, TIFFTAG_ROWSPERSTRIP, height) ||
        !lib.SetField(m_Handle, TIFFTAG_SUBFILETYPE, 0) || !lib.SetField(m_Handle, TIFFTAG_COMPRESSION, 4))
        PDL_THROW(ERR_UNKNOWN);

    // The fax mode is a pseudo-tag that libtiff knows only once a fax compression is set, so it is
    // read after the fields above.
    int faxMode = 0;
    if (!lib.GetField(m_Handle, TIFFTAG_FAXMODE, &faxMode))
        PDL_THROW(ERR_UNKNOWN);
    encodedByteAlign = (faxMode & FAXMODE_BYTEALIGN) != 0;
    endOfBlock = (faxMode & FAXMODE_NORTC) == 0;
    endOfLine = false;

    EncodeAndSave(data);
}

void TiffStreamEnc::Encode(std::string& data)
{
    // The string is coded as an image of a single row: 1000 bytes become 1000 pixels of one 8-bit
    // sample.
    const std::uint32_t width = static_cast<std::uint32_t>(data.size());
    const Tiff::Api& lib = Tiff::Library();
    if (!lib.SetField(m_Handle, TIFFTAG_IMAGEWIDTH, width) || !lib.SetField(m_Handle, TIFFTAG_IMAGELENGTH, 1) ||
        !lib.SetField(m_Handle, TIFFTAG_BITSPERSAMPLE, 8) || !lib.SetField(m_Handle, TIFFTAG_SAMPLESPERPIXEL, 1) ||
        !lib.SetField(m_Handle, TIFFTAG_ROWSPERSTRIP, 1) || !lib.SetField(m_Handle, TIFFTAG_COMPRESSION, 5) ||
        !lib.SetField(m_Handle, TIFFTAG_PHOTOMETRIC, 0) || !lib.SetField(m_Handle, TIFFTAG_FILLORDER, 1) ||
        !lib.SetField(m_Handle, TIFFTAG_PLANARCONFIG, 1))
        PDL_THROW(ERR_UNKNOWN);
    EncodeAndSave(data);
}

void TiffStreamEnc::EncodeAndSave(std::string& data)
{
    if (data.size() > static_cast<std::uint64_t>(std::numeric_limits<tmsize_t>::max()))
        PDL_THROW(ERR_WRONG_PARAM);
    // A result of 0 counts as failure too, which is where empty data ends.
    if (Tiff::Library().WriteEncodedStrip(m_Handle, 0, &data[0], static_cast<tmsize_t>(data.size())) <= 0)
        PDL_THROW(ERR_UNKNOWN);
    // Flush makes libtiff write the directory; without it the last two records expected below
    // would not be there.
    Tiff::Library().Flush(m_Handle);
    if (!m_Errors.empty())
        throw CEL::Errors(m_Errors);

    // libtiff writes the file header first and, on flush, the link to the
    // directory and the directory last: everything between is the strip.
    const size_t count = m_Writes.size();
    // Header, at least one strip write, link and directory make four records.
    if (count < 4)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<unsigned long long>(count));
    std::uint64_t start = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t end = 0;
    // Leaves out the first record and the last two. If the writes cover 0-8, 8-100 and 100-150,
    // followed by link and directory, records 1 and 2 give start 8 and end 150, so 142 bytes are
    // kept.
    for (size_t i = 1; i + 2 < count; ++i) {
        start = std::min(start, m_Writes[i].start);
        end = std::max(end, m_Writes[i].end);
    }
    if (start >= end) {
        data.clear();
        return;
    }
    data.assign(reinterpret_cast<const char*>(m_Buffer.Data()) + start, static_cast<size_t>(end - start));
}

std::int64_t TiffStreamEnc::read(void* handle, void*, std::int64_t)
{
    TiffStreamEnc* const self = static_cast<TiffStreamEnc*>(handle);
    PDL_ADD_BACK(self->m_Errors, ERR_INCONSISTENCY);
    return -1;
}

std::int64_t TiffStreamEnc::write(void* handle, void* buffer, std::int64_t count)
{
    TiffStreamEnc* const self = static_cast<TiffStreamEnc*>(handle);
    const std::uint64_t start = self->m_Position;
    const std::uint64_t length = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    const std::uint64_t end = start + length;
    try {
        // Each call is logged, in order, because EncodeAndSave tells header, strip and directory
        // apart by their place in the list.
        self->m_Writes.push_back(WriteRecord{start, end});
        // A sum that wrapped around shows as an end below the start.
        if (end < start || end > std::numeric_limits<size_t>::max())
            PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
        // Growth stays inside the try block because an exception must not pass through libtiff's C
        // frames. On failure position and size keep their values.
        while (self->m_Buffer.Size() < end)
            self->m_Buffer.Extend();
    } catch (...) {
        RecordCaught(self->m_Errors, std::current_exception());
        return -1;
    }
    // Bytes below the size are written or zero: a write past the end clears
    // the gap before it, so the scratch buffer is never cleared whole.
    if (start > self->m_Size)
        std::memset(self->m_Buffer.Data() + self->m_Size, 0, static_cast<size_t>(start - self->m_Size));
    if (length)
        std::memcpy(self->m_Buffer.Data() + start, buffer, static_cast<size_t>(length));
    self->m_Position = end;
    // Rewriting earlier bytes must not shrink the file: with size 150, a write to 4-8 leaves the
    // position at 8 and the size at 150.
    self->m_Size = std::max(self->m_Size, end);
    return count;
}

std::uint64_t TiffStreamEnc::seek(void* handle, std::uint64_t offset, int origin)
{
    TiffStreamEnc* const self = static_cast<TiffStreamEnc*>(handle);
    std::uint64_t target = 0;
    if (!SeekTarget(self->m_Position, self->m_Size, offset, origin, target)) {
        PDL_ADD_BACK(self->m_Errors, ERR_INCONSISTENCY, origin);
        return self->m_Position;
    }
    // The target may lie past the end; the buffer is grown and the gap cleared only when a write
    // arrives there.
    self->m_Position = target;
    return target;
}

int TiffStreamEnc::close(void*)
{
    // There is nothing to release: the scratch buffer belongs to the object and outlives the
    // handle.
    return 0;
}

std::uint64_t TiffStreamEnc::size(void* handle)
{
    return static_cast<TiffStreamEnc*>(handle)->m_Size;
}

int TiffStreamEnc::map(void*, void**, std::uint64_t*)
{
    // 0 tells libtiff that there is no mapping, so unmap has nothing to undo.
    return 0;
}

void TiffStreamEnc::unmap(void*, void*, std::uint64_t) {}

// ---------------------------------------------------------------------------
// Decoder

TiffStreamDec::TiffStreamDec(std::string& data, size_t outputSize, std::uint32_t columns, std::uint32_t rows,
                             std::uint32_t rowsPerStrip, std::int64_t k, bool blackIs1, bool endOfLine,
                             bool encodedByteAlign, bool endOfBlock)
    : m_Data(data), m_Buffer(0), m_Handle(nullptr), m_Position(0), m_Cleared(0)
{
    // A TIFF directory lists its tags in ascending order. The map keeps them sorted by tag, so
    // Open can add the strip entries later and they still fall into place.
    std::map<std::uint16_t, Entry> entries;
    entries[254] = Entry{kTypeLong, 0};
    entries[256] = Entry{kTypeLong, columns};
    entries[257] = Entry{kTypeLong, rows};
    entries[258] = Entry{kTypeShort, 1};
    // K of -1 selects 4 (Group 4), K of 0 or more selects 3 (Group 3); K above 0 also adds entry
    // 292 below for the 2-D form.
    entries[259] = Entry{kTypeShort, k >= 0 ? 3u : 4u};
    entries[262] = Entry{kTypeShort, blackIs1 ? 0u : 1u};
    entries[266] = Entry{kTypeShort, 1};
    entries[274] = Entry{kTypeShort, 1};
    entries[277] = Entry{kTypeShort, 1};
    entries[278] = Entry{kTypeLong, rowsPerStrip};
    entries[284] = Entry{kTypeShort, 1};
    if (k > 0)
        entries[292] = Entry{kTypeLong, 1};
    entries[339] = Entry{kTypeShort, 1};
    // libtiff learns the compression from the directory read in here, and only then accepts the
    // fax mode.
    Open(outputSize, entries);

    try {
        // NOEOL and NORTC state an absence, so endOfLine and endOfBlock leave them out when true.
        // With endOfLine false and the other two true, the mode is NOEOL | BYTEALIGN.
        const int faxMode = (endOfLine ? 0 : FAXMODE_NOEOL) | (encodedByteAlign ? FAXMODE_BYTEALIGN : 0) |
                            (endOfBlock ? 0 : FAXMODE_NORTC);
        if (!Tiff::Library().SetField(m_Handle, TIFFTAG_FAXMODE, faxMode))
            PDL_THROW(ERR_UNKNOWN);
        // From a read-only handle Flush and Close write nothing back; the write callback would
        // record an error.
        Tiff::Library().SetMode(m_Handle, O_RDONLY);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the handle has to
        // be closed here.
        Tiff::Library().Close(m_Handle);
        m_Handle = nullptr;
        throw;
    }
}

TiffStreamDec::TiffStreamDec(std::string& data, size_t decodedLength)
    : m_Data(data), m_Buffer(0), m_Handle(nullptr), m_Position(0), m_Cleared(0)
{
    std::map<std::uint16_t, Entry> entries;
    // Mirrors the LZW encoder's layout: one row of decodedLength 8-bit samples in one strip, so
    // 500 bytes give a strip size of 500.
    entries[256] = Entry{kTypeLong, static_cast<std::uint32_t>(decodedLength)};
    entries[257] = Entry{kTypeLong, 1};
    entries[258] = Entry{kTypeShort, 8};
    entries[259] = Entry{kTypeShort, 5};
    entries[262] = Entry{kTypeShort, 0};
    entries[266] = Entry{kTypeShort, 1};
    entries[277] = Entry{kTypeShort, 1};
    entries[278] = Entry{kTypeLong, 1};
    entries[284] = Entry{kTypeShort, 1};
    entries[339] = Entry{kTypeShort, 1};
    Open(decodedLength, entries);
    Tiff::Library().SetMode(m_Handle, O_RDONLY);
}

TiffStreamDec::~TiffStreamDec()
{
    if (m_Handle) {
        Tiff::Library().Close(m_Handle);
        m_Handle = nullptr;
    }
}

// Grows the scratch buffer and clears its first `outputSize` bytes (only the
// strip is read back, and the buffer may be far larger), writes the header
// around the data and opens it. The strip entries are filled in here, once
// the entry count is known.
void TiffStreamDec::Open(size_t outputSize, std::map<std::uint16_t, Entry> entries)
{
    while (m_Buffer.Size() < outputSize)
        m_Buffer.Extend();
    std::memset(m_Buffer.Data(), 0, outputSize);
    m_Cleared = outputSize;

    // Both strip entries must be in the map before the offset is computed, since each entry
    // lengthens the directory; the real offset replaces the 0 afterwards.
    entries[273] = Entry{kTypeLong, 0};
    entries[279] = Entry{kTypeLong, static_cast<std::uint32_t>(m_Data.size())};
    // 8 bytes of file header, 2 for the entry count, 12 for each entry and 4 for the link to a
    // next directory. Fax data with K below 0 has 14 entries, so its strip begins at 14 + 168 =
    // 182.
    const std::uint32_t dataOffset = static_cast<std::uint32_t>(14 + 12 * entries.size());
    entries[273].value = dataOffset;

    m_Header.clear();
    m_Header.reserve(dataOffset);
    // II announces little-endian order, which PutLE produces; the directory follows directly, at
    // byte 8.
    m_Header.push_back('I');
    m_Header.push_back('I');
    PutLE(m_Header, 42, 2);
    PutLE(m_Header, 8, 4);
    PutLE(m_Header, entries.size(), 2);
    for (const auto& entry : entries) {
        PutLE(m_Header, entry.first, 2);
        PutLE(m_Header, entry.second.type, 2);
        // One value for each entry, stored in the entry itself. With the lowest byte first, a
        // SHORT lands in the first two bytes of the field, where TIFF expects it.
        PutLE(m_Header, 1, 4);
        PutLE(m_Header, entry.second.value, 4);
    }
    // A link of 0 ends the chain of directories.
    PutLE(m_Header, 0, 4);

    // libtiff reads header and directory during this call, so m_Header must be complete. The c in
    // the mode turns off strip chopping, the m memory mapping.
    m_Handle = Tiff::Library().ClientOpen("", "rmc", this, read, write, seek, close, size, map, unmap);
    if (!m_Handle)
        PDL_THROW(ERR_UNKNOWN);
}

void TiffStreamDec::Decode()
{
    const tmsize_t stripSize = Tiff::Library().StripSize(m_Handle);
    if (stripSize <= 0)
        PDL_THROW(ERR_UNKNOWN);
    // The strip is decoded into the buffer as a whole: make room for it even
    // when the caller's output size fell short.
    const size_t needed = static_cast<size_t>(stripSize);
    // Only the part not yet cleared is zeroed: with 20000 bytes cleared and 21600 needed, the last
    // 1600. Bytes that the codec leaves unwritten then come out as zeros rather than as remains of
    // earlier buffer use.
    if (m_Cleared < needed) {
        while (m_Buffer.Size() < needed)
            m_Buffer.Extend();
        std::memset(m_Buffer.Data() + m_Cleared, 0, needed - m_Cleared);
        m_Cleared = needed;
    }
    if (Tiff::Library().ReadEncodedStrip(m_Handle, 0, m_Buffer.Data(), stripSize) <= 0)
        PDL_THROW(ERR_UNKNOWN);
    Tiff::Library().Flush(m_Handle);
    if (!m_Errors.empty())
        throw CEL::Errors(m_Errors);
    // Must come last: read serves the coded bytes from m_Data up to here, and after a throw above
    // they are still unchanged.
    m_Data.assign(reinterpret_cast<const char*>(m_Buffer.Data()), needed);
}

std::int64_t TiffStreamDec::read(void* handle, void* buffer, std::int64_t count)
{
    TiffStreamDec* const self = static_cast<TiffStreamDec*>(handle);
    if (count <= 0)
        return 0;
    const std::uint64_t headerLength = self->m_Header.size();
    const std::uint64_t position = self->m_Position;
    std::uint64_t copied = 0;
    // One call serves either the header or the data: with a header of 182 bytes, a read of 200 at
    // position 0 returns 182, and the next call goes on with the data. At or past the end it
    // returns 0.
    if (position < headerLength) {
        copied = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), headerLength - position);
        std::memcpy(buffer, self->m_Header.data() + position, static_cast<size_t>(copied));
    } else if (position - headerLength < self->m_Data.size()) {
        const std::uint64_t inData = position - headerLength;
        copied = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), self->m_Data.size() - inData);
        std::memcpy(buffer, self->m_Data.data() + inData, static_cast<size_t>(copied));
    }
    self->m_Position = position + copied;
    return static_cast<std::int64_t>(copied);
}

std::int64_t TiffStreamDec::write(void* handle, void*, std::int64_t)
{
    TiffStreamDec* const self = static_cast<TiffStreamDec*>(handle);
    PDL_ADD_BACK(self->m_Errors, ERR_INCONSISTENCY);
    return -1;
}

std::uint64_t TiffStreamDec::seek(void* handle, std::uint64_t offset, int origin)
{
    TiffStreamDec* const self = static_cast<TiffStreamDec*>(handle);
    std::uint64_t target = 0;
    // An offset from the end counts from the virtual file's size, header included.
    if (!SeekTarget(self->m_Position, size(handle), offset, origin, target)) {
        PDL_ADD_BACK(self->m_Errors, ERR_INCONSISTENCY, origin);
        return self->m_Position;
    }
    self->m_Position = target;
    return target;
}

int TiffStreamDec::close(void*)
{
    return 0;
}

std::uint64_t TiffStreamDec::size(void* handle)
{
    const TiffStreamDec* const self = static_cast<const TiffStreamDec*>(handle);
    // The strip is the last part of the virtual file, so the file ends with the coded data.
    return self->m_Header.size() + self->m_Data.size();
}

int TiffStreamDec::map(void*, void**, std::uint64_t*)
{
    // Header and data lie in separate memory, so there is no single block to map; libtiff uses
    // read instead.
    return 0;
}

void TiffStreamDec::unmap(void*, void*, std::uint64_t) {}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
