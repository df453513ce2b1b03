#pragma once
// The shape of every C function, written once. A C function checks its
// arguments in parameter order, casts its handles to the families it expects
// (std::bad_cast for another family), calls the document layer and writes its
// outputs last, so that they are written only on success. Whatever is thrown
// becomes the returned error object: a CEL::Errors keeps its entries, a
// standard exception becomes one entry named after its class, anything else one
// "QVT::ErrorCode::unknown" entry. No exception leaves a C function.
//
//     QVTError QVTMemGetLen(QVTMemory memory, int* length)
//     {
//         return QVT_CALL({
//             QVT_CHECK(memory);
//             QVT_CHECK(length);
//             const QVT::Memory& m = QVT::Cast<QVT::Memory>(memory);
//             *length = QVT::ToInt(m.GetSize(), qvtFunction, __LINE__);
//         });
//     }
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <memory>

#include "CEL/Error.h"
#include "qvt/ArgumentPositions.h"
#include "qvt/ErrorCodes.h"
#include "qvt/Handles.h"
#include "qvt/include/qvt.h"

namespace Talvorennick {
namespace QVT {

// The error object for the exception in flight; call only inside a catch clause.
QVTError CurrentExceptionToError(const char* function, unsigned line) noexcept;

// The C functions running on this thread. A handle released while one runs
// (from a callback of the caller's) finds library code on the stack.
int& CallDepth() noexcept;

class CallScope {
public:
    CallScope() noexcept { ++CallDepth(); }
    ~CallScope() { --CallDepth(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
};

template <class Body>
QVTError Run(const char* function, unsigned line, Body&& body) noexcept
{
    const CallScope scope;
    try {
        body();
    } catch (...) {
        return CurrentExceptionToError(function, line);
    }
    return nullptr;
}

// For the few functions that report nothing: every failure is dropped.
template <class Body>
void RunSilently(Body&& body) noexcept
{
    const CallScope scope;
    try {
        body();
    } catch (...) {
    }
}

// The family check: the object behind the handle as the family class.
template <class Family>
Family& Cast(QVTHandle handle)
{
    return dynamic_cast<Family&>(*FromHandle(handle));
}

// Hands a new handle to the caller.
template <class Family>
QVTHandle Release(std::unique_ptr<Family> object)
{
    return ToHandle(object.release());
}

// Throws one "QVT::ErrorCode::wrongParam" entry for a failed argument check
// of the C function `function`: the data values given (at most three), and
// as Data4 the argument's position among the function's parameters, counted
// from 1 (none when `position` is 0); `sentence`, when given, tells the
// caller why (CEL::Error::SetSentence).
[[noreturn]] void FailArgument(const char* function, unsigned line, int position,
                               std::initializer_list<CEL::Error::Type2WStr> data,
                               const wchar_t* sentence = nullptr);

// A count or length as the interface's int; beyond the int range fails with
// "QVT::ErrorCode::operationNotAvailable" (Data1 the value), as a negative
// number would be a wrong answer.
int ToInt(std::size_t value, const char* function, unsigned line);

} // namespace QVT
} // namespace Talvorennick

// The body of a C function that returns a QVTError. Inside the body
// `qvtFunction` is the C function's signature text.
#define QVT_CALL(...)                                                                              \
    ::Talvorennick::QVT::Run(__PRETTY_FUNCTION__, __LINE__,                                        \
                             [&, qvtFunction = __PRETTY_FUNCTION__]() { (void)qvtFunction; __VA_ARGS__ })

// The body of a C function that reports nothing.
#define QVT_CALL_SILENT(...) \
    ::Talvorennick::QVT::RunSilently([&, qvtFunction = __PRETTY_FUNCTION__]() { (void)qvtFunction; __VA_ARGS__ })

// Inside a QVT_CALL body: throws one entry with a C-layer code, the C
// function's signature text, the line and the data values given.
#define QVT_FAIL(code, ...)                                                                         \
    throw ::Talvorennick::CEL::Errors(                                                              \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::QVT::GetErrorCodeString(code)), qvtFunction, \
        __LINE__, ##__VA_ARGS__)

// The same, told to the caller by `sentence` (CEL::Error::SetSentence).
#define QVT_FAIL_SAID(sentence, code, ...)                                                          \
    throw ::Talvorennick::CEL::Errors(                                                              \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::QVT::GetErrorCodeString(code)), qvtFunction, \
        __LINE__, ##__VA_ARGS__)                                                                    \
        .Said(sentence)

// Inside a QVT_CALL body: an argument check, "QVT::ErrorCode::wrongParam" when
// the condition is false (a pointer is tested for null). The entry carries
// the data values given and names the parameter the condition tests by its
// position (a condition over several parameters names none: its data say
// which failed).
#define QVT_CHECK(condition, ...)                                                                      \
    do {                                                                                               \
        if (!(condition))                                                                              \
            ::Talvorennick::QVT::FailArgument(                                                         \
                qvtFunction, __LINE__, ::Talvorennick::QVT::CheckedPosition(qvtFunction, #condition), \
                {__VA_ARGS__});                                                                        \
    } while (0)

// The same for a check whose condition does not name the parameter by its
// name in the public header (a helper shared by a family of functions, a
// value derived from it): `position` is that of the parameter it tests.
#define QVT_CHECK_AT(position, condition, ...)                                              \
    do {                                                                                    \
        if (!(condition))                                                                   \
            ::Talvorennick::QVT::FailArgument(qvtFunction, __LINE__, position, {__VA_ARGS__}); \
    } while (0)

// An argument out of its range found after the checks (an unknown kind in
// a switch): "QVT::ErrorCode::wrongParam" naming `parameter`.
#define QVT_FAIL_ARG(parameter, ...)                                                                  \
    ::Talvorennick::QVT::FailArgument(qvtFunction, __LINE__,                                          \
                                      ::Talvorennick::QVT::ParameterPosition(qvtFunction, #parameter), \
                                      {__VA_ARGS__})

// The same, told to the caller by `sentence` rather than as an argument out
// of its range: what the argument meets is no fault of its form (a file
// that exists, the document's last page).
#define QVT_FAIL_ARG_SAID(sentence, parameter, ...)                                                   \
    ::Talvorennick::QVT::FailArgument(qvtFunction, __LINE__,                                          \
                                      ::Talvorennick::QVT::ParameterPosition(qvtFunction, #parameter), \
                                      {__VA_ARGS__}, sentence)

// Outside C function bodies (helpers called by them): throws one entry with a
// C-layer code and the current function's signature text.
#define QVT_THROW(code, ...)                                                                         \
    throw ::Talvorennick::CEL::Errors(                                                               \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::QVT::GetErrorCodeString(code)), __PRETTY_FUNCTION__, \
        __LINE__, ##__VA_ARGS__)
