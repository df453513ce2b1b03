// Images: image XObjects drawn by Do and inline images.
//
// The samples fill the unit square of user space, first row at the top:
// M = F x S x CTM with F = (1, 0, 0, -1, 0, H) and S = (1/W, 0, 0, 1/H, 0, 0).
// The outline of the square is rasterised and its pixels take their colours
// from the image span generators (ImageSpans.h), which read the samples
// converted into the target's model band by band (ImageCache.h), or, for
// samples of one component and at most 8 bits, read them where they lie
// through the converted colours of their values (ImageIndexSpans.h): nearest
// neighbour, or resampled where one device pixel spans more than 1.125
// samples. An image drawn much smaller than its grid is first averaged down
// on its raw samples (DownSampling.h); when its data (or its plain soft
// mask's) is Flate or JPEG data (the JPEG possibly under a text or Flate
// coding) not decoded yet, it is decoded and averaged band by band (COS::Filter::ChainReader), so that the decoded grid is never
// held whole. A mask (/Mask, colour key, /SMask)
// becomes an 8-bit plane of its own size on the same square, its value the
// alpha of the image's pixels. Images take the fill alpha of the graphics
// state like any paint.
//
// Grids are held to what the data and memory allow: sides of at most
// 2^21 samples; data shorter than its grid is padded with zeros (a warning)
// unless more than 16 MiB are missing; W or H of 0 draws nothing (a
// warning).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include <agg_conv_transform.h>
#include <agg_span_allocator.h>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/filters/ChainReader.h"
#include "pdl/dal/ColorSpaceHelpers.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/samples/ImagePreparation.h"
#include "pdl/dal/images/ImageData.h"
#include "pdl/dal/images/MaskBitmap.h"
#include "pdl/dal/images/SampleFormat.h"
#include "pdl/dal/rendering/ClipAndRender.h"
#include "pdl/dal/rendering/DownSampling.h"
#include "pdl/dal/rendering/ImageIndexSpans.h"
#include "pdl/dal/rendering/ImageSpans.h"
#include "pdl/dal/rendering/ImageStore.h"
#include "pdl/dal/rendering/OptionalContent.h"
#include "pdl/dal/rendering/RendererImageSupport.h"
#include "pdl/dal/rendering/Type3Record.h"
#include "pdl/dal/rendering/VertexSource.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

typedef ADP::ColorSpace::Type Family;

// Samples a row of an image read through its palette holds at most: the
// nodes of a three-component profile transform's grid (49 cubed), up to
// which a row of colours is converted by the same road whatever its length.
const std::uint32_t kMaxIndexedWidth = 49u * 49u * 49u;

// The pixel format a band cache converts into, by the target's colour type.
template <class Color>
struct CacheFormat;
template <>
struct CacheFormat<agg::gray8> {
    typedef AGG::pixfmt_alpha_blend_gray type;
};
template <>
struct CacheFormat<agg::rgba8> {
    typedef AGG::pixfmt_alpha_blend_rgb type;
};
template <>
struct CacheFormat<AGG::cmyka8> {
    typedef AGG::pixfmt_alpha_blend_cmyk type;
};

// One image drawing: what DrawImage settled, for the pixel format at hand.
struct ImageDraw {
    const ImagePixelFormat* source;
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bits;
    ADP::Memory::SwapablePtr<ADP::ColorSpace> colorSpace;
    ColorSpace target;
    const std::vector<double>* decode;
    Colors* colors;
    CoordType axis;
    unsigned long bandSize;
    // Samples read where they lie through the palette of their values'
    // colours, rather than converted band by band.
    bool indexed;
    // The whole converted image of a pattern cell, or null for bands.
    std::vector<std::uint8_t>* wholeImage;
    // In a pattern cell, the store that keeps the spans made of the whole
    // image (null when not kept), and what they depend on besides where
    // each span lies.
    ImageStore* cellSpans = nullptr;
    ImageStore::CellSpanKey cellKey;
    // The converter's table kept for images read the same way, or null.
    boost::shared_array<std::uint8_t>* table;
    // Band buffers kept from the image drawn before.
    std::vector<std::uint8_t> (*spareBands)[2];
    agg::trans_affine imageInverse;
    bool resampleImage;
    const AGG::row_accessor* mask;
    agg::trans_affine maskInverse;
    bool resampleMask;
    std::uint8_t alpha;
    Rasterizer* area;
    agg::scanline_storage_aa8* clip;
};

// The generator of one drawing, chosen at run time among the image's
// nearest-neighbour and resampling generators, each with or without a mask
// (nearest or resampling); the fill alpha scales the result.
template <class Color, class Source, class Resample = AGG::span_image_resample_affine<Source, Color> >
class ImageSpanGenerator {
public:
    typedef AGG::span_image_filter_nn<Source, Color> ImageNN;
    typedef Resample ImageRS;
    typedef AGG::span_image_filter_nn<AGG::gray_accessor_clone, agg::gray8> MaskNN;
    typedef AGG::span_image_resample_affine<AGG::gray_accessor_clone, agg::gray8> MaskRS;

    ImageSpanGenerator(Source& source, AGG::image_interpolator& interpolator, AGG::gray_accessor_clone& mask,
                       AGG::image_interpolator& maskInterpolator, const agg::image_filter_lut& filter,
                       const ImageDraw& draw)
        : m_ImageNN(source, interpolator), m_ImageRS(source, interpolator, filter),
          m_MaskNN(mask, maskInterpolator), m_MaskRS(mask, maskInterpolator, filter),
          m_NN_NN(m_ImageNN, m_MaskNN, m_MaskRow), m_RS_NN(m_ImageRS, m_MaskNN, m_MaskRow),
          m_NN_RS(m_ImageNN, m_MaskRS, m_MaskRow), m_RS_RS(m_ImageRS, m_MaskRS, m_MaskRow), m_Alpha(draw.alpha),
          m_Interpolator(interpolator), m_MaskInterpolator(maskInterpolator), m_Cells(draw.cellSpans),
          m_Key(draw.cellKey)
    {
        m_Mode = (draw.resampleImage ? 1 : 0) + (draw.mask ? (draw.resampleMask ? 4 : 2) : 0);
    }
    void prepare()
    {
        switch (m_Mode) {
        case 0: m_ImageNN.prepare(); break;
        case 1: m_ImageRS.prepare(); break;
        case 2: m_NN_NN.prepare(); break;
        case 3: m_RS_NN.prepare(); break;
        case 4: m_NN_RS.prepare(); break;
        default: m_RS_RS.prepare(); break;
        }
    }
    void generate(Color* span, int x, int y, unsigned len)
    {
        if (m_Cells)
            GenerateKept(span, x, y, len);
        else
            GenerateMade(span, x, y, len);
        if (m_Alpha != 255)
            for (unsigned i = 0; i < len; ++i)
                span[i].a = agg::int8u((unsigned(span[i].a) * m_Alpha + 127) / 255);
    }

private:
    void GenerateMade(Color* span, int x, int y, unsigned len)
    {
        switch (m_Mode) {
        case 0: m_ImageNN.generate(span, x, y, len); break;
        case 1: m_ImageRS.generate(span, x, y, len); break;
        case 2: m_NN_NN.generate(span, x, y, len); break;
        case 3: m_RS_NN.generate(span, x, y, len); break;
        case 4: m_NN_RS.generate(span, x, y, len); break;
        default: m_RS_RS.generate(span, x, y, len); break;
        }
    }
    // The generators walk the samples from where the interpolators begin a
    // span, as begun here: a span that begins and ends where a kept one did
    // (in a cell that meets the device grid as an earlier one did) takes
    // its colours.
    void GenerateKept(Color* span, int x, int y, unsigned len)
    {
        m_Interpolator.begin(x + 0.5, y + 0.5, len);
        m_MaskInterpolator.begin(x + 0.5, y + 0.5, len);
        m_Interpolator.ends(m_Key.m_Ends);
        m_MaskInterpolator.ends(m_Key.m_Ends + 4);
        m_Key.m_Ends[8] = int(len);
        const std::size_t bytes = sizeof(Color) * len;
        const std::vector<std::uint8_t>* kept = m_Cells->CellSpan(m_Key);
        if (kept && kept->size() == bytes) {
            std::memcpy(static_cast<void*>(span), kept->data(), bytes);
            return;
        }
        GenerateMade(span, x, y, len);
        m_Cells->KeepCellSpan(m_Key, span, bytes);
    }

