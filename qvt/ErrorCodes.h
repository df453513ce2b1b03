#pragma once
// The C layer's own error codes and the mapping of any code text to the
// public integer code that QVTErrGetCode hands out.
#include "CEL/Error.h"

namespace Talvorennick {
namespace QVT {

// Public code = value + 1.
enum class ErrorCode : int {
    unknown = 0,
    wrongParam = 1,
    wrongFormat = 2,
    // A second start while the library runs.
    alreadyInitialized = 3,
    itemNotFound = 4,
    notInitialized = 5,
    inconsistency = 6,
    operationNotAvailable = 7,
    notImplemented = 8
};

// Public codes of the three families of code texts.
const int kPublicCodeNoEntry = 0;
const int kPublicCodeFirstCEL = 1001;
const int kPublicCodeFirstPDL = 3000; // plus the PDL::ErrorCode value, which starts at 1
const int kPublicCodeOther = 4001;

// "QVT::ErrorCode::..." for the values above; "" for any other value.
const char* GetErrorCodeString(ErrorCode code);

// The public code of the list's last entry, compared as a whole, byte for
// byte: 0 for an empty list, 4001 for a text of no known code. Never fails.
int MapErrorCode(const CEL::Errors& errors);

// One plain sentence of what failed, after the list's last entry ("the file
// cannot be opened: No such file or directory"); empty for an empty list.
// Never fails.
std::wstring DescribeFailure(const CEL::Errors& errors);

} // namespace QVT
} // namespace Talvorennick
