#pragma once
// Comparison of an object with what the parser read back from the writer's
// output. Stricter than Object::IsEqual: texts must match byte for byte and
// entries must keep their order. With `lengthRewritten` the only allowed
// difference is a stream's "Length", which the writer replaces by the true
// data length; without it the objects must match entirely.
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace SyntaxTesting {

inline bool SameSyntax(const Object& original, const Object& readBack, std::string& why,
                       bool lengthRewritten = true);

inline bool SameEntries(const Object& original, const Object& readBack, std::string& why, bool lengthRewritten)
{
    const bool stream = lengthRewritten && original.type == Object::Stream;
    size_t j = 0;
    for (size_t i = 0; i < original.dictionary.Size(); ++i) {
        const Dictionary::DicItem& item = original.dictionary[i];
        if (stream && item.key == "Length")
            continue;
        if (stream && j < readBack.dictionary.Size() && readBack.dictionary[j].key == "Length")
            ++j;
        if (j >= readBack.dictionary.Size()) {
            why = "entry /" + item.key + " missing";
            return false;
        }
        const Dictionary::DicItem& other = readBack.dictionary[j++];
        if (other.key != item.key) {
            why = "key /" + other.key + " in place of /" + item.key;
            return false;
        }
        if (!SameSyntax(*item.value, *other.value, why, lengthRewritten)) {
            why = "/" + item.key + ": " + why;
            return false;
        }
    }
    if (stream && j < readBack.dictionary.Size() && readBack.dictionary[j].key == "Length")
        ++j;
    if (j != readBack.dictionary.Size()) {
        why = "extra entries";
        return false;
    }
    if (stream) {
        const ConstObjectPtr length = readBack.dictionary.Get("Length");
        if (!length || length->type != Object::Numeric || length->text != std::to_string(readBack.text.size())) {
            why = "stream Length is not the data length";
            return false;
        }
    }
    return true;
}

inline bool SameSyntax(const Object& original, const Object& readBack, std::string& why, bool lengthRewritten)
{
    if (original.type != readBack.type) {
        why = "type " + std::to_string(original.type) + " read back as " + std::to_string(readBack.type);
        return false;
    }
    switch (original.type) {
    case Object::Reference:
        if (original.id != readBack.id) {
            why = "reference id";
            return false;
        }
        return true;
    case Object::Array:
        if (original.array.Size() != readBack.array.Size()) {
            why = "array size";
            return false;
        }
        for (size_t i = 0; i < original.array.Size(); ++i)
            if (!SameSyntax(*original.array[i], *readBack.array[i], why, lengthRewritten)) {
                why = "[" + std::to_string(i) + "]: " + why;
                return false;
            }
        return true;
    case Object::Dictionary:
        return SameEntries(original, readBack, why, lengthRewritten);
    case Object::Stream:
        if (original.text != readBack.text) {
            why = "stream data";
            return false;
        }
        return SameEntries(original, readBack, why, lengthRewritten);
    case Object::Null:
        return true;
    case Object::Numeric:
        // A token taken for a number without being one ("1-2") is written
        // as the number it starts with, as a real where an integer would
        // join its neighbours into a reference.
        if (original.text != readBack.text && WellFormedNumber(original.text) != readBack.text &&
            (IsWellFormedNumber(original.text) || WellFormedNumber(original.text) + ".0" != readBack.text)) {
            why = "number \"" + original.text + "\" read back as \"" + readBack.text + "\"";
            return false;
        }
        return true;
    default:
        if (original.text != readBack.text) {
            why = "text \"" + original.text + "\" read back as \"" + readBack.text + "\"";
            return false;
        }
        return true;
    }
}

} // namespace SyntaxTesting
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