    ImageNN m_ImageNN;
    ImageRS m_ImageRS;
    MaskNN m_MaskNN;
    MaskRS m_MaskRS;
    agg::span_allocator<agg::gray8> m_MaskRow;
    MaskedImageSpanGenerator<ImageNN, MaskNN> m_NN_NN;
    MaskedImageSpanGenerator<ImageRS, MaskNN> m_RS_NN;
    MaskedImageSpanGenerator<ImageNN, MaskRS> m_NN_RS;
    MaskedImageSpanGenerator<ImageRS, MaskRS> m_RS_RS;
    int m_Mode;
    unsigned m_Alpha;
    AGG::image_interpolator& m_Interpolator;
    AGG::image_interpolator& m_MaskInterpolator;
    ImageStore* m_Cells;
    ImageStore::CellSpanKey m_Key;
};

// The spans of one drawing, the image read through `accessor`.
template <class Generator, class Pipeline, class Accessor>
void RenderImageSpans(Pipelines& pipes, Pipeline& pipeline, const ImageDraw& draw, Accessor& accessor)
{
    typedef typename Pipeline::color_type Color;
    AGG::image_interpolator interpolator(draw.imageInverse);
    // Without a mask the mask generators read one opaque sample and are not used.
    static const std::uint8_t kOpaque = 255;
    AGG::row_accessor noMask(const_cast<std::uint8_t*>(&kOpaque), 1, 1, 1);
    AGG::gray_accessor_clone mask(draw.mask ? *draw.mask : noMask);
    AGG::image_interpolator maskInterpolator(draw.maskInverse);
    Generator generator(accessor, interpolator, mask, maskInterpolator, AGG::bilinear_filter(), draw);
    agg::span_allocator<Color> allocator;
    if (pipes.m_MaskInUse)
        RenderSpansClipped(*draw.area, draw.clip, pipeline.m_Base, allocator, generator);
    else
        RenderSpansClipped(*draw.area, draw.clip, pipeline.m_PlainBase, allocator, generator);
}

// The colours of the 2^bits values of a one-component sample, `channels`
// bytes each, converted as a band of the image's samples converts them.
void ConvertPalette(const ImageDraw& draw, unsigned channels, boost::shared_array<std::uint8_t>& table,
                    std::vector<std::uint8_t>& palette)
{
    const unsigned bits = draw.bits, levels = 1u << bits;
    // One row of every value in turn, packed at the image's depth.
    std::vector<std::uint8_t> values((levels * bits + 7) / 8, 0);
    for (unsigned v = 0; v < levels; ++v) {
        const unsigned at = v * bits;
        values[at >> 3] = std::uint8_t(values[at >> 3] | (v << (8 - bits - (at & 7))));
    }
    palette.assign(std::size_t(levels) * channels, 0);
    const ADP::Memory::SwapablePtr<ADP::Function> none;
    draw.colors->ConvertImage(levels, 1, 0, levels, 0, 1, draw.colorSpace, false, *draw.decode, std::uint8_t(bits),
                              std::int32_t(values.size()), values.data(), values.size(), draw.target, false, 8,
                              std::int32_t(palette.size()), palette.data(), palette.size(), none, none, table);
}

template <class Pipeline>
void RenderImage(Pipelines& pipes, Pipeline& pipeline, const ImageDraw& draw)
{
    typedef typename Pipeline::color_type Color;
    boost::shared_array<std::uint8_t> table;
    if (draw.table)
        table = *draw.table;
    if (draw.indexed) {
        enum { channels = AGG::color_channels<Color>::count };
        typedef AGG::sample_index_accessor<channels> Accessor;
        std::vector<std::uint8_t> palette;
        Accessor accessor(*draw.source, [&]() {
            ConvertPalette(draw, channels, table, palette);
            return palette.data();
        });
        RenderImageSpans<ImageSpanGenerator<Color, Accessor, AGG::span_image_resample_index<Accessor, Color> > >(
            pipes, pipeline, draw, accessor);
    } else {
        typedef typename CacheFormat<Color>::type Format;
        typedef ImageCache<Format, ImagePixelFormat> Cache;
        typedef AGG::image_accessor_converter<Format, ImagePixelFormat> Accessor;
        std::vector<std::uint8_t> bandsOnly;
        Cache cache(*draw.source, draw.width, draw.height, draw.bits, 8, draw.colorSpace, draw.target, *draw.decode,
                    *draw.colors, draw.axis, draw.bandSize, draw.wholeImage != nullptr,
                    draw.wholeImage ? *draw.wholeImage : bandsOnly, false, false);
        cache.lookupTable = table;
        cache.UseBuffers(*draw.spareBands);
        Accessor accessor(*draw.source, cache);
        RenderImageSpans<ImageSpanGenerator<Color, Accessor> >(pipes, pipeline, draw, accessor);
        table = cache.lookupTable;
    }
    if (draw.table)
        *draw.table = table;
}

// The whole image converted into `draw.wholeImage` as a band cache in
// whole-image mode converts it; false, leaving the buffer empty, when the
// conversion fails (the bands then convert what is drawn, and report).
bool ConvertWhole(Core& core, const ImagePixelFormat& source, const ImageDraw& draw, std::size_t bytes,
                  unsigned channels)
{
    std::vector<std::uint8_t>& pixels = *draw.wholeImage;
    boost::shared_array<std::uint8_t> table;
    if (draw.table)
        table = *draw.table;
    const ADP::Memory::SwapablePtr<ADP::Function> none;
    try {
        pixels.resize(bytes);
        core.Colors.ConvertImage(draw.width, draw.height, 0, draw.width, 0, draw.height, draw.colorSpace, false,
                                 *draw.decode, draw.bits, source.rows.stride(), source.rows.row_ptr(0), source.size,
                                 draw.target, false, 8, std::int32_t(std::size_t(draw.width) * channels),
                                 pixels.data(), pixels.size(), none, none, table);
    } catch (...) {
        pixels.clear();
        return false;
    }
    if (draw.table)
        *draw.table = table;
    return true;
}

