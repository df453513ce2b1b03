#pragma once
// Readers from one low-level array into plain values: a vector of any
// length, or a caller's buffer of a fixed count (the array must hold exactly
// that many elements). Each element is read by the scalar reader of its type
// (Readers.h), so an element obeys the rules of a single value; its errors
// pass out unchanged. The array itself may be given by reference (followed
// one level). A value that is not an array, or has the wrong size, gives
// false, or "PDL::ERR_PDF_SYNTAX" with `required`.
//
// After a failure a vector holds the elements read before the failing one
// (it is emptied first); a buffer keeps its earlier content from the failing
// place on, except for the double and float readers, which zero the whole
// buffer first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

bool GetArrayOfString(Document& document, COS::ConstObjectPtr object, std::vector<std::string>& values, bool required);
bool GetArrayOfString(Document& document, COS::ConstObjectPtr object, std::string* values, size_t count, bool required);

bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, std::vector<std::string>& values, bool required);
bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, std::vector<COS::NameString>& values,
                    bool required);
bool GetArrayOfName(Document& document, COS::ConstObjectPtr object, std::string* values, size_t count, bool required);

// The integer and real readers share these templates; T is one of the integer
// types of the overloads below, or float or double.
template <class T>
bool GetArrayOfIntegerT1(Document& document, COS::ConstObjectPtr object, typename std::vector<T>& values,
                         bool required);
template <class T>
bool GetArrayOfIntegerT2(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required);
template <class T>
bool GetArrayOfDoubleT1(Document& document, COS::ConstObjectPtr object, typename std::vector<T>& values,
                        bool required);
template <class T>
bool GetArrayOfDoubleT2(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required);

#define QVT_ADP_ARRAY_OF_INTEGER(T)                                                                           \
    bool GetArrayOfInteger(Document& document, COS::ConstObjectPtr object, std::vector<T>& values, bool required); \
    bool GetArrayOfInteger(Document& document, COS::ConstObjectPtr object, T* values, size_t count, bool required);
QVT_ADP_ARRAY_OF_INTEGER(signed char)
QVT_ADP_ARRAY_OF_INTEGER(short)
QVT_ADP_ARRAY_OF_INTEGER(int)
QVT_ADP_ARRAY_OF_INTEGER(long long)
QVT_ADP_ARRAY_OF_INTEGER(unsigned char)
QVT_ADP_ARRAY_OF_INTEGER(unsigned short)
QVT_ADP_ARRAY_OF_INTEGER(unsigned int)
QVT_ADP_ARRAY_OF_INTEGER(unsigned long long)
// std::int64_t and std::uint64_t are long and unsigned long on this platform.
QVT_ADP_ARRAY_OF_INTEGER(long)
QVT_ADP_ARRAY_OF_INTEGER(unsigned long)
#undef QVT_ADP_ARRAY_OF_INTEGER

bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, std::vector<double>& values, bool required);
bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, double* values, size_t count, bool required);
bool GetArrayOfDouble(Document& document, COS::ConstObjectPtr object, float* values, size_t count, bool required);

bool GetArrayOfBoolean(Document& document, COS::ConstObjectPtr object, std::vector<bool>& values, bool required);
bool GetArrayOfBoolean(Document& document, COS::ConstObjectPtr object, bool* values, size_t count, bool required);

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
