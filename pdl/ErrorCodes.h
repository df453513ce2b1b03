#pragma once
// Error codes of the PDF layers. An entry carries the code text, not the
// number; the C interface maps the text back to its public number.
#include "CEL/Error.h"

namespace Talvorennick {
namespace PDL {

enum ErrorCode {
    ERR_UNKNOWN = 1,
    ERR_NOT_IMPLEMENTED = 2,
    ERR_NOT_ENOUGH_MEMORY = 3,
    ERR_OUT_OF_RANGE = 4,
    ERR_INCONSISTENCY = 5,
    ERR_OBJECT_NOT_FOUND = 6,
    ERR_OBJECT_ALREADY_EXISTS = 7,
    ERR_WRONG_PARAM = 8,
    ERR_SMALL_BUFFER = 9,
    ERR_OBJ_NOT_SUPPORTED_OPERATION = 10,
    ERR_CANNOT_MAP_CHARACTER = 11,
    ERR_NOT_INITIALIZED = 12,
    ERR_NOT_ENOUGH_RESOURCES = 13,
    ERR_OBJECT_BUSY = 14,
    ERR_WRONG_FORMAT = 15,
    ERR_MISSING_RESOURCE = 16,
    ERR_RESOURCE_DAMAGED = 17,
    ERR_PDF_STRUCTURE = 18,
    ERR_PDF_SYNTAX = 19,
    ERR_PDF_OBJECT_DAMAGED = 20,
    ERR_PDF_RESOURCE_DAMAGED = 21,
    ERR_PDF_STREAM_CORRUPTED = 22,
    ERR_PDF_UNSUPPORTED_FEATURE = 23,
    ERR_PDF_CRT_TABLE_FULL = 24,
    ERR_PDF_INCOMPATIBLE_VERSION = 25,
    ERR_PDF_WRONG_PASSWORD = 26,
    ERR_PDF_NO_SEC_HANDLER = 27,
    ERR_PDF_INCOMPATIBLE_SEC_HANDLER = 28,
    ERR_PS_STRUCTURE = 29,
    ERR_PS_SYNTAX = 30,
    ERR_PS_STACK_UNDERFLOW = 31,
    ERR_PS_STACK_OVERFLOW = 32,
    ERR_PS_TYPE_CHECK = 33,
    ERR_PS_RANGE_CHECK = 34,
    ERR_PS_UNDEFINED_RESULT = 35,
    ERR_IMG_UNRECOGNIZED_FORMAT = 36,
    ERR_FILE_OPEN = 37,
    ERR_FILE_SAVE = 38,
    ERR_FILE_CREATE = 39,
    ERR_FILE_IO = 40,
    ERR_FILE_READ_ONLY = 41,
    ERR_FILE_NOT_OPEN = 42,
    ERR_MM_GENERAL_FAILURE = 43,
    ERR_MM_INCONSISTENCY = 44,
    ERR_FORM_NO_DATA = 45
};

// Code text ("PDL::ERR_...") of a code; "" for any value outside 1..45.
// The texts are static; no lock is taken.
const char* GetErrorCodeString(ErrorCode code);

// For the start-up and shut-down functions of the PDF layers, which return
// their failure: the exception in flight as an error list. A CEL::Errors is
// kept, out of memory becomes "PDL::ERR_NOT_ENOUGH_MEMORY", anything else
// "PDL::ERR_UNKNOWN". Call only inside a catch clause.
CEL::Errors CurrentStartupFailure(const char* function, unsigned line);

} // namespace PDL
} // namespace Talvorennick

// Throws a one-entry CEL::Errors with a PDF-layer code for the current
// function and line. Usage: PDL_THROW(PDL::ERR_WRONG_PARAM, value1, value2);
#define PDL_THROW(code, ...)                                                                          \
    throw ::Talvorennick::CEL::Errors(                                                                \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::PDL::GetErrorCodeString(code)), __PRETTY_FUNCTION__, \
        __LINE__, ##__VA_ARGS__)

// Appends an entry with a PDF-layer code for the current function and line.
// The same, told to the caller by `sentence`, a literal (CEL::Error::SetSentence).
#define PDL_THROW_SAID(sentence, code, ...)                                                           \
    throw ::Talvorennick::CEL::Errors(                                                                \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::PDL::GetErrorCodeString(code)), __PRETTY_FUNCTION__, \
        __LINE__, ##__VA_ARGS__)                                                                      \
        .Said(sentence)

#define PDL_ADD_BACK(errors, code, ...)                                                                 \
    (errors).AddBack(::Talvorennick::CEL::ErrorInfo(::Talvorennick::PDL::GetErrorCodeString(code)),   \
                     __PRETTY_FUNCTION__, __LINE__, ##__VA_ARGS__)