bool IsDeviceFamily(Family family)
{
    return family == Family::DeviceGray || family == Family::DeviceRGB || family == Family::DeviceCMYK;
}

// Samples about to be drawn, and what reducing them made.
struct ImageSamples {
    const std::uint8_t* data;
    std::size_t size;
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bits;
    int components;
    Renderer::ColorSpacePtr colorSpace;
    std::vector<double> decode;
    std::vector<std::uint8_t> reduced;
};

// After `read` bytes of the `needed` of a grid were read, the zeros after
// them stand for the rest as ImageData pads whole data (with its warning,
// once: `reported` tells whether it was given for this data already); false,
// with the warning of PaddingAllowed, when more is missing.
bool ReadDataPadded(std::uint64_t read, std::uint64_t needed, bool& reported)
{
    if (read >= needed)
        return true;
    if (!PaddingAllowed(std::size_t(read), needed))
        return false;
    if (!reported)
        ReportPadding(read, needed);
    reported = true;
    return true;
}

// Bytes of raw samples a band of a reduction read piece by piece holds at
// most (at least one row of blocks).
const std::size_t kReductionBandBytes = std::size_t(4) << 20;

// The samples averaged down by fx x fy to 8 bits. Indexed samples are
// averaged through their palette into the base space (or, when the palette
// cannot be read, take the index at each block's centre). With a reader the
// samples come from it band by band, `needed` bytes padded with zeros when
// short (a warning, unless `reported`) and image.data unused; false,
// drawing nothing, when more is missing than padding allows.
bool Reduce(ImageSamples& image, int fx, int fy, COS::Filter::ChainReader* reader, std::uint64_t needed,
            bool& reported)
{
    const std::uint32_t width = (image.width + std::uint32_t(fx) - 1) / std::uint32_t(fx);
    const std::uint32_t height = (image.height + std::uint32_t(fy) - 1) / std::uint32_t(fy);
    const std::size_t pixels = std::size_t(width) * height;
    const int W = int(image.width), H = int(image.height);
    std::function<void(const std::uint8_t*, int, int)> reduceRows;
    std::string paletteHeld;
    std::unique_ptr<ADP::Memory::AutoLockPtr> pin;
    Renderer::ColorSpacePtr colorSpace = image.colorSpace;
    int components = image.components;
    std::vector<double> decode = image.decode;
    bool indexedRead = false;
    if (image.colorSpace->Family == Family::Indexed && image.bits <= 8) {
        const ADP::ColorSpace& indexed = *image.colorSpace.operator->();
        pin.reset(new ADP::Memory::AutoLockPtr(indexed.LookupStream));
        const std::string& table =
            indexed.LookupStream.IsEmpty() ? indexed.LookupString : indexed.LookupStream->m_Data.Get();
        const int entries = int(indexed.HiVal) + 1;
        const int baseComponents = indexed.Base.IsEmpty() ? 0 : Colors::GetCompNum(indexed.Base);
        if (baseComponents > 0 && table.size() >= std::size_t(entries) * unsigned(baseComponents)) {
            image.reduced.resize(pixels * unsigned(baseComponents));
            const std::uint8_t* palette = reinterpret_cast<const std::uint8_t*>(table.data());
            const std::size_t outRow = std::size_t(width) * unsigned(baseComponents);
            const std::vector<double> indexDecode = image.decode;
            const std::uint8_t bits = image.bits;
            reduceRows = [&image, W, H, bits, fx, fy, indexDecode, palette, entries, baseComponents,
                          outRow](const std::uint8_t* rows, int first, int count) {
                DownSamplingPaletteRows(rows, image.reduced.data() + std::size_t(first) * outRow, W, H, bits, fx, fy,
                                        indexDecode, palette, entries, baseComponents, first, count);
            };
            colorSpace = indexed.Base;
            components = baseComponents;
            decode.clear();
        } else {
            image.reduced.resize(pixels);
            indexedRead = true;
            // The same indexes read at 8 bits.
            if (decode.size() == 2)
                decode[1] = decode[0] + (decode[1] - decode[0]) * 255 / ((1 << image.bits) - 1);
        }
    } else {
        image.reduced.resize(pixels * unsigned(image.components));
    }
    if (!reduceRows) {
        const int sampleComponents = indexedRead ? 1 : image.components;
        const std::size_t outRow = std::size_t(width) * unsigned(sampleComponents);
        const std::uint8_t bits = image.bits;
        reduceRows = [&image, W, H, sampleComponents, bits, fx, fy, indexedRead,
                      outRow](const std::uint8_t* rows, int first, int count) {
            DownSamplingRows(rows, image.reduced.data() + std::size_t(first) * outRow, W, H, sampleComponents, bits,
                             fx, fy, indexedRead, first, count);
        };
    }

    if (!reader) {
        reduceRows(image.data, 0, int(height));
    } else {
        // Whole rows of blocks at a time, each band's raw samples read into
        // the same buffer.
        const std::size_t rowBytes = std::size_t((std::uint64_t(image.width) * unsigned(image.components) * image.bits + 7) / 8);
        const std::size_t blockBytes = rowBytes * std::size_t(fy);
        const int perBand = int(std::max<std::size_t>(1, std::min<std::size_t>(height, kReductionBandBytes / blockBytes)));
        std::vector<std::uint8_t> band;
        std::uint64_t read = 0;
        for (int first = 0; first < int(height); first += perBand) {
            const int count = std::min(perBand, int(height) - first);
            const int y0 = DownSamplingStart(H, fy, first), y1 = DownSamplingStart(H, fy, first + count);
            const std::size_t bytes = std::size_t(y1 - y0) * rowBytes;
            band.resize(bytes);
            const std::size_t got = reader->Read(band.data(), bytes);
            read += got;
            std::fill(band.begin() + std::ptrdiff_t(got), band.end(), std::uint8_t(0));
            reduceRows(band.data(), first, count);
        }
        reader->Finish();
        if (!ReadDataPadded(read, needed, reported))
            return false;
    }
    image.colorSpace = colorSpace;
    image.components = components;
    image.decode = decode;
    image.data = image.reduced.data();
    image.size = image.reduced.size();
    image.width = width;
    image.height = height;
    image.bits = 8;
    return true;
}

// What names the colour space of a kept reduction: only an indexed space,
// read through its palette, makes a reduction depend on the drawing's space.
const void* ReducedSpaceKey(const Renderer::ColorSpacePtr& colorSpace)
{
    return colorSpace->Family == Family::Indexed ? colorSpace.GetRef() : nullptr;
}

