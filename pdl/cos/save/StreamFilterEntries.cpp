/*
 * Reads and checks the dictionary entries that matter when a stream gets a further filter: an
 * image's properties, and the existing filters with their parameters. Values may be references,
 * which are resolved through the object source before their type is tested. CheckFilterEntries has
 * to accept a stream before RecordFilter changes it, because RecordFilter takes any filter entry
 * that is not a name for an array and walks both lists with one index. Both look at the parameters
 * through the same helper, so they agree on when there are none.
 */
#include "pdl/cos/save/StreamFilterEntries.h"

#include <limits>

#include "pdl/ErrorCodes.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/FilterEntries.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectSource.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace StreamFilters {

namespace {

const char kPatternName[] = "Pattern";
// Stands for DeviceGray as the colour space reported for a mask whose own entry was removed.
const char kDeviceGrayShort[] = "G";

// The flag makes the object a name; Finish in ObjectWriter.cpp builds /Type the same way.
ObjectPtr NewName(const std::string& name)
{
    return ObjectPtr(new Object(name, true));
}

// The stream's decode parameters; an empty list, which gives no parameters
// to any filter, counts as none.
ConstObjectPtr ListedParameters(const FilterEntries& entries)
{
    // Without this, an empty list beside a filter name would be refused as the wrong type, and
    // beside an array of two filters as the wrong length.
    const ConstObjectPtr& parms = entries.parameters;
    return parms && parms->type == Object::Array && parms->array.Size() == 0 ? ConstObjectPtr() : parms;
}

// The value must not be null, as it is dereferenced unchecked. The new object keeps the rewritten
// lists from holding the old entry itself.
ObjectPtr CopyOfValue(const ConstObjectPtr& value)
{
    return ObjectPtr(new Object(*value));
}

// An image entry under its full key, else under its abbreviation.
ConstObjectPtr ImageEntry(const Object& stream, const char* key, const char* abbreviation, const ObjectSource& source)
{
    // The choice is made before the reference is followed: a full key that is present wins, even
    // if its target turns out to be unusable.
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
    const std::int64_t size = value->ToInt();
    // The range is tested in 64 bits before narrowing; otherwise 4294967296 would turn into a
    // width of 0.
    if (size < 0 || size > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max()))
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    return static_cast<std::uint32_t>(size);
}

} // namespace

// Only one step is taken: a reference that leads to another reference is returned as such and then
// fails the callers' type tests. Null stays null.
ConstObjectPtr Follow(const ConstObjectPtr& value, const ObjectSource& source)
{
    if (value && value->type == Object::Reference)
        return source.ReadIndirectObject(value->id);
    return value;
}

bool IsName(const ConstObjectPtr& value, const char* text)
{
    return value && value->type == Object::Name && value->text == text;
}

bool IsColorFamily(const std::string& name)
{
    return IsCSNameGray(name, true) || IsCSNameRGB(name, true) || IsCSNameCMYK(name, true);
}

ImageProperties ReadImageProperties(Object& stream, const ObjectSource& source, bool strict, int sixteenBitsError)
{
    ImageProperties image;
    image.width = ImageSize(ImageEntry(stream, "Width", "W", source));
    image.height = ImageSize(ImageEntry(stream, "Height", "H", source));

    // The mask flag is read before depth and colour space because it decides whether these two may
    // be missing.
    const ConstObjectPtr mask = ImageEntry(stream, "ImageMask", "IM", source);
    if (mask) {
        if (mask->type != Object::Boolean)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.mask = mask->ToBoolean();
    }

    const ConstObjectPtr bits = ImageEntry(stream, "BitsPerComponent", "BPC", source);
    if (!bits) {
        if (!image.mask)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.bitsPerComponent = 1;
    } else {
        if (bits->type != Object::Numeric)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        const std::int64_t value = bits->ToInt();
        // Tested before the general list, which accepts 16, so that a caller who cannot handle
        // this depth gets its own error code.
        if (value == 16 && sixteenBitsError != 0)
            PDL_THROW(static_cast<ErrorCode>(sixteenBitsError));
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
        // Only the family name is kept: an array that starts with /ICCBased gives "ICCBased", and
        // its other elements are not looked at.
        if (space->array.Empty())
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        const ConstObjectPtr family = Follow(space->array[0], source);
        if (!family || family->type != Object::Name)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        image.colorSpace = family->text;
    } else {
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }

    if (!image.mask) {
        // Pattern is excluded by name, as it cannot describe image samples even though it is a
        // colour space name.
        if (!IsCSName(image.colorSpace, true) || image.colorSpace == kPatternName)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    } else if (space) {
        if (strict || !IsCSNameDeviceGray(image.colorSpace, true))
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
        // Both keys go, since removing the full one alone would bring the abbreviation into
        // effect. This comes after the last check, so a refused image keeps its entries.
        stream.dictionary.Erase("ColorSpace");
        stream.dictionary.Erase("CS");
        image.colorSpace = kDeviceGrayShort;
    }
    return image;
}

