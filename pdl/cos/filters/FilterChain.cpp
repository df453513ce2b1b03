#include "pdl/cos/filters/FilterChain.h"

#include <atomic>
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/JPX.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// One filter the chain knows: its name test, the first version that has it
// (checked in strict documents only) and its decoding call. `data` is the
// stream's own data; `parms` is empty when the filter has no parameters.
// `beforeDamage`, when not null, receives what a text or lossless filter
// decoded before it failed.
struct ChainFilter {
    bool (*matches)(const std::string& name, bool abbreviationsAllowed);
    PDFVersion firstVersion;
    void (*decode)(std::string& data, Object& stream, const ConstObjectPtr& parms, const ObjectSource* source,
                   bool strict, PDFVersion version, const Filter::OutputBound& bound, std::string* beforeDamage);
};

// Inflated or LZW data through the predictor of `parms`. When decoding failed
// part way, the predictor runs over what came before the damage; a predictor
// that fails there leaves nothing.
void DecodeWithPredictor(void (*decode)(std::string&, const ConstObjectPtr&, const ObjectSource*,
                                        const Filter::OutputBound&, std::string*),
                         std::string& data, const ConstObjectPtr& parms, const ObjectSource* source,
                         const Filter::OutputBound& bound, std::string* beforeDamage)
{
    try {
        decode(data, parms, source, bound, beforeDamage);
    } catch (const CEL::Errors&) {
        if (beforeDamage && parms) {
            try {
                Filter::PredictorDecode(*beforeDamage, parms, source);
            } catch (const CEL::Errors&) {
                beforeDamage->clear();
            }
        }
        throw;
    }
    Filter::PredictorDecode(data, parms, source);
}

// Tested in this order; a filter that is not listed is an unknown name.
const ChainFilter l_ChainFilters[] = {
    {IsFilterNameASCIIHex, 0,
     [](std::string& data, Object&, const ConstObjectPtr&, const ObjectSource*, bool, PDFVersion,
        const Filter::OutputBound& bound,
        std::string* beforeDamage) { Filter::ASCIIHexDecode(data, bound, beforeDamage); }},
    {IsFilterNameASCII85, 0,
     [](std::string& data, Object&, const ConstObjectPtr&, const ObjectSource*, bool, PDFVersion,
        const Filter::OutputBound& bound,
        std::string* beforeDamage) { Filter::ASCII85Decode(data, bound, beforeDamage); }},
    {IsFilterNameLZW, 0,
     [](std::string& data, Object&, const ConstObjectPtr& parms, const ObjectSource* source, bool, PDFVersion,
        const Filter::OutputBound& bound, std::string* beforeDamage) {
         // LZW data ends at the first code it cannot use; only the bound fails.
         DecodeWithPredictor(
             [](std::string& data, const ConstObjectPtr& parms, const ObjectSource* source,
                const Filter::OutputBound& bound, std::string*) { Filter::LZWDecode(data, parms, source, bound); },
             data, parms, source, bound, beforeDamage);
     }},
    {IsFilterNameFlate, 2,
     [](std::string& data, Object&, const ConstObjectPtr& parms, const ObjectSource* source, bool, PDFVersion,
        const Filter::OutputBound& bound, std::string* beforeDamage) {
         DecodeWithPredictor(
             [](std::string& data, const ConstObjectPtr&, const ObjectSource*, const Filter::OutputBound& bound,
                std::string* beforeDamage) { Filter::FlateDecodeLimited(data, bound, beforeDamage); },
             data, parms, source, bound, beforeDamage);
     }},
    {IsFilterNameRunLength, 0,
     [](std::string& data, Object&, const ConstObjectPtr&, const ObjectSource*, bool, PDFVersion,
        const Filter::OutputBound& bound,
        std::string* beforeDamage) { Filter::RunLengthDecode(data, bound, beforeDamage); }},
    {IsFilterNameCCITTFax, 0,
     [](std::string& data, Object& stream, const ConstObjectPtr& parms, const ObjectSource* source, bool, PDFVersion,
        const Filter::OutputBound&, std::string*) { Filter::CCITTFaxDecode(data, stream, parms, source); }},
    {[](const std::string& name, bool) { return IsFilterNameJBIG2(name); }, 4,
     [](std::string& data, Object&, const ConstObjectPtr& parms, const ObjectSource* source, bool strict,
        PDFVersion version, const Filter::OutputBound&,
        std::string*) { Filter::JBIG2Decode(data, parms, source, strict, version); }},
    {IsFilterNameDCT, 0,
     [](std::string& data, Object& stream, const ConstObjectPtr& parms, const ObjectSource* source, bool, PDFVersion,
        const Filter::OutputBound&, std::string*) { Filter::DCTDecode(data, stream, parms, source); }},
    {[](const std::string& name, bool) { return IsFilterNameJPX(name); }, 5,
     [](std::string& data, Object& stream, const ConstObjectPtr&, const ObjectSource* source, bool, PDFVersion,
        const Filter::OutputBound&, std::string*) { Filter::JPXDecode(data, stream, source); }},
};

