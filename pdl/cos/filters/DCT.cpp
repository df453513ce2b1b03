#include "pdl/cos/filters/DCT.h"

// libjpeg reports a fatal error by calling the error exit, which must not
// return. Ours jumps back (longjmp) to the guarded step that started the
// libjpeg call, and the C++ code there throws. No exception crosses libjpeg's
// C frames, and the frames the jump leaves (libjpeg's, the step's, our
// callbacks') hold nothing that needs a destructor: everything with one lives
// in the caller of the step.
#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include <jpeglib.h>

#include <boost/noncopyable.hpp>

#include "CEL/Error.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

// Each scan of a progressive image walks all of the image's coefficients
// again: a small crafted file of many scans would otherwise keep the decoder
// busy for hours. Real files have ten or so.
const int kMaxScans = 1000;

// libjpeg's error record, followed by the way back to the guarded step.
struct ErrorRecord {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void DCT_error_exit(j_common_ptr info)
{
    ErrorRecord* record = reinterpret_cast<ErrorRecord*>(info->err);
    jpeg_destroy(info);
    std::longjmp(record->jump, 1);
}

// libjpeg's warnings and trace messages are dropped; a warning never fails a call.
void DCT_output_message(j_common_ptr)
{
}

void SetUpErrors(ErrorRecord& record)
{
    jpeg_std_error(&record.manager);
    record.manager.error_exit = DCT_error_exit;
    record.manager.output_message = DCT_output_message;
}

// Runs one step of libjpeg work; false when libjpeg gave up, its object is
// then destroyed. A step keeps only trivially destructible values on its
// stack, since the error exit jumps over it.
template <typename Job>
bool Guarded(Job& job, void (*step)(Job&))
{
    if (setjmp(job.errors.jump) != 0)
        return false;
    step(job);
    return true;
}

// `a` × `b` × `c` in 64 bits; false on overflow.
bool Product(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t& result)
{
    std::uint64_t ab = 0;
    return !__builtin_mul_overflow(a, b, &ab) && !__builtin_mul_overflow(ab, c, &result);
}

// ---------------------------------------------------------------- encoding

struct EncodeJob : private boost::noncopyable {
    EncodeJob(const std::string& samples, ScratchBuffer& buffer)
        : info(), errors(), destination(), samples(samples), buffer(buffer)
    {
    }
    ~EncodeJob() { jpeg_destroy_compress(&info); }

    // Zeroed before libjpeg sees it, so that destroying it is always safe.
    jpeg_compress_struct info;
    ErrorRecord errors;
    jpeg_destination_mgr destination;
    const std::string& samples;
    ScratchBuffer& buffer;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int components = 0;
    J_COLOR_SPACE colorSpace = JCS_UNKNOWN;
    int quality = 0;
    // Bytes of the buffer handed to libjpeg so far.
    size_t limit = 0;
    size_t produced = 0;
    // What stopped the buffer from growing, thrown once libjpeg is left.
    std::exception_ptr failure;
};

EncodeJob& JobOf(j_compress_ptr info)
{
    return *static_cast<EncodeJob*>(info->client_data);
}

size_t CappedSize(size_t size)
{
    return size < kMaxDecodedSize ? size : static_cast<size_t>(kMaxDecodedSize);
}

// The JPEG data goes straight into the scratch buffer, which doubles when it
// is full (libjpeg's own memory destination would move it to a block of its
// own instead).
void InitDestination(j_compress_ptr info)
{
    EncodeJob& job = JobOf(info);
    job.limit = CappedSize(job.buffer.Size());
    job.destination.next_output_byte = job.buffer.Data();
    job.destination.free_in_buffer = job.limit;
}

boolean EmptyOutputBuffer(j_compress_ptr info)
{
    EncodeJob& job = JobOf(info);
    // libjpeg calls this when everything handed out is filled.
    const size_t used = job.limit;
    bool grown = false;
    try {
        if (used < kMaxDecodedSize) {
            job.buffer.Extend();
            job.limit = CappedSize(job.buffer.Size());
            grown = job.limit > used;
        }
        if (!grown)
            PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    } catch (...) {
        job.failure = std::current_exception();
    }
    if (!grown)
        DCT_error_exit(reinterpret_cast<j_common_ptr>(info));
    job.destination.next_output_byte = job.buffer.Data() + used;
    job.destination.free_in_buffer = job.limit - used;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    EncodeJob& job = JobOf(info);
    job.produced = job.limit - job.destination.free_in_buffer;
}

void Compress(EncodeJob& job)
{
    SetUpErrors(job.errors);
    job.info.err = &job.errors.manager;
    jpeg_create_compress(&job.info);
    job.info.client_data = &job;
    job.destination.init_destination = InitDestination;
    job.destination.empty_output_buffer = EmptyOutputBuffer;
    job.destination.term_destination = TermDestination;
    job.info.dest = &job.destination;

    job.info.image_width = job.width;
    job.info.image_height = job.height;
    job.info.input_components = job.components;
    job.info.in_color_space = job.colorSpace;
    jpeg_set_defaults(&job.info);
    job.info.write_JFIF_header = FALSE;
    jpeg_set_quality(&job.info, job.quality, TRUE);

    jpeg_start_compress(&job.info, TRUE);
    const size_t rowLength = static_cast<size_t>(job.width) * static_cast<size_t>(job.components);
    const unsigned char* samples = reinterpret_cast<const unsigned char*>(job.samples.data());
    while (job.info.next_scanline < job.info.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPROW>(samples + static_cast<size_t>(job.info.next_scanline) * rowLength);
        if (jpeg_write_scanlines(&job.info, &row, 1) != 1)
            break;
    }
    jpeg_finish_compress(&job.info);
}

// ---------------------------------------------------------------- decoding

struct DecodeJob : private boost::noncopyable {
    explicit DecodeJob(const std::string& input) : info(), errors(), progress(), input(input) {}
    ~DecodeJob() { jpeg_destroy_decompress(&info); }

