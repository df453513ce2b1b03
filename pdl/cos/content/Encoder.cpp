/*
 * Compresses the data of inline images that arrive without a filter and records how to undo it.
 * Consume copies the operator, reads the image's size, bits and colour space through
 * ReadProperties, picks at most one compression from them and the settings, and calls Encode for
 * it, then again for ASCII85 if that is wanted. Each Encode call changes the data first and then
 * puts its filter and parameters in front of those already recorded, so the order of calls is the
 * reverse of the decoding order. The target sees the copy once every step has succeeded.
 */
#include "pdl/cos/content/Encoder.h"

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/DCT.h"
#include "pdl/cos/filters/FilterNames.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/LZW.h"
#include "pdl/cos/filters/Predictor.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

namespace {

const PDFVersion kPDF11 = 1;

ObjectPtr NullObject() { return ObjectPtr(new Object(nullptr)); }

ObjectPtr NewArray()
{
    ObjectPtr array(new Object());
    array->MakeArray();
    return array;
}

void CheckImageOperands(const Operator& op)
{
    if (op.Operands.size() != 2 || !op.Operands[0] || op.Operands[0]->type != Object::Dictionary ||
        !op.Operands[1] || op.Operands[1]->type != Object::String)
        PDL_THROW(ERR_WRONG_PARAM);
}

// A size entry: numeric and not negative.
std::uint32_t ReadSize(const Dictionary& image, const char* full, const char* abbreviation)
{
    const ConstObjectPtr value = image.GetAny(full, abbreviation, "");
    if (!value || value->type != Object::Numeric)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    const std::int64_t size = value->ToInt();
    if (size < 0)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    return static_cast<std::uint32_t>(size);
}

struct ImageProperties {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t bits = 0;
    // The family name, or empty for a mask or a colour space named in the
    // resources (whose family is not known here).
    std::string colorSpace;
};

// Runs for each unfiltered image with data, even under settings that compress nothing, so a
// malformed dictionary fails there too. The mask flag is read first because it decides whether the
// bits may be missing and whether a colour space is required or forbidden.
ImageProperties ReadProperties(const Dictionary& image, PDFVersion version)
{
    ImageProperties properties;
    properties.width = ReadSize(image, "Width", "W");
    properties.height = ReadSize(image, "Height", "H");
    const ConstObjectPtr maskEntry = image.GetAny("ImageMask", "IM", "");
    if (maskEntry && maskEntry->type != Object::Boolean)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    const bool mask = maskEntry && maskEntry->ToBoolean();

    const ConstObjectPtr bits = image.GetAny("BitsPerComponent", "BPC", "");
    if (bits) {
        if (bits->type != Object::Numeric)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        const std::int64_t value = bits->ToInt();
        // 16 is a valid depth that versions below 5 do not know yet, so it gets its own error
        // before the general test, which accepts it.
        if (value == 16 && version < 5)
            PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
        if (value != 1 && value != 2 && value != 4 && value != 8 && value != 16)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        properties.bits = static_cast<std::uint8_t>(value);
    } else if (mask) {
        properties.bits = 1;
    } else {
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }

    const ConstObjectPtr space = image.GetAny("ColorSpace", "CS", "");
    if (!space) {
        if (!mask)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        return properties;
    }
    if (mask)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    std::string name;
    if (space->type == Object::Name) {
        name = space->text;
    } else if (space->type == Object::Array) {
        // In an array the family is the first element, as in an Indexed space; an empty array is
        // refused before element 0 is read.
        if (space->array.Empty() || space->array[0]->type != Object::Name)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        name = space->array[0]->text;
    } else {
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }
    // A name that is no family names a colour space of the resources, which
    // is legal in a page's content: its family stays unknown, so the image
    // is compressed losslessly.
    if (IsCSName(name, true))
        properties.colorSpace = name;
    return properties;
}

} // namespace

Encoder::Encoder(PDFVersion version, const Compression& settings, Consumer& target)
    : Version(version), Settings(settings), Target(target)
{
}

bool Encoder::Consume(const Operator& op)
{
    if (op.Name != kInlineImageName)
        return Target.Consume(op);
    CheckImageOperands(op);
    const Dictionary& original = op.Operands[0]->dictionary;
    // These images go on before ReadProperties runs, so their size, bits and colour-space entries
    // are not checked.
    if (op.Operands[1]->text.empty() || original.Get("F") || original.Get("Filter"))
        return Target.Consume(op);

    Operator copy(op);
    const ImageProperties image = ReadProperties(copy.Operands[0]->dictionary, Version);
    const std::string& space = image.colorSpace;
    // Mode 1 allows DCT but counts here too: an image that DCT does not take, say 4-bit gray,
    // falls through to the lossless filter. Under modes other than 0 and 1, the only compression
    // left is CCITT for 1-bit gray.
    const bool lossless = Settings.m_ImageMode == 0 || Settings.m_ImageMode == 1;
    const FilterType losslessFilter = Version <= kPDF11 ? FilterType::LZW : FilterType::Flate;
    // Bilevel gray is settled in this branch: with its compression switched off it stays as it is
    // and does not go on to the lossless branch.
    if (image.bits == 1 && IsCSNameDeviceGray(space, true)) {
        if (Settings.m_NoBilevelCompression == 0)
            Encode(copy, FilterType::CCITTFax, true, image.width, image.height, 1, space);
    } else if (image.bits == 8 && Settings.m_ImageMode == 1 &&
               (IsCSNameGray(space, true) || IsCSNameRGB(space, true) || IsCSNameCMYK(space, true))) {
        Encode(copy, FilterType::DCT, true, image.width, image.height, 8, space);
    } else if (lossless) {
        Encode(copy, losslessFilter, true, image.width, image.height, image.bits, space);
    }
    // Comes last so that the text encoding is the outermost: a DCT image ends up with the filters
    // ASCII85, DCT and, beside them, null and DCT's own parameters or null.
    if (Settings.m_ASCII85)
        Encode(copy, FilterType::ASCII85, false, 0, 0, 0, std::string());
    return Target.Consume(copy);
}

