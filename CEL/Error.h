#pragma once
// Error entries and error lists: CEL::Errors is the one exception type of the
// library. One throw makes one entry; a catching layer may append its own entry.
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "CEL/StringTypes.h"

namespace Talvorennick {
namespace CEL {

enum ErrorCode {
    wrongParam = 0,
    system = 1,
    notEnoughResources = 2,
    fileSystem = 3,
    notEnoughMemory = 4,
    wrongFormat = 5,
    itemNotFound = 6,
    itemAlreadyExists = 7,
    externalResourceNotFound = 8,
    inconsistency = 9,
    unknown = 10,
    notInitialized = 11,
    operationNotAvailable = 12,
    aborted = 13,
    javaScriptEngineFailure = 14
};

// Code text of a common-elements code; "" outside 0..14.
const char* GetErrorCodeString(ErrorCode code);

// The seed of an entry: a code text and four data slots.
struct ErrorInfo {
    std::string code;
    std::wstring data[4];

    ErrorInfo() = default;
    ErrorInfo(const std::string& codeText) : code(codeText) {}
    ErrorInfo(const char* codeText) : code(codeText ? codeText : "") {}
    ErrorInfo(ErrorCode c) : code(GetErrorCodeString(c)) {}
};

// Seed from a system error number: "STD::<n>[:<NAME>]", message in slot 0.
struct CErrorInfo : ErrorInfo {
    explicit CErrorInfo(int errorNumber);
    static std::string GetName(int errorNumber);
    static std::string GetDescription(int errorNumber);
};

// Seed from a standard exception: its exact class name, what() in slot 1.
struct CPPErrorInfo : ErrorInfo {
    explicit CPPErrorInfo(const std::exception& e);
    static std::string GetName(const std::exception& e);
};

class Error {
public:
    // One data value already converted to wide text.
    class Type2WStr {
    public:
        Type2WStr() = default;
        Type2WStr(bool v);
        Type2WStr(signed char v);
        Type2WStr(short v);
        Type2WStr(int v);
        Type2WStr(long v);
        Type2WStr(long long v);
        Type2WStr(unsigned char v);
        Type2WStr(unsigned short v);
        Type2WStr(unsigned int v);
        Type2WStr(unsigned long v);
        Type2WStr(unsigned long long v);
        Type2WStr(float v);
        Type2WStr(double v);
        Type2WStr(const char* v);
        Type2WStr(const wchar_t* v);
        Type2WStr(const std::string& v);
        Type2WStr(const std::wstring& v);
        Type2WStr(const U8String& v);
        Type2WStr(const std::u16string& v);
        Type2WStr(const std::u32string& v);

        const std::wstring& GetData() const { return m_Data; }

        // Converts the text (narrow text as UTF-8, whatever the locale: the
        // library's narrow values are PDF names, byte strings and UTF-8
        // paths); when it does not convert, dumps its code units in hex.
        static std::wstring ToWStrOrEncode(const std::string& text);
        static std::wstring ToWStrOrEncode(const U8String& text);
        static std::wstring ToWStrOrEncode(const std::u16string& text);
        static std::wstring ToWStrOrEncode(const std::u32string& text);

    private:
        std::wstring m_Data;
    };

    Error(const ErrorInfo& info, const char* function, unsigned int line,
          const Type2WStr& v1 = Type2WStr(), const Type2WStr& v2 = Type2WStr(),
          const Type2WStr& v3 = Type2WStr(), const Type2WStr& v4 = Type2WStr());

    std::string GetCode() const { return m_Code; }
    const char* GetFunction() const { return m_Function; }
    unsigned GetLine() const { return m_Line; }
    std::wstring GetData(std::size_t slot) const;
    std::wstring Print(bool singleLine) const;
    // The position (from 1) among the C function's parameters of the
    // argument whose check failed; 0 when the entry names none.
    int GetArgument() const { return m_Argument; }
    void SetArgument(int position) { m_Argument = position; }
    // The plain sentence that tells the caller this failure, in place of the
    // one of its code; null when the code's sentence fits. A literal: it
    // lives as long as the program. "{1}" to "{4}" in it stand for the
    // entry's data values when the caller reads it.
    const wchar_t* GetSentence() const { return m_Sentence; }
    void SetSentence(const wchar_t* sentence) { m_Sentence = sentence; }

private:
    std::string m_Code;
    const char* m_Function = nullptr;
    unsigned m_Line = 0;
    std::wstring m_Data[4];
    int m_Argument = 0;
    const wchar_t* m_Sentence = nullptr;
};

class Errors : public std::vector<Error> {
public:
    Errors() = default;
    Errors(const ErrorInfo& info, const char* function, unsigned int line,
           const Error::Type2WStr& v1 = Error::Type2WStr(), const Error::Type2WStr& v2 = Error::Type2WStr(),
           const Error::Type2WStr& v3 = Error::Type2WStr(), const Error::Type2WStr& v4 = Error::Type2WStr());

    Errors& AddBack(const ErrorInfo& info, const char* function, unsigned int line,
                    const Error::Type2WStr& v1 = Error::Type2WStr(), const Error::Type2WStr& v2 = Error::Type2WStr(),
                    const Error::Type2WStr& v3 = Error::Type2WStr(), const Error::Type2WStr& v4 = Error::Type2WStr());

    std::wstring Print(bool singleLine) const;
    // Gives the last entry its plain sentence (Error::SetSentence).
    Errors& Said(const wchar_t* sentence)
    {
        if (!empty())
            back().SetSentence(sentence);
        return *this;
    }
};

} // namespace CEL
} // namespace Talvorennick

// Throws a one-entry CEL::Errors for the current function and line.
// Usage: CEL_THROW(CEL::wrongParam, value1, value2);
#define CEL_THROW(seed, ...) \
    throw ::Talvorennick::CEL::Errors(::Talvorennick::CEL::ErrorInfo(seed), __PRETTY_FUNCTION__, __LINE__, ##__VA_ARGS__)

// Appends an entry for the current function and line to a caught list.
#define CEL_ADD_BACK(errors, seed, ...) \
    (errors).AddBack(::Talvorennick::CEL::ErrorInfo(seed), __PRETTY_FUNCTION__, __LINE__, ##__VA_ARGS__)