    jpeg_decompress_struct info;
    ErrorRecord errors;
    jpeg_progress_mgr progress;
    const std::string& input;
    std::uint8_t* output = nullptr;
    size_t rowLength = 0;
    JDIMENSION rows = 0;
    // Rows a step reading part of the image is asked for.
    JDIMENSION wanted = 0;
};

void LimitScans(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        DCT_error_exit(info);
}

void ReadHeader(DecodeJob& job)
{
    SetUpErrors(job.errors);
    job.info.err = &job.errors.manager;
    jpeg_create_decompress(&job.info);
    job.progress.progress_monitor = LimitScans;
    job.info.progress = &job.progress;
    jpeg_mem_src(&job.info, reinterpret_cast<const unsigned char*>(job.input.data()),
                 static_cast<unsigned long>(job.input.size()));
    jpeg_read_header(&job.info, TRUE);
}

void StartDecompress(DecodeJob& job)
{
    jpeg_start_decompress(&job.info);
}

void ReadRows(DecodeJob& job)
{
    while (job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = job.output + static_cast<size_t>(job.info.output_scanline) * job.rowLength;
        if (jpeg_read_scanlines(&job.info, &row, 1) != 1)
            break;
    }
    job.rows = job.info.output_scanline;
    jpeg_finish_decompress(&job.info);
}

// Up to `wanted` rows into `output`, one after another; `rows` tells how many.
void ReadSomeRows(DecodeJob& job)
{
    JDIMENSION done = 0;
    while (done < job.wanted && job.info.output_scanline < job.info.output_height) {
        JSAMPROW row = job.output + static_cast<size_t>(done) * job.rowLength;
        if (jpeg_read_scanlines(&job.info, &row, 1) != 1)
            break;
        ++done;
    }
    job.rows = done;
}

void FinishDecompress(DecodeJob& job)
{
    jpeg_finish_decompress(&job.info);
}

// "Width"/"W" or "Height"/"H" of the image: required, a number, at least 1.
std::int64_t DctDimension(const Object& stream, const char* key, const char* shortKey, const ObjectSource* source)
{
    const ConstObjectPtr value = ResolveParameter(stream.dictionary.GetAny(key, shortKey, ""), source);
    if (!value)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    if (value->type != Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::int64_t result = value->ToInt();
    if (result < 1)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    return result;
}

// Precision the JPEG must have by the image keys: 8 for BitsPerComponent 8,
// 1 for an image mask (which libjpeg cannot give).
int ExpectedPrecision(const Object& stream, const ObjectSource* source)
{
    int precision = 0;
    const ConstObjectPtr bpc = ResolveParameter(stream.dictionary.GetAny("BitsPerComponent", "BPC", ""), source);
    if (bpc) {
        if (bpc->type != Object::Numeric)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (bpc->ToInt() != 8)
            PDL_THROW(ERR_IMG_UNRECOGNIZED_FORMAT);
        precision = 8;
    }
    const ConstObjectPtr mask = ResolveParameter(stream.dictionary.GetAny("ImageMask", "IM", ""), source);
    if (mask) {
        if (mask->type != Object::Boolean)
            PDL_THROW(ERR_PDF_SYNTAX);
        if (mask->ToBoolean())
            precision = 1;
    }
    if (precision == 0)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    return precision;
}

} // namespace

void DCTEncode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
               std::uint8_t bitsPerComponent, const std::string& colorSpace, Compression::CMImageComprQuality quality)
{
    int components = 0;
    J_COLOR_SPACE space = JCS_UNKNOWN;
    if (IsCSNameGray(colorSpace, true)) {
        components = 1;
        space = JCS_GRAYSCALE;
    } else if (IsCSNameRGB(colorSpace, true)) {
        components = 3;
        space = JCS_RGB;
    } else if (IsCSNameCMYK(colorSpace, true)) {
        components = 4;
        space = JCS_CMYK;
    } else {
        PDL_THROW(ERR_INCONSISTENCY);
    }

    // 32 × 32 × 8 × 3 bits of product: counted in 128 bits. The samples are
    // read as 8-bit whatever bitsPerComponent says, so the data must also
    // hold that many bytes, else rows would be read past its end.
    const unsigned __int128 samples = static_cast<unsigned __int128>(width) * height * components;
    const unsigned __int128 size = data.size();
    if (size * 8 < samples * bitsPerComponent || size < samples)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);

    ScratchBuffer buffer(0);
    EncodeJob job(data, buffer);
    job.width = width;
    job.height = height;
    job.components = components;
    job.colorSpace = space;
    job.quality = static_cast<int>(quality);
    if (!Guarded(job, Compress)) {
        if (job.failure)
            std::rethrow_exception(job.failure);
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    }
    jpeg_destroy_compress(&job.info);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), job.produced);
}

