/*
 * Encodes a stream object in place: its text is replaced and its dictionary gains the matching
 * "Filter" and "DecodeParms" entries. EncodeIndirectObject makes the choice, with helpers that
 * read and check the image entries, and EncodeIndirectObjectInternal carries out one filter per
 * call. Up to three such calls follow one another, for compression, ASCII85 and Crypt, each
 * working on the bytes and the filter list that the one before it left. Both methods are const:
 * they read the document's settings, version and encryption and change the stream alone.
 */
#include "pdl/cos/Document.h"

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
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterNames.h"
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

// PDFVersion holds the minor number of PDF 1.x. These are the lowest versions accepted below for
// Flate (1.2), JBIG2 (1.4), and JPX, Crypt and 16-bit samples (1.5).
const PDFVersion kPDF12 = 2;
const PDFVersion kPDF14 = 4;
const PDFVersion kPDF15 = 5;
const char kPatternName[] = "Pattern";
const char kDeviceGrayShort[] = "G";

ObjectPtr NewName(const std::string& name)
{
    return ObjectPtr(new Object(name, true));
}

// A null value, as a missing entry gives, counts as no match, so a lookup can be passed in
// unchecked.
bool IsName(const ConstObjectPtr& value, const char* text)
{
    return value && value->type == Object::Name && value->text == text;
}

// The value with one reference followed through the source.
ConstObjectPtr Follow(const ConstObjectPtr& value, const ObjectSource& source)
{
    // Just one step is taken: if the object read is again a reference, it is returned as it is and
    // fails the callers' type checks.
    if (value && value->type == Object::Reference)
        return source.ReadIndirectObject(value->id);
    return value;
}

// An image entry under its full key, else under its abbreviation.
ConstObjectPtr ImageEntry(const Object& stream, const char* key, const char* abbreviation, const ObjectSource& source)
{
    // The full key wins when both are present: "Width" 20 beside "W" 10 gives 20. The abbreviation
    // is not tried when the full key holds a reference that leads to nothing.
    ConstObjectPtr value = stream.dictionary.Get(key);
    if (!value)
        value = stream.dictionary.Get(abbreviation);
    return Follow(value, source);
}

// Width or height: a number from 0 to the largest 32-bit value.
std::uint32_t ImageSize(const ConstObjectPtr& value)
{
    if (!value || value->type != Object::Numeric)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    // Held in 64 bits so that the range is checked before narrowing: 4294967296 would otherwise
    // become 0. A size of 0 passes.
    const std::int64_t size = value->ToInt();
    if (size < 0 || size > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()))
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    return static_cast<std::uint32_t>(size);
}

struct ImageProperties {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool mask = false;
    std::uint8_t bitsPerComponent = 0;
    // The name of the family alone, without its parameters; it stays empty for a mask that has no
    // colour space entry.
    std::string colorSpace;
};

// Checks every property before anything changes; only a mask's DeviceGray
// colour space is removed, as the mask carries no colour of its own.
ImageProperties ReadImageProperties(Object& stream, const ObjectSource& source, PDFVersion version, bool strict)
{
    ImageProperties image;
    image.width = ImageSize(ImageEntry(stream, "Width", "W", source));
    image.height = ImageSize(ImageEntry(stream, "Height", "H", source));

    // Read ahead of depth and colour space, because it decides whether those two may be missing.
    const ConstObjectPtr mask = ImageEntry(stream, "ImageMask", "IM", source);
    if (mask) {
        if (mask->type != Object::Boolean)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.mask = mask->ToBoolean();
    }

    const ConstObjectPtr bits = ImageEntry(stream, "BitsPerComponent", "BPC", source);
    // Only a mask may leave the depth out, since its samples are one bit each by definition.
    if (!bits) {
        if (!image.mask)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.bitsPerComponent = 1;
    } else {
        if (bits->type != Object::Numeric)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        const std::int64_t value = bits->ToInt();
        // Tested before the list of valid depths, which includes 16: a 16-bit image in PDF 1.4 is
        // thus reported as an unsupported feature, not as damage.
        if (value == 16 && version < kPDF15)
            PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
        if (value != 1 && value != 2 && value != 4 && value != 8 && value != 16)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.bitsPerComponent = static_cast<std::uint8_t>(value);
    }

    const ConstObjectPtr space = ImageEntry(stream, "ColorSpace", "CS", source);
    if (!space) {
        if (!image.mask)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    } else if (space->type == Object::Name) {
        image.colorSpace = space->text;
    } else if (space->type == Object::Array) {
        if (space->array.Empty())
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        // An array such as [/ICCBased 12 0 R] yields "ICCBased"; the elements after the first are
        // not looked at. The family name may itself be given by reference.
        const ConstObjectPtr family = Follow(space->array[0], source);
        if (!family || family->type != Object::Name)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.colorSpace = family->text;
    } else {
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }

    if (!image.mask) {
        // "Pattern" is a colour space name, but image samples cannot be expressed in it, so it is
        // refused separately.
        if (!IsCSName(image.colorSpace, true) || image.colorSpace == kPatternName)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    } else if (space) {
        // A strict document refuses a colour space of any kind on a mask; a lenient one accepts
        // DeviceGray and nothing else.
        if (strict || !IsCSNameDeviceGray(image.colorSpace, true))
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        stream.dictionary.Erase("ColorSpace");
        stream.dictionary.Erase("CS");
        // The entry is gone from the dictionary, but the result keeps a gray name so that a 1-bit
        // mask still takes the bilevel path in EncodeIndirectObject.
        image.colorSpace = kDeviceGrayShort;
    }
    return image;
}

