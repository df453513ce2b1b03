/*
 * Builds new low-level COS objects from plain C++ values and from typed handles. The integer
 * writers funnel into the signed 64-bit overload, and the array writers run an element writer over
 * a range, so range and format rules stay with the scalar writers. Serialize turns a handle into
 * what its container holds, and a direct object's own SaveSerialize may come back here for the
 * handles inside it. Nothing is kept between calls.
 */
#include "pdl/adp/coding/Writers.h"

#include <limits>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Calls make on the values in order and appends each result. The parameter make is a function or
// lambda taking one element.
template <class T, class Make>
COS::ObjectPtr MakeArray(const T* values, unsigned long count, Make make)
{
    // The test comes before values is read, so a null pointer with a count of 0 is fine.
    if (count == 0)
        return COS::ObjectPtr();
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    array->array.Reserve(count);
    for (unsigned long i = 0; i < count; ++i)
        array->array.PushBack(make(values[i]));
    return array;
}

template <class T, class Make>
COS::ObjectPtr MakeArray(const std::vector<T>& values, Make make)
{
    return MakeArray(values.data(), values.size(), make);
}

// MakeString and MakeName are overloaded, so their bare names cannot be deduced as the Make
// argument; these wrappers give each one a single signature.
COS::ObjectPtr MakeStringElement(const std::string& value) { return MakeString(value); }
COS::ObjectPtr MakeNameElement(const std::string& value) { return MakeName(value); }
// Naming T picks one function to pass on, and the type of value then selects the MakeInteger
// overload, so unsigned 64-bit elements get the range check too.
template <class T>
COS::ObjectPtr MakeIntegerElement(T value)
{
    return MakeInteger(value);
}
template <class T>
COS::ObjectPtr MakeDoubleElement(T value)
{
    return MakeDouble(value);
}

} // namespace

COS::ObjectPtr MakeBoolean(bool value) { return COS::ObjectPtr(new COS::Object(value)); }

// The types that go straight to long long here hold no value outside its range, so these casts
// keep the number; the two widest unsigned types take the checked way below.
COS::ObjectPtr MakeInteger(signed char value) { return MakeInteger(static_cast<long long>(value)); }
COS::ObjectPtr MakeInteger(short value) { return MakeInteger(static_cast<long long>(value)); }
COS::ObjectPtr MakeInteger(int value) { return MakeInteger(static_cast<long long>(value)); }
COS::ObjectPtr MakeInteger(long value) { return MakeInteger(static_cast<long long>(value)); }
COS::ObjectPtr MakeInteger(long long value) { return COS::ObjectPtr(new COS::Object(value)); }
COS::ObjectPtr MakeInteger(unsigned char value) { return MakeInteger(static_cast<long long>(value)); }
COS::ObjectPtr MakeInteger(unsigned short value) { return MakeInteger(static_cast<long long>(value)); }
COS::ObjectPtr MakeInteger(unsigned int value) { return MakeInteger(static_cast<long long>(value)); }
// An unsigned long has 64 bits on some platforms, so it must pass the range check rather than be
// cast to signed here.
COS::ObjectPtr MakeInteger(unsigned long value) { return MakeInteger(static_cast<unsigned long long>(value)); }

