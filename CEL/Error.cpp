/*
 * Builds, stores and prints the error entries that the library throws. A seed made from an error
 * code, a system error number or a standard exception supplies a code text and up to four wide
 * strings; the Error constructor copies it and puts the caller's values into slots still empty.
 * Errors keeps entries in the order they were added, so the thrown one comes first and those of
 * catching layers follow. Data text that does not convert is dumped in hex, so that reporting one
 * failure does not start another.
 */
#include "CEL/Error.h"
#include "CEL/StandardExceptionName.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <future>
#include <ios>
#include <memory>
#include <new>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "CEL/Init.h"
#include "CEL/TextConversion.h"

namespace Talvorennick {
namespace CEL {

namespace {

// Indexed by the numeric value of ErrorCode, so the order must match the enum: itemNotFound is 6
// and takes the seventh text. A new code needs its text at the same position here.
const char* const kCodeTexts[] = {
    "CEL::wrongParam",
    "CEL::system",
    "CEL::notEnoughResources",
    "CEL::fileSystem",
    "CEL::notEnoughMemory",
    "CEL::wrongFormat",
    "CEL::itemNotFound",
    "CEL::itemAlreadyExists",
    "CEL::externalResourceNotFound",
    "CEL::inconsistency",
    "CEL::unknown",
    "CEL::notInitialized",
    "CEL::operationNotAvailable",
    "CEL::aborted",
    "CEL::javaScriptEngineFailure",
};

// The search takes the first entry with a matching number, so two names that share a number need
// one combined entry, as EAGAIN/EWOULDBLOCK has.
struct ErrnoName {
    int number;
    const char* name;
};

// Symbolic names by the host's own numbering.
const ErrnoName kErrnoNames[] = {
    {EPERM, "EPERM"}, {ENOENT, "ENOENT"}, {ESRCH, "ESRCH"}, {EINTR, "EINTR"},
    {EIO, "EIO"}, {ENXIO, "ENXIO"}, {E2BIG, "E2BIG"}, {ENOEXEC, "ENOEXEC"},
    {EBADF, "EBADF"}, {ECHILD, "ECHILD"}, {EDEADLK, "EDEADLK"}, {ENOMEM, "ENOMEM"},
    {EACCES, "EACCES"}, {EFAULT, "EFAULT"}, {EBUSY, "EBUSY"}, {EEXIST, "EEXIST"},
    {EXDEV, "EXDEV"}, {ENODEV, "ENODEV"}, {ENOTDIR, "ENOTDIR"}, {EISDIR, "EISDIR"},
    {EINVAL, "EINVAL"}, {ENFILE, "ENFILE"}, {EMFILE, "EMFILE"}, {ENOTTY, "ENOTTY"},
    {ETXTBSY, "ETXTBSY"}, {EFBIG, "EFBIG"}, {ENOSPC, "ENOSPC"}, {ESPIPE, "ESPIPE"},
    {EROFS, "EROFS"}, {EMLINK, "EMLINK"}, {EPIPE, "EPIPE"}, {EDOM, "EDOM"},
    {ERANGE, "ERANGE"}, {EAGAIN, "EAGAIN/EWOULDBLOCK"}, {EINPROGRESS, "EINPROGRESS"},
    {EALREADY, "EALREADY"}, {ENOTSOCK, "ENOTSOCK"}, {EDESTADDRREQ, "EDESTADDRREQ"},
    {EMSGSIZE, "EMSGSIZE"}, {EPROTOTYPE, "EPROTOTYPE"}, {ENOPROTOOPT, "ENOPROTOOPT"},
    {EPROTONOSUPPORT, "EPROTONOSUPPORT"}, {EAFNOSUPPORT, "EAFNOSUPPORT"},
    {EADDRINUSE, "EADDRINUSE"}, {EADDRNOTAVAIL, "EADDRNOTAVAIL"}, {ENETDOWN, "ENETDOWN"},
    {ENETUNREACH, "ENETUNREACH"}, {ENETRESET, "ENETRESET"}, {ECONNABORTED, "ECONNABORTED"},
    {ECONNRESET, "ECONNRESET"}, {ENOBUFS, "ENOBUFS"}, {EISCONN, "EISCONN"},
    {ENOTCONN, "ENOTCONN"}, {ETIMEDOUT, "ETIMEDOUT"}, {ECONNREFUSED, "ECONNREFUSED"},
    {ELOOP, "ELOOP"}, {ENAMETOOLONG, "ENAMETOOLONG"}, {EHOSTUNREACH, "EHOSTUNREACH"},
    {ENOTEMPTY, "ENOTEMPTY"}, {ENOSYS, "ENOSYS"}, {EOVERFLOW, "EOVERFLOW"},
    {ECANCELED, "ECANCELED"}, {EIDRM, "EIDRM"}, {ENOMSG, "ENOMSG"}, {EILSEQ, "EILSEQ"},
    {EBADMSG, "EBADMSG"}, {ENODATA, "ENODATA"}, {ENOLINK, "ENOLINK"}, {ENOSR, "ENOSR"},
    {ENOSTR, "ENOSTR"}, {EPROTO, "EPROTO"}, {ETIME, "ETIME"}, {EOPNOTSUPP, "EOPNOTSUPP"},
    {ENOTRECOVERABLE, "ENOTRECOVERABLE"}, {EOWNERDEAD, "EOWNERDEAD"},
};

// Names of the regular-expression error constants, matched by the host's own
// values of the constants (standard libraries number them differently).
const char* RegexCodeName(std::regex_constants::error_type code)
{
    namespace rc = std::regex_constants;
    static const struct {
        rc::error_type code;
        const char* name;
    } kNames[] = {
        {rc::error_collate, "error_collate"}, {rc::error_ctype, "error_ctype"},
        {rc::error_escape, "error_escape"}, {rc::error_backref, "error_backref"},
        {rc::error_brack, "error_brack"}, {rc::error_paren, "error_paren"},
        {rc::error_brace, "error_brace"}, {rc::error_badbrace, "error_badbrace"},
        {rc::error_range, "error_range"}, {rc::error_space, "error_space"},
        {rc::error_badrepeat, "error_badrepeat"}, {rc::error_complexity, "error_complexity"},
        {rc::error_stack, "error_stack"},
    };
    for (const auto& entry : kNames) {
        if (entry.code == code)
            return entry.name;
    }
    // On null the caller prints the number alone, without a colon.
    return nullptr;
}

// A precision of 0 keeps the stream's default of six significant digits, which has no effect on
// integers. The floating-point callers pass more: 1234567.0 would come out in exponent form with
// six digits, but keeps all its digits with seven.
template <typename T>
std::wstring NumberText(T value, int precision = 0)
{
    std::wostringstream out;
    InitStreamStdLocale(out);
    if (precision > 0)
        out.precision(precision);
    out << value;
    return out.str();
}

// Writes a fixed number of hex digits per code unit with no separator, so the units can be told
// apart by counting. The bytes FF 41 with prefix "S8(" and two digits give "S8(ff41)".
template <typename String>
std::wstring HexDump(const wchar_t* prefix, const String& text, int digits)
{
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring out(prefix);
    for (auto unit : text) {
        // Going through the unsigned type of the same width first turns a byte FF into 255, even
        // where char is signed.
        unsigned long long v = static_cast<unsigned long long>(
            static_cast<typename std::make_unsigned<decltype(unit)>::type>(unit));
        // Starts at the highest digit and keeps leading zeros: with four digits the shifts are 12,
        // 8, 4 and 0, so 0xE9 becomes "00e9".
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
            out += kHex[(v >> shift) & 0xF];
    }
    out += L')';
    return out;
}

// Puts values into the first empty slots without moving what the seed already stored. With a
// system message in slot 0, a path passed as the first value lands in slot 1. An empty value is
// skipped and leaves no gap, so a value's slot depends on those before it; once the four slots are
// full, further values are dropped.
void FillSlots(std::wstring (&data)[4], const Error::Type2WStr* const (&values)[4])
{
    for (const Error::Type2WStr* v : values) {
        const std::wstring& text = v->GetData();
        if (text.empty())
            continue;
        for (std::wstring& slot : data) {
            if (slot.empty()) {
                slot = text;
                break;
            }
        }
    }
}

// Maps each byte to the wide character of the same number, with no decoding; this suits the plain
// ASCII of code texts and function names. The unsigned step keeps bytes from 0x80 up from turning
// negative. The text must not be null.
void Widen(std::wostream& out, const char* text)
{
    for (const char* p = text; *p; ++p)
        out << static_cast<wchar_t>(static_cast<unsigned char>(*p));
}

} // namespace

const char* GetErrorCodeString(ErrorCode code)
{
    // As an int the value can be tested at both ends, whatever integer type the compiler gives the
    // enum. The upper bound follows the size of the table.
    int index = static_cast<int>(code);
    if (index < 0 || index >= static_cast<int>(sizeof(kCodeTexts) / sizeof(kCodeTexts[0])))
        return "";
    return kCodeTexts[index];
}

// --- data values ---

Error::Type2WStr::Type2WStr(bool v) : m_Data(v ? L"1" : L"0") {}
// The cast makes clear that a number is wanted: the value 65 gives "65", not a letter.
Error::Type2WStr::Type2WStr(signed char v) : m_Data(NumberText(static_cast<int>(v))) {}
Error::Type2WStr::Type2WStr(short v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(int v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(long v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(long long v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(unsigned char v) : m_Data(NumberText(static_cast<unsigned>(v))) {}
Error::Type2WStr::Type2WStr(unsigned short v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(unsigned int v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(unsigned long v) : m_Data(NumberText(v)) {}
Error::Type2WStr::Type2WStr(unsigned long long v) : m_Data(NumberText(v)) {}
// Seven digits for float and fifteen for double stay within what the types hold, so 0.1 shows as
// "0.1" and not with a tail of rounding digits.
Error::Type2WStr::Type2WStr(float v) : m_Data(NumberText(v, 7)) {}
Error::Type2WStr::Type2WStr(double v) : m_Data(NumberText(v, 15)) {}

Error::Type2WStr::Type2WStr(const char* v)
{
    // Null and "" both leave the text empty, which FillSlots and Print treat as no value at all.
    if (v && *v)
        m_Data = ToWStrOrEncode(std::string(v));
}

// Wide text is taken as it is. Without this overload a wide literal would convert to bool and be
// reported as "1".
Error::Type2WStr::Type2WStr(const wchar_t* v)
{
    if (v)
        m_Data = v;
}

Error::Type2WStr::Type2WStr(const std::string& v)
{
    if (!v.empty())
        m_Data = ToWStrOrEncode(v);
}

Error::Type2WStr::Type2WStr(const std::wstring& v) : m_Data(v) {}

Error::Type2WStr::Type2WStr(const U8String& v)
{
    if (!v.empty())
        m_Data = ToWStrOrEncode(v);
}

Error::Type2WStr::Type2WStr(const std::u16string& v)
{
    if (!v.empty())
        m_Data = ToWStrOrEncode(v);
}

Error::Type2WStr::Type2WStr(const std::u32string& v)
{
    if (!v.empty())
        m_Data = ToWStrOrEncode(v);
}

// Catches everything because it usually runs while an exception is being built, where a second
// throw would replace the error to be reported. The prefix of the dump tells which string type the
// units came from.
std::wstring Error::Type2WStr::ToWStrOrEncode(const std::string& text)
{
    try {
        return U8BytesToWStr(text);
    } catch (...) {
        return HexDump(L"S8(", text, 2);
    }
}

std::wstring Error::Type2WStr::ToWStrOrEncode(const U8String& text)
{
    try {
        return ToWStr(text);
    } catch (...) {
        return HexDump(L"U8(", text, 2);
    }
}

std::wstring Error::Type2WStr::ToWStrOrEncode(const std::u16string& text)
{
    try {
        return ToWStr(text);
    } catch (...) {
        // Four digits cover a 16-bit unit: a lone surrogate D800 that fails to convert shows as
        // "U16(d800)".
        return HexDump(L"U16(", text, 4);
    }
}

std::wstring Error::Type2WStr::ToWStrOrEncode(const std::u32string& text)
{
    try {
        return ToWStr(text);
    } catch (...) {
        return HexDump(L"U32(", text, 8);
    }
}

// --- seeds ---

CErrorInfo::CErrorInfo(int errorNumber)
{
    std::ostringstream out;
    InitStreamStdLocale(out);
    // On Linux, number 2 gives "STD::2:ENOENT"; a number missing from the table ends after the
    // digits.
    out << "STD::" << errorNumber;
    std::string name = GetName(errorNumber);
    if (!name.empty())
        out << ':' << name;
    code = out.str();
    // The system's message is narrow text of the locale.
    const std::string description = GetDescription(errorNumber);
    // If the locale conversion fails, the same bytes are tried as UTF-8 and then dumped in hex, so
    // the entry keeps its number and some form of the message.
    try {
        data[0] = ToWStr(description, 0);
    } catch (...) {
        data[0] = Error::Type2WStr(description).GetData();
    }
}

std::string CErrorInfo::GetName(int errorNumber)
{
    for (const ErrnoName& entry : kErrnoNames) {
        if (entry.number == errorNumber)
            return entry.name;
    }
    return std::string();
}

std::string CErrorInfo::GetDescription(int errorNumber)
{
    char buffer[256];
    // GNU strerror_r returns the message, which may or may not use the buffer.
    const char* text = strerror_r(errorNumber, buffer, sizeof(buffer));
    // The text must be copied before returning, since it may point into the local buffer.
    return text ? std::string(text) : std::string();
}

namespace {

// Holding a reference is sound because type_info objects live until the program ends.
struct StandardType {
    const std::type_info& type;
    const char* name;
};

// The name of the first standard exception class whose type matches.
template <class Match>
std::string StandardTypeName(const Match& match)
{
    // The predicate decides how types are compared: GetName has the type itself,
    // StandardExceptionName just its text. Matching is exact, so a class derived from a listed one
    // but not listed itself yields an empty name.
    static const StandardType kTypes[] = {
        {typeid(std::exception), "std::exception"},
        {typeid(std::logic_error), "std::logic_error"},
        {typeid(std::invalid_argument), "std::invalid_argument"},
        {typeid(std::domain_error), "std::domain_error"},
        {typeid(std::length_error), "std::length_error"},
        {typeid(std::out_of_range), "std::out_of_range"},
        {typeid(std::future_error), "std::future_error"},
        {typeid(std::runtime_error), "std::runtime_error"},
        {typeid(std::range_error), "std::range_error"},
        {typeid(std::overflow_error), "std::overflow_error"},
        {typeid(std::underflow_error), "std::underflow_error"},
        {typeid(std::regex_error), "std::regex_error"},
        {typeid(std::system_error), "std::system_error"},
        {typeid(std::ios_base::failure), "std::ios_base::failure"},
        {typeid(std::bad_typeid), "std::bad_typeid"},
        {typeid(std::bad_cast), "std::bad_cast"},
        {typeid(std::bad_weak_ptr), "std::bad_weak_ptr"},
        {typeid(std::bad_function_call), "std::bad_function_call"},
        {typeid(std::bad_alloc), "std::bad_alloc"},
        {typeid(std::bad_array_new_length), "std::bad_array_new_length"},
        {typeid(std::bad_exception), "std::bad_exception"},
    };
    for (const StandardType& entry : kTypes) {
        if (match(entry.type))
            return entry.name;
    }
    return std::string();
}

} // namespace

std::string CPPErrorInfo::GetName(const std::exception& e)
{
    // Applied to a reference of a polymorphic class, typeid gives the type of the thrown object: a
    // std::runtime_error held as std::exception is still found as "std::runtime_error".
    const std::type_info& t = typeid(e);
    return StandardTypeName([&](const std::type_info& type) { return type == t; });
}

std::string StandardExceptionName(const char* typeName)
{
    if (!typeName)
        return std::string();
    // Compares the implementation's own spelling of type names, so the argument must come from
    // type_info::name() or the same source. With GCC, "St13runtime_error" gives
    // "std::runtime_error".
    return StandardTypeName([&](const std::type_info& type) { return std::strcmp(type.name(), typeName) == 0; });
}

CPPErrorInfo::CPPErrorInfo(const std::exception& e)
{
    std::string name = GetName(e);
    code = name.empty() ? std::string("std::unknown") : name;

    const std::type_info& t = typeid(e);
    // The exact type test is what permits the static_cast below; a derived class takes neither
    // branch and leaves slot 0 empty.
    if (t == typeid(std::system_error) || t == typeid(std::future_error)) {
        const std::error_code& ec = (t == typeid(std::system_error))
            ? static_cast<const std::system_error&>(e).code()
            : static_cast<const std::future_error&>(e).code();
        std::ostringstream out;
        InitStreamStdLocale(out);
        // A system_error for a missing file gives text such as "2: No such file or directory".
        out << ec.value() << ": " << ec.message();
        data[0] = Error::Type2WStr(out.str()).GetData();
    } else if (t == typeid(std::regex_error)) {
        // This local code hides the member of the same name, which already holds the class name.
        std::regex_constants::error_type code = static_cast<const std::regex_error&>(e).code();
        std::wstring text = NumberText(static_cast<int>(code));
        if (const char* name = RegexCodeName(code)) {
            text += L':';
            for (const char* p = name; *p; ++p)
                text += static_cast<wchar_t>(*p);
        }
        data[0] = text;
    }
    // The what() text goes to slot 1 even if slot 0 stayed empty. In that case the first value
    // given at the throw fills slot 0 and a second one goes to slot 2.
    const char* what = e.what();
    if (what && *what)
        data[1] = Error::Type2WStr(std::string(what)).GetData();
}

// --- entries and lists ---

Error::Error(const ErrorInfo& info, const char* function, unsigned int line,
             const Type2WStr& v1, const Type2WStr& v2, const Type2WStr& v3, const Type2WStr& v4)
    : m_Code(info.code), m_Function(function), m_Line(line)
{
    // The seed must be copied before FillSlots runs, since the slots it occupies decide where the
    // values go. The function name is kept as a pointer, so it has to outlive the entry; the
    // __PRETTY_FUNCTION__ passed by the macros does.
    for (int i = 0; i < 4; ++i)
        m_Data[i] = info.data[i];
    const Type2WStr* const values[4] = {&v1, &v2, &v3, &v4};
    FillSlots(m_Data, values);
}

// Slots count from 0 here but from 1 in the printed labels, so slot 0 is Data1. A slot beyond 3
// reads as empty, just like an unused one.
std::wstring Error::GetData(std::size_t slot) const
{
    if (slot > 3)
        return std::wstring();
    return m_Data[slot];
}

std::wstring Error::Print(bool singleLine) const
{
    static const wchar_t* const kDataLabels[] = {L"Data1", L"Data2", L"Data3", L"Data4"};
    std::wostringstream out;
    InitStreamStdLocale(out);
    if (singleLine) {
        out << L"Code: ";
        Widen(out, m_Code.c_str());
        if (m_Function) {
            out << L", Function: ";
            Widen(out, m_Function);
        }
        if (m_Line != 0)
            out << L", Line: " << m_Line;
        for (int i = 0; i < 4; ++i) {
            if (!m_Data[i].empty())
                out << L", " << kDataLabels[i] << L": " << m_Data[i];
        }
    } else {
        // The labels are padded to ten characters so that the values line up.
        out << L"Code:     ";
        Widen(out, m_Code.c_str());
        out << L'\n';
        if (m_Function) {
            out << L"Function: ";
            Widen(out, m_Function);
            out << L'\n';
        }
        if (m_Line != 0)
            out << L"Line:     " << m_Line << L'\n';
        for (int i = 0; i < 4; ++i) {
            if (!m_Data[i].empty())
                out << kDataLabels[i] << L":    " << m_Data[i] << L'\n';
        }
    }
    return out.str();
}

Errors::Errors(const ErrorInfo& info, const char* function, unsigned int line,
               const Error::Type2WStr& v1, const Error::Type2WStr& v2,
               const Error::Type2WStr& v3, const Error::Type2WStr& v4)
{
    emplace_back(info, function, line, v1, v2, v3, v4);
}

// Returns the list itself, so a call of Said can follow and reaches the entry just added.
Errors& Errors::AddBack(const ErrorInfo& info, const char* function, unsigned int line,
                        const Error::Type2WStr& v1, const Error::Type2WStr& v2,
                        const Error::Type2WStr& v3, const Error::Type2WStr& v4)
{
    emplace_back(info, function, line, v1, v2, v3, v4);
    return *this;
}

// Numbers entries from 0, the oldest first; an empty list gives empty text. On one line they are
// joined as "#0: ...; #1: ...", while in the long form each entry already ends with its own line
// break.
std::wstring Errors::Print(bool singleLine) const
{
    std::wostringstream out;
    InitStreamStdLocale(out);
    for (std::size_t i = 0; i < size(); ++i) {
        if (singleLine) {
            if (i > 0)
                out << L"; ";
            out << L'#' << i << L": " << (*this)[i].Print(true);
        } else {
            out << L'#' << i << L":\n" << (*this)[i].Print(false);
        }
    }
    return out.str();
}

} // namespace CEL
} // namespace Talvorennick