void Encoder::Encode(Operator& op, FilterType filter, bool image, std::uint32_t width, std::uint32_t height,
                     std::uint8_t bitsPerComponent, const std::string& colorSpace) const
{
    CheckImageOperands(op);
    std::string& data = op.Operands[1]->text;
    if (data.empty())
        return;

    // Left for the encoders that take it to fill. If it is still empty after the switch, a null
    // object stands in for it, which keeps the parameter list as long as the filter list.
    ObjectPtr parms;
    const char* name = nullptr;
    switch (filter) {
    case FilterType::ASCIIHex:
        Filter::ASCIIHexEncode(data);
        name = FILTER_NAME_ASCII_HEX_SHORT;
        break;
    case FilterType::ASCII85:
        Filter::ASCII85Encode(data);
        name = FILTER_NAME_ASCII_85_SHORT;
        break;
    case FilterType::LZW:
        // The predictor has to work on the samples before they are compressed. Data that are not
        // samples have no width or depth for it to go by and skip it.
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::LZWEncode(data);
        name = FILTER_NAME_LZW_SHORT;
        break;
    case FilterType::Flate:
        // Consume picks LZW for these versions, so this concerns direct callers of Encode.
        if (Version <= kPDF11)
            PDL_THROW(ERR_PDF_UNSUPPORTED_FEATURE);
        if (image)
            Filter::PredictorEncode(data, parms, width, height, bitsPerComponent);
        Filter::FlateEncode(data);
        name = FILTER_NAME_FLATE_SHORT;
        break;
    case FilterType::RunLength:
        Filter::RunLengthEncode(data);
        name = FILTER_NAME_RUN_LENGTH_SHORT;
        break;
    case FilterType::CCITTFax:
        if (!image)
            PDL_THROW(ERR_INCONSISTENCY);
        Filter::CCITTFaxEncode(data, parms, width, height, bitsPerComponent);
        name = FILTER_NAME_CCITT_FAX_SHORT;
        break;
    case FilterType::DCT:
        if (!image)
            PDL_THROW(ERR_INCONSISTENCY);
        Filter::DCTEncode(data, parms, width, height, bitsPerComponent, colorSpace, Settings.m_ImageQuality);
        name = FILTER_NAME_DCT_SHORT;
        break;
    default:
        PDL_THROW(ERR_WRONG_PARAM);
    }
    if (parms && parms->type != Object::Dictionary)
        PDL_THROW(ERR_INCONSISTENCY);
    const ObjectPtr newName(new Object(std::string(name), true));
    const ObjectPtr newParms = parms ? parms : NullObject();

    Dictionary& dictionary = op.Operands[0]->dictionary;
    // The new filter is recorded under the short key, so an older one has to move there first;
    // otherwise it would be missing from the list built below.
    if (!dictionary.Get("F")) {
        if (const ObjectPtr full = dictionary.Get("Filter")) {
            dictionary.Erase("Filter");
            dictionary.Set("F", full);
        }
    }
    if (!dictionary.Get("DP")) {
        for (const char* key : {"DecodeParms", "DecodeParams"}) {
            if (const ObjectPtr full = dictionary.Get(key)) {
                dictionary.Erase(key);
                dictionary.Set("DP", full);
                break;
            }
        }
    }

    const ObjectPtr filters = dictionary.Get("F");
    ObjectPtr oldParms = dictionary.Get("DP");
    // An empty list gives no parameters to any filter.
    if (oldParms && oldParms->type == Object::Array && oldParms->array.Size() == 0) {
        // From here on the entry counts as absent, which fits each form of the filter entry
        // handled below.
        dictionary.Erase("DP");
        oldParms.reset();
    }
    if (!filters) {
        if (oldParms)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        dictionary.Set("F", newName);
        dictionary.Set("DP", newParms);
    } else if (filters->type == Object::Name) {
        if (oldParms && oldParms->type != Object::Dictionary && oldParms->type != Object::Null)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        // A single filter and its parameters become two lists: Flate with parameters P, wrapped in
        // ASCII85, gives the filters ASCII85, Flate and the parameters null, P.
        const ObjectPtr nameList = NewArray();
        nameList->array.PushBack(newName);
        nameList->array.PushBack(filters);
        const ObjectPtr parmList = NewArray();
        parmList->array.PushBack(newParms);
        parmList->array.PushBack(oldParms ? oldParms : NullObject());
        dictionary.Set("F", nameList);
        dictionary.Set("DP", parmList);
    } else if (filters->type == Object::Array) {
        ObjectPtr parmList = oldParms;
        // Without parameters, one null per old filter has to come first: two filters give two
        // nulls, and the inserts below make both lists three long.
        if (!parmList) {
            parmList = NewArray();
            for (std::size_t i = 0; i < filters->array.Size(); ++i)
                parmList->array.PushBack(NullObject());
            dictionary.Set("DP", parmList);
        } else if (parmList->type != Object::Array || parmList->array.Size() != filters->array.Size()) {
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        }
        // Inserting at index 0 in both lists keeps each filter beside its parameters and puts the
        // newest encoding where decoding starts.
        filters->array.Insert(0, newName);
        parmList->array.Insert(0, newParms);
    } else {
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }
}

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
