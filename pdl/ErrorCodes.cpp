/*
 * Turns the numeric codes of the PDF layers into their text form and, for start-up and shut-down
 * functions, turns the exception in flight into an error list that can be returned. The second job
 * uses the first to get the text for failures that did not start as a CEL::Errors.
 */
#include "pdl/ErrorCodes.h"

#include <new>

namespace Talvorennick {
namespace PDL {

namespace {

// Position is the only link to the enum: code n has its text at index n - 1, so a new code needs
// its text at the matching place.
const char* const kCodeTexts[] = {
    "PDL::ERR_UNKNOWN",
    "PDL::ERR_NOT_IMPLEMENTED",
    "PDL::ERR_NOT_ENOUGH_MEMORY",
    "PDL::ERR_OUT_OF_RANGE",
    "PDL::ERR_INCONSISTENCY",
    "PDL::ERR_OBJECT_NOT_FOUND",
    "PDL::ERR_OBJECT_ALREADY_EXISTS",
    "PDL::ERR_WRONG_PARAM",
    "PDL::ERR_SMALL_BUFFER",
    "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION",
    "PDL::ERR_CANNOT_MAP_CHARACTER",
    "PDL::ERR_NOT_INITIALIZED",
    "PDL::ERR_NOT_ENOUGH_RESOURCES",
    "PDL::ERR_OBJECT_BUSY",
    "PDL::ERR_WRONG_FORMAT",
    "PDL::ERR_MISSING_RESOURCE",
    "PDL::ERR_RESOURCE_DAMAGED",
    "PDL::ERR_PDF_STRUCTURE",
    "PDL::ERR_PDF_SYNTAX",
    "PDL::ERR_PDF_OBJECT_DAMAGED",
    "PDL::ERR_PDF_RESOURCE_DAMAGED",
    "PDL::ERR_PDF_STREAM_CORRUPTED",
    "PDL::ERR_PDF_UNSUPPORTED_FEATURE",
    "PDL::ERR_PDF_CRT_TABLE_FULL",
    "PDL::ERR_PDF_INCOMPATIBLE_VERSION",
    "PDL::ERR_PDF_WRONG_PASSWORD",
    "PDL::ERR_PDF_NO_SEC_HANDLER",
    "PDL::ERR_PDF_INCOMPATIBLE_SEC_HANDLER",
    "PDL::ERR_PS_STRUCTURE",
    "PDL::ERR_PS_SYNTAX",
    "PDL::ERR_PS_STACK_UNDERFLOW",
    "PDL::ERR_PS_STACK_OVERFLOW",
    "PDL::ERR_PS_TYPE_CHECK",
    "PDL::ERR_PS_RANGE_CHECK",
    "PDL::ERR_PS_UNDEFINED_RESULT",
    "PDL::ERR_IMG_UNRECOGNIZED_FORMAT",
    "PDL::ERR_FILE_OPEN",
    "PDL::ERR_FILE_SAVE",
    "PDL::ERR_FILE_CREATE",
    "PDL::ERR_FILE_IO",
    "PDL::ERR_FILE_READ_ONLY",
    "PDL::ERR_FILE_NOT_OPEN",
    "PDL::ERR_MM_GENERAL_FAILURE",
    "PDL::ERR_MM_INCONSISTENCY",
    "PDL::ERR_FORM_NO_DATA",
};

constexpr int kCodeCount = static_cast<int>(sizeof(kCodeTexts) / sizeof(kCodeTexts[0]));
// Compares the count with the last enumerator, 45; two swapped texts would still compile.
static_assert(kCodeCount == ERR_FORM_NO_DATA, "one text per code");

} // namespace

const char* GetErrorCodeString(ErrorCode code)
{
    const int value = static_cast<int>(code);
    // Checked before indexing, because a cast integer can hold any value: 37 reads index 36,
    // "PDL::ERR_FILE_OPEN", while 0 and 46 give "".
    if (value < 1 || value > kCodeCount)
        return "";
    return kCodeTexts[value - 1];
}

CEL::Errors CurrentStartupFailure(const char* function, unsigned line)
{
    try {
        // Rethrows the current exception so that the clauses below can sort it by type; with none
        // in flight this would call std::terminate.
        throw;
    } catch (const CEL::Errors& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return CEL::Errors(GetErrorCodeString(ERR_NOT_ENOUGH_MEMORY), function, line);
    } catch (...) {
        return CEL::Errors(GetErrorCodeString(ERR_UNKNOWN), function, line);
    }
}

} // namespace PDL
} // namespace Talvorennick