// True for a filter's failure on damaged data, which a partial decoding
// gets past.
bool IsDamage(const CEL::Errors& errors)
{
    return !errors.empty() && errors.front().GetCode() == GetErrorCodeString(ERR_PDF_STREAM_CORRUPTED);
}

// Bits per pixel of an image stream at most: 1 for a mask; else its depth
// (16 when not given as one of 1 to 16) times the components of a device
// colour space, or 32, the most any colour space has.
std::uint64_t MostBitsPerPixel(const Object& stream, const ObjectSource* source)
{
    const ConstObjectPtr mask = Filter::ResolveParameter(stream.dictionary.GetAny("ImageMask", "IM", ""), source);
    if (mask && mask->type == Object::Boolean && mask->ToBoolean())
        return 1;
    std::uint64_t depth = 16;
    const ConstObjectPtr bits = Filter::ResolveParameter(stream.dictionary.GetAny("BitsPerComponent", "BPC", ""), source);
    if (bits && bits->type == Object::Numeric && bits->ToInt() >= 1 && bits->ToInt() <= 16)
        depth = static_cast<std::uint64_t>(bits->ToInt());
    std::uint64_t components = 32;
    const ConstObjectPtr space = Filter::ResolveParameter(stream.dictionary.GetAny("ColorSpace", "CS", ""), source);
    if (space && space->type == Object::Name) {
        if (IsCSNameGray(space->text, true))
            components = 1;
        else if (IsCSNameRGB(space->text, true))
            components = 3;
        else if (IsCSNameCMYK(space->text, true))
            components = 4;
    }
    return depth * components;
}

// The list form of /Filter or /DecodeParms: the array itself, or a list made
// of the one value (`single` tells which kinds are taken as one element).
Array AsList(const ConstObjectPtr& value, Object::Type single)
{
    if (value->type == Object::Array)
        return value->array;
    Array list;
    if (value->type == single)
        list.PushBack(ObjectPtr(new Object(*value)));
    return list;
}

} // namespace

