#include "pdl/cos/document/SavePart.h"

// Compression of stream data before a stream is written. The policy picks
// the filters from the document's settings, its PDF version and, for image
// XObjects, the image's size, depth and colour space: bilevel gray images get
// CCITT fax or JBIG2, other images JPEG 2000, DCT or Flate, every other stream
// Flate (LZW before PDF 1.2). Each filter applied goes in front of the
// stream's filter list, so the list stays in decoding order.
//
// Images held without loss are not turned lossy behind the caller's back:
// JPEG 2000 at the highest quality is reversible, but DCT always loses
// detail, so DCT is chosen only when the caller asked for a quality below the
// highest.

#include <limits>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterNames.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/JPX.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/cos/save/StreamFilterEntries.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

using StreamFilters::Follow;

} // namespace

Compression Document::SavePart::GetCompression() const
{
    return m_Writer.GetCompression();
}

void Document::SavePart::SetCompression(const Compression& compression)
{
    m_Writer.SetCompression(compression);
}

bool Document::SavePart::EncodeIndirectObject(Object& stream, const ObjectSource* source, bool identity) const
{
    if (stream.text.empty())
        return false;
    if (stream.dictionary.Get("Filter"))
        return false;
    const ObjectSource& resolver = source ? *source : static_cast<const ObjectSource&>(m_Document);
    const PDFVersion version = m_Document.m_Format.Version;
    const FilterType general = version < kPDF12 ? LZW : Flate;
    const Compression& compression = m_Writer.GetCompression();

    const bool image = IsName(Follow(stream.dictionary.Get("Type"), resolver), "XObject") &&
                       IsName(Follow(stream.dictionary.Get("Subtype"), resolver), "Image");
    bool result = false;
    if (!image) {
        if (compression.m_NoStreamCompression == 0)
            result = EncodeIndirectObjectInternal(stream, general, false, 0, 0, 0, std::string());
    } else {
        const StreamFilters::ImageProperties p = StreamFilters::ReadImageProperties(
            stream, resolver, m_Document.m_Strict, version < kPDF15 ? ERR_PDF_UNSUPPORTED_FEATURE : 0);
        if (p.bitsPerComponent == 1 && IsCSNameDeviceGray(p.colorSpace, true)) {
            if (compression.m_NoBilevelCompression == 0)
                result = EncodeIndirectObjectInternal(stream, version < kPDF14 ? CCITTFax : JBIG2, true, p.width,
                                                      p.height, 1, p.colorSpace);
        } else if (compression.m_ImageMode == 0 || compression.m_ImageMode == 1) {
            const bool lossyAllowed = compression.m_ImageMode == 1;
            const bool family = StreamFilters::IsColorFamily(p.colorSpace);
            const std::uint8_t bits = p.bitsPerComponent;
            FilterType filter = general;
            if (lossyAllowed && version >= kPDF15 && !compression.m_ASCII85 &&
                (bits == 4 || bits == 8 || bits == 16) && family)
                filter = JPX;
            else if (lossyAllowed && bits == 8 && family &&
                     compression.m_ImageQuality < Compression::QualityHighest)
                filter = DCT;
            result = EncodeIndirectObjectInternal(stream, filter, true, p.width, p.height, bits, p.colorSpace);
        }
    }

    if (compression.m_ASCII85) {
        const bool encoded = EncodeIndirectObjectInternal(stream, ASCII85, false, 0, 0, 0, std::string());
        result = result && encoded;
    }
    if (identity && m_Document.m_Encryption->GetHandler() && m_Document.m_Encryption->GetVersion() == 4) {
        const bool marked = EncodeIndirectObjectInternal(stream, Crypt, false, 0, 0, 0, std::string());
        result = result && marked;
    }
    return result;
}

bool Document::SavePart::EncodeIndirectObjectInternal(Object& stream, FilterType filter, bool image,
                                                      std::uint32_t width, std::uint32_t height,
                                                      std::uint8_t bitsPerComponent, const std::string& colorSpace,
                                                      bool fastFlate) const
{
    if (stream.type != Object::Stream)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (stream.text.empty())
        return false;

    const PDFVersion version = m_Document.m_Format.Version;
    const char* name = nullptr;
    bool allowed = true;
    switch (filter) {
    case ASCIIHex:
        name = FILTER_NAME_ASCII_HEX;
        break;
    case ASCII85:
        name = FILTER_NAME_ASCII_85;
        break;
    case LZW:
        name = FILTER_NAME_LZW;
        break;
    case Flate:
        name = FILTER_NAME_FLATE;
        allowed = version >= kPDF12;
        break;
    case RunLength:
        name = FILTER_NAME_RUN_LENGTH;
        break;
    case CCITTFax:
        name = FILTER_NAME_CCITT_FAX;
        allowed = image;
        break;
    case JBIG2:
        name = FILTER_NAME_JBIG2;
        allowed = version >= kPDF14 && image;
        break;
    case DCT:
        name = FILTER_NAME_DCT;
        allowed = image;
        break;
    case JPX:
        name = FILTER_NAME_JPX;
        allowed = version >= kPDF15 && image;
        break;
    case Crypt:
        name = FILTER_NAME_CRYPT;
        allowed =
            version >= kPDF15 && m_Document.m_Encryption->GetHandler() && m_Document.m_Encryption->GetVersion() == 4;
        break;
    default:
        allowed = false;
    }
    if (!allowed)
        PDL_THROW(ERR_INCONSISTENCY);

    // The existing filter entries are checked before the data changes, so
    // that a failure never leaves encoded data under the old filter list.
    StreamFilters::CheckFilterEntries(stream, m_Document);

    ObjectPtr parms;
    std::string& data = stream.text;
    switch (filter) {
    case ASCIIHex:
        Filter::ASCIIHexEncode(data);
        break;
    case ASCII85:
        Filter::ASCII85Encode(data);
        break;
    case LZW:
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::LZWEncode(data);
        break;
    case Flate:
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::FlateEncode(data, fastFlate ? Filter::FlateLevel::Fast : Filter::FlateLevel::Default);
        break;
    case RunLength:
        Filter::RunLengthEncode(data);
        break;
    case CCITTFax:
        Filter::CCITTFaxEncode(data, parms, width, height, bitsPerComponent);
        break;
    case JBIG2:
        Filter::JBIG2Encode(data, parms, width, height, bitsPerComponent);
        break;
    case DCT:
        Filter::DCTEncode(data, parms, width, height, bitsPerComponent, colorSpace,
                          m_Writer.GetCompression().m_ImageQuality);
        break;
    case JPX:
        Filter::JPXEncode(data, stream, width, height, bitsPerComponent, colorSpace,
                          m_Writer.GetCompression().m_ImageQuality);
        break;
    case Crypt:
        parms.reset(new Object());
        parms->MakeDictionary();
        parms->dictionary.Set("Name", ObjectPtr(new Object(std::string("Identity"), true)));
        break;
    }

    StreamFilters::RecordFilter(stream, name, parms, m_Document);
    return true;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
