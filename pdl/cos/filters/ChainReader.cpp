#include "pdl/cos/filters/ChainReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

// The version that first has FlateDecode.
const PDFVersion kFlateVersion = 2;
// A predictor row longer than this is read by whole decoding, which bounds
// its zero row by the data.
const std::uint64_t kMaxRowLength = std::uint64_t(64) << 20;

// The one element of a filter or parameter list, or null.
ConstObjectPtr OnlyElement(const ConstObjectPtr& value, Object::Type single)
{
    if (!value)
        return value;
    if (value->type == single)
        return value;
    if (value->type == Object::Array && value->array.Size() == 1)
        return value->array[0];
    return ConstObjectPtr();
}

} // namespace

struct ChainReader::State {
    ConstObjectPtr stream;
    OutputBound bound;
    std::unique_ptr<Inflater> inflater;
    // PNG predictor: the layout, the row being handed out and the row above.
    std::int64_t predictor = 1;
    std::size_t rowLength = 0;
    std::size_t bytesPerPixel = 1;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> previous;
    std::size_t rowFilled = 0;
    std::size_t rowRead = 0;
};

std::unique_ptr<ChainReader> ChainReader::Open(const ConstObjectPtr& stream, const ObjectSource* source,
                                               PDFVersion version)
{
    if (!stream || stream->type != Object::Stream || stream->text.empty() || version < kFlateVersion)
        return nullptr;
    std::unique_ptr<State> state(new State);
    try {
        const ConstObjectPtr filter =
            OnlyElement(ResolveParameter(stream->dictionary.Get("Filter"), source), Object::Name);
        if (!filter || filter->type != Object::Name || !IsFilterNameFlate(filter->text, false))
            return nullptr;
        ConstObjectPtr parmsValue = stream->dictionary.Get("DecodeParms");
        if (!parmsValue)
            parmsValue = stream->dictionary.Get("DecodeParams");
        ConstObjectPtr parms;
        if (parmsValue) {
            parms = ResolveParameter(OnlyElement(ResolveParameter(parmsValue, source), Object::Dictionary), source);
            if (!parms)
                return nullptr;
            if (parms->type == Object::Null)
                parms.reset();
        }
        if (parms) {
            state->predictor = GetIntParameter(*parms, "Predictor", 1, source);
            if (state->predictor != 1) {
                if (state->predictor < 10 || state->predictor > 15)
                    return nullptr;
                const std::int64_t colors = GetIntParameter(*parms, "Colors", 1, source);
                const std::int64_t bits = GetIntParameter(*parms, "BitsPerComponent", 8, source);
                const std::int64_t columns = GetIntParameter(*parms, "Columns", 1, source);
                if (colors < 1 || colors > 64 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) ||
                    columns < 1 || std::uint64_t(columns) > kMaxRowLength * 8)
                    return nullptr;
                const std::uint64_t pixelBits = std::uint64_t(colors) * std::uint64_t(bits);
                const std::uint64_t rowBits = pixelBits * std::uint64_t(columns);
                if (rowBits / pixelBits != std::uint64_t(columns) || (rowBits + 7) / 8 > kMaxRowLength)
                    return nullptr;
                state->rowLength = std::size_t((rowBits + 7) / 8);
                state->bytesPerPixel = std::max<std::size_t>(1, std::size_t((pixelBits + 7) / 8));
            }
        }
        state->bound = ImageOutputBound(*stream, source);
    } catch (const CEL::Errors&) {
        return nullptr;
    }
    state->stream = stream;
    state->inflater.reset(new Inflater(stream->text, state->bound));
    if (state->predictor != 1) {
        state->row.resize(state->rowLength + 1);
        state->previous.assign(state->rowLength, 0);
    }
    return std::unique_ptr<ChainReader>(new ChainReader(std::move(state)));
}

ChainReader::ChainReader(std::unique_ptr<State> state) : m_State(std::move(state)) {}

ChainReader::~ChainReader() = default;

std::size_t ChainReader::Inflate(std::uint8_t* out, std::size_t size)
{
    return m_State->inflater->Read(out, size);
}

bool ChainReader::NextRow()
{
    State& s = *m_State;
    const std::size_t stored = Inflate(s.row.data(), s.rowLength + 1);
    if (stored == 0)
        return false;
    std::uint8_t* const row = s.row.data() + 1;
    const std::size_t n = stored - 1;
    std::int64_t type = s.row[0];
    if (type > 4) {
        if (s.predictor == 15)
            PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
        type = s.predictor - 10;
    }
    switch (type) {
    case 1: PNGSubDecode(row, n, s.bytesPerPixel); break;
    case 2: PNGUpDecode(row, s.previous.data(), n); break;
    case 3: PNGAverageDecode(row, s.previous.data(), n, s.bytesPerPixel); break;
    case 4: PNGPaethDecode(row, s.previous.data(), n, s.bytesPerPixel); break;
    default: break;
    }
    std::memcpy(s.previous.data(), row, n);
    s.rowFilled = n;
    s.rowRead = 0;
    return true;
}

std::size_t ChainReader::Read(std::uint8_t* out, std::size_t size)
{
    State& s = *m_State;
    if (s.predictor == 1)
        return Inflate(out, size);
    std::size_t got = 0;
    while (got < size) {
        if (s.rowRead == s.rowFilled && !NextRow())
            break;
        const std::size_t n = std::min(size - got, s.rowFilled - s.rowRead);
        std::memcpy(out + got, s.row.data() + 1 + s.rowRead, n);
        s.rowRead += n;
        got += n;
    }
    return got;
}

void ChainReader::Finish()
{
    std::uint8_t rest[16384];
    while (Read(rest, sizeof rest) == sizeof rest) {
    }
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
