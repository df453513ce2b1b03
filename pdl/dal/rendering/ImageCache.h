#pragma once
// The image band cache: a source of pixels stored in another form than the
// reader wants (packed image samples in the image's colour space, depth and
// decode array, or a render buffer of another colour model) converted band
// by band into pixels of the target format, 8 bits per component, through
// the document's colour management.
//
// A band is a run of whole rows (CoordType::Y) or whole columns
// (CoordType::X) of the source, `bandSize` lines long. Forward bands are
// aligned to line 0, backward bands to the last line. The cache keeps the
// band converted last and the one before it; a request for a line in
// neither converts the band that holds the line, wherever it is. Band
// buffers hold min(bandSize, lines) lines.
//
// In whole-image mode (the cells of a tiling pattern) the whole source is
// converted once into a buffer the caller keeps: a buffer that already
// holds data is taken as this source's pixels, so the caller must hand each
// cache the buffer of its own source.
//
// Included only by the renderer's files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <boost/shared_array.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/rendering/PixelFormats.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// The axis along which a band cache advances: X, bands of whole columns;
// Y, bands of whole rows.
enum class CoordType : int { X = 0, Y = 1 };

namespace Rendering {

// Packed image samples as the image machinery reads them: rows of
// ceil(width x components x bits / 8) bytes (the row accessor's stride),
// the first row at the top, `size` bytes from the first row on.
struct ImagePixelFormat {
    ImagePixelFormat(const std::uint8_t* samples, std::size_t bytes, std::uint32_t width, std::uint32_t height,
                     std::int32_t stride, std::uint8_t comps, std::uint8_t bpc)
        : rows(const_cast<std::uint8_t*>(samples), width, height, stride), size(bytes), components(comps), bits(bpc)
    {
    }
    unsigned width() const { return rows.width(); }
    unsigned height() const { return rows.height(); }

    AGG::row_accessor rows;
    std::size_t size;
    std::uint8_t components;
    std::uint8_t bits;
};

// What a band cache needs of its source: row 0, the signed row stride and
// the bytes that follow row 0 in the direction of the rows.
template <class PixFmtSrc>
struct ImageSourceTraits {
    static const std::uint8_t* Row(const PixFmtSrc& source, int y)
    {
        return const_cast<PixFmtSrc&>(source).pix_ptr(0, y);
    }
    static std::int32_t Stride(const PixFmtSrc& source) { return source.stride(); }
    static std::size_t Size(const PixFmtSrc& source)
    {
        return std::size_t(std::llabs(static_cast<long long>(source.stride()))) * source.height();
    }
};

template <>
struct ImageSourceTraits<ImagePixelFormat> {
    static const std::uint8_t* Row(const ImagePixelFormat& source, int y)
    {
        return const_cast<ImagePixelFormat&>(source).rows.row_ptr(y);
    }
    static std::int32_t Stride(const ImagePixelFormat& source) { return source.rows.stride(); }
    static std::size_t Size(const ImagePixelFormat& source) { return source.size; }
};

template <class PixFmtDst, class PixFmtSrc>
class ImageCache {
public:
    enum Direction { RowsForward = 0, RowsBackward = 1, ColumnsForward = 2, ColumnsBackward = 3 };
    // Bytes of one converted pixel.
    enum { Bpp = PixFmtDst::pix_width };

    ImageCache(const PixFmtSrc& source, unsigned int width, unsigned int height, unsigned char sourceBits,
               unsigned char targetBits, const ADP::Memory::SwapablePtr<ADP::ColorSpace>& sourceColorSpace,
               ColorSpace targetColorSpace, const std::vector<double>& decode, Colors& colors, CoordType coordType,
               unsigned long bandSize, bool wholeImage, std::vector<std::uint8_t>& wholeImageBuffer, bool sourceAlpha,
               bool targetAlpha)
        : source(&source), sourceBits(sourceBits), targetBits(targetBits), sourceColorSpace(sourceColorSpace),
          targetColorSpace(targetColorSpace), decode(decode), colors(&colors), width(width), height(height),
          sourceStart(ImageSourceTraits<PixFmtSrc>::Row(source, 0)), coordType(coordType),
          bandSize(static_cast<std::uint32_t>(std::max<unsigned long>(1, std::min<unsigned long>(bandSize, 1u << 30)))),
          wholeImage(wholeImage), wholeImageBuffer(&wholeImageBuffer), sourceAlpha(sourceAlpha),
          targetAlpha(targetAlpha)
    {
        if (targetBits != 8)
            PDL_THROW(ERR_WRONG_PARAM, static_cast<unsigned>(targetBits));
    }

