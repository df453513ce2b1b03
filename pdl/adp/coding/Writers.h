#pragma once
// Writers from plain values to new low-level objects, and the serialization
// of typed handles into the objects that contain them.
//
// An array writer given no elements returns the empty pointer, not an empty
// array: set under a key it removes the key, so an empty sequence is written
// as an absent entry.
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class Object;
}
namespace ADP {
namespace Memory {
class SwapablePtrBase;
}

COS::ObjectPtr MakeBoolean(bool value);
// Integers; the low-level integer is signed 64-bit, so an unsigned 64-bit
// value above its range throws "PDL::ERR_OUT_OF_RANGE".
COS::ObjectPtr MakeInteger(signed char value);
COS::ObjectPtr MakeInteger(short value);
COS::ObjectPtr MakeInteger(int value);
COS::ObjectPtr MakeInteger(long value);
COS::ObjectPtr MakeInteger(long long value);
COS::ObjectPtr MakeInteger(unsigned char value);
COS::ObjectPtr MakeInteger(unsigned short value);
COS::ObjectPtr MakeInteger(unsigned int value);
COS::ObjectPtr MakeInteger(unsigned long value);
COS::ObjectPtr MakeInteger(unsigned long long value);
// A real (fixed notation, trailing zeros dropped); a float is widened exactly
// first, so the float 0.1 is written as 0.1000000015. A value that is not
// finite throws "PDL::ERR_WRONG_PARAM".
COS::ObjectPtr MakeDouble(float value);
COS::ObjectPtr MakeDouble(double value);
// A string of any bytes.
COS::ObjectPtr MakeString(const std::string& value);
COS::ObjectPtr MakeString(const ASCIIString& value);
// A name (without its slash); a zero byte throws "PDL::ERR_WRONG_PARAM".
COS::ObjectPtr MakeName(const std::string& value);
COS::ObjectPtr MakeName(const COS::NameString& value);
COS::ObjectPtr MakeNullObject();

COS::ObjectPtr MakeArrayOfString(const std::vector<std::string>& values);
COS::ObjectPtr MakeArrayOfString(const std::string* values, unsigned long count);
COS::ObjectPtr MakeArrayOfName(const std::vector<std::string>& values);
COS::ObjectPtr MakeArrayOfName(const std::string* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<signed char>& values);
COS::ObjectPtr MakeArrayOfInteger(const signed char* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<short>& values);
COS::ObjectPtr MakeArrayOfInteger(const short* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<int>& values);
COS::ObjectPtr MakeArrayOfInteger(const int* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<long>& values);
COS::ObjectPtr MakeArrayOfInteger(const long* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<long long>& values);
COS::ObjectPtr MakeArrayOfInteger(const long long* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<unsigned char>& values);
COS::ObjectPtr MakeArrayOfInteger(const unsigned char* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<unsigned short>& values);
COS::ObjectPtr MakeArrayOfInteger(const unsigned short* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<unsigned int>& values);
COS::ObjectPtr MakeArrayOfInteger(const unsigned int* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<unsigned long>& values);
COS::ObjectPtr MakeArrayOfInteger(const unsigned long* values, unsigned long count);
COS::ObjectPtr MakeArrayOfInteger(const std::vector<unsigned long long>& values);
COS::ObjectPtr MakeArrayOfInteger(const unsigned long long* values, unsigned long count);
COS::ObjectPtr MakeArrayOfDouble(const float* values, unsigned long count);
COS::ObjectPtr MakeArrayOfDouble(const std::vector<double>& values);
COS::ObjectPtr MakeArrayOfDouble(const double* values, unsigned long count);
// One element per bit of the vector; in the pointer form every non-zero
// byte is true.
COS::ObjectPtr MakeArrayOfBoolean(const std::vector<bool>& values);
COS::ObjectPtr MakeArrayOfBoolean(const bool* values, unsigned long count);

// How a typed object held by a handle appears inside its container: a new
// reference for an indirect object (not loaded, not serialized), the
// object's own SaveSerialize for a direct one, and a null object for an
// empty handle.
COS::ObjectPtr Serialize(const Memory::SwapablePtrBase& handle);
// The same set under a key of the object's dictionary; an empty handle
// writes nothing and leaves an entry already there. A stream value or a key
// with a zero byte throws "PDL::ERR_WRONG_PARAM".
void Serialize(COS::Object& object, const std::string& key, const Memory::SwapablePtrBase& handle);

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
