// JPEG 2000 encoding of the codec kit over OpenJPEG. The samples are pulled
// through the Input callback in the kit's layout (JP2.h), the image is coded
// into kit memory (OpenJPEG seeks back to complete box lengths), and the
// finished bytes go to the Write callback in order from position 0. Quality
// 100 is lossless: the reversible 5/3 wavelet and colour transform with no
// rate limit. Lower qualities use the irreversible 9/7 wavelet with a target
// PSNR that rises with the quality.
#include "pdl/codeckit/JP2.h"

#include <cstring>

#include <openjpeg.h>

#include "pdl/codeckit/JP2Samples.h"
#include "pdl/codeckit/KitMemory.h"

using namespace Talvorennick::PDL::COS::CodecKit;

namespace {

// Sides stay below 2^31, so width times height is below 2^62 and cannot wrap in 64 bits.
// JP2_Compress_Image relies on this when it forms that product without an overflow check.
const std::uint64_t kLargestSide = 0x7FFFFFFF;
const unsigned kLargestBits = 16;
// The most resolution levels Encode asks for, reached once the shorter side has 32 pixels.
const unsigned kMostResolutions = 6;
// Coded bytes go to the Write callback in chunks of at most this size.
const std::uint64_t kOutputChunk = 1 << 20;

// The memory OpenJPEG writes into, with the position it writes at.
struct CodedOutput {
    // The buffer takes its memory from the kit allocator, which must outlive this object. It
    // starts empty and is grown by the write and seek callbacks.
    explicit CodedOutput(KitAllocator& allocator) : bytes(allocator) {}
    // Its size is the furthest byte written or sought to, not the current position. Deliver sends
    // exactly this many bytes, even if the last write was a patch near the start.
    KitBuffer bytes;
    std::uint64_t position = 0;
};

// Writes at the current position, growing the buffer only when the write passes its end. With 100
// bytes stored and the position back at 40, writing 8 bytes replaces bytes 40 to 47 and leaves the
// size at 100.
OPJ_SIZE_T StreamWrite(void* buffer, OPJ_SIZE_T count, void* user)
{
    CodedOutput* output = static_cast<CodedOutput*>(user);
    const std::uint64_t end = output->position + count;
    // The buffer must reach `end` before the copy. If it cannot grow, the all-ones count tells
    // OpenJPEG that the write failed, and Encode ends with JP2_ERROR_ENCODE.
    if (end > output->bytes.Size() && !output->bytes.Resize(end))
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(output->bytes.Data() + output->position, buffer, count);
    output->position = end;
    return count;
}

// Moves the write position. A target past the end grows the buffer first, so the position never
// lies beyond the stored size.
OPJ_BOOL OutputSeek(OPJ_OFF_T to, void* user)
{
    CodedOutput* output = static_cast<CodedOutput*>(user);
    if (to < 0)
        return OPJ_FALSE;
    if (static_cast<std::uint64_t>(to) > output->bytes.Size() && !output->bytes.Resize(static_cast<std::uint64_t>(to)))
        return OPJ_FALSE;
    output->position = static_cast<std::uint64_t>(to);
    return OPJ_TRUE;
}

// A relative move, in either direction, that ends in OutputSeek. Going back further than the start
// is refused before the sum is formed: from position 10, a count of -10 is accepted and -11 is
// not.
OPJ_OFF_T OutputSkip(OPJ_OFF_T count, void* user)
{
    CodedOutput* output = static_cast<CodedOutput*>(user);
    if (count < 0 && static_cast<std::uint64_t>(-count) > output->position)
        return -1;
    return OutputSeek(static_cast<OPJ_OFF_T>(output->position) + count, user) ? count : -1;
}

} // namespace

// Holds the settings collected by JP2_Compress_SetProp until JP2_Compress_Image uses them. The
// object lives in a block from the caller's malloc callback, so it must be destroyed through
// JP2_Compress_End and not with delete.
struct JP2_Compress_Struct {
    JP2_Compress_Struct(JP2_Callback_Malloc mallocCallback, std::int64_t mallocData, JP2_Callback_Free freeCallback,
                        std::int64_t freeData, std::uint64_t components)
        : freeCallback(freeCallback), freeData(freeData),
          allocator(mallocCallback, mallocData, freeCallback, freeData), components(components)
    {
    }

    // The three steps of JP2_Compress_Image, in the order they run. Each returns 0 or a negative
    // code, and a failure keeps the later ones from running.
    JP2_Error ReadSamples(opj_image_t* image, const SampleLayout& layout);
    JP2_Error Encode(opj_image_t* image, CodedOutput& output);
    JP2_Error Deliver(const CodedOutput& output);

