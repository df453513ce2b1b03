// JPEG 2000 decoding of the codec kit over OpenJPEG. The input is read whole
// through the Read callback (a short read ends it) and its format told by its
// first bytes. OpenJPEG applies palettes and channel definitions itself,
// unless the caller keeps the indices; the kit does the rest that OpenJPEG
// leaves to its caller: components of another resolution are upsampled, sYCC
// becomes RGB, signed samples are offset, and every depth is delivered as one
// that PDF image data has (1, 2, 4, 8, 16), the next one up, scaled so that
// no sample is cut (indices unscaled).
#include "pdl/codeckit/JP2.h"

#include <cstring>

#include <openjpeg.h>

#include "pdl/codeckit/JP2Header.h"
#include "pdl/codeckit/JP2Samples.h"
#include "pdl/codeckit/KitMemory.h"

using namespace Talvorennick::PDL::COS::CodecKit;

namespace {

// Serves both as the first chunk asked of the Read callback and as the size of OpenJPEG's stream
// buffer.
const std::uint64_t kFirstReadSize = 1 << 16;
// Packets the headers may declare (each packet of each layer, resolution,
// component and precinct is read, with or without data): this many, and one
// per this many pixels.
const std::uint64_t kPacketSlack = std::uint64_t(1) << 16;
// With one packet per pixel, an image of 1000 × 1000 may declare 65,536 + 1,000,000 = 1,065,536
// packets.
const std::uint64_t kPixelsPerPacket = 1;
// Read chunks stop doubling here, at 16 MiB, which limits how far the buffer is grown ahead of the
// data.
const std::uint64_t kLargestReadSize = 1 << 24;
// OpenJPEG holds samples in signed 32-bit integers. Up to 31 bits, an offset or unscaled sample
// still fits the unsigned 32-bit values used here.
const unsigned kLargestCodedBits = 31;

const std::uint8_t kJP2Signature[12] = {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
const std::uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};

// The depth PDF image data has that holds `bits`.
unsigned DeliveredBits(unsigned bits)
{
    // The first depth that is large enough wins: 3 becomes 4, 5 becomes 8 and 12 becomes 16.
    // Depths above 16 also give 16, so such samples are scaled down on delivery.
    static const unsigned depths[] = {1, 2, 4, 8};
    for (unsigned depth : depths)
        if (bits <= depth)
            return depth;
    return 16;
}

} // namespace

// Moves through two states. Until the first query it holds the input, the codec and an image with
// only its header read; Decode then settles the result once and drops the codec and input. The
// image stays until the end, because JP2_Decompress_Image takes its samples from it.
struct JP2_Decompress_Struct {
    JP2_Decompress_Struct(JP2_Callback_Malloc mallocCallback, std::int64_t mallocData, JP2_Callback_Free freeCallback,
                          std::int64_t freeData)
        : freeCallback(freeCallback), freeData(freeData), allocator(mallocCallback, mallocData, freeCallback, freeData),
          input(allocator), channelDefinitions(allocator)
    {
    }
    ~JP2_Decompress_Struct()
    {
        // Harmless if Decode has released them already, because the pointers are null by then. It
        // also cleans up after a header reading that stopped halfway.
        ReleaseCodec();
        if (image)
            opj_image_destroy(image);
    }

    // The codec and its stream; the input stays for a second reading.
    void DestroyCodec()
    {
        if (stream)
            opj_stream_destroy(stream);
        // Nulled because this runs more than once on the same object: from Decode, from
        // ReopenForIndices and from the destructor.
        stream = nullptr;
        if (codec)
            opj_destroy_codec(codec);
        codec = nullptr;
    }
    void ReleaseCodec()
    {
        // The stream goes first, since its callbacks read from `input`.
        DestroyCodec();
        input.Release();
    }

    JP2_Error ReadInput(JP2_Callback_Read read, std::int64_t readData);
    JP2_Error ReadHeader();
    // Reads the header again into a codec that leaves the palette (with the
    // component mapping and channel definitions) unapplied.
    JP2_Error ReopenForIndices();
    // Refuses headers that declare far more tiles or packets than the image
    // has pixels.
    JP2_Error CheckWork(std::uint64_t pixels);
    // The image as its header describes it, for an image that is not decoded.
    JP2_Error DescribeHeader();
    // The fewest bytes the samples of an image without a palette can take
    // once decoded: every component at the depth of the shallowest.
    std::uint64_t LeastOutputBytes() const;
    JP2_Error Decode();
    JP2_Error Describe();
    // Component c's sample for pixel (x, y) of the image, unsigned.
    std::uint32_t Sample(unsigned c, std::uint64_t x, std::uint64_t y) const;