    // Takes the two buffers of `spare` for its bands (they are only ever
    // written before they are read, so their old bytes do not matter) and
    // gives them back, when small enough to keep, on destruction.
    void UseBuffers(std::vector<std::uint8_t> (&spare)[2])
    {
        // Whole-image mode converts into the renderer's buffer, not bands.
        if (wholeImage)
            return;
        m_Spare = &spare;
        spare[0].swap(currentBand.bytes);
        spare[1].swap(previousBand.bytes);
    }
    ~ImageCache()
    {
        if (!m_Spare)
            return;
        Band* bands[2] = {&currentBand, &previousBand};
        for (int i = 0; i < 2; ++i)
            if (bands[i]->bytes.size() <= kKeptBandBytes)
                (*m_Spare)[i].swap(bands[i]->bytes);
    }
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The direction from the first request (x0, y0), unclamped: bands run
    // backwards from the far end when the request lies nearer to it. Then
    // the first conversion. In whole-image mode the direction is left alone.
    void Start(int x0, int y0)
    {
        if (!wholeImage) {
            const bool rows = coordType == CoordType::Y;
            const long long v = rows ? y0 : x0;
            const long long n = rows ? height : width;
            const bool backward = std::llabs(v - n) <= std::llabs(v);
            direction = rows ? (backward ? RowsBackward : RowsForward) : (backward ? ColumnsBackward : ColumnsForward);
            // The band that holds the first line asked for, which is the first
            // or the last band when the request starts at an edge.
            SetBand(currentBand, int(std::max(0LL, std::min(v, n - 1))));
        }
        FillBuffer();
    }

    // Converts the current band, or in whole-image mode the whole source
    // unless the buffer already holds it.
    void FillBuffer()
    {
        if (wholeImage) {
            if (!wholeImageBuffer->empty())
                return;
            wholeImageBuffer->resize(std::size_t(width) * height * Bpp);
            try {
                Convert(0, width, 0, height, wholeImageBuffer->data(), std::int32_t(width * Bpp));
            } catch (...) {
                // An empty buffer is converted anew rather than read.
                wholeImageBuffer->clear();
                throw;
            }
            return;
        }
        Band& band = currentBand;
        band.valid = false;
        // Buffers are made (or grown) on their first fill.
        if (band.bytes.size() < BandBytes())
            band.bytes.resize(BandBytes());
        if (coordType == CoordType::Y)
            Convert(0, width, std::uint32_t(band.first), std::uint32_t(band.count), band.bytes.data(),
                    std::int32_t(width * Bpp));
        else
            Convert(std::uint32_t(band.first), std::uint32_t(band.count), 0, height, band.bytes.data(),
                    std::int32_t(band.count * Bpp));
        band.valid = true;
    }

    // The converted pixel (x, y), 0 <= x < width, 0 <= y < height. May
    // convert the band that holds it.
    const std::uint8_t* At(int x, int y)
    {
        if (wholeImage)
            return wholeImageBuffer->data() + (std::size_t(y) * width + std::size_t(x)) * Bpp;
        if (direction < RowsForward || direction > ColumnsBackward)
            PDL_THROW(ERR_INCONSISTENCY, direction);
        const int line = coordType == CoordType::Y ? y : x;
        if (!currentBand.Holds(line)) {
            if (previousBand.Holds(line)) {
                activeBand = &previousBand;
                return Locate(previousBand, x, y);
            }
            // The band that holds the line goes into the older buffer.
            std::swap(currentBand, previousBand);
            SetBand(currentBand, line);
            FillBuffer();
        }
        activeBand = &currentBand;
        return Locate(currentBand, x, y);
    }

    // Pixel 0 of row y (0 <= y < height) with the rest of the row after it,
    // converting the band that holds it; null when bands hold columns and
    // the current band is not all of them.
    const std::uint8_t* Row(int y)
    {
        if (wholeImage)
            return wholeImageBuffer->data() + std::size_t(y) * width * Bpp;
        if (coordType != CoordType::Y) {
            // A band of every column holds whole rows too.
            if (currentBand.valid && currentBand.first == 0 && std::uint32_t(currentBand.count) == width)
                return currentBand.bytes.data() + std::size_t(y) * width * Bpp;
            return nullptr;
        }
        if (currentBand.Holds(y))
            return currentBand.bytes.data() + std::size_t(y - currentBand.first) * width * Bpp;
        return At(0, y);
    }