    // Kept beside the allocator because JP2_Compress_End needs them to free the block that holds
    // this object.
    JP2_Callback_Free freeCallback;
    std::int64_t freeData;
    JP2Allocator allocator;
    // Fixed when the compressor is created. It must later agree with the colour space: 1 for gray,
    // 3 for RGB, 4 for CMYK.
    std::uint64_t components;
    // Zero in width, height or bits means not set yet. SetProp refuses zero for all three, so
    // JP2_Compress_Image can use it as the test for a missing setting.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bits = 0;
    std::uint64_t colorSpace = JP2_COLORSPACE_UNKNOWN;
    // The caller may leave out quality, format and progression: the defaults give a lossless JP2
    // file in LRCP order.
    std::uint64_t quality = 100;
    std::uint64_t format = JP2_FORMAT_JP2;
    std::uint64_t progression = 0;
    JP2_Callback_Input input = nullptr;
    std::int64_t inputData = 0;
    JP2_Callback_Write write = nullptr;
    std::int64_t writeData = 0;
};

// Fills the component planes of the image one row at a time: MoveRow gathers a packed row from the
// Input callback, UnpackSamples widens it to one 32-bit value per sample, and the loop separates
// the interleaved components. The planes must already have the size of the layout.
JP2_Error JP2_Compress_Struct::ReadSamples(opj_image_t* image, const SampleLayout& layout)
{
    KitBuffer row(allocator);
    KitBuffer values(allocator);
    KitBuffer scratch(allocator);
    // Samples in a row, not bytes. Five RGB pixels at 4 bits make 15 samples, which take 60 bits,
    // or 8 bytes, in `row` and 60 bytes in `values`.
    const std::uint64_t samples = layout.width * layout.components;
    if (!row.Resize(layout.rowBytes) || !values.Resize(samples * sizeof(std::uint32_t)) ||
        !scratch.Resize(layout.width))
        return JP2_ERROR_TOO_LARGE;
    std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(values.Data());
    for (std::uint64_t y = 0; y < layout.height; ++y) {
        // The false argument makes MoveRow fetch from the Input callback; the decoder passes true
        // to send. A callback failure stops the reading and reaches the caller unchanged.
        if (JP2_Error error = MoveRow(layout, y, row.Data(), false, input, inputData, scratch.Data()))
            return error;
        UnpackSamples(row.Data(), samples, layout.bits, pixels);
        for (std::uint64_t c = 0; c < layout.components; ++c) {
            // Planes have no padding between rows, so row y starts at y × width. The samples of
            // pixel x lie together in `pixels`: for RGB, component 1 of pixel 2 is at index 2 × 3
            // + 1 = 7.
            OPJ_INT32* plane = image->comps[c].data + y * layout.width;
            for (std::uint64_t x = 0; x < layout.width; ++x)
                plane[x] = static_cast<OPJ_INT32>(pixels[x * layout.components + c]);
        }
    }
    return 0;
}