// Gates the lossy filters: an image whose family is none of these three keeps the general filter
// at every quality setting.
bool IsColorFamily(const std::string& name)
{
    return IsCSNameGray(name, true) || IsCSNameRGB(name, true) || IsCSNameCMYK(name, true);
}

} // namespace

Compression Document::GetCompression() const
{
    return m_Compression;
}

void Document::SetCompression(const Compression& compression)
{
    // Takes effect for streams encoded from now on; one that already has a "Filter" entry is left
    // alone by EncodeIndirectObject.
    m_Compression = compression;
}

bool Document::EncodeIndirectObject(Object& stream, const ObjectSource* source, bool identity) const
{
    if (stream.text.empty())
        return false;
    // Data that is already encoded is not encoded again, and gets no ASCII85 or Crypt step either.
    // A filter list found by the later steps of this call therefore stems from its earlier steps.
    if (stream.dictionary.Get("Filter"))
        return false;
    // References in the stream's dictionary are resolved through the caller's source, or through
    // this document when none is given.
    const ObjectSource& resolver = source ? *source : static_cast<const ObjectSource&>(*this);
    const PDFVersion version = m_Format.Version;
    const FilterType general = version < kPDF12 ? LZW : Flate;

    const bool image = IsName(Follow(stream.dictionary.Get("Type"), resolver), "XObject") &&
                       IsName(Follow(stream.dictionary.Get("Subtype"), resolver), "Image");
    bool result = false;
    if (!image) {
        if (m_Compression.m_NoStreamCompression == 0)
            result = EncodeIndirectObjectInternal(stream, general, false, 0, 0, 0, std::string());
    } else {
        // The properties are read before the settings are consulted, so a damaged image entry
        // throws even when image compression is turned off.
        const ImageProperties p = ReadImageProperties(stream, resolver, version, m_Strict);
        if (p.bitsPerComponent == 1 && IsCSNameDeviceGray(p.colorSpace, true)) {
            if (m_Compression.m_NoBilevelCompression == 0)
                result = EncodeIndirectObjectInternal(stream, version < kPDF14 ? CCITTFax : JBIG2, true, p.width,
                                                      p.height, 1, p.colorSpace);
        } else if (m_Compression.m_ImageMode == 0 || m_Compression.m_ImageMode == 1) {
            // Mode 0 keeps to the general filter, mode 1 also admits JPX and DCT, and with any
            // other mode these images are not compressed.
            const bool lossyAllowed = m_Compression.m_ImageMode == 1;
            const bool family = IsColorFamily(p.colorSpace);
            const std::uint8_t bits = p.bitsPerComponent;
            FilterType filter = general;
            // For example, an 8-bit RGB image in PDF 1.6 with mode 1 gets JPX at any quality. With
            // ASCII85 on it gets DCT below the highest quality and Flate at the highest. A 2-bit
            // image gets Flate in each case.
            if (lossyAllowed && version >= kPDF15 && !m_Compression.m_ASCII85 &&
                (bits == 4 || bits == 8 || bits == 16) && family)
                filter = JPX;
            else if (lossyAllowed && bits == 8 && family &&
                     m_Compression.m_ImageQuality < Compression::QualityHighest)
                filter = DCT;
            result = EncodeIndirectObjectInternal(stream, filter, true, p.width, p.height, bits, p.colorSpace);
        }
    }

    // Has to follow compression: it turns the compressed bytes into text, and a decoder must undo
    // it first.
    if (m_Compression.m_ASCII85) {
        const bool encoded = EncodeIndirectObjectInternal(stream, ASCII85, false, 0, 0, 0, std::string());
        result = result && encoded;
    }
    // Comes last so that Crypt heads the filter list.
    if (identity && m_Encryption.GetHandler() && m_Encryption.GetVersion() == 4) {
        const bool marked = EncodeIndirectObjectInternal(stream, Crypt, false, 0, 0, 0, std::string());
        result = result && marked;
    }
    return result;
}

