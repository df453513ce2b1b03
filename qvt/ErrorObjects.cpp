// The accessors of error, string and memory objects. None needs a started
// library. The error and string accessors report nothing: on any failure they
// leave their output as it was.
#include "qvt/include/qvt.h"

#include <cstddef>
#include <memory>

#include "qvt/ErrorCodes.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace CEL = Talvorennick::CEL;

namespace {

// The checks every per-entry accessor makes after its own argument checks.
const CEL::Error& GetEntry(QVTError error, int index, const char* function, unsigned line)
{
    // The returned reference points into the error object's own list, so it holds only as long as
    // that object does.
    const CEL::Errors& errors = QVT::Cast<QVT::Error>(error).m_Errors;
    // Callers have already refused a negative index. With two entries, index 1 passes and index 2
    // throws, under the function and line of the accessor that called.
    if (static_cast<std::size_t>(index) >= errors.size())
        throw CEL::Errors(CEL::ErrorInfo(QVT::GetErrorCodeString(QVT::ErrorCode::wrongParam)), function, line,
                          index, errors.size());
    return errors[static_cast<std::size_t>(index)];
}

} // namespace

void QVTErrGetNumOfEntries(QVTError error, int* count)
{
    QVT_CALL_SILENT({
        QVT_CHECK(error);
        QVT_CHECK(count);
        const QVT::Error& e = QVT::Cast<QVT::Error>(error);
        *count = QVT::ToInt(e.m_Errors.size(), qvtFunction, __LINE__);
    });
}

void QVTErrGetCode(QVTError error, int index, QVTErrorCode* code)
{
    // MapErrorCode reads the last entry of a list, so the chosen entry is copied into a list of
    // its own. With three entries and index 0, passing the whole list would give the code of entry
    // 2 instead.
    QVT_CALL_SILENT({
        QVT_CHECK(error);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(code);
        const CEL::Error& entry = GetEntry(error, index, qvtFunction, __LINE__);
        CEL::Errors single;
        single.push_back(entry);
        *code = QVT::MapErrorCode(single);
    });
}

void QVTErrGetFunc(QVTError error, int index, QVTString* function)
{
    // The unique_ptr owns the new string until Release takes it over for the caller's handle, so a
    // throw before that frees it.
    QVT_CALL_SILENT({
        QVT_CHECK(error);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(function);
        const CEL::Error& entry = GetEntry(error, index, qvtFunction, __LINE__);
        *function = QVT::Release(std::unique_ptr<QVT::String>(new QVT::String(entry.GetFunction())));
    });
}

void QVTErrGetLineNo(QVTError error, int index, int* line)
{
    QVT_CALL_SILENT({
        QVT_CHECK(error);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(line);
        const CEL::Error& entry = GetEntry(error, index, qvtFunction, __LINE__);
        *line = QVT::ToInt(entry.GetLine(), qvtFunction, __LINE__);
    });
}

void QVTErrGetData(QVTError error, int index, int dataIndex, QVTString* data)
{
    // The cast to unsigned folds both bounds into one test: -1 becomes a huge number and is
    // refused just like 4, which leaves 0 to 3.
    QVT_CALL_SILENT({
        QVT_CHECK(error);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(static_cast<unsigned>(dataIndex) <= 3u, dataIndex);
        QVT_CHECK(data);
        const CEL::Error& entry = GetEntry(error, index, qvtFunction, __LINE__);
        std::wstring value = entry.GetData(static_cast<std::size_t>(dataIndex));
        if (value.empty()) {
            *data = nullptr;
            // An empty value is a success with a null handle, not a handle to an empty string, so
            // callers must expect null here.
            return;
        }
        *data = QVT::Release(std::unique_ptr<QVT::String>(new QVT::String(std::move(value))));
    });
}

void QVTErrGetDesc(QVTError error, QVTBool singleLine, QVTString* description)
{
    // The separator goes in only behind a sentence, so an empty error list yields just what Print
    // returns. The fixed sentences end without a full stop because it is added here.
    QVT_CALL_SILENT({
        QVT_CHECK(error);
        QVT_CHECK(description);
        const QVT::Error& e = QVT::Cast<QVT::Error>(error);
        // What failed, in a plain sentence, then every entry.
        std::wstring described = QVT::DescribeFailure(e.m_Errors);
        if (!described.empty())
            described += singleLine ? L". " : L".\n";
        std::unique_ptr<QVT::String> text(new QVT::String(described + e.m_Errors.Print(singleLine != 0)));
        *description = QVT::Release(std::move(text));
    });
}

void QVTStrGetLen(QVTString string, int* length)
{
    // Counts wchar_t units without the closing null; a null inside the text is counted.
    QVT_CALL_SILENT({
        QVT_CHECK(string);
        QVT_CHECK(length);
        const QVT::String& s = QVT::Cast<QVT::String>(string);
        *length = QVT::ToInt(s.m_Text.size(), qvtFunction, __LINE__);
    });
}

void QVTStrGetChars(QVTString string, const wchar_t** chars)
{
    // Hands out the string object's own buffer, not a copy; the pointer is good only while that
    // object lives and its text stays unchanged.
    QVT_CALL_SILENT({
        QVT_CHECK(string);
        QVT_CHECK(chars);
        *chars = QVT::Cast<QVT::String>(string).m_Text.c_str();
    });
}

QVTError QVTMemGetLen(QVTMemory memory, int* length)
{
    return QVT_CALL({
        QVT_CHECK(memory);
        QVT_CHECK(length);
        const QVT::Memory& m = QVT::Cast<QVT::Memory>(memory);
        *length = QVT::ToInt(m.GetSize(), qvtFunction, __LINE__);
    });
}

QVTError QVTMemGetBytes(QVTMemory memory, const unsigned char** bytes)
{
    // The pointer comes without a size; QVTMemGetLen on the same handle gives it.
    return QVT_CALL({
        QVT_CHECK(memory);
        QVT_CHECK(bytes);
        *bytes = QVT::Cast<QVT::Memory>(memory).GetBytes();
    });
}
