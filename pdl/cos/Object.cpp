#include "pdl/cos/Object.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "CEL/NumberParsing.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Nesting level of the recursive walk running on this thread. Copies recurse
// through Array and Dictionary back into the Object copy constructor, so the
// level cannot travel as an argument.
thread_local unsigned int t_WalkDepth = 0;

// A decimal integer of at most nine digits with an optional sign: its value,
// as the C library's parser reads it. False for any other text, which goes
// to that parser.
bool ShortInteger(const std::string& text, std::int64_t& value)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    const bool negative = n > 0 && text[0] == '-';
    if (n > 0 && (text[0] == '+' || text[0] == '-'))
        i = 1;
    if (i == n || n >= 10)
        return false;
    std::int64_t magnitude = 0;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

class WalkDepthGuard {
public:
    WalkDepthGuard() { ++t_WalkDepth; }
    ~WalkDepthGuard() { --t_WalkDepth; }
    bool TooDeep() const { return t_WalkDepth > MaxNestingDepth; }

    WalkDepthGuard(const WalkDepthGuard&) = delete;
    WalkDepthGuard& operator=(const WalkDepthGuard&) = delete;
};

std::string IntegerText(long long value)
{
    // Magnitude in unsigned arithmetic so that the most negative value works.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string text;
    text.reserve(count + 1);
    if (value < 0)
        text.push_back('-');
    while (count > 0)
        text.push_back(digits[--count]);
    return text;
}

// RealText for a value below 2^63 in magnitude, in exact integer
// arithmetic: value = m * 2^e, so value * 10^10 = m * 10^10 * 2^e, at most
// 2^87 before the shift, rounded to the nearest integer, ties to even. False
// for a larger value.
bool ShortRealText(double value, std::string& text)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    if (exponent > 10)
        return false;
    typedef unsigned __int128 Wide;
    const Wide scaled = static_cast<Wide>(mantissa) * 10000000000ULL;
    Wide units = 0;
    if (exponent >= 0) {
        units = scaled << exponent;
    } else if (exponent > -128) {
        const int shift = -exponent;
        units = scaled >> shift;
        const Wide rest = scaled & ((Wide(1) << shift) - 1);
        const Wide half = Wide(1) << (shift - 1);
        if (rest > half || (rest == half && (units & 1) != 0))
            ++units;
    }
    // The value is below 2^63: its whole part fits 64 bits.
    std::uint64_t whole = static_cast<std::uint64_t>(units / 10000000000ULL);
    std::uint64_t fraction = static_cast<std::uint64_t>(units % 10000000000ULL);
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    int decimals = 10;
    // Trailing zeros are cut, and the point with them when none is left.
    while (decimals > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    if (decimals > 0) {
        for (int i = 0; i < decimals; ++i) {
            *--p = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        *--p = '.';
    }
    do {
        *--p = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--p = '-';
    text.assign(p, static_cast<std::size_t>(end - p));
    return true;
}

// Fixed notation with 10 decimals, trailing zeros and a bare point cut off:
// the digits printf's "%.10f" gives (exactly rounded, ties to even), without
// the stream, locale or buffer a formatted write would cost for each number.
// The caller has checked that the value is finite.
std::string RealText(double value)
{
    std::string text;
    if (ShortRealText(value, text))
        return text;
    // The largest double has 309 digits before the point.
    char buffer[16 + std::numeric_limits<double>::max_exponent10 + 10];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 10);
    if (result.ec != std::errc())
        PDL_THROW(ERR_INCONSISTENCY);
    char* end = result.ptr;
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    return std::string(buffer, static_cast<std::size_t>(end - buffer));
}

// Walks one object for IsWellConstructed. The set mirrors the visited list so
// that the membership test does not rescan the list for every object.
bool CheckTree(const Object& object, std::vector<const Object*>& visited,
               std::unordered_set<const Object*>& seen)
{
    WalkDepthGuard guard;
    if (guard.TooDeep())
        PDL_THROW(ERR_INCONSISTENCY);
    if (!seen.insert(&object).second)
        return false;
    const std::size_t needed = visited.size() + object.array.Size() + object.dictionary.Size() + 1;
    if (needed > visited.capacity())
        visited.reserve(std::max(needed, 2 * visited.capacity()));
    visited.push_back(&object);
    for (std::size_t i = 0; i < object.array.Size(); ++i) {
        const ConstObjectPtr element = object.array[i];
        if (!element)
            PDL_THROW(ERR_INCONSISTENCY);
        if (!CheckTree(*element, visited, seen))
            return false;
    }
    for (std::size_t i = 0; i < object.dictionary.Size(); ++i) {
        const ObjectPtr& value = object.dictionary[i].value;
        if (!value)
            PDL_THROW(ERR_INCONSISTENCY);
        if (!CheckTree(*value, visited, seen))
            return false;
    }
    return true;
}

} // namespace