namespace {

// Reads the header and starts decompressing, with the checks and errors of
// DCTDecode; the job's rowLength is then set. Returns the image's height by
// its dictionary, which may differ from the frame's.
std::int64_t StartJob(DecodeJob& job, const Object& stream, const ConstObjectPtr& parms, const ObjectSource* source)
{
    const std::int64_t width = DctDimension(stream, "Width", "W", source);
    const std::int64_t height = DctDimension(stream, "Height", "H", source);
    const int precision = ExpectedPrecision(stream, source);

    if (!Guarded(job, ReadHeader))
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (job.info.data_precision != precision)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (static_cast<std::int64_t>(job.info.image_width) != width)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    // Before libjpeg allocates for the whole image: a header is a few bytes
    // that may claim gigabytes, and so may a dictionary.
    std::uint64_t size = 0;
    const std::uint64_t taller = std::max<std::uint64_t>(static_cast<std::uint64_t>(height), job.info.image_height);
    if (!Product(static_cast<std::uint64_t>(width), taller, static_cast<std::uint64_t>(job.info.num_components),
                 size) ||
        size > kMaxDecodedSize)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);

    if (!Guarded(job, StartDecompress))
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (parms) {
        const ConstObjectPtr transform = ResolveParameter(parms->dictionary.Get("ColorTransform"), source);
        if (transform && transform->type != Object::Numeric)
            PDL_THROW(ERR_PDF_SYNTAX);
    }

    job.rowLength = static_cast<size_t>(job.info.output_width) * static_cast<size_t>(job.info.output_components);
    if (!Product(job.rowLength, std::max<std::uint64_t>(job.info.output_height, static_cast<std::uint64_t>(height)),
                 1, size) ||
        size > kMaxDecodedSize)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    return height;
}

} // namespace

