#include "pdl/cos/filters/CCITTFax.h"

#include <algorithm>
#include <limits>

#include "pdl/cos/Object.h"
#include "pdl/cos/filters/CCITTFaxFallback.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/TiffStream.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const std::int64_t kMaxColumns = 32767;

void Complement(std::string& data)
{
    for (char& c : data)
        c = static_cast<char>(~static_cast<unsigned char>(c));
}

std::int64_t GetInt(const Object& parms, const char* key, std::int64_t defaultValue, const ObjectSource* source)
{
    const ConstObjectPtr value = ResolveParameter(parms.dictionary.Get(key), source);
    return value ? value->ToInt() : defaultValue;
}

bool GetBool(const Object& parms, const char* key, bool defaultValue, const ObjectSource* source)
{
    const ConstObjectPtr value = ResolveParameter(parms.dictionary.Get(key), source);
    return value ? value->ToBoolean() : defaultValue;
}

// "Width"/"W" or "Height"/"H" of the image: required, a number, at least 1.
std::int64_t GetDimension(const Object& stream, const char* key, const char* shortKey, const ObjectSource* source)
{
    const ConstObjectPtr value = ResolveParameter(stream.dictionary.GetAny(key, shortKey, ""), source);
    if (!value)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    if (value->type != Object::Numeric)
        PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(value->type));
    const std::int64_t result = value->ToInt();
    if (result < 1)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED, static_cast<long long>(result));
    return result;
}

// Bytes of `rows` rows of `columns` 1-bit pixels; false when beyond 64 bits.
bool RowBytes(std::uint64_t rows, std::uint64_t columns, std::uint64_t& bytes)
{
    const std::uint64_t rowLength = columns / 8 + (columns % 8 ? 1 : 0);
    return !__builtin_mul_overflow(rows, rowLength, &bytes);
}