bool Document::EncodeIndirectObjectInternal(Object& stream, FilterType filter, bool image, std::uint32_t width,
                                            std::uint32_t height, std::uint8_t bitsPerComponent,
                                            const std::string& colorSpace) const
{
    if (stream.type != Object::Stream)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (stream.text.empty())
        return false;

    const PDFVersion version = m_Format.Version;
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
        allowed = version >= kPDF15 && m_Encryption.GetHandler() && m_Encryption.GetVersion() == 4;
        break;
    default:
        allowed = false;
    }
    // Stops before the data or the dictionary is touched. Past this point the name is set, since
    // every case that leaves it null also clears the flag.
    if (!allowed)
        PDL_THROW(ERR_INCONSISTENCY);

    // The existing filter entries are checked before the data changes, so
    // that a failure never leaves encoded data under the old filter list.
    const ObjectPtr oldFilter = stream.dictionary.Get("Filter");
    const ObjectPtr oldParms = stream.dictionary.Get("DecodeParms");
    if (oldFilter) {
        if (oldFilter->type == Object::Name) {
            if (oldParms && oldParms->type != Object::Dictionary && oldParms->type != Object::Null)
                PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        } else if (oldFilter->type == Object::Array) {
            // The two arrays are matched by index, so lists of different lengths could not be
            // extended without pairing a filter with the wrong parameters.
            if (oldParms && (oldParms->type != Object::Array || oldParms->array.Size() != oldFilter->array.Size()))
                PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        } else {
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        }
    }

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
        // The predictor has to run before the compressor, as a decoder decompresses first and then
        // undoes the prediction described in the parameters.
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::LZWEncode(data);
        break;
    case Flate:
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::FlateEncode(data);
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
        Filter::DCTEncode(data, parms, width, height, bitsPerComponent, colorSpace, m_Compression.m_ImageQuality);
        break;
    case JPX:
        Filter::JPXEncode(data, stream, width, height, bitsPerComponent, colorSpace, m_Compression.m_ImageQuality);
        break;
    case Crypt:
        // The data stays unchanged here: the Identity crypt filter passes bytes through as they
        // are.
        parms.reset(new Object());
        parms->MakeDictionary();
        parms->dictionary.Set("Name", NewName("Identity"));
        break;
    }

    // A filter without parameters gets a null object, which holds its place when the entry becomes
    // a list.
    if (!parms)
        parms.reset(new Object(nullptr));
    else if (parms->type != Object::Dictionary)
        PDL_THROW(ERR_INCONSISTENCY);

    // With no filter present, a leftover "DecodeParms" describes nothing and is replaced
    // unchecked.
    if (!oldFilter) {
        stream.dictionary.Set("Filter", NewName(name));
        stream.dictionary.Set("DecodeParms", parms);
    } else if (oldFilter->type == Object::Name) {
        // A second filter turns both single entries into arrays, newest first: Flate followed by
        // ASCII85 gives [ASCII85 Flate], and a later Crypt gives [Crypt ASCII85 Flate].
        ObjectPtr filters(new Object());
        filters->MakeArray();
        filters->array.PushBack(NewName(name));
        filters->array.PushBack(oldFilter);
        ObjectPtr parmsList(new Object());
        parmsList->MakeArray();
        parmsList->array.PushBack(parms);
        parmsList->array.PushBack(oldParms ? oldParms : ObjectPtr(new Object(nullptr)));
        stream.dictionary.Set("Filter", filters);
        stream.dictionary.Set("DecodeParms", parmsList);
    } else if (oldParms) {
        // Both arrays already belong to the dictionary, so they are extended in place and need no
        // Set.
        oldFilter->array.Insert(0, NewName(name));
        oldParms->array.Insert(0, parms);
    } else {
        ObjectPtr parmsList(new Object());
        parmsList->MakeArray();
        parmsList->array.Reserve(oldFilter->array.Size() + 1);
        parmsList->array.PushBack(parms);
        // One null for each older filter: two filters give a list of three with the new parameters
        // in front. The new name must be inserted after this loop, or the size would count it and
        // add one null too many.
        for (std::size_t i = 0; i < oldFilter->array.Size(); ++i)
            parmsList->array.PushBack(ObjectPtr(new Object(nullptr)));
        oldFilter->array.Insert(0, NewName(name));
        stream.dictionary.Set("DecodeParms", parmsList);
    }
    return true;
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