namespace Filter {

namespace {

std::atomic<std::uint64_t> l_DecodedChains(0);

} // namespace

std::uint64_t DecodedFilterChains() { return l_DecodedChains.load(); }

OutputBound ImageOutputBound(const Object& stream, const ObjectSource* source)
{
    const std::uint64_t kAllowance = std::uint64_t(1) << 20;
    const ConstObjectPtr subtype = ResolveParameter(stream.dictionary.Get("Subtype"), source);
    if (!subtype || subtype->type != Object::Name || subtype->text != "Image")
        return OutputBound();
    const ConstObjectPtr width = ResolveParameter(stream.dictionary.GetAny("Width", "W", ""), source);
    const ConstObjectPtr height = ResolveParameter(stream.dictionary.GetAny("Height", "H", ""), source);
    if (!width || !height || width->type != Object::Numeric || height->type != Object::Numeric ||
        width->ToInt() < 1 || height->ToInt() < 1)
        return OutputBound();
    unsigned __int128 rowBits = static_cast<unsigned __int128>(width->ToInt()) * MostBitsPerPixel(stream, source);
    const unsigned __int128 size = 2 * ((rowBits + 7) / 8 + 1) * static_cast<std::uint64_t>(height->ToInt()) + kAllowance;
    if (size >= kMaxDecodedSize)
        return OutputBound();
    return OutputBound(static_cast<std::uint64_t>(size), true);
}

namespace {

// Decodes FlateDecode and the text filter after it at once.
typedef bool (*InflatedTextDecode)(std::string& data, const Filter::OutputBound& bound, CEL::Errors* damage);

// The decoding of filter `j` of the list, found to be `filter`, together
// with the next one when it is FlateDecode without parameters followed by
// ASCIIHexDecode or ASCII85Decode: text that inflates far is then decoded as
// it is inflated, without holding it beside what it decodes to. Null for
// any other filter.
InflatedTextDecode TextAfterInflation(const ChainFilter& filter, const ConstObjectPtr& parms, const Array& filters,
                                      size_t j, bool strict)
{
    if (filter.matches != IsFilterNameFlate || parms || j + 1 >= filters.Size())
        return nullptr;
    const ConstObjectPtr next = filters[j + 1];
    if (next->type != Object::Name)
        return nullptr;
    if (IsFilterNameASCIIHex(next->text, !strict))
        return Filter::FlateThenASCIIHexDecode;
    if (IsFilterNameASCII85(next->text, !strict))
        return Filter::FlateThenASCII85Decode;
    return nullptr;
}

bool RunFilterChain(Object& stream, const ObjectSource* source, bool strict, PDFVersion version,
                    CEL::Errors* damage)
{
    if (stream.type != Object::Stream)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (stream.text.empty())
        return false;

    const FilterEntries entries = ReadFilterEntries(stream, source);
    if (!entries.filter)
        return false;
    const Array filters = AsList(entries.filter, Object::Name);
    const size_t count = filters.Size();
    ++l_DecodedChains;

    const ConstObjectPtr& parmsResolved = entries.parameters;
    Array parmsList;
    // An empty list, as producers write for a chain without parameters,
    // gives none to any filter.
    if (parmsResolved && !(parmsResolved->type == Object::Array && parmsResolved->array.Size() == 0)) {
        parmsList = AsList(parmsResolved, Object::Dictionary);
    } else {
        for (size_t j = 0; j < count; ++j)
            parmsList.PushBack(ObjectPtr(new Object(nullptr)));
    }
    if (parmsList.Size() != count)
        PDL_THROW(ERR_PDF_SYNTAX);
    const Filter::OutputBound bound = ImageOutputBound(stream, source);

    for (size_t j = 0; j < count; ++j) {
        const ConstObjectPtr name = filters[j];
        if (name->type != Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
        ConstObjectPtr parms = ResolveParameter(parmsList[j], source);
        if (parms->type == Object::Null)
            parms.reset();

        const ChainFilter* found = nullptr;
        for (const ChainFilter& filter : l_ChainFilters) {
            if (filter.matches(name->text, !strict)) {
                found = &filter;
                break;
            }
        }
        if (!found) {
            if (IsFilterNameCrypt(name->text))
                PDL_THROW(ERR_INCONSISTENCY);
            PDL_THROW(ERR_PDF_SYNTAX);
        }
        if (strict && version < found->firstVersion)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        if (const InflatedTextDecode decodeBoth = TextAfterInflation(*found, parms, filters, j, strict)) {
            CEL::Errors errors;
            // False: the inflated text was small, and is decoded next.
            if (decodeBoth(stream.text, bound, damage ? &errors : nullptr)) {
                ResolveParameter(parmsList[j + 1], source);
                ++j;
                if (damage && damage->empty())
                    damage->swap(errors);
            }
            continue;
        }
        if (!damage) {
            found->decode(stream.text, stream, parms, source, strict, version, bound, nullptr);
            continue;
        }
        std::string beforeDamage;
        try {
            found->decode(stream.text, stream, parms, source, strict, version, bound, &beforeDamage);
        } catch (CEL::Errors& errors) {
            if (!IsDamage(errors))
                throw;
            if (damage->empty())
                damage->swap(errors);
            stream.text.swap(beforeDamage);
        }
    }

    stream.dictionary.Erase("Filter");
    stream.dictionary.Erase("DecodeParms");
    stream.dictionary.Erase("DecodeParams");
    return true;
}

} // namespace

bool DecodeFilterChain(Object& stream, const ObjectSource* source, bool strict, PDFVersion version)
{
    return RunFilterChain(stream, source, strict, version, nullptr);
}

bool DecodeFilterChainPartly(Object& stream, const ObjectSource* source, bool strict, PDFVersion version,
                             CEL::Errors& damage)
{
    damage.clear();
    return RunFilterChain(stream, source, strict, version, &damage);
}

} // namespace Filter

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