    JP2_Callback_Free freeCallback;
    std::int64_t freeData;
    JP2Allocator allocator;
    KitBuffer input;
    // The reading position of OpenJPEG's stream in `input`. The stream callbacks keep it at or
    // below the input size, and their subtractions depend on that.
    size_t position = 0;
    opj_codec_t* codec = nullptr;
    opj_stream_t* stream = nullptr;
    opj_image_t* image = nullptr;
    // True from the first query on, even if decoding failed; decodeResult then answers each later
    // query.
    bool decoded = false;
    JP2_Error decodeResult = 0;
    // The size the caller expects, 0 when it named none; an image of
    // another size is described from its header and not decoded.
    std::uint64_t expectedWidth = 0;
    std::uint64_t expectedHeight = 0;
    // Set when the size differs from the expected one. Properties can then be queried, but the
    // image has no decoded samples to deliver.
    bool headerOnly = false;
    // The bytes the Output callback can store, 0 when not named; an image
    // whose samples cannot fit is not decoded.
    std::uint64_t outputCapacity = 0;
    // Whether the JP2 file contains a palette, as found by ReadHeader. Stays false for a bare
    // codestream.
    bool palette = false;
    // False: the samples are delivered as coded, palette indices unscaled.
    bool expandPalette = true;

    JP2_Callback_Output output = nullptr;
    std::int64_t outputData = 0;

    // What the decoded image is delivered as.
    SampleLayout layout;
    std::uint64_t codedBits = 0;
    std::uint64_t colorSpace = JP2_COLORSPACE_UNKNOWN;
    bool fromYCC = false;
    // The depth of each component at the point where JP2_Decompress_Image scales it, that is after
    // the colour conversion. It can differ from the coded depth for the chroma components.
    unsigned precision[kMaxComponents] = {};
    // JP2_Channel_Def entries, one per component. Callers get a pointer into this buffer, valid
    // until JP2_Decompress_End.
    KitBuffer channelDefinitions;
};

namespace {

// Gives OpenJPEG the next bytes of the input, fewer than asked near the end. At the end it returns
// the all-ones count, which OpenJPEG takes as the end of the stream; 0 would not say that.
OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    JP2_Decompress_Struct* decompressor = static_cast<JP2_Decompress_Struct*>(user);
    const size_t size = decompressor->input.Size();
    if (decompressor->position >= size)
        return static_cast<OPJ_SIZE_T>(-1);
    const size_t copied = count < size - decompressor->position ? count : size - decompressor->position;
    std::memcpy(buffer, decompressor->input.Data() + decompressor->position, copied);
    decompressor->position += copied;
    return copied;
}

// Skips forward only. A skip past the end stops at the end but reports the full count: at position
// 90 of 100 bytes, skipping 40 moves to 100 and returns 40. A cut-off input thus shows up at the
// next read.
OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    JP2_Decompress_Struct* decompressor = static_cast<JP2_Decompress_Struct*>(user);
    const size_t size = decompressor->input.Size();
    if (count < 0)
        return -1;
    if (static_cast<std::uint64_t>(count) > size - decompressor->position)
        decompressor->position = size;
    else
        decompressor->position += static_cast<size_t>(count);
    return count;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T to, void* user)
{
    JP2_Decompress_Struct* decompressor = static_cast<JP2_Decompress_Struct*>(user);
    // The end itself is a valid target; a read from there reports the end of the stream.
    if (to < 0 || static_cast<std::uint64_t>(to) > decompressor->input.Size())
        return OPJ_FALSE;
    decompressor->position = static_cast<size_t>(to);
    return OPJ_TRUE;
}

} // namespace

// Collects the input in growing chunks, since its length is not known beforehand. An input of
// 200,000 bytes arrives as 65,536, 131,072 and then 3,392 of the 262,144 asked for, which ends the
// loop.
JP2_Error JP2_Decompress_Struct::ReadInput(JP2_Callback_Read read, std::int64_t readData)
{
    std::uint64_t size = 0;
    std::uint64_t chunk = kFirstReadSize;
    for (;;) {
        // Room for a full chunk is made before each read, because the callback may fill all of it.
        // An input too large for the buffer ends here.
        if (!input.Resize(size + chunk))
            return JP2_ERROR_TOO_LARGE;
        const JP2_Error got = read(input.Data() + size, size, chunk, readData);
        if (got < 0)
            return got;
        // A count above the request cannot be right, and adding it would take `size` past the end
        // of the buffer.
        if (static_cast<std::uint64_t>(got) > chunk)
            return JP2_ERROR_READ;
        size += static_cast<std::uint64_t>(got);
        // Only a short read ends the input. If it ends exactly on a chunk boundary, one more read
        // returning 0 is needed.
        if (static_cast<std::uint64_t>(got) < chunk)
            break;
        if (chunk < kLargestReadSize)
            chunk *= 2;
    }
    // Drops the unused rest of the last chunk, so that input.Size() is the real length on which
    // the stream callbacks and header checks rely.
    input.Resize(size);
    return 0;
}