    // First and last line of the current band.
    int BandStart() const { return currentBand.first; }
    int BandEnd() const { return currentBand.first + currentBand.count - 1; }
    // Conversions made (for tests and the speed figures).
    std::size_t Conversions() const { return conversions; }

    struct Band {
        std::vector<std::uint8_t> bytes;
        int first = 0;
        int count = 0;
        bool valid = false;
        bool Holds(int line) const { return valid && line >= first && line < first + count; }
    };

    Band currentBand;
    Band previousBand;
    const Band* activeBand = nullptr;
    const PixFmtSrc* source;
    std::uint8_t sourceBits;
    std::uint8_t targetBits;
    ADP::Memory::SwapablePtr<ADP::ColorSpace> sourceColorSpace;
    ColorSpace targetColorSpace;
    std::vector<double> decode;
    Colors* colors;
    std::uint32_t width;
    std::uint32_t height;
    const std::uint8_t* sourceStart;
    std::int32_t direction = RowsForward;
    CoordType coordType;
    std::uint32_t bandSize;
    boost::shared_array<std::uint8_t> lookupTable;
    bool wholeImage;
    std::vector<std::uint8_t>* wholeImageBuffer;
    bool sourceAlpha;
    bool targetAlpha;
    std::size_t conversions = 0;

private:
    // Band buffers larger than this are freed rather than handed on.
    static const std::size_t kKeptBandBytes = std::size_t(4) << 20;
    std::vector<std::uint8_t> (*m_Spare)[2] = nullptr;

    // Lines along the band axis, and the pixels of one line.
    std::uint32_t Lines() const { return coordType == CoordType::Y ? height : width; }
    std::size_t BandBytes() const
    {
        const std::uint32_t length = coordType == CoordType::Y ? width : height;
        return std::size_t(std::min(bandSize, Lines())) * length * Bpp;
    }

    // The band of the current direction that holds `line`.
    void SetBand(Band& band, int line)
    {
        const long long n = Lines(), size = bandSize;
        long long first;
        if (direction == RowsForward || direction == ColumnsForward) {
            first = line / size * size;
        } else {
            const long long k = (n - 1 - line) / size;
            first = n - (k + 1) * size;
        }
        const long long last = std::min(n - 1, first + size - 1);
        first = std::max(0LL, first);
        band.first = int(first);
        band.count = int(last - first + 1);
        band.valid = false;
    }

    const std::uint8_t* Locate(const Band& band, int x, int y) const
    {
        if (coordType == CoordType::Y)
            return band.bytes.data() + (std::size_t(y - band.first) * width + std::size_t(x)) * Bpp;
        return band.bytes.data() + (std::size_t(y) * std::size_t(band.count) + std::size_t(x - band.first)) * Bpp;
    }

    // The region (x, columns, y, rows) of the source into `out`, rows
    // `outStride` bytes apart. A source whose rows run backwards in memory is
    // converted row by row.
    void Convert(std::uint32_t x, std::uint32_t columns, std::uint32_t y, std::uint32_t rows, std::uint8_t* out,
                 std::int32_t outStride)
    {
        ++conversions;
        const ADP::Memory::SwapablePtr<ADP::Function> none;
        const std::int32_t stride = ImageSourceTraits<PixFmtSrc>::Stride(*source);
        const std::size_t outSize = std::size_t(outStride) * rows;
        if (stride >= 0) {
            colors->ConvertImage(width, height, x, columns, y, rows, sourceColorSpace, sourceAlpha, decode,
                                 sourceBits, stride, sourceStart, ImageSourceTraits<PixFmtSrc>::Size(*source),
                                 targetColorSpace, targetAlpha, targetBits, outStride, out, outSize, none, none,
                                 lookupTable);
            return;
        }
        const std::int32_t rowBytes = -stride;
        for (std::uint32_t r = 0; r < rows; ++r)
            colors->ConvertImage(width, 1, x, columns, 0, 1, sourceColorSpace, sourceAlpha, decode, sourceBits,
                                 rowBytes, ImageSourceTraits<PixFmtSrc>::Row(*source, int(y + r)),
                                 std::size_t(rowBytes), targetColorSpace, targetAlpha, targetBits, outStride,
                                 out + std::size_t(outStride) * r, std::size_t(outStride), none, none, lookupTable);
    }
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
