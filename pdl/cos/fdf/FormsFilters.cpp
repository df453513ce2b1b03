#include "pdl/cos/fdf/Forms.h"

// Stream data of an FDF file: compression before a stream is written, by the
// file's compression settings (bilevel gray images CCITT fax, 8-bit gray,
// RGB and CMYK images DCT when lossy compression is allowed, everything else
// Flate), and decoding of a stream read from the file through its filter
// chain. Both work on a copy of the object, which is replaced only when every
// step succeeded, so a failure never leaves data and filter entries apart.

#include "pdl/ErrorCodes.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/filters/FilterNames.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/cos/save/StreamFilterEntries.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// /Type or /Subtype as a name; a reference that cannot be followed counts as
// no entry.
ConstObjectPtr TypeEntry(const Object& stream, const char* key, const ObjectSource& source)
{
    try {
        return StreamFilters::Follow(stream.dictionary.Get(key), source);
    } catch (const CEL::Errors&) {
        return ConstObjectPtr();
    }
}

} // namespace

bool Forms::EncodeIndirectObject(Object& object, const ObjectSource* source) const
{
    if (object.text.empty() || object.dictionary.Get("Filter"))
        return false;
    const ObjectSource& resolver = source ? *source : static_cast<const ObjectSource&>(*this);
    Object work(object);
    const bool image = StreamFilters::IsName(TypeEntry(work, "Type", resolver), "XObject") &&
                       StreamFilters::IsName(TypeEntry(work, "Subtype", resolver), "Image");
    bool result = false;
    if (!image) {
        if (m_Compression.m_NoStreamCompression == 0)
            result = EncodeIndirectObjectInternal(work, FT_FLATE, false, 0, 0, 0, std::string());
    } else {
        const StreamFilters::ImageProperties p =
            StreamFilters::ReadImageProperties(work, resolver, m_Strict, ERR_PDF_OBJECT_DAMAGED);
        if (p.bitsPerComponent == 1 && IsCSNameDeviceGray(p.colorSpace, true)) {
            if (m_Compression.m_NoBilevelCompression == 0)
                result = EncodeIndirectObjectInternal(work, FT_CCITT_FAX, true, p.width, p.height, 1, p.colorSpace);
        } else if (m_Compression.m_ImageMode == 1 && p.bitsPerComponent == 8 &&
                   StreamFilters::IsColorFamily(p.colorSpace)) {
            result = EncodeIndirectObjectInternal(work, FT_DCT, true, p.width, p.height, 8, p.colorSpace);
        } else if (m_Compression.m_ImageMode == 0 || m_Compression.m_ImageMode == 1) {
            result = EncodeIndirectObjectInternal(work, FT_FLATE, true, p.width, p.height, p.bitsPerComponent,
                                                  p.colorSpace);
        }
    }
    if (m_Compression.m_ASCII85)
        EncodeIndirectObjectInternal(work, FT_ASCII_85, false, 0, 0, 0, std::string());
    object = work;
    return result;
}

bool Forms::EncodeIndirectObjectInternal(Object& object, FilterType filter, bool image, std::uint32_t width,
                                         std::uint32_t height, std::uint8_t bitsPerComponent,
                                         const std::string& colorSpace) const
{
    if (object.type != Object::Stream)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (object.text.empty())
        return false;
    if ((filter == FT_CCITT_FAX || filter == FT_DCT) && !image)
        PDL_THROW(ERR_INCONSISTENCY);
    StreamFilters::CheckFilterEntries(object, *this);

    std::string data(object.text);
    ObjectPtr parms;
    const char* name = nullptr;
    switch (filter) {
    case FT_ASCII_HEX:
        Filter::ASCIIHexEncode(data);
        name = FILTER_NAME_ASCII_HEX;
        break;
    case FT_ASCII_85:
        Filter::ASCII85Encode(data);
        name = FILTER_NAME_ASCII_85;
        break;
    case FT_LZW:
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::LZWEncode(data);
        name = FILTER_NAME_LZW;
        break;
    case FT_FLATE:
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::FlateEncode(data);
        name = FILTER_NAME_FLATE;
        break;
    case FT_RUN_LENGTH:
        Filter::RunLengthEncode(data);
        name = FILTER_NAME_RUN_LENGTH;
        break;
    case FT_CCITT_FAX:
        Filter::CCITTFaxEncode(data, parms, width, height, bitsPerComponent);
        name = FILTER_NAME_CCITT_FAX;
        break;
    case FT_DCT:
        Filter::DCTEncode(data, parms, width, height, bitsPerComponent, colorSpace, m_Compression.m_ImageQuality);
        name = FILTER_NAME_DCT;
        break;
    default:
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(filter));
    }

    Object work(object);
    work.text.swap(data);
    StreamFilters::RecordFilter(work, name, parms, *this);
    object = work;
    return true;
}

bool Forms::DecodeIndirectObject(Object& object) const
{
    if (object.type != Object::Stream)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (object.text.empty() || !object.dictionary.Get("Filter"))
        return false;
    // The decoders of JBIG2 and JPEG 2000 data are not offered for FDF
    // streams: those names are refused like unknown ones, before anything
    // is decoded.
    const ConstObjectPtr filters = ReadFilterList(object, this);
    const auto refused = [](const ConstObjectPtr& name) {
        return name && name->type == Object::Name && (IsFilterNameJBIG2(name->text) || IsFilterNameJPX(name->text));
    };
    if (refused(filters))
        PDL_THROW(ERR_PDF_SYNTAX);
    if (filters->type == Object::Array) {
        for (size_t j = 0; j < filters->array.Size(); ++j) {
            const ConstObjectPtr name = filters->array[j];
            if (name->type != Object::Name || IsFilterNameCrypt(name->text))
                break;
            if (refused(name))
                PDL_THROW(ERR_PDF_SYNTAX);
        }
    }
    Object work(object);
    const bool decoded = Filter::DecodeFilterChain(work, this, m_Strict, kPDF12);
    object = work;
    return decoded;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