// Checks the input, sets up a codec and stream for it and reads the header into `image`. On
// failure, what was already created stays in the members for the destructor or ReleaseCodec. Runs
// once from JP2_Decompress_Start and again when the indices are wanted.
JP2_Error JP2_Decompress_Struct::ReadHeader()
{
    OPJ_CODEC_FORMAT format;
    if (input.Size() >= sizeof kJP2Signature && std::memcmp(input.Data(), kJP2Signature, sizeof kJP2Signature) == 0)
        format = OPJ_CODEC_JP2;
    else if (input.Size() >= sizeof kCodestreamStart &&
             std::memcmp(input.Data(), kCodestreamStart, sizeof kCodestreamStart) == 0)
        format = OPJ_CODEC_J2K;
    else
        return JP2_ERROR_FORMAT;

    // What OpenJPEG would refuse only after setting up every tile, or decode
    // beyond the kit's bound, is refused from the SIZ segment first.
    palette = format == OPJ_CODEC_JP2 && HasPalette(input.Data(), input.Size());
    // If no SIZ segment can be read, these early checks are skipped and opj_read_header decides;
    // the same bound is tested again below on OpenJPEG's own numbers.
    JP2Siz siz;
    if (ReadSiz(input.Data(), input.Size(), siz)) {
        // Four bytes per sample, with four components added for palette colours: 1000 × 1000
        // pixels with 3 components count as 1,000,000 × 7 × 4 = 28,000,000 bytes.
        std::uint64_t bytes;
        if (__builtin_mul_overflow(siz.width, siz.height, &bytes) ||
            __builtin_mul_overflow(bytes, (siz.components + 4) * 4, &bytes) || bytes > kMaxImageSampleBytes)
            return JP2_ERROR_TOO_LARGE;
        // The plain product cannot wrap here, as the overflow check just above has already formed
        // it.
        if (JP2_Error error = CheckTiles(siz.tiles, siz.width * siz.height))
            return error;
    }

    codec = opj_create_decompress(format);
    if (!codec)
        return JP2_ERROR_MEMORY;
    opj_set_info_handler(codec, IgnoreMessage, nullptr);
    opj_set_warning_handler(codec, IgnoreMessage, nullptr);
    opj_set_error_handler(codec, IgnoreMessage, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    // Not reached in the first reading, where expandPalette still has its default. The flag must
    // be in the parameters before opj_setup_decoder takes them.
    if (!expandPalette)
        parameters.flags |= OPJ_DPARAMETERS_IGNORE_PCLR_CMAP_CDEF_FLAG;
    if (!opj_setup_decoder(codec, &parameters))
        return JP2_ERROR_DECODE;

    stream = opj_stream_create(kFirstReadSize, OPJ_TRUE);
    if (!stream)
        return JP2_ERROR_MEMORY;
    opj_stream_set_read_function(stream, StreamRead);
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);
    // The stream keeps this address without owning the object, so the stream must be destroyed
    // before the object is.
    opj_stream_set_user_data(stream, this, nullptr);
    // OpenJPEG compares lengths declared in the file with what is left of the stream, and needs
    // the total for that.
    opj_stream_set_user_data_length(stream, input.Size());
    if (!opj_read_header(stream, codec, &image))
        return JP2_ERROR_FORMAT;

    // Refuse before decoding what would not fit the bound once decoded:
    // every component and up to four palette colours at the image's size.
    if (image->numcomps == 0 || image->numcomps > kMaxComponents || image->x1 <= image->x0 ||
        image->y1 <= image->y0)
        return JP2_ERROR_FORMAT;
    // The corner checks above keep both differences positive; the widening makes the product a
    // 64-bit one.
    const std::uint64_t pixels = std::uint64_t(image->x1 - image->x0) * (image->y1 - image->y0);
    std::uint64_t bytes;
    if (__builtin_mul_overflow(pixels, (std::uint64_t(image->numcomps) + 4) * 4, &bytes) ||
        bytes > kMaxImageSampleBytes)
        return JP2_ERROR_TOO_LARGE;
    return CheckWork(pixels);
}

