#pragma once
// What the fuzz target of LZW and CCITT fax decoding does with one input,
// shared with the test that replays the seed corpus.
//
// Byte 0 selects the decoder (value modulo 3): 0 LZW (bit 2: /EarlyChange 0),
// 1 the CCITT fax filter (libtiff, then our own decoder), 2 our own CCITT fax
// decoder alone. For fax data, byte 1 holds K (low 2 bits: -1, 0, 1, 4) and
// the flags EndOfLine, EncodedByteAlign, EndOfBlock and BlackIs1 (bits 2 to
// 5); bytes 2-3 /Columns (big-endian, modulo 4100, with 0xFFFF standing for
// 32768), byte 4 /Rows, bytes 5-6 /Width (modulo 4100), byte 7 /Height. The
// rest is the coded data.
#include <algorithm>
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/CCITTFaxFallback.h"
#include "pdl/cos/filters/LZW.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

inline std::string RunLzwFuzzInput(const std::uint8_t* input, size_t size)
{
    ObjectPtr parms(new Object());
    parms->MakeDictionary();
    parms->dictionary.Set("EarlyChange", ObjectPtr(new Object(static_cast<long long>((input[0] & 4) ? 0 : 1))));
    std::string data(reinterpret_cast<const char*>(input) + 1, size - 1);
    try {
        Filter::LZWDecode(data, parms, nullptr);
    } catch (const CEL::Errors& errors) {
        return "LZW: decoding failed with " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    if (data.empty())
        return "";
    std::string again = data;
    Filter::LZWEncode(again);
    Filter::LZWDecode(again, ConstObjectPtr(), nullptr);
    return again == data ? "" : "LZW: the round trip changed the data";
}

inline std::string RunFaxFuzzInput(const std::uint8_t* input, size_t size, bool fallbackOnly)
{
    if (size < 8)
        return "";
    static const long long ks[] = {-1, 0, 1, 4};
    const long long k = ks[input[1] & 3];
    const bool endOfLine = (input[1] & 4) != 0;
    const bool byteAlign = (input[1] & 8) != 0;
    const bool endOfBlock = (input[1] & 16) != 0;
    const bool blackIs1 = (input[1] & 32) != 0;
    const unsigned bigColumns = (input[2] << 8) | input[3];
    const long long columns = bigColumns == 0xFFFF ? 32768 : bigColumns % 4100;
    const long long rows = input[4];
    const long long width = ((input[5] << 8) | input[6]) % 4100;
    const long long height = input[7];
    const std::string coded(reinterpret_cast<const char*>(input) + 8, size - 8);
    const size_t expected = static_cast<size_t>(height) * static_cast<size_t>((width + 7) / 8);
    const bool validColumns = columns >= 1 && columns <= 32767;

    std::string data = coded;
    if (fallbackOnly) {
        try {
            Filter::CCITTFaxFallbackDecode(data, static_cast<std::int32_t>(k), endOfLine, byteAlign,
                                           static_cast<std::int32_t>(columns), static_cast<std::int32_t>(rows),
                                           endOfBlock, blackIs1, expected);
        } catch (const CEL::Errors& errors) {
            // Data in which no row is found fails as a damaged stream.
            const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
            if (validColumns && code != "PDL::ERR_PDF_STREAM_CORRUPTED")
                return "fallback: failed with " + code;
            return data == coded ? "" : "fallback: a failure changed the data";
        }
        return data.size() == expected ? "" : "fallback: not the expected size";
    }

    ObjectPtr parms(new Object());
    parms->MakeDictionary();
    parms->dictionary.Set("K", ObjectPtr(new Object(k)));
    parms->dictionary.Set("EndOfLine", ObjectPtr(new Object(endOfLine)));
    parms->dictionary.Set("EncodedByteAlign", ObjectPtr(new Object(byteAlign)));
    parms->dictionary.Set("Columns", ObjectPtr(new Object(columns)));
    parms->dictionary.Set("Rows", ObjectPtr(new Object(rows)));
    parms->dictionary.Set("EndOfBlock", ObjectPtr(new Object(endOfBlock)));
    parms->dictionary.Set("BlackIs1", ObjectPtr(new Object(blackIs1)));
    Object stream;
    stream.MakeDictionary();
    stream.dictionary.Set("Width", ObjectPtr(new Object(width)));
    stream.dictionary.Set("Height", ObjectPtr(new Object(height)));
    stream.dictionary.Set("ImageMask", ObjectPtr(new Object(true)));
    try {
        Filter::CCITTFaxDecode(data, stream, parms, nullptr);
    } catch (const CEL::Errors& errors) {
        const std::string code = errors.empty() ? std::string() : errors.back().GetCode();
        const bool refused = width < 1 || height < 1 || !validColumns || code == "PDL::ERR_PDF_STREAM_CORRUPTED";
        if (!refused)
            return "fax: failed with " + code;
        return data == coded ? "" : "fax: a failure changed the data";
    }
    // libtiff gives its whole strip, our decoder exactly Height rows of Width.
    const size_t strip = static_cast<size_t>(std::min(rows == 0 ? height : rows, height)) *
                         static_cast<size_t>((columns + 7) / 8);
    return data.size() == expected || data.size() == strip ? "" : "fax: a result of unexpected size";
}

// "" when the input behaves, else what went wrong.
inline std::string RunFaxLzwFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size == 0)
        return "";
    switch (input[0] % 3) {
    case 0:
        return RunLzwFuzzInput(input, size);
    case 1:
        return RunFaxFuzzInput(input, size, false);
    default:
        return RunFaxFuzzInput(input, size, true);
    }
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
