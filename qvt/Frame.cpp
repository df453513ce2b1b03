#include "qvt/Frame.h"

#include <exception>
#include <new>

namespace Talvorennick {
namespace QVT {

namespace {

QVTError MakeError(const CEL::Errors& errors)
{
    return Release(std::unique_ptr<Error>(new Error(errors)));
}

} // namespace

int& CallDepth() noexcept
{
    thread_local int depth = 0;
    return depth;
}

QVTError CurrentExceptionToError(const char* function, unsigned line) noexcept
{
    try {
        try {
            throw;
        } catch (const CEL::Errors& e) {
            return MakeError(e);
        } catch (const std::exception& e) {
            return MakeError(CEL::Errors(CEL::CPPErrorInfo(e), function, line));
        } catch (...) {
            return MakeError(CEL::Errors(GetErrorCodeString(ErrorCode::unknown), function, line));
        }
    } catch (...) {
        // The error object itself could not be made (out of memory): a small
        // one may still fit. Should that fail too, the process ends
        // (noexcept), which is better than reporting success.
        return MakeError(CEL::Errors(CEL::CPPErrorInfo(std::bad_alloc()), function, line));
    }
}

void FailArgument(const char* function, unsigned line, int position, std::initializer_list<CEL::Error::Type2WStr> data,
                  const wchar_t* sentence)
{
    CEL::Error::Type2WStr values[4];
    std::size_t count = 0;
    for (const CEL::Error::Type2WStr& value : data)
        if (count < 4)
            values[count++] = value;
    // The position takes Data4 ahead of the values, which fill the slots
    // before it; a check that lists four values names its argument by them.
    CEL::ErrorInfo seed(GetErrorCodeString(ErrorCode::wrongParam));
    if (position > 0 && count < 4)
        seed.data[3] = CEL::Error::Type2WStr(position).GetData();
    else
        position = 0;
    CEL::Errors errors(seed, function, line, values[0], values[1], values[2], values[3]);
    errors.back().SetArgument(position);
    errors.back().SetSentence(sentence);
    throw errors;
}

int ToInt(std::size_t value, const char* function, unsigned line)
{
    if (value > static_cast<std::size_t>(INT_MAX))
        throw CEL::Errors(CEL::ErrorInfo(GetErrorCodeString(ErrorCode::operationNotAvailable)), function, line,
                          value);
    return static_cast<int>(value);
}

} // namespace QVT
} // namespace Talvorennick