// 9223372036854775807 is the last value accepted; 9223372036854775808 throws.
COS::ObjectPtr MakeInteger(unsigned long long value)
{
    // Bit for bit the value would be written negative.
    if (value > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
        PDL_THROW(ERR_OUT_OF_RANGE, value);
    return MakeInteger(static_cast<long long>(value));
}

COS::ObjectPtr MakeDouble(float value) { return MakeDouble(static_cast<double>(value)); }
COS::ObjectPtr MakeDouble(double value) { return COS::ObjectPtr(new COS::Object(value)); }

// The second constructor argument picks the kind for the same bytes: false makes a string, true a
// name.
COS::ObjectPtr MakeString(const std::string& value) { return COS::ObjectPtr(new COS::Object(value, false)); }
COS::ObjectPtr MakeString(const ASCIIString& value) { return MakeString(ASCIIConvert(value)); }
COS::ObjectPtr MakeName(const std::string& value) { return COS::ObjectPtr(new COS::Object(value, true)); }
COS::ObjectPtr MakeName(const COS::NameString& value) { return MakeName(COS::NameConvert(value)); }
COS::ObjectPtr MakeNullObject() { return COS::ObjectPtr(new COS::Object(nullptr)); }

COS::ObjectPtr MakeArrayOfString(const std::vector<std::string>& values)
{
    return MakeArray(values, MakeStringElement);
}
COS::ObjectPtr MakeArrayOfString(const std::string* values, unsigned long count)
{
    return MakeArray(values, count, MakeStringElement);
}
COS::ObjectPtr MakeArrayOfName(const std::vector<std::string>& values) { return MakeArray(values, MakeNameElement); }
COS::ObjectPtr MakeArrayOfName(const std::string* values, unsigned long count)
{
    return MakeArray(values, count, MakeNameElement);
}

// Defines the vector and the pointer form for one integer type; each line below must match a pair
// of declarations in the header.
#define QVT_ADP_MAKE_ARRAY_OF_INTEGER(T)                                    \
    COS::ObjectPtr MakeArrayOfInteger(const std::vector<T>& values)         \
    {                                                                       \
        return MakeArray(values, MakeIntegerElement<T>);                    \
    }                                                                       \
    COS::ObjectPtr MakeArrayOfInteger(const T* values, unsigned long count) \
    {                                                                       \
        return MakeArray(values, count, MakeIntegerElement<T>);             \
    }
QVT_ADP_MAKE_ARRAY_OF_INTEGER(signed char)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(short)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(int)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(long)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(long long)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(unsigned char)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(unsigned short)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(unsigned int)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(unsigned long)
QVT_ADP_MAKE_ARRAY_OF_INTEGER(unsigned long long)
#undef QVT_ADP_MAKE_ARRAY_OF_INTEGER

COS::ObjectPtr MakeArrayOfDouble(const float* values, unsigned long count)
{
    return MakeArray(values, count, MakeDoubleElement<float>);
}
COS::ObjectPtr MakeArrayOfDouble(const std::vector<double>& values)
{
    return MakeArray(values, MakeDoubleElement<double>);
}
COS::ObjectPtr MakeArrayOfDouble(const double* values, unsigned long count)
{
    return MakeArray(values, count, MakeDoubleElement<double>);
}

// A std::vector<bool> packs its bits and has no data(), so the MakeArray template cannot take it
// and the loop is repeated here with the same result for an empty input.
COS::ObjectPtr MakeArrayOfBoolean(const std::vector<bool>& values)
{
    if (values.empty())
        return COS::ObjectPtr();
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    array->array.Reserve(values.size());
    for (const bool value : values)
        array->array.PushBack(MakeBoolean(value));
    return array;
}

COS::ObjectPtr MakeArrayOfBoolean(const bool* values, unsigned long count)
{
    // The bytes are read as bytes: a bool object holding another value than
    // 0 or 1 is read as true, without undefined behaviour.
    return MakeArray(reinterpret_cast<const unsigned char*>(values), count,
                     [](unsigned char byte) { return MakeBoolean(byte != 0); });
}

COS::ObjectPtr Serialize(const Memory::SwapablePtrBase& handle)
{
    // A second share keeps the record alive while the object serializes.
    const Memory::SwapablePtr<Memory::Swapable> keep(handle);
    if (keep.IsEmpty())
        return MakeNullObject();
    // Tested before the handle is dereferenced: a reference needs just the object ID, so the
    // target is not loaded, and objects that refer to each other do not recurse without end.
    if (keep.IsIndirect())
        return COS::ObjectPtr(new COS::Object(keep.GetObjID()));
    return keep->SaveSerialize();
}

void Serialize(COS::Object& object, const std::string& key, const Memory::SwapablePtrBase& handle)
{
    const Memory::SwapablePtr<Memory::Swapable> keep(handle);
    // Without this test the one-argument form would supply a null object, and that would be set
    // over the entry.
    if (keep.IsEmpty())
        return;
    object.dictionary.Set(key, Serialize(keep));
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
