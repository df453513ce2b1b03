#include "qvt/ErrorCodes.h"

#include "pdl/ErrorCodes.h"
#include "qvt.h"

namespace Talvorennick {
namespace QVT {

namespace {

const ErrorCode kCodes[] = {
    ErrorCode::unknown,        ErrorCode::wrongParam,    ErrorCode::wrongFormat,
    ErrorCode::alreadyInitialized,
    ErrorCode::itemNotFound,   ErrorCode::notInitialized, ErrorCode::inconsistency,
    ErrorCode::operationNotAvailable, ErrorCode::notImplemented,
};

// The public numbers documented in the public header.
static_assert(static_cast<int>(ErrorCode::wrongParam) + 1 == 2, "public code of a wrong parameter");
static_assert(static_cast<int>(ErrorCode::alreadyInitialized) + 1 == 4, "public code of a second start");
static_assert(kPublicCodeFirstCEL + CEL::aborted == 1014, "public code of a cancelled operation");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FORM_NO_DATA == 3045, "last public PDF-library code");

// The names of the public codes in the public header.
static_assert(static_cast<int>(ErrorCode::unknown) + 1 == QVT_ERR_UNKNOWN, "QVT_ERR_UNKNOWN");
static_assert(static_cast<int>(ErrorCode::wrongParam) + 1 == QVT_ERR_WRONG_PARAM, "QVT_ERR_WRONG_PARAM");
static_assert(static_cast<int>(ErrorCode::wrongFormat) + 1 == QVT_ERR_WRONG_FORMAT, "QVT_ERR_WRONG_FORMAT");
static_assert(static_cast<int>(ErrorCode::alreadyInitialized) + 1 == QVT_ERR_ALREADY_INITIALIZED, "QVT_ERR_ALREADY_INITIALIZED");
static_assert(static_cast<int>(ErrorCode::itemNotFound) + 1 == QVT_ERR_ITEM_NOT_FOUND, "QVT_ERR_ITEM_NOT_FOUND");
static_assert(static_cast<int>(ErrorCode::notInitialized) + 1 == QVT_ERR_NOT_INITIALIZED, "QVT_ERR_NOT_INITIALIZED");
static_assert(static_cast<int>(ErrorCode::inconsistency) + 1 == QVT_ERR_INCONSISTENCY, "QVT_ERR_INCONSISTENCY");
static_assert(static_cast<int>(ErrorCode::operationNotAvailable) + 1 == QVT_ERR_OPERATION_NOT_AVAILABLE, "QVT_ERR_OPERATION_NOT_AVAILABLE");
static_assert(static_cast<int>(ErrorCode::notImplemented) + 1 == QVT_ERR_NOT_IMPLEMENTED, "QVT_ERR_NOT_IMPLEMENTED");
static_assert(kPublicCodeFirstCEL + CEL::wrongParam == QVT_ERR_COMMON_WRONG_PARAM, "QVT_ERR_COMMON_WRONG_PARAM");
static_assert(kPublicCodeFirstCEL + CEL::system == QVT_ERR_COMMON_SYSTEM, "QVT_ERR_COMMON_SYSTEM");
static_assert(kPublicCodeFirstCEL + CEL::notEnoughResources == QVT_ERR_COMMON_NOT_ENOUGH_RESOURCES, "QVT_ERR_COMMON_NOT_ENOUGH_RESOURCES");
static_assert(kPublicCodeFirstCEL + CEL::fileSystem == QVT_ERR_COMMON_FILE_SYSTEM, "QVT_ERR_COMMON_FILE_SYSTEM");
static_assert(kPublicCodeFirstCEL + CEL::notEnoughMemory == QVT_ERR_COMMON_NOT_ENOUGH_MEMORY, "QVT_ERR_COMMON_NOT_ENOUGH_MEMORY");
static_assert(kPublicCodeFirstCEL + CEL::wrongFormat == QVT_ERR_COMMON_WRONG_FORMAT, "QVT_ERR_COMMON_WRONG_FORMAT");
static_assert(kPublicCodeFirstCEL + CEL::itemNotFound == QVT_ERR_COMMON_ITEM_NOT_FOUND, "QVT_ERR_COMMON_ITEM_NOT_FOUND");
static_assert(kPublicCodeFirstCEL + CEL::itemAlreadyExists == QVT_ERR_COMMON_ITEM_ALREADY_EXISTS, "QVT_ERR_COMMON_ITEM_ALREADY_EXISTS");
static_assert(kPublicCodeFirstCEL + CEL::externalResourceNotFound == QVT_ERR_COMMON_EXTERNAL_RESOURCE_NOT_FOUND, "QVT_ERR_COMMON_EXTERNAL_RESOURCE_NOT_FOUND");
static_assert(kPublicCodeFirstCEL + CEL::inconsistency == QVT_ERR_COMMON_INCONSISTENCY, "QVT_ERR_COMMON_INCONSISTENCY");
static_assert(kPublicCodeFirstCEL + CEL::unknown == QVT_ERR_COMMON_UNKNOWN, "QVT_ERR_COMMON_UNKNOWN");
static_assert(kPublicCodeFirstCEL + CEL::notInitialized == QVT_ERR_COMMON_NOT_INITIALIZED, "QVT_ERR_COMMON_NOT_INITIALIZED");
static_assert(kPublicCodeFirstCEL + CEL::operationNotAvailable == QVT_ERR_COMMON_OPERATION_NOT_AVAILABLE, "QVT_ERR_COMMON_OPERATION_NOT_AVAILABLE");
static_assert(kPublicCodeFirstCEL + CEL::aborted == QVT_ERR_COMMON_ABORTED, "QVT_ERR_COMMON_ABORTED");
static_assert(kPublicCodeFirstCEL + CEL::javaScriptEngineFailure == QVT_ERR_COMMON_JAVASCRIPT_ENGINE_FAILURE, "QVT_ERR_COMMON_JAVASCRIPT_ENGINE_FAILURE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_UNKNOWN == QVT_ERR_PDL_UNKNOWN, "QVT_ERR_PDL_UNKNOWN");
static_assert(kPublicCodeFirstPDL + PDL::ERR_NOT_IMPLEMENTED == QVT_ERR_PDL_NOT_IMPLEMENTED, "QVT_ERR_PDL_NOT_IMPLEMENTED");
static_assert(kPublicCodeFirstPDL + PDL::ERR_NOT_ENOUGH_MEMORY == QVT_ERR_PDL_NOT_ENOUGH_MEMORY, "QVT_ERR_PDL_NOT_ENOUGH_MEMORY");
static_assert(kPublicCodeFirstPDL + PDL::ERR_OUT_OF_RANGE == QVT_ERR_PDL_OUT_OF_RANGE, "QVT_ERR_PDL_OUT_OF_RANGE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_INCONSISTENCY == QVT_ERR_PDL_INCONSISTENCY, "QVT_ERR_PDL_INCONSISTENCY");
static_assert(kPublicCodeFirstPDL + PDL::ERR_OBJECT_NOT_FOUND == QVT_ERR_PDL_OBJECT_NOT_FOUND, "QVT_ERR_PDL_OBJECT_NOT_FOUND");
static_assert(kPublicCodeFirstPDL + PDL::ERR_OBJECT_ALREADY_EXISTS == QVT_ERR_PDL_OBJECT_ALREADY_EXISTS, "QVT_ERR_PDL_OBJECT_ALREADY_EXISTS");
static_assert(kPublicCodeFirstPDL + PDL::ERR_WRONG_PARAM == QVT_ERR_PDL_WRONG_PARAM, "QVT_ERR_PDL_WRONG_PARAM");
static_assert(kPublicCodeFirstPDL + PDL::ERR_SMALL_BUFFER == QVT_ERR_PDL_SMALL_BUFFER, "QVT_ERR_PDL_SMALL_BUFFER");
static_assert(kPublicCodeFirstPDL + PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION == QVT_ERR_PDL_OBJ_NOT_SUPPORTED_OPERATION, "QVT_ERR_PDL_OBJ_NOT_SUPPORTED_OPERATION");
static_assert(kPublicCodeFirstPDL + PDL::ERR_CANNOT_MAP_CHARACTER == QVT_ERR_PDL_CANNOT_MAP_CHARACTER, "QVT_ERR_PDL_CANNOT_MAP_CHARACTER");
static_assert(kPublicCodeFirstPDL + PDL::ERR_NOT_INITIALIZED == QVT_ERR_PDL_NOT_INITIALIZED, "QVT_ERR_PDL_NOT_INITIALIZED");
static_assert(kPublicCodeFirstPDL + PDL::ERR_NOT_ENOUGH_RESOURCES == QVT_ERR_PDL_NOT_ENOUGH_RESOURCES, "QVT_ERR_PDL_NOT_ENOUGH_RESOURCES");
static_assert(kPublicCodeFirstPDL + PDL::ERR_OBJECT_BUSY == QVT_ERR_PDL_OBJECT_BUSY, "QVT_ERR_PDL_OBJECT_BUSY");
static_assert(kPublicCodeFirstPDL + PDL::ERR_WRONG_FORMAT == QVT_ERR_PDL_WRONG_FORMAT, "QVT_ERR_PDL_WRONG_FORMAT");
static_assert(kPublicCodeFirstPDL + PDL::ERR_MISSING_RESOURCE == QVT_ERR_PDL_MISSING_RESOURCE, "QVT_ERR_PDL_MISSING_RESOURCE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_RESOURCE_DAMAGED == QVT_ERR_PDL_RESOURCE_DAMAGED, "QVT_ERR_PDL_RESOURCE_DAMAGED");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_STRUCTURE == QVT_ERR_PDL_PDF_STRUCTURE, "QVT_ERR_PDL_PDF_STRUCTURE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_SYNTAX == QVT_ERR_PDL_PDF_SYNTAX, "QVT_ERR_PDL_PDF_SYNTAX");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_OBJECT_DAMAGED == QVT_ERR_PDL_PDF_OBJECT_DAMAGED, "QVT_ERR_PDL_PDF_OBJECT_DAMAGED");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_RESOURCE_DAMAGED == QVT_ERR_PDL_PDF_RESOURCE_DAMAGED, "QVT_ERR_PDL_PDF_RESOURCE_DAMAGED");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_STREAM_CORRUPTED == QVT_ERR_PDL_PDF_STREAM_CORRUPTED, "QVT_ERR_PDL_PDF_STREAM_CORRUPTED");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_UNSUPPORTED_FEATURE == QVT_ERR_PDL_PDF_UNSUPPORTED_FEATURE, "QVT_ERR_PDL_PDF_UNSUPPORTED_FEATURE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_CRT_TABLE_FULL == QVT_ERR_PDL_PDF_CRT_TABLE_FULL, "QVT_ERR_PDL_PDF_CRT_TABLE_FULL");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_INCOMPATIBLE_VERSION == QVT_ERR_PDL_PDF_INCOMPATIBLE_VERSION, "QVT_ERR_PDL_PDF_INCOMPATIBLE_VERSION");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_WRONG_PASSWORD == QVT_ERR_PDL_PDF_WRONG_PASSWORD, "QVT_ERR_PDL_PDF_WRONG_PASSWORD");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_NO_SEC_HANDLER == QVT_ERR_PDL_PDF_NO_SEC_HANDLER, "QVT_ERR_PDL_PDF_NO_SEC_HANDLER");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PDF_INCOMPATIBLE_SEC_HANDLER == QVT_ERR_PDL_PDF_INCOMPATIBLE_SEC_HANDLER, "QVT_ERR_PDL_PDF_INCOMPATIBLE_SEC_HANDLER");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_STRUCTURE == QVT_ERR_PDL_PS_STRUCTURE, "QVT_ERR_PDL_PS_STRUCTURE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_SYNTAX == QVT_ERR_PDL_PS_SYNTAX, "QVT_ERR_PDL_PS_SYNTAX");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_STACK_UNDERFLOW == QVT_ERR_PDL_PS_STACK_UNDERFLOW, "QVT_ERR_PDL_PS_STACK_UNDERFLOW");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_STACK_OVERFLOW == QVT_ERR_PDL_PS_STACK_OVERFLOW, "QVT_ERR_PDL_PS_STACK_OVERFLOW");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_TYPE_CHECK == QVT_ERR_PDL_PS_TYPE_CHECK, "QVT_ERR_PDL_PS_TYPE_CHECK");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_RANGE_CHECK == QVT_ERR_PDL_PS_RANGE_CHECK, "QVT_ERR_PDL_PS_RANGE_CHECK");
static_assert(kPublicCodeFirstPDL + PDL::ERR_PS_UNDEFINED_RESULT == QVT_ERR_PDL_PS_UNDEFINED_RESULT, "QVT_ERR_PDL_PS_UNDEFINED_RESULT");
static_assert(kPublicCodeFirstPDL + PDL::ERR_IMG_UNRECOGNIZED_FORMAT == QVT_ERR_PDL_IMG_UNRECOGNIZED_FORMAT, "QVT_ERR_PDL_IMG_UNRECOGNIZED_FORMAT");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FILE_OPEN == QVT_ERR_PDL_FILE_OPEN, "QVT_ERR_PDL_FILE_OPEN");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FILE_SAVE == QVT_ERR_PDL_FILE_SAVE, "QVT_ERR_PDL_FILE_SAVE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FILE_CREATE == QVT_ERR_PDL_FILE_CREATE, "QVT_ERR_PDL_FILE_CREATE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FILE_IO == QVT_ERR_PDL_FILE_IO, "QVT_ERR_PDL_FILE_IO");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FILE_READ_ONLY == QVT_ERR_PDL_FILE_READ_ONLY, "QVT_ERR_PDL_FILE_READ_ONLY");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FILE_NOT_OPEN == QVT_ERR_PDL_FILE_NOT_OPEN, "QVT_ERR_PDL_FILE_NOT_OPEN");
static_assert(kPublicCodeFirstPDL + PDL::ERR_MM_GENERAL_FAILURE == QVT_ERR_PDL_MM_GENERAL_FAILURE, "QVT_ERR_PDL_MM_GENERAL_FAILURE");
static_assert(kPublicCodeFirstPDL + PDL::ERR_MM_INCONSISTENCY == QVT_ERR_PDL_MM_INCONSISTENCY, "QVT_ERR_PDL_MM_INCONSISTENCY");
static_assert(kPublicCodeFirstPDL + PDL::ERR_FORM_NO_DATA == QVT_ERR_PDL_FORM_NO_DATA, "QVT_ERR_PDL_FORM_NO_DATA");
static_assert(kPublicCodeNoEntry == QVT_ERR_NONE && kPublicCodeOther == QVT_ERR_OTHER, "QVT_ERR_NONE, QVT_ERR_OTHER");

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
    case ErrorCode::alreadyInitialized: return "QVT::ErrorCode::alreadyInitialized";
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