// The drawing takes the kept reduction: what Reduce made of the samples,
// with the colour space and components of an indexed image's base.
void UseReduced(const ImageStore::Entry::ReducedImage& reduced, ImageSamples& drawn)
{
    if (reduced.m_Space) {
        drawn.colorSpace = reduced.m_ColorSpace;
        drawn.components = reduced.m_Components;
    }
    drawn.decode = reduced.m_Decode;
    drawn.data = reduced.m_Samples.data();
    drawn.size = reduced.m_Samples.size();
    drawn.width = reduced.m_Width;
    drawn.height = reduced.m_Height;
    drawn.bits = 8;
}

// The entry's reduction at fx x fy for the colour space, taken into
// `drawn`; false when none is kept.
bool FindReduced(const ImageStore::Entry& entry, int fx, int fy, const Renderer::ColorSpacePtr& colorSpace,
                 int components, ImageSamples& drawn)
{
    const void* space = ReducedSpaceKey(colorSpace);
    for (const ImageStore::Entry::ReducedImage& reduced : entry.m_ReducedImages)
        if (reduced.m_Fx == fx && reduced.m_Fy == fy && reduced.m_Space == space) {
            drawn = ImageSamples{nullptr, 0, 0, 0, 0, components, colorSpace, {}, {}};
            UseReduced(reduced, drawn);
            return true;
        }
    return false;
}

// A FNV-1a hash of the samples, which identify a pattern cell's image.
std::uint64_t HashBytes(const std::uint8_t* bytes, std::size_t size)
{
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

// The key by which a pattern cell's image finds the spans an earlier cell
// drew: its converted pixels, its mask, the scales and the kind of drawing.
void KeepCellSpans(ImageStore& store, ImageDraw& draw, const std::uint8_t* mask, int maskWidth, int maskHeight,
                   int format)
{
    ImageStore::CellSpanKey& key = draw.cellKey;
    key.m_Pixels = draw.wholeImage;
    if (draw.mask) {
        const std::size_t maskBytes = std::size_t(maskWidth) * std::size_t(maskHeight);
        key.m_Mask = store.MaskNumber(HashBytes(mask, maskBytes), mask, maskBytes);
        key.m_MaskWidth = std::uint32_t(maskWidth);
        key.m_MaskHeight = std::uint32_t(maskHeight);
    }
    const agg::trans_affine* inverses[2] = {&draw.imageInverse, &draw.maskInverse};
    for (int i = 0; i < 2; ++i) {
        key.m_Scales[4 * i] = inverses[i]->sx;
        key.m_Scales[4 * i + 1] = inverses[i]->shy;
        key.m_Scales[4 * i + 2] = inverses[i]->shx;
        key.m_Scales[4 * i + 3] = inverses[i]->sy;
    }
    key.m_Kind[0] = (draw.resampleImage ? 1 : 0) + (draw.mask ? (draw.resampleMask ? 4 : 2) : 0);
    key.m_Kind[1] = format;
    key.m_Kind[2] = static_cast<int>(draw.axis);
}

} // namespace

// --- Helpers shared with the stencil masks (RendererImageSupport.h) ---

agg::trans_affine ImageMatrix(std::uint32_t width, std::uint32_t height, const agg::trans_affine& ctm)
{
    agg::trans_affine m(1, 0, 0, -1, 0, double(height));
    m.multiply(agg::trans_affine(1.0 / width, 0, 0, 1.0 / height, 0, 0));
    m.multiply(ctm);
    return m;
}

agg::trans_affine GridFitted(const agg::trans_affine& ctm)
{
    // Differences below this are taken for rounding noise, not for a step.
    const double noise = 1e-3;
    const bool upright = ctm.shx == 0 && ctm.shy == 0, turned = ctm.sx == 0 && ctm.sy == 0;
    if (!upright && !turned)
        return ctm;
    // The device x and y ranges of the unit square's sides, as (from, to).
    double x0 = ctm.tx, x1 = ctm.tx + (upright ? ctm.sx : ctm.shx);
    double y0 = ctm.ty, y1 = ctm.ty + (upright ? ctm.sy : ctm.shy);
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1)) ||
        std::fabs(x0) > kMaxDeviceCoordinate || std::fabs(x1) > kMaxDeviceCoordinate ||
        std::fabs(y0) > kMaxDeviceCoordinate || std::fabs(y1) > kMaxDeviceCoordinate)
        return ctm;
    const auto fit = [noise](double& from, double& to) {
        const bool reversed = to < from;
        double low = reversed ? to : from, high = reversed ? from : to;
        low = std::floor(low + noise);
        high = std::ceil(high - noise);
        if (high <= low)
            high = low + 1;
        from = reversed ? high : low;
        to = reversed ? low : high;
    };
    fit(x0, x1);
    fit(y0, y1);
    if (upright)
        return agg::trans_affine(x1 - x0, 0, 0, y1 - y0, x0, y0);
    return agg::trans_affine(0, y1 - y0, x1 - x0, 0, x0, y0);
}

bool InvertImageMatrix(const agg::trans_affine& matrix, agg::trans_affine& inverse)
{
    const double d = matrix.determinant();
    if (!std::isfinite(d) || d == 0 || !std::isfinite(matrix.tx) || !std::isfinite(matrix.ty))
        return false;
    inverse = matrix;
    inverse.invert();
    return std::isfinite(inverse.sx) && std::isfinite(inverse.sy) && std::isfinite(inverse.shx) &&
           std::isfinite(inverse.shy) && std::isfinite(inverse.tx) && std::isfinite(inverse.ty);
}

void SampleScales(const agg::trans_affine& inverse, double& rx, double& ry)
{
    rx = std::sqrt(inverse.sx * inverse.sx + inverse.shx * inverse.shx);
    ry = std::sqrt(inverse.shy * inverse.shy + inverse.sy * inverse.sy);
}

bool CheckImageGrid(std::uint32_t width, std::uint32_t height, unsigned components, unsigned bits,
                    std::uint64_t& needed)
{
    if (width == 0 || height == 0) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_RESOURCE_DAMAGED, width, height);
        COS::ReportWarning(warning);
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide || components == 0 || bits == 0 || bits > 16) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_NOT_ENOUGH_RESOURCES, width, height, components, bits);
        COS::ReportWarning(warning);
        return false;
    }
    needed = (std::uint64_t(width) * components * bits + 7) / 8 * height;
    return true;
}

bool PaddingAllowed(std::size_t available, std::uint64_t needed)
{
    if (available >= needed || needed - available <= kMaxImagePadding)
        return true;
    CEL::Errors warning;
    PDL_ADD_BACK(warning, ERR_SMALL_BUFFER, static_cast<unsigned long long>(available),
                 static_cast<unsigned long long>(needed));
    COS::ReportWarning(warning);
    return false;
}

const std::string* GridData(const std::string& data, std::uint64_t needed, std::string& padded)
{
    if (data.size() >= needed)
        return &data;
    if (!PaddingAllowed(data.size(), needed))
        return nullptr;
    return &ImageData(data, needed, padded);
}

std::uint8_t ToAlphaByte(double alpha)
{
    const double scaled = alpha * 255.0 + 0.5;
    if (!(scaled > 0))
        return 0;
    return scaled >= 255.0 ? 255 : std::uint8_t(scaled);
}

