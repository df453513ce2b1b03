#pragma once
// Small helpers for tests of the C interface: handles closed automatically and
// readers of error and string objects.
#include <memory>
#include <string>

#include "qvt/include/qvt.h"

namespace QvtTest {

struct HandleCloser {
    void operator()(QVTHandle handle) const { QVTCloseHandle(handle); }
};
typedef std::unique_ptr<QVTOpaqueObject, HandleCloser> Owned;

inline std::wstring Text(QVTString string)
{
    const wchar_t* chars = nullptr;
    QVTStrGetChars(string, &chars);
    return chars ? std::wstring(chars) : std::wstring();
}

// Text of a string handle, which it closes; "<null>" for none.
inline std::wstring TakeText(QVTString string)
{
    if (!string)
        return L"<null>";
    Owned owned(string);
    return Text(string);
}

inline int Count(QVTError error)
{
    int count = -1;
    QVTErrGetNumOfEntries(error, &count);
    return count;
}

inline int Code(QVTError error, int index = 0)
{
    QVTErrorCode code = -1;
    QVTErrGetCode(error, index, &code);
    return code;
}

inline std::wstring Function(QVTError error, int index = 0)
{
    QVTString text = nullptr;
    QVTErrGetFunc(error, index, &text);
    return TakeText(text);
}

inline std::wstring Data(QVTError error, int index, int dataIndex)
{
    QVTString text = nullptr;
    QVTErrGetData(error, index, dataIndex, &text);
    return TakeText(text);
}

inline std::wstring Description(QVTError error, bool singleLine)
{
    QVTString text = nullptr;
    QVTErrGetDesc(error, singleLine ? 1 : 0, &text);
    return TakeText(text);
}

} // namespace QvtTest
