#pragma once
// Conversions between the text forms of the library: narrow system text
// (std::string, multibyte text of the current C locale), wide text
// (std::wstring, one code point per element), UTF-8 (U8String, U8StringSys),
// UTF-16, UTF-32, 7-bit text (ASCIIString) and 16-bit text outside the
// excluded band (U2String).
//
// Pair functions (StrToWStr, U16ToU8, ...) clear their output and fill it;
// front functions (ToWStr, ToU8, ...) return a new string. A replacement of 0
// means none: a character that does not convert is then an error. Every
// failure throws CEL::Errors.
#include <string>

#include "CEL/StringTypes.h"

namespace Talvorennick {
namespace CEL {

// A 7-bit character; a type of its own, distinct from char.
enum class ASCIIChar : unsigned char {};
typedef std::basic_string<ASCIIChar> ASCIIString;

// A 16-bit unit outside 0xD79A..0xDFFF; a type of its own, distinct from char16_t.
enum class U2Char : char16_t {};
typedef std::basic_string<U2Char> U2String;

// Pair functions: narrow system text as the source.
void StrToWStr(const std::string& source, std::wstring& target, wchar_t replacement = 0);
void StrToU8(const std::string& source, U8String& target, wchar_t replacement = 0);
void StrToU8Sys(const std::string& source, U8StringSys& target, wchar_t replacement = 0);
void StrToU16(const std::string& source, std::u16string& target, wchar_t replacement = 0);
void StrToU32(const std::string& source, std::u32string& target, wchar_t replacement = 0);

// Wide text as the source.
void WStrToStr(const std::wstring& source, std::string& target, char replacement = 0);
void WStrToU8(const std::wstring& source, U8String& target);
void WStrToU8Sys(const std::wstring& source, U8StringSys& target);
void WStrToU16(const std::wstring& source, std::u16string& target);
void WStrToU32(const std::wstring& source, std::u32string& target);

// UTF-32 as the source.
void U32ToU8(const std::u32string& source, U8String& target);
void U32ToU8Sys(const std::u32string& source, U8StringSys& target);
void U32ToU16(const std::u32string& source, std::u16string& target);
void U32ToWStr(const std::u32string& source, std::wstring& target);
void U32ToStr(const std::u32string& source, std::string& target, char replacement = 0);

// UTF-8 as the source.
void U8ToU32(const U8String& source, std::u32string& target);
void U8SysToU32(const U8StringSys& source, std::u32string& target);
void U8ToU16(const U8String& source, std::u16string& target);
void U8SysToU16(const U8StringSys& source, std::u16string& target);
void U8ToWStr(const U8String& source, std::wstring& target);
void U8SysToWStr(const U8StringSys& source, std::wstring& target);
void U8ToStr(const U8String& source, std::string& target, char replacement = 0);
void U8SysToStr(const U8StringSys& source, std::string& target, char replacement = 0);
void U8ToU8Sys(const U8String& source, U8StringSys& target);
void U8SysToU8(const U8StringSys& source, U8String& target);

// UTF-16 as the source.
void U16ToU32(const std::u16string& source, std::u32string& target);
void U16ToU8(const std::u16string& source, U8String& target);
void U16ToU8Sys(const std::u16string& source, U8StringSys& target);
void U16ToWStr(const std::u16string& source, std::wstring& target);
void U16ToStr(const std::u16string& source, std::string& target, char replacement = 0);

// Front functions.
std::string ToStr(const std::wstring& source, char replacement = 0);
std::string ToStr(const U8String& source, char replacement = 0);
std::string ToStr(const std::u16string& source, char replacement = 0);
std::string ToStr(const std::u32string& source, char replacement = 0);
std::string ToStr(const ASCIIString& source);

std::wstring ToWStr(const std::string& source, wchar_t replacement = 0);
std::wstring ToWStr(const U8String& source);
std::wstring ToWStr(const std::u16string& source);
std::wstring ToWStr(const std::u32string& source);

U8String ToU8(const std::string& source, wchar_t replacement = 0);
U8String ToU8(const std::wstring& source);
U8String ToU8(const std::u16string& source);
U8String ToU8(const std::u32string& source);

U8StringSys ToU8Sys(const std::string& source, wchar_t replacement = 0);
U8StringSys ToU8Sys(const std::wstring& source);
U8StringSys ToU8Sys(const std::u16string& source);
U8StringSys ToU8Sys(const std::u32string& source);

std::u16string ToU16(const std::string& source, wchar_t replacement = 0);
std::u16string ToU16(const std::wstring& source);
std::u16string ToU16(const U8String& source);
std::u16string ToU16(const std::u32string& source);
std::u16string ToU16(const U2String& source);

std::u32string ToU32(const std::string& source, wchar_t replacement = 0);
std::u32string ToU32(const std::wstring& source);
std::u32string ToU32(const U8String& source);
std::u32string ToU32(const std::u16string& source);

// UTF-8 of text that a file holds as bytes (PDF names, byte strings), the
// same in every locale. A character that is no Unicode scalar value (a
// surrogate, a value above 0x10FFFF) becomes the replacement; with none it
// fails with "CEL::wrongFormat", slot 0 its value.
U8StringSys ToU8Bytes(const std::wstring& source, char replacement = 0);
// The wide text of such bytes: anything but complete UTF-8 of scalar values
// fails with "CEL::wrongFormat", slot 0 the byte where the sequence starts
// (signed 8-bit).
std::wstring U8BytesToWStr(const U8StringSys& source);

// Bytes of 0x80 and above become the replacement; with none they fail with
// "CEL::wrongParam".
ASCIIString ToASCII(const std::string& source, ASCIIChar replacement = ASCIIChar());
// Units in 0xD79A..0xDFFF become the replacement; with none they fail with
// "CEL::wrongParam".
U2String ToU2(std::u16string source, U2Char replacement = U2Char());

// Validity tests; they never throw CEL::Errors.
bool IsValidU8String(const U8String& text);
bool IsValidU16String(const std::u16string& text);
bool IsValidU32String(const std::u32string& text);
bool IsValidASCIIChar(char c);
bool IsValidASCIIChar(ASCIIChar c);
bool IsValidASCIIString(const std::string& text);
bool IsValidASCIIString(const ASCIIString& text);
bool IsValidU2Char(char16_t c);
bool IsValidU2Char(U2Char c);
bool IsValidU2String(const std::u16string& text);
bool IsValidU2String(const U2String& text);

} // namespace CEL
} // namespace Talvorennick
