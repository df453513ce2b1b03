/*
 * Reads a low-level array element by element into a vector or a fixed buffer. The public overloads
 * pass an element reader to ReadVector or ReadFixed, which follow a reference, check the value's
 * shape and hand the array to the matching ReadInto. ReadInto stops at the first element its
 * reader refuses, so a false result can come after some elements were stored. The required flag
 * travels down to the element readers, where it turns a refusal into an exception.
 */
#include "pdl/adp/coding/ArrayReaders.h"

#include <algorithm>

#include "pdl/adp/coding/Readers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Dereferences the pointer, so callers test it for null first.
bool IsArray(const COS::ConstObjectPtr& object) { return object->type == COS::Object::Array; }

bool IsArrayOf(const COS::ConstObjectPtr& object, size_t count)
{
    return IsArray(object) && object->array.Size() == count;
}

template <class T, class Read>
bool ReadInto(Document& document, const COS::Object& array, std::vector<T>& values, bool required, Read read)
{
    const size_t size = array.array.Size();
    // Reserving adds no elements, so after a failure the vector's size still tells how many
    // elements were read.
    values.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        // An element is read into a local first, so a refused one never reaches the vector.
        T value = T();
        if (!read(document, array.array[i], value, required))
            return false;
        values.push_back(value);
    }
    return true;
}

template <class T, class Read>
bool ReadInto(Document& document, const COS::Object& array, T* values, bool required, Read read)
{
    // The loop runs to the array's size and knows nothing of the buffer's, so the caller must have
    // matched the two; ReadFixed does so with IsArrayOf.
    const size_t size = array.array.Size();
    for (size_t i = 0; i < size; ++i)
        if (!read(document, array.array[i], values[i], required))
            return false;
    return true;
}

// The element readers as plain functions of one signature each.
template <class T>
bool ReadInteger(Document& document, COS::ConstObjectPtr object, T& value, bool required)
{
    return GetInteger(document, object, value, required);
}
template <class T>
bool ReadDouble(Document& document, COS::ConstObjectPtr object, T& value, bool required)
{
    return GetDouble(document, object, value, required);
}
bool ReadString(Document& document, COS::ConstObjectPtr object, std::string& value, bool required)
{
    return GetString(document, object, value, required);
}
template <class T>
bool ReadName(Document& document, COS::ConstObjectPtr object, T& value, bool required)
{
    return GetName(document, object, value, required);
}
// std::vector<bool> hands out proxies, so booleans go through a plain bool.
bool ReadBoolean(Document& document, COS::ConstObjectPtr object, bool& value, bool required)
{
    return GetBoolean(document, object, value, required);
}

// The two shapes every array reader has: all elements into a vector, or
// exactly `count` elements into a caller's buffer. A value that is not an
// array (or not of that size) is absent, or "PDL::ERR_PDF_SYNTAX" when required.
template <class T, class Read>
bool ReadVector(Document& document, COS::ConstObjectPtr object, std::vector<T>& values, bool required, Read read)
{
    // Comes before any check, so old content is gone even when the value turns out to be absent or
    // no array.
    values.clear();
    object = ReadObject(document, object, required);
    // A null pointer ends here with false even when required, since ReadObject hands null back
    // unchanged; a reference that could not be read has thrown by then.
    if (!object)
        return false;
    if (!IsArray(object)) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX);
        return false;
    }
    return ReadInto(document, *object, values, required, read);
}

template <class T, class Read>
bool ReadFixed(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required, Read read)
{
    object = ReadObject(document, object, required);
    if (!object)
        return false;
    // The size must match exactly: for a count of 4, arrays of 3 and of 5 are both refused before
    // ReadInto stores anything.
    if (!IsArrayOf(object, count)) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX);
        return false;
    }
    return ReadInto(document, *object, values, required, read);
}

} // namespace

bool GetArrayOfString(Document& document, COS::ConstObjectPtr object, std::vector<std::string>& values, bool required)
{
    return ReadVector(document, object, values, required, ReadString);
}

bool GetArrayOfString(Document& document, COS::ConstObjectPtr object, std::string* values, size_t count, bool required)
{
    return ReadFixed(document, object, values, count, required, ReadString);
}

// Takes the bytes of each name unconverted, unlike the NameString form below, where a name that
// COS::NameConvert rejects fails the read.
bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, std::vector<std::string>& values, bool required)
{
    return ReadVector(document, object, values, required, ReadName<std::string>);
}

bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, std::vector<COS::NameString>& values,
                    bool required)
{
    return ReadVector(document, object, values, required, ReadName<COS::NameString>);
}

bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, std::string* values, size_t count, bool required)
{
    return ReadFixed(document, object, values, count, required, ReadName<std::string>);
}

// Defined here and not in the header, so an element type needs an explicit instantiation to be
// usable from elsewhere; the macro below emits them.
template <class T>
bool GetArrayOfIntegerT1(Document& document, COS::ConstObjectPtr object, typename std::vector<T>& values,
                         bool required)
{
    return ReadVector(document, object, values, required, ReadInteger<T>);
}

template <class T>
bool GetArrayOfIntegerT2(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required)
{
    return ReadFixed(document, object, values, count, required, ReadInteger<T>);
}

template <class T>
bool GetArrayOfDoubleT1(Document& document, COS::ConstObjectPtr object, typename std::vector<T>& values,
                        bool required)
{
    return ReadVector(document, object, values, required, ReadDouble<T>);
}

// The fixed form of reals starts from zeros.
template <class T>
bool GetArrayOfDoubleT2(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required)
{
    // Runs before the value is looked at, so the buffer must have room for count elements even if
    // the value is no array. Reading [1 2 /X] with a count of 3 returns false and leaves 1, 2, 0.
    std::fill(values, values + count, T(0));
    return ReadFixed(document, object, values, count, required, ReadDouble<T>);
}

// One use emits, for one integer type, the instantiations of both templates and the two overloads
// that call them, vector and buffer.
#define QVT_ADP_ARRAY_OF_INTEGER(T)                                                                                \
    template bool GetArrayOfIntegerT1<T>(Document&, COS::ConstObjectPtr, std::vector<T>&, bool);                   \
    template bool GetArrayOfIntegerT2<T>(Document&, COS::ConstObjectPtr, T*, size_t, bool);                        \
    bool GetArrayOfInteger(Document& document, COS::ConstObjectPtr object, std::vector<T>& values, bool required) \
    {                                                                                                              \
        return GetArrayOfIntegerT1<T>(document, object, values, required);                                        \
    }                                                                                                              \
    bool GetArrayOfInteger(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required) \
    {                                                                                                              \
        return GetArrayOfIntegerT2<T>(document, object, values, count, required);                                  \
    }
// The list has to match the one in the header: a type missing here would leave a declared overload
// without a definition. long and long long are distinct types to the compiler even at the same
// width, so both are listed.
QVT_ADP_ARRAY_OF_INTEGER(signed char)
QVT_ADP_ARRAY_OF_INTEGER(short)
QVT_ADP_ARRAY_OF_INTEGER(int)
QVT_ADP_ARRAY_OF_INTEGER(long long)
QVT_ADP_ARRAY_OF_INTEGER(unsigned char)
QVT_ADP_ARRAY_OF_INTEGER(unsigned short)
QVT_ADP_ARRAY_OF_INTEGER(unsigned int)
QVT_ADP_ARRAY_OF_INTEGER(unsigned long long)
QVT_ADP_ARRAY_OF_INTEGER(long)
QVT_ADP_ARRAY_OF_INTEGER(unsigned long)
#undef QVT_ADP_ARRAY_OF_INTEGER

template bool GetArrayOfDoubleT1<double>(Document&, COS::ConstObjectPtr, std::vector<double>&, bool);
template bool GetArrayOfDoubleT2<double>(Document&, COS::ConstObjectPtr, double*, size_t, bool);
// float exists only in the buffer form; a number beyond its range refuses the array.
template bool GetArrayOfDoubleT2<float>(Document&, COS::ConstObjectPtr, float*, size_t, bool);

bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, std::vector<double>& values, bool required)
{
    return GetArrayOfDoubleT1<double>(document, object, values, required);
}

bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, double* values, size_t count, bool required)
{
    return GetArrayOfDoubleT2<double>(document, object, values, count, required);
}

bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, float* values, size_t count, bool required)
{
    return GetArrayOfDoubleT2<float>(document, object, values, count, required);
}

bool GetArrayOfBoolean(Document& document, COS::ConstObjectPtr object, std::vector<bool>& values, bool required)
{
    // T is bool here, so each element passes through a plain bool before push_back packs it into
    // the vector.
    return ReadVector(document, object, values, required, ReadBoolean);
}

bool GetArrayOfBoolean(Document& document, COS::ConstObjectPtr object, bool* values, size_t count, bool required)
{
    return ReadFixed(document, object, values, count, required, ReadBoolean);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