void DCTDecode(std::string& data, const Object& stream, const ConstObjectPtr& parms, const ObjectSource* source)
{
    DecodeJob job(data);
    const std::int64_t height = StartJob(job, stream, parms, source);
    const size_t rows = static_cast<size_t>(height);
    const size_t frameRows = job.info.output_height;
    // The size is known: the rows go straight into the bytes that replace
    // the data, with no copy out of a buffer.
    std::string samples(job.rowLength * std::max(rows, frameRows), '\0');
    job.output = reinterpret_cast<std::uint8_t*>(&samples[0]);
    if (!Guarded(job, ReadRows))
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    jpeg_destroy_decompress(&job.info);
    size_t kept = job.rows;
    if (rows != frameRows) {
        // A frame of another height than the dictionary's is drawn at the
        // dictionary's: cut, or continued by its last row, as far as its
        // rows were all read.
        if (kept == frameRows && kept > 0 && rows > frameRows) {
            const char* last = samples.data() + (frameRows - 1) * job.rowLength;
            for (size_t row = frameRows; row < rows; ++row)
                std::memcpy(&samples[row * job.rowLength], last, job.rowLength);
            kept = rows;
        }
        kept = std::min(kept, rows);
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_STREAM_CORRUPTED, static_cast<unsigned long long>(frameRows),
                     static_cast<unsigned long long>(rows));
        ReportWarning(warning);
    }
    samples.resize(kept * job.rowLength);
    data.swap(samples);
}

struct DCTReader::State {
    explicit State(const std::string& input) : job(input) {}
    DecodeJob job;
    // The row split by the last Read, and how much of it was handed out.
    std::vector<std::uint8_t> row;
    std::size_t rowFilled = 0;
    std::size_t rowRead = 0;
    bool failed = false;
    bool finished = false;
};

std::unique_ptr<DCTReader> DCTReader::Open(const std::string& data, const Object& stream, const ConstObjectPtr& parms,
                                           const ObjectSource* source)
{
    std::unique_ptr<State> state(new State(data));
    try {
        // A frame whose height differs from the dictionary's is decoded
        // whole, which draws it at the dictionary's height.
        if (StartJob(state->job, stream, parms, source) != static_cast<std::int64_t>(state->job.info.output_height))
            return nullptr;
    } catch (const CEL::Errors&) {
        return nullptr;
    }
    state->row.resize(state->job.rowLength);
    return std::unique_ptr<DCTReader>(new DCTReader(std::move(state)));
}

DCTReader::DCTReader(std::unique_ptr<State> state) : m_State(std::move(state)) {}

DCTReader::~DCTReader() = default;

std::size_t DCTReader::ReadRows(std::uint8_t* out, std::size_t rows)
{
    State& s = *m_State;
    if (s.failed)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (rows == 0 || s.finished)
        return 0;
    s.job.output = out;
    s.job.wanted = static_cast<JDIMENSION>(std::min<std::size_t>(rows, s.job.info.output_height));
    if (!Guarded(s.job, ReadSomeRows)) {
        s.failed = true;
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    }
    return s.job.rows;
}

std::size_t DCTReader::Read(std::uint8_t* out, std::size_t size)
{
    State& s = *m_State;
    const std::size_t rowLength = s.job.rowLength;
    std::size_t got = std::min(size, s.rowFilled - s.rowRead);
    std::memcpy(out, s.row.data() + s.rowRead, got);
    s.rowRead += got;
    if (got == size || rowLength == 0)
        return got;
    // Whole rows straight into the caller's bytes, then a row split.
    const std::size_t rows = (size - got) / rowLength;
    const std::size_t whole = ReadRows(out + got, rows);
    got += whole * rowLength;
    if (whole < rows || got == size)
        return got;
    if (ReadRows(s.row.data(), 1) == 0)
        return got;
    s.rowFilled = rowLength;
    s.rowRead = size - got;
    std::memcpy(out + got, s.row.data(), s.rowRead);
    return size;
}

void DCTReader::Finish()
{
    State& s = *m_State;
    if (s.failed)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (s.finished)
        return;
    // libjpeg fails a finish before the last row, as whole decoding does
    // when a row cannot be read.
    if (!Guarded(s.job, FinishDecompress)) {
        s.failed = true;
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    }
    s.finished = true;
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