void AddImageOutline(Rasterizer& rasterizer, const double* area, std::uint32_t width, std::uint32_t height,
                     const agg::trans_affine& matrix)
{
    rasterizer.reset();
    rasterizer.filling_rule(agg::fill_non_zero);
    rasterizer.clip_box(area[0], area[1], area[2], area[3]);
    PathStorage outline;
    outline.move_to(0, 0);
    outline.line_to(width, 0);
    outline.line_to(width, height);
    outline.line_to(0, height);
    outline.end_poly(agg::path_flags_close);
    agg::trans_affine transform = matrix;
    agg::conv_transform<PathStorage> device(outline, transform);
    ClampedVertexSource<agg::conv_transform<PathStorage> > clamped(device);
    VertexSourceRef ref(clamped);
    rasterizer.add_path(ref, 0);
}

// --- The renderer's image operations ---

void Renderer::DrawImageXObject(const Options& options, Core& core, const ResourcesPtr& resources,
                                const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image)
{
    if (image.IsEmpty())
        PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
    if (!m_OptionalContent || !m_OptionalContent->Serves(core))
        m_OptionalContent.reset(new OptionalContent(core));
    // What optional content shows may change between renders.
    if (m_Type3Record && (!image->OCGroup.IsEmpty() || !image->OCMembership.IsEmpty()))
        m_Type3Record->usable = false;
    if (!m_OptionalContent->IsVisible(image->OCGroup, image->OCMembership))
        return;
    // A /Mask or /SMask that names an object read as another class (a page,
    // a font) throws std::bad_cast: the image's resources are damaged.
    try {
        const ADP::Stream_XObject_Image& xobject = *image.operator->();
        if (xobject.ImageMask) {
            std::uint64_t needed = 0;
            if (!CheckImageGrid(xobject.Width, xobject.Height, 1, 1, needed))
                return;
            ImageStore::Entry& entry = Images().Find(image);
            const std::string& data = xobject.m_Data.Get();
            if (entry.m_Bytes == 0)
                Images().Account(entry, data.size() + 1);
            DrawImageMask(options, core, resources, xobject.Width, xobject.Height,
                          reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), xobject.Decode);
            return;
        }
        // Inside a glyph procedure that began with d1 only stencil masks paint.
        if (m_ColorOpsIgnored)
            return;
        // JPEG 2000 data names its own colour space when the dictionary
        // does not.
        const SampleFormat format = GetSampleFormat(xobject);
        if (format.colorSpace.IsEmpty())
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
        PrepareAndRenderImage(options, core, resources, image, format);
    } catch (const std::bad_cast&) {
        PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
    }
}

ImageStore& Renderer::Images()
{
    if (!m_Images)
        m_Images.reset(new ImageStore);
    return *m_Images;
}

// One drawing of an image, as PrepareAndRenderImage puts it together.
struct Renderer::ImagePlan {
    ImageStore* store = nullptr;
    ImageStore::Entry* entry = nullptr;
    ColorSpacePtr colorSpace;
    int components = 0;
    std::uint32_t width = 0, height = 0;
    std::uint8_t bits = 0;
    // Bytes of the whole grid.
    std::uint64_t needed = 0;
    // Reduced by fx x fy before conversion.
    bool reduce = false;
    int fx = 0, fy = 0;
    // The samples drawn.
    ImageSamples drawn{nullptr, 0, 0, 0, 0, 0, ColorSpacePtr(), {}, {}};
    // The mask at its own size: /Mask, else the colour key, else /SMask,
    // else the opacity among the samples.
    const std::uint8_t* mask = nullptr;
    int maskWidth = 0, maskHeight = 0;
};

bool Renderer::PlanImageSamples(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image,
                                const SampleFormat& format, ImagePlan& plan)
{
    const ADP::Stream_XObject_Image& xobject = *image.operator->();
    ImageStore& store = *plan.store;
    ImageStore::Entry& entry = *plan.entry;
    const std::uint32_t width = plan.width, height = plan.height;
    const int components = plan.components;
    const std::uint8_t bits = plan.bits;
    const std::uint64_t needed = plan.needed;
    // An image drawn much smaller than its grid, with data not decoded yet,
    // is decoded and reduced band by band, so that its samples are never
    // held whole. A matte, or a colour key that no soft mask overrides,
    // reads the whole samples anyway.
    // Any other image is decoded whole in its typed object, where the next
    // page that draws it finds it.
    std::unique_ptr<COS::Filter::ChainReader> reader;
    if (plan.reduce && (xobject.SMask.IsEmpty() ? xobject.MaskArray.empty() : xobject.SMask->Matte.empty()))
        reader = xobject.m_Data.OpenReader();
    const bool banded = reader != nullptr;
    const std::string noData;
    const std::string* whole = banded ? &noData : &xobject.m_Data.Get();
    if (entry.m_Bytes == 0)
        store.Account(entry, whole->size() + 1);
    // Pixels that hold components after the colour ones: the colours alone
    // are drawn, and an opacity among them masks the image that has no mask
    // of its own.
    const bool ownMask = !xobject.Mask.IsEmpty() || !xobject.MaskArray.empty() || !xobject.SMask.IsEmpty();
    if (format.extra > 0 && !banded) {
        if (!entry.m_Split) {
            if (!SplitSamples(*whole, width, height, std::uint32_t(components), format, entry.m_ColourSamples,
                              ownMask ? nullptr : &entry.m_Opacity))
                PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE, static_cast<unsigned>(bits));
            entry.m_Split = true;
            store.Account(entry, entry.m_ColourSamples.size() + entry.m_Opacity.size());
        }
        whole = &entry.m_ColourSamples;
    }
    const std::string& data = *whole;
    const std::uint8_t* sampleBytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::size_t sampleSize = data.size();
    const std::string* samples = &data;
    if (!banded && data.size() < needed) {
        if (entry.m_Padded.empty()) {
            if (!GridData(data, needed, entry.m_Padded))
                return false;
            store.Account(entry, entry.m_Padded.size());
        }
        samples = &entry.m_Padded;
        sampleBytes = reinterpret_cast<const std::uint8_t*>(samples->data());
        sampleSize = samples->size();
    }
    std::vector<double> decode = xobject.Decode;

    // The matte pre-blending of the soft mask removed once per image.
    if (!xobject.SMask.IsEmpty() && !xobject.SMask->Matte.empty()) {
        if (!entry.m_Deblended) {
            const ADP::Stream_XObject_Image& soft = *xobject.SMask.operator->();
            std::uint64_t softNeeded = 0;
            if (!CheckImageGrid(soft.Width, soft.Height, 1, soft.BitsPerComponent, softNeeded))
                return false;
            std::string softPadded;
            const std::string* softSamples = GridData(soft.m_Data.Get(), softNeeded, softPadded);
            if (!softSamples)
                return false;
            std::string deblended(std::size_t(needed), '\0');
            Samples::DecodeAndDeblend(width, height, std::uint8_t(components), decode, soft.Matte, bits,
                                      sampleBytes, sampleSize,
                                      soft.Width, soft.Height, soft.Decode, soft.BitsPerComponent,
                                      reinterpret_cast<const std::uint8_t*>(softSamples->data()), softSamples->size(),
                                      reinterpret_cast<std::uint8_t*>(&deblended[0]), deblended.size());
            entry.m_DeblendedSamples.swap(deblended);
            entry.m_Deblended = true;
            store.Account(entry, entry.m_DeblendedSamples.size());
        }
        sampleBytes = reinterpret_cast<const std::uint8_t*>(entry.m_DeblendedSamples.data());
        sampleSize = entry.m_DeblendedSamples.size();
        decode.clear();
    }

    plan.drawn = ImageSamples{sampleBytes, sampleSize, width, height, bits, components, plan.colorSpace, decode, {}};
    if (!plan.reduce)
        return true;
    if (!Reduce(plan.drawn, plan.fx, plan.fy, banded ? reader.get() : nullptr, needed, entry.m_PaddingReported))
        return false;
    ImageStore::Entry::ReducedImage reduced;
    reduced.m_Fx = plan.fx;
    reduced.m_Fy = plan.fy;
    reduced.m_Space = ReducedSpaceKey(plan.colorSpace);
    reduced.m_ColorSpace = plan.drawn.colorSpace;
    reduced.m_Components = plan.drawn.components;
    reduced.m_Decode = plan.drawn.decode;
    reduced.m_Width = plan.drawn.width;
    reduced.m_Height = plan.drawn.height;
    reduced.m_Samples.swap(plan.drawn.reduced);
    UseReduced(store.Keep(entry, entry.m_ReducedImages, ImageStore::Entry::kMaxReducedImages, std::move(reduced)),
               plan.drawn);
    return true;
}