JP2_Error JP2_Decompress_Struct::ReopenForIndices()
{
    // OpenJPEG takes the flag only before the header is read.
    DestroyCodec();
    // The codec was dropped without the input, which ReadHeader is about to read again. The image
    // from the first reading still has the palette attached, so it goes too.
    if (image)
        opj_image_destroy(image);
    // Must be null before ReadHeader: if that fails before it has a new image, the destructor
    // would otherwise destroy the old one a second time.
    image = nullptr;
    // The first header reading left the position somewhere inside the input; the new stream has to
    // start at byte 0.
    position = 0;
    return ReadHeader();
}

// Weighs the declared tiles and packets against the pixel count before any decoding. It needs the
// codec and `image` from a header reading that succeeded.
JP2_Error JP2_Decompress_Struct::CheckWork(std::uint64_t pixels)
{
    opj_codestream_info_v2_t* info = opj_get_cstr_info(codec);
    if (!info)
        return JP2_ERROR_MEMORY;
    JP2_Error result = 0;
    const std::uint64_t tiles = std::uint64_t(info->tw) * info->th;
    if (CheckTiles(tiles, pixels) != 0) {
        result = JP2_ERROR_TOO_LARGE;
    } else {
        // The coding styles come from the headers themselves: OpenJPEG's
        // summary copies only a few bytes of the precinct sizes, and has
        // not read the tile-part headers yet.
        JP2Tiling tiling;
        tiling.tiles = tiles;
        tiling.components = image->numcomps;
        // A tile may be declared larger than the image, but only the part inside the image holds
        // data. A tile width of 1024 on an image 300 wide counts as 300.
        tiling.tileWidth = info->tdx < image->x1 - image->x0 ? info->tdx : image->x1 - image->x0;
        tiling.tileHeight = info->tdy < image->y1 - image->y0 ? info->tdy : image->y1 - image->y0;
        result = CheckPackets(input.Data(), input.Size(), tiling, kPacketSlack + pixels / kPixelsPerPacket, allocator);
    }
    // Every path after the null check comes through here, since the summary belongs to the caller
    // and must be given back.
    opj_destroy_cstr_info(&info);
    return result;
}

// Runs at most once; every query goes through it. The tests are ordered by cost: the expected size
// first, then the second header reading for indices, then the output capacity, and only then the
// decoding. Each way out drops the codec and the input.
JP2_Error JP2_Decompress_Struct::Decode()
{
    if (decoded)
        return decodeResult;
    // Set before any work, so a failure is final too: the codec and input are gone afterwards and
    // a second attempt would have nothing to read.
    decoded = true;
    // Width and height are tested separately, and one that was not named matches any image.
    if ((expectedWidth && expectedWidth != image->x1 - image->x0) ||
        (expectedHeight && expectedHeight != image->y1 - image->y0)) {
        headerOnly = true;
        decodeResult = DescribeHeader();
        ReleaseCodec();
        return decodeResult;
    }
    // The codec was opened to apply the palette. Only a file that has one needs the second
    // reading; for others the first header serves.
    if (!expandPalette && palette) {
        if ((decodeResult = ReopenForIndices()) != 0) {
            ReleaseCodec();
            return decodeResult;
        }
    }
    // An expanded palette is left out, because the header's components are then the indices, and
    // their count and depth say nothing reliable about the colours that come out.
    if (outputCapacity && !(palette && expandPalette) && LeastOutputBytes() > outputCapacity) {
        decodeResult = JP2_ERROR_TOO_LARGE;
        ReleaseCodec();
        return decodeResult;
    }
    // opj_end_decompress runs only if the decoding succeeded, and both must succeed before
    // Describe looks at the samples.
    if (!opj_decode(codec, stream, image) || !opj_end_decompress(codec, stream))
        decodeResult = JP2_ERROR_DECODE;
    else
        decodeResult = Describe();
    ReleaseCodec();
    return decodeResult;
}

