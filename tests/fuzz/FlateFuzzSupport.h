#pragma once
// What the Flate and predictor fuzz target does with one input, shared with
// the test that replays the seed corpus. The first five bytes choose the
// predictor parameters; the rest is zlib data. The whole-buffer decode must
// give zlib's reading under each bound: the same bytes, or the same failure
// with the same bytes before the damage (a stream that zlib refuses and that
// libdeflate reads whole extends zlib's bytes). Whatever decodes must hold the
// sizes the predictor implies and survive an encode and decode round trip,
// whose encoding a save's shared compressor must give byte for byte.
#include <cstdint>
#include <string>

#include "CEL/Error.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/Predictor.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// "" when FlateDecodeLimited and FlateDecodeByZlib read `input` alike under
// `bound`, else what differs.
inline std::string CompareWithZlib(const std::string& input, const Filter::OutputBound& bound)
{
    std::string whole = input, byZlib = input, wholeBefore, zlibBefore;
    std::wstring wholeFailure, zlibFailure;
    try {
        Filter::FlateDecodeLimited(whole, bound, &wholeBefore);
    } catch (const CEL::Errors& errors) {
        wholeFailure = errors.Print(false);
    }
    try {
        Filter::FlateDecodeByZlib(byZlib, bound, &zlibBefore);
    } catch (const CEL::Errors& errors) {
        zlibFailure = errors.Print(false);
    }
    if (wholeFailure.empty() && !zlibFailure.empty())
        return zlibBefore == whole.substr(0, zlibBefore.size()) ? "" : "a whole reading of what zlib refuses";
    if (wholeFailure != zlibFailure)
        return "the whole-buffer decode fails otherwise than zlib";
    if (whole != byZlib || wholeBefore != zlibBefore)
        return "the whole-buffer decode gives other bytes than zlib";
    return "";
}

// Byte 0: /Predictor (low 3 bits: 1, 2, 10 to 15); byte 1: /Colors (1 to
// 256); byte 2: /BitsPerComponent (low 3 bits: 1, 2, 4, 8, 16, then invalid
// values); bytes 3-4: /Columns, big-endian, 0 allowed. Returns "" when every
// check holds, else what failed.
inline std::string RunFlateFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size < 5)
        return "";
    static const int predictors[] = {1, 2, 10, 11, 12, 13, 14, 15};
    static const int depths[] = {1, 2, 4, 8, 16, 0, 3, 32};
    const int predictor = predictors[input[0] & 7];
    const long long colors = input[1] + 1;
    const long long bits = depths[input[2] & 7];
    const long long columns = (input[3] << 8) | input[4];

    std::string data(reinterpret_cast<const char*>(input) + 5, size - 5);
    for (const Filter::OutputBound& bound :
         {Filter::OutputBound(), Filter::OutputBound(1000), Filter::OutputBound(1000, true)}) {
        const std::string differs = CompareWithZlib(data, bound);
        if (!differs.empty())
            return differs;
    }
    try {
        Filter::FlateDecode(data);
    } catch (const CEL::Errors&) {
        return "";
    }
    if (data.size() > Filter::kMaxDecodedSize)
        return "decoded beyond the bound";

    std::string again = data;
    Filter::FlateEncode(again);
    std::string fast = data;
    Filter::FlateEncode(fast, Filter::FlateLevel::Fast);
    {
        // A save's shared compressors, reset after another stream, give the
        // bytes of a compressor of their own at each level.
        const Filter::FlateEncodeScope scope;
        for (const Filter::FlateLevel level : {Filter::FlateLevel::Default, Filter::FlateLevel::Fast}) {
            std::string before = data.substr(data.size() / 2);
            Filter::FlateEncode(before, level);
            std::string shared = data;
            Filter::FlateEncode(shared, level);
            if (shared != (level == Filter::FlateLevel::Fast ? fast : again))
                return "the shared compressor changed the bytes";
        }
    }
    Filter::FlateDecode(fast);
    if (fast != data)
        return "the fast level's round trip changed the data";
    Filter::FlateDecode(again);
    if (again != data)
        return "round trip changed the data";

    ObjectPtr parms(new Object());
    parms->MakeDictionary();
    parms->dictionary.Set("Predictor", ObjectPtr(new Object(static_cast<long long>(predictor))));
    parms->dictionary.Set("Colors", ObjectPtr(new Object(colors)));
    parms->dictionary.Set("BitsPerComponent", ObjectPtr(new Object(bits)));
    parms->dictionary.Set("Columns", ObjectPtr(new Object(columns)));
    const size_t before = data.size();
    try {
        Filter::PredictorDecode(data, parms, nullptr);
    } catch (const CEL::Errors&) {
        return "";
    }
    if (predictor < 10) {
        if (data.size() != before)
            return "the TIFF predictor changed the size";
    } else {
        const unsigned long long rowLength = (colors * bits * columns + 7) / 8;
        const unsigned long long rows = before == 0 ? 0 : (before + rowLength) / (rowLength + 1);
        if (data.size() != before - rows)
            return "the PNG predictor kept a wrong number of bytes";
    }
    return "";
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