bool Renderer::PlanReducedSoftMask(const Options& options, const ADP::Stream_XObject_Image& xobject, ImagePlan& plan,
                                   bool& made)
{
    // A soft mask of 8-bit gray samples read as they stand is its own 8-bit
    // mask: drawn much smaller than its grid, with data not decoded yet, it
    // is reduced band by band as the image is, whatever /Mask is beside it.
    made = false;
    if (xobject.SMask.IsEmpty() || plan.entry->m_MaskMade || !options.m_DownsampleImages)
        return true;
    const ADP::Stream_XObject_Image& soft = *xobject.SMask.operator->();
    std::uint64_t softNeeded = 0;
    int mx = 0, my = 0;
    const bool plain = !soft.ColorSpace.IsEmpty() && soft.ColorSpace->Family == Family::DeviceGray
        && soft.BitsPerComponent == 8
        && (soft.Decode.empty() || (soft.Decode.size() == 2 && soft.Decode[0] == 0 && soft.Decode[1] == 1));
    if (!(plain && soft.Width > 0 && soft.Height > 0 && soft.Width <= kMaxImageSide && soft.Height <= kMaxImageSide
          && CheckImageGrid(soft.Width, soft.Height, 1, 8, softNeeded)
          && ReductionFactors(soft.Width, soft.Height, mx, my)))
        return true;
    // Kept with the entry, as the reduced image is, under the soft mask's name.
    auto& kept = plan.entry->m_ReducedMasks;
    const void* from = &soft;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const ImageStore::Entry::ReducedMask& r) {
        return m_PatternShortcuts && r.m_From == from && r.m_Fx == mx && r.m_Fy == my;
    });
    if (found == kept.end()) {
        const std::unique_ptr<COS::Filter::ChainReader> softReader = soft.m_Data.OpenReader();
        if (!softReader)
            return true;
        ImageSamples plane{nullptr, 0, soft.Width, soft.Height, 8, 1, soft.ColorSpace, {}, {}};
        if (!Reduce(plane, mx, my, softReader.get(), softNeeded, plan.entry->m_MaskPaddingReported))
            return false;
        ImageStore::Entry::ReducedMask reduced;
        reduced.m_From = from;
        reduced.m_Fx = mx;
        reduced.m_Fy = my;
        reduced.m_Width = plane.width;
        reduced.m_Height = plane.height;
        reduced.m_Samples.swap(plane.reduced);
        plan.store->Keep(*plan.entry, kept, ImageStore::Entry::kMaxReducedMasks, std::move(reduced));
        found = kept.end() - 1;
    }
    plan.mask = found->m_Samples.data();
    plan.maskWidth = int(found->m_Width);
    plan.maskHeight = int(found->m_Height);
    made = true;
    return true;
}

void Renderer::ReduceImageMask(const Options& options, ImagePlan& plan)
{
    // Downsamples the entry's 8-bit mask when the options ask it and the
    // mask is large enough. The reduction is kept with the entry: an image
    // drawn again at the same size (a logo on every page, a mask in a
    // pattern or group drawn many times) reduces its mask once.
    int& fx = plan.fx;
    int& fy = plan.fy;
    if (!options.m_DownsampleImages
        || !ReductionFactors(std::uint32_t(plan.maskWidth), std::uint32_t(plan.maskHeight), fx, fy))
        return;
    ImageStore& store = *plan.store;
    ImageStore::Entry& entry = *plan.entry;
    const std::uint8_t* mask = plan.mask;
    const int w = (plan.maskWidth + fx - 1) / fx, h = (plan.maskHeight + fy - 1) / fy;
    auto& kept = entry.m_ReducedMasks;
    auto found = std::find_if(kept.begin(), kept.end(), [&](const ImageStore::Entry::ReducedMask& r) {
        return r.m_From == mask && r.m_Fx == fx && r.m_Fy == fy;
    });
    if (found == kept.end()) {
        ImageStore::Entry::ReducedMask reduced;
        reduced.m_From = mask;
        reduced.m_Fx = fx;
        reduced.m_Fy = fy;
        reduced.m_Width = std::uint32_t(w);
        reduced.m_Height = std::uint32_t(h);
        reduced.m_Samples.resize(std::size_t(w) * std::size_t(h));
        DownSampling(mask, reduced.m_Samples.data(), plan.maskWidth, plan.maskHeight, 1, 8, fx, fy, false);
        store.Keep(entry, kept, ImageStore::Entry::kMaxReducedMasks, std::move(reduced));
        found = kept.end() - 1;
    }
    plan.mask = found->m_Samples.data();
    plan.maskWidth = w;
    plan.maskHeight = h;
}

