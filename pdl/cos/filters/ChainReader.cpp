/*
 * Hands out a stream's decoded bytes piece by piece. Open picks one decoder for Flate, LZW or DCT
 * data, works out the predictor layout, and gives null for chains it does not take. Read then
 * passes on what Inflate delivers or, with a predictor, copies from a row buffer that NextRow
 * refills and restores. The calls share one State and move it forward, so bytes come in order and
 * only once. Finish belongs at the end, as it consumes what Read has left.
 */
#include "pdl/cos/filters/ChainReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/LZW.h"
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
    // A list of one stands for its element, whose type is not checked here, so callers still have
    // to test it. An empty list or one of several elements falls through to null.
    if (value->type == Object::Array && value->array.Size() == 1)
        return value->array[0];
    return ConstObjectPtr();
}

// Filters that only undo a text or lossless coding of the data they are
// given, full names only.
bool IsPlainFilter(const ConstObjectPtr& name, PDFVersion version)
{
    if (!name || name->type != Object::Name)
        return false;
    const std::string& text = name->text;
    return IsFilterNameASCIIHex(text, false) || IsFilterNameASCII85(text, false) || IsFilterNameLZW(text, false) ||
           IsFilterNameRunLength(text, false) || (IsFilterNameFlate(text, false) && version >= kFlateVersion);
}

} // namespace

struct ChainReader::State {
    // Declared before the decoders, because members are destroyed in reverse order: the stream
    // whose text they were opened on is released after them. The same holds for jpegData and jpeg.
    ConstObjectPtr stream;
    OutputBound bound;
    std::unique_ptr<Inflater> inflater;
    std::unique_ptr<LZWReader> lzw;
    // The JPEG data, when filters before DCTDecode were undone first.
    std::string jpegData;
    std::unique_ptr<DCTReader> jpeg;
    // PNG or TIFF predictor: the layout, the row being handed out (after its
    // PNG tag) and the row above.
    std::int64_t predictor = 1;
    std::size_t colors = 1;
    std::size_t samples = 0;
    unsigned bits = 8;
    std::size_t rowLength = 0;
    // Distance back to the matching byte of the pixel to the left, at least 1 even when several
    // pixels share a byte.
    std::size_t bytesPerPixel = 1;
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> previous;
    // Bytes of the current row that hold data, not counting the tag; less than rowLength when the
    // data ends inside a row. rowRead counts how many of them Read has copied out.
    std::size_t rowFilled = 0;
    std::size_t rowRead = 0;
};