Object::Object() : type(Keyword) {}

Object::Object(const Object& source) : type(source.type), id(source.id), text(source.text)
{
    WalkDepthGuard guard;
    if (guard.TooDeep())
        PDL_THROW(ERR_INCONSISTENCY);
    array = source.array;
    dictionary = source.dictionary;
}

Object::Object(const ObjID& reference) : type(Reference), id(reference) {}

Object::Object(bool value) : type(Boolean), text(value ? "true" : "false") {}

Object::Object(long long value) : type(Numeric), text(IntegerText(value)) {}

Object::Object(double value) : type(Numeric)
{
    // "inf" or "nan" would not read back as a number.
    if (!std::isfinite(value))
        PDL_THROW(ERR_WRONG_PARAM);
    text = RealText(value);
}

Object::Object(const std::string& bytes, bool isName) : type(isName ? Name : String)
{
    if (isName && !IsValidName(bytes))
        PDL_THROW(ERR_WRONG_PARAM);
    text = bytes;
}

Object::Object(std::nullptr_t) : type(Null) {}

Object::~Object() {}

Object& Object::operator=(const Object& source)
{
    if (this == &source)
        return *this;
    WalkDepthGuard guard;
    if (guard.TooDeep())
        PDL_THROW(ERR_INCONSISTENCY);
    // The source may be reachable only through our own members (an object
    // nested in them): keep those alive until the copy is done.
    COS::Array previousArray;
    previousArray.Swap(array);
    COS::Dictionary previousDictionary;
    previousDictionary.Swap(dictionary);
    Clear();
    id = source.id;
    type = source.type;
    text = source.text;
    array = source.array;
    dictionary = source.dictionary;
    return *this;
}

void Object::Clear() noexcept
{
    type = Keyword;
    id = ObjID();
    text.clear();
    array.Clear();
    dictionary.Clear();
}

// Every Make operation takes its argument before resetting: the argument may
// be this object's own text or id, or live inside one of its members.