// Decodes through libtiff; false, with the data unchanged, when libtiff fails
// in any way. The bridge has given the scratch buffer back on return.
bool DecodeWithLibtiff(std::string& data, std::int64_t columns, std::int64_t rows, std::int64_t height,
                       std::int64_t k, bool blackIs1, bool endOfLine, bool encodedByteAlign, bool endOfBlock)
{
    try {
        // libtiff decodes Columns-wide rows, one strip of at most Height rows:
        // the buffer is sized from those, not from Width.
        const std::uint32_t rowsPerStrip = static_cast<std::uint32_t>(rows != 0 ? rows : height);
        std::uint64_t stripSize = 0;
        RowBytes(std::min<std::uint64_t>(rowsPerStrip, static_cast<std::uint64_t>(height)),
                 static_cast<std::uint64_t>(columns), stripSize);
        if (stripSize > kMaxDecodedSize)
            return false;
        TiffStreamDec bridge(data, static_cast<size_t>(stripSize), static_cast<std::uint32_t>(columns),
                             static_cast<std::uint32_t>(height), rowsPerStrip, k, blackIs1, endOfLine,
                             encodedByteAlign, endOfBlock);
        bridge.Decode();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void CCITTFaxEncode(std::string& data, ObjectPtr& parms, std::uint32_t width, std::uint32_t height,
                    std::uint8_t bitsPerComponent)
{
    // 32 × 32 × 8 bits of product: counted in 128 bits.
    const unsigned __int128 needed = static_cast<unsigned __int128>(width) * height * bitsPerComponent;
    if (static_cast<unsigned __int128>(data.size()) * 8 < needed)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);

    // The fax coder takes 1 bits as black. It works on a copy, so that a
    // failure leaves the caller's samples as they were.
    std::string coded(data);
    Complement(coded);
    std::int64_t k = 0;
    bool endOfLine = false;
    bool encodedByteAlign = false;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    bool endOfBlock = true;
    {
        TiffStreamEnc bridge;
        bridge.Encode(coded, width, height, k, endOfLine, encodedByteAlign, columns, rows, endOfBlock);
    }

    ObjectPtr result(new Object());
    result->MakeDictionary();
    if (k != 0)
        result->dictionary.Set("K", ObjectPtr(new Object(static_cast<long long>(k))));
    if (columns != 1728)
        result->dictionary.Set("Columns", ObjectPtr(new Object(static_cast<long long>(columns))));
    if (rows != 0)
        result->dictionary.Set("Rows", ObjectPtr(new Object(static_cast<long long>(rows))));
    if (endOfLine)
        result->dictionary.Set("EndOfLine", ObjectPtr(new Object(true)));
    if (encodedByteAlign)
        result->dictionary.Set("EncodedByteAlign", ObjectPtr(new Object(true)));
    // Group 4 data from the coder ends with an end-of-block code though its
    // mode reports none: the entry says that the data has one.
    if (!endOfBlock)
        result->dictionary.Set("EndOfBlock", ObjectPtr(new Object(true)));

    data.swap(coded);
    parms = result;
}

void CCITTFaxDecode(std::string& data, const Object& stream, const ConstObjectPtr& parms, const ObjectSource* source)
{
    std::int64_t k = 0;
    bool endOfLine = false;
    bool encodedByteAlign = false;
    std::int64_t columns = 1728;
    std::int64_t rows = 0;
    bool endOfBlock = true;
    bool blackIs1 = false;
    if (parms) {
        k = GetInt(*parms, "K", k, source);
        endOfLine = GetBool(*parms, "EndOfLine", endOfLine, source);
        encodedByteAlign = GetBool(*parms, "EncodedByteAlign", encodedByteAlign, source);
        columns = GetInt(*parms, "Columns", columns, source);
        rows = GetInt(*parms, "Rows", rows, source);
        endOfBlock = GetBool(*parms, "EndOfBlock", endOfBlock, source);
        blackIs1 = GetBool(*parms, "BlackIs1", blackIs1, source);
    }

    const std::int64_t width = GetDimension(stream, "Width", "W", source);
    const std::int64_t height = GetDimension(stream, "Height", "H", source);
    bool oneBit = false;
    if (const ConstObjectPtr bpc = ResolveParameter(stream.dictionary.GetAny("BitsPerComponent", "BPC", ""), source)) {
        if (bpc->type != Object::Numeric)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(bpc->type));
        const std::int64_t value = bpc->ToInt();
        if (value != 1)
            PDL_THROW(ERR_IMG_UNRECOGNIZED_FORMAT, static_cast<long long>(value));
        oneBit = true;
    }
    bool imageMask = false;
    if (const ConstObjectPtr mask = ResolveParameter(stream.dictionary.GetAny("ImageMask", "IM", ""), source)) {
        if (mask->type != Object::Boolean)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(mask->type));
        imageMask = mask->ToBoolean();
    }
    if (!oneBit && !imageMask)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);

    // Both decoders keep positions in 16 bits and rows in 32 bits.
    if (columns < 1 || columns > kMaxColumns || rows < 0 || rows > std::numeric_limits<std::int32_t>::max() ||
        height > std::numeric_limits<std::uint32_t>::max())
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    std::uint64_t expected = 0;
    if (!RowBytes(static_cast<std::uint64_t>(height), static_cast<std::uint64_t>(width), expected) ||
        expected > kMaxDecodedSize)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);

    // libtiff's Group 3 decoder finds each row by its end-of-line code; without
    // them it reports the rows it could not find as blank and still succeeds.
    // Its Group 4 decoder does not skip the fill bits of byte-aligned rows:
    // it decodes the first row and reports the rest as blank. Both kinds of
    // data go to our own decoder, which reads them.
    const bool libtiffCanDecode = k < 0 ? !encodedByteAlign : endOfLine;
    if (libtiffCanDecode && DecodeWithLibtiff(data, columns, rows, height, k, blackIs1, endOfLine,
                                              encodedByteAlign, endOfBlock)) {
        if (!blackIs1)
            Complement(data);
        return;
    }

    const std::int32_t fallbackK = k < 0 ? -1 : k > 0 ? 1 : 0;
    CCITTFaxFallbackDecode(data, fallbackK, endOfLine, encodedByteAlign, static_cast<std::int32_t>(columns),
                           static_cast<std::int32_t>(rows), endOfBlock, blackIs1, static_cast<size_t>(expected));
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