void CheckFilterEntries(const Object& stream, const ObjectSource& source)
{
    const FilterEntries entries = ReadFilterEntries(stream, &source);
    const ConstObjectPtr& oldFilter = entries.filter;
    const ConstObjectPtr oldParms = ListedParameters(entries);
    // With no filter there is nothing to pair parameters with, so they are not checked.
    if (!oldFilter)
        return;
    if (oldFilter->type == Object::Name) {
        if (oldParms && oldParms->type != Object::Dictionary && oldParms->type != Object::Null)
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    } else if (oldFilter->type == Object::Array) {
        // The equal length is what lets RecordFilter use the index of a filter for its parameters
        // too.
        if (oldParms && (oldParms->type != Object::Array || oldParms->array.Size() != oldFilter->array.Size()))
            PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    } else {
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);
    }
}

void RecordFilter(Object& stream, const char* name, ObjectPtr parms, const ObjectSource& source)
{
    // A null object keeps the place of a filter without parameters, so that the positions in the
    // two lists still match.
    if (!parms)
        parms.reset(new Object(nullptr));
    else if (parms->type != Object::Dictionary)
        PDL_THROW(ERR_INCONSISTENCY);

    const FilterEntries entries = ReadFilterEntries(stream, &source);
    const ConstObjectPtr& oldFilter = entries.filter;
    const ConstObjectPtr oldParms = ListedParameters(entries);
    if (!oldFilter) {
        stream.dictionary.Set("Filter", NewName(name));
        stream.dictionary.Set("DecodeParms", parms);
        return;
    }
    // The lists are written anew, directly: the old entries may name
    // objects that other streams share.
    ObjectPtr filters(new Object());
    filters->MakeArray();
    filters->array.PushBack(NewName(name));
    ObjectPtr parmsList(new Object());
    parmsList->MakeArray();
    parmsList->array.PushBack(parms);
    // Putting FlateDecode in front of a single DCTDecode without parameters gives the filters
    // [FlateDecode DCTDecode] and the parameters [new, null].
    if (oldFilter->type == Object::Name) {
        filters->array.PushBack(CopyOfValue(oldFilter));
        parmsList->array.PushBack(oldParms ? CopyOfValue(oldParms) : ObjectPtr(new Object(nullptr)));
    } else {
        // One more than the old count, for the new filter already in place.
        filters->array.Reserve(oldFilter->array.Size() + 1);
        parmsList->array.Reserve(oldFilter->array.Size() + 1);
        for (std::size_t i = 0; i < oldFilter->array.Size(); ++i) {
            filters->array.PushBack(CopyOfValue(oldFilter->array[i]));
            parmsList->array.PushBack(oldParms ? CopyOfValue(oldParms->array[i]) : ObjectPtr(new Object(nullptr)));
        }
    }
    stream.dictionary.Set("Filter", filters);
    // A list left under this other key would lack the new filter's entry and be one short.
    stream.dictionary.Erase("DecodeParams");
    stream.dictionary.Set("DecodeParms", parmsList);
}

} // namespace StreamFilters
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