void Object::MakeReference(const ObjID& reference)
{
    if (!reference.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    const ObjID newId = reference;
    Clear();
    type = Reference;
    id = newId;
}

void Object::MakeBoolean(bool value)
{
    Clear();
    type = Boolean;
    text = value ? "true" : "false";
}

void Object::MakeNumeric(long long value)
{
    std::string newText = IntegerText(value);
    Clear();
    type = Numeric;
    text.swap(newText);
}

void Object::MakeNumeric(double value)
{
    if (!std::isfinite(value))
        PDL_THROW(ERR_WRONG_PARAM);
    std::string newText = RealText(value);
    Clear();
    type = Numeric;
    text.swap(newText);
}

void Object::MakeString(const std::string& bytes)
{
    std::string newText(bytes);
    Clear();
    type = String;
    text.swap(newText);
}

void Object::MakeName(const std::string& name)
{
    if (!IsValidName(name))
        PDL_THROW(ERR_WRONG_PARAM);
    std::string newText(name);
    Clear();
    type = Name;
    text.swap(newText);
}

void Object::MakeArray() noexcept
{
    Clear();
    type = Array;
}

void Object::MakeDictionary() noexcept
{
    Clear();
    type = Dictionary;
}

void Object::MakeStream(const std::string& data)
{
    std::string newText(data);
    Clear();
    type = Stream;
    text.swap(newText);
}

void Object::MakeNullObject() noexcept
{
    Clear();
    type = Null;
}

bool Object::IsValidName(const std::string& name)
{
    return name.find('\0') == std::string::npos;
}

bool Object::ToBoolean() const
{
    if (type != Boolean)
        PDL_THROW(ERR_INCONSISTENCY);
    return text == "true";
}

std::int64_t Object::ToInt() const
{
    if (type != Numeric)
        PDL_THROW(ERR_WRONG_FORMAT);
    std::int64_t shortValue = 0;
    if (ShortInteger(text, shortValue))
        return shortValue;
    const std::size_t point = text.find('.');
    if (point == std::string::npos && text.size() < 10)
        return CEL::Str2Int(text, true, 10);

    // Integer part by hand: too long for the 32-bit parser, or cut at the point.
    const std::size_t end = point == std::string::npos ? text.size() : point;
    std::size_t i = 0;
    bool negative = false;
    if (end > 0 && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        i = 1;
    }
    // Accumulated with the final sign so that the most negative value fits;
    // digits beyond the 64-bit range saturate instead of overflowing.
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            PDL_THROW(ERR_WRONG_FORMAT);
        const int digit = c - '0';
        if (negative)
            value = value < (min + digit) / 10 ? min : value * 10 - digit;
        else
            value = value > (max - digit) / 10 ? max : value * 10 + digit;
    }
    return value;
}

bool Object::TryToInt(std::int64_t& value) const
{
    try {
        value = ToInt();
        return true;
    } catch (const CEL::Errors&) {
        return false;
    }
}

double Object::ToDouble() const
{
    if (type != Numeric)
        PDL_THROW(ERR_INCONSISTENCY);
    PlainNumber plain;
    if (ReadPlainNumber(text.data(), text.size(), plain))
        return PlainNumberValue(plain);
    if (text.find('.') != std::string::npos)
        return CEL::Str2Double(text, true);
    return static_cast<double>(ToInt());
}

bool Object::IsEqual(const Object& other) const
{
    if (type != other.type)
        return false;
    if (type < Keyword || type > Null)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(type));
    WalkDepthGuard guard;
    if (guard.TooDeep())
        PDL_THROW(ERR_INCONSISTENCY);

    switch (type) {
    case Reference:
        return id == other.id;
    case Boolean:
        return ToBoolean() == other.ToBoolean();
    case Numeric:
        return ToInt() == other.ToInt() && ToDouble() == other.ToDouble();
    case Array: {
        if (array.Size() != other.array.Size())
            return false;
        for (std::size_t i = 0; i < array.Size(); ++i) {
            const ConstObjectPtr mine = array[i];
            const ConstObjectPtr theirs = other.array[i];
            if (!mine || !theirs)
                PDL_THROW(ERR_INCONSISTENCY);
            if (!mine->IsEqual(*theirs))
                return false;
        }
        return true;
    }
    case Stream:
        if (text != other.text)
            return false;
        [[fallthrough]]; // the stream dictionaries compare as dictionaries
    case Dictionary: {
        if (dictionary.Size() != other.dictionary.Size())
            return false;
        for (std::size_t i = 0; i < dictionary.Size(); ++i) {
            const COS::Dictionary::DicItem& item = dictionary[i];
            if (!item.value)
                PDL_THROW(ERR_INCONSISTENCY);
            const ConstObjectPtr theirs = other.dictionary.Get(item.key);
            if (!theirs || !item.value->IsEqual(*theirs))
                return false;
        }
        return true;
    }
    case Null:
        return true;
    default: // Keyword, String, Name
        return text == other.text;
    }
}

bool Object::IsWellConstructed(std::vector<const Object*>& visited) const
{
    std::unordered_set<const Object*> seen(visited.begin(), visited.end());
    return CheckTree(*this, visited, seen);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
