#include "pdl/cos/filters/FilterChain.h"

#include <atomic>
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Document.h"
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
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// One filter the chain knows: its name test, the first version that has it
// (checked in strict documents only) and its decoding call. `data` is the
// stream's own data; `parms` is empty when the filter has no parameters.
struct ChainFilter {
    bool (*matches)(const std::string& name, bool abbreviationsAllowed);
    PDFVersion firstVersion;
    void (*decode)(std::string& data, Object& stream, const ConstObjectPtr& parms, const Document* document);
};

// Tested in this order; a filter that is not listed is an unknown name.
const ChainFilter l_ChainFilters[] = {
    {IsFilterNameASCIIHex, 0,
     [](std::string& data, Object&, const ConstObjectPtr&, const Document*) { Filter::ASCIIHexDecode(data); }},
    {IsFilterNameASCII85, 0,
     [](std::string& data, Object&, const ConstObjectPtr&, const Document*) { Filter::ASCII85Decode(data); }},
    {IsFilterNameLZW, 0,
     [](std::string& data, Object&, const ConstObjectPtr& parms, const Document* document) {
         Filter::LZWDecode(data, parms, document);
         Filter::PredictorDecode(data, parms, document);
     }},
    {IsFilterNameFlate, 2,
     [](std::string& data, Object&, const ConstObjectPtr& parms, const Document* document) {
         Filter::FlateDecode(data);
         Filter::PredictorDecode(data, parms, document);
     }},
    {IsFilterNameRunLength, 0,
     [](std::string& data, Object&, const ConstObjectPtr&, const Document*) { Filter::RunLengthDecode(data); }},
    {IsFilterNameCCITTFax, 0,
     [](std::string& data, Object& stream, const ConstObjectPtr& parms, const Document* document) {
         Filter::CCITTFaxDecode(data, stream, parms, document);
     }},
    {[](const std::string& name, bool) { return IsFilterNameJBIG2(name); }, 4,
     [](std::string& data, Object&, const ConstObjectPtr& parms, const Document* document) {
         Filter::JBIG2Decode(data, parms, document);
     }},
    {IsFilterNameDCT, 0,
     [](std::string& data, Object& stream, const ConstObjectPtr& parms, const Document* document) {
         Filter::DCTDecode(data, stream, parms, document);
     }},
    {[](const std::string& name, bool) { return IsFilterNameJPX(name); }, 5,
     [](std::string& data, Object& stream, const ConstObjectPtr&, const Document* document) {
         Filter::JPXDecode(data, stream, document);
     }},
};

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

bool DecodeFilterChain(Object& stream, const Document* document, bool strict, PDFVersion version)
{
    if (stream.type != Object::Stream)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (stream.text.empty())
        return false;

    const ConstObjectPtr filterValue = ResolveParameter(stream.dictionary.Get("Filter"), document);
    if (!filterValue)
        return false;
    const Array filters = AsList(filterValue, Object::Name);
    const size_t count = filters.Size();
    ++l_DecodedChains;

    ConstObjectPtr parmsValue = stream.dictionary.Get("DecodeParms");
    if (!parmsValue)
        parmsValue = stream.dictionary.Get("DecodeParams");
    Array parmsList;
    if (parmsValue) {
        parmsList = AsList(ResolveParameter(parmsValue, document), Object::Dictionary);
    } else {
        for (size_t j = 0; j < count; ++j)
            parmsList.PushBack(ObjectPtr(new Object(nullptr)));
    }
    if (parmsList.Size() != count)
        PDL_THROW(ERR_PDF_SYNTAX);

    for (size_t j = 0; j < count; ++j) {
        const ConstObjectPtr name = filters[j];
        if (name->type != Object::Name)
            PDL_THROW(ERR_PDF_SYNTAX);
        ConstObjectPtr parms = ResolveParameter(parmsList[j], document);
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
        found->decode(stream.text, stream, parms, document);
    }

    stream.dictionary.Erase("Filter");
    stream.dictionary.Erase("DecodeParms");
    stream.dictionary.Erase("DecodeParams");
    return true;
}

} // namespace Filter

bool Document::DecodeIndirectObject(Object& stream) const
{
    return Filter::DecodeFilterChain(stream, this, m_Strict, m_Format.Version);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
