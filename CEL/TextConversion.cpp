#include "CEL/TextConversion.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <stdexcept>
#include <vector>

#include "CEL/ConvertUTF.h"
#include "CEL/Error.h"

namespace Talvorennick {
namespace CEL {

namespace {

// Units outside this band are valid U2 units.
const char16_t kU2BandFirst = 0xD79A;
const char16_t kU2BandLast = 0xDFFF;

template <typename SourceUnit, typename TargetUnit>
using UTFRoutine = int (*)(const SourceUnit**, const SourceUnit*, TargetUnit**, TargetUnit*, int);

// Runs a strict UTF routine over the whole source into a buffer of
// length + 1 target units, restarting with twice the length while the buffer
// is too small. Returns false when the source is illegal (output untouched).
// A UTF-8 sequence cut short at the very end is illegal too: the routine
// reports any lead byte near the end that announces more bytes than remain
// (0xFF included) that way, and dropping it would cut the text there.
template <typename SourceUnit, typename TargetUnit, typename Output>
bool RunUTF(UTFRoutine<SourceUnit, TargetUnit> routine, const SourceUnit* source, std::size_t length,
            Output& output)
{
    const std::size_t maxUnits = std::numeric_limits<std::size_t>::max() / sizeof(TargetUnit);
    std::size_t n = length;
    for (;;) {
        if (n >= maxUnits)
            throw std::length_error("text conversion buffer");
        std::vector<TargetUnit> buffer(n + 1);
        const SourceUnit* s = source;
        TargetUnit* t = buffer.data();
        const int result = routine(&s, source + length, &t, buffer.data() + buffer.size(), UTF_CONV_STRICT);
        switch (result) {
        case UTF_CONV_OK:
            output.assign(buffer.data(), t);
            return true;
        case UTF_CONV_TARGET_FULL:
            if (n > (maxUnits - 1) / 2)
                throw std::length_error("text conversion buffer");
            n *= 2;
            break;
        default:
            return false;
        }
    }
}

const uint8_t* Bytes(const U8String& s) { return s.data(); }
const uint8_t* Bytes(const U8StringSys& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
const uint16_t* Units(const std::u16string& s) { return reinterpret_cast<const uint16_t*>(s.data()); }
const uint32_t* Units(const std::u32string& s) { return reinterpret_cast<const uint32_t*>(s.data()); }

std::u32string CopyToU32(const std::wstring& source)
{
    return std::u32string(source.begin(), source.end());
}

std::wstring CopyToWStr(const std::u32string& source)
{
    return std::wstring(source.begin(), source.end());
}

} // namespace

// Narrow system text.

void StrToWStr(const std::string& source, std::wstring& target, wchar_t replacement)
{
    target.clear();
    target.reserve(source.size());
    std::mbstate_t state = std::mbstate_t();
    std::size_t offset = 0;
    while (offset < source.size()) {
        wchar_t c = 0;
        const std::size_t count = std::mbrtowc(&c, source.data() + offset, source.size() - offset, &state);
        if (count == static_cast<std::size_t>(-1)) {
            if (replacement == 0)
                CEL_THROW(CEL::wrongFormat, static_cast<signed char>(source[offset]));
            target.push_back(replacement);
            ++offset;
        } else if (count == static_cast<std::size_t>(-2)) {
            // The text ends inside a character: a replacement does not cover this.
            CEL_THROW(CEL::wrongFormat, static_cast<signed char>(source[offset]));
        } else if (count == 0) {
            target.push_back(L'\0');
            ++offset;
        } else {
            target.push_back(c);
            offset += count;
        }
    }
}

void StrToU8(const std::string& source, U8String& target, wchar_t replacement)
{
    target.clear();
    std::wstring wide;
    StrToWStr(source, wide, replacement);
    WStrToU8(wide, target);
}

void StrToU8Sys(const std::string& source, U8StringSys& target, wchar_t replacement)
{
    target.clear();
    std::wstring wide;
    StrToWStr(source, wide, replacement);
    WStrToU8Sys(wide, target);
}

void StrToU16(const std::string& source, std::u16string& target, wchar_t replacement)
{
    target.clear();
    std::wstring wide;
    StrToWStr(source, wide, replacement);
    WStrToU16(wide, target);
}

void StrToU32(const std::string& source, std::u32string& target, wchar_t replacement)
{
    target.clear();
    std::wstring wide;
    StrToWStr(source, wide, replacement);
    WStrToU32(wide, target);
}

// Wide text.

void WStrToStr(const std::wstring& source, std::string& target, char replacement)
{
    target.clear();
    target.reserve(source.size());
    std::mbstate_t state = std::mbstate_t();
    char bytes[MB_LEN_MAX];
    for (const wchar_t c : source) {
        const std::size_t count = std::wcrtomb(bytes, c, &state);
        if (count == static_cast<std::size_t>(-1)) {
            if (replacement == 0)
                CEL_THROW(CEL::wrongFormat, static_cast<int32_t>(c));
            target.push_back(replacement);
        } else {
            target.append(bytes, count);
        }
    }
}

void WStrToU8(const std::wstring& source, U8String& target)
{
    target.clear();
    U32ToU8(CopyToU32(source), target);
}

void WStrToU8Sys(const std::wstring& source, U8StringSys& target)
{
    target.clear();
    U32ToU8Sys(CopyToU32(source), target);
}

void WStrToU16(const std::wstring& source, std::u16string& target)
{
    target.clear();
    U32ToU16(CopyToU32(source), target);
}

void WStrToU32(const std::wstring& source, std::u32string& target)
{
    target.assign(source.begin(), source.end());
}

// UTF-32.

void U32ToU8(const std::u32string& source, U8String& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF32toUTF8, Units(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U32ToU8Sys(const std::u32string& source, U8StringSys& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF32toUTF8, Units(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U32ToU16(const std::u32string& source, std::u16string& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF32toUTF16, Units(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U32ToWStr(const std::u32string& source, std::wstring& target)
{
    target.assign(source.begin(), source.end());
}

void U32ToStr(const std::u32string& source, std::string& target, char replacement)
{
    target.clear();
    WStrToStr(CopyToWStr(source), target, replacement);
}

// UTF-8.

void U8ToU32(const U8String& source, std::u32string& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF8toUTF32, Bytes(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U8SysToU32(const U8StringSys& source, std::u32string& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF8toUTF32, Bytes(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U8ToU16(const U8String& source, std::u16string& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF8toUTF16, Bytes(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U8SysToU16(const U8StringSys& source, std::u16string& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF8toUTF16, Bytes(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U8ToWStr(const U8String& source, std::wstring& target)
{
    target.clear();
    std::u32string wide;
    U8ToU32(source, wide);
    U32ToWStr(wide, target);
}

void U8SysToWStr(const U8StringSys& source, std::wstring& target)
{
    target.clear();
    // ASCII, as most paths and names are, is its own code points.
    if (std::all_of(source.begin(), source.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        target.assign(source.begin(), source.end());
        return;
    }
    std::u32string wide;
    U8SysToU32(source, wide);
    U32ToWStr(wide, target);
}

void U8ToStr(const U8String& source, std::string& target, char replacement)
{
    target.clear();
    std::wstring wide;
    U8ToWStr(source, wide);
    WStrToStr(wide, target, replacement);
}

void U8SysToStr(const U8StringSys& source, std::string& target, char replacement)
{
    target.clear();
    std::wstring wide;
    U8SysToWStr(source, wide);
    WStrToStr(wide, target, replacement);
}

void U8ToU8Sys(const U8String& source, U8StringSys& target)
{
    target.assign(source.begin(), source.end());
}

void U8SysToU8(const U8StringSys& source, U8String& target)
{
    target.assign(source.begin(), source.end());
}

// UTF-16.

void U16ToU32(const std::u16string& source, std::u32string& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF16toUTF32, Units(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U16ToU8(const std::u16string& source, U8String& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF16toUTF8, Units(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U16ToU8Sys(const std::u16string& source, U8StringSys& target)
{
    target.clear();
    if (!RunUTF(&ConvertUTF16toUTF8, Units(source), source.size(), target))
        CEL_THROW(CEL::wrongFormat);
}

void U16ToWStr(const std::u16string& source, std::wstring& target)
{
    target.clear();
    std::u32string wide;
    U16ToU32(source, wide);
    U32ToWStr(wide, target);
}

void U16ToStr(const std::u16string& source, std::string& target, char replacement)
{
    target.clear();
    std::wstring wide;
    U16ToWStr(source, wide);
    WStrToStr(wide, target, replacement);
}

// Front functions.

std::string ToStr(const std::wstring& source, char replacement)
{
    std::string result;
    WStrToStr(source, result, replacement);
    return result;
}

std::string ToStr(const U8String& source, char replacement)
{
    std::string result;
    U8ToStr(source, result, replacement);
    return result;
}

std::string ToStr(const std::u16string& source, char replacement)
{
    std::string result;
    U16ToStr(source, result, replacement);
    return result;
}

std::string ToStr(const std::u32string& source, char replacement)
{
    std::string result;
    U32ToStr(source, result, replacement);
    return result;
}

std::string ToStr(const ASCIIString& source)
{
    std::string result;
    result.reserve(source.size());
    for (const ASCIIChar c : source)
        result.push_back(static_cast<char>(c));
    return result;
}

std::wstring ToWStr(const std::string& source, wchar_t replacement)
{
    std::wstring result;
    StrToWStr(source, result, replacement);
    return result;
}

std::wstring ToWStr(const U8String& source)
{
    std::wstring result;
    U8ToWStr(source, result);
    return result;
}

std::wstring ToWStr(const std::u16string& source)
{
    std::wstring result;
    U16ToWStr(source, result);
    return result;
}

std::wstring ToWStr(const std::u32string& source)
{
    return CopyToWStr(source);
}

U8String ToU8(const std::string& source, wchar_t replacement)
{
    U8String result;
    StrToU8(source, result, replacement);
    return result;
}

U8String ToU8(const std::wstring& source)
{
    U8String result;
    WStrToU8(source, result);
    return result;
}

U8String ToU8(const std::u16string& source)
{
    U8String result;
    U16ToU8(source, result);
    return result;
}

U8String ToU8(const std::u32string& source)
{
    U8String result;
    U32ToU8(source, result);
    return result;
}

U8StringSys ToU8Sys(const std::string& source, wchar_t replacement)
{
    U8StringSys result;
    StrToU8Sys(source, result, replacement);
    return result;
}

U8StringSys ToU8Sys(const std::wstring& source)
{
    U8StringSys result;
    WStrToU8Sys(source, result);
    return result;
}

U8StringSys ToU8Sys(const std::u16string& source)
{
    U8StringSys result;
    U16ToU8Sys(source, result);
    return result;
}

U8StringSys ToU8Sys(const std::u32string& source)
{
    U8StringSys result;
    U32ToU8Sys(source, result);
    return result;
}

std::u16string ToU16(const std::string& source, wchar_t replacement)
{
    std::u16string result;
    StrToU16(source, result, replacement);
    return result;
}

std::u16string ToU16(const std::wstring& source)
{
    std::u16string result;
    WStrToU16(source, result);
    return result;
}

std::u16string ToU16(const U8String& source)
{
    std::u16string result;
    U8ToU16(source, result);
    return result;
}

std::u16string ToU16(const std::u32string& source)
{
    std::u16string result;
    U32ToU16(source, result);
    return result;
}

std::u16string ToU16(const U2String& source)
{
    std::u16string result;
    result.reserve(source.size());
    for (const U2Char c : source)
        result.push_back(static_cast<char16_t>(c));
    return result;
}

std::u32string ToU32(const std::string& source, wchar_t replacement)
{
    std::u32string result;
    StrToU32(source, result, replacement);
    return result;
}

std::u32string ToU32(const std::wstring& source)
{
    return CopyToU32(source);
}

std::u32string ToU32(const U8String& source)
{
    std::u32string result;
    U8ToU32(source, result);
    return result;
}

std::u32string ToU32(const std::u16string& source)
{
    std::u32string result;
    U16ToU32(source, result);
    return result;
}

U8StringSys ToU8Bytes(const std::wstring& source, char replacement)
{
    U8StringSys result;
    result.reserve(source.size());
    for (const wchar_t c : source) {
        const std::uint32_t v = static_cast<std::uint32_t>(c);
        if (v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
            if (replacement == 0)
                CEL_THROW(CEL::wrongFormat, static_cast<int32_t>(c));
            result.push_back(replacement);
        } else if (v < 0x80) {
            result.push_back(static_cast<char>(v));
        } else if (v < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (v >> 6)));
            result.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else if (v < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (v >> 12)));
            result.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (v >> 18)));
            result.push_back(static_cast<char>(0x80 | ((v >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((v >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (v & 0x3F)));
        }
    }
    return result;
}

std::wstring U8BytesToWStr(const U8StringSys& source)
{
    std::wstring result;
    result.reserve(source.size());
    const unsigned char* const begin = reinterpret_cast<const unsigned char*>(source.data());
    const unsigned char* const end = begin + source.size();
    for (const unsigned char* at = begin; at < end;) {
        const unsigned char lead = *at;
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The legality test refuses stray trailing bytes, overlong forms and
        // values above 0x10FFFF; a cut sequence runs past the end.
        if (lead >= 0xF8 || static_cast<std::size_t>(end - at) < length || !isLegalUTF8Sequence(at, at + length))
            CEL_THROW(CEL::wrongFormat, static_cast<signed char>(lead));
        std::uint32_t v = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t i = 1; i < length; ++i)
            v = (v << 6) | (at[i] & 0x3F);
        if (v >= 0xD800 && v <= 0xDFFF)
            CEL_THROW(CEL::wrongFormat, static_cast<signed char>(lead));
        result.push_back(static_cast<wchar_t>(v));
        at += length;
    }
    return result;
}

ASCIIString ToASCII(const std::string& source, ASCIIChar replacement)
{
    ASCIIString result;
    result.reserve(source.size());
    for (const char c : source) {
        if (IsValidASCIIChar(c)) {
            result.push_back(static_cast<ASCIIChar>(c));
        } else if (replacement != ASCIIChar()) {
            result.push_back(replacement);
        } else {
            CEL_THROW(CEL::wrongParam, static_cast<signed char>(c), source);
        }
    }
    return result;
}

U2String ToU2(std::u16string source, U2Char replacement)
{
    U2String result;
    result.reserve(source.size());
    for (const char16_t c : source) {
        if (IsValidU2Char(c)) {
            result.push_back(static_cast<U2Char>(c));
        } else if (replacement != U2Char()) {
            result.push_back(replacement);
        } else {
            CEL_THROW(CEL::wrongParam, static_cast<unsigned short>(c), source);
        }
    }
    return result;
}

// Validity tests.

bool IsValidU8String(const U8String& text)
{
    const unsigned char* p = text.data();
    const unsigned char* const end = p + text.size();
    while (p < end) {
        if (!isLegalUTF8Sequence(p, end))
            return false;
        // A legal sequence has the length its lead byte announces.
        const unsigned char lead = *p;
        p += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return true;
}

bool IsValidU16String(const std::u16string& text)
{
    try {
        U8String discarded;
        U16ToU8(text, discarded);
        return true;
    } catch (const Errors&) {
        return false;
    }
}

bool IsValidU32String(const std::u32string& text)
{
    try {
        U8String discarded;
        U32ToU8(text, discarded);
        return true;
    } catch (const Errors&) {
        return false;
    }
}

bool IsValidASCIIChar(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

bool IsValidASCIIChar(ASCIIChar c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

bool IsValidASCIIString(const std::string& text)
{
    for (const char c : text) {
        if (!IsValidASCIIChar(c))
            return false;
    }
    return true;
}

bool IsValidASCIIString(const ASCIIString& text)
{
    for (const ASCIIChar c : text) {
        if (!IsValidASCIIChar(c))
            return false;
    }
    return true;
}

bool IsValidU2Char(char16_t c)
{
    return c < kU2BandFirst || c > kU2BandLast;
}

bool IsValidU2Char(U2Char c)
{
    return IsValidU2Char(static_cast<char16_t>(c));
}

bool IsValidU2String(const std::u16string& text)
{
    for (const char16_t c : text) {
        if (!IsValidU2Char(c))
            return false;
    }
    return true;
}

bool IsValidU2String(const U2String& text)
{
    for (const U2Char c : text) {
        if (!IsValidU2Char(c))
            return false;
    }
    return true;
}

} // namespace CEL
} // namespace Talvorennick