// Sets the coding parameters, then runs OpenJPEG over the in-memory stream. `output` holds a
// complete result only if this returns 0; after a failure it may hold part of one. The image stays
// with the caller.
JP2_Error JP2_Compress_Struct::Encode(opj_image_t* image, CodedOutput& output)
{
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    // Each resolution level halves the image; the smallest keeps a pixel.
    unsigned resolutions = 1;
    // The shorter side sets the limit. For a side of 20 the loop passes 2, 4, 8 and 16 and stops
    // at 32, giving 5 resolutions; a side of 1 gives 1, meaning no wavelet split at all.
    const std::uint64_t side = width < height ? width : height;
    while (resolutions < kMostResolutions && (std::uint64_t(1) << resolutions) <= side)
        ++resolutions;
    parameters.numresolution = static_cast<int>(resolutions);
    // The property values 0 to 4 have the same numbering as OpenJPEG's progression orders, so a
    // cast is enough. SetProp has already refused other values.
    parameters.prog_order = static_cast<OPJ_PROG_ORDER>(progression);
    parameters.tcp_numlayers = 1;
    // The multiple component transform works on three colour components. The component count was
    // matched to the colour space before, so three means RGB here; gray and CMYK are coded without
    // it.
    parameters.tcp_mct = components == 3 ? 1 : 0;
    if (quality >= 100) {
        parameters.irreversible = 0;
        // In OpenJPEG a rate of 0 for the last layer means no limit, so no coding passes are
        // dropped. Together with the reversible wavelet this makes the result lossless.
        parameters.tcp_rates[0] = 0;
        parameters.cp_disto_alloc = 1;
    } else {
        parameters.irreversible = 1;
        parameters.cp_fixed_quality = 1;
        // The target PSNR in dB for the single layer: quality 1 gives 20.3, quality 50 gives 35
        // and quality 99 gives 49.7.
        parameters.tcp_distoratio[0] = 20.0f + 0.3f * static_cast<float>(quality);
    }

    opj_codec_t* codec = opj_create_compress(format == JP2_FORMAT_CODESTREAM ? OPJ_CODEC_J2K : OPJ_CODEC_JP2);
    if (!codec)
        return JP2_ERROR_MEMORY;
    // OpenJPEG reports through handlers; these discard the text, since the kit prints nothing and
    // tells failures by return code alone.
    opj_set_info_handler(codec, IgnoreMessage, nullptr);
    opj_set_warning_handler(codec, IgnoreMessage, nullptr);
    opj_set_error_handler(codec, IgnoreMessage, nullptr);
    // OPJ_FALSE makes this an output stream. The chunk size is only OpenJPEG's own buffer here;
    // the buffered bytes reach StreamWrite when it fills or is flushed.
    opj_stream_t* stream = opj_stream_create(kOutputChunk, OPJ_FALSE);
    // Stands if the stream cannot be created; otherwise the outcome of the coding replaces it.
    JP2_Error result = JP2_ERROR_MEMORY;
    if (stream) {
        opj_stream_set_write_function(stream, StreamWrite);
        opj_stream_set_skip_function(stream, OutputSkip);
        opj_stream_set_seek_function(stream, OutputSeek);
        // No release function is given, so destroying the stream leaves `output` alone and its
        // bytes can still be delivered.
        opj_stream_set_user_data(stream, &output, nullptr);
        // The calls must run in this order, and the chain stops at the first failure.
        // opj_end_compress is part of success: it finishes the codestream and, for JP2, goes back
        // to fill in the length of the codestream box.
        const bool coded = opj_setup_encoder(codec, &parameters, image) && opj_start_compress(codec, image, stream) &&
                           opj_encode(codec, stream) && opj_end_compress(codec, stream);
        result = coded ? 0 : JP2_ERROR_ENCODE;
        opj_stream_destroy(stream);
    }
    opj_destroy_codec(codec);
    return result;
}

namespace {

// Box lengths are stored high byte first: 00 00 01 2C reads as 300. The caller must have four
// bytes available at `at`.
std::uint64_t BoxLength(const std::uint8_t* at)
{
    return (std::uint64_t(at[0]) << 24) | (std::uint64_t(at[1]) << 16) | (std::uint64_t(at[2]) << 8) | at[3];
}

// OpenJPEG writes CMYK as enumerated colour space 0; the colr box of the
// JP2 header is given 12, CMYK, which PDF readers know.
void MarkCMYK(KitBuffer& file)
{
    std::uint8_t* bytes = file.Data();
    const std::uint64_t size = file.Size();
    // Walks the top-level boxes from the start of the file. Eight bytes, length and type, must
    // remain for a box to be read.
    for (std::uint64_t box = 0; box + 8 <= size;) {
        const std::uint64_t length = BoxLength(bytes + box);
        // A length below 8 would not even cover the box header, and 0 would keep the loop in
        // place. This also stops at the special lengths 0 (to the end of the file) and 1 (64-bit
        // length follows), leaving the file as it is.
        if (length < 8 || length > size - box)
            return;
        if (std::memcmp(bytes + box + 4, "jp2h", 4) == 0) {
            // The jp2h box contains further boxes, so the search goes on after its 8-byte header
            // and stays within its length.
            for (std::uint64_t inner = box + 8; inner + 8 <= box + length;) {
                const std::uint64_t innerLength = BoxLength(bytes + inner);
                if (innerLength < 8 || innerLength > box + length - inner)
                    return;
                // Method 1 (enumerated), precedence, approximation, EnumCS.
                if (std::memcmp(bytes + inner + 4, "colr", 4) == 0 && innerLength >= 15 && bytes[inner + 8] == 1) {
                    // EnumCS is at offset 11: 8 bytes of box header, then one byte each for
                    // method, precedence and approximation. It is overwritten in place, so no box
                    // length or later offset changes.
                    std::memcpy(bytes + inner + 11, "\0\0\0\x0C", 4);
                    return;
                }
                inner += innerLength;
            }
            return;
        }
        box += length;
    }
}

} // namespace

