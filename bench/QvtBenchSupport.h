#pragma once
// What the benchmark programs that call the C interface share.
#include <cstdio>

#include "qvt.h"

namespace QvtBench {

// Prints the error's description, closes it and gives the exit status 1.
inline int Fail(QVTError error)
{
    QVTString text = nullptr;
    const wchar_t* chars = nullptr;
    QVTErrGetDesc(error, 1, &text);
    QVTStrGetChars(text, &chars);
    std::fprintf(stderr, "%ls\n", chars ? chars : L"(no description)");
    QVTCloseHandle(text);
    QVTCloseHandle(error);
    return 1;
}

} // namespace QvtBench
