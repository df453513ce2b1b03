#include "qvt/ErrorCodes.h"

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace QVT {

namespace {

const ErrorCode kCodes[] = {
    ErrorCode::unknown,        ErrorCode::wrongParam,    ErrorCode::wrongFormat,
    ErrorCode::itemNotFound,   ErrorCode::notInitialized, ErrorCode::inconsistency,
    ErrorCode::operationNotAvailable, ErrorCode::notImplemented,
};

// The public numbers documented in the public header.
static_assert(static_cast<int>(ErrorCode::wrongParam) + 1 == 2, "public code of a wrong parameter");
static_assert(static_cast<int>(ErrorCode::notInitialized) + 1 == 6, "public code of a second start");
static_assert(kPublicCodeFirstCEL + CEL::aborted == 1014, "public code of a cancelled operation");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FORM_NO_DATA == 3045, "last public PDF-library code");

bool Equals(const std::string& text, const char* code)
{
    return text == code;
}

} // namespace

const char* GetErrorCodeString(ErrorCode code)
{
    switch (code) {
    case ErrorCode::unknown: return "QVT::ErrorCode::unknown";
    case ErrorCode::wrongParam: return "QVT::ErrorCode::wrongParam";
    case ErrorCode::wrongFormat: return "QVT::ErrorCode::wrongFormat";
    case ErrorCode::itemNotFound: return "QVT::ErrorCode::itemNotFound";
    case ErrorCode::notInitialized: return "QVT::ErrorCode::notInitialized";
    case ErrorCode::inconsistency: return "QVT::ErrorCode::inconsistency";
    case ErrorCode::operationNotAvailable: return "QVT::ErrorCode::operationNotAvailable";
    case ErrorCode::notImplemented: return "QVT::ErrorCode::notImplemented";
    }
    return "";
}

int MapErrorCode(const CEL::Errors& errors)
{
    if (errors.empty())
        return kPublicCodeNoEntry;
    const std::string text = errors.back().GetCode();

    for (ErrorCode code : kCodes)
        if (Equals(text, GetErrorCodeString(code)))
            return static_cast<int>(code) + 1;
    for (int value = CEL::wrongParam; value <= CEL::javaScriptEngineFailure; ++value)
        if (Equals(text, CEL::GetErrorCodeString(static_cast<CEL::ErrorCode>(value))))
            return kPublicCodeFirstCEL + value;
    for (int value = PDL::ERR_UNKNOWN; value <= PDL::ERR_FORM_NO_DATA; ++value)
        if (Equals(text, PDL::GetErrorCodeString(static_cast<PDL::ErrorCode>(value))))
            return kPublicCodeFirstPDL + value;
    return kPublicCodeOther;
}

} // namespace QVT
} // namespace Talvorennick