bool Renderer::PlanImageMask(const Options& options, const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image,
                             ImagePlan& plan)
{
    const ADP::Stream_XObject_Image& xobject = *image.operator->();
    ImageStore::Entry& entry = *plan.entry;
    bool maskReduced = false;
    if (!PlanReducedSoftMask(options, xobject, plan, maskReduced))
        return false;
    if (!maskReduced && (!xobject.Mask.IsEmpty() || !xobject.MaskArray.empty() || !xobject.SMask.IsEmpty())) {
        if (!entry.m_MaskMade) {
            if (!MaskDataUsable(xobject))
                return false;
            std::uint32_t w = 0, h = 0;
            std::uint8_t maskBits = 0;
            std::int32_t stride = 0;
            GenerateMaskBitmap(image, 8, false, w, maskBits, stride, h, entry.m_MaskPlane, entry.m_Mask);
            entry.m_MaskWidth = std::uint32_t(stride) == w ? w : 0;
            entry.m_MaskHeight = h;
            entry.m_MaskMade = true;
            plan.store->Account(entry, entry.m_MaskPlane.GetSize());
        }
        plan.mask = entry.m_Mask;
        plan.maskWidth = int(entry.m_MaskWidth);
        plan.maskHeight = int(entry.m_MaskHeight);
        if (!plan.mask || plan.maskWidth == 0 || plan.maskHeight == 0 || std::uint32_t(plan.maskWidth) > kMaxImageSide
            || std::uint32_t(plan.maskHeight) > kMaxImageSide) {
            // A mask without samples masks nothing.
            plan.mask = nullptr;
            plan.maskWidth = plan.maskHeight = 0;
        } else {
            ReduceImageMask(options, plan);
        }
    }
    if (!plan.mask && !entry.m_Opacity.empty()) {
        plan.mask = entry.m_Opacity.data();
        plan.maskWidth = int(plan.width);
        plan.maskHeight = int(plan.height);
        ReduceImageMask(options, plan);
    }
    return true;
}

void Renderer::PrepareAndRenderImage(const Options& options, Core& core, const ResourcesPtr& resources,
                                     const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image,
                                     const SampleFormat& format)
{
    const ADP::Stream_XObject_Image& xobject = *image.operator->();
    ImagePlan plan;
    plan.colorSpace = DeviceColorSpace(format.colorSpace, resources, core);
    plan.components = Colors::GetCompNum(plan.colorSpace);
    plan.width = xobject.Width;
    plan.height = xobject.Height;
    plan.bits = format.bits;
    if (!CheckImageGrid(plan.width, plan.height, unsigned(plan.components), plan.bits, plan.needed))
        return;
    plan.store = &Images();
    plan.entry = &plan.store->Find(image);
    plan.reduce = options.m_DownsampleImages && ReductionFactors(plan.width, plan.height, plan.fx, plan.fy);
    // An image reduced at these factors before (a pattern's cells draw one
    // image at one size) takes the kept reduction; its first drawing made
    // what the entry holds besides.
    const bool kept = plan.reduce && m_PatternShortcuts &&
                      FindReduced(*plan.entry, plan.fx, plan.fy, plan.colorSpace, plan.components, plan.drawn);
    if ((!kept && !PlanImageSamples(image, format, plan)) || !PlanImageMask(options, image, plan))
        return;
    const ImageSamples& drawn = plan.drawn;
    DrawImage(options, core, drawn.width, drawn.height, drawn.colorSpace, drawn.bits, drawn.data, drawn.size,
              drawn.decode, plan.mask, plan.maskWidth, plan.maskHeight);
}

bool Renderer::ReductionFactors(std::uint32_t width, std::uint32_t height, int& fx, int& fy) const
{
    agg::trans_affine inverse;
    if (!InvertImageMatrix(ImageMatrix(width, height, GridFitted(m_State.m_CTM)), inverse))
        return false;
    double rx, ry;
    SampleScales(inverse, rx, ry);
    if (!(rx >= 1.5 && ry >= 1.5))
        return false;
    // Factors beyond the grid's sides make one block of the whole side.
    const double x = std::floor(0.75 * rx), y = std::floor(0.75 * ry);
    if (x < 2 || y < 2)
        return false;
    fx = int(std::min<double>(x, width));
    fy = int(std::min<double>(y, height));
    return fx >= 1 && fy >= 1 && (fx > 1 || fy > 1);
}

bool Renderer::MaskDataUsable(const ADP::Stream_XObject_Image& image) const
{
    // The mask drawn: the soft mask, which overrides a /Mask beside it, else
    // the explicit mask. The colour key reads the image's own samples, which
    // were checked.
    const ADP::Stream_XObject_Image::Ptr& source = !image.SMask.IsEmpty() ? image.SMask : image.Mask;
    if (source.IsEmpty())
        return true;
    const ADP::Stream_XObject_Image& mask = *source.operator->();
    // An explicit mask has one bit a sample whatever it says.
    const unsigned bits = image.SMask.IsEmpty() ? 1 : mask.BitsPerComponent;
    std::uint64_t needed = 0;
    return CheckImageGrid(mask.Width, mask.Height, 1, bits, needed) &&
           PaddingAllowed(mask.m_Data.Get().size(), needed);
}

Renderer::ColorSpacePtr Renderer::DeviceColorSpace(const ColorSpacePtr& colorSpace, const ResourcesPtr& resources,
                                         Core& core) const
{
    switch (colorSpace->Family) {
    case Family::DeviceGray:
        return GetDeviceGrayCS(resources, core);
    case Family::DeviceRGB:
        return GetDeviceRGBCS(resources, core);
    case Family::DeviceCMYK:
        return GetDeviceCMYKCS(resources, core);
    default:
        return colorSpace;
    }
}

