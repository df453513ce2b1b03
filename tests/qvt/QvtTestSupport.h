#pragma once
// Small helpers for tests of the C interface: handles closed automatically and
// readers of error and string objects.
#include <memory>
#include <string>
#include <vector>

#include "qvt/Handles.h"
#include "qvt/include/qvt.h"

namespace QvtTest {

// The error codes the tests compare, named after the public header's.
constexpr int WrongParam = QVT_ERR_WRONG_PARAM;
constexpr int ItemNotFound = QVT_ERR_ITEM_NOT_FOUND;
constexpr int Inconsistency = QVT_ERR_INCONSISTENCY;
constexpr int NotAvailable = QVT_ERR_OPERATION_NOT_AVAILABLE;
constexpr int CelWrongParam = QVT_ERR_COMMON_WRONG_PARAM;
constexpr int CelWrongFormat = QVT_ERR_COMMON_WRONG_FORMAT;
constexpr int CelResourceNotFound = QVT_ERR_COMMON_EXTERNAL_RESOURCE_NOT_FOUND;
constexpr int CelAborted = QVT_ERR_COMMON_ABORTED;
constexpr int PdlUnknown = QVT_ERR_PDL_UNKNOWN;
constexpr int PdlNotImplemented = QVT_ERR_PDL_NOT_IMPLEMENTED;
constexpr int PdlOutOfRange = QVT_ERR_PDL_OUT_OF_RANGE;
constexpr int PdlInconsistency = QVT_ERR_PDL_INCONSISTENCY;
constexpr int PdlObjectNotFound = QVT_ERR_PDL_OBJECT_NOT_FOUND;
constexpr int PdlAlreadyExists = QVT_ERR_PDL_OBJECT_ALREADY_EXISTS;
constexpr int PdlWrongParam = QVT_ERR_PDL_WRONG_PARAM;
constexpr int PdlNotSupported = QVT_ERR_PDL_OBJ_NOT_SUPPORTED_OPERATION;
constexpr int PdlCannotMap = QVT_ERR_PDL_CANNOT_MAP_CHARACTER;
constexpr int PdlStructure = QVT_ERR_PDL_PDF_STRUCTURE;
constexpr int PdlFileOpen = QVT_ERR_PDL_FILE_OPEN;
constexpr int PdlFileSave = QVT_ERR_PDL_FILE_SAVE;
// A wrong handle family, and any other failure.
constexpr int BadCast = QVT_ERR_OTHER;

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

// Appends the character as UTF-8.
inline void AppendUtf8(std::string& out, wchar_t c)
{
    const unsigned long v = static_cast<unsigned long>(c);
    if (v < 0x80) {
        out += static_cast<char>(v);
    } else if (v < 0x800) {
        out += static_cast<char>(0xC0 | (v >> 6));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else if (v < 0x10000) {
        out += static_cast<char>(0xE0 | (v >> 12));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (v >> 18));
        out += static_cast<char>(0x80 | ((v >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (v & 0x3F));
    }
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

// The position among the C function's parameters that entry `index` of a
// failed argument check names (its Data4); 0 for none.
inline int Position(QVTError error, int index = 0)
{
    const auto* held = error ? dynamic_cast<const Talvorennick::QVT::Error*>(Talvorennick::QVT::FromHandle(error))
                             : nullptr;
    if (!held || index < 0 || static_cast<std::size_t>(index) >= held->m_Errors.size())
        return 0;
    return held->m_Errors[static_cast<std::size_t>(index)].GetArgument();
}

// A data value the entry lists; the argument's position that a failed
// argument check adds as Data4 is left out (read it with Position).
inline std::wstring Data(QVTError error, int index, int dataIndex)
{
    if (dataIndex == 3 && Position(error, index) > 0)
        return L"<null>";
    QVTString text = nullptr;
    QVTErrGetData(error, index, dataIndex, &text);
    return TakeText(text);
}

// The data texts of an entry up to the first empty one, joined by spaces.
inline std::wstring JoinedData(QVTError error, int index = 0)
{
    std::wstring joined;
    for (int i = 0; i < 4; ++i) {
        const std::wstring data = Data(error, index, i);
        if (data == L"<null>")
            break;
        joined += (i ? L" " : L"") + data;
    }
    return joined;
}

inline std::wstring Description(QVTError error, bool singleLine)
{
    QVTString text = nullptr;
    QVTErrGetDesc(error, singleLine ? 1 : 0, &text);
    return TakeText(text);
}

// The texts of a memory object of string handles, which it closes with them.
inline std::vector<std::wstring> TakeNames(QVTMemory memory)
{
    std::vector<std::wstring> names;
    if (!memory)
        return names;
    Owned owned(memory);
    const unsigned char* bytes = nullptr;
    int length = 0;
    QVTMemGetBytes(memory, &bytes);
    QVTMemGetLen(memory, &length);
    const QVTString* strings = reinterpret_cast<const QVTString*>(bytes);
    for (int i = 0; i < length / static_cast<int>(sizeof(QVTString)); ++i)
        names.push_back(TakeText(strings[i]));
    return names;
}

} // namespace QvtTest