// Hands the finished bytes over in rising positions without gaps. With 2,500,000 bytes the
// callback gets two chunks of 1,048,576 and a last one of 402,848.
JP2_Error JP2_Compress_Struct::Deliver(const CodedOutput& output)
{
    const std::uint64_t size = output.bytes.Size();
    for (std::uint64_t position = 0; position < size;) {
        const std::uint64_t chunk = size - position < kOutputChunk ? size - position : kOutputChunk;
        const JP2_Error result = write(output.bytes.Data() + position, position, chunk, writeData);
        // The Write callback may return only 0 or a negative code. A positive result, such as a
        // byte count, is turned into JP2_ERROR_INVALID_PARAMETER so that it cannot pass for
        // success.
        if (result != 0)
            return result < 0 ? result : JP2_Error(JP2_ERROR_INVALID_PARAMETER);
        position += chunk;
    }
    return 0;
}

extern "C" {

// Creates the compressor inside a block from the caller's malloc callback. A count of 2 passes
// here but matches none of the colour spaces, so JP2_Compress_Image refuses it later.
JP2_Error JP2_Compress_Start(JP2_Compress_Handle* compressor, JP2_Callback_Malloc mallocCallback, int64_t mallocData,
                             JP2_Callback_Free freeCallback, int64_t freeData, int16_t components)
{
    if (!compressor || !mallocCallback || !freeCallback || components < 1 ||
        static_cast<std::uint64_t>(components) > kMaxComponents)
        return JP2_ERROR_INVALID_PARAMETER;
    JP2_Compress_Struct* created = NewInBlock<JP2_Compress_Struct>(
        [=](size_t size) { return mallocCallback(static_cast<std::int64_t>(size), mallocData); },
        [=](void* block) { freeCallback(block, freeData); }, mallocCallback, mallocData, freeCallback, freeData,
        static_cast<std::uint64_t>(components));
    // The caller's handle is written only on success; on failure it keeps its former value.
    if (!created)
        return JP2_ERROR_MEMORY;
    *compressor = created;
    return 0;
}

JP2_Error JP2_Compress_SetProp(JP2_Compress_Handle compressor, int64_t property, int64_t value, int64_t tile,
                               int16_t component)
{
    if (!compressor)
        return JP2_ERROR_INVALID_HANDLE;
    // Settings hold for the whole image, so a property addressed to one tile or component is
    // refused before the property itself is looked at.
    if (tile != -1 || component != -1)
        return JP2_ERROR_UNSUPPORTED;
    switch (property) {
    case JP2_PROP_WIDTH:
    case JP2_PROP_HEIGHT:
        if (value < 1 || static_cast<std::uint64_t>(value) > kLargestSide)
            return JP2_ERROR_INVALID_PARAMETER;
        (property == JP2_PROP_WIDTH ? compressor->width : compressor->height) = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_BITS:
        // A depth below 1 makes no sense and is an invalid parameter, while 17 or more is a valid
        // depth that the kit does not encode, hence the different code.
        if (value < 1)
            return JP2_ERROR_INVALID_PARAMETER;
        if (value > kLargestBits)
            return JP2_ERROR_UNSUPPORTED;
        compressor->bits = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_COLORSPACE:
        if (value != JP2_COLORSPACE_GRAY && value != JP2_COLORSPACE_RGB && value != JP2_COLORSPACE_CMYK)
            return JP2_ERROR_UNSUPPORTED;
        compressor->colorSpace = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_QUALITY:
        if (value < 1 || value > 100)
            return JP2_ERROR_INVALID_PARAMETER;
        compressor->quality = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_FILE_FORMAT:
        if (value != JP2_FORMAT_CODESTREAM && value != JP2_FORMAT_JP2)
            return JP2_ERROR_UNSUPPORTED;
        compressor->format = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_PROGRESSION:
        if (value < 0 || value > 4)
            return JP2_ERROR_UNSUPPORTED;
        compressor->progression = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_TILING:
        return value == 0 ? 0 : JP2_ERROR_UNSUPPORTED;
    // Callbacks travel as 64-bit integers through the common property interface. A value of 0
    // gives a null pointer, which JP2_Compress_Image reports as JP2_ERROR_ORDER.
    case JP2_PROP_INPUT:
        compressor->input = reinterpret_cast<JP2_Callback_Input>(value);
        return 0;
    case JP2_PROP_INPUT_DATA:
        compressor->inputData = value;
        return 0;
    case JP2_PROP_WRITE:
        compressor->write = reinterpret_cast<JP2_Callback_Write>(value);
        return 0;
    case JP2_PROP_WRITE_DATA:
        compressor->writeData = value;
        return 0;
    default:
        return JP2_ERROR_INVALID_PARAMETER;
    }
}

// Checks the settings, then reads all samples, codes them, and only then writes. The Write
// callback therefore sees nothing unless the whole image was coded.
JP2_Error JP2_Compress_Image(JP2_Compress_Handle compressor)
{
    if (!compressor)
        return JP2_ERROR_INVALID_HANDLE;
    if (compressor->width == 0 || compressor->height == 0 || compressor->bits == 0 || !compressor->input ||
        !compressor->write)
        return JP2_ERROR_ORDER;
    // A colour space that was never set gives 0, which no compressor has as its component count,
    // so it ends in JP2_ERROR_UNSUPPORTED below.
    const std::uint64_t expected = compressor->colorSpace == JP2_COLORSPACE_GRAY  ? 1
                                   : compressor->colorSpace == JP2_COLORSPACE_RGB ? 3
                                   : compressor->colorSpace == JP2_COLORSPACE_CMYK ? 4
                                                                                   : 0;
    if (expected != compressor->components)
        return JP2_ERROR_UNSUPPORTED;
    // OpenJPEG holds each sample in 4 bytes whatever its depth, so the bound applies to pixels ×
    // components × 4: an RGB image of 1000 × 500 counts as 6,000,000 bytes. It is tested before
    // anything of that size is allocated.
    SampleLayout layout;
    std::uint64_t sampleBytes;
    if (!layout.Set(compressor->width, compressor->height, compressor->components,
                    static_cast<unsigned>(compressor->bits)) ||
        __builtin_mul_overflow(compressor->width * compressor->height, compressor->components * 4, &sampleBytes) ||
        sampleBytes > kMaxImageSampleBytes)
        return JP2_ERROR_TOO_LARGE;

    // Four entries are enough, because the check against the colour space has left only 1, 3 or 4
    // components.
    opj_image_cmptparm_t parameters[4];
    std::memset(parameters, 0, sizeof parameters);
    for (std::uint64_t c = 0; c < compressor->components; ++c) {
        parameters[c].dx = 1;
        parameters[c].dy = 1;
        parameters[c].w = static_cast<OPJ_UINT32>(compressor->width);
        parameters[c].h = static_cast<OPJ_UINT32>(compressor->height);
        parameters[c].prec = static_cast<OPJ_UINT32>(compressor->bits);
        parameters[c].sgnd = 0;
    }
    const OPJ_COLOR_SPACE space = compressor->colorSpace == JP2_COLORSPACE_GRAY  ? OPJ_CLRSPC_GRAY
                                  : compressor->colorSpace == JP2_COLORSPACE_RGB ? OPJ_CLRSPC_SRGB
                                                                                 : OPJ_CLRSPC_CMYK;
    opj_image_t* image = opj_image_create(static_cast<OPJ_UINT32>(compressor->components), parameters, space);
    if (!image)
        return JP2_ERROR_MEMORY;
    // The encoder takes the image area from the reference grid, which opj_image_create does not
    // derive from the component sizes. The origin stays at 0, so the far corner equals the size.
    image->x1 = static_cast<OPJ_UINT32>(compressor->width);
    image->y1 = static_cast<OPJ_UINT32>(compressor->height);

    CodedOutput output(compressor->allocator);
    JP2_Error result = compressor->ReadSamples(image, layout);
    if (result == 0)
        result = compressor->Encode(image, output);
    // The image is released whether or not coding succeeded, and before delivery, so the sample
    // planes are gone while the Write callback runs.
    opj_image_destroy(image);
    // Only a JP2 file has a colr box to change; a bare codestream has no boxes. It must happen
    // before Deliver, which sends each byte once.
    if (result == 0 && compressor->format == JP2_FORMAT_JP2 && compressor->colorSpace == JP2_COLORSPACE_CMYK)
        MarkCMYK(output.bytes);
    if (result == 0)
        result = compressor->Deliver(output);
    return result;
}

JP2_Error JP2_Compress_End(JP2_Compress_Handle compressor)
{
    if (!compressor)
        return JP2_ERROR_INVALID_HANDLE;
    // Copied out first, since they are members of the object being destroyed and are still needed
    // afterwards to free its block.
    JP2_Callback_Free freeCallback = compressor->freeCallback;
    const std::int64_t freeData = compressor->freeData;
    DeleteInBlock(compressor, [=](void* block) { freeCallback(block, freeData); });
    return 0;
}

} // extern "C"