void Renderer::DrawImage(const Options& options, Core& core, std::uint32_t width, std::uint32_t height,
                         const ColorSpacePtr& colorSpace, std::uint8_t bitsPerComponent, const std::uint8_t* samples,
                         std::size_t samplesSize, const std::vector<double>& decode, const std::uint8_t* mask,
                         int maskWidth, int maskHeight)
{
    CheckTargetModel();
    const int components = Colors::GetCompNum(colorSpace);
    std::uint64_t needed = 0;
    if (!CheckImageGrid(width, height, unsigned(components), bitsPerComponent, needed))
        return;
    if (samplesSize < needed)
        PDL_THROW(ERR_SMALL_BUFFER, static_cast<unsigned long long>(samplesSize),
                  static_cast<unsigned long long>(needed));
    const agg::trans_affine placement = GridFitted(m_State.m_CTM);
    const agg::trans_affine matrix = ImageMatrix(width, height, placement);
    ImageDraw draw;
    if (!InvertImageMatrix(matrix, draw.imageInverse))
        return;
    double rx, ry;
    SampleScales(draw.imageInverse, rx, ry);
    const double degrees = draw.imageInverse.rotation() * 180.0 / agg::pi;
    const double turn = std::fabs(degrees);
    draw.axis = turn >= 45 && turn <= 135 ? CoordType::X : CoordType::Y;
    const bool imageScaled = rx > 1.125 || ry > 1.125;
    draw.resampleImage = imageScaled && (options.m_ResampleImages || mask);
    draw.mask = nullptr;
    draw.resampleMask = false;
    AGG::row_accessor maskRows;
    if (mask && maskWidth > 0 && maskHeight > 0) {
        if (!InvertImageMatrix(ImageMatrix(std::uint32_t(maskWidth), std::uint32_t(maskHeight), placement),
                               draw.maskInverse))
            return;
        double mx, my;
        SampleScales(draw.maskInverse, mx, my);
        draw.resampleMask = mx > 1.125 || my > 1.125;
        maskRows.attach(const_cast<std::uint8_t*>(mask), unsigned(maskWidth), unsigned(maskHeight), maskWidth);
        draw.mask = &maskRows;
        draw.resampleImage = imageScaled;
    }

    const std::int32_t stride = std::int32_t((std::uint64_t(width) * unsigned(components) * bitsPerComponent + 7) / 8);
    const ImagePixelFormat source(samples, samplesSize, width, height, stride, std::uint8_t(components),
                                  bitsPerComponent);
    draw.source = &source;
    draw.width = width;
    draw.height = height;
    draw.bits = bitsPerComponent;
    draw.colorSpace = colorSpace;
    draw.target = m_TargetColorSpace;
    draw.decode = &decode;
    draw.colors = &core.Colors;
    const unsigned channels = GetColorModel(m_TargetColorSpace) == ColorModel::Gray  ? 1
                              : GetColorModel(m_TargetColorSpace) == ColorModel::RGB ? 3
                                                                                      : 4;
    // Bands of 3000 lines, fewer when lines are long.
    const std::uint64_t lineBytes = std::uint64_t(draw.axis == CoordType::Y ? width : height) * channels;
    if (lineBytes > kMaxBandBytes) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_NOT_ENOUGH_RESOURCES, width, height);
        COS::ReportWarning(warning);
        return;
    }
    draw.bandSize = (unsigned long)std::min<std::uint64_t>(kBandLines, kMaxBandBytes / lineBytes);

    // Samples of one component of 1, 2, 4 or 8 bits are read as they lie,
    // each value's colour converted once (other depths fail as the bands
    // convert them). Rows of more samples than a profile transform has
    // nodes may be converted by another road than the palette's one row, so
    // such images take the bands.
    draw.indexed = components == 1 &&
                   (bitsPerComponent == 1 || bitsPerComponent == 2 || bitsPerComponent == 4 || bitsPerComponent == 8) &&
                   width <= kMaxIndexedWidth;

    // In a pattern cell the image is converted once for all cells (without
    // the pattern shortcuts, through the bands at every cell); an image drawn
    // anywhere else ends the cells' images.
    draw.wholeImage = nullptr;
    ImageStore& store = Images();
    ImageStore::PatternKey reading;
    reading.m_Samples = samples;
    reading.m_Size = std::size_t(needed);
    reading.m_Width = width;
    reading.m_Height = height;
    reading.m_Bits = bitsPerComponent;
    reading.m_Family = static_cast<int>(colorSpace->Family);
    reading.m_Space = IsDeviceFamily(colorSpace->Family) ? nullptr : colorSpace.GetRef();
    reading.m_Target = static_cast<int>(m_TargetColorSpace);
    reading.m_Decode = decode;
    const std::size_t wholeBytes = std::size_t(width) * height * channels;
    // An image drawn again outside the cells takes the pixels its earlier
    // drawing left converted whole (the same pixels the bands give).
    bool repeated = false;
    if (m_InPatternCell && !draw.indexed && m_PatternShortcuts) {
        reading.m_Hash = HashBytes(samples, std::size_t(needed));
        draw.wholeImage = store.PatternImage(reading, wholeBytes);
    } else if (!m_InPatternCell) {
        store.ClearPatternImages();
        if (!draw.indexed && m_PatternShortcuts) {
            draw.wholeImage = store.RepeatedImage(reading, wholeBytes, colorSpace);
            repeated = true;
        }
    }
    draw.cellSpans = nullptr;
    // Spans are kept for the cells of a pattern only: outside them every
    // drawing clears the store first, so a span kept would never be found.
    if (m_InPatternCell && draw.wholeImage && m_PatternShortcuts && store.CellSpansPay()) {
        draw.cellSpans = &store;
        KeepCellSpans(store, draw, mask, maskWidth, maskHeight, static_cast<int>(TargetFormat()));
    }

    ImageStore::TableKey table;
    table.m_Family = static_cast<int>(colorSpace->Family);
    table.m_Space = IsDeviceFamily(colorSpace->Family) ? nullptr : colorSpace.GetRef();
    table.m_Bits = bitsPerComponent;
    table.m_Decode = decode;
    table.m_Target = static_cast<int>(m_TargetColorSpace);
    draw.table = store.Table(table);
    draw.spareBands = &store.m_SpareBands;

    draw.alpha = ToAlphaByte(m_State.m_FillAlpha);
    if (draw.alpha == 0)
        return;
    if (repeated && draw.wholeImage && draw.wholeImage->empty() &&
        !ConvertWhole(core, source, draw, wholeBytes, channels)) {
        // Not tried again at the next drawing: it is not counted as drawn.
        store.DropRepeated(draw.wholeImage);
        draw.wholeImage = nullptr;
        repeated = false;
    }
    Rasterizer area;
    AddImageOutline(area, m_DeviceArea, width, height, matrix);
    draw.area = &area;
    draw.clip = m_ColorOpsIgnored || !m_State.m_HasClip ? nullptr : &m_Pipes->ClipScanlines(m_State);
    Pipelines& pipes = *m_Pipes;
    pipes.Visit(static_cast<int>(TargetFormat()), [&](auto& pipeline) { RenderImage(pipes, pipeline, draw); });
    if (repeated && !draw.wholeImage)
        store.NoteDrawn(reading, wholeBytes);
}

void Renderer::ProcessOperator_BI_ID_EI(const Options& options, Core& core, const ResourcesPtr& resources,
                                        const ADP::Content::Operator& op, bool suppressed)
{
    if (m_PathOpen || m_ClipPending || suppressed)
        return;
    const ADP::Content::Operator_BI_ID_EI& image = static_cast<const ADP::Content::Operator_BI_ID_EI&>(op);
    const std::uint8_t* samples = reinterpret_cast<const std::uint8_t*>(image.Data.data());
    // A stencil mask is painted in the fill colour, whatever colour space its
    // dictionary names as well.
    if (image.ImageMask) {
        DrawImageMask(options, core, resources, image.Width, image.Height, samples, image.Data.size(), image.Decode);
        return;
    }
    ColorSpacePtr colorSpace = image.ColorSpace;
    if (colorSpace.IsEmpty()) {
        if (image.ColorSpaceName.empty())
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
        if (m_ColorOpsIgnored)
            return;
        if (resources.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        colorSpace = resources->FindColorSpace(image.ColorSpaceName);
        if (colorSpace.IsEmpty())
            PDL_THROW(ERR_PDF_STRUCTURE, image.ColorSpaceName);
    } else if (m_ColorOpsIgnored) {
        return;
    }
    colorSpace = DeviceColorSpace(colorSpace, resources, core);
    std::uint64_t needed = 0;
    if (!CheckImageGrid(image.Width, image.Height, Colors::GetCompNum(colorSpace), image.BitsPerComponent, needed))
        return;
    std::string padded;
    const std::string* data = GridData(image.Data, needed, padded);
    if (!data)
        return;
    // Inline images are drawn as they stand: never reduced, never masked.
    DrawImage(options, core, image.Width, image.Height, colorSpace, image.BitsPerComponent,
              reinterpret_cast<const std::uint8_t*>(data->data()), data->size(), image.Decode, nullptr, 0, 0);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
