#include "pdl/cos/FilterEntries.h"

#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

ConstObjectPtr FollowedValue(const ConstObjectPtr& value, const ObjectSource* source)
{
    if (!value || value->type != Object::Reference)
        return value;
    if (!source)
        PDL_THROW(ERR_PDF_SYNTAX);
    return source->ReadIndirectObject(value->id);
}

// The value, an array with each element that is a reference replaced by a
// copy of what it names (but a stream); the value itself when no element is
// a reference.
ConstObjectPtr WithElementsFollowed(const ConstObjectPtr& value, const ObjectSource* source)
{
    if (!value || value->type != Object::Array)
        return value;
    const Array& elements = value->array;
    std::size_t first = 0;
    while (first < elements.Size() && elements[first]->type != Object::Reference)
        ++first;
    if (first == elements.Size())
        return value;
    const ObjectPtr copy(new Object(*value));
    for (std::size_t i = first; i < elements.Size(); ++i) {
        if (elements[i]->type != Object::Reference)
            continue;
        const ConstObjectPtr named = FollowedValue(elements[i], source);
        if (named->type != Object::Stream)
            copy->array[i] = ObjectPtr(new Object(*named));
    }
    return copy;
}

ObjectPtr CopyOf(const ConstObjectPtr& value)
{
    return ObjectPtr(new Object(*value));
}

} // namespace

ConstObjectPtr ReadFilterList(const Object& stream, const ObjectSource* source)
{
    return WithElementsFollowed(FollowedValue(stream.dictionary.Get("Filter"), source), source);
}

FilterEntries ReadFilterEntries(const Object& stream, const ObjectSource* source)
{
    FilterEntries entries;
    entries.filter = ReadFilterList(stream, source);
    if (!entries.filter)
        return entries;
    ConstObjectPtr parameters = stream.dictionary.Get("DecodeParms");
    entries.parametersKey = "DecodeParms";
    if (!parameters) {
        parameters = stream.dictionary.Get("DecodeParams");
        entries.parametersKey = "DecodeParams";
    }
    if (!parameters) {
        entries.parametersKey = nullptr;
        return entries;
    }
    entries.parameters = WithElementsFollowed(FollowedValue(parameters, source), source);
    return entries;
}

ConstObjectPtr FollowedEntry(const Object& dictionary, const char* key, const ObjectSource* source)
{
    if (dictionary.type != Object::Dictionary && dictionary.type != Object::Stream)
        return ConstObjectPtr();
    return FollowedValue(dictionary.dictionary.Get(key), source);
}

void DropFilters(Object& stream, const FilterEntries& entries, const std::vector<bool>& drop)
{
    if (!entries.filter)
        return;
    const bool list = entries.filter->type == Object::Array;
    const std::size_t count = list ? entries.filter->array.Size() : 1;
    if (drop.size() != count)
        PDL_THROW(ERR_INCONSISTENCY);
    const ConstObjectPtr& parameters = entries.parameters;
    const bool paired = list && parameters && parameters->type == Object::Array && parameters->array.Size() == count;
    ObjectPtr filters(new Object());
    filters->MakeArray();
    ObjectPtr pairs;
    if (paired) {
        pairs.reset(new Object());
        pairs->MakeArray();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (drop[i])
            continue;
        if (!list)
            return;
        filters->array.PushBack(CopyOf(entries.filter->array[i]));
        if (paired)
            pairs->array.PushBack(CopyOf(parameters->array[i]));
    }
    if (filters->array.Size() == count)
        return;
    if (filters->array.Empty()) {
        stream.dictionary.Erase("Filter");
        stream.dictionary.Erase("DecodeParms");
        stream.dictionary.Erase("DecodeParams");
        return;
    }
    stream.dictionary.Set("Filter", filters);
    if (paired)
        stream.dictionary.Set(entries.parametersKey, pairs);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