// Works out from the decoded image how it is delivered: depth, colour space, layout and channel
// definitions. It also checks everything that Sample later uses without a test.
JP2_Error JP2_Decompress_Struct::Describe()
{
    // Counted again after decoding, because applying a palette can change the number of
    // components. `precision` has room for kMaxComponents only.
    const std::uint32_t components = image->numcomps;
    if (components == 0 || components > kMaxComponents)
        return JP2_ERROR_DECODE;
    for (std::uint32_t c = 0; c < components; ++c) {
        const opj_image_comp_t& comp = image->comps[c];
        // Sample divides by dx and dy, clamps to w - 1 and h - 1, and shifts by prec - 1, so a
        // zero in any of these has to be refused here.
        if (!comp.data || comp.w == 0 || comp.h == 0 || comp.dx == 0 || comp.dy == 0 || comp.prec == 0 ||
            comp.prec > kLargestCodedBits)
            return JP2_ERROR_DECODE;
        precision[c] = comp.prec;
        if (comp.prec > codedBits)
            codedBits = comp.prec;
    }

    // The colour: an ICC profile wins; a codestream without colour
    // information is read by its component count, three of them with
    // subsampled chroma as sYCC.
    const opj_image_comp_t* comps = image->comps;
    // With a profile fromYCC stays false, so the samples are delivered unconverted, as the profile
    // describes them.
    if (image->icc_profile_buf && image->icc_profile_len > 0) {
        colorSpace = JP2_COLORSPACE_ICC;
    } else {
        switch (image->color_space) {
        case OPJ_CLRSPC_SRGB:
            colorSpace = JP2_COLORSPACE_RGB;
            break;
        case OPJ_CLRSPC_GRAY:
            colorSpace = JP2_COLORSPACE_GRAY;
            break;
        case OPJ_CLRSPC_CMYK:
            colorSpace = JP2_COLORSPACE_CMYK;
            break;
        case OPJ_CLRSPC_SYCC:
            // The conversion needs three components. With fewer, the samples go out as they are
            // and the colour space is reported as unknown.
            fromYCC = components >= 3;
            colorSpace = fromYCC ? JP2_COLORSPACE_RGB : JP2_COLORSPACE_UNKNOWN;
            break;
        case OPJ_CLRSPC_UNSPECIFIED:
            // Full-size luma with reduced chroma, such as 4:2:0 with dx and dy of 1, 2, 2, is
            // typical of YCC; three components of equal size are taken as RGB.
            if (components >= 3 && comps[0].dx == 1 && comps[0].dy == 1 &&
                (comps[1].dx > 1 || comps[1].dy > 1 || comps[2].dx > 1 || comps[2].dy > 1)) {
                fromYCC = true;
                colorSpace = JP2_COLORSPACE_RGB;
            } else {
                colorSpace = components <= 2 ? JP2_COLORSPACE_GRAY
                             : components == 3 ? JP2_COLORSPACE_RGB
                             : components == 4 ? JP2_COLORSPACE_CMYK
                                               : JP2_COLORSPACE_UNKNOWN;
            }
            break;
        default:
            colorSpace = JP2_COLORSPACE_UNKNOWN;
            break;
        }
    }
    // RGB from sYCC takes the luma's depth.
    if (fromYCC)
        precision[1] = precision[2] = precision[0];

    // One depth serves all components, chosen from the deepest after the chroma took the luma's
    // depth. Luma of 8 bits with chroma of 12 is therefore delivered at 8.
    unsigned largest = 0;
    for (std::uint32_t c = 0; c < components; ++c)
        if (precision[c] > largest)
            largest = precision[c];
    if (!layout.Set(image->x1 - image->x0, image->y1 - image->y0, components, DeliveredBits(largest)))
        return JP2_ERROR_TOO_LARGE;

    if (!channelDefinitions.Resize(std::uint64_t(components) * sizeof(JP2_Channel_Def)))
        return JP2_ERROR_MEMORY;
    // Numbers the colour channels from 1 and passes over the alpha ones. RGB with alpha gives
    // associations 1, 2, 3 and, for the alpha channel, 0.
    std::uint16_t colour = 0;
    for (std::uint32_t c = 0; c < components; ++c) {
        JP2_Channel_Def definition;
        definition.channel = static_cast<std::uint16_t>(c);
        definition.type = comps[c].alpha ? 1 : 0;
        definition.association = comps[c].alpha ? 0 : ++colour;
        std::memcpy(channelDefinitions.Data() + c * sizeof definition, &definition, sizeof definition);
    }
    return 0;
}

// A lower bound on purpose: the delivered depth is not known before decoding and may be less than
// the deepest component's. An image is refused only if even this cannot fit. Three 8-bit
// components at 100 × 50 give 300 × 50 = 15,000 bytes.
std::uint64_t JP2_Decompress_Struct::LeastOutputBytes() const
{
    unsigned smallest = kLargestCodedBits;
    for (std::uint32_t c = 0; c < image->numcomps; ++c)
        if (image->comps[c].prec > 0 && image->comps[c].prec < smallest)
            smallest = image->comps[c].prec;
    SampleLayout least;
    // A layout that cannot be formed gives 0, which passes the capacity test and leaves the
    // verdict to Describe.
    if (!least.Set(image->x1 - image->x0, image->y1 - image->y0, image->numcomps, DeliveredBits(smallest)))
        return 0;
    return least.rowBytes * least.height;
}