// Null covers both an unsupported filter or parameter and a CEL::Errors thrown while the entries
// are read or the JPEG is opened, so the caller cannot tell these apart.
std::unique_ptr<ChainReader> ChainReader::Open(const ConstObjectPtr& stream, const ObjectSource* source,
                                               PDFVersion version)
{
    if (!stream || stream->type != Object::Stream || stream->text.empty())
        return nullptr;
    std::unique_ptr<State> state(new State);
    bool lzw = false;
    std::int64_t earlyChange = 1;
    try {
        // A chain ending in DCTDecode after plain filters: those are decoded
        // whole (they give the JPEG data, a small part of the samples), then
        // the JPEG is read row by row.
        const FilterEntries entries = ReadFilterEntries(*stream, source);
        const ConstObjectPtr& filters = entries.filter;
        if (filters && filters->type == Object::Array && filters->array.Size() > 1) {
            const std::size_t count = filters->array.Size();
            const ConstObjectPtr last = filters->array[count - 1];
            if (last->type != Object::Name || !IsFilterNameDCT(last->text, false))
                return nullptr;
            for (std::size_t j = 0; j + 1 < count; ++j)
                if (!IsPlainFilter(filters->array[j], version))
                    return nullptr;
            // Works on a copy, since the caller's stream is const and must keep its full filter
            // list. For example, [ASCII85Decode DCTDecode] becomes [ASCII85Decode] in the copy,
            // and decoding that leaves the JPEG data in its text.
            Object prefix(*stream);
            ObjectPtr prefixFilters(new Object(*filters));
            prefixFilters->array.Erase(count - 1);
            prefix.dictionary.Set("Filter", prefixFilters);
            ConstObjectPtr lastParms;
            if (entries.parameters) {
                const ConstObjectPtr& list = entries.parameters;
                // Parameters pair with filters by position, so a list of another length cannot be
                // split between the prefix and the last filter.
                if (list->type != Object::Array || list->array.Size() != count)
                    return nullptr;
                lastParms = ResolveParameter(list->array[count - 1], source);
                if (!lastParms)
                    return nullptr;
                if (lastParms->type == Object::Null)
                    lastParms.reset();
                ObjectPtr prefixParms(new Object(*list));
                prefixParms->array.Erase(count - 1);
                // The shortened list must be the only one in the copy, so the entry under the
                // other spelling goes.
                prefix.dictionary.Erase("DecodeParams");
                prefix.dictionary.Set("DecodeParms", prefixParms);
            }
            DecodeFilterChain(prefix, source, false, version);
            state->jpegData.swap(prefix.text);
            state->stream = stream;
            state->jpeg = DCTReader::Open(state->jpegData, *stream, lastParms, source);
            if (!state->jpeg)
                return nullptr;
            return std::unique_ptr<ChainReader>(new ChainReader(std::move(state)));
        }
        const ConstObjectPtr filter = OnlyElement(filters, Object::Name);
        if (!filter || filter->type != Object::Name)
            return nullptr;
        const bool flate = IsFilterNameFlate(filter->text, false) && version >= kFlateVersion;
        lzw = IsFilterNameLZW(filter->text, false);
        if (!flate && !lzw && !IsFilterNameDCT(filter->text, false))
            return nullptr;
        ConstObjectPtr parms;
        if (entries.parameters) {
            parms = ResolveParameter(OnlyElement(entries.parameters, Object::Dictionary), source);
            if (!parms)
                return nullptr;
            if (parms->type == Object::Null)
                parms.reset();
        }
        if (!flate && !lzw) {
            state->stream = stream;
            // With DCTDecode alone the JPEG is read from the stream's own text, and jpegData stays
            // empty.
            state->jpeg = DCTReader::Open(stream->text, *stream, parms, source);
            if (!state->jpeg)
                return nullptr;
            return std::unique_ptr<ChainReader>(new ChainReader(std::move(state)));
        }
        if (parms) {
            state->predictor = GetIntParameter(*parms, "Predictor", 1, source);
            if (state->predictor != 1) {
                if (state->predictor != 2 && (state->predictor < 10 || state->predictor > 15))
                    return nullptr;
                const std::int64_t colors = GetIntParameter(*parms, "Colors", 1, source);
                const std::int64_t bits = GetIntParameter(*parms, "BitsPerComponent", 8, source);
                const std::int64_t columns = GetIntParameter(*parms, "Columns", 1, source);
                // These limits also keep the products below in range: at most 64 * 16 = 1024 bits
                // a pixel and 2^29 columns give 2^39 bits a row.
                if (colors < 1 || colors > 64 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16) ||
                    columns < 1 || std::uint64_t(columns) > kMaxRowLength * 8)
                    return nullptr;
                const std::uint64_t pixelBits = std::uint64_t(colors) * std::uint64_t(bits);
                const std::uint64_t rowBits = pixelBits * std::uint64_t(columns);
                if (rowBits / pixelBits != std::uint64_t(columns) || (rowBits + 7) / 8 > kMaxRowLength)
                    return nullptr;
                // Rows are padded to whole bytes. With 3 colors of 4 bits and 5 columns, a pixel
                // has 12 bits and a row 60, so rowLength is 8, bytesPerPixel 2 and samples 15.
                state->rowLength = std::size_t((rowBits + 7) / 8);
                state->bytesPerPixel = std::max<std::size_t>(1, std::size_t((pixelBits + 7) / 8));
                state->colors = std::size_t(colors);
                state->samples = std::size_t(colors) * std::size_t(columns);
                state->bits = unsigned(bits);
            }
        }
        state->bound = ImageOutputBound(*stream, source);
        if (lzw)
            earlyChange = LZWEarlyChange(parms, source);
    } catch (const CEL::Errors&) {
        return nullptr;
    }
    state->stream = stream;
    if (lzw)
        state->lzw.reset(new LZWReader(stream->text, earlyChange, state->bound));
    else
        state->inflater.reset(new Inflater(stream->text, state->bound));
    if (state->predictor != 1) {
        // One byte more than the row, for the PNG tag. The TIFF predictor leaves that byte unused,
        // so samples start at index 1 in both cases. The row above the first one counts as zeros.
        state->row.resize(state->rowLength + 1);
        state->previous.assign(state->rowLength, 0);
    }
    return std::unique_ptr<ChainReader>(new ChainReader(std::move(state)));
}

ChainReader::ChainReader(std::unique_ptr<State> state) : m_State(std::move(state)) {}

// Defaulted here, where State is complete, as deleting it through the unique_ptr requires.
ChainReader::~ChainReader() = default;

// Serves all three decoders despite its name. Open sets exactly one of them, so the inflater is
// there when the other two are null.
std::size_t ChainReader::Inflate(std::uint8_t* out, std::size_t size)
{
    if (m_State->jpeg)
        return m_State->jpeg->Read(out, size);
    if (m_State->lzw)
        return m_State->lzw->Read(out, size);
    return m_State->inflater->Read(out, size);
}

// Loads the next row and undoes its predictor. False means that not one byte was left; a row cut
// short is still handed out with the bytes it has.
bool ChainReader::NextRow()
{
    State& s = *m_State;
    if (s.predictor == 2) {
        // Only whole rows are restored, as whole decoding restores them.
        const std::size_t stored = Inflate(s.row.data() + 1, s.rowLength);
        if (stored == 0)
            return false;
        // With a single column, samples equals colors and there is no pixel to the left to add.
        if (stored == s.rowLength && s.samples > s.colors)
            TIFFRowDecode(s.row.data() + 1, s.colors, s.samples, s.bits);
        s.rowFilled = stored;
        s.rowRead = 0;
        return true;
    }
    const std::size_t stored = Inflate(s.row.data(), s.rowLength + 1);
    if (stored == 0)
        return false;
    std::uint8_t* const row = s.row.data() + 1;
    const std::size_t n = stored - 1;
    std::int64_t type = s.row[0];
    // PNG tags run from 0 to 4. For a larger one, predictors 10 to 14 supply the type themselves,
    // so 12 gives 2 (Up), while 15 leaves the choice to the tag and has nothing to fall back on.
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
    // Must follow the restoring above, because the next row is predicted from restored bytes, not
    // from stored ones.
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
        // Both counters start at 0, so the first call loads a row. A PNG row of which only the tag
        // is left has rowFilled 0: nothing is copied and the loop asks again.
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
    // A short read marks the end of the data. Errors in the part not yet read, such as a bad row
    // tag, therefore surface here.
    while (Read(rest, sizeof rest) == sizeof rest) {
    }
    // Called after the loop, once the rows have been read out.
    if (m_State->jpeg)
        m_State->jpeg->Finish();
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