// The counterpart of Describe when nothing is decoded. It has no samples to check and tells the
// colour space from the component count alone, without looking at a profile or at subsampling.
JP2_Error JP2_Decompress_Struct::DescribeHeader()
{
    unsigned largest = 0;
    for (std::uint32_t c = 0; c < image->numcomps; ++c) {
        if (image->comps[c].prec == 0 || image->comps[c].prec > kLargestCodedBits)
            return JP2_ERROR_FORMAT;
        if (image->comps[c].prec > largest)
            largest = image->comps[c].prec;
    }
    codedBits = largest;
    colorSpace = image->numcomps <= 2 ? JP2_COLORSPACE_GRAY
                 : image->numcomps == 3 ? JP2_COLORSPACE_RGB
                 : image->numcomps == 4 ? JP2_COLORSPACE_CMYK
                                        : JP2_COLORSPACE_UNKNOWN;
    if (!layout.Set(image->x1 - image->x0, image->y1 - image->y0, image->numcomps, DeliveredBits(largest)))
        return JP2_ERROR_TOO_LARGE;
    return channelDefinitions.Resize(std::uint64_t(image->numcomps) * sizeof(JP2_Channel_Def)) ? 0
                                                                                              : JP2_ERROR_MEMORY;
}

std::uint32_t JP2_Decompress_Struct::Sample(unsigned c, std::uint64_t x, std::uint64_t y) const
{
    const opj_image_comp_t& comp = image->comps[c];
    // The component's grid starts at ceil(x0 / dx); a pixel takes the
    // sample whose cell covers it.
    std::int64_t cx = std::int64_t((image->x0 + x) / comp.dx) - comp.x0;
    std::int64_t cy = std::int64_t((image->y0 + y) / comp.dy) - comp.y0;
    // The division rounds down while the grid start was rounded up, so the first pixels can fall
    // before the grid. With x0 = 3 and dx = 2 the component starts at 2; pixel 0 gives 3 / 2 - 2 =
    // -1 and takes sample 0. The upper clamp repeats the last sample at the far edge.
    cx = cx < 0 ? 0 : cx >= comp.w ? comp.w - 1 : cx;
    cy = cy < 0 ? 0 : cy >= comp.h ? comp.h - 1 : cy;
    std::int64_t value = comp.data[std::uint64_t(cy) * comp.w + std::uint64_t(cx)];
    // Moves the signed range up to start at 0: for 8 bits, -128 to 127 becomes 0 to 255.
    if (comp.sgnd)
        value += std::int64_t(1) << (comp.prec - 1);
    // Values outside the depth are cut to its range, so the scaling in JP2_Decompress_Image cannot
    // exceed the delivered maximum.
    const std::int64_t largest = (std::int64_t(1) << comp.prec) - 1;
    return static_cast<std::uint32_t>(value < 0 ? 0 : value > largest ? largest : value);
}

namespace {

// sYCC to RGB (IEC 61966-2-1 Amendment 1, full range): the chroma samples
// are centred on half their range.
void YCCToRGB(std::uint32_t* pixel, unsigned lumaBits, unsigned blueBits, unsigned redBits)
{
    // All three inputs are copied first because the results overwrite them. With 8 bits, (100,
    // 128, 228) has cb = 0 and cr = 100 and becomes (240, 29, 100).
    const double y = pixel[0];
    const double cb = double(pixel[1]) - double(1u << (blueBits - 1));
    const double cr = double(pixel[2]) - double(1u << (redBits - 1));
    const double largest = double((std::uint64_t(1) << lumaBits) - 1);
    const double rgb[3] = {y + 1.402 * cr, y - 0.344136 * cb - 0.714136 * cr, y + 1.772 * cb};
    for (unsigned i = 0; i < 3; ++i) {
        // Adding a half makes the cast round to nearest. The limits are applied before the cast,
        // since converting a negative or too large double to an unsigned integer is undefined.
        const double v = rgb[i] + 0.5;
        pixel[i] = static_cast<std::uint32_t>(v < 0 ? 0 : v > largest ? largest : v);
    }
}

} // namespace

extern "C" {

// Input and header are read at once, so a bad file fails here and not at the first query.
JP2_Error JP2_Decompress_Start(JP2_Decompress_Handle* decompressor, JP2_Callback_Malloc mallocCallback,
                               int64_t mallocData, JP2_Callback_Free freeCallback, int64_t freeData,
                               JP2_Callback_Read readCallback, int64_t readData)
{
    if (!decompressor || !mallocCallback || !freeCallback || !readCallback)
        return JP2_ERROR_INVALID_PARAMETER;
    JP2_Decompress_Struct* created = NewInBlock<JP2_Decompress_Struct>(
        [=](size_t size) { return mallocCallback(static_cast<std::int64_t>(size), mallocData); },
        [=](void* block) { freeCallback(block, freeData); }, mallocCallback, mallocData, freeCallback, freeData);
    if (!created)
        return JP2_ERROR_MEMORY;
    JP2_Error result = created->ReadInput(readCallback, readData);
    if (result == 0)
        result = created->ReadHeader();
    // The destructor releases whatever the failed step had set up. The caller's handle is not
    // written, so there is nothing for the caller to end.
    if (result != 0) {
        DeleteInBlock(created, [=](void* block) { freeCallback(block, freeData); });
        return result;
    }
    *decompressor = created;
    return 0;
}

JP2_Error JP2_Decompress_SetProp(JP2_Decompress_Handle decompressor, int64_t property, int64_t value)
{
    if (!decompressor)
        return JP2_ERROR_INVALID_HANDLE;
    switch (property) {
    case JP2_PROP_REDUCE:
        return value == 0 ? 0 : JP2_ERROR_UNSUPPORTED;
    case JP2_PROP_EXPAND_PALETTE:
        // Decode has already acted on this setting once `decoded` is true, and a later change
        // could no longer take effect. The same holds for the capacity and the expected size
        // below.
        if ((value != 0 && value != 1) || decompressor->decoded)
            return JP2_ERROR_INVALID_PARAMETER;
        decompressor->expandPalette = value == 1;
        return 0;
    case JP2_PROP_CONVERT_COLOR:
        return value == 1 ? 0 : JP2_ERROR_UNSUPPORTED;
    // Unlike those settings, the callback may be given after queries, since only
    // JP2_Decompress_Image uses it. A caller can thus ask for the size, prepare its memory and
    // then set the output.
    case JP2_PROP_OUTPUT:
        decompressor->output = reinterpret_cast<JP2_Callback_Output>(value);
        return 0;
    case JP2_PROP_OUTPUT_DATA:
        decompressor->outputData = value;
        return 0;
    case JP2_PROP_OUTPUT_CAPACITY:
        if (value <= 0 || decompressor->decoded)
            return JP2_ERROR_INVALID_PARAMETER;
        decompressor->outputCapacity = static_cast<std::uint64_t>(value);
        return 0;
    case JP2_PROP_WIDTH:
    case JP2_PROP_HEIGHT:
        if (value <= 0 || decompressor->decoded)
            return JP2_ERROR_INVALID_PARAMETER;
        (property == JP2_PROP_WIDTH ? decompressor->expectedWidth : decompressor->expectedHeight) =
            static_cast<std::uint64_t>(value);
        return 0;
    default:
        return JP2_ERROR_INVALID_PARAMETER;
    }
}

JP2_Error JP2_Decompress_GetProp(JP2_Decompress_Handle decompressor, int64_t property, uint64_t* value, int64_t tile,
                                 int16_t)
{
    if (!decompressor)
        return JP2_ERROR_INVALID_HANDLE;
    if (!value || tile != 0)
        return JP2_ERROR_INVALID_PARAMETER;
    // Comes before the property is looked at, so a decoding failure is reported even for an
    // unknown property. An image described from its header counts as success here.
    if (JP2_Error error = decompressor->Decode())
        return error;
    switch (property) {
    case JP2_PROP_WIDTH:
        *value = decompressor->layout.width;
        return 0;
    case JP2_PROP_HEIGHT:
        *value = decompressor->layout.height;
        return 0;
    case JP2_PROP_COMPONENTS:
        *value = decompressor->layout.components;
        return 0;
    case JP2_PROP_BITS:
        *value = decompressor->layout.bits;
        return 0;
    case JP2_PROP_CODED_BITS:
        *value = decompressor->codedBits;
        return 0;
    case JP2_PROP_COLORSPACE:
        *value = decompressor->colorSpace;
        return 0;
    default:
        return JP2_ERROR_INVALID_PARAMETER;
    }
}

JP2_Error JP2_Decompress_GetChannelDefs(JP2_Decompress_Handle decompressor, const JP2_Channel_Def** definitions,
                                        uint64_t* count)
{
    if (!decompressor)
        return JP2_ERROR_INVALID_HANDLE;
    if (!definitions || !count)
        return JP2_ERROR_INVALID_PARAMETER;
    // The definitions exist only after Decode, which also fixes how many there are: one per
    // delivered component.
    if (JP2_Error error = decompressor->Decode())
        return error;
    *definitions = reinterpret_cast<const JP2_Channel_Def*>(decompressor->channelDefinitions.Data());
    *count = decompressor->layout.components;
    return 0;
}

JP2_Error JP2_Decompress_GetPalette(JP2_Decompress_Handle decompressor, JP2_Palette** palette)
{
    if (!decompressor)
        return JP2_ERROR_INVALID_HANDLE;
    if (!palette)
        return JP2_ERROR_INVALID_PARAMETER;
    *palette = nullptr;
    return 0;
}

// Builds each row from the decoded planes in fixed steps: sample, convert colour, scale, pack,
// send. The image is kept, so the call can be repeated. If the Output callback fails, the rows
// before it have already been sent.
JP2_Error JP2_Decompress_Image(JP2_Decompress_Handle decompressor)
{
    if (!decompressor)
        return JP2_ERROR_INVALID_HANDLE;
    if (JP2_Error error = decompressor->Decode())
        return error;
    // Decode succeeded in this case, but `image` has only a header and no samples, so it must stop
    // before Sample is called.
    if (decompressor->headerOnly)
        return JP2_ERROR_FORMAT;
    if (!decompressor->output)
        return JP2_ERROR_ORDER;

    const SampleLayout& layout = decompressor->layout;
    const unsigned components = static_cast<unsigned>(layout.components);
    const std::uint64_t samples = layout.width * layout.components;
    KitBuffer values(decompressor->allocator);
    KitBuffer row(decompressor->allocator);
    KitBuffer scratch(decompressor->allocator);
    if (!values.Resize(samples * sizeof(std::uint32_t)) || !row.Resize(layout.rowBytes) ||
        !scratch.Resize(layout.width))
        return JP2_ERROR_TOO_LARGE;
    std::uint32_t* pixels = reinterpret_cast<std::uint32_t*>(values.Data());
    // The largest value at the delivered depth, such as 255 for 8 bits; scaling maps each
    // component's own maximum to it.
    const std::uint64_t delivered = (std::uint64_t(1) << layout.bits) - 1;

    for (std::uint64_t y = 0; y < layout.height; ++y) {
        for (std::uint64_t x = 0; x < layout.width; ++x)
            for (unsigned c = 0; c < components; ++c)
                pixels[x * components + c] = decompressor->Sample(c, x, y);
        // Has to come before the scaling, because the conversion centres the chroma by the coded
        // depths. It therefore takes them from the components and not from `precision`, where the
        // luma's depth has replaced them. Components after the third stay as they are.
        if (decompressor->fromYCC)
            for (std::uint64_t x = 0; x < layout.width; ++x)
                YCCToRGB(pixels + x * components, decompressor->image->comps[0].prec,
                         decompressor->image->comps[1].prec, decompressor->image->comps[2].prec);
        for (unsigned c = 0; c < components; ++c) {
            const unsigned bits = decompressor->precision[c];
            // When indices are kept, a 3-bit index 5 must stay 5 in its 4-bit field; scaling would
            // make it 11 and point to another palette entry.
            if (bits == layout.bits || !decompressor->expandPalette)
                continue;
            const std::uint64_t largest = (std::uint64_t(1) << bits) - 1;
            for (std::uint64_t x = 0; x < layout.width; ++x) {
                std::uint32_t& v = pixels[x * components + c];
                // Adding half the divisor rounds to nearest. From 5 to 8 bits, 17 becomes (17 ×
                // 255 + 15) / 31 = 140 and 31 becomes exactly 255. The product is formed in 64
                // bits, as a deep sample times the delivered maximum does not fit 32.
                v = static_cast<std::uint32_t>((v * delivered + largest / 2) / largest);
            }
        }
        PackSamples(pixels, samples, layout.bits, row.Data());
        // Here `true` sends the packed row to the Output callback, the reverse of the call in the
        // encoder.
        if (JP2_Error error = MoveRow(layout, y, row.Data(), true, decompressor->output, decompressor->outputData,
                                      scratch.Data()))
            return error;
    }
    return 0;
}

JP2_Error JP2_Decompress_End(JP2_Decompress_Handle decompressor)
{
    if (!decompressor)
        return JP2_ERROR_INVALID_HANDLE;
    // The destructor ends the life of these members before the block is freed, so the lambda works
    // on copies.
    JP2_Callback_Free freeCallback = decompressor->freeCallback;
    const std::int64_t freeData = decompressor->freeData;
    DeleteInBlock(decompressor, [=](void* block) { freeCallback(block, freeData); });
    return 0;
}

} // extern "C"
